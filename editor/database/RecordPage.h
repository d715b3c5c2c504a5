// cRecordPage<T>: the frame of the block and item data windows' pages, for
// a palette entry record T (cEdBlock, cEdItem): a work copy m_Data that
// every control of the page is bound to, the palette copy the "←" / "→"
// buttons step through, the "継承→" boxes, the previews, and the sheet's
// notifications.
//
// The record that is edited and where it lives come from the stage
// document (m_nEditContext 0 a stage cell, 1 a stage palette entry, 2 a
// common palette entry, 3 the project's default record; the record pointer
// of T, m_nSelIndex). Contexts 1 and 2 step through the palette copy
// (m_lpList); the others show neither the arrows nor "No.n".
//
// Leaving a page stores its controls (OnKillActive: the sheet copies the
// work copy into its other pages); showing a page reloads its controls
// from its own. A derived page describes its controls (pointers into
// m_Data) in DescribeControls, attaches them in AttachControls and fills
// the tables of cEntryPage. UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "data/EdBlock.h"
#include "data/EdItem.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/EntryPage.h"
#include "editor/ui/TextHelpers.h"

#include <functional>

enum : int {
    IDC_ENTRY_PREV = 1021,
    IDC_ENTRY_NEXT = 1022,
    IDC_ENTRY_NO = 1023,
    IDC_ENTRY_PREVIEW = 1060,
    IDC_ENTRY_PREVIEW2 = 1070,
    IDC_ENTRY_SAMPLE = 1006,
};

template <class T>
using cEntryEditGroup = cCtrlGroup<cCtrlEditVal<T>, CTRL_EDITVAL_INFO<T>>;
template <class T>
using cEntryComboGroup = cCtrlGroup<cCtrlCombo<T>, CTRL_COMBO_INFO<T>>;
using cEntryCheckGroup = cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>;
using cEntryButtonGroup = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;
using cEntryStaticGroup = cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>;
using cEntryBitmapGroup = cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>;

// The stage document's pointer to the edited record of each kind.
inline cEdBlock*& EditRecordOf(const cEdBlock*)
{
    return StageDoc.m_lpEditBlock;
}
inline cEdItem*& EditRecordOf(const cEdItem*)
{
    return StageDoc.m_lpEditItem;
}

// Hides a control of the template that no control object stands for.
inline void HideTemplateItem(cDlg* dlg, int id)
{
    if (HWND item = GetDlgItem(dlg->m_hWnd, id); cNativeWnd::IsLiveWnd(item))
        item->Show(false);
}

inline bool IsSteppingContext()
{
    return StageDoc.m_nEditContext == 1 || StageDoc.m_nEditContext == 2;
}

// Counts a load in progress: the edits' change notices it causes are not
// the author's.
class cLoadGuard {
public:
    explicit cLoadGuard(int& counter) : m_nCounter(counter) { ++m_nCounter; }
    ~cLoadGuard() { --m_nCounter; }
    cLoadGuard(const cLoadGuard&) = delete;
    cLoadGuard& operator=(const cLoadGuard&) = delete;

private:
    int& m_nCounter;
};

template <class T>
class cRecordPage : public cEntryPage {
public:
    cRecordPage(int resID, cDlg* owner, cWndManager* manager, int page)
        : cEntryPage(resID, owner, 2, manager), m_nPage(page)
    {
        m_cgStep[0].m_Info.Set(IDC_ENTRY_PREV);
        m_cgStep[1].m_Info.Set(IDC_ENTRY_NEXT);
        m_cgNo.m_Info.Set(IDC_ENTRY_NO);
    }

    // m_Data = *rec, the descriptors filled again (they point into m_Data)
    // and, once the page has its window, the controls bound to them again.
    // Null does nothing.
    virtual void SetData(T* rec)
    {
        if (!rec)
            return;
        m_Data = *rec;
        if (m_Data.m_bbInherit.size() < static_cast<size_t>(T::kInheritGroups))
            m_Data.m_bbInherit.resize(T::kInheritGroups);
        CheckData();
        BuildNameLists();
        DescribeControls();
        if (cNativeWnd::IsLiveWnd(m_hWnd)) {
            cLoadGuard quiet(m_nQuiet);
            BindControls();
        }
    }

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override
    {
        cDlg::OnInitDialog(wParam, lParam);
        cLoadGuard quiet(m_nQuiet);
        HideTemplateItem(this, IDC_ENTRY_SAMPLE);
        AddCtrls(this, m_cgInherit);
        AddCtrls(this, m_cgStep);
        AddCtrl(this, m_cgNo);
        AddCtrls(this, m_cgPreview);
        AttachControls();
        if (IsSteppingContext()) {
            SetNoCaption();
        } else {
            // A stage cell and the project's default record have no
            // neighbours to step to.
            for (int id : {IDC_ENTRY_NO, IDC_ENTRY_PREV, IDC_ENTRY_NEXT})
                ShowCtrl(this, id, false);
        }
        LoadControls();
        UpdateEnabling();
        m_bInitialized = 1;
    }

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override
    {
        // The page's own handlers run while the object is whole and before
        // the base forgets the window.
        if (msg == WM_DESTROY)
            OnPageDestroy();
        const std::weak_ptr<const bool> life = this->LifeToken();
        const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
        if (life.expired())
            return result;
        switch (msg) {
        case WM_CONTEXTMENU: OnContextMenu(lParam); return 1;
        case WM_CLOSE: End(0); return 1;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (!hdr)
                break;
            if (hdr->code == PSN_KILLACTIVE) {
                StoreControls();
                OnKillActive();
            } else if (hdr->code == PSN_SETACTIVE) {
                Refresh();
                Draw();
            } else if (hdr->code == PSN_APPLY) {
                OnApply();
            } else if (hdr->code == PSN_RESET) {
                OnReset();
            }
            break;
        }
        case WM_COMMAND:
            if (cNativeWnd::IsLiveWnd(m_hWnd))
                Draw();
            break;
        default: break;
        }
        return result;
    }

    void OnCommand(uintptr_t wParam, intptr_t lParam) override
    {
        if (!PreCommand(wParam))
            return;
        // A list's edit or a handler runs a dialog modally from here: the
        // sheet, and this page with it, may be gone when it returns.
        const std::weak_ptr<const bool> life = this->LifeToken();
        cDlg::OnCommand(wParam, lParam);
        if (life.expired() || !m_bInitialized)
            return;
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        const INHERITGROUP* box = code == BN_CLICKED ? InheritGroupOf(id) : nullptr;
        if (box)
            OnInheritClick(*box);
        else
            RunHandler(wParam);
        if (life.expired())
            return;
        const bool changed = OnPageCommand(wParam, lParam);
        if (life.expired())
            return;
        RedrawList();
        const bool edit = code == EN_UPDATE || code == EN_CHANGE;
        if (changed && m_lpSheet && !(edit && m_nQuiet))
            m_lpSheet->Changed(this);
    }

    // The 32 x 32 previews (only once initialised).
    void Draw() override
    {
        if (!m_bInitialized)
            return;
        for (cEntryBitmapGroup& view : m_cgPreview) {
            cCtrlBitmap& c = view.m_Ctrl;
            if (!c.HasWindow())
                continue;
            c.m_Back.Clear(0);
            DrawPreview(c.m_Back);
            c.Present();
        }
    }

    // "←" (-1) and "→" (+1): the edits stored into the palette copy, the
    // next entry of 1 .. n-1 (wrapping) loaded.
    void Step(int delta)
    {
        if (!HasPaletteCopy())
            return;
        cVector<T>& list = *m_lpList;
        StoreControls();
        if (list.InRange(StageDoc.m_nSelIndex))
            list[StageDoc.m_nSelIndex] = m_Data;
        AddWrap(&StageDoc.m_nSelIndex, delta, 1, static_cast<int>(list.size()) - 1);
        EditRecordOf(static_cast<T*>(nullptr)) = &list[StageDoc.m_nSelIndex];
        SetData(&list[StageDoc.m_nSelIndex]);
        LoadQuietly();
        SetNoCaption();
        Draw();
        AfterStep();
        UpdateEnabling();
        Draw();
    }

    // The page shown again: controls reloaded from m_Data, the enabling
    // rules run, "No.n" in contexts 1 and 2.
    virtual void Refresh()
    {
        LoadQuietly();
        UpdateEnabling();
        SetNoCaption();
    }

    // The enabling rules for the values shown: inheritance groups, the
    // boxes' own enabling, every non-button handler.
    virtual void UpdateEnabling()
    {
        cLoadGuard quiet(m_nQuiet);
        UpdateInheritGroups();
        UpdateBoxesEnabling();
        RunValueHandlers();
    }

    T m_Data;
    cVector<T>* m_lpList = nullptr; // the palette copy (contexts 1 and 2)
    int m_nPage = 0;

protected:
    virtual void DescribeControls() = 0;
    virtual void AttachControls() = 0;
    virtual void BindControls() = 0;
    // Brings the fresh work copy into a state the controls can show.
    virtual void CheckData() {}
    virtual void BuildNameLists() {}
    // The inheritance boxes enabled only while the work copy has a source.
    virtual void UpdateBoxesEnabling() { EnableInheritBoxes(m_Data.m_nInheritKind != 0); }
    // Draws the preview into a cleared view.
    virtual void DrawPreview(cDibSurface&) {}
    // Page commands beyond the tables; false when the command changed
    // nothing the sheet should know of.
    virtual bool OnPageCommand(uintptr_t, intptr_t) { return true; }
    virtual void OnContextMenu(intptr_t) {}
    virtual void AfterStep() {}
    virtual void OnKillActive() {}
    virtual void OnApply() {}
    virtual void OnReset() {}
    virtual void OnPageDestroy() {}

    // A "継承→" box clicked: when it is now checked, the edits stored, the
    // inheritance applied to the work copy and the controls reloaded; then
    // the enabling rules.
    void OnInheritClick(const INHERITGROUP& g)
    {
        if (CheckState(g.wCheckID) != 0)
            ApplyInheritNow();
        UpdateEnabling();
    }
    void ApplyInheritNow()
    {
        StoreControls();
        m_Data.ApplyInherit();
        LoadQuietly();
    }
    void AddStepHandlers()
    {
        AddHandler(CTRL_BUTTON, IDC_ENTRY_PREV, [this] { Step(-1); });
        AddHandler(CTRL_BUTTON, IDC_ENTRY_NEXT, [this] { Step(+1); });
    }
    void AddHandler(int type, int id, std::function<void()> handler)
    {
        m_vHandler.push_back({});
        m_vHandler.back().Set(type, static_cast<uint16_t>(id), std::move(handler));
    }
    // The boxes bound to the work copy's flags first .. first + count - 1.
    void DescribeInheritBoxes(int first)
    {
        if (m_cgInherit.size() != m_vInherit.size())
            m_cgInherit = cVector<cEntryCheckGroup>(m_vInherit.size());
        for (size_t i = 0; i < m_vInherit.size(); ++i)
            m_cgInherit[i].m_Info.Set(m_vInherit[i].wCheckID, &m_Data.m_bbInherit[size_t(first) + i]);
    }
    void LoadQuietly()
    {
        cLoadGuard quiet(m_nQuiet);
        LoadControls();
    }
    void SetNoCaption()
    {
        if (IsSteppingContext())
            SetNoText(&m_cgNo.m_Ctrl, StageDoc.m_nSelIndex);
    }
    bool HasPaletteCopy() const { return IsSteppingContext() && m_lpList && m_lpList->size() >= 2; }
    // Opens the popup menu of list at the cursor when the cursor is on it.
    template <class L>
    void TrackListPopup(L& list, intptr_t lParam)
    {
        POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
        if (!list.IsEnabled() || !list.SelectAt(pt))
            return;
        const int cmd = SysWnd().TrackPopupMenu(list.m_hMenu, pt.x, pt.y, m_hWnd);
        if (cmd)
            SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
    }

    cVector<cEntryCheckGroup> m_cgInherit;
    cVector<cEntryButtonGroup> m_cgStep = cVector<cEntryButtonGroup>(2);
    cEntryStaticGroup m_cgNo;
    cVector<cEntryBitmapGroup> m_cgPreview;
    int m_nQuiet = 0;
};

// The record list: a list box that shows a container of records, one line
// per record, and lets the page edit the selected record through a work
// copy. The page binds its other controls to the work copy; the list copies
// the selected record into it when the selection changes (OnSelChange) and
// writes it back when the page asks (StoreWork).
//
// Item i shows record m_nOffset + i; with m_bAppendRow a last row of
// hyphens follows the records, on which new records are pasted at the end.
// With m_bMulti the list box has the extended-selection style and the list
// mirrors it in m_Sel (one flag per item), m_nCur (the caret) and m_nAnchor.
//
// Whole records are edited by seven commands (cut, copy, paste, new, insert
// new, clear, delete) through the list's own clipboard m_Clip; they keep the
// record count between m_nMinNum and m_nMaxNum and beep when they refuse.
// They are reached by keys in modal dialogs (OnKeyDown sends the command id
// to the dialog), by accelerator tables in modeless ones, and by the popup
// menu (m_hMenu); the page passes every command to OnAccelCommand and
// OnMenuCommand, which run it only while the list has the focus.
//
// A page command ends with Redraw on every list: the dialog's dispatch
// switched their redrawing off, Redraw restores the shown selection and
// switches it on again. UI thread only.
#pragma once

#include "editor/ui/Controls.h"
#include "editor/ui/TextHelpers.h"

#include "common/WndManager.h"

#include <array>
#include <memory>
#include <new>
#include <string>

// Command slots of m_AccelCmd and m_MenuCmd.
enum eListCmd { LISTCMD_CUT, LISTCMD_COPY, LISTCMD_PASTE, LISTCMD_NEW, LISTCMD_INSERTNEW, LISTCMD_CLEAR, LISTCMD_DELETE };
constexpr int LISTCMD_SLOTS = 7;
using LISTCMDIDS = std::array<uint16_t, LISTCMD_SLOTS>;

// The editing command that ran last (m_nLastCmd); a successful cut leaves 0.
constexpr int LASTCMD_COPY = 1;
constexpr int LASTCMD_PASTE = 2;
constexpr int LASTCMD_NEW = 3;
constexpr int LASTCMD_INSERTNEW = 4;
constexpr int LASTCMD_CLEAR = 5;
constexpr int LASTCMD_DELETE = 6;
constexpr int LASTCMD_EDIT = 7;

// A refused list command: the system beep. The count of beeps since the
// program started lets a test tell one refusal from two.
void ListBeep();
int ListBeepCount();
// A failed allocation of an editor dialog without a window manager: the
// error box, then the program's close request.
void ListReportOutOfMemory();

// The editor's accelerator tables (105 .. 112) and popup menus (112 .. 117,
// 176, 177) of the record lists; registering again is harmless. A table
// already registered keeps its entries and gains only the keys it lacks.
void RegisterListCommandResources();
// The id under which the first submenu of a menu resource is registered as
// a menu of its own (what TrackPopupMenu shows); 0 when it has none.
int LoadPopupMenu(int menuID);
// Shows popup menu menuID at pt (screen pixels) over wnd and sends wnd the
// command chosen. False when wnd is gone afterwards (the menu's loop or the
// command took it): the caller then touches nothing of it.
bool RunPopupCommand(cDlg& wnd, int menuID, POINT pt);
// The by-kind command ids: kind 1 .. 4, variant 0 (new and clear) or 1
// (insert new and delete). False for another kind or variant.
bool GetListAccelIDs(int kind, int variant, LISTCMDIDS& out);
bool GetListMenuIDs(int kind, int variant, LISTCMDIDS& out);

// Back to the defaults: a record class's Init, a plain value's default.
template <class T>
void ResetRecord(T& record)
{
    if constexpr (requires { record.Init(); })
        record.Init();
    else
        record = T();
}

// Writes the line of record `index` into text.
template <class T>
using LISTTEXTPROC = void (*)(std::string& text, int index, T* record);

template <class T>
struct CTRL_LIST_INFO {
    uint16_t nID = 0;
    int nMode = 1; // 1 a cVector, 0 a cList
    int bMulti = 0;
    cVector<T>* lpSrcVec = nullptr;
    cList<T>* lpSrcList = nullptr;
    cVector<T>* lpVec = nullptr;
    cList<T>* lpList = nullptr;
    T* lpWork = nullptr;
    int bNumber = 0;
    int nMinNum = 0;
    int nMaxNum = 0;
    int nOffset = 0;
    int bAppendRow = 0;
    int bAllowNone = 0;
    LISTTEXTPROC<T> lpfnText = nullptr;

    // A list over a vector: src (may be null: the list then edits vec
    // itself) is copied into vec by Load and back by Store.
    void Set(int id, cVector<T>* src, cVector<T>* vec, T* work, int multi, LISTTEXTPROC<T> text, int number,
             int minNum, int maxNum, int offset, int appendRow, int allowNone)
    {
        nID = static_cast<uint16_t>(id);
        nMode = 1;
        lpSrcVec = src;
        lpVec = vec;
        lpSrcList = nullptr;
        lpList = nullptr;
        lpWork = work;
        bMulti = multi;
        lpfnText = text;
        bNumber = number;
        nMinNum = minNum;
        nMaxNum = maxNum;
        nOffset = offset;
        bAppendRow = appendRow;
        bAllowNone = allowNone;
    }
};

// Everything of a record list that does not depend on the record type.
class cCtrlListBase : public cCtrl {
public:
    cCtrlListBase();
    ~cCtrlListBase() override;

    // --- Selection ---
    void OnChange() override { OnSelChange(); }
    void OnKillFocus() override;
    void Redraw() override;
    void OnKeyDown(int key, intptr_t lParam, int ctrlHeld) override;

    void SetCurSel(int item, bool load);
    void SelectOnly(int item, bool load);
    void SelectNext(bool load);
    // The item under a screen point becomes the current one (the page calls
    // it before it opens the popup menu); 1 when the point hit an item.
    int SelectAt(POINT screen);
    // After the user changed the selection: 1 when a record became the work
    // copy, 0 for none or the append row.
    int OnSelChange();
    void LoadWork();
    int StoreWork();
    void UpdateItems();

    int GetCurSel() const;
    int GetCurDataIndex() const;
    bool IsAppendRow(int item) const;
    // Set flags of `flags` (the selection flags when none are given).
    int GetSelCount(const cVector<int>* flags = nullptr) const;
    int GetAnchorIndex() const;
    int GetCaretIndex() const;
    int GetCount() const;
    // Records shown plus the append row.
    int ItemCount() const { return RecordCount() - m_nOffset + (m_bAppendRow ? 1 : 0); }

    // --- Commands ---
    virtual bool New() = 0;
    virtual bool InsertNew() = 0;
    virtual bool Clear() = 0;
    virtual bool Delete(int item = -1, bool caretOnly = false) = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool SetDataNum(int n) = 0;
    bool Cut();

    bool SetCommandID(int accelTable, int menuID, int variant, int kind);
    bool SetAccel(int accelTable, int variant, int kind);
    bool SetMenu(int menuID, int variant, int kind);
    void SetAccelID(int accelTable, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t newCmd,
                    uint16_t insertNew, uint16_t clear, uint16_t del);
    void SetMenuID(int menuID, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t newCmd, uint16_t insertNew,
                   uint16_t clear, uint16_t del);
    void SetAccelCmd(const LISTCMDIDS& ids) { m_AccelCmd = ids; }
    void SetMenuCmd(const LISTCMDIDS& ids) { m_MenuCmd = ids; }
    // True when the command id was one of the list's and its command ran.
    bool OnAccelCommand(uintptr_t wParam) { return RunCommandOf(m_AccelCmd, wParam); }
    bool OnMenuCommand(uintptr_t wParam) { return RunCommandOf(m_MenuCmd, wParam); }

    int m_nCur = -1;
    int m_nAnchor = -1;
    cVector<int> m_Sel;
    int m_nPrevCur = -1;
    cVector<int> m_PrevSel;
    int m_nTop = 0;
    int m_nMode = 1;
    int m_bMulti = 0;
    int m_bNumber = 0;
    int m_nMinNum = 0;
    int m_nMaxNum = 0;
    int m_bAllowNone = 0;
    int m_nOffset = 0;
    int m_bAppendRow = 0;
    LISTCMDIDS m_AccelCmd{};
    LISTCMDIDS m_MenuCmd{};
    int m_nLastCmd = 0;
    int m_hMenu = 0; // the popup menu's id (LoadPopupMenu)
    std::string m_strAppendRow;

    // The subclass procedure of the list box (found by "CTRL_LIST_CLASS").
    intptr_t CallListProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);

protected:
    virtual int RecordCount() const = 0;
    virtual bool HasWork() const = 0;
    // Work copy = record r (vector or list); ResetWork: the default record.
    virtual void LoadWorkFrom(int record) = 0;
    virtual void ResetWork() = 0;
    virtual void StoreWorkTo(int record) = 0;
    virtual void ItemText(std::string& out, int record) = 0;

    // The common part of Attach: the window, the style, the subclass, the
    // limits and the first selection.
    void AttachBase(cDlg* dlg, int id, int multi, int number, int minNum, int maxNum, int offset, int appendRow,
                    int allowNone);
    void Beep() { ListBeep(); }
    bool Live() const { return cNativeWnd::IsLiveWnd(m_hWnd); }
    void ShowSel(int item, bool selected);
    void ClearSelection();
    void SetCaret(int item);
    void SetAnchor(int item);
    void SetListCurSel(int item);
    void SetListTop(int item);
    HWND DialogWindow() const;

private:
    bool RunCommandOf(const LISTCMDIDS& ids, uintptr_t wParam);
    void Subclass();
    intptr_t ListProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);

    CTRLSUBCLASS m_Subclass;
};

template <class T>
class cCtrlList : public cCtrlListBase {
public:
    void Attach(cDlg* dlg, const CTRL_LIST_INFO<T>& info)
    {
        m_nMode = info.nMode;
        m_lpSrcVec = m_lpVec = nullptr;
        m_lpSrcList = m_lpList = nullptr;
        if (m_nMode == 1) {
            m_lpSrcVec = info.lpSrcVec;
            m_lpVec = info.lpVec;
            if (m_lpSrcVec && m_lpVec)
                *m_lpVec = *m_lpSrcVec;
        } else {
            m_lpSrcList = info.lpSrcList;
            m_lpList = info.lpList;
            if (m_lpSrcList && m_lpList)
                *m_lpList = *m_lpSrcList;
        }
        m_lpWork = info.lpWork;
        m_lpfnText = info.lpfnText;
        AttachBase(dlg, info.nID, info.bMulti, info.bNumber, info.nMinNum, info.nMaxNum, info.nOffset,
                   info.bAppendRow, info.bAllowNone);
    }

    void Load() override
    {
        if (m_nMode == 1 && m_lpSrcVec && m_lpVec) {
            *m_lpVec = *m_lpSrcVec;
            // Compared unsigned: no selection counts as past the end.
            if (m_lpWork && static_cast<unsigned>(GetCurDataIndex()) >= static_cast<unsigned>(RecordCount())) {
                if (m_bMulti)
                    SelectOnly(RecordCount() - 1, true);
                else
                    SetCurSel(RecordCount() - 1, true);
            }
            LoadWork();
        } else if (m_nMode == 0 && m_lpSrcList && m_lpList) {
            *m_lpList = *m_lpSrcList;
        }
        UpdateItems();
    }
    void Store() override
    {
        if (m_nMode == 1 && m_lpSrcVec && m_lpVec)
            *m_lpSrcVec = *m_lpVec;
        else if (m_nMode == 0 && m_lpSrcList && m_lpList)
            *m_lpSrcList = *m_lpList;
    }

    bool New() override
    {
        m_nLastCmd = LASTCMD_NEW;
        if (!VectorMode())
            return true;
        if (AtMaximum(0)) {
            Beep();
            return false;
        }
        m_lpVec->push_back(T());
        m_nCur = ItemCount() - 1 - (m_bAppendRow ? 1 : 0);
        LoadWorkFrom(static_cast<int>(m_lpVec->size()) - 1);
        UpdateItems();
        Redraw();
        return true;
    }

    bool InsertNew() override
    {
        m_nLastCmd = LASTCMD_INSERTNEW;
        m_nCur = GetCurSel();
        if (m_nCur < 0)
            m_nCur = 0;
        if (!VectorMode())
            return true;
        if (AtMaximum(0)) {
            Beep();
            return false;
        }
        int at = m_nOffset + m_nCur;
        m_lpVec->Insert(static_cast<unsigned>(at), T());
        if (at >= static_cast<int>(m_lpVec->size()))
            at = static_cast<int>(m_lpVec->size()) - 1;
        LoadWorkFrom(at);
        if (m_bMulti) {
            m_Sel.push_back(0);
            m_PrevSel.push_back(0);
        }
        UpdateItems();
        Redraw();
        return true;
    }

    bool Clear() override
    {
        m_nLastCmd = LASTCMD_CLEAR;
        if (!VectorMode())
            return true;
        if (!m_bMulti) {
            m_nCur = GetCurSel();
            if (m_nCur != -1 && !IsAppendRow(m_nCur) && RecordOf(m_nCur)) {
                ResetRecord(*RecordOf(m_nCur));
                LoadWorkFrom(m_nOffset + m_nCur);
            }
        } else {
            for (int i = 0; i < static_cast<int>(m_Sel.size()); ++i)
                if (m_Sel[i] && !IsAppendRow(i) && RecordOf(i))
                    ResetRecord(*RecordOf(i));
            if (!IsAppendRow(m_nCur) && RecordOf(m_nCur))
                LoadWorkFrom(m_nOffset + m_nCur);
        }
        UpdateItems();
        Redraw();
        return true;
    }

    bool Delete(int item = -1, bool caretOnly = false) override
    {
        m_nLastCmd = LASTCMD_DELETE;
        if (!m_bMulti)
            return DeleteSingle(item);
        if (!VectorMode())
            return true;
        int floor = m_nOffset + m_nMinNum;
        if (RecordCount() <= floor) {
            Beep();
            return false;
        }
        bool removed = false;
        for (int i = 0; i < static_cast<int>(m_Sel.size()) && RecordCount() > floor;) {
            // The caret item alone goes whatever its flag: a cancelled insert
            // removes its new record even when nothing was selected.
            if (caretOnly && i != m_nCur) {
                ++i;
                continue;
            }
            if (IsAppendRow(i) || (!caretOnly && !m_Sel[i]) || i >= RecordCount() - m_nOffset) {
                ++i;
                continue;
            }
            if (i < m_nCur)
                --m_nCur;
            m_lpVec->Erase(static_cast<unsigned>(m_nOffset + i));
            m_Sel.Erase(static_cast<unsigned>(i));
            removed = true;
            if (caretOnly)
                break;
        }
        if (!removed) {
            Beep();
            return false;
        }
        m_Sel.Fill(0);
        if (m_Sel.InRange(m_nCur))
            m_Sel[m_nCur] = 1;
        m_nAnchor = m_nCur;
        if (RecordOf(m_nCur)) {
            LoadWorkFrom(m_nOffset + m_nCur);
        } else if (RecordCount() <= m_nOffset) {
            ResetWork();
            m_nCur = -1;
        } else if (IsAppendRow(m_nCur)) {
            ResetWork();
        } else {
            m_nCur = RecordCount() - m_nOffset - 1;
            m_Sel.Fill(0);
            if (m_Sel.InRange(m_nCur))
                m_Sel[m_nCur] = 1;
            m_nAnchor = m_nCur;
            LoadWorkFrom(m_nOffset + m_nCur);
        }
        UpdateItems();
        Redraw();
        return true;
    }

    bool Copy() override
    {
        m_nLastCmd = LASTCMD_COPY;
        if (!VectorMode())
            return true;
        if (!m_bMulti) {
            m_nCur = GetCurSel();
            if (m_nCur == -1 || IsAppendRow(m_nCur) || !RecordOf(m_nCur)) {
                Beep();
                return false;
            }
            m_Clip.clear();
            m_Clip.push_back(*RecordOf(m_nCur));
            return true;
        }
        m_Clip.clear();
        for (int i = 0; i < static_cast<int>(m_Sel.size()); ++i)
            if (m_Sel[i] && !IsAppendRow(i) && RecordOf(i))
                m_Clip.push_back(*RecordOf(i));
        return true;
    }

    bool Paste() override
    {
        m_nLastCmd = LASTCMD_PASTE;
        m_nCur = GetCurSel();
        if (m_nCur == -1) {
            Beep();
            return false;
        }
        if (!VectorMode())
            return true;
        // Checked before and after: the paste may never pass the maximum.
        if (AtMaximum(0) || AtMaximum(static_cast<int>(m_Clip.size()))) {
            Beep();
            return false;
        }
        int at = m_nOffset + m_nCur;
        for (size_t i = 0; i < m_Clip.size(); ++i)
            m_lpVec->Insert(static_cast<unsigned>(at + static_cast<int>(i)), m_Clip[i]);
        if (!m_Clip.empty())
            LoadWorkFrom(std::min(at, static_cast<int>(m_lpVec->size()) - 1));
        UpdateItems();
        Redraw();
        return true;
    }

    bool SetDataNum(int n) override
    {
        if (n < m_nMinNum || n > m_nMaxNum) {
            Beep();
            return false;
        }
        if (!VectorMode())
            return true;
        m_lpVec->resize(static_cast<size_t>(m_nOffset + n));
        if (m_nCur == -1 || !RecordOf(m_nCur)) {
            m_nCur = 0;
            SetListCurSel(0);
            if (RecordOf(0)) {
                LoadWorkFrom(m_nOffset);
            } else {
                ResetWork();
                m_nCur = -1;
            }
        } else {
            LoadWorkFrom(m_nOffset + m_nCur);
        }
        UpdateItems();
        Redraw();
        return true;
    }

    // Opens the editor dialog D on the current record. D's constructor takes
    // (dialog id, owning dialog, window kind, parameter block, window
    // manager, owner control, placement flag). The dialog is placed by
    // `owner` when one is given, else by this list when byOwner is set.
    // hideMode 1 hides, 2 disables the manager's other windows meanwhile.
    // Returns the dialog's result; 0 with nothing current (no dialog).
    // Expires when the dialog the list lives in goes (empty without one).
    std::weak_ptr<const bool> OwnerLife() const
    {
        return m_lpDlg ? m_lpDlg->LifeToken() : std::weak_ptr<const bool>();
    }
    template <class D>
    int EditDialog(D*& holder, int dialogID, void* params, cWndManager* manager, int hideMode, bool byOwner,
                   cCtrl* owner = nullptr)
    {
        if (GetCurDataIndex() == -1)
            return 0;
        ShowOthers(manager, hideMode, false);
        cCtrl* placeBy = owner ? owner : byOwner ? this : nullptr;
        int flag = placeBy && byOwner ? 1 : 0;
        holder = new (std::nothrow) D(dialogID, m_lpDlg, 1, params, manager, placeBy, flag);
        if (!holder) {
            ReportOutOfMemory(manager);
            ShowOthers(manager, hideMode, true);
            return 0;
        }
        // The list lives in its dialog: should that go while the editor
        // dialog runs, neither the list nor the holder is touched again,
        // so whether there is such a dialog is read before the run.
        D* dlg = holder;
        const std::weak_ptr<const bool> dlgLife = dlg->LifeToken();
        const bool inDlg = m_lpDlg != nullptr;
        const std::weak_ptr<const bool> ownerLife = OwnerLife();
        int result = dlg->DoModal(0);
        if (inDlg && ownerLife.expired()) {
            if (!dlgLife.expired())
                delete dlg;
            return 0;
        }
        // A dialog that could not be made was not confirmed.
        if (result < 0)
            result = 0;
        delete holder;
        holder = nullptr;
        if (result) {
            UpdateItems();
            Redraw();
        }
        ShowOthers(manager, hideMode, true);
        return result;
    }
    template <class D>
    int EditDialog(D*& holder, int dialogID, cWndManager* manager, int hideMode, bool byOwner)
    {
        return EditDialog(holder, dialogID, nullptr, manager, hideMode, byOwner, nullptr);
    }
    template <class D>
    int EditItem(D*& holder, int dialogID, void* params, cWndManager* manager, int hideMode, bool byOwner,
                 cCtrl* owner = nullptr)
    {
        m_nLastCmd = LASTCMD_EDIT;
        return EditDialog(holder, dialogID, params, manager, hideMode, byOwner, owner);
    }
    template <class D>
    int EditItem(D*& holder, int dialogID, cWndManager* manager, int hideMode, bool byOwner)
    {
        return EditItem(holder, dialogID, nullptr, manager, hideMode, byOwner, nullptr);
    }
    // Inserts a default record before the current one and edits it; a
    // cancelled dialog removes it again. The first argument is not read.
    template <class D>
    bool InsertItem(int, D*& holder, int dialogID, cWndManager* manager, int hideMode, bool byOwner)
    {
        if (!InsertNew())
            return true;
        m_nLastCmd = LASTCMD_INSERTNEW;
        const bool inDlg = m_lpDlg != nullptr;
        const std::weak_ptr<const bool> ownerLife = OwnerLife();
        int r = EditDialog(holder, dialogID, nullptr, manager, hideMode, byOwner, nullptr);
        if (inDlg && ownerLife.expired())
            return false;
        if (r == 0) {
            Delete(m_nCur, true);
            m_nLastCmd = LASTCMD_INSERTNEW;
            return false;
        }
        SelectNext(true);
        return true;
    }

    // A list over a vector gets a clipboard of exactly this record (pasted
    // as any copied record); a list over a linked list is left alone.
    void SetClipboard(const T& record)
    {
        if (!VectorMode())
            return;
        m_Clip.resize(1);
        ResetRecord(m_Clip[0]);
        m_Clip[0] = record;
    }
    // The first record of the clipboard, or null while it is empty.
    const T* ClipboardFirst() const { return m_Clip.empty() ? nullptr : &m_Clip.front(); }

    cList<T>* m_lpSrcList = nullptr;
    cVector<T>* m_lpSrcVec = nullptr;
    cVector<T>* m_lpVec = nullptr;
    cList<T>* m_lpList = nullptr;
    T* m_lpWork = nullptr;
    cVector<T> m_Clip;
    T m_Default{};
    LISTTEXTPROC<T> m_lpfnText = nullptr;

protected:
    int RecordCount() const override
    {
        if (m_nMode == 1)
            return m_lpVec ? static_cast<int>(m_lpVec->size()) : 0;
        return m_lpList ? static_cast<int>(m_lpList->size()) : 0;
    }
    bool HasWork() const override { return m_lpWork != nullptr; }
    void LoadWorkFrom(int record) override
    {
        if (!m_lpWork || record < 0 || record >= RecordCount())
            return;
        if (m_nMode == 1)
            *m_lpWork = (*m_lpVec)[record];
        else
            *m_lpWork = (*m_lpList)[record];
    }
    void ResetWork() override
    {
        if (m_lpWork)
            *m_lpWork = m_Default;
    }
    void StoreWorkTo(int record) override
    {
        if (m_nMode == 1 && m_lpWork && record >= 0 && record < RecordCount())
            (*m_lpVec)[record] = *m_lpWork;
    }
    void ItemText(std::string& out, int record) override
    {
        if (m_lpfnText && m_nMode == 1 && record >= 0 && record < RecordCount())
            m_lpfnText(out, record, &(*m_lpVec)[record]);
    }

private:
    bool VectorMode() const { return m_nMode == 1 && m_lpVec; }
    // The record item shows, or null for none (the append row, -1, past the end).
    T* RecordOf(int item)
    {
        if (!VectorMode() || item < 0)
            return nullptr;
        int r = m_nOffset + item;
        return r < RecordCount() ? &(*m_lpVec)[r] : nullptr;
    }
    // True when `adding` more records would pass the maximum (0: when the
    // count already is at it).
    bool AtMaximum(int adding) const
    {
        int limit = m_nOffset + m_nMaxNum;
        return adding == 0 ? RecordCount() >= limit : RecordCount() + adding > limit;
    }
    bool DeleteSingle(int item)
    {
        m_nCur = item == -1 ? GetCurSel() : item;
        if (m_nCur == -1 || IsAppendRow(m_nCur) || !VectorMode() || !RecordOf(m_nCur))
            return true;
        if (RecordCount() <= m_nOffset + m_nMinNum) {
            Beep();
            return false;
        }
        m_lpVec->Erase(static_cast<unsigned>(m_nOffset + m_nCur));
        if (m_nOffset + m_nCur >= RecordCount()) {
            m_nCur -= 1;
            SetListCurSel(m_nCur);
            if (RecordOf(m_nCur)) {
                LoadWorkFrom(m_nOffset + m_nCur);
            } else {
                ResetWork();
                m_nCur = -1;
            }
        } else {
            LoadWorkFrom(m_nOffset + m_nCur);
        }
        UpdateItems();
        Redraw();
        return true;
    }
    static void ShowOthers(cWndManager* manager, int hideMode, bool on)
    {
        if (!manager)
            return;
        if (hideMode == 1)
            manager->ShowAll(on);
        else if (hideMode == 2)
            manager->EnableAll(on);
    }
    static void ReportOutOfMemory(cWndManager* manager);
};

template <class T>
void cCtrlList<T>::ReportOutOfMemory(cWndManager* manager)
{
    if (manager)
        manager->ReportOutOfMemory();
    else
        ListReportOutOfMemory();
}

// cCharaPage: the frame of the character data window's pages (basic,
// graphic, status and, later, flow): a work copy m_Data of the edited
// character that every control of the page is bound to, the palette copy
// the "←" / "→" buttons step through, the "継承→" boxes, the preview, and
// the sheet's notifications.
//
// The record that is edited and where it lives come from the stage
// document (m_nEditContext 0 a stage cell, 1 a stage palette entry, 2 a
// common palette entry, 3 the project's default character; m_lpEditChara,
// m_nSelIndex). Contexts 1 and 2 step through the basic page's copy of the
// palette (m_lpList); the others show neither the arrows nor "No.n".
//
// Leaving a page stores its controls and copies its work copy into the
// other pages' (CopyToPages); showing a page reloads its controls from its
// own. Only the basic page writes back (Apply). A derived page describes
// its controls (pointers into m_Data) in DescribeControls, attaches them in
// AttachControls and fills the three tables of cEntryPage. UI thread only.
#pragma once

#include "data/EdChara.h"
#include "editor/flow/EntryPage.h"
#include "editor/ui/CtrlList.h"

#include <string>

enum : int {
    IDC_CHARA_PREV = 1021,
    IDC_CHARA_NEXT = 1022,
    IDC_CHARA_NO = 1023,
    IDC_CHARA_PREVIEW = 1060,
};

// Page indices of the character data window.
enum : int { CHARA_PAGE_BASIC = 0, CHARA_PAGE_GRAPHIC = 1, CHARA_PAGE_STATUS = 2, CHARA_PAGE_FLOW = 3 };

template <class T>
using cCharaEditGroup = cCtrlGroup<cCtrlEditVal<T>, CTRL_EDITVAL_INFO<T>>;
template <class T>
using cCharaComboGroup = cCtrlGroup<cCtrlCombo<T>, CTRL_COMBO_INFO<T>>;
using cCharaCheckGroup = cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>;
using cCharaButtonGroup = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;
using cCharaStaticGroup = cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>;
using cCharaBitmapGroup = cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>;

// One numeric edit of a page: ids, range and the member of m_Data.
template <class T>
struct CHARAEDIT {
    int nID;
    int nSpin;
    T nMin;
    T nMax;
    T cEdChara::*lpField;
};

class cCharaPage : public cEntryPage {
public:
    // kind 2 a page of the character data window, 1 a dialog of its own.
    cCharaPage(int resID, cDlg* owner, cWndManager* manager, int page, int kind = 2);

    // m_Data = *rec, the descriptors filled again (they point into m_Data)
    // and, once the page has its window, the controls bound to them again.
    // Null does nothing.
    virtual void SetData(cEdChara* rec);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    // The 32 x 32 previews of the character (only once initialised).
    void Draw() override;

    // "←" (-1) and "→" (+1): the edits stored into the palette copy, the
    // next entry of 1 .. n-1 (wrapping) loaded.
    void Step(int delta);
    // The page shown again: controls reloaded from m_Data, the enabling
    // rules run, "No.n" in contexts 1 and 2.
    void Refresh();
    // The enabling rules for the values shown: inheritance groups, the
    // boxes' own enabling, operation groups, every non-button handler.
    virtual void UpdateEnabling();

    cEdChara m_Data;
    cVector<cEdChara>* m_lpList = nullptr; // the palette copy (contexts 1 and 2)
    int m_nPage = 0;

protected:
    virtual void DescribeControls() = 0;
    virtual void AttachControls() = 0;
    virtual void BindControls() = 0;
    // Brings the fresh work copy into a state the controls can show, before
    // they are bound to it.
    virtual void CheckData() {}
    // Fills the name lists the combo boxes show (before DescribeControls).
    virtual void BuildNameLists() {}
    // The operation the operation groups follow (the work copy's unless the
    // page shows it in a control).
    virtual int CurrentOperation() { return m_Data.m_nControl; }
    // The inheritance boxes enabled only while the work copy has a source.
    virtual void UpdateBoxesEnabling() { EnableInheritBoxes(m_Data.m_nInheritKind != 0); }
    // The record the previews draw: m_Data with what the controls show.
    virtual void PreviewRecord(cEdChara&) {}
    // Page commands beyond the tables (record lists and their buttons).
    virtual void OnPageCommand(uintptr_t, intptr_t) {}
    virtual void OnContextMenu(intptr_t) {}
    virtual void AfterStep() {}
    // Sheet notifications of the basic page.
    virtual void OnApply() {}
    virtual void OnReset() {}
    virtual void OnPageDestroy() {}

    // A "継承→" box clicked: when it is now checked, the edits stored, the
    // inheritance applied to the work copy and the controls reloaded; then
    // the enabling rules.
    void OnInheritClick(const INHERITGROUP& g);
    // The handler table's first two entries: "←" and "→".
    void AddStepHandlers();
    void AddHandler(int type, int id, std::function<void()> handler);
    // The boxes bound to the work copy's flags first .. first + count - 1.
    void DescribeInheritBoxes(int first);
    // Loads the controls without counting as the author's change.
    void LoadQuietly();
    void SetNoCaption();
    bool HasPaletteCopy() const;

    cVector<cCharaCheckGroup> m_cgInherit;
    cVector<cCharaButtonGroup> m_cgStep = cVector<cCharaButtonGroup>(2);
    cCharaStaticGroup m_cgNo;
    cVector<cCharaBitmapGroup> m_cgPreview = cVector<cCharaBitmapGroup>(1);
    int m_nQuiet = 0; // loading: edit notices are not the author's changes
};

// Fills the descriptors of a page's numeric edits from its table. The
// vector is sized on the first call only: once attached, the controls are
// registered with the page by address.
template <class T>
void DescribeCharaEdits(cVector<cCharaEditGroup<T>>& groups, const CHARAEDIT<T>* table, size_t count,
                        cEdChara& data)
{
    if (groups.size() != count)
        groups = cVector<cCharaEditGroup<T>>(count);
    for (size_t i = 0; i < count; ++i)
        groups[i].m_Info.Set(table[i].nID, &(data.*table[i].lpField), table[i].nMin, table[i].nMax, table[i].nSpin,
                             T(1));
}

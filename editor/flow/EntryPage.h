// cEntryPage: what the pages of the entry editors (the character, block and
// item data windows) share beyond the dialog base, whatever record they
// edit: three tables that say how the page's controls enable one another.
//
// - The handler table (CTRLHANDLER): the page's reactions to a change of one
//   control. A command runs the first entry it matches; after the controls
//   were loaded, every entry that is not a button's runs once, so every
//   enabling rule holds for the values shown.
// - The inheritance table: each "継承→" box with the flag of the record's
//   m_bbInherit it shows and the controls of its group. A checked box
//   disables its group (the values come from the source entry).
// - The operation table: groups enabled only while the record is of one
//   operation kind (player or computer), each unless its own inheritance
//   box is checked.
//
// A control id that the page does not have is passed over. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "editor/ui/Controls.h"

#include <cstdint>
#include <vector>

struct INHERITGROUP {
    uint16_t wCheckID = 0;
    int nFlag = 0; // index into m_bbInherit
    std::vector<uint16_t> vCtrls;
};

struct OPERATIONGROUP {
    uint16_t wCheckID = 0; // the inheritance box that keeps the group disabled; 0: none
    int nOperation = 0;    // the operation kind the group is enabled for
    std::vector<uint16_t> vCtrls;
};

class cEntryPage : public cDlg {
public:
    // kind 2 (a property-sheet page); the layout of the entry pages.
    cEntryPage(int resID, cDlg* owner, int kind, cWndManager* manager);

    // Runs the handler of the first table entry the command matches; true
    // when there was one.
    bool RunHandler(uintptr_t wParam);
    // Runs every handler that is not a button's, but the one of control
    // `except` (0: none).
    void RunValueHandlers(uint16_t except = 0);

    // Enables the controls of group g when its box is unchecked, disables
    // them when it is checked.
    virtual void UpdateInheritGroup(const INHERITGROUP& g);
    void UpdateInheritGroups();
    // The entry of box id, or null.
    const INHERITGROUP* InheritGroupOf(int checkID) const;
    void EnableInheritBoxes(bool enable);
    // Every operation group: enabled for its operation kind, else disabled;
    // a group whose box is checked stays disabled.
    void UpdateOperationGroups(int operation);

    // What a control shows now: a check box's state (0 without the box),
    // whether a control exists and is enabled.
    int CheckState(int id);
    bool IsCtrlEnabled(int id);
    // The shown value of a combo box or numeric edit of value type T;
    // `fallback` without that control, or for a combo box that shows no
    // item (its stored value is outside its list).
    template <class T>
    T ComboData(int id, T fallback)
    {
        auto* c = dynamic_cast<cCtrlCombo<T>*>(FindCtrl(this, id));
        if (!c || !cNativeWnd::IsLiveWnd(c->m_hWnd) || c->m_hWnd->GetCurSel() < 0)
            return fallback;
        return c->GetData();
    }
    template <class T>
    T EditData(int id, T fallback)
    {
        auto* c = dynamic_cast<cCtrlEditVal<T>*>(FindCtrl(this, id));
        return c ? c->GetValue() : fallback;
    }

    std::vector<CTRLHANDLER> m_vHandler;
    std::vector<INHERITGROUP> m_vInherit;
    std::vector<OPERATIONGROUP> m_vOperation;
};

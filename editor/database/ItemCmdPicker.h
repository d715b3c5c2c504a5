// cItemCommandPickerDlg: the item command picker "コマンド" (dialog 216),
// one button per item command type: "フローの変更" (the item's own flow
// dialog) and the twenty character command types 17 .. 36 it shares the
// dialogs of. The effect page of the item data window opens it on a command
// of its work copy; a button sets the command's category (1) and type and
// runs that type's dialog modally through the character picker's launchers
// (the one mapping of a command type to its dialog), placed on the effect
// page's command list; the picker ends with the dialog's result.
//
// On an existing command the picker presses the type's button itself, so
// the dialog opens at once; a type without a dialog (0, 22 and above)
// leaves the picker open for a choice. A cancelled dialog puts the command
// back as it was. Without an open item data window a button ends the picker
// with 1 and runs nothing. UI thread only.
#pragma once

#include "editor/flow/CmdPicker.h"

constexpr int IDD_ITEM_CMD_PICKER = 216;
constexpr int kItemCmdTypes = 22; // entry = item command type; 0 has no dialog

class cItemCommandPickerDlg : public cCommandPickerDlg {
public:
    cItemCommandPickerDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                          int centre);
    ~cItemCommandPickerDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    // The picker paints nothing of its parent's.
    void Draw() override {}

    const CMDBUTTON& ItemButton(int type) const { return m_vItemButtons[static_cast<size_t>(type)]; }

private:
    cEdCommand* Command() const { return static_cast<cEdCommand*>(m_EditInfo.lpData); }

    cVector<CMDBUTTON> m_vItemButtons = cVector<CMDBUTTON>(kCmdButtonCount);
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgItemButtons =
        cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>>(kCmdButtonCount - 1);
    cVector<cDlgHolder> m_vItemHolders = cVector<cDlgHolder>(kItemCmdTypes - 1);
    bool m_bItemEnded = false;
};

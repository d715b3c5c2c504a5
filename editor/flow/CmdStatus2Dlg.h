// cCmdStatus2Dlg: "ステータスの操作2" (dialog 266), the command that switches
// a state of the character or of its target (vanishing, transparency,
// fixed facing, flight, invincibility, size, auto-scroll sync) or one of
// the stage's two scroll modes: "<owner> の <state> を <choice> にする".
// The choices follow the state chosen; a state whose choices start above
// 0 (the size, from "しない" = 1) raises a lower stored choice to its
// first at once. A state outside its table leaves the choices as they are.
#pragma once

#include "editor/flow/CmdShotDlg.h"

constexpr int IDD_CMD_STATUS2 = 266;
enum : int {
    IDC_CMDST2_OWNER = 11174,
    IDC_CMDST2_STATE = 1173,
    IDC_CMDST2_VALUE = 1397,
};

class cCmdStatus2Dlg : public cCmdHandlerDlg {
public:
    cCmdStatus2Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    // The choices of the state shown in 1173.
    void UpdateValueList();

protected:
    bool OnOwnCommand(int id, int code) override;

private:
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(3);
    cVector<std::string> m_vCharaStates;
    cVector<std::string> m_vScrollStates;
    cVector<std::string> m_vChoices;
};

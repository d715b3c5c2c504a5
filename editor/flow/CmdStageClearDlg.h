// cCmdStageClearDlg: "ステージクリア" (dialog 245), the command that ends the
// stage: where play goes next (the next stage, a stage by number, the
// world cleared), the stage number (enabled only for "番号で指定") and an
// optional warp to a world-map position (X and Y enabled only while the
// warp is checked). A new command goes to stage 1 and runs in sequence.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_STAGE_CLEAR = 245;
enum : int {
    IDC_CMDCLEAR_MODE = 1313,
    IDC_CMDCLEAR_NUMBER = 1314,
    IDC_CMDCLEAR_WARP = 1437,
    IDC_CMDCLEAR_X = 1316,
    IDC_CMDCLEAR_Y = 1318,
};

class cCmdStageClearDlg : public cCommandDlg {
public:
    cCmdStageClearDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

private:
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(3);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(1);
};

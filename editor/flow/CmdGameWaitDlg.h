// cCmdGameWaitDlg: "ゲームウエイト" (dialog 244), the command that stops the
// whole game for a time (1/10 s, 0 .. 999); a new command waits two
// seconds and runs in sequence.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_GAME_WAIT = 244;
constexpr int IDC_CMDWAIT_TIME = 1113;

class cCmdGameWaitDlg : public cCommandDlg {
public:
    cCmdGameWaitDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

private:
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(1);
};

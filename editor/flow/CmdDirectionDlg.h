// cCmdDirectionDlg: "向き変更" (dialog 263), the command that turns the
// character (left, right, towards or away from the target, towards or away
// from the side a block last hit it), effective only while its facing is
// fixed. It edits the parallel flag, the execution time and its clone
// multiplier, the facing (integer parameter 0), the anime and the sound
// effect, whose choice is previewed. A new command takes 1/10 s and turns
// away from the last block hit.
#pragma once

#include "editor/flow/CmdCtrlSet.h"

enum : int { IDD_CMD_DIRECTION = 263, IDC_DIRCHG_FACING = 1127 };

class cCmdDirectionDlg : public cCommandDlg {
public:
    cCmdDirectionDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                     int centre);
    ~cCmdDirectionDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    static cCmdDirectionDlg* s_lpInstance;

protected:
    void OnDlgCommand(uintptr_t wParam) override;

private:
    cCmdCtrlSet m_Ctrl;
    cVector<std::string> m_vAnimeNames;
    cVector<std::string> m_vSoundNames;
};

/*
 * Binds one edit to integer parameter 0, which holds the wait; OnInitDialog registers and loads
 * it.
 */
#include "editor/flow/CmdGameWaitDlg.h"

cCmdGameWaitDlg::cCmdGameWaitDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-game-wait";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        // The command's own time stays 0, because the length of the wait is Param(0), where 20
        // means 2.0 s.
        cmd.m_nTime = 0;
        cmd.m_bParallel = 0;
        Param(0) = 20;
    }
    m_cgEdit[0].m_Info.Set(IDC_CMDWAIT_TIME, &Param(0), 0, 999, 1114, 1);
}

void cCmdGameWaitDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

/*
 * Two nearly identical dialogs edit a timed command in place. Each constructor writes the defaults
 * of a new command and then lets AddTimeControls fill m_Ctrl from that command; OnInitDialog
 * attaches the set to the window, loads it and marks the dialog ready. The OK, Cancel and change
 * handling comes from cCommandDlg.
 */
#include "editor/flow/CmdWaitDlg.h"

cCmdWaitDlg* cCmdWaitDlg::s_lpInstance = nullptr;
cCmdMoveDisableDlg* cCmdMoveDisableDlg::s_lpInstance = nullptr;

cCmdWaitDlg::cCmdWaitDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-wait";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    if (IsNew())
        cmd.m_nTime = 1;
    AddTimeControls(m_Ctrl, cmd);
}

cCmdWaitDlg::~cCmdWaitDlg()
{
    // Another dialog of the class may have taken the pointer over since, so only the one it still
    // names clears it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdWaitDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    // Set last: until then cCommandDlg::OnCommand does not call UpdateEnable for changes reported
    // while the controls load.
    m_bInitialized = 1;
}

cCmdMoveDisableDlg::cCmdMoveDisableDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-move-disable";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    if (IsNew() || !cmd.m_spMove)
        NewShared(cmd.m_spMove);
    if (IsNew())
        cmd.m_nTime = 1;
    AddTimeControls(m_Ctrl, cmd);
}

cCmdMoveDisableDlg::~cCmdMoveDisableDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdMoveDisableDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

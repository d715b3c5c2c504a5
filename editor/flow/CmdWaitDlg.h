// cCmdWaitDlg: "ウエイト" (dialog 207), the command that holds the flow for
// a time; cCmdMoveDisableDlg: "移動の無効化" (dialog 273), the command that
// switches the character's movement off for a time. Both edit the parallel
// flag, the execution time (1/10 s, 1 .. 9999) and its clone multiplier
// (-500 .. 500), with no enabling rules. A new command takes 1/10 s; a new
// movement disable also gets a default movement record, which no control
// shows (an existing one without a record gets one too).
#pragma once

#include "editor/flow/CmdCtrlSet.h"

enum : int { IDD_CMD_WAIT = 207, IDD_CMD_MOVE_DISABLE = 273 };

class cCmdWaitDlg : public cCommandDlg {
public:
    cCmdWaitDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    ~cCmdWaitDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    static cCmdWaitDlg* s_lpInstance;

private:
    cCmdCtrlSet m_Ctrl;
};

class cCmdMoveDisableDlg : public cCommandDlg {
public:
    cCmdMoveDisableDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre);
    ~cCmdMoveDisableDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override {}

    static cCmdMoveDisableDlg* s_lpInstance;

private:
    cCmdCtrlSet m_Ctrl;
};

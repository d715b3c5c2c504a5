// cCmdJumpDlg: "ジャンプ" (dialog 243), the jump: its type (a fixed height,
// a height the key controls, or a height by the inertia speed), the
// inertia speeds from which the highest and up to which the lowest jump is
// made and the two heights in hbl (integer parameters 0 to 4), the anime,
// and the sound effect with its preview and "使用者が画面外なら再生しない".
// Only the type by inertia speed enables the speeds and the lowest height;
// the highest height is always enabled. The dialog has no parallel box: a
// new jump runs in parallel, takes 1/10 s and jumps 7 hbl high.
#pragma once

#include "editor/flow/CmdCtrlSet.h"

enum : int {
    IDD_CMD_JUMP = 243,
    IDC_JUMP_TYPE = 1178,
    IDC_JUMP_HIGH_SPEED = 1309,
    IDC_JUMP_HIGH = 1305,
    IDC_JUMP_LOW_SPEED = 1311,
    IDC_JUMP_LOW = 1307,
    IDC_JUMP_OFF_SCREEN = 1435,
};

class cCmdJumpDlg : public cCommandDlg {
public:
    cCmdJumpDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    ~cCmdJumpDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

    static cCmdJumpDlg* s_lpInstance;

protected:
    void OnDlgCommand(uintptr_t wParam) override;

private:
    cCmdCtrlSet m_Ctrl;
    cVector<std::string> m_vAnimeNames;
    cVector<std::string> m_vSoundNames;
};

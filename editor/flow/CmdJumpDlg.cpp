/*
 * Edits the jump command by binding its five parameters, its anime and its sound to one control
 * set, which OnInitDialog creates and loads. The shown type then decides which edits are open, and
 * picking another sound plays it.
 */
#include "editor/flow/CmdJumpDlg.h"

#include "data/LabelTables.h"
#include "editor/ui/SoundCombo.h"

cCmdJumpDlg* cCmdJumpDlg::s_lpInstance = nullptr;

cCmdJumpDlg::cCmdJumpDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-jump";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 1;
        cmd.m_bParallel = 1;
        Param(1) = 100;
        Param(2) = 7;
        Param(3) = 0;
        Param(4) = 4;
    }
    m_Ctrl.Combo(IDC_JUMP_TYPE, &Param(0), g_strJumpHeight);
    m_Ctrl.Edit(IDC_JUMP_HIGH_SPEED, &Param(1), 0, 200, 1310);
    m_Ctrl.Edit(IDC_JUMP_HIGH, &Param(2), 1, 20, 1306);
    m_Ctrl.Edit(IDC_JUMP_LOW_SPEED, &Param(3), 0, 200, 1312);
    m_Ctrl.Edit(IDC_JUMP_LOW, &Param(4), 1, 20, 1308);
    // The name lists are members because the controls are given their addresses and need them
    // while the dialog is open.
    MakeAnimeNameList(m_vAnimeNames);
    m_Ctrl.List(IDC_MV_ANIME, &cmd.m_nAnime, &m_vAnimeNames);
    MakeSoundNameList(m_vSoundNames);
    m_Ctrl.List(IDC_MV_SOUND, &cmd.m_nSound, &m_vSoundNames);
    m_Ctrl.Check(IDC_JUMP_OFF_SCREEN, &cmd.m_bSoundOnScreenOnly);
}

cCmdJumpDlg::~cCmdJumpDlg()
{
    // A newer dialog may have taken the pointer over, so it is cleared only while it still names
    // this one.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdJumpDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdJumpDlg::UpdateEnable()
{
    // The fallback -1 fails the range test, so without a readable type the three edits keep their
    // state.
    const int type = m_Ctrl.ShownCombo(IDC_JUMP_TYPE, -1);
    if (type >= 0 && type <= 2)
        for (int id : {IDC_JUMP_HIGH_SPEED, IDC_JUMP_LOW_SPEED, IDC_JUMP_LOW})
            EnableCtrl(this, id, type == 2);
    EnableCtrl(this, IDC_JUMP_HIGH, true);
}

void cCmdJumpDlg::OnDlgCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_MV_SOUND && HIWORD(wParam) == CBN_SELCHANGE)
        PlayComboSound(m_hWnd, m_Ctrl.vList, IDC_MV_SOUND);
}

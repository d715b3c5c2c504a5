/*
 * Binds the command's timing, facing, anime and sound through one cCmdCtrlSet. The constructor
 * sets the defaults of a new command and describes the controls; OnInitDialog registers them,
 * loads them and updates their enabled state.
 */
#include "editor/flow/CmdDirectionDlg.h"

#include "data/LabelTables.h"
#include "editor/ui/SoundCombo.h"

cCmdDirectionDlg* cCmdDirectionDlg::s_lpInstance = nullptr;

cCmdDirectionDlg::cCmdDirectionDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-direction";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 1;
        Param(0) = 5;
    }
    AddTimeControls(m_Ctrl, cmd);
    m_Ctrl.Combo(IDC_DIRCHG_FACING, &Param(0), g_strFacing);
    MakeAnimeNameList(m_vAnimeNames);
    m_Ctrl.List(IDC_MV_ANIME, &cmd.m_nAnime, &m_vAnimeNames);
    MakeSoundNameList(m_vSoundNames);
    m_Ctrl.List(IDC_MV_SOUND, &cmd.m_nSound, &m_vSoundNames);
}

cCmdDirectionDlg::~cCmdDirectionDlg()
{
    // If a second dialog was constructed meanwhile, the pointer refers to that one and must
    // survive this destructor.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdDirectionDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdDirectionDlg::OnDlgCommand(uintptr_t wParam)
{
    // Windows sends CBN_SELCHANGE for a choice by the user, not for a selection set by program, so
    // filling the combo plays nothing.
    if (LOWORD(wParam) == IDC_MV_SOUND && HIWORD(wParam) == CBN_SELCHANGE)
        PlayComboSound(m_hWnd, m_Ctrl.vList, IDC_MV_SOUND);
}

/*
 * Edits the sound and music commands by tying dialog controls straight to the command's own
 * storage. Each constructor fills the defaults of a new command, builds a name list and points the
 * control descriptors at Param slots or a command field; OnInitDialog then registers those
 * controls and loads them. The name lists are members because the combo descriptors keep pointers
 * to them. Notifications from the controls lead to audio playback, and the music dialog stops its
 * preview before handing any closing action to the base class.
 */
#include "editor/flow/CmdSoundDlg.h"

#include "common/BgmPlayer.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

cCmdSoundDlg::cCmdSoundDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                           int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-sound";
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = 1;
    }
    // The combo below has the minimum 1, so the default of 1 set for a new command is its lowest
    // choice.
    MakeDataNameList(m_vNames, Database.m_Sound, nullptr, 1, 3, 0);
    m_cgCombo[0].m_Info.Set(IDC_CMDSND_SOUND, &Param(0), nullptr, 1);
    m_cgCombo[0].m_Info.lpList = &m_vNames;
    m_cgOnScreen.m_Info.Set(IDC_CMDSND_ON_SCREEN, &Command().m_bSoundOnScreenOnly);
}

void cCmdSoundDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrl(this, m_cgOnScreen);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdSoundDlg::OnDlgCommand(uintptr_t wParam)
{
    // Windows sends CBN_SELCHANGE for a choice by the user, not for a selection set with
    // CB_SETCURSEL.
    if (LOWORD(wParam) == IDC_CMDSND_SOUND && HIWORD(wParam) == CBN_SELCHANGE)
        PlayComboSound(m_hWnd, m_cgCombo, IDC_CMDSND_SOUND);
}

cCmdBgmDlg::cCmdBgmDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-bgm";
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = 1;
    }
    // Entry 0 carries the stop label here, so this combo starts at 0 where the sound combo starts
    // at 1.
    MakeDataNameList(m_vNames, Database.m_Bgm, SJ("BGMの停止").c_str(), 0, 3, 0);
    m_cgCombo[0].m_Info.Set(IDC_CMDBGM_BGM, &Param(0), nullptr, 0);
    m_cgCombo[0].m_Info.lpList = &m_vNames;
    m_cgCheck[0].m_Info.Set(IDC_CMDBGM_LOOP, &Param(1));
    m_cgButton[0].m_Info.Set(IDC_CMDBGM_PLAY);
}

void cCmdBgmDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgButton);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

intptr_t cCmdBgmDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The close box cancels: the preview stops with it.
    if (msg == WM_CLOSE)
        BgmPlayer.Stop();
    return cCommandDlg::WndProc(hwnd, msg, wParam, lParam);
}

bool cCmdBgmDlg::PreCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_CMD_CANCEL)
        BgmPlayer.Stop();
    return cCommandDlg::PreCommand(wParam);
}

void cCmdBgmDlg::OnOK()
{
    // Stopping first keeps the music silent whatever the base does with OK.
    BgmPlayer.Stop();
    cCommandDlg::OnOK();
}

void cCmdBgmDlg::OnDlgCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_CMDBGM_PLAY && HIWORD(wParam) == BN_CLICKED)
        Play();
}

// The chosen piece plays looped as entry 0 of the music player, restarted
// when it already plays; "ループ再生" is not consulted.
void cCmdBgmDlg::Play()
{
    // Entry 0 has no piece to play, and a stored index may lie past the end of the database. With
    // 5 entries, only 1 to 4 get through.
    const int index = m_cgCombo[0].m_Ctrl.GetData();
    if (index <= 0 || index >= static_cast<int>(Database.m_Bgm.size()))
        return;
    // A failed SetEntry skips Play, and either failure ends in the same message.
    if (!BgmPlayer.SetEntry(0, Database.m_Bgm[static_cast<size_t>(index)].m_strPath) ||
        !BgmPlayer.Play(0, 0, true, false, true))
        ErrorBoxF("読み込み失敗！");
}

// The commands that sound:
//
// cCmdSoundDlg "効果音の再生" (dialog 228): a database sound (from sound 1),
// heard at once whenever the choice changes, and whether it stays silent
// while the character is off the screen.
// cCmdBgmDlg "BGMの再生" (dialog 229): a piece of background music (0
// "BGMの停止" stops the music) and whether it loops. "再生" plays the chosen
// piece in the editor, always looping; OK, Cancel and the close box stop
// it again, so the dialog leaves the music player silent however it ends.
// A file that cannot be played shows "読み込み失敗！" and the dialog stays.
//
// The same dialogs edit item commands (item types 19 and 20). A new
// command chooses entry 1, takes no time and runs in parallel. UI thread
// only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_SOUND = 228;
constexpr int IDD_CMD_BGM = 229;
enum : int {
    IDC_CMDSND_SOUND = 1131,
    IDC_CMDSND_ON_SCREEN = 1435,
    IDC_CMDBGM_BGM = 11222,
    IDC_CMDBGM_PLAY = 1309,
    IDC_CMDBGM_LOOP = 1168,
};

class cCmdSoundDlg : public cCommandDlg {
public:
    cCmdSoundDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

protected:
    void OnDlgCommand(uintptr_t wParam) override;

private:
    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
    cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>> m_cgOnScreen;
};

class cCmdBgmDlg : public cCommandDlg {
public:
    cCmdBgmDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // Cancel stops the preview before the base ends the dialog.
    bool PreCommand(uintptr_t wParam) override;

protected:
    void OnOK() override;
    void OnDlgCommand(uintptr_t wParam) override;

private:
    void Play();

    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(1);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(1);
};

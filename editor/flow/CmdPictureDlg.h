// cCmdPictureDlg "ピクチャーの表示" (dialog 233): the command that shows a
// database picture (0 "ピクチャーの消去" erases the one shown): where it
// shows (block coordinates only for the screen and stage positions), an
// offset in pixels, whether it is drawn in front of the characters, a
// scale in percent and how long it stays. Until a key is pressed the game
// pauses for it (time and pause disabled, pause on), until the stage ends
// it goes on (both disabled, pause off), for a given time both are
// enabled. OK makes the command run in parallel exactly when the game
// does not pause. Erasing leaves every other control disabled.
//
// The same dialog edits item commands (item type 16). A new command takes
// no time and runs in parallel. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_PICTURE = 233;
enum : int {
    IDC_CMDPIC_PICTURE = 1234,
    IDC_CMDPIC_POS = 1232,
    IDC_CMDPIC_X = 1206,
    IDC_CMDPIC_Y = 1210,
    IDC_CMDPIC_DX = 1040,
    IDC_CMDPIC_DY = 1048,
    IDC_CMDPIC_FRONT = 1181,
    IDC_CMDPIC_SCALE = 1208,
    IDC_CMDPIC_TIME_MODE = 1233,
    IDC_CMDPIC_TIME = 1113,
    IDC_CMDPIC_PAUSE = 1231,
};

class cCmdPictureDlg : public cCommandDlg {
public:
    cCmdPictureDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                   int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

protected:
    void OnOK() override;

private:
    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(3);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(6);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(2);
};

// cCmdMessageDlg: "メッセージ" (dialog 239), the command that shows a text
// window in the game: the text (at most 29 lines of 39 characters, a
// double-byte character counting one), where it shows, how long, whether
// the game pauses meanwhile, and whether "#C1." / "#S1." references to
// common and stage variables are expanded.
//
// The display time edit and the pause box follow the time mode: until a
// key is pressed they are disabled with the pause on, until the stage ends
// disabled with the pause off, for a given time both enabled. OK stores
// the controls and makes the command run in parallel exactly when the game
// does not pause for it.
//
// The two variable combos are a reference for writing the text and rename
// the chosen variable ("_"): a common variable's new name is written to
// the project's variable file at once (a failed write is reported); a
// stage variable's name is saved with the stage, which is marked changed.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_MESSAGE = 239;
enum : int {
    IDC_CMDMSG_TEXT = 1002,
    IDC_CMDMSG_POS = 1232,
    IDC_CMDMSG_X = 1206,
    IDC_CMDMSG_Y = 1210,
    IDC_CMDMSG_DX = 1040,
    IDC_CMDMSG_DY = 1048,
    IDC_CMDMSG_FIT = 1234,
    IDC_CMDMSG_TIME_MODE = 1233,
    IDC_CMDMSG_TIME = 1113,
    IDC_CMDMSG_PAUSE = 1231,
    IDC_CMDMSG_VARS = 1235,
    IDC_CMDMSG_COMMON_VAR = 1046,
    IDC_CMDMSG_COMMON_RENAME = 1378,
    IDC_CMDMSG_STAGE_VAR = 1050,
    IDC_CMDMSG_STAGE_RENAME = 1051,
};
constexpr int kMessageLineChars = 39;
constexpr int kMessageLines = 29;

class cCmdMessageDlg : public cCommandDlg {
public:
    cCmdMessageDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                   int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

    // The variable chosen in each reference combo (1-based).
    int16_t m_nCommonVar = 1;
    int16_t m_nStageVar = 1;

protected:
    void OnOK() override;
    void OnDlgCommand(uintptr_t wParam) override;

private:
    void RenameCommon();
    void RenameStage();

    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgText;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(5);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(3);
    cVector<cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>> m_cgVars =
        cVector<cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>>(2);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(2);
    cVector<std::string> m_vCommonNames;
    cVector<std::string> m_vStageNames;
};

// cCmdCodeDlg "コードの実行" (dialog 252): the command that runs one line of
// the expression language in the game ("hp = hp + 10"), at most 100 bytes.
// OK stores the line only when the expression checker accepts it; a line
// it rejects keeps the dialog open after the checker's error boxes, with
// the text as typed and the command as it was. Cancel never checks.
//
// The two variable combos are a reference for writing the line and rename
// the chosen variable ("_"): a common variable's new name is written to
// the project's variable file at once (a failed write is reported); a
// stage variable's name is saved with the stage, which is marked changed.
// Three static texts describe the language.
//
// The same dialog edits item commands (item type 21). A new command takes
// no time, runs in parallel and keeps its text. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_CODE = 252;
enum : int {
    IDC_CMDCODE_TEXT = 1377,
    IDC_CMDCODE_COMMON_VAR = 1045,
    IDC_CMDCODE_COMMON_RENAME = 1378,
    IDC_CMDCODE_STAGE_VAR = 1049,
    IDC_CMDCODE_STAGE_RENAME = 1051,
};
constexpr int kCodeLineBytes = 100;

class cCmdCodeDlg : public cCommandDlg {
public:
    cCmdCodeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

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
    cVector<cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>> m_cgVars =
        cVector<cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>>(2);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(2);
    cVector<std::string> m_vCommonNames;
    cVector<std::string> m_vStageNames;
};

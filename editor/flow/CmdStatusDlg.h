// cCmdStatusDlg: "ステータスの操作" (dialog 215), the command that computes a
// status of the character, of its target or of the system, or a variable
// (a character, common or stage variable), from a constant, a random
// number, another status or a variable, read as a sentence: "<owner> の
// <status> を <operator> <value>". The value's range follows the status
// changed; HP and SP may be computed in proportion to their maximum or
// current value and shown as a bar, other statuses may take a percentage
// where the status allows it.
//
// The status chosen last in any status dialog of the run is remembered: a
// different one fits the value edits' texts into its range at once. The
// "_" buttons rename the common or stage variable chosen beside them; the
// dialog writes no file: a common name is written when the editor closes,
// a stage name with the stage, which is marked changed. A status or variable outside its table leaves the lists,
// ranges and boxes that depend on it as they are.
#pragma once

#include "editor/flow/CmdShotDlg.h"

constexpr int IDD_CMD_STATUS = 215;
enum : int {
    IDC_CMDST_LEFT_KIND = 11175,
    IDC_CMDST_LEFT_OWNER = 1400,
    IDC_CMDST_LEFT_STATUS = 1401,
    IDC_CMDST_LEFT_SCOPE = 11176,
    IDC_CMDST_LEFT_VAR = 1402,
    IDC_CMDST_LEFT_RENAME = 1405,
    IDC_CMDST_OP = 1174,
    IDC_CMDST_RIGHT_KIND = 11177,
    IDC_CMDST_VALUE = 1403,
    IDC_CMDST_RAND_MIN = 1048,
    IDC_CMDST_RAND_MAX = 1054,
    IDC_CMDST_RIGHT_OWNER = 11178,
    IDC_CMDST_RIGHT_STATUS = 1176,
    IDC_CMDST_RIGHT_SCOPE = 11179,
    IDC_CMDST_RIGHT_VAR = 1051,
    IDC_CMDST_RIGHT_RENAME = 1052,
    IDC_CMDST_PERCENT = 1175,
    IDC_CMDST_CALC = 11180,
    IDC_CMDST_BAR = 1398,
    IDC_CMDST_NOT_INVINCIBLE = 1399,
};

class cCmdStatusDlg : public cCmdHandlerDlg {
public:
    cCmdStatusDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    // The left status (1401) or the right one (1176) changed.
    void OnStatusChange(int id);

    // The left status chosen last in any status command dialog of the run
    // (-1: none yet).
    static int16_t s_nLastStatus;

protected:
    bool OnOwnCommand(int id, int code) override;

private:
    // One side of the sentence: the kind combo and its status and variable
    // kind values, the owner, status and scope combos, the variable combo
    // and its rename button.
    struct SIDE {
        int nKindCombo;
        int nStatusKind;
        int nVarKind;
        int nOwnerCombo;
        int nStatusCombo;
        int nScopeCombo;
        int nVarCombo;
        int nRenameButton;
    };
    static const SIDE kLeft;
    static const SIDE kRight;
    // Rule of the variable combo of a side: character variables for the
    // status "キャラ変数" of the user or the target, the names of the
    // variable kind for a variable, disabled otherwise.
    void UpdateVar(const SIDE& side);
    void FillStatusList(int statusCombo, int owner);
    void Rename(const SIDE& side);
    cVector<std::string>* StartVarList(bool status, int owner, int item, bool variable, int scope);
    const std::string* StartVarTable(bool status, int owner, int item);

    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(12);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(3);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(3);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(2);
    cVector<std::string> m_vCharaStatus;
    cVector<std::string> m_vSystemValues;
    cVector<std::string> m_vCommonNames;
    cVector<std::string> m_vStageNames;
};

// cCmdTargetDlg: "ターゲットの設定" (dialog 265), the command that chooses
// the character's target: the hero, itself, the nearest character (of a
// faction or of every faction, of one character ID, within a search range,
// leaving out itself, the invincible and the block characters as asked) or
// a character found by its ID alone. A new command leaves itself and the
// characters that shots pass through out.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_TARGET = 265;
enum : int {
    IDC_TARGET_KIND = 1390,
    IDC_TARGET_RANGE = 1391,
    IDC_TARGET_FACTION = 1261,
    IDC_TARGET_ALL_FACTIONS = 1397,
    IDC_TARGET_BY_ID = 1395,
    IDC_TARGET_ID = 1263,
    IDC_TARGET_NOT_SELF = 1392,
    IDC_TARGET_NOT_HIT_INVINCIBLE = 1393,
    IDC_TARGET_NOT_PASS_INVINCIBLE = 1396,
    IDC_TARGET_NOT_BLOCK = 1394,
};

class cCmdTargetDlg : public cCommandDlg {
public:
    cCmdTargetDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

private:
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(2);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(6);
};

// cCharaStatusPage: page "3" (dialog 143) of the character data window: the
// abilities (HP, SP, body attack, defence, impact resistance, how easily it
// stops), when a computer character starts to act (range and group), and
// what defeating it gives (score, the item on its cell). The range
// "全範囲" leaves no group to wait for: the group flag and number are
// unchecked and disabled then.
#pragma once

#include "editor/flow/CharaPage.h"

enum : int {
    IDC_CHARA_HP = 1061,
    IDC_CHARA_SP = 1063,
    IDC_CHARA_HIT_RANGE = 1231,
    IDC_CHARA_BODY_POWER = 1065,
    IDC_CHARA_BODY_IMPACT = 1067,
    IDC_CHARA_BODY_EFFECT = 1230,
    IDC_CHARA_DEFENCE = 1081,
    IDC_CHARA_IMPACT_RESIST = 1069,
    IDC_CHARA_STOP_EASE = 1259,
    IDC_CHARA_ACT_RANGE = 1257,
    IDC_CHARA_ACT_JUDGE = 1078,
    IDC_CHARA_HAS_GROUP = 1180,
    IDC_CHARA_GROUP = 1079,
    IDC_CHARA_SCORE = 1071,
    IDC_CHARA_CARRY_ITEM = 1077,
};

class cCharaStatusPage : public cCharaPage {
public:
    cCharaStatusPage(int resID, cDlg* owner, cWndManager* manager);
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    cVector<std::string> m_vEffectNames; // the items of 1230

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void BuildNameLists() override;

private:
    void OnRangeChanged();
    void OnGroupFlagChanged();

    cVector<cCharaEditGroup<int32_t>> m_cgEdit32;
    cVector<cCharaEditGroup<int16_t>> m_cgEdit16;
    cVector<cCharaEditGroup<int8_t>> m_cgEdit8;
    cVector<cCharaComboGroup<int8_t>> m_cgCombo8 = cVector<cCharaComboGroup<int8_t>>(3);
    cCharaComboGroup<int16_t> m_cgEffect;
    cVector<cCharaCheckGroup> m_cgCheck = cVector<cCharaCheckGroup>(2);
};

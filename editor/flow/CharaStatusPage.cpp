/*
 * Binds one page of numeric edits, combos and check boxes to the work copy m_Data and decides when
 * the group controls can be used. The constructor loads the tables and calls SetData, which
 * describes the controls. Attaching and binding use the same group vectors, so a new control needs
 * an entry in each step. Two handlers then refine the enabling that the base class has set from
 * the inheritance and operation tables: the range may rule out a group, and the group flag opens
 * its number.
 */
#include "editor/flow/CharaStatusPage.h"

#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <iterator>

namespace {

// Each row gives the edit, its spin, the lowest and highest value and the member. HP starts at 1,
// so it cannot be set to 0 here, while body power and score may be negative.
const CHARAEDIT<int32_t> kEdit32[] = {
    {IDC_CHARA_HP, 1062, 1, 999999, &cEdChara::m_nHP},
    {IDC_CHARA_SP, 1064, 0, 999999, &cEdChara::m_nSP},
    {IDC_CHARA_BODY_POWER, 1066, -999999, 999999, &cEdChara::m_nBodyPower},
    {IDC_CHARA_DEFENCE, 1082, 0, 999999, &cEdChara::m_nDefence},
    {IDC_CHARA_SCORE, 1072, -999999, 999999, &cEdChara::m_nScore},
};
const CHARAEDIT<int16_t> kEdit16[] = {
    {IDC_CHARA_STOP_EASE, 1260, 0, 200, &cEdChara::m_nStopEase},
    {IDC_CHARA_GROUP, 1080, 0, 59, &cEdChara::m_nActGroup},
};
const CHARAEDIT<int8_t> kEdit8[] = {
    {IDC_CHARA_BODY_IMPACT, 1068, -20, 20, &cEdChara::m_nBodyImpact},
    {IDC_CHARA_IMPACT_RESIST, 1070, 0, 20, &cEdChara::m_nImpactResist},
};

// Each row gives the box, the index of its inheritance flag and the controls it governs. The flags
// run from 23 to 35 without a gap in row order, and DescribeInheritBoxes(23) relies on that: a row
// added in the middle shifts the ones after it.
const INHERITGROUP kInherit[] = {
    {1024, 23, {IDC_CHARA_HP}},
    {1025, 24, {IDC_CHARA_SP}},
    {1026, 25, {IDC_CHARA_HIT_RANGE}},
    {1027, 26, {IDC_CHARA_BODY_POWER}},
    {1028, 27, {IDC_CHARA_BODY_IMPACT}},
    {1029, 28, {IDC_CHARA_BODY_EFFECT}},
    {1030, 29, {IDC_CHARA_DEFENCE}},
    {1031, 30, {IDC_CHARA_IMPACT_RESIST}},
    {1032, 31, {IDC_CHARA_STOP_EASE}},
    {1033, 32, {IDC_CHARA_ACT_RANGE, IDC_CHARA_ACT_JUDGE}},
    {1034, 33, {IDC_CHARA_HAS_GROUP, IDC_CHARA_GROUP}},
    {1035, 34, {IDC_CHARA_SCORE}},
    {11036, 35, {IDC_CHARA_CARRY_ITEM}},
};
constexpr uint16_t kRangeBox = 1033;
constexpr uint16_t kGroupBox = 1034;
constexpr int kWholeRange = 3; // "全範囲"

// The player neither waits to act, nor belongs to a group, nor gives a
// score or an item.
const OPERATIONGROUP kOperation[] = {
    {kRangeBox, 1, {IDC_CHARA_ACT_RANGE, IDC_CHARA_ACT_JUDGE}},
    {kGroupBox, 1, {IDC_CHARA_HAS_GROUP, IDC_CHARA_GROUP}},
    {1035, 1, {IDC_CHARA_SCORE}},
    {11036, 1, {IDC_CHARA_CARRY_ITEM}},
};

// The unbound edits the page keeps hidden ("EX", "お金" and their spins).
const int kHidden[] = {1073, 1074, 1075, 1076};

} // namespace

cCharaStatusPage::cCharaStatusPage(int resID, cDlg* owner, cWndManager* manager)
    : cCharaPage(resID, owner, manager, CHARA_PAGE_STATUS)
{
    m_strName = "chara-status";
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    m_vOperation.assign(std::begin(kOperation), std::end(kOperation));
    // Must stay ahead of the other handlers, because the arrows are the first two entries of the
    // handler table.
    AddStepHandlers();
    AddHandler(CTRL_COMBO, IDC_CHARA_ACT_RANGE, [this] { OnRangeChanged(); });
    AddHandler(CTRL_CHECK, IDC_CHARA_HAS_GROUP, [this] { OnGroupFlagChanged(); });
    AddHandler(CTRL_CHECK, IDC_CHARA_CARRY_ITEM, [] {});
    // Comes last and belongs in this constructor: SetData reaches the virtual Describe functions,
    // which resolve to this class's versions only once the base constructor has finished.
    SetData(StageDoc.m_lpEditChara);
}

void cCharaStatusPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCharaPage::OnInitDialog(wParam, lParam);
    for (int id : kHidden)
        if (HWND item = GetDlgItem(m_hWnd, id))
            item->Show(false);
}

void cCharaStatusPage::BuildNameLists()
{
    MakeDataNameList(m_vEffectNames, Database.m_Effect, SJ("なし").c_str(), 0, 2, 0);
}

void cCharaStatusPage::DescribeControls()
{
    DescribeInheritBoxes(23);
    DescribeCharaEdits(m_cgEdit32, kEdit32, std::size(kEdit32), m_Data);
    DescribeCharaEdits(m_cgEdit16, kEdit16, std::size(kEdit16), m_Data);
    DescribeCharaEdits(m_cgEdit8, kEdit8, std::size(kEdit8), m_Data);
    m_cgCombo8[0].m_Info.Set(IDC_CHARA_HIT_RANGE, &m_Data.m_nHitRange, g_strHitRange, 0);
    m_cgCombo8[1].m_Info.Set(IDC_CHARA_ACT_RANGE, &m_Data.m_nActRange, g_strActRange, 0);
    m_cgCombo8[2].m_Info.Set(IDC_CHARA_ACT_JUDGE, &m_Data.m_nActJudge, g_strActJudge, 0);
    m_cgEffect.m_Info.Set(IDC_CHARA_BODY_EFFECT, &m_Data.m_nBodyEffect, nullptr, 0);
    // The combo is given the vector's address, so m_vEffectNames has to stay a member that lives
    // as long as the control.
    m_cgEffect.m_Info.lpList = &m_vEffectNames;
    m_cgCheck[0].m_Info.Set(IDC_CHARA_HAS_GROUP, &m_Data.m_bHasGroup);
    m_cgCheck[1].m_Info.Set(IDC_CHARA_CARRY_ITEM, &m_Data.m_bCarryItem);
}

void cCharaStatusPage::AttachControls()
{
    AddCtrls(this, m_cgEdit32);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgCombo8);
    AddCtrl(this, m_cgEffect);
    AddCtrls(this, m_cgCheck);
}

void cCharaStatusPage::BindControls()
{
    BindCtrls(this, m_cgInherit);
    BindCtrls(this, m_cgEdit32);
    BindCtrls(this, m_cgEdit16);
    BindCtrls(this, m_cgEdit8);
    BindCtrls(this, m_cgCombo8);
    BindCtrl(this, m_cgEffect);
    BindCtrls(this, m_cgCheck);
}

void cCharaStatusPage::OnRangeChanged()
{
    // UpdateEnabling applies the inheritance and operation tables before it runs the handlers, so
    // a disabled combo or a checked box here means that the group controls are already settled.
    if (!IsCtrlEnabled(IDC_CHARA_ACT_RANGE) || CheckState(kRangeBox) != 0)
        return;
    // An inherited group stays as its box keeps it.
    if (CheckState(kGroupBox) != 0)
        return;
    // With item 3 the flag is cleared and both group controls are disabled; the number itself is
    // not changed. With any other item the flag is enabled again, and the number only if the flag
    // is checked.
    if (ComboData<int8_t>(IDC_CHARA_ACT_RANGE, m_Data.m_nActRange) == kWholeRange) {
        if (auto* flag = dynamic_cast<cCtrlCheck<int8_t>*>(FindCtrl(this, IDC_CHARA_HAS_GROUP)))
            flag->SetCheck(0);
        EnableCtrl(this, IDC_CHARA_HAS_GROUP, false);
        EnableCtrl(this, IDC_CHARA_GROUP, false);
        return;
    }
    EnableCtrl(this, IDC_CHARA_HAS_GROUP, true);
    EnableCtrl(this, IDC_CHARA_GROUP, CheckState(IDC_CHARA_HAS_GROUP) != 0);
}

void cCharaStatusPage::OnGroupFlagChanged()
{
    // After the whole range was chosen the flag is disabled, so this returns at once and leaves
    // the number disabled.
    if (!IsCtrlEnabled(IDC_CHARA_HAS_GROUP) || CheckState(kGroupBox) != 0)
        return;
    EnableCtrl(this, IDC_CHARA_GROUP, CheckState(IDC_CHARA_HAS_GROUP) != 0);
}

/*
 * Edits a command that applies an operation to a left side, a status or a variable, using a right
 * side that is a number, a random range, a status or a variable. The constructor binds the
 * controls to the parameter slots and picks the starting lists from stored values. Later changes
 * take two paths: UpdateEnable reacts to the kinds and owners, while OnStatusChange reacts to the
 * chosen status and sets number ranges and options. Both call UpdateVar, which works on either
 * side through a SIDE record of control ids and kind numbers. Variable names live in two lists
 * shared by both sides, so a rename has to refresh both combos.
 */
#include "editor/flow/CmdStatusDlg.h"

#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/CondText.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/TextHelpers.h"

#include <vector>

// The last left status handled after set-up, or -1 before the first. Being static, it outlives a
// dialog, so the first change in the next dialog is compared with the last one of the previous
// dialog.
int16_t cCmdStatusDlg::s_nLastStatus = -1;

// The two numbers are the kinds that mean status and variable on this side: 0 and 1 here.
const cCmdStatusDlg::SIDE cCmdStatusDlg::kLeft = {IDC_CMDST_LEFT_KIND,  0,
                                                  1,                    IDC_CMDST_LEFT_OWNER,
                                                  IDC_CMDST_LEFT_STATUS, IDC_CMDST_LEFT_SCOPE,
                                                  IDC_CMDST_LEFT_VAR,   IDC_CMDST_LEFT_RENAME};
// On the right, kinds 0 and 1 are the number and the random range, so status and variable move up
// to 2 and 3.
const cCmdStatusDlg::SIDE cCmdStatusDlg::kRight = {IDC_CMDST_RIGHT_KIND,  2,
                                                   3,                     IDC_CMDST_RIGHT_OWNER,
                                                   IDC_CMDST_RIGHT_STATUS, IDC_CMDST_RIGHT_SCOPE,
                                                   IDC_CMDST_RIGHT_VAR,   IDC_CMDST_RIGHT_RENAME};

namespace {

void StatusNames(cVector<std::string>& out, const STATUSINFO* table, size_t n)
{
    out.clear();
    for (size_t i = 0; i < n; ++i)
        out.push_back(table[i].strName);
}

// Owners 0 and 1 share the character table and owner 2 reads the system values. Null for other
// owners tells OnStatusChange to leave ranges and options alone.
const STATUSINFO* StatusOf(int owner, int index)
{
    if (owner == 0 || owner == 1)
        return CharaStatusAt(index);
    return owner == 2 ? SystemValueAt(index) : nullptr;
}

} // namespace

cCmdStatusDlg::cCmdStatusDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                             int centre)
    : cCmdHandlerDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-status";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
        // Slots 2 and 11 are the variable numbers of the two sides. Their combos have the minimum
        // 1, so a slot left at 0 would match no entry.
        Param(2) = 1;
        Param(11) = 1;
        Param(16) = 1;
    }
    StatusNames(m_vCharaStatus, g_CharaStatus, std::size(g_CharaStatus));
    StatusNames(m_vSystemValues, g_SystemStatus, std::size(g_SystemStatus));
    MakeNoNameList(m_vCommonNames, GValInfo);
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);

    struct COMBO {
        int nID;
        size_t nParam;
        const std::string* lpTable;
        cVector<std::string>* lpList;
        int nMin;
    };
    // Each row takes its names from a fixed table or from a list, and the row's position is only
    // its index in m_cgCombo, not its parameter number. The variable rows depend on stored values:
    // with Param(0) = 1 and Param(1) = 1 the left one starts on the stage names, while Param(0) =
    // 0, Param(3) = 1 and Param(4) = 0 start it on CharaVarName.
    const COMBO combos[] = {
        {IDC_CMDST_LEFT_KIND, 0, g_strLeftKind, nullptr, 0},
        {IDC_CMDST_LEFT_OWNER, 3, g_strSubjectSelfSys, nullptr, 0},
        {IDC_CMDST_LEFT_STATUS, 4, nullptr, Param(3) == 2 ? &m_vSystemValues : &m_vCharaStatus, 0},
        {IDC_CMDST_LEFT_SCOPE, 1, g_strVarScope, nullptr, 0},
        {IDC_CMDST_LEFT_VAR, 2, StartVarTable(Param(0) == 0, Param(3), Param(4)),
         StartVarList(Param(0) == 0, Param(3), Param(4), Param(0) == 1, Param(1)), 1},
        {IDC_CMDST_OP, 5, CalcOpName, nullptr, 0},
        {IDC_CMDST_RIGHT_KIND, 6, g_strRightKind, nullptr, 0},
        {IDC_CMDST_RIGHT_OWNER, 12, g_strSubjectSelfSys, nullptr, 0},
        {IDC_CMDST_RIGHT_STATUS, 13, nullptr, Param(12) == 2 ? &m_vSystemValues : &m_vCharaStatus, 0},
        {IDC_CMDST_RIGHT_SCOPE, 10, g_strVarScope, nullptr, 0},
        {IDC_CMDST_RIGHT_VAR, 11, StartVarTable(Param(6) == 2, Param(12), Param(13)),
         StartVarList(Param(6) == 2, Param(12), Param(13), Param(6) == 3, Param(10)), 1},
        {IDC_CMDST_CALC, 15, g_strCalcMode, nullptr, 0},
    };
    // m_cgCombo must hold a group for each of the rows above, as the loop does not check its size.
    for (size_t i = 0; i < std::size(combos); ++i) {
        m_cgCombo[i].m_Info.Set(combos[i].nID, &Param(combos[i].nParam), combos[i].lpTable, combos[i].nMin);
        m_cgCombo[i].m_Info.lpList = combos[i].lpList;
    }
    // These wide limits are the starting ones; OnStatusChange replaces them with those of the left
    // status.
    m_cgEdit[0].m_Info.Set(IDC_CMDST_VALUE, &Param(7), -999999, 999999, 1404, 1);
    m_cgEdit[1].m_Info.Set(IDC_CMDST_RAND_MIN, &Param(8), -999999, 999999, 1053, 1);
    m_cgEdit[2].m_Info.Set(IDC_CMDST_RAND_MAX, &Param(9), -999999, 999999, 1055, 1);
    m_cgCheck[0].m_Info.Set(IDC_CMDST_PERCENT, &Param(14));
    m_cgCheck[1].m_Info.Set(IDC_CMDST_BAR, &Param(16));
    m_cgCheck[2].m_Info.Set(IDC_CMDST_NOT_INVINCIBLE, &Param(17));
    m_cgButton[0].m_Info.Set(IDC_CMDST_LEFT_RENAME);
    m_cgButton[1].m_Info.Set(IDC_CMDST_RIGHT_RENAME);
}

// The character variables for a side that changes "キャラ変数" of the user
// or the target.
const std::string* cCmdStatusDlg::StartVarTable(bool status, int owner, int item)
{
    return status && (owner == 0 || owner == 1) && item == 0 ? CharaVarName : nullptr;
}

cVector<std::string>* cCmdStatusDlg::StartVarList(bool status, int owner, int item, bool variable, int scope)
{
    // The fixed table wins over a list, so a combo is never given both. A side that is no
    // variable, or a scope other than 0 and 1, starts with neither.
    if (StartVarTable(status, owner, item) || !variable)
        return nullptr;
    return scope == 0 ? &m_vCommonNames : scope == 1 ? &m_vStageNames : nullptr;
}

void cCmdStatusDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgButton);
    LoadControls();
    // These calls need loaded controls, and they run while m_bInitialized is still unset, so
    // OnStatusChange returns before it touches s_nLastStatus or the edits' change handlers.
    OnStatusChange(IDC_CMDST_LEFT_STATUS);
    OnStatusChange(IDC_CMDST_RIGHT_STATUS);
    UpdateEnable();
    m_bInitialized = 1;
}

// Chooses what the variable combo of one side offers. It serves two cases: status 0 of a
// character, which needs a character variable, and the variable kind, which needs a common or
// stage variable. In all other cases the combo and its rename button are disabled.
void cCmdStatusDlg::UpdateVar(const SIDE& side)
{
    auto* combo = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, side.nVarCombo));
    if (!combo)
        return;
    const int kind = ShownCombo(side.nKindCombo, -1);
    const int owner = ShownCombo(side.nOwnerCombo, -1);
    if (kind == side.nStatusKind && (owner == 0 || owner == 1) && ShownCombo(side.nStatusCombo, -1) == 0) {
        EnableCtrl(this, side.nVarCombo, true);
        if (combo->m_lpTable != CharaVarName)
            combo->SetTable(CharaVarName);
        // Rename works on common and stage variables only, so the button is off for names from the
        // character table.
        EnableCtrl(this, side.nRenameButton, false);
    } else if (kind == side.nVarKind) {
        EnableCtrl(this, side.nVarCombo, true);
        EnableCtrl(this, side.nRenameButton, true);
        const int scope = ShownCombo(side.nScopeCombo, -1);
        cVector<std::string>* names = scope == 0 ? &m_vCommonNames : scope == 1 ? &m_vStageNames : nullptr;
        // A scope other than 0 and 1 keeps the present names, and a list already shown is not
        // filled again.
        if (names && combo->m_lpList != names)
            combo->SetList(names);
    } else {
        EnableCtrl(this, side.nVarCombo, false);
        EnableCtrl(this, side.nRenameButton, false);
    }
}

void cCmdStatusDlg::FillStatusList(int statusCombo, int owner)
{
    auto* combo = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, statusCombo));
    cVector<std::string>* names = owner == 0 || owner == 1 ? &m_vCharaStatus : owner == 2 ? &m_vSystemValues : nullptr;
    // The same list is not filled again: a status past its end keeps
    // showing nothing.
    if (combo && names && combo->m_lpList != names)
        combo->SetList(names);
}

// Applies the consequences of a status choice. The right status only affects its own variable
// combo; the left one also decides the ranges of the numbers and which of the percent, calculation
// and bar controls can be used.
void cCmdStatusDlg::OnStatusChange(int id)
{
    if (id == IDC_CMDST_LEFT_STATUS && ShownCombo(IDC_CMDST_LEFT_KIND, -1) == 1) {
        // A variable is neither a bar nor a share of a maximum.
        EnableCtrl(this, IDC_CMDST_BAR, false);
        EnableCtrl(this, IDC_CMDST_CALC, false);
        return;
    }
    if (id == IDC_CMDST_RIGHT_STATUS) {
        if (ShownCombo(IDC_CMDST_RIGHT_KIND, -1) == 2)
            UpdateVar(kRight);
        return;
    }
    const int s = ShownCombo(IDC_CMDST_LEFT_STATUS, -1);
    // Comes before the table lookup, so the variable combo is updated even when the status has no
    // entry there.
    UpdateVar(kLeft);
    const int owner = ShownCombo(IDC_CMDST_LEFT_OWNER, -1);
    const STATUSINFO* info = StatusOf(owner, s);
    if (!info)
        return;
    // The limits come from the left status, but only the edits in use on the right receive them:
    // one for a number, two for a random range, none for kinds 2 and 3.
    const int rightKind = ShownCombo(IDC_CMDST_RIGHT_KIND, -1);
    std::vector<int> ranged;
    if (rightKind == 0)
        ranged = {IDC_CMDST_VALUE};
    else if (rightKind == 1)
        ranged = {IDC_CMDST_RAND_MIN, IDC_CMDST_RAND_MAX};
    for (int edit : ranged)
        if (auto* e = EditOf<int32_t>(this, edit))
            e->SetRange(info->nValueMin, info->nValueMax);
    if ((owner == 0 || owner == 1) && (s == 1 || s == 2)) {
        // HP and SP: a share of the maximum or the current value, and a bar.
        EnableCtrl(this, IDC_CMDST_PERCENT, false);
        EnableCtrl(this, IDC_CMDST_CALC, true);
        EnableCtrl(this, IDC_CMDST_BAR, true);
    } else {
        // For other statuses the table entry says whether a percentage makes sense.
        EnableCtrl(this, IDC_CMDST_PERCENT, info->bCmdPercent != 0);
        EnableCtrl(this, IDC_CMDST_CALC, false);
        EnableCtrl(this, IDC_CMDST_BAR, false);
    }
    if (!m_bInitialized)
        return;
    // Runs the edits' own change handlers only when the status really differs from the last one.
    // Going from 1 to 3 runs them; choosing 3 again does not, and with -1 stored the status is
    // just recorded.
    if (s_nLastStatus != -1 && s_nLastStatus != s)
        for (int edit : {IDC_CMDST_VALUE, IDC_CMDST_RAND_MIN, IDC_CMDST_RAND_MAX})
            if (auto* e = EditOf<int32_t>(this, edit))
                e->OnChange();
    s_nLastStatus = static_cast<int16_t>(s);
}

void cCmdStatusDlg::UpdateEnable()
{
    const int leftKind = ShownCombo(IDC_CMDST_LEFT_KIND, -1);
    // A kind outside the known ones, such as the fallback -1, leaves these controls as they are.
    if (leftKind == 0 || leftKind == 1) {
        EnableCtrl(this, IDC_CMDST_LEFT_OWNER, leftKind == 0);
        EnableCtrl(this, IDC_CMDST_LEFT_STATUS, leftKind == 0);
        EnableCtrl(this, IDC_CMDST_LEFT_SCOPE, leftKind == 1);
    }
    UpdateVar(kLeft);
    const int leftOwner = ShownCombo(IDC_CMDST_LEFT_OWNER, -1);
    if (leftKind == 0)
        FillStatusList(IDC_CMDST_LEFT_STATUS, leftOwner);
    const int rightKind = ShownCombo(IDC_CMDST_RIGHT_KIND, -1);
    if (rightKind == 2)
        FillStatusList(IDC_CMDST_RIGHT_STATUS, ShownCombo(IDC_CMDST_RIGHT_OWNER, -1));
    // Offered only when the target is a status of a character, not a system value or a variable.
    EnableCtrl(this, IDC_CMDST_NOT_INVINCIBLE, leftKind == 0 && (leftOwner == 0 || leftOwner == 1));
    // Exactly one group is enabled for each kind: kind 1, for example, enables both random limits
    // and disables the number, owner, status and scope.
    if (rightKind >= 0 && rightKind <= 3) {
        EnableCtrl(this, IDC_CMDST_VALUE, rightKind == 0);
        EnableCtrl(this, IDC_CMDST_RAND_MIN, rightKind == 1);
        EnableCtrl(this, IDC_CMDST_RAND_MAX, rightKind == 1);
        EnableCtrl(this, IDC_CMDST_RIGHT_OWNER, rightKind == 2);
        EnableCtrl(this, IDC_CMDST_RIGHT_STATUS, rightKind == 2);
        EnableCtrl(this, IDC_CMDST_RIGHT_SCOPE, rightKind == 3);
    }
    // Runs after the right status list is in place, because UpdateVar reads the status shown.
    UpdateVar(kRight);
}

void cCmdStatusDlg::Rename(const SIDE& side)
{
    auto* combo = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, side.nVarCombo));
    // Variable numbers start at 1, so 0 means there is nothing to rename.
    const int n = combo ? combo->GetData() : 0;
    if (n == 0) {
        ListBeep();
        return;
    }
    // The same combo also shows character variables for the status kind, and those must not reach
    // the rename.
    if (ShownCombo(side.nKindCombo, -1) != side.nVarKind)
        return;
    const int scope = ShownCombo(side.nScopeCombo, -1);
    if (!RenameCondVariable(this, scope, n, FindCtrl(this, side.nRenameButton)))
        return;
    cVector<std::string>& names = scope == 0 ? m_vCommonNames : m_vStageNames;
    // Rebuilds the vector in place, so a combo showing it keeps the same pointer and has to be
    // refilled explicitly. If both sides show common variables, both are refilled.
    MakeScopeVarNames(names, scope);
    // Either variable combo may show the list renamed.
    for (int id : {IDC_CMDST_LEFT_VAR, IDC_CMDST_RIGHT_VAR})
        if (auto* c = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, id)); c && c->m_lpList == &names)
            c->SetList(&names);
}

// Returns true for the four controls handled here whatever the code, although the rename buttons
// act only on a click. Other ids return false.
bool cCmdStatusDlg::OnOwnCommand(int id, int code)
{
    switch (id) {
    case IDC_CMDST_LEFT_STATUS:
    case IDC_CMDST_RIGHT_STATUS: OnStatusChange(id); return true;
    case IDC_CMDST_LEFT_RENAME:
        if (code == BN_CLICKED)
            Rename(kLeft);
        return true;
    case IDC_CMDST_RIGHT_RENAME:
        if (code == BN_CLICKED)
            Rename(kRight);
        return true;
    default: return false;
    }
}

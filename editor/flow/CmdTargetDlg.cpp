/*
 * Edits a target command held entirely in the command's numbered parameters, time and parallel
 * flag, with no shot record. The constructor binds each control to its parameter, OnInitDialog
 * loads them, and UpdateEnable opens only the controls that the shown kind uses.
 */
#include "editor/flow/CmdTargetDlg.h"

#include "data/LabelTables.h"

cCmdTargetDlg::cCmdTargetDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                             int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-target";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
        Param(4) = 1;
        Param(6) = 1;
    }
    m_cgCombo[0].m_Info.Set(IDC_TARGET_KIND, &Param(0), g_strTargetKind, 0);
    m_cgCombo[1].m_Info.Set(IDC_TARGET_RANGE, &Param(3), g_strTargetRange, 0);
    m_cgEdit[0].m_Info.Set(IDC_TARGET_FACTION, &Param(1), 0, 7, 1262, 1);
    // Character ID 99 is not a target.
    m_cgEdit[1].m_Info.Set(IDC_TARGET_ID, &Param(9), 0, 98, 1264, 1);
    // Pairs each check box with its parameter number, which follows neither the ids nor the order
    // here. The six rows fill the six elements of m_cgCheck exactly.
    const std::pair<int, size_t> checks[] = {
        {IDC_TARGET_ALL_FACTIONS, 2}, {IDC_TARGET_BY_ID, 8},           {IDC_TARGET_NOT_SELF, 4},
        {IDC_TARGET_NOT_HIT_INVINCIBLE, 5}, {IDC_TARGET_NOT_PASS_INVINCIBLE, 6}, {IDC_TARGET_NOT_BLOCK, 7},
    };
    for (size_t i = 0; i < std::size(checks); ++i)
        m_cgCheck[i].m_Info.Set(checks[i].first, &Param(checks[i].second));
}

void cCmdTargetDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdTargetDlg::UpdateEnable()
{
    const int kind = ShownCombo(IDC_TARGET_KIND, -1);
    if (kind < 0 || kind > 3)
        return;
    // Kinds 0 and 1 need no search, so everything below is disabled. Kind 2 opens the range as
    // well; kind 3 opens the same controls without it. The faction number also needs "all
    // factions" unticked, and the ID needs its own box ticked.
    const bool search = kind >= 2;
    for (int id : {IDC_TARGET_ALL_FACTIONS, IDC_TARGET_BY_ID, IDC_TARGET_NOT_SELF, IDC_TARGET_NOT_HIT_INVINCIBLE,
                   IDC_TARGET_NOT_PASS_INVINCIBLE, IDC_TARGET_NOT_BLOCK})
        EnableCtrl(this, id, search);
    // A character found by its ID is searched everywhere.
    EnableCtrl(this, IDC_TARGET_RANGE, kind == 2);
    EnableCtrl(this, IDC_TARGET_FACTION, search && ShownCheck(IDC_TARGET_ALL_FACTIONS) == 0);
    EnableCtrl(this, IDC_TARGET_ID, search && ShownCheck(IDC_TARGET_BY_ID) != 0);
}

/*
 * Binds the operation, target and ID combos to integer parameters 0 to 2. The constructor
 * describes them, OnInitDialog registers and loads them, and UpdateEnable then sets the ID combo
 * by the target shown.
 */
#include "editor/flow/CmdFlowDlg.h"

#include "data/LabelTables.h"

cCmdFlowDlg::cCmdFlowDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-flow";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
    }
    m_cgCombo[0].m_Info.Set(IDC_CMDFLOW_OP, &Param(0), g_strFlowOperation, 0);
    m_cgCombo[1].m_Info.Set(IDC_CMDFLOW_TARGET, &Param(1), g_strFlowTarget, 0);
    m_cgCombo[2].m_Info.Set(IDC_CMDFLOW_ID, &Param(2), g_strFlowID, 0);
}

void cCmdFlowDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdFlowDlg::UpdateEnable()
{
    // Target 2 is "IDで指定". The stored parameter is the fallback.
    EnableCtrl(this, IDC_CMDFLOW_ID, ShownCombo(IDC_CMDFLOW_TARGET, Param(1)) == 2);
}

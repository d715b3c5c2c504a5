/*
 * Ties the stage-clear command's five parameters to a combo, three number fields and a check box,
 * and greys out the fields that the shown mode and warp setting do not use.
 */
#include "editor/flow/CmdStageClearDlg.h"

#include "data/LabelTables.h"

cCmdStageClearDlg::cCmdStageClearDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-stage-clear";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 0;
        Param(1) = 1;
    }
    m_cgCombo[0].m_Info.Set(IDC_CMDCLEAR_MODE, &Param(0), g_strStageClear, 0);
    m_cgEdit[0].m_Info.Set(IDC_CMDCLEAR_NUMBER, &Param(1), 1, 99, 1315, 1);
    m_cgEdit[1].m_Info.Set(IDC_CMDCLEAR_X, &Param(3), 0, 999, 1317, 1);
    m_cgEdit[2].m_Info.Set(IDC_CMDCLEAR_Y, &Param(4), 0, 999, 1319, 1);
    m_cgCheck[0].m_Info.Set(IDC_CMDCLEAR_WARP, &Param(2));
}

void cCmdStageClearDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    // Must follow LoadControls, because it decides from what the controls show.
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdStageClearDlg::UpdateEnable()
{
    // Reads the mode from the combo, so the field follows a change before it is stored. Mode 1
    // enables the number; modes 0 and 2 grey it.
    EnableCtrl(this, IDC_CMDCLEAR_NUMBER, ShownCombo(IDC_CMDCLEAR_MODE, Param(0)) == 1);
    const bool warp = ShownCheck(IDC_CMDCLEAR_WARP) != 0;
    EnableCtrl(this, IDC_CMDCLEAR_X, warp);
    EnableCtrl(this, IDC_CMDCLEAR_Y, warp);
}

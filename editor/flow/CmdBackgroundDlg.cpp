/*
 * Binds two command parameters directly to an edit and a combo, which OnInitDialog attaches before
 * loading them.
 */
#include "editor/flow/CmdBackgroundDlg.h"

#include "data/LabelTables.h"
#include "editor/flow/CmdGraphicDlg.h"

cCmdBackgroundDlg::cCmdBackgroundDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-background";
    if (IsNew()) {
        SetNewCommandTiming(Command());
        // The layer edit accepts 1 to 8, so a new command needs a start value inside that range.
        Param(0) = 1;
    }
    m_cgEdit[0].m_Info.Set(IDC_CMDBACK_LAYER, &Param(0), 1, 8, 1260, 1);
    m_cgCombo[0].m_Info.Set(IDC_CMDBACK_MODE, &Param(1), g_strShowHide, 0);
}

void cCmdBackgroundDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

/*
 * Edits the eight parameters of one command as a colour, a strength, a time and a flash with its
 * count. The constructor ties each parameter to a control; opening attaches and loads the
 * controls, then enables them by what the check boxes show and paints the sample. UpdateEnable
 * reads the controls, not the parameters, so it must run after loading.
 */
#include "editor/flow/CmdScreenColorDlg.h"

#include "editor/flow/CmdGraphicDlg.h"

cCmdScreenColorDlg::cCmdScreenColorDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-screen-color";
    if (IsNew())
        SetNewCommandTiming(Command());
    m_cgSlider[0].m_Info.Set(IDC_CMDCOL_RED, &Param(0), 0, 255, 30, 1, IDC_CMDCOL_RED_VALUE);
    m_cgSlider[1].m_Info.Set(IDC_CMDCOL_GREEN, &Param(1), 0, 255, 30, 1, IDC_CMDCOL_GREEN_VALUE);
    m_cgSlider[2].m_Info.Set(IDC_CMDCOL_BLUE, &Param(2), 0, 255, 30, 1, IDC_CMDCOL_BLUE_VALUE);
    m_cgSlider[3].m_Info.Set(IDC_CMDCOL_STRENGTH, &Param(3), 0, 100, 10, 1, IDC_CMDCOL_STRENGTH_VALUE);
    m_cgCheck[0].m_Info.Set(IDC_CMDCOL_RESTORE, &Param(4));
    m_cgEdit[0].m_Info.Set(IDC_CMDCOL_TIME, &Param(5), 0, 999, 1114, 1);
    m_cgCheck[1].m_Info.Set(IDC_CMDCOL_FLASH, &Param(6));
    m_cgEdit[1].m_Info.Set(IDC_CMDCOL_FLASHES, &Param(7), 1, 99, 1209, 1);
    m_cgSample.m_Info.Set(IDC_CMDCOL_SAMPLE, 32, 32);
}

void cCmdScreenColorDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgSlider);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrl(this, m_cgSample);
    LoadControls();
    UpdateEnable();
    // Draw returns at once while this is 0, so it is set first.
    m_bInitialized = 1;
    Draw();
}

void cCmdScreenColorDlg::UpdateEnable()
{
    const bool restore = ShownCheck(IDC_CMDCOL_RESTORE) != 0;
    for (auto& g : m_cgSlider)
        g.m_Ctrl.Enable(!restore);
    cCtrlCheck<int32_t>& flash = m_cgCheck[1].m_Ctrl;
    // Cleared before the count's edit is set below, which reads this box. The flash stays cleared
    // when the restore box is unticked again.
    if (restore)
        flash.SetCheck(0);
    flash.Enable(!restore);
    m_cgEdit[1].m_Ctrl.Enable(!restore && flash.GetCheck() != 0);
    m_cgEdit[0].m_Ctrl.Enable(true);
}

void cCmdScreenColorDlg::Draw()
{
    cCtrlBitmap& view = Sample();
    if (!m_bInitialized || m_Ctrls.empty() || !view.HasWindow() || view.m_Back.IsEmpty())
        return;
    // The strength slider takes no part: 255, 0, 0 shows full red at strength 0 too.
    view.m_Back.Clear(RGB(m_cgSlider[0].m_Ctrl.GetPos(), m_cgSlider[1].m_Ctrl.GetPos(), m_cgSlider[2].m_Ctrl.GetPos()));
    view.Present();
}

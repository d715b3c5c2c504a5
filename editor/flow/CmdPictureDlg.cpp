/*
 * Edits a picture command through its numbered parameters. The constructor binds each control to
 * the address of a parameter, OnInitDialog loads and enables the controls, and OnOK stores them
 * and derives the parallel flag from the pause box. UpdateEnable works from what the combos show,
 * because the parameters may still hold the old values until OK.
 */
#include "editor/flow/CmdPictureDlg.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

cCmdPictureDlg::cCmdPictureDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                               cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-picture";
    // Only a new command gets these defaults: picture entry 1, the front box ticked, scale 100 and
    // time 10. They are written before the controls load, so the dialog shows them.
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = 1;
        Param(6) = 1;
        Param(7) = 100;
        Param(9) = 10;
    }
    // The text for erasing pictures takes entry 0, which UpdateEnable tests for. The combo keeps a
    // pointer to m_vNames, so the list has to live as long as the control.
    MakeDataNameList(m_vNames, Database.m_Picture, SJ("ピクチャーの消去").c_str(), 0, 3, 0);
    m_cgCombo[0].m_Info.Set(IDC_CMDPIC_PICTURE, &Param(0), nullptr, 0);
    m_cgCombo[0].m_Info.lpList = &m_vNames;
    m_cgCombo[1].m_Info.Set(IDC_CMDPIC_POS, &Param(1), g_strEffectPos, 0);
    m_cgCombo[2].m_Info.Set(IDC_CMDPIC_TIME_MODE, &Param(8), g_strPictureTime, 0);
    m_cgEdit[0].m_Info.Set(IDC_CMDPIC_X, &Param(2), 0, 511, 1207, 1);
    m_cgEdit[1].m_Info.Set(IDC_CMDPIC_Y, &Param(3), 0, 511, 1211, 1);
    m_cgEdit[2].m_Info.Set(IDC_CMDPIC_DX, &Param(4), -999, 999, 1045, 1);
    m_cgEdit[3].m_Info.Set(IDC_CMDPIC_DY, &Param(5), -999, 999, 1049, 1);
    m_cgEdit[4].m_Info.Set(IDC_CMDPIC_SCALE, &Param(7), 1, 1000, 1209, 1);
    m_cgEdit[5].m_Info.Set(IDC_CMDPIC_TIME, &Param(9), 1, 9999, 1114, 1);
    m_cgCheck[0].m_Info.Set(IDC_CMDPIC_FRONT, &Param(6));
    m_cgCheck[1].m_Info.Set(IDC_CMDPIC_PAUSE, &Param(10));
}

void cCmdPictureDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdPictureDlg::UpdateEnable()
{
    if (ShownCombo(IDC_CMDPIC_PICTURE, Param(0)) == 0) {
        for (int id : {IDC_CMDPIC_POS, IDC_CMDPIC_X, IDC_CMDPIC_Y, IDC_CMDPIC_DX, IDC_CMDPIC_DY, IDC_CMDPIC_FRONT,
                       IDC_CMDPIC_SCALE, IDC_CMDPIC_TIME_MODE, IDC_CMDPIC_TIME, IDC_CMDPIC_PAUSE})
            EnableCtrl(this, id, false);
        return;
    }
    // X, Y, the time and the pause box are left out here, since the position and the time mode
    // decide about them below.
    for (int id : {IDC_CMDPIC_POS, IDC_CMDPIC_DX, IDC_CMDPIC_DY, IDC_CMDPIC_FRONT, IDC_CMDPIC_SCALE,
                   IDC_CMDPIC_TIME_MODE})
        EnableCtrl(this, id, true);
    const int pos = ShownCombo(IDC_CMDPIC_POS, Param(1));
    EnableCtrl(this, IDC_CMDPIC_X, pos == 3 || pos == 4);
    EnableCtrl(this, IDC_CMDPIC_Y, pos == 3 || pos == 4);
    auto* pause = dynamic_cast<cCtrlCheck<int32_t>*>(FindCtrl(this, IDC_CMDPIC_PAUSE));
    const int mode = ShownCombo(IDC_CMDPIC_TIME_MODE, Param(8));
    if (mode == 0 || mode == 1) {
        // Until a key is pressed the game waits for it; until the stage
        // ends it goes on.
        if (pause)
            pause->SetCheck(mode == 0 ? 1 : 0);
        EnableCtrl(this, IDC_CMDPIC_TIME, false);
        EnableCtrl(this, IDC_CMDPIC_PAUSE, false);
    } else if (mode == 2) {
        // The pause box keeps its last state: coming from mode 0 it is still ticked, but can now
        // be changed.
        EnableCtrl(this, IDC_CMDPIC_TIME, true);
        EnableCtrl(this, IDC_CMDPIC_PAUSE, true);
    }
}

void cCmdPictureDlg::OnOK()
{
    StoreControls();
    // Has to follow StoreControls, which brings Param(10) up to date. A ticked pause box gives 0
    // for parallel, an empty one 1.
    Command().m_bParallel = Param(10) != 0 ? 0 : 1;
    End(1);
}

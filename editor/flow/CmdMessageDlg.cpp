/*
 * Ties the text, parameters and timing of the message command to controls, and on OK derives from
 * the pause parameter whether the command runs in parallel. UpdateEnable keeps the coordinate,
 * time and pause controls in step with the two mode combos. The variable combos stand apart: they
 * are bound to members of the dialog, not to the command, and their rename buttons write into the
 * live name tables at once, so a rename is not undone here if the dialog is cancelled.
 */
#include "editor/flow/CmdMessageDlg.h"

#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/TextHelpers.h"

cCmdMessageDlg::cCmdMessageDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                               cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-message";
    cEdCommand& cmd = Command();
    // The defaults agree with each other: time mode 0 waits for a key, so the pause is 1 and the
    // command is not parallel, the same result UpdateEnable and OnOK would reach.
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 0;
        cmd.m_strText.clear();
        Param(0) = 0;
        Param(5) = 1;
        Param(6) = 0;
        Param(7) = 30;
        Param(8) = 1;
    }
    m_cgText.m_Info.SetMulti(IDC_CMDMSG_TEXT, &cmd.m_strText, 1, kMessageLineChars, kMessageLines);
    m_cgCombo[0].m_Info.Set(IDC_CMDMSG_POS, &Param(0), g_strMessagePos, 0);
    m_cgCombo[1].m_Info.Set(IDC_CMDMSG_TIME_MODE, &Param(6), g_strMessageTime, 0);
    m_cgEdit[0].m_Info.Set(IDC_CMDMSG_X, &Param(1), 0, 20, 1207, 1);
    m_cgEdit[1].m_Info.Set(IDC_CMDMSG_Y, &Param(2), 0, 15, 1211, 1);
    m_cgEdit[2].m_Info.Set(IDC_CMDMSG_DX, &Param(3), -999, 999, 1045, 1);
    m_cgEdit[3].m_Info.Set(IDC_CMDMSG_DY, &Param(4), -999, 999, 1049, 1);
    m_cgEdit[4].m_Info.Set(IDC_CMDMSG_TIME, &Param(7), 1, 9999, 1114, 1);
    m_cgCheck[0].m_Info.Set(IDC_CMDMSG_FIT, &Param(5));
    m_cgCheck[1].m_Info.Set(IDC_CMDMSG_PAUSE, &Param(8));
    m_cgCheck[2].m_Info.Set(IDC_CMDMSG_VARS, &Param(9));
    MakeNoNameList(m_vCommonNames, GValInfo);
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);
    // The minimum 1 leaves out entry 0, which AskName refuses as well.
    m_cgVars[0].m_Info.Set(IDC_CMDMSG_COMMON_VAR, &m_nCommonVar, nullptr, 1);
    m_cgVars[0].m_Info.lpList = &m_vCommonNames;
    m_cgVars[1].m_Info.Set(IDC_CMDMSG_STAGE_VAR, &m_nStageVar, nullptr, 1);
    m_cgVars[1].m_Info.lpList = &m_vStageNames;
    m_cgButton[0].m_Info.Set(IDC_CMDMSG_COMMON_RENAME);
    m_cgButton[1].m_Info.Set(IDC_CMDMSG_STAGE_RENAME);
}

void cCmdMessageDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_cgText);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgVars);
    AddCtrls(this, m_cgButton);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdMessageDlg::UpdateEnable()
{
    const int pos = ShownCombo(IDC_CMDMSG_POS, Param(0));
    // Coordinates count for positions 7 and 8 alone; the DX and DY edits are not touched here and
    // stay usable for the other positions too.
    const bool byCoords = pos == 7 || pos == 8;
    EnableCtrl(this, IDC_CMDMSG_X, byCoords);
    EnableCtrl(this, IDC_CMDMSG_Y, byCoords);
    // The box is set as well as disabled below, because OnOK looks at the pause parameter and not
    // at the time mode. The cast gives null if the control is not there.
    auto* pause = dynamic_cast<cCtrlCheck<int32_t>*>(FindCtrl(this, IDC_CMDMSG_PAUSE));
    switch (ShownCombo(IDC_CMDMSG_TIME_MODE, Param(6))) {
    case 0:
    case 1:
        // Until a key is pressed the game waits for it; until the stage
        // ends it goes on.
        if (pause)
            pause->SetCheck(ShownCombo(IDC_CMDMSG_TIME_MODE, Param(6)) == 0 ? 1 : 0);
        EnableCtrl(this, IDC_CMDMSG_TIME, false);
        EnableCtrl(this, IDC_CMDMSG_PAUSE, false);
        break;
    // The pause is now the user's choice. The box keeps the state the previous mode left, so after
    // mode 1 it starts unticked.
    case 2:
        EnableCtrl(this, IDC_CMDMSG_TIME, true);
        EnableCtrl(this, IDC_CMDMSG_PAUSE, true);
        break;
    default: break;
    }
}

void cCmdMessageDlg::OnOK()
{
    // Storing has to come first, since Param(8) holds the old pause value until then.
    StoreControls();
    // A message that pauses the game holds the flow; one that does not
    // lets it run on.
    Command().m_bParallel = Param(8) != 0 ? 0 : 1;
    // The base's OnOK is not called, so this method does both the storing and the closing.
    End(1);
}

void cCmdMessageDlg::OnDlgCommand(uintptr_t wParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (LOWORD(wParam) == IDC_CMDMSG_COMMON_RENAME)
        RenameCommon();
    else if (LOWORD(wParam) == IDC_CMDMSG_STAGE_RENAME)
        RenameStage();
}

namespace {

// Asks for the new name of entry `index` of names; true when it changed.
bool AskName(cDlg* dlg, cVector<cEdValInfo>& names, int index, int button)
{
    // Entry 0 cannot be renamed: with 100 entries the indexes 1 to 99 pass.
    if (index <= 0 || index >= static_cast<int>(names.size())) {
        SysWnd().Beep();
        return false;
    }
    // The input works on a copy, so a cancelled dialog leaves the table as it was.
    std::string name = names[index].m_strName;
    if (InputString(dlg, dlg->m_lpWndManager, &name, 12, 1, "変数名の入力", FindCtrl(dlg, button), 0) != 1)
        return false;
    names[index].m_strName = name;
    return true;
}

} // namespace

void cCmdMessageDlg::RenameCommon()
{
    auto& combo = m_cgVars[0].m_Ctrl;
    if (!AskName(this, GValInfo, combo.GetData(), IDC_CMDMSG_COMMON_RENAME))
        return;
    // The labels contain the old name, so the list is rebuilt and handed to the combo again.
    MakeNoNameList(m_vCommonNames, GValInfo);
    combo.SetList(&m_vCommonNames);
    // If the write fails, the new name still stays in memory and in the combo.
    if (!SaveSettingsIfChanged(eSettingsFile::GValInfo))
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathGValInfo]);
}

void cCmdMessageDlg::RenameStage()
{
    auto& combo = m_cgVars[1].m_Ctrl;
    if (!AskName(this, Stage.m_ValInfo, combo.GetData(), IDC_CMDMSG_STAGE_RENAME))
        return;
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);
    combo.SetList(&m_vStageNames);
    StageDoc.m_bModified = 1;
}

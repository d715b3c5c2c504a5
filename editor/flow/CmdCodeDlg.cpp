/*
 * Edits a command's line of code and offers two variable lists whose entries can be renamed from
 * the dialog. The line reaches the command only through OnOK, after the checker has accepted it.
 * Renaming works directly on the common or stage variable table, so a new name stays even if the
 * dialog is then cancelled.
 */
#include "editor/flow/CmdCodeDlg.h"

#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/flow/CodeCheck.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/TextHelpers.h"

cCmdCodeDlg::cCmdCodeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-code";
    if (IsNew())
        SetNewCommandTiming(Command());
    m_cgText.m_Info.Set(IDC_CMDCODE_TEXT, &Command().m_strText, kCodeLineBytes, 0);
    MakeNoNameList(m_vCommonNames, GValInfo);
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);
    // Both combos are bound to members of the dialog, not to the command: they choose the variable
    // to rename. Their name lists are members too, because the controls keep pointers to them.
    m_cgVars[0].m_Info.Set(IDC_CMDCODE_COMMON_VAR, &m_nCommonVar, nullptr, 1);
    m_cgVars[0].m_Info.lpList = &m_vCommonNames;
    m_cgVars[1].m_Info.Set(IDC_CMDCODE_STAGE_VAR, &m_nStageVar, nullptr, 1);
    m_cgVars[1].m_Info.lpList = &m_vStageNames;
    m_cgButton[0].m_Info.Set(IDC_CMDCODE_COMMON_RENAME);
    m_cgButton[1].m_Info.Set(IDC_CMDCODE_STAGE_RENAME);
}

void cCmdCodeDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_cgText);
    AddCtrls(this, m_cgVars);
    AddCtrls(this, m_cgButton);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdCodeDlg::OnOK()
{
    std::string line;
    m_cgText.m_Ctrl.GetString(line);
    // The checker has shown its own boxes when it refuses the line.
    if (!CheckCode(line, nullptr))
        return;
    StoreControls();
    End(1);
}

void cCmdCodeDlg::OnDlgCommand(uintptr_t wParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (LOWORD(wParam) == IDC_CMDCODE_COMMON_RENAME)
        RenameCommon();
    else if (LOWORD(wParam) == IDC_CMDCODE_STAGE_RENAME)
        RenameStage();
}

namespace {

// Asks for the new name of entry `index` of names; true when it changed.
bool AskVarName(cDlg* dlg, cVector<cEdValInfo>& names, int index, int button)
{
    // Entry 0 cannot be renamed. With 10 entries the valid indices are 1 to 9; anything else,
    // including a negative index, only beeps.
    if (index <= 0 || index >= static_cast<int>(names.size())) {
        SysWnd().Beep();
        return false;
    }
    // The input works on a copy, so cancelling leaves the table alone. Confirming an unchanged
    // name still counts as a rename.
    std::string name = names[static_cast<size_t>(index)].m_strName;
    if (InputString(dlg, dlg->m_lpWndManager, &name, 12, 1, "変数名の入力", FindCtrl(dlg, button), 0) != 1)
        return false;
    names[static_cast<size_t>(index)].m_strName = name;
    return true;
}

} // namespace

void cCmdCodeDlg::RenameCommon()
{
    auto& combo = m_cgVars[0].m_Ctrl;
    if (!AskVarName(this, GValInfo, combo.GetData(), IDC_CMDCODE_COMMON_RENAME))
        return;
    // The list is rebuilt and set again so that the combo shows the new name. The table is then
    // saved at once; if that fails, the name stays changed in memory.
    MakeNoNameList(m_vCommonNames, GValInfo);
    combo.SetList(&m_vCommonNames);
    if (!SaveSettingsIfChanged(eSettingsFile::GValInfo))
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathGValInfo]);
}

void cCmdCodeDlg::RenameStage()
{
    auto& combo = m_cgVars[1].m_Ctrl;
    if (!AskVarName(this, Stage.m_ValInfo, combo.GetData(), IDC_CMDCODE_STAGE_RENAME))
        return;
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);
    combo.SetList(&m_vStageNames);
    // Stage names are not saved here; the document is only marked as modified.
    StageDoc.m_bModified = 1;
}

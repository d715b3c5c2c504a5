/*
 * Edits the effect half of an item: size, pickup type, sound and the list of effect commands. The
 * list and the pickers work straight on m_Data, and leaving the page copies that into the basic
 * page, which does the writing back. InsertCommand and EditCommand both go through RunPicker,
 * which runs the modal picker on one record. The page can be destroyed while the picker runs, so a
 * life token is checked before members are used again.
 */
#include "editor/database/ItemEffectPage.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/app/CellDraw.h"
#include "editor/database/ItemCmdPicker.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/flow/CondText.h"
#include "editor/ui/SoundCombo.h"
#include "platform/system/Text.h"

#include <iterator>

// The position is the command type, so the order must follow the type numbers; a new type needs
// its entry here and a larger kItemCmdTextCount.
const CMDTEXTPROC g_apfnItemCmdText[kItemCmdTextCount] = {
    nullptr,           CmdTextItemFlow,  CmdTextStageClear, CmdTextGameWait,    CmdTextMessage,
    CmdTextWarp,       CmdTextTarget,    CmdTextStatus,     CmdTextStatus2,     CmdTextGetItem,
    CmdTextGraphic,    CmdTextAnimeSet,  CmdTextAnime,      CmdTextEffect,      CmdTextCharaEffect,
    CmdTextScrEffect,  CmdTextPicture,   CmdTextScreenColor, CmdTextBackground, CmdTextSound,
    CmdTextBgm,        CmdTextCode,
};

void ItemCommandText(std::string& out, int, cEdCommand* cmd)
{
    out.clear();
    // Keeps the kind within the table: 0, negative kinds and 22 or above give an empty line.
    if (!cmd || cmd->m_nKind <= 0 || cmd->m_nKind >= kItemCmdTextCount)
        return;
    if (CMDTEXTPROC text = g_apfnItemCmdText[cmd->m_nKind])
        text(out, *cmd);
}

namespace {

// The boxes 1024 .. 1028 stand for flags 8 .. 12.
const INHERITGROUP kInherit[] = {
    {1024, 8, {IDC_ITEM_GIANT}},
    {1025, 9, {IDC_ITEM_PICKUP}},
    {1026, 10, {IDC_ITEM_SHOW_ON_PICKUP}},
    {1027, 11, {IDC_ITEM_SOUND}},
    {1028, 12, {IDC_ITEM_CMD_INSERT, IDC_ITEM_CMD_EDIT, IDC_ITEM_CMD_DELETE, IDC_ITEM_COMMANDS}},
};
// Must equal the flag of the first row above; the basic page starts from 0 in the same call.
constexpr int kFirstFlag = 8;

} // namespace

cItemEffectPage::cItemEffectPage(int resID, cDlg* owner, cWndManager* manager)
    : cRecordPage<cEdItem>(resID, owner, manager, 1)
{
    m_strName = "item-effect";
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    AddStepHandlers();
    // The handler does nothing because OnPageCommand reacts to the choice by playing the sound.
    AddHandler(CTRL_COMBO, IDC_ITEM_SOUND, [] {});
    m_cgPreview = cVector<cEntryBitmapGroup>(1);
    m_cgPreview[0].m_Info.Set(IDC_ENTRY_PREVIEW, 32, 32);
    m_cgButton[0].m_Info.Set(IDC_ITEM_CMD_INSERT);
    m_cgButton[1].m_Info.Set(IDC_ITEM_CMD_EDIT);
    m_cgButton[2].m_Info.Set(IDC_ITEM_CMD_DELETE);
    SetData(StageDoc.m_lpEditItem);
}

void cItemEffectPage::BuildNameLists()
{
    MakeDataNameList(m_vSoundNames, Database.m_Sound, SJ("なし").c_str(), 0, 2, 0);
}

void cItemEffectPage::DescribeControls()
{
    DescribeInheritBoxes(kFirstFlag);
    m_cgCombo8[0].m_Info.Set(IDC_ITEM_GIANT, &m_Data.m_nGiant, g_strGiant, 1);
    m_cgCombo8[1].m_Info.Set(IDC_ITEM_PICKUP, &m_Data.m_nPickup, g_strPickup, 0);
    m_cgSound[0].m_Info.Set(IDC_ITEM_SOUND, &m_Data.m_nSound, nullptr, 0);
    // The names come from a member that BuildNameLists fills, not from a fixed table, so its
    // address is given here.
    m_cgSound[0].m_Info.lpList = &m_vSoundNames;
    m_cgShow.m_Info.Set(IDC_ITEM_SHOW_ON_PICKUP, &m_Data.m_bShowOnPickup);
    // The list is bound to the commands of the work copy itself, so inserting or deleting a line
    // changes m_Data at once.
    m_cgCommands.m_Info.Set(IDC_ITEM_COMMANDS, nullptr, &m_Data.m_Effect.Edit(), nullptr, 1, ItemCommandText, 0, 0, 999, 0,
                            1, 0);
}

void cItemEffectPage::AttachControls()
{
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgSound);
    AddCtrl(this, m_cgShow);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgCommands);
    cCtrlList<cEdCommand>& list = m_cgCommands.m_Ctrl;
    list.SetAccelID(108, 40009, 40001, 40007, 0, 0, 0, 40032);
    list.SetMenuID(115, 40038, 40039, 40040, 0, 0, 0, 40043);
    // The clipboard is fetched from the stage document and put back in OnPageDestroy, which lets
    // commands be copied from one item window to the next.
    list.m_Clip = StageDoc.m_vItemCmdClip;
    list.SelectOnly(0, false);
}

void cItemEffectPage::BindControls()
{
    BindCtrls(this, m_cgInherit);
    BindCtrls(this, m_cgCombo8);
    BindCtrls(this, m_cgSound);
    BindCtrl(this, m_cgShow);
    BindCtrl(this, m_cgCommands);
}

void cItemEffectPage::DrawPreview(cDibSurface& view)
{
    DrawItemGraphic(&view, 0, 0, m_Data, 0);
}

// The selection belonged to the previous record's commands, so it returns to the first line.
void cItemEffectPage::AfterStep()
{
    m_cgCommands.m_Ctrl.SelectOnly(0, false);
}

bool cItemEffectPage::OnPageCommand(uintptr_t wParam, intptr_t)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdCommand>& list = m_cgCommands.m_Ctrl;
    // One test for the buttons, the double click and the menu ids: while the list is disabled, the
    // insert, edit and delete branches below are all passed over.
    const bool commands = IsCtrlEnabled(IDC_ITEM_COMMANDS);
    if (id == IDC_ITEM_SOUND && code == CBN_SELCHANGE) {
        PlayComboSound(m_hWnd, m_cgSound, IDC_ITEM_SOUND);
        return true;
    }
    if (commands && ((id == IDC_ITEM_CMD_INSERT && code == BN_CLICKED) || id == 40033 || id == 40042)) {
        InsertCommand();
        return true;
    }
    if (commands &&
        ((id == IDC_ITEM_CMD_EDIT && code == BN_CLICKED) || (id == IDC_ITEM_COMMANDS && code == LBN_DBLCLK))) {
        EditCommand();
        return true;
    }
    if (commands && id == IDC_ITEM_CMD_DELETE && code == BN_CLICKED) {
        // -1 means that no command is selected, so there is nothing to delete.
        if (list.GetCurDataIndex() != -1)
            list.Delete();
        return true;
    }
    // The menu ids are tried only when the accelerators did not take the command, and the lines
    // are renewed only when one of them did.
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam))
        list.UpdateItems();
    return true;
}

int cItemEffectPage::RunPicker(int record, int isNew)
{
    // The record number indexes the command list below, so a number outside it ends here with 0,
    // the same result as a cancel.
    if (!m_Data.m_Effect.InRange(record))
        return 0;
    EDITINFO info;
    // The picker edits the record in place through this pointer, so the command must stay where it
    // is until EditItem returns.
    info.lpData = &m_Data.m_Effect[record];
    // With 0 the picker opens the dialog of the command's type at once; with 1 it waits for a
    // button.
    info.bNew = isNew;
    info.bFlow = 0;
    // The conditions of the command's dialogs are those of the item's
    // taker while the picker runs.
    g_bItemCommandEdited = 1;
    // EditItem runs a modal loop in which the page may be destroyed. The token is a local, so it
    // can still be asked afterwards.
    const std::weak_ptr<const bool> life = LifeToken();
    const int result = m_cgCommands.m_Ctrl.EditItem(m_lpPicker, IDD_ITEM_CMD_PICKER, &info, m_lpWndManager, 0, true);
    // Reset before the life check: the flag is global and would otherwise stay set when the page
    // is gone.
    g_bItemCommandEdited = 0;
    if (life.expired())
        return 0;
    // Renewed after a cancel too, since a cancelled flow dialog can leave changed flows in the
    // command.
    m_cgCommands.m_Ctrl.UpdateItems();
    return result;
}

void cItemEffectPage::InsertCommand()
{
    cCtrlList<cEdCommand>& list = m_cgCommands.m_Ctrl;
    // A blank record is inserted first so that the picker has something to edit; it is taken out
    // again if the picker is cancelled.
    if (list.GetCurSel() == -1 || !list.InsertNew())
        return;
    const int item = list.m_nCur;
    list.SelectOnly(item, false);
    const std::weak_ptr<const bool> life = LifeToken();
    const int result = RunPicker(list.m_nOffset + item, 1);
    // RunPicker returns 0 both for a cancel and for a destroyed page. Only this check tells them
    // apart; without it the delete below would work on a list that no longer exists.
    if (life.expired())
        return;
    // After a success the selection moves on a line, so repeated inserts follow one another in
    // order.
    if (result)
        list.SelectNext(false);
    else
        list.Delete(item, true);
}

void cItemEffectPage::EditCommand()
{
    const int record = m_cgCommands.m_Ctrl.GetCurDataIndex();
    // On a line without a command the index is negative and nothing opens.
    if (record >= 0)
        RunPicker(record, 0);
}

void cItemEffectPage::OnContextMenu(intptr_t lParam)
{
    TrackListPopup(m_cgCommands.m_Ctrl, lParam);
}

void cItemEffectPage::OnKillActive()
{
    if (cItemDataSheet* sheet = dynamic_cast<cItemDataSheet*>(m_lpSheet))
        sheet->CopyToPages(m_Data, 1);
}

void cItemEffectPage::OnPageDestroy()
{
    StageDoc.m_vItemCmdClip = m_cgCommands.m_Ctrl.m_Clip;
}

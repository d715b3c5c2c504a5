// The item data window: the basic page's defaults and inheritance, the
// effect page's boxes following the basic page's source, the two work
// copies kept in step, the command list's lines, the item command picker
// with its launchers and the item flow dialog with its nested flow page.
#include "tests/editor/database/BlockItemFixture.h"

#include "editor/database/CmdItemFlowDlg.h"
#include "editor/database/ItemCmdPicker.h"
#include "editor/flow/CmdMessageDlg.h"
#include "editor/flow/CondText.h"
#include "editor/flow/FlowPage.h"

#include <gtest/gtest.h>

namespace {

// Acts on the item sheet as a user would, then compares the controls, the effect page's work copy
// (m_Data) and the stored record in Stage.m_PltItem or CommonPalette.m_Item. OpenItem takes true
// for the stage palette or false for the common one, then the entry's index; page 0 is the basic
// page and page 1 the effect page. Records changed directly are set before the window opens, or
// the list is refreshed afterwards. Modal dialogs run inside the click that opens them, so their
// answers are registered by caption first and leave results in locals the test checks after the
// click.
class ItemDataSheetTest : public cBlockItemTest {
protected:
    // Looked up through the open sheet at each call, so a test that closes and reopens the window
    // gets the page of the new sheet. It needs a sheet to be open.
    cItemEffectPage* Effect() { return OpenItemSheet()->m_lpEffect; }
    // The effect page shown, its command list on the append row.
    cDlg* ShowEffect()
    {
        ShowTab(1);
        // The list has one row more than there are commands, so the last index is the append row.
        // With no commands the count is 1 and row 0 gets selected; an insert then adds at the end.
        Effect()->CommandList().SelectOnly(Effect()->CommandList().ItemCount() - 1, false);
        return Effect();
    }
    std::string Line(cDlg* page, int row) { return ItemText(Item(page, IDC_ITEM_COMMANDS), row); }
};

TEST_F(ItemDataSheetTest, ANewItemShowsTheItemDefaultsOnBothPages)
{
    // The new record becomes entry 2, the index opened next and checked at the end, so the
    // fixture's stage palette has to hold exactly entries 0 and 1 before this.
    Stage.m_PltItem.push_back(cEdItem());
    OpenItem(true, 2);
    cDlg* basic = Page(0);
    EXPECT_EQ(Shows(basic, IDC_ENTRY_GRAPHIC_KIND), "アイテム");
    EXPECT_EQ(Text(basic, IDC_ITEM_Z), "6");
    EXPECT_EQ(Text(basic, IDC_ITEM_OFFSET_X), "0");
    EXPECT_FALSE(Shown(basic, IDC_ITEM_UNUSED_BOX));
    cDlg* effect = ShowEffect();
    EXPECT_EQ(Shows(effect, IDC_ITEM_GIANT), "しない");
    EXPECT_EQ(Shows(effect, IDC_ITEM_PICKUP), "1回だけ取れる");
    EXPECT_EQ(Selected(effect, IDC_ITEM_SHOW_ON_PICKUP), 1);
    EXPECT_EQ(Shows(effect, IDC_ITEM_SOUND), "なし");
    EXPECT_EQ(Item(effect, IDC_ITEM_COMMANDS)->GetItemCount(), 1) << "the append row alone";
    // Nothing was typed or chosen, so OK writes back just the defaults the pages showed.
    SheetButton(IDOK);
    // The stored value for しない is 1, not 0: the field counts from one while the combo box counts
    // from zero.
    EXPECT_EQ(Stage.m_PltItem[2].m_nGiant, 1);
    EXPECT_EQ(Stage.m_PltItem[2].m_nZ, 6);
}

TEST_F(ItemDataSheetTest, OffsetsAndZKeepToTheirRanges)
{
    OpenItem(false, 1);
    cDlg* basic = Page(0);
    struct sCase {
        int nID;
        const char* szTyped;
        int nShown;
    };
    // Each typed value lies outside its field's range and has to come back as the nearest limit:
    // 700 becomes 640, -641 (one step too far) becomes -640, and a Z of 9 becomes 7.
    const sCase cases[] = {
        {IDC_ITEM_OFFSET_X, "700", 640}, {IDC_ITEM_OFFSET_X, "-700", -640}, {IDC_ITEM_OFFSET_Y, "-641", -640},
        {IDC_ITEM_Z, "9", 7},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szTyped);
        Type(basic, c.nID, c.szTyped);
        auto* edit = FindCtrl(basic, c.nID);
        ASSERT_NE(edit, nullptr);
        // The edits hold values of different widths, so both control types are tried in turn. No
        // case expects 0, so a control that is neither of them fails the comparison below.
        int shown = 0;
        if (auto* e16 = dynamic_cast<cCtrlEditVal<int16_t>*>(edit))
            shown = e16->GetValue();
        else if (auto* e8 = dynamic_cast<cCtrlEditVal<int8_t>*>(edit))
            shown = e8->GetValue();
        EXPECT_EQ(shown, c.nShown);
    }
}

TEST_F(ItemDataSheetTest, NoSourceOnTheBasicPageClearsTheEffectPagesFlagsToo)
{
    OpenItem(true, 1);
    ShowTab(1);
    // Ids 1024 to 1028 are the effect page's five inherit boxes. They start ticked and enabled,
    // which makes the cleared state further down a real change.
    for (int box = 1024; box <= 1028; ++box) {
        EXPECT_EQ(Selected(Effect(), box), 1) << box;
        EXPECT_TRUE(Enabled(Effect(), box)) << box;
    }
    ShowTab(0);
    // Position 0 of the source combo box means no source. The choice is made on the basic page, so
    // the effect page has to learn of it when its tab is shown again.
    Choose(Page(0), IDC_ENTRY_SRC_KIND, 0);
    ShowTab(1);
    for (int box = 1024; box <= 1028; ++box) {
        EXPECT_EQ(Selected(Effect(), box), 0) << box;
        EXPECT_FALSE(Enabled(Effect(), box)) << box;
    }
    EXPECT_TRUE(Enabled(Effect(), IDC_ITEM_COMMANDS));
    SheetButton(IDOK);
    // Runs over all inherit groups of the record, those of the basic page included, not just the
    // five boxes looked at above.
    for (int flag = 0; flag < cEdItem::kInheritGroups; ++flag)
        EXPECT_EQ(Stage.m_PltItem[1].m_bbInherit[size_t(flag)], 0) << flag;
}

TEST_F(ItemDataSheetTest, TheInheritedCommandListIsCopiedAtOnceAndCannotBeEdited)
{
    // With all flags cleared the entry uses its own command list, which is empty, although its
    // source is already set to entry 3. Ticking a box later is then the only thing that can bring
    // in the goal's command.
    Stage.m_PltItem[1].m_bbInherit.Fill(0);
    Stage.m_PltItem[1].m_nInheritIndex = 3; // ゴール
    OpenItem(true, 1);
    cDlg* effect = ShowEffect();
    EXPECT_EQ(Item(effect, IDC_ITEM_COMMANDS)->GetItemCount(), 1);
    // Box 1028 belongs to the command list. Ticking it copies the source's single command, so the
    // row count goes from 1 (the append row) to 2 without OK or Apply.
    Click(effect, 1028);
    EXPECT_EQ(Item(effect, IDC_ITEM_COMMANDS)->GetItemCount(), 2);
    EXPECT_EQ(Line(effect, 0), "0 ◆ ステージクリア ◆");
    for (int id : {IDC_ITEM_COMMANDS, IDC_ITEM_CMD_INSERT, IDC_ITEM_CMD_EDIT, IDC_ITEM_CMD_DELETE})
        EXPECT_FALSE(Enabled(effect, id)) << id;
    SheetButton(IDOK);
    // The record receives the copied command itself, so its list has one entry even though the
    // list is inherited.
    EXPECT_EQ(Stage.m_PltItem[1].m_Effect.size(), 1u);
}

TEST_F(ItemDataSheetTest, EditsOfBothPagesReachTheRecordWhicheverPageIsCurrent)
{
    OpenItem(false, 2);
    Type(Page(0), IDC_ENTRY_NAME, "大ハート");
    cDlg* effect = ShowEffect();
    Choose(effect, IDC_ITEM_PICKUP, 1);
    // The name was typed on the basic page and the pickup chosen on the effect page. Apply has to
    // write both, so the two work copies must be merged before the record is stored.
    SheetButton(ID_APPLY_NOW);
    EXPECT_EQ(U8(CommonPalette.m_Item[2].m_strName), "大ハート");
    EXPECT_EQ(CommonPalette.m_Item[2].m_nPickup, 1) << "applied while the effect page is current";
    // Position 3 shows ×16 and is stored as 4, one above the position, as the check after OK
    // confirms.
    Choose(effect, IDC_ITEM_GIANT, 3);
    // Leaving the effect page and coming back would lose the choice if either page reloaded the
    // other from an outdated copy.
    ShowTab(0);
    ShowTab(1);
    EXPECT_EQ(Shows(effect, IDC_ITEM_GIANT), "×16");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Item[2].m_nGiant, 4);
    EXPECT_EQ(EditConfig.m_nItemPage, 1);
}

TEST_F(ItemDataSheetTest, SteppingOnTheBasicPageShowsTheSteppedEntryOnTheEffectPage)
{
    OpenItem(false, 2);
    Click(Page(0), IDC_ENTRY_NEXT);
    cDlg* effect = ShowEffect();
    EXPECT_EQ(Text(effect, IDC_ENTRY_NO), "No.3");
    EXPECT_EQ(Line(effect, 0), "0 ◆ ステージクリア ◆");
    // Entry 3 is the last one here, so the step wraps to 1 and passes over entry 0. This time the
    // step is made on the effect page, and the basic page has to follow.
    Click(effect, IDC_ENTRY_NEXT);
    EXPECT_EQ(Text(effect, IDC_ENTRY_NO), "No.1");
    ShowTab(0);
    EXPECT_EQ(Text(Page(0), IDC_ENTRY_NAME), "コイン");
}

TEST_F(ItemDataSheetTest, ACommandTypeWithoutASummaryShowsAnEmptyLine)
{
    // The command goes into the record before the window opens, so the page's work copy includes
    // it. Its row must still exist, with empty text, or later rows would no longer match their
    // commands' indexes.
    cEdCommand odd;
    odd.m_nCategory = 1;
    odd.m_nKind = 30;
    CommonPalette.m_Item[1].m_Effect.push_back(odd);
    OpenItem(false, 1);
    EXPECT_EQ(Line(ShowEffect(), 0), "");
}

// --- The picker ---------------------------------------------------------------------

TEST_F(ItemDataSheetTest, ThePickerShowsTheTwentyOneItemTypesAndNothingElse)
{
    OpenItem(false, 1);
    cDlg* effect = ShowEffect();
    std::vector<std::string> names;
    std::vector<int> hidden;
    AnswerDialogs({{"コマンド", [&](HWND dlg) {
                        // The range covers 46 ids. The expected 21 visible and 24 hidden buttons
                        // make 45, so one id has no control and is skipped by the null check.
                        for (int id = 1267; id <= 1312; ++id) {
                            HWND b = GetDlgItem(dlg, id);
                            if (!b)
                                continue;
                            if (b->GetStyle() & WS_VISIBLE)
                                names.push_back(U8(b->GetText()));
                            else
                                hidden.push_back(id);
                        }
                        // The picker is modal, so the click that opened it returns only after this
                        // close.
                        SendMessage(dlg, WM_CLOSE, 0, 0);
                    }}});
    Click(effect, IDC_ITEM_CMD_INSERT);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names.front(), "フローの変更");
    EXPECT_EQ(names[3], "メッセージ");
    EXPECT_EQ(names.back(), "コードの実行");
    EXPECT_EQ(hidden.size(), 24u);
    EXPECT_EQ(Item(effect, IDC_ITEM_COMMANDS)->GetItemCount(), 1) << "a closed picker drops the new command";
}

TEST_F(ItemDataSheetTest, AMessageInsertedThroughThePickerIsAnItemCommand)
{
    OpenItem(false, 1);
    cDlg* effect = ShowEffect();
    int takerMeanwhile = 0;
    AnswerDialogs({{"コマンド", [](HWND dlg) { Command(dlg, 1270); }},
                   {"メッセージ", [&](HWND dlg) {
                        // Read while the message dialog runs, because the flag is set just for
                        // that time: 1 here and 0 again once the click has returned.
                        takerMeanwhile = g_bItemCommandEdited;
                        Command(dlg, IDC_CMD_OK);
                    }}});
    Click(effect, IDC_ITEM_CMD_INSERT);
    EXPECT_EQ(takerMeanwhile, 1) << "the conditions there are the taker's";
    EXPECT_EQ(g_bItemCommandEdited, 0);
    ASSERT_EQ(Effect()->m_Data.m_Effect.size(), 1u);
    const cEdCommand& cmd = Effect()->m_Data.m_Effect[0];
    EXPECT_EQ(cmd.m_nCategory, 1);
    EXPECT_EQ(cmd.m_nKind, 4);
    EXPECT_EQ(cmd.m_Param.size(), 10u);
    std::string expected;
    // The expected line comes from the same text function for this very command, so the test
    // follows its wording. Only the start of the line is spelled out below.
    CmdTextMessage(expected, cmd);
    EXPECT_EQ(Line(effect, 0), U8(expected));
    EXPECT_EQ(Line(effect, 0).find("? ◆ メッセージ ◆ "), 0u);
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Item[1].m_Effect.size(), 1u);
}

TEST_F(ItemDataSheetTest, AnExistingCommandOpensItsDialogAtOnceUnlessItsTypeHasNone)
{
    struct sCase {
        int nType;
        const char* szFirstDialog;
    };
    // Types 4, 5 and 1 have a dialog of their own, which must come first. Types 0, 30 and 60 have
    // none, so the picker opens instead.
    const sCase cases[] = {
        {4, "メッセージ"}, {5, "ワープ"}, {1, "フローの変更"}, {0, "コマンド"}, {30, "コマンド"}, {60, "コマンド"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nType);
        cEdCommand cmd;
        cmd.m_nCategory = 1;
        cmd.m_nKind = static_cast<int8_t>(c.nType);
        // The parameter list gets the length its type declares, filled with zeros, so that a
        // dialog reading the parameters by index finds them.
        cmd.m_Param.assign(size_t(GetCommandType(1, c.nType).nParamNum), 0);
        CommonPalette.m_Item[1].m_Effect = {cmd};
        OpenItem(false, 1);
        cDlg* effect = ShowEffect();
        // ShowEffect left the append row selected; the edit button needs the command's own row, 0.
        Effect()->CommandList().SelectOnly(0, false);
        // Dialogs recorded for the previous case are dropped, so the first one in the list is the
        // one this click opened.
        m_vDialogs.clear();
        AnswerDialogs({{"コマンド", [](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); }},
                       {"メッセージ", [](HWND dlg) { Command(dlg, IDC_CMD_CANCEL); }},
                       {"ワープ", [](HWND dlg) { Command(dlg, IDC_CMD_CANCEL); }},
                       {"フローの変更", [](HWND dlg) { Command(dlg, IDC_CMD_CANCEL); }}});
        Click(effect, IDC_ITEM_CMD_EDIT);
        ASSERT_FALSE(m_vDialogs.empty());
        EXPECT_EQ(m_vDialogs[0], c.szFirstDialog);
        EXPECT_EQ(Effect()->m_Data.m_Effect[0].m_nKind, c.nType) << "a cancelled edit changes nothing";
        SheetButton(IDCANCEL);
    }
}

TEST_F(ItemDataSheetTest, WithoutAnItemWindowAButtonTakesTheCommandAsItIs)
{
    cEdCommand cmd;
    EDITINFO info;
    info.lpData = &cmd;
    info.bNew = 1;
    AnswerDialogs({{"コマンド", [](HWND dlg) { Command(dlg, 1270); }}});
    // No item window is opened in this test, so the templates the picker is built from are
    // registered here, before DoModal.
    RegisterBlockItemTemplates();
    cItemCommandPickerDlg picker(IDD_ITEM_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
    EXPECT_EQ(picker.DoModal(0), 1);
    EXPECT_EQ(cmd.m_nCategory, 1);
    EXPECT_EQ(cmd.m_nKind, 4);
    // The one dialog recorded is the picker itself. Button 1270 filled in category 1 and kind 4
    // without running the message dialog.
    EXPECT_EQ(m_vDialogs.size(), 1u) << "no dialog ran";
}

// --- The item flow dialog ------------------------------------------------------------

TEST_F(ItemDataSheetTest, TheOperationDecidesWhichOfIdAndFlowsCanBeSet)
{
    OpenItem(false, 1);
    cDlg* effect = ShowEffect();
    struct sCase {
        int nOp;
        bool bID;
        bool bFlows;
    };
    // Operation 0 allows flows only, 1 both and 2 the id only. In this order each control is
    // switched off once, and the flows button has to come back on when 2 changes to 0.
    const sCase cases[] = {{1, true, true}, {2, true, false}, {0, false, true}};
    std::vector<std::string> failures;
    AnswerDialogs({{"コマンド", [](HWND dlg) { Command(dlg, 1267); }},
                   {"フローの変更", [&](HWND dlg) {
                        EXPECT_EQ(U8(GetDlgItem(dlg, IDC_ITEMFLOW_ID)->GetItemText(0)), "全て削除");
                        EXPECT_FALSE(GetDlgItem(dlg, IDC_ITEMFLOW_ID)->IsEnabled()) << "a new command adds";
                        for (const sCase& c : cases) {
                            SCOPED_TRACE(c.nOp);
                            Choose(dlg, IDC_ITEMFLOW_OP, c.nOp);
                            EXPECT_EQ(GetDlgItem(dlg, IDC_ITEMFLOW_ID)->IsEnabled(), c.bID);
                            EXPECT_EQ(GetDlgItem(dlg, IDC_ITEMFLOW_SET)->IsEnabled(), c.bFlows);
                        }
                        Command(dlg, IDC_CMD_OK);
                    }}});
    Click(effect, IDC_ITEM_CMD_INSERT);
    ASSERT_EQ(Effect()->m_Data.m_Effect.size(), 1u);
    EXPECT_EQ(Effect()->m_Data.m_Effect[0].m_Param.size(), 2u);
    EXPECT_EQ(Line(effect, 0).find("0 ◆ フローの変更"), 0u);
}

TEST_F(ItemDataSheetTest, TheNestedFlowsStayInTheCommandWhenTheFlowDialogIsCancelled)
{
    OpenItem(false, 1);
    cDlg* effect = ShowEffect();
    size_t flowsShown = 0;
    bool disabledMeanwhile = false;
    bool namedMeanwhile = false;
    HWND flowDlg = nullptr;
    AnswerDialogs({{"コマンド", [](HWND dlg) { Command(dlg, 1267); }},
                   {"フローの変更",
                    [&](HWND dlg) {
                        // Kept so that the answer to the flow page, which runs nested inside the
                        // next command, can check that this dialog is disabled meanwhile.
                        flowDlg = dlg;
                        Command(dlg, IDC_ITEMFLOW_SET);
                        EXPECT_TRUE(dlg->IsEnabled()) << "enabled again";
                        // The pointer to the command's flows is set only while the flow page runs;
                        // left set, it would point into a command that the cancel below drops.
                        EXPECT_EQ(StageDoc.m_lpItemFlows, nullptr);
                        Command(dlg, IDC_CMD_CANCEL);
                    }},
                   {"フローデータ", [&](HWND dlg) {
                        ASSERT_NE(StageDoc.m_lpFlowPage, nullptr);
                        flowsShown = StageDoc.m_lpFlowPage->m_vFlows.size();
                        namedMeanwhile = StageDoc.m_lpItemFlows != nullptr;
                        disabledMeanwhile = flowDlg && !flowDlg->IsEnabled();
                        Choose(dlg, IDC_FLOW_TIMING, 3);
                        Command(dlg, IDC_FLOW_OK);
                    }}});
    Click(effect, IDC_ITEM_CMD_INSERT);
    EXPECT_EQ(flowsShown, 1u) << "one default flow";
    EXPECT_TRUE(namedMeanwhile);
    EXPECT_TRUE(disabledMeanwhile);
    // The flow dialog was cancelled: the new command is dropped again, but
    // an existing one keeps the flows the page wrote back.
    EXPECT_TRUE(Effect()->m_Data.m_Effect.empty());

    cEdCommand cmd;
    cmd.m_nCategory = 1;
    cmd.m_nKind = 1;
    // The second parameter, 3, is the id and shows as C: position 0 of the id list is 全て削除, so A,
    // B and C follow at 1, 2 and 3.
    cmd.m_Param = {1, 3};
    Effect()->m_Data.m_Effect = {cmd};
    // The command was put into the work copy behind the list's back, so the rows are rebuilt
    // before row 0 can be selected for the edit.
    Effect()->CommandList().UpdateItems();
    Effect()->CommandList().SelectOnly(0, false);
    std::string idShown;
    bool idFixed = true;
    // Replaces the answer given for the insert above. idShown stays empty unless this runs, so the
    // check for C also proves that idFixed was read from the control.
    m_Answers["フローデータ"] = [&](HWND dlg) {
        HWND id = GetDlgItem(dlg, IDC_FLOW_ID);
        idShown = ItemText(id, id->GetCurSel());
        idFixed = !id->IsEnabled();
        Choose(dlg, IDC_FLOW_TIMING, 3);
        Command(dlg, IDC_FLOW_OK);
    };
    m_Answers["フローの変更"] = [&](HWND dlg) {
        EXPECT_EQ(U8(GetDlgItem(dlg, IDC_ITEMFLOW_ID)->GetItemText(GetDlgItem(dlg, IDC_ITEMFLOW_ID)->GetCurSel())),
                  "C");
        Command(dlg, IDC_ITEMFLOW_SET);
        // Cancel comes after the flow page's OK, which has already written the flows into the
        // command, so the timing of 3 remains.
        Command(dlg, IDC_CMD_CANCEL);
    };
    Click(effect, IDC_ITEM_CMD_EDIT);
    EXPECT_EQ(idShown, "C");
    EXPECT_TRUE(idFixed);
    ASSERT_EQ(Effect()->m_Data.m_Effect.size(), 1u);
    ASSERT_EQ(Effect()->m_Data.m_Effect[0].m_Flow.size(), 1u);
    EXPECT_EQ(Effect()->m_Data.m_Effect[0].m_Flow[0].m_nTiming, 3) << "written back by the flow page's OK";
}

} // namespace

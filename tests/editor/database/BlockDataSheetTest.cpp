// The block data window as its openers make it and as it writes back: the
// action's X, the entry combos by context, the inheritance groups,
// stepping, the write-back of each edit context, the condition paste
// refusal, and the hand-back to the stage editor window.
#include "tests/editor/database/BlockItemFixture.h"

#include "common/DibSurface.h"
#include "data/EdCond.h"
#include "editor/app/AppIdle.h"

#include <gtest/gtest.h>

namespace {

// These tests work the block data window through its controls and then look at what was stored. A
// test opens the window from a palette, a stage cell or the project options, takes its first page,
// types, chooses or clicks there, and ends it with OK or Cancel. The results are read from the
// globals CommonPalette, Stage, StageDoc and PrjOption, which the fixture fills, so most expected
// numbers come from its SetUp. A page pointer belongs to the window that was open when it was
// taken, so it is fetched again after each opening.
class BlockDataSheetTest : public cBlockItemTest {};

TEST_F(BlockDataSheetTest, ACommonEntryOpensOnItsStoredXAndAnotherActionPutsInItsDefault)
{
    cBlockDataSheet* sheet = OpenBlock(false, 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(U8(sheet->m_hSheet->GetText()), "ブロックデータ");
    EXPECT_EQ(m_lpWnd->m_lpCommonBlockPlt->m_lpBlockSheet, static_cast<cPropSheet*>(sheet));
    // The data window is modeless in code but modal in effect: the windows behind it are disabled
    // while it is open, and the end of this test checks that they are enabled again.
    EXPECT_FALSE(AnyOtherWindowEnabled());
    cDlg* page = Page(0);
    EXPECT_EQ(Text(page, IDC_ENTRY_NO), "No.2");
    EXPECT_EQ(Text(page, IDC_ENTRY_NAME), "バネ");
    EXPECT_EQ(Shows(page, IDC_BLOCK_ACTION), "ジャンプ X=高さ(hbl)");
    EXPECT_EQ(Text(page, IDC_BLOCK_X), "9") << "opening keeps the stored X";
    struct sCase {
        const char* name;
        int nAction;
        bool bEnabled;
        const char* szX;
        const char* szTooHigh; // X typed above the range shows as
    };
    // The rows run in order on one open page, so each starts from what the row before left. After
    // "jump" has had 9999 typed into X, "left" must still show 30, which proves that a new action
    // replaces the typed value by its own default.
    const sCase cases[] = {
        {"jump forbidden", 2, false, "0", nullptr},
        {"speed", 3, true, "200", "500"},
        {"jump", 1, true, "7", "20"},
        {"left", 4, true, "30", "200"},
        {"none", 0, false, "0", nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(page, IDC_BLOCK_ACTION, c.nAction);
        EXPECT_EQ(Enabled(page, IDC_BLOCK_X), c.bEnabled);
        EXPECT_EQ(Text(page, IDC_BLOCK_X), c.szX);
        // A null bound marks the actions whose X is disabled, where there is nothing to type.
        if (c.szTooHigh) {
            Type(page, IDC_BLOCK_X, "9999");
            // The limit is read from the control's value, not its text: 9999 typed under "speed"
            // must come out as 500. The cast also checks that the edit is the 32-bit kind, since
            // another type would give null.
            auto* x = dynamic_cast<cCtrlEditVal<int32_t>*>(FindCtrl(page, IDC_BLOCK_X));
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(std::to_string(x->GetValue()), c.szTooHigh);
        }
    }
    // The loop ended on "none" with X 0, so an action with a value is chosen again; OK then has
    // the pair 3 and 200 to write.
    Choose(page, IDC_BLOCK_ACTION, 3);
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Block[2].m_nAction, 3);
    EXPECT_EQ(CommonPalette.m_Block[2].m_nActionValue, 200);
    EXPECT_EQ(StageDoc.m_bCommonModified, 1);
    EXPECT_EQ(OpenBlockSheet(), nullptr);
    EXPECT_EQ(m_lpWnd->m_lpCommonBlockPlt->m_lpBlockSheet, nullptr);
    EXPECT_TRUE(AnyOtherWindowEnabled());
}

TEST_F(BlockDataSheetTest, TheCombosOfSourcesAndItemsFollowTheEditContext)
{
    struct sCase {
        const char* name;
        bool bStage;
        int nSources;
        bool bSourceEnabled;
        int nItemPalettes;
    };
    // Position 0 of the source combo means no source, so a common entry has that single choice and
    // the combo is disabled. A stage entry can also name the common palette, and its item combo
    // gets one palette more.
    const sCase cases[] = {
        {"common entry", false, 1, false, 2},
        {"stage entry", true, 2, true, 3},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBlock(c.bStage, 1);
        cDlg* page = Page(0);
        EXPECT_EQ(Item(page, IDC_ENTRY_SRC_KIND)->GetItemCount(), c.nSources);
        EXPECT_EQ(Enabled(page, IDC_ENTRY_SRC_KIND), c.bSourceEnabled);
        EXPECT_EQ(Item(page, IDC_BLOCK_DROP_KIND)->GetItemCount(), c.nItemPalettes);
        EXPECT_EQ(ItemText(Item(page, IDC_BLOCK_DROP_KIND), 1), "コモンパレット");
        // These eleven boxes are the inheritance flags. The fixture sets all of them on stage
        // entry 1, while a common entry has no source and so shows them clear and disabled.
        for (int box = 1024; box <= 1034; ++box) {
            EXPECT_EQ(Selected(page, box), c.bStage ? 1 : 0) << box;
            EXPECT_EQ(Enabled(page, box), c.bStage) << box;
        }
        if (!c.bStage) {
            EXPECT_TRUE(Enabled(page, IDC_ENTRY_NAME));
            EXPECT_TRUE(Enabled(page, IDC_BLOCK_TYPE));
        } else {
            EXPECT_EQ(Shows(page, IDC_ENTRY_SRC_ENTRY), "002 バネ");
            EXPECT_FALSE(Enabled(page, IDC_ENTRY_NAME)) << "the name is inherited";
        }
        // The window must be closed before the next row opens one in the other context.
        SheetButton(IDCANCEL);
    }
}

TEST_F(BlockDataSheetTest, SteppingWrapsAndOkWritesEveryVisitedEntryCancelNone)
{
    // A full copy, so that the comparison after Cancel covers each field of each entry and not
    // just the two names typed.
    const cVector<cEdBlock> before = CommonPalette.m_Block;
    OpenBlock(false, 3);
    cDlg* page = Page(0);
    Type(page, IDC_ENTRY_NAME, "トゲトゲ");
    Click(page, IDC_ENTRY_NEXT);
    EXPECT_EQ(Text(page, IDC_ENTRY_NO), "No.1") << "after the last comes entry 1, never 0";
    Type(page, IDC_ENTRY_NAME, "石");
    Click(page, IDC_ENTRY_PREV);
    EXPECT_EQ(Text(page, IDC_ENTRY_NO), "No.3");
    EXPECT_EQ(Text(page, IDC_ENTRY_NAME), "トゲトゲ");
    // From entry 3 back to 2, the jumping block. Loading an entry sets the action combo too, and
    // if that ran the path of a choice by hand, X would become the default 7 instead of the stored
    // 9.
    Click(page, IDC_ENTRY_PREV);
    EXPECT_EQ(Text(page, IDC_BLOCK_X), "9") << "stepping keeps the stored X";
    SheetButton(IDCANCEL);
    EXPECT_TRUE(CommonPalette.m_Block == before);

    // The same edits again, now closed with OK. Entry 3 is no longer the one shown at that moment,
    // so its name is only stored if the window kept the edits of entries it had left.
    OpenBlock(false, 3);
    Type(Page(0), IDC_ENTRY_NAME, "トゲトゲ");
    Click(Page(0), IDC_ENTRY_NEXT);
    Type(Page(0), IDC_ENTRY_NAME, "石");
    SheetButton(IDOK);
    EXPECT_EQ(U8(CommonPalette.m_Block[3].m_strName), "トゲトゲ");
    EXPECT_EQ(U8(CommonPalette.m_Block[1].m_strName), "石");
}

TEST_F(BlockDataSheetTest, ACommonEntryAppliedReachesTheStageEntriesAndCellsInheritingFromIt)
{
    // This builds a chain of two links: the cell inherits from stage entry 1 (kind 2, index 1),
    // which inherits from common entry 2 (kind 1, index 2). The copy brings the entry's flags, all
    // set, and the old name, so the new name must travel both links to reach the cell.
    Stage.m_Block[Stage.CellIndex(3, 3)] = Stage.m_PltBlock[1];
    Stage.m_Block[Stage.CellIndex(3, 3)].m_nInheritKind = 2;
    Stage.m_Block[Stage.CellIndex(3, 3)].m_nInheritIndex = 1;
    OpenBlock(false, 2);
    Type(Page(0), IDC_ENTRY_NAME, "大バネ");
    SheetButton(IDOK);
    EXPECT_EQ(U8(Stage.m_PltBlock[1].m_strName), "大バネ");
    EXPECT_EQ(U8(Stage.m_Block[Stage.CellIndex(3, 3)].m_strName), "大バネ");
}

TEST_F(BlockDataSheetTest, AnInheritanceBoxTakesItsGroupFromTheSourceAndNoSourceClearsEveryFlag)
{
    // The source stays but the flags are cleared, and the entry gets a graphic of its own. Cell 40
    // differs from the source's 2, so the change on ticking the box can be seen.
    Stage.m_PltBlock[1].m_bbInherit.Fill(0);
    Stage.m_PltBlock[1].m_nGraphic = 40;
    Stage.m_PltBlock[1].m_nGraphicSource = 1;
    Stage.m_PltBlock[1].m_nFrames = 5;
    OpenBlock(true, 1);
    cDlg* page = Page(0);
    EXPECT_EQ(Text(page, IDC_ENTRY_CELL), "40");
    // This box governs the graphic group: kind, cell, cell list and frame are filled from the
    // source together and locked together.
    Click(page, 1026);
    EXPECT_EQ(Text(page, IDC_ENTRY_CELL), "2") << "the source's cell";
    EXPECT_EQ(Shows(page, IDC_ENTRY_GRAPHIC_KIND), "ブロック");
    for (int id : {IDC_ENTRY_GRAPHIC_KIND, IDC_ENTRY_CELL, IDC_ENTRY_CELL_LIST, IDC_ENTRY_FRAME})
        EXPECT_FALSE(Enabled(page, id)) << id;
    Click(page, 1026);
    EXPECT_TRUE(Enabled(page, IDC_ENTRY_CELL));
    EXPECT_EQ(Text(page, IDC_ENTRY_CELL), "2") << "unchecking keeps the copied values";
    // One box is ticked again first; with all of them already clear, removing the source would
    // have no flag to reset.
    Click(page, 1030);
    Choose(page, IDC_ENTRY_SRC_KIND, 0);
    for (int box = 1024; box <= 1034; ++box) {
        EXPECT_EQ(Selected(page, box), 0) << box;
        EXPECT_FALSE(Enabled(page, box)) << box;
    }
    EXPECT_FALSE(Enabled(page, IDC_ENTRY_SRC_ENTRY));
    EXPECT_TRUE(Enabled(page, IDC_BLOCK_TYPE));
    SheetButton(IDOK);
    for (int flag = 0; flag < cEdBlock::kInheritGroups; ++flag)
        EXPECT_EQ(Stage.m_PltBlock[1].m_bbInherit[size_t(flag)], 0) << flag;
    EXPECT_EQ(Stage.m_PltBlock[1].m_nInheritKind, 0);
    EXPECT_EQ(StageDoc.m_bModified, 1);
}

TEST_F(BlockDataSheetTest, GraphicKindAndMarkModeSetTheRangesAndTheChoosers)
{
    // Five dedicated bitmaps give the indexes 0 to 4, so the stored cell 100 must drop to 4 once
    // kind 4 is chosen below.
    Database.m_BmpCharaExc.resize(5);
    CommonPalette.m_Block[1].m_nGraphic = 100;
    OpenBlock(false, 1);
    cDlg* page = Page(0);
    EXPECT_FALSE(Enabled(page, IDC_ENTRY_FRAME)) << "a block has no frames";
    Choose(page, IDC_ENTRY_GRAPHIC_KIND, 4);
    EXPECT_TRUE(Enabled(page, IDC_ENTRY_FRAME));
    EXPECT_FALSE(Enabled(page, IDC_ENTRY_CELL_LIST));
    EXPECT_EQ(Text(page, IDC_ENTRY_CELL), "4") << "the last dedicated bitmap";
    // The frame limit depends on the graphic kind: 300 is held to 239 under kind 4, and going to
    // kind 1 then lowers that 239 to 39.
    Type(page, IDC_ENTRY_FRAME, "300");
    auto* frame = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(page, IDC_ENTRY_FRAME));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetValue(), 239);
    Choose(page, IDC_ENTRY_GRAPHIC_KIND, 1);
    EXPECT_EQ(Text(page, IDC_ENTRY_FRAME), "39");
    EXPECT_TRUE(Enabled(page, IDC_ENTRY_CELL_LIST));
    EXPECT_FALSE(Enabled(page, IDC_ENTRY_MARK));
    Choose(page, IDC_ENTRY_MARK_KIND, 2);
    EXPECT_TRUE(Enabled(page, IDC_ENTRY_MARK));
    EXPECT_TRUE(Enabled(page, IDC_ENTRY_MARK_LIST));
    Choose(page, IDC_ENTRY_MARK_KIND, 0);
    EXPECT_FALSE(Enabled(page, IDC_ENTRY_MARK_LIST));
}

TEST_F(BlockDataSheetTest, AStageCellIsEditedWithAnUndoStepAndWithoutStepping)
{
    OpenWindow();
    cEdBlock& cell = Stage.m_Block[Stage.CellIndex(2, 2)];
    // The cell starts as a copy of common entry 1, which is why the undo at the end must bring
    // back "レンガ".
    cell = CommonPalette.m_Block[1];
    // EditCell is given no coordinates; it works on the cell the mouse track points at and on the
    // current edit layer, so both are set first.
    MouseTrack.m_lpCur->nX = 2;
    MouseTrack.m_lpCur->nY = 2;
    StageDoc.SetEditLayer(0);
    m_lpWnd->EditCell();
    ASSERT_NE(OpenBlockSheet(), nullptr);
    EXPECT_EQ(StageDoc.m_nEditContext, 0);
    cDlg* page = Page(0);
    for (int id : {IDC_ENTRY_NO, IDC_ENTRY_PREV, IDC_ENTRY_NEXT})
        EXPECT_FALSE(Shown(page, id)) << id;
    // One source more than a stage palette entry has, because a cell can inherit from the stage
    // palette as well as from the common one.
    EXPECT_EQ(Item(page, IDC_ENTRY_SRC_KIND)->GetItemCount(), 3);
    Type(page, IDC_ENTRY_NAME, "割れレンガ");
    SheetButton(IDOK);
    EXPECT_EQ(U8(Stage.m_Block[Stage.CellIndex(2, 2)].m_strName), "割れレンガ");
    EXPECT_EQ(StageDoc.m_bModified, 1);
    EXPECT_EQ(StageDoc.NewestStepCells(0), 1) << "the step keeps the one cell written";
    // The argument is a layer: the step holds the block layer's cell and nothing of layer 1.
    EXPECT_EQ(StageDoc.NewestStepCells(1), 0);
    Command(ID_UNDO);
    EXPECT_EQ(U8(Stage.m_Block[Stage.CellIndex(2, 2)].m_strName), "レンガ");
}

TEST_F(BlockDataSheetTest, ACellHoldingOnlyAnItemOpensTheItemWindowAndTheLayerComesBack)
{
    OpenWindow();
    // Only the item layer is filled here. With the block layer selected, EditCell finds no block
    // at this cell and turns to the item, switching the edit layer to 2 while the window is open.
    Stage.m_Item[Stage.CellIndex(4, 1)] = CommonPalette.m_Item[1];
    MouseTrack.m_lpCur->nX = 4;
    MouseTrack.m_lpCur->nY = 1;
    StageDoc.SetEditLayer(0);
    m_lpWnd->EditCell();
    ASSERT_NE(OpenItemSheet(), nullptr);
    EXPECT_EQ(OpenBlockSheet(), nullptr);
    EXPECT_EQ(U8(OpenItemSheet()->m_hSheet->GetText()), "アイテムデータ");
    EXPECT_EQ(StageDoc.m_nEditLayer, 2);
    EXPECT_EQ(Text(Page(0), IDC_ENTRY_NAME), "コイン");
    Type(Page(0), IDC_ENTRY_NAME, "金貨");
    SheetButton(IDOK);
    EXPECT_EQ(StageDoc.m_nEditLayer, 0) << "the layer comes back";
    EXPECT_EQ(StageDoc.NewestStepCells(2), 1) << "the step keeps the one cell written";
    // The edit layer is 0 again by now, yet the undo must restore the item on layer 2, so the step
    // has to carry its own layer.
    Command(ID_UNDO);
    EXPECT_EQ(U8(Stage.m_Item[Stage.CellIndex(4, 1)].m_strName), "コイン");
}

TEST_F(BlockDataSheetTest, TheProjectDefaultsOpenFromTheOptionsWithoutStepping)
{
    OpenWindow();
    Command(ID_PRJ_OPTION);
    cPrjOptionSheet* options = m_lpWnd->m_lpPrjOptionSheet;
    ASSERT_NE(options, nullptr);
    // The options sheet stays open below the entry window, so this page pointer serves both rows.
    cDlg* general = options->m_vPages[0];
    struct sCase {
        const char* name;
        int nButton;
        const char* szCaption;
    };
    const sCase cases[] = {
        {"block", IDC_PRJ_DEF_BLOCK, "ブロックデータ"},
        {"item", IDC_PRJ_DEF_ITEM, "アイテムデータ"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Enabled(general, c.nButton));
        Click(general, c.nButton);
        // Sheet() returns whichever of the two data windows is open, which lets one loop check
        // block and item.
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_EQ(U8(Sheet()->m_hSheet->GetText()), c.szCaption);
        EXPECT_EQ(StageDoc.m_nEditContext, 3);
        EXPECT_FALSE(Shown(Page(0), IDC_ENTRY_PREV));
        EXPECT_FALSE(Shown(Page(0), IDC_ENTRY_NO));
        EXPECT_FALSE(Enabled(Page(0), IDC_ENTRY_SRC_KIND));
        Type(Page(0), IDC_ENTRY_NAME, "ひな形");
        SheetButton(IDOK);
    }
    EXPECT_EQ(U8(PrjOption.m_DefBlock.m_strName), "ひな形");
    EXPECT_EQ(U8(PrjOption.m_DefItem.m_strName), "ひな形");
    // The defaults belong to the project options, so neither the common palette nor the stage may
    // be marked as modified.
    EXPECT_EQ(StageDoc.m_bCommonModified, 0);
    EXPECT_EQ(StageDoc.m_bModified, 0);
}

TEST_F(BlockDataSheetTest, ADistanceConditionIsNeverPastedOtherConditionsAre)
{
    cEdCond variable;
    variable.m_nType = 2;
    cEdCond distance;
    distance.m_nType = kCondKindDistance;
    // The clip mixes an allowed condition with a distance one. The paste is refused as a whole:
    // the variable condition is not let in alone, and the list keeps just its append row.
    StageDoc.m_vCondClip = {variable, distance};
    OpenBlock(false, 1);
    cDlg* page = Page(0);
    auto& list = static_cast<cBlockPage*>(page)->CondList();
    list.SelectOnly(0, false);
    // The paste command names no list, so the focus is put on the condition list before each
    // paste.
    SysWnd().SetFocus(Item(page, IDC_ENTRY_CONDS));
    Command(page->m_hWnd, ID_ENTRY_PASTE_MENU, 0);
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], "「距離条件」の貼り付けはできません！");
    EXPECT_EQ(Item(page, IDC_ENTRY_CONDS)->GetItemCount(), 1) << "only the append row";
    EXPECT_FALSE(Sheet()->IsApplyEnabled()) << "nothing changed";

    // The window is already open, so the open list's own clip is replaced. Without a distance
    // condition the paste adds one row to the append row, making 2, and shows no further message
    // box.
    list.m_Clip = {variable};
    SysWnd().SetFocus(Item(page, IDC_ENTRY_CONDS));
    Command(page->m_hWnd, ID_ENTRY_PASTE_MENU, 0);
    EXPECT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(Item(page, IDC_ENTRY_CONDS)->GetItemCount(), 2);
    SheetButton(IDOK);
    // The append row is only a row of the list and is not written back as a condition.
    ASSERT_EQ(CommonPalette.m_Block[1].m_Cond.size(), 1u);
    EXPECT_EQ(CommonPalette.m_Block[1].m_Cond[0].m_nType, 2);
}

TEST_F(BlockDataSheetTest, TheChooserOffersNoDistanceToABlock)
{
    OpenBlock(false, 1);
    cDlg* page = Page(0);
    // Both start at values that fail the checks below, so the test cannot pass if the chooser
    // never opens.
    bool distance = true;
    int buttons = 0;
    // The chooser is modal and runs inside the Click below, so its answer has to be registered
    // first. It counts the seven kind buttons, notes whether the distance button is enabled, and
    // closes without choosing.
    AnswerDialogs({{"条件", [&](HWND dlg) {
                        for (int id = 1267; id <= 1273; ++id)
                            buttons += GetDlgItem(dlg, id) ? 1 : 0;
                        distance = GetDlgItem(dlg, 1273)->IsEnabled();
                        SendMessage(dlg, WM_CLOSE, 0, 0);
                    }}});
    Click(page, IDC_ENTRY_COND_INSERT);
    EXPECT_EQ(buttons, 7);
    EXPECT_FALSE(distance) << "a block has no character to measure from";
    EXPECT_EQ(Item(page, IDC_ENTRY_CONDS)->GetItemCount(), 1) << "the closed chooser drops the new condition";
}

TEST_F(BlockDataSheetTest, AnItemPastItsPaletteShowsNoSelectionAndIsKept)
{
    // The common palette holds items 1 to 3, so item 50 has no row to select. The combo shows -1,
    // and that must not be written back over the 50.
    CommonPalette.m_Block[1].m_nDropKind = 1;
    CommonPalette.m_Block[1].m_nDropItem = 50;
    CommonPalette.m_Block[1].m_nAction = 9; // outside the table
    CommonPalette.m_Block[1].m_nActionValue = 12;
    OpenBlock(false, 1);
    cDlg* page = Page(0);
    EXPECT_EQ(Selected(page, IDC_BLOCK_DROP_ITEM), -1);
    EXPECT_EQ(Item(page, IDC_BLOCK_DROP_ITEM)->GetItemCount(), 3);
    EXPECT_EQ(Text(page, IDC_BLOCK_X), "12") << "an unknown action leaves X as it is";
    // An edit to another field makes OK write the entry, so the checks below show that the item
    // and X survive a real write.
    Type(page, IDC_ENTRY_NAME, "石");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Block[1].m_nDropItem, 50);
    EXPECT_EQ(CommonPalette.m_Block[1].m_nActionValue, 12);
}

// An empty entry (cell 0, below the cell edit's range) opened and closed
// with OK without an edit stays as it was, block and item alike, from a
// palette and as the project default; what the author types is held to the
// range.
TEST_F(BlockDataSheetTest, AnEmptyEntryClosedWithOkStaysEmpty)
{
    CommonPalette.m_Block.push_back(cEdBlock());
    CommonPalette.m_Item.push_back(cEdItem());
    // The palettes hold slot 0 and three entries, so the pushed ones get index 4.
    const int block = int(CommonPalette.m_Block.size()) - 1;
    const int item = int(CommonPalette.m_Item.size()) - 1;
    ASSERT_EQ(CommonPalette.m_Block[size_t(block)].m_nGraphic, 0);
    const cVector<cEdBlock> blocks = CommonPalette.m_Block;
    const cVector<cEdItem> items = CommonPalette.m_Item;
    OpenBlock(false, block);
    // The page shows 1 for a stored 0. OK must therefore not take the shown value as an edit, or
    // the empty entry would turn into cell 1.
    EXPECT_EQ(Text(Page(0), IDC_ENTRY_CELL), "1") << "shown within the range";
    SheetButton(IDOK);
    EXPECT_TRUE(CommonPalette.m_Block == blocks) << CommonPalette.m_Block[size_t(block)].m_nGraphic;
    OpenItem(false, item);
    SheetButton(IDOK);
    EXPECT_TRUE(CommonPalette.m_Item == items) << CommonPalette.m_Item[size_t(item)].m_nGraphic;

    PrjOption.m_DefBlock = cEdBlock();
    Command(ID_PRJ_OPTION);
    ASSERT_NE(m_lpWnd->m_lpPrjOptionSheet, nullptr);
    Click(m_lpWnd->m_lpPrjOptionSheet->m_vPages[0], IDC_PRJ_DEF_BLOCK);
    ASSERT_NE(Sheet(), nullptr);
    SheetButton(IDOK);
    EXPECT_EQ(PrjOption.m_DefBlock.m_nGraphic, 0);

    // Typed, the value is the author's and keeps to the range.
    OpenBlock(false, block);
    // The same 0, but typed: now it counts as an edit and is raised to 1, the lowest cell.
    Type(Page(0), IDC_ENTRY_CELL, "0");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Block[size_t(block)].m_nGraphic, 1);
    OpenBlock(false, block);
    Type(Page(0), IDC_ENTRY_CELL, "5");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Block[size_t(block)].m_nGraphic, 5);
}

// The idle pass draws the current page of the entry window a palette
// window has open: a preview wiped behind the page's back shows the entry
// again after one pass.
TEST_F(BlockDataSheetTest, TheIdlePassDrawsTheOpenWindowsPage)
{
    OpenBlock(false, 2);
    HWND preview = Item(Page(0), IDC_ENTRY_PREVIEW);
    const std::vector<uint32_t> drawn = preview->ClientPixels();
    // Without this check two empty pictures would compare equal and the test would prove nothing.
    ASSERT_FALSE(drawn.empty());
    cDibSurface wipe;
    ASSERT_TRUE(wipe.Create(preview->ClientPixelsWidth(), preview->ClientPixelsHeight(), 32, 0));
    wipe.Clear(0x123456);
    preview->PutSurface(0, 0, wipe.View());
    // Makes sure the wipe really changed the preview, so that the match after Idle comes from a
    // new drawing.
    ASSERT_NE(preview->ClientPixels(), drawn);
    AppIdle.Idle();
    EXPECT_EQ(preview->ClientPixels(), drawn);
    SheetButton(IDCANCEL);
}

} // namespace

// The enabling rules and stored values of the basic, graphic and status
// pages: inheritance boxes and sources, the operation's groups, ranges that
// follow other controls, and the previews.
#include "tests/editor/flow/CharaSheetFixture.h"

#include "data/DataGlobals.h"
#include "data/LabelTables.h"
#include "editor/app/CellDraw.h"

#include <gtest/gtest.h>

namespace {

class CharaPagesTest : public cCharaSheetTest {
protected:
    // The stage palette's entry 1 (a copy of common entry 2 that inherits
    // every group) opened on page `page`.
    cDlg* OpenInheriting(int page)
    {
        OpenFromPalette(true, 1);
        ShowTab(page);
        return Page(page);
    }
};

// --- The basic page -----------------------------------------------------------------

TEST_F(CharaPagesTest, NoSourceClearsEveryInheritanceFlagAndDisablesTheBoxes)
{
    cDlg* basic = OpenInheriting(0);
    for (int id = 1024; id <= 1032; ++id)
        ASSERT_EQ(Selected(basic, id), 1) << id;
    EXPECT_FALSE(Enabled(basic, IDC_CHARA_NAME)) << "an inherited group is disabled";
    Choose(basic, IDC_CHARA_SRC_KIND, 0);
    for (int id = 1024; id <= 1032; ++id) {
        EXPECT_EQ(Selected(basic, id), 0) << id;
        EXPECT_FALSE(Enabled(basic, id)) << id;
    }
    EXPECT_FALSE(Enabled(basic, IDC_CHARA_SRC_ENTRY));
    EXPECT_TRUE(Enabled(basic, IDC_CHARA_NAME));
    SheetButton(IDOK);
    const cEdChara& e = Stage.m_PltChara[1];
    EXPECT_EQ(e.m_nInheritKind, 0);
    for (size_t k = 0; k < e.m_bbInherit.size(); ++k)
        EXPECT_EQ(e.m_bbInherit[k], 0) << "flag " << k << ", of whatever page";
}

TEST_F(CharaPagesTest, ChoosingASourceEntryCopiesTheCheckedGroupsAtOnce)
{
    cDlg* basic = OpenInheriting(0);
    Choose(basic, IDC_CHARA_SRC_ENTRY, 2); // common entry 3
    EXPECT_EQ(Text(basic, IDC_CHARA_NAME), "コウモリ");
    SheetButton(IDOK);
    EXPECT_EQ(Stage.m_PltChara[1].m_nInheritIndex, 3);
    EXPECT_EQ(Stage.m_PltChara[1].m_nGraphic, 3) << "the graphic page's groups came along";
}

TEST_F(CharaPagesTest, APlayerHasNoAppearanceConditionsNorClones)
{
    OpenFromPalette(false, 2);
    cDlg* basic = Page(0);
    const int computerOnly[] = {IDC_CHARA_CONDS, IDC_CHARA_COND_INSERT, IDC_CHARA_COND_JUDGE, IDC_CHARA_COND_LATCH,
                                IDC_CHARA_CLONES};
    for (int id : computerOnly)
        EXPECT_TRUE(Enabled(basic, id)) << id;
    Choose(basic, IDC_CHARA_CONTROL, 0);
    for (int id : computerOnly)
        EXPECT_FALSE(Enabled(basic, id)) << id;
    Choose(basic, IDC_CHARA_CONTROL, 1);
    EXPECT_TRUE(Enabled(basic, IDC_CHARA_CLONES));
}

TEST_F(CharaPagesTest, ARecordWithoutAFlowGetsOneWhenOpened)
{
    CommonPalette.m_Chara[3].m_Flow.clear();
    OpenFromPalette(false, 3);
    EXPECT_EQ(CommonPalette.m_Chara[3].m_Flow.size(), 1u) << "in the record, before any apply";
}

TEST_F(CharaPagesTest, ThePreviewTurnsWithTheFacingBoxBeforeApply)
{
    // The first character sheet's two slots (as drawn facing right, and
    // mirrored for facing left) in two colours.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(GraphicSheets[kSheetChara + i].Create(640, 480, 24, 0));
        GraphicSheets[kSheetChara + i].Clear(i ? 0xFF0000 : 0x0000FF);
    }
    ForgetReadySheets();
    OpenFromPalette(false, 2);
    cDlg* basic = Page(0);
    auto* view = dynamic_cast<cCtrlBitmap*>(FindCtrl(basic, IDC_CHARA_PREVIEW));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_Back.GetPixel(16, 16), 0xFF0000u) << "facing left";
    Click(basic, IDC_CHARA_FACE_RIGHT);
    EXPECT_EQ(view->m_Back.GetPixel(16, 16), 0x0000FFu) << "the box as shown, before it is stored";
    EXPECT_EQ(CommonPalette.m_Chara[2].m_bFaceRight, 0);
    for (int i = 0; i < 2; ++i)
        GraphicSheets[kSheetChara + i].Release();
    ForgetReadySheets();
}

// --- The graphic page ------------------------------------------------------------------

TEST_F(CharaPagesTest, TheSheetDecidesTheCellAndOffsetRanges)
{
    Database.m_BmpCharaExc.resize(6); // dedicated bitmaps 1 .. 5
    struct sCase {
        const char* name;
        int nSheet;
        bool bOffset, bChooser;
        const char* lpCell;   // shown after typing 200
        const char* lpOffset; // shown after typing 500 (an enabled offset)
    };
    const sCase cases[] = {
        {"ブロック", 0, false, true, "119", nullptr},
        {"キャラ", 1, true, true, "119", "19"},
        {"ショット", 3, false, true, "119", nullptr},
        {"専用bmp", 4, true, false, "5", "239"},
    };
    OpenFromPalette(false, 2);
    ShowTab(1);
    cDlg* graphic = Page(1);
    Type(graphic, IDC_CHARA_CELL_OFFSET, "7");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(graphic, IDC_CHARA_SHEET, c.nSheet);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_CELL_OFFSET), c.bOffset);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_CELL_LIST), c.bChooser);
        Type(graphic, IDC_CHARA_CELL, "200");
        EXPECT_EQ(Text(graphic, IDC_CHARA_CELL), c.lpCell);
        if (c.lpOffset) {
            Type(graphic, IDC_CHARA_CELL_OFFSET, "500");
            EXPECT_EQ(Text(graphic, IDC_CHARA_CELL_OFFSET), c.lpOffset);
            Type(graphic, IDC_CHARA_CELL_OFFSET, "7");
        } else {
            EXPECT_EQ(Text(graphic, IDC_CHARA_CELL_OFFSET), "7") << "a disabled offset keeps its value";
        }
    }
    Choose(graphic, IDC_CHARA_SHEET, 0);
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nGraphicSource, 0);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nGraphicOffset, 7);
}

TEST_F(CharaPagesTest, WithoutDedicatedBitmapsTheCellKeepsItsRangeAndValue)
{
    Database.m_BmpCharaExc.resize(1); // only the empty record 0
    OpenFromPalette(false, 2);
    ShowTab(1);
    cDlg* graphic = Page(1);
    Choose(graphic, IDC_CHARA_SHEET, 4);
    EXPECT_EQ(Text(graphic, IDC_CHARA_CELL), "2");
    Type(graphic, IDC_CHARA_CELL, "50");
    EXPECT_EQ(Text(graphic, IDC_CHARA_CELL), "50");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nGraphic, 50);
}

TEST_F(CharaPagesTest, TheMarkCellFollowsTheMarkMode)
{
    OpenFromPalette(false, 2);
    ShowTab(1);
    cDlg* graphic = Page(1);
    for (int mode : {0, 1, 2, 0}) {
        SCOPED_TRACE(mode);
        Choose(graphic, IDC_CHARA_MARK_KIND, mode);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_MARK), mode != 0);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_MARK_LIST), mode != 0);
    }
}

TEST_F(CharaPagesTest, SightIsThePlayersAndTheBlockTheComputers)
{
    struct sCase {
        int nEntry;
        int nSight;
        bool bSight, bRange, bBlock;
    };
    const sCase cases[] = {
        {2, 1, false, false, true}, // a computer character
        {1, 0, true, false, false}, // the player, "画面内全て"
        {1, 2, true, true, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nEntry * 10 + c.nSight);
        CommonPalette.m_Chara[size_t(c.nEntry)].m_nSightKind = static_cast<int8_t>(c.nSight);
        OpenFromPalette(false, c.nEntry);
        ShowTab(1);
        cDlg* graphic = Page(1);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_SIGHT), c.bSight);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_SIGHT_RANGE), c.bRange);
        EXPECT_EQ(Enabled(graphic, IDC_CHARA_BLOCK), c.bBlock);
        SheetButton(IDCANCEL);
    }
}

TEST_F(CharaPagesTest, GiantScaleStoresTheRowPlusOne)
{
    for (int row : {0, 3}) {
        OpenFromPalette(false, 2);
        ShowTab(1);
        Choose(Page(1), IDC_CHARA_GIANT, row);
        SheetButton(IDOK);
        EXPECT_EQ(CommonPalette.m_Chara[2].m_nGiant, row + 1) << U8(g_strGiant[row]);
    }
}

TEST_F(CharaPagesTest, TheBoxesOfTheOtherPagesNeedASource)
{
    struct sCase {
        bool bStage; // the stage entry inherits from the common palette
        int nPage, nFirst, nCount;
    };
    const sCase cases[] = {{false, 1, 1024, 12}, {true, 1, 1024, 12}, {false, 2, 1024, 12}, {true, 2, 1024, 12}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPage) + (c.bStage ? " stage" : " common"));
        OpenFromPalette(c.bStage, c.bStage ? 1 : 2);
        ShowTab(c.nPage);
        cDlg* page = Page(c.nPage);
        for (int id = c.nFirst; id < c.nFirst + c.nCount; ++id)
            EXPECT_EQ(Enabled(page, id), c.bStage) << id;
        EXPECT_EQ(Enabled(page, 11036), c.bStage);
        if (c.nPage == 1) {
            EXPECT_EQ(Enabled(page, 1041), c.bStage);
        }
        SheetButton(IDCANCEL);
    }
}

TEST_F(CharaPagesTest, TheChoosersWriteTheClickedCellIntoTheirEdits)
{
    struct sCase {
        const char* name;
        int nButton, nEdit;
        int nSheet; // the chooser's sheet
    };
    const sCase cases[] = {
        {"graphic", IDC_CHARA_CELL_LIST, IDC_CHARA_CELL, 1},
        {"mark", IDC_CHARA_MARK_LIST, IDC_CHARA_MARK, 4},
    };
    CommonPalette.m_Chara[2].m_nMarkKind = 1;
    OpenFromPalette(false, 2);
    ShowTab(1);
    cDlg* graphic = Page(1);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        int sheet = -1;
        m_Platform.SetModalRunner([&](HWND dlg) {
            sheet = StageDoc.m_nCellSheetKind;
            // Column 1, row 0: cell 15.
            SendMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, intptr_t(33 | (1 << 16)));
            return 0;
        });
        Click(graphic, c.nButton);
        m_Platform.SetModalRunner(nullptr);
        EXPECT_EQ(sheet, c.nSheet);
        EXPECT_EQ(Text(graphic, c.nEdit), "15");
    }
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nGraphic, 15);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nMark, 15);
}

// --- The status page ----------------------------------------------------------------------

TEST_F(CharaPagesTest, HitPointsNeverGoBelowOne)
{
    OpenFromPalette(false, 2);
    ShowTab(2);
    Type(Page(2), IDC_CHARA_HP, "0");
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nHP, 1);
}

TEST_F(CharaPagesTest, TheWholeRangeLeavesNoGroupToWaitFor)
{
    CommonPalette.m_Chara[2].m_bHasGroup = 1;
    OpenFromPalette(false, 2);
    ShowTab(2);
    cDlg* status = Page(2);
    EXPECT_TRUE(Enabled(status, IDC_CHARA_GROUP));
    Choose(status, IDC_CHARA_ACT_RANGE, 3);
    EXPECT_EQ(Selected(status, IDC_CHARA_HAS_GROUP), 0);
    EXPECT_FALSE(Enabled(status, IDC_CHARA_HAS_GROUP));
    EXPECT_FALSE(Enabled(status, IDC_CHARA_GROUP));
    Choose(status, IDC_CHARA_ACT_RANGE, 0);
    EXPECT_TRUE(Enabled(status, IDC_CHARA_HAS_GROUP));
    EXPECT_FALSE(Enabled(status, IDC_CHARA_GROUP)) << "the number follows the flag";
    Click(status, IDC_CHARA_HAS_GROUP);
    EXPECT_TRUE(Enabled(status, IDC_CHARA_GROUP));
}

TEST_F(CharaPagesTest, ThePlayerNeitherWaitsNorScores)
{
    OpenFromPalette(false, 1);
    ShowTab(2);
    cDlg* status = Page(2);
    for (int id : {IDC_CHARA_ACT_RANGE, IDC_CHARA_ACT_JUDGE, IDC_CHARA_HAS_GROUP, IDC_CHARA_GROUP, IDC_CHARA_SCORE,
                   IDC_CHARA_CARRY_ITEM})
        EXPECT_FALSE(Enabled(status, id)) << id;
    EXPECT_TRUE(Enabled(status, IDC_CHARA_HP));
}

TEST_F(CharaPagesTest, TheBodyAttackEffectsStartWithNone)
{
    Database.m_Effect.resize(3);
    Database.m_Effect[1].m_strName = SJ("火花");
    OpenFromPalette(false, 2);
    ShowTab(2);
    HWND combo = Item(Page(2), IDC_CHARA_BODY_EFFECT);
    ASSERT_EQ(combo->GetItemCount(), 3);
    EXPECT_EQ(U8(combo->GetItemText(0)), "なし");
    EXPECT_EQ(U8(combo->GetItemText(1)), "01 火花");
}

TEST_F(CharaPagesTest, StoredValuesOutsideTheirListsAndPalettesAreKeptOrDropped)
{
    // An anime set past the table shows no item and is kept.
    CommonPalette.m_Chara[2].m_nAnimeSet = 50;
    OpenFromPalette(false, 2);
    ShowTab(1);
    EXPECT_EQ(Selected(Page(1), IDC_CHARA_ANIME_SET), -1);
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nAnimeSet, 50);
    // A source past the common palette is dropped, and nothing is copied
    // from an entry the list would pick instead.
    Stage.m_PltChara[1].m_nInheritIndex = 99;
    Stage.m_PltChara[1].m_strName = SJ("はぐれ");
    OpenFromPalette(true, 1);
    EXPECT_EQ(Text(Page(0), IDC_CHARA_NAME), "はぐれ");
    SheetButton(IDOK);
    EXPECT_EQ(Stage.m_PltChara[1].m_nInheritKind, 0);
    EXPECT_EQ(U8(Stage.m_PltChara[1].m_strName), "はぐれ");
}

TEST_F(CharaPagesTest, TheConditionClipboardIsTheStageDocumentsAcrossWindows)
{
    cEdCond cond;
    cond.m_nType = 2;
    cond.m_nValue = 7;
    CommonPalette.m_Chara[2].m_Cond.push_back(cond);
    StageDoc.m_vCondClip.clear();
    OpenFromPalette(false, 2);
    cDlg* basic = Page(0);
    HWND list = Item(basic, IDC_CHARA_CONDS);
    SysWnd().SetFocus(list);
    SendMessage(basic->m_hWnd, WM_COMMAND, MAKEWPARAM(40039u, 0), 0); // the popup's copy
    SheetButton(IDCANCEL);
    ASSERT_EQ(StageDoc.m_vCondClip.size(), 1u) << "copied back when the window went";
    EXPECT_EQ(StageDoc.m_vCondClip[0].m_nValue, 7);

    OpenFromPalette(false, 3);
    basic = Page(0);
    list = Item(basic, IDC_CHARA_CONDS);
    SysWnd().SetFocus(list);
    SendMessage(basic->m_hWnd, WM_COMMAND, MAKEWPARAM(40040u, 0), 0); // the popup's paste
    SheetButton(IDOK);
    ASSERT_EQ(CommonPalette.m_Chara[3].m_Cond.size(), 1u) << "pasted from the clipboard of the last window";
    EXPECT_EQ(CommonPalette.m_Chara[3].m_Cond[0].m_nValue, 7);
}

} // namespace

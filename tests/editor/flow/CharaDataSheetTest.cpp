// The character data window as its openers make it and as it writes back:
// the pages, the entry number and stepping through the palette copy, the
// write-back of each edit context, Cancel, the page it reopens on, and the
// hand-back to the stage editor window.
#include "tests/editor/flow/CharaSheetFixture.h"

#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaGraphicPage.h"

#include <gtest/gtest.h>

namespace {

// Opens the character sheet from its different starting points, edits it as a user would and
// checks which record the result reaches. StageDoc.m_nEditContext names the target: 0 a stage
// cell, 1 a stage palette entry, 2 a common palette entry, 3 the project default. Palette edits
// collect in a copy until OK or Apply writes them, and entries that inherit are updated after
// that. The tests share the global Stage, CommonPalette, StageDoc and EditConfig, so they compare
// with a copy taken beforehand where nothing may change.
class CharaDataSheetTest : public cCharaSheetTest {};

TEST_F(CharaDataSheetTest, APaletteEntryOpensWithEveryOtherWindowDisabledAndHandsBackOnClose)
{
    cCharaDataSheet* sheet = OpenFromPalette(false, 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(U8(sheet->m_hSheet->GetText()), "キャラデータ");
    ASSERT_EQ(sheet->m_vPages.size(), 4u);
    const int templates[4] = {IDD_CHARA_BASIC, IDD_CHARA_GRAPHIC, IDD_CHARA_STATUS, IDD_CHARA_FLOW};
    for (int i = 0; i < 4; ++i) {
        DLGTEMPLATE t;
        // The caption check below reads t, so the loop stops here if the page's template is not
        // registered.
        ASSERT_TRUE(FindDialogTemplate(sheet->m_vPages[size_t(i)]->m_nResID, t));
        EXPECT_EQ(sheet->m_vPages[size_t(i)]->m_nResID, templates[i]);
        EXPECT_EQ(t.strCaption, std::to_string(i + 1));
    }
    EXPECT_EQ(static_cast<cPropSheet*>(sheet), m_lpWnd->m_lpCommonCharaPlt->m_lpCharaSheet);
    EXPECT_EQ(StageDoc.m_nEditContext, 2);
    EXPECT_FALSE(AnyOtherWindowEnabled());
    EXPECT_EQ(Text(Page(0), IDC_CHARA_NO), "No.2");
    EXPECT_EQ(Text(Page(0), IDC_CHARA_NAME), "スライム");

    SheetButton(IDCANCEL);
    EXPECT_EQ(StageDoc.m_lpCharaSheet, nullptr);
    // Both the document and the palette window that opened the sheet keep a pointer to it, and
    // both have to be cleared when it closes.
    EXPECT_EQ(m_lpWnd->m_lpCommonCharaPlt->m_lpCharaSheet, nullptr);
    EXPECT_TRUE(AnyOtherWindowEnabled());
    ASSERT_FALSE(StageDoc.m_vCharaBrush.empty());
    EXPECT_EQ(U8(StageDoc.m_vCharaBrush[0].m_strName), "スライム") << "the pen comes from the entry";
}

TEST_F(CharaDataSheetTest, StepsWrapOverTheEntriesAndEveryPageShowsTheSteppedEntry)
{
    OpenFromPalette(false, 1);
    cDlg* basic = Page(0);
    Click(basic, IDC_CHARA_PREV);
    EXPECT_EQ(Text(basic, IDC_CHARA_NO), "No.4") << "before entry 1 comes the last";
    EXPECT_EQ(Text(basic, IDC_CHARA_NAME), "おばけ");
    Click(basic, IDC_CHARA_NEXT);
    EXPECT_EQ(Text(basic, IDC_CHARA_NO), "No.1") << "after the last comes entry 1, never 0";

    // The step is now made on the graphic page, from entry 1 to 2. The status and basic pages must
    // pick up the new number when shown, since all pages work on one current entry.
    ShowTab(1);
    cDlg* graphic = Page(1);
    Click(graphic, IDC_CHARA_NEXT);
    EXPECT_EQ(Text(graphic, IDC_CHARA_NO), "No.2");
    EXPECT_EQ(Text(graphic, IDC_CHARA_CELL), "2");
    ShowTab(2);
    EXPECT_EQ(Text(Page(2), IDC_CHARA_NO), "No.2");
    ShowTab(0);
    EXPECT_EQ(Text(basic, IDC_CHARA_NO), "No.2");
    EXPECT_EQ(Text(basic, IDC_CHARA_NAME), "スライム");
}

TEST_F(CharaDataSheetTest, CancelKeepsThePaletteAndOkWritesEveryEditedEntry)
{
    const cVector<cEdChara> before = CommonPalette.m_Chara;
    // Cancel runs first because it leaves the palette as it was; after OK the names would already
    // be changed and the comparison with the copy would fail.
    for (int ok = 0; ok < 2; ++ok) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        OpenFromPalette(false, 2);
        Type(Page(0), IDC_CHARA_NAME, "青スライム");
        // Stepping must store the typed name in the palette copy before entry 3 is loaded, so that
        // one OK writes both entries.
        Click(Page(0), IDC_CHARA_NEXT);
        Type(Page(0), IDC_CHARA_NAME, "赤コウモリ");
        SheetButton(ok ? IDOK : IDCANCEL);
        if (!ok) {
            EXPECT_TRUE(CommonPalette.m_Chara == before);
            EXPECT_EQ(StageDoc.m_bCommonModified, 0);
            continue;
        }
        EXPECT_EQ(U8(CommonPalette.m_Chara[2].m_strName), "青スライム");
        EXPECT_EQ(U8(CommonPalette.m_Chara[3].m_strName), "赤コウモリ");
        EXPECT_EQ(StageDoc.m_bCommonModified, 1);
        EXPECT_EQ(U8(Stage.m_PltChara[1].m_strName), "青スライム") << "the stage entry inheriting from it follows";
    }
}

TEST_F(CharaDataSheetTest, ApplyOnAnotherPageWritesThatPagesEdit)
{
    OpenFromPalette(false, 2);
    ShowTab(2);
    Type(Page(2), IDC_CHARA_HP, "77");
    // The edit was made on page 2, the current one, and Apply writes it while the window stays
    // open. The page number is saved at this point too, not just on closing.
    SheetButton(ID_APPLY_NOW);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nHP, 77);
    ASSERT_NE(Sheet(), nullptr) << "Apply keeps the window";
    EXPECT_EQ(EditConfig.m_nCharaPage, 2);
}

TEST_F(CharaDataSheetTest, AStagePaletteEntryWritesTheStagePaletteAndItsInheritingCells)
{
    // A reference into the stage, so the check at the end sees what the write-back put into the
    // cell.
    cEdChara& cell = Stage.m_Chara[Stage.CellIndex(3, 3)];
    cell = Stage.m_PltChara[1];
    // Source kind 2 with index 1 is stage palette entry 1. With all inherit flags set, the cell
    // takes its name from that entry and has to change along with it.
    cell.m_nInheritKind = 2;
    cell.m_nInheritIndex = 1;
    cell.m_bbInherit.Fill(1);
    OpenFromPalette(true, 1);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(StageDoc.m_nEditContext, 1);
    // A stage entry may take its source from the common palette only.
    EXPECT_EQ(Item(Page(0), IDC_CHARA_SRC_KIND)->GetItemCount(), 2);
    Click(Page(0), 1024); // the name is no longer inherited
    Type(Page(0), IDC_CHARA_NAME, "ボス");
    SheetButton(IDOK);
    EXPECT_EQ(U8(Stage.m_PltChara[1].m_strName), "ボス");
    EXPECT_EQ(U8(cell.m_strName), "ボス");
    EXPECT_EQ(StageDoc.m_bModified, 1);
}

TEST_F(CharaDataSheetTest, AStageCellIsEditedWithAnUndoStepAndWithoutStepping)
{
    OpenWindow();
    cEdChara& cell = Stage.m_Chara[Stage.CellIndex(2, 2)];
    cell = CommonPalette.m_Chara[2];
    // EditCell acts on the cell under the tracked mouse position, so the position is set to (2, 2)
    // before the call.
    MouseTrack.m_lpCur->nX = 2;
    MouseTrack.m_lpCur->nY = 2;
    StageDoc.SetEditLayer(0); // blocks: the empty block cell gives way to the character
    m_lpWnd->EditCell();
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(StageDoc.m_nEditContext, 0);
    EXPECT_EQ(StageDoc.m_nEditLayer, 1);
    cDlg* basic = Page(0);
    for (int id : {IDC_CHARA_NO, IDC_CHARA_PREV, IDC_CHARA_NEXT})
        EXPECT_FALSE(Shown(basic, id)) << id;
    // A cell has one source more than a stage palette entry: none, the common palette and the
    // stage palette, which gives 3 instead of 2.
    EXPECT_EQ(Item(basic, IDC_CHARA_SRC_KIND)->GetItemCount(), 3);
    EXPECT_FALSE(Enabled(basic, IDC_CHARA_CONTROL)) << "a cell's operation is the palette's";
    Type(basic, IDC_CHARA_NAME, "はぐれスライム");
    SheetButton(IDOK);
    EXPECT_EQ(U8(Stage.m_Chara[Stage.CellIndex(2, 2)].m_strName), "はぐれスライム");
    EXPECT_EQ(StageDoc.m_nEditLayer, 0) << "the layer comes back";
    EXPECT_EQ(CommonPalette.m_Chara[2].m_strName, SJ("スライム"));
    // Editing switched to layer 1 for the character, so the undo step holds one cell there and
    // none on layer 0, though layer 0 was current when the edit began.
    EXPECT_EQ(StageDoc.NewestStepCells(1), 1) << "the step keeps the one cell written";
    EXPECT_EQ(StageDoc.NewestStepCells(0), 0);
    Command(ID_UNDO);
    EXPECT_EQ(U8(Stage.m_Chara[Stage.CellIndex(2, 2)].m_strName), "スライム");
}

TEST_F(CharaDataSheetTest, TheProjectDefaultIsEditedFromTheOptionsAlone)
{
    OpenWindow();
    Command(ID_PRJ_OPTION);
    cPrjOptionSheet* options = m_lpWnd->m_lpPrjOptionSheet;
    ASSERT_NE(options, nullptr);
    cDlg* general = options->m_vPages[0];
    ASSERT_TRUE(Enabled(general, IDC_PRJ_DEF_CHARA));
    // Taken before the edit to show that the project default is written to PrjOption alone: the
    // palette stays equal and neither modified flag is raised.
    const cVector<cEdChara> palette = CommonPalette.m_Chara;
    Click(general, IDC_PRJ_DEF_CHARA);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(StageDoc.m_nEditContext, 3);
    EXPECT_FALSE(Shown(Page(0), IDC_CHARA_PREV));
    EXPECT_FALSE(Enabled(Page(0), IDC_CHARA_SRC_KIND));
    Type(Page(0), IDC_CHARA_NAME, "ひな形");
    SheetButton(IDOK);
    EXPECT_EQ(U8(PrjOption.m_DefChara.m_strName), "ひな形");
    EXPECT_TRUE(CommonPalette.m_Chara == palette);
    EXPECT_EQ(StageDoc.m_bCommonModified, 0);
    EXPECT_EQ(StageDoc.m_bModified, 0);
}

TEST_F(CharaDataSheetTest, TheWindowOpensOnThePageLastAppliedOrCancelled)
{
    OpenFromPalette(false, 1);
    ShowTab(1);
    SheetButton(IDCANCEL);
    EXPECT_EQ(EditConfig.m_nCharaPage, 1);
    OpenFromPalette(false, 1);
    EXPECT_EQ(Sheet()->GetCurSel(), 1);
    SheetButton(IDCANCEL);
    EditConfig.m_nCharaPage = 3;
    OpenFromPalette(false, 1);
    EXPECT_EQ(Sheet()->GetCurSel(), 3) << "the flow page";
    SheetButton(IDCANCEL);
    // A page the window does not have opens the first.
    EditConfig.m_nCharaPage = 4;
    // The four pages have indexes 0 to 3, so 4 is the first value past the end.
    OpenFromPalette(false, 1);
    EXPECT_EQ(Sheet()->GetCurSel(), 0);
}

TEST_F(CharaDataSheetTest, TheStageWindowGoingTakesTheOpenWindowAlong)
{
    OpenFromPalette(false, 2);
    ASSERT_NE(Sheet(), nullptr);
    // The sheet's pointer must be cleared with the window, or later code would reach a sheet that
    // no longer exists.
    CloseWindow();
    EXPECT_EQ(StageDoc.m_lpCharaSheet, nullptr);
}

// The window going while a dialog of one of its pages runs (a condition
// list's edit, a page's chooser button): the page that ran the dialog finds
// itself gone when the dialog returns and touches nothing of itself.
TEST_F(CharaDataSheetTest, TheWindowGoingWhileAPageRunsADialogLeavesThePageAlone)
{
    struct CASE {
        const char* szName;
        int nPage;
        int nButton;
    };
    const CASE cases[] = {
        {"condition chooser", 0, IDC_CHARA_COND_INSERT},
        {"graphic cell chooser", 1, IDC_CHARA_CELL_LIST},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        const cVector<cEdChara> before = CommonPalette.m_Chara;
        OpenFromPalette(false, 2);
        ASSERT_NE(Sheet(), nullptr);
        ShowTab(c.nPage);
        cDlg* page = Page(c.nPage);
        int runs = 0;
        // The runner stands in for the modal dialog and closes the sheet while the page's click
        // handler is still waiting for the result. It then returns 0, as a dialog closed without a
        // choice does.
        m_Platform.SetModalRunner([&](HWND) {
            ++runs;
            CloseCharaDataSheet();
            return 0;
        });
        Click(page, c.nButton);
        // The runner refers to the local runs, so it is removed before the loop body ends. The
        // posted messages are delivered next, letting pending clean-up of the closed sheet finish
        // before the checks.
        m_Platform.SetModalRunner(nullptr);
        m_Platform.DispatchPosted();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(StageDoc.m_lpCharaSheet, nullptr);
        EXPECT_TRUE(CommonPalette.m_Chara == before) << "nothing was written back";
    }
}

} // namespace

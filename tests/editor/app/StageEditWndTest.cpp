// The stage editor window on the headless window platform: its geometry and
// placement, the view's cell arithmetic, the wheel, keys and accelerators,
// the command table's layer, clear and undo commands, and the palette
// windows it keeps beside it.
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "common/ToolImages.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "tests/editor/app/StageWindowFixture.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Everything but the graphic keeps cEdBlock's defaults, so a test can recognise its cell by that
// one number. The narrowing cast is harmless for the small values used here.
cEdBlock Block(int graphic)
{
    cEdBlock b;
    b.m_nGraphic = int16_t(graphic);
    return b;
}

// A control of 0 makes the character the player, which the centring test relies on. The clear test
// passes 1 to get an ordinary character.
cEdChara Chara(int graphic, int control)
{
    cEdChara c;
    c.m_nGraphic = int16_t(graphic);
    c.m_nControl = int8_t(control);
    return c;
}

// Puts short names on the shared window fixture. A test that needs a stage calls OpenStage before
// Open, because the start position and the scroll ranges are checked right after the window comes
// up. To change to another stage, close the window first, then run Stage.Init and OpenStage.
class StageEditWndTest : public cStageWindowTest {
protected:
    // A stage of w x h cells, open, with an undo history of depth 3.
    void OpenStage(int w, int h) { cStageWindowTest::OpenStage(w, h, 3); }
    cStageEditWnd* Open() { return OpenWindow(); }
    void Close() { CloseWindow(); }
    // A palette that was never made, one whose native window is gone and one that is merely hidden
    // all count as not shown. The order matters: IsVisible goes through the handle, so the handle
    // must be known to be live first.
    static bool Shown(cDlg* w) { return w && cNativeWnd::IsLiveWnd(w->m_hWnd) && w->m_hWnd->IsVisible(); }
};

// --- Geometry ---------------------------------------------------------------------

TEST_F(StageEditWndTest, TheViewIsTheClientAreaWithinItsLimitsAndItsPlaceIsKept)
{
    // No stage is needed for the default geometry. A view of 640 x 480 holds 20 x 15 cells of 32
    // pixels, the screen size that the scrolling and centring tests count with.
    Open();
    EXPECT_EQ(m_lpWnd->m_nViewW, 640);
    EXPECT_EQ(m_lpWnd->m_nViewH, 480);
    EXPECT_EQ(m_lpWnd->ViewSurface().Width(), 640);
    EXPECT_EQ(Wnd()->m_nIconID, IDI_EDITOR) << "the window shows the editor's icon";
    RECT rc = Wnd()->GetWindowRect();
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.top, 50);
    // The limits are those of the view; bars, menu and frame come on top.
    MINMAXINFO mm{};
    SendMessage(Wnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mm));
    // The extra is measured on the live window instead of being written as a number, so the checks
    // hold for whatever frame and bar sizes the platform reports. With it taken off, the smallest
    // view is 384 x 160, or 12 x 5 cells, and the largest is the default 640 x 480.
    const int extraW = rc.Width() - 640;
    const int extraH = rc.Height() - 480;
    EXPECT_EQ(mm.ptMinTrackSize.x - extraW, 384);
    EXPECT_EQ(mm.ptMinTrackSize.y - extraH, 160);
    EXPECT_EQ(mm.ptMaxTrackSize.x - extraW, 640);
    EXPECT_EQ(mm.ptMaxTrackSize.y - extraH, 480);

    // Resized by the user to a 400 x 200 view, moved, then closed: the
    // placement holds the view's size and the next window opens so.
    Wnd()->SetWindowPos(120, 90, 400 + extraW, 200 + extraH);
    // Both messages carry zero parameters, so the new place and size cannot come from them. They
    // are sent explicitly to make sure the window's handlers have run before the view is measured.
    SendMessage(Wnd(), WM_MOVE, 0, 0);
    SendMessage(Wnd(), WM_SIZE, 0, 0);
    EXPECT_EQ(m_lpWnd->m_nViewW, 400);
    EXPECT_EQ(m_lpWnd->m_nViewH, 200);
    Close();
    // The placement mixes two measures: 120, 90 is the corner of the outer window, while 400 x 200
    // is the view without frame and bars. Saving the outer size instead would make the window grow
    // by the extra each time it is reopened.
    const cWndPlacement& p = EditConfig.m_Placement[kPlaceStageEdit];
    EXPECT_TRUE(p.m_bValid);
    EXPECT_EQ(p.m_nX, 120);
    EXPECT_EQ(p.m_nY, 90);
    EXPECT_EQ(p.m_nWidth, 400);
    EXPECT_EQ(p.m_nHeight, 200);
    EXPECT_TRUE(fs::exists("data/PrjOption.dat")) << "the project options are saved when the window goes";
    Open();
    EXPECT_EQ(m_lpWnd->m_nViewW, 400);
    EXPECT_EQ(m_lpWnd->m_nViewH, 200);
    EXPECT_EQ(Wnd()->GetWindowRect().left, 120);
}

// The wanted corner is the player's cell less half a screen, 10 columns and 7 rows, held between 0
// and the stage size less 20 x 15. Player (30, 20) gives (20, 13). Player (98, 49) would give (88,
// 42), but a 100 x 50 stage stops at (80, 35). On the 10 x 8 stage the upper limit is negative and
// 0 wins.
TEST_F(StageEditWndTest, TheViewOpensCentredOnThePlayer)
{
    struct sCase {
        int nW, nH, nX, nY, nLeft, nTop;
    };
    const sCase cases[] = {
        {100, 50, 30, 20, 20, 13},
        {100, 50, 3, 2, 0, 0},     // near the start: clamped to 0
        {100, 50, 98, 49, 80, 35}, // near the end: the last full screen
        {10, 8, 5, 5, 0, 0},       // a stage smaller than a screen
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nX << ", " << c.nY << " on " << c.nW << " x " << c.nH);
        // The window goes before the stage under it is reset. On the first pass there is no window
        // yet, so Close() is also called with nothing open.
        Close();
        Stage.Init();
        OpenStage(c.nW, c.nH);
        // The player has to stand in the stage before Open(), because the start position is worked
        // out when the window opens and does not follow a character placed later.
        Stage.SetCharaCellAt(c.nX, c.nY, Chara(1, 0));
        Open();
        EXPECT_EQ(m_lpWnd->m_nLeft, c.nLeft);
        EXPECT_EQ(m_lpWnd->m_nTop, c.nTop);
        // The bars must agree with the view's corner, or the first scroll would jump away from the
        // player.
        EXPECT_EQ(m_lpWnd->m_HScroll.GetPos(), c.nLeft);
        EXPECT_EQ(m_lpWnd->m_VScroll.GetPos(), c.nTop);
    }
}

TEST_F(StageEditWndTest, APointOfTheViewBecomesACell)
{
    OpenStage(30, 20);
    Open();
    // SetPos moves only the bar. The scroll messages below make the window take the bar's position
    // over into m_nLeft and m_nTop. A 30 x 20 stage can scroll as far as (10, 5), so (5, 2) is
    // reached without clamping.
    m_lpWnd->m_HScroll.SetPos(5, true);
    m_lpWnd->m_VScroll.SetPos(2, true);
    SendMessage(Wnd(), WM_HSCROLL, 0, 0);
    SendMessage(Wnd(), WM_VSCROLL, 0, 0);
    // Fatal, because the expected cells of the first five cases are counted from this corner.
    ASSERT_EQ(m_lpWnd->m_nLeft, 5);
    ASSERT_EQ(m_lpWnd->m_nTop, 2);
    struct sCase {
        const char* szName;
        int nStageW, nStageH; // 0: the 30 x 20 stage scrolled to (5, 2)
        POINT pt;
        CURSORPOS want;
    };
    // A value that no cell or pixel position can have, so a result left alone can be told from one
    // set to 0.
    const CURSORPOS before{-7, -7, -7, -7};
    // A point is first clamped to the view, then divided by 32, and the scroll position is added
    // for the cell but not for the pixel corner. (100, 70) lies in column 3, row 2 of the view,
    // which gives cell (8, 4) with its corner at (96, 64). On the 12 x 10 stage x = 384 is inside
    // the view but past column 11, so nothing is written. (2000, 2000) is outside the view and
    // yields its last cell, (19, 14), although the stage has no such cell.
    const sCase cases[] = {
        {"origin", 0, 0, {0, 0}, {5, 2, 0, 0}},
        {"inside a cell", 0, 0, {100, 70}, {8, 4, 96, 64}},
        {"the view's last pixel", 0, 0, {639, 479}, {24, 16, 608, 448}},
        {"left of the view: clamped", 0, 0, {-40, 70}, {5, 4, 0, 64}},
        {"below the view: clamped", 0, 0, {100, 900}, {8, 16, 96, 448}},
        {"past a small stage's width: unchanged", 12, 10, {12 * 32, 0}, before},
        {"past a small stage's height: unchanged", 12, 10, {0, 10 * 32 + 5}, before},
        {"a small stage's last cell", 12, 10, {11 * 32 + 31, 9 * 32}, {11, 9, 352, 288}},
        {"outside the view: no stage test", 12, 10, {2000, 2000}, {19, 14, 608, 448}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // Cases with a size of 0 must stay at the front of the table: once the small stage has
        // been opened, nothing brings the scrolled 30 x 20 stage back. The small-stage cases share
        // one window.
        if (c.nStageW && Stage.m_nWidth != c.nStageW) {
            Close();
            Stage.Init();
            OpenStage(c.nStageW, c.nStageH);
            Open();
        }
        CURSORPOS e = before;
        m_lpWnd->PointToCell(&e, c.pt);
        EXPECT_EQ(e.nX, c.want.nX);
        EXPECT_EQ(e.nY, c.want.nY);
        EXPECT_EQ(e.nPX, c.want.nPX);
        EXPECT_EQ(e.nPY, c.want.nPY);
    }
}

TEST_F(StageEditWndTest, TheWheelScrollsOneCellPerNotch)
{
    OpenStage(60, 40);
    Open();
    struct sCase {
        int nWheelDir;
        int nDelta; // wheel units, 120 a notch, positive away from the user
        int nLeft, nTop;
    };
    // The cases build on each other, each starting where the one before stopped. Sideways the
    // position runs 0, 1, 3, 2 and then back to 0, where five notches up meet the end of the bar.
    // Downwards it runs 1, 3, 2, stays at 2 for half a notch, and 100 notches end at 40 - 15 = 25.
    // Reordering the rows changes the expected numbers.
    const sCase cases[] = {
        {0, -120, 1, 0}, {0, -240, 3, 0}, {0, 120, 2, 0}, {0, 600, 0, 0}, // the bar stops at 0
        {1, -120, 0, 1}, {1, -240, 0, 3}, {1, 120, 0, 2}, {1, 60, 0, 2}, // half a notch: nothing
        {1, -120 * 100, 0, 25},                                          // the last page
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.nWheelDir << " delta " << c.nDelta);
        Stage.m_nWheelDir = c.nWheelDir;
        // The delta is a signed 16-bit number in the high word of wParam. Going through int16_t
        // and uint16_t keeps its sign bits within that word; the largest step here, -12000, still
        // fits.
        SendMessage(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0u, uint16_t(int16_t(c.nDelta))), 0);
        if (c.nWheelDir == 0) {
            EXPECT_EQ(m_lpWnd->m_nLeft, c.nLeft);
        }
        if (c.nWheelDir == 1) {
            EXPECT_EQ(m_lpWnd->m_nTop, c.nTop);
        }
        EXPECT_EQ(m_lpWnd->m_HScroll.GetPos(), m_lpWnd->m_nLeft);
        EXPECT_EQ(m_lpWnd->m_VScroll.GetPos(), m_lpWnd->m_nTop);
        if (c.nWheelDir == 0)
            m_lpWnd->m_VScroll.SetPos(0, true);
    }
}

TEST_F(StageEditWndTest, TheScrollRangesCoverTheStage)
{
    OpenStage(45, 30);
    Open();
    // nMax is the last cell's index, not the number of cells, and nPage is one screen. The bar
    // therefore stops at nMax - nPage + 1: 25 across and 15 down for 45 x 30, which puts the last
    // cell at the view's edge.
    SCROLLINFO h = m_lpWnd->m_HScroll.GetInfo();
    SCROLLINFO v = m_lpWnd->m_VScroll.GetInfo();
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 44);
    EXPECT_EQ(h.nPage, 20);
    EXPECT_EQ(v.nMax, 29);
    EXPECT_EQ(v.nPage, 15);
    // A new stage size follows when the settings close.
    ASSERT_TRUE(Stage.SetSize(80, 60, false, false));
    // SetSize changes only the stage data. The open window's bars keep their old ranges until this
    // call.
    m_lpWnd->OnStageSettingsClosed();
    EXPECT_EQ(m_lpWnd->m_HScroll.GetInfo().nMax, 79);
    EXPECT_EQ(m_lpWnd->m_VScroll.GetInfo().nMax, 59);
}

// --- Commands -----------------------------------------------------------------------

TEST_F(StageEditWndTest, ClearingALayerAsksFirstAndCanBeUndone)
{
    OpenStage(20, 15);
    // The block and the character sit in different cells and carry different graphics, so each
    // check below can tell which layer a command has touched.
    Stage.m_Block[size_t(Stage.CellIndex(1, 1))] = Block(3);
    Stage.SetCharaCellAt(2, 2, Chara(4, 1));
    Open();
    // The answer is set before the command, because the headless message box takes it while the
    // command is still running.
    SysSetMessageBoxAnswers("no");
    Command(ID_CLEAR_CHARAS);
    EXPECT_EQ(Stage.m_Chara[size_t(Stage.CellIndex(2, 2))].m_nGraphic, 4) << "No changes nothing";
    EXPECT_EQ(StageDoc.m_bModified, 0);

    SysSetMessageBoxAnswers("yes");
    Command(ID_CLEAR_CHARAS);
    EXPECT_EQ(Stage.m_Chara[size_t(Stage.CellIndex(2, 2))].m_nGraphic, 0);
    EXPECT_EQ(Stage.m_Block[size_t(Stage.CellIndex(1, 1))].m_nGraphic, 3) << "only the characters";
    EXPECT_EQ(StageDoc.m_bModified, 1);
    // One clear makes one undo step, however many cells it empties. The menu and the toolbar hold
    // separate states for the same command, so both are checked.
    EXPECT_EQ(StageDoc.m_nUndoCount, 1);
    EXPECT_TRUE(SysWnd().IsMenuItemEnabled(Wnd(), ID_UNDO));
    EXPECT_TRUE(SysWnd().IsToolBarButtonEnabled(m_lpWnd->m_hToolBar, ID_UNDO));
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(Wnd(), ID_REDO));

    // Ctrl+Z through the window's accelerators.
    SysWnd().SetActiveWindow(Wnd());
    // A WM_KEYDOWN names only the key itself; whether Ctrl is held comes from the platform's key
    // state. A true result from TranslateMessage means the key was used up as an accelerator.
    m_Platform.SetKeyDown(VK_CONTROL, true);
    MSG key{Wnd(), WM_KEYDOWN, 'Z', 0};
    EXPECT_TRUE(WndManager.TranslateMessage(key));
    m_Platform.SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Stage.m_Chara[size_t(Stage.CellIndex(2, 2))].m_nGraphic, 4);
    // The count is of steps that can still be undone. It falls to 0 while the undone step stays
    // available for redo.
    EXPECT_EQ(StageDoc.m_nUndoCount, 0);
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(Wnd(), ID_UNDO));
    EXPECT_TRUE(SysWnd().IsToolBarButtonEnabled(m_lpWnd->m_hToolBar, ID_REDO));

    m_Platform.SetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(WndManager.TranslateMessage(MSG{Wnd(), WM_KEYDOWN, 'Y', 0})) << "Ctrl+Y: redo";
    // Ctrl is released before the last check, since the same Y with Ctrl held would be a redo.
    m_Platform.SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Stage.m_Chara[size_t(Stage.CellIndex(2, 2))].m_nGraphic, 0);
    EXPECT_FALSE(WndManager.TranslateMessage(MSG{Wnd(), WM_KEYDOWN, 'Y', 0})) << "Y alone is no command";

    SysSetMessageBoxAnswers("yes");
    // Clearing all layers is a single step as well, so one undo brings the block back.
    Command(ID_CLEAR_ALL);
    EXPECT_EQ(Stage.m_Block[size_t(Stage.CellIndex(1, 1))].m_nGraphic, 0);
    Command(ID_UNDO);
    EXPECT_EQ(Stage.m_Block[size_t(Stage.CellIndex(1, 1))].m_nGraphic, 3);
    // The questions asked can be read back from the log. Each clear command has its own text, so
    // finding both shows that neither borrowed the other's question.
    std::string log = m_Prj.ReadLog();
    EXPECT_NE(log.find("全てのキャラをクリアしますか？"), std::string::npos);
    EXPECT_NE(log.find("全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？"), std::string::npos);
}

TEST_F(StageEditWndTest, WithoutAStageTheStageCommandsDoNothing)
{
    // The stage has cells but was never opened as a document. What the commands go by is that open
    // state, not whether there is data to work on.
    Stage.SetSize(20, 15, false, false);
    Stage.m_Block[size_t(Stage.CellIndex(1, 1))] = Block(3);
    Open();
    // The commands are sent straight to the window, past the greyed menu entries, so the handlers
    // themselves must turn them down.
    for (int id : {ID_SAVE_STAGE, ID_ACC_SAVE, ID_UNDO, ID_LAYER_ITEM, ID_VIEW_COMMON_PALETTES, ID_CLOSE_STAGE})
        Command(id);
    EXPECT_EQ(StageDoc.m_nEditLayer, 0);
    // The flag is still set and no configuration file exists, so the view command neither toggled
    // the palettes nor reached its immediate write.
    EXPECT_TRUE(EditConfig.m_Placement[kPlaceCommonBlock].m_bVisible);
    EXPECT_FALSE(fs::exists("e_data/EditConfig.dat"));
    EXPECT_FALSE(fs::exists("data/CommonPalette.cplt4")) << "Ctrl+S saves nothing without a stage";
    for (int id : {ID_CLOSE_STAGE, ID_SAVE_STAGE_AS, ID_UNDO, ID_LAYER_BLOCK, ID_CLEAR_BLOCKS, ID_LOAD_STAGE_PALETTE})
        EXPECT_FALSE(SysWnd().IsMenuItemEnabled(Wnd(), id)) << id;
    // Clearing everything stays enabled without a stage, unlike clearing the block layer, which is
    // greyed above.
    for (int id : {ID_OPEN_STAGE, ID_SAVE_COMMON_PALETTE, ID_CLEAR_ALL, ID_VIEW_GROUP})
        EXPECT_TRUE(SysWnd().IsMenuItemEnabled(Wnd(), id)) << id;
    for (int id : {ID_LAYER_BLOCK_BUTTON, ID_LAYER_CHARA_BUTTON, ID_LAYER_ITEM_BUTTON, ID_SAVE_STAGE}) {
        // The current layer is 0, blocks, yet its button must not look pressed while no stage is
        // open.
        EXPECT_FALSE(SysWnd().IsToolBarButtonEnabled(m_lpWnd->m_hToolBar, id)) << id;
        EXPECT_FALSE(SysWnd().IsToolBarButtonChecked(m_lpWnd->m_hToolBar, id)) << id;
    }
    // No palette window is shown without a stage.
    for (cDlg* w : std::initializer_list<cDlg*>{m_lpWnd->m_lpCommonBlockPlt, m_lpWnd->m_lpStageBlockPlt,
                                                 m_lpWnd->m_lpGroupWnd})
        EXPECT_FALSE(Shown(w));
}

TEST_F(StageEditWndTest, TheLayerCommandsShowThatLayersPalettes)
{
    OpenStage(20, 15);
    // Only the block palette's flag is cleared, yet the stage character palette is expected to be
    // hidden further down. This flag speaks for the stage palettes as a group.
    EditConfig.m_Placement[kPlaceStageBlock].m_bVisible = 0;
    EditConfig.SyncSizes();
    Open();
    cStageEditWnd& w = *m_lpWnd;
    // Blocks current, the stage palettes' flag off: only the common block
    // palette.
    EXPECT_TRUE(Shown(w.m_lpCommonBlockPlt));
    EXPECT_FALSE(Shown(w.m_lpStageBlockPlt));
    EXPECT_FALSE(Shown(w.m_lpCommonCharaPlt));
    EXPECT_TRUE(SysWnd().IsToolBarButtonChecked(w.m_hToolBar, ID_LAYER_BLOCK_BUTTON));

    // The toolbar button and the menu entry of a layer have different ids but do the same work.
    // Using the button here and the menu entry for items shows that either route updates both
    // displays. The group window comes with the character layer and goes again with items.
    Command(ID_LAYER_CHARA_BUTTON);
    EXPECT_EQ(StageDoc.m_nEditLayer, 1);
    EXPECT_FALSE(Shown(w.m_lpCommonBlockPlt));
    EXPECT_TRUE(Shown(w.m_lpCommonCharaPlt));
    EXPECT_TRUE(Shown(w.m_lpGroupWnd));
    EXPECT_FALSE(Shown(w.m_lpStageCharaPlt));
    EXPECT_TRUE(SysWnd().IsMenuItemChecked(Wnd(), ID_LAYER_CHARA));
    EXPECT_FALSE(SysWnd().IsMenuItemChecked(Wnd(), ID_LAYER_BLOCK));
    EXPECT_TRUE(SysWnd().IsToolBarButtonChecked(w.m_hToolBar, ID_LAYER_CHARA_BUTTON));
    EXPECT_FALSE(SysWnd().IsToolBarButtonChecked(w.m_hToolBar, ID_LAYER_BLOCK_BUTTON));

    Command(ID_LAYER_ITEM);
    EXPECT_TRUE(Shown(w.m_lpCommonItemPlt));
    EXPECT_FALSE(Shown(w.m_lpGroupWnd));
    EXPECT_FALSE(Shown(w.m_lpCommonCharaPlt));

    // The stage palettes switched on: written at once, the item layer's
    // stage palette appears, the menu check follows placement 3's flag.
    Command(ID_VIEW_STAGE_PALETTES);
    EXPECT_TRUE(Shown(w.m_lpStageItemPlt));
    EXPECT_TRUE(SysWnd().IsMenuItemChecked(Wnd(), ID_VIEW_STAGE_PALETTES));
    // Read back from disk into a separate object, since EditConfig in memory would look right even
    // if nothing had been written. The block and item flags are both on, although the item layer
    // was current.
    cEditConfig written;
    ASSERT_TRUE(written.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_TRUE(written.m_Placement[kPlaceStageBlock].m_bVisible);
    EXPECT_TRUE(written.m_Placement[kPlaceStageItem].m_bVisible);

    // With the common palettes off and the stage palettes on, the restore below can be told from
    // one that simply shows every window.
    Command(ID_VIEW_COMMON_PALETTES);
    EXPECT_FALSE(Shown(w.m_lpCommonItemPlt));
    EXPECT_FALSE(SysWnd().IsMenuItemChecked(Wnd(), ID_VIEW_COMMON_PALETTES));
    // Minimised: every satellite goes; restored: the same ones come back.
    SendMessage(Wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(Shown(w.m_lpStageItemPlt));
    SendMessage(Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(Shown(w.m_lpStageItemPlt));
    EXPECT_FALSE(Shown(w.m_lpCommonItemPlt));
}

TEST_F(StageEditWndTest, AClickOnAPaletteEntryMakesItTheBrush)
{
    OpenStage(20, 15);
    // Entry i has graphic 20 + i, so the graphic in the brush tells which entry was taken. Entry 9
    // gives 29.
    Stage.m_PltBlock.resize(12);
    for (int i = 1; i < 12; ++i)
        Stage.m_PltBlock[size_t(i)] = Block(20 + i);
    // The project's inheritance setting for blocks. The brush has to carry it as its inherit kind,
    // together with the palette index.
    PrjOption.m_nInheritSrcStagePlace[0] = 2;
    Open();
    cPltWnd* plt = m_lpWnd->m_lpStageBlockPlt;
    ASSERT_TRUE(plt && cNativeWnd::IsLiveWnd(plt->m_hWnd));
    // Entry 9 lies in row 1, column 1 of the eight-column grid (below the
    // toolbar).
    const int top = plt->m_nClientY;
    // lParam holds y in its high word and x in its low word. Entries are 32 pixels wide and high,
    // so 40 falls in column 1 and row 1, and 1 * 8 + 1 = 9.
    SendMessage(plt->m_hWnd, WM_LBUTTONDOWN, 0, ((40 + top) << 16) | 40);
    EXPECT_EQ(StageDoc.m_nSelIndex, 9);
    EXPECT_EQ(StageDoc.m_bSelStagePalette, 1);
    ASSERT_EQ(StageDoc.m_vBlockBrush.size(), 1u);
    EXPECT_EQ(StageDoc.m_vBlockBrush[0].m_nGraphic, 29);
    EXPECT_EQ(StageDoc.m_vBlockBrush[0].m_nInheritKind, 2) << "painted cells inherit from the stage palette entry";
    EXPECT_EQ(StageDoc.m_vBlockBrush[0].m_nInheritIndex, 9);
    // Past the last entry: nothing changes.
    SendMessage(plt->m_hWnd, WM_LBUTTONDOWN, 0, ((40 + top) << 16) | 200);
    EXPECT_EQ(StageDoc.m_nSelIndex, 9);
    // The palette shows its entries: the chosen one framed in white.
    plt->Draw();
    // The back surface starts below the toolbar, so the client offset is not added here. Entry 9
    // begins at (32, 32), and the pixel just inside that corner belongs to its frame.
    EXPECT_EQ(plt->m_View.m_Back.GetPixel(33, 33), 0xFFFFFFu);
}

TEST_F(StageEditWndTest, ClosingAnEntryEditorReturnsToItsLayerAndBrush)
{
    OpenStage(20, 15);
    Stage.m_PltBlock.resize(6);
    Stage.m_PltBlock[5] = Block(55);
    Open();
    // With context 1 the brush is loaded again from the chosen palette entry and the palettes come
    // back. With context 3 the brush and the hidden palettes stay as they were.
    struct sCase {
        int nContext;
        bool bVisibilityUntouched;
    };
    for (sCase c : {sCase{1, false}, sCase{3, true}}) {
        SCOPED_TRACE(c.nContext);
        StageDoc.SetEditLayer(0);
        // Everything starts hidden, so a palette seen afterwards can only have been shown by
        // EndBlockEdit.
        m_lpWnd->HideAll();
        StageDoc.m_nEditContext = c.nContext;
        StageDoc.m_nSelIndex = 5;
        StageDoc.m_vBlockBrush.resize(1);
        // Graphic 1 differs from the 55 of entry 5, which makes a reloaded brush visible in the
        // last check.
        StageDoc.m_vBlockBrush[0] = Block(1);
        // The editor of a palette entry was opened while the item layer
        // was current for the moment: it returns to the block layer.
        if (c.nContext == 1)
            StageDoc.SetEditLayerTemp(2);
        m_lpWnd->EndBlockEdit();
        EXPECT_EQ(StageDoc.m_nEditLayer, 0);
        EXPECT_EQ(Shown(m_lpWnd->m_lpCommonBlockPlt), !c.bVisibilityUntouched);
        EXPECT_EQ(StageDoc.m_vBlockBrush[0].m_nGraphic, c.nContext == 1 ? 55 : 1);
    }
}

} // namespace

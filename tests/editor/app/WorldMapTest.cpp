// The world map editor on the headless window platform: the history of the
// chip grid and the placed events, and the window opened from the stage
// editor window with its chip pen, pick-up, event placement, popup
// commands, saving and closing.
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "data/DataGlobals.h"
#include "editor/app/EventDlg.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/app/WorldMapPalettes.h"
#include "editor/app/WorldMapSettingDlg.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture that puts the process-wide map, its document and the edit options into a known state
// before each test and clears them after it, since these globals outlive a single test. The
// helpers turn grid cells into window messages, so most tests go through the window's own
// handlers.
class WorldMapTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        RegisterCommonDialogTemplates();
        RegisterListCommandResources();
        WorldMap.Init();
        EditConfig.m_bEditPlacedEvent = 0;
        EditConfig.m_bEditBeforePlace = 0;
        EditConfig.m_bAutoWorldNumber = 1;
        // Pretends that 4 GiB is free, so whether a snapshot is taken does not depend on the
        // memory of the machine running the test.
        cStageDoc::SetFreeMemoryForTests(1ULL << 32);
        WorldMapDoc.Reset();
    }
    void TearDown() override
    {
        cStageDoc::SetFreeMemoryForTests(0);
        // The runners set by the tests capture their locals by reference, and those are gone by
        // now. The runner has to be dropped before the base class takes its turn.
        m_Platform.SetModalRunner(nullptr);
        cStageWindowTest::TearDown();
        // One test fills the sheet and the variable names. Another relies on the sheet being
        // absent, so neither may carry over.
        GraphicSheets[kSheetWorldEvent].Release();
        GValInfo.clear();
        WorldMap.Init();
        WorldMapDoc.Reset();
    }
    // Opens the stage window first, because the map window is opened by a command sent to it and
    // is held by it. The result is that held pointer, which the tests check where they use it
    // directly.
    cWorldMapEditWnd* OpenMap()
    {
        OpenWindow();
        Command(ID_WORLD_MAP);
        return m_lpWnd->m_lpWorldMapWnd;
    }
    cWorldMapEditWnd* Map() const { return m_lpWnd->m_lpWorldMapWnd; }
    void MapCommand(int id) { SendMessage(Map()->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), 0), 0); }
    // A mouse message at the centre of view cell (x, y).
    void Mouse(uint32_t msg, int x, int y, uintptr_t keys)
    {
        cWorldMapEditWnd* w = Map();
        // Cells are 32 pixels square and 16 leads to the middle: cell (3, 4) is hit at 112, 144
        // from the client origin. It is a cell of the view, so it equals the map cell only while
        // the view is not scrolled.
        const int px = w->m_nClientX + x * 32 + 16, py = w->m_nClientY + y * 32 + 16;
        SendMessage(w->m_hWnd, msg, keys, static_cast<intptr_t>(MAKEWPARAM(unsigned(px), unsigned(py))));
    }
    void Click(int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        // The key state is 0 here because a button-up message no longer reports the button just
        // released.
        Mouse(WM_LBUTTONUP, x, y, 0);
    }
    // Rows lie a power of two apart, not the map's width apart. On the 20-wide map the pitch is 32
    // (shift 5), so cell (18, 13) is at index 13 * 32 + 18 = 434.
    static int Chip(int x, int y) { return WorldMap.m_ChipData[(y << WorldMap.m_nPitchShift) + x]; }
    // A placed event of `pages` world pages numbered `no`.
    static cEdEvent Event(const char* name, int x, int y, int pages, int no)
    {
        cEdEvent ev;
        ev.m_strName = name;
        ev.m_Page.resize(size_t(pages));
        // Every page gets the same number. Callers read m_Page[0], so they must ask for at least
        // one page.
        for (cEdEventPage& p : ev.m_Page)
            p.m_nWorldNo = no;
        ev.m_nX = x;
        ev.m_nY = y;
        return ev;
    }
};

TEST_F(WorldMapTest, TheHistoryKeepsThreeStepsAndIsDroppedWhenMemoryIsShort)
{
    // 480 cells (a pitch of 32 by 15 rows), three one-page and two two-page
    // events: 1920 + 3 x 92 + 2 x 108 bytes.
    WorldMap.SetSize(20, 15);
    ASSERT_EQ(WorldMap.m_ChipData.size(), 480u);
    for (int i = 0; i < 5; ++i)
        WorldMap.m_Event.push_back(Event("e", i, 0, i < 3 ? 1 : 2, 0));
    ASSERT_EQ(cWorldMapDoc::SnapshotSize(WorldMap.m_ChipData, WorldMap.m_Event), 2412u);
    cWorldMapDoc& doc = WorldMapDoc;
    // PushSnapshot takes the target lists as arguments, and this helper always names the undo
    // pair. Chips and events sit in two separate lists that have to grow and shrink together.
    auto push = [&] { return doc.PushSnapshot(doc.m_UndoChips, doc.m_UndoEvents, WorldMap.m_ChipData, WorldMap.m_Event); };
    ASSERT_TRUE(push());
    // Free memory equal to the snapshot's size is still too little; one byte more, 2413, is
    // enough. The push before this one succeeded, so the count falling to 0 shows that a refusal
    // also throws away older snapshots.
    cStageDoc::SetFreeMemoryForTests(2412);
    EXPECT_FALSE(push());
    EXPECT_EQ(doc.UndoCount(), 0) << "the whole history is dropped";
    cStageDoc::SetFreeMemoryForTests(2413);
    EXPECT_TRUE(push());
    EXPECT_EQ(doc.UndoCount(), 1);

    // Four edits (chip 0 of the grid set to 1 .. 4 after each snapshot)
    // leave three undos.
    doc.ClearHistory();
    cStageDoc::SetFreeMemoryForTests(1ULL << 32);
    // The snapshots hold the starting state and then 1, 2 and 3. With room for three, the fourth
    // push drops the starting state. The redo lists are emptied by hand because they would
    // describe a future that the new edit replaces.
    for (int v = 1; v <= 4; ++v) {
        push();
        doc.m_RedoChips.clear();
        doc.m_RedoEvents.clear();
        WorldMap.m_ChipData[0] = v;
    }
    EXPECT_EQ(doc.UndoCount(), 3);
    // Chip 0 is now 4. Two undos go over 3 to 2, two redos return to 4 and a third finds nothing.
    // Three undos then reach 1, where the history ends.
    EXPECT_TRUE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_TRUE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_EQ(WorldMap.m_ChipData[0], 2);
    EXPECT_TRUE(doc.Redo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_TRUE(doc.Redo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_EQ(WorldMap.m_ChipData[0], 4);
    EXPECT_FALSE(doc.Redo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_TRUE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_TRUE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_TRUE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_EQ(WorldMap.m_ChipData[0], 1) << "the oldest state is gone";
    EXPECT_FALSE(doc.Undo(WorldMap.m_ChipData, WorldMap.m_Event));
    EXPECT_EQ(doc.m_UndoEvents.size(), doc.m_UndoChips.size());
}

TEST_F(WorldMapTest, ModesKeepTheirSelectionAndResetWithoutTemplatesHasNoEventPen)
{
    cWorldMapDoc& doc = WorldMapDoc;
    doc.SetMode(1);
    EXPECT_EQ(doc.m_nSelect, 0);
    EXPECT_EQ(doc.m_nPenWidth, 1);
    doc.m_nSelect = 0;
    doc.m_nPenWidth = 1;
    doc.SetMode(0);
    doc.m_nSelect = 7;
    doc.m_nPenWidth = 4;
    doc.m_nPenHeight = 3;
    // Entering mode 1 must put 7 and the 4 x 3 pen aside and bring back that mode's own 0 and 1.
    // Returning to mode 0 then has to restore the values set above, not defaults.
    doc.SetMode(1);
    EXPECT_EQ(doc.m_nSelect, 0);
    EXPECT_EQ(doc.m_nPenWidth, 1);
    doc.SetMode(0);
    EXPECT_EQ(doc.m_nSelect, 7);
    EXPECT_EQ(doc.m_nPenWidth, 4);
    EXPECT_EQ(doc.m_nPenHeight, 3);

    // The templates must be gone before Reset runs. With none to choose, index 0 would name
    // nothing, so the event mode has to report -1 and an empty pen.
    WorldMap.m_Template.clear();
    doc.Reset();
    doc.SetMode(1);
    EXPECT_EQ(doc.m_nSelect, -1);
    EXPECT_EQ(doc.m_nPenWidth, 0);
    EXPECT_EQ(doc.m_nPenHeight, 0);
}

TEST_F(WorldMapTest, TheWindowPaintsPicksUpAndSavesTheMap)
{
    cWorldMapEditWnd* w = OpenMap();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_nEditMode, 1);
    ASSERT_NE(w->m_lpChipPalette, nullptr);
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(w->m_hWnd, ID_WM_UNDO));
    EXPECT_FALSE(SysWnd().IsToolBarButtonEnabled(w->m_hToolBar, ID_WM_REDO));
    EXPECT_TRUE(SysWnd().IsMenuItemChecked(w->m_hWnd, ID_WM_CHIP_MODE));

    // The palette's lower row, third column: chip 7.
    cMapChipPltWnd* plt = w->m_lpChipPalette;
    // With 32-pixel cells, 80 / 32 gives column 2 and 40 / 32 gives row 1. At five chips to a row
    // that is 1 * 5 + 2 = 7.
    SendMessage(plt->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON,
                MAKEWPARAM(unsigned(plt->m_nClientX + 80), unsigned(plt->m_nClientY + 40)));
    EXPECT_EQ(WorldMapDoc.m_nSelect, 7);
    Click(3, 4);
    EXPECT_EQ(Chip(3, 4), 7);
    EXPECT_TRUE(StageDoc.m_bWorldMapModified);

    // A right drag from (5, 7) to (2, 9): a 4 x 3 pen from (2, 7).
    for (int y = 7; y <= 9; ++y)
        for (int x = 2; x <= 5; ++x)
            WorldMap.m_ChipData[(y << WorldMap.m_nPitchShift) + x] = (x + y) % 10;
    // The drag runs from right to left, so the corners have to be sorted: columns 2 to 5 give
    // width 4, rows 7 to 9 give height 3. The selection becomes -1 because the pen is no longer a
    // single palette chip.
    Mouse(WM_RBUTTONDOWN, 5, 7, MK_RBUTTON);
    Mouse(WM_MOUSEMOVE, 2, 9, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, 2, 9, 0);
    EXPECT_EQ(WorldMapDoc.m_nPenWidth, 4);
    EXPECT_EQ(WorldMapDoc.m_nPenHeight, 3);
    EXPECT_EQ(WorldMapDoc.m_nSelect, -1);
    EXPECT_EQ(WorldMapDoc.PenChip(0, 0), (2 + 7) % 10);
    // PenChip takes the row first, then the column. Row 2, column 3 of the pen is map cell (5, 9),
    // whose chip is 14 % 10 = 4.
    EXPECT_EQ(WorldMapDoc.PenChip(2, 3), (5 + 9) % 10);

    // At (18, 13) of the 20 x 15 map only the 2 x 2 cells inside are written.
    Click(18, 13);
    EXPECT_EQ(Chip(18, 13), WorldMapDoc.PenChip(0, 0));
    EXPECT_EQ(Chip(19, 14), WorldMapDoc.PenChip(1, 1));
    EXPECT_EQ(Chip(0, 14), 0) << "nothing wraps to the next row";
    EXPECT_TRUE(SysWnd().IsMenuItemEnabled(w->m_hWnd, ID_WM_UNDO));

    // The stamped chip is (2 + 7) % 10 = 9 while the cell held 0 before, so undo and redo each
    // leave a visible difference.
    MapCommand(ID_ACC_UNDO);
    EXPECT_EQ(Chip(18, 13), 0);
    MapCommand(ID_ACC_REDO);
    EXPECT_EQ(Chip(18, 13), WorldMapDoc.PenChip(0, 0));

    MapCommand(ID_ACC_SAVE);
    EXPECT_FALSE(StageDoc.m_bWorldMapModified);
    // Loading into a separate map compares what reached the disk with the map in memory.
    cEdWorldMap saved;
    ASSERT_TRUE(saved.LoadFile(ProjectPath(kPathWorldMap)));
    EXPECT_TRUE(saved == WorldMap);
}

TEST_F(WorldMapTest, EventsArePlacedNumberedAndEditedThroughThePopup)
{
    WorldMap.m_Event.push_back(Event("ワールド1", 1, 1, 1, 1));
    WorldMap.m_Event.push_back(Event("ワールド2", 9, 7, 1, 2));
    WorldMap.m_Event.push_back(Event("ワールド3", 4, 10, 1, 3));
    cWorldMapEditWnd* w = OpenMap();
    MapCommand(ID_WM_EVENT_MODE);
    ASSERT_NE(w->m_lpEventPalette, nullptr);
    EXPECT_EQ(w->m_lpChipPalette, nullptr);

    // On an empty cell the popup enables only "new" (and "paste" with a
    // clipboard); copy is refused there.
    Mouse(WM_MOUSEMOVE, 6, 6, 0);
    // The popup acts on the cell the mouse was last over, so a mouse move has to come before each
    // ShowPopup.
    w->ShowPopup();
    EXPECT_FALSE(w->m_bPopupEdit);
    EXPECT_FALSE(w->m_bPopupPaste);
    // The command is sent straight to the window, past the disabled menu item, so the handler
    // itself has to refuse the empty cell.
    MapCommand(ID_WM_COPY_EVENT);
    EXPECT_FALSE(WorldMapDoc.m_bClipValid);

    // Copy "ワールド1", paste it on an empty cell (number 4) and over
    // "ワールド2" (which no longer counts: number 2).
    Mouse(WM_MOUSEMOVE, 1, 1, 0);
    w->ShowPopup();
    MapCommand(ID_WM_COPY_EVENT);
    ASSERT_TRUE(WorldMapDoc.m_bClipValid);
    const struct {
        int x, y, no;
    } pastes[] = {{6, 6, 4}, {9, 7, 2}};
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.x);
        Mouse(WM_MOUSEMOVE, p.x, p.y, 0);
        w->ShowPopup();
        EXPECT_TRUE(w->m_bPopupPaste);
        MapCommand(ID_WM_PASTE_EVENT);
        const cEdEvent* ev = WorldMap.GetEventAt(p.x, p.y);
        ASSERT_NE(ev, nullptr);
        EXPECT_EQ(ev->m_strName, "ワールド1");
        // At (6, 6) the numbers 1, 2 and 3 are taken, which gives 4. At (9, 7) the replaced event
        // is left out, so 1, 3 and 4 remain and 2 is free. The name is copied unchanged.
        EXPECT_EQ(ev->m_Page[0].m_nWorldNo, p.no);
    }
    EXPECT_EQ(MouseTrack.m_lpPrev, nullptr) << "the popup's cell is popped again";

    // The mark of the event at (4, 10): a 16 x 16 yellow frame at (143, 321).
    w->Draw();
    const cDibSurface& view = w->ViewSurface();
    auto pixel = [&](int x, int y) {
        // The view has 24 bits a pixel, stored blue, green, red. Rows are Stride() bytes apart,
        // which may be more than three times the width.
        const uint8_t* p = view.Bits8() + size_t(y) * size_t(view.Stride()) + size_t(x) * 3;
        return RGB(p[2], p[1], p[0]);
    };
    // Cell (4, 10) starts at (128, 320), and the mark is set 15 to the right and 1 down. The
    // opposite corner is 16 further each way, at (159, 337).
    EXPECT_EQ(pixel(143, 321), RGB(255, 255, 0));
    EXPECT_EQ(pixel(159, 337), RGB(255, 255, 0));
    EXPECT_NE(pixel(142, 321), RGB(255, 255, 0));

    // Delete through the popup, then undo brings it back.
    Mouse(WM_MOUSEMOVE, 4, 10, 0);
    w->ShowPopup();
    MapCommand(ID_WM_DELETE_EVENT);
    EXPECT_FALSE(WorldMap.IsEventAt(4, 10));
    MapCommand(ID_WM_UNDO);
    EXPECT_TRUE(WorldMap.IsEventAt(4, 10));

    // The pen places the selected template; a click snapshots even when
    // it only replaces the event with an equal one.
    Click(12, 3);
    ASSERT_TRUE(WorldMap.IsEventAt(12, 3));
    // The undo has brought back number 3, so with the two pasted events 1 to 4 are in use.
    EXPECT_EQ(WorldMap.GetEventAt(12, 3)->m_Page[0].m_nWorldNo, 5) << "the smallest free number";
}

TEST_F(WorldMapTest, ClosingAsksAndAFailedSaveKeepsTheWindowAndTheFlag)
{
    // "No" closes the window but leaves the modified flag set, since nothing was written. A failed
    // save has to end like "cancel": window open, flag set.
    const struct {
        const char* szAnswer;
        bool bWritable;
        bool bClosed;
        bool bModified;
    } cases[] = {
        {"yes", true, true, false},
        {"no", true, true, true},
        {"cancel", true, false, true},
        {"yes", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szAnswer) + (c.bWritable ? "" : " unwritable"));
        OpenMap();
        Click(2, 2);
        ASSERT_TRUE(StageDoc.m_bWorldMapModified);
        // A directory with the data file's name makes the save fail, as it cannot be opened for
        // writing as a file. The entry inside keeps it from being removed as an empty directory.
        if (!c.bWritable)
            fs::create_directories(fs::path("data") / "WorldMap.dat" / "blocked");
        // The second answer is for the message box that reports a failed save.
        SysSetMessageBoxAnswers(std::string(c.szAnswer) + ",ok");
        SendMessage(Map()->m_hWnd, WM_CLOSE, 0, 0);
        // Messages posted while closing have to run before the window's state is read.
        m_Platform.DispatchPosted();
        EXPECT_EQ(!cNativeWnd::IsLiveWnd(Map()->m_hWnd), c.bClosed);
        EXPECT_EQ(StageDoc.m_bWorldMapModified != 0, c.bModified);
        if (c.bClosed) {
            EXPECT_EQ(g_nEditMode, 0);
        }
        const std::string log = m_Prj.ReadLog();
        if (!c.bWritable) {
            EXPECT_NE(log.find("の保存に失敗しました！"), std::string::npos) << log;
        }
        // Removes either the saved file or the blocking directory, so the next case starts without
        // both.
        fs::remove_all(fs::path("data") / "WorldMap.dat");
        CloseWindow();
        StageDoc.m_bWorldMapModified = 0;
    }
}

// The dialog object is stored as a window property. The dynamic cast gives null when the window
// belongs to another dialog class, which lets a modal runner tell which dialog it was handed.
template <class D>
D* DialogOf(HWND dlg)
{
    return dynamic_cast<D*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
}

// Setting a combo's selection from code sends no notice by itself, so the change message is sent
// by hand; without it the dialog would not react.
void Select(HWND dlg, int id, int item)
{
    HWND combo = GetDlgItem(dlg, id);
    combo->SetCurSel(item);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), CBN_SELCHANGE), reinterpret_cast<intptr_t>(combo));
}

void Press(HWND dlg, int id)
{
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
}

TEST_F(WorldMapTest, TheEventEditorFollowsTheTypeAndARenameIsSavedEvenOnCancel)
{
    // The sheet has to exist before the dialog opens, because the graphic list is built from it.
    // This height yields the five names joined as "12345" below.
    GraphicSheets[kSheetWorldEvent].Create(64, 160, 24, 0);
    GValInfo.resize(256);
    GValInfo[5].m_strName = "five";
    cWorldMapEditWnd* w = OpenMap();
    MapCommand(ID_WM_EVENT_MODE);
    Mouse(WM_MOUSEMOVE, 6, 6, 0);
    std::vector<std::string> seen;
    // The runner is entered a second time while its first call is still going: pressing rename
    // inside the event dialog opens the string input dialog, which the first branch answers.
    m_Platform.SetModalRunner([&seen](HWND dlg) {
        if (auto* input = DialogOf<cInputStringDlg>(dlg)) {
            (void)input;
            GetDlgItem(dlg, IDC_INPUT_EDIT)->SetText("renamed");
            Press(dlg, IDC_INPUT_OK);
            return 0;
        }
        auto* d = DialogOf<cEventDlg>(dlg);
        if (!d)
            return 0;
        std::string names;
        for (const std::string& n : d->m_vGraphicNames)
            names += n;
        seen.push_back(names);
        seen.push_back(d->m_vVarNames[0] == SJ("変数条件なし") ? "none" : d->m_vVarNames[0]);
        seen.push_back(d->m_vVarNames[5]);
        GetDlgItem(dlg, IDC_EVENT_WORLD_NO)->SetText("7");
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_EVENT_WORLD_NO), EN_CHANGE), 0);
        Select(dlg, IDC_EVENT_TYPE, 1);
        // The number was set to 7 just before. Reading "0" here shows that the change of type
        // itself reset it.
        seen.push_back(GetDlgItem(dlg, IDC_EVENT_WORLD_NO)->GetText());
        seen.push_back(GetDlgItem(dlg, IDC_EVENT_WORLD_NAME)->IsEnabled() ? "name on" : "name off");
        Select(dlg, IDC_EVENT_COND_VAR, 5);
        Press(dlg, IDC_EVENT_RENAME_VAR);
        seen.push_back(d->m_vVarNames[5]);
        Press(dlg, IDC_EVENT_CANCEL);
        return 0;
    });
    MapCommand(ID_WM_NEW_EVENT);
    const std::vector<std::string> expected = {"12345", "none", "005 five", "0", "name off", "005 renamed"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(WorldMap.IsEventAt(6, 6)) << "Cancel places nothing";
    cVector<cEdValInfo> names;
    // Reading the table back from disk shows that the rename was stored at once, although the
    // event dialog was cancelled.
    ASSERT_TRUE(LoadTableFile(names, ProjectPath(kPathGValInfo)));
    ASSERT_GT(names.size(), 5u);
    EXPECT_EQ(names[5].m_strName, "renamed");
    (void)w;
}

// Without the event sheet the graphic list is empty: OK writes the other
// fields of every page and leaves each page's graphic number as stored,
// whatever the empty box reports.
TEST_F(WorldMapTest, WithoutTheEventSheetOkKeepsEachPagesGraphic)
{
    cEdEvent placed = Event("placed", 2, 2, 2, 1);
    // The two pages get different graphics, so overwriting both with one value or mixing them up
    // would show.
    placed.m_Page[0].m_nGraphic = 3;
    placed.m_Page[1].m_nGraphic = 4;
    WorldMap.m_Event.push_back(placed);
    // With this option a click on a placed event opens the editor on it instead of stamping the
    // pen over it.
    EditConfig.m_bEditPlacedEvent = 1;
    OpenMap();
    MapCommand(ID_WM_EVENT_MODE);
    int opened = 0;
    m_Platform.SetModalRunner([&](HWND dlg) {
        auto* d = DialogOf<cEventDlg>(dlg);
        if (!d)
            return 0;
        ++opened;
        EXPECT_TRUE(d->m_vGraphicNames.empty());
        EXPECT_EQ(GetDlgItem(dlg, IDC_EVENT_GRAPHIC)->GetItemCount(), 0);
        for (int page : {1, 0}) {
            // Selecting a page from code does not fill the other controls, so they are loaded
            // explicitly. The page list is left out because it is the source of the change.
            d->m_PageList.m_Ctrl.SetCurSel(page, true);
            d->LoadControlsExcept(&d->m_PageList.m_Ctrl);
            // A notice from the empty box (nothing can be picked in it).
            Select(dlg, IDC_EVENT_GRAPHIC, 0);
            GetDlgItem(dlg, IDC_EVENT_WORLD_NAME)->SetText("w" + std::to_string(page));
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_EVENT_WORLD_NAME), EN_UPDATE), 0);
        }
        Press(dlg, IDC_EVENT_OK);
        return 0;
    });
    Click(2, 2);
    // Without this check the expectations inside the runner could be skipped unnoticed if the
    // dialog did not open.
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(WorldMap.m_Event.size(), 1u);
    const cEdEvent& ev = WorldMap.m_Event[0];
    ASSERT_EQ(ev.m_Page.size(), 2u);
    EXPECT_EQ(ev.m_Page[0].m_nGraphic, 3);
    EXPECT_EQ(ev.m_Page[1].m_nGraphic, 4);
    EXPECT_EQ(ev.m_Page[0].m_strWorldName, "w0") << "the other fields are written";
    EXPECT_EQ(ev.m_Page[1].m_strWorldName, "w1");
    EXPECT_EQ(m_Prj.ReadLog().find("が見つかりません"), std::string::npos) << "no look-up of the box left out";
}

TEST_F(WorldMapTest, PlacingWithTheEditorOptions)
{
    WorldMap.m_Event.push_back(Event("placed", 2, 2, 1, 1));
    EditConfig.m_bEditPlacedEvent = 1;
    EditConfig.m_bEditBeforePlace = 1;
    OpenMap();
    MapCommand(ID_WM_EVENT_MODE);
    int opened = 0;
    int answer = 0;
    // The answer is captured by reference, so changing the variable between clicks decides how the
    // next dialog ends.
    m_Platform.SetModalRunner([&](HWND dlg) {
        ++opened;
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(answer ? IDC_EVENT_OK : IDC_EVENT_CANCEL), BN_CLICKED), 0);
        return 0;
    });
    // On a placed event: the editor opens on it and nothing is placed.
    Click(2, 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(WorldMap.m_Event.size(), 1u);
    // On an empty cell: placed only on OK.
    Click(5, 5);
    EXPECT_FALSE(WorldMap.IsEventAt(5, 5));
    answer = 1;
    Click(5, 5);
    EXPECT_TRUE(WorldMap.IsEventAt(5, 5));
    // One dialog for the placed event, one cancelled and one confirmed on the empty cell.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(WorldMapDoc.UndoCount(), 1) << "only the OK took a snapshot";
}

TEST_F(WorldMapTest, TheSettingsShrinkTheMapOrChangeNothingOnCancel)
{
    WorldMap.SetSize(40, 30);
    // The start cell lies outside the coming 20 x 15 size and has to be pulled in to the last
    // cell, (19, 14). The events test the same edge: (19, 14) is just inside, column 20 and row 15
    // are just outside.
    WorldMap.m_nStartX = 30;
    WorldMap.m_nStartY = 20;
    WorldMap.m_ChipData[(14 << WorldMap.m_nPitchShift) + 19] = 6;
    WorldMap.m_Event.push_back(Event("kept", 19, 14, 1, 1));
    WorldMap.m_Event.push_back(Event("right", 20, 3, 1, 2));
    WorldMap.m_Event.push_back(Event("below", 3, 15, 1, 3));
    cWorldMapEditWnd* w = OpenMap();
    // Puts one entry into the history, so that keeping it on Cancel and emptying it on OK can be
    // told apart.
    Click(1, 1);
    ASSERT_EQ(WorldMapDoc.UndoCount(), 1);
    const cEdWorldMap before = WorldMap;
    std::string preview;
    auto run = [&](int button, const char* colour) {
        // The runner stays installed after this helper returns, so the button and the colour are
        // captured by value.
        m_Platform.SetModalRunner([&, button, colour](HWND dlg) {
            auto* d = DialogOf<cWorldMapSettingDlg>(dlg);
            GetDlgItem(dlg, IDC_WMSET_WIDTH)->SetText("20");
            GetDlgItem(dlg, IDC_WMSET_HEIGHT)->SetText("15");
            GetDlgItem(dlg, IDC_WMSET_COLOR)->SetText(colour);
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_WMSET_COLOR), EN_CHANGE), 0);
            const uint8_t* px = d->m_cgPreview.m_Ctrl.m_Back.Bits8();
            const RGBQUAD& q = GetGdiPalette()[207];
            // Compares the preview's first pixel, read before any button is pressed, with palette
            // entry 207. A missing surface counts as "other".
            preview = px && px[0] == q.rgbBlue && px[1] == q.rgbGreen && px[2] == q.rgbRed ? "207" : "other";
            Press(dlg, button);
            return 0;
        });
        MapCommand(ID_WM_SETTINGS);
    };
    run(IDC_WMSET_CANCEL, "300");
    EXPECT_EQ(preview, "207") << "a colour typed past the range shows the last colour";
    EXPECT_TRUE(WorldMap == before) << "Cancel changes nothing";
    EXPECT_EQ(WorldMapDoc.UndoCount(), 1);

    run(IDC_WMSET_OK, "40");
    EXPECT_EQ(WorldMap.m_nWidth, 20);
    EXPECT_EQ(WorldMap.m_nHeight, 15);
    EXPECT_EQ(WorldMap.m_nStartX, 19);
    EXPECT_EQ(WorldMap.m_nStartY, 14);
    EXPECT_EQ(WorldMap.m_nBackColor, 40);
    ASSERT_EQ(WorldMap.m_Event.size(), 1u);
    EXPECT_EQ(WorldMap.m_Event[0].m_strName, "kept");
    // Chip() uses the present pitch, so the value is found only if the row was moved along when
    // the grid was rebuilt.
    EXPECT_EQ(Chip(19, 14), 6);
    // A snapshot holds chips and events but not the map's size, so one taken at 40 x 30 would not
    // fit the smaller grid.
    EXPECT_EQ(WorldMapDoc.UndoCount(), 0) << "the history is emptied";
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(w->m_hWnd));
    EXPECT_TRUE(w->m_hWnd->IsVisible());
}

} // namespace

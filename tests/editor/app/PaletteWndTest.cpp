// The palette windows and the character group window beside the stage
// editor window on the headless platform: the popup's states and its
// clipboard commands, the data count, the window's height limit and
// placement, the pen and right-click buttons kept in step, the keys and
// commands handed to the stage editor; and SetInheritSource.
#include "data/EdPrjOption.h"
#include "data/StageServices.h"
#include "editor/app/PaletteWnd.h"
#include "editor/ui/CommonDlg.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the palette windows and the group window with window messages and then checks the shared
// records they work on: CommonPalette, Stage, StageDoc, PrjOption and EditConfig. The fixture
// fills both character palettes with one-letter names, so an order of entries can be compared as
// one string. Most clipboard tests go through Popup, which queues the menu answer, clicks an entry
// at a position packed by Point and runs the posted messages before it returns. Tests that change
// a palette vector directly call UpdateEntryCount afterwards, as the window does not see such a
// change by itself.
intptr_t Point(int x, int y)
{
    // The casts to 16 bits keep a negative x from setting bits in the half that holds y.
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

// Entries 1..n of a character vector named by one letter each.
void Fill(cVector<cEdChara>& v, const std::string& names)
{
    // One entry more than there are names: "pqrs" gives size 5, with p at 1 and s at 4, and entry
    // 0 left as the empty entry.
    v.assign(names.size() + 1, cEdChara());
    for (size_t i = 0; i < names.size(); ++i) {
        v[i + 1].m_strName = std::string(1, names[i]);
        v[i + 1].m_nGraphic = 1;
    }
}

std::string Names(const cVector<cEdChara>& v)
{
    // Entry 0 is left out, and the names are joined without a separator, so the string shows
    // positions only while each name is one letter.
    std::string s;
    for (size_t i = 1; i < v.size(); ++i)
        s += v[i].m_strName;
    return s;
}

class PaletteWndTest : public cStageWindowTest {
protected:
    // The palettes are filled before OpenWindow so that the windows are created with their
    // entries, and the layer is chosen after it, when the windows that follow the layer exist.
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        RegisterCommonDialogTemplates();
        PrjOption.Init();
        OpenStage(20, 15, 4);
        Fill(CommonPalette.m_Chara, "ABCDEFG");
        Fill(Stage.m_PltChara, "pqrs");
        OpenWindow();
        StageDoc.SetEditLayer(1);
    }
    // PrjOption and CommonPalette are globals, so an option or a resized palette left by one test
    // would otherwise reach the next.
    void TearDown() override
    {
        cStageWindowTest::TearDown();
        PrjOption.Init();
        CommonPalette.Init();
    }
    // Looked up at each call rather than stored, because a test that closes and reopens the stage
    // window must get the new palette window.
    cPltWnd* Common() const { return m_lpWnd->m_lpCommonCharaPlt; }
    cPltWnd* StagePlt() const { return m_lpWnd->m_lpStageCharaPlt; }
    // A right click (press and release) on entry n in menu mode; the popup
    // answers `answer` (0: dismissed).
    void Popup(cPltWnd* w, int n, int answer)
    {
        StageDoc.m_nRClickMode = 1;
        // The point lies 5 pixels inside the entry's 32-pixel cell, 8 cells to a row. Entry 13
        // with the window scrolled to the top is column 5, row 1: x = 165, y = m_nClientY + 37. An
        // entry above m_nTopRow would give a point outside the entry area.
        const intptr_t at = Point((n % 8) * 32 + 5, w->m_nClientY + (n / 8 - w->m_nTopRow) * 32 + 5);
        // Queued before the click, since the popup takes its answer while the messages below are
        // being handled.
        m_Platform.QueuePopupAnswer(answer);
        SendMessage(w->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
        SendMessage(w->m_hWnd, WM_RBUTTONUP, 0, at);
        // Whatever the click posted is carried out here, so a caller can check the result as soon
        // as Popup returns.
        m_Platform.DispatchPosted();
    }
    // Reads the state the last popup left in the menu template, so a Popup on the same window has
    // to come first.
    static bool On(const cPltWnd* w, int cmd) { return IsMenuTemplateItemEnabled(w->m_nPopupMenu, cmd); }
};

// Goes through the three clipboard states in turn: empty, holding a copied entry, holding a cut
// entry.
TEST_F(PaletteWndTest, ThePopupGreysWhatCannotApplyToTheEntry)
{
    cPltWnd* w = Common();
    const int all[] = {ID_PLT_EDIT,  ID_PLT_CUT,          ID_PLT_COPY,          ID_PLT_PASTE,     ID_PLT_INSERT_COPIED,
                       ID_PLT_APPEND_COPIED, ID_PLT_INSERT_NEW, ID_PLT_APPEND_NEW, ID_PLT_DELETE};
    // The list comes out in the order of `all`, so the expected lists must keep that order too.
    auto enabled = [&] {
        std::vector<int> on;
        for (int id : all)
            if (On(w, id))
                on.push_back(id);
        return on;
    };
    Popup(w, 0, 0);
    EXPECT_EQ(m_Platform.LastPopupMenu(), w->m_nPopupMenu);
    EXPECT_EQ(enabled(), std::vector<int>{ID_PLT_APPEND_NEW}) << "over the empty entry";
    EXPECT_EQ(StageDoc.m_bCommonModified, 1) << "a right click in menu mode marks the palette";

    Popup(w, 3, ID_PLT_COPY);
    // The items were greyed before the answer was carried out, so the clipboard still counts as
    // empty here and no paste item is enabled, although this popup ends in a copy.
    EXPECT_EQ(enabled(), (std::vector<int>{ID_PLT_EDIT, ID_PLT_CUT, ID_PLT_COPY, ID_PLT_INSERT_NEW, ID_PLT_APPEND_NEW,
                                           ID_PLT_DELETE}));
    Popup(w, 0, 0);
    EXPECT_EQ(enabled(), (std::vector<int>{ID_PLT_APPEND_COPIED, ID_PLT_APPEND_NEW})) << "with a copied entry";

    Popup(w, 3, ID_PLT_CUT);
    Popup(w, 4, 0);
    EXPECT_FALSE(On(w, ID_PLT_PASTE)) << "a cut entry is only inserted";
    EXPECT_TRUE(On(w, ID_PLT_INSERT_COPIED));
    EXPECT_TRUE(On(w, ID_PLT_APPEND_COPIED));
    // A greyed item cannot be chosen.
    Popup(w, 4, ID_PLT_PASTE);
    // Had the paste gone through, entry 4 would be a second C: "ABCCEFG". The cut entry 3 is also
    // still in place, since a cut removes nothing until the entry is inserted.
    EXPECT_EQ(Names(CommonPalette.m_Chara), "ABCDEFG");
}

// A cut marks the source and leaves it where it is; the insertion puts the entry in its new place
// and then removes the source, which may have shifted in the meantime.
TEST_F(PaletteWndTest, ACutEntryInsertedElsewhereMoves)
{
    // Between the palettes: common 5 into the stage palette at 2.
    Popup(Common(), 5, ID_PLT_CUT);
    EXPECT_EQ(StageDoc.m_bMarkShown, 1);
    Popup(StagePlt(), 2, ID_PLT_INSERT_COPIED);
    EXPECT_EQ(Names(Stage.m_PltChara), "pEqrs");
    EXPECT_EQ(Names(CommonPalette.m_Chara), "ABCDFG");
    // The move uses up the cut: with its source gone there is nothing left to insert a second
    // time.
    EXPECT_EQ(StageDoc.m_bMarkShown, 0);
    EXPECT_EQ(StageDoc.m_bMarkPending, 0);
    EXPECT_EQ(StageDoc.m_nSelIndex, 2);
    EXPECT_EQ(StageDoc.m_vCharaBrush[0].m_strName, "E") << "the pen is the inserted entry";

    // Within one palette: 5 to 2, the source (then at 6) removed.
    Popup(Common(), 5, ID_PLT_CUT);
    Popup(Common(), 2, ID_PLT_INSERT_COPIED);
    // Inserting F at 2 gives "AFBCDFG", which pushes the source from 5 to 6. Removing index 5
    // instead would delete D and leave F twice.
    EXPECT_EQ(Names(CommonPalette.m_Chara), "AFBCDG");

    // A copy stays where it was and can be pasted again.
    Popup(Common(), 1, ID_PLT_COPY);
    Popup(Common(), 3, ID_PLT_PASTE);
    Popup(Common(), 4, ID_PLT_PASTE);
    // From "AFBCDG", A replaces B at 3 and then C at 4. A paste overwrites its target, so the
    // length stays 6.
    EXPECT_EQ(Names(CommonPalette.m_Chara), "AFAADG");
    EXPECT_EQ(StageDoc.m_bMarkShown, 1);
}

// Kind 1 names a source in the common palette and kind 2 one in the stage palette. What a pasted
// entry may keep depends on the palette it lands in, not on the one it came from.
TEST_F(PaletteWndTest, PastedEntriesKeepOnlyTheSourcesTheirPaletteAllows)
{
    Stage.m_PltChara[1].m_nInheritKind = 2;
    Stage.m_PltChara[2].m_nInheritKind = 1;
    Stage.m_PltChara[2].m_nInheritIndex = 3;
    Popup(StagePlt(), 1, ID_PLT_COPY);
    Popup(StagePlt(), 3, ID_PLT_PASTE);
    EXPECT_EQ(Stage.m_PltChara[3].m_nInheritKind, 0) << "no source in its own palette";
    Popup(StagePlt(), 2, ID_PLT_COPY);
    Popup(StagePlt(), 4, ID_PLT_PASTE);
    EXPECT_EQ(Stage.m_PltChara[4].m_nInheritKind, 1) << "a common source stays";
    // The clipboard still holds stage entry 2 from the copy above, so the same entry that kept its
    // common source in the stage palette loses it here.
    Popup(Common(), 6, ID_PLT_PASTE);
    EXPECT_EQ(CommonPalette.m_Chara[6].m_nInheritKind, 0) << "a common entry inherits from nothing";
}

// The mark and the selection are stored as indexes, so each insertion or deletion has to shift or
// clear them, or they would point at a neighbour.
TEST_F(PaletteWndTest, InsertsAndDeletesKeepTheMarksOnTheirEntries)
{
    Popup(Common(), 5, ID_PLT_COPY);
    Popup(Common(), 2, ID_PLT_INSERT_NEW);
    EXPECT_EQ(StageDoc.m_nMarkIndex, 6) << "the dotted frame follows its entry";
    EXPECT_EQ(CommonPalette.m_Chara[2].m_nGraphic, PrjOption.m_DefChara.m_nGraphic);
    // Entry 6 is the copied E, pushed there by the insertion. The right click also selects it, so
    // this one deletion meets both the mark and the selection.
    Popup(Common(), 6, ID_PLT_DELETE);
    EXPECT_EQ(StageDoc.m_bMarkShown, 0) << "deleting the source empties the clipboard";
    EXPECT_EQ(StageDoc.m_nSelIndex, 0) << "deleting the selected entry selects entry 0";
    EXPECT_EQ(Names(CommonPalette.m_Chara), "AB" + PrjOption.m_DefChara.m_strName + "CDFG");
    // A stage palette entry made new inherits with its own index.
    PrjOption.m_nInheritSrcNew[1] = 1;
    Popup(StagePlt(), 2, ID_PLT_INSERT_NEW);
    EXPECT_EQ(Stage.m_PltChara[2].m_nInheritKind, 1);
    // Index 2 is the new entry's own position, so stage entry 2 takes common entry 2 as its
    // source.
    EXPECT_EQ(Stage.m_PltChara[2].m_nInheritIndex, 2);
}

TEST_F(PaletteWndTest, AppendingGoesToTheTrueEnd)
{
    // The highest index becomes 999, and entries 8 to 999 are blank with graphic 0, which tells
    // them from appended ones.
    CommonPalette.m_Chara.resize(1000);
    Common()->UpdateEntryCount();
    Popup(Common(), 1, ID_PLT_COPY);
    // The selection is far from the end, so a new entry at index 1000 shows that appending goes by
    // the palette's size and not by the selected entry.
    StageDoc.m_nSelIndex = 1;
    SendMessage(Common()->m_hWnd, WM_COMMAND, ID_PLT_APPEND_NEW, 0);
    ASSERT_EQ(CommonPalette.m_Chara.size(), 1001u);
    EXPECT_EQ(CommonPalette.m_Chara[1000].m_strName, PrjOption.m_DefChara.m_strName);
    EXPECT_EQ(CommonPalette.m_Chara[999].m_nGraphic, 0) << "entry 999 stays where it was";
    SendMessage(Common()->m_hWnd, WM_COMMAND, ID_PLT_APPEND_COPIED, 0);
    ASSERT_EQ(CommonPalette.m_Chara.size(), 1002u);
    EXPECT_EQ(CommonPalette.m_Chara[1001].m_strName, "A");
}

// Each case refills one palette, answers the count dialog through a modal runner and compares the
// size and the added entries.
TEST_F(PaletteWndTest, TheDataCountResizesWithDefaultsAndKeepsWhatItShows)
{
    struct COUNTCASE {
        const char* szName;
        bool bStage;
        int nBefore; // entries besides entry 0
        const char* szAnswer;
        int nAfter;
    };
    const COUNTCASE cases[] = {
        {"common grown", false, 7, "9", 9},
        {"stage grown", true, 4, "6", 6},
        {"shrunk", false, 7, "3", 3},
        {"past 999, confirmed as shown", false, 1199, "1199", 1199},
        {"cancelled", false, 7, "cancel", 7},
    };
    // New stage entries are to inherit from the stage palette. The common cases run under the same
    // setting and must still end with kind 0.
    PrjOption.m_nInheritSrcNew[1] = 2;
    for (const COUNTCASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cVector<cEdChara>& v = c.bStage ? Stage.m_PltChara : CommonPalette.m_Chara;
        Fill(v, std::string(size_t(c.nBefore), 'x'));
        cPltWnd* w = c.bStage ? StagePlt() : Common();
        w->UpdateEntryCount();
        std::string shown;
        // Acts as the user while the dialog is open. It captures this iteration's variables by
        // reference, so it is taken out again before they go out of scope.
        m_Platform.SetModalRunner([&](HWND dlg) {
            // Read before the answer overwrites it: the dialog must open with the present count,
            // which leaves out entry 0.
            shown = GetDlgItem(dlg, IDC_INPUT_EDIT)->GetText();
            if (std::string(c.szAnswer) == "cancel") {
                GetDlgItem(dlg, IDC_INPUT_CANCEL)->Click();
                return 0;
            }
            GetDlgItem(dlg, IDC_INPUT_EDIT)->SetText(c.szAnswer);
            GetDlgItem(dlg, IDC_INPUT_OK)->Click();
            return 0;
        });
        SendMessage(w->m_hWnd, WM_COMMAND, ID_DATA_COUNT, 0);
        m_Platform.SetModalRunner(nullptr);
        EXPECT_EQ(shown, std::to_string(c.nBefore));
        ASSERT_EQ(v.size(), size_t(c.nAfter) + 1);
        // Covers just the added entries: growing the stage palette from 4 to 6 checks 5 and 6,
        // each with its own index as source. After shrinking or cancelling the loop has no pass.
        for (int i = c.nBefore + 1; i <= c.nAfter; ++i) {
            EXPECT_EQ(v[i].m_strName, PrjOption.m_DefChara.m_strName) << i;
            EXPECT_EQ(v[i].m_nInheritKind, c.bStage ? 2 : 0) << i;
            EXPECT_EQ(v[i].m_nInheritIndex, c.bStage ? i : 0) << i;
        }
    }
}

TEST_F(PaletteWndTest, TheWindowIsNeverTallerThanItsEntryRows)
{
    cPltWnd* w = Common();
    Fill(CommonPalette.m_Chara, std::string(19, 'x')); // 20 entries: 3 rows
    w->UpdateEntryCount();
    MINMAXINFO mm{};
    SendMessage(w->m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mm));
    // The difference cancels out the frame and the tool bar, which are part of both heights: 3
    // rows less 1 row is 64 pixels.
    EXPECT_EQ(mm.ptMaxTrackSize.y - mm.ptMinTrackSize.y, 2 * 32) << "3 rows at most, 1 at least";
    EXPECT_EQ(mm.ptMaxTrackSize.x, mm.ptMinTrackSize.x) << "the width is fixed";
    // A window taller than its rows comes down to them.
    Fill(CommonPalette.m_Chara, std::string(400, 'x'));
    w->UpdateEntryCount();
    // With 401 entries there are 51 rows, so the extra 200 pixels are allowed and leave the window
    // taller than the 3 rows it is about to have.
    w->SetClientSize(w->m_rcClient.Width(), w->m_rcClient.Height() + 200);
    Fill(CommonPalette.m_Chara, std::string(19, 'x'));
    w->UpdateEntryCount();
    EXPECT_EQ(w->m_nClientH, 3 * 32);
    // Scrolled to the last row of a long palette, which then shrinks: no
    // empty rows under the last one.
    Fill(CommonPalette.m_Chara, std::string(400, 'x'));
    w->UpdateEntryCount();
    // Taking m_nClientH off leaves the part of the client area above the entries; adding 64 makes
    // the entry area exactly two rows.
    w->SetClientSize(w->m_rcClient.Width(), w->m_rcClient.Height() - w->m_nClientH + 2 * 32);
    // Forty notches down is -4800, which fits the signed 16 bits of the wheel message's high word.
    SendMessage(w->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-120 * 40)), 0);
    // Makes sure the window really scrolled, as the check after the shrink would prove nothing
    // otherwise.
    EXPECT_GT(w->m_nTopRow, 10);
    Fill(CommonPalette.m_Chara, std::string(60, 'x'));
    w->UpdateEntryCount();
    // 61 entries take 8 rows, so with two rows visible the top row must come back to 6: 6 * 32 +
    // 64 = 256.
    EXPECT_EQ(w->m_nTopRow * 32 + w->m_nClientH, 8 * 32) << "the last row shows at the bottom";
}

// The pen and the right-click mode are shared state in StageDoc, while each palette window has its
// own tool bar, so a command sent to one window must update the buttons of the other.
TEST_F(PaletteWndTest, ThePenAndRightClickButtonsOfALayerStayInStep)
{
    auto checked = [&](cPltWnd* w, int id) { return m_Platform.IsToolBarButtonChecked(w->m_hToolBar, id); };
    EXPECT_TRUE(checked(Common(), ID_PEN_NORMAL));
    EXPECT_TRUE(checked(StagePlt(), ID_RCLICK_EDIT));
    SendMessage(Common()->m_hWnd, WM_COMMAND, ID_PEN_RECT, 0);
    EXPECT_EQ(StageDoc.m_nPenTool, 2);
    EXPECT_EQ(StageDoc.m_nDrawMode, 2);
    for (cPltWnd* w : {Common(), StagePlt()}) {
        EXPECT_TRUE(checked(w, ID_PEN_RECT));
        EXPECT_FALSE(checked(w, ID_PEN_NORMAL));
    }
    StageDoc.m_bMarkShown = 1;
    SendMessage(StagePlt()->m_hWnd, WM_COMMAND, ID_RCLICK_MENU, 0);
    EXPECT_EQ(StageDoc.m_nRClickMode, 1);
    EXPECT_EQ(StageDoc.m_bMarkShown, 0) << "switching the mode empties the clipboard";
    EXPECT_TRUE(checked(Common(), ID_RCLICK_MENU));
    EXPECT_TRUE(checked(Common(), ID_PEN_RECT)) << "the two groups are apart";
    // Another layer's windows take the pen when the layer becomes current.
    SendMessage(Common()->m_hWnd, WM_COMMAND, ID_PEN_FILL, 0);
    // The fill pen was chosen while layer 1 was current; the item window belongs to layer 2 and
    // takes its buttons over at this switch.
    StageDoc.SetEditLayer(2);
    EXPECT_TRUE(checked(m_lpWnd->m_lpStageItemPlt, ID_PEN_FILL));
    EXPECT_FALSE(checked(m_lpWnd->m_lpStageItemPlt, ID_PEN_NORMAL));
}

// The edit layer goes round 1, 2, 0, 1 with each press of Space, so the layer number shows whether
// a press was counted once, twice or not at all.
TEST_F(PaletteWndTest, KeysAndAcceleratorsGoToTheStageEditor)
{
    SendMessage(Common()->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(Common()->m_hWnd)) << "a palette window does not close";
    // Space as table 105 turns it into a command: one press, one switch
    // (the key-down the keyboard hook also delivers changes nothing more).
    SendMessage(Common()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACC_SPACE, 1), 0);
    SendMessage(Common()->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    // A key-down that counted as a second press would already have brought the layer to 0.
    EXPECT_EQ(StageDoc.m_nEditLayer, 2);
    SendMessage(m_lpWnd->m_lpStageItemPlt->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACC_SPACE, 1), 0);
    EXPECT_EQ(StageDoc.m_nEditLayer, 0);
    SendMessage(m_lpWnd->m_lpGroupWnd->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACC_SPACE, 1), 0);
    SendMessage(m_lpWnd->m_lpGroupWnd->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(StageDoc.m_nEditLayer, 1);
    // Undo from a palette window reaches the stage's history.
    Stage.m_Chara[0].m_nGraphic = 3;
    // The history is saved before the change it is to undo: 3 is stored, 9 is written, and undo
    // brings 3 back.
    m_lpWnd->SaveUndo(kUndoChara);
    Stage.m_Chara[0].m_nGraphic = 9;
    SendMessage(Common()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACC_UNDO, 1), 0);
    EXPECT_EQ(Stage.m_Chara[0].m_nGraphic, 3);
    Stage.m_Chara[0].m_nGraphic = 9;
    m_lpWnd->SaveUndo(kUndoChara);
    Stage.m_Chara[0].m_nGraphic = 4;
    SendMessage(m_lpWnd->m_lpGroupWnd->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACC_UNDO, 1), 0);
    EXPECT_EQ(Stage.m_Chara[0].m_nGraphic, 9);
}

TEST_F(PaletteWndTest, ThePlacementKeepsTheSizeTheWindowOpensWith)
{
    Fill(CommonPalette.m_Chara, std::string(200, 'x'));
    Common()->UpdateEntryCount();
    // Sets the entry area to 160 pixels, five rows. The 201 entries take 26 rows, so the height
    // limit does not cut this down.
    Common()->SetClientSize(Common()->m_rcClient.Width(), Common()->m_rcClient.Height() - Common()->m_nClientH + 160);
    const int height = Common()->m_nClientH;
    ASSERT_EQ(height, 160);
    // Two rounds, because a height saved with the tool bar or frame and restored without it would
    // drift further at each restart.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        // Closing writes the placement to EditConfig. Common() must not be used again until
        // OpenWindow has made the windows anew.
        CloseWindow();
        const cWndPlacement& p = EditConfig.m_Placement[kPlaceCommonChara];
        EXPECT_EQ(p.m_bValid, 1);
        // Eight cells of 32 pixels: the placement stores the size of the entry area, not of the
        // whole window.
        EXPECT_EQ(p.m_nWidth, 256);
        EXPECT_EQ(p.m_nHeight, height);
        OpenWindow();
        EXPECT_EQ(Common()->m_nClientW, 256);
        EXPECT_EQ(Common()->m_nClientH, height);
    }
}

TEST_F(PaletteWndTest, TheGroupWindowPressesTheUsedGroupsOnly)
{
    // Puts a character into row 2 of the stage; `flag` says whether its group number counts.
    auto groupCell = [](int x, int group, bool flag) {
        cEdChara& c = Stage.m_Chara[Stage.CellIndex(x, 2)];
        c.m_nGraphic = 1;
        c.m_bHasGroup = flag;
        c.m_nActGroup = int16_t(group);
    };
    groupCell(1, 5, true);
    groupCell(2, 5, true);
    groupCell(3, 59, true);
    groupCell(4, 7, false);
    groupCell(5, 60, true);
    groupCell(6, -1, true);
    cCharaGroupWnd* g = m_lpWnd->m_lpGroupWnd;
    // The cells were written straight into Stage, so the window has to be told to look at them
    // again.
    g->Draw();
    auto pressed = [&] {
        std::vector<int> on;
        for (int i = 0; i < kCharaGroups; ++i)
            if (GetDlgItem(g->m_hWnd, CharaGroupBoxID(i))->GetCurSel() == 1)
                on.push_back(i);
        return on;
    };
    // Group 5 is used twice and listed once, 7 is left out because its flag is off, and 60 and -1
    // press no box.
    EXPECT_EQ(pressed(), (std::vector<int>{5, 59}));
    EXPECT_EQ(GetDlgItem(g->m_hWnd, CharaGroupBoxID(41))->GetId(), 1454);
    EXPECT_EQ(GetDlgItem(g->m_hWnd, CharaGroupBoxID(40))->GetText(), "40");
    // One pressed box and one that is not, so that neither can be toggled by hand.
    GetDlgItem(g->m_hWnd, CharaGroupBoxID(5))->Click();
    GetDlgItem(g->m_hWnd, CharaGroupBoxID(6))->Click();
    EXPECT_EQ(pressed(), (std::vector<int>{5, 59})) << "clicks change nothing";
    SendMessage(g->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(g->m_hWnd));
}

// The inheritance source an entry is given, against the palettes' sizes.
TEST_F(PaletteWndTest, SetInheritSourceChecksTheIndexAgainstThePalette)
{
    struct SOURCECASE {
        const char* szName;
        int nSource;
        int nIndex;
        int nKind, nKeptIndex;
        bool bFlags;
    };
    // The size counts entry 0, so the last valid index is 7. The stage palette has size 5 and ends
    // at index 4.
    const int common = int(CommonPalette.m_Chara.size()); // 8
    const SOURCECASE cases[] = {
        {"common, the last entry", 1, common - 1, 1, common - 1, true},
        {"common, one past the end", 1, common, 0, 0, false},
        {"common, negative", 1, -3, 0, 0, false},
        {"stage, past its end", 2, 5, 0, 0, false},
        {"stage, inside", 2, 4, 2, 4, true},
        {"no source keeps the index", 0, 77, 0, 77, true},
    };
    cVector<int8_t> defaults(37, 0);
    defaults[0] = 1; // the name group
    for (const SOURCECASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cEdChara e;
        e.m_strName = "own";
        // All flags start set, so both possible results, the defaults and all zeros, differ from
        // what the entry came with.
        e.m_bbInherit.assign(37, 1);
        SetInheritSource(&e, 1, c.nSource, int16_t(c.nIndex), defaults);
        EXPECT_EQ(e.m_nInheritKind, c.nKind);
        EXPECT_EQ(e.m_nInheritIndex, c.nKeptIndex);
        // A refused index clears every flag, whereas asking for no source at all is valid and
        // still stores the defaults.
        EXPECT_EQ(e.m_bbInherit, c.bFlags ? defaults : cVector<int8_t>(37, 0));
        const bool copied = c.nKind == 1 || c.nKind == 2;
        // The name is the one group set in the defaults, so an accepted source passes on its name:
        // common entry 7 is "G", stage entry 4 is "s".
        EXPECT_EQ(e.m_strName, copied ? std::string(c.nKind == 1 ? "G" : "s") : "own");
    }
}

} // namespace

// The stage settings sheet opened from the stage editor window on the
// headless platform: the memory estimate and the hidden widths as typed, the
// size change with its directions and its refusal, the background layer
// list, the advanced pages' stored values, and what opening, cancelling and
// OK do to the stage and its history.
#include "common/BgmPlayer.h"
#include "common/PropSheet.h"
#include "data/EdDatabase.h"
#include "data/EdBackLayer.h"
#include "editor/app/BackgroundDlg.h"
#include "editor/app/StageAdvancedPages.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageSettingSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests here work the sheet through messages: a helper opens the stage, the window and the
// sheet, writes into a control and sends the page its notification, then presses a sheet button.
// What a page shows is checked first, then what Stage and StageDoc hold afterwards, along with the
// recorded message boxes. Opening the sheet releases the undo history and closing it allocates an
// empty one, so history checks depend on whether the sheet is open. A later page has to be shown
// with Tab before its object is used, and a page reference is good only until its sheet closes.
constexpr unsigned long long kMiB = 1ULL << 20;

// The static helpers use ASSERT_NE, which returns from the helper and not from the test: a missing
// control is recorded as a failure, yet the test body runs on.
class StageSettingsTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first because it installs the headless platform and resets the stage that
        // the rest builds on.
        cStageWindowTest::SetUp();
        RegisterCommonDialogTemplates();
        RegisterListCommandResources();
        // The directions are globals that outlive a sheet, so they are zeroed before and after
        // each test; otherwise one test's choice would steer the next test's size change.
        SizeChangeDirX = SizeChangeDirY = 0;
        // The handler notes the text and passes the box on, so the answer still comes from the
        // headless platform. It captures this fixture and must be taken out again in TearDown.
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned type) {
            m_vBoxes.push_back(text);
            return SysHeadlessMessageBox(text, caption, type);
        });
    }
    void TearDown() override
    {
        // A test's runner captures that test's locals by reference, and those are gone by now, so
        // it is dropped before anything else can open a dialog.
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        // 0 ends the pretended figure and returns to the system's own free memory.
        cStageDoc::SetFreeMemoryForTests(0);
        SizeChangeDirX = SizeChangeDirY = 0;
        cStageWindowTest::TearDown();
    }
    // The window on a w x h stage and the sheet opened by its command.
    cStageSettingSheet* OpenSheet(int w = 20, int h = 15, int depth = 1)
    {
        // The stage has to be open before the window and its command. A missing sheet is an EXPECT
        // because gtest's ASSERT macros cannot be used in a function that returns a value.
        OpenStage(w, h, depth);
        OpenWindow();
        Command(ID_STAGE_SETTINGS);
        cStageSettingSheet* sheet = m_lpWnd->m_lpStageSettingSheet;
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }
    // Looks the page up through the open sheet on each call, so after a reopening it gives the new
    // page. Calling it with no sheet open dereferences null.
    cStageBasicPage& Basic() { return *m_lpWnd->m_lpStageSettingSheet->m_lpBasicPage; }
    // Shows page i of the sheet (made on first show).
    void Tab(int i) { m_lpWnd->m_lpStageSettingSheet->SetCurSel(i); }
    static HWND Item(cDlg& page, int id)
    {
        cCtrl* c = FindCtrl(&page, id);
        return c ? c->m_hWnd : nullptr;
    }
    // Sets the text and then sends EN_UPDATE as an edit control does: id in the low word,
    // notification in the high word, the control's handle in the last parameter.
    static void Type(cDlg& page, int id, const std::string& text)
    {
        HWND item = Item(page, id);
        ASSERT_NE(item, nullptr) << id;
        item->SetText(text);
        SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), EN_UPDATE), reinterpret_cast<intptr_t>(item));
    }
    // The check state of a button goes through SetCurSel on this platform, 1 for on and 0 for off,
    // followed by the click the page reacts to.
    static void Check(cDlg& page, int id, int on)
    {
        HWND item = Item(page, id);
        ASSERT_NE(item, nullptr) << id;
        item->SetCurSel(on);
        SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), reinterpret_cast<intptr_t>(item));
    }
    static void Choose(cDlg& page, int id, int pos)
    {
        HWND item = Item(page, id);
        ASSERT_NE(item, nullptr) << id;
        item->SetCurSel(pos);
        SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(item));
    }
    static void Click(cDlg& page, int id)
    {
        SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
    }
    static std::string Text(cDlg& page, int id)
    {
        HWND item = Item(page, id);
        // The marker tells a control that does not exist from one whose text is empty.
        return item ? item->GetText() : "<none>";
    }
    // OK, 適用 or キャンセル of the sheet; a closed sheet goes at the next
    // pass of the window manager's filter.
    void Button(int id)
    {
        // The handle is read first because OK and Cancel leave m_lpStageSettingSheet null by the
        // end of this helper. Posted messages are delivered before the filter pass that removes a
        // closed sheet; after Apply the sheet stays open.
        HWND sheet = m_lpWnd->m_lpStageSettingSheet->m_hSheet;
        SendMessage(sheet, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
        m_Platform.DispatchPosted();
        MSG msg;
        msg.hwnd = sheet;
        WndManager.TranslateMessage(msg);
    }
    // Counts the boxes whose text contains the given part. The list is not emptied during a test,
    // so a later call includes the earlier boxes.
    int Boxes(const std::string& utf8) const
    {
        int n = 0;
        for (const std::string& b : m_vBoxes)
            n += b.find(utf8) != std::string::npos ? 1 : 0;
        return n;
    }

    MessageBoxHandler m_PrevBox;
    // Texts in the order shown, since the start of the test.
    std::vector<std::string> m_vBoxes;
};

TEST_F(StageSettingsTest, TheMemoryEstimateFollowsTheTypedSize)
{
    // In these cases the second memory line is the free memory in KB plus 1065, whatever the typed
    // width: 10 MiB is 10240 KB, giving 11305, and 8 GiB is 8388608 KB, giving 8389673. The first
    // line follows the width and is 4261 for 40 columns at depth 1 and at depth 5 alike.
    struct Case {
        const char* szName;
        unsigned long long nFree;
        int nDepth;
        const char* szWidth;
        const char* szMemory;
        const char* szWarning;
    } cases[] = {
        {"1 GiB, 40 x 15", 1024 * kMiB, 1, "40", "     4261 KB\r\n  1049641 KB\r\n", ""},
        {"10 MiB, depth 5", 10 * kMiB, 5, "40", "     4261 KB\r\n    11305 KB\r\n", "※元に戻せる回数 5 → 3"},
        // 8 GiB passes 2^32: the sum is 64-bit.
        {"8 GiB, 512 wide", 8192 * kMiB, 1, "512", "    34095 KB\r\n  8389673 KB\r\n", ""},
        // Possible never goes below 0.
        {"1 MiB, 512 wide", kMiB, 1, "512", "    34095 KB\r\n     2089 KB\r\n", "※元に戻せる回数 1 → 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The stage's own history is sized with the system's memory; the
        // estimate then sees the memory of the case.
        cStageDoc::SetFreeMemoryForTests(0);
        OpenSheet(20, 15, c.nDepth);
        // Set before typing because the estimate is worked out again when the width's notification
        // arrives.
        cStageDoc::SetFreeMemoryForTests(c.nFree);
        Type(Basic(), IDC_BASIC_WIDTH, c.szWidth);
        EXPECT_EQ(Text(Basic(), IDC_BASIC_MEMORY), c.szMemory);
        EXPECT_EQ(Text(Basic(), IDC_BASIC_UNDO_WARNING), SJ(c.szWarning));
        EXPECT_FALSE(StageDoc.UndoSlots()) << "the estimate releases the history";
        Button(IDCANCEL);
        EXPECT_EQ(m_lpWnd->m_lpStageSettingSheet, nullptr);
        // OpenWindow overwrites the window pointer, so each case closes its own window before the
        // next opens one.
        CloseWindow();
    }
}

TEST_F(StageSettingsTest, HiddenWidthsClampTheLimitsIntoTheTypedSize)
{
    OpenSheet();
    cStageBasicPage& page = Basic();
    Check(page, IDC_BASIC_CHECK_R, 1);
    Type(page, IDC_BASIC_WIDTH, "100");
    Type(page, IDC_BASIC_LIMIT_R, "150");
    // The right side's label has the id after the left one's. The typed 150 lies beyond a width of
    // 100, and the label shows 0 hidden columns where a plain subtraction would go negative.
    EXPECT_EQ(Text(page, IDC_BASIC_HIDDEN_L + 1), SJ("隠れる幅 0(bl)"));
    Check(page, IDC_BASIC_CHECK_L, 1);
    Type(page, IDC_BASIC_WIDTH, "40");
    EXPECT_EQ(Text(page, IDC_BASIC_HIDDEN_L), SJ("隠れる幅 0(bl)")) << "the size alone does not update them";
    // Typing a limit is what refreshes the label. The typed 30 counts as 20, the width of 40 less
    // 20.
    Type(page, IDC_BASIC_LIMIT_L, "30");
    EXPECT_EQ(Text(page, IDC_BASIC_HIDDEN_L), SJ("隠れる幅 20(bl)"));
    EXPECT_TRUE(Item(page, IDC_BASIC_HIDDEN_L)->IsVisible());
    // Switching the limit off hides its label and also disables its field.
    Check(page, IDC_BASIC_CHECK_L, 0);
    EXPECT_FALSE(Item(page, IDC_BASIC_HIDDEN_L)->IsVisible());
    EXPECT_FALSE(Item(page, IDC_BASIC_LIMIT_L)->IsEnabled());
    Button(IDOK);
    // 150 ends as 39, the last column of a stage 40 wide.
    EXPECT_EQ(Stage.m_nScrollLimitR, 39) << "stored as typed, then lowered by the resize";
}

// A stage whose block at (x, y) carries 1 + x + 100 y.
void MarkBlocks()
{
    // Values stay distinct while the stage is at most 100 wide, and none is 0, so a 0 found later
    // marks a cell that a size change added. The largest must fit int16_t: cell (19, 14) holds
    // 1420.
    for (int y = 0; y < Stage.m_nHeight; ++y)
        for (int x = 0; x < Stage.m_nWidth; ++x)
            Stage.m_Block[Stage.CellIndex(x, y)].m_nGraphic = static_cast<int16_t>(1 + x + 100 * y);
}

TEST_F(StageSettingsTest, ApplyChangesTheSizeByTheDirections)
{
    // A fixed figure keeps the result from depending on the memory of the machine that runs the
    // test.
    cStageDoc::SetFreeMemoryForTests(1024 * kMiB);
    OpenSheet(40, 20);
    // 5 x 3 is below the smallest stage, so OK raises it to 20 x 15.
    Type(Basic(), IDC_BASIC_WIDTH, "5");
    Type(Basic(), IDC_BASIC_HEIGHT, "3");
    Button(IDOK);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_nHeight, 15);
    EXPECT_TRUE(StageDoc.m_bModified);
    EXPECT_TRUE(StageDoc.HasUndo()) << "the window allocates the history again when the sheet closes";

    MarkBlocks();
    Command(ID_STAGE_SETTINGS);
    // Direction 1 adds and removes columns on the left. Growing from 20 to 40 moves old column 0
    // to column 20, so cell (20, 3) holds 301 and the new cell (19, 3) holds 0.
    Choose(Basic(), IDC_BASIC_DIR_X, 1);
    Type(Basic(), IDC_BASIC_WIDTH, "40");
    Button(ID_APPLY_NOW);
    EXPECT_EQ(Stage.m_nWidth, 40);
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(20, 3)].m_nGraphic, 1 + 300);
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(19, 3)].m_nGraphic, 0);
    Button(ID_APPLY_NOW); // the size is applied already: nothing moves
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(20, 3)].m_nGraphic, 1 + 300);
    // Shrinking with the same direction drops columns 0 to 19 again, which brings the marked
    // column back to 0.
    Type(Basic(), IDC_BASIC_WIDTH, "20");
    Button(IDOK);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(0, 3)].m_nGraphic, 1 + 300) << "the 20 leftmost went";
    EXPECT_EQ(SizeChangeDirX, 1) << "kept for the next opening";
}

TEST_F(StageSettingsTest, GrowingBeyondFreeMemoryIsRefusedOnEachPass)
{
    cStageDoc::SetFreeMemoryForTests(1024 * kMiB);
    OpenSheet();
    MarkBlocks();
    Type(Basic(), IDC_BASIC_NAME, "big");
    Type(Basic(), IDC_BASIC_WIDTH, "512");
    Type(Basic(), IDC_BASIC_HEIGHT, "512");
    Button(IDOK);
    EXPECT_EQ(Boxes("メモリ不足により、サイズの変更に失敗しました！"), 2) << "the sheet applies twice";
    EXPECT_EQ(Stage.m_nWidth, 20);
    // The last cell still holds 1420, so the refused change left the grid as it was.
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(19, 14)].m_nGraphic, 1 + 19 + 1400);
    EXPECT_EQ(Stage.m_strName, "big") << "the other fields are stored";
}

TEST_F(StageSettingsTest, APlayerInARemovedColumnSurvivesAtTheTopLeft)
{
    for (int dir : {0, 1}) {
        SCOPED_TRACE(dir);
        OpenSheet(40, 15);
        cEdChara player;
        player.m_nGraphic = 3;
        player.m_nControl = 0;
        // The player stands in a column that the direction removes: 20 to 39 go with direction 0,
        // 0 to 19 with direction 1. Its row 7 is not kept either; it ends at (0, 0).
        Stage.SetCharaCellAt(dir == 0 ? 30 : 5, 7, player);
        Choose(Basic(), IDC_BASIC_DIR_X, dir);
        Type(Basic(), IDC_BASIC_WIDTH, "20");
        Button(IDOK);
        int x = -1, y = -1;
        ASSERT_TRUE(Stage.FindPlayer(x, y));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        CloseWindow();
        // Clears the player, so the next direction starts with one player and not two.
        Stage.Init();
    }
}

TEST_F(StageSettingsTest, OpeningAndCancellingChangesNothingButTheHistory)
{
    OpenSheet();
    Stage.m_nFrameRate = 99; // outside page 241's range: only a made page would clamp it
    MarkBlocks();
    // With the history released there is nowhere to keep a step, and the count stays 0.
    m_lpWnd->SaveUndo(kUndoBlock);
    ASSERT_EQ(StageDoc.m_nUndoCount, 0) << "the open sheet released the history";
    Type(Basic(), IDC_BASIC_NAME, "changed");
    Button(IDCANCEL);
    EXPECT_EQ(Stage.m_strName, "");
    EXPECT_FALSE(StageDoc.m_bModified);
    EXPECT_TRUE(StageDoc.UndoSlots() > 0) << "allocated again, empty";

    // OK after the basic page alone stores it and leaves the other pages'
    // fields, and marks the stage modified though nothing changed.
    Command(ID_STAGE_SETTINGS);
    // Only the basic page was made, so only its fields are written; the frame rate of 99 shows
    // that the other pages were left out.
    Button(IDOK);
    EXPECT_TRUE(StageDoc.m_bModified);
    EXPECT_EQ(Stage.m_nFrameRate, 99);
    // A new stage's scroll maxima are stored clamped into their ranges.
    EXPECT_EQ(Stage.m_nScrollLimitR, 19);
    // For a stage of 20 x 15 the largest limits are 19 and 14, the last column and row.
    EXPECT_EQ(Stage.m_nScrollLimitB, 14);
}

TEST_F(StageSettingsTest, TheLayerListEditsACopyOfUpToEightLayers)
{
    OpenSheet();
    cStageBasicPage& page = Basic();
    HWND list = Item(page, IDC_BASIC_LAYERS);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemText(0), SJ("1 ○ 色番号16"));

    // 挿入 opens dialog 136; Cancel takes the new layer out again.
    int dialogs = 0;
    // The runner takes the place of the dialog's message loop: it presses a button in the dialog
    // and returns.
    m_Platform.SetModalRunner([&](HWND dlg) {
        ++dialogs;
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_BACK_CANCEL), BN_CLICKED), 0);
        return 0;
    });
    Click(page, IDC_BASIC_INSERT);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(page.m_vBackLayer.size(), 1u);

    // OK stores the dialog's edits into the copy only.
    m_Platform.SetModalRunner([&](HWND dlg) {
        // The property holds the dialog as an untyped pointer to its cDlg base, so it is cast to
        // cDlg first and then down to the real class.
        auto* d = static_cast<cBackgroundDlg*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
        d->m_cgCheck[0].m_Ctrl.SetCheck(0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_BACK_OK), BN_CLICKED), 0);
        return 0;
    });
    Click(page, IDC_BASIC_INSERT);
    ASSERT_EQ(page.m_vBackLayer.size(), 2u);
    // The new layer went in at the top, and its cleared check shows as ‐ in place of ○.
    EXPECT_EQ(list->GetItemText(0), SJ("1 ‐ ") + "");
    EXPECT_EQ(Stage.m_BackLayer.size(), 1u) << "nothing reaches the stage before apply";

    // Ctrl+I inserts without the dialog up to eight; then both refuse.
    m_Platform.SetFocus(list);
    // Two layers are there already, so six more reach the limit of eight.
    for (int i = 0; i < 6; ++i)
        SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(40033u, 1), 0);
    ASSERT_EQ(page.m_vBackLayer.size(), 8u);
    const int beeps = ListBeepCount();
    dialogs = 0;
    SendMessage(page.m_hWnd, WM_COMMAND, MAKEWPARAM(40033u, 1), 0);
    Click(page, IDC_BASIC_INSERT);
    // One beep for the command and one for the button.
    EXPECT_EQ(ListBeepCount(), beeps + 2);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(page.m_vBackLayer.size(), 8u);
    Button(IDOK);
    EXPECT_EQ(Stage.m_BackLayer.size(), 8u);
}

TEST_F(StageSettingsTest, TheAdvancedPagesStoreTheirListsAndRanges)
{
    OpenSheet();
    Type(Basic(), IDC_BASIC_NAME, "saved");
    // Showing the tab makes the page; its pointer is used only after that.
    Tab(1);
    cStageAdvancedPage& adv = *m_lpWnd->m_lpStageSettingSheet->m_lpAdvancedPage;
    // The list counts from 0 and the level from 1, so position 10 is stored as 11.
    Choose(adv, 1271, 10); // "レベル1 (速度制限=600)"
    Choose(adv, 1279, 0);  // "最大 (当たり判定レベルと同じ)"
    EXPECT_FALSE(Item(adv, 11223)->IsEnabled()) << "rule 1's left distance waits for its switch";
    Check(adv, 1434, 1);
    EXPECT_TRUE(Item(adv, 11223)->IsEnabled());
    Type(adv, 11223, "7");
    Tab(2);
    cStageAdvanced2Page& adv2 = *m_lpWnd->m_lpStageSettingSheet->m_lpAdvanced2Page;
    EXPECT_EQ(Text(adv2, 12862), SJ("歩行時：対ブロック (16,24,下)"));
    EXPECT_EQ(Text(adv2, 1290), SJ("対ショット (12,8)"));
    // Both ends of the ranges are tried: 40 is stored as 16 here, and the 0 typed next is stored
    // as 1.
    Type(adv2, 1284, "40"); // the hero's shot against characters: 1..16
    Type(adv2, 1312, "0");
    EXPECT_FALSE(Item(adv2, 1269)->IsEnabled());
    // The colour list stays disabled until a display mode that uses it is chosen.
    Choose(adv2, 1268, 2); // "枠のみ表示"
    EXPECT_TRUE(Item(adv2, 1269)->IsEnabled());
    Choose(adv2, 1269, 7);
    Button(IDOK);
    EXPECT_EQ(Stage.m_nHitLevel, 11);
    EXPECT_EQ(Stage.m_nShotPrecision, 0);
    EXPECT_EQ(Stage.m_VanishRule[0].m_bLeft, 1);
    EXPECT_EQ(Stage.m_VanishRule[0].m_nLeft, 7);
    EXPECT_EQ(Stage.m_nHeroShotCharaW, 16);
    EXPECT_EQ(Stage.m_nHeroBlockW, 1);
    EXPECT_EQ(Stage.m_nHeroCharaShow, 2);
    EXPECT_EQ(Stage.m_nHeroCharaColor, 7);

    // Reopened, each label carries its default once; the values survive a
    // save and a reread.
    Command(ID_STAGE_SETTINGS);
    Tab(2);
    EXPECT_EQ(Text(*m_lpWnd->m_lpStageSettingSheet->m_lpAdvanced2Page, 12862), SJ("歩行時：対ブロック (16,24,下)"));
    Button(IDCANCEL);
    // The fixture makes only e_data and data, so the folders for saving are made here.
    fs::create_directories("data/stg4");
    fs::create_directories("data/work");
    // Raised by hand, so the cleared flag below can come only from the save.
    StageDoc.m_bModified = 1;
    Command(ID_ACC_SAVE);
    EXPECT_FALSE(StageDoc.m_bModified) << "saved";
    // A separate stage object shows that the values come from the file and not from memory.
    cEdStage read;
    ASSERT_TRUE(read.LoadFile("data\\stg4\\t.stg4_441"));
    EXPECT_EQ(read.m_strName, "saved");
    EXPECT_EQ(read.m_nHitLevel, 11);
    EXPECT_EQ(read.m_VanishRule[0].m_nLeft, 7);
    EXPECT_EQ(read.m_nHeroShotCharaW, 16);
    EXPECT_EQ(read.m_nHeroCharaColor, 7);
}

TEST_F(StageSettingsTest, AMusicThatCannotPlayIsReportedAndNoneIsSilent)
{
    BGMINITDATA init;
    init.strOggPath = "bgm\\Free.ogg";
    init.strMidiPath = "bgm\\Free.mid";
    ASSERT_TRUE(BgmPlayer.Init(init));
    // Entry 0 is the one for no music. Entry 1 names a file that the temporary project does not
    // have, so playing it fails.
    Database.m_Bgm.resize(2);
    Database.m_Bgm[1].m_strName = "missing";
    Database.m_Bgm[1].m_strPath = "bgm\\missing.ogg";
    OpenSheet();
    EXPECT_EQ(Item(Basic(), IDC_BASIC_BGM)->GetItemText(1), "001 missing");
    Choose(Basic(), IDC_BASIC_BGM, 1);
    Click(Basic(), IDC_BASIC_PLAY);
    EXPECT_EQ(Boxes("読み込み失敗！"), 1);
    Choose(Basic(), IDC_BASIC_BGM, 0); // "なし"
    Click(Basic(), IDC_BASIC_PLAY);
    // Still 1, the box from the first click: choosing no music adds none.
    EXPECT_EQ(Boxes("読み込み失敗！"), 1);
    Button(IDOK);
    EXPECT_EQ(Stage.m_nBgm, 0);
    // The database and the player are globals that the fixture does not reset, so the test puts
    // them back itself.
    Database.m_Bgm.clear();
    BgmPlayer.Release();
}

} // namespace

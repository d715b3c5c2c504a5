// The system settings sheet, the project options sheet and the stage and
// edit options dialogs, opened from the stage editor window on the headless
// window platform: what each page binds and enables, what Apply, OK and
// Cancel write, the browse and preview buttons, and the undo depth's memory
// check.
#include "common/FileDialogs.h"
#include "common/PropSheet.h"
#include "common/SoundPreview.h"
#include "data/EdDatabase.h"
#include "data/EdPrjOption.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "editor/app/OptionDlgs.h"
#include "editor/app/PrjOptionSheet.h"
#include "editor/app/SystemPages.h"
#include "editor/app/SystemSheet.h"
#include "editor/ui/SoundCombo.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"
#include "tests/support/RecordAssert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// The headless platform, remembering the faces text was drawn with.
class cFontRecorder : public cHeadlessPlatform {
public:
    // Stands in for real text drawing: it notes the face and returns a fully covered image one
    // pixel wide and h high, so h = 16 gives 16 bytes of 255. The drawing code gets a valid result
    // without any font installed.
    bool RenderText(const std::string& face, int, int h, const std::string&, std::vector<uint8_t>& coverage, int& w,
                    int& outH) override
    {
        m_vFaces.push_back(face);
        w = 1;
        outH = h;
        coverage.assign(size_t(h), 255);
        return true;
    }
    // In drawing order, so back() is the face used by the latest preview.
    std::vector<std::string> m_vFaces;
};

// The tests open a sheet through the editor window's own command and drive it with the messages
// its controls would send. Results are read from the global records SystemData and PrjOption, from
// files loaded afresh, and from the recorded message boxes. The global records are reset before
// and after a test, because a sheet writes straight into them.
class OptionSheetsTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        // Installed after the base SetUp, so that this platform is the one in force when a test
        // opens its window.
        SysSetWndPlatform(&m_Fonts);
        // Posted messages must pass through the window manager, since that is where a closed sheet
        // is deleted and the window's pointer to it cleared.
        m_Fonts.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
        // Every box is answered with OK at once; the tests look at the texts afterwards.
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        SystemData.Init();
        PrjOption.Init();
        Database.Init();
        fs::create_directories("wave");
    }
    void TearDown() override
    {
        // The window closes and its posted messages run while the fixture's handlers are still
        // installed; these are taken away after that.
        CloseWindow();
        m_Fonts.DispatchPosted();
        SysSetMessageBoxHandler(m_PrevBox);
        // The handlers set by the tests refer to local variables, so they may not outlive the
        // test.
        SetFileDialogHandler(nullptr);
        // The amount is static and would otherwise reach into the next test.
        cStageDoc::SetFreeMemoryForTests(0);
        SystemData.Init();
        PrjOption.Init();
        cStageWindowTest::TearDown();
    }
    // Opens the editor window first if there is none yet. The sheets do not block: Command returns
    // with the sheet open, and its pointer is then read from the window's member. A command other
    // than ID_SYSTEM yields the project options sheet.
    cPropSheet* OpenSheet(int command)
    {
        if (!m_lpWnd)
            OpenWindow();
        Command(command);
        return command == ID_SYSTEM ? static_cast<cPropSheet*>(m_lpWnd->m_lpSystemSheet)
                                    : static_cast<cPropSheet*>(m_lpWnd->m_lpPrjOptionSheet);
    }
    // Sends the notification of a tab change, with the zero-based index carried in idFrom, so 2
    // shows page 3. The first page is shown from the start; the tests show another page before
    // they touch its controls.
    static void ShowTab(cPropSheet* sheet, int index)
    {
        NMHDR tab;
        tab.code = TCN_SELCHANGE;
        tab.idFrom = uintptr_t(index);
        SendMessage(sheet->m_hSheet, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tab));
    }
    // The ids are unique within one page only: 1356 is a switch on page 2 and a browse button on
    // page 3. The page therefore has to be given with the id.
    static HWND Item(cDlg* page, int id) { return GetDlgItem(page->m_hWnd, id); }
    // Setting the selection does not notify the page, so the change message follows by hand.
    // Without it the page would not enable its controls or redraw its preview.
    static void Choose(cDlg* page, int combo, int pos)
    {
        Item(page, combo)->SetCurSel(pos);
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(Item(page, combo)));
    }
    static bool Enabled(cDlg* page, int id) { return Item(page, id)->IsEnabled(); }
    // The headless platform keeps the check state of a box in its selection, with 1 for checked.
    static bool Checked(cDlg* page, int id) { return Item(page, id)->GetCurSel() == 1; }
    // After OK or Cancel the dispatch below deletes the sheet, so the caller must not use the
    // sheet or its pages again.
    void Button(cPropSheet* sheet, int id)
    {
        SendMessage(sheet->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
        // The closed sheet goes at the next message through the filter.
        m_Fonts.DispatchPosted();
    }
    // Loads into a fresh record, so the result owes nothing to SystemData. A function that returns
    // a value cannot use ASSERT, so a failed load is reported and the test goes on.
    static cEdSystem ReadSystemFile()
    {
        cEdSystem s;
        EXPECT_TRUE(s.LoadFile(ProjectPath(kPathSystem)));
        return s;
    }

    cFontRecorder m_Fonts;
    MessageBoxHandler m_PrevBox;
    std::vector<std::string> m_vBoxes;
};

// --- The system settings sheet ----------------------------------------------------

TEST_F(OptionSheetsTest, TheSystemSheetHidesTheEditorAndBringsItBackWhenClosed)
{
    OpenWindow();
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(U8(sheet->m_hSheet->GetText()), "システムの設定");
    ASSERT_EQ(sheet->m_vPages.size(), 6u);
    // In page order, which is not the order of the numbers: page 2 uses 277 and page 6 uses 272.
    const int templates[6] = {248, 277, 249, 250, 251, 272};
    for (int i = 0; i < 6; ++i) {
        DLGTEMPLATE t;
        ASSERT_TRUE(FindDialogTemplate(sheet->m_vPages[size_t(i)]->m_nResID, t));
        EXPECT_EQ(sheet->m_vPages[size_t(i)]->m_nResID, templates[i]);
        EXPECT_EQ(t.strCaption, std::to_string(i + 1)) << "the tab shows the page's caption";
    }
    // The window is both hidden and disabled while the sheet is open, and closing has to undo
    // both.
    EXPECT_FALSE(Wnd()->IsVisible());
    EXPECT_FALSE(Wnd()->IsEnabled());
    Button(sheet, IDCANCEL);
    EXPECT_EQ(m_lpWnd->m_lpSystemSheet, nullptr) << "the manager deleted it and cleared the member";
    EXPECT_TRUE(Wnd()->IsVisible());
    EXPECT_TRUE(Wnd()->IsEnabled());
}

// Apply with only page 1 shown stores page 1 alone; the file read back is
// the record with the new title and every other field as it was.
TEST_F(OptionSheetsTest, ApplyWritesTheShownPagesAndLeavesTheOthersAsTheyWere)
{
    SystemData.m_nWorldNum = 7;
    // Term 3 belongs to page 5, which is not shown here. A page that stored its values without
    // having been shown would lose it.
    SystemData.m_Term[3] = SJ("最高点");
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    cDlg* page1 = sheet->m_vPages[0];
    Item(page1, IDC_SYS_TITLE)->SetText(SJ("新しいゲーム"));
    EXPECT_EQ(SystemData.m_strTitle, "") << "nothing is stored before Apply";
    Button(sheet, ID_APPLY_NOW);
    // Built from the defaults and not from SystemData, so a wrong value that reached both memory
    // and file would still be noticed.
    cEdSystem expected;
    expected.Init();
    expected.m_nWorldNum = 7;
    expected.m_Term[3] = SJ("最高点");
    expected.m_strTitle = SJ("新しいゲーム");
    EXPECT_TRUE(RecordsEqual(expected, ReadSystemFile()));
    EXPECT_TRUE(m_vBoxes.empty());
}

// Each shown page of the two that save runs the save: with the file made
// unwritable (a folder in its place) the failure shows once per save, and
// the values stay in memory.
TEST_F(OptionSheetsTest, ASaveRunsOncePerShownSavingPageAndAFailedWriteIsReported)
{
    // A folder bearing the file's name cannot be opened for writing, and with a subfolder in it it
    // is not empty, so it cannot simply be removed either.
    fs::create_directories("data/System.dat/x");
    // The tabs are zero-based and come on top of page 1. Page 3 does not save, so {2} still gives
    // one save, while {1} adds page 2 and gives two.
    struct sCase {
        const char* szName;
        std::vector<int> vTabs;
        size_t nSaves;
    } cases[] = {{"page 1 only", {}, 1}, {"pages 1 and 3", {2}, 1}, {"pages 1 and 2", {1}, 2}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_vBoxes.clear();
        cPropSheet* sheet = OpenSheet(ID_SYSTEM);
        for (int t : c.vTabs)
            ShowTab(sheet, t);
        Item(sheet->m_vPages[0], IDC_SYS_TITLE)->SetText("T");
        Button(sheet, IDOK);
        // Expects nSaves copies of the same message and nothing else.
        EXPECT_EQ(m_vBoxes, std::vector<std::string>(c.nSaves, "data\\System.dat の保存に失敗しました！"));
        EXPECT_EQ(SystemData.m_strTitle, "T");
        // The next case would otherwise find the title already set and prove nothing.
        SystemData.m_strTitle.clear();
    }
}

TEST_F(OptionSheetsTest, PageOneEnablesTheScoreWithItsSwitchAndPreviewsTheChosenFont)
{
    SystemData.m_n1UpScore = 250;
    // The switch has to be on when the sheet opens, so that the click below turns it off.
    SystemData.m_b1UpOnClear = 1;
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    cDlg* page = sheet->m_vPages[0];
    EXPECT_TRUE(Enabled(page, IDC_SYS_1UP_SCORE));
    Item(page, IDC_SYS_1UP_ON_CLEAR)->Click();
    EXPECT_FALSE(Enabled(page, IDC_SYS_1UP_SCORE));
    EXPECT_EQ(Item(page, IDC_SYS_1UP_SCORE)->GetText(), "250") << "disabled, the value stays";
    // The value is limited as soon as the text changes, even in a disabled edit. It is a limit and
    // not a cut to six digits, which would have left 123456.
    Item(page, IDC_SYS_1UP_SCORE)->SetText("12345678");
    EXPECT_EQ(Item(page, IDC_SYS_1UP_SCORE)->GetText(), "999999");

    // Opening the page already draws the preview once, with the stored font.
    ASSERT_FALSE(m_Fonts.m_vFaces.empty());
    EXPECT_EQ(m_Fonts.m_vFaces.back(), SystemFontNames[cEdSystem::kDefaultFont]);
    Choose(page, IDC_SYS_FONT, 3);
    EXPECT_EQ(m_Fonts.m_vFaces.back(), SystemFontNames[3]) << "the preview follows the box before Apply";
    // The choice has moved only the preview; the record still holds the default.
    EXPECT_EQ(SystemData.m_nFont, cEdSystem::kDefaultFont);
}

TEST_F(OptionSheetsTest, PageTwoFollowsItsSwitches)
{
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    ShowTab(sheet, 1);
    cDlg* page = sheet->m_vPages[1];
    // "∞" of each mode disables its "初期人数".
    const int lives[3] = {1321, 1330, 1337}, infinite[3] = {1327, 1328, 1344};
    // The index in all these tables is the game mode, so lives[1], infinite[1], rankingOn[1] and
    // items[1] belong together.
    const int rankingOn[3] = {1325, 1335, 1342};
    const int items[3][5] = {{1326, 1323, 1324, 1350, 1351}, {1332, 1333, 1334, 1352, 1353},
                             {1339, 1340, 1341, 1354, 1355}};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        // The defaults have unlimited lives on in every mode, so the click below turns them off
        // and frees the number.
        ASSERT_TRUE(Checked(page, infinite[m]));
        EXPECT_FALSE(Enabled(page, lives[m]));
        Item(page, infinite[m])->Click();
        EXPECT_TRUE(Enabled(page, lives[m]));
        // The ranking is on by default; this switches it off and takes its five items with it.
        Item(page, rankingOn[m])->Click();
        for (int id : items[m])
            EXPECT_FALSE(Enabled(page, id));
        EXPECT_TRUE(Checked(page, items[m][0])) << "disabled items keep their checks";
    }
    // Shared lives off: the two story switches that need them go off on the
    // screen at once, and into the record at Apply.
    Item(page, 1320)->Click();
    for (int id : {1356, 1358}) {
        EXPECT_FALSE(Enabled(page, id));
        EXPECT_FALSE(Checked(page, id));
    }
    // Until Apply the record still has the old value, although the box on the screen is already
    // off.
    EXPECT_EQ(SystemData.m_bDeathToWorldMap, 1);
    Button(sheet, ID_APPLY_NOW);
    const cEdSystem file = ReadSystemFile();
    EXPECT_EQ(file.m_bDeathToWorldMap, 0);
    EXPECT_EQ(file.m_bShowLivesOnMap, 0);
    // Turned off by the click in the loop above, like the ranking of mode 2 below. Item 0 of that
    // ranking is still 1, because disabling a box does not clear it.
    EXPECT_EQ(file.m_InfiniteLives[1], 0);
    EXPECT_EQ(file.m_ModeRanking[2].m_bOn, 0);
    EXPECT_EQ(file.m_ModeRanking[2].m_bbItems[0], 1);
}

TEST_F(OptionSheetsTest, PageThreeColoursSoundsAndMusic)
{
    cEdBgm none, title;
    title.m_strName = "Title";
    title.m_strPath = "bgm\\missing.mid";
    // Set before the page is shown, since the page builds its list of names from the database.
    // Entry 0 is listed as "none"; the others get a three-digit number, as in "001 Title".
    Database.m_Bgm = {none, title};
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    ShowTab(sheet, 2);
    auto* page = static_cast<cSystemPage3*>(sheet->m_vPages[2]);
    EXPECT_EQ(page->m_BgmNames.size(), 2u);
    EXPECT_EQ(page->m_BgmNames[0], SJ("なし"));
    EXPECT_EQ(page->m_BgmNames[1], "001 Title");

    // The transparent colour belongs to the 24-bit format.
    for (int id : {1410, 1412, 1414})
        EXPECT_FALSE(Enabled(page, id));
    // Position 1 is the 24-bit format. The stored mode stays 0, which the last check relies on.
    Choose(page, 1409, 1);
    for (int id : {1410, 1412, 1414})
        EXPECT_TRUE(Enabled(page, id));
    // A colour part ends at 255, so 300 is brought down at once.
    Item(page, 1412)->SetText("300");
    EXPECT_EQ(Item(page, 1412)->GetText(), "255");

    // "参照" of row 0 writes the relative path into the record at once; a
    // Cancel keeps it.
    const std::string chosen = (fs::current_path() / "wave" / "Pick.wav").string();
    // The dialog answers with an absolute path below the current folder; the page has to turn it
    // into "wave\Pick.wav".
    SetFileDialogHandler([&](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
        EXPECT_EQ(req.strTitle, SJ("効果音の選択"));
        EXPECT_EQ(req.strInitialDir, "wave\\");
        out.push_back(chosen);
        return true;
    });
    Item(page, 1356)->Click();
    EXPECT_EQ(SystemData.m_SoundFile[0], "wave\\Pick.wav");

    // "再生": nothing for an empty edit, the error for a file that does not play.
    InitMCISound(SoundPreview);
    // The preview device is one shared object, so it is opened here for the buttons below and
    // released again once they have been tried.
    ASSERT_TRUE(OpenMCISound(SoundPreview, "waveaudio", {"wave\\free.wav"}));
    Item(page, 1360)->Click();
    EXPECT_TRUE(m_vBoxes.empty());
    // The play button of row 0. Its path was chosen above, but no such file was ever written, so
    // the preview fails with one message.
    Item(page, 1357)->Click();
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
    ReleaseMCISound(SoundPreview);
    // A music row at "なし" plays nothing.
    m_vBoxes.clear();
    Item(page, 1350)->Click();
    EXPECT_TRUE(m_vBoxes.empty());

    // The path picked by browsing stays because it went into the record directly. The colour
    // format was changed in the page alone and is dropped.
    Button(sheet, IDCANCEL);
    EXPECT_EQ(SystemData.m_SoundFile[0], "wave\\Pick.wav");
    EXPECT_EQ(SystemData.m_nColorMode, 0) << "Cancel stores nothing else";
}

TEST_F(OptionSheetsTest, PageFourDisablesWhatAHiddenItemCannotUseAndKeepsTheDigitRanges)
{
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    ShowTab(sheet, 3);
    cDlg* page = sheet->m_vPages[3];
    // The defaults show every item with its symbol: the texts are disabled.
    EXPECT_FALSE(Enabled(page, 1003));
    Item(page, 1362)->Click(); // the score's symbol off
    EXPECT_TRUE(Enabled(page, 1003));
    Item(page, 1361)->Click(); // the score not shown
    // Hiding the item disables its symbol switch, its text and its digits together, even though
    // the text had just been enabled.
    for (int id : {1362, 1003, 1363})
        EXPECT_FALSE(Enabled(page, id));
    Item(page, 1374)->Click();
    EXPECT_FALSE(Enabled(page, 1007)) << "a menu entry that is not offered keeps its text, disabled";
    // Each row types a value and expects the nearest allowed one: 12 becomes 9, 0 becomes 1, and 3
    // becomes 2 where the range ends at 2. Box 1363 was disabled above and still keeps its range.
    const struct {
        int nID;
        const char* szTyped;
        const char* szShown;
    } digits[] = {{1360, "12", "9"}, {1360, "0", "1"}, {1363, "10", "9"}, {1372, "3", "2"}, {1372, "0", "1"}};
    for (const auto& d : digits) {
        SCOPED_TRACE(d.nID);
        Item(page, d.nID)->SetText(d.szTyped);
        EXPECT_EQ(Item(page, d.nID)->GetText(), d.szShown);
    }
}

// The text limits of page 5 and the default controls of page 6, read from
// the bound controls themselves.
TEST_F(OptionSheetsTest, TermsTakeTheirLengthsAndTheIniDefaultsFollowTheStoredKinds)
{
    // Has to be set before page 6 is shown, because the page creates its default controls from the
    // stored kinds.
    SystemData.m_IniItem[2].m_nKind = 2;
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    ShowTab(sheet, 4);
    ShowTab(sheet, 5);
    auto* terms = static_cast<cSystemPage5*>(sheet->m_vPages[4]);
    // The limit is one more than the number of characters, as with the 261 for 260 characters
    // below; 25 therefore leaves room for 24.
    EXPECT_EQ(terms->m_cgEdit[16].m_Info.nLimit, 25);
    for (int n : {24, 25, 26, 27})
        EXPECT_EQ(terms->m_cgEdit[size_t(n)].m_Info.nLimit, 17) << n;
    EXPECT_EQ(terms->m_cgEdit[0].m_Info.nLimit, 9);
    EXPECT_EQ(Item(terms, 1402)->GetText(), SJ("F3キーでランキングへ登録"));

    auto* ini = static_cast<cSystemPage6*>(sheet->m_vPages[5]);
    const char* keys[6] = {"Direct3D", "WindowMode", "Bpp", "VSync", "ShowFps", "FreeStage"};
    const int keyIDs[6] = {1418, 1419, 1420, 1421, 1422, 1432};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Item(ini, keyIDs[i])->GetText(), keys[i]);
    // The six entries split into four numbers, one text and entry 2, which gets nothing. The later
    // controls must still belong to the right entries although one is left out.
    ASSERT_EQ(ini->m_cgEditVal.size(), 4u) << "entry 2 is of no known kind and gets no default control";
    const int numbers[4] = {1423, 1426, 1430, 1425}, values[4] = {1, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ini->m_cgEditVal[size_t(i)].m_Info.nID, numbers[i]);
        EXPECT_EQ(Item(ini, numbers[i])->GetText(), std::to_string(values[i]));
    }
    EXPECT_EQ(ini->m_cgEditVal[0].m_Info.nMax, 99);
    // Six edits for the key names and a seventh for the one default that is text.
    ASSERT_EQ(ini->m_cgEdit.size(), 7u);
    EXPECT_EQ(ini->m_cgEdit[6].m_Info.nID, 1433);
    EXPECT_EQ(ini->m_cgEdit[6].m_Info.nLimit, 261) << "a 260-character text edit, no spin";
    EXPECT_EQ(FindCtrl(ini, 1428), nullptr);
}

// A file whose vectors stop short still gives every page its positions.
TEST_F(OptionSheetsTest, AShortSystemFileOpensEveryPage)
{
    // The file is saved with the short vectors, the record is then reset to full size, and only
    // loading the file makes it short again.
    SystemData.m_Term.resize(2);
    SystemData.m_StatusItem.resize(1);
    SystemData.m_IniItem.clear();
    SystemData.m_ModeRanking.resize(1);
    ASSERT_TRUE(SystemData.SaveFile(ProjectPath(kPathSystem)));
    SystemData.Init();
    ASSERT_TRUE(SystemData.LoadFile(ProjectPath(kPathSystem)));
    // An index outside a vector asks the program to close instead of crashing, so an unchanged
    // count shows that no page reached past an end.
    const int requests = SysCloseRequestCount();
    cPropSheet* sheet = OpenSheet(ID_SYSTEM);
    for (int t = 1; t < 6; ++t)
        ShowTab(sheet, t);
    Button(sheet, IDOK);
    EXPECT_EQ(SysCloseRequestCount(), requests) << "no access outside a vector";
    // Opening the pages and pressing OK has filled the list up, so the file now holds every term
    // and not just two.
    EXPECT_EQ(ReadSystemFile().m_Term.size(), size_t(cEdSystem::kTermNum));
}

// --- The project options ----------------------------------------------------------

TEST_F(OptionSheetsTest, TheGeneralPageChoosesTheGameProgram)
{
    PrjOption.m_strGamePath = "old\\game";
    cPropSheet* sheet = OpenSheet(ID_PRJ_OPTION);
    EXPECT_EQ(U8(sheet->m_hSheet->GetText()), "プロジェクトオプション");
    cDlg* page = sheet->m_vPages[0];
    EXPECT_FALSE(Enabled(page, IDC_PRJ_GAME_PATH)) << "found automatically by default";
    // Switched off and on again, to show that disabling the edit does not lose the path typed in
    // it.
    Item(page, IDC_PRJ_AUTO_GAME)->Click();
    EXPECT_TRUE(Enabled(page, IDC_PRJ_GAME_PATH));
    Item(page, IDC_PRJ_AUTO_GAME)->Click();
    EXPECT_FALSE(Enabled(page, IDC_PRJ_GAME_PATH));
    EXPECT_EQ(Item(page, IDC_PRJ_GAME_PATH)->GetText(), "old\\game");
    for (int id : {IDC_PRJ_DEF_BLOCK, IDC_PRJ_DEF_CHARA, IDC_PRJ_DEF_ITEM})
        EXPECT_TRUE(Enabled(page, id)) << "each opens its data window";

    // The handler reads this by reference, so one handler serves both the cancelled and the
    // accepted choice.
    bool cancel = true;
    const std::string chosen = (fs::current_path() / "bin" / "game").string();
    SetFileDialogHandler([&](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
        EXPECT_EQ(req.strTitle, SJ("ゲームプログラムの選択"));
        EXPECT_EQ(req.vFilters, (std::vector<std::pair<std::string, std::string>>{{"ExeFile ( * )", "*"}}));
        if (cancel)
            return false;
        // An absolute path again; the record gets it relative to the current folder, as
        // "bin\game".
        out.push_back(chosen);
        return true;
    });
    Item(page, IDC_PRJ_GAME_BROWSE)->Click();
    EXPECT_EQ(PrjOption.m_strGamePath, "old\\game") << "a cancelled choice changes nothing";
    cancel = false;
    Item(page, IDC_PRJ_GAME_BROWSE)->Click();
    EXPECT_EQ(PrjOption.m_strGamePath, "bin\\game") << "written at once";
    // A change made only in the page, in contrast to the browsed path. Cancel drops this one and
    // keeps the other.
    Choose(page, IDC_PRJ_OLD_STAGE, 2);
    Button(sheet, IDCANCEL);
    EXPECT_EQ(PrjOption.m_strGamePath, "bin\\game");
    EXPECT_EQ(PrjOption.m_nOldStageFile, 0);
    EXPECT_TRUE(Wnd()->IsVisible()) << "the general page brought the editor back";
}

// Every one of the 183 boxes flips exactly its own flag; the boxes of a new
// project show the default columns.
TEST_F(OptionSheetsTest, EachInheritanceBoxFlipsItsOwnFlag)
{
    cPropSheet* sheet = OpenSheet(ID_PRJ_OPTION);
    ShowTab(sheet, 1);
    auto* page = static_cast<cPrjInheritPage*>(sheet->m_vPages[1]);
    std::set<int> ids;
    struct sFlag {
        int nKind, nColumn, nRow;
    };
    // The order by kind, then column, then row has to match kInheritCheckIDs, as the same index is
    // used for both. The first kind has 11 rows in 3 columns, so the second kind starts at 33.
    std::vector<sFlag> flags;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < InheritGroupCount(k); ++r)
                flags.push_back({k, c, r});
    // Returns a reference into the record it is given, so the loop can change the flag in its own
    // copy without touching PrjOption.
    auto column = [](cEdPrjOption& o, int k, int c) -> cVector<int8_t>& {
        return c == 0 ? o.m_bbInheritNew[k] : c == 1 ? o.m_bbInheritCommonPlace[k] : o.m_bbInheritStagePlace[k];
    };
    ASSERT_EQ(flags.size(), 183u);
    for (size_t n = 0; n < flags.size(); ++n) {
        const int id = kInheritCheckIDs[n];
        ids.insert(id);
        const sFlag& f = flags[n];
        SCOPED_TRACE(testing::Message() << "id " << id << " kind " << f.nKind << " column " << f.nColumn << " row "
                                        << f.nRow);
        // Copied anew for each box, because the earlier boxes stay flipped.
        cEdPrjOption before = PrjOption;
        EXPECT_EQ(Checked(page, id), column(before, f.nKind, f.nColumn)[f.nRow] == 1);
        Item(page, id)->Click();
        // Store moves the page into PrjOption without closing the sheet, so all the boxes can be
        // tried in one opening.
        page->Store();
        column(before, f.nKind, f.nColumn)[f.nRow] ^= 1;
        // Comparing the whole record also catches a box that flips some other flag besides its
        // own.
        EXPECT_TRUE(before.EqualRecord(PrjOption));
    }
    // The table ends with -1 right after the last box.
    EXPECT_EQ(kInheritCheckIDs[183], -1);
    EXPECT_EQ(ids.size(), 183u) << "no id twice";
    EXPECT_EQ(kInheritCheckIDs[33 + 20], 1288) << "row 20 of the character's first column";
}

TEST_F(OptionSheetsTest, TheInheritanceSourcesAndTheAppliedFile)
{
    cPropSheet* sheet = OpenSheet(ID_PRJ_OPTION);
    ShowTab(sheet, 1);
    cDlg* page = sheet->m_vPages[1];
    // The second index of the combo table is the column: 0 for new entries, 1 for placing from the
    // common palette, 2 for placing from the stage palette.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        HWND stagePlace = Item(page, kInheritSrcComboIDs[k][2]);
        EXPECT_EQ(stagePlace->GetItemText(stagePlace->GetCurSel()), SJ("ステージパレット")) << "stored 2";
        HWND commonPlace = Item(page, kInheritSrcComboIDs[k][1]);
        EXPECT_EQ(commonPlace->GetItemText(commonPlace->GetCurSel()), SJ("コモンパレット"));
    }
    Choose(page, kInheritSrcComboIDs[1][2], 0);
    Choose(page, kInheritSrcComboIDs[2][0], 1);
    // The box at row 20 of the character's first column, so the flag expected below is
    // m_bbInheritNew[1][20].
    Item(page, 1288)->Click();
    Item(sheet->m_vPages[0], IDC_PRJ_AUTO_GAME)->Click();
    Button(sheet, IDOK);
    // A new record holds the defaults, so the four lines after it are the complete list of allowed
    // differences, in memory and in the file.
    cEdPrjOption expected;
    expected.m_nInheritSrcStagePlace[1] = 0;
    expected.m_nInheritSrcNew[2] = 1;
    expected.m_bbInheritNew[1][20] = 1;
    expected.m_bAutoGamePath = 0;
    EXPECT_TRUE(expected.EqualRecord(PrjOption));
    cEdPrjOption file;
    ASSERT_TRUE(file.LoadFile(ProjectPath(kPathPrjOption)));
    EXPECT_TRUE(expected.EqualRecord(file));
}

// --- The stage and edit options ------------------------------------------------------

// The dialog run through the platform's modal loop: set the depth and the
// wheel direction, then press a button.
void RunStageOption(cHeadlessPlatform& platform, int depth, int wheel, int button)
{
    // Only installs the runner; the dialog opens with the next Command. The arguments are copied
    // because this function has returned by then.
    platform.SetModalRunner([=](HWND dlg) {
        dlg->GetChild(IDC_STAGE_UNDO_NUM)->SetText(std::to_string(depth));
        // A negative value leaves the direction as the dialog found it.
        if (wheel >= 0) {
            HWND combo = dlg->GetChild(IDC_STAGE_WHEEL_DIR);
            combo->SetCurSel(wheel);
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_STAGE_WHEEL_DIR), CBN_SELCHANGE),
                        reinterpret_cast<intptr_t>(combo));
        }
        dlg->GetChild(button)->Click();
        return 0;
    });
}

// A 20 x 15 stage (snapshot 1,091,040 bytes) raised from 1 to 3 needs
// 4,364,160 bytes more; the history then asks for 7,637,280 in all.
TEST_F(OptionSheetsTest, ADeeperUndoHistoryMustFitInFreeMemory)
{
    // Each added step costs two snapshots: 2 x 2 x 1,091,040 = 4,364,160. The whole history at
    // depth 3 takes seven of them, which makes 7,637,280.
    ASSERT_EQ(UndoIncreaseBytes(32, 15, 2), 4364160u);
    // 512 x 512, 1 -> 9: more than 8 GiB, which a 32-bit product would miss.
    EXPECT_EQ(UndoIncreaseBytes(512, 512, 8), 9533652992ull);
    EXPECT_GT(UndoIncreaseBytes(512, 512, 8), 8ull << 30);
    // What 32 bits would keep of 9,533,652,992 is 943,718,400, or 900 MiB, and that would wrongly
    // pass as a modest request.
    EXPECT_EQ(UndoIncreaseBytes(512, 512, 8) & 0xFFFFFFFFull, 943718400u);
    // 4,000,000 is below the 4,364,160 of the increase and is refused with a message. 8,000,000
    // covers the 7,637,280 of the whole history. 5,000,000 passes the first check but not the
    // second, so the depth falls back to 1 without a message.
    const struct {
        const char* szName;
        unsigned long long nFree;
        bool bMessage;
        int nDepth;
    } cases[] = {
        {"too little", 4000000, true, 1},
        {"enough", 8000000, false, 3},
        {"enough for the step, not for the history", 5000000, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Opened anew for each case, since a case that succeeds leaves the depth at 3.
        OpenStage(20, 15, 1);
        OpenWindow();
        StageDoc.m_bModified = 0;
        m_vBoxes.clear();
        cStageDoc::SetFreeMemoryForTests(c.nFree);
        // Must come before the command, which runs the dialog to its end before it returns.
        RunStageOption(m_Fonts, 3, -1, IDC_OPTION_OK);
        Command(ID_STAGE_OPTION);
        EXPECT_EQ(m_vBoxes.size(), c.bMessage ? 1u : 0u);
        if (c.bMessage && !m_vBoxes.empty()) {
            EXPECT_EQ(m_vBoxes[0], "メモリ不足により、「元に戻せる回数」が変更できませんでした！");
        }
        EXPECT_EQ(Stage.m_nUndoNum, c.nDepth);
        if (!c.bMessage) {
            EXPECT_EQ(StageDoc.UndoSlots(), c.nDepth);
        }
        // OK marks the stage as modified even when the new depth was refused.
        EXPECT_EQ(StageDoc.m_bModified, 1);
        EXPECT_EQ(m_lpWnd->m_lpStageOptionDlg, nullptr) << "deleted after it ended";
        CloseWindow();
    }
}

TEST_F(OptionSheetsTest, StageOptionsSetTheWheelAndCancelStoresNothing)
{
    OpenStage(40, 40, 1);
    OpenWindow();
    StageDoc.m_bModified = 0;
    // Both values differ from the stored ones, 0 against depth 1 and 1 against direction 0, so
    // anything kept after Cancel would show.
    RunStageOption(m_Fonts, 0, 1, IDC_OPTION_CANCEL);
    Command(ID_STAGE_OPTION);
    EXPECT_EQ(Stage.m_nUndoNum, 1);
    EXPECT_EQ(Stage.m_nWheelDir, 0);
    EXPECT_EQ(StageDoc.m_bModified, 0);

    // OK with nothing changed still marks the stage modified; "垂直方向"
    // makes the wheel move the vertical bar.
    RunStageOption(m_Fonts, 1, 1, IDC_OPTION_OK);
    Command(ID_STAGE_OPTION);
    EXPECT_EQ(StageDoc.m_bModified, 1);
    EXPECT_EQ(Stage.m_nWheelDir, 1);
    // One notch towards the user. The negative step wraps into the upper word of the parameter;
    // with direction 1 it moves the top from 0 to 1 and leaves the left edge alone.
    SendMessage(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, unsigned(-WHEEL_DELTA)), 0);
    EXPECT_EQ(m_lpWnd->m_nTop, 1);
    EXPECT_EQ(m_lpWnd->m_nLeft, 0);
    // Stage is global, so the direction is put back for the tests that follow.
    Stage.m_nWheelDir = 0;
}

TEST_F(OptionSheetsTest, TheEditOptionsEndWithEitherButton)
{
    OpenWindow();
    for (int button : {IDC_OPTION_OK, IDC_OPTION_CANCEL}) {
        // The checks inside the runner would silently not happen if the dialog never opened; this
        // flag makes that a failure.
        bool seen = false;
        m_Fonts.SetModalRunner([&](HWND dlg) {
            seen = true;
            EXPECT_EQ(U8(dlg->GetText()), "エディットオプション");
            dlg->GetChild(button)->Click();
            return 0;
        });
        Command(ID_EDIT_OPTION);
        EXPECT_TRUE(seen);
        EXPECT_EQ(m_lpWnd->m_lpEditOptionDlg, nullptr);
    }
}

} // namespace

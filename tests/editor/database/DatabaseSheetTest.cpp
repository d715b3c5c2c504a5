// The database window and the pattern its pages share, through the stage
// editor window's menu command on the headless window platform: the ten
// tabs, hiding and restoring the editor windows, what OK, 適用 and キャンセル
// write, record 0, the data count, the name that follows the file, the file
// choice, and the animation pages with their sample and pattern dialog.
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "editor/app/PaletteWnd.h"
#include "editor/database/AnimePages.h"
#include "editor/database/FilePages.h"
#include "platform/system/Text.h"
#include "tests/editor/database/DatabaseWindowFixture.h"
#include "tests/support/RecordAssert.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DatabaseSheetTest : public cDatabaseWindowTest {
protected:
    void SetUp() override
    {
        cDatabaseWindowTest::SetUp();
        ASSERT_TRUE(Database.SaveAll());
    }
};

TEST_F(DatabaseSheetTest, TheMenuCommandOpensTenTabsAndClosingBringsTheEditorBack)
{
    OpenWindow();
    cDatabaseSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(U8(sheet->m_hSheet->GetText()), "データベース");
    const struct {
        int nResID;
        const char* szTab;
    } tabs[] = {{212, "基本アニメセット"}, {226, "アニメ"}, {141, "キャラの専用bmp"}, {222, "ソードタイプ"},
                {211, "エフェクト"},       {210, "キャラエフェクト"}, {235, "画面エフェクト"}, {237, "ピクチャー"},
                {199, "効果音"},           {220, "BGM"}};
    ASSERT_EQ(sheet->m_vPages.size(), std::size(tabs));
    for (size_t i = 0; i < std::size(tabs); ++i) {
        SCOPED_TRACE(tabs[i].szTab);
        DLGTEMPLATE t;
        EXPECT_EQ(sheet->m_vPages[i]->m_nResID, tabs[i].nResID);
        ASSERT_TRUE(FindDialogTemplate(tabs[i].nResID, t));
        EXPECT_EQ(t.strCaption, tabs[i].szTab);
    }
    EXPECT_FALSE(Wnd()->IsVisible());
    EXPECT_FALSE(Wnd()->IsEnabled());
    EXPECT_FALSE(m_lpWnd->m_lpCommonBlockPlt->m_hWnd->IsEnabled());
    SheetButton(IDCANCEL);
    EXPECT_EQ(m_lpWnd->m_lpDatabaseSheet, nullptr) << "the manager deleted it and cleared the member";
    EXPECT_TRUE(Wnd()->IsVisible());
    EXPECT_TRUE(Wnd()->IsEnabled());
    EXPECT_TRUE(m_lpWnd->m_lpCommonBlockPlt->m_hWnd->IsEnabled());
}

// Only Database's copy of the tables changes before OK: Cancel writes
// nothing; OK writes the visited pages' edits and the other tables as they
// were; Apply saves at once and a later Cancel keeps that.
TEST_F(DatabaseSheetTest, CancelWritesNothingAndOkOrApplyWritesTheEditedTables)
{
    const std::vector<std::string> before = TableFiles();
    Open();
    SetText(Page(0), IDC_DB_NAME, "renamed");
    ShowTab(1);
    SetText(Page(1), IDC_DB_NAME, "anime");
    EXPECT_EQ(Database.m_AnimeSet[0].m_strName, "") << "nothing reaches Database before OK";
    SheetButton(IDCANCEL);
    EXPECT_EQ(TableFiles(), before);
    EXPECT_EQ(Database.m_Anime[1].m_strName, SJ("アクションA"));

    Open();
    SetText(Page(0), IDC_DB_NAME, "renamed");
    SheetButton(IDOK);
    std::vector<std::string> after = TableFiles();
    EXPECT_NE(after[cEdDatabase::kAnimeSet], before[cEdDatabase::kAnimeSet]);
    after[cEdDatabase::kAnimeSet] = before[cEdDatabase::kAnimeSet];
    EXPECT_EQ(after, before) << "the other tables are written back unchanged";
    cVector<cEdAnimeSet> sets;
    ASSERT_TRUE(LoadTableFile(sets, cEdDatabase::DataPath(cEdDatabase::kAnimeSet)));
    EXPECT_EQ(sets[0].m_strName, "renamed");

    Open();
    ShowTab(1);
    SetText(Page(1), IDC_DB_NAME, "applied");
    SheetButton(ID_APPLY_NOW);
    ASSERT_NE(Sheet(), nullptr) << "Apply keeps the window open";
    SetText(Page(1), IDC_DB_NAME, "dropped");
    SheetButton(IDCANCEL);
    cVector<cEdAnime> animes;
    ASSERT_TRUE(LoadTableFile(animes, cEdDatabase::DataPath(cEdDatabase::kAnime)));
    EXPECT_EQ(animes[1].m_strName, "applied");
    EXPECT_EQ(Database.m_Anime[1].m_strName, "applied");
}

TEST_F(DatabaseSheetTest, EveryCommandEnablesApplyEvenWhenItChangesNothing)
{
    Open();
    SheetButton(ID_APPLY_NOW);
    ASSERT_FALSE(Sheet()->IsApplyEnabled());
    Send(Page(0), 9999);
    EXPECT_TRUE(Sheet()->IsApplyEnabled());
}

// Tables too short for their pages are padded in Database when the window
// opens (kept after Cancel); record 0 of the others is never listed or
// counted.
TEST_F(DatabaseSheetTest, ShortTablesArePaddedAndRecordZeroIsNeverListed)
{
    Database.m_AnimeSet.clear();
    Database.m_Anime.resize(1);
    Database.m_Anime[0].m_strName = "zero";
    Open();
    SheetButton(IDCANCEL);
    EXPECT_EQ(Database.m_AnimeSet.size(), 1u);
    EXPECT_EQ(Database.m_Anime.size(), 2u);
    EXPECT_EQ(Database.m_Anime[0].m_strName, "zero");

    Database.m_Anime.resize(4);
    for (int i = 1; i < 4; ++i)
        Database.m_Anime[i].m_strName = "a" + std::to_string(i);
    Open();
    ShowTab(1);
    EXPECT_EQ(Items(Page(1), IDC_ANIME_LIST),
              (std::vector<std::string>{"1 a1", "2 a2", "3 a3", std::string(64, '-')}));
    // "データ数" asks for the listed count; 2 leaves record 0 and two more.
    int asked = 0;
    AnswerModal([&](HWND dlg) {
        asked = std::stoi(GetDlgItem(dlg, 1003)->GetText());
        GetDlgItem(dlg, 1003)->SetText("2");
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1000u, BN_CLICKED), 0);
    });
    Click(Page(1), IDC_DB_COUNT);
    EXPECT_EQ(asked, 3);
    SheetButton(IDOK);
    ASSERT_EQ(Database.m_Anime.size(), 3u);
    EXPECT_EQ(Database.m_Anime[0].m_strName, "zero");
    EXPECT_EQ(Database.m_Anime[2].m_strName, "a2");
}

TEST_F(DatabaseSheetTest, NewAtTheMostRecordsBeepsAndAddsNothing)
{
    Database.m_SwordType.resize(99);
    Open();
    ShowTab(3);
    const int beeps = ListBeepCount();
    Click(Page(3), IDC_DB_NEW);
    EXPECT_EQ(ListBeepCount(), beeps + 1);
    EXPECT_EQ(Items(Page(3), 1207).size(), 100u) << "99 sword types and the append row";
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_SwordType.size(), 99u);
}

// A new record stays the one edited when its tab is shown again, though the
// list still shows the record selected before it.
TEST_F(DatabaseSheetTest, ANewRecordStaysTheEditedOneAcrossATabChange)
{
    Database.m_Anime[1].m_Pattern.resize(3);
    Open();
    ShowTab(1);
    Click(Page(1), IDC_DB_NEW);
    ShowTab(0);
    ShowTab(1);
    SetText(Page(1), IDC_DB_NAME, "fresh");
    SheetButton(IDOK);
    ASSERT_EQ(Database.m_Anime.size(), 3u);
    EXPECT_EQ(Database.m_Anime[2].m_strName, "fresh");
    EXPECT_EQ(Database.m_Anime[2].m_Pattern.size(), 1u);
    EXPECT_EQ(Database.m_Anime[1].m_Pattern.size(), 3u);
}

// The name follows each change of the path while "ファイル名と同じ" is
// checked: a path without a dot leaves it as it is.
TEST_F(DatabaseSheetTest, TheNameFollowsThePathsFileName)
{
    Open();
    ShowTab(4);
    cDlg* page = Page(4);
    SetText(page, IDC_DB_NAME, "kept");
    Click(page, IDC_DB_NAME_FROM_FILE);
    EXPECT_FALSE(Item(page, IDC_DB_NAME)->IsEnabled());
    const struct {
        const char* szPath;
        const char* szName;
    } cases[] = {{"bmp\\effect\\fire.bmp", "fire"}, {"abc", "fire"}, {"a.b\\c", "fire"}, {"x\\spark.old.bmp", "spark.old"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szPath);
        SetText(page, IDC_DB_PATH, c.szPath);
        EXPECT_EQ(Text(page, IDC_DB_NAME), c.szName);
    }
    Click(page, IDC_DB_NAME_FROM_FILE);
    EXPECT_TRUE(Item(page, IDC_DB_NAME)->IsEnabled());
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_Effect[1].m_strName, "spark.old");
    EXPECT_EQ(Database.m_Effect[1].m_strPath, "x\\spark.old.bmp");
    EXPECT_EQ(Database.m_Effect[1].m_bNameFromFile, 0);
}

// "参照" stores the chosen file relative to the project folder; a path too
// long for the path edit leaves the path as it was and is logged.
TEST_F(DatabaseSheetTest, TheFileChoiceStoresARelativePathAndRefusesOneTooLong)
{
    Open();
    ShowTab(8);
    cDlg* page = Page(8);
    Click(page, IDC_DB_NAME_FROM_FILE);
    AnswerFile((fs::current_path() / "wave" / "Jump.wav").string());
    Click(page, IDC_DB_BROWSE);
    ASSERT_EQ(m_vFileRequests.size(), 1u);
    EXPECT_EQ(m_vFileRequests[0].strTitle, SJ("効果音の選択"));
    EXPECT_EQ(m_vFileRequests[0].strInitialDir, "wave");
    EXPECT_EQ(Text(page, IDC_DB_PATH), "wave\\Jump.wav");
    EXPECT_EQ(Text(page, IDC_DB_NAME), "Jump");

    AnswerFile((fs::current_path() / "wave" / (std::string(300, 'x') + ".wav")).string());
    Click(page, IDC_DB_BROWSE);
    EXPECT_EQ(Text(page, IDC_DB_PATH), "wave\\Jump.wav");
    EXPECT_NE(m_Prj.ReadLog().find("パスが長すぎる"), std::string::npos);
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_Sound[1].m_strPath, "wave\\Jump.wav");
    EXPECT_EQ(Database.m_Sound[1].m_strName, "Jump");
}

// --- The animation pages --------------------------------------------------------------------

TEST_F(DatabaseSheetTest, SetSampleAnimeHoldsEachCellForItsTimeAndLoops)
{
    cEdAnime anime;
    anime.m_Pattern.resize(2);
    anime.m_Pattern[0].m_nFrame = 3;
    anime.m_Pattern[0].m_nTime = 5;
    anime.m_Pattern[1].m_nFrame = 7;
    anime.m_Pattern[1].m_nTime = 1;
    SetSampleAnime(anime);
    std::vector<int> cells;
    cells.push_back(AnimeSample.GetValue());
    for (int i = 0; i < 36 + 30; ++i)
        cells.push_back(AnimeSample.Next());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(cells[size_t(i)], 3) << "frame " << i;
    for (int i = 30; i < 36; ++i)
        EXPECT_EQ(cells[size_t(i)], 7) << "frame " << i;
    EXPECT_EQ(cells[36], 3) << "the sequence loops";
}

TEST_F(DatabaseSheetTest, ANewAnimationSetHasFourOnePatternAnimationsAndTheDefaultOffsets)
{
    Open();
    cDlg* page = Page(0);
    Click(page, IDC_DB_NEW);
    EXPECT_EQ(Items(page, IDC_ANIMESET_ANIMES),
              (std::vector<std::string>{SJ("立ち ×1"), SJ("立ち移動 ×1"), SJ("飛行 ×1"), SJ("飛行移動 ×1")}));
    EXPECT_EQ(Text(page, IDC_ANIMESET_INVINCIBLE), "4");
    EXPECT_EQ(Text(page, IDC_ANIMESET_BLOCK), "8");
    EXPECT_EQ(Text(page, IDC_ANIMESET_FLY), "0");
    EXPECT_EQ(Items(page, IDC_ANIMESET_LIST).size(), 3u);
}

// "編集" copies the set's sample graphic into the animation edited; the
// dialog's command switch is greyed there and works on the animation page.
TEST_F(DatabaseSheetTest, ThePatternDialogEditsACopyAndItsCommandSwitchIsForTheAnimationPage)
{
    Database.m_AnimeSet[0].m_Anime[0].m_nSample = 5;
    Open();
    cDlg* page = Page(0);
    Select(page, IDC_ANIMESET_ANIMES, 2);
    bool seen = false;
    AnswerModal([&](HWND dlg) {
        seen = true;
        EXPECT_FALSE(GetDlgItem(dlg, IDC_PATTERN_COMMAND)->IsEnabled());
        auto* d = dynamic_cast<cAnimePatternDlg*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_lpAnime->m_nSample, 5);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_PATTERN_INSERT), BN_CLICKED), 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_PATTERN_CANCEL), BN_CLICKED), 0);
    });
    Click(page, IDC_ANIMESET_EDIT);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Items(page, IDC_ANIMESET_ANIMES)[2], SJ("飛行 ×1")) << "Cancel keeps the patterns";

    ShowTab(1);
    page = Page(1);
    AnswerModal([&](HWND dlg) {
        EXPECT_TRUE(GetDlgItem(dlg, IDC_PATTERN_COMMAND)->IsEnabled());
        EXPECT_FALSE(Wnd()->IsEnabled());
        GetDlgItem(dlg, IDC_PATTERN_COMMAND)->Click();
        GetDlgItem(dlg, IDC_PATTERN_TIME)->SetText("5");
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_PATTERN_INSERT), BN_CLICKED), 0);
        EXPECT_EQ(GetDlgItem(dlg, IDC_PATTERN_LIST)->GetItemText(1), SJ("実行 0-5"));
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_PATTERN_OK), BN_CLICKED), 0);
    });
    Click(page, IDC_ANIME_PATTERNS);
    SheetButton(IDOK);
    ASSERT_EQ(Database.m_Anime[1].m_Pattern.size(), 2u);
    EXPECT_EQ(Database.m_Anime[1].m_Pattern[0].m_nTime, 1) << "the inserted pattern comes first";
    EXPECT_EQ(Database.m_Anime[1].m_Pattern[1].m_bCommand, 1);
    EXPECT_EQ(Database.m_Anime[1].m_Pattern[1].m_nTime, 5);
}

// The idle pass moves the sample one tick a frame, only while an
// animation page is the current tab.
TEST_F(DatabaseSheetTest, TheSampleMovesOnlyOnTheAnimationTabs)
{
    Database.m_Anime[1].m_Pattern[0].m_nTime = 5;
    Open();
    ShowTab(1);
    Send(Page(1), 9999); // any command reloads the sample
    for (int i = 0; i < 10; ++i)
        Sheet()->UpdateSample(1);
    EXPECT_EQ(AnimeSample.GetTick(), 10);
    EXPECT_TRUE(Sheet()->ShowsMovingSample());
    ShowTab(7);
    for (int i = 0; i < 10; ++i)
        Sheet()->UpdateSample(1);
    EXPECT_EQ(AnimeSample.GetTick(), 10);
    EXPECT_FALSE(Sheet()->ShowsMovingSample());
    ShowTab(1);
    Sheet()->UpdateSample(1);
    EXPECT_EQ(AnimeSample.GetTick(), 11) << "it goes on from where it stood";
}

// The sample kind sets the cell edit's range and the number's: the
// dedicated bitmaps' count bounds the number.
TEST_F(DatabaseSheetTest, TheSampleKindSetsTheRangesOfNumberAndCell)
{
    Database.m_Anime[1].m_nSample = 50;
    Database.m_Anime[1].m_nSampleStart = 15;
    Database.m_BmpCharaExc.resize(4);
    Open();
    ShowTab(1);
    cDlg* page = Page(1);
    Choose(page, IDC_DB_SAMPLE_KIND, 4);
    EXPECT_EQ(Text(page, IDC_DB_SAMPLE_NUMBER), "3");
    EXPECT_FALSE(Item(page, IDC_DB_SAMPLE_LIST)->IsEnabled());
    SetText(page, IDC_DB_SAMPLE_CELL, "200");
    EXPECT_EQ(Text(page, IDC_DB_SAMPLE_CELL), "200");
    Choose(page, IDC_DB_SAMPLE_KIND, 1);
    EXPECT_EQ(Text(page, IDC_DB_SAMPLE_CELL), "19");
    EXPECT_TRUE(Item(page, IDC_DB_SAMPLE_LIST)->IsEnabled());
    Choose(page, IDC_DB_SAMPLE_KIND, 0);
    EXPECT_FALSE(Item(page, IDC_DB_SAMPLE_CELL)->IsEnabled());
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_Anime[1].m_nSample, 3);
    EXPECT_EQ(Database.m_Anime[1].m_nSampleStart, 19);
    EXPECT_EQ(Database.m_Anime[1].m_nSampleSource, 0);
}

} // namespace

/*
 * Checks the progress record: its exact byte layout on disk, migration from older data versions,
 * rejection of damaged files, and the rules that repair, score, snapshot and step its values. Most
 * tests fill a local record, save it into the temporary project, then load it into a second record
 * or read the raw bytes back. The slot and lives tests go through the save slots and their global
 * list, so there the slot index, the file name and the list entry must agree. Switches are set in
 * the global SystemData before the call under test, because the record's methods read them from
 * there.
 */
#include "game/scenes/GameStart.h"
#include "game/scenes/Progress.h"
#include "tests/game/scenes/ScenesFixture.h"

#include <filesystem>

namespace {

using cProgressTest = cScenesFixture;

TEST_F(cProgressTest, ResetThenSaveIsByteExact)
{
    cProgress p;
    p.Reset();
    ASSERT_EQ(p.SaveFile("slot.dat"), 1);
    std::vector<unsigned char> b = Bytes("slot.dat");
    EXPECT_EQ(Int(b, 0), 441);
    // 28 members of 4 bytes follow from offset 8, so they end at 8 + 112 = 0x78, where the string
    // count stands. Adding a member to this block moves every later offset in this test.
    EXPECT_EQ(Int(b, 4), 28);
    EXPECT_EQ(Int(b, 0x64), 1) << "m_nOpenWorld";
    EXPECT_EQ(Int(b, 0x68), -1) << "m_nSaveSlot";
    EXPECT_EQ(Int(b, 0x78), 2) << "string count";
    EXPECT_EQ(Int(b, 0x7C), 1) << "empty stage name";
    // The stored length 4 counts the terminating zero of "aaa". The string ends at 0x88, and the
    // 16-byte save time fills the gap up to the stock count at 0x98.
    const std::vector<unsigned char> aaa = {4, 0, 0, 0, 'a', 'a', 'a', 0};
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 0x80, b.begin() + 0x88), aaa);
    EXPECT_EQ(Int(b, 0x98), 1) << "stock count";

    // The tail: 1000 cleared-world flags (only the first set), 256 common values.
    const size_t common = b.size() - 4 - 256 * 4;
    // Both offsets are worked out back from the end of the file, each skipping a 4-byte count and
    // its values, so the test need not know how long the stock records before them are.
    const size_t clear = common - 4 - 1000 * 4;
    EXPECT_EQ(Int(b, common), 256);
    EXPECT_EQ(Int(b, clear), 1000);
    EXPECT_EQ(Int(b, clear + 4), 1);
    for (size_t i = 1; i < 1000; ++i)
        ASSERT_EQ(Int(b, clear + 4 + 4 * i), 0) << i;
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(Int(b, common + 4 + 4 * i), 0) << i;
    // Three challenge worlds (the System data's count) of 16 bytes each.
    EXPECT_EQ(Int(b, clear - 4 - 3 * 16), 3);
}

TEST_F(cProgressTest, SaveAndLoadRoundTripEveryPart)
{
    // The values sit in different parts of the file: plain members, a string, the ends of long
    // arrays, the score list, challenge worlds, stock and save time. A part written and read in a
    // different order would shift the ones after it.
    cProgress p;
    p.m_nMapX = 3;
    p.m_nLife = 5;
    p.m_nRankGenre = 2;
    p.m_strStageName = "stage\\c01.";
    p.m_vCommonVal[200] = -7;
    p.m_vWorldClear[999] = 1;
    p.AddWorldScore("w1", 300);
    p.m_vChallenge.resize(3);
    p.m_vChallenge[1].m_nBestScore = 42;
    p.m_vStock[0].m_nHP = 17;
    p.m_vStock[0].m_Chara.m_nGraphic = 5;
    p.m_vStock[0].m_Chara.m_nHP = 123;
    p.m_stSaveTime.wYear = 2026;
    ASSERT_EQ(p.SaveFile("slot.dat"), 1);
    cProgress q;
    ASSERT_EQ(q.LoadPath("slot.dat"), 1);
    EXPECT_EQ(q.m_nMapX, 3);
    EXPECT_EQ(q.m_nLife, 5);
    EXPECT_EQ(q.m_nRankGenre, 2);
    EXPECT_EQ(q.m_strStageName, "stage\\c01.");
    EXPECT_EQ(q.m_vCommonVal[200], -7);
    EXPECT_EQ(q.m_vWorldClear[999], 1);
    EXPECT_EQ(q.GetWorldScore("w1"), 300);
    EXPECT_EQ(q.m_vChallenge[1].m_nBestScore, 42);
    EXPECT_EQ(q.m_stSaveTime.wYear, 2026);
    ASSERT_EQ(q.m_vStock.size(), 1u);
    // Compares the whole record, so a character member that is saved but not loaded shows up here
    // even though only three were set above.
    EXPECT_TRUE(q.m_vStock[0] == p.m_vStock[0]) << "the character record comes back whole";
}

// A file of an older version, written with only the members it declared.
std::vector<unsigned char> OldFile(int version)
{
    // Each version-dependent member gets a value other than its migration default, so a test can
    // tell a value read from the file from one filled in on loading.
    cProgress p;
    p.m_bBgmLoop = 0;
    p.m_bAutoSave = 1;
    p.m_nSumRestHp = p.m_nSumRestSp = 9;
    p.m_bBackFromDeath = 1;
    p.m_nPrevMapX = p.m_nPrevMapY = 4;
    p.m_nMapDir = 3;
    p.m_nOpenWorld = 2;
    int saved = g_nDataVersion;
    // The data version is a global that decides which members SaveFile writes. It is put back
    // before returning, so the caller loads the old file under the current version.
    SetDataVersion(version, 0);
    p.SaveFile("old.dat");
    SetDataVersion(saved, 0);
    return cTempProject::ReadBytes("old.dat");
}

TEST_F(cProgressTest, OlderVersionsMigrate)
{
    // Each row's version is the first one here whose file holds one more of the members. The 182
    // row, for example, gets 9 back for the remaining HP, while back-from-death reads 0 although
    // the record saved had 1. Only the BGM loop defaults to 1 when the file lacks it.
    struct Case {
        int version;
        int32_t bgmLoop, autoSave, restHp, backFromDeath, prevX, mapDir;
    } cases[] = {
        {165, 1, 0, 0, 0, 0, 0},
        {166, 0, 0, 0, 0, 0, 0},
        {169, 0, 1, 0, 0, 0, 0},
        {182, 0, 1, 9, 0, 0, 0},
        {190, 0, 1, 9, 1, 0, 0},
        {191, 0, 1, 9, 1, 4, 0},
        {194, 0, 1, 9, 1, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<unsigned char> bytes = OldFile(c.version);
        ASSERT_EQ(Int(bytes, 0), c.version);
        cProgress q;
        // Members the file lacks start from values the migration must replace.
        q.m_bBgmLoop = q.m_bAutoSave = q.m_nSumRestHp = q.m_bBackFromDeath = q.m_nPrevMapX = q.m_nMapDir = 7;
        // The 7 set above is no expected value in any row, so a member the load leaves untouched
        // fails the checks below.
        ASSERT_EQ(q.LoadPath("old.dat"), 1);
        EXPECT_EQ(q.m_bBgmLoop, c.bgmLoop);
        EXPECT_EQ(q.m_bAutoSave, c.autoSave);
        EXPECT_EQ(q.m_nSumRestHp, c.restHp);
        EXPECT_EQ(q.m_bBackFromDeath, c.backFromDeath);
        EXPECT_EQ(q.m_nPrevMapX, c.prevX);
        EXPECT_EQ(q.m_nMapDir, c.mapDir);
        EXPECT_EQ(q.m_nOpenWorld, 2) << "members read after the version-guarded ones stay aligned";
    }
}

TEST_F(cProgressTest, DamagedFilesFailWholeAndAreNotTouched)
{
    cProgress p;
    ASSERT_EQ(p.SaveFile("good.dat"), 1);
    // The damaged variants are all made from one good file, so the damage is the only reason for a
    // load to fail. The first loses just 3 bytes, which means a load must read to the very end
    // before it changes the record.
    const std::vector<unsigned char> good = Bytes("good.dat");
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"cut in the tail", std::vector<unsigned char>(good.begin(), good.end() - 3)},
        {"cut after the save time", std::vector<unsigned char>(good.begin(), good.begin() + 0x98)},
        {"empty", {}},
    };
    std::vector<unsigned char> huge = good;
    // Sets the stock count to 0x7FFFFFFF, low byte first. It is positive, so a test for negative
    // counts would let it through; it has to be held against what the file can contain.
    huge[0x98] = 0xFF;
    huge[0x99] = 0xFF;
    huge[0x9A] = 0xFF;
    huge[0x9B] = 0x7F;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempProject::WriteBytes(project.Root() / "bad.dat", c.bytes);
        cProgress q;
        // A marker value: it survives only if a failed load leaves the record as it was.
        q.m_nLife = 77;
        EXPECT_EQ(q.LoadPath("bad.dat"), 0);
        EXPECT_EQ(q.m_nLife, 77) << "record unchanged";
        EXPECT_EQ(Bytes("bad.dat"), c.bytes) << "file left alone";
    }
    cTempProject::WriteBytes(project.Root() / "bad.dat", huge);
    cProgress q;
    EXPECT_EQ(q.LoadPath("bad.dat"), 0) << "a stock count past the file";
}

TEST_F(cProgressTest, NormalizeRepairsWhatLoadsCanBring)
{
    cProgress p;
    // Positions off the map go back to 9 and 7 instead of to the nearest edge: 25 gives 9, and -1
    // gives 7.
    p.m_nMapX = 25;
    p.m_nMapY = -1;
    p.m_vCommonVal.resize(10);
    p.m_vWorldClear.assign(5, 0);
    p.m_vStock.clear();
    p.m_nRankGenre = 9;
    p.m_nOpenWorld = 8;
    p.m_vChallenge.resize(7);
    p.Normalize();
    EXPECT_EQ(p.m_nMapX, 9);
    EXPECT_EQ(p.m_nMapY, 7);
    EXPECT_EQ(p.m_vCommonVal.size(), 256u);
    EXPECT_EQ(p.m_vWorldClear.size(), 1000u);
    EXPECT_EQ(p.m_vWorldClear[0], 1);
    EXPECT_EQ(p.m_vStock.size(), 1u);
    EXPECT_EQ(p.m_nRankGenre, 4);
    EXPECT_EQ(p.m_vChallenge.size(), 3u);
    // The open world is limited to the number of challenge worlds, so 8 becomes 3. The lower limit
    // of 1 gives way when there are no worlds at all, as the last check shows.
    EXPECT_EQ(p.m_nOpenWorld, 3);
    p.m_nOpenWorld = 0;
    p.Normalize();
    EXPECT_EQ(p.m_nOpenWorld, 1);
    SystemData.m_nWorldNum = 0;
    p.Normalize();
    EXPECT_EQ(p.m_nOpenWorld, 0) << "no challenge worlds";
}

TEST_F(cProgressTest, WorldPageIsNeverStored)
{
    // Any non-null address will do here; the pointer is only stored and must not be followed,
    // since no event page lies behind it.
    cEdEventPage* page = reinterpret_cast<cEdEventPage*>(&project);
    cProgress p;
    p.m_pWorldPage = page;
    ASSERT_EQ(p.SaveFile("slot.dat"), 1);
    // The pointer is the fourth member after the version and the count, at offset 20. It keeps its
    // place in the file as 0, so the members after it do not move.
    EXPECT_EQ(Int(Bytes("slot.dat"), 8 + 3 * 4), 0);
    std::vector<unsigned char> b = Bytes("slot.dat");
    b[20] = 0x55; // a stored value is ignored
    cTempProject::WriteBytes(project.Root() / "slot.dat", b);
    cProgress q;
    ASSERT_EQ(q.LoadPath("slot.dat"), 1);
    EXPECT_EQ(q.m_pWorldPage, nullptr);
}

TEST_F(cProgressTest, SetStageFileKeepsTheWholePathScan)
{
    // A "-1" anywhere in the path marks a series, and the name is what stands before it plus a
    // dot. "c01-12" therefore matches on its first digit and gives "c01.", while "c03-2" has no
    // match and keeps its name up to the dot.
    struct Case {
        const char* path;
        const char* name;
        int32_t series;
    } cases[] = {
        {"stage\\c03-1.stg4_441", "stage\\c03.", 1},
        {"stage\\c03-2.stg4_441", "stage\\c03-2.", 0},
        {"stage\\c01-12.stg4_441", "stage\\c01.", 1},
        {"stage.stg4_441", "stage.", 0},
        {"nodot", "nodot", 0},
        {"", "", 0},
        // The only match lies in the folder name, as the scan goes over the whole path.
        {"a-1b\\x.stg4", "a.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cProgress p;
        p.SetStageFile(c.path);
        EXPECT_EQ(p.m_strStageName, c.name);
        EXPECT_EQ(p.m_bSeries, c.series);
    }
}

TEST_F(cProgressTest, WorldScoresKeepTheBestPerName)
{
    // The total grows only by what a name's best improves: 300 then 500 adds 300 and then 200,
    // giving 500. The separate name "W" adds the extra 1 in the check below.
    struct Case {
        int32_t first, second, best, total;
    } cases[] = {{500, 300, 500, 500}, {300, 500, 500, 500}, {200, 200, 200, 200}};
    for (const Case& c : cases) {
        cProgress p;
        p.AddWorldScore("w", c.first);
        p.AddWorldScore("w", c.second);
        p.AddWorldScore("W", 1); // names compare case-sensitively
        EXPECT_EQ(p.GetWorldScore("w"), c.best);
        EXPECT_EQ(p.m_nTotalScore, c.total + 1);
        EXPECT_EQ(p.m_vWorldScore.size(), 2u);
    }
    EXPECT_EQ(cProgress().GetWorldScore("none"), 0);
}

TEST_F(cProgressTest, NewRoundKeepsRoadsCleared)
{
    cProgress p;
    p.m_vWorldClear[5] = 1;
    p.m_nMapX = 1;
    p.NewRound();
    EXPECT_EQ(p.m_nRound, 1);
    EXPECT_EQ(p.m_vWorldClear[5], 0);
    // Flag 0 stays set when the others are cleared, the same rule that Normalize restores.
    EXPECT_EQ(p.m_vWorldClear[0], 1);
    EXPECT_EQ(p.m_nMapX, 9);
}

TEST_F(cProgressTest, StageStartSnapshot)
{
    // One snapshot serves all rows, so restoring must not use it up; the loop spoils the live
    // values again before each restore.
    cProgress p;
    p.m_vCommonVal[1] = 10;
    p.m_nLife = 3;
    p.m_nWorldScore = 100;
    p.SaveStageStart();
    // With all set, variables and lives both come back whatever the switches say. Otherwise lives
    // stay as they are, and the variables depend on the story switch, on the test switch when
    // started from a file, or come back regardless for other kinds of play. The world score is
    // restored in every row.
    struct Case {
        const char* name;
        int all, kind;
        int32_t story, started;
        int32_t wantVar, wantLife;
    } cases[] = {
        {"all", 1, kGameStory, 0, 0, 10, 3},
        {"story off", 0, kGameStory, 0, 0, 99, 1},
        {"story on", 0, kGameStory, 1, 0, 10, 1},
        {"test play uses its own switch", 0, kGameStory, 1, 1, 99, 1},
        {"other kinds restore", 0, kGameReplay, 0, 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemData.m_bStoryRestoreVars = c.story;
        SystemData.m_bTestRestoreVars = 0;
        g_bStartedFromFile = c.started;
        p.m_vCommonVal[1] = 99;
        p.m_nLife = 1;
        p.m_nWorldScore = 555;
        p.RestoreStageStart(c.all, c.kind);
        EXPECT_EQ(p.m_vCommonVal[1], c.wantVar);
        EXPECT_EQ(p.m_nLife, c.wantLife);
        EXPECT_EQ(p.m_nWorldScore, 100);
    }
}

TEST_F(cProgressTest, StockFollowsTheSwitches)
{
    // All 25 switches start off and three are turned on, so the checks below can show both that a
    // switched-on value is carried and that a switched-off one is left alone.
    SystemData.m_StockTarget.assign(25, 0);
    SystemData.m_StockTarget[0] = 1;  // graphic
    SystemData.m_StockTarget[11] = 1; // remaining HP
    SystemData.m_StockTarget[23] = 1; // lives
    cEdChara pl;
    pl.m_nGraphic = 0;
    pl.m_nZ = 5;
    cProgress p;
    // -1 stands for the caller's own values, which must survive when nothing is stored or a switch
    // is off.
    int32_t hp = -1, sp = -1;
    p.GetStockHpSp(0, hp, sp);
    EXPECT_EQ(hp, -1) << "nothing stored yet";
    p.StoreStock(0, pl, 40, 50, 0, 100, 4, 2);
    p.GetStockHpSp(0, hp, sp);
    EXPECT_EQ(hp, 40);
    EXPECT_EQ(sp, -1) << "switch 12 off keeps the caller's value";
    cEdChara target;
    target.m_nGraphic = 9;
    target.m_nZ = 1;
    p.ApplyStock(0, target);
    EXPECT_EQ(target.m_nGraphic, 1) << "graphic 0 becomes 1";
    EXPECT_EQ(target.m_nZ, 1) << "switch 2 off";
    EXPECT_EQ(p.m_nLife, 4);
}

TEST_F(cProgressTest, StepRankGenreSkipsKindsSwitchedOff)
{
    SystemData.m_ModeRanking.resize(4);
    // Kinds 0, 2 and 4 are on. Three steps from 0 go 2, 4, 0, and one step back from 0 wraps to 4.
    // With zero steps a kind that is off still moves on to the next one that is on, so 1 becomes
    // 2, while 2 stays.
    SystemData.m_ModeRanking[0].m_bbItems = cVector<char>{1, 0, 1, 0, 1};
    struct Case {
        int32_t from;
        int steps;
        int32_t want;
    } cases[] = {{0, 1, 2}, {2, 1, 4}, {4, 1, 0}, {0, -1, 4}, {0, 3, 0}, {1, 0, 2}, {2, 0, 2}};
    for (const Case& c : cases) {
        cProgress p;
        p.m_nRankGenre = c.from;
        p.StepRankGenre(kGameStory, c.steps);
        EXPECT_EQ(p.m_nRankGenre, c.want) << c.from << " " << c.steps;
    }
    // With every kind off there is nothing to stop on, so the search has to end by itself and
    // leave the genre as it was.
    SystemData.m_ModeRanking[1].m_bbItems = cVector<char>{0, 0, 0, 0, 0};
    cProgress p;
    p.m_nRankGenre = 3;
    p.StepRankGenre(kGameChallenge, 1);
    EXPECT_EQ(p.m_nRankGenre, 3) << "no kind on: unchanged";
}

TEST_F(cProgressTest, SlotFilesAndTheSlotList)
{
    // Slot indexes count from 0 and file names from 1, so Story03 to Story05 below are slots 2 to
    // 4.
    EXPECT_EQ(GetSlotFileName(0), "user_data\\story\\Story01.dat");
    EXPECT_EQ(GetSlotFileName(9), "user_data\\story\\Story10.dat");
    EXPECT_EQ(GetSlotFileName(98), "user_data\\story\\Story99.dat");

    ASSERT_EQ(g_SlotList.size(), 99u);
    cProgress p;
    p.m_nScore = 1234;
    ASSERT_EQ(p.SaveSlot(4), 1);
    EXPECT_EQ(g_SlotList[4].m_bUsed, 1);
    // SaveSlot stamps the time into the record itself as well as the list entry, so the two must
    // be equal.
    EXPECT_EQ(g_SlotList[4].m_stSaveTime, p.m_stSaveTime);
    EXPECT_GE(p.m_stSaveTime.wYear, 2024);

    // Damaged slot files count as used, with the save time as far as it was
    // read, and keep their bytes; loading one still fails.
    std::vector<unsigned char> whole = Bytes("user_data/story/Story05.dat");
    std::vector<unsigned char> cut(whole.begin(), whole.end() - 2);
    // Five bytes only: version 441 (0x1B9, low byte first) and the first byte of the member count.
    // The file ends long before the save time.
    cTempProject::WriteBytes(project.Root() / "user_data/story/Story03.dat", {0xB9, 1, 0, 0, 28});
    cTempProject::WriteBytes(project.Root() / "user_data/story/Story04.dat", cut);
    std::vector<cSlotInfo> list(99);
    // An old time is planted so that the check for an empty one proves the entry was reset, not
    // just never filled.
    list[2].m_stSaveTime.wYear = 1999;
    LoadAllSlots(list);
    EXPECT_EQ(list[4].m_bUsed, 1);
    EXPECT_EQ(list[4].m_stSaveTime, p.m_stSaveTime);
    EXPECT_EQ(list[2].m_bUsed, 1) << "damaged in the body";
    EXPECT_EQ(list[2].m_stSaveTime, SYSTEMTIME{}) << "no time was read";
    EXPECT_EQ(list[3].m_bUsed, 1) << "damaged at the end";
    EXPECT_EQ(list[3].m_stSaveTime, p.m_stSaveTime);
    EXPECT_EQ(list[0].m_bUsed, 0);
    EXPECT_EQ(Bytes("user_data/story/Story03.dat").size(), 5u);

    cProgress q;
    EXPECT_EQ(q.LoadSlot(2), 0);
    EXPECT_EQ(q.LoadSlot(3), 0);
    EXPECT_EQ(q.LoadSlot(0), 0);
    ASSERT_EQ(q.LoadSlot(4), 1);
    EXPECT_EQ(q.m_nScore, 1234);

    // Saving over a damaged slot keeps the damaged file first; a whole one
    // is simply replaced.
    ASSERT_EQ(p.SaveSlot(3), 1);
    // The kept copy must hold the damaged bytes exactly, since the slot's own file has been
    // replaced by the new save.
    EXPECT_EQ(Bytes("user_data/story/Story04.dat.damaged"), cut);
    ASSERT_EQ(q.LoadSlot(3), 1);
    ASSERT_EQ(p.SaveSlot(4), 1);
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "user_data/story/Story05.dat.damaged"));
    EXPECT_NE(project.ReadLog().find("Story04.dat.damaged"), std::string::npos);
}

TEST_F(cProgressTest, FailedSlotWriteLeavesTheEntry)
{
    // A folder where the slot file should be: the write cannot land.
    std::filesystem::create_directories(project.Root() / "user_data/story/Story06.dat");
    // The entry starts out unused, so it shows whether SaveSlot marks a slot as used before the
    // write has succeeded.
    g_SlotList[5] = cSlotInfo();
    cProgress p;
    EXPECT_EQ(p.SaveSlot(5), 0);
    EXPECT_EQ(g_SlotList[5].m_bUsed, 0);
}

TEST_F(cProgressTest, LoadedLivesFollowTheMode)
{
    SystemData.m_InitLives.assign(4, 3);
    SystemData.m_InfiniteLives.assign(4, 0);
    cProgress p;
    p.m_nLife = kUnlimitedLives;
    p.m_nStartLife = 2;
    ASSERT_EQ(p.SaveSlot(0), 1);
    cProgress q;
    ASSERT_EQ(q.LoadSlot(0), 1);
    // The saved record held unlimited lives, but the story mode has them switched off, so the
    // count comes from the mode's initial lives, 3.
    EXPECT_EQ(q.m_nLife, 3) << "unlimited lives of a save become the story's initial lives";
    SystemData.m_InfiniteLives[0] = 1;
    ASSERT_EQ(q.LoadSlot(0), 1);
    EXPECT_EQ(q.m_nLife, kUnlimitedLives);
    EXPECT_EQ(q.m_nStartLife, kUnlimitedLives);

    EXPECT_EQ(q.LoadChallenge(), 0) << "no Challenge.dat";
    std::filesystem::create_directories(project.Root() / "user_data/challenge");
    p.m_nLife = 6;
    ASSERT_EQ(p.SaveFile("user_data\\challenge\\Challenge.dat"), 1);
    ASSERT_EQ(q.LoadChallenge(), 1);
    // The story's unlimited switch is still on here, yet the challenge load keeps the 6 saved
    // lives, because entry 0 governs the story only.
    EXPECT_EQ(q.m_nLife, 6);
}

TEST_F(cProgressTest, NewStoryLives)
{
    SystemData.m_InitLives.assign(4, 3);
    SystemData.m_InfiniteLives.assign(4, 0);
    Progress.m_nMapX = 0;
    NewStory();
    EXPECT_EQ(Progress.m_nStartLife, 3);
    // The life count starts one below the starting lives, 3 - 1 = 2. The unlimited value is a
    // marker and is not reduced, as the second half checks.
    EXPECT_EQ(Progress.m_nLife, 2);
    EXPECT_EQ(Progress.m_nMapX, 9);
    EXPECT_EQ(Progress.m_nSaveSlot, -1);
    SystemData.m_InfiniteLives[0] = 1;
    NewStory();
    EXPECT_EQ(Progress.m_nStartLife, kUnlimitedLives);
    EXPECT_EQ(Progress.m_nLife, kUnlimitedLives);
}

TEST_F(cProgressTest, ClearRunCounters)
{
    cProgress p;
    p.m_nWorldScore = p.m_nSumRestTime = p.m_nSumClearTime = p.m_nSumRestHp = p.m_nSumRestSp = 5;
    p.m_nTotalScore = 5;
    p.ClearRunCounters();
    EXPECT_EQ(p.m_nWorldScore + p.m_nSumRestTime + p.m_nSumClearTime + p.m_nSumRestHp + p.m_nSumRestSp, 0);
    // The total score spans worlds, so clearing one run's counters must leave it alone.
    EXPECT_EQ(p.m_nTotalScore, 5);
}

} // namespace

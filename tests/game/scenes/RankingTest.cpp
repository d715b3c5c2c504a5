/*
 * Checks the rankings from a single value to the file on disk: where a value enters a table of
 * twenty, how five such tables are laid out in a .rkg file, and what a load keeps when that file
 * is old, cut, damaged or newer. The tests build tables with the helpers or Insert, save them,
 * then look at the raw bytes or load them into another record. The user_data subfolder has to be
 * created before a test saves into it.
 */
#include "game/scenes/Ranking.h"
#include "tests/game/scenes/ScenesFixture.h"

#include <filesystem>

namespace {

using cRankingTest = cScenesFixture;

// Writes the entries straight into their places without Insert, so the caller gives the values
// best first and no more than the twenty a new table holds; the places after them stay unused.
cRanking Full(int32_t descend, std::initializer_list<int32_t> values)
{
    cRanking r;
    r.m_bDescend = descend;
    size_t i = 0;
    for (int32_t v : values)
        r.m_vEntry[static_cast<long long>(i++)] = cRankEntry("abc", v);
    return r;
}

// 20 used entries 200, 190, ... 10 (larger first) or 10 ... 200 (smaller first).
cRanking Twenty(int32_t descend)
{
    cRanking r;
    r.m_bDescend = descend;
    for (int i = 0; i < 20; ++i)
        r.m_vEntry[i] = cRankEntry("x", descend ? 200 - 10 * i : 10 + 10 * i);
    return r;
}

// An empty entry takes 20 bytes, so a table takes 12 + 4 + 20 x 20 = 416 and the file 16 + 5 x 416
// = 2096. The name "abc" with its end zero adds 4, which gives 2100.
TEST_F(cRankingTest, EmptyFileThenOneInsertIsByteExact)
{
    std::filesystem::create_directories(project.Root() / "user_data/story");
    cRankingFile f;
    ASSERT_EQ(SaveRanking(f, 0, "c01."), 1);
    std::vector<unsigned char> b = Bytes("user_data/story/c01.rkg");
    ASSERT_EQ(b.size(), 2096u);
    EXPECT_EQ(Int(b, 0), 441);
    EXPECT_EQ(Int(b, 4), 0);
    EXPECT_EQ(Int(b, 8), 0);
    EXPECT_EQ(Int(b, 12), 5);
    const size_t table = 12 + 4 + 20 * 20; // body, entry count, 20 empty entries
    // 1 ranks larger values first; only table 2 ranks smaller ones first.
    const int32_t flags[5] = {1, 1, 0, 1, 1};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        size_t at = 16 + k * table;
        EXPECT_EQ(Int(b, at), 1);
        EXPECT_EQ(Int(b, at + 4), flags[k]);
        EXPECT_EQ(Int(b, at + 8), 0);
        EXPECT_EQ(Int(b, at + 12), 20);
        EXPECT_EQ(Int(b, at + 16), 2) << "first entry's member count";
    }

    f.m_vTable[0].Insert("abc", 1234);
    ASSERT_EQ(SaveRanking(f, 0, "c01."), 1);
    b = Bytes("user_data/story/c01.rkg");
    ASSERT_EQ(b.size(), 2100u);
    // Table 0 starts at 16, so its first entry is at 16 + 16 = 32. The name's length at 48 counts
    // the end zero, hence 4 for "abc".
    EXPECT_EQ(Int(b, 32), 2);
    EXPECT_EQ(Int(b, 36), 1) << "used";
    EXPECT_EQ(Int(b, 40), 1234);
    EXPECT_EQ(Int(b, 44), 1);
    EXPECT_EQ(Int(b, 48), 4);
    EXPECT_EQ(std::string(b.begin() + 52, b.begin() + 56), std::string("abc\0", 4));
}

// The rank is the index a value would take: behind its equals, ahead of the first worse or unused
// entry, and -1 when all twenty are at least as good. In 200, 190, 180, 170 ... the value 180
// passes its equal at index 2 and gets 3.
TEST_F(cRankingTest, FindRank)
{
    struct Case {
        const char* name;
        cRanking table;
        int32_t value;
        int want;
    } cases[] = {
        {"equal to the 20th does not enter", Twenty(1), 10, -1},
        {"beats the 20th", Twenty(1), 11, 19},
        {"equal to index 2, better than index 3", Twenty(1), 180, 3},
        {"best of all", Twenty(1), 1000, 0},
        {"clear time 0 in a full smaller-first table", Twenty(0), 0, 0},
        {"smaller first, worse than all", Twenty(0), 500, -1},
        {"empty table", cRanking(), -5, 0},
        {"first empty place", Full(1, {50, 40}), 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.FindRank(c.value), c.want);
    }
}

TEST_F(cRankingTest, InsertKeepsTwentyAndDropsTheLast)
{
    // The table holds 10 to 200. 0 goes in at index 0 and the others move down one, so 190 goes
    // from index 18 to 19 and 200 falls out.
    cRanking t = Twenty(0);
    t.Insert("new", 0);
    ASSERT_EQ(t.m_vEntry.size(), 20u);
    EXPECT_EQ(t.m_vEntry[0].m_strName, "new");
    EXPECT_EQ(t.m_vEntry[19].m_nValue, 190) << "the old 20th (200) is dropped";

    cRanking u = Twenty(1);
    u.Insert("late", 10);
    EXPECT_EQ(u.m_vEntry[19].m_strName, "x") << "a value that does not enter changes nothing";

    cRanking e;
    e.Insert("one", 5);
    EXPECT_EQ(e.m_vEntry[0].m_bUsed, 1);
    EXPECT_EQ(e.m_vEntry[1].m_bUsed, 0);
}

// Whatever shape is stored, a load gives five tables of twenty: missing tables and entries are
// filled in and surplus ones cut. Version 170 and version 181 both store 0 as table 3's flag here,
// but it reads as the default 1 from the first and stays 0 from the second.
TEST_F(cRankingTest, OldAndOddlyShapedFilesReadAsFiveTablesOfTwenty)
{
    struct Case {
        const char* name;
        int version;
        size_t tables, entries;
        // The flag written for tables 3 and up. Where it is 0 it differs from their default of 1,
        // so the result shows which of the two the load took.
        int32_t descend34;
        int32_t want[5];
    } cases[] = {
        {"version 170, four tables", 170, 4, 20, 0, {1, 1, 0, 1, 1}},
        {"version 181 keeps stored flags", 181, 5, 20, 0, {1, 1, 0, 0, 0}},
        {"version 441, three tables", 441, 3, 20, 0, {1, 1, 0, 1, 1}},
        {"version 441, seven tables of 25", 441, 7, 25, 0, {1, 1, 0, 0, 0}},
        {"version 441, short tables", 441, 5, 3, 1, {1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cRankingFile w;
        w.m_vTable.resize(c.tables);
        for (size_t k = 0; k < c.tables; ++k) {
            w.m_vTable[k].m_bDescend = k < 3 ? DefaultRankOrder(static_cast<int>(k)) : c.descend34;
            w.m_vTable[k].m_vEntry.resize(c.entries);
        }
        w.m_vTable[0].m_vEntry[0] = cRankEntry("top", 77);
        int saved = g_nDataVersion;
        // SaveFile stamps the file with the current data version, so that is changed for the write
        // alone and put back before the load.
        SetDataVersion(c.version, 0);
        std::filesystem::create_directories(project.Root() / "user_data/story");
        ASSERT_EQ(w.SaveFile("user_data\\story\\old.rkg"), 1);
        SetDataVersion(saved, 0);
        cRankingFile r;
        ASSERT_EQ(LoadRanking(r, 0, "stage\\old."), 1);
        ASSERT_EQ(r.m_vTable.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(r.m_vTable[k].m_vEntry.size(), 20u);
            EXPECT_EQ(r.m_vTable[k].m_bDescend, c.want[k]) << k;
        }
        EXPECT_EQ(r.m_vTable[0].m_vEntry[0].m_nValue, 77);
    }
}

TEST_F(cRankingTest, MissingFilesGiveTheDefaultsAndCutFilesKeepWhatWasRead)
{
    std::filesystem::create_directories(project.Root() / "user_data/free");
    cRankingFile f;
    f.m_vTable[0].Insert("abc", 9);
    ASSERT_EQ(SaveRanking(f, 2, "s."), 1);
    std::vector<unsigned char> b = Bytes("user_data/free/s.rkg");
    // The missing byte belongs to the end of table 4, so table 0 is still read whole.
    b.resize(b.size() - 1);
    cTempProject::WriteBytes(project.Root() / "user_data/free/s.rkg", b);

    cRankingFile r;
    // Table 1 is empty in the file, so this entry can only be gone afterwards if the load resets
    // the record first.
    r.m_vTable[1].Insert("old", 1);
    EXPECT_EQ(LoadRanking(r, 2, "s."), 0) << "not read whole";
    EXPECT_EQ(r.m_vTable[0].m_vEntry[0].m_strName, "abc") << "read before the damage";
    EXPECT_EQ(r.m_vTable[1].m_vEntry[0].m_bUsed, 0) << "nothing of the record before the load";
    EXPECT_EQ(r.m_vTable[4].m_bDescend, 1);
    EXPECT_EQ(Bytes("user_data/free/s.rkg"), b) << "a load never writes";
    EXPECT_EQ(LoadRanking(r, 0, "none."), 0);
    EXPECT_EQ(r.m_vTable[0].m_vEntry[0].m_bUsed, 0) << "a missing file gives the defaults";
    EXPECT_EQ(LoadRanking(r, 3, "s."), 0) << "replay playback has no ranking file";
    EXPECT_EQ(SaveRanking(r, 3, "s."), 0);
}

TEST_F(cRankingTest, OneDamagedByteKeepsTheEntriesBeforeItAndTheFile)
{
    std::filesystem::create_directories(project.Root() / "user_data/story");
    cRankingFile f;
    for (int k = 0; k < 5; ++k)
        f.m_vTable[k] = Twenty(DefaultRankOrder(k));
    ASSERT_EQ(SaveRanking(f, 0, "d."), 1);
    std::vector<unsigned char> b = Bytes("user_data/story/d.rkg");
    // Each entry "x": int32 2, used, value, int32 1, int32 2, "x\0" (22
    // bytes); a table: its body and count (16 bytes) and 20 entries.
    const size_t entry = 22, table = 16 + 20 * entry;
    // 16 + 456 + 16 + 110 + 16 = 614: the file's head, table 0, table 1's head, its entries 0 to
    // 4, and the four int32 before the name's length.
    const size_t nameLength = 16 + 1 * table + 16 + 5 * entry + 16; // table 1, entry 5
    ASSERT_EQ(Int(b, nameLength), 2);
    // The length is little-endian, so a new top byte turns 2 into 0x7F000002, far more than the
    // file holds.
    b[nameLength + 3] = 0x7F;
    cTempProject::WriteBytes(project.Root() / "user_data/story/d.rkg", b);

    cRankingFile r;
    EXPECT_EQ(LoadRanking(r, 0, "d."), 0);
    EXPECT_EQ(r.m_vTable[0], f.m_vTable[0]);
    int kept = 0;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(r.m_vTable[k].m_bDescend, DefaultRankOrder(k)) << k;
        ASSERT_EQ(r.m_vTable[k].m_vEntry.size(), 20u);
        for (int e = 0; e < 20; ++e)
            if (r.m_vTable[k].m_vEntry[e].m_bUsed) {
                EXPECT_EQ(r.m_vTable[k].m_vEntry[e], f.m_vTable[k].m_vEntry[e]) << k << " " << e;
                ++kept;
            }
    }
    EXPECT_EQ(kept, 25) << "table 0 and entries 0..4 of table 1";

    // The next save keeps the damaged file first.
    r.m_vTable[0].Insert("new", 500);
    ASSERT_EQ(SaveRanking(r, 0, "d."), 1);
    EXPECT_EQ(Bytes("user_data/story/d.rkg.damaged"), b);
    cRankingFile back;
    EXPECT_EQ(LoadRanking(back, 0, "d."), 1);
    EXPECT_EQ(back.m_vTable[0].m_vEntry[0].m_strName, "new");

    // A file of a newer version is read, and kept before it is rewritten.
    int saved = g_nDataVersion;
    // 9999 becomes the file's first int32. The old version is back before the load and the save,
    // so the rewritten file starts with 441.
    SetDataVersion(9999, 0);
    ASSERT_EQ(f.SaveFile("user_data\\story\\n.rkg"), 1);
    SetDataVersion(saved, 0);
    std::vector<unsigned char> newer = Bytes("user_data/story/n.rkg");
    ASSERT_EQ(LoadRanking(r, 0, "n."), 1);
    EXPECT_EQ(r.m_vTable[4], f.m_vTable[4]);
    ASSERT_EQ(SaveRanking(r, 0, "n."), 1);
    EXPECT_EQ(Bytes("user_data/story/n.rkg.damaged"), newer);
    EXPECT_EQ(Int(Bytes("user_data/story/n.rkg"), 0), 441);

    // A whole file of this version is replaced without a copy.
    std::filesystem::remove(project.Root() / "user_data/story/d.rkg.damaged");
    ASSERT_EQ(SaveRanking(back, 0, "d."), 1);
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "user_data/story/d.rkg.damaged"));
}

// The kind picks the folder and the stage's own folder is dropped; other kinds give an empty path.
// The stage name ends in its dot, to which "rkg" is added.
TEST_F(cRankingTest, RankingPath)
{
    EXPECT_EQ(GetRankingPath(0, "stage\\c01."), "user_data\\story\\c01.rkg");
    EXPECT_EQ(GetRankingPath(1, "c01."), "user_data\\challenge\\c01.rkg");
    EXPECT_EQ(GetRankingPath(2, "x."), "user_data\\free\\x.rkg");
    EXPECT_EQ(GetRankingPath(3, "x."), "");
    EXPECT_EQ(GetRankingPath(-1, "x."), "");
    cProgress p;
    // The "-1" and the extension are cut, so c01-1 shares the ranking of c01.
    p.SetStageFile("stage\\c01-1.stg4_441");
    EXPECT_EQ(GetRankingPath(0, p.m_strStageName), "user_data\\story\\c01.rkg");
}

TEST_F(cRankingTest, NumberTexts)
{
    struct Time {
        int32_t v;
        // Times are in hundredths of a second: 123456 = 20 x 6000 + 3456, so 20 minutes and 34.56
        // seconds. Minutes take at least two digits and may grow past 99.
        const char* want;
    } times[] = {{123456, "20:34.56"}, {0, "00:00.00"}, {600000, "100:00.00"}, {6000, "01:00.00"}, {99, "00:00.99"}};
    for (auto& t : times)
        EXPECT_EQ(FormatTime(t.v), t.want) << t.v;

    // The width is a minimum and leaves out the sign: -7 at width 2 gives "-07", and 12345 at
    // width 2 stays whole.
    struct Num {
        int32_t v;
        int width;
        bool zero, plus;
        const char* want;
    } nums[] = {
        {7, 3, true, false, "007"},   {7, 3, false, false, "  7"}, {-7, 2, true, false, "-07"},
        {0, 3, false, false, "  0"},  {12345, 2, true, false, "12345"}, {5, 0, false, true, "+5"},
        {0, 1, true, true, "+0"},     {-2147483647 - 1, 0, false, false, "-2147483648"},
    };
    for (auto& n : nums)
        EXPECT_EQ(NumToStr(n.v, n.width, n.zero, n.plus), n.want) << n.v;

    // The sign is not counted and 0 has one digit. The smallest int32 is a case of its own, as its
    // negative does not fit an int32.
    const std::pair<int32_t, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {-999, 3}, {2147483647, 10}, {-2147483647 - 1, 10}};
    for (auto& d : digits)
        EXPECT_EQ(DigitCount(d.first), d.second) << d.first;

    EXPECT_EQ(CountValue({1, -1, 1, 0}, 1), 2);
    EXPECT_EQ(CountValue({}, 1), 0);
}

} // namespace

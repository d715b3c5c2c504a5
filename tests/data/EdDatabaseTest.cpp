/*
 * Runs cEdDatabase and its ten table files through loading and saving inside a temporary project
 * folder. A fixture test usually creates the database folder, plants files there, calls LoadAll or
 * SaveAll, and then compares the tables in memory, the bytes on disk and the log. SaveTableFile
 * stamps files with the global g_nDataVersion, so a test that plants an old file lowers that value
 * and has to restore it before the load under test. The closing tests need no fixture: one sums
 * sword times in memory, the other feeds shortened and altered table files to the record reader.
 */
#include "data/EdDatabase.h"

#include "common/MessageBox.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// True only when all ten tables match, so a table added to cEdDatabase has to be added here too,
// or a difference in it goes unnoticed.
bool SameTables(cEdDatabase& a, cEdDatabase& b)
{
    return a.m_AnimeSet == b.m_AnimeSet && a.m_Anime == b.m_Anime && a.m_BmpCharaExc == b.m_BmpCharaExc &&
           a.m_SwordType == b.m_SwordType && a.m_Effect == b.m_Effect && a.m_CharaEffect == b.m_CharaEffect &&
           a.m_ScrEffect == b.m_ScrEffect && a.m_Picture == b.m_Picture && a.m_Sound == b.m_Sound &&
           a.m_Bgm == b.m_Bgm;
}

// g_nDataVersion outlives a test, and a failed ASSERT leaves the body early, perhaps while the
// version is lowered. Restoring it in the destructor keeps such a failure from spreading to later
// tests.
class Database : public ::testing::Test {
protected:
    ~Database() override { g_nDataVersion = kDataVersion; }

    // Turns a table's project path into one std::filesystem can split on the host:
    // data\database\Bgm.dat becomes data/database/Bgm.dat under the project root. The table number
    // is one of the cEdDatabase constants.
    fs::path Host(int table, bool data = true) const
    {
        std::string p = data ? cEdDatabase::DataPath(table) : cEdDatabase::DefaultPath(table);
        std::replace(p.begin(), p.end(), '\\', '/');
        return m_Project.Root() / p;
    }
    // Returns the log as it stands at the call, so a test has to call it again after a further
    // load or save.
    std::string Log() const { return m_Project.ReadLog(); }

    cTempProject m_Project;
};

TEST_F(Database, EmptyDataFolderGetsTheTenDefaultTables)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cEdDatabase db;
    // Marks an entry in memory. With no file to read, LoadAll has to write out this state rather
    // than reset it.
    db.m_Anime[0].m_strName = "changed before the load";
    EXPECT_TRUE(db.LoadAll());

    struct Case {
        int table;
        size_t count;
    };
    const Case counts[] = {
        {cEdDatabase::kAnimeSet, 1}, {cEdDatabase::kAnime, 2}, {cEdDatabase::kBmpCharaExc, 2},
        {cEdDatabase::kSwordType, 1}, {cEdDatabase::kEffect, 2}, {cEdDatabase::kCharaEffect, 2},
        {cEdDatabase::kScrEffect, 2}, {cEdDatabase::kPicture, 2}, {cEdDatabase::kSound, 2},
        {cEdDatabase::kBgm, 2},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(c.table);
        // These two checks are ASSERTs because the lines after them index into the bytes; a
        // missing or short file must end the test first.
        ASSERT_TRUE(fs::exists(Host(c.table)));
        auto bytes = cTempProject::ReadBytes(Host(c.table));
        ASSERT_GE(bytes.size(), 8u);
        // The version is stored low byte first: bytes 44 and 1 would give 44 + 256 = 300. The
        // shift binds tighter than the bitwise or, so no parentheses are needed.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, kDataVersion);
        // The record count starts at byte 4. Its low byte is enough here because no default table
        // has more than two entries.
        EXPECT_EQ(bytes[4], c.count);
    }
    // Entries already present stay: the animation table keeps its state.
    EXPECT_EQ(db.m_Anime[0].m_strName, "changed before the load");
    EXPECT_EQ(U8(db.m_Anime[1].m_strName), "アクションA");

    // The files hold the no-effect entry with type 0.
    cVector<cEdCharaEffect> chara;
    // Reads the file directly instead of through LoadAll, which would itself force entry 0 to type
    // 0 and so hide a wrong value on disk.
    ASSERT_TRUE(LoadTableFile(chara, cEdDatabase::DataPath(cEdDatabase::kCharaEffect)));
    ASSERT_EQ(chara.size(), 2u);
    EXPECT_EQ(chara[0].m_nType, 0);
    EXPECT_EQ(chara[1].m_nType, 1);
    cVector<cEdScrEffect> scr;
    ASSERT_TRUE(LoadTableFile(scr, cEdDatabase::DataPath(cEdDatabase::kScrEffect)));
    EXPECT_EQ(scr[0].m_nType, 0);

    cEdDatabase again;
    // The second database starts out different on purpose. The files exist now, so its five
    // animations and emptied sword must give way to what the files hold.
    again.m_Anime.Reset(5);
    again.m_SwordType[0].m_SwordPos.clear();
    EXPECT_TRUE(again.LoadAll());
    EXPECT_TRUE(SameTables(db, again));
}

TEST_F(Database, TablesReadFromDataAreNotWrittenBack)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cEdDatabase db;
    db.LoadAll();
    // An old-version file in data\ stays exactly as it is.
    cVector<cEdBgm> bgm(3);
    bgm[2].m_strPath = "bgm\\x.mid";
    // Stamps the file with version 150, so any rewrite at the current version would change its
    // bytes.
    g_nDataVersion = 150;
    ASSERT_TRUE(SaveTableFile(bgm, cEdDatabase::DataPath(cEdDatabase::kBgm)));
    g_nDataVersion = kDataVersion;
    auto before = cTempProject::ReadBytes(Host(cEdDatabase::kBgm));
    cEdDatabase again;
    again.LoadAll();
    EXPECT_EQ(cTempProject::ReadBytes(Host(cEdDatabase::kBgm)), before);
    // Three entries show that the file was read; the default table has two.
    ASSERT_EQ(again.m_Bgm.size(), 3u);
    EXPECT_EQ(again.m_Bgm[2].m_strPath, "bgm\\x.mid");
}

TEST_F(Database, DefaultFilesAreCopiedInTheCurrentForm)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cVector<cEdSwordType> swords(3);
    swords[1].m_strName = SJ("剣");
    swords[1].m_SwordPos.resize(2);
    swords[1].m_SwordPos[1].m_nTime = 4;
    // The default file gets an old version stamp, which tells a re-save at the current version
    // apart from a plain byte copy.
    g_nDataVersion = 137;
    fs::create_directories(m_Project.Root() / "default/database");
    ASSERT_TRUE(SaveTableFile(swords, cEdDatabase::DefaultPath(cEdDatabase::kSwordType)));
    g_nDataVersion = kDataVersion;

    cEdDatabase db;
    db.LoadAll();
    ASSERT_EQ(db.m_SwordType.size(), 3u);
    EXPECT_EQ(db.m_SwordType[1].m_strName, SJ("剣"));
    auto written = cTempProject::ReadBytes(Host(cEdDatabase::kSwordType));
    EXPECT_EQ(written[0] | written[1] << 8, kDataVersion);
    cVector<cEdSwordType> back;
    ASSERT_TRUE(LoadTableFile(back, cEdDatabase::DataPath(cEdDatabase::kSwordType)));
    EXPECT_TRUE(back == db.m_SwordType);
    // Position 1 was given a time of 4 and the untouched position 0 adds its initial 1, hence 5.
    EXPECT_EQ(db.GetSwordTime(1), 5);
}

TEST_F(Database, MissingDatabaseFolderWritesNothingAndSaysSo)
{
    fs::create_directories(m_Project.Root() / "data");
    cEdDatabase db;
    // Failed writes do not make the load fail: the result is still true and the tables in memory
    // stay usable.
    EXPECT_TRUE(db.LoadAll());
    EXPECT_FALSE(fs::exists(m_Project.Root() / "data/database"));
    EXPECT_EQ(db.m_Picture.size(), 2u);
    EXPECT_EQ(db.m_CharaEffect[0].m_nType, 0);
    std::string log = Log();
    EXPECT_NE(log.find("data\\database\\AnimeSet.dat の書き込みに失敗しました！"), std::string::npos);
    // Finding a second table's name shows that the first failed write did not stop the remaining
    // ones.
    EXPECT_NE(log.find("data\\database\\Bgm.dat の書き込みに失敗しました！"), std::string::npos);
    EXPECT_NE(log.find("MessageBox [エラー] 次のファイルの書き込みに失敗しました！"), std::string::npos);
}

TEST_F(Database, TableFileWithoutRecordsGetsDefaultEntries)
{
    fs::create_directories(m_Project.Root() / "data/database");
    for (int table : {cEdDatabase::kCharaEffect, cEdDatabase::kScrEffect, cEdDatabase::kAnime}) {
        // An empty vector writes no records, so one element type can stand in for all three
        // tables.
        cVector<cEdScrEffect> none;
        ASSERT_TRUE(SaveTableFile(none, cEdDatabase::DataPath(table)));
    }
    cEdDatabase db;
    EXPECT_TRUE(db.LoadAll());
    ASSERT_EQ(db.m_CharaEffect.size(), 2u);
    ASSERT_EQ(db.m_ScrEffect.size(), 2u);
    EXPECT_EQ(db.m_ScrEffect[0].m_nType, 0);
    ASSERT_EQ(db.m_Anime.size(), 2u);
    EXPECT_EQ(U8(db.m_Anime[0].m_strName), "なし");
    EXPECT_NE(Log().find("data\\database\\CharaEffect.dat のレコードが0件のため"), std::string::npos);
    // Entry 0 may have its type forced only after an empty table has been given entries, otherwise
    // an index error would be logged here.
    EXPECT_EQ(Log().find("err V["), std::string::npos);

    // The editor may delete every entry; saving must not address entry 0 of nothing.
    db.m_ScrEffect.clear();
    EXPECT_TRUE(db.SaveAll());
    ASSERT_EQ(db.m_ScrEffect.size(), 2u);
    EXPECT_EQ(db.m_ScrEffect[0].m_nType, 0);
    EXPECT_EQ(Log().find("err V["), std::string::npos);
}

TEST_F(Database, EffectEntryZeroIsHeldAtTypeZero)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cVector<cEdCharaEffect> chara(3);
    // Entries 0 and 2 get the same type, which shows that the rule touches index 0 alone.
    chara[0].m_nType = 5;
    chara[2].m_nType = 5;
    ASSERT_TRUE(SaveTableFile(chara, cEdDatabase::DataPath(cEdDatabase::kCharaEffect)));
    cEdDatabase db;
    db.LoadAll();
    EXPECT_EQ(db.m_CharaEffect[0].m_nType, 0);
    EXPECT_EQ(db.m_CharaEffect[2].m_nType, 5);
    // The same rule on the saving side: the 3 set in memory must not reach the file.
    db.m_ScrEffect[0].m_nType = 3;
    ASSERT_TRUE(db.SaveAll());
    cVector<cEdScrEffect> scr;
    ASSERT_TRUE(LoadTableFile(scr, cEdDatabase::DataPath(cEdDatabase::kScrEffect)));
    EXPECT_EQ(scr[0].m_nType, 0);
}

TEST_F(Database, DamagedDataFileIsKeptBesideItself)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cVector<cEdPicture> pictures(4);
    pictures[3].m_strName = "last";
    ASSERT_TRUE(SaveTableFile(pictures, cEdDatabase::DataPath(cEdDatabase::kPicture)));
    auto bytes = cTempProject::ReadBytes(Host(cEdDatabase::kPicture));
    // The header still announces four pictures, but the data now ends three bytes early.
    bytes.resize(bytes.size() - 3);
    cTempProject::WriteBytes(Host(cEdDatabase::kPicture), bytes);

    cEdDatabase db;
    db.LoadAll();
    fs::path kept = Host(cEdDatabase::kPicture);
    // Appending with += adds to the file name itself, giving Picture.dat.damaged; the / operator
    // would add a path level.
    kept += ".damaged";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(cTempProject::ReadBytes(kept), bytes);
    EXPECT_GE(db.m_Picture.size(), 1u);
    EXPECT_NE(Log().find("Picture.dat は破損しているため"), std::string::npos);

    // Saving afterwards may replace the damaged file: its original stays kept.
    EXPECT_TRUE(db.SaveAll());
    EXPECT_EQ(cTempProject::ReadBytes(kept), bytes);
}

// A table of a newer version is never written over without its copy: the
// copy LoadAll kept is named once, at the first save; a copy that has gone
// since keeps the save from writing over the file.
TEST_F(Database, ANewerTableIsWrittenOverOnlyBesideItsCopy)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cEdDatabase db;
    db.LoadAll();
    std::vector<unsigned char> newer[2];
    const int tables[2] = {cEdDatabase::kSound, cEdDatabase::kPicture};
    for (int i = 0; i < 2; ++i) {
        newer[i] = cTempProject::ReadBytes(Host(tables[i]));
        // 442 is 0x1BA, so the low byte is 0xBA and the next one 1.
        newer[i][0] = 442 & 0xFF;
        newer[i][1] = 442 >> 8;
        // Extra bytes after the known records stand for content this program cannot write back, so
        // a plain save would lose them.
        for (char c : std::string("NEWER-PART"))
            newer[i].push_back(static_cast<unsigned char>(c));
        cTempProject::WriteBytes(Host(tables[i]), newer[i]);
    }
    db.LoadAll();
    fs::path soundCopy = Host(cEdDatabase::kSound), pictureCopy = Host(cEdDatabase::kPicture);
    soundCopy += ".damaged";
    pictureCopy += ".damaged";
    EXPECT_EQ(cTempProject::ReadBytes(soundCopy), newer[0]);
    ASSERT_EQ(cTempProject::ReadBytes(pictureCopy), newer[1]);
    // From here only the sound table still has its copy, so one SaveAll has to treat the two
    // tables differently.
    fs::remove(pictureCopy);

    EXPECT_FALSE(db.SaveAll());
    EXPECT_EQ(cTempProject::ReadBytes(Host(cEdDatabase::kPicture)), newer[1]) << "no copy, no write";
    EXPECT_NE(cTempProject::ReadBytes(Host(cEdDatabase::kSound)), newer[0]);
    std::string log = Log();
    EXPECT_NE(log.find("次のファイルの書き込みに失敗しました！\ndata\\database\\Picture.dat"), std::string::npos) << log;
    const std::string box = "MessageBox [データベースの保存] ";
    const size_t at = log.find(box);
    ASSERT_NE(at, std::string::npos) << log;
    // Cuts out just the message text, up to the arrow. Picture.dat does appear elsewhere in the
    // log, in the write failure, and would spoil the check below.
    const std::string text = log.substr(at, log.find(" -> ", at) - at);
    EXPECT_NE(text.find("data\\database\\Sound.dat.damaged"), std::string::npos) << text;
    EXPECT_EQ(text.find("Picture.dat"), std::string::npos) << text;

    EXPECT_FALSE(db.SaveAll()) << "the picture table still has no copy";
    log = Log();
    // Searching from just past the first box finds only a second one, which must not exist.
    EXPECT_EQ(log.find(box, at + 1), std::string::npos) << "the sound table was named once: " << log;
}

// A table file that is there but cannot be opened is reported and left as
// it is; only an absent one is written from the default.
TEST_F(Database, UnreadableTablesAreReportedAndNotReplaced)
{
    fs::create_directories(m_Project.Root() / "data/database");
    fs::create_symlink("Sound.dat", Host(cEdDatabase::kSound)); // a link to itself: opens fail
    // A folder in the file's place is the second way for a table to be there and yet not be
    // readable.
    fs::create_directories(Host(cEdDatabase::kBgm));
    cEdDatabase db;
    db.LoadAll();
    // symlink_status looks at the link itself; following a link that points to itself would end in
    // an error.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Host(cEdDatabase::kSound))));
    EXPECT_TRUE(fs::is_directory(Host(cEdDatabase::kBgm)));
    EXPECT_TRUE(fs::exists(Host(cEdDatabase::kPicture))) << "an absent table is still created";
    std::string log = Log();
    for (const char* name : {"data\\database\\Sound.dat を読み込めません", "data\\database\\Bgm.dat を読み込めません"})
        EXPECT_NE(log.find(name), std::string::npos) << name << "\n" << log;
    // No failed write may be logged, because for a table that exists but cannot be read no write
    // should be tried.
    EXPECT_EQ(log.find("書き込みに失敗"), std::string::npos) << log;
    EXPECT_GE(db.m_Sound.size(), 1u);
    EXPECT_GE(db.m_Bgm.size(), 1u);
}

TEST_F(Database, SaveAllReportsEveryFailedWriteAndKeepsTheOthers)
{
    fs::create_directories(m_Project.Root() / "data/database");
    cEdDatabase db;
    db.LoadAll();
    // A folder where the file should be: the rename into place fails.
    fs::remove(Host(cEdDatabase::kSound));
    fs::create_directories(Host(cEdDatabase::kSound));
    // This change has to reach the disk although the sound table's write fails in the same
    // SaveAll.
    db.m_Bgm[1].m_strName = "new";
    EXPECT_FALSE(db.SaveAll());
    EXPECT_NE(Log().find("data\\database\\Sound.dat の書き込みに失敗しました！"), std::string::npos);
    EXPECT_NE(Log().find("MessageBox [エラー] 次のファイルの書き込みに失敗しました！\ndata\\database\\Sound.dat"),
              std::string::npos);
    cVector<cEdBgm> bgm;
    ASSERT_TRUE(LoadTableFile(bgm, cEdDatabase::DataPath(cEdDatabase::kBgm)));
    EXPECT_EQ(bgm[1].m_strName, "new");
    // No temporary file is left behind.
    for (auto& e : fs::directory_iterator(m_Project.Root() / "data/database"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(DatabaseSwordTime, SumsPositionTimesCappedAfterEachAddition)
{
    cEdDatabase db;
    db.m_SwordType.resize(2);
    auto& pos = db.m_SwordType[1].m_SwordPos;
    pos.resize(3);
    pos[0].m_nTime = 9000;
    pos[1].m_nTime = 2000;
    pos[2].m_nTime = -500;
    // 9000, then 11000 capped to 9999, then 9499.
    EXPECT_EQ(db.GetSwordTime(1), 9499);
    // After the first position the sum is capped to 9999. Adding 2147483647 to that passes the
    // range of a 32-bit int, yet the result must again be 9999, and 9499 after the last position.
    pos[0].m_nTime = 2147483647;
    pos[1].m_nTime = 2147483647;
    EXPECT_EQ(db.GetSwordTime(1), 9499);
    db.m_SwordType[0].m_SwordPos.clear();
    EXPECT_EQ(db.GetSwordTime(0), 0);
    // Index 2 is one past the two sword types and -1 lies before them; both give 0 instead of
    // reading outside the table.
    EXPECT_EQ(db.GetSwordTime(2), 0);
    EXPECT_EQ(db.GetSwordTime(-1), 0);
}

} // namespace

namespace {

// Every shorter copy and copies with one bit flipped at each byte of a
// table file load through the bounded reader without a crash.
template <class V>
void LoadDamagedCopies(V& table, int index)
{
    SCOPED_TRACE(index);
    ASSERT_TRUE(SaveTableFile(table, "table.dat"));
    auto whole = cTempProject::ReadBytes("table.dat");
    // Reads the given bytes as a table file held in memory. An ASSERT in here leaves only the
    // lambda, so the loops go on with the next copy.
    auto load = [](const std::vector<unsigned char>& bytes) {
        V read;
        FILE* fp = OpenLoadMemory(bytes.data(), bytes.size(), "table.dat");
        ASSERT_NE(fp, nullptr);
        // The result is not checked, since a damaged file may be refused or read in part. What
        // counts is that the table is left in a usable state.
        read.LoadRecords(fp);
        CloseFile(fp);
        // Copying and comparing walks through the records just read, so a broken nested vector or
        // string would show up here.
        V copy = read;
        EXPECT_TRUE(copy == read);
    };
    for (size_t n = 0; n < whole.size(); ++n)
        load(std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(n)));
    for (size_t i = 0; i < whole.size(); ++i) {
        auto flipped = whole;
        // The flipped bit moves with the byte: 0x80 at byte 0, 0x40 at byte 1, and 0x80 again at
        // byte 8. At byte 7, the top byte of the record count, it is 0x01 and adds 16777216
        // records the file does not have.
        flipped[i] ^= static_cast<unsigned char>(0x80u >> (i % 8));
        load(flipped);
        // Replaces the same byte, so the other bytes stay as saved. At byte 7 this makes the count
        // negative when read as a signed int.
        flipped[i] = 0xFF;
        load(flipped);
    }
}

TEST(DatabaseFiles, TruncatedAndBitFlippedTablesLoadWithoutACrash)
{
    cTempProject project;
    cEdDatabase db;
    // Nested positions, frames and a path put inner counts and a string length into the files, so
    // those get damaged as well.
    db.m_Effect[1].m_Frame.resize(2);
    db.m_SwordType[0].m_SwordPos.resize(2);
    db.m_Bgm[1].m_strPath = "bgm\\a.ogg";
    LoadDamagedCopies(db.m_AnimeSet, 0);
    LoadDamagedCopies(db.m_Anime, 1);
    LoadDamagedCopies(db.m_BmpCharaExc, 2);
    LoadDamagedCopies(db.m_SwordType, 3);
    LoadDamagedCopies(db.m_Effect, 4);
    LoadDamagedCopies(db.m_CharaEffect, 5);
    LoadDamagedCopies(db.m_ScrEffect, 6);
    LoadDamagedCopies(db.m_Picture, 7);
    LoadDamagedCopies(db.m_Sound, 8);
    LoadDamagedCopies(db.m_Bgm, 9);
}

} // namespace

// The database window of the running editor on a copy of the sample
// project, driven by the window test harness: the sample's records on the
// tabs, Cancel leaving the ten table files as they were, OK writing the
// renamed animation set and the other tables unchanged (but for the
// no-effect record 0 of the two effect tables), the data count, and
// pictures of the ten tabs and of the pattern, sword position and frame
// dialogs.
#include "data/EdDatabase.h"
#include "data/EdDatabaseRecords.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

int RunEditor(const std::string& script)
{
    cTempProject::WriteText("database-script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=database-script.txt"}, .strStderr = "stderr.txt"});
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string HostPath(std::string stored)
{
    for (char& c : stored)
        if (c == '\\')
            c = '/';
    return stored;
}

// "UiHarness: state <id> ..." lines, the part after "state ".
std::vector<std::string> States(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    const std::string head = "UiHarness: state ";
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0 && line.find(" text=") != std::string::npos)
            lines.push_back(line.substr(head.size()));
    return lines;
}

class DatabaseProgramTest : public testing::Test {
protected:
    void SetUp() override { fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive); }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    static std::string SampleTable(int table)
    {
        return Bytes(fs::path(TestSourceDir()) / "sample" / HostPath(cEdDatabase::DataPath(table)));
    }
    static std::string Table(int table) { return Bytes(HostPath(cEdDatabase::DataPath(table))); }
    cTempProject m_Prj;
};

TEST_F(DatabaseProgramTest, TheSampleShowsItsRecordsAndCancelWritesNothing)
{
    ASSERT_EQ(RunEditor("window stage\ncommand 40063\nwindow データベース\nwait 200\n"
                        "state 1159\nstate 1160\ntab 1\nstate 1160\ntab 8\nstate 1057\n"
                        "mouse lclick @2\nwait 200\nwindow stage\nquit\n"),
              0)
        << cTempProject::ReadText("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_EQ(log.find("MessageBox"), std::string::npos) << "no box, no close question: " << log;
    const std::vector<std::string> states = States(log);
    ASSERT_EQ(states.size(), 4u) << log;
    const std::string row(64, '-');
    EXPECT_EQ(states[0], "1159 text= on sel=0 items=1 歩くキャラ|2 飛ぶキャラ|3 動かないキャラ|" + row);
    EXPECT_EQ(states[1], "1160 text= on sel=0 items=立ち ×2|立ち移動 ×4|飛行 ×2|飛行移動 ×2");
    EXPECT_EQ(states[2], "1160 text= on sel=0 items=1 ジャンプ|2 落下|3 攻撃|" + row);
    EXPECT_NE(states[3].find("items=01 ジャンプ|02 ショット|"), std::string::npos) << states[3];
    EXPECT_NE(states[3].find("|12 敵撃破|" + row), std::string::npos) << states[3];
    for (int t = 0; t < cEdDatabase::kTableCount; ++t)
        EXPECT_EQ(Table(t), SampleTable(t)) << cEdDatabase::DataPath(t);
}

// OK writes all ten tables: the renamed set, the animations cut to three
// by the data count (record 0 kept), the two effect tables with record 0's
// type reset to none, and the other tables byte for byte as they were.
TEST_F(DatabaseProgramTest, OkWritesTheEditsAndTheOtherTablesUnchanged)
{
    ASSERT_EQ(RunEditor("window stage\ncommand 40063\nwindow データベース\nwait 200\n"
                        "settext 1002 renamed\ntab 1\nmouse lclick @11071\nwindow InputValue\nsettext 1003 2\nmouse lclick @1000\n"
                        "window データベース\nmouse lclick @1\nwait 200\nwindow stage\nquit\n"),
              0)
        << cTempProject::ReadText("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_EQ(log.find("MessageBox"), std::string::npos) << "no box, no close question: " << log;
    cVector<cEdAnimeSet> sets;
    ASSERT_TRUE(LoadTableFile(sets, cEdDatabase::DataPath(cEdDatabase::kAnimeSet)));
    EXPECT_EQ(sets[0].m_strName, "renamed");
    cVector<cEdAnime> animes;
    ASSERT_TRUE(LoadTableFile(animes, cEdDatabase::DataPath(cEdDatabase::kAnime)));
    EXPECT_EQ(animes.size(), 3u);
    for (int t : {cEdDatabase::kCharaEffect, cEdDatabase::kScrEffect}) {
        SCOPED_TRACE(cEdDatabase::DataPath(t));
        cVector<cEdCharaEffect> written, sample;
        ASSERT_TRUE(LoadTableFile(written, cEdDatabase::DataPath(t)));
        ASSERT_TRUE(LoadTableFile(sample, (fs::path(TestSourceDir()) / "sample" / HostPath(cEdDatabase::DataPath(t))).string()));
        ASSERT_EQ(written.size(), sample.size());
        EXPECT_EQ(written[0].m_nType, 0);
        written[0].m_nType = sample[0].m_nType;
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_TRUE(written[i] == sample[i]) << "record " << i;
    }
    for (int t : {cEdDatabase::kBmpCharaExc, cEdDatabase::kSwordType, cEdDatabase::kEffect, cEdDatabase::kPicture,
                  cEdDatabase::kSound, cEdDatabase::kBgm})
        EXPECT_EQ(Table(t), SampleTable(t)) << cEdDatabase::DataPath(t);
}

std::string Le32(int32_t v)
{
    std::string b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

std::string StoredString(const std::string& s)
{
    return s.empty() ? Le32(1) : Le32(int32_t(s.size() + 1)) + s + '\0';
}

// The sound table as a writer of `version` stores it, each record with
// `blocks` member blocks: its own one, then blocks of a newer version.
std::string SoundTable(const cVector<cEdSound>& sounds, int32_t version, int32_t blocks)
{
    std::string b = Le32(version) + Le32(int32_t(sounds.size()));
    for (const cEdSound& sound : sounds) {
        b += Le32(blocks) + Le32(sound.m_bNameFromFile);
        for (int32_t extra = 1; extra < blocks; ++extra)
            b += Le32(1000 + extra);
        b += Le32(2) + StoredString(sound.m_strName) + StoredString(sound.m_strPath);
    }
    return b;
}

// The ten tables as a newer version wrote them: Sound.dat with one more
// member block in each record, the others with what that version appended.
// OK writes them in this version's form, but only after each was kept
// whole as NAME.damaged, and one box names the ten copies; a second OK
// writes them without a word.
TEST_F(DatabaseProgramTest, OkKeepsTablesOfANewerVersionBeforeWritingThem)
{
    cVector<cEdSound> sounds;
    ASSERT_TRUE(LoadTableFile(sounds, cEdDatabase::DataPath(cEdDatabase::kSound)));
    ASSERT_EQ(SoundTable(sounds, 441, 1), SampleTable(cEdDatabase::kSound)) << "the record layout the case relies on";
    std::vector<std::string> newer(cEdDatabase::kTableCount);
    for (int t = 0; t < cEdDatabase::kTableCount; ++t) {
        newer[size_t(t)] = t == cEdDatabase::kSound ? SoundTable(sounds, 442, 2)
                                                    : Le32(442) + SampleTable(t).substr(4) + "NEWER-PART";
        cTempProject::WriteText(HostPath(cEdDatabase::DataPath(t)), newer[size_t(t)]);
    }
    const std::string ok = "window stage\ncommand 40063\nwindow データベース\nwait 200\nmouse lclick @1\nwait 200\n";
    ASSERT_EQ(RunEditor(ok + ok + "window stage\nquit\n"), 0) << cTempProject::ReadText("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    const std::string box = "MessageBox [データベースの保存] ";
    const size_t at = log.find(box);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(box, at + 1), std::string::npos) << "the first write alone tells: " << log;
    const std::string text = log.substr(at, log.find(" -> ", at) - at);
    for (int t = 0; t < cEdDatabase::kTableCount; ++t) {
        const std::string path = cEdDatabase::DataPath(t);
        SCOPED_TRACE(path);
        EXPECT_NE(text.find(U8(path) + ".damaged"), std::string::npos) << text;
        EXPECT_EQ(Bytes(HostPath(path) + ".damaged"), newer[size_t(t)]);
        EXPECT_EQ(Table(t).substr(0, 4), Le32(441));
    }
    cVector<cEdSound> written;
    ASSERT_TRUE(LoadTableFile(written, cEdDatabase::DataPath(cEdDatabase::kSound)));
    ASSERT_EQ(written.size(), sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_TRUE(written[i] == sounds[i]) << "record " << i;
}

// Pictures of the ten tabs and the three step dialogs (kept with
// ZMB_KEEP_SHOTS).
TEST_F(DatabaseProgramTest, PicturesOfTheTabsAndDialogs)
{
    std::string script = "window stage\ncommand 40063\nwindow データベース\nwait 200\n";
    for (int tab = 0; tab < 10; ++tab)
        script += "tab " + std::to_string(tab) + "\nwait 100\nshot tab" + std::to_string(tab) + ".png\n";
    script += "tab 1\nmouse lclick @1226\nwindow anime-pattern\nshot pattern.png\nlayout\nmouse lclick @1001\n";
    script += "window データベース\ntab 3\nmouse lclick @1212\nwindow sword-pos\nshot sword-pos.png\nlayout\nmouse lclick @1001\n";
    script += "window データベース\ntab 4\nmouse lclick @1228\nwindow effect-frame\nshot effect-frame.png\nlayout\nmouse lclick @1001\n";
    script += "window データベース\nmouse lclick @2\nwait 200\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << cTempProject::ReadText("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_EQ(log.find("MessageBox"), std::string::npos) << "no box, no close question: " << log;
    const char* const names[] = {"anime-set", "anime",      "bmp-chara", "sword-type", "effect",
                                 "chara-effect", "scr-effect", "picture", "sound",      "bgm"};
    std::vector<std::pair<std::string, std::string>> shots;
    for (int tab = 0; tab < 10; ++tab)
        shots.push_back({"tab" + std::to_string(tab) + ".png", std::string("editor-database-") + names[tab] + ".png"});
    shots.push_back({"pattern.png", "editor-database-anime-pattern.png"});
    shots.push_back({"sword-pos.png", "editor-database-sword-pos.png"});
    shots.push_back({"effect-frame.png", "editor-database-effect-frame.png"});
    for (const auto& [file, kept] : shots) {
        SCOPED_TRACE(file);
        QImage image(QString::fromStdString(file));
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 150);
        KeepShot(file, kept);
    }
}

} // namespace

// The editor run as a program, headless (Qt's offscreen platform, the
// window test harness), on scratch copies of the bundled sample project.
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/EdValInfo.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct sRun {
    int nExit = -1;
    pid_t nPid = 0;
    std::string strErr;
};

// Starts the editor with extra environment entries; waits for it unless
// wait is false (then nPid is set).
sRun RunEditor(std::vector<std::string> env, bool wait = true)
{
    sRun r;
    r.nPid = SpawnProgram(ZMB_EDITOR_BINARY,
                          {.env = std::move(env), .strStderr = wait ? "stderr.txt" : "stderr-bg.txt"});
    if (r.nPid < 0 || !wait)
        return r;
    r.nExit = WaitProgram(r.nPid);
    r.strErr = cTempProject::ReadText("stderr.txt");
    return r;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits up to 20 s for the report log to hold text.
bool WaitForLog(const std::string& text)
{
    for (int i = 0; i < 2000; ++i) {
        if (cTempProject::ReadText("Report_Editor.txt").find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class EditorProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        // A project folder without the editor's own folders and the
        // player's files: the start-up makes them.
        for (const char* folder : {"e_data", "e_bmp", "user_data", "data/plt4", "data/work", "bmp/convert"})
            fs::remove_all(folder);
    }
    static void Script(const std::string& text) { cTempProject::WriteText("script.txt", text); }
    cTempProject m_Prj;
};

TEST_F(EditorProgramTest, StartsMakesItsFoldersAndWritesItsFilesAtExit)
{
    cEditConfig before;
    before.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
    before.m_Placement[3].Set(120, 80, 200, 300);
    before.m_nLineColorOut = 42;
    fs::create_directories("e_data");
    ASSERT_TRUE(before.SaveFile(ProjectPath(kPathEditConfig)));
    Script("window stage\nquit\n");
    sRun r = RunEditor({"ZMB_UI_SCRIPT=script.txt"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;

    for (const char* folder :
         {"e_data", "e_bmp", "user_data/story", "user_data/challenge", "user_data/free", "user_data/rpl4",
          "data/database", "data/stg4/old_ver", "data/work", "data/plt4", "bmp/back", "bmp/chara_sp", "bmp/effect",
          "bmp/picture", "bmp/sword", "bmp/convert", "bmp/plt", "bmp/hbt", "wave", "bgm"})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(Count(log, "App : ver 441"), 1u) << log;
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;

    // The configuration comes back as it was, with the reopened stage as
    // the last stage; the windows stored their places when they closed
    // (a palette window keeps the position it was given, at its own size).
    cEditConfig after;
    ASSERT_TRUE(after.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(after.m_Placement[3].m_nX, 120);
    EXPECT_EQ(after.m_Placement[3].m_nY, 80);
    EXPECT_TRUE(after.m_Placement[0].m_bValid);
    before.m_Placement = after.m_Placement;
    EXPECT_TRUE(after.EqualRecord(before)) << "last stage " << after.m_strLastStage;
    cVector<cEdValInfo> sample, written;
    ASSERT_TRUE(LoadTableFile(sample, (fs::path(TestSourceDir()) / "sample/data/GValInfo.dat").string()));
    ASSERT_TRUE(LoadTableFile(written, ProjectPath(kPathGValInfo)));
    ASSERT_EQ(written.size(), sample.size());
    for (size_t i = 0; i < sample.size(); ++i)
        EXPECT_EQ(written[i].m_strName, sample[i].m_strName) << i;
}

// A start after damage: the damaged configuration is kept as .damaged before
// the exit writes it again, the last stage that reads only in part is
// refused and left alone, and the temporaries a killed save left are gone.
TEST_F(EditorProgramTest, AStartAfterDamageKeepsWhatWasDamagedAndClearsLeftovers)
{
    cEditConfig config;
    config.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
    fs::create_directories("e_data");
    ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    fs::resize_file("e_data/EditConfig.dat", fs::file_size("e_data/EditConfig.dat") - 4);
    const auto damagedConfig = cTempProject::ReadBytes("e_data/EditConfig.dat");
    // The stage's first string length made impossible; its trailer is whole.
    cEdStage probe;
    ASSERT_TRUE(probe.LoadFile("data\\stg4\\c01-1.stg4_441"));
    probe.m_strName = "stage-name-marker";
    ASSERT_TRUE(probe.SaveFile("data\\stg4\\c01-1.stg4_441"));
    auto stage = cTempProject::ReadBytes("data/stg4/c01-1.stg4_441");
    const std::string marker = "stage-name-marker";
    auto at = std::search(stage.begin(), stage.end(), marker.begin(), marker.end());
    ASSERT_NE(at, stage.end());
    stage[size_t(at - stage.begin()) - 1] ^= 0x40;
    cTempProject::WriteBytes("data/stg4/c01-1.stg4_441", stage);
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    WaitFor(gone);
    const std::string stale = "data/stg4/.c01-1_stg4_441.tmp" + std::to_string(gone) + "_1";
    cTempProject::WriteText(stale, "half a stage");

    Script("window stage\nquit\n");
    sRun r = RunEditor({"ZMB_UI_SCRIPT=script.txt", "ZMB_MSGBOX_ANSWERS=ok"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(cTempProject::ReadBytes("e_data/EditConfig.dat.damaged"), damagedConfig) << log;
    EXPECT_NE(cTempProject::ReadBytes("e_data/EditConfig.dat"), damagedConfig) << "written again at the exit";
    EXPECT_NE(log.find("MessageBox [エラー] ステージファイル data\\stg4\\c01-1.stg4_441 の読み込みに失敗しました！"),
              std::string::npos)
        << log;
    EXPECT_EQ(cTempProject::ReadBytes("data/stg4/c01-1.stg4_441"), stage) << "the damaged stage is left as it was";
    EXPECT_FALSE(fs::exists(stale));
}

// Settings files of a newer version: each is kept as .damaged when it is
// read, and the exit, with nothing changed, leaves the file itself whole.
TEST_F(EditorProgramTest, SettingsFilesOfANewerVersionStayWholeWhenNothingChanged)
{
    Script("window stage\nquit\n");
    sRun first = RunEditor({"ZMB_UI_SCRIPT=script.txt"});
    ASSERT_EQ(first.nExit, 0) << first.strErr;
    const char* const files[] = {"data/PrjOption.dat", "e_data/EditConfig.dat", "data/GValInfo.dat"};
    std::vector<std::vector<unsigned char>> newer;
    for (const char* file : files) {
        std::vector<unsigned char> bytes = cTempProject::ReadBytes(file);
        ASSERT_GE(bytes.size(), 4u) << file;
        const int32_t version = 500;
        std::memcpy(bytes.data(), &version, 4);
        for (char c : std::string("NEWER-PART"))
            bytes.push_back(static_cast<unsigned char>(c));
        cTempProject::WriteBytes(file, bytes);
        newer.push_back(bytes);
    }
    sRun r = RunEditor({"ZMB_UI_SCRIPT=script.txt"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    for (size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(cTempProject::ReadBytes(files[i]), newer[i]) << cTempProject::ReadText("Report_Editor.txt");
        EXPECT_EQ(cTempProject::ReadBytes(std::string(files[i]) + ".damaged"), newer[i]);
    }
}

TEST_F(EditorProgramTest, ASecondStartShowsTheDoubleStartBoxAndLeavesTheFirstAlone)
{
    Script("window stage\nwait 20000\nquit\n");
    sRun first = RunEditor({"ZMB_UI_SCRIPT=script.txt"}, false);
    ASSERT_GT(first.nPid, 0);
    ASSERT_TRUE(WaitForLog("UiHarness: wait"));
    std::string before = cTempProject::ReadText("Report_Editor.txt");
    sRun second = RunEditor({"ZMB_MSGBOX_ANSWERS=ok"});
    EXPECT_EQ(second.nExit, 0);
    EXPECT_NE(second.strErr.find("MessageBox [二重起動] 既に起動しています"), std::string::npos) << second.strErr;
    EXPECT_EQ(cTempProject::ReadText("Report_Editor.txt"), before) << "the running editor's log is kept";
    // SIGTERM ends the first one through its exit question.
    kill(first.nPid, SIGTERM);
    EXPECT_EQ(WaitFor(first.nPid), 0);
    std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_NE(log.find("MessageBox [終了確認] 終了しますか？"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists("e_data/EditConfig.dat"));
}

TEST_F(EditorProgramTest, SigtermAnsweredNoKeepsTheEditorRunning)
{
    Script("answers no\nwindow stage\nwait 400\nwait 400\nquit\n");
    sRun run = RunEditor({"ZMB_UI_SCRIPT=script.txt"}, false);
    ASSERT_TRUE(WaitForLog("UiHarness: wait"));
    kill(run.nPid, SIGTERM);
    EXPECT_EQ(WaitFor(run.nPid), 0);
    std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_NE(log.find("終了しますか？\n -> no"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: quit"), std::string::npos) << "the script ran on to its end: " << log;
}

TEST_F(EditorProgramTest, AMissingDataFolderIsOfferedFromTheDefaults)
{
    fs::remove_all("data");
    Script("window stage\nquit\n");
    sRun r = RunEditor({"ZMB_UI_SCRIPT=script.txt", "ZMB_MSGBOX_ANSWERS=yes"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_NE(log.find("データが存在しません！"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists("data/System.dat"));
    EXPECT_TRUE(fs::exists("data/database/Anime.dat"));

    fs::remove_all("data");
    r = RunEditor({"ZMB_MSGBOX_ANSWERS=no"});
    EXPECT_EQ(r.nExit, 1) << "the editor did not start";
    EXPECT_FALSE(fs::exists("data")) << "refused: nothing is made";
}

} // namespace

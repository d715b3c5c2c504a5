// The game player started in the folders a person's machine holds: folder
// names CP932 has no code for, a folder where the report log cannot be made,
// folders that are no project, and a stage argument that does not load.
#include "tests/programs/game/Trace.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kTitleScene = 0;
constexpr int kPlayScene = 4;
constexpr int kPlayState = 2;

struct sStartRun {
    int nExit = -1;
    std::string strErr;
    std::string strLog;
    std::vector<sTraceFrame> vFrames;
};

// Runs the game in dir for some frames (answering every box with OK).
sStartRun RunGameIn(const fs::path& dir, int frames, const std::vector<std::string>& args = {})
{
    const fs::path err = dir.parent_path() / (dir.filename().string() + ".stderr");
    fs::remove(dir / "trace.txt");
    sStartRun r;
    r.nExit = RunProgram(ZMB_GAME_BINARY, {.env = {"ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames),
                                                   "ZMB_MSGBOX_ANSWERS=ok", "ZMB_TRACE=trace.txt"},
                                           .args = args,
                                           .strDir = dir.string(),
                                           .strStderr = err.string()});
    r.strErr = cTempProject::ReadText(err);
    fs::remove(err);
    if (fs::is_regular_file(dir / "Report_Game.txt"))
        r.strLog = cTempProject::ReadText(dir / "Report_Game.txt");
    r.vFrames = ReadTrace((dir / "trace.txt").string());
    fs::remove(dir / "trace.txt");
    return r;
}

void CopySampleTo(const fs::path& dir)
{
    fs::create_directories(dir);
    fs::copy(fs::path(TestSourceDir()) / "sample", dir, fs::copy_options::recursive);
}

bool TraceReaches(const std::vector<sTraceFrame>& frames, int scene, int state)
{
    return std::any_of(frames.begin(), frames.end(),
                       [&](const sTraceFrame& f) { return f.nScene == scene && (state < 0 || f.nState == state); });
}

class StartFolderProgramTest : public testing::Test {
protected:
    cTempProject m_Prj;
};

// The folder's host name is kept as the system gives it: the report log is
// written there, the title comes up, and a stage of the command line plays.
TEST_F(StartFolderProgramTest, AFolderNameOutsideShiftJisPlaysTheTitleAndAStage)
{
    for (const char* name : {"u-ü", "café-é", "한글-폴더", "emoji-🎮"}) {
        SCOPED_TRACE(name);
        const fs::path dir = m_Prj.Root() / name;
        CopySampleTo(dir);
        sStartRun title = RunGameIn(dir, 60);
        EXPECT_EQ(title.nExit, 0) << title.strErr;
        EXPECT_EQ(title.strLog.rfind("App : ver 441", 0), 0u) << title.strLog;
        ASSERT_EQ(title.vFrames.size(), 60u);
        EXPECT_EQ(title.vFrames.back().nScene, kTitleScene);

        sStartRun play = RunGameIn(dir, 120, {"data\\stg4\\c01-1.stg4_441"});
        EXPECT_EQ(play.nExit, 0) << play.strErr;
        EXPECT_TRUE(TraceReaches(play.vFrames, kPlayScene, kPlayState)) << play.strLog;
        EXPECT_EQ(play.strLog.find("失敗"), std::string::npos) << play.strLog;
        EXPECT_TRUE(play.strErr.empty()) << play.strErr;
    }
}

// A start that fails says why on the error stream, naming the folder, ends
// with a non-zero status, and leaves the folder as it found it (the report
// log aside, where one can be made).
TEST_F(StartFolderProgramTest, AStartThatFailsSaysWhyAndLeavesTheFolder)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path& dir);
        const char* problem;  // on the error stream and in the report log
        const char* box;      // the box the start showed first; null for none
    } cases[] = {
        {"the report log cannot be made",
         [](const fs::path& dir) {
             CopySampleTo(dir);
             fs::create_directory(dir / "Report_Game.txt");
         },
         "Report_Game.txt を作成できません", nullptr},
        {"an empty folder", [](const fs::path& dir) { fs::create_directories(dir); }, "「data」フォルダの作成に失敗…",
         "MessageBox [エラー] 「data」フォルダの作成に失敗…"},
        // The repository's own data folder holds sources, not a project's
        // records.
        {"a data folder that holds no project",
         [](const fs::path& dir) {
             fs::create_directories(dir);
             fs::copy(fs::path(TestSourceDir()) / "data", dir / "data", fs::copy_options::recursive);
         },
         "データベースの読み込みに失敗…", "MessageBox [エラー] data\\database\\AnimeSet.dat のロードに失敗！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = m_Prj.Root() / "case";
        fs::remove_all(dir);
        c.make(dir);
        std::vector<std::string> before = FolderEntries(dir);
        sStartRun r = RunGameIn(dir, 60);
        EXPECT_EQ(r.nExit, 1);
        const std::string line = std::string("起動できません: ") + c.problem;
        EXPECT_NE(r.strErr.find(line), std::string::npos) << r.strErr;
        EXPECT_NE(r.strErr.find("(フォルダ " + dir.string() + ")"), std::string::npos) << r.strErr;
        if (c.box) {
            EXPECT_NE(r.strLog.find(c.box), std::string::npos) << r.strLog;
            EXPECT_NE(r.strLog.find(line), std::string::npos) << r.strLog;
            before.push_back("Report_Game.txt");
            std::sort(before.begin(), before.end());
        }
        EXPECT_EQ(FolderEntries(dir), before);
    }
}

// A stage argument that does not load is no failed start: the title comes
// up instead and the report log names the stage.
TEST_F(StartFolderProgramTest, AStageArgumentThatDoesNotLoadStartsTheTitle)
{
    const fs::path dir = m_Prj.Root() / "game";
    CopySampleTo(dir);
    sStartRun r = RunGameIn(dir, 60, {"data\\stg4\\missing.stg4_441"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    ASSERT_EQ(r.vFrames.size(), 60u);
    EXPECT_EQ(r.vFrames.back().nScene, kTitleScene);
    EXPECT_NE(r.strLog.find("「data\\stg4\\missing.stg4_441」の読み込みに失敗しました！"), std::string::npos) << r.strLog;
}

} // namespace

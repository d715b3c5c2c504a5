// Closing the game player wherever it stands: in each state of the play
// scene, in each menu scene, during the ranking display, the name entry,
// the file choosers and a message that waits for a key. Each case is closed
// three ways, Escape, the window's close request (SIGTERM, which the window
// turns into one) and the frame limit of ZMB_EXIT_AFTER_FRAMES; each run
// must end with exit 0, promptly, with no temporary file left, the
// project's data as it was and every ranking file it wrote readable.
//
// The runs of a table go side by side, each in its own copy of the sample
// project and with its own runtime folder (the single-instance lock lives
// there), so the tables may run in parallel too.
#include "common/Log.h"
#include "data/EdCommand.h"
#include "data/EdDatabase.h"
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "data/StageLoad.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"
#include "tests/programs/game/KeyScript.h"
#include "tests/programs/game/Trace.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kEscape = 27, kSpace = 32, kLeft = 37, kUp = 38, kDown = 40, kZ = 90, kX = 88, kF3 = 114;
constexpr const char* kStage = "data\\stg4\\close.stg4_441";

enum class eHow { Escape, Request, Frames };
const char* HowName(eHow h) { return h == eHow::Escape ? "Escape" : h == eHow::Request ? "request" : "frames"; }

// What the stage of a case does besides the sample's first stage.
enum class eStage {
    Plain,   // the sample's first stage as it is
    Clear,   // the stage ends by itself 2 seconds into play
    Score,   // as Clear, with 5 points scored first (extra lives at the clear)
    Message, // a message that waits for a key, 1 second into play
};

struct sCloseCase {
    const char* name;
    eStage stage;
    bool commandLine; // the stage from the command line (else the title)
    std::vector<std::pair<int, int>> keys; // presses to reach the state
    std::string held;                      // held keys (key-script entries)
    std::vector<std::string> env;          // further hooks
    int frame;                             // the close comes on this frame
    int scene, state;                      // where the trace stands then (-1: a dialog, no trace line)
    const char* job;                       // the EC-log line of a job the close waits for, or null
    // With ZMB_SLOW_JOBS: the report-log line of the slowed job (null: none),
    // whether that line brings the close request instead of the frame, and
    // the file the job must have left in place (null: none).
    const char* slow = nullptr;
    bool bCloseAtSlow = false;
    const char* file = nullptr;
};

// The project edits every case shares: the test stage variants, free play
// with one life (game over after a death) and extra lives for the score.
cEdCommand Command(int kind, std::vector<int32_t> param, int tenths = 1, const std::string& text = "")
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_Param = std::move(param);
    c.m_nTime = static_cast<int16_t>(tenths);
    c.m_strText = text;
    return c;
}

bool WriteStageVariant(eStage kind, const std::string& path)
{
    if (LoadStageFile("data\\stg4\\c01-1.stg4_441", 0, nullptr) != 1)
        return false;
    if (kind == eStage::Plain)
        return Stage.SaveFile(path) == 1;
    // A floor of 40 cells with player 1 on it, and the sample stage's
    // settings (its rankings among them); the player's flow does the rest.
    const cEdStage sample = Stage;
    cEdStage s;
    s.Init();
    s.CopySettings(sample, true);
    if (!s.SetSize(40, 15, false, false))
        return false;
    for (int x = 0; x < 40; ++x) {
        cEdBlock& b = s.m_Block[s.CellIndex(x, 14)];
        b.m_nGraphic = 1;
        b.m_nBlockType = 1;
    }
    cEdChara& p = s.m_Chara[s.CellIndex(3, 13)];
    p.m_nGraphic = 1;
    p.m_nControl = 0;
    cEdFlow flow;
    flow.m_nTiming = 0;
    if (kind == eStage::Score)
        flow.m_Command.push_back(Command(36, {}, 1, "score = 5"));
    if (kind == eStage::Clear || kind == eStage::Score) {
        flow.m_Command.push_back(Command(1, {}, 20));
        flow.m_Command.push_back(Command(17, {2, 0, 0, 0, 0}));
    } else {
        flow.m_Command.push_back(Command(1, {}, 10));
        flow.m_Command.push_back(Command(19, {0, 0, 0, 0, 0, 1, 0, 30, 1, 0}, 1, "close\r\n"));
        flow.m_Command.push_back(Command(1, {}, 600));
    }
    p.m_Flow.push_back(flow);
    return s.SaveFile(path) == 1;
}

// Every file of a folder (relative path → contents).
std::map<std::string, std::string> Snapshot(const fs::path& root, const std::string& under)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(root / under))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root / under, ec)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[fs::relative(e.path(), root).string()] = s.str();
    }
    return out;
}

struct sRunResult {
    int nExit = -1;
    bool bTimedOut = false;
    std::vector<sTraceFrame> vTrace;
    std::string strEC, strReport;
    std::string strTails; // of the standard error and the report log
    std::vector<std::string> vTemporaries;
    std::vector<std::string> vUnreadable; // ranking files that do not load
    std::vector<std::string> vChanged;    // project data changed
    std::string strFiles;                 // what user_data holds afterwards
};

class cCloseRun {
public:
    cCloseRun(const fs::path& base, const sCloseCase& c, eHow how, int n)
        : m_Case(c), m_How(how), m_Dir(base / ("run" + std::to_string(n))), m_Runtime(base / ("xdg" + std::to_string(n)))
    {
    }

    bool Start(const fs::path& templ)
    {
        std::error_code ec;
        fs::copy(templ, m_Dir, fs::copy_options::recursive, ec);
        fs::create_directories(m_Runtime, ec);
        fs::permissions(m_Runtime, fs::perms::owner_all, ec);
        m_Data = Snapshot(m_Dir, "data");
        std::vector<std::string> env = m_Case.env;
        env.push_back("XDG_RUNTIME_DIR=" + m_Runtime.string());
        env.push_back("ZMB_TRACE=trace.txt");
        env.push_back("ZMB_EC_LOG=1");
        env.push_back("ZMB_RAND_SEED=1");
        env.push_back("ZMB_MSGBOX_ANSWERS=ok");
        std::vector<std::pair<int, int>> keys = m_Case.keys;
        if (m_How == eHow::Escape)
            keys.push_back({m_Case.frame, kEscape});
        std::string script = Keys(keys);
        if (!m_Case.held.empty())
            script += (script.empty() ? "" : ",") + m_Case.held;
        env.push_back("ZMB_KEY_SCRIPT=" + script);
        // A lost close still ends the run, late: the check below tells.
        const int limit = m_How == eHow::Frames ? m_Case.frame : m_Case.frame + 600;
        env.push_back("ZMB_EXIT_AFTER_FRAMES=" + std::to_string(limit));
        std::vector<std::string> args;
        if (m_Case.commandLine)
            args.push_back(kStage);
        m_Pid = SpawnProgram(ZMB_GAME_BINARY, {.env = env, .args = args, .strDir = m_Dir.string(),
                                               .strStderr = (m_Dir / "stderr.txt").string()});
        m_Started = std::chrono::steady_clock::now();
        return m_Pid > 0;
    }

    // One look at the run: false once it has ended.
    bool Poll()
    {
        if (m_Pid <= 0 || m_bDone)
            return false;
        int status = 0;
        const pid_t r = waitpid(m_Pid, &status, WNOHANG);
        if (r == m_Pid) {
            m_Result.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_bDone = true;
            return false;
        }
        const auto elapsed = std::chrono::steady_clock::now() - m_Started;
        if (elapsed > std::chrono::seconds(120)) {
            kill(m_Pid, SIGKILL);
            m_Result.bTimedOut = true;
            return true;
        }
        if (m_How == eHow::Request && !m_bSignalled && Reached()) {
            kill(m_Pid, SIGTERM);
            m_bSignalled = true;
        }
        return true;
    }

    const sRunResult& Finish()
    {
        m_Result.vTrace = ReadTrace((m_Dir / "trace.txt").string());
        m_Result.strEC = cTempProject::ReadText((m_Dir / "EC_Game.txt").string());
        m_Result.strReport = cTempProject::ReadText((m_Dir / "Report_Game.txt").string());
        m_Result.strTails = ProgramTails((m_Dir / "stderr.txt").string(), m_Dir.string());
        std::error_code ec;
        std::ostringstream files;
        for (const auto& e : fs::recursive_directory_iterator(m_Dir, ec)) {
            const std::string name = e.path().filename().string();
            const std::string rel = fs::relative(e.path(), m_Dir).string();
            if (name.find(".tmp") != std::string::npos)
                m_Result.vTemporaries.push_back(rel);
            if (!e.is_regular_file() || rel.rfind("user_data", 0) != 0)
                continue;
            files << " " << rel << " (" << e.file_size() << ")";
            if (e.path().extension() == ".rkg") {
                cRankingFile file;
                const fs::path prev = fs::current_path();
                fs::current_path(m_Dir);
                std::string stored = rel;
                for (char& ch : stored)
                    if (ch == '/')
                        ch = '\\';
                if (file.LoadFile(stored) != 1)
                    m_Result.vUnreadable.push_back(rel);
                fs::current_path(prev);
            }
        }
        m_Result.strFiles = files.str().empty() ? " none" : files.str();
        const auto after = Snapshot(m_Dir, "data");
        for (const auto& [path, bytes] : m_Data) {
            auto it = after.find(path);
            if (it == after.end() || it->second != bytes)
                m_Result.vChanged.push_back(path);
        }
        return m_Result;
    }

    const sCloseCase& Case() const { return m_Case; }
    eHow How() const { return m_How; }

private:
    // The close request comes once the frame before the close has been
    // traced; in a dialog (no trace lines) a while after the frame the
    // dialog was asked for; for a slowed job once it has begun its wait.
    bool Reached()
    {
        if (m_Case.bCloseAtSlow)
            return cTempProject::ReadText((m_Dir / "Report_Game.txt").string()).find(m_Case.slow) != std::string::npos;
        std::ifstream in(m_Dir / "trace.txt");
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty())
                last = line;
        const int frame = last.empty() ? 0 : std::atoi(last.c_str());
        if (m_Case.scene >= 0)
            return frame >= m_Case.frame - 1;
        if (frame < m_Case.frame - 40)
            return false;
        if (!m_bSeenDialog) {
            m_bSeenDialog = true;
            m_Dialog = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - m_Dialog > std::chrono::milliseconds(700);
    }

    sCloseCase m_Case;
    eHow m_How;
    fs::path m_Dir, m_Runtime;
    pid_t m_Pid = -1;
    bool m_bDone = false, m_bSignalled = false, m_bSeenDialog = false;
    std::chrono::steady_clock::time_point m_Started, m_Dialog;
    std::map<std::string, std::string> m_Data;
    sRunResult m_Result;
};

class CloseProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Template = m_Prj.Root() / "template";
        fs::copy(TestSourceDir() + "/sample", m_Template, fs::copy_options::recursive);
        fs::current_path(m_Template);
        ASSERT_EQ(SystemData.LoadFile(ProjectPath(kPathSystem)), 1);
        // Free play: one life, and an extra life for every point at a clear.
        SystemData.m_InitLives[kGameFree] = 1;
        SystemData.m_InfiniteLives[kGameFree] = 0;
        SystemData.m_b1UpOnClear = 1;
        SystemData.m_n1UpScore = 1;
        ASSERT_EQ(SystemData.SaveFile(ProjectPath(kPathSystem)), 1);
        fs::current_path(m_Prj.Root());
    }

    // The stage variant every run of the table plays, in the template.
    void UseStage(eStage kind)
    {
        fs::current_path(m_Template);
        ASSERT_TRUE(WriteStageVariant(kind, kStage));
        fs::current_path(m_Prj.Root());
    }

    // Runs the cases, each closed the three ways, at most `parallel` runs
    // at once, and checks every run.
    void RunTable(const std::vector<sCloseCase>& cases, eStage stage,
                  const std::vector<eHow>& hows = {eHow::Escape, eHow::Request, eHow::Frames}, size_t parallel = 6)
    {
        UseStage(stage);
        std::vector<std::unique_ptr<cCloseRun>> runs;
        for (const sCloseCase& c : cases)
            for (eHow how : hows)
                runs.push_back(std::make_unique<cCloseRun>(m_Prj.Root(), c, how, int(runs.size())));
        size_t next = 0;
        std::vector<cCloseRun*> running;
        std::vector<cCloseRun*> ended;
        while (next < runs.size() || !running.empty()) {
            while (running.size() < parallel && next < runs.size()) {
                ASSERT_TRUE(runs[next]->Start(m_Template));
                running.push_back(runs[next++].get());
            }
            for (auto it = running.begin(); it != running.end();) {
                if ((*it)->Poll()) {
                    ++it;
                } else {
                    ended.push_back(*it);
                    it = running.erase(it);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (cCloseRun* r : ended)
            Check(*r);
    }

    void Check(cCloseRun& run)
    {
        const sCloseCase& c = run.Case();
        const sRunResult& r = run.Finish();
        SCOPED_TRACE(testing::Message() << c.name << ", closed by " << HowName(run.How()));
        const sTraceFrame* last = r.vTrace.empty() ? nullptr : &r.vTrace.back();
        // The frame before the close: where the game stood.
        const sTraceFrame* at = nullptr;
        for (const sTraceFrame& f : r.vTrace)
            if (f.nFrame <= c.frame - 1)
                at = &f;
        // Where the run went: the frames where its scene or state changed.
        std::string course;
        for (size_t i = 0; i < r.vTrace.size(); ++i)
            if (i == 0 || r.vTrace[i].nScene != r.vTrace[i - 1].nScene || r.vTrace[i].nState != r.vTrace[i - 1].nState)
                course += " " + std::to_string(r.vTrace[i].nFrame) + ":" + std::to_string(r.vTrace[i].nScene) + "/" +
                          std::to_string(r.vTrace[i].nState);
        std::printf("CLOSE %-28s %-8s exit %d, last frame %d (scene %d state %d), files:%s; course:%s\n", c.name,
                    HowName(run.How()), r.nExit, last ? last->nFrame : 0, last ? last->nScene : -1,
                    last ? last->nState : -1, r.strFiles.c_str(), course.c_str());
        EXPECT_FALSE(r.bTimedOut) << "the run did not end";
        EXPECT_EQ(r.nExit, 0) << r.strTails;
        ASSERT_NE(at, nullptr) << "no trace";
        if (c.slow) {
            EXPECT_NE(r.strReport.find(c.slow), std::string::npos) << "the job was slowed\n" << r.strReport;
        }
        if (c.scene >= 0 && !c.bCloseAtSlow) {
            EXPECT_EQ(at->nFrame, c.frame - 1) << "the close came where the case means it";
            EXPECT_EQ(at->nScene, c.scene);
            EXPECT_EQ(at->nState, c.state);
        }
        // Promptly: a lost close would run on to the safety limit. Escape
        // in a dialog is the dialog's own key: it leaves the dialog, and the
        // game then goes on until its limit.
        ASSERT_NE(last, nullptr);
        if (c.scene < 0 && run.How() == eHow::Escape)
            return;
        EXPECT_LE(last->nFrame, c.frame + (run.How() == eHow::Request ? 90 : 30)) << "the close was carried out";
        if (c.job) {
            EXPECT_NE(r.strEC.find(c.job), std::string::npos) << "the close waited for the job\n" << r.strEC;
        }
        EXPECT_NE(r.strEC.find("ReleaseMutex後"), std::string::npos) << "the shut-down ran to its end\n" << r.strEC;
        EXPECT_EQ(r.strReport.find("終了しないスレッド"), std::string::npos) << r.strReport;
        EXPECT_TRUE(r.vTemporaries.empty()) << testing::PrintToString(r.vTemporaries);
        EXPECT_TRUE(r.vUnreadable.empty()) << testing::PrintToString(r.vUnreadable);
        EXPECT_TRUE(r.vChanged.empty()) << testing::PrintToString(r.vChanged);
        if (c.file) {
            EXPECT_NE(r.strFiles.find(c.file), std::string::npos) << "the job's file is in place:" << r.strFiles;
        }
    }

    cTempProject m_Prj;
    fs::path m_Template;
};

// The title's menu rows of the sample: はじめから, つづきから, チャレンジ,
// フリー, リプレイ, オプション, 終了.
std::vector<std::pair<int, int>> TitleRow(int row, int at = 20)
{
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < row; ++i)
        keys.push_back({at + 4 * i, kDown});
    keys.push_back({at + 4 * row, kZ});
    return keys;
}

} // namespace

// The play scene's states, on the sample's first stage from the command
// line (fade-in, READY, play, the pause menu, the stage's end and the fade
// out after its confirmation) and in free play (one life: the game over).
TEST_F(CloseProgramTest, ThePlayStates)
{
    const std::vector<sCloseCase> cases = {
        {"fade-in", eStage::Clear, true, {}, "", {}, 4, 4, 0, nullptr},
        {"start images", eStage::Clear, true, {}, "", {}, 50, 4, 1, nullptr},
        {"play", eStage::Clear, true, {}, "", {}, 140, 4, 2, nullptr},
        {"pause menu", eStage::Clear, true, {{130, kSpace}}, "", {}, 150, 4, 3, nullptr},
        {"stage end", eStage::Clear, true, {}, "", {}, 260, 4, 4, nullptr},
        {"fade-out", eStage::Clear, true, {{280, kZ}}, "", {}, 284, 4, 7, nullptr},
    };
    RunTable(cases, eStage::Clear);
}

TEST_F(CloseProgramTest, ThePlayStatesOfAStoryAndOfFreePlay)
{
    const std::vector<sCloseCase> cases = {
        // はじめから; ←, ↑ and Z into world 1; walking right into the first gap.
        {"continue", eStage::Plain, false, {{20, kZ}, {80, kLeft}, {95, kUp}, {110, kZ}}, "200:39+", {}, 500, 4, 5,
         nullptr},
        // フリー; the stage chosen; one life: the death ends the game.
        {"game over", eStage::Plain, false, TitleRow(3), "100:39+", {"ZMB_FILE_ANSWERS=close.stg4_441"}, 500, 4,
         6, nullptr},
    };
    RunTable(cases, eStage::Plain);
}

// The stage's end with extra lives for the score: the result holds the
// game on the pause thread while the lives are added.
TEST_F(CloseProgramTest, TheExtraLifeHoldOfTheStageEnd)
{
    const std::vector<sCloseCase> cases = {
        // The hold's frames are drawn before the state turns to the stage end.
        {"stage end, extra lives", eStage::Score, false, TitleRow(3), "", {"ZMB_FILE_ANSWERS=close.stg4_441"}, 270,
         4, 2, "WM_CLOSE thPause.m_hThread"},
    };
    RunTable(cases, eStage::Score);
}

// The menu scenes: the title, the world map, the game menu, the challenge's
// world list and the options.
TEST_F(CloseProgramTest, TheMenuScenes)
{
    const std::vector<sCloseCase> cases = {
        {"title", eStage::Plain, false, {}, "", {}, 30, 0, 1, nullptr},
        {"world map", eStage::Plain, false, TitleRow(0), "", {}, 60, 1, 1, nullptr},
        {"game menu", eStage::Plain, false, {{20, kZ}, {60, kX}}, "", {}, 100, 2, 1, nullptr},
        {"challenge worlds", eStage::Plain, false, TitleRow(2), "", {}, 80, 3, 1, nullptr},
        {"options", eStage::Plain, false, TitleRow(5), "", {}, 80, 5, 1, nullptr},
    };
    RunTable(cases, eStage::Plain);
}

// The jobs that hold the game (the ranking display after F3, a message
// waiting for a key) and the dialogs (the name entry, the stage and the
// replay choosers).
TEST_F(CloseProgramTest, TheJobsAndTheDialogs)
{
    const std::vector<sCloseCase> cases = {
        {"ranking display", eStage::Clear, true, {{270, kF3}}, "", {"ZMB_NAME_ANSWERS=abc"}, 320, 4, 4,
         "WM_CLOSE thRanking.m_hThread"},
        {"name entry", eStage::Clear, true, {{270, kF3}}, "", {}, 300, -1, -1, nullptr},
        {"stage chooser", eStage::Clear, false, {}, "", {"ZMB_REQUESTS=10:stage"}, 50, -1, -1, nullptr},
        {"replay chooser", eStage::Clear, false, {}, "", {"ZMB_REQUESTS=10:replay"}, 50, -1, -1, nullptr},
    };
    RunTable(cases, eStage::Clear);
}

// Jobs that take a second and a half to finish, as on a busy machine, and
// a close that comes while they run: the close waits for them. The ranking
// write after the name entry (its file must be in place and readable), a
// stage load chosen in free play (the UI thread waits for it) and one of a
// world entered in a story (the game thread does), and (below) the hold of
// a message that waits for a key, from which the game thread takes its
// time to come back after the close.
TEST_F(CloseProgramTest, SlowJobsAreWaitedFor)
{
    const std::vector<std::string> slow = {"ZMB_SLOW_JOBS=1500"};
    const std::vector<sCloseCase> cases = {
        {"slow ranking write", eStage::Clear, true, {{270, kF3}}, "", {slow[0], "ZMB_NAME_ANSWERS=abc"}, 300, 4, 4,
         nullptr, "SlowJob ranking write", true, "user_data/free/close.rkg"},
        {"slow stage load", eStage::Clear, false, TitleRow(3), "", {slow[0], "ZMB_FILE_ANSWERS=close.stg4_441"}, 100,
         -1, -1, nullptr, "SlowJob stage load", true},
        // はじめから; ←, ↑ and Z into world 1, whose stage the game thread loads.
        {"slow world stage load", eStage::Clear, false, {{20, kZ}, {80, kLeft}, {95, kUp}, {110, kZ}}, "", slow, 200,
         -1, -1, nullptr, "SlowJob stage load", true},
    };
    RunTable(cases, eStage::Clear, {eHow::Request});
}

TEST_F(CloseProgramTest, ASlowPauseHoldIsWaitedFor)
{
    const std::vector<std::string> slow = {"ZMB_SLOW_JOBS=1500"};
    const std::vector<sCloseCase> hold = {
        {"slow message hold", eStage::Message, true, {}, "", slow, 220, 4, 2, "WM_CLOSE thPause.m_hThread",
         "SlowJob pause hold"},
    };
    RunTable(hold, eStage::Message);
}

TEST_F(CloseProgramTest, AMessageThatWaitsForAKey)
{
    const std::vector<sCloseCase> cases = {
        {"message waiting for a key", eStage::Message, true, {}, "", {}, 220, 4, 2, "WM_CLOSE thPause.m_hThread"},
    };
    RunTable(cases, eStage::Message);
}

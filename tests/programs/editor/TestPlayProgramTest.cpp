// Test play from the running editor on a copy of the sample project, with
// the stand-in game program (standin_game) or the real game in the project
// folder, driven by the window test harness.
#include "data/EdStage.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStage = "data\\stg4\\c01-1.stg4_441";

// How often the log holds what, the harness's own lines (which repeat the
// texts its steps wait for) left out.
size_t Count(const std::string& log, const std::string& what)
{
    size_t n = 0;
    // The search goes on one character after each hit. The newline before a hit gives the start of
    // its line; on the log's first line there is none, so the line starts at 0. 11 is the length
    // of "UiHarness: ". A text that spans a line break is judged by the line it begins on.
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
        const size_t line = log.rfind('\n', at);
        if (log.compare(line == std::string::npos ? 0 : line + 1, 11, "UiHarness: ") != 0)
            ++n;
    }
    return n;
}

// One run of the stand-in as it recorded it.
struct sStandInRun {
    // Kept as text because it goes into the name standin-stage-<pid>.bin; the tests that signal
    // the process convert it.
    std::string strPid;
    std::vector<std::string> vArgs;
    std::string strCwd;
    std::string strTestPlay;
    long long nPaletteTime = -1;
};

std::vector<sStandInRun> StandInRuns()
{
    std::vector<sStandInRun> runs;
    std::istringstream in(cTempProject::ReadText("standin-log.txt"));
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first space alone, so an argument with spaces in it stays whole. A line
        // without a space gives the whole line as the word and an empty rest.
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        // A "run" line opens a new record and the lines after it fill that record. Lines before
        // the first "run" are skipped, as there is no record for back() to return.
        if (word == "run")
            runs.push_back(sStandInRun{.strPid = rest, .vArgs = {}, .strCwd = {}, .strTestPlay = {}});
        else if (runs.empty())
            continue;
        else if (word == "arg")
            runs.back().vArgs.push_back(rest);
        else if (word == "cwd")
            runs.back().strCwd = rest;
        else if (word == "testplay")
            runs.back().strTestPlay = rest;
        else if (word == "palette")
            runs.back().nPaletteTime = std::atoll(rest.c_str());
    }
    return runs;
}

// A mouse step at the centre of view cell (x, y), below the toolbar.
std::string At(const char* what, int x, int y, const char* held = "")
{
    // Cells are 32 pixels wide and high, 16 reaches the middle, and 27 skips the toolbar. Cell
    // (11, 12) gives x = 11 * 32 + 16 = 368 and y = 27 + 12 * 32 + 16 = 427.
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           " " + held + "\n";
}

// The undo item's state in each menu dump of the log, in order.
std::vector<std::string> UndoStates(const std::string& log)
{
    std::vector<std::string> states;
    const std::string key = "UiHarness: menu 40052 ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        // The state is the last word of the line, "on" or "grey"; the item's text before it does
        // not matter.
        states.push_back(line.substr(line.rfind(' ') + 1));
    }
    return states;
}

class TestPlayProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        // An old time on the palette, so a write shows.
        fs::last_write_time("data/CommonPalette.cplt4", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    }
    void UseStandIn() { fs::copy_file(ZMB_STANDIN_BINARY, "zgame"); }
    long long PaletteTime() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::file_clock::to_sys(fs::last_write_time("data/CommonPalette.cplt4")).time_since_epoch())
            .count();
    }
    // Starts the editor on a script; the caller waits.
    pid_t StartEditor(const std::string& script, std::vector<std::string> env)
    {
        // The script has to be on disk before the editor is spawned, because the environment
        // passes just its name.
        cTempProject::WriteText("script.txt", script);
        env.push_back("ZMB_UI_SCRIPT=script.txt");
        return SpawnProgram(ZMB_EDITOR_BINARY, {.env = env, .strStderr = "stderr.txt"});
    }
    int RunEditor(const std::string& script, std::vector<std::string> env)
    {
        // A failed spawn gives -1, which no caller can take for the clean exit 0.
        pid_t pid = StartEditor(script, std::move(env));
        return pid < 0 ? -1 : WaitOrKill(pid);
    }
    // A failed script step leaves the editor running: it is ended after a
    // minute so the test fails instead of hanging.
    static int WaitOrKill(pid_t pid)
    {
        // 6000 polls of 10 ms make the minute. WNOHANG lets waitpid return at once while the
        // editor still runs.
        for (int i = 0; i < 6000; ++i) {
            int status = 0;
            // Death by a signal becomes 128 plus its number, so SIGKILL (9) reads as 137 and a
            // check for 0 fails.
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        // The killed process still has to be waited for, or it would stay behind as a zombie.
        return WaitProgram(pid);
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    static std::string OpenSteps(const std::string& path)
    {
        // The "file" step comes before command 40074 because it sets the answer for the file
        // dialog which that command opens.
        return "window stage\nfile " + path + "\ncommand 40074\nwait 300\nwindow stage\n";
    }

    cTempProject m_Prj;
};

// Presses F5 (key 116) three times: the first starts a game, the second is refused while that game
// runs, and the third starts another after the first has ended. The painted cell must already be
// in the stage file the first game finds.
TEST_F(TestPlayProgramTest, F5SavesStartsTheGameOnTheStageAndComesBackAtItsEnd)
{
    UseStandIn();
    const long long oldPalette = PaletteTime();
    std::string script = OpenSteps(kStage);
    // Pick up the ground and paint it into the pit.
    script += At("rdown", 0, 12) + At("move", 2, 14, "r") + At("rup", 2, 14);
    script += At("ldown", 11, 12) + At("lup", 11, 12);
    // The number in a waitlog step is the occurrence it waits for, so later steps do not run on
    // before the editor has reported this start.
    script += "key 116\nwaitlog 1 を起動しました\nmenu\n";
    // The second press while the game runs; the stand-in ends on its box.
    script += "key 116\nwaitlog 1 終了通知を受け取りました\nmenu\n";
    script += At("ldown", 15, 12) + At("lup", 15, 12) + "menu\ncommand 40052\n";
    // The undo before this press takes back the paint at (15, 12). Waiting for both the second
    // notice and the second exit keeps "quit" from overtaking the game.
    script += "key 116\nwaitlog 2 終了通知を受け取りました\nwaitlog 2 ゲームが終了しました\nquit\n";
    // The first run holds back its end notice until the refusal is in the log, which makes the
    // second press certain to meet a running game. In the second run that text is already there,
    // so it ends without waiting. The final sleep puts the process exit after the notice.
    ASSERT_EQ(RunEditor(script, {"ZMB_STANDIN_PLAN=start,waitlog:二重起動はできません,end,sleep:100"}), 0)
        << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "を起動しました"), 2u) << "one start per press that was not refused";
    EXPECT_EQ(Count(log, "MessageBox [エラー] 二重起動はできません！"), 1u) << log;
    EXPECT_EQ(Count(log, "MessageBox ["), 1u) << "no other box";
    EXPECT_EQ(Count(log, "終了通知なしで"), 0u) << "the exit after the notice changes nothing";
    // The ground was painted before the first F5, yet the first two dumps are grey: starting the
    // test play leaves nothing to undo. The third dump follows the new paint at (15, 12).
    EXPECT_EQ(UndoStates(log), (std::vector<std::string>{"grey", "grey", "on"}));

    const std::vector<sStandInRun> runs = StandInRuns();
    ASSERT_EQ(runs.size(), 2u);
    for (const sStandInRun& r : runs) {
        EXPECT_EQ(r.vArgs, std::vector<std::string>{kStage});
        EXPECT_EQ(r.strTestPlay, "1");
        // Both sides are made canonical, so a symbolic link in the temporary path does not count
        // as a difference.
        EXPECT_EQ(fs::canonical(r.strCwd), fs::canonical(m_Prj.Root()));
    }
    EXPECT_GT(runs[0].nPaletteTime, oldPalette) << "the common palette was written before the start";
    // What the first run found at the stage's path: the painted cell.
    cEdStage seen;
    ASSERT_TRUE(seen.LoadFile("standin-stage-" + runs[0].strPid + ".bin"));
    cEdStage sample;
    ASSERT_TRUE(sample.LoadFile((fs::path(TestSourceDir()) / "sample/data/stg4/c01-1.stg4_441").string()));
    // The target must be empty in the shipped sample, or the next check could pass without any
    // painting. Cell (0, 12) is the corner where the right drag began, and it lands on the clicked
    // cell.
    EXPECT_TRUE(sample.m_Block[sample.CellIndex(11, 12)].IsEmpty());
    EXPECT_EQ(seen.m_Block[seen.CellIndex(11, 12)].m_nGraphic, sample.m_Block[sample.CellIndex(0, 12)].m_nGraphic);
}

TEST_F(TestPlayProgramTest, AnOlderStageIsSavedUnderItsNewNameOrTheTestPlayIsRefused)
{
    UseStandIn();
    // The space and the quotes check that the path reaches the game as a single argument.
    const std::string older = "data\\stg4\\x \"1\".stg4_440";
    fs::copy_file("data/stg4/c01-1.stg4_441", "data/stg4/x \"1\".stg4_440");
    std::string script = OpenSteps(older);
    // The first press has its save dialog cancelled and must end in the error box without a start;
    // the second is given a new name and goes ahead.
    script += "file cancel\nkey 116\nwait 200\n";
    script += "file data\\stg4\\x \"1\".stg4_441\nkey 116\nwaitlog 1 ゲームが終了しました\nquit\n";
    ASSERT_EQ(RunEditor(script, {"ZMB_STANDIN_PLAN=start,end"}), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "MessageBox [エラー] ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！"),
              1u)
        << log;
    const std::vector<sStandInRun> runs = StandInRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].vArgs, std::vector<std::string>{"data\\stg4\\x \"1\".stg4_441"}) << "one argument";
    EXPECT_TRUE(fs::exists("data/stg4/x \"1\".stg4_441"));
}

TEST_F(TestPlayProgramTest, AWholeGameWithoutAStagePassesNothingAndWritesNothing)
{
    UseStandIn();
    // No last stage to reopen: the editor starts without an open stage.
    fs::remove("e_data/EditConfig.dat");
    const long long oldPalette = PaletteTime();
    ASSERT_EQ(RunEditor("window stage\ncommand 40131\nwaitlog 1 ゲームが終了しました\nquit\n", {}), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    const std::vector<sStandInRun> runs = StandInRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].vArgs.empty());
    // The palette was set 400 days back, so a write during the run would change this time.
    EXPECT_EQ(PaletteTime(), oldPalette);
}

// Uses StartEditor instead of RunEditor, because the test must kill the games while the editor is
// still working through its script.
TEST_F(TestPlayProgramTest, AGameKilledBeforeAnyNoticeEndsTheTestPlay)
{
    UseStandIn();
    // The second press waits until the editor has logged the first death; pressed earlier, it
    // could be refused as a double start.
    std::string script = OpenSteps(kStage) + "key 116\nwaitlog 1 SIGKILL\nkey 116\nwaitlog 2 SIGKILL\nquit\n";
    pid_t editor = StartEditor(script, {"ZMB_STANDIN_PLAN=hang"});
    ASSERT_GT(editor, 0);
    // Each stand-in is killed once it has recorded its start.
    for (size_t n = 1; n <= 2; ++n) {
        std::vector<sStandInRun> runs;
        // Up to 20 s (2000 times 10 ms) for the n-th run to appear; runs keeps the last reading
        // for the check and the kill below.
        for (int i = 0; i < 2000 && (runs = StandInRuns()).size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(runs.size(), n) << Log();
        for (int i = 0; i < 500 && cTempProject::ReadText("standin-log.txt").find("done") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(std::atoi(runs.back().strPid.c_str()), SIGKILL);
    }
    ASSERT_EQ(WaitOrKill(editor), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "終了通知なしで終わったのでテストプレイを終えます"), 2u) << log;
    EXPECT_EQ(Count(log, "二重起動はできません"), 0u) << "the second press started it again";
}

TEST_F(TestPlayProgramTest, WithoutTheNoticeChannelTheEndOfTheGameStillEndsTheTestPlay)
{
    UseStandIn();
    // A runtime folder open to others: the channel refuses to listen there.
    fs::create_directory("shared-runtime");
    // This is mode 0755: the owner may do everything, the others may read and enter.
    fs::permissions("shared-runtime", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    // Two rounds, so that the second start also proves the first test play was really over.
    const std::string script = OpenSteps(kStage) + "key 116\nwaitlog 1 ゲームが終了しました\n" +
                               "key 116\nwaitlog 2 ゲームが終了しました\nquit\n";
    ASSERT_EQ(RunEditor(script, {"XDG_RUNTIME_DIR=" + (m_Prj.Root() / "shared-runtime").string(),
                                 "ZMB_STANDIN_PLAN=start,end"}),
              0);
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "テストプレイの通知を受け取れません"), 1u) << log;
    EXPECT_EQ(Count(log, "終了通知なしで終わったのでテストプレイを終えます"), 2u) << log;
    EXPECT_EQ(StandInRuns().size(), 2u);
}

TEST_F(TestPlayProgramTest, EndingTheEditorLeavesTheGameRunning)
{
    UseStandIn();
    ASSERT_EQ(RunEditor(OpenSteps(kStage) + "key 116\nwaitlog 1 を起動しました\nquit\n", {"ZMB_STANDIN_PLAN=hang"}), 0);
    const std::vector<sStandInRun> runs = StandInRuns();
    ASSERT_EQ(runs.size(), 1u);
    const pid_t game = std::atoi(runs[0].strPid.c_str());
    // Signal 0 sends nothing and just tests that the process exists.
    EXPECT_EQ(::kill(game, 0), 0) << "the game outlives the editor";
    ::kill(game, SIGKILL);
}

TEST_F(TestPlayProgramTest, TheRealGamePlaysTheStageHeadlessAndTheEditorIsReadyAgain)
{
    fs::create_symlink(ZMB_GAME_BINARY, "game");
    std::string script = OpenSteps(kStage) + "key 116\nwaitlog 1 ゲームが終了しました\n";
    script += "command 40131\nwaitlog 2 ゲームが終了しました\nquit\n";
    // The game ends by itself after 120 frames, and the picture is due at frame 100, before that.
    // The SDL drivers make it run without a display or a sound device.
    ASSERT_EQ(RunEditor(script, {"ZMB_EXIT_AFTER_FRAMES=120", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                 "ZMB_DUMP_FRAME=100:whole-game.bmp"}),
              0)
        << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "終了通知を受け取りました"), 2u) << log;
    EXPECT_EQ(Count(log, "終了通知なしで"), 0u) << log;
    const std::string game = cTempProject::ReadText("Report_Game.txt");
    // rfind with position 0 tests that the report begins with this text.
    EXPECT_EQ(game.rfind("App : ver 441", 0), 0u) << game;
    EXPECT_EQ(game.find("読み込みに失敗しました"), std::string::npos) << game;
    ASSERT_TRUE(fs::exists("whole-game.bmp")) << "the whole game's frame";
    KeepShot("whole-game.bmp", "editor-test-play-game.bmp");
}

} // namespace

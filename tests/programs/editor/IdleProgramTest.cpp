// The editor's idle pass in the running editor on a copy of the sample
// project: left alone on the stage window it sleeps until a message comes
// (no pass, no processor time), also after a close it was told not to make;
// while the database window shows its animation page it runs 60 passes a
// second and no more. Each pass is a report-log line (ZMB_IDLE_LOG).
#include "tests/programs/editor/SampleStageTest.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int CountLines(const std::string& text)
{
    int n = 0;
    std::istringstream in(cTempProject::ReadText("Report_Editor.txt"));
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

int Passes()
{
    return CountLines("Idle pass");
}

bool WaitLog(const std::string& text, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (CountLines(text) > 0)
            return true;
        Pause(50);
    }
    return false;
}

// The processor time the process has used, in clock ticks.
long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold spaces) in
    // parentheses: state is field 3, utime 14 and stime 15.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// The share of one core the process used over `seconds`, in percent.
double CpuPercent(pid_t pid, int seconds)
{
    const long before = CpuTicks(pid);
    Pause(seconds * 1000);
    return 100.0 * double(CpuTicks(pid) - before) / double(::sysconf(_SC_CLK_TCK) * seconds);
}

// Waits up to `ms` for the editor to end: its exit status, or -1.
int WaitEnd(pid_t pid, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid)
            return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        Pause(50);
    }
    ::kill(pid, SIGKILL);
    WaitProgram(pid);
    return -1;
}

class IdleProgramTest : public SampleStageTest {
protected:
    pid_t Start(std::vector<std::string> env)
    {
        env.push_back("ZMB_IDLE_LOG=1");
        return SpawnProgram(ZMB_EDITOR_BINARY, {.env = env, .strStderr = "stderr.txt"});
    }
};

// Left alone on the stage window, no message reaches the editor: no idle
// pass runs and it uses no processor time. Its exit question answered No,
// it goes back to sleep; answered Yes, it ends.
TEST_F(IdleProgramTest, TheEditorLeftAloneSleeps)
{
    const pid_t pid = Start({"ZMB_MSGBOX_ANSWERS=no,yes"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitLog("Idle pass", 20000)) << "the editor never idled";
    Pause(1000);
    int before = Passes();
    Pause(2000);
    EXPECT_EQ(Passes() - before, 0) << "idle passes without a message";
    EXPECT_LT(CpuPercent(pid, 10), 2.0) << "of a core, left alone for 10 s";

    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitLog("終了しますか", 10000));
    Pause(1000);
    before = Passes();
    Pause(2000);
    EXPECT_EQ(Passes() - before, 0) << "idle passes after the exit question";
    EXPECT_LT(CpuPercent(pid, 3), 2.0) << "of a core after the exit question";

    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitEnd(pid, 20000), 0) << cTempProject::ReadText("stderr.txt");
}

// The animation page's sample moves by itself: 60 passes a second (a frame
// is due 16 ms after the last), whatever other messages wake the loop (the
// harness's own steps come every 10 ms); on a page without animation, none.
TEST_F(IdleProgramTest, TheDatabaseAnimationPagePacesAt60)
{
    cTempProject::WriteText("script.txt", "window stage\ncommand 40063\nwindow データベース\ntab 1\nwait 4000\n"
                                          "tab 2\nwait 500\n");
    const pid_t pid = Start({"ZMB_UI_SCRIPT=script.txt", "ZMB_MSGBOX_ANSWERS=yes"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitLog("UiHarness: wait 4000", 20000));
    Pause(1000);
    int before = Passes();
    Pause(2000);
    const int paced = Passes() - before;
    // 120 on a machine with time to spare; a busy one runs fewer, never
    // more: the passes are paced, not run as fast as the loop turns.
    EXPECT_GE(paced, 30) << "passes in 2 s on the animation page";
    EXPECT_LE(paced, 130) << "passes in 2 s on the animation page";

    ASSERT_TRUE(WaitLog("UiHarness: done", 20000));
    Pause(1000);
    before = Passes();
    Pause(2000);
    EXPECT_EQ(Passes() - before, 0) << "idle passes on a page without animation";
    EXPECT_EQ(CountLines("UiHarness: failed"), 0) << cTempProject::ReadText("Report_Editor.txt");

    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitEnd(pid, 20000), 0) << cTempProject::ReadText("stderr.txt");
}

} // namespace

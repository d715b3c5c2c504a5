// Starting child processes: the argument vector reaches the child as it
// is, the environment entries replace the inherited ones, only regular
// executable files start, and how a child ended is told once.
#include "platform/system/ChildProcess.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Asks every 10 ms for up to 1000 rounds, about ten seconds, so a hanging child fails the test
// instead of blocking it. On a timeout it returns a default sChildExit. The end is used up here: a
// later TryWait on the same child gives false.
sChildExit WaitEnd(cChildProcess& child)
{
    sChildExit how;
    for (int i = 0; i < 1000; ++i) {
        if (child.TryWait(how))
            return how;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the child did not end";
    return how;
}

TEST(ChildProcessTest, ArgumentsAndEnvironmentArriveAsGiven)
{
    cTempProject prj;
    // One variable is replaced in the Start call and one is not, to tell overriding from
    // inheriting. Both are set in the test process itself and so are unset at the end.
    setenv("ZMB_CHILD_TEST", "inherited", 1);
    setenv("ZMB_CHILD_KEPT", "kept", 1);
    cChildProcess child;
    // Spaces, quotes, a dollar sign and a semicolon would be split or expanded if the argument
    // passed through a shell on its way.
    const std::string tricky = "data\\stg4\\a b \"c\" 'd' $HOME;x.stg4_441";
    // The word after the script becomes $0, so the tricky string is $1 and $# is 1. printf repeats
    // its format for each argument, which puts a bar after every value.
    ASSERT_TRUE(child.Start("/bin/sh",
                            {"-c", "printf '%s|' \"$#\" \"$1\" \"$ZMB_CHILD_TEST\" \"$ZMB_CHILD_KEPT\" > out.txt", "sh",
                             tricky},
                            {"ZMB_CHILD_TEST=mine"}));
    EXPECT_GT(child.Pid(), 0);
    sChildExit how = WaitEnd(child);
    EXPECT_FALSE(how.bSignaled);
    EXPECT_EQ(how.nValue, 0);
    EXPECT_EQ(cTempProject::ReadText("out.txt"), "1|" + tricky + "|mine|kept|");
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(child.TryWait(how)) << "an end is told once";
    unsetenv("ZMB_CHILD_TEST");
    unsetenv("ZMB_CHILD_KEPT");
}

TEST(ChildProcessTest, ExitStatusAndSignalAreTold)
{
    cChildProcess exits;
    ASSERT_TRUE(exits.Start("/bin/sh", {"-c", "exit 7"}, {}));
    sChildExit how = WaitEnd(exits);
    EXPECT_FALSE(how.bSignaled);
    EXPECT_EQ(how.nValue, 7);

    cChildProcess killed;
    ASSERT_TRUE(killed.Start("/bin/sleep", {"30"}, {}));
    EXPECT_FALSE(killed.TryWait(how)) << "still running";
    ::kill(killed.Pid(), SIGKILL);
    // For a child ended by a signal, nValue holds the signal number instead of an exit status.
    how = WaitEnd(killed);
    EXPECT_TRUE(how.bSignaled);
    EXPECT_EQ(how.nValue, SIGKILL);
    EXPECT_EQ(SysSignalName(SIGKILL), "SIGKILL");
}

TEST(ChildProcessTest, OnlyRegularExecutableFilesStart)
{
    cTempProject prj;
    fs::create_directory("folder");
    // The content would run as a script, so only the missing execute permission can refuse it. A
    // folder normally has execute bits, so that case needs the check for a regular file.
    cTempProject::WriteText("plain", "#!/bin/sh\nexit 0\n");
    fs::permissions("plain", fs::perms::owner_read | fs::perms::owner_write);
    for (const char* path : {"folder", "plain", "missing"}) {
        SCOPED_TRACE(path);
        cChildProcess child;
        std::string error;
        EXPECT_FALSE(child.Start((prj.Root() / path).string(), {}, {}, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(child.IsRunning());
    }
}

TEST(ChildProcessTest, ReleasingLeavesTheChildRunning)
{
    pid_t pid = -1;
    {
        cChildProcess child;
        ASSERT_TRUE(child.Start("/bin/sleep", {"30"}, {}));
        pid = child.Pid();
    }
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the child outlives its object";
    ::kill(pid, SIGKILL);
    int status = 0;
    // The test process is still the parent, so it has to collect the killed child or a zombie
    // would remain.
    waitpid(pid, &status, 0);
}

} // namespace

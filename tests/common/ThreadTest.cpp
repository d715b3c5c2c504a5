#include "common/Thread.h"

#include "common/CursorStack.h"
#include "platform/system/Clock.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

unsigned QueueLoop(void* arg)
{
    auto* count = static_cast<std::atomic<int>*>(arg);
    for (;;) {
        SYSMSG msg;
        if (SysPeekMessage(&msg, true)) {
            if (msg.message == WM_QUIT)
                return 7;
            ++*count;
        }
        SysSleep(1);
    }
}

std::atomic<bool> g_bStopStubborn{false};

unsigned Stubborn(void*)
{
    while (!g_bStopStubborn)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

// Takes the quit, then finishes its work for a while (a file write and its
// rename on a busy machine) before it ends.
unsigned FinishesSlowly(void*)
{
    for (;;) {
        SYSMSG msg;
        if (SysPeekMessage(&msg, true) && msg.message == WM_QUIT)
            break;
        SysSleep(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return 5;
}

unsigned Throws(void*)
{
    cVector<int> empty;
    return static_cast<unsigned>(empty[0]);
}

TEST(ThreadTest, ExitStopsAThreadThatServesItsQueue)
{
    std::atomic<int> count{0};
    cThread t;
    ASSERT_EQ(t.Start(QueueLoop, &count), 1);
    SysPostThreadMessage(t.GetThreadId(), WM_USER, 0, 0);
    while (count == 0)
        SysSleep(1);
    EXPECT_TRUE(t.Exit());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.ExitCode(), 7u);
}

// A job's thread is waited for by the thread that started it while another
// thread stops it: both calls return, the thread is joined once and its
// handle is gone afterwards, however the two interleave. (On a loaded
// machine Exit may give up waiting first; Wait still waits for the end.)
std::atomic<int> g_nEnded{0};

unsigned QuitLoop(void*)
{
    for (;;) {
        SYSMSG msg;
        if (SysPeekMessage(&msg, true) && msg.message == WM_QUIT) {
            ++g_nEnded;
            return 7;
        }
        SysSleep(1);
    }
}

TEST(ThreadTest, WaitAndExitFromTwoThreadsAtOnce)
{
    g_nEnded = 0;
    for (int round = 0; round < 300; ++round) {
        cThread t;
        ASSERT_EQ(t.Start(QuitLoop, nullptr), 1);
        std::atomic<bool> go{false};
        std::thread waiter([&] {
            while (!go)
                std::this_thread::yield();
            t.Wait();
        });
        go = true;
        if (round % 3 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(round % 200));
        const bool ended = t.Exit();
        waiter.join();
        EXPECT_FALSE(t.IsRunning());
        EXPECT_EQ(g_nEnded, 2 * round + 1) << "round " << round << ": the thread ran to its end";
        if (ended) {
            EXPECT_EQ(t.ExitCode(), 7u) << "round " << round;
        }
        // The handle is free for the next job (its queue takes the quit once
        // it exists).
        ASSERT_EQ(t.Start(QuitLoop, nullptr), 1);
        while (!SysPostThreadMessage(t.GetThreadId(), WM_QUIT, 0, 0) && t.IsRunning())
            SysSleep(0);
        t.Wait();
        EXPECT_EQ(g_nEnded, 2 * round + 2);
    }
}

TEST(ThreadTest, SuspendHoldsTheThreadAtItsCheckpoint)
{
    std::atomic<int> count{0};
    cThread t;
    ASSERT_EQ(t.Start(QueueLoop, &count), 1);
    t.Suspend();
    SysSleep(20);
    int before = count;
    SysPostThreadMessage(t.GetThreadId(), WM_USER, 0, 0);
    SysSleep(30);
    EXPECT_EQ(count, before);
    t.Resume();
    while (count == before)
        SysSleep(1);
    t.Exit();
}

// A thread that took the quit and is finishing is waited for, however long
// the machine takes (well inside the bound), and nothing is logged.
TEST(ThreadTest, AThreadFinishingAfterTheQuitIsWaitedFor)
{
    cTempProject project;
    cThread t;
    ASSERT_EQ(t.Start(FinishesSlowly, nullptr), 1);
    EXPECT_TRUE(t.Exit());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.ExitCode(), 5u) << "the procedure ran to its end";
    EXPECT_EQ(project.ReadLog().find("放棄"), std::string::npos);
}

TEST(ThreadTest, AThreadIgnoringQuitIsAbandonedNotKilled)
{
    cTempProject project;
    g_bStopStubborn = false;
    cThread t;
    ASSERT_EQ(t.Start(Stubborn, nullptr), 1);
    uint32_t start = SysTimeMs();
    // The caller learns that the thread may still run: IsRunning cannot tell
    // it any more, as the abandoned thread is forgotten. The bound is the
    // caller's (10 s by default).
    EXPECT_FALSE(t.Exit(300));
    EXPECT_FALSE(t.IsRunning());
    EXPECT_GE(TimeDiffMs(SysTimeMs(), start), 300) << "it was given the whole bound";
    EXPECT_NE(project.ReadLog().find("放棄"), std::string::npos);
    g_bStopStubborn = true; // let the abandoned thread finish
    SysSleep(10);
}

TEST(ThreadTest, AnExceptionInAThreadIsLoggedNotFatal)
{
    cTempProject project;
    cThread t;
    ASSERT_EQ(t.Start(Throws, nullptr), 1);
    t.Wait();
    EXPECT_NE(project.ReadLog().find("invalid vector<T> subscript"), std::string::npos);
}

TEST(CursorStackTest, PushPopModes)
{
    cCursorStack s;
    s.Pop(0);
    EXPECT_EQ(s.Depth(), 1u);
    EXPECT_EQ(s.m_lpPrev, nullptr);
    s.m_lpCur->nX = 3;
    s.Push(1);
    EXPECT_EQ(s.m_lpCur->nX, 3);
    EXPECT_EQ(s.m_lpPrev->nX, 3);
    s.m_lpCur->nX = 9;
    s.Pop(2);
    EXPECT_EQ(s.m_lpCur->nX, 9);
    s.Push(0);
    EXPECT_EQ(s.m_lpCur->nX, 0);
    s.Pop(0);
    EXPECT_EQ(s.m_lpCur->nX, 0);
}

} // namespace

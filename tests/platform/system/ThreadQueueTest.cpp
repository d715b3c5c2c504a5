/*
 * Exercises the per-thread message queue, the cross-thread request queue and the named instance
 * lock. Messages are posted to a thread id and taken by the thread bound to it, while a request
 * blocks its sender until another thread serves or cancels it. The threaded tests poll HasPending
 * or atomic flags to fix the order of events.
 */
#include "platform/system/ThreadQueue.h"

#include "platform/system/InstanceLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

namespace {

TEST(ThreadQueueTest, PostPeekAndRemove)
{
    uint32_t me = SysCurrentThreadId();
    SysPostThreadMessage(me, WM_USER + 1, 2, 3);
    SYSMSG m;
    ASSERT_TRUE(SysPeekMessage(&m, false));
    // The first peek left the message in the queue, so this one can still take it; the third then
    // finds nothing.
    ASSERT_TRUE(SysPeekMessage(&m, true));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(m.lParam, 3);
    EXPECT_FALSE(SysPeekMessage(&m, true));
    EXPECT_FALSE(SysPostThreadMessage(0, WM_QUIT, 0, 0));
}

TEST(ThreadQueueTest, SendBlocksUntilServedAndCancelReleases)
{
    cRequestQueue q;
    intptr_t got = 0;
    std::thread sender([&] { got = q.Send([] { return intptr_t(42); }); });
    // Serving before the request is queued could find nothing to run, and join would then wait for
    // a sender that is still blocked.
    while (!q.HasPending())
        std::this_thread::yield();
    EXPECT_EQ(q.Serve(), 1);
    sender.join();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(q.Send([] { return intptr_t(5); }), 5) << "the serving thread runs its own request";

    std::thread waiting([&] { got = q.Send([] { return intptr_t(1); }, -1); });
    while (!q.HasPending())
        std::this_thread::yield();
    q.Cancel();
    waiting.join();
    EXPECT_EQ(got, -1);
}

TEST(ThreadQueueTest, InstanceLockIsExclusive)
{
    cInstanceLock a, b;
    ASSERT_TRUE(a.Acquire("テスト-lock"));
    EXPECT_FALSE(b.Acquire("テスト-lock"));
    a.Release();
    EXPECT_TRUE(b.Acquire("テスト-lock"));
}

} // namespace

namespace gate {

// Processor time the thread has used, in milliseconds.
double ThreadCpuMs(pthread_t t)
{
    clockid_t clock;
    timespec ts{};
    if (pthread_getcpuclockid(t, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A thread suspended while it waits for a message, past its timeout, sleeps
// at the suspend gate instead of spinning, and takes its message once it is
// resumed.
TEST(ThreadQueueTest, ASuspendedWaitSleepsPastItsTimeout)
{
    uint32_t id = SysAllocateThreadId();
    std::atomic<bool> bound{false}, go{false};
    std::atomic<int> got{0};
    std::thread waiter([&] {
        SysBindThreadId(id);
        bound = true;
        while (!go)
            std::this_thread::yield();
        SYSMSG m;
        if (SysWaitMessage(&m, 5))
            got = static_cast<int>(m.message);
        SysReleaseThreadQueue();
    });
    while (!bound)
        std::this_thread::yield();
    SysSuspendThread(id);
    // Suspension and message are both in place before go lets the waiter reach SysWaitMessage;
    // otherwise it could take the message while not suspended.
    SysPostThreadMessage(id, WM_USER + 7, 0, 0);
    go = true;
    // Lets the 5 ms timeout pass first, so the 300 ms sample covers the overdue wait; a spinning
    // thread could use close to 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double before = ThreadCpuMs(waiter.native_handle());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double used = ThreadCpuMs(waiter.native_handle()) - before;
    EXPECT_EQ(got.load(), 0) << "a suspended thread took a message";
    EXPECT_LT(used, 100.0) << "the suspended wait kept the processor busy";
    SysResumeThread(id);
    waiter.join();
    EXPECT_EQ(got.load(), WM_USER + 7);
}

} // namespace gate

#include "platform/system/ThreadQueue.h"

#include "platform/system/InstanceLock.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ThreadQueueTest, PostPeekAndRemove)
{
    uint32_t me = SysCurrentThreadId();
    SysPostThreadMessage(me, WM_USER + 1, 2, 3);
    SYSMSG m;
    ASSERT_TRUE(SysPeekMessage(&m, false));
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

/*
 * Tests frame pacing, frame counting and stepping toward a point, with time supplied by a fake
 * clock. A test advances m_nNow by hand and calls the time base, so the results don't depend on
 * the machine's speed. The time base keeps state between calls, so SetUp resets it before each
 * test.
 */
#include "common/TimeBase.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace {

// Drives the time base from a fake clock.
class TimeBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTimeBase();
        // The clock captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        SysSetTestClock([this] { return m_nNow; });
    }
    void TearDown() override { SysSetTestClock({}); }
    uint32_t m_nNow = 1000;
};

TEST_F(TimeBaseTest, CheckFrameTimePacesAndDoesNotCatchUp)
{
    EXPECT_TRUE(CheckFrameTime(0));
    ResetTimeBase();
    int passes = 0;
    // At 60 frames a second the step is 1000 / 60 = 16 ms in whole numbers. Passes fall at t = 0,
    // 16, ... 144, which makes 10.
    for (uint32_t t = 0; t < 160; ++t, ++m_nNow)
        passes += CheckFrameTime(60);
    EXPECT_EQ(passes, 10); // once every 16 ms
    m_nNow += 100;         // a stall
    // The late pass restarts the interval from the current time: 15 ms later is too early, 16 ms
    // is enough.
    EXPECT_TRUE(CheckFrameTime(60));
    m_nNow += 15;
    EXPECT_FALSE(CheckFrameTime(60));
    m_nNow += 1;
    EXPECT_TRUE(CheckFrameTime(60));
}

TEST_F(TimeBaseTest, PacingSurvivesTheClockWrap)
{
    // Sixteen milliseconds on, the counter is 0; unsigned subtraction still gives a difference of
    // 16.
    m_nNow = 0xFFFFFFF0u;
    EXPECT_TRUE(CheckFrameTime(60));
    m_nNow += 16; // wraps to 0
    EXPECT_TRUE(CheckFrameTime(60));
    m_nNow += 5;
    EXPECT_FALSE(CheckFrameTime(60));
}

TEST_F(TimeBaseTest, CountFPSReportsTheLastFullPeriod)
{
    int last = -1;
    // The last call is at 990 ms, so no full second has ended and the result is still 0.
    for (int i = 0; i < 100; ++i, m_nNow += 10)
        last = CountFPS();
    EXPECT_EQ(last, 0);
    for (int i = 0; i < 100; ++i, m_nNow += 10)
        last = CountFPS();
    EXPECT_TRUE(last == 99 || last == 100) << last;
}

TEST_F(TimeBaseTest, FrameTickAndStepToward)
{
    FrameTick(0, 0);
    EXPECT_EQ(FrameTick(2, 0), 1);
    int ones = 0;
    for (int i = 1; i <= 120; ++i) {
        int r = FrameTick(1, 60);
        ones += r;
        if (i == 60 || i == 120) {
            EXPECT_EQ(r, 1);
        }
    }
    EXPECT_EQ(ones, 2);

    double x = 0, y = 0;
    // The longer axis takes the whole step of 1.0, and y moves 0.3 rather than exactly 1/3.
    EXPECT_FALSE(StepToward(&x, &y, 3, 1, 1.0));
    EXPECT_NEAR(x, 1.0, 1e-9);
    EXPECT_NEAR(y, 0.3, 1e-9);
    int calls = 1;
    while (!StepToward(&x, &y, 3, 1, 1.0) && calls < 10)
        ++calls;
    EXPECT_EQ(static_cast<int>(x), 3);
    EXPECT_EQ(static_cast<int>(y), 1);
}

} // namespace

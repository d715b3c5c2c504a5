/*
 * Pins down the game's random numbers: a fixed seed must give a fixed sequence, and ZMB_RAND_SEED
 * must take the clock's place as seed.
 */
#include "game/core/GameRand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(GameRandTest, DrawsFollowTheSeed)
{
    GameSrand(1);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(GameRand());
    EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    // The state wraps at 32 bits and a draw never leaves 0..32767.
    GameSrand(0xFFFFFFFFu);
    // The sum wraps to 2316998, so the draw is 35.
    EXPECT_EQ(GameRand(), int(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 32767u));
    for (int i = 0; i < 1000; ++i) {
        int r = GameRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(GameRandTest, TheSeedHookReplacesTheClock)
{
    setenv("ZMB_RAND_SEED", "7", 1);
    EXPECT_EQ(ClockSeed(), 7u);
    GameSrand(ClockSeed());
    // 7 * 214013 + 2531011 is 4029102, whose upper half is 61.
    EXPECT_EQ(GameRand(), 61);
    unsetenv("ZMB_RAND_SEED");
}

/*
 * Checks cAnimePlayer call by call: which value each Next yields, when a sequence may be changed,
 * and what a player without data or with a bad jump does. Sequences are written as value, duration
 * in ticks and an uninterruptible flag, closed by a control code.
 */
#include "common/AnimePlayer.h"

#include "platform/system/ThreadQueue.h"

#include <gtest/gtest.h>

namespace {

using cSeqs = cVector<cAnimePlayer::cSequence>;

std::vector<int> Ticks(cAnimePlayer& p, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(p.Next());
    return out;
}

TEST(AnimePlayer, ControlCodes)
{
    // The first call already counts as a tick. A value lasting 2 ticks followed by one lasting 1
    // therefore gives 1, 2 at first and 1, 1, 2 on the next pass.
    struct cCase {
        const char* name;
        cSeqs seqs;
        std::vector<int> values;
    } cases[] = {
        {"loop", {{{5, 2, 0}, {ANIME_LOOP, 0, 0}}}, {5, 5, 5, 5, 5}},
        {"two frames looping", {{{1, 2, 0}, {2, 1, 0}, {ANIME_LOOP, 0, 0}}}, {1, 2, 1, 1, 2, 1}},
        {"hold shows the last frame again", {{{1, 1, 0}, {7, 3, 0}, {ANIME_HOLD, 0, 0}}}, {7, 7, 7, 7, 7}},
        {"jump on the first call",
         {{{1, 1, 0}, {ANIME_JUMP, 4, 0}}, {}, {}, {}, {{9, 2, 0}, {8, 1, 0}, {ANIME_LOOP, 0, 0}}},
         {9, 9, 8, 9, 9}},
    };
    for (cCase& c : cases) {
        SCOPED_TRACE(c.name);
        cAnimePlayer p;
        p.SetData(c.seqs);
        EXPECT_EQ(Ticks(p, static_cast<int>(c.values.size())), c.values);
    }
}

TEST(AnimePlayer, UninterruptibleFrameRefusesUnforcedSwitch)
{
    cAnimePlayer p;
    p.SetData({{{1, 5, 1}, {ANIME_LOOP, 0, 0}}, {}, {{3, 1, 0}, {ANIME_HOLD, 0, 0}}});
    p.Next();
    EXPECT_FALSE(p.SetSequence(2, false));
    EXPECT_EQ(p.GetSequence(), 0);
    EXPECT_EQ(p.GetTick(), 1);
    EXPECT_TRUE(p.SetSequence(2, true));
    EXPECT_EQ(p.GetSequence(), 2);
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetValue(), 3);
}

TEST(AnimePlayer, EmptyAndResetPlayersYieldZero)
{
    cAnimePlayer p;
    EXPECT_EQ(p.Next(), 0);
    EXPECT_EQ(p.GetValue(), 0);
    // Accepted because there are no sequences yet; SetData below then goes back to sequence 0.
    EXPECT_TRUE(p.SetSequence(3, false));
    p.SetData({{{4, 1, 0}, {ANIME_HOLD, 0, 0}}});
    EXPECT_EQ(p.GetSequence(), 0) << "new data starts at sequence 0";
    EXPECT_EQ(p.Next(), 4);
    p.Reset();
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.Next(), 0);
}

TEST(AnimePlayer, BadSequenceIsReportedAndYieldsElementZero)
{
    // The count is shared by the whole process, so it is cleared before the check and again after
    // it for the tests that follow.
    SysResetCloseRequests();
    cAnimePlayer p;
    p.SetData({{{6, 1, 0}, {ANIME_JUMP, 9, 0}}});
    EXPECT_EQ(p.Next(), 6) << "sequence 9 does not exist: element 0 stands in";
    EXPECT_GT(SysCloseRequestCount(), 0);
    SysResetCloseRequests();
}

} // namespace

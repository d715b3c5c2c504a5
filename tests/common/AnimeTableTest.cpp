#include "common/AnimePlayer.h"

#include <gtest/gtest.h>

namespace {

// A walk that loops, a hold whose first frame cannot be interrupted, and a
// sequence that is only its control code.
const ANIMETABLEFRAME kWalk[] = {{3, 2, 0}, {4, 2, 0}, {ANIME_LOOP, 0, 0}};
const ANIMETABLEFRAME kAttack[] = {{10, 3, 1}, {11, 1, 0}, {ANIME_HOLD, 0, 0}, {99, 9, 9}};
const ANIMETABLEFRAME kNone[] = {{ANIME_JUMP, 0, 0}};
const ANIMETABLEFRAME* const kTable[] = {kWalk, kAttack, kNone, nullptr};

std::vector<int> Ticks(cAnimePlayer& p, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(p.Next());
    return out;
}

TEST(AnimeTableTest, TableBecomesSequencesEndingAtTheirControlCode)
{
    cAnimePlayer p;
    p.SetTable(kTable);
    EXPECT_EQ(Ticks(p, 6), (std::vector<int>{3, 4, 4, 3, 3, 4}));
    ASSERT_TRUE(p.SetSequence(1, true));
    // The entry after the hold code is not part of the sequence.
    EXPECT_EQ(Ticks(p, 7), (std::vector<int>{10, 10, 11, 11, 11, 11, 11}));
    // A frame array whose first value is negative is one frame long.
    ASSERT_TRUE(p.SetSequence(2, true));
    EXPECT_EQ(p.GetValue(), ANIME_JUMP);

    // Set again, everything starts over; a null table changes nothing.
    p.SetTable(kTable);
    EXPECT_EQ(p.GetSequence(), 0);
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetTick(), 0);
    p.Next();
    p.SetTable(nullptr);
    EXPECT_EQ(p.GetTick(), 1);
    EXPECT_FALSE(p.IsEmpty());

    const ANIMETABLEFRAME* const empty[] = {nullptr};
    p.SetTable(empty);
    EXPECT_TRUE(p.IsEmpty());
}

TEST(AnimeTableTest, ChangeSequenceKeepsTheCurrentOneAndHonoursUninterruptibleFrames)
{
    cAnimePlayer p;
    p.SetTable(kTable);
    p.Next();
    // To the current sequence: nothing restarts.
    EXPECT_EQ(p.ChangeSequence(0, false), 1);
    EXPECT_EQ(p.GetTick(), 1);
    EXPECT_EQ(p.ChangeSequence(1, false), 1);
    EXPECT_EQ(p.GetSequence(), 1);
    EXPECT_EQ(p.GetTick(), 0);
    p.Next();
    // Frame 0 of the attack cannot be interrupted, but changing to itself
    // still answers 1 and does not restart it.
    EXPECT_EQ(p.ChangeSequence(1, false), 1);
    EXPECT_EQ(p.GetTick(), 1);
    EXPECT_EQ(p.ChangeSequence(0, false), 0);
    EXPECT_EQ(p.GetSequence(), 1);
    EXPECT_EQ(p.ChangeSequence(0, true), 1);
    EXPECT_EQ(p.GetSequence(), 0);
    EXPECT_EQ(p.GetFrame(), 0);
    // A player without sequences changes without complaint.
    cAnimePlayer none;
    EXPECT_EQ(none.ChangeSequence(3, false), 1);
    EXPECT_EQ(none.GetSequence(), 3);
}

} // namespace

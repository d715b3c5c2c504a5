#include "FlowFixture.h"

#include "game/objects/Shot.h"
#include "game/scenes/Progress.h"

namespace {

using F = cFlowField;

// A character with one death flow and one flow of every frame, listed with
// player 1 as its target, another character aiming at it and a shot
// following it.
struct sDying {
    explicit sDying(F& f, int score)
    {
        f.Give(c, {F::Flow(3, {F::Command(F::kRecord, 1)}), F::Flow(0, {F::Command(F::kRecord2, 1)})});
        c.m_Data.m_nScore = score;
        c.m_Data.m_nDeathEffect = 0;
        hunter.m_lpTarget = &c;
        c.m_vTargetedBy.push_back(&hunter);
        shot.m_lpTarget = &c;
        c.m_vAimedShots.push_back(&shot);
    }
    cFlowChara c;
    cFlowChara hunter;
    cShot shot;
};

} // namespace

TEST(CharaDeathTest, DeathRunsTheDeathFlowsOnceAndDropsEveryLink)
{
    F f(2);
    Progress.m_nScore = 100;
    sDying d(f, 50);
    ASSERT_EQ(Player[0].m_vTargetedBy.size(), 1u);

    EXPECT_EQ(d.c.Die(), 0);
    EXPECT_EQ(f.Count(F::kRecord), 1);  // the death flow, at once
    EXPECT_EQ(f.Count(F::kRecord2), 0); // not the others in the dead pass
    EXPECT_EQ(Progress.m_nScore, 150);
    EXPECT_EQ(d.c.m_bDead, 1);
    EXPECT_EQ(d.hunter.m_lpTarget, nullptr);
    EXPECT_TRUE(d.c.m_vTargetedBy.empty());
    EXPECT_EQ(d.c.m_lpTarget, nullptr);
    EXPECT_TRUE(Player[0].m_vTargetedBy.empty());
    EXPECT_EQ(d.shot.m_lpTarget, nullptr);
    EXPECT_TRUE(d.c.m_vAimedShots.empty());
    d.hunter.m_lpTarget = nullptr; // Give listed the hunter nowhere
}

TEST(CharaDeathTest, ScoreStaysInItsRange)
{
    struct Case {
        int before, score, after;
    } cases[] = {{999990, 50, 999999}, {10, -50, 0}, {2000000000, 2000000000, 999999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.before << " + " << k.score);
        F f(1);
        Progress.m_nScore = k.before;
        sDying d(f, k.score);
        d.c.Die();
        EXPECT_EQ(Progress.m_nScore, k.after);
        d.hunter.m_lpTarget = nullptr;
    }
    Progress.m_nScore = 0;
}

// While the stage ends the character is left as it was: still alive and
// linked, so the stage end sees the objects unchanged.
TEST(CharaDeathTest, AnEndingStageLeavesTheLinks)
{
    F f(1);
    Progress.m_nScore = 0;
    sDying d(f, 10);
    f.m_Scene.m_nStageEnd = 1;
    EXPECT_EQ(d.c.Die(), 1);
    EXPECT_EQ(Progress.m_nScore, 10);
    EXPECT_EQ(d.c.m_bDead, 0);
    EXPECT_EQ(d.hunter.m_lpTarget, &d.c);
    EXPECT_EQ(d.c.m_lpTarget, &Player[0]);
    EXPECT_EQ(d.shot.m_lpTarget, &d.c);
    d.hunter.m_lpTarget = nullptr;
    d.c.m_vTargetedBy.clear();
    Progress.m_nScore = 0;
}

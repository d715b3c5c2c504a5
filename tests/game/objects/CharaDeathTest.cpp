#include "FlowFixture.h"

#include "data/EdDatabase.h"
#include "game/core/EffectState.h"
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

// The set-up starts the definition's initial effect with its run type and
// loop flag, and a death its death effect with its run type, never looping.
TEST(CharaDeathTest, SetUpAndDeathStartTheirCharacterEffects)
{
    F f(1);
    const cVector<cEdCharaEffect> saved = Database.m_CharaEffect;
    cEdCharaEffect spin;
    spin.m_nType = 1;
    spin.m_nParam[0] = 10, spin.m_nParam[1] = 0, spin.m_nParam[2] = 360;
    Database.m_CharaEffect.assign(2, cEdCharaEffect());
    Database.m_CharaEffect[1] = spin;
    CopyEffectTables();
    BuildCharaEffectStates();

    cEdChara def = Player[0].m_Data;
    def.m_nStartEffect = 1;
    def.m_nStartEffectMode = 1; // reversed
    def.m_bStartEffectLoop = 1;
    def.m_nDeathEffect = 1;
    def.m_nDeathEffectMode = 2; // there and back
    cFlowChara c;
    c.InitFromData(&def, 400, 400, 0);
    EXPECT_EQ(c.m_Effect.m_nEntry, 1);
    EXPECT_EQ(c.m_Effect.m_bReversed, 1);
    EXPECT_EQ(c.m_Effect.m_bLoop, 1);
    EXPECT_DOUBLE_EQ(c.m_Effect.m_dValue, 360) << "the reversed run starts at the end";

    EXPECT_EQ(c.Die(), 0);
    EXPECT_EQ(c.m_Effect.m_nEntry, 1);
    EXPECT_EQ(c.m_Effect.m_nRunType, 2);
    EXPECT_EQ(c.m_Effect.m_bReversed, 0);
    EXPECT_EQ(c.m_Effect.m_bLoop, 0);
    EXPECT_DOUBLE_EQ(c.m_Effect.m_dValue, 0);

    def.m_nStartEffect = 0;
    c.InitFromData(&def, 400, 400, 0);
    EXPECT_EQ(c.m_Effect.m_nEntry, 0) << "no initial effect";

    Database.m_CharaEffect = saved;
    CopyEffectTables();
    BuildCharaEffectStates();
}

/*
 * Hits characters with bodies, shots and swords and checks the lost points, the events, the
 * knock-back and the time of protection afterwards. A hit takes power less defence from the hit
 * points and starts the flows that wait for damage or impact, so a running flow serves as proof of
 * its event. The knock-back takes its direction from the attacker's motion or facing, and the
 * player's move then uses it up step by step. Guards count down in sub-steps, so times set in 1/60
 * s grow with the field's level.
 */
#include "FlowFixture.h"

#include "game/objects/Shot.h"

#include <cmath>

namespace {

using F = cFlowField;

// A character with a flow on the damage event (flow 0) and one on the
// impact event (flow 1), HP 40 of 100.
struct sTarget {
    // m_Data.m_nHP is the maximum and m_nHp the current value. Starting at 40 of 100 leaves room
    // to see both a loss and a heal that reaches the limit.
    explicit sTarget(F& f)
    {
        f.Give(c, {F::Flow(kEventDamage, {F::Command(F::kRecord, 1)}),
                   F::Flow(kEventImpact, {F::Command(F::kRecord2, 1)})});
        c.m_Data.m_nHP = 100;
        c.m_nHp = 40;
    }
    bool Damaged() { return c.FlowRuns()[0].m_bRunning != 0; }
    bool Impacted() { return c.FlowRuns()[1].m_bRunning != 0; }
    cFlowChara c;
};

} // namespace

TEST(DamageTest, PowerLessDefenceAndTheEvents)
{
    struct sCase {
        const char* name;
        int power, defence, impact;
        int hp;                      // after the hit
        bool damageEvent, impactEvent;
    };
    // The damage event follows from a power other than 0, not from points lost: 30 against 50
    // takes nothing and still fires it. Healing skips the defence, so -20 gives 40 + 20 = 60, and
    // -80 would give 120 but stops at 100. The last row matters because negating -2^31 does not
    // fit an int.
    const sCase cases[] = {
        {"power below the defence: no loss, but the event", 30, 50, 0, 40, true, false},
        {"power less the defence", 25, 5, 0, 20, true, false},
        {"a negative power heals, up to the maximum", -80, 0, 0, 100, true, false},
        {"a negative power ignores the defence", -20, 50, 0, 60, true, false},
        {"no power, only an impact", 0, 0, 3, 40, false, true},
        {"a damaged power of -2^31 heals without overflow", INT32_MIN, 0, 0, 100, true, false},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        F f(10);
        sTarget t(f);
        t.c.m_Data.m_nDefence = k.defence;
        cFlowChara attacker;
        attacker.m_Data.m_nBodyPower = k.power;
        attacker.m_Data.m_nBodyImpact = static_cast<int8_t>(k.impact);
        attacker.m_dSpeedX = 1.0;
        EXPECT_EQ(t.c.TakeDamage(attacker), 0);
        EXPECT_EQ(t.c.m_nHp, k.hp);
        EXPECT_EQ(t.Damaged(), k.damageEvent);
        EXPECT_EQ(t.Impacted(), k.impactEvent);
    }
}

TEST(DamageTest, ALethalHitReportsIt)
{
    F f(10);
    sTarget t(f);
    cFlowChara attacker;
    attacker.m_Data.m_nBodyPower = 999;
    // The return value tells the caller that the hit killed. The points stop at 0 instead of going
    // to 40 - 999.
    EXPECT_EQ(t.c.TakeDamage(attacker), 1);
    EXPECT_EQ(t.c.m_nHp, 0);
    EXPECT_EQ(t.c.m_HpGauge.m_nFrames, 0); // no gauge for a death

    // A shot hits with its own parameters.
    sTarget s(f);
    cShot shot;
    shot.m_Shot.m_nPower = 15;
    shot.m_Shot.m_nImpact = 0;
    EXPECT_EQ(s.c.TakeShotDamage(shot), 0);
    EXPECT_EQ(s.c.m_nHp, 25);
    EXPECT_TRUE(s.Damaged());
    EXPECT_FALSE(s.Impacted());
}

TEST(DamageTest, ResistanceAndTheImpactLimit)
{
    F f(10);
    // Impact 5 against resistance 7 leaves the knock-back as it was, but
    // still stops the speeds against it and counts as an impact.
    sTarget t(f);
    t.c.m_Data.m_nImpactResist = 7;
    t.c.m_dImpactX = 0.5;
    t.c.m_dImpactY = -0.25;
    t.c.m_dInertiaX = -0.3;
    t.c.m_dInertiaY = 0.2;
    t.c.m_dSpeedY = 0.1;
    cFlowChara attacker;
    attacker.m_Data.m_nBodyImpact = 5;
    // A flying attacker passes on its vertical motion too, so the y speeds are put to the test as
    // well.
    attacker.m_Data.m_nFlying = 1;
    attacker.m_dSpeedX = -1.0;
    attacker.m_dSpeedY = 1.0;
    t.c.TakeDamage(attacker);
    EXPECT_EQ(t.c.m_dImpactX, 0.5);
    EXPECT_EQ(t.c.m_dImpactY, -0.25);
    // The cleared speeds had the signs of the attacker's own motion, left and down. Impact 5 less
    // resistance 7 is -2, which points the push the other way and makes them count as against it.
    EXPECT_EQ(t.c.m_dInertiaX, 0.0);
    EXPECT_EQ(t.c.m_dInertiaY, 0.0);
    EXPECT_EQ(t.c.m_dSpeedY, 0.0);
    EXPECT_EQ(t.c.m_bImpact, 1);
    EXPECT_TRUE(t.Impacted());
    EXPECT_FALSE(t.Damaged());

    // Speeds along the knock-back are kept; -30 is limited to -20.
    cFlowChara a, b;
    // A negative impact along +x pushes left, so the inertia of -0.3 goes with it and survives.
    a.m_dInertiaX = -0.3;
    a.ApplyImpact(-30, 1.0, 0.0);
    b.ApplyImpact(-20, 1.0, 0.0);
    EXPECT_LT(a.m_dImpactX, 0.0);
    EXPECT_EQ(a.m_dImpactX, b.m_dImpactX);
    EXPECT_EQ(a.m_dInertiaX, -0.3);

    // Impact 0 does nothing at all.
    cFlowChara z;
    z.m_dInertiaX = -0.3;
    z.ApplyImpact(0, 1.0, 0.0);
    EXPECT_EQ(z.m_bImpact, 0);
    EXPECT_EQ(z.m_dInertiaX, -0.3);
}

TEST(DamageTest, AWalkingAttackerFallingSlowlyKnocksBackHorizontally)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        F f(level);
        // Expresses the fall speed relative to gravity and the number of sub-steps, so the same
        // factors give the same verdicts at level 1 and level 10.
        const double g = g_PlayStage.m_nSubSteps * g_PlayStage.m_dGravityStep;
        struct sCase {
            const char* name;
            int flying;
            double fall; // y speed in N x gravity per sub-step
            bool diagonal;
        };
        const sCase cases[] = {
            {"walking, falling at 3", 0, 3, false},
            {"walking, rising", 0, -10, false},
            {"walking, falling at 10", 0, 10, true},
            {"flying, falling at 3", 1, 3, true},
        };
        for (const sCase& k : cases) {
            SCOPED_TRACE(k.name);
            cFlowChara target, attacker;
            attacker.m_Data.m_nBodyImpact = 4;
            attacker.m_Data.m_nFlying = static_cast<int8_t>(k.flying);
            attacker.m_dSpeedX = 0.5;
            attacker.m_dSpeedY = k.fall * g;
            // The x part is there in each case. A walking attacker adds a y part only when it
            // falls fast enough: 3 is too slow, 10 is enough, and rising does not count. A flying
            // one adds it at 3 already.
            target.ApplyCharaImpact(attacker);
            EXPECT_GT(target.m_dImpactX, 0.0);
            EXPECT_EQ(target.m_dImpactY != 0.0, k.diagonal);
        }
    }
}

TEST(DamageTest, AShotKnocksAlongItsFlightASwordByItsFacing)
{
    F f(10);
    cShot shot;
    shot.m_Shot.m_nImpact = 3;
    shot.m_dSpeedX = 0.0;
    shot.m_dSpeedY = -2.0;
    cFlowChara a;
    a.ApplyShotImpact(shot);
    EXPECT_EQ(a.m_dImpactX, 0.0);
    EXPECT_LT(a.m_dImpactY, 0.0);

    cShot sword = shot;
    // The copy keeps the upward speed of the shot, so the expected y of 0 shows that a sword
    // ignores it and uses only its direction, 1 being right.
    sword.m_bShot = 0;
    for (int dir : {0, 1}) {
        sword.m_nDir = dir;
        cFlowChara b;
        b.ApplyShotImpact(sword);
        EXPECT_EQ(b.m_dImpactY, 0.0);
        EXPECT_EQ(b.m_dImpactX > 0.0, dir == 1);
        EXPECT_NE(b.m_dImpactX, 0.0);
    }
}

// The knock-back replaces the player's x speed, within the speed limit, and
// decays by 1/N per sub-step.
TEST(DamageTest, KnockBackThroughThePlayersMove)
{
    struct sCase {
        int level;
        double start, distance;
        int steps;
    };
    const sCase cases[] = {{1, 7.515610, 30.093659, 8}, {2, 5.412376, 32.036134, 11}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.level);
        cPlayField f(40, 15, k.level);
        cPlayer& p = Player[0];
        cPlayField::Place(p, 600, 600, 16, 24, 8, 8, 0);
        p.ApplyImpact(2, 1.0, 0.0);
        EXPECT_NEAR(p.m_dImpactX, k.start, 1e-6);
        const double x0 = p.m_dX;
        int steps = 0;
        // The move comes before the decay, so the first step still uses the full knock-back. The
        // decay has to end at exactly 0.0 for the loop to stop; the bound of 100 keeps a failure
        // from hanging the test.
        while (p.m_dImpactX != 0.0 && steps < 100) {
            p.MoveX();
            p.DecayImpactX();
            ++steps;
        }
        EXPECT_EQ(steps, k.steps);
        EXPECT_NEAR(p.m_dX - x0, k.distance, 1e-6);
    }
}

TEST(DamageTest, InvincibilityAndGuardsCountInSubSteps)
{
    F f(2);
    g_PlayStage.m_nEnemyInvincible = 5;    // 1/60 s
    g_PlayStage.m_nEnemySameInvincible = 30;
    g_PlayStage.m_nHeroInvincible = 7;
    g_PlayStage.m_nHeroSameInvincible = 9;
    cFlowChara c;
    // One call starts two timers: invincibility against everyone, 5 x 2 = 10 sub-steps, and a
    // guard against attacker 11 alone, 30 x 2 = 60.
    c.AddHitGuard(11);
    EXPECT_EQ(c.m_nInvincible, 10);
    int sameBlocked = 0, otherBlocked = 0;
    for (int step = 0; step < 100; ++step) {
        // Asking before counting down makes the totals equal the full times. Attacker 12 is held
        // off by the invincibility only, so it is blocked for 10 steps and 11 for 60.
        sameBlocked += c.IsGuarded(11);
        otherBlocked += c.IsGuarded(12);
        c.CountDownGuards();
    }
    EXPECT_EQ(sameBlocked, 60);
    EXPECT_EQ(otherBlocked, 10);
    EXPECT_TRUE(c.m_lGuard.empty());
    EXPECT_EQ(c.m_nInvincible, 0);
    EXPECT_FALSE(c.IsInvincible());

    // The player's side takes the player's times.
    Player[0].AddHitGuard(3);
    EXPECT_EQ(Player[0].m_nInvincible, 14);
    EXPECT_EQ(Player[0].m_lGuard.back().nSteps, 18);
    Player[0].StartInvincible();
    EXPECT_TRUE(Player[0].IsInvincible());
    // The stage settings are global and outlive this test, so they are set back for the tests that
    // follow.
    g_PlayStage.m_nEnemyInvincible = g_PlayStage.m_nHeroInvincible = 0;
    g_PlayStage.m_nEnemySameInvincible = g_PlayStage.m_nHeroSameInvincible = 30;
}

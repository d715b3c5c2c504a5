/*
 * Runs status commands and status conditions and reads the resulting numbers back from the
 * character, the scene or the game's progress. The arithmetic, percent and comparison helpers are
 * tested first on plain integers, then DoStatus and CheckStatusCond on a play field. cStatusField
 * gives these tests a character with a target and known starting numbers, and restores the globals
 * it saved, so a case can build a fresh one and not see what the case before it did. Seeding the
 * game's generator makes the random operands exact. The last test draws to real surfaces to see
 * that the sight mask follows the range.
 */
#include "FlowFixture.h"

#include "data/EdCond.h"
#include "game/core/DDraw.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/objects/Status.h"
#include "game/objects/Code.h"
#include "game/scenes/Progress.h"
#include "tests/game/core/GraphicsFixture.h"

#include <climits>

namespace {

// A status command's parameters by name.
struct sStatusCmd {
    // What a test leaves out is 0, and 0 has a meaning: {.subject = 1, .status = 1} alone sets the
    // target's hit points to 0. Designated initializers must follow the order of declaration, so
    // reordering these names breaks the callers.
    int what = 0, scope = 0, index = 0, subject = 0, status = 0, op = 0, kind = 0, constant = 0, randA = 0,
        randB = 0, operandScope = 0, operandIndex = 0, operandSubject = 0, operandStatus = 0, percent = 0,
        mode = 0, gauge = 0, skipInvincible = 0;

    cEdCommand Build() const
    {
        cEdCommand c;
        c.m_nKind = 22;
        // The command knows its parameters by position only. A name moved or inserted here shifts
        // the values after it into other parameters, and the compiler can't notice because they
        // are all integers.
        c.m_Param = std::vector<int32_t>{what,         scope,        index,          subject,       status,
                                         op,           kind,         constant,       randA,         randB,
                                         operandScope, operandIndex, operandSubject, operandStatus, percent,
                                         mode,         gauge,        skipInvincible};
        return c;
    }
};

// Saves the game's numbers that the status command changes and puts them
// back.
class cStatusField : public cFlowField {
public:
    cStatusField() : cFlowField(10)
    {
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        m_Scene.m_vStageVar.assign(256, 0);
        Progress.m_nLife = 3;
        Progress.m_nScore = 0;
        Give(c, {});
        // The expected hit points below are worked out from these numbers: c has 30 of 200, so
        // half the maximum is 100 and half the current value is 15, and a mix-up of the two modes
        // shows. The target has 50 of 100.
        c.m_Data.m_nHP = 200;
        c.m_nHp = 30;
        c.m_Data.m_nInvincible = 0;
        c.m_lpTarget = &other;
        other.m_nSide = 1;
        other.m_Data.m_nHP = 100;
        other.m_nHp = 50;
        other.m_vVar.Reset(cChara::kVars);
    }
    ~cStatusField()
    {
        // The links between the characters are cut while c still exists. It is destroyed with this
        // object, and a pointer to it left in the player's list would dangle.
        c.m_lpTarget = nullptr;
        if (Player.InRange(0))
            Player[0].m_vTargetedBy.Remove(&c);
        Progress = m_SavedProgress;
        g_PlayStage.m_nAutoScrollX = m_nSavedScrollX;
        g_PlayStage.m_nScrollTypeX = m_nSavedScrollType;
    }
    void Run(const sStatusCmd& s) { DoStatus(&c, s.Build()); }

    cFlowChara c;
    cFlowChara other;

private:
    // These initializers run after the base class constructor but before the body of the
    // constructor above, so they hold the values from before that body overwrites lives, score and
    // variables.
    cProgress m_SavedProgress = Progress;
    int32_t m_nSavedScrollX = g_PlayStage.m_nAutoScrollX;
    int32_t m_nSavedScrollType = g_PlayStage.m_nScrollTypeX;
};

cEdCond StatusCond(int subject, int item, int op, int value, int percent = 0)
{
    cEdCond k;
    k.m_nType = 4;
    k.m_nSubject = static_cast<int8_t>(subject);
    k.m_nItem = static_cast<int8_t>(item);
    k.m_nOp = static_cast<int8_t>(op);
    // The value is kept wide while the selectors around it are cut to 8 bits. A condition can
    // therefore carry 256 + 3, and the cut to the status's own width happens in the check, not
    // here.
    k.m_nValue = value;
    k.m_bPercent = static_cast<int8_t>(percent);
    return k;
}

} // namespace

TEST(StatusTest, OperationsRunWideAndClampBeforeTheStore)
{
    struct sCase {
        const char* name;
        int value, n, op, lo, hi, want;
    };
    // The products are chosen so that 32-bit wrapping would give a different answer: 600000 * 5000
    // would turn negative and clamp to -999999, 65536 * 65536 would become 0, and 999999 * 4295
    // would become 28409, which lies inside the range and would pass unclamped. -2^31 / -1 is
    // 2^31, one more than an int holds, so it ends at INT_MAX.
    const sCase ints[] = {
        {"set", 5, -7, 0, -999999, 999999, -7},
        {"add", 5, 7, 1, -999999, 999999, 12},
        {"subtract", 5, 7, 2, -999999, 999999, -2},
        {"multiply into the negative", 600000, 5000, 3, -999999, 999999, 999999},
        {"multiply to a multiple of 2^32", 65536, 65536, 3, -999999, 999999, 999999},
        {"multiply past 2^32 keeping the sign", 999999, 4295, 3, -999999, 999999, 999999},
        {"multiply below the range", -600000, 5000, 3, -999999, 999999, -999999},
        {"divide truncates", -7, 2, 4, -999999, 999999, -3},
        {"divide by 0 keeps the value", 1234, 0, 4, -999999, 999999, 1234},
        {"remainder by 0 keeps the value", 1234, 0, 5, -999999, 999999, 1234},
        {"remainder", -7, 3, 5, -999999, 999999, -1},
        {"divide -2^31 by -1", INT_MIN, -1, 4, INT_MIN, INT_MAX, INT_MAX},
        {"remainder of -2^31 by -1", INT_MIN, -1, 5, INT_MIN, INT_MAX, 0},
        {"percent", 200, 50, 6, -999999, 999999, 100},
        {"an unknown operation only clamps", 1500000, 3, 7, -999999, 999999, 999999},
    };
    for (const sCase& k : ints) {
        SCOPED_TRACE(k.name);
        int32_t v = k.value;
        ApplyOpInt(&v, k.n, k.op, k.lo, k.hi);
        EXPECT_EQ(v, k.want);
    }
    // Here a store before the clamp would show: 50 * 6 = 300 cut to 8 bits is 44, 99 + 100 = 199
    // becomes -57 and would clamp to 0, and 1000 becomes -24. The clamp has to see the wide
    // result.
    const sCase narrow[] = {
        {"character ID 50 x 6", 50, 6, 3, 0, 99, 99},
        {"character ID 99 + 100", 99, 100, 1, 0, 99, 99},
        {"impact -20 - 100", -20, 100, 2, -20, 20, -20},
        {"a wide operand", 3, 1000, 0, 0, 7, 7},
        {"a negative percent", 20, -50, 6, -20, 20, -10},
    };
    for (const sCase& k : narrow) {
        SCOPED_TRACE(k.name);
        int8_t v = static_cast<int8_t>(k.value);
        ApplyOpChar(&v, k.n, k.op, k.lo, k.hi);
        EXPECT_EQ(v, k.want);
    }
    int16_t mark = 100;
    // 100 * 1000 = 100000 would be -31072 in 16 bits and clamp to 0 instead of 119.
    ApplyOpShort(&mark, 1000, 3, 0, 119);
    EXPECT_EQ(mark, 119);
    int16_t stop = 150;
    ApplyOpShort(&stop, 400, 1, 0, 200); // 550 fits 16 bits, still clamped
    EXPECT_EQ(stop, 200);
}

TEST(StatusTest, PercentRoundsHalvesAwayFromZeroAndSaturates)
{
    struct sCase {
        int base, n, want;
    };
    // 25 % of 99 is 24.75 and gives 25. The exact halves are 50 x 1 % = 0.5, which gives 1, its
    // negative, which gives -1, and 10 x -15 % = -1.5, which gives -2. Results too large for an
    // int stop at its limits, with the sign of the true product.
    const sCase cases[] = {{99, 25, 25},          {50, 1, 1},           {-50, 1, -1},      {10, -15, -2},
                           {200, 33, 66},         {0, 77, 0},           {INT_MAX, 1000, INT_MAX},
                           {INT_MIN, 1000, INT_MIN}, {INT_MIN, -1000, INT_MAX}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.base << " x " << k.n << "%");
        EXPECT_EQ(Percent(k.base, k.n), k.want);
    }
}

TEST(StatusTest, ComparisonsByOperator)
{
    const int want[7] = {0, 1, 0, 1, 0, 1, 0}; // 3 against 5 for operators 0..6
    for (int op = 0; op < 7; ++op) {
        SCOPED_TRACE(op);
        EXPECT_EQ(CompareInt(3, 5, op), want[op]);
        EXPECT_EQ(CompareChar(3, 5, op), want[op]);
        EXPECT_EQ(CompareShort(3, 5, op), want[op]);
    }
    // Equal operands tell the inclusive operators from the strict ones: 0 and 2 hold for 5 against
    // 5, 4 does not. Operator 6 is unknown and gives 0 in the loop above.
    EXPECT_EQ(CompareInt(5, 5, 0), 1);
    EXPECT_EQ(CompareInt(5, 5, 2), 1);
    EXPECT_EQ(CompareInt(5, 5, 4), 0);
}

TEST(StatusTest, RandomOperandsDrawOnceFromThePlaysGenerator)
{
    cStatusField f;
    // Stage variable 1 set to a random 1..6: 1 + the seed-1 values mod 6.
    GameSrand(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) {
        f.Run({.what = 1, .scope = 1, .index = 1, .kind = 1, .randA = 1, .randB = 6});
        got.push_back(f.m_Scene.m_vStageVar[1]);
    }
    // The first value for seed 1 is 41: 41 mod 6 is 5, so the variable becomes 6. The second,
    // 18467, also leaves 5. A command that drew twice would skip values and break this sequence.
    EXPECT_EQ(got, (std::vector<int>{6, 6, 5, 5, 6}));

    // Bounds in either order, both included; the condition alike.
    cEdCond k = StatusCond(0, 0, 0, 0);
    // The left side is read from common variable 0, which is set to 4 below, and the right side is
    // drawn anew at each check.
    k.m_nLeftKind = 1;
    k.m_nRightKind = 1;
    k.m_nRandMin = 5;
    k.m_nRandMax = 3;
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        f.Run({.what = 1, .index = 7, .kind = 1, .randA = 5, .randB = 3});
        int v = Progress.m_vCommonVal[7];
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        ++seen[v - 3];
    }
    // The product is above 0 only if 3, 4 and 5 have all come up, so neither bound may be left
    // out.
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    int held = 0;
    Progress.m_vCommonVal[0] = 4;
    for (int i = 0; i < 300; ++i)
        held += CheckStatusCond(k, f.c);
    // One draw in three equals 4, so about 100 of the 300 checks should hold. The wide band leaves
    // room for chance while still catching a condition that holds always or never.
    EXPECT_GT(held, 50);
    EXPECT_LT(held, 150);

    // The widest bounds: no trap, one draw.
    GameSrand(1);
    // These bounds span 2^32 values, a count that is 0 in 32 bits and would make the modulo divide
    // by zero.
    f.Run({.what = 1, .index = 2, .kind = 1, .randA = INT_MIN, .randB = INT_MAX});
    EXPECT_EQ(Progress.m_vCommonVal[2], -999999); // -2^31 + 41, clamped
    // 18467 is the second value for seed 1, so the command above used up just the first.
    EXPECT_EQ(GameRand(), 18467);
}

TEST(StatusTest, HitPointsByCalculationMode)
{
    struct sCase {
        const char* name;
        int op, mode, value, hp;
        double gauge;
    };
    // Mode 0 takes the operand as it is, mode 1 as a percentage of the maximum, mode 2 of the
    // current value. The gauge moves by a quarter of the change: from 30 to 100 is 70, and 70 / 4
    // = 17.5; from 30 to 20 gives -2.5.
    const sCase cases[] = {
        {"set to 50 % of the maximum", 0, 1, 50, 100, 17.5},
        {"add 50 % of the current value", 1, 2, 50, 45, 3.75},
        {"subtract", 2, 0, 10, 20, -2.5},
        {"an unknown mode keeps HP", 0, 3, 50, 30, 0.0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cStatusField f;
        f.Run({.status = 1, .op = k.op, .constant = k.value, .mode = k.mode, .gauge = 1});
        EXPECT_EQ(f.c.m_nHp, k.hp);
        EXPECT_DOUBLE_EQ(f.c.m_HpGauge.m_dChange, k.gauge);
        EXPECT_EQ(f.m_Scene.m_bCheckDeath, 0);
    }

    {
        // The target's HP set to 0: not dead yet, the death check is asked
        // for.
        cStatusField f;
        f.Run({.subject = 1, .status = 1, .mode = 0});
        EXPECT_EQ(f.other.m_nHp, 0);
        EXPECT_EQ(f.other.m_bDead, 0);
        EXPECT_EQ(f.m_Scene.m_bCheckDeath, 1);
    }
    // Its own HP: no death check; forced past the invincible setting.
    cStatusField g;
    g.c.m_Data.m_nInvincible = 1;
    g.Run({.status = 1, .constant = 10, .mode = 0});
    EXPECT_EQ(g.c.m_nHp, 10);
    EXPECT_EQ(g.m_Scene.m_bCheckDeath, 0);
    // Unless the command spares invincible characters.
    g.Run({.status = 1, .constant = 99, .mode = 0, .skipInvincible = 1});
    EXPECT_EQ(g.c.m_nHp, 10);
    // A maximum lowered below HP takes HP with it.
    g.Run({.status = 3, .constant = 5});
    EXPECT_EQ(g.c.m_Data.m_nHP, 5);
    EXPECT_EQ(g.c.m_nHp, 5);
    // No target: nothing changes.
    g.c.m_lpTarget = nullptr;
    g.Run({.subject = 1, .status = 1, .constant = 1});
    EXPECT_EQ(g.other.m_nHp, 50);
}

TEST(StatusTest, CharacterStatusesInTheirWidthAndRange)
{
    struct sCase {
        const char* name;
        int status, op, value, percent;
        std::function<int(const cChara&)> read;
        int want;
    };
    // The operands overshoot on purpose, so that most rows end at a limit of their status. The
    // sight range is given in units of 16 pixels, 12 * 16 = 192, and the defence row takes 50 % of
    // the 40 set below.
    const sCase cases[] = {
        {"character ID", 5, 1, 500, 0, [](const cChara& c) { return c.m_Data.m_nCharaID; }, 99},
        {"Z", 6, 0, -3, 0, [](const cChara& c) { return c.m_Data.m_nZ; }, 0},
        {"mark", 7, 1, 1000, 0, [](const cChara& c) { return c.m_Data.m_nMark; }, 119},
        {"sight of the player", 8, 0, 12, 0, [](const cChara& c) { return c.m_nSightPx; }, 192},
        {"power", 9, 1, 1000000, 0, [](const cChara& c) { return c.m_Data.m_nBodyPower; }, 999999},
        {"impact", 10, 0, -30, 0, [](const cChara& c) { return c.m_Data.m_nBodyImpact; }, -20},
        {"defence, half of it", 11, 0, 50, 1, [](const cChara& c) { return c.m_Data.m_nDefence; }, 20},
        {"resistance", 12, 0, 25, 0, [](const cChara& c) { return c.m_Data.m_nImpactResist; }, 20},
        {"inertia stop", 13, 0, 300, 0, [](const cChara& c) { return c.m_Data.m_nStopEase; }, 200},
        {"score", 14, 2, 5, 0, [](const cChara& c) { return c.m_Data.m_nScore; }, -5},
        {"character variable", 0, 1, 3, 0, [](const cChara& c) { return c.m_vVar[4]; }, 3},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A new field for each row keeps one row's change out of the next.
        cStatusField f;
        f.c.m_nSide = 0; // the sight range is the player's alone
        f.c.m_Data.m_nDefence = 40;
        f.Run({.index = 4, .status = k.status, .op = k.op, .constant = k.value, .percent = k.percent});
        EXPECT_EQ(k.read(f.c), k.want);
    }
    cStatusField f;
    f.Run({.status = 13, .constant = 100});
    // The deceleration is derived from the stop setting, so the command must work it out again
    // when it stores the setting.
    EXPECT_DOUBLE_EQ(f.c.m_dInertiaDecel, SpeedPerFrame(100));
    f.Run({.status = 8, .constant = 12}); // a computer character keeps its sight
    EXPECT_EQ(f.c.m_Data.m_nSightRange, 0);
}

TEST(StatusTest, TheGamesStatuses)
{
    cStatusField f;
    // Lives: capped at 99; unlimited lives stay so and fail every test.
    f.Run({.subject = 2, .status = 4, .op = 1, .constant = 200});
    EXPECT_EQ(Progress.m_nLife, 99);
    Progress.m_nLife = kUnlimitedLives;
    f.Run({.subject = 2, .status = 4, .constant = 5});
    EXPECT_EQ(Progress.m_nLife, kUnlimitedLives);
    // Operator 2 holds for equal or greater, so an ordinary number of lives would pass this test
    // against 0.
    EXPECT_EQ(CheckStatusCond(StatusCond(2, 4, 2, 0), f.c), 0);
    // Read as an operand they are 0.
    f.Run({.what = 1, .index = 3, .kind = 2, .operandSubject = 2, .operandStatus = 4});
    EXPECT_EQ(Progress.m_vCommonVal[3], 0);

    // The score, clamped; with the percent switch compared with 0.
    f.Run({.subject = 2, .status = 3, .op = 1, .constant = 2000000});
    EXPECT_EQ(Progress.m_nScore, 999999);
    EXPECT_EQ(CheckStatusCond(StatusCond(2, 3, 4, 50, 1), f.c), 1);
    EXPECT_EQ(CheckStatusCond(StatusCond(2, 3, 0, 999999), f.c), 1);

    // The time reads 0 while the clock is stopped; the condition tests the
    // stored time.
    f.m_Scene.m_nTimeLeft = 120;
    f.m_Scene.m_bTimeStop = 1;
    f.Run({.what = 1, .index = 4, .kind = 2, .operandSubject = 2, .operandStatus = 0});
    EXPECT_EQ(Progress.m_vCommonVal[4], 0);
    // The clock is still stopped here: the same time that was just read as 0 compares equal to its
    // stored 120.
    EXPECT_EQ(CheckStatusCond(StatusCond(2, 0, 0, 120), f.c), 1);
    f.Run({.subject = 2, .status = 0, .op = 1, .constant = 5000});
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 999);

    // A new auto-scroll speed takes effect at once.
    g_PlayStage.m_nScrollTypeX = 1;
    g_PlayStage.m_nAutoScrollX = 10;
    f.Run({.subject = 2, .status = 1, .op = 1, .constant = 1000});
    // 10 + 1000 is cut to the limit of 480. The fixture's destructor puts the stage's own speed
    // and scroll type back.
    EXPECT_EQ(g_PlayStage.m_nAutoScrollX, 480);
    EXPECT_EQ(f.m_Scene.m_AxisX.m_bAutoScroll, 1);
    // The scene's axis keeps its own speed per substep, so changing the stage's number alone would
    // not move the screen any faster.
    EXPECT_DOUBLE_EQ(f.m_Scene.m_AxisX.m_dAutoSpeed, 480 * 0.1 / g_PlayStage.m_dSubSteps);
}

TEST(StatusTest, StatusConditions)
{
    struct sCase {
        const char* name;
        cEdCond k;
        int want;
    };
    auto withTarget = [](cEdCond k) {
        k.m_nSubject = 1;
        return k;
    };
    // Turns the right side from a constant into a status read from a subject; the value given to
    // StatusCond no longer counts.
    auto operand = [](cEdCond k, int subject, int status) {
        k.m_nRightKind = 2;
        k.m_nRightSubject = static_cast<int8_t>(subject);
        k.m_nRightItem = static_cast<int8_t>(status);
        return k;
    };
    // HP 25 of 99 for the character, 50 of 100 for its target.
    const sCase cases[] = {
        {"HP <= 25 % of 99", StatusCond(0, 1, 3, 25, 1), 1},
        {"HP < 25 % of 99", StatusCond(0, 1, 5, 25, 1), 0},
        {"the target's HP", withTarget(StatusCond(0, 1, 0, 50)), 1},
        {"HP against the target's HP", operand(StatusCond(0, 1, 5, 0), 1, 1), 1},
        {"a computer character's sight as operand is false", operand(StatusCond(0, 1, 1, 0), 1, 8), 0},
        {"a maximum with the percent switch compares with 0", StatusCond(0, 3, 4, 50, 1), 1},
        {"a byte status cuts the operand to its width", StatusCond(0, 6, 0, 256 + 3), 1},
        {"an unknown status holds", StatusCond(0, 40, 0, 0), 1},
        {"an unknown operator is false", StatusCond(0, 1, 6, 25), 0},
        {"a subject above 2 is the character itself", StatusCond(7, 1, 0, 25), 1},
        {"an unknown system status is false", StatusCond(2, 9, 0, 0), 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cStatusField f;
        f.c.m_Data.m_nHP = 99;
        // 25 % of 99 is 24.75, rounded to 25, exactly the hit points: at most holds and less than
        // fails. The Z of 3 below equals 256 + 3 once that is cut to 8 bits.
        f.c.m_nHp = 25;
        f.c.m_Data.m_nZ = 3;
        EXPECT_EQ(CheckStatusCond(k.k, f.c), k.want);
    }
    cStatusField f;
    f.c.m_lpTarget = nullptr;
    // A missing target makes the condition false whichever side asks for it, the left one here and
    // the operand in the next line.
    EXPECT_EQ(CheckStatusCond(withTarget(StatusCond(0, 1, 1, 12345)), f.c), 0);
    EXPECT_EQ(CheckStatusCond(operand(StatusCond(0, 1, 1, 0), 1, 1), f.c), 0);
}

// A variable number of the file past its store is skipped: one report-log
// line naming the record and the number, nothing changed, no close.
TEST(StatusTest, ABadIndexFromAFileIsSkippedAndLoggedOnce)
{
    cStatusField f;
    // A bad index is reported only once, so reports remembered from an earlier test have to be
    // forgotten before the lines are counted.
    ResetBadIndexReports();
    const int lines = f.LogLines();
    SysResetCloseRequests();
    f.Run({.index = 20, .status = 0, .constant = 5});
    // The same command again must add no second line.
    f.Run({.index = 20, .status = 0, .constant = 5});
    EXPECT_EQ(f.LogLines(), lines + 1);
    EXPECT_NE(f.m_Project.ReadLog().find("ステータスの操作のキャラ変数番号 の値 20 は範囲外のため使いません"),
              std::string::npos)
        << f.m_Project.ReadLog();
    EXPECT_EQ(SysCloseRequestCount(), 0);
    for (int32_t v : f.c.m_vVar)
        EXPECT_EQ(v, 0);
}

// The sight range changed by the status command makes the sight mask
// again, as the code line's "sight" does: the mask is sized for the new
// radius and a frame shows as much of the stage through it, for each shape
// (the forward shapes shifted by the new radius, not the old one).
TEST(StatusTest, TheSightRangeRebuildsTheMaskAsTheCodeLineDoes)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    gfx.LoadPalette();
    // The pixels a frame of player 1 in the middle of the screen shows.
    auto visible = [](cPlayer& p) {
        DDSURFACEDATA target;
        EXPECT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
        DDFillSurface(&target, 7);
        // Reads back how the fill colour is stored in this surface, so the count below compares
        // pixels in the same form. Those still equal to it after the mask is drawn are the visible
        // ones.
        const uint32_t back = ReadPixel(&target, 0, 0);
        p.m_nDrawW = p.m_nDrawH = 32;
        // A 32 by 32 box around the centre (320, 240), its last pixels included. Even shifted
        // forward by 128, a view of radius 128 spans x 320 to 576 and stays on the screen, so none
        // of it is lost from the count.
        p.m_rcScreen = {304, 224, 335, 255};
        p.m_nDir = 1;
        p.DrawSightMask(&target);
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                n += ReadPixel(&target, x, y) == back;
        DDReleaseSurface(&target);
        return n;
    };
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(testing::Message() << "sight kind " << kind);
        int byCode = 0;
        {
            // This field ends with its block, before the second one below is built, so the two
            // ways of setting the range start from the same state.
            cStatusField f;
            cPlayer& p = Player[0];
            p.m_Data.m_nSightKind = static_cast<int8_t>(kind);
            ASSERT_EQ(RunCode("sight = 8", &p), 1);
            byCode = visible(p);
        }
        cStatusField f;
        cPlayer& p = Player[0];
        p.m_Data.m_nSightKind = static_cast<int8_t>(kind);
        p.m_Data.m_nSightRange = 2;
        p.m_nSightPx = 32;
        // Builds the mask for the old range first, 2 * 16 = 32 pixels, so that the command has a
        // mask of the wrong size to replace.
        f.m_Scene.BuildSightMask(&g_sdTable[65], &g_sdTable[66]);
        // The mask is two screens wide plus the diameter of the view: 2 * 640 + 2 * 32. With the
        // new radius of 128 the last term becomes 256.
        ASSERT_EQ(g_sdTable[65].nWidth, 1280 + 64);
        DoStatus(&p, sStatusCmd{.status = 8, .constant = 8}.Build());
        EXPECT_EQ(p.m_nSightPx, 128);
        EXPECT_EQ(g_sdTable[65].nWidth, 1280 + 256);
        EXPECT_EQ(g_sdTable[65].nHeight, 960 + 256);
        const int seen = visible(p);
        EXPECT_EQ(seen, byCode);
        // Kinds 3 and 4 show a square with sides of twice the radius, 256 pixels. Kinds 1 and 2
        // show a disc of about 51472 pixels, where the tolerance of 1500 allows for the stepped
        // edge.
        if (kind >= 3)
            EXPECT_EQ(seen, 256 * 256) << "the square of the new range";
        else
            EXPECT_NEAR(seen, 3.14159 * 128 * 128, 1500.0) << "the disc of the new range";
        // The mask surfaces sit in the global table, so they are released before the next kind
        // builds its own.
        DDReleaseSurface(&g_sdTable[65]);
        DDReleaseSurface(&g_sdTable[66]);
    }
}

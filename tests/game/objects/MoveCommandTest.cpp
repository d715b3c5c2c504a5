#include "FlowFixture.h"

#include "data/EdMove.h"

#include <climits>
#include <cmath>

namespace {

using F = cFlowField;
constexpr int kWait = 1, kLine = 2, kCircle = 4, kDisable = 8, kDirection = 9, kJump = 10;

cEdCommand Move(int kind, int time, int dir, int speed, void (*edit)(cEdMove&) = nullptr)
{
    cEdCommand c = F::Command(kind, time);
    NewShared(c.m_spMove);
    c.m_spMove->m_nDir = static_cast<int8_t>(dir);
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    if (edit)
        edit(*c.m_spMove);
    return c;
}

// A character that counts its jump calls.
class cJumpChara : public cFlowChara {
public:
    void Jump(cCommandRun* cmd) override
    {
        ++m_nJumps;
        m_dJumpSpeed = cmd->m_dSpeed;
    }
    int m_nJumps = 0;
    double m_dJumpSpeed = 0.0;
};

} // namespace

TEST(MoveCommandTest, KeyDirectionsBecomeMoveDirections)
{
    const int want[10] = {2, 2, 3, 6, 7, 8, 9, 10, 11, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(KeyDirToDirCode(k, 0), want[k]) << k;
    EXPECT_EQ(KeyDirToDirCode(0, 1), 3);
}

// The velocities of a straight move's steps add up to speed x time,
// whatever the hit level; a walking character keeps only the horizontal part.
TEST(MoveCommandTest, AStraightMoveCoversSpeedTimesTime)
{
    struct Case {
        int dir, angle, flying;
        double vx, vy;
        int facing;
    } cases[] = {
        {3, 0, 0, 12.0, 0.0, 1},                                   // 右
        {2, 0, 0, -12.0, 0.0, 0},                                  // 左
        {8, 0, 1, -12.0 / std::sqrt(2.0), -12.0 / std::sqrt(2.0), 0}, // 左上, flying
        {8, 0, 0, -12.0 / std::sqrt(2.0), 0.0, 0},                 // 左上, walking
        {0, 0, 0, 12.0, 0.0, 1},                                   // 前, facing right
        {6, 90, 1, 12.0, 0.0, 0},                                  // 上 turned by 90: right, no turn
    };
    for (int level : {1, 10}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "level " << level << " dir " << k.dir << " angle " << k.angle);
            F f(level);
            cFlowChara c;
            f.Give(c, {F::Flow(0, {Move(kLine, 1, k.dir, 20,
                                        k.angle ? +[](cEdMove& m) { m.m_nAngle = 90; } : nullptr),
                                   F::Command(kWait, 100)})});
            c.m_Data.m_bFixedFacing = 0;
            c.m_nDir = k.dir == 0 ? 1 : 0;
            c.m_bFlying = k.flying;
            f.RunFrames(c, 8);
            EXPECT_NEAR(c.m_dSpeedX, k.vx, 1e-9);
            EXPECT_NEAR(c.m_dSpeedY, k.vy, 1e-9);
            EXPECT_EQ(c.m_nDir, k.facing);
            EXPECT_TRUE(c.m_bMovedThisStep);
        }
    }
}

TEST(MoveCommandTest, TimingAndStopAtTargetSetTheCommandsLength)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        F f(level);
        cFlowChara c;
        // Speed and distance: 4 hbl at speed 16 last 64 / (1.6 / N) steps.
        cEdCommand timed = Move(kLine, 1, 3, 16, [](cEdMove& m) {
            m.m_nSetting = 2;
            m.m_nDistance = 4;
        });
        // Time and distance: 64 dots in 1 s at 64 / (6 N) per step.
        cEdCommand paced = Move(kLine, 10, 3, 16, [](cEdMove& m) {
            m.m_nSetting = 1;
            m.m_nDistance = 64;
            m.m_nDistUnit = 1;
        });
        f.Give(c, {F::Flow(0, {timed, paced})});
        const cCommandRun& a = c.FlowRuns()[0].m_vCommand[0];
        const cCommandRun& b = c.FlowRuns()[0].m_vCommand[1];
        EXPECT_EQ(a.m_nTotal, 40 * level);
        EXPECT_EQ(b.m_nTotal, 60 * level);
        EXPECT_NEAR(b.m_dSpeed, 64.0 / (60 * level), 1e-12);
    }
    // The largest distance a file holds, with its clone share, at a tenth's
    // speed lasts past the largest int of steps: it is held there, and so
    // is the smallest at the other end.
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        F f(10);
        cFlowChara c;
        cEdCommand far = Move(kLine, 1, 3, 1, [](cEdMove& m) {
            m.m_nSetting = 2;
            m.m_nDistance = m.m_nDistanceClone = INT16_MAX;
        });
        if (sign < 0)
            far.m_spMove->m_nDistance = far.m_spMove->m_nDistanceClone = INT16_MIN;
        f.Give(c, {F::Flow(0, {far})});
        c.m_nClone = 127;
        c.BuildFlows(c.m_Data.m_Flow, 0, 0, 0);
        EXPECT_EQ(c.FlowRuns()[0].m_vCommand[0].m_nTotal, sign * INT_MAX);
        f.RunFrames(c, 2);
    }
    // A point 100 dots to the right at speed 10 is reached after 100 N
    // steps, however long the command's time.
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        F f(level);
        cFlowChara c;
        f.Give(c, {F::Flow(0, {Move(kLine, 100, 0, 10, [](cEdMove& m) {
                                   m.m_nDirMode = 1;
                                   m.m_nTargetType = 1;
                                   m.m_bTargetX = 1;
                                   m.m_bTargetY = 1;
                                   m.m_nTargetDotX = 100;
                                   m.m_bStopAtTarget = 1;
                               }),
                               F::Command(kWait, 100)})});
        c.m_Data.m_bFixedFacing = 0;
        f.RunFrames(c, 120);
        EXPECT_NEAR(c.m_dSpeedX, 100.0, 1e-6);
        EXPECT_NEAR(c.m_dSpeedY, 0.0, 1e-12);
        EXPECT_EQ(c.m_nDir, 1);
    }
}

TEST(MoveCommandTest, InertiaAcceleratesUpToTheMaximumSpeed)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {Move(kLine, 100, 3, 60, [](cEdMove& m) {
                           m.m_bInertia = 1;
                           m.m_nMaxSpeed = 30;
                       })})});
    f.RunFrames(c, 10);
    EXPECT_NEAR(c.m_dInertiaX, 10 * 6.0 / 60, 1e-9); // 6 per step / 60 a step
    EXPECT_EQ(c.m_dSpeedX, 0.0);
    f.RunFrames(c, 100);
    EXPECT_NEAR(c.m_dInertiaX, 3.0, 1e-9);
}

TEST(MoveCommandTest, CircleWithoutRadiusDisableAndDirectionChange)
{
    F f(1);
    cFlowChara circle;
    f.Give(circle, {F::Flow(0, {Move(kCircle, 10, 0, 30)})});
    circle.m_bFlying = 1;
    f.RunFrames(circle, 30);
    EXPECT_EQ(circle.m_dSpeedX, 0.0);
    EXPECT_EQ(circle.m_dSpeedY, 0.0);

    cFlowChara held;
    f.Give(held, {F::Flow(0, {F::Command(kDisable, 10)})});
    held.m_dSpeedX = held.m_dInertiaY = held.m_dImpactX = 3.0;
    f.RunFrames(held, 1);
    EXPECT_EQ(held.m_dSpeedX, 0.0);
    EXPECT_EQ(held.m_dInertiaY, 0.0);
    EXPECT_EQ(held.m_dImpactX, 0.0);
    EXPECT_TRUE(held.m_bNoGravity);

    // Only a fixed facing is changed by the direction command.
    for (int fixed : {0, 1}) {
        SCOPED_TRACE(fixed);
        cFlowChara turn;
        cEdCommand right = F::Command(kDirection, 1);
        right.m_Param.assign(1, 1);
        f.Give(turn, {F::Flow(0, {right})});
        turn.m_Data.m_bFixedFacing = static_cast<int8_t>(fixed);
        turn.m_nDir = 0;
        f.RunFrames(turn, 1);
        EXPECT_EQ(turn.m_nDir, fixed);
    }
}

TEST(MoveCommandTest, AJumpLastsUntilItsApexAndAsksTheCharacterEveryStep)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        F f(level);
        cJumpChara c;
        cEdCommand jump = F::Command(kJump, 1);
        jump.m_Param = {0, 0, 4, 0, 1};
        f.Give(c, {F::Flow(0, {jump, F::Command(kWait, 100)})});
        int time = c.JumpTime(4);
        EXPECT_EQ(c.m_Data.m_Flow[0].m_Command[0].m_nTime, time);
        EXPECT_EQ(c.FlowRuns()[0].m_vCommand[0].m_nTotal, time * 6 * level);
        EXPECT_DOUBLE_EQ(c.FlowRuns()[0].m_vCommand[0].m_dSpeed, c.JumpSpeedHbl(4));
        f.RunFrames(c, time * 6 + 3);
        EXPECT_EQ(c.m_nJumps, time * 6 * level);
    }
}

// An aimed straight move heads from the character's centre, left + width / 2
// and top + height / 2 of its screen box (plus the scroll position for the
// stage kinds), as every other rule measures it: aimed at that very centre
// the character does not move; aimed straight right it moves only right.
TEST(MoveCommandTest, AnAimedMoveStartsFromTheCentreOfTheBox)
{
    struct Case {
        int kind, left, top, tx, ty;
        double vx, vy;
    } cases[] = {
        // 0 from the start position: the start is the centre in stage dots.
        {0, 100, 200, 0, 0, 0.0, 0.0},
        {0, 100, 200, 100, 0, 8.0, 0.0},
        // 2 the stage's first cell: (320 + tx + 16) in stage dots.
        {2, 256, 272, 0, 0, 0.0, 0.0},
        {2, 256, 272, 0, -100, 0.0, -8.0},
        // 3 the screen: (tx + 16, ty + 16) on the screen.
        {3, 100, 200, 100, 200, 0.0, 0.0},
        {3, 100, 200, 100, 300, 0.0, 8.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " target " << k.tx << ", " << k.ty);
        F f(1);
        f.m_Scene.m_AxisX.m_dPos = 64;
        f.m_Scene.m_AxisY.m_dPos = 48;
        cFlowChara c;
        c.m_Data.m_bFixedFacing = 0;
        c.m_bFlying = 1;
        c.m_nDrawW = 32;
        c.m_nDrawH = 32;
        c.m_rcScreen = {k.left, k.top, k.left + 31, k.top + 31};
        c.m_dStartX = k.left + 16 + 64;
        c.m_dStartY = k.top + 16 + 48;
        cEdMove m;
        m.Init();
        m.m_nTargetType = static_cast<int8_t>(k.kind);
        m.m_bTargetX = m.m_bTargetY = 1;
        double vx = -1, vy = -1;
        int face = -1, steps = -1;
        c.TargetVelocity(&vx, &vy, &face, 8.0, k.tx, k.ty, m, &steps);
        EXPECT_NEAR(vx, k.vx, 1e-9);
        EXPECT_NEAR(vy, k.vy, 1e-9);
    }
}

// The off-screen avoidance move makes up for the auto-scroll only while the
// view can still scroll on: up to the largest scroll position, the far end
// of the range less the screen's width.
TEST(MoveCommandTest, TheAvoidanceMoveStopsAtTheLargestScrollPosition)
{
    struct Case {
        int dir;
        double pos;
        bool moves;
    } cases[] = {
        {2, 958, true}, {2, 959, false}, // left: pos + drift <= 960
        {3, 959, true}, {3, 960, false}, // right: pos < 960
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << k.dir << " at " << k.pos);
        F f(1);
        f.SetStage(40, 15, 1, 0.4);
        cScrollAxis& x = f.m_Scene.m_AxisX;
        x.m_nScreenSize = 640;
        ASSERT_EQ(x.LargestPos(), 960);
        x.m_bAutoScroll = 1;
        x.m_dAutoSpeed = 2.0;
        x.m_bAtEdge = 0;
        x.m_dPos = k.pos;
        cFlowChara c;
        c.m_nDir = 1;
        c.m_bFlying = 1;
        const int left = k.dir == 2 ? 620 : -12;
        c.m_rcScreen = {left, 100, left + 31, 131};
        cEdMove m;
        m.Init();
        m.m_nDir = static_cast<int8_t>(k.dir);
        cCommandRun r;
        r.m_nDir = static_cast<uint8_t>(k.dir);
        r.m_dSpeed = 3.0;
        c.AvoidVelocity(&r, m);
        EXPECT_DOUBLE_EQ(r.m_dVX, k.moves ? (k.dir == 2 ? 2.0 - 3.0 : 2.0 + 3.0) : 0.0);
    }
}

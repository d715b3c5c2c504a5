/*
 * Checks geometry, movement, aiming and searching on the play field against numbers worked out by
 * hand. Tests that need a stage declare a cPlayField first, adjust the scene's axes through it,
 * then place objects with Box and compare what the calls return or store. Positions are field
 * pixels, cells are 32 pixels wide, and right and bottom edges are inclusive, so an object 40 wide
 * at x ends at x + 39. Several tests also write globals such as CharaList, SystemData and
 * g_PlayStage, and within a test later expectations often build on state left by earlier ones.
 */
#include "PlayFieldFixture.h"

#include "data/EdVanishRule.h"
#include "game/objects/CharaSearch.h"
#include "game/objects/CommandRun.h"
#include "game/objects/Obj.h"
#include "game/objects/SpriteCell.h"

#include <cmath>
#include <memory>

namespace {

// An object w x h at x (or y), edges kept by the clamps.
cObj Box(double x, double y, int w, int h)
{
    cObj o;
    o.Init(1, 1, 0, 1, 1, nullptr, 0, 0, 0, w, h, w, h, 0, 0, 0);
    o.m_dX = x;
    o.m_dY = y;
    // The assignments above set only the top left corner; the clamps derive the right and bottom
    // edges and the cell numbers from it. Mode 7 is used because a mode outside 0..2 leaves the
    // position alone, as the "unknown mode" case below shows for 5, so objects can be put outside
    // the stage or the field.
    o.ClampX(7);
    o.ClampY(7);
    return o;
}

} // namespace

TEST(RectTest, TouchingEdgesIntersect)
{
    // Intervals are closed at both ends: sharing the single corner (10, 10) or the line x = 0
    // counts as a hit, while a gap of half a pixel does not. Strict comparisons would fail the
    // first two expectations.
    DRECT a{0, 0, 10, 10};
    EXPECT_TRUE(a.Intersects({10, 10, 20, 20}));
    EXPECT_TRUE(a.Intersects({-5, 3, 0, 4}));
    EXPECT_FALSE(a.Intersects({10.5, 0, 20, 10}));
    EXPECT_FALSE(a.Intersects({0, -3, 10, -0.5}));
}

TEST(ObjTest, FlightModesSetFlyingAndBlockMode)
{
    struct sCase { int mode, flying, blockMode; };
    // Only mode 0 is not flying. For modes 1..3 the block mode is the mode less one, and mode 0
    // shares block mode 1 with mode 2.
    const sCase cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.mode);
        cObj o;
        o.SetFlightMode(c.mode);
        EXPECT_EQ(o.m_bFlying, c.flying);
        EXPECT_EQ(o.m_cBlockMode, c.blockMode);
        o.SetFlightMode(4); // unknown: nothing changes
        EXPECT_EQ(o.m_bFlying, c.flying);
        EXPECT_EQ(o.m_cBlockMode, c.blockMode);
    }
}

// A 20 x 15 stage: field 1280 x 1120, stage area 320..960 x 320..800; the
// scroll range starts 5 cells in (480) and ends at column 14 (800).
TEST(ObjTest, ClampsMoveAndReportByMode)
{
    cPlayField f;
    f.m_Scene.m_AxisX.SetRange(5, 14, 1, 1);
    f.m_Scene.m_AxisY.SetRange(5, 9, 1, 1); // 480..640
    const int field = f.m_Scene.m_AxisX.m_nFieldSize;
    struct sCase { const char* name; int mode; double pos; double want; int result; };
    // In mode 2 only the field edges move the object (result 3); leaving the stage area or the
    // scroll range is merely reported, as 2 or 1. Mode 1 holds it in the stage area and mode 0 in
    // the scroll range. A position that mode 1 has just moved gives 0 even when it ends outside
    // the scroll range: 300 becomes 320, still left of 480, while an unmoved 400 gives 1.
    const sCase xCases[] = {
        {"field start", 2, -5, 0, 3},
        {"field end", 2, field - 10.0, field - 40.0, 3},
        {"outside stage area", 2, 100, 100, 2},
        {"outside scroll range", 2, 400, 400, 1},
        {"inside", 2, 500, 500, 0},
        {"stage area start", 1, 300, 320, 0},
        {"stage area end", 1, 950, 920, 0},
        {"left of scroll range", 1, 400, 400, 1},
        {"right of scroll range", 1, 790, 790, 1},
        {"scroll range start", 0, 400, 480, 0},
        {"scroll range end", 0, 790, 760, 0},
        {"unknown mode", 5, -5, -5, 0},
    };
    for (const sCase& c : xCases) {
        SCOPED_TRACE(c.name);
        cObj o = Box(c.pos, 500, 40, 40);
        EXPECT_EQ(o.ClampX(c.mode), c.result);
        EXPECT_DOUBLE_EQ(o.m_dX, c.want);
        EXPECT_DOUBLE_EQ(o.m_dRight, c.want + 39);
        // The shift by 5 divides by the cell size of 32. At the stage area's end x is 920 and the
        // right edge 959, so the right cell is 29, the last stage column: 10 cells of margin plus
        // 20 columns, counted from 0.
        EXPECT_EQ(o.m_nCellL, static_cast<int>(c.want) >> 5);
        EXPECT_EQ(o.m_nCellR, static_cast<int>(c.want + 39) >> 5);
    }
    const int fieldY = f.m_Scene.m_AxisY.m_nFieldSize;
    // Unlike X, the Y results tell the two sides apart: 3, 2 and 1 at the top become 6, 5 and 4 at
    // the bottom. At 620 the bottom edge is 659, past the scroll range's end at 640, hence 4.
    const sCase yCases[] = {
        {"field top", 2, -3, 0, 3},       {"field bottom", 2, fieldY - 1.0, fieldY - 40.0, 6},
        {"above stage", 2, 100, 100, 2},  {"below stage", 2, 790, 790, 5},
        {"above scroll", 2, 400, 400, 1}, {"below scroll", 2, 620, 620, 4},
        {"inside", 2, 500, 500, 0},       {"above scroll, mode 1", 1, 400, 400, 1},
        {"below scroll, mode 1", 1, 620, 620, 4},
    };
    for (const sCase& c : yCases) {
        SCOPED_TRACE(c.name);
        cObj o = Box(500, c.pos, 40, 40);
        EXPECT_EQ(o.ClampY(c.mode), c.result);
        EXPECT_DOUBLE_EQ(o.m_dY, c.want);
        EXPECT_DOUBLE_EQ(o.m_dBottom, c.want + 39);
        EXPECT_EQ(o.m_nCellB, static_cast<int>(c.want + 39) >> 5);
    }
}

TEST(ObjTest, StepLimitsTheSpeedAndStoresTheLimit)
{
    cPlayField f(20, 15, 1); // the limit is 6 pixels per sub-step
    struct sCase { double speed, moved, stored; };
    const sCase cases[] = {{20, 6, 6}, {-20, -6, -6}, {2.5, 2.5, 2.5}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.speed);
        cObj o = Box(500, 500, 16, 16);
        // Both signs are tried because the limit has to keep the direction. The clipped speed is
        // written back to the object, so 20 stays 6 afterwards and not just for this step.
        o.m_dSpeedX = o.m_dSpeedY = c.speed;
        o.StepX(2);
        o.StepY(2);
        EXPECT_DOUBLE_EQ(o.m_dX, 500 + c.moved);
        EXPECT_DOUBLE_EQ(o.m_dY, 500 + c.moved);
        EXPECT_DOUBLE_EQ(o.m_dSpeedX, c.stored);
        EXPECT_DOUBLE_EQ(o.m_dSpeedY, c.stored);
    }
}

TEST(ObjTest, GravityAndInertiaDecay)
{
    // The 0.1 is 0.4 / (2 * 2): with two sub-steps an acceleration is divided by their square, as
    // it acts on a speed that is itself per sub-step.
    cPlayField f(20, 15, 2, 0.4); // 0.1 per sub-step
    cObj o = Box(500, 500, 16, 16);
    o.AddGravity();
    EXPECT_DOUBLE_EQ(o.m_dSpeedY, 0.1);
    o.m_bFlying = 1;
    o.AddGravity();
    EXPECT_DOUBLE_EQ(o.m_dSpeedY, 0.1);

    o.m_dInertiaDecel = 0.3;
    struct sCase { double speed; int enabled; double want; };
    // Decay goes toward zero from either side and stops there: 0.2 less 0.3 gives 0, not -0.1,
    // otherwise a slow object would start to drift backwards. With the switch at 0 the speed is
    // left as it is.
    const sCase cases[] = {{1.0, 1, 0.7}, {-1.0, 1, -0.7}, {0.2, 1, 0.0}, {-0.2, 1, 0.0}, {1.0, 0, 1.0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.speed);
        double v = c.speed;
        o.DecayInertia(&v, c.enabled);
        EXPECT_DOUBLE_EQ(v, c.want);
    }
}

TEST(ObjTest, SetScaleGrowsAroundTheHorizontalCentre)
{
    cPlayField f;
    cObj o;
    o.Init(1, 1, 0, 1, 1, nullptr, 0, 4, 6, 32, 24, 40, 30, 0, 0, 0);
    o.m_dX = 500;
    o.m_dY = 500;
    o.SetScale(2, 1);
    EXPECT_EQ(o.m_nWidth, 64);
    EXPECT_EQ(o.m_nHeight, 48);
    EXPECT_EQ(o.m_nDrawOffX, 8);
    EXPECT_EQ(o.m_nDrawOffY, 12);
    EXPECT_EQ(o.m_nDrawW, 80);
    EXPECT_EQ(o.m_nDrawH, 60);
    // The width grows by 32, so x moves back by half of that, from 500 to 484, and the inclusive
    // right edge is 484 + 63 = 547.
    EXPECT_DOUBLE_EQ(o.m_dX, 484);
    EXPECT_DOUBLE_EQ(o.m_dRight, 547);
    // Passing 2 for both values must not move the object again; another shift of 16 would put x at
    // 468.
    o.SetScale(2, 2);
    EXPECT_DOUBLE_EQ(o.m_dX, 484);
}

TEST(ObjTest, ScreenAndStageTests)
{
    cPlayField f;
    // The fraction checks the rounding order: the view position is cut to 400 before it is
    // subtracted. Taking 400.7 from 412 and cutting afterwards would give 11 instead of 12.
    f.m_Scene.m_AxisX.m_dPos = 400.7;
    f.m_Scene.m_AxisY.m_dPos = 300;
    cObj o = Box(420, 330, 16, 16);
    o.m_nDrawOffX = 8;
    o.m_nDrawOffY = 4;
    o.m_nDrawW = o.m_nDrawH = 32;
    o.UpdateScreenRect();
    EXPECT_EQ(o.m_rcScreen.nLeft, 12); // 420 - 8 - 400
    EXPECT_EQ(o.m_rcScreen.nTop, 26);
    EXPECT_EQ(o.m_rcScreen.nRight, 43);
    EXPECT_EQ(o.m_rcScreen.nBottom, 57);
    EXPECT_TRUE(o.IsOnScreen());
    cObj left = Box(380, 310, 16, 16); // right edge 395 before the view
    EXPECT_FALSE(left.IsOnScreen());
    // The box is wholly left of the view but inside it vertically, so this call can pass only if
    // the horizontal position is not tested.
    EXPECT_TRUE(left.IsOnScreenAxes(1, 0));
    EXPECT_TRUE(o.IsInStage(0));
    EXPECT_FALSE(Box(100, 400, 16, 16).IsInStage(0));
    EXPECT_TRUE(Box(100, 400, 16, 16).IsInStage(1));
}

TEST(ObjTest, OutOfStageByRuleAndField)
{
    cPlayField f;
    f.m_Scene.m_AxisX.m_dPos = 640;
    f.m_Scene.m_AxisY.m_dPos = 320;
    cEdVanishRule rule;
    rule.m_bLeft = 1;
    rule.m_nLeft = 2; // vanish once the right edge is 64 px left of the view
    struct sCase { const char* name; double x; int onScreen; int want; };
    const sCase cases[] = {
        {"just inside the distance", 561, 0, 0},
        {"at the distance", 545, 0, 1},       // right edge 576 = 640 - 64
        {"at the field edge", 0, 0, 1},
        {"on screen beyond the field", -50, 1, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cObj o = Box(c.x, 400, 32, 32);
        // The flag is set by hand and not worked out from x. It takes precedence: at -50 the
        // object is past the field edge, yet it is kept while the flag is 1. In the first case the
        // right edge is 561 + 31 = 592, still short of 576.
        o.m_bOnScreen = c.onScreen;
        EXPECT_EQ(o.IsOutOfStage(rule), c.want);
    }
}

TEST(ObjTest, HitsBlockAtAnyCornerUnlessTheFactionPasses)
{
    cPlayField f;
    cObj o = Box(330, 330, 40, 40); // columns and rows 10..11
    EXPECT_FALSE(o.HitsBlock());
    f.Block(11, 11, 1);
    EXPECT_TRUE(o.HitsBlock());
    EXPECT_TRUE(o.HitsBlockCell(123));
    f.Cell(11, 11).m_nIgnoreFaction = 1;
    // The cell was changed directly and not through Block, so its index is passed on before the
    // next hit test. The index is the cell's distance from the start of BlockMap.
    NoteBlockCell(&f.Cell(11, 11) - BlockMap.data());
    EXPECT_FALSE(o.HitsBlock());
    // A second block at the opposite corner, without the ignored faction, must still stop the
    // object: one corner that lets it pass does not excuse the others.
    f.Block(10, 10, 2);
    EXPECT_TRUE(o.HitsBlock());
}

TEST(ObjTest, ImpactSpeedCoversTheDistance)
{
    cPlayField f(20, 15, 1);
    double x = 9, y = 9;
    cObj::CalcImpactSpeed(&x, &y, 2, 1, 0);
    // This is the positive root of v * (v + 1) / 2 = 32, the distance covered by a speed that
    // drops by 1 each step. With 16 in place of 32 the same formula gives the 129 used below.
    EXPECT_NEAR(x, (std::sqrt(257.0) - 1) / 2, 1e-12);
    EXPECT_NEAR(x, 7.515610, 1e-6);
    EXPECT_DOUBLE_EQ(y, 0);
    cObj::CalcImpactSpeed(&x, &y, -2, 1, 1); // one half-block back on each axis
    EXPECT_NEAR(x, -(std::sqrt(129.0) - 1) / 2, 1e-12);
    EXPECT_NEAR(y, x, 1e-12);
    // Distance 0 leaves the caller's speeds untouched, whereas a distance without any axis, in the
    // last call, overwrites both with 0.
    x = 3, y = 4;
    cObj::CalcImpactSpeed(&x, &y, 0, 1, 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    cObj::CalcImpactSpeed(&x, &y, 5, 0, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(ObjTest, WaveAngleWrapsAtAFullTurn)
{
    cPlayField f(20, 15, 2);
    double angle = 710;
    double v = WaveSpeed(10, 1, &angle, 20, 0);
    EXPECT_DOUBLE_EQ(angle, 10); // 730 - 720
    double k = 3.14159265358979323846 / 180;
    // The speed uses the angle from before the advance: 710 in half degrees is 355 degrees. The
    // acceleration below likewise uses 10, thus 5 degrees, although the call moves the angle on.
    EXPECT_NEAR(v, k * 10 * std::cos(k * 355) / 2, 1e-12);
    double a = WaveAccel(10, 1, &angle, 20, 0);
    EXPECT_NEAR(a, -(k * k / 2) * 10 * std::sin(k * 5) / 2, 1e-12);
}

TEST(AimTest, NegativeSpeedEscapesDiagonallyAndNeverArrives)
{
    cPlayField f;
    double vx = 0, vy = 0;
    int dir = 0;
    // The target is 1 pixel away on both axes, well within a speed of 4, but a negative speed
    // moves away from it and so returns 0. Each component is -4 / sqrt(2).
    EXPECT_EQ(CalcAimVelocity(&vx, &vy, &dir, nullptr, 100, 100, 101, 101, -4, 0, 0, 1), 0);
    EXPECT_NEAR(vx, -2.828427, 1e-6);
    EXPECT_NEAR(vy, -2.828427, 1e-6);
    EXPECT_EQ(dir, 1);
}

TEST(AimTest, ArrivalWithinTheSpeedOnBothAxes)
{
    cPlayField f;
    struct sCase { double dx, dy; int arrived; };
    // Arrival needs the distance to be strictly below the speed on both axes, so 4 against 4 fails
    // and one close axis is not enough. The velocity keeps its full length of 4 even on arrival.
    const sCase cases[] = {{3, 3, 1}, {4, 4, 0}, {3, 4, 0}, {-3, -3, 1}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.dx);
        double vx = 0, vy = 0;
        int dir = 0;
        EXPECT_EQ(CalcAimVelocity(&vx, &vy, &dir, nullptr, 0, 0, c.dx, c.dy, 4, 0, 1, 1), c.arrived);
        EXPECT_NEAR(std::hypot(vx, vy), 4, 1e-12);
        EXPECT_EQ(dir, c.dx < 0 ? 1 : 2);
    }
}

TEST(AimTest, AutoScrollAdjustsTheVelocity)
{
    cPlayField f;
    f.m_Scene.m_AxisX.m_bAutoScroll = 1;
    f.m_Scene.m_AxisX.m_dAutoSpeed = 1;
    // The target object stays at 0, 0 on purpose: the point aimed at comes from the coordinates in
    // the call, and the object supplies its scroll flag.
    cObj target = Box(0, 0, 16, 16);
    double vx = 0, vy = 0;
    int dir = 0;
    // Neither synchronised: the drift is taken off.
    CalcAimVelocity(&vx, &vy, &dir, &target, 0, 0, 100, 0, 4, 0, 1, 0);
    EXPECT_DOUBLE_EQ(vx, 3);
    // A drifting target from a free mover: intercepted at the speed asked.
    target.m_bScrollSync = 1;
    EXPECT_EQ(CalcAimVelocity(&vx, &vy, &dir, &target, 0, 0, 100, 30, 4, 0, 1, 0), 0);
    EXPECT_NEAR(std::hypot(vx, vy), 4, 1e-9);
    // The target drifts 1 pixel per sub-step, so the mover closes the 100 pixels at vx - 1. Here
    // vx is about 3.90 and vy about 0.87, which makes t about 34.4.
    double t = 100 / (vx - 1);
    EXPECT_NEAR(vy * t, 30, 1e-9); // both meet after t sub-steps
    EXPECT_EQ(dir, 2);
    // At the edge the axis does not drift.
    f.m_Scene.m_AxisX.m_bAtEdge = 1;
    CalcAimVelocity(&vx, &vy, &dir, &target, 0, 0, 100, 0, 4, 0, 1, 0);
    EXPECT_DOUBLE_EQ(vx, 4);
    // The old behaviour adds the drift whatever is synchronised.
    f.m_Scene.m_AxisX.m_bAtEdge = 0;
    SystemData.m_bOldAutoScrollHoming = 1;
    CalcAimVelocity(&vx, &vy, &dir, &target, 0, 0, 100, 0, 4, 0, 1, 0);
    EXPECT_DOUBLE_EQ(vx, 5);
}

TEST(AimTest, InterceptionWithoutSolutionAimsStraight)
{
    cPlayField f;
    f.m_Scene.m_AxisX.m_bAutoScroll = 1;
    f.m_Scene.m_AxisX.m_dAutoSpeed = 5; // faster than the mover
    cObj target = Box(0, 0, 16, 16);
    target.m_bScrollSync = 1;
    double vx = 0, vy = 0;
    int dir = 0;
    // The target runs off at 5 while the mover makes 1, so no meeting time exists. The velocity
    // must then fall back to the plain direction, about 0.71 and 0.70, rather than a root of a
    // negative number.
    EXPECT_EQ(CalcAimVelocity(&vx, &vy, &dir, &target, 0, 0, 101, 100, 1, 0, 1, 1), 0);
    double d = std::hypot(101.0, 100.0);
    EXPECT_DOUBLE_EQ(vx, 101 / d);
    EXPECT_DOUBLE_EQ(vy, 100 / d);
}

TEST(AimTest, SingleAxisAim)
{
    cPlayField f;
    double vx = 9, vy = 9;
    int dir = 0;
    EXPECT_EQ(CalcAimSpeedX(&vx, &vy, &dir, nullptr, 10, 12, 3, 0, 1), 1);
    EXPECT_EQ(dir, 2);
    EXPECT_EQ(vx, 3);
    EXPECT_EQ(vy, 0);
    // A distance equal to the speed, 3 against 3, is not yet an arrival; the distance of 2 above
    // was.
    EXPECT_EQ(CalcAimSpeedX(&vx, &vy, &dir, nullptr, 10, 13, 3, 0, 1), 0);
    EXPECT_EQ(CalcAimSpeedY(&vx, &vy, &dir, nullptr, 10, 10, 3, 0, 0), 0);
    EXPECT_EQ(dir, 0);
    EXPECT_EQ(vy, -3); // the same height counts as above
    EXPECT_EQ(vx, 0);
}

TEST(AimTest, MoveTargetPerEnabledAxis)
{
    cPlayField f;
    cObj o = Box(500, 500, 16, 16);
    o.m_rcScreen = {100, 200, 131, 231};
    o.m_nDrawW = o.m_nDrawH = 32;
    cEdCommand command;
    command.m_spMove = std::make_shared<cEdMove>();
    cCommandRun run;
    run.m_lpCommand = &command;
    run.m_nTargetX = 10;
    run.m_nTargetY = -20;
    struct sCase { int noX, noY; double x, y; };
    // The target is the centre of the drawn rectangle, 116 and 216, plus the offsets 10 and -20. A
    // disabled axis keeps the caller's -1, but with both disabled x is still written, just as when
    // only the vertical is off.
    const sCase cases[] = {{0, 0, 126, 196}, {1, 0, -1, 196}, {0, 1, 126, -1}, {1, 1, 126, -1}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.noX * 2 + c.noY);
        command.m_spMove->m_bNoHorizontal = static_cast<int8_t>(c.noX);
        command.m_spMove->m_bNoVertical = static_cast<int8_t>(c.noY);
        double x = -1, y = -1;
        o.GetMoveTarget(&x, &y, &run);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(SearchTest, NearestByModeAndFilter)
{
    cPlayField f;
    CharaList.resize(4);
    CharaPtrList list;
    int i = 0;
    for (cComChara& c : CharaList) {
        c.m_nId = 10 + i;
        c.m_bPresent = 1;
        c.m_nDrawW = c.m_nDrawH = 32;
        c.m_rcScreen = {i * 100, 0, i * 100 + 31, 31}; // centres 16, 116, 216, 316
        list.push_back(&c);
        ++i;
    }
    cChara* c0 = list.front();
    cChara* c1 = *std::next(list.begin());
    cChara* c2 = *std::next(list.begin(), 2);
    cChara* c3 = list.back();
    c2->m_bOnScreen = c3->m_bOnScreen = 1;
    CHARAFILTER none;
    // Mode 0 prefers characters on screen and falls back to the rest, mode 1 ignores the screen,
    // mode 2 accepts only those on screen, and mode 3 finds nobody.
    EXPECT_EQ(FindNearestCharaEx(0, 16, list, 0, none), c2);   // on screen first
    EXPECT_EQ(FindNearestCharaEx(0, 16, list, 1, none), c0);
    EXPECT_EQ(FindNearestCharaEx(0, 16, list, 2, none), c2);
    EXPECT_EQ(FindNearestCharaEx(0, 16, list, 3, none), nullptr);
    EXPECT_EQ(FindNearestCharaEx(66, 16, list, 1, none), c0);  // equal distance: the earlier
    c2->m_bOnScreen = c3->m_bOnScreen = 0;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 0, none), c3); // none on screen: the others
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 2, none), nullptr);

    // Each character now has a different reason to be passed over. The dead c3 and the absent c2
    // drop out without any filter, so from 300 the search reaches c1 at 116; the filters below
    // then remove c1 and c0 in turn.
    c3->m_bDead = 1;
    c2->m_bPresent = 0;
    c1->m_Data.m_bBlock = 1;
    c0->m_Data.m_nInvincible = 2;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 1, none), c1);
    CHARAFILTER notBlock;
    notBlock.bNotBlock = 1;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 1, notBlock), c0);
    notBlock.bNotInvincible2 = 1;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 1, notBlock), nullptr);
    CHARAFILTER byId;
    byId.bCharaId = 1;
    byId.nCharaId = 4;
    c0->m_Data.m_nCharaID = 4;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 1, byId), c0);
    byId.bOtherThanId = 1;
    // The two filter numbers are compared with different fields: nCharaId with the data's
    // m_nCharaID, nOtherThanId with the character's own m_nId, which is 10 for c0.
    byId.nOtherThanId = 10;
    EXPECT_EQ(FindNearestCharaEx(300, 16, list, 1, byId), nullptr);
    EXPECT_EQ(FindCharaInList(list, notBlock), c2); // alive is enough here
    EXPECT_EQ(FindCharaInList(list, none), c0);

    g_PlayStage.m_bNoDamageOffScreen = 0;
    c0->m_Data.m_nInvincible = 0;
    EXPECT_EQ(FindNearestChara(300, 16, list), c1);
    // All four are off screen by now, so with this option on there is nobody left to find.
    g_PlayStage.m_bNoDamageOffScreen = 1;
    EXPECT_EQ(FindNearestChara(300, 16, list), nullptr);
}

TEST(SearchTest, ByIdPlayersFirst)
{
    cPlayField f;
    Player[0].m_nId = 3;
    CharaList.resize(2);
    CharaList.front().m_nId = 3;
    CharaList.back().m_nId = 5;
    EXPECT_EQ(FindCharaById(3), &Player[0]);
    EXPECT_EQ(FindCharaById(5), &CharaList.back());
    EXPECT_EQ(FindCharaById(6), nullptr);
}

TEST(SheetTest, SystemCopyUnderDirectDraw)
{
    // The flag is global, so its value is put back at the end. EXPECT does not leave the test on
    // failure, so the last line is reached even then; an ASSERT here could skip it.
    int32_t saved = g_bUseD3D;
    g_bUseD3D = 1;
    EXPECT_EQ(SheetSurfaceIndex(4, 1), 4);
    g_bUseD3D = 0; // no surfaces loaded: the copy stands in only when the sheet is missing
    EXPECT_EQ(SheetSurfaceIndex(4, 1), 4);
    EXPECT_EQ(SheetSurfaceIndex(4, 0), 22);
    g_bUseD3D = saved;
}

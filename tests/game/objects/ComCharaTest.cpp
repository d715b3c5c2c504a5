// Computer characters: their boxes and hit rectangles from the stage's
// enemy sizes, their moves' results at the field's edges and their jump.
#include "PlayFieldFixture.h"

#include "game/objects/CommandRun.h"

namespace {

cEdChara Def(int flying = 0, int block = 0, int giant = 1)
{
    cEdChara d;
    d.m_nControl = 1;
    d.m_nGraphic = 1;
    d.m_nFlying = static_cast<int8_t>(flying);
    d.m_bBlock = static_cast<int8_t>(block);
    d.m_nGiant = static_cast<int8_t>(giant);
    return d;
}

} // namespace

TEST(ComCharaTest, BoxesAndHitRectangles)
{
    struct Case {
        const char* name;
        int flying, block, giant, hitRange;
        int w, h, ox, oy;            // box and its offset in the cell
        int cw, ch, cox, coy;        // against characters
        int sw, sh, sox, soy;        // against shots
    } cases[] = {
        {"walker", 0, 0, 1, 0, 16, 24, 8, 8, 12, 24, 2, 0, 30, 30, -7, -7},
        {"flier", 1, 0, 1, 0, 16, 16, 8, 8, 12, 16, 2, 0, 30, 30, -7, -7},
        {"walker, shot range", 0, 0, 1, 1, 16, 24, 8, 8, 30, 30, -7, -7, 30, 30, -7, -7},
        {"walker, 32 x 32", 0, 0, 1, 3, 16, 24, 8, 8, 32, 32, -8, -8, 30, 30, -7, -7},
        {"block", 0, 1, 1, 0, 32, 32, 0, 0, 0, 0, 0, 0, 32, 32, 0, 0},
        {"giant block", 0, 1, 2, 0, 64, 64, 0, 0, 64, 64, 0, 0, 64, 64, 0, 0},
        {"giant walker", 0, 0, 2, 0, 32, 48, 16, 16, 24, 48, 4, 0, 60, 60, -14, -14},
        {"giant 0 is 1", 0, 0, 0, 0, 16, 24, 8, 8, 12, 24, 2, 0, 30, 30, -7, -7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cPlayField f;
        cEdChara d = Def(k.flying, k.block, k.giant);
        d.m_nHitRange = static_cast<int8_t>(k.hitRange);
        cComChara c;
        c.Init(3, d, nullptr, 0, 0, 0);
        c.PlaceAtCell(4, 4);
        EXPECT_EQ(d.m_nGiant, k.giant == 0 ? 1 : k.giant);
        EXPECT_EQ(c.m_nWidth, k.w);
        EXPECT_EQ(c.m_nHeight, k.h);
        EXPECT_EQ(c.m_nDrawOffX, k.ox);
        EXPECT_EQ(c.m_nDrawOffY, k.oy);
        EXPECT_EQ(c.m_HitChara.nWidth, k.cw);
        EXPECT_EQ(c.m_HitChara.nHeight, k.ch);
        EXPECT_EQ(c.m_HitChara.nOffX, k.cox);
        EXPECT_EQ(c.m_HitChara.nOffY, k.coy);
        EXPECT_EQ(c.m_HitShot.nWidth, k.sw);
        EXPECT_EQ(c.m_HitShot.nHeight, k.sh);
        EXPECT_EQ(c.m_HitShot.nOffX, k.sox);
        EXPECT_EQ(c.m_HitShot.nOffY, k.soy);
        // A grown character keeps its ground.
        EXPECT_EQ(c.m_dBottom, (4 + 10) * 32 + (k.flying ? 23 : 31));
        EXPECT_EQ(c.m_HitShot.rc.dLeft, static_cast<int>(c.m_dX) + k.sox);
        EXPECT_EQ(c.m_Item.m_nGraphic, 0);
        EXPECT_EQ(c.m_Item.m_bPresent, 0);
    }
}

// A character held at a field edge reports 4 across; vertically a walker
// that fell out reports 7 and a flier held at the top or bottom 8.
TEST(ComCharaTest, MovesAtTheFieldsEdges)
{
    struct Case {
        int flying;
        double x, y, vx, vy;
        int rx, ry;
    } cases[] = {
        {0, 400, 400, 1, 1, 0, 0},
        {0, 2, 400, -5, 0, 4, 0},
        {0, 400, 790, 0, 5, 0, 7},  // below the stage area (rows end at 800)
        {1, 400, 790, 0, 5, 0, 5},  // a flier there is kept
        {0, 400, 1100, 0, 6, 0, 7}, // at the field's bottom (1120)
        {1, 400, 1100, 0, 6, 0, 8},
        {1, 400, 3, 0, -5, 0, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "flying " << k.flying << " at " << k.x << "," << k.y);
        cPlayField f;
        cEdChara d = Def(k.flying);
        cComChara c;
        c.Init(1, d, nullptr, 0, 0, 0);
        c.m_dX = k.x;
        c.m_dY = k.y;
        c.m_dSpeedX = k.vx;
        c.m_dSpeedY = k.vy;
        EXPECT_EQ(c.MoveX(), k.rx);
        EXPECT_EQ(c.MoveY(), k.ry);
    }
}

// A computer character's jump starts only from the ground, with the full
// start speed; never in the air, under a ceiling, during an impact or
// right after walking off an edge.
TEST(ComCharaTest, JumpsOnlyFromTheGround)
{
    struct Case {
        const char* name;
        void (*set)(cComChara&);
        bool jumps;
    } cases[] = {
        {"standing", [](cComChara&) {}, true},
        {"airborne", [](cComChara& c) { c.m_bAirborne = 1; }, false},
        {"ceiling", [](cComChara& c) { c.m_bCeiling = 1; }, false},
        {"impact", [](cComChara& c) { c.m_bImpact = 1; }, false},
        {"walked off", [](cComChara& c) { c.m_nNoGroundSteps = 2; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cPlayField f;
        cEdChara d = Def();
        cComChara c;
        c.Init(1, d, nullptr, 0, 0, 0);
        c.m_bAirborne = 0;
        c.m_bOnBlockChara = 1;
        k.set(c);
        cEdCommand command;
        cCommandRun run;
        run.m_lpCommand = &command;
        run.m_dSpeed = -3.5;
        c.Jump(&run);
        EXPECT_EQ(c.m_dSpeedY, k.jumps ? -3.5 : 0.0);
        EXPECT_EQ(c.m_bJumping, k.jumps ? 1 : 0);
        EXPECT_EQ(c.m_bOnBlockChara, k.jumps ? 0 : 1);
    }
}

TEST(ComCharaTest, OverlapsCountsTouchingEdges)
{
    cPlayField f;
    cEdChara d = Def();
    cComChara c;
    c.Init(1, d, nullptr, 0, 0, 0);
    c.m_dX = 100;
    c.m_dY = 100;
    c.ClampX(2);
    c.ClampY(2);
    EXPECT_EQ(c.Overlaps(115, 123, 200, 200), 1); // corner to corner
    EXPECT_EQ(c.Overlaps(115.5, 100, 200, 200), 0);
    EXPECT_EQ(c.Overlaps(0, 0, 100, 100), 1);
    EXPECT_EQ(c.Overlaps(0, 0, 99.9, 100), 0);
}

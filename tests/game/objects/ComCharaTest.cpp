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
        EXPECT_EQ(c.m_Item.Get().m_nGraphic, 0);
        EXPECT_EQ(c.m_Item.Get().m_bPresent, 0);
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

namespace {

cEdFlow OneCommandFlow(int id, int kind, int time)
{
    cEdFlow f;
    f.m_nID = static_cast<int8_t>(id);
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = static_cast<int16_t>(time);
    f.m_Command.push_back(c);
    return f;
}

constexpr int kWaitKind = 1, kJumpKind = 10;

} // namespace

// Characters set up from equal flow lists share one list, and their
// records point into it; one that changes its flows gets its own copy and
// leaves the others' as they were. A list with a jump is never shared: its
// set-up writes the rise time into the command.
TEST(ComCharaTest, EqualFlowsAreSharedUntilACharacterChangesItsOwn)
{
    cPlayField f;
    cEdChara d = Def();
    d.m_Flow = {OneCommandFlow(1, kWaitKind, 5), OneCommandFlow(2, kWaitKind, 7)};
    cEdChara equal = d;
    cEdChara differs = d;
    differs.m_Flow[1].m_Command[0].m_nTime = 8;
    cComChara a, b, c;
    a.Init(1, d, nullptr, 0, 0, 0);
    b.Init(2, equal, nullptr, 0, 0, 0);
    c.Init(3, differs, nullptr, 0, 0, 0);
    ASSERT_TRUE(a.m_SharedFlows.HasVector());
    EXPECT_TRUE(a.m_SharedFlows.SharesWith(b.m_SharedFlows));
    EXPECT_FALSE(a.m_SharedFlows.SharesWith(c.m_SharedFlows));
    EXPECT_TRUE(a.m_Data.m_Flow.empty());
    EXPECT_EQ(c.OwnFlows()[1].m_Command[0].m_nTime, 8);
    EXPECT_EQ(c.FlowRuns()[1].m_vCommand[0].m_nTotal, 8 * 6 * 10);
    for (cComChara* k : {&a, &b, &c})
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(k->FlowRuns()[i].m_lpFlow, &k->OwnFlows()[i]);
            EXPECT_EQ(k->FlowRuns()[i].m_vCommand[0].m_lpCommand, &k->OwnFlows()[i].m_Command[0]);
        }
    cComChara copy(a);
    EXPECT_TRUE(copy.m_SharedFlows.SharesWith(a.m_SharedFlows));
    EXPECT_EQ(copy.FlowRuns()[0].m_lpFlow, &a.OwnFlows()[0]);

    // b drops flow 1, a inserts one: each into a copy of its own.
    EXPECT_EQ(b.AddFlow(1), 0);
    const cVector<cEdFlow> extra(1, OneCommandFlow(3, kWaitKind, 2));
    EXPECT_EQ(a.BuildFlows(extra, 0, 1, 0), 1);
    for (cComChara* k : {&a, &b}) {
        EXPECT_FALSE(k->m_SharedFlows.HasVector());
        EXPECT_EQ(&k->OwnFlows(), &k->m_Data.m_Flow.Get());
        for (size_t i = 0; i < k->FlowRuns().size(); ++i) {
            EXPECT_EQ(k->FlowRuns()[i].m_lpFlow, &k->m_Data.m_Flow[i]);
            EXPECT_EQ(k->FlowRuns()[i].m_vCommand[0].m_lpCommand, &k->m_Data.m_Flow[i].m_Command[0]);
        }
    }
    ASSERT_EQ(b.OwnFlows().size(), 1u);
    EXPECT_EQ(b.OwnFlows()[0].m_nID, 2);
    ASSERT_EQ(a.OwnFlows().size(), 3u);
    EXPECT_EQ(a.OwnFlows()[0].m_nID, 3);
    EXPECT_EQ(a.FlowRuns()[1].m_lpFlow->m_nID, 1);
    // The copy still holds the list as it was shared.
    ASSERT_TRUE(copy.m_SharedFlows.HasVector());
    ASSERT_EQ(copy.OwnFlows().size(), 2u);
    EXPECT_EQ(copy.FlowRuns()[0].m_lpFlow->m_nID, 1);
    EXPECT_EQ(copy.FlowRuns()[1].m_lpFlow->m_nID, 2);

    cEdChara jumper = Def();
    cEdFlow jump = OneCommandFlow(1, kJumpKind, 1);
    jump.m_Command[0].m_Param = {0, 0, 4, 0, 1};
    jumper.m_Flow = {jump};
    cEdChara jumper2 = jumper;
    cComChara j1, j2;
    j1.Init(4, jumper, nullptr, 0, 0, 0);
    j2.Init(5, jumper2, nullptr, 0, 0, 0);
    for (cComChara* k : {&j1, &j2}) {
        EXPECT_FALSE(k->m_SharedFlows.HasVector());
        EXPECT_TRUE(k->FlowsBuilt());
        ASSERT_EQ(k->m_Data.m_Flow.size(), 1u);
        EXPECT_EQ(k->m_Data.m_Flow[0].m_Command[0].m_nTime, j1.JumpTime(4));
        EXPECT_EQ(k->FlowRuns()[0].m_lpFlow, &k->m_Data.m_Flow[0]);
    }
}

// A character set up with a shared list builds its flow records when they
// are first needed, exactly as it would have built them at its set-up: the
// frame's reset and an event none of its flows waits for leave them
// unbuilt; the first event one waits for builds them and starts the flow.
TEST(ComCharaTest, SharedFlowRecordsAreBuiltWhenFirstNeeded)
{
    constexpr int kEventDamage = 1, kEventStageStart = 18;
    cPlayField f;
    cEdChara d = Def();
    d.m_Flow = {OneCommandFlow(1, kWaitKind, 5), OneCommandFlow(2, kWaitKind, 7)};
    d.m_Flow[0].m_nTiming = kEventDamage;
    d.m_Flow[1].m_nTiming = kEventDamage;
    cComChara later;
    later.Init(1, d, nullptr, 0, 0, 0);
    EXPECT_FALSE(later.FlowsBuilt());
    EXPECT_EQ(later.m_nFlowSerial, 0);
    later.ResetInstantFlows();
    later.FireEvent(kEventStageStart);
    EXPECT_FALSE(later.FlowsBuilt());
    // A copy waits as well, and builds records of its own.
    cComChara copy(later);
    EXPECT_FALSE(copy.FlowsBuilt());

    later.FireEvent(kEventDamage);
    ASSERT_TRUE(later.FlowsBuilt());
    ASSERT_EQ(later.FlowRuns().size(), 2u);
    EXPECT_EQ(later.m_nFlowSerial, 2);
    for (int i = 0; i < 2; ++i) {
        const cFlowRun& run = later.FlowRuns()[static_cast<size_t>(i)];
        EXPECT_EQ(run.m_nSerial, i);
        EXPECT_EQ(run.m_lpFlow, &later.OwnFlows()[static_cast<size_t>(i)]);
        EXPECT_EQ(run.m_bRunning, 1);
        EXPECT_EQ(run.m_vCommand[0].m_nTotal, (i == 0 ? 5 : 7) * 6 * 10);
    }
    EXPECT_FALSE(copy.FlowsBuilt());
    ASSERT_EQ(copy.FlowRuns().size(), 2u);
    EXPECT_EQ(copy.FlowRuns()[1].m_lpFlow, &later.OwnFlows()[1]);
    EXPECT_EQ(copy.FlowRuns()[1].m_bRunning, 0);

    // Changing the flows builds the records first, then copies the list.
    cComChara changed;
    changed.Init(2, d, nullptr, 0, 0, 0);
    EXPECT_FALSE(changed.FlowsBuilt());
    EXPECT_EQ(changed.AddFlow(1), 0);
    ASSERT_EQ(changed.FlowRuns().size(), 1u);
    EXPECT_EQ(changed.FlowRuns()[0].m_nSerial, 1);
    EXPECT_EQ(changed.FlowRuns()[0].m_lpFlow, &changed.m_Data.m_Flow[0]);
}

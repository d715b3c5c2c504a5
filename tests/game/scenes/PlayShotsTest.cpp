// Shots in the play: a volley's course through the frames, shots hitting
// characters and shots, swords whose owner is gone, and the summoned
// characters, items and blocks.
#include "StageFieldFixture.h"

#include "data/EdCommand.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "game/objects/CommandRun.h"
#include "game/objects/Shot.h"
#include "game/scenes/Progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace {

cComChara& ShotChara(size_t i)
{
    auto it = CharaList.begin();
    std::advance(it, static_cast<long>(i));
    return *it;
}

cEdCommand ShotCommand(int kind, int time)
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = static_cast<int16_t>(time);
    NewShared(c.m_spShot);
    c.m_spShot->m_nCount = 1;
    return c;
}

// A flying enemy whose flow runs one command and then waits for good.
cEdChara& Shooter(cStageField& f, int column, int row, const cEdCommand& command)
{
    cEdChara& c = f.AddChara(column, row);
    c.m_nFlying = 1;
    cEdFlow flow;
    flow.m_nTiming = 0;
    flow.m_Command.push_back(command);
    cEdCommand wait;
    wait.m_nKind = 1;
    wait.m_nTime = 9999;
    flow.m_Command.push_back(wait);
    c.m_Flow.push_back(flow);
    return c;
}

// The common palette is put back after each test.
class cPaletteGuard {
public:
    ~cPaletteGuard() { CommonPalette = m_Saved; }

private:
    cEdPalette m_Saved = CommonPalette;
};

} // namespace

// At hit level 1 an enemy fires four shots spread 30 degrees apart to the
// right at 4 px a frame over 4 hbl, every tenth of a second for half a
// second: each volley flies its 48 pixels in 12 frames and goes on the 13th.
TEST(PlayShotsTest, AVolleyFliesItsDistanceFrameByFrame)
{
    cStageField f(30, 20);
    cEdCommand cmd = ShotCommand(11, 5);
    cEdShot& s = *cmd.m_spShot;
    s.m_nFormation = 2;
    s.m_nFormationParam[0] = 30;
    s.m_nCount = 4;
    s.m_nDir = 3;
    s.m_nSpeed = 40;
    s.m_bRange = 1;
    s.m_nRange = 4;
    Shooter(f, 6, 8, cmd);
    f.m_Scene.SetStage(0, 1);
    ASSERT_EQ(CharaList.size(), 1u);
    std::string counts;
    int newest = -1;
    std::string volleys;
    for (int frame = 1; frame <= 37; ++frame) {
        ASSERT_TRUE(f.Frames(1)) << "frame " << frame;
        const size_t n = f.m_Scene.m_ShotList.size();
        const int expected = frame <= 6 ? 4 : frame <= 30 ? 8 : frame <= 36 ? 4 : 0;
        EXPECT_EQ(n, static_cast<size_t>(expected)) << "frame " << frame;
        if (!f.m_Scene.m_ShotList.empty() && f.m_Scene.m_ShotList.back().m_nId != newest) {
            newest = f.m_Scene.m_ShotList.back().m_nId;
            volleys += std::to_string(frame) + " ";
        }
        if (frame == 1 && n == 4) {
            auto it = f.m_Scene.m_ShotList.begin();
            const double angles[4] = {135, 165, 195, 225};
            for (double a : angles) {
                const double rad = a * 3.14159265358979323846 / 180;
                EXPECT_NEAR(it->m_dVX, -4 * std::cos(rad), 1e-9);
                EXPECT_NEAR(it->m_dVY, -4 * std::sin(rad), 1e-9);
                EXPECT_EQ(it->m_nDistSteps, 11);
                ++it;
            }
        }
    }
    EXPECT_EQ(volleys, "1 7 13 19 25 ");
    // The shots belonged to the enemy's faction list while they flew.
    EXPECT_TRUE(f.m_Scene.m_vFactionShot[1].empty());
}

// Shots meet characters of the other factions: each character once, a
// shot without "キャラを貫通" going after the pass over that faction.
TEST(PlayShotsTest, ShotsHitCharactersOnce)
{
    for (int through = 0; through < 2; ++through) {
        SCOPED_TRACE(testing::Message() << "through characters " << through);
        cStageField f(30, 20);
        f.AddChara(8, 8).m_nHP = 10;
        f.AddChara(8, 8).m_nHP = 10;
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), 2u);
        cEdShot rec;
        rec.m_nPower = 3;
        rec.m_bThroughCharas = static_cast<int8_t>(through);
        cComChara& a = ShotChara(0);
        f.m_Scene.UpdateActivity();
        PutShot(f.m_Scene, Player[0], 0, a.m_HitShot.rc.dLeft, a.m_HitShot.rc.dTop, rec);
        f.m_Scene.m_nStepNo = 1;
        f.m_vSounds.clear();
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        EXPECT_EQ(ShotChara(0).m_nHp, 7);
        EXPECT_EQ(ShotChara(1).m_nHp, 7);
        EXPECT_EQ(f.m_vSounds, (std::vector<int>{7, 7}));
        EXPECT_EQ(f.m_Scene.m_ShotList.size(), through ? 1u : 0u);
        EXPECT_EQ(f.m_Scene.m_vFactionShot[0].size(), through ? 1u : 0u);
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        EXPECT_EQ(ShotChara(0).m_nHp, 7);
        // A character leaving the play leaves the shot's list too.
        if (through) {
            f.m_Scene.RemoveChara(CharaList.begin());
            EXPECT_EQ(f.m_Scene.m_ShotList.front().m_List.size(), 1u);
        }
    }
}

TEST(PlayShotsTest, ALethalShotKillsWithSoundNine)
{
    cStageField f(30, 20);
    f.AddChara(8, 8).m_nHP = 2;
    f.m_Scene.SetStage(0, 1);
    f.m_Scene.UpdateActivity();
    cEdShot rec;
    rec.m_nPower = 3;
    cComChara& a = ShotChara(0);
    PutShot(f.m_Scene, Player[0], 0, a.m_HitShot.rc.dLeft, a.m_HitShot.rc.dTop, rec);
    f.m_Scene.m_nStepNo = 1;
    f.m_vSounds.clear();
    EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
    EXPECT_EQ(a.m_bDead, 1);
    EXPECT_EQ(f.m_vSounds, std::vector<int>{9});
    // A harmless shot only fires the event; the same faction is never hit.
    cStageField g(30, 20);
    g.AddChara(8, 8).m_nHP = 2;
    g.m_Scene.SetStage(0, 1);
    g.m_Scene.UpdateActivity();
    cComChara& b = ShotChara(0);
    PutShot(g.m_Scene, Player[0], 0, b.m_HitShot.rc.dLeft, b.m_HitShot.rc.dTop, cEdShot());
    rec.m_nPower = 5;
    PutShot(g.m_Scene, Player[0], 1, b.m_HitShot.rc.dLeft, b.m_HitShot.rc.dTop, rec);
    g.m_Scene.m_nStepNo = 1;
    EXPECT_EQ(g.m_Scene.StepCharas(CharaList), 0);
    EXPECT_EQ(b.m_nHp, 2);
    EXPECT_EQ(g.m_Scene.m_ShotList.size(), 2u);
}

// With a precision of 3 at 6 sub-steps shots meet characters on sub-steps
// 1, 3 and 5 only.
TEST(PlayShotsTest, PrecisionSchedulesTheShotPass)
{
    cStageField f(30, 20);
    g_PlayStage.m_nHitLevel = 6;
    g_PlayStage.m_nShotPrecision = 3;
    f.AddChara(8, 8).m_nHP = 100;
    f.m_Scene.SetStage(0, 1);
    ASSERT_EQ(g_PlayStage.m_nSubSteps, 6);
    f.m_Scene.UpdateActivity();
    cEdShot rec;
    rec.m_nPower = 1;
    rec.m_bThroughCharas = 1;
    cComChara& a = ShotChara(0);
    cShot& s = PutShot(f.m_Scene, Player[0], 0, a.m_HitShot.rc.dLeft, a.m_HitShot.rc.dTop, rec);
    std::string hits;
    for (int step = 1; step <= 6; ++step) {
        f.m_Scene.m_nStepNo = step;
        const int hp = a.m_nHp;
        f.m_Scene.StepCharas(CharaList);
        s.m_List.clear();
        if (a.m_nHp != hp)
            hits += std::to_string(step);
    }
    EXPECT_EQ(hits, "135");
}

// Shots that vanish on meeting shots: the smaller vanish value goes, equal
// values both.
TEST(PlayShotsTest, ShotsMeetingShots)
{
    struct sCase {
        const char* name;
        int pVanish, pValue, rVanish, rValue;
        bool pStays, rStays;
    };
    const sCase cases[] = {
        {"equal values: both go", 1, 3, 1, 3, false, false},
        {"the greater stays", 1, 5, 1, 3, true, false},
        {"the greater stays, other side", 1, 3, 1, 5, false, true},
        {"only the first vanishes", 1, 0, 0, 0, false, true},
        {"only the second vanishes", 0, 0, 1, 0, true, false},
        {"neither vanishes", 0, 0, 0, 0, true, true},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cStageField f(30, 20);
        f.m_Scene.SetStage(0, 1);
        cEdShot p, r;
        p.m_bVanishByShot = static_cast<int8_t>(k.pVanish);
        p.m_nVanishValue = static_cast<int8_t>(k.pValue);
        r.m_bVanishByShot = static_cast<int8_t>(k.rVanish);
        r.m_nVanishValue = static_cast<int8_t>(k.rValue);
        cShot& ps = PutShot(f.m_Scene, Player[0], 2, 600, 600, p);
        cShot& rs = PutShot(f.m_Scene, Player[0], 5, 610, 605, r);
        const int pId = ps.m_nId, rId = rs.m_nId;
        // A third, far away, is never touched.
        PutShot(f.m_Scene, Player[0], 5, 900, 600, r);
        f.m_Scene.m_nStepNo = 1;
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        bool pFound = false, rFound = false;
        for (const cShot& s : f.m_Scene.m_ShotList) {
            pFound = pFound || s.m_nId == pId;
            rFound = rFound || s.m_nId == rId;
        }
        EXPECT_EQ(pFound, k.pStays);
        EXPECT_EQ(rFound, k.rStays);
        EXPECT_EQ(f.m_Scene.m_vFactionShot[2].size(), k.pStays ? 1u : 0u);
        EXPECT_EQ(f.m_Scene.m_vFactionShot[5].size(), k.rStays ? 2u : 1u);
    }
}

// A sword of a character that left the lists ends on its next step; shots
// keep moving while player 1 is dying.
TEST(PlayShotsTest, SwordsEndWithTheirOwnerAndShotsFlyOnAfterDeath)
{
    cPaletteGuard guard;
    const cVector<cEdSwordType> saved = Database.m_SwordType;
    cEdSwordType type;
    type.m_SwordPos.clear();
    cEdSwordPos pos;
    pos.m_nWidth = 24;
    pos.m_nHeight = 8;
    pos.m_nTime = 50;
    type.m_SwordPos.push_back(pos);
    Database.m_SwordType.assign(1, type);
    {
        cStageField f(30, 20);
        cEdCommand cmd = ShotCommand(12, 50);
        Shooter(f, 8, 8, cmd);
        f.m_Scene.SetStage(0, 1);
        ASSERT_TRUE(f.Frames(3));
        ASSERT_EQ(f.m_Scene.m_ShotList.size(), 1u);
        EXPECT_EQ(f.m_Scene.m_ShotList.front().m_bShot, 0);
        f.m_Scene.RemoveChara(CharaList.begin());
        ASSERT_TRUE(f.Frames(1));
        EXPECT_TRUE(f.m_Scene.m_ShotList.empty());
        EXPECT_TRUE(f.m_Scene.m_vFactionShot[1].empty());
    }
    {
        cStageField f(30, 20);
        f.m_Scene.SetStage(0, 1);
        cEdShot rec;
        rec.m_nSpeed = 20;
        SHOTLAUNCH l;
        l.dVX = 2;
        l.nX = 600;
        l.nY = 500;
        cShot shot;
        shot.Init(0, Player[0], cShot::kKindShot, rec, l);
        cShot& s = AddShot(f.m_Scene.m_ShotList, shot);
        Player[0].m_bDead = 1;
        f.Frames(1);
        EXPECT_DOUBLE_EQ(s.m_dX, 602);
    }
    Database.m_SwordType = saved;
}

// Summoned characters: computer entries only, with their copies, their
// lifetime, their faction list (a faction past the lists held at 7).
TEST(PlayShotsTest, SummonedCharacters)
{
    cPaletteGuard guard;
    cEdChara enemy;
    enemy.m_nControl = 1;
    enemy.m_nGraphic = 1;
    enemy.m_nFaction = 3;
    enemy.m_nFlying = 1;
    enemy.m_nClones = 1;
    enemy.m_nOffsetXClone = 40;
    cEdChara hero = enemy;
    hero.m_nControl = 0;
    CommonPalette.m_Chara.assign({cEdChara(), enemy, hero});
    struct sCase {
        const char* name;
        int index, factionMode, faction;
        size_t made;
        int listedIn;
    };
    const sCase cases[] = {
        {"a computer entry: two copies", 1, 0, 0, 2, 3},
        {"a player entry: nothing", 2, 0, 0, 0, -1},
        {"past the palette: nothing", 7, 0, 0, 0, -1},
        {"the user's faction", 1, 1, 0, 2, 1},
        {"faction 8 held at 7", 1, 2, 8, 2, 7},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cStageField f(30, 20);
        g_PlayStage.m_nHitLevel = 2;
        cEdCommand cmd = ShotCommand(14, 0);
        cEdShot& s = *cmd.m_spShot;
        s.m_nFormation = 4;
        s.m_nSummonIndex = static_cast<int16_t>(k.index);
        s.m_nSummonFaction = static_cast<int8_t>(k.factionMode);
        s.m_nFaction = static_cast<int8_t>(k.faction);
        s.m_bRange = 1;
        s.m_nRange = 5;
        Shooter(f, 8, 8, cmd);
        f.m_Scene.SetStage(0, 1);
        const std::string log = f.m_Prj.ReadLog();
        ASSERT_TRUE(f.Frames(1));
        ASSERT_EQ(CharaList.size(), 1 + k.made);
        if (k.made == 0)
            continue;
        cComChara& first = ShotChara(1);
        // 5 tenths at 2 sub-steps: 60 steps, one used in the frame.
        EXPECT_EQ(first.m_nExistSteps, 59);
        EXPECT_DOUBLE_EQ(ShotChara(2).m_dX - first.m_dX, 40);
        EXPECT_EQ(first.m_nId, ShotChara(0).m_nId + 1);
        EXPECT_EQ(ShotChara(2).m_nId, ShotChara(0).m_nId + 2);
        EXPECT_EQ(f.m_Scene.m_vFactionChara[k.listedIn].back(), &ShotChara(2));
        EXPECT_EQ(f.m_Prj.ReadLog().find("勢力 8") != std::string::npos, k.faction == 8);
        (void)log;
    }
}

// Blocks summoned at the nearest cell: put, erased, toggled once per
// command, refused where a player stands when asked, never outside the map.
TEST(PlayShotsTest, SummonedBlocks)
{
    cPaletteGuard guard;
    cEdBlock wall;
    wall.m_nGraphic = 5;
    wall.m_nBlockType = 1;
    CommonPalette.m_Block.assign({cEdBlock(), wall});
    cStageField f(30, 20);
    f.m_Scene.SetStage(0, 1);
    cScenePlay& scene = f.m_Scene;
    const int shift = scene.m_AxisX.m_nShift;
    auto cell = [&](int column, int row) -> cBlockCell& { return BlockMap[column + (row << shift)]; };
    cEdShot put;
    scene.SummonBlock(15.4, 0, put, wall);
    scene.SummonBlock(15.5, 40, put, wall);
    EXPECT_EQ(cell(0, 0).m_nGraphic, 5);
    EXPECT_EQ(cell(1, 0).m_nGraphic, 0);
    EXPECT_EQ(cell(1, 1).m_nGraphic, 5);
    // Outside the map nothing happens, and nothing asks to close.
    scene.SummonBlock(-40, 0, put, wall);
    scene.SummonBlock(0, 1e6, put, wall);
    EXPECT_EQ(SysCloseRequestCount(), 0);
    // Guarded cells stay.
    cell(2, 0).m_bNoSummon = 1;
    scene.SummonBlock(64, 0, put, wall);
    EXPECT_EQ(cell(2, 0).m_nGraphic, 0);
    // Erase.
    cEdShot erase;
    erase.m_nBlockMode = 1;
    scene.SummonBlock(0, 0, erase, wall);
    EXPECT_EQ(cell(0, 0).m_nGraphic, 0);

    // A toggle volley of two blocks on one cell changes it once; the next
    // command toggles it back.
    cEdCommand cmd = ShotCommand(13, 0);
    cEdShot& s = *cmd.m_spShot;
    s.m_nFormation = 4;
    s.m_nCount = 2;
    s.m_nSummonIndex = 1;
    s.m_nBlockMode = 2;
    cCommandRun run;
    run.m_lpCommand = &cmd;
    cComChara c;
    c.Init(1, 1, 0, 1, 1, nullptr, 0, 8, 8, 16, 24, 32, 32, 0, 1, 0);
    c.m_dX = 20 * 32 + 8;
    c.m_dY = 8 * 32 + 8;
    c.ClampX(7);
    c.ClampY(7);
    c.UpdateScreenRect();
    LaunchBlockSummon(c, run, s);
    EXPECT_EQ(cell(20, 8).m_nGraphic, 5);
    LaunchBlockSummon(c, run, s);
    EXPECT_EQ(cell(20, 8).m_nGraphic, 0);

    // Where player 1 stands a fail switch refuses the block; the player
    // gets its grace steps either way.
    cPlayer& p = Player[0];
    const int column = static_cast<int>(p.m_dX) >> 5, row = static_cast<int>(p.m_dY) >> 5;
    cEdShot fail;
    fail.m_bFailIfHero = 1;
    p.m_nFlightChange = 0;
    scene.SummonBlock(column * 32, row * 32, fail, wall);
    EXPECT_EQ(cell(column, row).m_nGraphic, 0);
    EXPECT_EQ(p.m_nFlightChange, 2);
    p.m_nFlightChange = 0;
    scene.SummonBlock(column * 32, row * 32, put, wall);
    EXPECT_EQ(cell(column, row).m_nGraphic, 5);
    EXPECT_EQ(p.m_nFlightChange, 2);
}

// The block collision reads a cell's hit from a small table beside the
// map: after the set-up and after each kind of summoned change, every
// cell reads there as its own record judges it, for every faction.
TEST(PlayShotsTest, TheHitTableFollowsTheCellsThroughTheSetUpAndTheSummons)
{
    cPaletteGuard guard;
    cEdBlock wall;
    wall.m_nGraphic = 5;
    wall.m_nBlockType = 1;
    cEdBlock passedBy3 = wall;
    passedBy3.m_nBlockType = 2;
    passedBy3.m_nIgnoreFaction = 3;
    cEdBlock empty;
    empty.m_nBlockType = 0;
    CommonPalette.m_Block.assign({empty, wall});
    cStageField f(30, 20);
    struct sPlaced {
        int column, row;
        cEdBlock block;
        bool cond;
    };
    // Types and factions at the edges of what the table holds, and past them.
    cEdBlock odd = wall;
    odd.m_nBlockType = 20;
    cEdBlock negative = wall;
    negative.m_nBlockType = -3;
    cEdBlock passedBy13 = wall;
    passedBy13.m_nBlockType = 15;
    passedBy13.m_nIgnoreFaction = 13;
    cEdBlock passedBy14 = passedBy13;
    passedBy14.m_nIgnoreFaction = 14;
    const sPlaced placed[] = {{4, 14, wall, false},      {5, 14, passedBy3, false},  {6, 14, wall, true},
                              {7, 3, passedBy3, true},   {8, 14, odd, false},        {9, 14, negative, false},
                              {10, 14, passedBy13, false}, {11, 14, passedBy14, false}};
    for (const sPlaced& k : placed) {
        cEdBlock b = k.block;
        b.m_nX = static_cast<int16_t>(k.column);
        b.m_nY = static_cast<int16_t>(k.row);
        if (k.cond) {
            cEdCond c;
            c.m_nType = 1;
            c.m_nVar = 2;
            c.m_nOp = 0;
            c.m_nValue = 1;
            b.m_Cond.push_back(c);
        }
        g_PlayStage.m_Block.push_back(b);
    }
    g_StageSettings = g_PlayStage;
    cScenePlay& scene = f.m_Scene;
    scene.SetStage(0, 1);
    const int shift = scene.m_AxisX.m_nShift;
    auto agrees = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(BlockHits.size(), BlockMap.size());
        int differing = 0;
        for (size_t i = 0; i < BlockMap.size(); ++i)
            for (int faction = -1; faction <= 15; ++faction)
                differing += BlockHitAt(static_cast<long long>(i), faction) != BlockMap[i].GetHit(faction);
        EXPECT_EQ(differing, 0);
    };
    auto at = [&](int column, int row) { return static_cast<long long>(column + 10) + ((row + 10LL) << shift); };
    agrees("the set-up");
    EXPECT_EQ(BlockHitAt(at(4, 14), 0), 1);
    EXPECT_EQ(BlockHitAt(at(5, 14), 0), 2);
    EXPECT_EQ(BlockHitAt(at(5, 14), 3), 0);
    EXPECT_EQ(BlockHitAt(at(8, 14), 0), 20);
    EXPECT_EQ(BlockHitAt(at(9, 14), 0), -3);
    EXPECT_EQ(BlockHitAt(at(10, 14), 13), 0);
    EXPECT_EQ(BlockHitAt(at(10, 14), 0), 15);
    EXPECT_EQ(BlockHitAt(at(11, 14), 14), 0);
    // A cell with conditions is judged as they stand now.
    Progress.m_vCommonVal[2] = 0;
    EXPECT_EQ(BlockHitAt(at(6, 14), 0), 0);
    Progress.m_vCommonVal[2] = 1;
    EXPECT_EQ(BlockHitAt(at(6, 14), 0), 1);
    agrees("the conditions met");

    cEdShot put;
    const double x = (12 + 10) * 32.0, y = (14 + 10) * 32.0;
    scene.SummonBlock(x, y, put, passedBy3);
    EXPECT_EQ(BlockHitAt(at(12, 14), 0), 2);
    agrees("a block put");
    cEdShot erase;
    erase.m_nBlockMode = 1;
    scene.SummonBlock((4 + 10) * 32.0, y, erase, wall);
    EXPECT_EQ(BlockHitAt(at(4, 14), 0), 0);
    agrees("a block erased");
    // A refused placement puts the cell back as it was.
    cPlayer& p = Player[0];
    const int column = static_cast<int>(p.m_dX) >> 5, row = static_cast<int>(p.m_dY) >> 5;
    cEdShot fail;
    fail.m_bFailIfHero = 1;
    scene.SummonBlock(column * 32, row * 32, fail, wall);
    EXPECT_EQ(BlockHitAt(column + (static_cast<long long>(row) << shift), 0), 0);
    agrees("a refused block");
    scene.SummonBlock(column * 32, row * 32, put, wall);
    EXPECT_EQ(BlockHitAt(column + (static_cast<long long>(row) << shift), 0), 1);
    agrees("a block put where the player stands");
    // The set-up again reads the placements anew.
    scene.SetStage(1, 0);
    EXPECT_EQ(BlockHitAt(at(4, 14), 0), 1);
    EXPECT_EQ(BlockHitAt(at(12, 14), 0), 0);
    agrees("the set-up again");
}

TEST(PlayShotsTest, SummonedItems)
{
    cPaletteGuard guard;
    cEdItem gem;
    gem.m_nGraphic = 3;
    gem.m_nOffsetX = 4;
    CommonPalette.m_Item.assign({cEdItem(), gem});
    cStageField f(30, 20);
    g_PlayStage.m_nHitLevel = 2;
    cEdCommand cmd = ShotCommand(15, 0);
    cEdShot& s = *cmd.m_spShot;
    s.m_nFormation = 4;
    s.m_nSummonIndex = 1;
    s.m_bRange = 1;
    s.m_nRange = 5;
    Shooter(f, 8, 8, cmd);
    f.m_Scene.SetStage(0, 1);
    const size_t before = ItemList.size();
    ASSERT_TRUE(f.Frames(1));
    ASSERT_EQ(ItemList.size(), before + 1);
    const cItem& item = ItemList.back();
    EXPECT_EQ(item.m_nGraphic, 3);
    EXPECT_EQ(item.m_nExistSteps, 59);
    // Centred on the summoner, with the item's own offset.
    const cComChara& c = ShotChara(0);
    EXPECT_NEAR(item.m_dX - item.m_nDrawOffX - 4, c.m_rcScreen.nLeft + f.m_Scene.m_AxisX.m_dPos, 1.0);
}

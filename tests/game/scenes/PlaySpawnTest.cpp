// Computer characters and items placed by the stage set-up, the activity
// of characters and groups, the time limit and the play clock, run through
// the real play frame.
#include "StageFieldFixture.h"

#include "common/TimeBase.h"
#include "data/EdFlow.h"
#include "data/EdMove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

cComChara& Chara(size_t i)
{
    auto it = CharaList.begin();
    std::advance(it, static_cast<long>(i));
    return *it;
}

// A flow that always runs a straight move of `speed` tenths of a pixel
// per frame to the left.
cEdFlow MoveLeft(int speed)
{
    cEdCommand c;
    c.m_nKind = 2;
    c.m_nTime = 999;
    NewShared(c.m_spMove);
    c.m_spMove->m_nDir = 2;
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    cEdFlow f;
    f.m_nTiming = 0;
    f.m_Command.push_back(c);
    return f;
}

} // namespace

// A walker placed at cell (5, 2) with the default enemy box (16 x 24 on the
// cell's bottom) falls under the stage's gravity up to the speed limit,
// whatever the number of sub-steps.
TEST(PlaySpawnTest, APlacedWalkerStartsOnItsCellAndFalls)
{
    struct Case {
        int level;
        double y, speed; // speed per sub-step: the stage's limit
    } cases[] = {{1, 470.0, 6.0}, {2, 474.0, 4.0}, {10, 472.4, 0.8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "hit level " << k.level);
        cStageField f(20, 15);
        f.AddBlock(2, 14, 1);
        f.AddChara(5, 2);
        g_PlayStage.m_nHitLevel = k.level;
        g_PlayStage.m_dGravity = 0.4;
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), 1u);
        cComChara& c = Chara(0);
        EXPECT_EQ(c.m_dX, 488.5);
        EXPECT_EQ(c.m_dY, 392.0);
        EXPECT_EQ(c.m_nWidth, 16);
        EXPECT_EQ(c.m_nHeight, 24);
        ASSERT_TRUE(f.Frames(20));
        EXPECT_NEAR(c.m_dY, k.y, 1e-9);
        EXPECT_NEAR(c.m_dSpeedY, k.speed, 1e-9);
    }
}

TEST(PlaySpawnTest, CopyCountsAndTheirOffsets)
{
    struct Case {
        int clones, faceRight, mirrorX;
        std::vector<double> xs;
    } cases[] = {
        {0, 0, 0, {488.5 + 4}},
        {3, 0, 0, {488.5 + 4, 488.5 + 4 + 10, 488.5 + 4 + 20, 488.5 + 4 + 30}},
        {-1, 0, 0, {}},
        {1, 1, 1, {488.5 - 4, 488.5 - 4 - 10}}, // facing right, mirrored
        {1, 1, 0, {488.5 + 4, 488.5 + 4 + 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "clones " << k.clones << " right " << k.faceRight);
        cStageField f(20, 15);
        cEdChara& c = f.AddChara(5, 2);
        c.m_nClones = static_cast<int8_t>(k.clones);
        c.m_nOffsetX = 4;
        c.m_nOffsetXClone = 10;
        c.m_bFaceRight = static_cast<int8_t>(k.faceRight);
        c.m_bMirrorX = static_cast<int8_t>(k.mirrorX);
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), k.xs.size());
        for (size_t i = 0; i < k.xs.size(); ++i) {
            EXPECT_EQ(Chara(i).m_dX, k.xs[i]);
            EXPECT_EQ(Chara(i).m_nId, static_cast<int>(i) + 1); // player 1 took 0
            EXPECT_EQ(Chara(i).m_nClone, static_cast<int>(i));
        }
        EXPECT_EQ(f.m_Scene.m_nNextCharaId, static_cast<int>(k.xs.size()) + 1);
    }
}

// A copy pushed out of the field is dropped and takes no identifier; the
// next placement gets the identifier it would have had.
TEST(PlaySpawnTest, ACopyOutsideTheFieldTakesNoIdentifier)
{
    cStageField f(20, 15);
    cEdChara& c = f.AddChara(0, 2);
    c.m_nClones = 1;
    c.m_nOffsetXClone = -400; // the second copy lies left of the field
    f.AddChara(6, 2);
    f.m_Scene.SetStage(0, 1);
    ASSERT_EQ(CharaList.size(), 2u);
    EXPECT_EQ(Chara(0).m_nId, 1);
    EXPECT_EQ(Chara(1).m_nId, 2);
    EXPECT_EQ(Chara(1).m_dX, (6 + 10) * 32 + 8.5);
}

// A computer character whose cell holds an item carries it; the item is
// not placed on its own. Other items are placed with their offsets.
TEST(PlaySpawnTest, ACarriedItemIsNotPlacedAgain)
{
    cStageField f(20, 15);
    cEdItem& carried = f.AddItem(5, 2);
    carried.m_nGraphic = 7;
    cEdItem& free = f.AddItem(8, 3);
    free.m_nOffsetX = 3;
    cEdChara& c = f.AddChara(5, 2);
    c.m_bCarryItem = 1;
    c.m_nPlaceValue = 0; // the stage's first item
    f.m_Scene.SetStage(0, 1);
    ASSERT_EQ(CharaList.size(), 1u);
    EXPECT_EQ(Chara(0).m_Item.Get().m_nGraphic, 7);
    EXPECT_EQ(Chara(0).m_Item.Get().m_bCarried, 1);
    EXPECT_EQ(Chara(0).m_Item.Get().m_bPresent, 1);
    EXPECT_EQ(Chara(0).m_Item.Get().m_nId, 0);
    ASSERT_EQ(ItemList.size(), 1u);
    const cItem& item = ItemList.front();
    EXPECT_EQ(item.m_nId, 1); // the carried item took 0
    EXPECT_EQ(item.m_nWidth, 28);
    EXPECT_EQ(item.m_dX, (8 + 10) * 32 + 2 + 0.5 + 3);
    EXPECT_EQ(item.m_dY, (3 + 10) * 32 + 2);
}

// Of two characters of group 5, one in view and one 40 cells away, the far
// one acts whenever the near one is in range, and only then.
TEST(PlaySpawnTest, AGroupActsTogetherWhateverTheListOrder)
{
    for (int farFirst = 0; farFirst < 2; ++farFirst) {
        SCOPED_TRACE(testing::Message() << "far one first " << farFirst);
        cStageField f(60, 15);
        auto add = [&f](int column, bool far) {
            cEdChara& c = f.AddChara(column, 5);
            c.m_nFlying = 1;
            c.m_bHasGroup = 1;
            c.m_nActGroup = 5;
            if (far)
                c.m_Flow.push_back(MoveLeft(10));
        };
        if (farFirst) {
            add(45, true);
            add(5, false);
        } else {
            add(5, false);
            add(45, true);
        }
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), 2u);
        cComChara& far = Chara(farFirst ? 0 : 1);
        cComChara& near = Chara(farFirst ? 1 : 0);
        const double x0 = far.m_dX;
        ASSERT_TRUE(f.Frames(3));
        EXPECT_NEAR(far.m_dX, x0 - 3.0, 1e-9);
        EXPECT_EQ(far.m_bInRange, 0);
        EXPECT_EQ(far.m_bActive, 1);
        // The near one leaves the view: the group is idle.
        near.m_dY = 2000.0;
        near.ClampY(2);
        ASSERT_TRUE(f.Frames(3));
        EXPECT_NEAR(far.m_dX, x0 - 3.0, 1e-9);
        EXPECT_EQ(far.m_bActive, 0);
    }
}

// The action range by axis, and the judge that holds for good once it held.
TEST(PlaySpawnTest, RangeAxesAndTheLastingJudge)
{
    struct Case {
        int range, judge;
        bool activeAbove, activeAfterLeaving;
    } cases[] = {
        {0, 0, false, false}, // "画面内"
        {1, 0, true, false},  // "X座標のみ画面内": above the view but inside it across
        {2, 0, false, false},
        {3, 0, true, true},
        {0, 1, false, true},  // once in range, for good
        {0, 2, false, false}, // judged as judge 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "range " << k.range << " judge " << k.judge);
        cStageField f(20, 40, 2, 38);
        f.AddBlock(2, 39, 1);
        cEdChara& def = f.AddChara(5, 0); // the view shows rows 25..39
        def.m_nFlying = 1;
        def.m_nActRange = static_cast<int8_t>(k.range);
        def.m_nActJudge = static_cast<int8_t>(k.judge);
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), 1u);
        cComChara& c = Chara(0);
        f.m_Scene.UpdateActivity();
        EXPECT_EQ(c.m_bActive == 1, k.activeAbove);
        // Brought into view, then put far away across (a character moved
        // from outside its own step is woken, as a resting one must be).
        c.m_dY = 35 * 32;
        c.ClampY(2);
        f.m_Scene.WakeChara(c);
        f.m_Scene.UpdateActivity();
        EXPECT_EQ(c.m_bActive, 1);
        c.m_dX = 30 * 32;
        c.m_dY = 12 * 32;
        c.ClampX(2);
        c.ClampY(2);
        f.m_Scene.WakeChara(c);
        f.m_Scene.UpdateActivity();
        EXPECT_EQ(c.m_bActive == 1, k.activeAfterLeaving);
    }
}

// A walker that left its range in mid-air keeps acting until it lands; a
// flier stops at once.
TEST(PlaySpawnTest, AWalkerInTheAirKeepsActing)
{
    for (int flying = 0; flying < 2; ++flying) {
        SCOPED_TRACE(testing::Message() << "flying " << flying);
        cStageField f(20, 15);
        cEdChara& def = f.AddChara(5, 2);
        def.m_nFlying = static_cast<int8_t>(flying);
        f.m_Scene.SetStage(0, 1);
        cComChara& c = Chara(0);
        EXPECT_EQ(c.m_bActive, 1);
        c.m_dX = 1500.0; // out of view, still airborne
        c.ClampX(2);
        f.m_Scene.UpdateActivity();
        EXPECT_EQ(c.m_bActive, flying ? 0 : 1);
        c.m_bAirborne = 0;
        f.m_Scene.UpdateActivity();
        EXPECT_EQ(c.m_bActive, 0);
    }
}

// With 3 s left the time reads 2, 1 and 0 after 60, 120 and 180 play
// frames; at 0 player 1 dies with sound 8.
TEST(PlaySpawnTest, TheTimeLimitRunsOutAndKillsPlayer1)
{
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    g_PlayStage.m_bTimeLimit = 1;
    g_PlayStage.m_nTimeLimit = 3;
    f.m_Scene.SetStage(0, 1);
    for (int left : {2, 1}) {
        ASSERT_TRUE(f.Frames(59));
        EXPECT_EQ(f.m_Scene.m_nTimeLeft, left + 1);
        ASSERT_TRUE(f.Frames(1));
        EXPECT_EQ(f.m_Scene.m_nTimeLeft, left);
    }
    ASSERT_TRUE(f.Frames(59));
    EXPECT_EQ(Player[0].m_bDead, 0);
    f.m_vSounds.clear();
    EXPECT_FALSE(f.m_Scene.PlayFrame());
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 0);
    EXPECT_EQ(Player[0].m_bDead, 1);
    EXPECT_EQ(f.m_vSounds, std::vector<int>{8});
}

TEST(PlaySpawnTest, CountdownBoundsAndTheStoppedClock)
{
    cStageField f(20, 15);
    f.m_Scene.SetStage(0, 1);
    cScenePlay& s = f.m_Scene;
    s.m_bTimeStop = 0;
    s.m_nTimeLeft = 999;
    FrameTick(0, 60);
    for (int i = 0; i < 59; ++i)
        EXPECT_EQ(s.CountDownTime(5), 0);
    EXPECT_EQ(s.CountDownTime(5), 0);
    EXPECT_EQ(s.m_nTimeLeft, 999);
    s.m_nTimeLeft = 0;
    for (int round = 0; round < 2; ++round) { // stays at 0, ends again
        for (int i = 0; i < 59; ++i)
            EXPECT_EQ(s.CountDownTime(-1), 0);
        EXPECT_EQ(s.CountDownTime(-1), 1);
        EXPECT_EQ(s.m_nTimeLeft, 0);
    }
    s.m_bTimeStop = 1;
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(s.CountDownTime(-1), 0);
}

TEST(PlaySpawnTest, ThePlayClockStopsAt599999)
{
    cStageField f(20, 15);
    f.m_Scene.SetStage(0, 1);
    cScenePlay& s = f.m_Scene;
    s.UpdatePlayClock();
    s.UpdatePlayClock();
    EXPECT_EQ(s.m_nPlayFrames, 2);
    EXPECT_EQ(s.m_nPlayClock, 3); // 200 / 60
    s.m_nPlayFrames = 359998;
    s.m_nPlayClock = 599996;
    s.UpdatePlayClock();
    EXPECT_EQ(s.m_nPlayClock, 599998);
    s.UpdatePlayClock();
    EXPECT_EQ(s.m_nPlayClock, 599999);
    s.UpdatePlayClock();
    EXPECT_EQ(s.m_nPlayFrames, 360000);
    EXPECT_EQ(s.m_nPlayClock, 599999);
}

// The placements of a stage keep one copy of equal flow lists: each reads
// the list its characters share from its set-up on, and a set-up again
// finds them so. A list with a jump stays each character's own, even where
// the placements share it as the game's load leaves them: the jump's
// set-up writes its rise time into the character's copy alone.
TEST(PlaySpawnTest, PlacementsAndTheirCharactersHoldEqualFlowsOnce)
{
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    for (int x : {3, 6, 9, 12})
        f.AddChara(x, 2);
    cVector<cEdChara>& placed = g_PlayStage.m_Chara;
    const size_t first = placed.size() - 4;
    placed[first].m_Flow = {MoveLeft(5)};
    placed[first + 1].m_Flow = {MoveLeft(5)};
    cEdFlow jump;
    cEdCommand up;
    up.m_nKind = 10;
    up.m_nTime = 1;
    up.m_Param = {0, 0, 4, 0, 1};
    jump.m_Command.push_back(up);
    placed[first + 2].m_Flow = {jump};
    placed[first + 3].m_Flow.ShareFrom(placed[first + 2].m_Flow);

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "the first set-up" : "the set-up again");
        f.m_Scene.SetStage(attempt, attempt == 0 ? 1 : 0);
        ASSERT_EQ(CharaList.size(), 4u);
        EXPECT_TRUE(placed[first].m_Flow.SharesWith(placed[first + 1].m_Flow));
        EXPECT_TRUE(placed[first].m_Flow.SharesWith(Chara(0).m_SharedFlows));
        EXPECT_TRUE(Chara(1).m_SharedFlows.SharesWith(Chara(0).m_SharedFlows));
        for (size_t i : {size_t{2}, size_t{3}}) {
            cComChara& c = Chara(i);
            EXPECT_FALSE(c.m_SharedFlows.HasVector());
            EXPECT_FALSE(c.m_Data.m_Flow.Shared());
            EXPECT_EQ(c.m_Data.m_Flow[0].m_Command[0].m_nTime, c.JumpTime(4));
        }
        EXPECT_EQ(placed[first + 2].m_Flow.Get()[0].m_Command[0].m_nTime, 1);
        EXPECT_TRUE(placed[first + 3].m_Flow.SharesWith(placed[first + 2].m_Flow));
        ASSERT_TRUE(f.Frames(3));
        EXPECT_LT(Chara(0).m_dX, Chara(0).m_dStartX);
    }
}

namespace {

// Everything of a scene's characters, items and character lists that play
// reads after a set-up, one line per object or list. Positions of block
// cells are given as indexes into the block map.
std::vector<std::string> SetUpState(const cScenePlay& scene)
{
    std::vector<std::string> out;
    auto cell = [](const cBlockCell* c) {
        return c ? static_cast<long long>(c - &BlockMap[0]) : -1LL;
    };
    auto obj = [](std::ostringstream& s, const cObj& o) {
        s << " id " << o.m_nId << " clone " << o.m_nClone << " side " << o.m_nSide << " faction " << o.m_nFaction
          << " pos " << o.m_dX << "," << o.m_dY << "," << o.m_dRight << "," << o.m_dBottom << " speed "
          << o.m_dSpeedX << "," << o.m_dSpeedY << " inertia " << o.m_dInertiaX << "," << o.m_dInertiaY << ","
          << o.m_dInertiaDecel << " exist " << o.m_nExistSteps << " dir " << o.m_nDir << " graphic "
          << o.m_nGraphic << " draw " << o.m_nDrawOffX << "," << o.m_nDrawOffY << "," << o.m_nDrawW << ","
          << o.m_nDrawH << " box " << o.m_nWidth << "x" << o.m_nHeight << " cells " << o.m_nCellL << ","
          << o.m_nCellT << "," << o.m_nCellR << "," << o.m_nCellB << " screen " << o.m_rcScreen.nLeft << ","
          << o.m_rcScreen.nTop << " flags " << o.m_bFlying << o.m_bPresent << o.m_bOnScreen << o.m_bScrollSync
          << o.m_bDecayX << o.m_bDecayY << int{o.m_cBlockMode} << int{o.m_bCondMet} << " anime "
          << o.m_Anime.GetSequence() << "," << o.m_Anime.GetFrame() << "," << o.m_Anime.GetTick();
    };
    for (const cComChara& c : CharaList) {
        std::ostringstream s;
        s << "chara";
        obj(s, c);
        s << " target " << (c.m_lpTarget == &Player[0]) << " targeted " << c.m_vTargetedBy.size() << " aimed "
          << c.m_vAimedShots.size() << " data " << int{c.m_Data.m_nAnimeSet} << "," << int{c.m_Data.m_nGiant} << "," << c.m_Data.m_nX << ","
          << c.m_Data.m_nY << "," << c.m_Data.m_nHP << "," << int{c.m_Data.m_nClones} << "," << int{c.m_Data.m_bBlock}
          << "," << c.m_Data.m_Flow.size() << " shared " << c.m_SharedFlows.HasVector()
          << c.m_SharedFlows.size() << " flows " << c.FlowsBuilt() << "," << int{c.m_nFlowsToBuild} << ","
          << c.m_vFlowRecords.size() << "," << c.m_nFlowSerial;
        for (const cFlowRun& r : c.m_vFlowRecords)
            s << " [" << r.m_nIndex << r.m_bRunning << r.m_bPaused << r.m_bKilled << r.m_nCurrent << ","
              << r.m_nFrames << r.m_bStartedNow << "]";
        s << " groups";
        for (size_t g = 0; g < cFlowGroupSet::size(); ++g)
            s << c.m_vGroupBusy[g] << c.m_vGroupReleased[g] << c.m_vGroupStarted[g];
        s << " vars";
        for (int32_t v : c.m_vVar)
            s << " " << v;
        s << " start " << c.m_dStartX << "," << c.m_dStartY << " impact " << c.m_dImpactX << "," << c.m_dImpactY
          << "," << c.m_dLastImpactY << " cells " << cell(c.m_lpGroundCell) << "," << cell(c.m_lpLandCell) << ","
          << cell(c.m_lpPrevLandCell) << " saved " << c.m_rcSaved.dLeft << "," << c.m_rcSaved.dTop << ","
          << c.m_rcSaved.dRight << "," << c.m_rcSaved.dBottom << " gauges " << c.m_HpGauge.m_nFrames << ","
          << c.m_HpGauge.m_nFill << "," << c.m_SpGauge.m_nFrames << " guards " << c.m_lGuard.size() << " anims "
          << c.m_lRunAnime.size() << " effect " << c.m_Effect.m_nEntry << "," << c.m_Effect.m_nSteps << " hits "
          << c.m_HitChara.rc.dLeft << "," << c.m_HitChara.rc.dTop << "," << c.m_HitChara.nWidth << ","
          << c.m_HitChara.nHeight << "," << c.m_HitShot.rc.dLeft << "," << c.m_HitShot.rc.dTop << ","
          << c.m_HitShot.nWidth << "," << c.m_HitShot.nHeight << " hp " << c.m_nHp << "," << c.m_nSp
          << " ints " << c.m_nLastBlockSide << c.m_nNoGroundSteps << c.m_nFlightChange << c.m_nRideId
          << c.m_nInvincible << c.m_nDeathFrames << "," << c.m_nSightPx << " lrud " << int{c.LRUD[0]}
          << int{c.LRUD[1]} << int{c.LRUD[2]} << int{c.LRUD[3]} << " bits " << int{c.m_bGroupRelease}
          << int{c.m_bFlowDelete} << int{c.m_bMovedThisStep} << int{c.m_bImpact} << int{c.m_bNoGravity}
          << int{c.m_bAirborne} << int{c.m_bRiseEnded} << int{c.m_bJumping} << int{c.m_bCeiling}
          << int{c.m_bDead} << int{c.m_bSideContact} << int{c.m_bOnBlockChara} << int{c.m_bEndRequest}
          << " links " << c.m_Links.nSerial << "," << c.m_Links.nFaction << "," << c.m_Links.nRestBucket << ","
          << c.m_Links.nRestFrame << "," << c.m_Links.nAwakeSlot << " range " << int{c.m_bInRange}
          << int{c.m_bActive} << int{c.m_bFreeX} << int{c.m_bFreeY} << int{c.m_bEverActive}
          << int{c.m_nIconCount} << " item " << c.m_Item.Has();
        out.push_back(s.str());
    }
    // Only now: asking for a carried item sets it up.
    for (cComChara& c : CharaList) {
        std::ostringstream s;
        s << "carried";
        obj(s, c.m_Item.Get());
        out.push_back(s.str());
    }
    for (const cItem& item : ItemList) {
        std::ostringstream s;
        s << "item";
        obj(s, item);
        out.push_back(s.str());
    }
    auto ids = [](const char* name, const auto& list, auto of) {
        std::ostringstream s;
        s << name;
        for (const auto& e : list)
            s << " " << of(e)->m_nId;
        return s.str();
    };
    const auto self = [](const auto* c) { return c; };
    for (const cList<cChara*>& f : scene.m_vFactionChara) {
        out.push_back(ids("faction", f, self));
        for (auto it = f.begin(); it != f.end(); ++it)
            if ((*it)->m_Links.itFaction != it)
                out.push_back("a faction entry not its character's");
    }
    out.push_back(ids("blocks", scene.m_vBlockCharas, self));
    const auto chara = [](const cScenePlay::sActiveChara& a) { return a.lpChara; };
    out.push_back(ids("awake", scene.m_vAwake, chara));
    out.push_back(ids("woken", scene.m_vWoken, chara));
    out.push_back(ids("active", scene.m_vActiveCharas, chara));
    std::ostringstream s;
    s << "counts resting " << scene.m_bResting << "," << scene.m_Resting.Size() << " tracked " << scene.m_nTracked
      << " placed " << scene.m_nPlacedCharas << "," << scene.m_nPlacedItems << " next " << scene.m_nNextCharaId
      << "," << scene.m_nNextItemId << "," << scene.m_nNextSerial << " player targeted by "
      << Player[0].m_vTargetedBy.size() << " player at " << Player[0].m_dX << "," << Player[0].m_dY;
    out.push_back(s.str());
    return out;
}

// A flow run when the stage starts, of one parallel command.
cEdFlow OnStageStart(cEdCommand c)
{
    c.m_bParallel = 1;
    cEdFlow f;
    f.m_nTiming = 18;
    f.m_Command.push_back(c);
    return f;
}

// A 60 x 15 stage with a floor, copies, a copy outside the field, carried
// and free items, a block character, characters far enough to rest, and
// either stage-start flows that make one vanish and take another's last
// hit point, or (without such flows) one placed without hit points. With
// `play` frames of play and player 1's death first, it is set up again.
std::vector<std::string> RestartedState(int play, bool startFlows = true)
{
    cStageField f(60, 15);
    for (int x = 0; x < 60; ++x)
        f.AddBlock(x, 14, 1);
    g_PlayStage.m_dGravity = 0.4;
    f.AddItem(7, 13).m_nGraphic = 7;
    f.AddItem(9, 12);
    f.AddItem(50, 13).m_nGraphic = 9;
    cEdChara& copies = f.AddChara(5, 13);
    copies.m_nClones = 3;
    copies.m_nOffsetXClone = 12;
    copies.m_Flow.push_back(MoveLeft(10));
    cEdChara& outside = f.AddChara(1, 10);
    outside.m_nClones = 2;
    outside.m_nOffsetXClone = -400; // the copies after the first lie left of the field
    outside.m_nFlying = 1;
    cEdChara& carrier = f.AddChara(7, 13);
    carrier.m_bCarryItem = 1;
    carrier.m_nPlaceValue = 0;
    carrier.m_nFaction = 2;
    cEdChara& block = f.AddChara(11, 12);
    block.m_bBlock = 1;
    block.m_nFlying = 1;
    block.m_Flow.push_back(MoveLeft(5));
    cEdCommand vanish; // "ステータスの操作2": itself, vanish
    vanish.m_nKind = 23;
    vanish.m_Param = {0, 0, 1};
    cEdCommand hp; // "ステータスの操作": its HP less 10
    hp.m_nKind = 22;
    hp.m_Param.assign(18, 0);
    hp.m_Param[4] = 1;
    hp.m_Param[5] = 2;
    hp.m_Param[7] = 10;
    if (startFlows) {
        f.AddChara(13, 13).m_Flow.push_back(OnStageStart(vanish));
        f.AddChara(15, 13).m_Flow.push_back(OnStageStart(hp));
    } else {
        f.AddChara(15, 13).m_nHP = 0;
    }
    for (int x : {40, 45, 52}) {
        cEdChara& far = f.AddChara(x, 13);
        far.m_nFaction = static_cast<int8_t>(x % 3 + 1);
        far.m_bCarryItem = x == 52 ? 1 : 0;
        far.m_nPlaceValue = 2;
        far.m_Flow.push_back(MoveLeft(10));
    }
    g_StageSettings = g_PlayStage;
    f.m_Scene.SetStage(0, 1);
    if (play > 0) {
        g_vInput[0].m_wDir = kDirRight;
        EXPECT_TRUE(f.Frames(play));
        Player[0].m_nHp = 0;
        f.m_Scene.SetStage(1, 0);
    }
    // Player 1 alone is listed with player 1: the computer characters were
    // set up from their placements.
    EXPECT_EQ(Player[0].m_vTargetedBy.size(), 1u);
    return SetUpState(f.m_Scene);
}

} // namespace

// A set-up again after play leaves every character, item and character
// list as the first set-up of the same stage in a fresh scene does.
TEST(PlaySpawnTest, ASetUpAgainAfterPlayIsTheFirstSetUp)
{
    const std::vector<std::string> fresh = RestartedState(0);
    // Copies, the carrier, the block character, three far ones; the one
    // that vanished, the one out of hit points and the dropped copies are
    // not there.
    ASSERT_EQ(std::count_if(fresh.begin(), fresh.end(), [](const std::string& l) { return l.rfind("chara", 0) == 0; }),
              10);
    for (int play : {1, 40}) {
        SCOPED_TRACE(testing::Message() << play << " frames of play first");
        EXPECT_EQ(RestartedState(play), fresh);
    }
    // Without a flow for the stage's start, the one without hit points
    // dies in the set-up all the same.
    const std::vector<std::string> noFlows = RestartedState(0, false);
    EXPECT_EQ(std::count_if(noFlows.begin(), noFlows.end(),
                            [](const std::string& l) { return l.rfind("chara", 0) == 0; }),
              10);
    EXPECT_EQ(RestartedState(40, false), noFlows);
}

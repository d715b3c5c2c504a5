// Computer characters and items placed by the stage set-up, the activity
// of characters and groups, the time limit and the play clock, run through
// the real play frame.
#include "StageFieldFixture.h"

#include "common/TimeBase.h"
#include "data/EdFlow.h"
#include "data/EdMove.h"

#include <gtest/gtest.h>

#include <iterator>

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

/*
 * Checks a character's own arithmetic and state: snapping to cells, gravity, jumps, set-up from a
 * definition, animations, scaling, impacts, variables and flow groups. Most cases build a play
 * field first, because its size, hit level and gravity set the global stage values that the
 * character's methods read. The hit level splits a frame into that many sub-steps, and
 * accelerations are divided by its square, so expected values differ by level. Cases that replace
 * the animation sets save the global table and put it back at the end, since later cases share it.
 */
#include "PlayFieldFixture.h"

#include "data/EdDatabase.h"
#include "game/objects/CommandRun.h"
#include "platform/system/ThreadQueue.h"

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

TEST(CharaTest, LandingAndCeilingSnapToTheCellRows)
{
    cPlayField f;
    cComChara c;
    // Row 11 starts at 352, so landing moves the bottom from 355 to 351, the last pixel of row 10,
    // and y follows as 351 - 23 = 328.
    cPlayField::Place(c, 500, 332); // bottom 355
    c.m_dSpeedY = c.m_dInertiaY = 3;
    c.m_bAirborne = c.m_bJumping = c.m_bRiseEnded = c.m_bImpact = c.m_bCeiling = 1;
    c.m_nNoGroundSteps = 7;
    c.Land();
    EXPECT_DOUBLE_EQ(c.m_dBottom, 351);
    EXPECT_DOUBLE_EQ(c.m_dY, 328);
    EXPECT_EQ(c.m_dSpeedY, 0);
    EXPECT_EQ(c.m_dInertiaY, 0);
    EXPECT_EQ(c.LRUD[3], 1);
    EXPECT_EQ(c.m_bAirborne + c.m_bJumping + c.m_bRiseEnded + c.m_bImpact + c.m_bCeiling + c.m_nNoGroundSteps, 0);

    // The top at 330 is inside row 10 (320 to 351), so the ceiling moves it down to 352, the first
    // pixel of row 11.
    cPlayField::Place(c, 500, 330);
    c.m_dSpeedY = -2;
    c.HitCeiling();
    EXPECT_DOUBLE_EQ(c.m_dY, 352);
    EXPECT_DOUBLE_EQ(c.m_dBottom, 375);
    EXPECT_EQ(c.m_dSpeedY, 0);
    EXPECT_EQ(c.LRUD[2], 1);
    // Landing cleared these three flags above, so the sum of 3 shows that the ceiling set each of
    // them.
    EXPECT_EQ(c.m_bRiseEnded + c.m_bJumping + c.m_bCeiling, 3);
}

TEST(CharaTest, CellPlacementAndFallingPerHitLevel)
{
    struct sCase { int level; double y, vy; };
    // At level 1 the speed grows by 0.4 a step and stops at 6 after 15 steps: 48 + 5 * 6 = 78
    // pixels from 392 gives 470. Level 2 adds 0.4 / 4 = 0.1 in each of 40 steps and does not reach
    // the limit: 0.1 * 820 = 82, so 474. Level 10 adds 0.004 in 200 steps: 80.4, so 472.4.
    const sCase cases[] = {{1, 470.0, 6.0}, {2, 474.0, 4.0}, {10, 472.4, 0.8}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.level);
        cPlayField f(20, 15, k.level, 0.4);
        cComChara c;
        cPlayField::Place(c, 0, 0);
        // Cell 5, 2 comes out at map column 15, row 12. The character is 16 wide and centred
        // across the column, 488.5 + 7.5 = 496, with its bottom on the row's last pixel, 415.
        c.SetCellPos(5, 2);
        EXPECT_DOUBLE_EQ(c.m_dX, 488.5);
        EXPECT_DOUBLE_EQ(c.m_dY, 392);
        EXPECT_DOUBLE_EQ(c.m_dBottom, 415);
        for (int frame = 0; frame < 20; ++frame)
            for (int step = 0; step < g_PlayStage.m_nSubSteps; ++step) {
                c.ApplyGravity();
                c.StepY(2);
                f.m_Scene.CheckBlockY(c);
            }
        EXPECT_NEAR(c.m_dY, k.y, 1e-9);
        EXPECT_NEAR(c.m_dSpeedY, k.vy, 1e-9);
    }
}

TEST(CharaTest, GravityIsSkippedWhileHeldUp)
{
    cPlayField f(20, 15, 1, 0.4);
    cComChara c;
    struct sCase { const char* name; int flying, onBlock, noGravity; double impactY; double want; };
    // Only an upward impact holds gravity off; a downward one leaves the full 0.4.
    const sCase cases[] = {
        {"walking", 0, 0, 0, 0, 0.4},        {"flying", 1, 0, 0, 0, 0},
        {"on a block character", 0, 1, 0, 0, 0}, {"suspended", 0, 0, 1, 0, 0},
        {"thrown upward", 0, 0, 0, -1, 0},   {"thrown downward", 0, 0, 0, 1, 0.4},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The same character serves all cases, so the speed and every field that decides about
        // gravity are set anew each time.
        c.m_dSpeedY = 0;
        c.m_bFlying = k.flying;
        c.m_bOnBlockChara = k.onBlock;
        c.m_bNoGravity = k.noGravity;
        c.m_dImpactY = k.impactY;
        c.ApplyGravity();
        EXPECT_DOUBLE_EQ(c.m_dSpeedY, k.want);
    }
}

TEST(CharaTest, JumpArithmetic)
{
    struct sCase { int level; int8_t hbl; int control; double speed; int apex, time; };
    // The speed is -(g / 2 + sqrt(g * g / 4 + 2 * g * h)) with 16 pixels per half-block: for 2
    // half-blocks and g 0.4 that is 0.2 + sqrt(0.04 + 25.6) = 5.263596. Control 0 takes 0.98 of
    // it. The apex count is the whole part of speed / g plus the level: 13 + 1 = 14, and at level
    // 10, where g is 0.004, 126 + 10 = 136. The time is in tenths of a second, six frames each,
    // rounded up: 14 / 6 gives 3 and 19 / 6 gives 4.
    const sCase cases[] = {
        {1, 2, 1, -5.263596, 14, 3},  {1, 2, 0, -5.158324, 13, 3},  {10, 2, 1, -0.507968, 136, 3},
        {1, 4, 1, -7.358212, 19, 4},  {1, 4, 0, -7.211048, 19, 4},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level << ", " << int(k.hbl) << " hbl, control "
                                        << k.control);
        cPlayField f(20, 15, k.level, 0.4);
        cComChara c;
        c.m_Data.m_nControl = static_cast<int8_t>(k.control);
        double v = c.JumpSpeedHbl(k.hbl);
        EXPECT_NEAR(v, k.speed, 5e-7);
        EXPECT_EQ(c.FramesToApex(v), k.apex);
        EXPECT_EQ(c.JumpTime(k.hbl), k.time);
    }
}

TEST(CharaTest, JumpArithmeticStaysFiniteOnBadValues)
{
    cPlayField f(20, 15, 1, 0.4);
    cComChara c;
    c.m_Data.m_nControl = 1;
    // A spring of -3 half-blocks has no real root: only -g / 2 remains.
    EXPECT_DOUBLE_EQ(c.JumpSpeedHbl(-3), -0.2);
    // Without gravity there is no apex to divide out. The count falls back to the hit level alone,
    // 3 sub-steps, which is one frame and rounds up to a time of 1.
    g_PlayStage.m_dGravity = 0;
    g_PlayStage.SetHitLevel(3);
    EXPECT_EQ(c.FramesToApex(-5), 3);
    EXPECT_EQ(c.JumpTime(2), 1);
}

TEST(CharaTest, SetUpFromADefinitionListsItWithItsTarget)
{
    cPlayField f(20, 15, 2, 0.4);
    cEdChara def;
    def.m_nHP = 40;
    def.m_nSP = 7;
    def.m_nSightRange = 3;
    def.m_nStopEase = 50;
    def.m_bScrollSync = 1;
    def.m_nAnimeSet = 0;
    {
        cComChara temp;
        temp.InitFromData(&def, 100, 200, 2);
        EXPECT_EQ(temp.m_lpTarget, &Player[0]);
        // A second set-up of the same character must not add a second entry to its target's list,
        // or one would remain when the character goes.
        temp.InitFromData(&def, 100, 200, 2); // listed once
        ASSERT_EQ(Player[0].m_vTargetedBy.size(), 1u);
        EXPECT_EQ(Player[0].m_vTargetedBy[0], &temp);
        EXPECT_EQ(temp.m_nHp, 40);
        EXPECT_EQ(temp.m_nSp, 7);
        // The sight range is in half-blocks: 3 * 16 = 48.
        EXPECT_EQ(temp.m_nSightPx, 48);
        // An ease of 50 is taken as 0.5 and divided by the square of hit level 2.
        EXPECT_DOUBLE_EQ(temp.m_dInertiaDecel, 0.5 / 4);
        EXPECT_EQ(temp.m_bScrollSync, 1);
        EXPECT_EQ(temp.m_nClone, 2);
        EXPECT_EQ(temp.m_dStartX, 100);
        EXPECT_EQ(std::vector<int32_t>(temp.m_vVar.begin(), temp.m_vVar.end()), std::vector<int32_t>(9, 0));
        EXPECT_EQ(temp.m_vGroupBusy.size(), 27u);
        EXPECT_EQ(temp.m_bAirborne, 1);
        // -1 means that no side has touched a block yet, since 0 and 1 stand for left and right.
        EXPECT_EQ(temp.m_nLastBlockSide, -1);
        // The copy keeps the target pointer but does not enter itself in the target's list, which
        // holds addresses. Clearing CharaList below therefore has no entry to take out.
        CharaList.push_back(temp); // the copy is not listed
    }
    // The temporary took itself off the list: nothing dangles there.
    EXPECT_TRUE(Player[0].m_vTargetedBy.empty());
    EXPECT_EQ(CharaList.back().m_lpTarget, &Player[0]);
    CharaList.clear();
    EXPECT_TRUE(Player[0].m_vTargetedBy.empty());
}

// A pattern time past the dialog's range is held to int as frames: the
// largest shows for good, a negative one (of either size) for one tick.
TEST(CharaTest, AnimeSetTimesAreHeldToInt)
{
    cPlayField f;
    cVector<cEdAnimeSet> saved = Database.m_AnimeSet;
    struct Case {
        int32_t tenths;
        int ticks, cell;
    } cases[] = {{INT_MAX, 100, 5}, {9999, 100, 5}, {-1, 1, 6}, {INT_MIN, 1, 6}};
    // A time in tenths is worth six ticks each, so INT_MAX would overflow int when multiplied.
    // 9999 tenths are 59994 ticks, far more than the 100 run here.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tenths);
        cEdAnimeSet set;
        set.m_Anime.resize(2);
        set.m_Anime[1].m_Pattern.resize(2);
        set.m_Anime[1].m_Pattern[0].m_nFrame = 5;
        set.m_Anime[1].m_Pattern[0].m_nTime = k.tenths;
        set.m_Anime[1].m_Pattern[1].m_nFrame = 6;
        set.m_Anime[1].m_Pattern[1].m_nTime = 1;
        Database.m_AnimeSet.assign(2, cEdAnimeSet());
        Database.m_AnimeSet[1] = set;
        cComChara c;
        c.m_Anime.SetData(cVector<cAnimePlayer::cSequence>(2, cAnimePlayer::cSequence(1, ANIMEFRAME{1, 9, 0})));
        // SetAnimeSet keeps the running sequence number, and the patterns are in animation 1, so
        // sequence 1 has to run before the set is changed.
        c.m_Anime.SetSequence(1, true);
        c.SetAnimeSet(1, 1);
        for (int tick = 0; tick < k.ticks; ++tick)
            c.m_Anime.Next();
        EXPECT_EQ(c.m_Anime.GetValue(), k.cell);
    }
    Database.m_AnimeSet = saved;
}

TEST(CharaTest, AnimeSetBuildsOneSequencePerAnimation)
{
    cPlayField f;
    cVector<cEdAnimeSet> saved = Database.m_AnimeSet;
    cEdAnimeSet set;
    set.m_Anime.resize(2);
    set.m_Anime[1].m_Pattern.resize(2);
    set.m_Anime[1].m_Pattern[0].m_nFrame = 5;
    set.m_Anime[1].m_Pattern[0].m_nTime = 2;
    set.m_Anime[1].m_Pattern[1].m_nFrame = 6;
    set.m_Anime[1].m_Pattern[1].m_nTime = 1;
    Database.m_AnimeSet.assign(2, cEdAnimeSet());
    Database.m_AnimeSet[1] = set;

    cComChara c;
    // Starts from other data with cell 1, so that reading cell 5 afterwards shows that the set was
    // really exchanged.
    c.m_Anime.SetData(cVector<cAnimePlayer::cSequence>(2, cAnimePlayer::cSequence(1, ANIMEFRAME{1, 9, 0})));
    c.m_Anime.SetSequence(1, true);
    c.SetAnimeSet(1, 1);
    EXPECT_EQ(c.m_Anime.GetSequence(), 1); // the running sequence number stays
    EXPECT_EQ(c.m_Anime.GetValue(), 5);
    for (int tick = 0; tick < 13; ++tick)
        c.m_Anime.Next();
    EXPECT_EQ(c.m_Anime.GetValue(), 6); // 12 ticks of cell 5, then cell 6
    // A rebuild would go back to frame 0, tick 0. Frame 1 at tick 1, after 13 ticks, shows that
    // nothing was restarted.
    c.SetAnimeSet(1, 0); // the same set, not forced: keeps running
    EXPECT_EQ(c.m_Anime.GetFrame(), 1);
    EXPECT_EQ(c.m_Anime.GetTick(), 1);
    for (int tick = 0; tick < 5; ++tick)
        c.m_Anime.Next();
    EXPECT_EQ(c.m_Anime.GetValue(), 5); // looped after 6 ticks of cell 6

    int lines = f.LogLines();
    // The character keeps the number it was given, 9, although the animation comes from entry 0.
    c.SetAnimeSet(9, 1); // a bad index: logged, a close requested, entry 0 used
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_GT(f.LogLines(), lines);
    EXPECT_EQ(c.m_Data.m_nAnimeSet, 9);
    EXPECT_EQ(c.m_Anime.GetFrame(), 0);
    Database.m_AnimeSet = saved;
}

TEST(CharaTest, GrowingKeepsTheGround)
{
    cPlayField f;
    cComChara c;
    cPlayField::Place(c, 500, 500, 16, 24, 8, 4);
    c.m_nBaseDrawH = 32;
    c.KeepGroundOnScale(2, 1);
    // The drawn cell, 496 to 527, becomes 464 to 527, so its bottom stays. The hit rectangle's
    // offset in it doubles from 4 to 8, which puts y at 472.
    EXPECT_DOUBLE_EQ(c.m_dY, 500 - 32 + 4);
    // With this option the same growth moves y by 24 instead of 28.
    SystemData.m_bOldGiantFlyPos = 1;
    c.KeepGroundOnScale(2, 1);
    EXPECT_DOUBLE_EQ(c.m_dY, 472 - 24);
    // Equal factors mean no growth, so y stays.
    c.KeepGroundOnScale(3, 3);
    EXPECT_DOUBLE_EQ(c.m_dY, 448);
}

TEST(CharaTest, CentreMovesByWholePixels)
{
    cPlayField f;
    cComChara c;
    cPlayField::Place(c, 330.5, 400);
    c.m_nDrawW = c.m_nDrawH = 32;
    c.m_rcScreen = {300, 100, 331, 131}; // centre (316, 116)
    cCommandRun run;
    run.m_dVX = run.m_dVY = 2;
    // The screen centre moves from 316 to 336, and those 20 pixels are added to the map position,
    // which keeps its fraction of .5. The command's speed is cleared on both axes.
    c.SetCenterXStop(336, &run);
    EXPECT_DOUBLE_EQ(c.m_dX, 350.5);
    EXPECT_DOUBLE_EQ(c.m_dRight, 365.5);
    EXPECT_EQ(run.m_dVX + run.m_dVY, 0);
    // The distance is taken from the old screen rectangle: 316 - 316 = 0 across, so x stays, and
    // 110 - 116 = -6 down.
    c.SetCenter(316, 110); // the screen rectangle is not refreshed in between
    EXPECT_DOUBLE_EQ(c.m_dX, 350.5);
    EXPECT_DOUBLE_EQ(c.m_dY, 394);
}

TEST(CharaTest, HitRectCentredOrOnTheCellBottom)
{
    cComChara c;
    c.m_nDrawOffX = c.m_nDrawOffY = 8;
    // With 1 the rectangle stands on the bottom of the 32-pixel cell: 32 - 24 - 8 = 0 from the
    // body's own offset of 8. Across, it is centred: (32 - 12) / 2 - 8 = 2.
    c.SetCharaHitRect(1, 12, 24);
    EXPECT_EQ(c.m_HitChara.nOffX, 2);
    EXPECT_EQ(c.m_HitChara.nOffY, 0);
    EXPECT_EQ(c.m_HitChara.nBaseWidth, 12);
    // With 0 it is centred in height as well: (32 - 16) / 2 - 8 = 0. Standing on the bottom it
    // would be at 8.
    c.SetCharaHitRect(0, 12, 16);
    EXPECT_EQ(c.m_HitChara.nOffY, 0);
    EXPECT_EQ(c.m_HitChara.nBaseOffY, 0);
    EXPECT_EQ(c.m_HitChara.nHeight, 16);
}

TEST(CharaTest, ImpactsReplaceAndDecay)
{
    cPlayField f(20, 15, 2);
    cComChara c;
    cPlayField::Place(c, 500, 500);
    struct sCase { const char* name; int flying, onGround; double speed, impact, last, wantSpeed, wantImpact; };
    // On foot the last impact is taken out of the speed before the new one goes in: 1 - 0.5 + 2 =
    // 2.5, or 1 - 0.5 - 2 = -1.5 upward. In flight nothing is taken out: 1 + 2 = 3. A downward
    // impact on the ground is dropped and leaves the speed alone.
    const sCase cases[] = {
        {"flying adds", 1, 0, 1, 2, 0.5, 3, 2},
        {"downward on the ground ends", 0, 1, 1, 2, 0.5, 1, 0},
        {"airborne replaces the last", 0, 0, 1, 2, 0.5, 2.5, 2},
        {"upward on the ground replaces", 0, 1, 1, -2, 0.5, -1.5, -2},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        c.m_bFlying = k.flying;
        // Standing on a block character counts as being on the ground, so no map block is needed.
        c.m_bOnBlockChara = k.onGround;
        c.m_dSpeedY = k.speed;
        c.m_dImpactY = k.impact;
        c.m_dLastImpactY = k.last;
        c.StepImpactY();
        EXPECT_DOUBLE_EQ(c.m_dSpeedY, k.wantSpeed);
        EXPECT_DOUBLE_EQ(c.m_dImpactY, k.wantImpact);
        EXPECT_DOUBLE_EQ(c.m_dLastImpactY, k.wantImpact);
    }
    // The decay is 0.5 towards zero here. 1.2 becomes 0.7, while -0.3 stops at 0 instead of
    // changing its sign.
    c.m_dImpactX = 1.2;
    c.m_dImpactY = -0.3;
    c.DecayImpactX();
    c.DecayImpactY();
    EXPECT_DOUBLE_EQ(c.m_dImpactX, 0.7);
    EXPECT_EQ(c.m_dImpactY, 0);

    c.m_bOnBlockChara = 1;
    c.m_dSpeedY = 3;
    c.m_dImpactY = 0;
    c.StopVertical(1);
    EXPECT_EQ(c.m_bOnBlockChara, 0);
    EXPECT_EQ(c.m_dSpeedY, 0);
    EXPECT_EQ(c.m_bSideContact, 1);
}

TEST(CharaTest, VariablesAreTheCharactersOwnAndCheckTheirIndexes)
{
    cPlayField f;
    SysResetCloseRequests();
    cComChara c;
    // Before its set-up a character has no variables: a read is logged and
    // throws, as an empty store does.
    EXPECT_EQ(c.m_vVar.size(), 0u);
    EXPECT_FALSE(c.m_vVar.InRange(0));
    EXPECT_THROW(c.m_vVar[0], std::out_of_range);
    EXPECT_NE(f.m_Project.ReadLog().find("err V[0] ( 0 , 4 )"), std::string::npos);

    c.m_vVar.Reset(cChara::kVars);
    ASSERT_EQ(c.m_vVar.size(), 9u);
    // Slot 0 gets a value of its own, because an index out of range reads slot 0 and a zero would
    // not show that.
    c.m_vVar[0] = 7;
    c.m_vVar[8] = 5;
    struct sCase { long long index; bool in; int32_t read; };
    // 1LL << 32 would become 0 if it were cut to 32 bits, so the range test must work on the full
    // width.
    const sCase cases[] = {{-1, false, 7}, {0, true, 7}, {4, true, 0}, {8, true, 5}, {9, false, 7}, {1LL << 32, false, 7}};
    // The read of the empty store above may have asked for a close, so the count starts again for
    // these cases.
    SysResetCloseRequests();
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(c.m_vVar.InRange(k.index), k.in);
        EXPECT_EQ(c.m_vVar[k.index], k.read);
    }
    EXPECT_EQ(SysCloseRequestCount(), 3) << "each index outside the nine asks the game to close";
    EXPECT_NE(f.m_Project.ReadLog().find("err V[9] ( 9 , 4 )"), std::string::npos);

    // A copy holds its own values; a new set-up clears them.
    cComChara d(c);
    d.m_vVar[8] = 1;
    EXPECT_EQ(c.m_vVar[8], 5);
    EXPECT_EQ(std::vector<int32_t>(d.m_vVar.begin(), d.m_vVar.end()), (std::vector<int32_t>{7, 0, 0, 0, 0, 0, 0, 0, 1}));
    d.m_vVar.Reset(cChara::kVars);
    EXPECT_EQ(std::vector<int32_t>(d.m_vVar.begin(), d.m_vVar.end()), std::vector<int32_t>(9, 0));
    EXPECT_EQ(c.m_vVar[0], 7);
}

TEST(CharaTest, FlowGroupSetsHoldEachGroupApart)
{
    cComChara c;
    c.m_vGroupBusy.Set(0);
    c.m_vGroupBusy.Set(26);
    c.m_vGroupBusy.Set(13);
    // The groups are 0 to 26. Setting, clearing or reading 27 must neither fail nor touch a
    // neighbour.
    c.m_vGroupBusy.Set(27); // past the groups: nothing
    c.m_vGroupReleased.Set(13);
    for (size_t g = 0; g < 28; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(c.m_vGroupBusy[g], g == 0 || g == 13 || g == 26);
        EXPECT_EQ(c.m_vGroupReleased[g], g == 13);
        EXPECT_FALSE(c.m_vGroupStarted[g]);
    }
    // The copy has sets of its own: clearing group 13, and later all groups, leaves the first
    // character's as they were.
    cComChara d(c);
    d.m_vGroupBusy.Reset(13);
    d.m_vGroupBusy.Reset(27);
    EXPECT_TRUE(c.m_vGroupBusy[13]);
    EXPECT_FALSE(d.m_vGroupBusy[13]);
    EXPECT_TRUE(d.m_vGroupBusy[26]);
    d.m_vGroupBusy.Clear();
    for (size_t g = 0; g < 27; ++g)
        EXPECT_FALSE(d.m_vGroupBusy[g]) << g;
    EXPECT_TRUE(c.m_vGroupBusy[0] && c.m_vGroupBusy[26]);
}

/*
 * Checks how the play scene treats a character that overlaps map cells: pushing it out, killing
 * it, landing it, letting it fall or carrying it on another character. The cases put blocks into
 * cells of 32 by 32 pixels, place a character at exact map pixels, call a check and read back its
 * position, contact flags and result. A check returns 0 when the character goes on, pushed or not,
 * and 2 when it dies. The block map, players and character list are global, so the play field is
 * built before blocks are set. A cell's index is its column plus its row shifted left by m_nShift.
 */
#include "PlayFieldFixture.h"

#include "game/objects/SpriteCell.h"
#include "game/scenes/Progress.h"

namespace {

// A walker of side 1 (computer) or 0 (player 1's kind), faction 1.
cComChara Walker(double x, double y, int w = 32, int h = 24, int side = 1)
{
    // The right and bottom edges are inclusive, x + w - 1 and y + h - 1, so the default height of
    // 24 keeps a walker placed at a row's top inside that row.
    cComChara c;
    cPlayField::Place(c, x, y, w, h, 0, 8, side);
    return c;
}

} // namespace

TEST(BlockTest, PushOutToTheCellBoundary)
{
    cPlayField f;
    f.Block(2, 15, 1);
    f.Block(1, 16, 1);
    // Column 2 starts at pixel 64, so the edge at 71.7 is eight whole pixels inside. The push
    // takes off those 8 and keeps the fraction: 71.7 becomes 63.7 and x goes from 40.7 to 32.7.
    cComChara right = Walker(40.7, 480); // right edge 71.7 in column 2
    right.m_dSpeedX = 3;
    right.m_dInertiaX = 1;
    EXPECT_EQ(f.m_Scene.CheckBlockX(right), 0);
    EXPECT_DOUBLE_EQ(right.m_dX, 32.7);
    EXPECT_DOUBLE_EQ(right.m_dRight, 63.7);
    // LRUD holds the contacts in the order left, right, up, down. m_nLastBlockSide is 1 for the
    // right side and 0 for the left.
    EXPECT_EQ(right.LRUD[1], 1);
    EXPECT_EQ(right.m_nLastBlockSide, 1);
    EXPECT_EQ(right.m_dInertiaX, 0);

    // Column 1 ends at pixel 63, so a push of one pixel is enough: 63.4 becomes 64.4. At y 512 the
    // walker is in row 16 and clear of the block in row 15.
    cComChara left = Walker(63.4, 512); // left edge in column 1
    left.m_dSpeedX = -3;
    EXPECT_EQ(f.m_Scene.CheckBlockX(left), 0);
    EXPECT_DOUBLE_EQ(left.m_dX, 64.4);
    EXPECT_EQ(left.LRUD[0], 1);
    EXPECT_EQ(left.m_nLastBlockSide, 0);
}

TEST(BlockTest, SidesAreSampledScalePlusOneTimes)
{
    cPlayField f;
    cComChara c = Walker(100, 490); // samples of the left side at 490, 513, 536, 559 ...
    int x = static_cast<int>(c.m_dX);
    struct sCase { int scale, blockRow; bool found; };
    // Samples go down in steps of 23 from the start and are not spread up to the end point. Scale
    // 1 reads 490 and 513 and so misses row 17 (544 to 575), although the end point 559 lies in
    // it. Scale 3 also reads 536 and 559 and finds row 17, but row 18 starts at 576.
    const sCase cases[] = {{1, 16, true}, {1, 17, false}, {3, 17, true}, {3, 18, false}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.scale << ", block row " << k.blockRow);
        f.SetStage(20, 15, 10, 0.4);
        f.Block(3, k.blockRow, 1);
        c.m_Data.m_nGiant = static_cast<int8_t>(k.scale);
        int index = f.m_Scene.FindEdgeCell(c, x, 490, x, 490 + 3 * 23);
        EXPECT_EQ(index == 3 + (k.blockRow << f.m_Scene.m_AxisX.m_nShift), k.found);
    }
}

TEST(BlockTest, AnEdgeReadsTheRecordOfACellWithConditionsOrOutsideTheMap)
{
    // The left side of a walker in column 3 is sampled in rows 15 and 16.
    // Row 15's block has a condition (common value 2 is 1) and kills; row
    // 16's stops.
    const cVector<int32_t> saved = Progress.m_vCommonVal;
    Progress.m_vCommonVal.assign(16, 0);
    cEdCond cond;
    cond.m_nType = 1;
    cond.m_nVar = 2;
    cond.m_nOp = 0;
    cond.m_nValue = 1;
    struct sCase { int value; bool farBelow; int hit; int row; };
    // With value 0 the condition fails, so row 15 does not count and the solid block in row 16 is
    // found. With value 1 the deadly block wins. Below the map the index lies past the end of
    // BlockMap, and BlockHitAt must still answer 0 for it.
    const sCase cases[] = {{0, false, 1, 16}, {1, false, 2, 15}, {1, true, 0, -1}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "value " << k.value << (k.farBelow ? ", below the map" : ""));
        cPlayField f;
        const int shift = f.m_Scene.m_AxisX.m_nShift;
        f.Block(3, 15, 2).m_Cond.push_back(cond);
        // The condition is added after Block has filled the cell, so the cell is noted once the
        // condition is in place.
        NoteBlockCell(3 + (15 << shift));
        f.Block(3, 16, 1);
        Progress.m_vCommonVal[2] = k.value;
        const int x = 3 * 32 + 5, top = k.farBelow ? f.m_nRows * 32 + 40 : 15 * 32 + 20;
        cComChara c = Walker(x, top);
        const int index = f.m_Scene.FindEdgeCell(c, x, top, x, top + 23);
        EXPECT_EQ(BlockHitAt(index, c.m_nFaction), k.hit);
        if (k.row >= 0)
            EXPECT_EQ(index, 3 + (k.row << shift));
        else
            EXPECT_GE(index, static_cast<int>(BlockMap.size()));
    }
    Progress.m_vCommonVal = saved;
}

TEST(BlockTest, FootCellPrefersTheStrongerHit)
{
    cPlayField f;
    // The bottom edge is 456 + 23 = 479, the last pixel of row 14. The feet reach over column 1 up
    // to x 63 and over column 2 from x 64.
    cComChara c = Walker(56, 456, 16); // feet at x 56..71 in row 14
    int shift = f.m_Scene.m_AxisX.m_nShift;
    f.Block(2, 14, 1);
    EXPECT_EQ(f.m_Scene.FindFootCell(c), 2 + (14 << shift));
    // Type 2, the deadly block, beats type 1 although its column is further from the middle of the
    // feet.
    f.Block(1, 14, 2);
    EXPECT_EQ(f.m_Scene.FindFootCell(c), 1 + (14 << shift));
    f.Block(1, 14, 1); // equal hits: the sample nearest the middle (63) is at 64
    EXPECT_EQ(f.m_Scene.FindFootCell(c), 2 + (14 << shift));
}

TEST(BlockTest, AFactionThatPassesIsNeverStopped)
{
    for (int side : {0, 1})
        for (int type : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "side " << side << ", type " << type);
            cPlayField f;
            // The last argument names the faction that passes, here the walker's own. The right
            // edge is at 71.7 as in the push-out case, so without it this block would push or
            // kill.
            f.Block(2, 15, type, 1);
            cComChara c = Walker(40.7, 480, 32, 24, side);
            EXPECT_EQ(f.m_Scene.CheckBlockRight(c), 0);
            EXPECT_DOUBLE_EQ(c.m_dX, 40.7);
            EXPECT_EQ(c.LRUD[1], 0);
        }
}

TEST(BlockTest, DeadlyBlocksStopComputersAndKillThePlayer)
{
    struct sCase { const char* name; double x, y; int blockCol, blockRow; int (cScenePlay::*check)(cChara&); };
    // Each position overlaps its block from the named side only a little: rightward 71.7 against
    // 64, upward 330 in row 10 (320 to 351), downward a bottom of 355 against 352.
    const sCase cases[] = {
        {"right", 40.7, 480, 2, 15, &cScenePlay::CheckBlockRight},
        {"left", 63.4, 480, 1, 15, &cScenePlay::CheckBlockLeft},
        {"up", 500, 330, 15, 10, &cScenePlay::CheckBlockUp},
        {"down", 500, 332, 15, 11, &cScenePlay::CheckBlockDown},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cPlayField f;
        f.Block(k.blockCol, k.blockRow, 2);
        cComChara computer = Walker(k.x, k.y);
        // Copied before the check, so that the deadly and the solid block push from the same
        // start.
        cComChara solid = computer;
        EXPECT_EQ((f.m_Scene.*k.check)(computer), 0);
        f.Block(k.blockCol, k.blockRow, 1);
        (f.m_Scene.*k.check)(solid);
        EXPECT_DOUBLE_EQ(computer.m_dX, solid.m_dX);
        EXPECT_DOUBLE_EQ(computer.m_dY, solid.m_dY);
        // Each check moves the character along one axis only, so comparing the sum of x and y is
        // enough to show a move.
        EXPECT_NE(computer.m_dX + computer.m_dY, k.x + k.y); // it was pushed
        f.Block(k.blockCol, k.blockRow, 2);
        cComChara player = Walker(k.x, k.y, 32, 24, 0);
        EXPECT_EQ((f.m_Scene.*k.check)(player), 2);
        cComChara deadly = Walker(k.x, k.y, 32, 24, 1);
        // In flight mode 3 even a solid block kills a computer character, while in mode 1 the same
        // block is ignored. Neither check moves it, as the unchanged sum shows.
        deadly.SetFlightMode(3);
        f.Block(k.blockCol, k.blockRow, 1);
        EXPECT_EQ((f.m_Scene.*k.check)(deadly), 2);
        deadly.SetFlightMode(1);
        EXPECT_EQ((f.m_Scene.*k.check)(deadly), 0);
        EXPECT_DOUBLE_EQ(deadly.m_dX + deadly.m_dY, k.x + k.y);
    }
}

TEST(BlockTest, AirborneOnlyAfterTheGroundGrace)
{
    // The first 15 checks without ground leave the walker grounded, and the sixteenth makes it
    // airborne. It has no ground cell even during the grace.
    cPlayField f(20, 15, 2); // grace 16 sub-steps
    cComChara walker = Walker(500, 500);
    walker.m_bAirborne = 0;
    for (int i = 0; i < 15; ++i)
        f.m_Scene.CheckBlockDown(walker);
    EXPECT_EQ(walker.m_bAirborne, 0);
    EXPECT_EQ(walker.m_lpGroundCell, nullptr);
    f.m_Scene.CheckBlockDown(walker);
    EXPECT_EQ(walker.m_bAirborne, 1);

    cComChara rider = Walker(500, 500, 32, 24, 0);
    rider.m_bAirborne = 0;
    rider.m_bOnBlockChara = 1;
    for (int i = 0; i < 40; ++i)
        f.m_Scene.CheckBlockDown(rider);
    EXPECT_EQ(rider.m_bAirborne, 0);
    EXPECT_EQ(Player[0].m_bCanRise, 0);
    // The ride held off the fall for 40 checks, more than the grace of 16, so a single check after
    // it is enough. The result also reaches the global Player[0], because the rider is of side 0.
    rider.m_bOnBlockChara = 0;
    f.m_Scene.CheckBlockDown(rider);
    EXPECT_EQ(rider.m_bAirborne, 1);
    EXPECT_EQ(Player[0].m_bCanRise, 1);
}

TEST(BlockTest, LandingRemembersTheCells)
{
    cPlayField f;
    int shift = f.m_Scene.m_AxisX.m_nShift;
    f.Block(15, 11, 1);
    f.Block(16, 11, 2);
    // The bottom is 355, four pixels into row 11, which starts at 352; landing puts it at 351. Of
    // the two cells under the feet, the stronger one in column 16 is remembered.
    cComChara computer = Walker(500, 332); // feet over columns 15 and 16
    computer.m_dSpeedY = 2;
    EXPECT_EQ(f.m_Scene.CheckBlockY(computer), 0);
    EXPECT_DOUBLE_EQ(computer.m_dBottom, 351);
    EXPECT_EQ(computer.m_lpLandCell, &BlockMap[16 + (11 << shift)]);
    EXPECT_EQ(computer.IsOnGround(), 1);

    cComChara player = Walker(500, 332, 32, 24, 0);
    f.Block(16, 11, 0);
    EXPECT_EQ(f.m_Scene.CheckBlockYBoth(player), 0);
    EXPECT_EQ(player.m_lpGroundCell, &BlockMap[15 + (11 << shift)]);
    EXPECT_DOUBLE_EQ(player.m_dBottom, 351);
    cComChara onDeadly = Walker(500, 332, 32, 24, 0);
    f.Block(15, 11, 2);
    EXPECT_EQ(f.m_Scene.CheckBlockYBoth(onDeadly), 2);
}

TEST(BlockTest, OutsideTheMapReadsAnEmptyCell)
{
    cPlayField f;
    int lines = f.LogLines();
    // The whole body, from -40 to -17, is above the first row, so every sample has a negative row.
    cComChara c = Walker(500, -40);
    EXPECT_FALSE(c.HitsBlock());
    c.m_dSpeedY = 3;
    EXPECT_EQ(f.m_Scene.CheckBlockY(c), 0);
    EXPECT_EQ(f.m_Scene.CheckBlockX(c), 0);
    EXPECT_EQ(f.m_Scene.IsOnBlock(c), 0);
    cComChara below = Walker(500, f.m_nRows * 32 + 100.0);
    EXPECT_FALSE(below.HitsBlock());
    EXPECT_EQ(SysCloseRequestCount(), 0);
    EXPECT_EQ(f.LogLines(), lines + 1); // reported once for the stage
    // Resetting the map also allows the report again, hence the second log line.
    ResetBlockMap(BlockMap.size());
    EXPECT_FALSE(c.HitsBlock());
    EXPECT_EQ(f.LogLines(), lines + 2);
}

TEST(BlockTest, BlockCharactersCarryAndCount)
{
    cPlayField f;
    cComChara& ridden = CharaList.emplace_back();
    cPlayField::Place(ridden, 500, 400);
    ridden.m_nId = 7;
    ridden.m_Data.m_bBlock = 1;
    ridden.m_bPresent = 1;
    cComChara rider = Walker(505, 380);
    rider.m_nId = 8;
    rider.m_nRideId = 7;
    // The carrier now stands at 500, 400 and was last seen at 495, 402, so the rider gets its
    // movement of 5 and -2 added: 1 + 5 = 6 across and 0 - 2 = -2 down.
    rider.m_rcRideLast = {495, 402, 0, 0};
    rider.m_dSpeedX = 1;
    EXPECT_EQ(f.m_Scene.RideStep(rider, CharaList), 0);
    EXPECT_DOUBLE_EQ(rider.m_dSpeedX, 6);
    EXPECT_DOUBLE_EQ(rider.m_dSpeedY, -2);
    rider.m_bFlying = 1;
    f.m_Scene.RideStep(rider, CharaList);
    // A flying rider is not carried, so the speed stays at 6.
    EXPECT_DOUBLE_EQ(rider.m_dSpeedX, 6);

    rider.SetFlightMode(0);
    EXPECT_EQ(f.m_Scene.IsOnBlock(rider), 1); // rows 11..12 overlap the block character at 400
    // With the carrier's own id the rider takes it for itself and does not count it as a block.
    rider.m_nId = 7;
    EXPECT_EQ(f.m_Scene.IsOnBlock(rider), 0);
    rider.m_nId = 8;
    ridden.m_bDead = 1;
    EXPECT_EQ(f.m_Scene.IsOnBlock(rider), 0);
    // The carrier is dead by now, so only the map block can give the 1 here.
    f.Block(rider.m_nCellR, rider.m_nCellB, 1);
    EXPECT_EQ(f.m_Scene.IsOnBlock(rider), 1);
    rider.SetFlightMode(1);
    EXPECT_EQ(f.m_Scene.IsOnBlock(rider), 0);
}

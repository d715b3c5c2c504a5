#include "data/EdStage.h"

#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

int32_t IntAt(const std::vector<unsigned char>& b, size_t off)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

double DoubleAt(const std::vector<unsigned char>& b, size_t off)
{
    double v = 0;
    std::memcpy(&v, b.data() + off, 8);
    return v;
}

void PutInt(std::vector<unsigned char>& b, size_t off, int32_t v)
{
    std::memcpy(b.data() + off, &v, 4);
}

// Bytes after the last placed cell: three parts of fixed size for a stage
// with the Init background layer and variable names.
constexpr size_t kBackLayerBytes = 4 + (4 + 16 + 16 + 8 + 16 + 4 + 4);
constexpr size_t kValInfoBytes = 4 + 255 * 12;
constexpr size_t kTailBytes = kBackLayerBytes + kValInfoBytes + 4;

cEdChara Player()
{
    cEdChara c;
    c.m_nGraphic = 3;
    c.m_nControl = 0;
    return c;
}

cEdChara Enemy(int graphic = 5)
{
    cEdChara c;
    c.m_nGraphic = static_cast<int16_t>(graphic);
    c.m_nControl = 1;
    return c;
}

// A project folder, the current data version and the project options and
// record context as they were before the test.
class StageTest : public testing::Test {
protected:
    void TearDown() override
    {
        SetDataVersion(kDataVersion, 0);
        PrjOption = m_SavedOption;
        RecordContext() = m_SavedContext;
    }

    std::vector<unsigned char> SavedBytes(cEdStage& s, const char* name = "s.stg4_441")
    {
        EXPECT_EQ(s.SaveFile(name), 1);
        return cTempProject::ReadBytes(m_Project.Root() / name);
    }

    cTempProject m_Project;
    cEdPrjOption m_SavedOption = PrjOption;
    cRecordContext m_SavedContext = RecordContext();
};

TEST_F(StageTest, NewStageHeaderAndTrailer)
{
    cEdStage s;
    auto b = SavedBytes(s);
    EXPECT_EQ(IntAt(b, 0), 441);
    EXPECT_EQ(IntAt(b, 4), 98);
    EXPECT_EQ(IntAt(b, 8), 20);
    EXPECT_EQ(IntAt(b, 12), 32);
    EXPECT_EQ(IntAt(b, 16), 5);
    EXPECT_EQ(IntAt(b, 20), 15);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 88), 0.4);
    EXPECT_EQ(IntAt(b, 96), 10);
    EXPECT_EQ(IntAt(b, 344), 1);
    EXPECT_EQ(IntAt(b, 348), 640);
    EXPECT_EQ(IntAt(b, 352), 480);
    EXPECT_EQ(IntAt(b, 356), 10);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 368), 100.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 384), 0.004);
    EXPECT_EQ(IntAt(b, 400), 80);
    EXPECT_EQ(IntAt(b, 420), 0);
    EXPECT_EQ(IntAt(b, 424), 1); // one string
    EXPECT_EQ(IntAt(b, 428), 1); // the empty name
    EXPECT_EQ(IntAt(b, 432), 5); // ranking switches
    EXPECT_EQ(IntAt(b, 436), 1);
    EXPECT_EQ(IntAt(b, 456), 8); // first vanish rule

    ASSERT_GT(b.size(), kTailBytes + 12);
    size_t cells = b.size() - kTailBytes - 12;
    EXPECT_EQ(IntAt(b, cells), 0);
    EXPECT_EQ(IntAt(b, cells + 4), 0);
    EXPECT_EQ(IntAt(b, cells + 8), 0);
    EXPECT_EQ(IntAt(b, cells + 12), 1);  // one background layer
    EXPECT_EQ(IntAt(b, cells + 16), 10); // its member count
    EXPECT_EQ(IntAt(b, cells + 12 + kBackLayerBytes), 255);
    const unsigned char trailer[4] = {0x15, 0xCD, 0x5B, 0x07};
    EXPECT_EQ(0, std::memcmp(b.data() + b.size() - 4, trailer, 4));

    cEdStage back;
    ASSERT_EQ(back.LoadFile("s.stg4_441"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(SavedBytes(back, "t.stg4_441"), b);
}

TEST_F(StageTest, FilledStageRoundTripsByteForByte)
{
    cEdStage s;
    ASSERT_TRUE(s.SetSize(40, 20, false, false));
    s.m_strName = "castle";
    s.m_Block[s.CellIndex(3, 4)].m_nGraphic = 7;
    s.m_Block[s.CellIndex(39, 19)].m_nGraphic = 8;
    s.SetCharaCellAt(1, 1, Player());
    s.m_Item[s.CellIndex(5, 5)].m_nGraphic = 2;
    s.m_BackLayer[0].m_strFile = "bmp\\back\\sky.bmp";
    s.m_ValInfo[7].m_strName = "coins";
    auto b = SavedBytes(s);
    cEdStage back;
    ASSERT_EQ(back.LoadFile("s.stg4_441"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_nPitch, 64);
    EXPECT_EQ(back.m_Block[back.CellIndex(39, 19)].m_nGraphic, 8);
    EXPECT_EQ(back.m_Block[back.CellIndex(39, 19)].m_nX, 39);
    EXPECT_TRUE(back.IsPlayerCell(back.CellIndex(1, 1)));
    EXPECT_EQ(back.m_ValInfo[7].m_strName, "coins");
    EXPECT_EQ(SavedBytes(back, "t.stg4_441"), b);
}

TEST(CalcPitchTest, SmallestPowerOfTwoNotBelow)
{
    struct Case {
        int n, pitch, shift;
    } cases[] = {{1, 1, 0}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {512, 512, 9}, {2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        int32_t pitch = 0, shift = 0;
        CalcPitch(c.n, pitch, shift);
        EXPECT_EQ(pitch, c.pitch);
        EXPECT_EQ(shift, c.shift);
    }
}

TEST(EdStageHitLevelTest, DerivedValues)
{
    struct Case {
        int level, stored, steps;
        double limit, perStep;
    } cases[] = {
        {15, 15, 5, 60.0, 12.0}, {3, 3, 3, 18.0, 6.0}, {10, 10, 10, 60.0, 6.0}, {19, 19, 9, 60.0, 60.0 / 9},
        {0, 10, 10, 60.0, 6.0},  {20, 10, 10, 60.0, 6.0}, // no level 0: it would divide by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        cEdStage s;
        s.m_dGravity = 0.5;
        s.SetHitLevel(c.level);
        EXPECT_EQ(s.m_nHitLevel, c.stored);
        EXPECT_EQ(s.m_nSubSteps, c.steps);
        EXPECT_DOUBLE_EQ(s.m_dSpeedLimit, c.limit);
        EXPECT_DOUBLE_EQ(s.m_dSpeedLimitStep, c.perStep);
        EXPECT_DOUBLE_EQ(s.m_dGravityStep, 0.5 / (c.steps * c.steps));
        EXPECT_EQ(s.m_nSubSteps8, 8 * c.steps);
        EXPECT_EQ(s.m_nSubSteps6, 6 * c.steps);
    }
}

// Marks every block cell with a graphic that encodes its position.
void MarkBlocks(cEdStage& s)
{
    for (int y = 0; y < s.m_nHeight; ++y)
        for (int x = 0; x < s.m_nWidth; ++x)
            s.m_Block[s.CellIndex(x, y)].m_nGraphic = static_cast<int16_t>(1 + x + 100 * y);
}

TEST(EdStageSetSizeTest, ExtendLeftMovesEveryRecordRight)
{
    cEdStage s;
    MarkBlocks(s);
    ASSERT_TRUE(s.SetSize(30, 15, true, false));
    EXPECT_EQ(s.m_nPitch, 32);
    EXPECT_EQ(s.m_nPixelWidth, 960);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 30; ++x) {
            int want = x < 10 ? 0 : 1 + (x - 10) + 100 * y;
            ASSERT_EQ(s.m_Block[s.CellIndex(x, y)].m_nGraphic, want) << x << "," << y;
        }
}

TEST(EdStageSetSizeTest, ExtendUpAddsRowsAtTheTop)
{
    cEdStage s;
    MarkBlocks(s);
    ASSERT_TRUE(s.SetSize(20, 17, false, true));
    EXPECT_EQ(s.m_Block[s.CellIndex(4, 1)].m_nGraphic, 0);
    EXPECT_EQ(s.m_Block[s.CellIndex(4, 2)].m_nGraphic, 5);
    EXPECT_EQ(s.m_Block[s.CellIndex(4, 16)].m_nGraphic, 1 + 4 + 100 * 14);
    ASSERT_TRUE(s.SetSize(20, 15, false, true)); // and drops them there again
    EXPECT_EQ(s.m_Block[s.CellIndex(4, 0)].m_nGraphic, 5);
}

TEST(EdStageSetSizeTest, ShrinkingRightPutsACutOffPlayerIntoCellZero)
{
    cEdStage s;
    s.m_Chara[0] = Enemy(9);
    s.SetCharaCellAt(12, 3, Player());
    ASSERT_TRUE(s.SetSize(10, 15, false, false));
    int x, y;
    ASSERT_TRUE(s.FindPlayer(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(s.m_Chara.size(), 16u * 15u);
}

TEST(EdStageSetSizeTest, ShrinkingLeftKeepsTheRightColumns)
{
    // A player in a column the shrink drops survives in the new top-left
    // cell, as it does when the right side is dropped.
    struct Case {
        int playerX;
        int newX, newY;
    } cases[] = {{15, 5, 2}, {10, 0, 2}, {5, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        cEdStage s;
        s.m_Block[0].m_nGraphic = 1; // the stage's grids exist
        s.SetCharaCellAt(c.playerX, 2, Player());
        ASSERT_TRUE(s.SetSize(10, 15, true, false));
        int x, y;
        ASSERT_TRUE(s.FindPlayer(x, y));
        EXPECT_EQ(x, c.newX);
        EXPECT_EQ(y, c.newY);
        EXPECT_EQ(s.m_Block[0].m_nGraphic, 0); // old column 0 is gone
    }
}

TEST(EdStageSetSizeTest, APlayerCutOffByEitherDirectionMovesToTheNewTopLeft)
{
    struct Case {
        const char* szName;
        int playerX, playerY;
        int width, height;
        bool left, up;
        int newX, newY;
    } cases[] = {
        {"bottom rows dropped", 3, 14, 20, 10, false, false, 0, 0},
        {"top rows dropped", 3, 2, 20, 10, false, true, 0, 0},
        {"kept when the top goes", 3, 14, 20, 10, false, true, 3, 9},
        {"left dropped while growing down", 2, 4, 10, 30, true, false, 0, 0},
        {"left dropped, rows added on top", 2, 4, 10, 30, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cEdStage s;
        s.m_Block[0].m_nGraphic = 1;
        s.SetCharaCellAt(c.playerX, c.playerY, Player());
        ASSERT_TRUE(s.SetSize(c.width, c.height, c.left, c.up));
        int x, y;
        ASSERT_TRUE(s.FindPlayer(x, y));
        EXPECT_EQ(x, c.newX);
        EXPECT_EQ(y, c.newY);
    }
}

TEST(EdStageSetSizeTest, ZeroSizeChangesNothing)
{
    cEdStage s;
    MarkBlocks(s);
    EXPECT_FALSE(s.SetSize(0, 15, false, false));
    EXPECT_FALSE(s.SetSize(10, 0, false, false));
    EXPECT_EQ(s.m_nWidth, 20);
    EXPECT_EQ(s.m_Block[s.CellIndex(19, 14)].m_nGraphic, 1 + 19 + 1400);
}

TEST(EdStageSetSizeTest, ScrollLimitsAreLoweredNeverRaised)
{
    cEdStage s;
    ASSERT_TRUE(s.SetSize(100, 100, false, false));
    s.m_nScrollLimitL = 70;
    s.m_nScrollLimitR = 10;
    s.m_nScrollLimitB = 99;
    ASSERT_TRUE(s.SetSize(60, 50, false, false));
    EXPECT_EQ(s.m_nScrollLimitL, 40);
    EXPECT_EQ(s.m_nScrollLimitR, 10);
    EXPECT_EQ(s.m_nScrollLimitB, 49);
}

TEST(EdStagePlayerTest, OnePlayerRules)
{
    cEdStage s;
    const long long a = s.CellIndex(3, 3), b = s.CellIndex(7, 2);

    s.SetCharaCell(a, Player());
    cEdChara other = Player();
    other.m_nGraphic = 11;
    s.SetCharaCell(a, other); // a player over the player replaces it
    EXPECT_EQ(s.m_Chara[a].m_nGraphic, 11);

    s.SetCharaCell(b, Player()); // elsewhere: the old player cell empties
    EXPECT_EQ(s.m_Chara[a].m_nGraphic, 0);
    EXPECT_TRUE(s.IsPlayerCell(b));

    s.m_Chara[0] = Enemy();
    s.SetCharaCell(b, Enemy(6)); // an enemy over the player moves the player
    EXPECT_EQ(s.m_Chara[b].m_nGraphic, 6);
    int x, y;
    ASSERT_TRUE(s.FindPlayer(x, y));
    EXPECT_EQ(x, 1); // the first empty cell in row order
    EXPECT_EQ(y, 0);
}

TEST(EdStagePlayerTest, PlacedCharacterKeepsItsOwnControl)
{
    cEdStage s;
    cEdChara c = Player();
    c.m_bbInherit[1] = 1;
    s.SetCharaCellAt(2, 2, c);
    EXPECT_EQ(s.m_Chara[s.CellIndex(2, 2)].m_bbInherit[1], 0);
}

TEST(EdStagePlayerTest, KeepOnePlayerLeavesTheLastInRowOrder)
{
    cEdStage s;
    for (auto [x, y] : {std::pair{5, 1}, {2, 4}, {9, 4}})
        s.m_Chara[s.CellIndex(x, y)] = Player();
    s.KeepOnePlayer();
    EXPECT_FALSE(s.IsPlayerCell(s.CellIndex(5, 1)));
    EXPECT_FALSE(s.IsPlayerCell(s.CellIndex(2, 4)));
    EXPECT_TRUE(s.IsPlayerCell(s.CellIndex(9, 4)));
    EXPECT_EQ(s.m_Chara[s.CellIndex(5, 1)].m_nGraphic, 0);
}

TEST_F(StageTest, CarriedItemPlaceValue)
{
    cEdStage s;
    for (auto [x, y] : {std::pair{1, 0}, {8, 0}, {4, 2}, {6, 3}})
        s.m_Item[s.CellIndex(x, y)].m_nGraphic = 1;
    auto place = [&](int x, int y, int carry, int control) {
        cEdChara c = Enemy();
        c.m_nControl = static_cast<int8_t>(control);
        c.m_bCarryItem = static_cast<int8_t>(carry);
        s.m_Chara[s.CellIndex(x, y)] = c;
    };
    place(4, 2, 1, 1); // the third used item cell
    place(6, 3, 0, 1); // not carrying
    place(5, 5, 1, 1); // no item there
    place(8, 0, 1, 0); // a player never carries
    SavedBytes(s);
    cEdStage back;
    ASSERT_EQ(back.LoadFile("s.stg4_441"), 1);
    EXPECT_EQ(back.m_Chara[back.CellIndex(4, 2)].m_nPlaceValue, 2);
    EXPECT_EQ(back.m_Chara[back.CellIndex(6, 3)].m_nPlaceValue, -1);
    EXPECT_EQ(back.m_Chara[back.CellIndex(5, 5)].m_nPlaceValue, -1);
    EXPECT_EQ(back.m_Chara[back.CellIndex(8, 0)].m_nPlaceValue, -1);
}

// The game's form of a stage holds equal flow lists of its placements
// once; the editor's keeps each its own to edit.
TEST_F(StageTest, TheGameFormReadsEqualFlowListsOfPlacementsAsOne)
{
    cEdFlow walk;
    walk.m_nID = 1;
    cEdCommand wait;
    wait.m_nKind = 1;
    wait.m_nTime = 5;
    walk.m_Command.push_back(wait);
    cEdFlow other = walk;
    other.m_Command[0].m_nTime = 6;
    cEdStage s;
    s.m_Chara[s.CellIndex(0, 0)] = Player();
    const std::pair<int, const cEdFlow*> cells[] = {{1, &walk}, {2, &walk}, {3, &other}, {4, &walk}, {5, nullptr}};
    for (auto [x, flow] : cells) {
        cEdChara e = Enemy();
        if (flow)
            e.m_Flow = {*flow};
        s.m_Chara[s.CellIndex(x, 1)] = e;
    }
    SavedBytes(s);

    cEdStage game(eStageForm::Game);
    ASSERT_EQ(game.LoadFile("s.stg4_441"), 1);
    auto at = [&game](int x) -> const cEdChara& {
        for (const cEdChara& c : game.m_Chara)
            if (c.m_nX == x && c.m_nY == 1)
                return c;
        ADD_FAILURE() << "no placement at " << x;
        return game.m_Chara[0];
    };
    ASSERT_EQ(game.m_Chara.size(), 6u);
    EXPECT_TRUE(at(1).m_Flow.SharesWith(at(2).m_Flow));
    EXPECT_TRUE(at(1).m_Flow.SharesWith(at(4).m_Flow));
    EXPECT_FALSE(at(3).m_Flow.SharesWith(at(1).m_Flow));
    EXPECT_EQ(at(1).m_Flow.Get(), cVector<cEdFlow>{walk});
    EXPECT_EQ(at(3).m_Flow.Get(), cVector<cEdFlow>{other});
    EXPECT_TRUE(at(5).m_Flow.empty());

    cEdStage editor;
    ASSERT_EQ(editor.LoadFile("s.stg4_441"), 1);
    for (int x : {1, 2, 4})
        EXPECT_FALSE(editor.m_Chara[editor.CellIndex(x, 1)].m_Flow.Shared());
}

TEST_F(StageTest, Version154TakesTheWalkingBoxesAgainstCharacters)
{
    cEdStage s;
    s.m_nHeroCharaW = 20, s.m_nHeroCharaH = 30;
    s.m_nEnemyCharaW = 14, s.m_nEnemyCharaH = 28;
    s.m_nHeroCharaPos = 1, s.m_nEnemyCharaPos = 1;
    SetDataVersion(154, 0);
    ASSERT_EQ(s.SaveFile("old.stg4_154"), 1);
    SetDataVersion(kDataVersion, 0);
    cEdStage back;
    ASSERT_EQ(back.LoadFile("old.stg4_154"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_nHeroCharaFlyW, 20);
    EXPECT_EQ(back.m_nHeroCharaFlyH, 30);
    EXPECT_EQ(back.m_nEnemyCharaFlyW, 14);
    EXPECT_EQ(back.m_nEnemyCharaFlyH, 28);
    EXPECT_EQ(back.m_nHeroCharaPos + back.m_nHeroCharaFlyPos + back.m_nEnemyCharaPos + back.m_nEnemyCharaFlyPos, 0);
    EXPECT_EQ(back.m_bBgmLoop, 1);
    EXPECT_EQ(back.m_bShowReady, 0);
    EXPECT_EQ(back.m_nHeroBlockColor, 5);
}

TEST_F(StageTest, Version199GetsTheEnemyBlockBoxes)
{
    cEdStage s;
    s.m_bBgmKeep = 1;
    s.m_bShowStatus = 0; // stored from 183 on
    s.m_bBgmLoop = 0;
    s.m_nHeroCharaFlyW = 9;
    SetDataVersion(199, 0);
    ASSERT_EQ(s.SaveFile("old.stg4_199"), 1);
    SetDataVersion(kDataVersion, 0);
    cEdStage back;
    back.m_nWheelDir = 1;
    ASSERT_EQ(back.LoadFile("old.stg4_199"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_nEnemyBlockW, 16);
    EXPECT_EQ(back.m_nEnemyBlockH, 30);
    EXPECT_EQ(back.m_nEnemyBlockFlyH, 30);
    EXPECT_EQ(back.m_nEnemyBlockFlyPos, 1);
    EXPECT_EQ(back.m_nHeroBlockH, 24);
    EXPECT_EQ(back.m_nHeroCharaFlyW, 9); // stored since 155
    EXPECT_EQ(back.m_bBgmKeep, 1); // stored from 199 on
    EXPECT_EQ(back.m_bBgmLoop, 0);
    EXPECT_EQ(back.m_nWheelDir, 0);
    EXPECT_EQ(back.m_bShowStatus, 0);
}

// Offset of the block count in a file of a stage with the Init palette.
size_t BlockListOffset(const std::vector<unsigned char>& emptyStage)
{
    return emptyStage.size() - kTailBytes - 12;
}

// A cell outside the grid is dropped; with the rest of the file whole the
// stage counts as read and tells how many cells it lost.
TEST_F(StageTest, CellOutsideTheGridIsDroppedAndCounted)
{
    cEdStage empty;
    size_t blocks = BlockListOffset(SavedBytes(empty, "e.stg4_441"));
    cEdStage s;
    s.m_Block[s.CellIndex(0, 0)].m_nGraphic = 4;
    s.m_Block[s.CellIndex(1, 0)].m_nGraphic = 6;
    s.m_Item[s.CellIndex(2, 2)].m_nGraphic = 3;
    auto good = SavedBytes(s);
    ASSERT_EQ(IntAt(good, blocks), 2);
    ASSERT_EQ(IntAt(good, blocks + 4), 0);
    for (int32_t bad : {25, 31, 480, 100000, -1}) {
        SCOPED_TRACE(bad);
        auto b = good;
        PutInt(b, blocks + 4, bad);
        cTempProject::WriteBytes(m_Project.Root() / "bad.stg4_441", b);
        cEdStage back;
        ASSERT_EQ(back.LoadFile("bad.stg4_441"), 1);
        EXPECT_FALSE(LastLoadDamaged());
        EXPECT_EQ(back.m_nDroppedCells, 1);
        EXPECT_EQ(back.m_Block.size(), 32u * 15u);
        EXPECT_EQ(back.m_Block[0].m_nGraphic, 0);
        EXPECT_EQ(back.m_Block[1].m_nGraphic, 6); // the rest was read in step
        EXPECT_EQ(back.m_Item[back.CellIndex(2, 2)].m_nGraphic, 3);
    }
    EXPECT_NE(m_Project.ReadLog().find("25"), std::string::npos);
}

// Cells stored out of order or twice land where their indices say, the
// cells the file skips are empty, and a file that ends inside a layer still
// leaves three whole grids.
TEST_F(StageTest, CellsInAnyOrderLandInPlaceAndTheGridsStayWhole)
{
    cEdStage empty;
    const auto emptyBytes = SavedBytes(empty, "e.stg4_441");
    const size_t blocks = BlockListOffset(emptyBytes);
    cEdStage one;
    one.m_Block[0].m_nGraphic = 4;
    const size_t entry = SavedBytes(one, "o.stg4_441").size() - emptyBytes.size();
    cEdStage s;
    const long long cells[3] = {s.CellIndex(0, 0), s.CellIndex(5, 3), s.CellIndex(19, 14)};
    s.m_Block[cells[0]].m_nGraphic = 4;
    s.m_Block[cells[1]].m_nGraphic = 6;
    s.m_Block[cells[2]].m_nGraphic = 7;
    s.m_Item[s.CellIndex(2, 2)].m_nGraphic = 3;
    const auto good = SavedBytes(s);
    ASSERT_EQ(IntAt(good, blocks), 3);
    auto entryAt = [&](const std::vector<unsigned char>& b, int k) {
        auto from = b.begin() + static_cast<ptrdiff_t>(blocks + 4 + k * entry);
        return std::vector<unsigned char>(from, from + static_cast<ptrdiff_t>(entry));
    };
    auto withEntries = [&](std::initializer_list<int> order) {
        auto b = good;
        size_t at = blocks + 4;
        for (int k : order) {
            auto e = entryAt(good, k);
            std::copy(e.begin(), e.end(), b.begin() + static_cast<ptrdiff_t>(at));
            at += entry;
        }
        return b;
    };
    auto duplicate = good;
    PutInt(duplicate, blocks + 4 + entry, static_cast<int32_t>(cells[0])); // the second entry names cell 0 again
    auto cut = good;
    cut.resize(blocks + 4 + entry + 10);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool damaged;
        int16_t graphic[3]; // the three block cells after the load
        int16_t item;       // the item at (2, 2)
    } cases[] = {
        {"descending", withEntries({2, 1, 0}), false, {4, 6, 7}, 3},
        {"middle first", withEntries({1, 2, 0}), false, {4, 6, 7}, 3},
        {"twice", duplicate, false, {6, 0, 7}, 3},
        {"cut inside the blocks", cut, true, {4, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTempProject::WriteBytes(m_Project.Root() / "order.stg4_441", c.bytes);
        cEdStage back;
        ASSERT_EQ(back.LoadFile("order.stg4_441"), 1);
        EXPECT_EQ(LastLoadDamaged(), c.damaged);
        EXPECT_EQ(back.m_nDroppedCells, 0);
        ASSERT_EQ(back.m_Block.size(), 32u * 15u);
        ASSERT_EQ(back.m_Chara.size(), 32u * 15u);
        ASSERT_EQ(back.m_Item.size(), 32u * 15u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(back.m_Block[cells[k]].m_nGraphic, c.graphic[k]) << k;
        EXPECT_EQ(back.m_Item[back.CellIndex(2, 2)].m_nGraphic, c.item);
        size_t used = 0;
        for (const cEdBlock& b : back.m_Block)
            used += b.IsEmpty() ? 0 : 1;
        EXPECT_EQ(used, static_cast<size_t>((c.graphic[0] != 0) + (c.graphic[1] != 0) + (c.graphic[2] != 0)));
        // The padding columns hold empty records.
        for (int y = 0; y < 15; ++y)
            for (int x = 20; x < 32; ++x)
                EXPECT_TRUE(back.m_Block[back.CellIndex(x, y)].IsEmpty() &&
                            back.m_Chara[back.CellIndex(x, y)].IsEmpty() &&
                            back.m_Item[back.CellIndex(x, y)].IsEmpty());
    }
}

TEST_F(StageTest, StoredSizeOutsideTheEditorsRangeIsDamaged)
{
    cEdStage s;
    auto good = SavedBytes(s);
    struct Case {
        size_t off;
        int32_t value;
    } cases[] = {{8, 513}, {8, 0}, {8, -3}, {20, 100000}, {20, 0}, {8, 0x7fffffff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto b = good;
        PutInt(b, c.off, c.value);
        cTempProject::WriteBytes(m_Project.Root() / "bad.stg4_441", b);
        cEdStage back;
        back.m_strName = "kept?";
        ASSERT_EQ(back.LoadFile("bad.stg4_441"), 1);
        EXPECT_TRUE(LastLoadDamaged());
        EXPECT_EQ(back.m_nWidth, 20);
        EXPECT_EQ(back.m_nHeight, 15);
        EXPECT_EQ(back.m_Block.size(), 32u * 15u);
    }
}

TEST_F(StageTest, StoredHitLevelZeroBecomesTen)
{
    cEdStage s;
    auto b = SavedBytes(s);
    PutInt(b, 96, 0);
    cTempProject::WriteBytes(m_Project.Root() / "h.stg4_441", b);
    cEdStage back;
    ASSERT_EQ(back.LoadFile("h.stg4_441"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_nHitLevel, 10);
    EXPECT_DOUBLE_EQ(back.m_dSpeedLimitStep, 6.0);
}

TEST_F(StageTest, TruncatedFilesNeverCrashAndReportDamage)
{
    cEdStage s;
    ASSERT_TRUE(s.SetSize(64, 30, false, false));
    for (int x = 0; x < 64; ++x)
        s.m_Block[s.CellIndex(x, 29)].m_nGraphic = 1;
    auto good = SavedBytes(s);
    for (size_t cut : {size_t(3), size_t(100), size_t(430), good.size() / 2, good.size() - 5}) {
        SCOPED_TRACE(cut);
        auto b = good;
        b.resize(cut);
        cTempProject::WriteBytes(m_Project.Root() / "cut.stg4_441", b);
        cEdStage back;
        ASSERT_EQ(back.LoadFile("cut.stg4_441"), 1);
        EXPECT_TRUE(LastLoadDamaged());
        EXPECT_EQ(back.m_Block.size(), static_cast<size_t>(back.m_nPitch) * back.m_nHeight);
    }
}

TEST_F(StageTest, PaletteWithOneEntryGetsEntryOneWithTheDefaultSource)
{
    cEdPalette common;
    common.m_Block[0].Init();
    common.m_Block.resize(3);
    common.m_Block[1].m_strName = "brick";
    common.m_Block[1].m_nGraphic = 12;
    cRecordContext ctx;
    ctx.Common = common.Entries();
    RecordContext() = ctx;
    PrjOption.m_DefBlock.m_nGraphic = 4;
    PrjOption.m_nInheritSrcNew[kEntryBlock] = 1;
    PrjOption.m_bbInheritNew[kEntryBlock].Fill(0);
    PrjOption.m_bbInheritNew[kEntryBlock][0] = 1; // the name

    cEdStage s;
    s.m_PltBlock.resize(1);
    s.m_PltChara.clear();
    s.Normalize();
    ASSERT_EQ(s.m_PltBlock.size(), 2u);
    EXPECT_EQ(s.m_PltBlock[1].m_nInheritKind, 1);
    EXPECT_EQ(s.m_PltBlock[1].m_nInheritIndex, 1);
    EXPECT_EQ(s.m_PltBlock[1].m_bbInherit[0], 1);
    EXPECT_EQ(s.m_PltBlock[1].m_strName, "brick");
    EXPECT_EQ(s.m_PltBlock[1].m_nGraphic, 4);
    ASSERT_EQ(s.m_PltChara.size(), 2u);
    EXPECT_EQ(s.m_PltChara[1].m_nGraphic, 1);
    EXPECT_EQ(s.m_PltChara[1].m_nInheritKind, 0);
}

TEST_F(StageTest, CellsInheritFromThePaletteOfTheStageBeingRead)
{
    cEdStage s;
    s.Normalize(); // two entries per palette vector
    s.m_PltBlock[1].m_strName = "lava";
    s.m_PltBlock[1].m_nGraphic = 9;
    cEdBlock& cell = s.m_Block[s.CellIndex(2, 3)];
    cell.m_nGraphic = 1;
    cell.m_nInheritKind = 2;
    cell.m_nInheritIndex = 1;
    cell.m_bbInherit[0] = 1;
    SavedBytes(s);
    RecordContext() = cRecordContext{}; // no palette set by a program
    cEdStage back;
    ASSERT_EQ(back.LoadFile("s.stg4_441"), 1);
    EXPECT_EQ(back.m_Block[back.CellIndex(2, 3)].m_strName, "lava");
    EXPECT_EQ(back.m_Block[back.CellIndex(2, 3)].m_nInheritKind, 2);
    EXPECT_EQ(RecordContext().Stage.lpBlock, nullptr);

    back.m_PltBlock[1].m_strName = "ice";
    back.InheritBlockCells();
    EXPECT_EQ(back.m_Block[back.CellIndex(2, 3)].m_strName, "ice");
}

TEST_F(StageTest, CopySettingsWithoutLayers)
{
    cEdStage src;
    ASSERT_TRUE(src.SetSize(50, 40, false, false));
    src.SetHitLevel(14);
    src.m_strName = "boss";
    src.m_BackLayer.resize(3);
    src.m_VanishRule[0].m_nTop = 7;
    src.m_Ranking[2] = 0;
    cEdStage dst;
    dst.CopySettings(src, true);
    EXPECT_EQ(dst.m_nWidth, 50);
    EXPECT_EQ(dst.m_nPitch, 64);
    EXPECT_EQ(dst.m_nSubSteps, 4);
    EXPECT_EQ(dst.m_strName, "boss");
    EXPECT_EQ(dst.m_BackLayer.size(), 3u);
    EXPECT_EQ(dst.m_VanishRule[0].m_nTop, 7);
    EXPECT_EQ(dst.m_Ranking[2], 0);
    EXPECT_TRUE(dst.m_Block.empty());
    EXPECT_TRUE(dst.m_PltItem.empty());
}

TEST_F(StageTest, SaveVariantWritesEveryLayerRecordWithTheSettingsStage)
{
    cEdStage settings;
    settings.m_strName = "settings";
    settings.m_ValInfo[0].m_strName = "v0";
    cEdStage objects;
    objects.Normalize();
    objects.m_PltItem[1].m_strName = "gem";
    objects.m_Block.resize(3);
    objects.m_Block[2].m_nGraphic = 5;
    objects.m_Chara.resize(1);
    objects.m_Item.clear();
    FILE* fp = OpenSaveFile("v.stg4_441");
    ASSERT_NE(fp, nullptr);
    objects.SaveVariant(fp, settings);
    ASSERT_TRUE(CloseFile(fp));
    cEdStage back;
    ASSERT_EQ(back.LoadFile("v.stg4_441"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_strName, "settings");
    EXPECT_EQ(back.m_ValInfo[0].m_strName, "v0");
    EXPECT_EQ(back.m_PltItem[1].m_strName, "gem");
    EXPECT_EQ(back.m_Block[0].m_nGraphic, 5); // all three records went to index 0
}

} // namespace

namespace header199 {

// The header of a version-199 stage file written byte by byte from the
// header table: every member that version stores, in table order (the block
// hit boxes of 200 and the "READY" switch of 225 are not there). Each int
// member holds 1000 + its position, each double 0.5 + its position.
TEST(StageHeaderBytes, Version199HeaderReadsEveryMemberInTableOrder)
{
    using S = cEdStage;
    struct cSlot {
        int32_t S::*i = nullptr;
        double S::*d = nullptr;
    };
    auto I = [](int32_t S::*m) { return cSlot{m, nullptr}; };
    auto D = [](double S::*m) { return cSlot{nullptr, m}; };
    const std::vector<cSlot> slots = {
        I(&S::m_nWidth), I(&S::m_nPitch), I(&S::m_nPitchShift), I(&S::m_nHeight),
        I(&S::m_bScrollLimitL), I(&S::m_bScrollLimitR), I(&S::m_bScrollLimitT), I(&S::m_bScrollLimitB),
        I(&S::m_nScrollLimitL), I(&S::m_nScrollLimitR), I(&S::m_nScrollLimitT), I(&S::m_nScrollLimitB),
        I(&S::m_nFrameRate), I(&S::m_bTimeLimit), I(&S::m_nTimeLimit), I(&S::m_nTimeWarning),
        I(&S::m_nScrollTypeX), I(&S::m_nScrollTypeY), I(&S::m_nAutoScrollX), I(&S::m_nAutoScrollY),
        D(&S::m_dGravity), I(&S::m_nHitLevel), I(&S::m_nShotPrecision), I(&S::m_nBgm),
        I(&S::m_bBgmLoop), I(&S::m_bBgmKeep), I(&S::m_bUseZ), I(&S::m_bStockLoad), I(&S::m_bStockSave),
        I(&S::m_bShowStatus), I(&S::m_bSkipClearWait), I(&S::m_bShowStageImage), I(&S::m_bShowClear),
        I(&S::m_bShowGameOver),
        I(&S::m_nHeroCharaW), I(&S::m_nHeroCharaH), I(&S::m_nHeroCharaFlyW), I(&S::m_nHeroCharaFlyH),
        I(&S::m_nHeroShotW), I(&S::m_nHeroShotH), I(&S::m_nHeroItemW), I(&S::m_nHeroItemH),
        I(&S::m_nHeroCharaPos), I(&S::m_nHeroCharaFlyPos),
        I(&S::m_nHeroCharaShow), I(&S::m_nHeroShotShow), I(&S::m_nHeroItemShow),
        I(&S::m_nHeroCharaColor), I(&S::m_nHeroShotColor), I(&S::m_nHeroItemColor),
        I(&S::m_nEnemyCharaW), I(&S::m_nEnemyCharaH), I(&S::m_nEnemyCharaFlyW), I(&S::m_nEnemyCharaFlyH),
        I(&S::m_nEnemyShotW), I(&S::m_nEnemyShotH), I(&S::m_nEnemyCharaPos), I(&S::m_nEnemyCharaFlyPos),
        I(&S::m_nItemCharaW), I(&S::m_nItemCharaH), I(&S::m_nHeroShotCharaW), I(&S::m_nHeroShotCharaH),
        I(&S::m_nHeroShotShotW), I(&S::m_nHeroShotShotH), I(&S::m_nEnemyShotCharaW), I(&S::m_nEnemyShotCharaH),
        I(&S::m_nEnemyShotShotW), I(&S::m_nEnemyShotShotH), I(&S::m_nUndoNum), I(&S::m_nPixelWidth),
        I(&S::m_nPixelHeight), I(&S::m_nSubSteps), D(&S::m_dSubSteps), D(&S::m_dSubSteps2),
        D(&S::m_dSpeedLimit), D(&S::m_dGravityStep), D(&S::m_dSpeedLimitStep), I(&S::m_nSubSteps8),
        I(&S::m_bNoDamageOffScreen), I(&S::m_nHeroSameInvincible), I(&S::m_nHeroInvincible),
        I(&S::m_nEnemySameInvincible), I(&S::m_nEnemyInvincible),
    };
    std::vector<unsigned char> bytes;
    auto put = [&](const void* p, size_t n) {
        auto c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    };
    auto putInt = [&](int32_t v) { put(&v, 4); };
    putInt(199);
    putInt(static_cast<int32_t>(slots.size()));
    for (size_t k = 0; k < slots.size(); ++k) {
        if (slots[k].i) {
            putInt(static_cast<int32_t>(1000 + k));
        } else {
            double d = 0.5 + static_cast<double>(k);
            put(&d, 8);
        }
    }
    putInt(1);
    putInt(4);
    put("old", 4);

    cEdStage s;
    const cEdStage fresh;
    {
        cRecordFile file(bytes.data(), bytes.size(), "header199");
        ASSERT_TRUE(file);
        s.LoadBody(file.get());
        EXPECT_FALSE(RecIsDamaged(file.get()));
        EXPECT_EQ(RecBytesLeft(file.get()), 0);
    }
    for (size_t k = 0; k < slots.size(); ++k) {
        if (slots[k].i)
            EXPECT_EQ(s.*slots[k].i, static_cast<int32_t>(1000 + k)) << "member " << k;
        else
            EXPECT_EQ(s.*slots[k].d, 0.5 + static_cast<double>(k)) << "member " << k;
    }
    EXPECT_EQ(s.m_strName, "old");
    // Members a 199 file does not hold keep their values.
    for (int32_t S::*m : {&S::m_nHeroBlockW, &S::m_nHeroBlockFlyH, &S::m_nHeroBlockPos, &S::m_nHeroBlockShow,
                          &S::m_nHeroBlockColor, &S::m_nEnemyBlockH, &S::m_nEnemyBlockFlyPos, &S::m_bShowReady})
        EXPECT_EQ(s.*m, fresh.*m);
}

} // namespace header199

// The values the play adds up or multiplies are held to their dialogs'
// ranges when the stage is read; values inside stay as they are.
TEST(EdStageNormalizeTest, PlayValuesOutsideTheirRangesAreHeldThere)
{
    using S = cEdStage;
    struct Case {
        int32_t S::*member;
        int32_t lo, hi;
    } cases[] = {
        {&S::m_nAutoScrollX, -480, 480},    {&S::m_nAutoScrollY, -480, 480},
        {&S::m_nHeroInvincible, 0, 9999},   {&S::m_nHeroSameInvincible, 0, 9999},
        {&S::m_nEnemyInvincible, 0, 9999},  {&S::m_nEnemySameInvincible, 0, 9999},
        {&S::m_nTimeLimit, 0, 999},
    };
    for (const Case& k : cases) {
        for (int32_t v : {INT32_MIN, k.lo - 1, k.lo, (k.lo + k.hi) / 2, k.hi, k.hi + 1, INT32_MAX}) {
            SCOPED_TRACE(testing::Message() << (&k - cases) << " = " << v);
            cEdStage s;
            s.*k.member = v;
            s.Normalize();
            EXPECT_EQ(s.*k.member, std::clamp(v, k.lo, k.hi));
        }
    }
}

namespace cellwise {

// The layers as a save wrote them cell by cell: the stage's Normalize over
// every record first, then per layer the inheritance of every used cell,
// the count of the used cells of the stage's columns, and each of them
// after its index through its own Save. Every other part of the stage goes
// through the ordinary writer.
class cCellByCellWriter : public cTailWriter {
public:
    cCellByCellWriter(FILE* fp, cEdStage& stage) : cTailWriter(fp), m_fp(fp), m_Stage(stage) {}
    void Visit(const cTailPart& part) override
    {
        const std::string name = part.lpName;
        if (name == "m_Block")
            return Layer(*static_cast<cVector<cEdBlock>*>(part.lpData));
        if (name == "m_Chara")
            return Layer(*static_cast<cVector<cEdChara>*>(part.lpData));
        if (name == "m_Item")
            return Layer(*static_cast<cVector<cEdItem>*>(part.lpData));
        cTailWriter::Visit(part);
    }

private:
    template <class T>
    void Layer(cVector<T>& grid)
    {
        cEdStage& s = m_Stage;
        for (T& r : grid)
            if (r.m_nGraphic != 0)
                r.ApplyInherit();
        int32_t used = 0;
        for (int y = 0; y < s.m_nHeight; ++y)
            for (int x = 0; x < s.m_nWidth; ++x)
                used += grid[s.CellIndex(x, y)].m_nGraphic != 0 ? 1 : 0;
        RecWriteInt(m_fp, used);
        int32_t itemsBefore = 0;
        for (int y = 0; y < s.m_nHeight; ++y)
            for (int x = 0; x < s.m_nWidth; ++x) {
                const long long index = s.CellIndex(x, y);
                T& r = grid[index];
                const bool itemHere = s.m_Item[index].m_nGraphic != 0;
                if (r.m_nGraphic != 0) {
                    r.m_nX = static_cast<int16_t>(x);
                    r.m_nY = static_cast<int16_t>(y);
                    if constexpr (std::is_same_v<T, cEdChara>)
                        r.m_nPlaceValue = (r.m_nControl == 1 && r.m_bCarryItem && itemHere) ? itemsBefore : -1;
                    RecWriteInt(m_fp, static_cast<int32_t>(index));
                    r.Save(m_fp);
                }
                itemsBefore += itemHere ? 1 : 0;
            }
    }

    FILE* m_fp;
    cEdStage& m_Stage;
};

std::vector<unsigned char> CellByCellBytes(cEdStage& s, const std::filesystem::path& root, const char* name)
{
    cStagePaletteScope scope(s);
    s.Normalize();
    {
        cRecordFile file(name, cRecordFile::eMode::Save);
        EXPECT_TRUE(file);
        s.SaveBody(file.get());
        cCellByCellWriter tail(file.get(), s);
        s.DescribeTail(tail);
        EXPECT_TRUE(file.Close());
    }
    return cTempProject::ReadBytes(root / name);
}

// A stage of w x h cells (37 x 17: three padding columns in each row of its
// grids) with every kind of cell: plain, named (one name with a zero byte inside),
// with conditions, flows and item commands, inheriting from the common and
// the stage palette (one inheriting its graphic 0, so it is no longer
// written), naming palette entries past their ends, players and enemies
// carrying an item of their cell or not.
void FillEveryKindOfCell(cEdStage& s, cEdPalette& common, int w = 37, int h = 17)
{
    ASSERT_TRUE(s.SetSize(w, h, false, false));
    s.Normalize(); // two entries per stage palette vector
    common.m_Block.resize(3);
    common.m_Block[1].m_nGraphic = 14;
    common.m_Block[1].m_strName = "granite";
    common.m_Chara.resize(2);
    common.m_Chara[1].m_nGraphic = 7;
    common.m_Chara[1].m_nHP = 55;
    common.m_Item.resize(2);
    common.m_Item[1].m_nGraphic = 4;
    s.m_PltBlock[1].m_nGraphic = 0; // inheriting the graphic empties the cell
    s.m_PltChara[1].m_strName = "guard";
    s.m_PltChara[1].m_nGraphic = 9;
    s.m_PltItem[1].m_nGraphic = 6;
    s.m_PltItem[1].m_Cond.emplace_back().m_nType = 1;
    for (int y = 0; y < s.m_nHeight; ++y)
        for (int x = 0; x < s.m_nWidth; ++x) {
            const long long i = s.CellIndex(x, y);
            const int k = (x * 7 + y * 3) % 11;
            cEdBlock& b = s.m_Block[i];
            cEdChara& c = s.m_Chara[i];
            cEdItem& it = s.m_Item[i];
            if (k != 0)
                b.m_nGraphic = static_cast<int16_t>(1 + k);
            if (k == 2)
                b.m_strName = std::string("wall") + '\0' + "hidden";
            if (k == 3)
                b.m_Cond.emplace_back().m_nType = 2;
            if (k == 4) {
                b.m_nInheritKind = 1, b.m_nInheritIndex = 1;
                b.m_bbInherit[0] = b.m_bbInherit[2] = 1;
            }
            if (k == 5) {
                b.m_nInheritKind = 2, b.m_nInheritIndex = 1;
                b.m_bbInherit[2] = 1;
            }
            if (k == 6)
                b.m_nInheritKind = 1, b.m_nInheritIndex = 40; // past the end: dropped
            if (k == 7)
                b.m_nDropKind = 2, b.m_nDropItem = 30; // past the end: dropped
            if (k % 3 == 1) {
                c.m_nGraphic = static_cast<int16_t>(2 + k);
                c.m_nControl = 1;
                c.m_bCarryItem = static_cast<int8_t>(k == 7 || k == 10);
            }
            if (k == 4) {
                c.m_nInheritKind = 1, c.m_nInheritIndex = 1;
                c.m_bbInherit[0] = c.m_bbInherit[20] = 1;
            }
            if (k == 7) {
                c.m_nInheritKind = 2, c.m_nInheritIndex = 1;
                c.m_bbInherit[0] = 1;
                c.m_Flow.emplace_back().m_Command.emplace_back().m_nKind = 3;
                c.m_Cond.emplace_back().m_nType = 1;
            }
            if (k % 4 == 0 && k != 0) {
                it.m_nGraphic = static_cast<int16_t>(k);
                it.m_Effect.emplace_back().m_nKind = 2;
            }
            if (k == 9) {
                it.m_nGraphic = 3;
                it.m_nInheritKind = 2, it.m_nInheritIndex = 1;
                it.m_bbInherit[0] = 1;
            }
            if (k == 10) {
                it.m_nGraphic = 5;
                it.m_nInheritKind = 1, it.m_nInheritIndex = 1;
                it.m_bbInherit[0] = 1;
                it.m_Cond.emplace_back().m_nType = 3;
            }
        }
    s.m_Chara[s.CellIndex(3, 2)] = Player();
}

// The save walks each layer once, normalising, inheriting and writing
// through one plan, and puts the count of the cells written in its place
// afterwards: the file holds what the cell-by-cell writer gave, byte for
// byte, and the cells in memory end the same. On the large stage every
// layer passes the save's buffer, so each count is put in the file after
// its bytes were handed on.
TEST_F(StageTest, LayersAreWrittenAsTheCellByCellWriterWroteThem)
{
    struct Case {
        int w, h;
        size_t least; // bytes the file holds at least
    } cases[] = {{37, 17, 5000}, {400, 160, 4u << 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.w);
        cEdPalette common;
        cRecordContext ctx;
        ctx.Common = common.Entries();
        RecordContext() = ctx;
        cEdStage ours;
        FillEveryKindOfCell(ours, common, k.w, k.h);
        RecordContext().Common = common.Entries();
        cEdStage theirs = ours;
        const auto expected = CellByCellBytes(theirs, m_Project.Root(), "cellwise.stg4_441");
        const auto written = SavedBytes(ours);
        ASSERT_GT(expected.size(), k.least);
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
        for (size_t i = 0; i < ours.m_Block.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(ours.m_Block[i].EqualRecord(theirs.m_Block[i]));
            ASSERT_TRUE(ours.m_Chara[i].EqualRecord(theirs.m_Chara[i]));
            ASSERT_TRUE(ours.m_Item[i].EqualRecord(theirs.m_Item[i]));
        }
        // And a stage of the same cells read back is saved to the same bytes.
        cEdStage back;
        ASSERT_EQ(back.LoadFile("s.stg4_441"), 1);
        EXPECT_TRUE(SavedBytes(back, "again.stg4_441") == expected);
    }
}

} // namespace cellwise

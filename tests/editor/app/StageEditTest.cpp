// The stage view's tools on the open stage: brush, line, rectangle, fill
// and the region operations, without a window.
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the painting, filling and region functions on the global Stage and compares the cells they
// leave. Their input is mostly global too: the current layer and the brushes come from StageDoc,
// while the calls pass only positions and, for most, whether Shift is held. A test therefore sets
// up the stage with Start, then the brush, then calls a tool and reads the cells back, often as a
// string of digits.
class StageEditTest : public testing::Test {
protected:
    void SetUp() override { Start(20, 15); }
    void TearDown() override
    {
        StageDoc.Reset();
        Stage.Init();
    }
    static void Start(int w, int h)
    {
        Stage.Init();
        ASSERT_TRUE(Stage.SetSize(w, h, false, false));
        // Shrinks the brushes to one record each, so a test has to call BlockBrush after Start,
        // not before.
        StageDoc.Reset();
        StageDoc.m_bStageOpen = 1;
    }
    // A block brush of w x h entries with graphics 1, 2, 3 ... row by row.
    static void BlockBrush(int w, int h)
    {
        StageDoc.m_nBrushW = w;
        StageDoc.m_nBrushH = h;
        StageDoc.m_vBlockBrush.Reset(static_cast<unsigned>(w * h));
        for (int i = 0; i < w * h; ++i)
            StageDoc.m_vBlockBrush[i].m_nGraphic = static_cast<int16_t>(i + 1);
    }
    static cEdBlock& Block(int x, int y) { return Stage.m_Block[Stage.CellIndex(x, y)]; }
    static cEdChara& Chara(int x, int y) { return Stage.m_Chara[Stage.CellIndex(x, y)]; }
    static cEdItem& Item(int x, int y) { return Stage.m_Item[Stage.CellIndex(x, y)]; }
    // The block graphics of the rectangle, rows separated by '/'.
    static std::string Blocks(int x0, int y0, int w, int h)
    {
        std::string s;
        for (int y = y0; y < y0 + h; ++y) {
            if (y > y0)
                s += '/';
            // The numbers run together without a separator, so the text is clear only for graphics
            // 0 to 9.
            for (int x = x0; x < x0 + w; ++x)
                s += std::to_string(Block(x, y).m_nGraphic);
        }
        return s;
    }
    static int UsedBlocks()
    {
        int n = 0;
        for (int y = 0; y < Stage.m_nHeight; ++y)
            for (int x = 0; x < Stage.m_nWidth; ++x)
                n += Block(x, y).IsEmpty() ? 0 : 1;
        return n;
    }
};

TEST_F(StageEditTest, BrushStopsAtTheStageEdge)
{
    BlockBrush(2, 2);
    // Column 19 is the last one, so only the brush's left column, entries 1 and 3, lands. At (0,
    // 14) only its top row does, which makes four cells in total.
    PaintBrush(19, 13, false);
    EXPECT_EQ(Blocks(18, 13, 2, 2), "01/03");
    PaintBrush(0, 14, false);
    EXPECT_EQ(Blocks(0, 14, 3, 1), "120");
    EXPECT_EQ(UsedBlocks(), 4);
}

TEST_F(StageEditTest, ShiftPaintsEveryLayerItsBrushHolds)
{
    BlockBrush(2, 1);
    // The brush is two cells wide but the item list has one entry. Cell (4, 3) has no entry of its
    // own and stays empty; the single one is not repeated.
    StageDoc.m_vItemBrush[0].m_nGraphic = 9; // one entry only
    StageDoc.m_nEditLayer = 2;
    PaintBrush(3, 3, true);
    EXPECT_EQ(Blocks(3, 3, 2, 1), "12");
    EXPECT_EQ(Item(3, 3).m_nGraphic, 9);
    EXPECT_EQ(Item(4, 3).m_nGraphic, 0);
    PaintBrush(5, 5, false);
    EXPECT_EQ(Block(5, 5).m_nGraphic, 0) << "without Shift only the item layer";
    EXPECT_EQ(Item(5, 5).m_nGraphic, 9);
}

TEST_F(StageEditTest, LinePlotsOneCellPerStepAndAtMost200)
{
    Start(320, 15);
    BlockBrush(3, 1);
    // The line covers 301 cells but is cut after 200, so x = 199 is the last one painted. The
    // stage is 320 wide so that its edge doesn't cut the line first.
    PaintLine(0, 0, 300, 0, false);
    EXPECT_EQ(UsedBlocks(), 200);
    EXPECT_FALSE(Block(199, 0).IsEmpty());
    EXPECT_TRUE(Block(200, 0).IsEmpty());
    EXPECT_EQ(Blocks(0, 0, 7, 1), "1231231") << "the first brush row repeats along the line";

    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::pair<int, int>> cells;
    };
    // The longer axis sets the number of steps. From (0, 0) to (2, 4) there are four, and x runs
    // 0, 0.5, 1, 1.5, 2, which has to give columns 0, 0, 1, 2, 2.
    const Case cases[] = {
        {2, 2, 2, 2, {{2, 2}}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        std::vector<std::pair<int, int>> seen;
        WalkLine(c.x0, c.y0, c.x1, c.y1, [&](int x, int y, int) {
            // A call that repeats the cell before it is dropped, so the path is compared and not
            // the number of calls per cell.
            if (seen.empty() || seen.back() != std::make_pair(x, y))
                seen.emplace_back(x, y);
        });
        EXPECT_EQ(seen, c.cells);
    }
}

TEST_F(StageEditTest, RectangleTilesTheBrushFromItsTopLeftWhicheverWayItIsDragged)
{
    BlockBrush(2, 2);
    PaintRect(1, 1, 3, 3, false);
    const std::string forward = Blocks(0, 0, 5, 5);
    EXPECT_EQ(forward, "00000/01210/03430/01210/00000");
    Start(20, 15);
    BlockBrush(2, 2);
    PaintRect(3, 3, 1, 1, false);
    EXPECT_EQ(Blocks(0, 0, 5, 5), forward);
    PaintRect(18, 14, 25, 20, false);
    EXPECT_EQ(Blocks(18, 14, 2, 1), "12") << "cut at the stage's edge";
}

// The fill as nested calls, for comparing the order in which cells get their
// brush entries and where the depth limit cuts.
void ReferenceFill(std::vector<int>& visited, const cEdBlock& ref, int x, int y, int c, int r, int depth)
{
    const long long cell = Stage.CellIndex(x, y);
    // The marks are needed besides the comparison with ref, because a brush entry equal to ref
    // would leave a painted cell still matching. Depth counts from 0, so one chain of calls paints
    // at most kFillDepthLimit cells.
    if (visited[size_t(cell)] || depth >= kFillDepthLimit)
        return;
    if (Stage.m_Block[cell] != ref)
        return;
    Stage.m_Block[cell] = StageDoc.m_vBlockBrush[c + r * StageDoc.m_nBrushW];
    visited[size_t(cell)] = 1;
    const int w = StageDoc.m_nBrushW, h = StageDoc.m_nBrushH;
    // A cell's entry depends only on its offset from the clicked cell, but at the depth limit the
    // order left, right, up, down decides which cells are reached. Adding w - 1 keeps the column
    // from going negative: with w = 3, column 0 goes to 2.
    if (x > 0)
        ReferenceFill(visited, ref, x - 1, y, (c + w - 1) % w, r, depth + 1);
    if (x + 1 < Stage.m_nWidth)
        ReferenceFill(visited, ref, x + 1, y, (c + 1) % w, r, depth + 1);
    if (y > 0)
        ReferenceFill(visited, ref, x, y - 1, c, (r + h - 1) % h, depth + 1);
    if (y + 1 < Stage.m_nHeight)
        ReferenceFill(visited, ref, x, y + 1, c, (r + 1) % h, depth + 1);
}

TEST_F(StageEditTest, FillMatchesNestedCallsUpToTheDepthLimit)
{
    struct Case {
        const char* szName;
        int w, h, x, y;
        bool bWalls;
    };
    // 150 x 150 with a few walls reaches the depth limit; 60 x 40 does not.
    const Case cases[] = {
        {"small open stage", 60, 40, 10, 10, false},
        {"walls", 60, 40, 30, 5, true},
        {"depth limit", 150, 150, 75, 75, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        auto build = [&] {
            Start(c.w, c.h);
            if (c.bWalls)
                for (int y = 0; y < c.h - 3; ++y) {
                    // The first wall leaves the bottom three rows open and the second the top
                    // three, so the fill has to wind round both. On 60 x 40 they stand in columns
                    // 20 and 40, over rows 0 to 36 and 3 to 39.
                    Block(c.w / 3, y).m_nGraphic = 50;
                    Block(2 * c.w / 3, c.h - 1 - y).m_nGraphic = 50;
                }
            BlockBrush(3, 2);
        };
        build();
        // CellIndex steps a whole pitch per row, which can be wider than the stage, so the marks
        // are sized by the pitch.
        std::vector<int> visited(size_t(Stage.m_nPitch) * size_t(Stage.m_nHeight), 0);
        // A copy, because the fill overwrites the clicked cell and a reference would then change
        // the value compared with.
        const cEdBlock ref = Block(c.x, c.y);
        ReferenceFill(visited, ref, c.x, c.y, 0, 0, 0);
        std::vector<int16_t> expected;
        for (const cEdBlock& b : Stage.m_Block)
            expected.push_back(b.m_nGraphic);
        build();
        ASSERT_TRUE(FillArea(c.x, c.y));
        std::vector<int16_t> actual;
        for (const cEdBlock& b : Stage.m_Block)
            actual.push_back(b.m_nGraphic);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(Block(c.x, c.y).m_nGraphic, 1) << "the clicked cell gets entry (0, 0)";
    }
}

TEST_F(StageEditTest, FillOfTheLargestStageStopsAtItsDepthLimit)
{
    Start(512, 512);
    BlockBrush(1, 1);
    ASSERT_TRUE(FillArea(256, 256));
    const int filled = UsedBlocks();
    // Reaching the limit takes a chain of that many painted cells, so a fill that got that deep
    // can't have painted fewer.
    EXPECT_GE(filled, kFillDepthLimit);
    EXPECT_LT(filled, 512 * 512) << "cells beyond the depth limit stay empty";
}

TEST_F(StageEditTest, FillStopsAtTheEnclosureAndSameEntryChangesNothing)
{
    for (int x = 2; x <= 6; ++x) {
        Block(x, 2).m_nGraphic = 7;
        Block(x, 6).m_nGraphic = 7;
    }
    for (int y = 2; y <= 6; ++y) {
        Block(2, y).m_nGraphic = 7;
        Block(6, y).m_nGraphic = 7;
    }
    BlockBrush(1, 1);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 3;
    FillArea(4, 4);
    EXPECT_EQ(UsedBlocks(), 16 + 9);
    EXPECT_EQ(Blocks(2, 2, 5, 5), "77777/73337/73337/73337/77777");
    // The brush now equals the frame's own record, so a fill started on the frame must come to an
    // end and leave the picture as it was.
    StageDoc.m_vBlockBrush[0] = Block(2, 2);
    FillArea(2, 2);
    EXPECT_EQ(Blocks(2, 2, 5, 5), "77777/73337/73337/73337/77777");
}

TEST_F(StageEditTest, CharacterFillKeepsOnePlayer)
{
    StageDoc.m_nEditLayer = 1;
    // Graphic 4 with control 0 counts as a player, and the open stage offers 300 cells to fill
    // with it. Only one may be left.
    StageDoc.m_vCharaBrush[0].m_nGraphic = 4;
    StageDoc.m_vCharaBrush[0].m_nControl = 0;
    FillArea(0, 0);
    int players = 0;
    for (int y = 0; y < Stage.m_nHeight; ++y)
        for (int x = 0; x < Stage.m_nWidth; ++x)
            players += Stage.IsPlayerCell(Stage.CellIndex(x, y)) ? 1 : 0;
    EXPECT_EQ(players, 1);
}

TEST_F(StageEditTest, RegionPickUpFillsTheBrushesOfItsLayers)
{
    Block(2, 2).m_nGraphic = 1;
    Block(3, 3).m_nGraphic = 2;
    Chara(2, 3).m_nGraphic = 3;
    Item(3, 2).m_nGraphic = 4;
    struct Case {
        bool bShift;
        int nBlocks, nCharas, nItems; // brush sizes afterwards
    };
    for (const Case& c : {Case{false, 4, 1, 1}, Case{true, 4, 4, 4}}) {
        SCOPED_TRACE(c.bShift ? "with Shift" : "without Shift");
        StageDoc.Reset();
        PickUpRegion(RegionOf(3, 3, 2, 2), c.bShift);
        EXPECT_EQ(StageDoc.m_nBrushW, 2);
        EXPECT_EQ(StageDoc.m_nBrushH, 2);
        ASSERT_EQ(StageDoc.m_vBlockBrush.size(), size_t(c.nBlocks));
        EXPECT_EQ(StageDoc.m_vCharaBrush.size(), size_t(c.nCharas));
        EXPECT_EQ(StageDoc.m_vItemBrush.size(), size_t(c.nItems));
        EXPECT_EQ(StageDoc.m_vBlockBrush[0].m_nGraphic, 1);
        EXPECT_EQ(StageDoc.m_vBlockBrush[3].m_nGraphic, 2);
        if (c.bShift) {
            // The region is stored row by row from its top left, although the corners were given
            // the other way round: cell (2, 3) is entry 0 + 1 * 2 = 2, and (3, 2) is entry 1.
            EXPECT_EQ(StageDoc.m_vCharaBrush[2].m_nGraphic, 3);
            EXPECT_EQ(StageDoc.m_vItemBrush[1].m_nGraphic, 4);
        }
    }
    // A click on one empty cell: a brush of one empty record that empties.
    PickUpRegion(RegionOf(10, 10, 10, 10), false);
    ASSERT_EQ(StageDoc.m_vBlockBrush.size(), 1u);
    EXPECT_TRUE(StageDoc.m_vBlockBrush[0].IsEmpty());
    PaintBrush(2, 2, false);
    EXPECT_TRUE(Block(2, 2).IsEmpty());
}

TEST_F(StageEditTest, RegionClearAndTurn)
{
    for (int x = 0; x < 3; ++x) {
        Block(x, 0).m_nGraphic = 5;
        Block(x, 0).m_nBlockType = 2;
        Chara(x, 0).m_nGraphic = 6;
        Chara(x, 0).m_bFaceRight = 0;
        Item(x, 0).m_nGraphic = 7;
    }
    Chara(1, 0).m_bbInherit[5] = 1; // facing inherited: not turned
    StageDoc.m_nEditLayer = 0;
    TurnRegion(RegionOf(0, 0, 2, 0), false);
    EXPECT_EQ(Chara(0, 0).m_bFaceRight, 0) << "blocks current, no Shift: nothing turns";
    TurnRegion(RegionOf(0, 0, 2, 0), true);
    EXPECT_EQ(Chara(0, 0).m_bFaceRight, 1);
    EXPECT_EQ(Chara(1, 0).m_bFaceRight, 0);
    EXPECT_EQ(Chara(2, 0).m_bFaceRight, 1);

    // The corners run right to left and still cover cells 0 and 1; cell 2 lies outside and keeps
    // its block.
    ClearRegion(RegionOf(1, 0, 0, 0), false);
    EXPECT_TRUE(Block(0, 0).IsEmpty());
    EXPECT_EQ(Block(0, 0).m_nBlockType, cEdBlock().m_nBlockType) << "back to the defaults";
    EXPECT_FALSE(Chara(0, 0).IsEmpty());
    EXPECT_FALSE(Block(2, 0).IsEmpty());
    ClearRegion(RegionOf(0, 0, 2, 0), true);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(Block(x, 0).IsEmpty());
        EXPECT_TRUE(Chara(x, 0).IsEmpty());
        EXPECT_TRUE(Item(x, 0).IsEmpty());
    }
}

TEST_F(StageEditTest, EntryEditFindsTheFirstUsedLayer)
{
    struct Case {
        bool b, c, i;
        int layer, expected;
    };
    // The current layer is tried first, but the rest is no plain wrap: with layer 2 empty and both
    // others used the answer is 1, not 0, while from an empty layer 1 the items come before the
    // blocks.
    const Case cases[] = {
        {true, true, true, 2, 2},   {false, true, true, 0, 1}, {false, false, true, 0, 2},
        {true, false, true, 1, 2},  {true, false, false, 1, 0}, {true, true, false, 2, 1},
        {false, false, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << c.c << c.i << " from layer " << c.layer);
        // Each case writes all three layers, as the cell keeps what the case before put there.
        Block(4, 4).m_nGraphic = c.b ? 1 : 0;
        Chara(4, 4).m_nGraphic = c.c ? 1 : 0;
        Item(4, 4).m_nGraphic = c.i ? 1 : 0;
        EXPECT_EQ(FirstUsedLayer(4, 4, c.layer), c.expected);
    }
    // Column 20 is one past the last. A position outside the stage gives -1, the same answer as an
    // empty cell.
    EXPECT_EQ(FirstUsedLayer(20, 0, 0), -1);
    EXPECT_EQ(FirstUsedLayer(-1, 0, 0), -1);
}

} // namespace

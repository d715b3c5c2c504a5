// The stage document: layers, tools and selections, and the undo and redo
// rings over the grids of a 20 x 15 stage.
#include "data/EdStage.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the global StageDoc against the global Stage: how edits are recorded and stepped through,
// and how layer, tool and brush settings change. A history test allocates the rings with Alloc,
// calls Save before it changes a cell, then compares cells and step counts after Undo and Redo.
// Both objects outlive a test, so SetUp and TearDown put them back, along with the free memory
// figure that caps the undo depth.
class StageDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        Stage.Init();
        StageDoc.Reset();
        // Reset keeps the recorded steps and the per-layer selections, so both have to be cleared
        // separately or they would carry over from an earlier test.
        StageDoc.FreeUndo();
        for (LAYERSEL& sel : StageDoc.m_LayerSel)
            InitLayerSel(sel);
        StageDoc.m_bStageOpen = 1;
        // 1 TiB, so that no depth asked for through Alloc gets lowered; the test for short memory
        // sets its own figure.
        cStageDoc::SetFreeMemoryForTests(1ULL << 40);
    }
    void TearDown() override
    {
        cStageDoc::SetFreeMemoryForTests(0);
        g_bGameRunning = 0;
        StageDoc.Reset();
        StageDoc.FreeUndo();
        Stage.Init();
    }
    // AllocUndo answers false for depth 0, hence the comparison. A failed ASSERT leaves only this
    // helper, and the test itself goes on.
    void Alloc(int depth) { ASSERT_EQ(StageDoc.AllocUndo(depth, Stage.m_nPitch, Stage.m_nHeight), depth > 0); }
    // The editor's SaveUndo: a push onto the undo ring empties redo.
    void Save(int flags)
    {
        if (StageDoc.PushUndo(flags))
            StageDoc.m_nRedoCount = 0;
    }
    int Undo() { return StageDoc.Undo(); }
    int Redo() { return StageDoc.Redo(); }
    static cEdBlock& Block(int x, int y) { return Stage.m_Block[Stage.CellIndex(x, y)]; }
    static cEdChara& Chara(int x, int y) { return Stage.m_Chara[Stage.CellIndex(x, y)]; }
    static cEdItem& Item(int x, int y) { return Stage.m_Item[Stage.CellIndex(x, y)]; }
    // Graphic of the block cell (x, 0) for x < 4, as a string "g0 g1 g2 g3".
    static std::string Row()
    {
        std::string s;
        for (int x = 0; x < 4; ++x)
            s += (x ? " " : "") + std::to_string(Block(x, 0).m_nGraphic);
        return s;
    }
    // One edit: SaveUndo, then block (x, 0) gets graphic g.
    void Paint(int x, int g)
    {
        // The snapshot must be taken before the write, or undo would bring back the new graphic.
        Save(kUndoBlock);
        Block(x, 0).m_nGraphic = static_cast<int16_t>(g);
    }
};

TEST_F(StageDocTest, RingStepsBackAndForthInOrder)
{
    struct Case {
        const char* szName;
        int nDepth;
        int nPaints;            // paints 1..n into cells 0..n-1 (wrapping at 4)
        std::vector<char> steps; // 'u' undo, 'r' redo, 'p' paint 9 into cell 3
        const char* szRow;
        int nUndo, nRedo;
    };
    // With depth 3, paints 1 to 4 save the rows 0000, 1000, 1200 and 1230, and the fourth save
    // pushes out the first. Three undos then end at 1 0 0 0, and a fourth finds nothing.
    const Case cases[] = {
        {"depth 0 keeps nothing", 0, 2, {'u', 'u'}, "1 2 0 0", 0, 0},
        {"one undo", 3, 2, {'u'}, "1 0 0 0", 1, 1},
        {"undo then redo", 3, 2, {'u', 'r'}, "1 2 0 0", 2, 0},
        {"full ring drops the oldest", 3, 4, {'u', 'u', 'u', 'u'}, "1 0 0 0", 0, 3},
        {"redo after every undo", 3, 4, {'u', 'u', 'u', 'r', 'r', 'r', 'r'}, "1 2 3 4", 3, 0},
        {"an edit after undo empties redo", 3, 3, {'u', 'p', 'r'}, "1 2 0 9", 3, 0},
        {"depth 1 alternates", 1, 3, {'u', 'u', 'r', 'r'}, "1 2 3 0", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Stage.Init();
        // The expected counts hold only if this starts with empty rings, since the case before may
        // have left steps in both.
        Alloc(c.nDepth);
        for (int i = 0; i < c.nPaints; ++i)
            Paint(i % 4, i + 1);
        for (char s : c.steps) {
            if (s == 'u')
                Undo();
            else if (s == 'r')
                Redo();
            else
                Paint(3, 9);
        }
        EXPECT_EQ(Row(), c.szRow);
        EXPECT_EQ(StageDoc.m_nUndoCount, c.nUndo);
        EXPECT_EQ(StageDoc.m_nRedoCount, c.nRedo);
    }
}

TEST_F(StageDocTest, SnapshotRestoresOnlyItsLayers)
{
    Alloc(2);
    Block(1, 1).m_nGraphic = 3;
    Chara(1, 1).m_nGraphic = 4;
    Item(1, 1).m_nGraphic = 5;
    Save(kUndoChara);
    // All three layers change after the save, but the snapshot holds characters only: undo brings
    // back graphic 4 and leaves 13 and 15.
    Block(1, 1).m_nGraphic = 13;
    Chara(1, 1).m_nGraphic = 0;
    Item(1, 1).m_nGraphic = 15;
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(Block(1, 1).m_nGraphic, 13);
    EXPECT_EQ(Chara(1, 1).m_nGraphic, 4);
    EXPECT_EQ(Item(1, 1).m_nGraphic, 15);
    // The redo step holds the character layer only as well.
    Block(1, 1).m_nGraphic = 23;
    ASSERT_EQ(Redo(), 1);
    EXPECT_EQ(Chara(1, 1).m_nGraphic, 0);
    EXPECT_EQ(Block(1, 1).m_nGraphic, 23);
}

TEST_F(StageDocTest, SnapshotKeepsWholeRecords)
{
    Alloc(1);
    // The last cell of the 20 x 15 stage, so a copy that ends too early would show.
    Block(19, 14).m_nGraphic = 7;
    Block(19, 14).m_nBlockType = 2;
    Block(19, 14).m_strName = "岩";
    Save(kUndoAll);
    Block(19, 14) = cEdBlock();
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(Block(19, 14).m_nGraphic, 7);
    EXPECT_EQ(Block(19, 14).m_nBlockType, 2);
    EXPECT_EQ(Block(19, 14).m_strName, "岩");
}

TEST_F(StageDocTest, UndoneCellsTakeTheirPaletteEntryAsItIsNow)
{
    Alloc(1);
    Stage.m_PltBlock.resize(2);
    Stage.m_PltBlock[1].m_nGraphic = 5;
    Stage.m_PltBlock[1].m_nBlockType = 0;
    cEdBlock& cell = Block(2, 2);
    cell.m_nGraphic = 5;
    cell.m_nInheritKind = 2;
    cell.m_nInheritIndex = 1;
    cell.m_bbInherit.Fill(1);
    Save(kUndoBlock);
    cell = cEdBlock();
    // The entry changes between save and undo. The test never writes type 2 to the cell itself, so
    // undo has to fetch it from the entry after restoring the record.
    Stage.m_PltBlock[1].m_nBlockType = 2;
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(Block(2, 2).m_nGraphic, 5);
    EXPECT_EQ(Block(2, 2).m_nBlockType, 2) << "the entry's present value, not the snapshot's";
}

TEST_F(StageDocTest, NoHistoryMeansNoStep)
{
    struct Case {
        const char* szName;
        void (*prepare)();
        int nUndo; // what the undo answers afterwards
    };
    // During test play the step saved before it can still be undone; no
    // new step is recorded.
    const Case cases[] = {
        {"freed history", [] { StageDoc.FreeUndo(); }, 0},
        {"test play runs", [] { g_bGameRunning = 1; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Stage.Init();
        Alloc(3);
        Paint(0, 1);
        c.prepare();
        Paint(1, 2);
        EXPECT_EQ(Undo(), c.nUndo);
        if (c.nUndo == 0) {
            EXPECT_EQ(Block(1, 0).m_nGraphic, 2) << "the unrecorded edit stays";
        }
        // Cleared before Redo, so that its 0 means there is no redo step, even after the undo that
        // succeeded during test play.
        g_bGameRunning = 0;
        EXPECT_EQ(Redo(), 0);
        EXPECT_LE(StageDoc.m_nUndoCount, 1);
    }
}

TEST_F(StageDocTest, DepthFitsFreeMemory)
{
    const long long snap512 = cStageDoc::GetSnapshotSize(512, 512);
    EXPECT_EQ(snap512, 512LL * 512 * 2273);
    EXPECT_EQ(cStageDoc::GetSnapshotSize(32, 32), 2327552);
    // The width counts rounded up to a power of two, the height as it is: 20 x 15 takes 32 * 15 =
    // 480 cells of 2273 bytes, and 33 x 1 takes 64.
    EXPECT_EQ(cStageDoc::GetSnapshotSize(20, 15), 1091040);
    EXPECT_EQ(cStageDoc::GetSnapshotSize(1, 1), 2273);
    EXPECT_EQ(cStageDoc::GetSnapshotSize(33, 1), 64 * 2273);
    struct Case {
        int nDepth;
        unsigned long long nSize, nFree;
        int nFitted;
    };
    const unsigned long long s = static_cast<unsigned long long>(snap512);
    // A depth of n needs 2n + 1 snapshots. Nine steps need 19, so one byte less gives 8; 5 GB
    // holds 9 snapshots of 595,853,312 bytes, which makes (9 - 1) / 2 = 4 steps.
    const Case cases[] = {
        {9, s, s * 19, 9},              // 11 GB: enough, past 32 bits
        {9, s, s * 19 - 1, 8},
        {9, s, 5ULL << 30, 4},          // 5 GB
        {3, s, s, 0},                   // one snapshot leaves no step
        {3, s, s - 1, 0},
        {0, s, 1ULL << 40, 0},
        {2, 1000, 4999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDepth << " steps, " << c.nFree << " bytes free");
        EXPECT_EQ(cStageDoc::FitUndoDepth(c.nDepth, c.nSize, c.nFree), c.nFitted);
    }
}

TEST_F(StageDocTest, ShortMemoryLowersTheStoredDepth)
{
    const unsigned long long snap = static_cast<unsigned long long>(cStageDoc::GetSnapshotSize(20, 15));
    Stage.m_nUndoNum = 5;
    // Room for five snapshots gives (5 - 1) / 2 = 2 steps. The call still succeeds and writes the
    // smaller depth back to the stage.
    cStageDoc::SetFreeMemoryForTests(snap * 5);
    EXPECT_TRUE(StageDoc.AllocUndo(5, Stage.m_nPitch, Stage.m_nHeight));
    EXPECT_EQ(Stage.m_nUndoNum, 2);
    EXPECT_EQ(StageDoc.UndoSlots(), 2);
    // Not even one snapshot fits: the call fails, and painting goes on without a history.
    cStageDoc::SetFreeMemoryForTests(snap / 2);
    EXPECT_FALSE(StageDoc.AllocUndo(5, Stage.m_nPitch, Stage.m_nHeight));
    EXPECT_EQ(Stage.m_nUndoNum, 0);
    EXPECT_EQ(StageDoc.UndoSlots(), 0);
    Paint(0, 1);
    EXPECT_EQ(Undo(), 0);
}

TEST_F(StageDocTest, LayersKeepTheirSelection)
{
    StageDoc.m_nSelIndex = 5;
    StageDoc.m_nBrushW = 2;
    StageDoc.m_nBrushH = 3;
    // Leaving layer 0 stores its index 5 and 2 x 3 brush; layer 2 comes up with its own index 0
    // and width 1.
    StageDoc.SetEditLayer(2);
    EXPECT_EQ(StageDoc.m_nSelIndex, 0);
    EXPECT_EQ(StageDoc.m_nBrushW, 1);
    StageDoc.m_nSelIndex = 7;
    StageDoc.NextEditLayer();
    EXPECT_EQ(StageDoc.m_nEditLayer, 0) << "items wrap to blocks";
    EXPECT_EQ(StageDoc.m_nSelIndex, 5);
    EXPECT_EQ(StageDoc.m_nBrushW, 2);
    EXPECT_EQ(StageDoc.m_nBrushH, 3);
    // The temporary change swaps the selection too, bringing back the items' index 7, and records
    // that layer 0 was current.
    StageDoc.SetEditLayerTemp(2);
    EXPECT_EQ(StageDoc.m_nSavedLayer, 0);
    EXPECT_EQ(StageDoc.m_nSelIndex, 7);
    // A layer outside 0..2 only clears the palette mark.
    StageDoc.m_bMarkShown = 1;
    StageDoc.ApplyEditLayer(3);
    EXPECT_EQ(StageDoc.m_nEditLayer, 2);
    EXPECT_EQ(StageDoc.m_bMarkShown, 0);
}

TEST_F(StageDocTest, PenToolsSetTheDrawingMode)
{
    const int modes[] = {0, 1, 2, 3, 3};
    for (int tool = 0; tool < 5; ++tool) {
        // 5 is none of the expected modes, so a tool that sets nothing is caught.
        StageDoc.m_nDrawMode = 5;
        StageDoc.SetPenTool(tool);
        EXPECT_EQ(StageDoc.m_nDrawMode, modes[tool]) << "tool " << tool;
    }
    StageDoc.SetPenTool(7);
    EXPECT_EQ(StageDoc.m_nDrawMode, 3) << "an unknown tool keeps the mode";
    StageDoc.m_spItemClip = std::make_shared<cEdItem>();
    StageDoc.m_bMarkPending = 1;
    StageDoc.SetRClickMode(1);
    EXPECT_EQ(StageDoc.m_nRClickMode, 1);
    EXPECT_FALSE(StageDoc.m_spItemClip);
    EXPECT_EQ(StageDoc.m_bMarkPending, 0);
}

TEST_F(StageDocTest, ResetLeavesOneRecordBrushesAndKeepsTheHistory)
{
    Alloc(2);
    Paint(0, 1);
    StageDoc.m_vBlockBrush.resize(6);
    StageDoc.m_nBrushW = 3;
    StageDoc.m_nBrushH = 2;
    StageDoc.m_nRegionX = 4;
    StageDoc.m_bDragging = 1;
    StageDoc.m_nEditContext = 3;
    StageDoc.m_LayerSel[1].nSelIndex = 9;
    StageDoc.m_strPath = "data\\stg4\\a.stg4_441";
    StageDoc.Reset();
    // One record, not none: code that uses entry 0 right after a Reset relies on it.
    EXPECT_EQ(StageDoc.m_vBlockBrush.size(), 1u);
    EXPECT_EQ(StageDoc.m_vCharaBrush.size(), 1u);
    EXPECT_EQ(StageDoc.m_vItemBrush.size(), 1u);
    EXPECT_EQ(StageDoc.m_nBrushW, 1);
    EXPECT_EQ(StageDoc.m_nBrushH, 1);
    EXPECT_EQ(StageDoc.m_nRegionX, -1);
    EXPECT_EQ(StageDoc.m_nRegionY, -1);
    EXPECT_EQ(StageDoc.m_bDragging, 0);
    EXPECT_EQ(StageDoc.m_strPath, "");
    // The edit context, the layer selections and the undo steps outlive Reset; whoever needs them
    // cleared has to do it separately.
    EXPECT_EQ(StageDoc.m_nEditContext, 3);
    EXPECT_EQ(StageDoc.m_LayerSel[1].nSelIndex, 9);
    EXPECT_EQ(StageDoc.m_nUndoCount, 1);
}

} // namespace

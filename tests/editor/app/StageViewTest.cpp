// The stage view's mouse editing through the stage editor window, on the
// headless window platform: mouse messages at view cells, the region keys
// and the undo and redo commands.
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "tests/editor/app/StageWindowFixture.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class StageViewTest : public cStageWindowTest {
protected:
    // An open stage of w x h cells with an undo history of `depth`, and the
    // window on it.
    void Open(int w, int h, int depth)
    {
        OpenStage(w, h, depth);
        OpenWindow();
    }
    // A mouse message at the centre of view cell (x, y) (visible columns and
    // rows, counted from the first visible one).
    void Mouse(uint32_t msg, int x, int y, uintptr_t keys)
    {
        const int px = m_lpWnd->m_nClientX + x * 32 + 16, py = m_lpWnd->m_nClientY + y * 32 + 16;
        SendMessage(Wnd(), msg, keys, static_cast<intptr_t>(MAKEWPARAM(unsigned(px), unsigned(py))));
    }
    void Click(int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, 0);
    }
    void Key(int vk) { SendMessage(Wnd(), WM_KEYDOWN, uintptr_t(vk), 0); }
    static cEdBlock& Block(int x, int y) { return Stage.m_Block[Stage.CellIndex(x, y)]; }
    // Block graphics of a rectangle, rows separated by '/'.
    static std::string Blocks(int x0, int y0, int w, int h)
    {
        std::string s;
        for (int y = y0; y < y0 + h; ++y) {
            if (y > y0)
                s += '/';
            for (int x = x0; x < x0 + w; ++x)
                s += std::to_string(Block(x, y).m_nGraphic) + (x + 1 < x0 + w ? " " : "");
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
    bool UndoEnabled() const
    {
        return SysWnd().IsMenuItemEnabled(Wnd(), ID_UNDO) &&
               SysWnd().IsToolBarButtonEnabled(m_lpWnd->m_hToolBar, ID_UNDO);
    }
};

TEST_F(StageViewTest, ARegionIsPickedUpClearedAndPaintedElsewhereWithUndoAndRedo)
{
    Open(20, 15, 3);
    Block(2, 2).m_nGraphic = 1;
    Block(3, 2).m_nGraphic = 2;
    Block(2, 3).m_nGraphic = 3;
    Block(3, 3).m_nGraphic = 4;
    Mouse(WM_RBUTTONDOWN, 2, 2, MK_RBUTTON);
    Mouse(WM_MOUSEMOVE, 3, 3, MK_RBUTTON);
    EXPECT_EQ(StageDoc.m_nDrawMode, 5);
    Key('D');
    Mouse(WM_RBUTTONUP, 3, 3, 0);
    EXPECT_EQ(Blocks(2, 2, 2, 2), "0 0/0 0") << "D takes the region away";
    EXPECT_EQ(StageDoc.m_nBrushW, 2);
    EXPECT_EQ(StageDoc.m_nBrushH, 2);
    Click(10, 5);
    EXPECT_EQ(Blocks(10, 5, 2, 2), "1 2/3 4");
    EXPECT_EQ(UsedBlocks(), 4);
    EXPECT_EQ(StageDoc.m_bModified, 1);

    Command(ID_UNDO);
    EXPECT_EQ(UsedBlocks(), 0) << "the click undone";
    Command(ID_UNDO);
    EXPECT_EQ(Blocks(2, 2, 2, 2), "1 2/3 4") << "the pick-up undone";
    EXPECT_EQ(UsedBlocks(), 4);
    Command(ID_REDO);
    Command(ID_REDO);
    EXPECT_EQ(Blocks(10, 5, 2, 2), "1 2/3 4");
    EXPECT_EQ(Blocks(2, 2, 2, 2), "0 0/0 0");
}

TEST_F(StageViewTest, FourClicksOnADepthOfThreeLeaveThreeUndos)
{
    Open(20, 15, 3);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 9;
    for (int i = 0; i < 4; ++i)
        Click(i, 0);
    EXPECT_EQ(StageDoc.m_nUndoCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(UndoEnabled()) << "undo " << i;
        Command(ID_UNDO);
    }
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(Blocks(0, 0, 4, 1), "9 0 0 0") << "the first click is past the history";
    Command(ID_UNDO);
    EXPECT_EQ(Blocks(0, 0, 4, 1), "9 0 0 0");
}

TEST_F(StageViewTest, ALineDraggedAcrossTheStagePaintsAtMost200Cells)
{
    Open(320, 15, 1);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 5;
    StageDoc.SetPenTool(1);
    Mouse(WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    // The end cell lies further right: the view has scrolled there.
    m_lpWnd->m_nLeft = 290;
    Mouse(WM_MOUSEMOVE, 10, 0, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 0, 0);
    EXPECT_EQ(UsedBlocks(), 200);
    EXPECT_FALSE(Block(199, 0).IsEmpty());
    EXPECT_TRUE(Block(200, 0).IsEmpty());
    EXPECT_EQ(StageDoc.m_bDragging, 0);
    Command(ID_UNDO);
    EXPECT_EQ(UsedBlocks(), 0);
}

TEST_F(StageViewTest, ARectangleAndAFillThroughTheView)
{
    Open(20, 15, 2);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 6;
    StageDoc.SetPenTool(2);
    Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 3, 4, MK_LBUTTON);
    EXPECT_EQ(StageDoc.m_nRectW, 3);
    EXPECT_EQ(StageDoc.m_nRectH, 2);
    Mouse(WM_LBUTTONUP, 3, 4, 0);
    EXPECT_EQ(UsedBlocks(), 6);
    EXPECT_EQ(Blocks(3, 4, 3, 2), "6 6 6/6 6 6");

    StageDoc.m_vBlockBrush[0].m_nGraphic = 8;
    StageDoc.SetPenTool(3);
    Click(0, 0);
    EXPECT_EQ(UsedBlocks(), 20 * 15);
    EXPECT_EQ(Blocks(3, 4, 3, 1), "6 6 6") << "the rectangle is another area";
    Command(ID_UNDO);
    EXPECT_EQ(UsedBlocks(), 6);
}

TEST_F(StageViewTest, AFillOfTheLargestStageEndsAtItsDepthLimit)
{
    Open(512, 512, 1);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 3;
    StageDoc.SetPenTool(3);
    Click(5, 5);
    const int filled = UsedBlocks();
    EXPECT_GE(filled, 5000);
    EXPECT_LT(filled, 512 * 512);
    EXPECT_FALSE(Block(5, 5).IsEmpty());
}

TEST_F(StageViewTest, MessagesWithoutAStageChangeNothing)
{
    Open(20, 15, 1);
    StageDoc.m_bStageOpen = 0;
    StageDoc.m_vBlockBrush[0].m_nGraphic = 9;
    Click(1, 1);
    Mouse(WM_RBUTTONDOWN, 1, 1, MK_RBUTTON);
    EXPECT_EQ(UsedBlocks(), 0);
    EXPECT_EQ(StageDoc.m_nDrawMode, 0);
    EXPECT_EQ(StageDoc.m_bModified, 0);
}

} // namespace

namespace {

// The three layers of the stage, copied whole.
struct GRIDS {
    cVector<cEdBlock> Block;
    cVector<cEdChara> Chara;
    cVector<cEdItem> Item;
};

GRIDS Grids()
{
    return {Stage.m_Block, Stage.m_Chara, Stage.m_Item};
}

// The first cell where two grid sets differ ("layer x,y"), or "" when they
// hold the same records everywhere.
std::string FirstDifference(const GRIDS& a, const GRIDS& b)
{
    auto first = [](const char* layer, const auto& x, const auto& y) -> std::string {
        if (x.size() != y.size())
            return std::string(layer) + " size";
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i])
                return std::string(layer) + " " + std::to_string(i % size_t(Stage.m_nPitch)) + "," +
                       std::to_string(i / size_t(Stage.m_nPitch));
        return "";
    };
    std::string d = first("block", a.Block, b.Block);
    if (d.empty())
        d = first("chara", a.Chara, b.Chara);
    if (d.empty())
        d = first("item", a.Item, b.Item);
    return d;
}

// Cells of a layer whose records differ between two grid sets.
long long ChangedCells(const GRIDS& a, const GRIDS& b, int layer)
{
    auto count = [](const auto& x, const auto& y) {
        long long n = 0;
        for (size_t i = 0; i < x.size() && i < y.size(); ++i)
            n += x[i] != y[i] ? 1 : 0;
        return n;
    };
    return layer == 0 ? count(a.Block, b.Block) : layer == 1 ? count(a.Chara, b.Chara) : count(a.Item, b.Item);
}

} // namespace

// Every stroke's step keeps only the cells it changed, and undo and redo
// bring back exactly the grids before and after the stroke, as copies of
// the whole layers would: every record of every cell, the player moved by
// the one-player rule, cells outside the stroke untouched.
TEST_F(StageViewTest, UndoAndRedoOfEveryStrokeGiveTheGridsBeforeAndAfterIt)
{
    struct Case {
        const char* szName;
        int nLayer, nTool;
        bool bShift;
        std::function<void()> stroke;
        // Cells noted that end as they were (a player the one-player rule
        // takes back off).
        long long nUnchangedNotes = 0;
    };
    auto drag = [this](int tool, int x0, int y0, int x1, int y1) {
        return [=, this] {
            StageDoc.SetPenTool(tool);
            Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
            Mouse(WM_LBUTTONUP, x1, y1, 0);
        };
    };
    auto region = [this](int key) {
        return [=, this] {
            Mouse(WM_RBUTTONDOWN, 2, 2, MK_RBUTTON);
            Mouse(WM_MOUSEMOVE, 4, 3, MK_RBUTTON);
            Key(key);
            Mouse(WM_RBUTTONUP, 4, 3, 0);
        };
    };
    const Case cases[] = {
        // A 2 x 2 brush dragged over cells 1..4 of row 1: 5 x 2 cells.
        {"normal pen", 0, 0, false, drag(0, 1, 1, 4, 1)},
        {"normal pen with Shift", 0, 0, true, drag(0, 1, 1, 4, 1)},
        {"line", 2, 1, false, drag(1, 0, 5, 6, 9)},
        {"line with Shift", 2, 1, true, drag(1, 0, 5, 6, 9)},
        {"rectangle", 0, 2, false, drag(2, 6, 2, 9, 4)},
        {"rectangle with Shift", 1, 2, true, drag(2, 6, 2, 9, 4)},
        {"fill", 0, 3, false, drag(3, 12, 10, 12, 10)},
        {"fill with a player brush", 1, 3, false, drag(3, 16, 0, 16, 0), 7},
        {"player placed by the normal pen", 1, 0, false, drag(0, 8, 8, 8, 8)},
        {"region cleared", 0, 0, false, region('Q')},
        {"region cleared with Shift", 1, 0, true, region('Q')},
        {"region turned", 1, 0, false, region('R')},
        {"region taken away", 2, 0, false, region('D')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CloseWindow();
        StageDoc.Reset();
        Stage.Init();
        Open(20, 15, 3);
        // Every cell used except a 5 x 4 area of blocks (the fill's) and a
        // 3 x 3 area of characters; one player at (17, 1) inside it.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 20; ++x) {
                const long long i = Stage.CellIndex(x, y);
                const bool blockHole = x >= 10 && x < 15 && y >= 10 && y < 14;
                const bool charaHole = x >= 15 && x < 18 && y < 3;
                Stage.m_Block[i].m_nGraphic = int16_t(blockHole ? 0 : 1 + (x + y) % 7);
                Stage.m_Block[i].m_nBlockType = (x * y) % 3;
                Stage.m_Chara[i].m_nGraphic = int16_t(charaHole ? 0 : 1 + (x * 3 + y) % 5);
                Stage.m_Chara[i].m_nControl = charaHole ? 0 : 1;
                Stage.m_Chara[i].m_bFaceRight = (x + y) % 2;
                Stage.m_Item[i].m_nGraphic = int16_t(1 + (x + 2 * y) % 4);
            }
        Stage.m_Chara[Stage.CellIndex(17, 1)].m_nGraphic = 3;
        StageDoc.SetEditLayer(c.nLayer);
        StageDoc.m_nBrushW = StageDoc.m_nBrushH = c.nTool == 0 && c.nLayer == 0 ? 2 : 1;
        StageDoc.m_vBlockBrush.Reset(4);
        for (int k = 0; k < 4; ++k)
            StageDoc.m_vBlockBrush[k].m_nGraphic = int16_t(20 + k);
        StageDoc.m_vCharaBrush.Reset(1);
        StageDoc.m_vCharaBrush[0].m_nGraphic = 9;
        StageDoc.m_vCharaBrush[0].m_nControl = std::string(c.szName).find("player") == std::string::npos ? 1 : 0;
        ASSERT_EQ(Stage.IsPlayerCell(Stage.CellIndex(17, 1)), true);
        StageDoc.m_vItemBrush.Reset(1);
        StageDoc.m_vItemBrush[0].m_nGraphic = 8;
        m_Platform.SetKeyDown(VK_SHIFT, c.bShift);
        const GRIDS before = Grids();
        c.stroke();
        m_Platform.SetKeyDown(VK_SHIFT, false);
        const GRIDS after = Grids();
        ASSERT_NE(FirstDifference(before, after), "") << "the stroke changed something";
        ASSERT_EQ(StageDoc.m_nUndoCount, 1);
        for (int layer = 0; layer < 3; ++layer) {
            const long long changed = ChangedCells(before, after, layer);
            EXPECT_EQ(StageDoc.NewestStepCells(layer), changed ? changed + c.nUnchangedNotes : 0)
                << "layer " << layer;
        }

        Command(ID_UNDO);
        EXPECT_EQ(FirstDifference(Grids(), before), "") << "undo";
        Command(ID_REDO);
        EXPECT_EQ(FirstDifference(Grids(), after), "") << "redo";
        Command(ID_UNDO);
        EXPECT_EQ(FirstDifference(Grids(), before), "") << "undo again";
        EXPECT_EQ(StageDoc.m_nRedoCount, 1);
    }
}

// A layer cleared through the menu keeps its grid whole in the step; the
// two other layers of a one-layer clear stay out of it.
TEST_F(StageViewTest, AClearedLayerComesBackWhole)
{
    Open(20, 15, 2);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            Block(x, y).m_nGraphic = int16_t(1 + x);
            Stage.m_Item[Stage.CellIndex(x, y)].m_nGraphic = int16_t(1 + y);
        }
    const GRIDS before = Grids();
    SysSetMessageBoxAnswers("yes");
    Command(ID_CLEAR_BLOCKS);
    EXPECT_EQ(UsedBlocks(), 0);
    EXPECT_EQ(StageDoc.NewestStepCells(0), -1) << "the whole grid";
    EXPECT_EQ(StageDoc.NewestStepCells(2), 0) << "not saved";
    Command(ID_UNDO);
    EXPECT_EQ(FirstDifference(Grids(), before), "");
    Command(ID_REDO);
    EXPECT_EQ(UsedBlocks(), 0);
}

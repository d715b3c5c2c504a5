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

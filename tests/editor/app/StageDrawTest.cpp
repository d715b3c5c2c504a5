// The stage view's picture on the sample project's first stage: the view's
// 32-bit surface, and what its window shows, against the same picture drawn
// into a 24-bit surface, pixel for pixel, at several scroll positions, with
// the grid, the marks, the items' small pictures and a dragged rectangle's
// brush preview.
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/CellDraw.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "tests/editor/app/StageWindowFixture.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StageDrawTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
        ASSERT_TRUE(LoadProject()) << m_Prj.ReadLog();
        ASSERT_TRUE(OpenLastStage("data\\stg4\\c01-1.stg4_441")) << m_Prj.ReadLog();
        OpenWindow();
    }
    void TearDown() override
    {
        cStageWindowTest::TearDown();
        for (cDibSurface& s : GraphicSheets)
            s.Release();
        BmpCharaExcSheets.clear();
        ForgetReadySheets();
        RecordContext() = {};
    }

    struct sPicture {
        std::vector<uint32_t> vSurface; // 0xRRGGBB per pixel
        std::vector<uint32_t> vShown;   // the view window's client pixels
    };
    // The view drawn into a surface of `bits`, which stays the view's.
    sPicture Draw(int bits)
    {
        cDibSurface& s = m_lpWnd->ViewSurface();
        const int w = s.Width(), h = s.Height();
        EXPECT_TRUE(s.Create(w, h, bits, 0));
        m_lpWnd->Redraw();
        sPicture p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.vSurface.push_back(s.GetPixel(x, y));
        p.vShown = m_lpWnd->m_View.m_hWnd->ClientPixels();
        return p;
    }
    // The 32-bit picture against the 24-bit one of the same view.
    void ExpectSamePictures()
    {
        const sPicture p24 = Draw(24);
        const sPicture p32 = Draw(32);
        ASSERT_EQ(p32.vSurface.size(), p24.vSurface.size());
        int wrong = 0;
        for (size_t i = 0; i < p24.vSurface.size(); ++i)
            if (p32.vSurface[i] != p24.vSurface[i] && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << i % 640 << ", " << i / 640 << ": " << std::hex << p32.vSurface[i]
                              << " instead of " << p24.vSurface[i];
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(p32.vShown, p24.vShown) << "the window shows the same";
        EXPECT_FALSE(p32.vShown.empty());
    }
    // Cells of each layer inside the view at the scroll position.
    void CountShown(int counts[3]) const
    {
        for (int y = m_lpWnd->m_nTop; y < std::min(Stage.m_nHeight, m_lpWnd->m_nTop + 15); ++y)
            for (int x = m_lpWnd->m_nLeft; x < std::min(Stage.m_nWidth, m_lpWnd->m_nLeft + 20); ++x) {
                if (x < 0 || y < 0)
                    continue;
                const long long i = Stage.CellIndex(x, y);
                counts[0] += Stage.m_Block[i].IsEmpty() ? 0 : 1;
                counts[1] += Stage.m_Chara[i].IsEmpty() ? 0 : 1;
                counts[2] += Stage.m_Item[i].IsEmpty() ? 0 : 1;
            }
    }
};

TEST_F(StageDrawTest, TheThirtyTwoBitViewShowsWhatTheTwentyFourBitDrawingShows)
{
    ASSERT_EQ(m_lpWnd->ViewSurface().Bits(), 32) << "the view draws 32-bit";
    ASSERT_EQ(m_lpWnd->ViewSurface().Width(), 640);
    // Besides the sample's own cells, an item (drawn small) and a character
    // with its mark at the top left.
    Stage.m_Item[Stage.CellIndex(1, 1)] = CommonPalette.m_Item[1];
    Stage.m_Chara[Stage.CellIndex(2, 1)] = CommonPalette.m_Chara[1];
    Stage.m_Chara[Stage.CellIndex(2, 1)].m_nMarkKind = 1;
    Stage.m_Chara[Stage.CellIndex(2, 1)].m_nMark = 3;
    Stage.m_bScrollLimitL = 1;
    Stage.m_nScrollLimitL = 3;

    int counts[3] = {0, 0, 0};
    const struct {
        const char* szName;
        int nLeft, nTop;
    } views[] = {
        {"the top left", 0, 0},
        {"scrolled right and down", 7, 3},
        {"the last columns, half the view past the stage", Stage.m_nWidth - 10, 0},
        {"the last rows", 0, std::max(0, Stage.m_nHeight - 15)},
        {"left of and above the stage", -3, -2},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.szName);
        m_lpWnd->m_nLeft = v.nLeft;
        m_lpWnd->m_nTop = v.nTop;
        CountShown(counts);
        ExpectSamePictures();
    }
    EXPECT_GT(counts[0], 0) << "blocks shown";
    EXPECT_GT(counts[1], 0) << "characters shown";
    EXPECT_GT(counts[2], 0) << "items shown";
    // Blocks cover their cell; the characters' sheet has keyed pixels.
    const cDibSurface& chara = GraphicSheets[size_t(kSheetChara)];
    const uint32_t clear = chara.Bits() == 8 ? 255 : 0xFFFFFF;
    int keyed = 0;
    for (int y = 0; y < chara.Height(); ++y)
        for (int x = 0; x < chara.Width(); ++x)
            keyed += chara.GetMaskPixel(x, y) == clear ? 1 : 0;
    EXPECT_GT(keyed, 0) << "the character sheet has keyed pixels";

    // A rectangle dragged with a 2 x 2 brush of the stage's blocks: the
    // preview tiles the brush over the layers.
    m_lpWnd->m_nLeft = 0;
    m_lpWnd->m_nTop = 0;
    StageDoc.SetPenTool(2);
    StageDoc.m_nBrushW = 2;
    StageDoc.m_nBrushH = 2;
    StageDoc.m_vBlockBrush.Reset(4);
    for (int i = 0; i < 4; ++i)
        StageDoc.m_vBlockBrush[i] = CommonPalette.m_Block[size_t(1 + i) % CommonPalette.m_Block.size()];
    auto at = [&](int x, int y) {
        return intptr_t(MAKEWPARAM(unsigned(m_lpWnd->m_nClientX + x * 32 + 16), unsigned(m_lpWnd->m_nClientY + y * 32 + 16)));
    };
    SendMessage(Wnd(), WM_LBUTTONDOWN, MK_LBUTTON, at(1, 2));
    SendMessage(Wnd(), WM_MOUSEMOVE, MK_LBUTTON, at(8, 6));
    {
        SCOPED_TRACE("a dragged rectangle");
        ExpectSamePictures();
    }
    StageDoc.m_bDragging = 0;
}

TEST_F(StageDrawTest, ScrollLimitsOfAnyStoredValueDrawOnlyTheLinesInsideTheView)
{
    constexpr uint32_t kLimitColour = 0x20FF40;
    m_lpWnd->m_nLeft = 0;
    m_lpWnd->m_nTop = 0;
    const std::vector<uint32_t> without = Draw(32).vSurface;
    Stage.m_bScrollLimitL = Stage.m_bScrollLimitR = Stage.m_bScrollLimitT = Stage.m_bScrollLimitB = 1;
    const struct {
        const char* szName;
        int32_t l, r, t, b;
    } farOff[] = {
        {"the smallest values", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {"the largest values", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {"crossed", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
        {"just outside", -1, 20, -1, 15},
    };
    for (const auto& c : farOff) {
        SCOPED_TRACE(c.szName);
        Stage.m_nScrollLimitL = c.l;
        Stage.m_nScrollLimitR = c.r;
        Stage.m_nScrollLimitT = c.t;
        Stage.m_nScrollLimitB = c.b;
        EXPECT_TRUE(Draw(32).vSurface == without) << "no line inside the view";
    }
    // The lines of limits inside the view: the left one on the last pixel
    // before its cell, the right one on the first pixel after its cell.
    Stage.m_nScrollLimitL = 2;
    Stage.m_nScrollLimitR = 10;
    Stage.m_nScrollLimitT = 5;
    Stage.m_nScrollLimitB = 9;
    const sPicture p = Draw(32);
    EXPECT_EQ(p.vSurface[size_t(300 * 640 + 63)], kLimitColour);
    EXPECT_EQ(p.vSurface[size_t(300 * 640 + 353)], kLimitColour);
    EXPECT_EQ(p.vSurface[size_t(159 * 640 + 500)], kLimitColour);
    EXPECT_EQ(p.vSurface[size_t(321 * 640 + 500)], kLimitColour);
}

} // namespace

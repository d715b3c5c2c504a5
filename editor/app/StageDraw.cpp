// The stage view's picture: the visible cells of the three layers, the
// white cell grid, the centre of a 640 x 480 screen and the stage's scroll
// limits, drawn into the view's 32-bit surface and put on the view in one
// copy; the status bar's cell text; the window title.
#include "common/DibSurface.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "editor/app/CellDraw.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kCell = 32;

// Calls draw(x, y, cell) for every visible, non-empty cell of a grid; a
// cell partly inside the view is drawn too.
template <class T, class Fn>
void ForVisibleCells(const cVector<T>& grid, int left, int top, int viewW, int viewH, Fn draw)
{
    const long long size = static_cast<long long>(grid.size());
    for (int i = 0; i <= viewH / kCell; ++i) {
        const int y = top + i;
        if (y < 0 || y >= Stage.m_nHeight)
            continue;
        for (int j = 0; j <= viewW / kCell; ++j) {
            const int x = left + j;
            if (x < 0 || x >= Stage.m_nWidth)
                continue;
            const long long index = Stage.CellIndex(x, y);
            if (index < 0 || index >= size)
                continue;
            const T& cell = grid.data()[index];
            if (!cell.IsEmpty())
                draw(kCell * j, kCell * i, cell);
        }
    }
}

} // namespace

void cStageEditWnd::Redraw()
{
    if (!m_bInitialized)
        return;
    cDibSurface& s = ViewSurface();
    if (s.IsEmpty())
        return;
    s.Clear(RGB(0, 0, 0));
    if (!StageDoc.m_bStageOpen) {
        m_View.Present();
        return;
    }
    DrawBlockLayer();
    DrawCharaLayer();
    DrawItemLayer();
    DrawGridLines();
    DrawScreenCentre();
    DrawScrollLimits();
    DrawCursor();
    m_View.Present();
    char text[64];
    std::snprintf(text, sizeof text, "座標 (%d,%d)", MouseTrack.m_lpCur ? MouseTrack.m_lpCur->nX : 0,
                  MouseTrack.m_lpCur ? MouseTrack.m_lpCur->nY : 0);
    SetStatusText(0, SJ(text));
}

void cStageEditWnd::DrawBlockLayer()
{
    cDibSurface* s = &ViewSurface();
    ForVisibleCells(Stage.m_Block, m_nLeft, m_nTop, m_nViewW, m_nViewH,
                    [s](int x, int y, const cEdBlock& b) { DrawBlockGraphic(s, x, y, b, 0); });
}

void cStageEditWnd::DrawCharaLayer()
{
    cDibSurface* s = &ViewSurface();
    ForVisibleCells(Stage.m_Chara, m_nLeft, m_nTop, m_nViewW, m_nViewH,
                    [s](int x, int y, const cEdChara& c) { DrawCharaGraphic(s, x, y, c, 0); });
}

void cStageEditWnd::DrawItemLayer()
{
    // Items at half size, so the block and character below stay visible.
    cDibSurface* s = &ViewSurface();
    ForVisibleCells(Stage.m_Item, m_nLeft, m_nTop, m_nViewW, m_nViewH,
                    [s](int x, int y, const cEdItem& it) { DrawItemGraphic(s, x, y, it, 1); });
}

void cStageEditWnd::DrawGridLines()
{
    cDibSurface& s = ViewSurface();
    s.Grid(0, 0, s.Width(), s.Height(), kCell, kCell, RGB(255, 255, 255));
}

void cStageEditWnd::DrawScreenCentre()
{
    cDibSurface& s = ViewSurface();
    s.SetPen(PS_SOLID, 1, RGB(255, 64, 32));
    s.Line(304, 0, 304, 480);
    s.Line(336, 0, 336, 480);
    s.Line(0, 224, 640, 224);
    s.Line(0, 256, 640, 256);
    s.DeletePen();
}

namespace {

// The view pixel of a scroll limit's line: the limit's cell (relative to the
// view's first cell) times the cell size plus offset. A stored limit may be
// any int32, so this is worked out in 64 bits; a line that lies off the view
// is put one pixel past its edge, where it is not drawn either.
int LimitPixel(int32_t cell, int32_t first, int nextCell, int offset, int size)
{
    const int64_t px = (int64_t(cell) - first + nextCell) * kCell + offset;
    return int(std::clamp<int64_t>(px, -1, size));
}

} // namespace

void cStageEditWnd::DrawScrollLimits()
{
    cDibSurface& s = ViewSurface();
    s.SetPen(PS_SOLID, 1, RGB(32, 255, 64));
    if (Stage.m_bScrollLimitL) {
        const int x = LimitPixel(Stage.m_nScrollLimitL, m_nLeft, 0, -1, s.Width());
        s.Line(x, 0, x, 480);
    }
    if (Stage.m_bScrollLimitR) {
        const int x = LimitPixel(Stage.m_nScrollLimitR, m_nLeft, 1, 1, s.Width());
        s.Line(x, 0, x, 480);
    }
    if (Stage.m_bScrollLimitT) {
        const int y = LimitPixel(Stage.m_nScrollLimitT, m_nTop, 0, -1, s.Height());
        s.Line(0, y, 640, y);
    }
    if (Stage.m_bScrollLimitB) {
        const int y = LimitPixel(Stage.m_nScrollLimitB, m_nTop, 1, 1, s.Height());
        s.Line(0, y, 640, y);
    }
    s.DeletePen();
}

void cStageEditWnd::SetTitle()
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    std::string title = "ゼンブリントカル4";
    if (!StageDoc.m_strPath.empty())
        title += "  " + U8(StageDoc.m_strPath);
    m_hWnd->SetText(SJ(title));
}

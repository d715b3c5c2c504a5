// The stage editor window's view on the headless window platform, with the
// sample project's image sheets: one repaint of a 640 x 480 view of a stage
// whose three layers are full, put on the view's window as the program puts
// it (target: 1 ms, as the view repaints on every mouse move), the same
// while a rectangle is dragged, and scrolling across a 512 x 512 stage one
// cell per wheel notch, each step repainted.
#include "bench/SampleProjectBench.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"

#include <benchmark/benchmark.h>

namespace {

// The sample project loaded once; a 512 x 512 stage with every cell of every
// layer taken from the common palette's entries.
struct sProject : cSampleProjectBench {
    sProject()
    {
        if (!m_bLoaded)
            return;
        Stage.SetSize(512, 512, false, false);
        auto pick = [](const auto& entries, int n) {
            for (size_t i = 1; i < entries.size(); ++i)
                if (!entries[(i + size_t(n)) % entries.size()].IsEmpty())
                    return entries[(i + size_t(n)) % entries.size()];
            return entries[0];
        };
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const size_t i = size_t(Stage.CellIndex(x, y));
                Stage.m_Block[i] = pick(CommonPalette.m_Block, x + y);
                Stage.m_Chara[i] = pick(CommonPalette.m_Chara, x * 3 + y);
                Stage.m_Chara[i].m_nControl = 1;
                Stage.m_Item[i] = pick(CommonPalette.m_Item, x + 5 * y);
            }
        StageDoc.m_bStageOpen = 1;
        m_lpWnd = OpenStageWindow();
    }
    cStageEditWnd* m_lpWnd = nullptr;
};

sProject& Project()
{
    static sProject p;
    return p;
}

void BM_RepaintFullView(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state))
        return;
    for (auto _ : state) {
        p.m_lpWnd->Redraw();
        benchmark::DoNotOptimize(p.m_lpWnd->ViewSurface().Bits8());
    }
}
BENCHMARK(BM_RepaintFullView)->Unit(benchmark::kMillisecond);

// A rectangle dragged over the whole view with a 2 x 2 brush: every repaint
// draws the layers, the marks and the tiled brush preview of 20 x 15 cells.
void BM_RepaintWhileDragging(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state))
        return;
    HWND wnd = p.m_lpWnd->m_hWnd;
    StageDoc.SetPenTool(2);
    StageDoc.m_nBrushW = 2;
    StageDoc.m_nBrushH = 2;
    StageDoc.m_vBlockBrush.Reset(4);
    for (int i = 0; i < 4; ++i)
        StageDoc.m_vBlockBrush[i] = Stage.m_Block[Stage.CellIndex(i, 0)];
    auto at = [&](int x, int y) {
        return intptr_t(MAKEWPARAM(unsigned(p.m_lpWnd->m_nClientX + x * 32 + 16),
                                   unsigned(p.m_lpWnd->m_nClientY + y * 32 + 16)));
    };
    SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, at(19, 14));
    for (auto _ : state) {
        p.m_lpWnd->Redraw();
        benchmark::DoNotOptimize(p.m_lpWnd->ViewSurface().Bits8());
    }
    // The drag ends without painting.
    StageDoc.m_bDragging = 0;
    StageDoc.SetPenTool(0);
}
BENCHMARK(BM_RepaintWhileDragging)->Unit(benchmark::kMillisecond);

// Right by one cell per notch to the last page and back, then down; every
// step repaints as the window does after a wheel message.
void BM_ScrollAcrossTheStage(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state))
        return;
    HWND wnd = p.m_lpWnd->m_hWnd;
    int steps = 0;
    for (auto _ : state) {
        Stage.m_nWheelDir = 0;
        for (int i = 0; i < 492; ++i, ++steps)
            SendMessage(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0u, uint16_t(int16_t(-120))), 0);
        for (int i = 0; i < 492; ++i, ++steps)
            SendMessage(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0u, uint16_t(int16_t(120))), 0);
        Stage.m_nWheelDir = 1;
        for (int i = 0; i < 497; ++i, ++steps)
            SendMessage(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0u, uint16_t(int16_t(-120))), 0);
        for (int i = 0; i < 497; ++i, ++steps)
            SendMessage(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0u, uint16_t(int16_t(120))), 0);
    }
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollAcrossTheStage)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

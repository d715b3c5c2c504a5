// The world map editor window on the headless window platform, with the
// sample project's image sheets, on the largest map (200 x 150 cells) with
// 500 events of two pages each: one repaint of a 640 x 480 view (target:
// under 2 ms, as the view repaints on every mouse move), an undo snapshot
// of the whole map and one undo (targets: under 1 ms each).
#include "bench/SampleProjectBench.h"
#include "data/DataGlobals.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/app/WorldMapEditWnd.h"

#include <benchmark/benchmark.h>

namespace {

struct sProject : cSampleProjectBench {
    sProject()
    {
        if (!m_bLoaded)
            return;
        WorldMap.SetSize(cEdWorldMap::kMaxWidth, cEdWorldMap::kMaxHeight);
        for (int y = 0; y < WorldMap.m_nHeight; ++y)
            for (int x = 0; x < WorldMap.m_nWidth; ++x)
                WorldMap.m_ChipData[(y << WorldMap.m_nPitchShift) + x] = (x + y) % int(WorldMap.m_MapChip.size());
        WorldMap.m_Event.clear();
        for (int i = 0; i < 500; ++i) {
            cEdEvent ev;
            ev.Init();
            ev.m_Page.resize(2);
            ev.m_Page[0].m_nWorldNo = i % 999 + 1;
            ev.m_nX = (i * 7) % 20;
            ev.m_nY = (i * 3) % 15 + (i / 300) * 15;
            WorldMap.m_Event.push_back(ev);
        }
        EditConfig.Init();
        OpenStageWindow()->OpenWorldMap();
        m_lpWnd = m_lpStageWnd->m_lpWorldMapWnd;
        if (m_lpWnd)
            m_lpWnd->SetClientSize(640, 480);
    }
    cWorldMapEditWnd* m_lpWnd = nullptr;
};

sProject& Project()
{
    static sProject p;
    return p;
}

bool Ready(benchmark::State& state)
{
    sProject& p = Project();
    return p.Ready(state, p.m_lpWnd != nullptr);
}

void BM_RepaintWorldMapView(benchmark::State& state)
{
    if (!Ready(state))
        return;
    sProject& p = Project();
    for (auto _ : state) {
        p.m_lpWnd->Draw();
        benchmark::DoNotOptimize(p.m_lpWnd->ViewSurface().Bits8());
    }
    state.counters["view_w"] = p.m_lpWnd->ViewSurface().Width();
    state.counters["view_h"] = p.m_lpWnd->ViewSurface().Height();
}
BENCHMARK(BM_RepaintWorldMapView)->Unit(benchmark::kMillisecond);

void BM_TakeSnapshot(benchmark::State& state)
{
    if (!Ready(state))
        return;
    sProject& p = Project();
    for (auto _ : state)
        p.m_lpWnd->TakeSnapshot();
    WorldMapDoc.ClearHistory();
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

// An undo with the snapshot it restores taken outside the timing.
void BM_UndoOneStep(benchmark::State& state)
{
    if (!Ready(state))
        return;
    sProject& p = Project();
    for (auto _ : state) {
        state.PauseTiming();
        WorldMapDoc.ClearHistory();
        p.m_lpWnd->TakeSnapshot();
        state.ResumeTiming();
        WorldMapDoc.Undo(WorldMap.m_ChipData, WorldMap.m_Event);
    }
    WorldMapDoc.ClearHistory();
}
BENCHMARK(BM_UndoOneStep)->Unit(benchmark::kMillisecond);

} // namespace

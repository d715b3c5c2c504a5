// The block data window on the headless window platform with the sample
// project, its common palette grown to 1,000 blocks: opening the window
// from the common block palette window (the palette copied, the page made
// and shown; target: under 100 ms) and one "→" step (the edits stored into
// the palette copy, the next entry loaded; target: under 10 ms).
#include "bench/SampleProjectBench.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/BlockPage.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 1000;

struct sProject : cSampleProjectBench {
    sProject() : cSampleProjectBench(true)
    {
        if (!m_bLoaded)
            return;
        RegisterListCommandResources();
        const cVector<cEdBlock> sample = CommonPalette.m_Block;
        if (sample.size() < 2) {
            m_bLoaded = false;
            return;
        }
        CommonPalette.m_Block.resize(kEntries + 1);
        for (size_t i = 1; i < CommonPalette.m_Block.size(); ++i)
            CommonPalette.m_Block[i] = sample[1 + (i - 1) % (sample.size() - 1)];
        StageDoc.m_nEditLayer = 0;
        m_lpWnd = OpenStageWindow();
        m_lpWnd->CreatePaletteWindows();
    }
    cPltWnd* Palette() const { return m_lpWnd ? m_lpWnd->m_lpCommonBlockPlt : nullptr; }
    void Close()
    {
        if (cBlockDataSheet* sheet = OpenBlockSheet())
            SendMessage(sheet->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(IDCANCEL), BN_CLICKED), 0);
        m_Platform.DispatchPosted();
    }
    cStageEditWnd* m_lpWnd = nullptr;
};

sProject& Project()
{
    static sProject project;
    return project;
}

void BM_BlockDataOpen(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state, p.Palette() != nullptr, "the palette window did not open"))
        return;
    for (auto _ : state) {
        p.Palette()->EditEntry(kEntries / 2);
        state.PauseTiming();
        if (!OpenBlockSheet())
            state.SkipWithError("the window did not open");
        p.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlockDataOpen)->Unit(benchmark::kMillisecond);

void BM_BlockDataStep(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state, p.Palette() != nullptr, "the palette window did not open"))
        return;
    p.Palette()->EditEntry(1);
    cBlockDataSheet* sheet = OpenBlockSheet();
    if (!sheet || !sheet->m_lpPage->m_hWnd) {
        state.SkipWithError("the window did not open");
        return;
    }
    HWND next = GetDlgItem(sheet->m_lpPage->m_hWnd, IDC_ENTRY_NEXT);
    for (auto _ : state)
        next->Click();
    p.Close();
}
BENCHMARK(BM_BlockDataStep)->Unit(benchmark::kMillisecond);

} // namespace

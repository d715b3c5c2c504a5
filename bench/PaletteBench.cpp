// A palette window on the headless window platform with the sample
// project's image sheets: one repaint of a common character palette window
// 30 rows tall, all 240 cells showing an entry, with the selection and the
// clipboard frames (target: under 2 ms, as the window repaints after every
// message it handles).
#include "bench/SampleProjectBench.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"

#include <benchmark/benchmark.h>

namespace {

struct sProject : cSampleProjectBench {
    sProject()
    {
        if (!m_bLoaded)
            return;
        // 240 entries besides entry 0, each a drawn character of the sample.
        const cVector<cEdChara> sample = CommonPalette.m_Chara;
        CommonPalette.m_Chara.resize(241);
        for (size_t i = 1; i < CommonPalette.m_Chara.size(); ++i)
            CommonPalette.m_Chara[i] = sample[1 + (i - 1) % (sample.size() - 1)];
        StageDoc.m_bStageOpen = 1;
        StageDoc.m_nEditLayer = 1;
        StageDoc.m_bSelStagePalette = 0;
        StageDoc.m_nSelIndex = 100;
        StageDoc.m_bMarkShown = 1;
        StageDoc.m_nMarkIndex = 7;
        m_lpWnd = new cPltWnd(IDD_PALETTE, nullptr, 1, &WndManager, &CommonPalette.m_Chara, 0);
        m_lpWnd->Create(0, true);
        m_lpWnd->UpdateEntryCount();
    }
    ~sProject() { delete m_lpWnd; }
    cPltWnd* m_lpWnd = nullptr;
};

void BM_PaletteRepaint(benchmark::State& state)
{
    static sProject project;
    if (!project.Ready(state, project.m_lpWnd && project.m_lpWnd->m_nClientH >= 30 * 32,
                       "the window is not 30 rows tall"))
        return;
    for (auto _ : state)
        project.m_lpWnd->Draw();
}
BENCHMARK(BM_PaletteRepaint)->Unit(benchmark::kMillisecond);

} // namespace

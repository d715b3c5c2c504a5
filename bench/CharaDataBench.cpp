// The character data window on the headless window platform with the
// sample project, its common palette grown to 1,000 characters of ten flows
// each: opening the window from the common character palette window (the
// palette copied, the three pages made, the basic page shown; target: under
// 100 ms) and one "→" step on the basic page (the edits stored into the
// palette copy, the next entry loaded; target: under 10 ms).
#include "bench/SampleProjectBench.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 1000;
constexpr int kFlows = 10;

struct sProject : cSampleProjectBench {
    sProject() : cSampleProjectBench(true)
    {
        if (!m_bLoaded)
            return;
        RegisterListCommandResources();
        const cVector<cEdChara> sample = CommonPalette.m_Chara;
        if (sample.size() < 2) {
            m_bLoaded = false;
            return;
        }
        CommonPalette.m_Chara.resize(kEntries + 1);
        for (size_t i = 1; i < CommonPalette.m_Chara.size(); ++i) {
            cEdChara& c = CommonPalette.m_Chara[i];
            c = sample[1 + (i - 1) % (sample.size() - 1)];
            const cEdFlow flow = c.m_Flow.empty() ? cEdFlow() : c.m_Flow[0];
            c.m_Flow.Edit().resize(kFlows, flow);
        }
        StageDoc.m_nEditLayer = 1;
        m_lpWnd = OpenStageWindow();
        m_lpWnd->CreatePaletteWindows();
    }
    cPltWnd* Palette() const { return m_lpWnd ? m_lpWnd->m_lpCommonCharaPlt : nullptr; }
    void Close()
    {
        if (cCharaDataSheet* sheet = StageDoc.m_lpCharaSheet)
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

void BM_CharaDataOpen(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state, p.Palette() != nullptr, "the palette window did not open"))
        return;
    for (auto _ : state) {
        p.Palette()->EditEntry(kEntries / 2);
        state.PauseTiming();
        if (!StageDoc.m_lpCharaSheet)
            state.SkipWithError("the window did not open");
        p.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CharaDataOpen)->Unit(benchmark::kMillisecond);

void BM_CharaDataStep(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state, p.Palette() != nullptr, "the palette window did not open"))
        return;
    p.Palette()->EditEntry(1);
    cCharaDataSheet* sheet = StageDoc.m_lpCharaSheet;
    if (!sheet || !sheet->m_lpBasic->m_hWnd) {
        state.SkipWithError("the window did not open");
        return;
    }
    HWND next = GetDlgItem(sheet->m_lpBasic->m_hWnd, IDC_CHARA_NEXT);
    for (auto _ : state)
        next->Click();
    p.Close();
}
BENCHMARK(BM_CharaDataStep)->Unit(benchmark::kMillisecond);

} // namespace

// The database window on the headless window platform with the sample
// project loaded: opening it through the stage editor window's menu
// command with every table at its most records (999 listed, 99 sword types;
// target: under 200 ms), and the idle pass's repaint of the animation-set
// page's moving sample, UpdateSample(1) (target: under 0.5 ms, as it runs
// 60 times a second).
#include "bench/SampleProjectBench.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

namespace {

// Grows a table to n records by repeating its listed records.
template <class V>
void Fill(V& table, size_t n, size_t first)
{
    const V sample = table;
    table.resize(n);
    for (size_t i = sample.size(); i < n; ++i)
        table[i] = sample[first + (i - first) % (sample.size() - first)];
}

struct sProject : cSampleProjectBench {
    sProject()
    {
        if (!m_bLoaded)
            return;
        RegisterCommonDialogTemplates();
        RegisterListCommandResources();
        Fill(Database.m_AnimeSet, 999, 0);
        Fill(Database.m_Anime, 1000, 1);
        Fill(Database.m_BmpCharaExc, 1000, 1);
        Fill(Database.m_SwordType, 99, 0);
        Fill(Database.m_Effect, 1000, 1);
        Fill(Database.m_CharaEffect, 1000, 1);
        Fill(Database.m_ScrEffect, 1000, 1);
        Fill(Database.m_Picture, 1000, 1);
        Fill(Database.m_Sound, 1000, 1);
        Fill(Database.m_Bgm, 1000, 1);
        m_lpWnd = OpenStageWindow();
    }
    ~sProject() { Close(); }
    void Open() { SendMessage(m_lpWnd->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(ID_DATABASE), 0), 0); }
    void Close()
    {
        if (m_lpWnd)
            WndManager.ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpWnd->m_lpDatabaseSheet));
    }

    cStageEditWnd* m_lpWnd = nullptr;
};

sProject& Project()
{
    static sProject project;
    return project;
}

void BM_DatabaseOpen(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state))
        return;
    for (auto _ : state) {
        p.Open();
        state.PauseTiming();
        if (!p.m_lpWnd->m_lpDatabaseSheet)
            state.SkipWithError("the database window did not open");
        p.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DatabaseOpen)->Unit(benchmark::kMillisecond);

void BM_UpdateSample(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.Ready(state))
        return;
    p.Open();
    cDatabaseSheet* sheet = p.m_lpWnd->m_lpDatabaseSheet;
    if (!p.Ready(state, sheet && sheet->GetCurSel() == 0, "the database window did not open on its first tab"))
        return;
    // Any command of the page sets the sample running its current animation.
    SendMessage(sheet->m_vPages[0]->m_hWnd, WM_COMMAND, MAKEWPARAM(9999u, 0), 0);
    for (auto _ : state)
        sheet->UpdateSample(1);
    p.Close();
}
BENCHMARK(BM_UpdateSample)->Unit(benchmark::kMicrosecond);

} // namespace

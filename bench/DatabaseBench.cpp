// The database window on the headless window platform with the sample
// project loaded: opening it through the stage editor window's menu
// command with every table at its most records (999 listed, 99 sword types;
// target: under 200 ms), and the idle pass's repaint of the animation-set
// page's moving sample, UpdateSample(1) (target: under 0.5 ms, as it runs
// 60 times a second).
#include "common/HeadlessPlatform.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Grows a table to n records by repeating its listed records.
template <class V>
void Fill(V& table, size_t n, size_t first)
{
    const V sample = table;
    table.resize(n);
    for (size_t i = sample.size(); i < n; ++i)
        table[i] = sample[first + (i - first) % (sample.size() - first)];
}

struct sProject {
    sProject()
    {
        std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_Root = ::mkdtemp(buf.data());
        fs::copy(fs::path(ZMB_SOURCE_DIR) / "sample", m_Root, fs::copy_options::recursive);
        fs::current_path(m_Root);
        SysSetWndPlatform(&m_Platform);
        RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
        m_bLoaded = LoadProject();
        RegisterStageEditTemplate();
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
        m_lpWnd = new cStageEditWnd(IDD_STAGE_EDIT, nullptr, 1, &WndManager);
        g_lpStageEditWnd = m_lpWnd;
        m_lpWnd->Create(0, true);
    }
    ~sProject()
    {
        Close();
        delete m_lpWnd;
        g_lpStageEditWnd = nullptr;
        SysSetWndPlatform(nullptr);
        std::error_code ec;
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_Root, ec);
    }
    void Open() { SendMessage(m_lpWnd->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(ID_DATABASE), 0), 0); }
    void Close() { WndManager.ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpWnd->m_lpDatabaseSheet)); }

    fs::path m_Root;
    cHeadlessPlatform m_Platform;
    cStageEditWnd* m_lpWnd = nullptr;
    bool m_bLoaded = false;
};

sProject& Project()
{
    static sProject project;
    return project;
}

void BM_DatabaseOpen(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.m_bLoaded) {
        state.SkipWithError("the sample project did not load");
        return;
    }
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
    p.Open();
    cDatabaseSheet* sheet = p.m_lpWnd->m_lpDatabaseSheet;
    if (!p.m_bLoaded || !sheet || sheet->GetCurSel() != 0) {
        state.SkipWithError("the database window did not open on its first tab");
        return;
    }
    // Any command of the page sets the sample running its current animation.
    SendMessage(sheet->m_vPages[0]->m_hWnd, WM_COMMAND, MAKEWPARAM(9999u, 0), 0);
    for (auto _ : state)
        sheet->UpdateSample(1);
    p.Close();
}
BENCHMARK(BM_UpdateSample)->Unit(benchmark::kMicrosecond);

} // namespace

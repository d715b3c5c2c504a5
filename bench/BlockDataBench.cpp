// The block data window on the headless window platform with the sample
// project, its common palette grown to 1,000 blocks: opening the window
// from the common block palette window (the palette copied, the page made
// and shown; target: under 100 ms) and one "→" step (the edits stored into
// the palette copy, the next entry loaded; target: under 10 ms).
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/BlockPage.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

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
        m_Platform.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
        RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
        m_bLoaded = LoadProject();
        RegisterStageEditTemplate();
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
        m_lpWnd = new cStageEditWnd(IDD_STAGE_EDIT, nullptr, 1, &WndManager);
        g_lpStageEditWnd = m_lpWnd;
        m_lpWnd->Create(0, true);
        m_lpWnd->CreatePaletteWindows();
    }
    ~sProject()
    {
        delete m_lpWnd;
        g_lpStageEditWnd = nullptr;
        SysSetWndPlatform(nullptr);
        std::error_code ec;
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_Root, ec);
    }
    cPltWnd* Palette() const { return m_lpWnd->m_lpCommonBlockPlt; }
    void Close()
    {
        if (cBlockDataSheet* sheet = OpenBlockSheet())
            SendMessage(sheet->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(IDCANCEL), BN_CLICKED), 0);
        m_Platform.DispatchPosted();
    }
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

void BM_BlockDataOpen(benchmark::State& state)
{
    sProject& p = Project();
    if (!p.m_bLoaded || !p.Palette()) {
        state.SkipWithError("the sample project did not load");
        return;
    }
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
    if (!p.m_bLoaded || !p.Palette()) {
        state.SkipWithError("the sample project did not load");
        return;
    }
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

// A palette window on the headless window platform with the sample
// project's image sheets: one repaint of a common character palette window
// 30 rows tall, all 240 cells showing an entry, with the selection and the
// clipboard frames (target: under 2 ms, as the window repaints after every
// message it handles).
#include "common/HeadlessPlatform.h"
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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
    ~sProject()
    {
        delete m_lpWnd;
        SysSetWndPlatform(nullptr);
        std::error_code ec;
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_Root, ec);
    }
    fs::path m_Root;
    cHeadlessPlatform m_Platform;
    cPltWnd* m_lpWnd = nullptr;
    bool m_bLoaded = false;
};

void BM_PaletteRepaint(benchmark::State& state)
{
    static sProject project;
    if (!project.m_bLoaded || project.m_lpWnd->m_nClientH < 30 * 32) {
        state.SkipWithError("the sample project did not load, or the window is not 30 rows tall");
        return;
    }
    for (auto _ : state)
        project.m_lpWnd->Draw();
}
BENCHMARK(BM_PaletteRepaint)->Unit(benchmark::kMillisecond);

} // namespace

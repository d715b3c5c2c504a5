/*
 * Sets up the editor on a throwaway copy of the sample project, so benchmarks can change it
 * without touching the source tree. The constructor makes the copy, enters it and loads the
 * project; the stage window is opened only on request. The destructor undoes this in reverse, and
 * the working directory, window platform and global window pointer it changes belong to the whole
 * process.
 */
#include "bench/SampleProjectBench.h"

#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageEditWnd.h"
#include "tests/support/SourceDir.h"

#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

cSampleProjectBench::cSampleProjectBench(bool filterMessages)
{
    std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return;
    // Set once the directory exists: an empty root tells the destructor there is nothing to
    // remove, while a failed copy is still deleted.
    m_Root = buf.data();
    std::error_code ec;
    fs::copy(fs::path(TestSourceDir()) / "sample", m_Root, fs::copy_options::recursive, ec);
    if (ec)
        return;
    fs::current_path(m_Root);
    SysSetWndPlatform(&m_Platform);
    if (filterMessages)
        m_Platform.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
    RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
    m_bLoaded = LoadProject();
    RegisterStageEditTemplate();
    cDlg::SetAutoScrollIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
}

cSampleProjectBench::~cSampleProjectBench()
{
    // The window goes first, while the platform is still set.
    if (m_lpStageWnd) {
        delete m_lpStageWnd;
        g_lpStageEditWnd = nullptr;
    }
    if (m_Root.empty())
        return;
    SysSetWndPlatform(nullptr);
    std::error_code ec;
    // Steps out of the directory before removing it; the error codes keep the destructor from
    // throwing.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(m_Root, ec);
}

cStageEditWnd* cSampleProjectBench::OpenStageWindow()
{
    if (!m_lpStageWnd) {
        m_lpStageWnd = new cStageEditWnd(IDD_STAGE_EDIT, nullptr, 1, &WndManager);
        // The global is set before Create, so code that runs during creation can already find the
        // window.
        g_lpStageEditWnd = m_lpStageWnd;
        m_lpStageWnd->Create(0, true);
    }
    return m_lpStageWnd;
}

bool cSampleProjectBench::Ready(benchmark::State& state, bool ready, const char* what) const
{
    // A failed load takes precedence over the caller's own message. SkipWithError does not leave
    // the benchmark function, so the caller must return on false.
    if (!m_bLoaded) {
        state.SkipWithError("the sample project did not load");
        return false;
    }
    if (!ready) {
        state.SkipWithError(what);
        return false;
    }
    return true;
}

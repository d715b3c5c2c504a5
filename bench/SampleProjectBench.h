// The set-up the editor's window benchmarks share: the sample project copied
// into a fresh temporary folder made the working folder, the headless window
// platform, the record context, the project loaded as the editor loads it
// (its sheets, database and palettes) with the stage editor window's
// template and scroll-bar ids registered as the editor registers them; on
// demand the stage editor window. The end closes the window, leaves the
// platform and removes the folder.
#pragma once

#include "common/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

class cStageEditWnd;

class cSampleProjectBench {
public:
    // filterMessages: messages pass the window manager's dialog keys first,
    // as in the editor's message loop.
    explicit cSampleProjectBench(bool filterMessages = false);
    ~cSampleProjectBench();
    cSampleProjectBench(const cSampleProjectBench&) = delete;
    cSampleProjectBench& operator=(const cSampleProjectBench&) = delete;

    // The stage editor window made and shown (the global stage window), or
    // the one made before.
    cStageEditWnd* OpenStageWindow();

    // False, with the benchmark skipped, when the project did not load or
    // `ready` (what the benchmark further needs) is false; `what` names that.
    bool Ready(benchmark::State& state, bool ready = true, const char* what = "the window did not open") const;

    std::filesystem::path m_Root;
    cHeadlessPlatform m_Platform;
    cStageEditWnd* m_lpStageWnd = nullptr;
    bool m_bLoaded = false;
};

// A 512 x 512 stage with every cell of the three layers used, saved (with
// and without the file's sync) and loaded through the stage file (the load on the stage-loading thread, as
// the editor opens a stage). Each benchmark reports the peak resident memory
// of the process while it ran (peak_MB), measured after resetting the peak;
// the load also what is resident with the stage loaded (loaded_MB).
// The size change of the stage settings: three full layers grown from
// 20 x 15 to 512 x 512 and shrunk from 512 x 512 to 256 x 256 (target: each
// under 200 ms).
#include "data/EdStage.h"
#include "data/StageLoad.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A line of the process status in MB: VmHWM the kernel's high-water mark of
// resident memory, VmRSS what is resident now.
double StatusMB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field) {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0;
}

double PeakResidentMB()
{
    return StatusMB("VmHWM:");
}

// Returns the memory freed by the set-up to the system first, so the peak
// counts what the measured operation holds.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A working folder of its own, so the stored path is relative to it; in
// memory (where a file's sync costs nothing) or in the temporary folder.
struct cBenchFolder {
    fs::path prev = fs::current_path();
    fs::path root;
    explicit cBenchFolder(bool bInMemory = false)
        : root((bInMemory ? fs::path("/dev/shm") : fs::temp_directory_path()) /
               ("zmb-stage-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "data" / "stg4");
        fs::current_path(root);
    }
    ~cBenchFolder()
    {
        std::error_code ec;
        fs::current_path(prev, ec);
        fs::remove_all(root, ec);
    }
};

const char* const kPath = "data\\stg4\\big.stg4_441";

void FillFullStage(cEdStage& s)
{
    s.SetSize(kStageMaxCells, kStageMaxCells, false, false);
    for (cEdBlock& b : s.m_Block)
        b.m_nGraphic = 1;
    for (cEdChara& c : s.m_Chara) {
        c.m_nGraphic = 2;
        c.m_nControl = 1;
    }
    for (cEdItem& i : s.m_Item)
        i.m_nGraphic = 3;
}

// range(0) 1: the file is synced to the disk as every save does; 0: the
// same save into a folder in memory, the time without the sync.
void BM_SaveFullStage(benchmark::State& state)
{
    if (state.range(0) == 0 && !fs::is_directory("/dev/shm")) {
        state.SkipWithError("no folder in memory");
        return;
    }
    cBenchFolder folder(state.range(0) == 0);
    auto stage = std::make_unique<cEdStage>();
    FillFullStage(*stage);
    ResetPeak();
    for (auto _ : state)
        benchmark::DoNotOptimize(stage->SaveFile(kPath));
    state.counters["peak_MB"] = PeakResidentMB();
    state.counters["file_MB"] = static_cast<double>(fs::file_size(folder.root / "data/stg4/big.stg4_441")) / 1e6;
}
BENCHMARK(BM_SaveFullStage)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadFullStage(benchmark::State& state)
{
    cBenchFolder folder;
    {
        auto stage = std::make_unique<cEdStage>();
        FillFullStage(*stage);
        stage->SaveFile(kPath);
    }
    Stage.Init();
    ResetPeak();
    int ok = 1;
    for (auto _ : state) {
        ok &= LoadStageFile(kPath, 0, nullptr);
        state.PauseTiming();
        Stage.Init(); // each load starts from an empty stage, as the editor's open does
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakResidentMB();
    // What the loaded stage holds, the file's bytes gone.
    ok &= LoadStageFile(kPath, 0, nullptr);
    malloc_trim(0);
    state.counters["loaded_MB"] = StatusMB("VmRSS:");
    if (!ok)
        state.SkipWithError("the stage did not load");
}
BENCHMARK(BM_LoadFullStage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every cell of the three layers used, at the stage's current size.
void FillLayers(cEdStage& s)
{
    for (int y = 0; y < s.m_nHeight; ++y)
        for (int x = 0; x < s.m_nWidth; ++x) {
            const long long i = s.CellIndex(x, y);
            s.m_Block[i].m_nGraphic = 1;
            s.m_Chara[i].m_nGraphic = 2;
            s.m_Chara[i].m_nControl = 1;
            s.m_Item[i].m_nGraphic = 3;
        }
}

void BM_SetSize(benchmark::State& state)
{
    const int from = static_cast<int>(state.range(0));
    const int fromH = from == 20 ? 15 : from;
    const int to = static_cast<int>(state.range(1));
    auto stage = std::make_unique<cEdStage>();
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        stage->Init();
        stage->SetSize(from, fromH, false, false);
        FillLayers(*stage);
        state.ResumeTiming();
        ok &= stage->SetSize(to, to, true, true);
    }
    if (!ok || stage->m_nWidth != to)
        state.SkipWithError("the size did not change");
}
BENCHMARK(BM_SetSize)->ArgNames({"from", "to"})->Args({20, 512})->Args({512, 256})->Unit(benchmark::kMillisecond);

} // namespace

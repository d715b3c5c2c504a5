// The editor from its start to its idle loop on a copy of the sample
// project: the process starts, reads the project, reopens the last stage,
// creates its windows and enters the loop, where the test harness runs its
// first step and logs it. The time stops when that line reaches the report
// log; the shut-down that the step then asks for is not timed. Headless
// (offscreen Qt, dummy audio). Target: under 500 ms.
#include "tests/support/SpawnProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path MakeProject()
{
    std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fs::path root = ::mkdtemp(buf.data());
    fs::copy(fs::path(ZMB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
    fs::create_directories(root / "e_data");
    std::ofstream(root / "quit.txt") << "quit\n";
    return root;
}

// The report log holds the harness's first step.
bool AtIdle(const fs::path& log)
{
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("UiHarness: quit") != std::string::npos;
}

// Seconds from the start to the idle loop, or a negative value when the
// editor did not get there or did not end cleanly.
double RunOnce(const fs::path& root)
{
    const fs::path log = root / "Report_Editor.txt";
    std::error_code ec;
    fs::remove(log, ec);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = SpawnProgram(ZMB_EDITOR_BINARY, {.env = {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy",
                                                               "ZMB_UI_SCRIPT=" + (root / "quit.txt").string()},
                                                       .strDir = root.string(),
                                                       .strStderr = "/dev/null"});
    if (pid < 0)
        return -1;
    double seconds = -1;
    for (;;) {
        if (AtIdle(log)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        // The program ended without reaching the loop.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const int status = WaitProgram(pid);
    return status == 0 ? seconds : -1;
}

void BM_EditorStartToIdleLoop(benchmark::State& state)
{
    fs::path root = MakeProject();
    for (auto _ : state) {
        const double seconds = RunOnce(root);
        if (seconds < 0) {
            state.SkipWithError("the editor did not reach its idle loop and end cleanly");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_EditorStartToIdleLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

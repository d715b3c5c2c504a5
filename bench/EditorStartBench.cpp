// The editor from its start to its idle loop on a copy of the sample
// project: the process starts, reads the project, reopens the last stage,
// creates its windows and enters the loop, where the test harness's first
// step ends it. Headless (offscreen Qt, dummy audio). Target: under 500 ms.
#include "tests/support/SpawnProgram.h"

#include <benchmark/benchmark.h>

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

int RunOnce(const fs::path& root)
{
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy",
                                                  "ZMB_UI_SCRIPT=" + (root / "quit.txt").string()},
                                          .strDir = root.string(),
                                          .strStderr = "/dev/null"});
}

void BM_EditorStartToIdleLoop(benchmark::State& state)
{
    fs::path root = MakeProject();
    for (auto _ : state) {
        if (RunOnce(root) != 0) {
            state.SkipWithError("the editor did not start and end cleanly");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_EditorStartToIdleLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

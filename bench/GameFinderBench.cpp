// The search for the game program as a test play makes it: FindGameProgram
// over a working folder of 100 executable files of 20 MB each, only the
// last of which is marked as the game (the others carry a string table
// whose string 1 is another word). The files are sparse past their headers:
// the search reads the headers and notes only. Target: under 10 ms.
#include "data/DataGlobals.h"
#include "data/EdPrjOption.h"
#include "editor/app/GameFinder.h"
#include "tests/support/ElfBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPrograms = 100;
constexpr uintmax_t kProgramBytes = 20u * 1024 * 1024;

fs::path MakeFolder()
{
    std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fs::path root = ::mkdtemp(buf.data());
    for (int i = 0; i < kPrograms; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "program-%03d", i);
        const std::vector<uint8_t> bytes = BuildElfWithString1(i + 1 == kPrograms ? "GAME" : "TOOL");
        {
            std::ofstream out(root / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        fs::resize_file(root / name, kProgramBytes);
        fs::permissions(root / name, fs::perms::owner_all);
    }
    return root;
}

void BM_FindGameProgramAmongLargePrograms(benchmark::State& state)
{
    const fs::path prev = fs::current_path();
    const fs::path root = MakeFolder();
    fs::current_path(root);
    PrjOption.Init();
    for (auto _ : state) {
        std::string path;
        if (!FindGameProgram(path) || path != "program-099") {
            state.SkipWithError("the marked program was not found");
            break;
        }
        benchmark::DoNotOptimize(path);
    }
    fs::current_path(prev);
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_FindGameProgramAmongLargePrograms)->Unit(benchmark::kMillisecond);

} // namespace

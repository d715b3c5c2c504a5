// Record-file throughput: a table of 100,000 small records, each with a few
// plain members and a string, saved and loaded through the record format.
#include "common/Serializable.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

struct cSmall : cSerializable {
    int32_t m_nA = 1;
    int16_t m_sB[4] = {1, 2, 3, 4};
    double m_dC = 0.5;
    int8_t m_cFlags[8] = {};
    std::string m_strName = "record name";
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nA, 1);
        RegisterShort(m_sB, 4);
        RegisterDouble(&m_dC, 1);
        RegisterChar(m_cFlags, 8);
        RegisterString(&m_strName);
    }
};

std::string TablePath()
{
    return (std::filesystem::temp_directory_path() / ("zmb-bench-" + std::to_string(::getpid()) + ".dat")).string();
}

void BM_SaveTable(benchmark::State& state)
{
    cVector<cSmall> table(100000);
    std::string path = TablePath();
    for (auto _ : state)
        SaveTableFile(table, path);
    auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond);

void BM_LoadTable(benchmark::State& state)
{
    cVector<cSmall> table(100000);
    std::string path = TablePath();
    SaveTableFile(table, path);
    auto bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        cVector<cSmall> back;
        LoadTableFile(back, path);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);

} // namespace

// Record-file throughput: a table of 100,000 small records, each with a few
// plain members and a string, a table of animations with nested patterns,
// and a picture table (records that read themselves with a Load of their
// own: a flag and two strings each), saved and loaded through the record
// format. Each load also runs
// a hand-written bounded parse of the same bytes into the same records in
// the same run; vs_hand is the hand parse's time over the load's (1.0: as
// fast as the hand parse) over all iterations, vs_hand_min the same of the
// fastest iteration of each, so the figures hold on a busy machine. Each
// parse starts with the other's records freed and reads into memory it
// does not clear first, so neither pays for pages the other does not.
#include "common/Serializable.h"
#include "data/EdDatabaseRecords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

struct cSmall : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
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

// The whole file in memory of its own, not cleared before it is read.
struct cHandBytes {
    std::unique_ptr<char[]> pData;
    size_t nSize = 0;
    const char* data() const { return pData.get(); }
    size_t size() const { return nSize; }
};

// The hand parse's reader: the whole file, then bounded reads from it.
struct cHandReader {
    cHandBytes bytes;
    size_t pos = 0;
    bool ok = true;
    explicit cHandReader(const std::string& path)
    {
        if (FILE* fp = std::fopen(path.c_str(), "rb")) {
            std::error_code ec;
            size_t n = static_cast<size_t>(std::filesystem::file_size(path, ec));
            if (!ec) {
                bytes.pData.reset(new char[n]);
                bytes.nSize = std::fread(bytes.pData.get(), 1, n, fp);
            }
            std::fclose(fp);
        }
    }
    template <class T>
    T Get()
    {
        T v{};
        if (bytes.size() - pos < sizeof(T)) {
            ok = false;
            return v;
        }
        std::memcpy(&v, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return v;
    }
    void Raw(void* p, size_t n)
    {
        if (bytes.size() - pos < n) {
            ok = false;
            return;
        }
        std::memcpy(p, bytes.data() + pos, n);
        pos += n;
    }
    // A count of elements of at least minBytes each.
    int32_t Count(size_t minBytes)
    {
        int32_t n = Get<int32_t>();
        if (n < 0 || static_cast<size_t>(n) > (bytes.size() - pos) / minBytes)
            ok = false;
        return ok ? n : 0;
    }
    void String(std::string& s)
    {
        int32_t len = Get<int32_t>();
        if (len <= 0 || static_cast<size_t>(len) > bytes.size() - pos) {
            ok = false;
            return;
        }
        const char* p = bytes.data() + pos;
        s.assign(p, ::strnlen(p, static_cast<size_t>(len - 1)));
        pos += static_cast<size_t>(len);
    }
};

void HandParseSmall(const std::string& path, cVector<cSmall>& v)
{
    cHandReader r(path);
    r.Get<int32_t>();
    int32_t n = r.Count(8);
    v.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n && r.ok; ++i) {
        cSmall& s = v.emplace_back();
        if (r.Get<int32_t>() != 4)
            r.ok = false;
        r.Raw(&s.m_nA, 4);
        r.Raw(s.m_sB, 8);
        r.Raw(&s.m_dC, 8);
        r.Raw(s.m_cFlags, 8);
        if (r.Get<int32_t>() != 1)
            r.ok = false;
        r.String(s.m_strName);
    }
}

void HandParseAnime(const std::string& path, cVector<cEdAnime>& v)
{
    cHandReader r(path);
    r.Get<int32_t>();
    int32_t n = r.Count(8);
    v.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n && r.ok; ++i) {
        cEdAnime& a = v.emplace_back();
        if (r.Get<int32_t>() != 3)
            r.ok = false;
        r.Raw(&a.m_nSample, 2);
        r.Raw(&a.m_nSampleSource, 1);
        r.Raw(&a.m_nSampleStart, 2);
        if (r.Get<int32_t>() != 1)
            r.ok = false;
        r.String(a.m_strName);
        int32_t patterns = r.Count(8);
        a.m_Pattern.resize(static_cast<size_t>(patterns));
        for (cEdAnimePattern& p : a.m_Pattern) {
            if (r.Get<int32_t>() != 3)
                r.ok = false;
            r.Raw(&p.m_nFrame, 12);
            if (r.Get<int32_t>() != 0)
                r.ok = false;
        }
    }
}

void HandParsePicture(const std::string& path, cVector<cEdPicture>& v)
{
    cHandReader r(path);
    r.Get<int32_t>();
    int32_t n = r.Count(8);
    v.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n && r.ok; ++i) {
        cEdPicture& p = v.emplace_back();
        if (r.Get<int32_t>() != 1)
            r.ok = false;
        r.Raw(&p.m_bNameFromFile, 4);
        if (r.Get<int32_t>() != 2)
            r.ok = false;
        r.String(p.m_strName);
        r.String(p.m_strPath);
    }
}

// A large project's picture table: 100,000 entries, each with a name and
// the path of its bitmap.
cVector<cEdPicture> PictureTable()
{
    cVector<cEdPicture> table(100000);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].m_strName = "picture " + std::to_string(i);
        table[i].m_strPath = "bmp\\picture\\pic" + std::to_string(i) + ".bmp";
        table[i].m_bNameFromFile = static_cast<int32_t>(i & 1);
    }
    return table;
}

cVector<cEdAnime> AnimeTable()
{
    // About the size of a large project's animation table: 40,000
    // animations of eight patterns.
    cVector<cEdAnime> table(40000);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].m_strName = "animation " + std::to_string(i);
        table[i].m_Pattern.resize(8);
        for (size_t k = 0; k < 8; ++k)
            table[i].m_Pattern[k].m_nFrame = static_cast<int32_t>(i + k);
    }
    return table;
}

template <class V>
void SaveBench(benchmark::State& state, V table)
{
    UseMemberPlans(state.range(0) != 0);
    std::string path = TablePath();
    for (auto _ : state)
        SaveTableFile(table, path);
    UseMemberPlans(true);
    auto bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    std::filesystem::remove(path);
}

// Loads the table's file through the record format (timed) and by the hand
// parse (timed apart) in each iteration.
// range(0) 0: the records build their declarations per operation instead
// of using their classes' member plans (the reading before the plans).
template <class V, class Hand>
void LoadBench(benchmark::State& state, V table, Hand hand)
{
    UseMemberPlans(state.range(0) != 0);
    using clock = std::chrono::steady_clock;
    std::string path = TablePath();
    SaveTableFile(table, path);
    auto bytes = std::filesystem::file_size(path);
    clock::duration ours{}, theirs{};
    clock::duration oursMin = clock::duration::max(), theirsMin = clock::duration::max();
    bool same = true;
    for (auto _ : state) {
        auto t0 = clock::now();
        auto back = std::make_unique<V>();
        LoadTableFile(*back, path);
        benchmark::DoNotOptimize(back->data());
        auto t1 = clock::now();
        state.PauseTiming();
        // Each parse starts from the same heap: the other's records are gone.
        const size_t count = back->size();
        const auto last = back->back();
        back.reset();
        auto t2 = clock::now();
        V parsed;
        hand(path, parsed);
        benchmark::DoNotOptimize(parsed.data());
        auto t3 = clock::now();
        ours += t1 - t0;
        theirs += t3 - t2;
        oursMin = std::min(oursMin, t1 - t0);
        theirsMin = std::min(theirsMin, t3 - t2);
        same = same && parsed.size() == count && parsed.back().EqualRecord(last);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["vs_hand"] = std::chrono::duration<double>(theirs).count() / std::chrono::duration<double>(ours).count();
    state.counters["vs_hand_min"] =
        std::chrono::duration<double>(theirsMin).count() / std::chrono::duration<double>(oursMin).count();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove(path);
    UseMemberPlans(true);
    if (!same)
        state.SkipWithError("the hand parse read other records");
}

void BM_SaveTable(benchmark::State& state)
{
    SaveBench(state, cVector<cSmall>(100000));
}
BENCHMARK(BM_SaveTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadTable(benchmark::State& state)
{
    LoadBench(state, cVector<cSmall>(100000), HandParseSmall);
}
BENCHMARK(BM_LoadTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveAnimeTable(benchmark::State& state)
{
    SaveBench(state, AnimeTable());
}
BENCHMARK(BM_SaveAnimeTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadAnimeTable(benchmark::State& state)
{
    LoadBench(state, AnimeTable(), HandParseAnime);
}
BENCHMARK(BM_LoadAnimeTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SavePictureTable(benchmark::State& state)
{
    SaveBench(state, PictureTable());
}
BENCHMARK(BM_SavePictureTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadPictureTable(benchmark::State& state)
{
    LoadBench(state, PictureTable(), HandParsePicture);
}
BENCHMARK(BM_LoadPictureTable)->ArgName("plans")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

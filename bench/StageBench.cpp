// A 512 x 512 stage with every cell of the three layers used, saved (with
// and without the file's sync) and loaded through the stage file (the load on the stage-loading thread, as
// the editor opens a stage). Each benchmark reports the peak resident memory
// of the process while it ran (peak_MB), measured after resetting the peak;
// the load also what is resident with the stage loaded (loaded_MB), what the
// three grids of cell records take of it (grids_MB), what the process held
// before the first load (base_MB), what the hand parse's compact grids take
// (hand_grids_MB), and how fast a
// hand-written bounded parse of the same file into compact grids is in the
// same run (vs_hand: the hand parse's time over the load's over all
// iterations, vs_hand_min the same of the fastest of each; 1.0 is as fast
// as the hand parse, so the figure holds on a busy machine). The save
// reports its time against writing its bytes and renaming them in place.
// The size change of the stage settings: three full layers grown from
// 20 x 15 to 512 x 512 and shrunk from 512 x 512 to 256 x 256 (target: each
// under 200 ms).
#include "data/EdStage.h"
#include "data/StageLoad.h"
#include "game/core/GameStageLoad.h"

#include "platform/system/HostMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Touches `mb` megabytes in large pages and gives them back. On a virtual
// machine the host backs guest memory only when it is first touched, which
// costs many times the page zeroing itself and lands on whichever side of a
// comparison happens to reach new memory first; touched once beforehand, the
// pages both sides fault in cost what faulting in costs on a real machine.
void WarmHostMemory(size_t mb)
{
    const size_t n = mb << 20;
    void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return;
    AdviseLargeBlock(p, n);
    auto* bytes = static_cast<volatile char*>(p);
    for (size_t i = 0; i < n; i += 4096)
        bytes[i] = 1;
    ::munmap(p, n);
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

// --- The hand parse -----------------------------------------------------------
//
// Reads a stage file of the current version as the stage-loading thread
// does: the whole file (mapped), then bounded reads (each record's fixed part is
// checked against the bytes left once, then taken member by member). The
// cells become, per layer, a flat grid of compact records that hold every
// member the file stores for a cell (no conditions, flows or effect commands:
// the benchmark's stage has none, and a count other than 0 fails the parse).

struct cHandReader {
    // The whole file, mapped: its pages come straight from the file cache.
    const char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool ok = true;
    explicit cHandReader(const fs::path& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat sb {};
        if (::fstat(fd, &sb) == 0 && sb.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(sb.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const char*>(p);
                size = static_cast<size_t>(sb.st_size);
            }
        }
        ::close(fd);
    }
    ~cHandReader()
    {
        if (data)
            ::munmap(const_cast<char*>(data), size);
    }
    cHandReader(const cHandReader&) = delete;
    cHandReader& operator=(const cHandReader&) = delete;
    size_t Left() const { return size - pos; }
    // The next n bytes exist; Take may then read them unchecked.
    bool Need(size_t n)
    {
        if (Left() < n)
            ok = false;
        return ok;
    }
    template <class T>
    void Take(T& v)
    {
        std::memcpy(&v, data + pos, sizeof(T));
        pos += sizeof(T);
    }
    template <class T>
    T Get()
    {
        T v{};
        if (Need(sizeof(T)))
            Take(v);
        return v;
    }
    void Expect(int32_t v)
    {
        if (Get<int32_t>() != v)
            ok = false;
    }
    // A count of elements of at least minBytes each.
    int32_t Count(size_t minBytes)
    {
        int32_t n = Get<int32_t>();
        if (n < 0 || static_cast<size_t>(n) > Left() / minBytes)
            ok = false;
        return ok ? n : 0;
    }
    void String(std::string& s)
    {
        int32_t len = Get<int32_t>();
        if (len <= 0 || static_cast<size_t>(len) > Left()) {
            ok = false;
            return;
        }
        if (len == 1) {
            s.clear();
            return;
        }
        const char* p = data + pos;
        s.assign(p, ::strnlen(p, static_cast<size_t>(len)));
        pos += static_cast<size_t>(len);
    }
    // Inheritance flags of at most N groups.
    template <size_t N>
    void Flags(int8_t (&flags)[N], uint8_t& n)
    {
        int32_t count = Count(1);
        if (!ok || count > static_cast<int32_t>(N)) {
            ok = false;
            return;
        }
        n = static_cast<uint8_t>(count);
        std::memcpy(flags, data + pos, static_cast<size_t>(count));
        pos += static_cast<size_t>(count);
    }
};

struct cHandBlock {
    int16_t nX = 0, nY = 0;
    int8_t nInheritKind = 0;
    int16_t nInheritIndex = 0;
    int8_t nCondJudge = 0, bCondLatch = 0;
    int16_t nGraphic = 0;
    int8_t nGraphicSource = 0;
    int16_t nFrames = 0;
    int8_t bFront = 0, nTransparent = 0, nMarkKind = 0;
    int16_t nMark = 0;
    int8_t nBlockType = 0, nIgnoreFaction = 0, nAction = 0;
    int32_t nActionValue = 0;
    int8_t nDropKind = 0;
    int16_t nDropItem = 0;
    int8_t bNoSummon = 0;
    uint8_t nFlags = 0;
    int8_t bbInherit[cEdBlock::kInheritGroups] = {};
    std::string strName;
};

struct cHandChara {
    int16_t nX = 0, nY = 0;
    int32_t nPlaceValue = 0;
    int8_t nInheritKind = 0;
    int16_t nInheritIndex = 0;
    int8_t nCondJudge = 0, bCondLatch = 0, bFaceRight = 0, nClones = 0;
    int16_t nOffsetX = 0, nOffsetXClone = 0, nOffsetY = 0, nOffsetYClone = 0;
    int8_t bMirrorX = 0, bMirrorY = 0;
    int16_t nGraphic = 0;
    int8_t nGraphicSource = 0;
    int16_t nGraphicOffset = 0, nAnimeSet = 0;
    int8_t nZ = 0, nTransparent = 0;
    int16_t nStartEffect = 0;
    int8_t nStartEffectMode = 0, bStartEffectLoop = 0;
    int16_t nDeathEffect = 0;
    int8_t nDeathEffectMode = 0, nMarkKind = 0;
    int16_t nMark = 0;
    int8_t nControl = 0, nPlayer = 0, nFaction = 0, nCharaID = 0, nFlying = 0, bFixedFacing = 0;
    int8_t nInvincible = 0, bInvincibleEffect = 0, bBlock = 0, nGiant = 0, bScrollSync = 0;
    int8_t nSightKind = 0, nSightRange = 0;
    int32_t nHP = 0, nSP = 0;
    int16_t nStopEase = 0;
    int8_t nHitRange = 0;
    int32_t nBodyPower = 0;
    int8_t nBodyImpact = 0;
    int16_t nBodyEffect = 0;
    int32_t nDefence = 0;
    int8_t nImpactResist = 0;
    int32_t nScore = 0;
    int8_t bCarryItem = 0, bHasGroup = 0;
    int16_t nActGroup = 0;
    int8_t nActRange = 0, nActJudge = 0;
    uint8_t nFlags = 0;
    int8_t bbInherit[cEdChara::kInheritGroups] = {};
    std::string strName;
};

struct cHandItem {
    int16_t nX = 0, nY = 0;
    int8_t nInheritKind = 0;
    int16_t nInheritIndex = 0;
    int8_t nCondJudge = 0, bCondLatch = 0;
    int16_t nOffsetX = 0, nOffsetY = 0, nGraphic = 0;
    int8_t nGraphicSource = 0;
    int16_t nFrames = 0;
    int8_t nZ = 0, nTransparent = 0, nMarkKind = 0;
    int16_t nMark = 0;
    int8_t bShowOnPickup = 0, nPickup = 0, nGiant = 0;
    int16_t nSound = 0;
    uint8_t nFlags = 0;
    int8_t bbInherit[cEdItem::kInheritGroups] = {};
    std::string strName;
};

// The body's member count, then the members (mBytes of them), then the
// name; false when the fixed part is not all there.
template <class F>
void HandBody(cHandReader& r, int32_t members, size_t bytes, std::string& name, F&& take)
{
    r.Expect(members);
    if (!r.Need(bytes))
        return;
    take();
    r.Expect(1);
    r.String(name);
}

void HandRead(cHandReader& r, cHandBlock& b)
{
    HandBody(r, 18, 26, b.strName, [&] {
        r.Take(b.nInheritKind), r.Take(b.nInheritIndex), r.Take(b.nCondJudge), r.Take(b.bCondLatch);
        r.Take(b.nGraphic), r.Take(b.nGraphicSource), r.Take(b.nFrames), r.Take(b.bFront);
        r.Take(b.nTransparent), r.Take(b.nMarkKind), r.Take(b.nMark), r.Take(b.nBlockType);
        r.Take(b.nIgnoreFaction), r.Take(b.nAction), r.Take(b.nActionValue), r.Take(b.nDropKind);
        r.Take(b.nDropItem), r.Take(b.bNoSummon);
    });
    if (!r.Need(4))
        return;
    r.Take(b.nX), r.Take(b.nY);
    r.Flags(b.bbInherit, b.nFlags);
    r.Expect(0); // conditions
}

void HandRead(cHandReader& r, cHandChara& c)
{
    HandBody(r, 53, 84, c.strName, [&] {
        r.Take(c.nInheritKind), r.Take(c.nInheritIndex), r.Take(c.nCondJudge), r.Take(c.bCondLatch);
        r.Take(c.bFaceRight), r.Take(c.nClones), r.Take(c.nOffsetX), r.Take(c.nOffsetXClone);
        r.Take(c.nOffsetY), r.Take(c.nOffsetYClone), r.Take(c.bMirrorX), r.Take(c.bMirrorY);
        r.Take(c.nGraphic), r.Take(c.nGraphicSource), r.Take(c.nGraphicOffset), r.Take(c.nAnimeSet);
        r.Take(c.nZ), r.Take(c.nTransparent), r.Take(c.nStartEffect), r.Take(c.nStartEffectMode);
        r.Take(c.bStartEffectLoop), r.Take(c.nDeathEffect), r.Take(c.nDeathEffectMode), r.Take(c.nMarkKind);
        r.Take(c.nMark), r.Take(c.nControl), r.Take(c.nPlayer), r.Take(c.nFaction), r.Take(c.nCharaID);
        r.Take(c.nFlying), r.Take(c.bFixedFacing), r.Take(c.nInvincible), r.Take(c.bInvincibleEffect);
        r.Take(c.bBlock), r.Take(c.nGiant), r.Take(c.bScrollSync), r.Take(c.nSightKind);
        r.Take(c.nSightRange), r.Take(c.nHP), r.Take(c.nSP), r.Take(c.nStopEase), r.Take(c.nHitRange);
        r.Take(c.nBodyPower), r.Take(c.nBodyImpact), r.Take(c.nBodyEffect), r.Take(c.nDefence);
        r.Take(c.nImpactResist), r.Take(c.nScore), r.Take(c.bCarryItem), r.Take(c.bHasGroup);
        r.Take(c.nActGroup), r.Take(c.nActRange), r.Take(c.nActJudge);
    });
    if (!r.Need(8))
        return;
    r.Take(c.nX), r.Take(c.nY), r.Take(c.nPlaceValue);
    r.Flags(c.bbInherit, c.nFlags);
    r.Expect(0); // conditions
    r.Expect(0); // flows
}

void HandRead(cHandReader& r, cHandItem& i)
{
    HandBody(r, 17, 27, i.strName, [&] {
        r.Take(i.nInheritKind), r.Take(i.nInheritIndex), r.Take(i.nCondJudge), r.Take(i.bCondLatch);
        r.Take(i.nOffsetX), r.Take(i.nOffsetY), r.Take(i.nGraphic), r.Take(i.nGraphicSource);
        r.Take(i.nFrames), r.Take(i.nZ), r.Take(i.nTransparent), r.Take(i.nMarkKind), r.Take(i.nMark);
        r.Take(i.bShowOnPickup), r.Take(i.nPickup), r.Take(i.nGiant), r.Take(i.nSound);
    });
    if (!r.Need(4))
        return;
    r.Take(i.nX), r.Take(i.nY);
    r.Flags(i.bbInherit, i.nFlags);
    r.Expect(0); // conditions
    r.Expect(0); // effect commands
}

// The stage settings and the parts around the layers, kept as read.
struct cHandStage {
    int32_t nInts[92] = {};
    double dDoubles[6] = {};
    std::string strName;
    std::vector<int32_t> vRanking;
    int32_t nVanish[kVanishRuleNum][8] = {};
    std::vector<cHandBlock> vPltBlock;
    std::vector<cHandChara> vPltChara;
    std::vector<cHandItem> vPltItem;
    std::vector<cHandBlock> vBlock; // grids, pitch x height
    std::vector<cHandChara> vChara;
    std::vector<cHandItem> vItem;
    struct cBack {
        int32_t nInts[6];
        double dDoubles[4];
        std::string strFile;
    };
    std::vector<cBack> vBackLayer;
    std::vector<std::string> vValName;
};

template <class T>
void HandPalette(cHandReader& r, std::vector<T>& v)
{
    int32_t n = r.Count(8);
    v.resize(static_cast<size_t>(n));
    for (T& e : v)
        if (r.ok)
            HandRead(r, e);
}

// A layer: the used cells in ascending index order, each into its place of
// a grid of `cells` records (the cells between them empty records).
template <class T>
void HandLayer(cHandReader& r, std::vector<T>& grid, size_t cells)
{
    grid.reserve(cells);
    AdviseLargeBlock(grid.data(), cells * sizeof(T));
    int32_t n = r.Count(12);
    for (int32_t k = 0; k < n && r.ok; ++k) {
        int32_t index = r.Get<int32_t>();
        if (index < static_cast<int32_t>(grid.size()) || static_cast<size_t>(index) >= cells) {
            r.ok = false;
            break;
        }
        grid.resize(static_cast<size_t>(index));
        HandRead(r, grid.emplace_back());
    }
    grid.resize(cells);
}

bool HandParseStage(const fs::path& path, cHandStage& s)
{
    cHandReader r(path);
    r.Expect(kDataVersion);
    r.Expect(98);
    // The settings: int32s, the gravity and the five sub-step values doubles.
    if (r.Need(92 * 4 + 6 * 8)) {
        int ints = 0, doubles = 0;
        for (int m = 0; m < 98; ++m) {
            if (m == 20 || (m >= 87 && m < 92))
                r.Take(s.dDoubles[doubles++]);
            else
                r.Take(s.nInts[ints++]);
        }
    }
    r.Expect(1);
    r.String(s.strName);
    s.vRanking.resize(static_cast<size_t>(r.Count(4)));
    for (int32_t& v : s.vRanking)
        v = r.Get<int32_t>();
    for (auto& rule : s.nVanish) {
        r.Expect(8);
        if (r.Need(32))
            for (int32_t& v : rule)
                r.Take(v);
        r.Expect(0);
    }
    HandPalette(r, s.vPltBlock);
    HandPalette(r, s.vPltChara);
    HandPalette(r, s.vPltItem);
    const int32_t width = s.nInts[0], pitch = s.nInts[1], height = s.nInts[3];
    if (width < 1 || width > kStageMaxCells || height < 1 || height > kStageMaxCells || pitch < width ||
        pitch > 2 * kStageMaxCells)
        return false;
    const size_t cells = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    HandLayer(r, s.vBlock, cells);

    HandLayer(r, s.vChara, cells);
    HandLayer(r, s.vItem, cells);
    s.vBackLayer.resize(static_cast<size_t>(r.Count(8)));
    for (auto& b : s.vBackLayer) {
        r.Expect(10);
        if (r.Need(6 * 4 + 4 * 8)) {
            r.Take(b.nInts[0]), r.Take(b.nInts[1]), r.Take(b.nInts[2]), r.Take(b.nInts[3]);
            r.Take(b.dDoubles[0]), r.Take(b.dDoubles[1]), r.Take(b.nInts[4]), r.Take(b.nInts[5]);
            r.Take(b.dDoubles[2]), r.Take(b.dDoubles[3]);
        }
        r.Expect(1);
        r.String(b.strFile);
    }
    s.vValName.resize(static_cast<size_t>(r.Count(8)));
    for (std::string& name : s.vValName) {
        r.Expect(0);
        r.Expect(1);
        r.String(name);
    }
    r.Expect(kStageTrailer);
    return r.ok && r.Left() == 0;
}

void FillFullStage(cEdStage& s)
{
    s.SetSize(kStageMaxCells, kStageMaxCells, false, false);
    for (cEdBlock& b : s.m_Block)
        b.m_nGraphic = 1;
    for (cEdChara& c : s.m_Chara) {
        c.m_nGraphic = 2;
        c.m_nControl = 1;
    }
    s.m_Chara[0].m_nControl = 0; // the player, without whom the game plays no stage
    for (cEdItem& i : s.m_Item)
        i.m_nGraphic = 3;
}

// The reference of a save: the file's bytes, already in memory, written to
// a new file in the target's folder by one write, put on disk when `sync`,
// and renamed over the target.
bool WriteAndRename(const fs::path& target, const std::string& bytes, bool sync)
{
    const fs::path temp = target.string() + ".hand";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (sync)
        ok &= ::fsync(fd) == 0;
    ok &= ::close(fd) == 0;
    return ok && ::rename(temp.c_str(), target.c_str()) == 0;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// range(0) 1: the file is synced to the disk as every save does; 0: the
// same save into a folder in memory, the time without the sync. Each
// iteration also writes the saved file's bytes and renames them into place
// (WriteAndRename, in the same folder, synced alike): vs_bytes is the save's
// time over that over all iterations, vs_bytes_min the same of the fastest
// iteration of each (1.0: the save costs what its bytes cost).
void BM_SaveFullStage(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const bool sync = state.range(0) != 0;
    if (!sync && !fs::is_directory("/dev/shm")) {
        state.SkipWithError("no folder in memory");
        return;
    }
    cBenchFolder folder(!sync);
    auto stage = std::make_unique<cEdStage>();
    FillFullStage(*stage);
    const fs::path host = folder.root / "data/stg4/big.stg4_441";
    const fs::path handTarget = folder.root / "data/stg4/hand.stg4_441";
    stage->SaveFile(kPath);
    std::string bytes;
    {
        std::ifstream in(host, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ResetPeak();
    bool ok = !bytes.empty();
    clock::duration ours{}, theirs{};
    clock::duration oursMin = clock::duration::max(), theirsMin = clock::duration::max();
    for (auto _ : state) {
        auto t0 = clock::now();
        ok &= stage->SaveFile(kPath) == 1;
        auto t1 = clock::now();
        state.PauseTiming();
        auto t2 = clock::now();
        ok &= WriteAndRename(handTarget, bytes, sync);
        auto t3 = clock::now();
        ours += t1 - t0;
        theirs += t3 - t2;
        oursMin = std::min(oursMin, t1 - t0);
        theirsMin = std::min(theirsMin, t3 - t2);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakResidentMB();
    state.counters["file_MB"] = static_cast<double>(fs::file_size(host)) / 1e6;
    state.counters["vs_bytes"] = Seconds(ours) / Seconds(theirs);
    state.counters["vs_bytes_min"] = Seconds(oursMin) / Seconds(theirsMin);
    if (!ok)
        state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveFullStage)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration loads the file through LoadStageFile (timed) and by the
// hand parse (timed apart); each starts with the other's grids freed.
void BM_LoadFullStage(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const bool game = state.range(0) == 1;
    cEdStage& loaded = game ? g_PlayStage : Stage;
    cBenchFolder folder;
    {
        auto stage = std::make_unique<cEdStage>();
        FillFullStage(*stage);
        stage->SaveFile(kPath);
    }
    const fs::path host = folder.root / "data/stg4/big.stg4_441";
    Stage.Init();
    // Three times what one load holds at its peak.
    WarmHostMemory(640);
    ResetPeak();
    // What the process holds without a large stage.
    const double baseMB = StatusMB("VmRSS:");
    int ok = 1;
    bool same = true;
    clock::duration ours{}, theirs{};
    clock::duration oursMin = clock::duration::max(), theirsMin = clock::duration::max();
    double handMB = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        ok &= game ? LoadStageFileForPlay(kPath, 0, nullptr) : LoadStageFile(kPath, 0, nullptr);
        auto t1 = clock::now();
        state.PauseTiming();
        const cEdChara last = loaded.m_Chara.back();
        // Each load starts from an empty stage, as the editor's open does.
        if (game)
            g_PlayStage = cEdStage(eStageForm::Game);
        else
            Stage.Init();
        // Both parses fill memory the process has not touched yet: the heap
        // the other one freed is given back first, so neither is timed on
        // pages the other already faulted in.
        malloc_trim(0);
        auto t2 = clock::now();
        {
            auto hand = std::make_unique<cHandStage>();
            same &= HandParseStage(host, *hand);
            benchmark::DoNotOptimize(hand->vItem.data());
            auto t3 = clock::now();
            theirs += t3 - t2;
            theirsMin = std::min(theirsMin, t3 - t2);
            handMB = static_cast<double>(hand->vBlock.capacity() * sizeof(cHandBlock) +
                                         hand->vChara.capacity() * sizeof(cHandChara) +
                                         hand->vItem.capacity() * sizeof(cHandItem)) /
                     (1024.0 * 1024.0);
            const cHandChara& c = hand->vChara.back();
            same &= c.nGraphic == last.m_nGraphic && c.nControl == last.m_nControl && c.nX == last.m_nX &&
                    c.nY == last.m_nY && c.nHP == last.m_nHP;
        }
        malloc_trim(0);
        ours += t1 - t0;
        oursMin = std::min(oursMin, t1 - t0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakResidentMB();
    state.counters["vs_hand"] = Seconds(theirs) / Seconds(ours);
    state.counters["vs_hand_min"] = Seconds(theirsMin) / Seconds(oursMin);
    // What the loaded stage holds, the file's bytes gone, and what of that
    // the three grids of cell records are.
    ok &= game ? LoadStageFileForPlay(kPath, 0, nullptr) : LoadStageFile(kPath, 0, nullptr);
    malloc_trim(0);
    state.counters["loaded_MB"] = StatusMB("VmRSS:");
    state.counters["grids_MB"] = static_cast<double>(loaded.m_Block.capacity() * sizeof(cEdBlock) +
                                                     loaded.m_Chara.capacity() * sizeof(cEdChara) +
                                                     loaded.m_Item.capacity() * sizeof(cEdItem)) /
                                 (1024.0 * 1024.0);
    state.counters["base_MB"] = baseMB;
    state.counters["hand_grids_MB"] = handMB;
    if (!ok)
        state.SkipWithError("the stage did not load");
    else if (!same)
        state.SkipWithError("the hand parse read another stage");
}
BENCHMARK(BM_LoadFullStage)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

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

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
// Both give the fastest iteration of each side in milliseconds too (min_ms,
// and hand_min_ms or bytes_min_ms).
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
#include <type_traits>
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
// Reads a stage file of the current version as fast as a bounded parse
// honestly can: the whole file mapped with its pages read in at once, every
// count and length checked against the bytes left, then each cell's fixed
// members copied as one block into a compact record of a flat grid per
// layer (48 / 132 / 48 bytes for a block / character / item cell), the
// names apart in a side table. No conditions, flows or effect commands:
// the benchmark's stage has none, and a count other than 0 fails the parse.

struct cHandReader {
    const char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool ok = true;
    explicit cHandReader(const fs::path& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ok = false;
            return;
        }
        struct stat sb {};
        if (::fstat(fd, &sb) == 0 && sb.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(sb.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const char*>(p);
                size = static_cast<size_t>(sb.st_size);
            }
        }
        ::close(fd);
        ok = data != nullptr;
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
    // A stored string (a length of 1 is the empty one, with no bytes
    // after it): empty gives 0, else it goes to the side table and its
    // place there plus one is given.
    uint32_t Name(std::vector<std::string>& names)
    {
        const int32_t len = Get<int32_t>();
        if (len <= 0 || static_cast<size_t>(len) > Left()) {
            ok = false;
            return 0;
        }
        if (len == 1)
            return 0;
        const char* p = data + pos;
        pos += static_cast<size_t>(len);
        names.emplace_back(p, ::strnlen(p, static_cast<size_t>(len)));
        return static_cast<uint32_t>(names.size());
    }
    void String(std::string& s)
    {
        std::vector<std::string> one;
        s = Name(one) ? one.front() : std::string();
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

// The fixed members of a cell's body, in the file's order and sizes.
#pragma pack(push, 1)
struct cHandBlockBody {
    int8_t nInheritKind;
    int16_t nInheritIndex;
    int8_t nCondJudge, bCondLatch;
    int16_t nGraphic;
    int8_t nGraphicSource;
    int16_t nFrames;
    int8_t bFront, nTransparent, nMarkKind;
    int16_t nMark;
    int8_t nBlockType, nIgnoreFaction, nAction;
    int32_t nActionValue;
    int8_t nDropKind;
    int16_t nDropItem;
    int8_t bNoSummon;
};

struct cHandCharaBody {
    int8_t nInheritKind;
    int16_t nInheritIndex;
    int8_t nCondJudge, bCondLatch, bFaceRight, nClones;
    int16_t nOffsetX, nOffsetXClone, nOffsetY, nOffsetYClone;
    int8_t bMirrorX, bMirrorY;
    int16_t nGraphic;
    int8_t nGraphicSource;
    int16_t nGraphicOffset, nAnimeSet;
    int8_t nZ, nTransparent;
    int16_t nStartEffect;
    int8_t nStartEffectMode, bStartEffectLoop;
    int16_t nDeathEffect;
    int8_t nDeathEffectMode, nMarkKind;
    int16_t nMark;
    int8_t nControl, nPlayer, nFaction, nCharaID, nFlying, bFixedFacing;
    int8_t nInvincible, bInvincibleEffect, bBlock, nGiant, bScrollSync;
    int8_t nSightKind, nSightRange;
    int32_t nHP, nSP;
    int16_t nStopEase;
    int8_t nHitRange;
    int32_t nBodyPower;
    int8_t nBodyImpact;
    int16_t nBodyEffect;
    int32_t nDefence;
    int8_t nImpactResist;
    int32_t nScore;
    int8_t bCarryItem, bHasGroup;
    int16_t nActGroup;
    int8_t nActRange, nActJudge;
};

struct cHandItemBody {
    int8_t nInheritKind;
    int16_t nInheritIndex;
    int8_t nCondJudge, bCondLatch;
    int16_t nOffsetX, nOffsetY, nGraphic;
    int8_t nGraphicSource;
    int16_t nFrames;
    int8_t nZ, nTransparent, nMarkKind;
    int16_t nMark;
    int8_t bShowOnPickup, nPickup, nGiant;
    int16_t nSound;
};

// A cell: its body, place, inheritance flags and its name's place in the
// side table (0: no name).
struct cHandBlock {
    cHandBlockBody body;
    int16_t nX, nY;
    uint8_t nFlags;
    int8_t bbInherit[cEdBlock::kInheritGroups];
    uint32_t nName;
};

struct cHandChara {
    cHandCharaBody body;
    int16_t nX, nY;
    int32_t nPlaceValue;
    uint8_t nFlags;
    int8_t bbInherit[cEdChara::kInheritGroups];
    uint32_t nName;
};

struct cHandItem {
    cHandItemBody body;
    int16_t nX, nY;
    uint8_t nFlags;
    int8_t bbInherit[cEdItem::kInheritGroups];
    uint32_t nName;
};
#pragma pack(pop)

// The compact records, padded to whole words.
template <class T, size_t N>
struct alignas(4) cPadded : T {
    uint8_t pad[N - sizeof(T)];
};
using cHandBlockCell = cPadded<cHandBlock, 48>;
using cHandCharaCell = cPadded<cHandChara, 132>;
using cHandItemCell = cPadded<cHandItem, 48>;
static_assert(sizeof(cHandBlockCell) == 48 && sizeof(cHandCharaCell) == 132 && sizeof(cHandItemCell) == 48);
static_assert(std::is_trivially_copyable_v<cHandCharaCell>);

// The body's member count, its fixed members as one block, then the name.
template <class B>
void HandBody(cHandReader& r, int32_t members, B& body, uint32_t& name, std::vector<std::string>& names)
{
    r.Expect(members);
    if (!r.Need(sizeof(B)))
        return;
    r.Take(body);
    r.Expect(1);
    name = r.Name(names);
}

void HandRead(cHandReader& r, cHandBlock& b, std::vector<std::string>& names)
{
    HandBody(r, 18, b.body, b.nName, names);
    if (!r.Need(4))
        return;
    r.Take(b.nX), r.Take(b.nY);
    r.Flags(b.bbInherit, b.nFlags);
    r.Expect(0); // conditions
}

void HandRead(cHandReader& r, cHandChara& c, std::vector<std::string>& names)
{
    HandBody(r, 53, c.body, c.nName, names);
    if (!r.Need(8))
        return;
    r.Take(c.nX), r.Take(c.nY), r.Take(c.nPlaceValue);
    r.Flags(c.bbInherit, c.nFlags);
    r.Expect(0); // conditions
    r.Expect(0); // flows
}

void HandRead(cHandReader& r, cHandItem& i, std::vector<std::string>& names)
{
    HandBody(r, 17, i.body, i.nName, names);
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
    std::vector<cHandBlockCell> vPltBlock;
    std::vector<cHandCharaCell> vPltChara;
    std::vector<cHandItemCell> vPltItem;
    std::vector<cHandBlockCell> vBlock; // grids, pitch x height
    std::vector<cHandCharaCell> vChara;
    std::vector<cHandItemCell> vItem;
    std::vector<std::string> vNames; // the cells' names, in the order read
    struct cBack {
        int32_t nInts[6];
        double dDoubles[4];
        std::string strFile;
    };
    std::vector<cBack> vBackLayer;
    std::vector<std::string> vValName;
};

template <class T>
void HandPalette(cHandReader& r, std::vector<T>& v, std::vector<std::string>& names)
{
    int32_t n = r.Count(8);
    v.resize(static_cast<size_t>(n));
    for (T& e : v)
        if (r.ok)
            HandRead(r, e, names);
}

// A layer: the used cells in ascending index order, each into its place of
// a grid of `cells` records (the cells between them empty records).
template <class T>
void HandLayer(cHandReader& r, std::vector<T>& grid, size_t cells, std::vector<std::string>& names)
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
        HandRead(r, grid.emplace_back(), names);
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
    HandPalette(r, s.vPltBlock, s.vNames);
    HandPalette(r, s.vPltChara, s.vNames);
    HandPalette(r, s.vPltItem, s.vNames);
    const int32_t width = s.nInts[0], pitch = s.nInts[1], height = s.nInts[3];
    if (width < 1 || width > kStageMaxCells || height < 1 || height > kStageMaxCells || pitch < width ||
        pitch > 2 * kStageMaxCells)
        return false;
    const size_t cells = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    HandLayer(r, s.vBlock, cells, s.vNames);
    HandLayer(r, s.vChara, cells, s.vNames);
    HandLayer(r, s.vItem, cells, s.vNames);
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
    // The fastest iteration of each in milliseconds, which a busy machine
    // moves least.
    state.counters["min_ms"] = Seconds(oursMin) * 1e3;
    state.counters["bytes_min_ms"] = Seconds(theirsMin) * 1e3;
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
            handMB = static_cast<double>(hand->vBlock.capacity() * sizeof(cHandBlockCell) +
                                         hand->vChara.capacity() * sizeof(cHandCharaCell) +
                                         hand->vItem.capacity() * sizeof(cHandItemCell)) /
                     (1024.0 * 1024.0);
            const cHandChara& c = hand->vChara.back();
            same &= c.body.nGraphic == last.m_nGraphic && c.body.nControl == last.m_nControl && c.nX == last.m_nX &&
                    c.nY == last.m_nY && c.body.nHP == last.m_nHP;
        }
        malloc_trim(0);
        ours += t1 - t0;
        oursMin = std::min(oursMin, t1 - t0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakResidentMB();
    state.counters["vs_hand"] = Seconds(theirs) / Seconds(ours);
    state.counters["vs_hand_min"] = Seconds(theirsMin) / Seconds(oursMin);
    state.counters["min_ms"] = Seconds(oursMin) * 1e3;
    state.counters["hand_min_ms"] = Seconds(theirsMin) * 1e3;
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

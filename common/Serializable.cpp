#include "common/Serializable.h"

#include "common/Log.h"
#include "common/Path.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostMemory.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <utility>

int32_t g_nLoadVersion = 0;
int32_t g_nDataVersion = kDataVersion;
int g_bRemoveCR = 0;
std::string g_strDummy;
int32_t g_nDummy = 0;
int16_t g_sDummy = 0;

void SetDataVersion(int version, int removeCR)
{
    g_nDataVersion = version;
    g_bRemoveCR = removeCR;
}


// --- File states ------------------------------------------------------------

namespace {

// The memory a file is read into.
struct cReadBuffer {
    std::unique_ptr<char[]> pData;
    size_t nCapacity = 0;
};

// Files are read into the buffer the last file read gave back, when it is
// large enough, so that a program reading its files one after another
// faults in the pages of the largest one only, instead of fresh pages for
// every file (on some hosts a page fault costs more than reading the page).
// One buffer is kept, of at most this size; a larger one is freed at its
// file's close. Guarded by the file lock; never destroyed, so files read
// from static destructors still find it.
constexpr size_t kKeepReadBuffer = size_t(32) << 20;
// Files of this size and more are mapped rather than read (OpenLoadFile):
// from about a megabyte on, mapping the file cache's pages costs less than
// copying them into a buffer that the reading of other files has pushed
// out of the processor's caches (a 5 MB table loaded in 2.8 ms instead of
// 4.6 ms).
constexpr long long kMapFileFrom = 1ll << 20;

cReadBuffer& SpareReadBuffer()
{
    static auto* spare = new cReadBuffer;
    return *spare;
}

// A buffer of at least `size` bytes, not cleared.
cReadBuffer TakeReadBuffer(size_t size)
{
    cReadBuffer& spare = SpareReadBuffer();
    if (spare.pData && spare.nCapacity >= size)
        return std::exchange(spare, cReadBuffer{});
    cReadBuffer b;
    b.pData.reset(new char[size]);
    b.nCapacity = size;
    AdviseLargeBlock(b.pData.get(), size);
    return b;
}

// A closed file's buffer: kept for the next file when it is the larger of
// it and the one kept.
void GiveBackReadBuffer(cReadBuffer&& b)
{
    cReadBuffer& spare = SpareReadBuffer();
    if (b.pData && b.nCapacity <= kKeepReadBuffer && b.nCapacity > spare.nCapacity)
        spare = std::move(b);
    b = cReadBuffer{};
}

// Writes a save's full buffers to its file on a thread of its own while
// the save fills the next one, so that making the bytes and the system's
// copy of them overlap. One buffer is in flight at a time; Wait hands back
// whether every write so far succeeded.
class cSaveWriter {
public:
    explicit cSaveWriter(FILE* fp) : m_fp(fp), m_Thread([this] { Run(); }) {}
    ~cSaveWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bQuit = true;
        }
        m_Cv.notify_all();
        m_Thread.join();
    }
    cSaveWriter(const cSaveWriter&) = delete;
    cSaveWriter& operator=(const cSaveWriter&) = delete;

    // Starts writing n bytes at p, which stay untouched until the next Wait.
    void Post(const char* p, size_t n)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_pData = p;
            m_nBytes = n;
        }
        m_Cv.notify_all();
    }
    // Waits for the bytes in flight; false once a write failed.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cv.wait(lock, [this] { return m_pData == nullptr; });
        return !m_bFailed;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            m_Cv.wait(lock, [this] { return m_bQuit || m_pData != nullptr; });
            if (!m_pData)
                return;
            const char* p = m_pData;
            const size_t n = m_nBytes;
            lock.unlock();
            const bool ok = std::fwrite(p, 1, n, m_fp) == n;
            lock.lock();
            m_bFailed = m_bFailed || !ok;
            m_pData = nullptr;
            m_Cv.notify_all();
        }
    }

    FILE* m_fp;
    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    const char* m_pData = nullptr;
    size_t m_nBytes = 0;
    bool m_bFailed = false;
    bool m_bQuit = false;
    std::thread m_Thread;
};

// The cursor's bytes and position (lpData, nSize, nPos: bytes consumed by
// a load or written by a save) and whether the file is damaged.
struct cFileState : rec_detail::cReadCursor, rec_detail::cSaveCursor {
    FILE* fp = nullptr;
    bool bSave = false;
    std::string strPath;     // as the caller named it (CP932)
    std::string strHost;     // host path of the target
    std::string strTemp;     // host path being written
    bool bWriteFailed = false;
    bool bFinished = false; // save: written and on disk, not yet renamed
    bool bSkipNoted = false; // the skipped members were logged (load)
    // Load: the whole file, read at the open (or the caller's memory, which
    // lpData then points at), so that a read is a bounds check and a copy.
    cReadBuffer Owned;
    // A large file is mapped instead of read (lpData points into it).
    cHostFileMap Mapped;
    // Save: the bytes not yet handed to stdio (nFill of them, in the
    // buffer lpBuf shows). A save of more than one buffer fills a second
    // one (pSpare) while the writer hands the full one over.
    std::unique_ptr<char[]> pBuf;
    std::unique_ptr<char[]> pSpare;
    std::unique_ptr<cSaveWriter> pWriter;
};

// A save hands its buffer to stdio in pieces of this size.
constexpr size_t kFileBufferSize = 1 << 20;

// Waits for the buffer in flight: after it the file holds every byte
// handed over, and the file position is the save's own again.
bool WaitWrites(cFileState& st)
{
    if (st.pWriter && !st.pWriter->Wait())
        st.bWriteFailed = true;
    return !st.bWriteFailed;
}

// Hands the buffer to stdio and waits for it.
bool FlushBuffer(cFileState& st)
{
    if (!WaitWrites(st))
        return false;
    if (st.nFill == 0)
        return true;
    bool ok = std::fwrite(st.pBuf.get(), 1, st.nFill, st.fp) == st.nFill;
    st.nFill = 0;
    if (!ok)
        st.bWriteFailed = true;
    return ok;
}

// Hands a full buffer to the writer and goes on in the other one.
bool FlushFullBuffer(cFileState& st)
{
    if (!WaitWrites(st))
        return false;
    if (!st.pWriter) {
        st.pWriter = std::make_unique<cSaveWriter>(st.fp);
        st.pSpare.reset(new char[kFileBufferSize]);
    }
    st.pWriter->Post(st.pBuf.get(), st.nFill);
    std::swap(st.pBuf, st.pSpare);
    st.lpBuf = st.pBuf.get();
    st.nFill = 0;
    return true;
}

// Ends the writer: every byte handed over is in the file.
void StopWriter(cFileState& st)
{
    WaitWrites(st);
    st.pWriter.reset();
    st.pSpare.reset();
}

std::recursive_mutex g_FileLock;
// Guarded by g_FileLock; each state stays where it is while its file is open.
std::vector<std::unique_ptr<cFileState>> g_Files;
bool g_bLastDamaged = false;

// The last state this thread looked up. Files are opened and closed by the
// thread that holds the file lock, and that thread forgets a state it closes.
thread_local FILE* t_fpLast = nullptr;
thread_local cFileState* t_pLast = nullptr;

cFileState* StateOf(FILE* fp)
{
    if (fp == t_fpLast && fp)
        return t_pLast;
    for (auto& s : g_Files)
        if (s->fp == fp) {
            t_fpLast = fp;
            t_pLast = s.get();
            return s.get();
        }
    return nullptr;
}

// A save's temporary file written out and on disk, with the permissions of
// the file it is to replace; once only.
void FinishSave(cFileState& st)
{
    if (st.bFinished)
        return;
    st.bFinished = true;
    StopWriter(st);
    if (!st.bWriteFailed)
        FlushBuffer(st);
    if (std::fflush(st.fp) != 0 || std::ferror(st.fp))
        st.bWriteFailed = true;
    if (!st.bWriteFailed && !SyncHostFile(st.fp))
        st.bWriteFailed = true;
    if (!st.bWriteFailed)
        CopyHostPermissions(st.strHost, st.fp);
}

// Copies n bytes between a record and a file's bytes (the two never
// overlap): blocks of up to 16 bytes by moves of their own size, found by
// one jump on the size, larger small ones by a few overlapping moves, each
// byte written once or twice with its own value, none outside the block.
template <size_t N>
inline void MoveBytes(char* to, const char* from)
{
    std::memcpy(to, from, N);
}

[[gnu::always_inline]] inline void CopyRun(char* to, const char* from, size_t n)
{
    auto move = [](char* d, const char* s, auto word) {
        std::memcpy(&word, s, sizeof(word));
        std::memcpy(d, &word, sizeof(word));
    };
    switch (n) {
    case 0: return;
    case 1: return MoveBytes<1>(to, from);
    case 2: return MoveBytes<2>(to, from);
    case 3: return MoveBytes<3>(to, from);
    case 4: return MoveBytes<4>(to, from);
    case 5: return MoveBytes<5>(to, from);
    case 6: return MoveBytes<6>(to, from);
    case 7: return MoveBytes<7>(to, from);
    case 8: return MoveBytes<8>(to, from);
    case 9: return MoveBytes<9>(to, from);
    case 10: return MoveBytes<10>(to, from);
    case 11: return MoveBytes<11>(to, from);
    case 12: return MoveBytes<12>(to, from);
    case 13: return MoveBytes<13>(to, from);
    case 14: return MoveBytes<14>(to, from);
    case 15: return MoveBytes<15>(to, from);
    case 16: return MoveBytes<16>(to, from);
    default: break;
    }
    if (n <= 32) {
        move(to, from, uint64_t{});
        move(to + 8, from + 8, uint64_t{});
        move(to + n - 16, from + n - 16, uint64_t{});
        move(to + n - 8, from + n - 8, uint64_t{});
    } else {
        std::memcpy(to, from, n);
    }
}

// The int32 stored at `at`.
inline int32_t Int32At(const char* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// Bytes a loaded file still holds for reading.
inline long long Left(const cFileState& st)
{
    return st.nSize - st.nPos;
}

// Appends bytes to a save's buffer, handing full pieces to stdio.
[[gnu::noinline]] bool AppendPiece(cFileState& st, const void* p, size_t n)
{
    if (st.bWriteFailed)
        return false;
    st.nPos += static_cast<long long>(n);
    if (st.nFill + n > kFileBufferSize) {
        if (n > kFileBufferSize ? !FlushBuffer(st) : !FlushFullBuffer(st))
            return false;
        if (n > kFileBufferSize) {
            if (std::fwrite(p, 1, n, st.fp) != n) {
                st.bWriteFailed = true;
                return false;
            }
            return true;
        }
    }
    CopyRun(st.pBuf.get() + st.nFill, static_cast<const char*>(p), n);
    st.nFill += n;
    return true;
}

// The same, the bytes that fit the buffer copied in place.
[[gnu::always_inline]] inline bool Append(cFileState& st, const void* p, size_t n)
{
    if (st.bWriteFailed || st.nFill + n > kFileBufferSize)
        return AppendPiece(st, p, n);
    st.nPos += static_cast<long long>(n);
    CopyRun(st.pBuf.get() + st.nFill, static_cast<const char*>(p), n);
    st.nFill += n;
    return true;
}

// Appends a string as RecWriteString writes it, cut at its first zero byte:
// the bytes written before it (the caller cuts the string to them).
inline size_t AppendString(cFileState& st, const std::string& s)
{
    const size_t len = s.empty() ? 0 : std::strlen(s.c_str());
    const int32_t stored = static_cast<int32_t>(len + 1);
    if (Append(st, &stored, 4) && len > 0)
        Append(st, s.c_str(), len + 1);
    return len;
}

// Whether `count` elements of `minBytes` (at least 1) each fit in `left`
// bytes: count <= left / minBytes, by a multiplication where it cannot
// overflow, as a division costs tens of cycles.
inline bool CountFits(int32_t count, long long left, size_t minBytes)
{
    if (minBytes <= 0xffffffffu)
        return static_cast<unsigned long long>(count) * minBytes <= static_cast<unsigned long long>(left);
    return static_cast<long long>(count) <= left / static_cast<long long>(minBytes);
}

// Reads n bytes of a loaded file into p; false, the file marked damaged,
// when fewer are left.
inline bool Take(cFileState& st, FILE* fp, void* p, size_t n)
{
    if (st.bDamaged)
        return false;
    if (static_cast<long long>(n) > Left(st)) {
        RecMarkDamaged(fp, "unexpected end of file");
        return false;
    }
    CopyRun(static_cast<char*>(p), st.lpData + st.nPos, n);
    st.nPos += static_cast<long long>(n);
    return true;
}

} // namespace

// One report-log line per file read for the members of its records that
// this version does not declare and skips.
static void NoteSkipped(cFileState* st, const char* what, size_t stored, size_t declared)
{
    // A newer version's stage repeats this in every cell record: once a file.
    if (!st || st->bSkipNoted)
        return;
    st->bSkipNoted = true;
    ReportLog("%s : %s %zu 個のうち、このバージョンが知る %zu 個の後を読み飛ばしました (オフセット %lld)",
              U8(st->strPath).c_str(), what, stored, declared, st->nPos);
}

// --- Member lists ---------------------------------------------------------

namespace {

// Lists are taken from a per-thread pool, so an operation allocates nothing
// once the pool has warmed up; nested operations take further lists. Once
// the thread's pool is gone (a record used from a static destructor at
// exit), each operation allocates a list of its own.
thread_local bool t_bPoolGone = false;
struct cListPool {
    std::vector<std::unique_ptr<cMemberList>> lists;
    size_t used = 0;
    ~cListPool() { t_bPoolGone = true; }
};
thread_local cListPool t_Pool;

// The declaration being built on this thread: the record whose
// RegisterMembers runs and the list it declares into. Only that record's
// declarations count; any other record's Register calls declare nothing.
thread_local const cSerializable* t_pDeclaring = nullptr;
thread_local cMemberList* t_pDeclList = nullptr;

} // namespace

cMemberScope::cMemberScope(const cSerializable& rec, int version)
    : m_Rec(const_cast<cSerializable&>(rec)), m_pPrevRec(t_pDeclaring), m_pPrev(t_pDeclList)
{
    if (t_bPoolGone) {
        m_pList = new cMemberList;
    } else {
        if (t_Pool.used == t_Pool.lists.size())
            t_Pool.lists.push_back(std::make_unique<cMemberList>());
        m_pList = t_Pool.lists[t_Pool.used++].get();
        m_pList->Clear();
    }
    t_pDeclaring = &m_Rec;
    t_pDeclList = m_pList;
    m_Rec.RegisterMembers(version);
}

cMemberScope::~cMemberScope()
{
    t_pDeclaring = m_pPrevRec;
    t_pDeclList = m_pPrev;
    if (t_bPoolGone)
        delete m_pList;
    else
        --t_Pool.used;
}

cMemberList* cSerializable::DeclList() const
{
    return t_pDeclaring == this ? t_pDeclList : nullptr;
}

void cSerializable::ClearMembers()
{
    if (cMemberList* list = DeclList())
        list->Clear();
}

void cSerializable::Declare(void* p, int count, int size, int group)
{
    cMemberList* list = DeclList();
    if (list && count > 0)
        list->m_vMember.push_back(
            MEMBERINFO{this, p, count, static_cast<int8_t>(size), static_cast<int8_t>(group)});
}

void cSerializable::RegisterChar(void* p, int count, int group) { Declare(p, count, 1, group); }
void cSerializable::RegisterShort(void* p, int count, int group) { Declare(p, count, 2, group); }
void cSerializable::RegisterInt(void* p, int count, int group) { Declare(p, count, 4, group); }
void cSerializable::RegisterDouble(void* p, int count, int group) { Declare(p, count, 8, group); }

void cSerializable::RegisterString(std::string* p, int count, int group)
{
    cMemberList* list = DeclList();
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        list->m_vString.push_back(STRINGINFO{this, p + i, static_cast<int8_t>(group)});
}

void cSerializable::RegisterString(cSharedString* p, int count, int group)
{
    cMemberList* list = DeclList();
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        list->m_vString.push_back(STRINGINFO{this, nullptr, static_cast<int8_t>(group), p + i});
}

// --- Member plans -----------------------------------------------------------
//
// A class declares the same members for a data version in every record, at
// the same distance from the record (or, for a placeholder such as
// g_nDummy, at the same address). The plan of a class and version records
// that once, so an operation on a record finds its members without running
// the declaration again. The plan is taken from one record and confirmed on
// a second one at another address: each member must lie inside both
// records (SizeOfRecord) at the same distance from each, or at the same
// address in both; a class for which
// that fails keeps building its declaration per operation. Plans belong to
// the class, never to a record, and live until the process ends.

namespace {

struct cPlanMember {
    ptrdiff_t nOff;   // from the record
    char* lpAbs;      // or a fixed address (null: use nOff)
    size_t nBytes;
    int32_t nCount;
    int8_t nSize;
    int8_t nGroup;
};

struct cPlanString {
    ptrdiff_t nOff;
    void* lpAbs;
    int8_t nGroup;
    bool bShared; // a cSharedString, else a std::string
};

// Members that lie back to back in the record as in the file.
struct cPlanRun {
    ptrdiff_t nOff;
    char* lpAbs;
    size_t nBytes;
    uint32_t nFirst; // the members it covers
    uint32_t nEnd;
};

// The blocks of a body read as 16-byte tiles of the record: each tile is
// loaded once, takes its bytes from the file through masks (a tile may
// take bytes from several places of the body, each a piece: the 16 bytes
// of the file at nFrom from the first block, a mask of the bytes taken),
// and is stored once, so that bytes of the tile outside every piece (the
// padding between members, members the declaration leaves out) keep their
// values. Every tile of a plan takes as many pieces as its fullest one
// (at most kTilePieces), the unused ones with an empty mask, so that
// reading a body takes no branch on its layout. A plan reads by tiles only
// where they are fewer than its runs.
constexpr size_t kTileBytes = 16;
constexpr size_t kTilePieces = 4;

struct cPlanPiece {
    ptrdiff_t nFrom;   // from the first block; at least -4 (the count)
    uint64_t nMask[2]; // bytes 0..7, 8..15 of the tile, as loaded
};

struct cPlanTile {
    ptrdiff_t nTo; // from the record
    cPlanPiece Piece[kTilePieces];
};

// A piece of the blocks a save copies from the record at nFrom: nBytes of
// them, by a move of 16 bytes where the record holds 16 from nFrom on.
struct cPlanSavePiece {
    ptrdiff_t nFrom;
    size_t nBytes;
    bool bWide;
};

enum ePlanState : int { kPlanCandidate, kPlanReady, kPlanUnusable };

struct cRecordPlan {
    std::atomic<int> nState{kPlanCandidate};
    // The declaration of the record the candidate was taken from.
    const char* lpFirst = nullptr;
    std::vector<MEMBERINFO> vFirstMember;
    std::vector<STRINGINFO> vFirstString;
    // Ready: what every record of the class declares.
    std::vector<cPlanMember> vMember;
    std::vector<cPlanString> vString;
    std::vector<cPlanRun> vRun;
    size_t nBodyBytes = 0; // of all members
    // What a body read through the plan looks for, taken once when the plan
    // is confirmed: the fewest bytes a record can take (the two counts, the
    // blocks and the length of every string), the counts, and the ends of
    // the runs and the strings.
    ptrdiff_t nLeastBytes = 0;
    int32_t nBlocks = 0;
    int32_t nStrings = 0;
    const cPlanRun* lpRunsEnd = nullptr;
    const cPlanString* lpStringsEnd = nullptr;
    // The blocks as tiles (empty when the runs are to be copied one by
    // one), and how many bytes from the first block the tiles read.
    std::vector<cPlanTile> vTile;
    ptrdiff_t nTileReach = 0;
    size_t nTilePieces = 0; // pieces each tile takes
    // The blocks as a save copies them from a record: pieces of at most 16
    // bytes (see SaveBlocks); empty when a run lies at a fixed address.
    std::vector<cPlanSavePiece> vSavePiece;
};

inline char* BaseOf(const cSerializable& rec)
{
    return reinterpret_cast<char*>(const_cast<cSerializable*>(&rec));
}

template <class T>
inline T* At(char* base, ptrdiff_t off, T* abs)
{
    return abs ? abs : reinterpret_cast<T*>(base + off);
}

using cPlanKey = std::pair<std::type_index, int>;

// Never destroyed, so records used from static destructors still find them.
std::mutex& PlanLock()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

std::map<cPlanKey, cRecordPlan*>& Plans()
{
    static auto* m = new std::map<cPlanKey, cRecordPlan*>;
    return *m;
}

// The tiles that read a body's blocks into a record of recordBytes (see
// cPlanTile), in `reach` how many bytes from the first block they read and
// in `used` the pieces of the fullest tile;
// none when a run lies at a fixed address, members overlap, the record is smaller than a
// tile, a tile would need more pieces than it has, or a piece would start
// before the body's count.
std::vector<cPlanTile> TilesOf(const std::vector<cPlanRun>& runs, ptrdiff_t recordBytes, ptrdiff_t& reach,
                               size_t& used)
{
    reach = 0;
    used = 0;
    constexpr ptrdiff_t kTile = static_cast<ptrdiff_t>(kTileBytes);
    // Each byte of the blocks: where it goes in the record, where it comes
    // from in the file, in the record's order.
    std::vector<std::pair<ptrdiff_t, ptrdiff_t>> bytes;
    ptrdiff_t from = 0;
    for (const cPlanRun& r : runs) {
        if (r.lpAbs || recordBytes < kTile)
            return {};
        for (size_t i = 0; i < r.nBytes; ++i)
            bytes.emplace_back(r.nOff + static_cast<ptrdiff_t>(i), from + static_cast<ptrdiff_t>(i));
        from += static_cast<ptrdiff_t>(r.nBytes);
    }
    std::sort(bytes.begin(), bytes.end());
    // Members that overlap are read run by run, the later one last.
    for (size_t i = 1; i < bytes.size(); ++i)
        if (bytes[i].first == bytes[i - 1].first)
            return {};
    std::vector<cPlanTile> tiles;
    for (size_t i = 0; i < bytes.size();) {
        // A tile from the first byte not yet taken, inside the record.
        const ptrdiff_t to = std::min(bytes[i].first, recordBytes - kTile);
        cPlanTile tile{};
        tile.nTo = to;
        size_t pieces = 0;
        uint8_t mask[kTilePieces][kTileBytes] = {};
        for (; i < bytes.size() && bytes[i].first < to + kTile; ++i) {
            // The piece of this byte's distance between file and record.
            const ptrdiff_t start = bytes[i].second - (bytes[i].first - to);
            size_t k = 0;
            while (k < pieces && tile.Piece[k].nFrom != start)
                ++k;
            if (k == pieces) {
                if (pieces == kTilePieces || start < -4)
                    return {};
                tile.Piece[pieces++].nFrom = start;
                reach = std::max(reach, start + kTile);
            }
            mask[k][bytes[i].first - to] = 0xff;
        }
        used = std::max(used, pieces);
        for (size_t k = 0; k < kTilePieces; ++k) {
            // Unused pieces read what the first one reads and take nothing.
            if (k >= pieces)
                tile.Piece[k].nFrom = tile.Piece[0].nFrom;
            std::memcpy(tile.Piece[k].nMask, mask[k], kTileBytes);
        }
        tiles.push_back(tile);
    }
    return tiles;
}

// Confirms a candidate on a second record; called with the plan lock held.
void ConfirmPlan(cRecordPlan& plan, const cSerializable& rec, int version)
{
    cMemberScope scope(rec, version);
    const cMemberList& b = scope.List();
    const char* baseA = plan.lpFirst;
    const char* baseB = BaseOf(rec);
    auto fail = [&plan] {
        plan.vFirstMember.clear();
        plan.vFirstString.clear();
        plan.nState.store(kPlanUnusable, std::memory_order_release);
    };
    if (b.m_vMember.size() != plan.vFirstMember.size() || b.m_vString.size() != plan.vFirstString.size())
        return fail();
    // How a member of both records is found: at a distance, at an address,
    // or not at all. A distance holds only inside the record's own bytes:
    // members held elsewhere (on the heap, in a neighbour) can lie at one
    // distance from two records by chance of allocation, and a plan built on
    // that would reach into other memory for the next record.
    const ptrdiff_t recordBytes = static_cast<ptrdiff_t>(rec.SizeOfRecord());
    auto place = [&](const void* pa, const void* pb, size_t bytes, ptrdiff_t& off, bool& abs) {
        const char* a = static_cast<const char*>(pa);
        const char* q = static_cast<const char*>(pb);
        const ptrdiff_t d = a - baseA;
        if (d == q - baseB && d >= 0 && d + static_cast<ptrdiff_t>(bytes) <= recordBytes) {
            off = a - baseA;
            abs = false;
            return true;
        }
        if (a == q) {
            off = 0;
            abs = true;
            return true;
        }
        return false;
    };
    std::vector<cPlanMember> members;
    for (size_t i = 0; i < b.m_vMember.size(); ++i) {
        const MEMBERINFO& x = plan.vFirstMember[i];
        const MEMBERINFO& y = b.m_vMember[i];
        ptrdiff_t off = 0;
        bool abs = false;
        const size_t bytes = static_cast<size_t>(x.nCount) * static_cast<size_t>(x.nSize);
        if (x.nCount != y.nCount || x.nSize != y.nSize || x.nGroup != y.nGroup ||
            !place(x.lpData, y.lpData, bytes, off, abs))
            return fail();
        members.push_back(
            cPlanMember{off, abs ? static_cast<char*>(x.lpData) : nullptr, bytes, x.nCount, x.nSize, x.nGroup});
    }
    std::vector<cPlanString> strings;
    for (size_t i = 0; i < b.m_vString.size(); ++i) {
        const STRINGINFO& x = plan.vFirstString[i];
        const STRINGINFO& y = b.m_vString[i];
        ptrdiff_t off = 0;
        bool abs = false;
        const bool shared = x.lpShared != nullptr;
        void* px = shared ? static_cast<void*>(x.lpShared) : static_cast<void*>(x.lpString);
        const void* py = shared ? static_cast<const void*>(y.lpShared) : static_cast<const void*>(y.lpString);
        if (x.nGroup != y.nGroup || shared != (y.lpShared != nullptr) ||
            !place(px, py, shared ? sizeof(cSharedString) : sizeof(std::string), off, abs))
            return fail();
        strings.push_back(cPlanString{off, abs ? px : nullptr, x.nGroup, shared});
    }
    std::vector<cPlanRun> runs;
    for (size_t i = 0; i < members.size(); ++i) {
        const cPlanMember& m = members[i];
        if (!runs.empty()) {
            cPlanRun& r = runs.back();
            const cPlanMember& last = members[i - 1];
            // Of one kind as the run (and as its last member): both at a
            // fixed address or both at a distance.
            const bool sameKind = (m.lpAbs != nullptr) == (r.lpAbs != nullptr);
            const bool adjacent = sameKind && (m.lpAbs ? m.lpAbs == last.lpAbs + last.nBytes
                                                       : m.nOff == last.nOff + static_cast<ptrdiff_t>(last.nBytes));
            if (adjacent) {
                r.nBytes += m.nBytes;
                r.nEnd = static_cast<uint32_t>(i + 1);
                continue;
            }
        }
        runs.push_back(cPlanRun{m.nOff, m.lpAbs, m.nBytes, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    }
    plan.nBodyBytes = 0;
    for (const cPlanMember& m : members)
        plan.nBodyBytes += m.nBytes;
    plan.vMember = std::move(members);
    plan.vString = std::move(strings);
    plan.vSavePiece.clear();
    for (const cPlanRun& r : runs) {
        if (r.lpAbs) {
            plan.vSavePiece.clear();
            break;
        }
        for (size_t done = 0; done < r.nBytes; done += kTileBytes) {
            const ptrdiff_t from = r.nOff + static_cast<ptrdiff_t>(done);
            plan.vSavePiece.push_back(cPlanSavePiece{from, std::min(kTileBytes, r.nBytes - done),
                                                     from + static_cast<ptrdiff_t>(kTileBytes) <= recordBytes});
        }
    }
    plan.vTile = TilesOf(runs, recordBytes, plan.nTileReach, plan.nTilePieces);
    if (plan.vTile.size() > runs.size())
        plan.vTile.clear();
    plan.vRun = std::move(runs);
    plan.nLeastBytes = static_cast<ptrdiff_t>(8 + plan.nBodyBytes + 4 * plan.vString.size());
    plan.nBlocks = static_cast<int32_t>(plan.vMember.size());
    plan.nStrings = static_cast<int32_t>(plan.vString.size());
    plan.lpRunsEnd = plan.vRun.data() + plan.vRun.size();
    plan.lpStringsEnd = plan.vString.data() + plan.vString.size();
    plan.vFirstMember.clear();
    plan.vFirstString.clear();
    plan.nState.store(kPlanReady, std::memory_order_release);
}

// The ready plan in a slot of the plan table, or null while the class has
// none (the operation then builds the declaration itself): an empty slot
// takes a candidate from this record, a candidate is confirmed on a record
// at another address.
const cRecordPlan* SettlePlan(cRecordPlan*& slot, const cSerializable& rec, int version)
{
    if (!slot) {
        slot = new cRecordPlan;
        cMemberScope scope(rec, version);
        slot->lpFirst = BaseOf(rec);
        slot->vFirstMember = scope.List().m_vMember;
        slot->vFirstString = scope.List().m_vString;
        return nullptr;
    }
    int state = slot->nState.load(std::memory_order_acquire);
    if (state == kPlanCandidate && BaseOf(rec) != slot->lpFirst) {
        ConfirmPlan(*slot, rec, version);
        state = slot->nState.load(std::memory_order_acquire);
    }
    return state == kPlanReady ? slot : nullptr;
}

struct cPlanCacheEntry {
    const std::type_info* lpType;
    int nVersion;
    cRecordPlan* lpPlan;
};
constexpr size_t kPlanCacheSize = 16;
thread_local cPlanCacheEntry t_PlanCache[kPlanCacheSize];
thread_local size_t t_nPlanCacheNext = 0;
// The entry the last lookup found: a run of records of one class (a grid,
// a table) finds its plan there at the first look.
thread_local size_t t_nPlanCacheLast = 0;

std::atomic<bool> g_bUsePlans{true};

const cRecordPlan* PlanFor(const cSerializable& rec, int version)
{
    if (!g_bUsePlans.load(std::memory_order_relaxed))
        return nullptr;
    const std::type_info* type = &typeid(rec);
    const cPlanCacheEntry& last = t_PlanCache[t_nPlanCacheLast];
    if (last.lpType == type && last.nVersion == version &&
        last.lpPlan->nState.load(std::memory_order_acquire) == kPlanReady)
        return last.lpPlan;
    for (const cPlanCacheEntry& e : t_PlanCache)
        if (e.lpType == type && e.nVersion == version) {
            t_nPlanCacheLast = static_cast<size_t>(&e - t_PlanCache);
            int state = e.lpPlan->nState.load(std::memory_order_acquire);
            if (state == kPlanReady)
                return e.lpPlan;
            if (state == kPlanUnusable)
                return nullptr;
            std::lock_guard<std::mutex> lock(PlanLock());
            cRecordPlan* slot = e.lpPlan;
            return SettlePlan(slot, rec, version);
        }
    std::lock_guard<std::mutex> lock(PlanLock());
    cRecordPlan*& slot = Plans()[cPlanKey(std::type_index(*type), version)];
    const cRecordPlan* ready = SettlePlan(slot, rec, version);
    t_PlanCache[t_nPlanCacheNext] = cPlanCacheEntry{type, version, slot};
    t_nPlanCacheLast = t_nPlanCacheNext;
    t_nPlanCacheNext = (t_nPlanCacheNext + 1) % kPlanCacheSize;
    return ready;
}

} // namespace

void UseMemberPlans(bool on)
{
    g_bUsePlans.store(on);
}

namespace {

// One string member of a record, of either kind.
struct cTextRef {
    std::string* lpPlain;
    cSharedString* lpShared;

    const std::string& Get() const { return lpPlain ? *lpPlain : lpShared->str(); }
    void Clear()
    {
        if (lpPlain)
            lpPlain->clear();
        else
            lpShared->clear();
    }
    void Assign(const char* p, size_t n)
    {
        if (lpPlain)
            lpPlain->assign(p, n);
        else
            lpShared->assign(std::string_view(p, n));
    }
    // Shared strings copy by sharing.
    void CopyFrom(const cTextRef& o)
    {
        if (lpShared && o.lpShared)
            *lpShared = *o.lpShared;
        else if (lpPlain)
            *lpPlain = o.Get();
        else
            *lpShared = o.Get();
    }
    std::string& Edit() { return lpPlain ? *lpPlain : lpShared->Edit(); }
    // A written string keeps only the bytes written: those before its first
    // zero byte.
    void CutAt(size_t len)
    {
        if (len != Get().size())
            Edit().resize(len);
    }
};

inline cTextRef TextAt(char* base, const cPlanString& s)
{
    void* p = s.lpAbs ? s.lpAbs : base + s.nOff;
    return s.bShared ? cTextRef{nullptr, static_cast<cSharedString*>(p)} : cTextRef{static_cast<std::string*>(p), nullptr};
}

// The declaration of one record for one operation: its class's plan, or a
// list built for the operation while the class has no plan.
class cDecl {
public:
    cDecl(const cSerializable& rec, int version) : m_pPlan(PlanFor(rec, version)), m_pBase(BaseOf(rec))
    {
        if (!m_pPlan) {
            m_Scope.emplace(rec, version);
            m_pList = &m_Scope->List();
        }
    }
    const cRecordPlan* Plan() const { return m_pPlan; }
    char* Base() const { return m_pBase; }

    size_t Members() const { return m_pPlan ? m_pPlan->vMember.size() : m_pList->m_vMember.size(); }
    void* Data(size_t i) const
    {
        if (!m_pPlan)
            return m_pList->m_vMember[i].lpData;
        const cPlanMember& m = m_pPlan->vMember[i];
        return At(m_pBase, m.nOff, m.lpAbs);
    }
    int Count(size_t i) const { return m_pPlan ? m_pPlan->vMember[i].nCount : m_pList->m_vMember[i].nCount; }
    int Size(size_t i) const { return m_pPlan ? m_pPlan->vMember[i].nSize : m_pList->m_vMember[i].nSize; }
    int Group(size_t i) const { return m_pPlan ? m_pPlan->vMember[i].nGroup : m_pList->m_vMember[i].nGroup; }
    size_t Bytes(size_t i) const { return static_cast<size_t>(Count(i)) * static_cast<size_t>(Size(i)); }

    size_t Strings() const { return m_pPlan ? m_pPlan->vString.size() : m_pList->m_vString.size(); }
    cTextRef String(size_t i) const
    {
        if (!m_pPlan) {
            const STRINGINFO& s = m_pList->m_vString[i];
            return cTextRef{s.lpString, s.lpShared};
        }
        return TextAt(m_pBase, m_pPlan->vString[i]);
    }
    int StringGroup(size_t i) const { return m_pPlan ? m_pPlan->vString[i].nGroup : m_pList->m_vString[i].nGroup; }

private:
    const cRecordPlan* m_pPlan;
    char* m_pBase;
    std::optional<cMemberScope> m_Scope;
    const cMemberList* m_pList = nullptr;
};

} // namespace

// --- Record operations ----------------------------------------------------

void cSerializable::Init()
{
    cDecl d(*this, g_nDataVersion);
    if (const cRecordPlan* plan = d.Plan()) {
        for (const cPlanRun& r : plan->vRun)
            std::memset(At(d.Base(), r.nOff, r.lpAbs), 0, r.nBytes);
    } else {
        for (size_t i = 0; i < d.Members(); ++i)
            std::memset(d.Data(i), 0, d.Bytes(i));
    }
    for (size_t i = 0; i < d.Strings(); ++i)
        d.String(i).Clear();
}

void cSerializable::CopyMembers(const cSerializable& other)
{
    if (&other == this)
        return;
    cDecl a(*this, g_nDataVersion);
    cDecl b(other, g_nDataVersion);
    size_t n = std::min(a.Members(), b.Members());
    for (size_t i = 0; i < n; ++i)
        std::memcpy(a.Data(i), b.Data(i), std::min(a.Bytes(i), b.Bytes(i)));
    size_t ns = std::min(a.Strings(), b.Strings());
    for (size_t i = 0; i < ns; ++i)
        a.String(i).CopyFrom(b.String(i));
}

namespace {

template <class T>
bool EqualBlock(const void* a, const void* b, int count)
{
    const T* x = static_cast<const T*>(a);
    const T* y = static_cast<const T*>(b);
    for (int i = 0; i < count; ++i)
        if (!(x[i] == y[i]))
            return false;
    return true;
}

// Strings compare up to their first zero byte, as the file holds them.
bool EqualText(const std::string& a, const std::string& b)
{
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

bool cSerializable::EqualMembers(const cSerializable& other) const
{
    cDecl a(*this, g_nDataVersion);
    cDecl b(other, g_nDataVersion);
    if (a.Members() != b.Members() || a.Strings() != b.Strings())
        return false;
    for (size_t i = 0; i < a.Members(); ++i) {
        if (a.Count(i) != b.Count(i) || a.Size(i) != b.Size(i))
            return false;
        bool same = true;
        switch (a.Size(i)) {
        case 1: same = EqualBlock<int8_t>(a.Data(i), b.Data(i), a.Count(i)); break;
        case 2: same = EqualBlock<int16_t>(a.Data(i), b.Data(i), a.Count(i)); break;
        case 4: same = EqualBlock<int32_t>(a.Data(i), b.Data(i), a.Count(i)); break;
        case 8: same = EqualBlock<double>(a.Data(i), b.Data(i), a.Count(i)); break;
        default: same = std::memcmp(a.Data(i), b.Data(i), static_cast<size_t>(a.Count(i))) == 0;
        }
        if (!same)
            return false;
    }
    for (size_t i = 0; i < a.Strings(); ++i)
        if (!EqualText(a.String(i).Get(), b.String(i).Get()))
            return false;
    return true;
}

void cSerializable::RemoveCR()
{
    cDecl d(*this, g_nDataVersion);
    for (size_t i = 0; i < d.Strings(); ++i) {
        cTextRef t = d.String(i);
        if (t.Get().find('\r') == std::string::npos)
            continue;
        std::string& s = t.Edit();
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    }
}

namespace {

// Walks the description of one record and finds each part's counterpart in
// another record of the same class at the same distance from its base.
class cTailPairs : public cTailVisitor {
public:
    cTailPairs(const cSerializable& self, const cSerializable& other)
        : cTailVisitor(g_nDataVersion), m_pSelf(reinterpret_cast<const char*>(&self)),
          m_pOther(reinterpret_cast<const char*>(&other))
    {
    }

protected:
    const void* Counterpart(const cTailPart& part) const
    {
        return m_pOther + (static_cast<const char*>(part.lpData) - m_pSelf);
    }
    // Parts that hold something to compare or copy.
    static bool Holds(const cTailPart& part) { return part.lpData && part.lpOps->Equal; }

private:
    const char* m_pSelf;
    const char* m_pOther;
};

class cTailEqual : public cTailPairs {
public:
    using cTailPairs::cTailPairs;
    void Visit(const cTailPart& part) override
    {
        if (m_bSame && Holds(part))
            m_bSame = part.lpOps->Equal(part.lpData, Counterpart(part));
    }
    bool m_bSame = true;
};

class cTailCopyGroups : public cTailPairs {
public:
    cTailCopyGroups(cSerializable& self, const cSerializable& src, const int8_t* flags, size_t n)
        : cTailPairs(self, src), m_pFlags(flags), m_nFlags(n)
    {
    }
    void Visit(const cTailPart& part) override
    {
        if (Holds(part) && part.nGroup >= 0 && static_cast<size_t>(part.nGroup) < m_nFlags && m_pFlags[part.nGroup])
            part.lpOps->Copy(part.lpData, Counterpart(part));
    }

private:
    const int8_t* m_pFlags;
    size_t m_nFlags;
};

class cTailCopy : public cTailPairs {
public:
    using cTailPairs::cTailPairs;
    void Visit(const cTailPart& part) override
    {
        if (Holds(part))
            part.lpOps->Copy(part.lpData, Counterpart(part));
    }
};

bool Flagged(const int8_t* flags, size_t n, int group)
{
    return group >= 0 && static_cast<size_t>(group) < n && flags[static_cast<size_t>(group)];
}

} // namespace

cTailReader::cTailReader(FILE* fp) : cTailVisitor(g_nLoadVersion), m_fp(fp), m_pState(StateOf(fp)) {}

void cTailReader::MarkCut()
{
    RecMarkDamaged(m_fp, "unexpected end of file");
}

bool cTailReader::Damaged() const
{
    return RecIsDamaged(m_fp);
}

void cTailReader::Visit(const cTailPart& part)
{
    if (m_bStopAtDamage && RecIsDamaged(m_fp))
        return;
    // A fixed-size value is copied here, by moves of its size; a part that
    // takes no more than a look at its bytes is read from them in place.
    if (m_pState) {
        cFileState& st = *static_cast<cFileState*>(m_pState);
        const size_t n = part.lpOps->nValueBytes;
        if (!n) {
            if (part.lpOps->LoadFrom && !st.bDamaged)
                if (const char* q = part.lpOps->LoadFrom(part, st.lpData + st.nPos, st.lpData + st.nSize)) {
                    st.nPos = q - st.lpData;
                    return;
                }
            part.lpOps->Load(part, m_fp);
            return;
        }
        switch (n) {
        case 1: Take(st, m_fp, part.lpData, 1); break;
        case 2: Take(st, m_fp, part.lpData, 2); break;
        case 4: Take(st, m_fp, part.lpData, 4); break;
        case 8: Take(st, m_fp, part.lpData, 8); break;
        default: Take(st, m_fp, part.lpData, n); break;
        }
        return;
    }
    part.lpOps->Load(part, m_fp);
}

cTailWriter::cTailWriter(FILE* fp) : cTailVisitor(g_nDataVersion), m_fp(fp), m_pState(StateOf(fp))
{
    // A file opened for reading has no room to append in.
    if (m_pState)
        m_pOut = static_cast<cFileState*>(m_pState);
}

void cTailWriter::Visit(const cTailPart& part)
{
    // A fixed-size value is appended here, by moves of its size.
    if (const size_t n = part.lpOps->nValueBytes; n && m_pState) {
        cFileState& st = *static_cast<cFileState*>(m_pState);
        switch (n) {
        case 1: Append(st, part.lpData, 1); break;
        case 2: Append(st, part.lpData, 2); break;
        case 4: Append(st, part.lpData, 4); break;
        case 8: Append(st, part.lpData, 8); break;
        default: Append(st, part.lpData, n); break;
        }
        return;
    }
    part.lpOps->Save(part, m_fp);
}

void cSerializable::CopyTail(const cSerializable& other)
{
    if (&other == this)
        return;
    cTailCopy v(*this, other);
    DescribeTail(v);
}

bool cSerializable::EqualTail(const cSerializable& other) const
{
    cTailEqual v(*this, other);
    const_cast<cSerializable*>(this)->DescribeTail(v);
    return v.m_bSame;
}

void cSerializable::CopyFlaggedGroups(const int8_t* flags, size_t n, const cSerializable& src)
{
    if (&src == this)
        return;
    cDecl a(*this, g_nDataVersion);
    cDecl b(src, g_nDataVersion);
    for (size_t i = 0; i < a.Members() && i < b.Members(); ++i)
        if (Flagged(flags, n, a.Group(i)))
            std::memcpy(a.Data(i), b.Data(i), a.Bytes(i));
    for (size_t i = 0; i < a.Strings() && i < b.Strings(); ++i)
        if (Flagged(flags, n, a.StringGroup(i)))
            a.String(i).CopyFrom(b.String(i));
    cTailCopyGroups v(*this, src, flags, n);
    DescribeTail(v);
}

void cSerializable::Load(FILE* fp)
{
    LoadBody(fp);
    LoadTail(fp);
}

void cSerializable::LoadTail(FILE* fp)
{
    cTailReader tail(fp);
    DescribeTail(tail);
}

namespace {

// The strings of a body, after its blocks.
void LoadStringsOf(FILE* fp, const cDecl& d)
{
    int32_t n = 0;
    if (!RecReadCount(fp, n, 4))
        return;
    const size_t declared = d.Strings();
    if (static_cast<size_t>(n) > declared)
        NoteSkipped(StateOf(fp), "strings", static_cast<size_t>(n), declared);
    // Strings past those declared (a newer version's) are read and dropped.
    std::string scratch;
    for (int32_t i = 0; i < n; ++i) {
        cTextRef target = static_cast<size_t>(i) < declared ? d.String(static_cast<size_t>(i)) : cTextRef{&scratch, nullptr};
        if (target.lpPlain) {
            if (!RecReadString(fp, *target.lpPlain))
                return;
        } else {
            if (!RecReadString(fp, scratch))
                return;
            target.lpShared->assign(scratch);
        }
    }
}

// Reads the body at the file's position into the record at `at` through
// its class's plan when the body is what the plan expects whole (see
// cPlannedBody); false, the position unchanged, otherwise.
bool LoadPlannedBody(cFileState& st, const cRecordPlan& plan, char* at);
// LoadBody for a body its class's plan does not read: as it is declared.
void LoadDeclaredBody(cSerializable& rec, FILE* fp, cFileState* st);

// The blocks of a body as they are declared, the runs of a plan each read
// at once; a run the file cannot hold whole is read block by block, so the
// damage is found at the block it falls in and the blocks before it stay.
bool LoadDeclaredBlocks(FILE* fp, cFileState* st, const cDecl& d, size_t stored)
{
    const cRecordPlan* plan = d.Plan();
    if (plan && st && stored == plan->vMember.size()) {
        for (const cPlanRun& r : plan->vRun) {
            if (static_cast<long long>(r.nBytes) <= Left(*st)) {
                std::memcpy(At(d.Base(), r.nOff, r.lpAbs), st->lpData + st->nPos, r.nBytes);
                st->nPos += static_cast<long long>(r.nBytes);
                continue;
            }
            for (uint32_t i = r.nFirst; i < r.nEnd; ++i)
                if (!RecRead(fp, d.Data(i), d.Bytes(i)))
                    return false;
        }
        return true;
    }
    for (size_t i = 0; i < std::min(stored, d.Members()); ++i)
        if (!RecRead(fp, d.Data(i), d.Bytes(i)))
            return false;
    return true;
}

} // namespace

void cSerializable::LoadBody(FILE* fp)
{
    // A body as its class's plan expects it is read straight through the plan.
    cFileState* st = StateOf(fp);
    if (st && !st->bDamaged) {
        const cRecordPlan* plan = PlanFor(*this, g_nLoadVersion);
        if (plan && LoadPlannedBody(*st, *plan, BaseOf(*this)))
            return;
    }
    LoadDeclaredBody(*this, fp, st);
}

namespace {

void LoadDeclaredBody(cSerializable& rec, FILE* fp, cFileState* st)
{
    cDecl d(rec, g_nLoadVersion);
    int32_t n = 0;
    if (!RecReadCount(fp, n, 0))
        return;
    size_t declared = d.Members();
    size_t stored = static_cast<size_t>(n);
    if (!LoadDeclaredBlocks(fp, st, d, stored))
        return;
    if (stored > declared) {
        // More blocks than this version declares, as a newer version writes
        // them: they are skipped, each sized like declaration 0 (the only
        // size the reader can give a block it does not know), and reading
        // goes on with the strings. What cannot be skipped is damage.
        if (declared == 0) {
            RecMarkDamaged(fp, "member blocks without declared members");
            return;
        }
        size_t block = d.Bytes(0);
        unsigned long long excess = (stored - declared) * static_cast<unsigned long long>(block);
        if (excess > static_cast<unsigned long long>(RecBytesLeft(fp))) {
            RecMarkDamaged(fp, "member blocks past the end");
            return;
        }
        NoteSkipped(st, "member blocks", stored, declared);
        std::vector<char> scratch(block);
        for (size_t i = declared; i < stored; ++i)
            if (!RecRead(fp, scratch.data(), block))
                return;
    }
    LoadStringsOf(fp, d);
}

} // namespace

// --- Runs of records ----------------------------------------------------------

namespace {

// The length of a stored text of `len` bytes up to its first zero byte
// (all of them without one), as strnlen finds it; `readable` bytes from
// text on may be read (at least len).
inline size_t TextLength(const char* text, size_t len, size_t readable)
{
    if constexpr (std::endian::native == std::endian::little) {
        // Up to 16 bytes in two words: the lowest byte flagged in a word is
        // its first zero byte (bytes above a zero may be flagged falsely).
        if (len <= 16 && readable >= 16) {
            constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
            uint64_t w[2];
            std::memcpy(w, text, 16);
            size_t n = 16;
            if (uint64_t z = (w[0] - kLow) & ~w[0] & kHigh)
                n = static_cast<size_t>(std::countr_zero(z)) / 8;
            else if (uint64_t z1 = (w[1] - kLow) & ~w[1] & kHigh)
                n = 8 + static_cast<size_t>(std::countr_zero(z1)) / 8;
            return std::min(n, len);
        }
    }
    return ::strnlen(text, len);
}

} // namespace

rec_detail::cRecordReader::cRecordReader(FILE* fp, bool readsAsBase, bool describesTail)
    : m_fp(fp), m_pState(StateOf(fp)), m_nVersion(g_nLoadVersion), m_nAsk(readsAsBase && m_pState ? 3 : 0),
      m_bTail(describesTail)
{
}

bool rec_detail::cRecordReader::Read(cSerializable* first, size_t stride, size_t count)
{
    char* at = reinterpret_cast<char*>(first);
    size_t i = 0;
    while (i < count) {
        cSerializable& rec = *reinterpret_cast<cSerializable*>(at);
        // The first records of a class settle its plan (one gives the
        // candidate, another confirms it); the vector then reads through it.
        if (!m_pPlan && m_nAsk > 0) {
            --m_nAsk;
            m_pPlan = PlanFor(rec, m_nVersion);
            if (m_pPlan)
                m_nAsk = 0;
        }
        if (m_pPlan) {
            bool damaged = false;
            const size_t done = ReadPlanned(at, stride, count - i, damaged);
            if (damaged)
                return false;
            i += done;
            at += done * stride;
            if (i == count)
                break;
        }
        // A record the plan does not read (or every record without one).
        reinterpret_cast<cSerializable*>(at)->Load(m_fp);
        if (RecIsDamaged(m_fp))
            return false;
        ++i;
        at += stride;
    }
    return true;
}

namespace {

// A body read through its class's plan (what it looks for was taken from
// the plan when the plan was confirmed).
struct cPlannedBody {
    explicit cPlannedBody(const cRecordPlan& plan) : p(plan) {}
    const cRecordPlan& p;

    // The blocks at q into the record at `at` by tiles of N pieces.
    template <size_t N>
    void ReadTiles(char* at, const char* q, const cPlanTile* tiles, const cPlanTile* tilesEnd) const
    {
        for (const cPlanTile* t = tiles; t != tilesEnd; ++t) {
            char* to = at + t->nTo;
            uint64_t lo, hi;
            std::memcpy(&lo, to, 8);
            std::memcpy(&hi, to + 8, 8);
            for (size_t i = 0; i < N; ++i) {
                const cPlanPiece& k = t->Piece[i];
                uint64_t a, b;
                std::memcpy(&a, q + k.nFrom, 8);
                std::memcpy(&b, q + k.nFrom + 8, 8);
                lo ^= (lo ^ a) & k.nMask[0];
                hi ^= (hi ^ b) & k.nMask[1];
            }
            std::memcpy(to, &lo, 8);
            std::memcpy(to + 8, &hi, 8);
        }
    }

    // Copies the blocks at q into the record at `at`: by tiles where the
    // plan has them and the file holds every byte they read, else run by
    // run.
    void ReadBlocks(char* at, const char* q, const char* end) const
    {
        // The plan's parts are taken before anything is written: the
        // record's bytes might otherwise be the plan's for all the compiler
        // knows, and every write would read them again.
        const cPlanTile* const tiles = p.vTile.data();
        const cPlanTile* const tilesEnd = tiles + p.vTile.size();
        if (tiles != tilesEnd && end - q >= p.nTileReach) {
            static_assert(kTilePieces == 4);
            switch (p.nTilePieces) {
            case 1: return ReadTiles<1>(at, q, tiles, tilesEnd);
            case 2: return ReadTiles<2>(at, q, tiles, tilesEnd);
            case 3: return ReadTiles<3>(at, q, tiles, tilesEnd);
            default: return ReadTiles<4>(at, q, tiles, tilesEnd);
            }
        }
        const cPlanRun* const runsEnd = p.lpRunsEnd;
        for (const cPlanRun* r = p.vRun.data(); r != runsEnd; ++r) {
            CopyRun(At(at, r->nOff, r->lpAbs), q, r->nBytes);
            q += r->nBytes;
        }
    }

    // Reads the body that starts at `from` (the file ends at `end`) into
    // the record at `at` when it is what the plan expects whole: the byte
    // after it, or null. A body read only in part has had nothing written
    // that the record's own reading would not write the same from the same
    // bytes.
    const char* Read(char* at, const char* from, const char* end) const
    {
        // What the plan says, taken before anything is written (see
        // ReadBlocks).
        const int32_t strings = p.nStrings;
        const ptrdiff_t bodyBytes = static_cast<ptrdiff_t>(p.nBodyBytes);
        const cPlanString* const texts = p.vString.data();
        const cPlanString* const textsEnd = p.lpStringsEnd;
        // The blocks: their count, then every run.
        const char* q = from;
        if (end - q < p.nLeastBytes || Int32At(q) != p.nBlocks)
            return nullptr;
        q += 4;
        ReadBlocks(at, q, end);
        q += bodyBytes;
        // The strings: as many as declared, each within the file.
        if (Int32At(q) != strings)
            return nullptr;
        q += 4;
        // The lengths of the strings after the one being read are in the
        // file too: `later` bytes of them.
        ptrdiff_t later = 4 * static_cast<ptrdiff_t>(strings);
        for (const cPlanString* t = texts; t != textsEnd; ++t) {
            const int32_t len = Int32At(q);
            q += 4;
            later -= 4;
            cTextRef target = TextAt(at, *t);
            if (len == 1) {
                target.Clear();
                continue;
            }
            if (len <= 0 || len > end - q - later)
                return nullptr;
            // Cut at the first zero byte, as RecReadString cuts.
            const size_t n = TextLength(q, static_cast<size_t>(len), static_cast<size_t>(end - q));
            if (g_bRemoveCR && std::memchr(q, '\r', n)) {
                std::string& text = target.Edit();
                text.assign(q, n);
                text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            } else {
                target.Assign(q, n);
            }
            q += len;
        }
        return q;
    }
};

bool LoadPlannedBody(cFileState& st, const cRecordPlan& plan, char* at)
{
    const char* q = cPlannedBody(plan).Read(at, st.lpData + st.nPos, st.lpData + st.nSize);
    if (!q)
        return false;
    st.nPos = q - st.lpData;
    return true;
}

} // namespace

size_t rec_detail::cRecordReader::ReadPlanned(char* at, size_t stride, size_t count, bool& damaged)
{
    cFileState& st = *static_cast<cFileState*>(m_pState);
    const cRecordPlan& plan = *static_cast<const cRecordPlan*>(m_pPlan);
    // Damage, or a file of another version opened meanwhile: Load decides.
    if (st.bDamaged || g_nLoadVersion != m_nVersion)
        return 0;
    const char* const data = st.lpData;
    const char* const end = data + st.nSize;
    const cPlannedBody body(plan);
    const char* p = data + st.nPos; // the start of the next record
    size_t done = 0;
    for (; done < count; ++done, at += stride) {
        // A record the plan does not read whole goes to Load, which reads
        // what was read here again, from the same bytes into the same places.
        const char* q = body.Read(at, p, end);
        if (!q)
            break;
        p = q;
        if (m_bTail) {
            st.nPos = p - data;
            reinterpret_cast<cSerializable*>(at)->LoadTail(m_fp);
            if (st.bDamaged) {
                damaged = true;
                return done + 1;
            }
            p = data + st.nPos;
            if (g_nLoadVersion != m_nVersion)
                return done + 1;
        }
    }
    st.nPos = p - data;
    return done;
}

cBodyReader::cBodyReader(FILE* fp) : m_fp(fp), m_pState(StateOf(fp)), m_nVersion(g_nLoadVersion)
{
    cFileState* st = static_cast<cFileState*>(m_pState);
    if (st && st->bSave)
        m_pState = nullptr;
}

void cBodyReader::Read(cSerializable& rec)
{
    cFileState* st = static_cast<cFileState*>(m_pState);
    // The first records of the class settle its plan; the rest read through
    // it. A file of another version opened meanwhile, or a class without a
    // plan, goes the way of LoadBody.
    if (st && !st->bDamaged && g_nLoadVersion == m_nVersion) {
        if (!m_pPlan && m_nAsk > 0) {
            --m_nAsk;
            m_pPlan = PlanFor(rec, m_nVersion);
        }
        if (m_pPlan && g_bUsePlans.load(std::memory_order_relaxed)) {
            if (!LoadPlannedBody(*st, *static_cast<const cRecordPlan*>(m_pPlan), BaseOf(rec)))
                LoadDeclaredBody(rec, m_fp, st);
            return;
        }
    }
    rec.LoadBody(m_fp);
}

void cSerializable::LoadStrings(FILE* fp)
{
    LoadStringsOf(fp, cDecl(*this, g_nLoadVersion));
}

void cSerializable::Save(FILE* fp)
{
    SaveBody(fp);
    cTailWriter tail(fp);
    DescribeTail(tail);
}

namespace {

void SaveStringsOf(FILE* fp, const cDecl& d)
{
    RecWriteInt(fp, static_cast<int32_t>(d.Strings()));
    for (size_t i = 0; i < d.Strings(); ++i) {
        cTextRef t = d.String(i);
        RecWriteString(fp, t.Get());
        t.CutAt(std::strlen(t.Get().c_str()));
    }
}

} // namespace

namespace {

// A body through its class's plan, straight into the save's buffer: the
// counts, the runs, the strings (each cut at its first zero byte).
void SavePlannedBody(cFileState& st, const cRecordPlan& plan, char* base)
{
    const int32_t members = static_cast<int32_t>(plan.vMember.size());
    const int32_t strings = static_cast<int32_t>(plan.vString.size());
    // The counts and the runs are of a fixed size: where the buffer holds
    // them they go in as one block, checked once.
    const size_t fixed = 8 + plan.nBodyBytes;
    // By pieces, each moved as 16 bytes where the record holds them, the
    // bytes past a piece written over by the next one (so the buffer must
    // have room for 16 more): no jump on a run's size.
    if (!st.bWriteFailed && !plan.vSavePiece.empty() && st.nFill + fixed + kTileBytes <= kFileBufferSize) {
        char* out = st.pBuf.get() + st.nFill;
        std::memcpy(out, &members, 4);
        out += 4;
        for (const cPlanSavePiece& k : plan.vSavePiece) {
            if (k.bWide)
                std::memcpy(out, base + k.nFrom, kTileBytes);
            else
                CopyRun(out, base + k.nFrom, k.nBytes);
            out += k.nBytes;
        }
        std::memcpy(out, &strings, 4);
        st.nFill += fixed;
        st.nPos += static_cast<long long>(fixed);
    } else if (!st.bWriteFailed && st.nFill + fixed <= kFileBufferSize) {
        char* out = st.pBuf.get() + st.nFill;
        std::memcpy(out, &members, 4);
        out += 4;
        for (const cPlanRun& r : plan.vRun) {
            CopyRun(out, At(base, r.nOff, r.lpAbs), r.nBytes);
            out += r.nBytes;
        }
        std::memcpy(out, &strings, 4);
        st.nFill += fixed;
        st.nPos += static_cast<long long>(fixed);
    } else {
        Append(st, &members, 4);
        for (const cPlanRun& r : plan.vRun)
            Append(st, At(base, r.nOff, r.lpAbs), r.nBytes);
        Append(st, &strings, 4);
    }
    for (const cPlanString& s : plan.vString) {
        cTextRef t = TextAt(base, s);
        t.CutAt(AppendString(st, t.Get()));
    }
}

} // namespace

void cSerializable::SaveBody(FILE* fp)
{
    cDecl d(*this, g_nDataVersion);
    cFileState* st = StateOf(fp);
    if (const cRecordPlan* plan = d.Plan(); plan && st) {
        SavePlannedBody(*st, *plan, d.Base());
        return;
    }
    RecWriteInt(fp, static_cast<int32_t>(d.Members()));
    for (size_t i = 0; i < d.Members(); ++i)
        RecWrite(fp, d.Data(i), d.Bytes(i));
    SaveStringsOf(fp, d);
}

void rec_detail::AppendToSave(void* state, const void* p, size_t n)
{
    Append(*static_cast<cFileState*>(state), p, n);
}

cBodyWriter::cBodyWriter(FILE* fp) : m_fp(fp), m_pState(StateOf(fp))
{
    cFileState* st = static_cast<cFileState*>(m_pState);
    if (!st || !st->bSave)
        m_pState = nullptr;
    else
        m_pOut = st;
}

void cBodyWriter::Write(cSerializable& rec)
{
    // The first records of the class settle its plan; the rest write through it.
    if (!m_pPlan && m_nAsk > 0 && m_pState) {
        --m_nAsk;
        m_pPlan = PlanFor(rec, g_nDataVersion);
    }
    if (m_pPlan && g_bUsePlans.load(std::memory_order_relaxed))
        SavePlannedBody(*static_cast<cFileState*>(m_pState), *static_cast<const cRecordPlan*>(m_pPlan), BaseOf(rec));
    else
        rec.SaveBody(m_fp);
}

void cBodyWriter::IntChecked(int32_t v)
{
    if (m_pState)
        Append(*static_cast<cFileState*>(m_pState), &v, 4);
    else
        RecWriteInt(m_fp, v);
}

long long cBodyWriter::ReserveInt()
{
    if (!m_pState) {
        const long long at = std::ftell(m_fp);
        RecWriteInt(m_fp, 0);
        return at;
    }
    cFileState& st = *static_cast<cFileState*>(m_pState);
    const long long at = st.nPos;
    Int(0);
    return at;
}

void cBodyWriter::PatchInt(long long at, int32_t v)
{
    if (!m_pState) {
        const long long end = std::ftell(m_fp);
        if (at < 0 || end < 0 || std::fseek(m_fp, at, SEEK_SET) != 0)
            return;
        std::fwrite(&v, 1, 4, m_fp);
        std::fseek(m_fp, end, SEEK_SET);
        return;
    }
    cFileState& st = *static_cast<cFileState*>(m_pState);
    if (st.bWriteFailed)
        return;
    // Still in the buffer: patched there. Bytes already handed to stdio
    // are rewritten in the file, whose end the next write goes on from.
    const long long bufferStart = st.nPos - static_cast<long long>(st.nFill);
    if (at >= bufferStart && at + 4 <= st.nPos) {
        std::memcpy(st.pBuf.get() + (at - bufferStart), &v, 4);
        return;
    }
    if (!FlushBuffer(st))
        return;
    const long long end = std::ftell(st.fp);
    const long long offset = at + (end - st.nPos);
    if (end < 0 || offset < 0 || std::fseek(st.fp, offset, SEEK_SET) != 0 || std::fwrite(&v, 1, 4, st.fp) != 4 ||
        std::fseek(st.fp, end, SEEK_SET) != 0)
        st.bWriteFailed = true;
}

// --- Tail parts -------------------------------------------------------------

bool tail_detail::LoadBytes(void* p, FILE* fp, size_t n) { return RecRead(fp, p, n); }

void tail_detail::LoadStrings(void* p, FILE* fp)
{
    auto& v = *static_cast<cVector<std::string>*>(p);
    int32_t n = 0;
    v.clear();
    RecReadCount(fp, n, 4);
    v.resize(static_cast<size_t>(n));
    for (auto& s : v)
        if (!RecReadString(fp, s))
            break;
}

void tail_detail::SaveStrings(const void* p, FILE* fp)
{
    const auto& v = *static_cast<const cVector<std::string>*>(p);
    RecWriteInt(fp, static_cast<int32_t>(v.size()));
    for (const auto& s : v)
        RecWriteString(fp, s);
}
void tail_detail::SaveBytes(const void* p, FILE* fp, size_t n) { RecWrite(fp, p, n); }

bool tail_detail::LoadCount(FILE* fp, int32_t& n, size_t elementBytes) { return RecReadCount(fp, n, elementBytes); }
void tail_detail::SaveCount(FILE* fp, size_t n) { RecWriteInt(fp, static_cast<int32_t>(n)); }

void tail_detail::LoadRecord(cSerializable& r, FILE* fp) { r.Load(fp); }
void tail_detail::SaveRecord(cSerializable& r, FILE* fp) { r.Save(fp); }

void cSerializable::SaveStrings(FILE* fp)
{
    SaveStringsOf(fp, cDecl(*this, g_nDataVersion));
}

int cSerializable::LoadFile(const std::string& path)
{
    cRecordFile file(path, cRecordFile::eMode::Load);
    if (!file)
        return 0;
    Load(file.get());
    file.Close();
    return 1;
}

int cSerializable::SaveFile(const std::string& path)
{
    cRecordFile file(path, cRecordFile::eMode::Save);
    if (!file)
        return 0;
    Save(file.get());
    return file.Close() ? 1 : 0;
}

int cSerializable::LoadNewest(const std::string& path, const char* ext)
{
    std::string found;
    if (!GetNewestFileName(found, path, ext))
        return 0;
    return LoadFile(found);
}

// --- Files ----------------------------------------------------------------

// A file from a newer data version is read as far as this version knows
// it; saving it again drops whatever the newer version added.
static void NoteNewerVersion(FILE* fp, int32_t version)
{
    if (version <= kDataVersion)
        return;
    cFileState* st = StateOf(fp);
    ReportLog("%s は新しいバージョン %d のデータです (このバージョンは %d)", st ? U8(st->strPath).c_str() : "?",
              version, kDataVersion);
}

static void LogOpenFailure(const std::string& path, const char* what, const std::string& reason)
{
    ReportLog("%s を%sために開けません (%s)", U8(path).c_str(), what, reason.c_str());
}

FILE* OpenLoadFile(const std::string& pathIn)
{
    std::string path = pathIn.empty() ? std::string("err") : pathIn;
    auto host = ToHostPath(path);
    if (!host) {
        LogOpenFailure(path, "読む", "プロジェクトの外を指すパス");
        return nullptr;
    }
    FILE* fp = std::fopen(host->c_str(), "rb");
    if (!fp) {
        // A missing file is an ordinary answer: the caller falls back.
        if (errno != ENOENT)
            LogOpenFailure(path, "読む", std::strerror(errno));
        return nullptr;
    }
    if (HostFileIsFolder(fp)) {
        std::fclose(fp);
        LogOpenFailure(path, "読む", "フォルダです");
        return nullptr;
    }
    g_FileLock.lock();
    auto st = std::make_unique<cFileState>();
    st->fp = fp;
    st->strPath = path;
    st->strHost = *host;
    long long size = 0;
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        size = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
    }
    // The whole file at once; a file that ends sooner than it said ends
    // where the reading stopped. A large one is mapped: its bytes come from
    // the file cache as they are, where a read would first clear fresh pages
    // of that size and then copy every byte into them.
    if (size >= kMapFileFrom)
        st->Mapped = cHostFileMap(fp, static_cast<size_t>(size));
    if (st->Mapped.Bytes()) {
        st->lpData = st->Mapped.Bytes();
        st->nSize = static_cast<long long>(st->Mapped.Size());
    } else if (size > 0) {
        st->Owned = TakeReadBuffer(static_cast<size_t>(size));
        st->nSize = static_cast<long long>(std::fread(st->Owned.pData.get(), 1, static_cast<size_t>(size), fp));
        st->lpData = st->Owned.pData.get();
    }
    g_Files.push_back(std::move(st));
    g_bLastDamaged = false;
    int32_t version = 0;
    if (!RecRead(fp, &version, 4))
        version = 0;
    g_nLoadVersion = version;
    NoteNewerVersion(fp, version);
    return fp;
}

FILE* OpenLoadMemory(const void* data, size_t size, const std::string& name)
{
    static const char kEmpty = 0;
    FILE* fp = ::fmemopen(size ? const_cast<void*>(data) : const_cast<char*>(&kEmpty), size ? size : 1, "rb");
    if (!fp)
        return nullptr;
    g_FileLock.lock();
    auto st = std::make_unique<cFileState>();
    st->fp = fp;
    st->strPath = name;
    st->nSize = static_cast<long long>(size);
    st->lpData = static_cast<const char*>(data);
    g_Files.push_back(std::move(st));
    g_bLastDamaged = false;
    int32_t version = 0;
    if (!RecRead(fp, &version, 4))
        version = 0;
    g_nLoadVersion = version;
    NoteNewerVersion(fp, version);
    return fp;
}

FILE* OpenSaveFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto host = ToHostPath(path);
    if (!host) {
        LogOpenFailure(path, "書く", "プロジェクトの外を指すパス");
        return nullptr;
    }
    // A read-only file stays as it is, as a write into it would fail.
    switch (HostWriteTarget(*host)) {
    case eHostTarget::Folder: LogOpenFailure(path, "書く", "フォルダです"); return nullptr;
    case eHostTarget::ReadOnly: LogOpenFailure(path, "書く", "読み取り専用のファイル"); return nullptr;
    default: break;
    }
    std::string temp = TempNameBeside(*host);
    FILE* fp = std::fopen(temp.c_str(), "wb");
    if (!fp) {
        LogOpenFailure(path, "書く", std::strerror(errno));
        return nullptr;
    }
    g_FileLock.lock();
    auto st = std::make_unique<cFileState>();
    st->fp = fp;
    st->bSave = true;
    st->pBuf.reset(new char[kFileBufferSize]);
    st->lpBuf = st->pBuf.get();
    st->nRoom = kFileBufferSize;
    st->lpPos = &st->nPos;
    st->strPath = path;
    st->strHost = *host;
    st->strTemp = temp;
    g_Files.push_back(std::move(st));
    RecWriteInt(fp, g_nDataVersion);
    return fp;
}

bool CloseFile(FILE* fp)
{
    if (!fp)
        return false;
    cFileState* st = StateOf(fp);
    if (!st) {
        std::fclose(fp);
        return true;
    }
    bool ok = true;
    if (st->bSave) {
        FinishSave(*st);
        if (std::fclose(fp) != 0)
            st->bWriteFailed = true;
        if (!st->bWriteFailed && HostRename(st->strTemp, st->strHost) != 0)
            st->bWriteFailed = true;
        if (st->bWriteFailed) {
            std::remove(st->strTemp.c_str());
            ReportLog("%s の書き込みに失敗！", U8(st->strPath).c_str());
            ok = false;
        }
    } else {
        std::fclose(fp);
        g_bLastDamaged = st->bDamaged;
        GiveBackReadBuffer(std::move(st->Owned));
    }
    if (t_pLast == st) {
        t_fpLast = nullptr;
        t_pLast = nullptr;
    }
    g_Files.erase(std::find_if(g_Files.begin(), g_Files.end(), [st](const auto& s) { return s.get() == st; }));
    g_FileLock.unlock();
    return ok;
}

bool FinishSaveFile(FILE* fp)
{
    cFileState* st = fp ? StateOf(fp) : nullptr;
    if (!st || !st->bSave)
        return false;
    FinishSave(*st);
    return !st->bWriteFailed;
}

cRecordFile::cRecordFile(const std::string& path, eMode mode)
    : m_fp(mode == eMode::Save ? OpenSaveFile(path) : OpenLoadFile(path)), m_bSave(mode == eMode::Save)
{
}

cRecordFile::cRecordFile(const void* data, size_t size, const std::string& name)
    : m_fp(OpenLoadMemory(data, size, name))
{
}

cRecordFile& cRecordFile::operator=(cRecordFile&& o) noexcept
{
    if (this != &o) {
        Abandon();
        m_fp = std::exchange(o.m_fp, nullptr);
        m_bSave = o.m_bSave;
    }
    return *this;
}

bool cRecordFile::Finish()
{
    return m_bSave && FinishSaveFile(m_fp);
}

bool cRecordFile::Close()
{
    FILE* fp = std::exchange(m_fp, nullptr);
    return fp && CloseFile(fp);
}

void cRecordFile::Abandon()
{
    FILE* fp = std::exchange(m_fp, nullptr);
    if (!fp)
        return;
    if (m_bSave)
        AbortSaveFile(fp);
    else
        CloseFile(fp);
}

void AbortSaveFile(FILE* fp)
{
    if (cFileState* st = StateOf(fp))
        st->bWriteFailed = true;
    CloseFile(fp);
}

bool LastLoadDamaged()
{
    return g_bLastDamaged;
}

bool LastLoadNewer()
{
    return g_nLoadVersion > kDataVersion;
}

namespace {

// why: what the file is, as "%s は<why>ため" reads; failed: what could not
// be kept, as "%s の<failed>ファイル" reads.
void CopyAsDamaged(const std::string& path, const char* why, const char* failed)
{
    auto host = ResolveStoredPath(path);
    if (!host)
        return;
    std::error_code ec;
    std::filesystem::copy_file(*host, *host + ".damaged", std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        ReportLog("%s の%sファイルを退避できませんでした (%s)", U8(path).c_str(), failed, ec.message().c_str());
    else
        ReportLog("%s は%sため %s.damaged に退避しました", U8(path).c_str(), why, U8(path).c_str());
}

} // namespace

void KeepDamagedCopy(const std::string& path)
{
    CopyAsDamaged(path, "破損している", "破損した");
}

bool LastLoadLosesOnSave()
{
    return g_bLastDamaged || g_nLoadVersion > kDataVersion || g_nLoadVersion <= 0;
}

void KeepCopyOfLastLoad(const std::string& path)
{
    if (g_bLastDamaged)
        CopyAsDamaged(path, "破損している", "破損した");
    else if (g_nLoadVersion > kDataVersion)
        CopyAsDamaged(path, "新しいバージョンのデータの", "新しいバージョンの");
    else if (g_nLoadVersion <= 0)
        CopyAsDamaged(path, "バージョンが壊れている", "バージョンが壊れた");
}

void RecMarkDamaged(FILE* fp, const char* reason)
{
    cFileState* st = StateOf(fp);
    if (!st || st->bDamaged)
        return;
    st->bDamaged = true;
    g_bLastDamaged = true;
    ReportLog("%s は破損しています (オフセット %lld : %s)", U8(st->strPath).c_str(), st->nPos,
              reason ? reason : "");
}

bool RecIsDamaged(FILE* fp)
{
    cFileState* st = StateOf(fp);
    return st && st->bDamaged;
}

long long RecBytesLeft(FILE* fp)
{
    cFileState* st = StateOf(fp);
    if (!st || st->bDamaged)
        return 0;
    return st->nSize - st->nPos;
}

long long RecOffset(FILE* fp)
{
    cFileState* st = StateOf(fp);
    return st ? st->nPos : 0;
}

bool RecRead(FILE* fp, void* p, size_t n)
{
    cFileState* st = StateOf(fp);
    if (!st)
        return std::fread(p, 1, n, fp) == n;
    return Take(*st, fp, p, n);
}

bool RecReadInt(FILE* fp, int32_t& v)
{
    return RecRead(fp, &v, 4);
}

bool RecReadCount(FILE* fp, int32_t& n, size_t minBytes)
{
    cFileState* st = StateOf(fp);
    // The count of a file read from memory, when it is one.
    if (st && !st->bDamaged && Left(*st) >= 4) {
        const int32_t v = Int32At(st->lpData + st->nPos);
        st->nPos += 4;
        if (v >= 0 && (minBytes == 0 || CountFits(v, Left(*st), minBytes))) {
            n = v;
            return true;
        }
        n = 0;
        RecMarkDamaged(fp, v < 0 ? "negative count" : "count larger than the file");
        return false;
    }
    int32_t v = 0;
    n = 0;
    if (!(st ? Take(*st, fp, &v, 4) : RecReadInt(fp, v)))
        return false;
    if (v < 0) {
        RecMarkDamaged(fp, "negative count");
        return false;
    }
    if (minBytes > 0 && !CountFits(v, st ? Left(*st) : RecBytesLeft(fp), minBytes)) {
        RecMarkDamaged(fp, "count larger than the file");
        return false;
    }
    n = v;
    return true;
}

bool RecReadString(FILE* fp, std::string& s)
{
    cFileState* st = StateOf(fp);
    int32_t len = 0;
    if (!(st ? Take(*st, fp, &len, 4) : RecReadInt(fp, len)))
        return false;
    if (len <= 0) {
        RecMarkDamaged(fp, "string length 0 or less");
        return false;
    }
    if (len == 1) {
        s.clear();
        return true;
    }
    if (static_cast<long long>(len) > (st ? Left(*st) : RecBytesLeft(fp))) {
        RecMarkDamaged(fp, "string longer than the file");
        return false;
    }
    if (st) {
        // Cut at the first zero byte, straight from the file's bytes.
        const char* text = st->lpData + st->nPos;
        s.assign(text, ::strnlen(text, static_cast<size_t>(len)));
        st->nPos += len;
    } else {
        std::string buf(static_cast<size_t>(len), '\0');
        if (!RecRead(fp, buf.data(), buf.size()))
            return false;
        buf.resize(std::strlen(buf.c_str()));
        s = std::move(buf);
    }
    if (g_bRemoveCR)
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return true;
}

bool RecWrite(FILE* fp, const void* p, size_t n)
{
    if (n == 0)
        return true;
    cFileState* st = StateOf(fp);
    if (!st)
        return std::fwrite(p, 1, n, fp) == n;
    return Append(*st, p, n);
}

bool RecWriteInt(FILE* fp, int32_t v)
{
    cFileState* st = StateOf(fp);
    if (!st)
        return std::fwrite(&v, 1, 4, fp) == 4;
    return Append(*st, &v, 4);
}

bool RecWriteString(FILE* fp, const std::string& s)
{
    const size_t len = s.empty() ? 0 : std::strlen(s.c_str());
    const int32_t stored = static_cast<int32_t>(len + 1);
    if (!RecWriteInt(fp, stored))
        return false;
    return stored == 1 || RecWrite(fp, s.c_str(), len + 1);
}

bool RecWriteString(FILE* fp, std::string& s)
{
    size_t len = std::strlen(s.c_str());
    if (len != s.size())
        s.resize(len);
    return RecWriteString(fp, static_cast<const std::string&>(s));
}

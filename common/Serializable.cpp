#include "common/Serializable.h"

#include "common/Log.h"
#include "common/Path.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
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

// One report-log line per file read for the members of its records that
// this version does not declare and skips.
static void NoteSkipped(FILE* fp, const char* what, size_t stored, size_t declared);

// --- Member lists ---------------------------------------------------------

namespace {

// Lists are taken from a per-thread pool, so an operation allocates nothing
// once the pool has warmed up; nested operations take further lists.
struct cListPool {
    std::vector<std::unique_ptr<cMemberList>> lists;
    size_t used = 0;
};
thread_local cListPool t_Pool;

} // namespace

cMemberScope::cMemberScope(const cSerializable& rec, int version)
    : m_Rec(const_cast<cSerializable&>(rec)), m_pPrev(rec.m_pList)
{
    if (t_Pool.used == t_Pool.lists.size())
        t_Pool.lists.push_back(std::make_unique<cMemberList>());
    m_pList = t_Pool.lists[t_Pool.used++].get();
    m_pList->Clear();
    m_Rec.m_pList = m_pList;
    m_Rec.RegisterMembers(version);
}

cMemberScope::~cMemberScope()
{
    m_Rec.m_pList = m_pPrev;
    --t_Pool.used;
}

void cSerializable::ClearMembers()
{
    if (m_pList)
        m_pList->Clear();
}

void cSerializable::Declare(void* p, int count, int size, int group)
{
    if (m_pList && count > 0)
        m_pList->m_vMember.push_back(
            MEMBERINFO{this, p, count, static_cast<int8_t>(size), static_cast<int8_t>(group)});
}

void cSerializable::RegisterChar(void* p, int count, int group) { Declare(p, count, 1, group); }
void cSerializable::RegisterShort(void* p, int count, int group) { Declare(p, count, 2, group); }
void cSerializable::RegisterInt(void* p, int count, int group) { Declare(p, count, 4, group); }
void cSerializable::RegisterDouble(void* p, int count, int group) { Declare(p, count, 8, group); }

void cSerializable::RegisterString(std::string* p, int count, int group)
{
    if (!m_pList)
        return;
    for (int i = 0; i < count; ++i)
        m_pList->m_vString.push_back(STRINGINFO{this, p + i, static_cast<int8_t>(group)});
}

// --- Record operations ----------------------------------------------------

void cSerializable::Init()
{
    cMemberScope scope(*this, g_nDataVersion);
    for (const MEMBERINFO& m : scope.List().m_vMember)
        std::memset(m.lpData, 0, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize));
    for (const STRINGINFO& s : scope.List().m_vString)
        s.lpString->clear();
}

void cSerializable::CopyMembers(const cSerializable& other)
{
    if (&other == this)
        return;
    cMemberScope mine(*this, g_nDataVersion);
    cMemberScope theirs(other, g_nDataVersion);
    const auto& a = mine.List();
    const auto& b = theirs.List();
    size_t n = std::min(a.m_vMember.size(), b.m_vMember.size());
    for (size_t i = 0; i < n; ++i) {
        size_t bytes = static_cast<size_t>(a.m_vMember[i].nCount) * static_cast<size_t>(a.m_vMember[i].nSize);
        size_t have = static_cast<size_t>(b.m_vMember[i].nCount) * static_cast<size_t>(b.m_vMember[i].nSize);
        std::memcpy(a.m_vMember[i].lpData, b.m_vMember[i].lpData, std::min(bytes, have));
    }
    size_t ns = std::min(a.m_vString.size(), b.m_vString.size());
    for (size_t i = 0; i < ns; ++i)
        *a.m_vString[i].lpString = *b.m_vString[i].lpString;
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
    cMemberScope mine(*this, g_nDataVersion);
    cMemberScope theirs(other, g_nDataVersion);
    const auto& a = mine.List();
    const auto& b = theirs.List();
    if (a.m_vMember.size() != b.m_vMember.size() || a.m_vString.size() != b.m_vString.size())
        return false;
    for (size_t i = 0; i < a.m_vMember.size(); ++i) {
        const MEMBERINFO& x = a.m_vMember[i];
        const MEMBERINFO& y = b.m_vMember[i];
        if (x.nCount != y.nCount || x.nSize != y.nSize)
            return false;
        bool same = true;
        switch (x.nSize) {
        case 1: same = EqualBlock<int8_t>(x.lpData, y.lpData, x.nCount); break;
        case 2: same = EqualBlock<int16_t>(x.lpData, y.lpData, x.nCount); break;
        case 4: same = EqualBlock<int32_t>(x.lpData, y.lpData, x.nCount); break;
        case 8: same = EqualBlock<double>(x.lpData, y.lpData, x.nCount); break;
        default: same = std::memcmp(x.lpData, y.lpData, static_cast<size_t>(x.nCount)) == 0;
        }
        if (!same)
            return false;
    }
    for (size_t i = 0; i < a.m_vString.size(); ++i)
        if (!EqualText(*a.m_vString[i].lpString, *b.m_vString[i].lpString))
            return false;
    return true;
}

void cSerializable::RemoveCR()
{
    cMemberScope scope(*this, g_nDataVersion);
    for (const STRINGINFO& s : scope.List().m_vString)
        s.lpString->erase(std::remove(s.lpString->begin(), s.lpString->end(), '\r'),
                          s.lpString->end());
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
    cTailCopyGroups(cSerializable& self, const cSerializable& src, const std::vector<int8_t>& flags)
        : cTailPairs(self, src), m_Flags(flags)
    {
    }
    void Visit(const cTailPart& part) override
    {
        if (Holds(part) && part.nGroup >= 0 && static_cast<size_t>(part.nGroup) < m_Flags.size() &&
            m_Flags[part.nGroup])
            part.lpOps->Copy(part.lpData, Counterpart(part));
    }

private:
    const std::vector<int8_t>& m_Flags;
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

bool Flagged(const std::vector<int8_t>& flags, int group)
{
    return group >= 0 && static_cast<size_t>(group) < flags.size() && flags[static_cast<size_t>(group)];
}

} // namespace

cTailReader::cTailReader(FILE* fp) : cTailVisitor(g_nLoadVersion), m_fp(fp) {}

bool cTailReader::Damaged() const
{
    return RecIsDamaged(m_fp);
}

void cTailReader::Visit(const cTailPart& part)
{
    if (m_bStopAtDamage && RecIsDamaged(m_fp))
        return;
    part.lpOps->Load(part, m_fp);
}

cTailWriter::cTailWriter(FILE* fp) : cTailVisitor(g_nDataVersion), m_fp(fp) {}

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

void cSerializable::CopyGroups(const std::vector<int8_t>& flags, const cSerializable& src)
{
    if (&src == this)
        return;
    cMemberScope mine(*this, g_nDataVersion);
    cMemberScope theirs(src, g_nDataVersion);
    const auto& a = mine.List();
    const auto& b = theirs.List();
    for (size_t i = 0; i < a.m_vMember.size() && i < b.m_vMember.size(); ++i)
        if (Flagged(flags, a.m_vMember[i].nGroup))
            std::memcpy(a.m_vMember[i].lpData, b.m_vMember[i].lpData,
                        static_cast<size_t>(a.m_vMember[i].nCount) * static_cast<size_t>(a.m_vMember[i].nSize));
    for (size_t i = 0; i < a.m_vString.size() && i < b.m_vString.size(); ++i)
        if (Flagged(flags, a.m_vString[i].nGroup))
            *a.m_vString[i].lpString = *b.m_vString[i].lpString;
    cTailCopyGroups v(*this, src, flags);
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

void cSerializable::LoadBody(FILE* fp)
{
    cMemberScope scope(*this, g_nLoadVersion);
    auto& list = scope.List();
    int32_t n = 0;
    if (!RecReadCount(fp, n, 0))
        return;
    size_t declared = list.m_vMember.size();
    size_t stored = static_cast<size_t>(n);
    for (size_t i = 0; i < std::min(stored, declared); ++i) {
        const MEMBERINFO& m = list.m_vMember[i];
        if (!RecRead(fp, m.lpData, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize)))
            return;
    }
    if (stored > declared) {
        // More blocks than this version declares, as a newer version writes
        // them: they are skipped, each sized like declaration 0 (the only
        // size the reader can give a block it does not know), and reading
        // goes on with the strings. What cannot be skipped is damage.
        if (declared == 0) {
            RecMarkDamaged(fp, "member blocks without declared members");
            return;
        }
        const MEMBERINFO& m0 = list.m_vMember[0];
        size_t block = static_cast<size_t>(m0.nCount) * static_cast<size_t>(m0.nSize);
        unsigned long long excess = (stored - declared) * static_cast<unsigned long long>(block);
        if (excess > static_cast<unsigned long long>(RecBytesLeft(fp))) {
            RecMarkDamaged(fp, "member blocks past the end");
            return;
        }
        NoteSkipped(fp, "member blocks", stored, declared);
        std::vector<char> scratch(block);
        for (size_t i = declared; i < stored; ++i)
            if (!RecRead(fp, scratch.data(), block))
                return;
    }
    LoadStrings(fp);
}

void cSerializable::LoadStrings(FILE* fp)
{
    // Called by Load, whose declaration is active; on its own it builds one.
    std::unique_ptr<cMemberScope> own;
    if (!m_pList)
        own = std::make_unique<cMemberScope>(*this, g_nLoadVersion);
    cMemberList& list = *m_pList;
    int32_t n = 0;
    if (!RecReadCount(fp, n, 4))
        return;
    const size_t declared = list.m_vString.size();
    if (static_cast<size_t>(n) > declared)
        NoteSkipped(fp, "strings", static_cast<size_t>(n), declared);
    // Strings past those declared (a newer version's) are read and dropped.
    std::string scratch;
    for (int32_t i = 0; i < n; ++i) {
        std::string* target = static_cast<size_t>(i) < declared ? list.m_vString[static_cast<size_t>(i)].lpString : &scratch;
        if (!RecReadString(fp, *target))
            return;
    }
}

void cSerializable::Save(FILE* fp)
{
    SaveBody(fp);
    cTailWriter tail(fp);
    DescribeTail(tail);
}

void cSerializable::SaveBody(FILE* fp)
{
    cMemberScope scope(*this, g_nDataVersion);
    auto& list = scope.List();
    RecWriteInt(fp, static_cast<int32_t>(list.m_vMember.size()));
    for (const MEMBERINFO& m : list.m_vMember)
        RecWrite(fp, m.lpData, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize));
    SaveStrings(fp);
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

void tail_detail::LoadFlags(void* p, FILE* fp, int groups)
{
    auto& flags = *static_cast<cVector<int8_t>*>(p);
    int32_t n = 0;
    if (RecReadCount(fp, n, 1)) {
        flags.assign(static_cast<size_t>(n), 0);
        RecRead(fp, flags.data(), flags.size());
    }
    if (flags.size() < static_cast<size_t>(groups))
        flags.resize(static_cast<size_t>(groups), 0);
}

void tail_detail::SaveFlags(const void* p, FILE* fp)
{
    const auto& flags = *static_cast<const cVector<int8_t>*>(p);
    RecWriteInt(fp, static_cast<int32_t>(flags.size()));
    RecWrite(fp, flags.data(), flags.size());
}

bool tail_detail::LoadCount(FILE* fp, int32_t& n, size_t elementBytes) { return RecReadCount(fp, n, elementBytes); }
void tail_detail::SaveCount(FILE* fp, size_t n) { RecWriteInt(fp, static_cast<int32_t>(n)); }

void tail_detail::LoadRecord(cSerializable& r, FILE* fp) { r.Load(fp); }
void tail_detail::SaveRecord(cSerializable& r, FILE* fp) { r.Save(fp); }

void cSerializable::SaveStrings(FILE* fp)
{
    std::unique_ptr<cMemberScope> own;
    if (!m_pList)
        own = std::make_unique<cMemberScope>(*this, g_nDataVersion);
    cMemberList& list = *m_pList;
    RecWriteInt(fp, static_cast<int32_t>(list.m_vString.size()));
    for (const STRINGINFO& s : list.m_vString)
        RecWriteString(fp, *s.lpString);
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

namespace {

struct cFileState {
    FILE* fp = nullptr;
    bool bSave = false;
    std::string strPath;     // as the caller named it (CP932)
    std::string strHost;     // host path of the target
    std::string strTemp;     // host path being written
    long long nSize = 0;     // bytes in the file (load)
    long long nPos = 0;      // bytes consumed (load) or written (save)
    bool bDamaged = false;
    bool bWriteFailed = false;
    bool bFinished = false; // save: written and on disk, not yet renamed
    bool bSkipNoted = false; // the skipped members were logged (load)
    // Our own buffer: a stage file is millions of small blocks, and a stdio
    // call per block costs more than the copying.
    std::vector<char> vBuf;
    size_t nBufPos = 0; // next byte to read
    size_t nBufLen = 0; // bytes held (load)
};

constexpr size_t kFileBufferSize = 1 << 16;

bool FlushBuffer(cFileState& st)
{
    if (st.vBuf.empty())
        return true;
    bool ok = std::fwrite(st.vBuf.data(), 1, st.vBuf.size(), st.fp) == st.vBuf.size();
    st.vBuf.clear();
    if (!ok)
        st.bWriteFailed = true;
    return ok;
}

std::recursive_mutex g_FileLock;
std::vector<cFileState> g_Files; // guarded by g_FileLock
bool g_bLastDamaged = false;

cFileState* StateOf(FILE* fp)
{
    for (auto& s : g_Files)
        if (s.fp == fp)
            return &s;
    return nullptr;
}

// A save's temporary file written out and on disk, with the permissions of
// the file it is to replace; once only.
void FinishSave(cFileState& st)
{
    if (st.bFinished)
        return;
    st.bFinished = true;
    if (!st.bWriteFailed)
        FlushBuffer(st);
    if (std::fflush(st.fp) != 0 || std::ferror(st.fp))
        st.bWriteFailed = true;
    if (!st.bWriteFailed && !SyncHostFile(st.fp))
        st.bWriteFailed = true;
    if (!st.bWriteFailed)
        CopyHostPermissions(st.strHost, st.fp);
}

} // namespace

static void NoteSkipped(FILE* fp, const char* what, size_t stored, size_t declared)
{
    // A newer version's stage repeats this in every cell record: once a file.
    cFileState* st = StateOf(fp);
    if (!st || st->bSkipNoted)
        return;
    st->bSkipNoted = true;
    ReportLog("%s : %s %zu 個のうち、このバージョンが知る %zu 個の後を読み飛ばしました (オフセット %lld)",
              U8(st->strPath).c_str(), what, stored, declared, st->nPos);
}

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
    cFileState st;
    st.fp = fp;
    st.strPath = path;
    st.strHost = *host;
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        st.nSize = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
    }
    if (st.nSize < 0)
        st.nSize = 0;
    g_Files.push_back(st);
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
    cFileState st;
    st.fp = fp;
    st.strPath = name;
    st.nSize = static_cast<long long>(size);
    g_Files.push_back(st);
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
    cFileState st;
    st.fp = fp;
    st.bSave = true;
    st.vBuf.reserve(kFileBufferSize * 2);
    st.strPath = path;
    st.strHost = *host;
    st.strTemp = temp;
    g_Files.push_back(st);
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
    }
    g_Files.erase(g_Files.begin() + (st - g_Files.data()));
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

void KeepDamagedCopy(const std::string& path)
{
    auto host = ResolveStoredPath(path);
    if (!host)
        return;
    std::error_code ec;
    std::filesystem::copy_file(*host, *host + ".damaged", std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        ReportLog("%s の破損したファイルを退避できませんでした (%s)", U8(path).c_str(), ec.message().c_str());
    else
        ReportLog("%s は破損しているため %s.damaged に退避しました", U8(path).c_str(), U8(path).c_str());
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
    if (st->bDamaged)
        return false;
    if (static_cast<long long>(n) > st->nSize - st->nPos) {
        RecMarkDamaged(fp, "unexpected end of file");
        return false;
    }
    char* out = static_cast<char*>(p);
    size_t left = n;
    while (left > 0) {
        if (st->nBufPos == st->nBufLen) {
            if (st->vBuf.size() < kFileBufferSize)
                st->vBuf.resize(kFileBufferSize);
            st->nBufPos = 0;
            st->nBufLen = std::fread(st->vBuf.data(), 1, st->vBuf.size(), fp);
            if (st->nBufLen == 0) {
                RecMarkDamaged(fp, "read error");
                return false;
            }
        }
        size_t take = std::min(left, st->nBufLen - st->nBufPos);
        std::memcpy(out, st->vBuf.data() + st->nBufPos, take);
        st->nBufPos += take;
        st->nPos += static_cast<long long>(take);
        out += take;
        left -= take;
    }
    return true;
}

bool RecReadInt(FILE* fp, int32_t& v)
{
    return RecRead(fp, &v, 4);
}

bool RecReadCount(FILE* fp, int32_t& n, size_t minBytes)
{
    int32_t v = 0;
    n = 0;
    if (!RecReadInt(fp, v))
        return false;
    if (v < 0) {
        RecMarkDamaged(fp, "negative count");
        return false;
    }
    if (minBytes > 0 && static_cast<long long>(v) > RecBytesLeft(fp) / static_cast<long long>(minBytes)) {
        RecMarkDamaged(fp, "count larger than the file");
        return false;
    }
    n = v;
    return true;
}

bool RecReadString(FILE* fp, std::string& s)
{
    int32_t len = 0;
    if (!RecReadInt(fp, len))
        return false;
    if (len <= 0) {
        RecMarkDamaged(fp, "string length 0 or less");
        return false;
    }
    if (len == 1) {
        s.clear();
        return true;
    }
    if (static_cast<long long>(len) > RecBytesLeft(fp)) {
        RecMarkDamaged(fp, "string longer than the file");
        return false;
    }
    std::string buf(static_cast<size_t>(len), '\0');
    if (!RecRead(fp, buf.data(), buf.size()))
        return false;
    buf.resize(std::strlen(buf.c_str()));
    if (g_bRemoveCR)
        buf.erase(std::remove(buf.begin(), buf.end(), '\r'), buf.end());
    s = std::move(buf);
    return true;
}

bool RecWrite(FILE* fp, const void* p, size_t n)
{
    if (n == 0)
        return true;
    cFileState* st = StateOf(fp);
    if (!st)
        return std::fwrite(p, 1, n, fp) == n;
    if (st->bWriteFailed)
        return false;
    const char* in = static_cast<const char*>(p);
    st->vBuf.insert(st->vBuf.end(), in, in + n);
    st->nPos += static_cast<long long>(n);
    if (st->vBuf.size() >= kFileBufferSize)
        return FlushBuffer(*st);
    return true;
}

bool RecWriteInt(FILE* fp, int32_t v)
{
    return RecWrite(fp, &v, 4);
}

bool RecWriteString(FILE* fp, const std::string& s)
{
    size_t len = std::strlen(s.c_str());
    int32_t stored = static_cast<int32_t>(len + 1);
    if (!RecWriteInt(fp, stored))
        return false;
    if (stored == 1)
        return true;
    return RecWrite(fp, s.c_str(), len + 1);
}

bool RecWriteString(FILE* fp, std::string& s)
{
    size_t len = std::strlen(s.c_str());
    if (len != s.size())
        s.resize(len);
    return RecWriteString(fp, static_cast<const std::string&>(s));
}

// Versioned record files and serialisable records.
//
// A record derives from cSerializable and declares its stored members for a
// data version in RegisterMembers(version): plain blocks of 1, 2, 4 or 8-byte
// elements and strings, in file order. Reading, writing, clearing, copying and
// comparing all walk that declaration. What a class declares for a version
// is kept once per class (its member plan: offsets, sizes, the members that
// lie back to back), never per record, so a record costs no memory for it
// between operations.
//
// File layout: int32 data version, then the record body: int32 N, N plain
// blocks back to back, int32 S, S strings (int32 length + 1, then the text and
// its zero byte; nothing more for an empty string). Derived records append
// their own data. All little-endian.
//
// Reading is bounded: every count and length is checked against the bytes
// left in the file. An impossible value ends the reading of that file as
// damaged (one report-log line with the file and offset); what was read
// stays, the rest keeps its previous values, and LastLoadDamaged() tells the
// caller. Between OpenLoadFile/OpenSaveFile and CloseFile one process-wide
// lock is held, because the version globals describe the file being read.
// Writes go to a temporary file in the same folder that CloseFile renames
// into place, so a failed write leaves the previous file intact.
//
// What a record stores after its body (positions, flags, nested records) it
// describes once in DescribeTail (common/RecordTail.h); Load, Save,
// EqualRecord and CopyGroups walk that description after the body. A
// declared member or tail part may name the inheritance group it belongs
// to, so copying the inherited groups walks the declaration too.
#pragma once

#include "common/FlagVector.h"
#include "common/RecordTail.h"
#include "common/SharedString.h"
#include "common/Vector.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

constexpr int kDataVersion = 441;

extern int32_t g_nLoadVersion;
extern int32_t g_nDataVersion;
extern int g_bRemoveCR;
extern std::string g_strDummy;
extern int32_t g_nDummy;
extern int16_t g_sDummy;

void SetDataVersion(int version, int removeCR);

// Whether record operations use the member plans of their classes (see
// common/Serializable.cpp); off, every operation builds its record's
// declaration. Both ways read and write the same bytes; tests and
// benchmarks compare them.
void UseMemberPlans(bool on);

// No inheritance group.
constexpr int kNoGroup = -1;

struct MEMBERINFO {
    const void* lpOwner;
    void* lpData;
    int32_t nCount;
    int8_t nSize;
    int8_t nGroup; // inheritance group, kNoGroup for none
};

// A string member: a std::string (lpString) or a cSharedString (lpShared).
struct STRINGINFO {
    const void* lpOwner;
    std::string* lpString;
    int8_t nGroup;
    cSharedString* lpShared = nullptr;
    const std::string& Text() const { return lpString ? *lpString : lpShared->str(); }
};

// The declaration of one record for one operation.
struct cMemberList {
    std::vector<MEMBERINFO> m_vMember;
    std::vector<STRINGINFO> m_vString;
    void Clear()
    {
        m_vMember.clear();
        m_vString.clear();
    }
};

class cSerializable {
public:
    cSerializable() = default;
    // The declaration is per operation, so copying a record copies nothing of
    // the base; derived records copy their fields member by member.
    cSerializable(const cSerializable&) noexcept {}
    cSerializable(cSerializable&&) noexcept {}
    cSerializable& operator=(const cSerializable&) noexcept { return *this; }
    cSerializable& operator=(cSerializable&&) noexcept { return *this; }
    virtual ~cSerializable() = default;

    // The size of the record's own object (sizeof(*this) in its class). A
    // class's member plan locates members by their distance from the record
    // only where they lie inside these bytes; 0, the default, allows only
    // members at one fixed address, so a class that does not tell its size
    // builds its declaration per operation.
    virtual size_t SizeOfRecord() const { return 0; }
    virtual void RegisterBase(int) {}
    virtual void RegisterMembers(int) {}
    // The parts stored after the body, in file order (common/RecordTail.h).
    virtual void DescribeTail(cTailVisitor&) {}
    // Reads (writes) the body, then the described tail.
    virtual void Load(FILE* fp);
    virtual void Save(FILE* fp);
    // The halves of Load and Save, for a record that checks its body before
    // it reads the tail, or writes a tail of its own after its body.
    void LoadBody(FILE* fp);
    void LoadTail(FILE* fp);
    void SaveBody(FILE* fp);

    // Zero bytes over every plain member, "" into every string member.
    void Init();
    // Copies the declared members of a record of the same class.
    void CopyMembers(const cSerializable& other);
    // Compares the declared members: 1, 2 and 4-byte elements as integers,
    // 8-byte ones as doubles, strings by their bytes.
    bool EqualMembers(const cSerializable& other) const;
    // Compares the described tails of two records of the same class.
    bool EqualTail(const cSerializable& other) const;
    // The declared members and the tail: what a record's operator== compares
    // unless it has a rule of its own.
    bool EqualRecord(const cSerializable& other) const { return EqualMembers(other) && EqualTail(other); }
    // Copies every part of the described tail of a record of the same class.
    void CopyTail(const cSerializable& other);
    // The declared members and the tail, for a record whose copy cannot be
    // member-wise (parts held through pointers are copied deeply).
    void CopyRecord(const cSerializable& other)
    {
        CopyMembers(other);
        CopyTail(other);
    }
    // Copies from a record of the same class every declared member and tail
    // part whose inheritance group has its flag set in flags.
    // flags: any vector of byte flags (std::vector<int8_t>, cFlagVector).
    template <class F>
    void CopyGroups(const F& flags, const cSerializable& src)
    {
        CopyFlaggedGroups(flags.data(), flags.size(), src);
    }
    void CopyFlaggedGroups(const int8_t* flags, size_t n, const cSerializable& src);
    cSerializable& AssignBase(const cSerializable&) { return *this; }

    // Opens, reads (or writes) and closes a record file. 1 when the file was
    // opened (read) or written and renamed into place; 0 otherwise, the record
    // unchanged on a failed open.
    int LoadFile(const std::string& path);
    int SaveFile(const std::string& path);
    int LoadNewest(const std::string& path, const char* ext);

    void LoadStrings(FILE* fp);
    void SaveStrings(FILE* fp);
    void RemoveCR();

    template <class V>
    static void LoadVector(V& v, FILE* fp);
    template <class V>
    static void SaveVector(const V& v, FILE* fp);

protected:
    // Declarations, in file order; group is the inheritance group the
    // member belongs to (records with inheritance), kNoGroup otherwise.
    void ClearMembers();
    void RegisterChar(void* p, int count, int group = kNoGroup);
    void RegisterShort(void* p, int count, int group = kNoGroup);
    void RegisterInt(void* p, int count, int group = kNoGroup);
    void RegisterDouble(void* p, int count, int group = kNoGroup);
    void RegisterString(std::string* p, int count = 1, int group = kNoGroup);
    void RegisterString(cSharedString* p, int count = 1, int group = kNoGroup);


private:
    friend class cMemberScope;
    // The list a running cMemberScope of this record declares into; null
    // outside one (a record holds nothing of its declaration itself).
    cMemberList* DeclList() const;
    void Declare(void* p, int count, int size, int group);
};

// Builds a record's declaration for one version for the scope's lifetime.
class cMemberScope {
public:
    cMemberScope(const cSerializable& rec, int version);
    ~cMemberScope();
    cMemberScope(const cMemberScope&) = delete;
    cMemberScope& operator=(const cMemberScope&) = delete;
    cMemberList& List() { return *m_pList; }

private:
    cSerializable& m_Rec;
    cMemberList* m_pList;
    const cSerializable* m_pPrevRec;
    cMemberList* m_pPrev;
};

namespace rec_detail {
// Where the reading of a loaded file stands: its bytes, all of them in
// memory, and how many are consumed. Part of the file's state.
struct cReadCursor {
    const char* lpData = nullptr;
    long long nSize = 0;
    long long nPos = 0;
    bool bDamaged = false;
};
} // namespace rec_detail

// The walks that read and write a described tail, for data laid out like a
// tail but not stored after one record's body (a file of entry vectors).
//
// A description walked with the reader's own type (a template that takes
// its visitor as a parameter) reads values, flag vectors and empty lists
// inline, where the walk through cTailVisitor& calls Visit for each part;
// both read the same bytes into the same places.
bool RecReadInt(FILE* fp, int32_t& v);

class cTailReader final : public cTailVisitor {
public:
    explicit cTailReader(FILE* fp);
    void StopAtDamage() override { m_bStopAtDamage = true; }
    bool Damaged() const override;
    bool Reading() const override { return true; }
    void Visit(const cTailPart& part) override;

    using cTailVisitor::Flags;
    using cTailVisitor::Records;
    using cTailVisitor::Value;
    template <class T>
    void Value(const char* name, T& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (rec_detail::cReadCursor* c = Cursor()) {
            if (c->bDamaged)
                return;
            if (c->nSize - c->nPos >= static_cast<long long>(sizeof(T))) {
                std::memcpy(&v, c->lpData + c->nPos, sizeof(T));
                c->nPos += static_cast<long long>(sizeof(T));
            } else {
                MarkCut();
            }
            return;
        }
        cTailVisitor::Value(name, v, group);
    }
    template <size_t N>
    void Flags(const char* name, cFlagVector<N>& v, size_t groups)
    {
        if (rec_detail::cReadCursor* c = Cursor(); c && !c->bDamaged) {
            const char* p = c->lpData + c->nPos;
            if (const char* q = tail_detail::LoadFlagsFrom(v, groups, p, c->lpData + c->nSize)) {
                c->nPos += q - p;
                return;
            }
        }
        cTailVisitor::Flags(name, v, groups);
    }
    template <class T>
    void Records(const char* name, cLazyVector<T>& v, int group = -1)
    {
        if (rec_detail::cReadCursor* c = Cursor(); c && !c->bDamaged) {
            const char* p = c->lpData + c->nPos;
            if (const char* q = tail_detail::LoadEmptyFrom(v, p, c->lpData + c->nSize)) {
                c->nPos += q - p;
                return;
            }
        }
        cTailVisitor::Records(name, v, group);
    }

    // The next int32 of the file, as RecReadInt reads it: false, the file
    // marked damaged where it is cut off, when it does not hold one.
    bool Int(int32_t& v)
    {
        if (rec_detail::cReadCursor* c = Cursor()) {
            if (c->bDamaged)
                return false;
            if (c->nSize - c->nPos < 4) {
                MarkCut();
                return false;
            }
            std::memcpy(&v, c->lpData + c->nPos, 4);
            c->nPos += 4;
            return true;
        }
        return RecReadInt(m_fp, v);
    }
    // The next n bytes of a file held in memory, where it holds them and is
    // not damaged; null otherwise. Nothing is read until Skip.
    const char* Peek(size_t n) const
    {
        const rec_detail::cReadCursor* c = Cursor();
        if (!c || c->bDamaged || c->nSize - c->nPos < static_cast<long long>(n))
            return nullptr;
        return c->lpData + c->nPos;
    }
    // Reads the n bytes Peek gave.
    void Skip(size_t n) { Cursor()->nPos += static_cast<long long>(n); }
    // As Damaged, without a call where the file's cursor is known.
    bool IsDamaged() const
    {
        if (const rec_detail::cReadCursor* c = Cursor())
            return c->bDamaged;
        return Damaged();
    }

private:
    // The file's cursor where the inline reading applies, else null (the
    // file is not one this process opened).
    rec_detail::cReadCursor* Cursor() const { return static_cast<rec_detail::cReadCursor*>(m_pState); }
    // Marks the file damaged where a part is cut off by its end.
    void MarkCut();

    FILE* m_fp;
    void* m_pState; // the file's state
    bool m_bStopAtDamage = false;
};

namespace rec_detail {
// Appends n bytes to a save opened by OpenSaveFile (its file state).
void AppendToSave(void* state, const void* p, size_t n);
// Where a save's bytes go: the first nFill of the nRoom bytes of the buffer
// at lpBuf are taken, and lpPos counts every byte the save wrote. Part of
// the file's state.
struct cSaveCursor {
    char* lpBuf = nullptr;
    size_t nFill = 0;
    size_t nRoom = 0;
    long long* lpPos = nullptr;
};
} // namespace rec_detail

// A description walked with the writer's own type appends values, flag
// vectors and empty lists inline, where the walk through cTailVisitor&
// calls Visit for each part; both write the same bytes.
class cTailWriter : public cTailVisitor {
public:
    explicit cTailWriter(FILE* fp);
    void Visit(const cTailPart& part) override;

    using cTailVisitor::Flags;
    using cTailVisitor::Records;
    using cTailVisitor::Value;
    template <class T>
    void Value(const char* name, T& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_pState)
            Put(&v, sizeof(T));
        else
            cTailVisitor::Value(name, v, group);
    }
    template <size_t N>
    void Flags(const char* name, cFlagVector<N>& v, size_t groups)
    {
        if (!m_pState)
            return cTailVisitor::Flags(name, v, groups);
        const int32_t n = static_cast<int32_t>(v.size());
        Put(&n, 4);
        Put(v.data(), v.size());
    }
    template <class T>
    void Records(const char* name, cLazyVector<T>& v, int group = -1)
    {
        if (!m_pState || !v.empty())
            return cTailVisitor::Records(name, v, group);
        const int32_t none = 0;
        Put(&none, 4);
    }

    // Room for the next n bytes of the save in its buffer, taken at once
    // (the caller writes them all there); null, nothing taken, where the
    // buffer cannot hold them or the file is no save of this process.
    char* Room(size_t n)
    {
        if (!m_pState || n > m_pOut->nRoom - m_pOut->nFill)
            return nullptr;
        char* p = m_pOut->lpBuf + m_pOut->nFill;
        m_pOut->nFill += n;
        *m_pOut->lpPos += static_cast<long long>(n);
        return p;
    }

private:
    // Appends n bytes to the save: into its buffer in place where it has
    // room, else through AppendToSave. Inline, so that a value's copy is a
    // move of its size.
    [[gnu::always_inline]] void Put(const void* p, size_t n)
    {
        rec_detail::cSaveCursor& out = *m_pOut;
        if (n <= out.nRoom - out.nFill) {
            std::memcpy(out.lpBuf + out.nFill, p, n);
            out.nFill += n;
            *out.lpPos += static_cast<long long>(n);
        } else {
            rec_detail::AppendToSave(m_pState, p, n);
        }
    }

    FILE* m_fp;
    void* m_pState; // the file's state
    rec_detail::cSaveCursor* m_pOut = nullptr; // its save cursor, where m_pState is set
};

// Reads the bodies of records of one class, one after another, from one
// file: what each record's LoadBody reads, the class's member plan looked up
// once for all of them instead of once per record.
class cBodyReader {
public:
    explicit cBodyReader(FILE* fp);
    cBodyReader(const cBodyReader&) = delete;
    cBodyReader& operator=(const cBodyReader&) = delete;
    // As rec.LoadBody(fp); every record given is of one class.
    void Read(cSerializable& rec);

private:
    FILE* m_fp;
    void* m_pState; // the file's state
    const void* m_pPlan = nullptr;
    int m_nVersion;
    int m_nAsk = 3; // records still to ask for the class's plan
};

// Writes the bodies of records of one class, one after another, into one
// file: the same bytes as each record's SaveBody, the class's member plan
// looked up once for all of them instead of once per record.
class cBodyWriter {
public:
    explicit cBodyWriter(FILE* fp);
    cBodyWriter(const cBodyWriter&) = delete;
    cBodyWriter& operator=(const cBodyWriter&) = delete;
    // As rec.SaveBody(fp); every record given is of one class.
    void Write(cSerializable& rec);
    // As RecWriteInt: into the save's buffer in place where it has room.
    void Int(int32_t v)
    {
        if (m_pOut && m_pOut->nRoom - m_pOut->nFill >= 4) {
            std::memcpy(m_pOut->lpBuf + m_pOut->nFill, &v, 4);
            m_pOut->nFill += 4;
            *m_pOut->lpPos += 4;
        } else {
            IntChecked(v);
        }
    }
    // Writes 4 bytes held for a count known only later, and gives their
    // place for PatchInt, which writes the value there (a failed write
    // marks the save failed, as a failed RecWriteInt does).
    long long ReserveInt();
    void PatchInt(long long at, int32_t v);

private:
    void IntChecked(int32_t v);

    FILE* m_fp;
    void* m_pState; // the file's state
    rec_detail::cSaveCursor* m_pOut = nullptr; // its save cursor, where m_pState is set
    const void* m_pPlan = nullptr;
    int m_nAsk = 3; // records still to ask for the class's plan
};

// --- Record file functions ------------------------------------------------

// An empty path opens "err". Paths are the system's CP932 paths (stored paths
// relative to the project folder, or host paths starting with '/'). A file
// that cannot be opened writes one report-log line with the file and the
// reason (a file that does not exist is not logged when reading: callers
// fall back to other copies). A save writes to a temporary file of its own
// in the target's folder; a target without write permission is refused.
FILE* OpenLoadFile(const std::string& path);
FILE* OpenSaveFile(const std::string& path);
// Reads a record file from memory (fuzzing, embedded data); `name` is what
// the log calls it. Close with CloseFile.
FILE* OpenLoadMemory(const void* data, size_t size, const std::string& name);
// Ends the file; for a save, flushes the temporary file to disk, gives it
// the replaced file's permissions and renames it into place. False when any
// write or the rename failed (the old file is then left as it was).
bool CloseFile(FILE* fp);
// Ends the writing of a save without replacing the target yet: the
// temporary file is flushed, put on disk and given the target's permissions.
// CloseFile then only renames it into place. False when a write failed.
bool FinishSaveFile(FILE* fp);
// Ends a save without replacing the target (the temporary file is removed).
void AbortSaveFile(FILE* fp);

// One record file from its open to its close: the file is closed (a save
// abandoned, its temporary file removed) on every way out of the scope, so a
// throw inside a record operation never keeps the file open or the file
// lock held. Every record-file operation goes through one.
class cRecordFile {
public:
    enum class eMode { Load, Save };
    cRecordFile() = default;
    cRecordFile(const std::string& path, eMode mode);
    // A record file held in memory (see OpenLoadMemory).
    cRecordFile(const void* data, size_t size, const std::string& name);
    ~cRecordFile() { Abandon(); }
    cRecordFile(cRecordFile&& o) noexcept : m_fp(o.m_fp), m_bSave(o.m_bSave) { o.m_fp = nullptr; }
    cRecordFile& operator=(cRecordFile&& o) noexcept;
    cRecordFile(const cRecordFile&) = delete;
    cRecordFile& operator=(const cRecordFile&) = delete;

    explicit operator bool() const { return m_fp != nullptr; }
    FILE* get() const { return m_fp; }
    // A save written out and on disk but not yet in place (FinishSaveFile):
    // what must happen between the two, such as a backup of the file being
    // replaced, happens before Close. False when a write failed.
    bool Finish();
    // Ends the file now: a save is renamed into place. False when the file
    // was not open or any write or the rename failed.
    bool Close();
    // Ends the file now; a save is dropped and the target left as it was.
    void Abandon();

private:
    FILE* m_fp = nullptr;
    bool m_bSave = false;
};

// Whether the last file read (since its OpenLoadFile) was found damaged.
bool LastLoadDamaged();
// Whether the last file opened for reading came from a newer data version
// than kDataVersion (its open wrote a report-log line naming the file and
// its version). Saving over such a file drops what the newer version added.
bool LastLoadNewer();
// Copies the bytes of a file found damaged to NAME.damaged beside it (the
// stored path's folder), before anything may write over it; one report-log
// line either way.
void KeepDamagedCopy(const std::string& path);
// Whether the file last read holds what saving over it would lose: it was
// found damaged, or its version field names a newer data version or no
// version at all (0 or less).
bool LastLoadLosesOnSave();
// After a file was read: when LastLoadLosesOnSave, its bytes are kept as
// NAME.damaged (as KeepDamagedCopy, the log line naming why).
void KeepCopyOfLastLoad(const std::string& path);
// Marks the file being read as damaged, logging the file, offset and reason.
// Later reads of that file read nothing.
void RecMarkDamaged(FILE* fp, const char* reason);
bool RecIsDamaged(FILE* fp);
// Bytes left to read (0 after damage).
long long RecBytesLeft(FILE* fp);
long long RecOffset(FILE* fp);

// Bounded reads: false (and the file marked damaged) when fewer bytes are left.
bool RecRead(FILE* fp, void* p, size_t n);
bool RecReadInt(FILE* fp, int32_t& v);
// A count of elements that take at least minBytes each: false and damaged
// when negative or larger than the bytes left allow; n is then 0.
bool RecReadCount(FILE* fp, int32_t& n, size_t minBytes);
// A string in the record format; false and damaged on a length of 0 or less
// or past the end. Cut at its first zero byte; CRs dropped when g_bRemoveCR.
bool RecReadString(FILE* fp, std::string& s);

bool RecWrite(FILE* fp, const void* p, size_t n);
bool RecWriteInt(FILE* fp, int32_t v);
// Writes the text up to its first zero byte, and cuts `s` there too.
bool RecWriteString(FILE* fp, std::string& s);
bool RecWriteString(FILE* fp, const std::string& s);

// Newest versioned copy of a file: base = path with its extension replaced by
// ext, then base + "_" + three digits, the highest number that exists (file
// names matched case-insensitively, one folder listing). out gets the folder
// part of path and the real file name; unchanged when nothing is found.
int GetNewestFileName(std::string& out, const std::string& path, const char* ext);
inline int GetNewestFileNameStr(std::string& out, const std::string& path, const char* ext)
{
    return GetNewestFileName(out, path, ext);
}

template <class V>
int LoadTableFile(V& v, const std::string& path);
template <class V>
int SaveTableFile(V& v, const std::string& path);

// --- Templates ------------------------------------------------------------

namespace rec_detail {
// Every record body holds at least its two counts.
constexpr size_t kMinRecordBytes = 8;

// Whether records of class T read themselves as the base reads them (the
// body, then the described tail): T declares no Load of its own, nor does
// any class between it and the base.
template <class T>
constexpr bool ReadsAsBase()
{
    if constexpr (requires { &T::Load; })
        return std::is_same_v<decltype(&T::Load), void (cSerializable::*)(FILE*)>;
    else
        return false;
}
// Whether records of class T describe a tail (or may: a class that does not
// name the base's DescribeTail counts as one that does).
template <class T>
constexpr bool DescribesTail()
{
    if constexpr (requires { &T::DescribeTail; })
        return !std::is_same_v<decltype(&T::DescribeTail), void (cSerializable::*)(cTailVisitor&)>;
    else
        return true;
}

// Reads the records of one vector, all of one class, one after another
// from one file. A class that reads as the base does (ReadsAsBase) is read
// through its member plan once the plan is confirmed: the plan is looked up
// once for the vector, not per record, and each record's body goes from the
// file's bytes straight into the record (a run of members by one copy, each
// string assigned from the bytes). A record whose bytes are anything but
// what the plan expects, whole (another member count, a string count other
// than the declared one, a length out of range, the end of the file), is
// read by its own Load from its first byte, as without the reader, so
// damage, skipped members and their log lines are those of that Load. Other
// classes, and every record while its class has no plan, are read by Load.
class cRecordReader {
public:
    cRecordReader(FILE* fp, bool readsAsBase, bool describesTail);
    cRecordReader(const cRecordReader&) = delete;
    cRecordReader& operator=(const cRecordReader&) = delete;
    // Reads `count` records of the vector's class, the first at `first`,
    // each `stride` bytes after the one before (the records of an array, by
    // their base); false as soon as the file is found damaged, the records
    // after that one not read.
    bool Read(cSerializable* first, size_t stride, size_t count);

private:
    // Reads records from `at` on through the plan for as long as each one's
    // body is what the plan expects: how many were read (the next one is
    // then left whole to its Load). `damaged` when a tail found damage, the
    // last record counted being the one it was found in.
    size_t ReadPlanned(char* at, size_t stride, size_t count, bool& damaged);

    FILE* m_fp;
    void* m_pState;             // the file's state
    const void* m_pPlan = nullptr;
    int m_nVersion;
    int m_nAsk;                 // records still to ask for the class's plan
    bool m_bTail;
};

// Reads the n records of a stored vector into v, whose first `have`
// records (at most n) are there already and are read in place; the others
// are made in place a few at a time, each batch read right after it is
// made. When damage ends the reading, every record not read is a default
// one (or, among the first `have`, keeps its value), and v holds n.
template <class V>
void ReadRecordsInto(V& v, FILE* fp, size_t have, size_t n)
{
    using T = typename V::value_type;
    cRecordReader reader(fp, ReadsAsBase<T>(), DescribesTail<T>());
    constexpr size_t kBatch = sizeof(T) >= 4096 ? 1 : 4096 / sizeof(T);
    bool ok = have == 0 || reader.Read(v.data(), sizeof(T), have);
    for (size_t i = have; ok && i < n;) {
        const size_t k = std::min(kBatch, n - i);
        for (size_t j = 0; j < k; ++j)
            v.emplace_back();
        ok = reader.Read(v.data() + i, sizeof(T), k);
        i += k;
    }
    // Damage keeps the stored count: the elements not read are defaults, so
    // the positions other records refer to stay where they were.
    if (v.size() < n)
        v.resize(n);
}

// How many elements to reserve for a stored count: all of them, unless that
// would take more than 64 MB before a single element has been read (a
// damaged count must not allocate what the file cannot back).
template <class T>
size_t ReserveFor(int32_t n)
{
    size_t cap = (size_t(64) << 20) / sizeof(T);
    return std::min(static_cast<size_t>(n), cap);
}
} // namespace rec_detail

template <class V>
void cSerializable::LoadVector(V& v, FILE* fp)
{
    using T = typename V::value_type;
    int32_t n = 0;
    RecReadCount(fp, n, rec_detail::kMinRecordBytes);
    v.clear();
    if (n <= 0)
        return;
    // Each element is made in its place and read there.
    v.reserve(rec_detail::ReserveFor<T>(n));
    rec_detail::ReadRecordsInto(v, fp, 0, static_cast<size_t>(n));
}

template <class V>
void cSerializable::SaveVector(const V& v, FILE* fp)
{
    RecWriteInt(fp, static_cast<int32_t>(v.size()));
    for (auto& e : v)
        const_cast<typename V::value_type&>(e).Save(fp);
}

namespace tail_detail {
template <class V>
struct cRecordsOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { cSerializable::LoadVector(*static_cast<V*>(t.lpData), fp); },
        [](const cTailPart& t, FILE* fp) { cSerializable::SaveVector(*static_cast<const V*>(t.lpData), fp); },
        EqualAs<V>,
        CopyAs<V>,
        CountOf<V>,
        ElementOf<V>,
        0,
        LoadEmptyFrom<V>,
    };
};

// How many vectors of type V are being read inside one another, for the
// scope's lifetime one more.
template <class V>
struct cNestingDepth {
    static inline thread_local int t_nDepth = 0;
    cNestingDepth() { ++t_nDepth; }
    ~cNestingDepth() { --t_nDepth; }
    cNestingDepth(const cNestingDepth&) = delete;
    cNestingDepth& operator=(const cNestingDepth&) = delete;
};

template <class V>
struct cNestedRecordsOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            auto& v = *static_cast<V*>(t.lpData);
            if (cNestingDepth<V>::t_nDepth >= t.nArg) {
                RecMarkDamaged(fp, "records nested too deep");
                v.clear();
                return;
            }
            cNestingDepth<V> depth;
            cSerializable::LoadVector(v, fp);
        },
        cRecordsOps<V>::kOps.Save,
        EqualAs<V>,
        CopyAs<V>,
        CountOf<V>,
        ElementOf<V>,
    };
};
// Reads the count of a capped vector: false, the file damaged and n 0 when
// it is negative, larger than the bytes left allow or above the cap.
inline bool LoadCappedCount(FILE* fp, int32_t& n, size_t elementBytes, const cTailPart& t)
{
    if (!RecReadCount(fp, n, elementBytes))
        return false;
    if (n > t.nArg) {
        RecMarkDamaged(fp, (std::string(t.lpName) + ": count above its cap").c_str());
        n = 0;
        return false;
    }
    return true;
}

template <class V>
struct cCappedRecordsOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            int32_t n = 0;
            if (!LoadCappedCount(fp, n, rec_detail::kMinRecordBytes, t))
                return;
            auto& v = *static_cast<V*>(t.lpData);
            v.resize(static_cast<size_t>(n));
            rec_detail::ReadRecordsInto(v, fp, v.size(), v.size());
        },
        cRecordsOps<V>::kOps.Save,
        EqualAs<V>,
        CopyAs<V>,
        CountOf<V>,
        ElementOf<V>,
    };
};

template <class T, class V>
struct cCappedValuesOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            int32_t n = 0;
            if (!LoadCappedCount(fp, n, sizeof(T), t))
                return;
            auto& v = *static_cast<V*>(t.lpData);
            v.assign(static_cast<size_t>(n), T());
            if (n > 0)
                RecRead(fp, v.data(), v.size() * sizeof(T));
        },
        cValuesOps<T, V>::kOps.Save,
        EqualAs<V>,
        CopyAs<V>,
        nullptr,
        nullptr,
    };
};
} // namespace tail_detail

template <class T>
void cVector<T>::LoadRecords(FILE* fp)
{
    int32_t n = 0;
    RecReadCount(fp, n, rec_detail::kMinRecordBytes);
    size_t keep = std::min(static_cast<size_t>(n), this->size());
    this->resize(keep);
    this->reserve(rec_detail::ReserveFor<T>(n));
    rec_detail::ReadRecordsInto(static_cast<std::vector<T>&>(*this), fp, keep, static_cast<size_t>(n));
}

template <class T>
void cVector<T>::SaveRecords(FILE* fp)
{
    RecWriteInt(fp, static_cast<int32_t>(this->size()));
    for (auto& e : *this)
        e.Save(fp);
}

template <class V>
int LoadTableFile(V& v, const std::string& path)
{
    cRecordFile file(path, cRecordFile::eMode::Load);
    if (!file)
        return 0;
    v.LoadRecords(file.get());
    if (g_bRemoveCR)
        for (auto& e : v)
            e.RemoveCR();
    file.Close();
    return 1;
}

template <class V>
int SaveTableFile(V& v, const std::string& path)
{
    cRecordFile file(path, cRecordFile::eMode::Save);
    if (!file)
        return 0;
    v.SaveRecords(file.get());
    return file.Close() ? 1 : 0;
}

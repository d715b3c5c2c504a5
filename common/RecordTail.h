// A record's tail: what a record file holds for a record after its body
// (the declared plain members and strings): positions, flag vectors, nested
// records and vectors of records.
//
// A record describes its tail once, in DescribeTail(cTailVisitor&), one line
// per part in file order, each later part behind the version that added it
// (visitor.Version() is the version of the file being read or written, or
// the current version for a comparison or copy):
//
//     void DescribeTail(cTailVisitor& t) override
//     {
//         t.Value("m_nX", m_nX);
//         t.Flags("m_bbInherit", m_bbInherit, kInheritGroups);
//         t.Records("m_Cond", m_Cond, 1);    // inheritance group 1
//         if (t.Version() >= 300)
//             t.Records("m_Flow", m_Flow);
//     }
//
// The record base walks that description to read, write, compare and copy
// the tail (cSerializable::Load, Save, EqualRecord, CopyGroups), so a part
// added to it takes part in all of them. Describing never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/LazyVector.h"
#include "common/Vector.h"

class cSerializable;

// What the base can do with one kind of part. Load and Save get the whole
// part (its argument: for flag vectors the length a short vector is filled
// up to, for fixed arrays their length, for capped vectors their cap; its
// codec for parts stored in a form of the record's own).
struct cTailPart;
struct cTailPartOps {
    void (*Load)(const cTailPart& part, FILE* fp);
    void (*Save)(const cTailPart& part, FILE* fp);
    // Null for parts that hold nothing a comparison or copy looks at
    // (markers, records read and dropped).
    bool (*Equal)(const void* a, const void* b);
    void (*Copy)(void* dst, const void* src);
    // The records a part holds (a nested record: 1), for printers that name
    // the first difference; null for values and flags.
    size_t (*Count)(const void* part);
    const cSerializable* (*At)(const void* part, size_t index);
    // For a fixed-size value stored as its bytes: their number, so the walks
    // that read and write a tail copy them in place; 0 for other parts.
    size_t nValueBytes = 0;
    // Reads the part from a file held in memory, its bytes from p up to
    // end, where that takes no more than a look at them (a flag vector, an
    // empty list): the byte after the part, or null with nothing changed
    // (Load then reads it, and finds any damage). Null for other parts.
    const char* (*LoadFrom)(const cTailPart& part, const char* p, const char* end) = nullptr;
};

struct cTailPart {
    const char* lpName;
    void* lpData; // the part inside the record; null for a part it does not keep
    const cTailPartOps* lpOps;
    int nGroup; // inheritance group, -1 for none
    int nArg;
    void* lpCodec = nullptr;
};

namespace tail_detail {
bool LoadBytes(void* p, FILE* fp, size_t n);
void SaveBytes(const void* p, FILE* fp, size_t n);
// A counted array of fixed-size values: the count is checked against what
// is left, elements that are not read stay 0.
bool LoadCount(FILE* fp, int32_t& n, size_t elementBytes);
void SaveCount(FILE* fp, size_t n);
void LoadRecord(cSerializable& r, FILE* fp);
void SaveRecord(cSerializable& r, FILE* fp);
// A counted vector of strings: reading stops at the first string that
// cannot be read, the rest stay empty.
void LoadStrings(void* p, FILE* fp);
void SaveStrings(const void* p, FILE* fp);

template <class T>
bool EqualAs(const void* a, const void* b)
{
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}
template <class T>
void CopyAs(void* d, const void* s)
{
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class V>
size_t CountOf(const void* p)
{
    return static_cast<const V*>(p)->size();
}
template <class V>
const cSerializable* ElementOf(const void* p, size_t i)
{
    return &(*static_cast<const V*>(p))[i];
}

struct cStringsOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { LoadStrings(t.lpData, fp); },
        [](const cTailPart& t, FILE* fp) { SaveStrings(t.lpData, fp); },
        EqualAs<cVector<std::string>>,
        CopyAs<cVector<std::string>>,
        nullptr,
        nullptr,
    };
};

template <class T>
struct cValueOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { LoadBytes(t.lpData, fp, sizeof(T)); },
        [](const cTailPart& t, FILE* fp) { SaveBytes(t.lpData, fp, sizeof(T)); },
        EqualAs<T>,
        CopyAs<T>,
        nullptr,
        nullptr,
        sizeof(T),
    };
};

// A flag vector of any kind that holds its flags as bytes (cVector<int8_t>,
// cFlagVector): the count is checked against what is left; a shorter
// vector is filled up with cleared flags to `groups`.
template <class V>
void LoadFlagsOf(V& flags, FILE* fp, int groups)
{
    int32_t n = 0;
    if (LoadCount(fp, n, 1)) {
        flags.assign(static_cast<size_t>(n), 0);
        LoadBytes(flags.data(), fp, flags.size());
    }
    if (flags.size() < static_cast<size_t>(groups))
        flags.resize(static_cast<size_t>(groups), 0);
}

template <class V>
void SaveFlagsOf(const V& flags, FILE* fp)
{
    SaveCount(fp, flags.size());
    SaveBytes(flags.data(), fp, flags.size());
}

// The int32 count at p when the bytes up to end hold it and `count`
// elements of `elementBytes` after it; -1 otherwise.
inline int32_t CountAt(const char* p, const char* end, size_t elementBytes)
{
    int32_t n = -1;
    if (end - p >= 4) {
        std::memcpy(&n, p, 4);
        if (n < 0 || static_cast<unsigned long long>(n) * elementBytes > static_cast<unsigned long long>(end - p - 4))
            n = -1;
    }
    return n;
}

// LoadFlagsOf from a file in memory: the byte after the flags, or null
// with the flags unchanged.
template <class V>
const char* LoadFlagsFrom(V& flags, size_t groups, const char* p, const char* end)
{
    const int32_t n = CountAt(p, end, 1);
    if (n < 0)
        return nullptr;
    flags.assign(static_cast<size_t>(n), 0);
    if (n > 0)
        std::memcpy(flags.data(), p + 4, static_cast<size_t>(n));
    if (flags.size() < groups)
        flags.resize(groups, 0);
    return p + 4 + n;
}
template <class V>
const char* LoadFlagsFrom(const cTailPart& t, const char* p, const char* end)
{
    return LoadFlagsFrom(*static_cast<V*>(t.lpData), static_cast<size_t>(t.nArg), p, end);
}

// An empty counted list from a file in memory: the list emptied and the
// byte after the count, or null with the list unchanged.
template <class L>
const char* LoadEmptyFrom(L& list, const char* p, const char* end)
{
    if (CountAt(p, end, 0) != 0)
        return nullptr;
    list.clear();
    return p + 4;
}
template <class L>
const char* LoadEmptyFrom(const cTailPart& t, const char* p, const char* end)
{
    return LoadEmptyFrom(*static_cast<L*>(t.lpData), p, end);
}

template <class V>
struct cFlagOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { LoadFlagsOf(*static_cast<V*>(t.lpData), fp, t.nArg); },
        [](const cTailPart& t, FILE* fp) { SaveFlagsOf(*static_cast<const V*>(t.lpData), fp); },
        EqualAs<V>,
        CopyAs<V>,
        nullptr,
        nullptr,
        0,
        LoadFlagsFrom<V>,
    };
};

template <class T, class V = cVector<T>>
struct cValuesOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            auto& v = *static_cast<V*>(t.lpData);
            int32_t n = 0;
            LoadCount(fp, n, sizeof(T));
            v.assign(static_cast<size_t>(n), T());
            if (n > 0)
                LoadBytes(v.data(), fp, v.size() * sizeof(T));
        },
        [](const cTailPart& t, FILE* fp) {
            const auto& v = *static_cast<const V*>(t.lpData);
            SaveCount(fp, v.size());
            SaveBytes(v.data(), fp, v.size() * sizeof(T));
        },
        EqualAs<V>,
        CopyAs<V>,
        nullptr,
        nullptr,
    };
};

// Defined in common/Serializable.h, where LoadVector and SaveVector are.
template <class V>
struct cRecordsOps;
template <class V>
struct cNestedRecordsOps;
template <class V>
struct cCappedRecordsOps;
template <class T, class V>
struct cCappedValuesOps;

// A counted vector of records kept in a cLazyVector: read, written,
// compared and copied as the cVector it holds (cRecordsOps). A holder
// without a vector gets one only when the list read is not empty.
template <class T>
struct cLazyRecordsOps {
    using L = cLazyVector<T>;
    using V = cVector<T>;
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            auto& l = *static_cast<L*>(t.lpData);
            V read;
            cTailPart part = t;
            part.lpData = l.HasVector() ? &l.Edit() : &read;
            cRecordsOps<V>::kOps.Load(part, fp);
            if (part.lpData == &read)
                l = std::move(read);
        },
        [](const cTailPart& t, FILE* fp) {
            cTailPart part = t;
            part.lpData = const_cast<V*>(&static_cast<const L*>(t.lpData)->Get());
            cRecordsOps<V>::kOps.Save(part, fp);
        },
        EqualAs<L>,
        CopyAs<L>,
        CountOf<L>,
        ElementOf<L>,
        0,
        LoadEmptyFrom<L>,
    };
};

template <class R>
struct cRecordOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { LoadRecord(*static_cast<R*>(t.lpData), fp); },
        [](const cTailPart& t, FILE* fp) { SaveRecord(*static_cast<R*>(t.lpData), fp); },
        EqualAs<R>,
        CopyAs<R>,
        [](const void*) -> size_t { return 1; },
        [](const void* p, size_t) -> const cSerializable* { return static_cast<const R*>(p); },
    };
};

// A fixed number of records without a count: a vector of another length is
// given that length (default records) before it is read.
template <class V>
struct cFixedRecordsOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            auto& v = *static_cast<V*>(t.lpData);
            if (v.size() != static_cast<size_t>(t.nArg)) {
                v.clear();
                v.resize(static_cast<size_t>(t.nArg));
            }
            for (auto& r : v)
                LoadRecord(r, fp);
        },
        [](const cTailPart& t, FILE* fp) {
            for (auto& r : *static_cast<V*>(t.lpData))
                SaveRecord(r, fp);
        },
        EqualAs<V>,
        CopyAs<V>,
        CountOf<V>,
        ElementOf<V>,
    };
};

// An optional record: int32 1 and the record, or int32 0. A record read
// into a part that holds one is read into that record; copies are deep.
template <class R>
struct cOptionalOps {
    using P = std::shared_ptr<R>;
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            auto& p = *static_cast<P*>(t.lpData);
            int32_t present = 0;
            if (LoadBytes(&present, fp, 4) && present != 0) {
                if (!p)
                    p = std::make_shared<R>();
                LoadRecord(*p, fp);
            } else {
                p.reset();
            }
        },
        [](const cTailPart& t, FILE* fp) {
            auto& p = *static_cast<P*>(t.lpData);
            int32_t present = p ? 1 : 0;
            SaveBytes(&present, fp, 4);
            if (p)
                SaveRecord(*p, fp);
        },
        [](const void* a, const void* b) {
            const P& x = *static_cast<const P*>(a);
            const P& y = *static_cast<const P*>(b);
            return !x == !y && (!x || *x == *y);
        },
        [](void* d, const void* s) {
            const P& src = *static_cast<const P*>(s);
            // Copied first: the source may be the target itself.
            *static_cast<P*>(d) = src ? std::make_shared<R>(*src) : P();
        },
        [](const void* p) -> size_t { return *static_cast<const P*>(p) ? 1 : 0; },
        [](const void* p, size_t) -> const cSerializable* { return static_cast<const P*>(p)->get(); },
    };
};

// Records an older file holds that this version drops: read into scratch,
// and written as default records when saving for such a version.
template <class R>
struct cDroppedOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            R scratch;
            for (int i = 0; i < t.nArg; ++i)
                LoadRecord(scratch, fp);
        },
        [](const cTailPart& t, FILE* fp) {
            R scratch;
            for (int i = 0; i < t.nArg; ++i)
                SaveRecord(scratch, fp);
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
};

// An int32 that marks a place in the file (a finished write): written as
// the value, read into the flag that tells whether it was there.
struct cMarkerOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) {
            int32_t v = 0;
            *static_cast<bool*>(t.lpData) = LoadBytes(&v, fp, 4) && v == t.nArg;
        },
        [](const cTailPart& t, FILE* fp) {
            int32_t v = t.nArg;
            SaveBytes(&v, fp, 4);
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
};

// A part the record stores in a form of its own: the codec reads and
// writes it (codec.Load(part, fp), codec.Save(part, fp)); it compares and
// copies as a value.
template <class T, class C>
struct cCodedOps {
    static constexpr cTailPartOps kOps = {
        [](const cTailPart& t, FILE* fp) { static_cast<C*>(t.lpCodec)->Load(*static_cast<T*>(t.lpData), fp); },
        [](const cTailPart& t, FILE* fp) { static_cast<C*>(t.lpCodec)->Save(*static_cast<T*>(t.lpData), fp); },
        EqualAs<T>,
        CopyAs<T>,
        nullptr,
        nullptr,
    };
};
} // namespace tail_detail

// What a record switches while some of its parts are read (the record
// context a palette's entries see while the palette itself is being read).
class cTailScope {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;

protected:
    ~cTailScope() = default;
};

class cTailVisitor {
public:
    explicit cTailVisitor(int version) : m_nVersion(version) {}
    virtual ~cTailVisitor() = default;
    cTailVisitor(const cTailVisitor&) = delete;
    cTailVisitor& operator=(const cTailVisitor&) = delete;

    // The data version the description is walked for.
    int Version() const { return m_nVersion; }

    // A fixed-size value stored as its bytes (int16, int32...).
    template <class T>
    void Value(const char* name, T& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Visit({name, &v, &tail_detail::cValueOps<T>::kOps, group, 0});
    }
    // A flag vector: int32 count, one byte per flag; a shorter stored vector
    // is filled up with cleared flags to `groups`.
    template <class V>
    void Flags(const char* name, V& v, size_t groups)
    {
        Visit({name, &v, &tail_detail::cFlagOps<V>::kOps, -1, static_cast<int>(groups)});
    }
    // A counted array of fixed-size values (int32 count, the values).
    template <class T>
    void Values(const char* name, cVector<T>& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Visit({name, &v, &tail_detail::cValuesOps<T>::kOps, group, 0});
    }
    // The same for a plain standard vector.
    template <class T>
    void Values(const char* name, std::vector<T>& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Visit({name, &v, &tail_detail::cValuesOps<T, std::vector<T>>::kOps, group, 0});
    }
    // A counted array of fixed-size values whose count may not pass `cap`.
    // A larger count is damage, like a count the bytes left cannot hold, and
    // the vector then keeps what it held.
    template <class T>
    void CappedValues(const char* name, cVector<T>& v, int32_t cap, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Visit({name, &v, &tail_detail::cCappedValuesOps<T, cVector<T>>::kOps, group, cap});
    }
    // A counted vector of strings (int32 count, the strings).
    void Strings(const char* name, cVector<std::string>& v, int group = -1)
    {
        Visit({name, &v, &tail_detail::cStringsOps::kOps, group, 0});
    }
    // A counted vector of records (int32 count, the records).
    template <class V>
    void Records(const char* name, V& v, int group = -1)
    {
        Visit({name, &v, &tail_detail::cRecordsOps<V>::kOps, group, 0});
    }
    // The same for a list that holds no vector while it is empty.
    template <class T>
    void Records(const char* name, cLazyVector<T>& v, int group = -1)
    {
        Visit({name, &v, &tail_detail::cLazyRecordsOps<T>::kOps, group, 0});
    }
    // A counted vector of records whose records may hold vectors of the same
    // kind again: reading deeper than maxDepth of them inside one another
    // marks the file damaged and leaves the vector empty, so a damaged file
    // cannot exhaust the stack.
    template <class V>
    void NestedRecords(const char* name, V& v, int maxDepth, int group = -1)
    {
        Visit({name, &v, &tail_detail::cNestedRecordsOps<V>::kOps, group, maxDepth});
    }
    // A counted vector of records whose count may not pass `cap` (files a
    // player's game writes, read strictly). A larger count is damage, like a
    // count the bytes left cannot hold, and the vector then keeps what it
    // held. Records the vector already holds are read over, so members that
    // the file's version lacks keep their values; further records start as
    // defaults. Reading stops at the first damage.
    template <class V>
    void CappedRecords(const char* name, V& v, int32_t cap, int group = -1)
    {
        Visit({name, &v, &tail_detail::cCappedRecordsOps<V>::kOps, group, cap});
    }
    // A fixed number of records stored without a count.
    template <class V>
    void FixedRecords(const char* name, V& v, size_t count, int group = -1)
    {
        Visit({name, &v, &tail_detail::cFixedRecordsOps<V>::kOps, group, static_cast<int>(count)});
    }
    // A nested record written whole (body and tail).
    template <class R>
    void Record(const char* name, R& r, int group = -1)
    {
        Visit({name, &r, &tail_detail::cRecordOps<R>::kOps, group, 0});
    }
    // A record that may be absent: int32 presence flag, then the record.
    template <class R>
    void Optional(const char* name, std::shared_ptr<R>& p, int group = -1)
    {
        Visit({name, &p, &tail_detail::cOptionalOps<R>::kOps, group, 0});
    }
    // `count` records of type R that files of this version still hold but
    // nothing keeps (read and dropped).
    template <class R>
    void Dropped(const char* name, int count)
    {
        Visit({name, nullptr, &tail_detail::cDroppedOps<R>::kOps, -1, count});
    }
    // An int32 marker of value `value`; reading sets `found` to whether the
    // file held it there.
    void Marker(const char* name, int32_t value, bool& found)
    {
        Visit({name, &found, &tail_detail::cMarkerOps::kOps, -1, value});
    }
    // A part stored in a form of the record's own, read and written by
    // `codec` (see cCodedOps); it lives for the walk only.
    template <class T, class C>
    void Coded(const char* name, T& v, C& codec, int group = -1)
    {
        Visit({name, &v, &tail_detail::cCodedOps<T, C>::kOps, group, 0, &codec});
    }

    // The parts `parts()` describes, read with `scope` entered (and left
    // again, also when reading throws); other walks only describe them.
    template <class F>
    void Within(cTailScope& scope, F&& parts)
    {
        if (!Reading()) {
            parts();
            return;
        }
        struct cLeave {
            cTailScope& s;
            ~cLeave() { s.Leave(); }
        };
        scope.Enter();
        cLeave leave{scope};
        parts();
    }
    // Runs `step` at this point of a reading, when the parts described
    // before it are read and the later ones not yet (records whose later
    // parts need the earlier ones settled); other walks skip it.
    template <class F>
    void WhenRead(F&& step)
    {
        if (Reading())
            step();
    }

    // Reading only: once the file is found damaged, the parts after this
    // line are not read and keep what they held (records whose later parts
    // are placed by the earlier ones).
    virtual void StopAtDamage() {}
    // Reading only: whether the file read so far is damaged (false for
    // every other walk), for records that note which parts damage kept
    // from being read.
    virtual bool Damaged() const { return false; }
    // Whether this walk reads a file.
    virtual bool Reading() const { return false; }

    virtual void Visit(const cTailPart& part) = 0;

private:
    int m_nVersion;
};

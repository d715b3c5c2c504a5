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
#include <string>
#include <type_traits>
#include <vector>

#include "common/Vector.h"

class cSerializable;

// What the base can do with one kind of part. Load gets the part's argument
// (for flag vectors: the length a short vector is filled up to).
struct cTailPartOps {
    void (*Load)(void* part, FILE* fp, int arg);
    void (*Save)(const void* part, FILE* fp);
    bool (*Equal)(const void* a, const void* b);
    void (*Copy)(void* dst, const void* src);
    // The records a part holds (a nested record: 1), for printers that name
    // the first difference; null for values and flags.
    size_t (*Count)(const void* part);
    const cSerializable* (*At)(const void* part, size_t index);
};

struct cTailPart {
    const char* lpName;
    void* lpData;
    const cTailPartOps* lpOps;
    int nGroup; // inheritance group, -1 for none
    int nArg;
};

namespace tail_detail {
void LoadBytes(void* p, FILE* fp, size_t n);
void SaveBytes(const void* p, FILE* fp, size_t n);
void LoadFlags(void* p, FILE* fp, int groups);
void SaveFlags(const void* p, FILE* fp);
// A counted array of fixed-size values: the count is checked against what
// is left, elements that are not read stay 0.
bool LoadCount(FILE* fp, int32_t& n, size_t elementBytes);
void SaveCount(FILE* fp, size_t n);
void LoadRecord(cSerializable& r, FILE* fp);
// A counted vector of strings: reading stops at the first string that
// cannot be read, the rest stay empty.
void LoadStrings(void* p, FILE* fp);
void SaveStrings(const void* p, FILE* fp);

struct cStringsOps {
    static constexpr cTailPartOps kOps = {
        [](void* p, FILE* fp, int) { LoadStrings(p, fp); },
        [](const void* p, FILE* fp) { SaveStrings(p, fp); },
        [](const void* a, const void* b) {
            return *static_cast<const cVector<std::string>*>(a) == *static_cast<const cVector<std::string>*>(b);
        },
        [](void* d, const void* s) {
            *static_cast<cVector<std::string>*>(d) = *static_cast<const cVector<std::string>*>(s);
        },
        nullptr,
        nullptr,
    };
};
void SaveRecord(cSerializable& r, FILE* fp);

template <class T>
struct cValueOps {
    static constexpr cTailPartOps kOps = {
        [](void* p, FILE* fp, int) { LoadBytes(p, fp, sizeof(T)); },
        [](const void* p, FILE* fp) { SaveBytes(p, fp, sizeof(T)); },
        [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); },
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
        nullptr,
        nullptr,
    };
};

template <class V>
struct cFlagOps {
    static constexpr cTailPartOps kOps = {
        [](void* p, FILE* fp, int groups) { LoadFlags(p, fp, groups); },
        [](const void* p, FILE* fp) { SaveFlags(p, fp); },
        [](const void* a, const void* b) { return *static_cast<const V*>(a) == *static_cast<const V*>(b); },
        [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); },
        nullptr,
        nullptr,
    };
};

template <class T>
struct cValuesOps {
    static constexpr cTailPartOps kOps = {
        [](void* p, FILE* fp, int) {
            auto& v = *static_cast<cVector<T>*>(p);
            int32_t n = 0;
            LoadCount(fp, n, sizeof(T));
            v.assign(static_cast<size_t>(n), T());
            if (n > 0)
                LoadBytes(v.data(), fp, v.size() * sizeof(T));
        },
        [](const void* p, FILE* fp) {
            const auto& v = *static_cast<const cVector<T>*>(p);
            SaveCount(fp, v.size());
            SaveBytes(v.data(), fp, v.size() * sizeof(T));
        },
        [](const void* a, const void* b) {
            return *static_cast<const cVector<T>*>(a) == *static_cast<const cVector<T>*>(b);
        },
        [](void* d, const void* s) { *static_cast<cVector<T>*>(d) = *static_cast<const cVector<T>*>(s); },
        nullptr,
        nullptr,
    };
};

// Defined in common/Serializable.h, where LoadVector and SaveVector are.
template <class V>
struct cRecordsOps;

template <class R>
struct cRecordOps {
    static constexpr cTailPartOps kOps = {
        [](void* p, FILE* fp, int) { LoadRecord(*static_cast<R*>(p), fp); },
        [](const void* p, FILE* fp) { SaveRecord(*const_cast<R*>(static_cast<const R*>(p)), fp); },
        [](const void* a, const void* b) { return *static_cast<const R*>(a) == *static_cast<const R*>(b); },
        [](void* d, const void* s) { *static_cast<R*>(d) = *static_cast<const R*>(s); },
        [](const void*) -> size_t { return 1; },
        [](const void* p, size_t) -> const cSerializable* { return static_cast<const R*>(p); },
    };
};
} // namespace tail_detail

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
    void Flags(const char* name, cVector<int8_t>& v, size_t groups)
    {
        Visit({name, &v, &tail_detail::cFlagOps<cVector<int8_t>>::kOps, -1, static_cast<int>(groups)});
    }
    // A counted array of fixed-size values (int32 count, the values).
    template <class T>
    void Values(const char* name, cVector<T>& v, int group = -1)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Visit({name, &v, &tail_detail::cValuesOps<T>::kOps, group, 0});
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
    // A nested record written whole (body and tail).
    template <class R>
    void Record(const char* name, R& r, int group = -1)
    {
        Visit({name, &r, &tail_detail::cRecordOps<R>::kOps, group, 0});
    }

    // Reading only: once the file is found damaged, the parts after this
    // line are not read and keep what they held (records whose later parts
    // are placed by the earlier ones).
    virtual void StopAtDamage() {}
    // Reading only: whether the file read so far is damaged (false for
    // every other walk), for records that note which parts damage kept
    // from being read.
    virtual bool Damaged() const { return false; }

    virtual void Visit(const cTailPart& part) = 0;

private:
    int m_nVersion;
};

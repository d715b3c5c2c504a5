#include "common/Serializable.h"

#include "tests/support/LeafRecord.h"
#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kEndMark = 0x454e44;  // "END"
constexpr int kDroppedUntil = 300;      // versions before it hold two dropped leaves

// One part of each kind that a record stores without a count of its own or
// only in some files: three leaves, an optional leaf, dropped leaves of
// older files, an end marker.
struct cParts : cSerializable {
    int32_t m_nId = 0;
    cVector<cLeaf> m_Fixed;
    std::shared_ptr<cLeaf> m_spOpt;
    bool m_bEnd = false;
    cParts() { m_Fixed.Reset(3); }
    cParts(const cParts& o) : cSerializable(o) { CopyRecord(o); }
    cParts& operator=(const cParts& o)
    {
        CopyRecord(o);
        return *this;
    }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
    }
    void DescribeTail(cTailVisitor& t) override
    {
        t.FixedRecords("m_Fixed", m_Fixed, 3);
        t.Optional("m_spOpt", m_spOpt);
        if (t.Version() < kDroppedUntil)
            t.Dropped<cLeaf>("old leaves", 2);
        t.Marker("end", kEndMark, m_bEnd);
    }
    bool operator==(const cParts& o) const { return EqualRecord(o); }
};

cParts Filled(bool withOptional)
{
    cParts p;
    p.m_nId = 7;
    p.m_Fixed = {cLeaf(1), cLeaf(2), cLeaf(3)};
    if (withOptional)
        p.m_spOpt = std::make_shared<cLeaf>(9);
    return p;
}

// A leaf as the body writer puts it: one member, its int, no strings.
void PutLeaf(cFileBytes& f, int32_t v)
{
    f.Int(1).Int(v).Int(0);
}

TEST(RecordTailTest, FixedOptionalAndMarkerPartsHaveTheirBytesAndReadBack)
{
    for (bool withOptional : {true, false}) {
        SCOPED_TRACE(withOptional ? "with the optional leaf" : "without it");
        cParts saved = Filled(withOptional);
        cFileBytes want(kDataVersion);
        want.Int(1).Int(7).Int(0);
        for (int32_t v : {1, 2, 3})
            PutLeaf(want, v); // no count before the fixed leaves
        want.Int(withOptional ? 1 : 0);
        if (withOptional)
            PutLeaf(want, 9);
        want.Int(kEndMark);
        RecBytes bytes = SaveBytes(saved);
        EXPECT_EQ(bytes, want.Bytes());

        // A target of another length and holding another optional leaf.
        cParts back;
        back.m_Fixed.Reset(5);
        back.m_spOpt = std::make_shared<cLeaf>(4);
        ASSERT_TRUE(LoadBytes(back, bytes));
        EXPECT_TRUE(back.m_bEnd);
        EXPECT_EQ(back.m_Fixed.size(), 3u);
        EXPECT_EQ(back.m_spOpt != nullptr, withOptional);
        EXPECT_TRUE(back == saved);
    }
}

TEST(RecordTailTest, EqualityAndCopyReachEveryPart)
{
    struct Case {
        const char* what;
        void (*change)(cParts&);
    } cases[] = {
        {"a fixed leaf", [](cParts& p) { p.m_Fixed[1].m_nV = 20; }},
        {"the optional leaf's value", [](cParts& p) { p.m_spOpt->m_nV = 90; }},
        {"the optional leaf dropped", [](cParts& p) { p.m_spOpt.reset(); }},
    };
    const cParts original = Filled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cParts changed = original;
        ASSERT_TRUE(changed == original);
        c.change(changed);
        EXPECT_FALSE(changed == original);
        changed = original;
        EXPECT_TRUE(changed == original);
    }
    // The copy holds a leaf of its own.
    cParts copy = original;
    ASSERT_TRUE(copy.m_spOpt);
    EXPECT_NE(copy.m_spOpt.get(), original.m_spOpt.get());
    copy.m_spOpt->m_nV = 1;
    EXPECT_EQ(original.m_spOpt->m_nV, 9);
    // The marker is not compared: it tells only what a reading found.
    copy = original;
    copy.m_bEnd = !original.m_bEnd;
    EXPECT_TRUE(copy == original);
}

TEST(RecordTailTest, OlderFilesHoldDroppedRecordsAndTheMarkerIsChecked)
{
    struct Case {
        const char* what;
        int version;
        int dropped;   // leaves written between the optional part and the marker
        int32_t mark;
        bool end;
    } cases[] = {
        {"an older file", kDroppedUntil - 1, 2, kEndMark, true},
        {"a newer file", kDroppedUntil, 0, kEndMark, true},
        {"another value where the marker belongs", kDataVersion, 0, kEndMark + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cFileBytes f(c.version);
        f.Int(1).Int(5).Int(0);
        for (int32_t v : {1, 2, 3})
            PutLeaf(f, v);
        f.Int(0);
        for (int i = 0; i < c.dropped; ++i)
            PutLeaf(f, 100 + i);
        f.Int(c.mark);
        RecBytes bytes = f.Bytes();
        cParts back;
        {
            cRecordFile file(bytes.data(), bytes.size(), "parts");
            ASSERT_TRUE(file);
            back.Load(file.get());
            EXPECT_FALSE(RecIsDamaged(file.get()));
            EXPECT_EQ(RecBytesLeft(file.get()), 0);
        }
        EXPECT_EQ(back.m_nId, 5);
        EXPECT_EQ(back.m_Fixed[2].m_nV, 3);
        EXPECT_EQ(back.m_bEnd, c.end);
    }
    // A file that ends before the marker has none.
    cParts saved = Filled(false);
    RecBytes bytes = SaveBytes(saved);
    bytes.resize(bytes.size() - 4);
    cParts back;
    EXPECT_FALSE(LoadBytes(back, bytes));
    EXPECT_FALSE(back.m_bEnd);
}

// Records holding vectors of themselves.
struct cTree : cSerializable {
    static constexpr int kMaxDepth = 3;
    int32_t m_nId = 0;
    cVector<cTree> m_Kids;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
    }
    void DescribeTail(cTailVisitor& t) override { t.NestedRecords("m_Kids", m_Kids, kMaxDepth); }
    bool operator==(const cTree& o) const { return EqualRecord(o); }
};

cTree Chain(int depth)
{
    cTree root;
    cTree* at = &root;
    for (int i = 0; i < depth; ++i) {
        at->m_Kids.resize(1);
        at = &at->m_Kids[0];
        at->m_nId = i + 1;
    }
    return root;
}

TEST(RecordTailTest, VectorsNestedDeeperThanTheirLimitAreDamage)
{
    // depth: records below the root, one inside the other. Each record holds
    // a vector (the last one empty), so depth + 1 vectors are read.
    struct Case {
        int depth;
        bool damaged;
    } cases[] = {{0, false}, {cTree::kMaxDepth - 1, false}, {cTree::kMaxDepth, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        cTree saved = Chain(c.depth);
        RecBytes bytes = SaveBytes(saved);
        cTree back;
        EXPECT_EQ(LoadBytes(back, bytes), !c.damaged);
        if (!c.damaged) {
            EXPECT_TRUE(back == saved);
        }
        // The limit counts the reading in progress only.
        cTree again;
        EXPECT_EQ(LoadBytes(again, bytes), !c.damaged);
    }
}

// What a leaf sees of the scope while it is read.
int g_nScopeDepth = 0;
struct cScopeCount : cTailScope {
    void Enter() override { ++g_nScopeDepth; }
    void Leave() override { --g_nScopeDepth; }
};

struct cProbe : cSerializable {
    int32_t m_nV = 0;
    int m_nSeen = -1; // not stored
    static inline bool s_bThrow = false;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nV, 1);
    }
    void Load(FILE* fp) override
    {
        cSerializable::Load(fp);
        m_nSeen = g_nScopeDepth;
        if (s_bThrow)
            throw std::runtime_error("probe");
    }
    bool operator==(const cProbe& o) const { return EqualRecord(o); }
};

// A stored length that the record's own codec writes as one byte.
struct cByteCodec {
    int nLoads = 0;
    void Load(int32_t& v, FILE* fp)
    {
        int8_t b = 0;
        RecRead(fp, &b, 1);
        v = b;
        ++nLoads;
    }
    void Save(int32_t& v, FILE* fp)
    {
        int8_t b = static_cast<int8_t>(v);
        RecWrite(fp, &b, 1);
    }
};

struct cScoped : cSerializable {
    cProbe m_Inside, m_After;
    int32_t m_nSmall = 0;
    std::vector<std::string> m_Steps; // not stored
    void DescribeTail(cTailVisitor& t) override
    {
        cScopeCount scope;
        t.Within(scope, [&] { t.Record("m_Inside", m_Inside); });
        t.WhenRead([&] { m_Steps.push_back("after m_Inside, seen " + std::to_string(m_Inside.m_nSeen)); });
        t.Record("m_After", m_After);
        cByteCodec codec;
        t.Coded("m_nSmall", m_nSmall, codec);
        t.WhenRead([&] { m_Steps.push_back("codec loads " + std::to_string(codec.nLoads)); });
    }
};

TEST(RecordTailTest, AScopeHoldsWhileItsPartsAreReadAndStepsRunInFileOrder)
{
    cScoped saved;
    saved.m_Inside.m_nV = 3;
    saved.m_nSmall = 42;
    RecBytes bytes = SaveBytes(saved);
    EXPECT_TRUE(saved.m_Steps.empty()); // steps belong to the reading
    // The coded part is the one byte the codec writes, after the records.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), 42);

    cScoped back;
    ASSERT_TRUE(LoadBytes(back, bytes));
    EXPECT_EQ(back.m_Inside.m_nSeen, 1);
    EXPECT_EQ(back.m_After.m_nSeen, 0);
    EXPECT_EQ(back.m_Inside.m_nV, 3);
    EXPECT_EQ(back.m_nSmall, 42);
    EXPECT_EQ(back.m_Steps, (std::vector<std::string>{"after m_Inside, seen 1", "codec loads 1"}));
    EXPECT_EQ(g_nScopeDepth, 0);

    // A throw inside the scope leaves it too.
    cProbe::s_bThrow = true;
    cScoped thrown;
    EXPECT_THROW(LoadBytes(thrown, bytes), std::runtime_error);
    cProbe::s_bThrow = false;
    EXPECT_EQ(g_nScopeDepth, 0);
}

// Counted vectors with caps: records whose second member files from
// kAgedFrom on hold, then 16-bit values.
constexpr int kAgedFrom = 200;

struct cAged : cSerializable {
    int32_t m_nV = 0;
    int32_t m_nNew = 0;
    cAged() = default;
    cAged(int32_t v, int32_t n) : m_nV(v), m_nNew(n) {}
    void RegisterMembers(int version) override
    {
        ClearMembers();
        RegisterInt(&m_nV, 1);
        if (version >= kAgedFrom)
            RegisterInt(&m_nNew, 1);
    }
    bool operator==(const cAged& o) const { return EqualRecord(o); }
};

struct cCapped : cSerializable {
    static constexpr int32_t kMaxRecords = 2;
    static constexpr int32_t kMaxValues = 3;
    cVector<cAged> m_Rec;
    cVector<int16_t> m_Val;
    void DescribeTail(cTailVisitor& t) override
    {
        t.CappedRecords("m_Rec", m_Rec, kMaxRecords);
        t.CappedValues("m_Val", m_Val, kMaxValues);
    }
};

// A file holding `records` counted records (i + 1, and 100 + i where the
// version stores it) and `values` counted values (i + 1); at most four of
// each are written, so a larger count runs past the end.
RecBytes CappedFile(int version, int32_t records, int32_t values)
{
    cFileBytes f(version);
    f.Int(0).Int(0); // no members, no strings
    f.Int(records);
    for (int32_t i = 0; i < std::min(records, 4); ++i) {
        f.Int(version >= kAgedFrom ? 2 : 1).Int(i + 1);
        if (version >= kAgedFrom)
            f.Int(100 + i);
        f.Int(0);
    }
    f.Int(values);
    for (int32_t i = 0; i < std::min(values, 4); ++i)
        f.Short(static_cast<int16_t>(i + 1));
    return f.Bytes();
}

// The record's held state before each reading.
cCapped Holding()
{
    cCapped c;
    c.m_Rec = {cAged(50, 77)};
    c.m_Val = {8, 9};
    return c;
}

TEST(RecordTailTest, CappedVectorsRefuseCountsAboveTheirCapAndKeepWhatTheyHeld)
{
    using Recs = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* what;
        int version;
        int32_t records, values;
        bool damaged;
        Recs wantRecords;
        std::vector<int16_t> wantValues;
    } cases[] = {
        {"both at their caps", kDataVersion, 2, 3, false, {{1, 100}, {2, 101}}, {1, 2, 3}},
        {"both empty", kDataVersion, 0, 0, false, {}, {}},
        {"records above their cap", kDataVersion, 3, 1, true, {{50, 77}}, {8, 9}},
        {"values above their cap", kDataVersion, 1, 4, true, {{1, 100}}, {8, 9}},
        {"a record count the file cannot hold", kDataVersion, 1000, 1, true, {{50, 77}}, {8, 9}},
        {"a negative value count", kDataVersion, 1, -1, true, {{1, 100}}, {8, 9}},
        // Held records are read over: a member the file lacks keeps its value.
        {"an older file", kAgedFrom - 1, 2, 1, false, {{1, 77}, {2, 0}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cCapped back = Holding();
        EXPECT_EQ(LoadBytes(back, CappedFile(c.version, c.records, c.values)), !c.damaged);
        Recs got;
        for (const cAged& r : back.m_Rec)
            got.emplace_back(r.m_nV, r.m_nNew);
        EXPECT_EQ(got, c.wantRecords);
        EXPECT_EQ(std::vector<int16_t>(back.m_Val), c.wantValues);
    }
}

TEST(RecordTailTest, CappedVectorsWriteTheirCountAndCompareAsTheirElements)
{
    cCapped saved;
    saved.m_Rec = {cAged(1, 100), cAged(2, 101)};
    saved.m_Val = {1, 2, 3};
    EXPECT_EQ(SaveBytes(saved), CappedFile(kDataVersion, 2, 3));

    cCapped other = saved;
    EXPECT_TRUE(other.EqualTail(saved));
    other.m_Rec[1].m_nNew = 5;
    EXPECT_FALSE(other.EqualTail(saved));
    other = saved;
    other.m_Val.pop_back();
    EXPECT_FALSE(other.EqualTail(saved));
}

} // namespace

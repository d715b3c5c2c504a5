/*
 * Pins down the behaviour of a vector holder that is one pointer wide and allocates its cVector
 * late. The first tests run tables of small operations on a holder and compare its elements,
 * whether it holds a vector, and the address of that vector, since other code may be bound to it.
 * Further tests cover sharing one vector between holders with a copy on the first change, also
 * across threads, and access outside the range. The record tests save, load, compare and copy
 * records with such lists beside a twin built on cVector, which serves as the reference.
 */
#include "common/LazyVector.h"
#include "common/Serializable.h"

#include "platform/system/ThreadQueue.h"
#include "tests/support/LeafRecord.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using cInts = cLazyVector<int>;

// Takes the holder as const, so begin and end are the reading versions: looking at the elements
// neither allocates a vector nor splits a shared one.
std::vector<int> Elements(const cInts& h)
{
    return std::vector<int>(h.begin(), h.end());
}

// An operation on a holder and what the holder must then hold.
struct cHolderCase {
    const char* what;
    void (*run)(cInts& h);
    std::vector<int> expected;
    // Expected HasVector() after run. It can be true with no elements, as after a bare Edit(). The
    // bound-vector table below sets it but checks the vector's address instead.
    bool allocated;
};

TEST(LazyVectorTest, AllocatesOnlyWhenTheListGetsElementsOrIsEdited)
{
    const cHolderCase cases[] = {
        {"nothing done", [](cInts&) {}, {}, false},
        {"copied from an empty holder", [](cInts& h) { h = cInts(); }, {}, false},
        {"copied from a holder emptied after an edit",
         [](cInts& h) {
             // Still owns a vector after clear, just an empty one. Copying goes by the elements,
             // so h must stay without one.
             cInts emptied{1};
             emptied.clear();
             h = emptied;
         },
         {}, false},
        {"assigned an empty cVector", [](cInts& h) { h = cVector<int>(); }, {}, false},
        {"read and walked",
         [](cInts& h) {
             // h is not const here, so this uses the writable begin and end; on an empty holder
             // even those must not allocate.
             for (int& v : h)
                 v = 1;
             const cVector<int>& view = h;
             EXPECT_TRUE(view.empty() && h.Get().empty() && !h.InRange(0) && h.data() == nullptr);
         },
         {}, false},
        {"cleared, resized to 0, erased from",
         [](cInts& h) {
             // These editing calls have nothing to change on an empty holder, so they must return
             // without creating a vector first.
             h.clear();
             h.resize(0);
             EXPECT_EQ(h.Erase(0), 0);
             h.erase(h.begin(), h.end());
         },
         {}, false},
        {"pushed to", [](cInts& h) { h.push_back(4); }, {4}, true},
        {"emplaced to", [](cInts& h) { h.emplace_back(5); }, {5}, true},
        {"inserted into at its begin", [](cInts& h) { h.insert(h.begin(), 6); }, {6}, true},
        {"range inserted at its end",
         [](cInts& h) {
             const int more[] = {1, 2};
             h.insert(h.end(), more, more + 2);
         },
         {1, 2}, true},
        {"Insert past the end", [](cInts& h) { h.Insert(9, 7); }, {7}, true},
        {"resized", [](cInts& h) { h.resize(2); }, {0, 0}, true},
        {"edited", [](cInts& h) { h.Edit(); }, {}, true},
        {"assigned a list", [](cInts& h) { h = {3, 1}; }, {3, 1}, true},
    };
    for (const cHolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        cInts h;
        c.run(h);
        EXPECT_EQ(Elements(h), c.expected);
        EXPECT_EQ(h.size(), c.expected.size());
        EXPECT_EQ(h.empty(), c.expected.empty());
        EXPECT_EQ(h.HasVector(), c.allocated);
    }
    // The holder costs one pointer, so an empty list in a record takes no more room than that.
    static_assert(sizeof(cInts) == sizeof(void*));
}

TEST(LazyVectorTest, ComparesByElementsWhetherOrNotAVectorIsHeld)
{
    // Holds an allocated but empty vector, to be compared with a holder that has none; the two
    // must count as equal.
    cInts emptied{1};
    emptied.clear();
    const struct {
        const char* what;
        cInts a;
        cInts b;
        bool equal;
    } cases[] = {
        {"no vector and an emptied vector", cInts(), emptied, true},
        {"the same elements", {1, 2}, {1, 2}, true},
        {"a shorter list", {1}, {1, 2}, false},
        {"another order", {1, 2}, {2, 1}, false},
        {"empty and not", cInts(), {0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equality is tried in both directions and against a plain cVector on either side, so that
        // the overloads cannot disagree.
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a == c.b.Get(), c.equal);
        EXPECT_EQ(c.b.Get() == c.a, c.equal);
        const cInts copy = c.a;
        EXPECT_TRUE(copy == c.a);
        // A copy allocates by content: the copy of a holder with an empty vector has none, though
        // it still compares equal.
        EXPECT_EQ(copy.HasVector(), !c.a.empty());
    }
}

TEST(LazyVectorTest, CopiesAreDeep)
{
    const cInts original{1, 2};
    cInts copy = original;
    EXPECT_NE(copy.data(), original.data());
    copy[0] = 9;
    copy.push_back(3);
    EXPECT_EQ(Elements(original), (std::vector<int>{1, 2}));
    cInts assigned{5};
    assigned = original;
    // Writes through the vector that Edit() returns; if the assignment had shared it with the
    // original, the 8 would show up there.
    assigned.Edit()[1] = 8;
    EXPECT_EQ(Elements(original), (std::vector<int>{1, 2}));
    EXPECT_EQ(Elements(assigned), (std::vector<int>{1, 8}));
}

TEST(LazyVectorTest, AMoveTakesTheVectorAndOtherwiseTheVectorStaysInPlace)
{
    cInts source{1, 2};
    // The address of the cVector object itself, not of its elements. An unchanged address after
    // the move shows that the vector changed hands instead of being copied.
    const cVector<int>* held = &source.Get();
    cInts moved(std::move(source));
    EXPECT_EQ(&moved.Get(), held);
    EXPECT_FALSE(source.HasVector());
    cInts target;
    // target has no vector of its own yet, so it can take the one from moved. The cases below
    // cover a target that already has one.
    target = std::move(moved);
    EXPECT_EQ(&target.Get(), held);
    EXPECT_FALSE(moved.HasVector());

    // A holder that handed out its vector (an editor list bound to it)
    // keeps that vector through every assignment.
    const cHolderCase cases[] = {
        {"a copy of an empty holder", [](cInts& h) { h = cInts(); }, {}, true},
        {"a copy of a list", [](cInts& h) { h = cInts{7, 8}; }, {7, 8}, true},
        {"a cVector", [](cInts& h) { h = cVector<int>{6}; }, {6}, true},
        {"a move from an empty holder",
         [](cInts& h) {
             // The source has no vector to give, so h must empty its own rather than drop it.
             cInts empty;
             h = std::move(empty);
         },
         {}, true},
        {"a move from a list",
         [](cInts& h) {
             cInts other{4};
             h = std::move(other);
             EXPECT_TRUE(other.empty());
         },
         {4}, true},
        {"a move from itself",
         [](cInts& h) {
             // Source and target are the same holder, so emptying the source after taking its
             // elements would lose 1, 2, 3.
             cInts& self = h;
             h = std::move(self);
         },
         {1, 2, 3}, true},
        {"a copy of itself",
         [](cInts& h) {
             const cInts& self = h;
             h = self;
         },
         {1, 2, 3}, true},
        {"clear", [](cInts& h) { h.clear(); }, {}, true},
        {"resize to 0", [](cInts& h) { h.resize(0); }, {}, true},
    };
    for (const cHolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        cInts h{1, 2, 3};
        // Calling Edit() hands out the vector, and whoever keeps this pointer relies on it staying
        // valid. Assignments must therefore change the contents of this vector instead of
        // replacing it.
        cVector<int>* bound = &h.Edit();
        c.run(h);
        EXPECT_EQ(&h.Edit(), bound);
        EXPECT_EQ(Elements(h), c.expected);
    }
}

TEST(LazyVectorTest, ASharedListIsReadInPlaceAndCopiedOnTheFirstChangeOfAHolder)
{
    struct cChange {
        const char* what;
        void (*run)(cInts& h);
        std::vector<int> expected;
    };
    // Each change is run on b while a and a further copy share the same vector. b must get a
    // vector of its own first, or none if it ends up empty, and the change must not reach the
    // others.
    const cChange changes[] = {
        {"pushed to", [](cInts& h) { h.push_back(4); }, {1, 2, 3, 4}},
        {"an element written", [](cInts& h) { h[1] = 9; }, {1, 9, 3}},
        {"the front and the data written",
         [](cInts& h) {
             // The first write gives h its own vector; data() then has to point into that one, so
             // both writes land in the same list: 7, 2, 8.
             h.front() = 7;
             h.data()[2] = 8;
         },
         {7, 2, 8}},
        {"walked and written",
         [](cInts& h) {
             // The writable begin must split the shared vector before the loop starts, or the
             // doubling would reach the other holders too.
             for (int& v : h)
                 v *= 2;
         },
         {2, 4, 6}},
        {"inserted into the middle", [](cInts& h) { h.insert(h.cbegin() + 1, 5); }, {1, 5, 2, 3}},
        {"erased from the middle", [](cInts& h) { h.erase(h.cbegin() + 1); }, {1, 3}},
        {"a range erased", [](cInts& h) { h.erase(h.cbegin() + 1, h.cend()); }, {1}},
        {"Insert and Erase", [](cInts& h) { h.Insert(0, 6), h.Erase(3); }, {6, 1, 2}},
        {"resized", [](cInts& h) { h.resize(1); }, {1}},
        {"cleared", [](cInts& h) { h.clear(); }, {}},
        {"assigned a cVector", [](cInts& h) { h = cVector<int>{4}; }, {4}},
        {"assigned a list", [](cInts& h) { h = {5, 6}; }, {5, 6}},
        {"moved from", [](cInts& h) { cInts taken = std::move(h); }, {}},
        {"moved into from a list of its own", [](cInts& h) { h = cInts{8}; }, {8}},
    };
    for (const cChange& c : changes) {
        SCOPED_TRACE(c.what);
        cInts a{1, 2, 3};
        // Remembered to show that a keeps its vector throughout: b reads it in place and later
        // moves away from it, so a is never the one that gets the copy.
        const cVector<int>* held = &a.Get();
        cInts b;
        b.ShareFrom(a);
        ASSERT_TRUE(a.Shared() && b.Shared() && b.SharesWith(a));
        EXPECT_EQ(&b.Get(), held);
        // A copy of a shared holder shares too.
        const cInts copy = b;
        EXPECT_TRUE(copy.SharesWith(a));
        // Afterwards b has left the group, while a and copy must still share the untouched vector.
        c.run(b);
        EXPECT_EQ(Elements(b), c.expected);
        EXPECT_FALSE(b.SharesWith(a));
        EXPECT_EQ(Elements(a), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(&a.Get(), held);
        EXPECT_TRUE(copy.SharesWith(a));
    }

    // A holder that handed out its own vector keeps it when a shared list
    // is assigned to it: the elements are copied.
    cInts shared{1, 2};
    cInts other;
    other.ShareFrom(shared);
    cInts bound{5};
    // Handing out the vector binds it, so taking over the shared pointer in the assignment below
    // would leave handedOut pointing at a vector that bound no longer uses.
    cVector<int>* handedOut = &bound.Edit();
    bound = other;
    EXPECT_EQ(&bound.Edit(), handedOut);
    EXPECT_FALSE(bound.SharesWith(shared));
    EXPECT_EQ(Elements(bound), (std::vector<int>{1, 2}));
    // Once the other holders are gone, the last one changes it in place.
    const cVector<int>* last = &shared.Get();
    // Drops the second holder. bound made its own copy of the elements, so shared is now alone and
    // push_back needs no new vector.
    other = cInts();
    EXPECT_FALSE(shared.Shared());
    shared.push_back(3);
    EXPECT_EQ(&shared.Get(), last);
    // Sharing an empty holder empties this one.
    shared.ShareFrom(cInts());
    // The source had no vector to share, so shared gives up its own instead of keeping an empty
    // one.
    EXPECT_FALSE(shared.HasVector());
}

// Four threads make and destroy 20000 copies each, so the holder count goes up and down 80000
// times at once. A lost update would leave it wrong or free the vector while a and b still use it.
// b itself is not changed until the threads are joined.
TEST(LazyVectorTest, CopiesOfASharedListOnSeveralThreadsKeepItsCount)
{
    cInts a{1, 2, 3};
    cInts b;
    b.ShareFrom(a);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&b] {
            for (int i = 0; i < 20000; ++i) {
                const cInts copy = b;
                // A failed ASSERT here leaves the lambda and so ends this thread's loop; the other
                // threads and the test body go on.
                ASSERT_TRUE(copy.SharesWith(b));
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Once b lets go, a must be the last holder. Shared() would still be true if a copy's release
    // had been lost.
    b = cInts();
    EXPECT_FALSE(a.Shared());
    EXPECT_EQ(Elements(a), (std::vector<int>{1, 2, 3}));
}

class LazyVectorAccessTest : public ::testing::Test {
protected:
    // The count is kept outside the fixture, so it is reset here; otherwise requests from earlier
    // tests would add to the 3 expected below.
    void SetUp() override { SysResetCloseRequests(); }
    cTempProject m_Project;
};

TEST_F(LazyVectorAccessTest, AnEmptyHolderReadsAsOneSharedEmptyVectorAndIndexesAsCVector)
{
    const cInts a, b;
    // Both holders lack a vector, so Get() returns a reference to one common empty vector instead
    // of allocating.
    EXPECT_EQ(&a.Get(), &b.Get());
    const cVector<int>& view = a;
    EXPECT_EQ(&view, &a.Get());
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(a.begin(), a.end());
    // A list that holds elements is read in place, not copied.
    cInts full{1, 2};
    const cVector<int>& fullView = full;
    EXPECT_EQ(&fullView, &full.Edit());

    // Index 5 in a list of two logs an error and yields the first element, 1. An empty list has no
    // element to fall back on, so the accesses below throw instead.
    EXPECT_EQ(full[5], 1);
    EXPECT_NE(m_Project.ReadLog().find("err V[5] ( 2 , 4 )"), std::string::npos);
    EXPECT_THROW(a[0], std::out_of_range);
    cInts mutableEmpty;
    EXPECT_THROW(mutableEmpty[-1] = 1, std::out_of_range);
    EXPECT_NE(m_Project.ReadLog().find("err V[-1] ( 0 , 4 )"), std::string::npos);
    // One close request for each bad access: full[5], a[0] and mutableEmpty[-1].
    EXPECT_EQ(SysCloseRequestCount(), 3);
    EXPECT_TRUE(a.Get().empty());
}

// A record with two lists in its tail, in inheritance groups 0 and 1: L is
// the holder, or cVector for the twin whose files the holder's must match.
template <class L>
struct cTwoLists : cSerializable {
    int32_t m_nId = 0;
    L m_A;
    L m_B;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
    }
    void DescribeTail(cTailVisitor& t) override
    {
        // The last argument is the inheritance group, which is also the index into the flags given
        // to CopyGroups.
        t.Records("m_A", m_A, 0);
        t.Records("m_B", m_B, 1);
    }
    bool operator==(const cTwoLists& o) const { return EqualRecord(o); }
};
using cLazyLists = cTwoLists<cLazyVector<cLeaf>>;
using cPlainLists = cTwoLists<cVector<cLeaf>>;

// Builds the same content for either record type. An empty input pushes nothing, so a lazy list
// then stays without a vector.
template <class R>
R MakeLists(const std::vector<int>& a, const std::vector<int>& b)
{
    R r;
    r.m_nId = 3;
    for (int v : a)
        r.m_A.push_back(cLeaf(v));
    for (int v : b)
        r.m_B.push_back(cLeaf(v));
    return r;
}

// Takes a cVector, to which a lazy holder converts by reference, so one helper serves both record
// types.
std::vector<int> Values(const cVector<cLeaf>& v)
{
    std::vector<int> out;
    for (const cLeaf& l : v)
        out.push_back(l.m_nV);
    return out;
}

const struct cListsCase {
    const char* what;
    std::vector<int> a;
    std::vector<int> b;
} kListsCases[] = {
    {"both empty", {}, {}},
    {"the first only", {1, 2}, {}},
    {"the second only", {}, {7}},
    {"both", {4}, {5, 6, 8}},
};

TEST(LazyVectorRecordTest, ListsHaveTheBytesOfVectorsAndReadBackAsThoseDo)
{
    for (const cListsCase& c : kListsCases) {
        SCOPED_TRACE(c.what);
        cLazyLists lazy = MakeLists<cLazyLists>(c.a, c.b);
        cPlainLists plain = MakeLists<cPlainLists>(c.a, c.b);
        const RecBytes bytes = SaveBytes(lazy);
        // Equal bytes mean that files written with one list type can be read with the other.
        ASSERT_EQ(bytes, SaveBytes(plain));

        cLazyLists back;
        ASSERT_TRUE(LoadBytes(back, bytes));
        EXPECT_TRUE(back == lazy);
        // Loading must not allocate for a list that is empty in the file, so HasVector follows the
        // saved content.
        EXPECT_EQ(back.m_A.HasVector(), !c.a.empty());
        EXPECT_EQ(back.m_B.HasVector(), !c.b.empty());
        EXPECT_EQ(SaveBytes(back), bytes);

        // Read over a record whose lists are bound: the vectors stay.
        cLazyLists over = MakeLists<cLazyLists>({9, 9, 9}, {9});
        // Bound before loading, with other elements in both lists: the load has to replace the
        // contents but keep the vector at its address.
        const cVector<cLeaf>* boundA = &over.m_A.Edit();
        ASSERT_TRUE(LoadBytes(over, bytes));
        EXPECT_EQ(&over.m_A.Edit(), boundA);
        EXPECT_TRUE(over == lazy);

        // Every cut of the file reads as it does into the vectors.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // Tries each length from 0 to one byte short of the whole. The cVector record sets the
            // standard: the lazy one must succeed or fail alike and keep the same partly read
            // values.
            cLazyLists cutLazy;
            cPlainLists cutPlain;
            const bool lazyOk = LoadBytes(cutLazy, bytes.data(), n);
            ASSERT_EQ(lazyOk, LoadBytes(cutPlain, bytes.data(), n)) << n << " bytes";
            EXPECT_EQ(cutLazy.m_nId, cutPlain.m_nId) << n << " bytes";
            EXPECT_EQ(Values(cutLazy.m_A), Values(cutPlain.m_A)) << n << " bytes";
            EXPECT_EQ(Values(cutLazy.m_B), Values(cutPlain.m_B)) << n << " bytes";
        }
    }
}

TEST(LazyVectorRecordTest, ComparisonCopyAndGroupCopyReachTheLists)
{
    const cLazyLists source = MakeLists<cLazyLists>({1, 2}, {3});
    cLazyLists changed = source;
    // Changes one element inside the second list and leaves the list sizes alone, so the
    // comparison has to look into the elements to notice it.
    changed.m_B[0].m_nV = 4;
    EXPECT_FALSE(changed == source);

    cLazyLists copy;
    copy.CopyRecord(source);
    EXPECT_TRUE(copy == source);
    EXPECT_NE(copy.m_A.data(), source.m_A.data());

    // Group 0 only: the first list comes from the source, the second stays.
    cLazyLists target = MakeLists<cLazyLists>({}, {8, 8});
    // The flags are indexed by group: 1 copies group 0, which holds m_A, and 0 leaves group 1 with
    // m_B at 8, 8.
    target.CopyGroups(std::vector<int8_t>{1, 0}, source);
    EXPECT_EQ(Values(target.m_A), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(target.m_B), (std::vector<int>{8, 8}));
    // An empty source list copied over no vector allocates none.
    cLazyLists empty;
    cLazyLists into;
    // Both groups are copied, but each source list is empty, so neither target list may gain a
    // vector.
    into.CopyGroups(std::vector<int8_t>{1, 1}, empty);
    EXPECT_FALSE(into.m_A.HasVector() || into.m_B.HasVector());
}

} // namespace

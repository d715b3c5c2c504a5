/*
 * Tests the checked containers: what a bad index logs and returns, and how the editing methods
 * treat positions outside the content. A failed access is observed through the project log, the
 * count of close requests and the value handed back. The editing tests compare the whole content
 * after each change.
 */
#include "common/Vector.h"

#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// An int and 60 bytes of padding make 64, the element size expected in the log lines.
struct cBig {
    int v = 0;
    char pad[60] = {};
};

class VectorTest : public ::testing::Test {
protected:
    // The count outlives a single test, so it is cleared for the exact comparisons below.
    void SetUp() override { SysResetCloseRequests(); }
    cTempProject m_Project;
};

TEST_F(VectorTest, FailedAccessLogsClosesAndReturnsElementZero)
{
    cVector<cBig> v(3);
    v[0].v = 10;
    v[2].v = 12;
    EXPECT_EQ(v[2].v, 12);
    EXPECT_EQ(SysCloseRequestCount(), 0);
    // Both bad indexes fall back to element 0, which holds 10, and each adds one close request.
    EXPECT_EQ(v[-1].v, 10);
    EXPECT_EQ(v[3].v, 10);
    EXPECT_EQ(SysCloseRequestCount(), 2);
    std::string log = m_Project.ReadLog();
    EXPECT_NE(log.find("err V[-1] ( 3 , 64 )"), std::string::npos);
    EXPECT_NE(log.find("err V[3] ( 3 , 64 )"), std::string::npos);
}

TEST_F(VectorTest, EmptyVectorThrowsAfterLoggingAndCatchAndLogContains)
{
    cVector<int> v;
    // With no element 0 to fall back on, the access throws, but only after logging and asking to
    // close.
    EXPECT_THROW(v[0], std::out_of_range);
    EXPECT_NE(m_Project.ReadLog().find("err V[0] ( 0 , 4 )"), std::string::npos);
    EXPECT_EQ(SysCloseRequestCount(), 1);
    bool ok = CatchAndLog("dispatch", [&] { v[0] = 1; });
    EXPECT_FALSE(ok);
    EXPECT_NE(m_Project.ReadLog().find("dispatch : invalid vector<T> subscript"), std::string::npos);
}

TEST_F(VectorTest, ListFailureReturnsOneDefaultElement)
{
    cList<int> l{1, 2};
    EXPECT_EQ(l[1], 2);
    // Two failed reads give the same address, so the fallback element is shared between them.
    int& a = l[5];
    int& b = l[5];
    EXPECT_EQ(&a, &b);
    EXPECT_NE(m_Project.ReadLog().find("err L[5] ( 2 , 4 )"), std::string::npos);
}

TEST_F(VectorTest, InsertEraseRemoveReset)
{
    cVector<int> v{1, 2, 3};
    // Position 7 is past the end of three elements, so the 9 is appended.
    v.Insert(7, 9);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 9}));
    v.Insert(0, 0);
    EXPECT_EQ(v.front(), 0);
    cVector<int> e;
    e.Insert(0, 5);
    EXPECT_EQ(e, (std::vector<int>{5}));
    EXPECT_EQ(v.Erase(10), 0);
    EXPECT_EQ(v.EraseN(1, 2), 1);
    EXPECT_EQ(v, (std::vector<int>{0, 3, 9}));
    // The range runs past the end: only the 9 is removed, and the result is 0.
    EXPECT_EQ(v.EraseN(2, 5), 0);
    EXPECT_EQ(v, (std::vector<int>{0, 3}));

    int p = 0, q = 0;
    cVector<int*> ptrs{&p, &q, &p};
    // Removes both entries equal to &p, which is why the second call finds none.
    EXPECT_TRUE(ptrs.Remove(&p));
    EXPECT_EQ(ptrs, (std::vector<int*>{&q}));
    EXPECT_FALSE(ptrs.Remove(&p));
    // The old 0 and 3 are not kept; the result is four zeros.
    v.Reset(4);
    EXPECT_EQ(v, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(v.Fill(7), 4u);
    EXPECT_EQ(v[3], 7);
}

} // namespace

#include "common/FlagVector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace {

using cFlags = cFlagVector<11>;

std::vector<int8_t> Count(size_t n)
{
    std::vector<int8_t> v(n);
    std::iota(v.begin(), v.end(), static_cast<int8_t>(1));
    return v;
}

// The flag vector packs between byte members of its owner.
static_assert(alignof(cFlags) == 1);
static_assert(sizeof(cFlags) == 12);
static_assert(sizeof(cFlagVector<37>) == 38);

// Whatever the count, inline or on the heap, the flags read back as given
// through every way in and every copy and move.
TEST(FlagVector, KeepsItsFlagsInlineAndOnTheHeap)
{
    for (size_t n : {size_t{0}, size_t{1}, size_t{11}, size_t{12}, size_t{40}, size_t{300}}) {
        SCOPED_TRACE(n);
        const std::vector<int8_t> want = Count(n);
        cFlags assigned;
        assigned = want;
        EXPECT_EQ(assigned, want);
        EXPECT_EQ(assigned.size(), n);

        cFlags pushed;
        for (int8_t v : want)
            pushed.push_back(v);
        EXPECT_EQ(pushed, want);

        cFlags copy(assigned);
        EXPECT_EQ(copy, want);
        cFlags moved(std::move(copy));
        EXPECT_EQ(moved, want);
        EXPECT_TRUE(copy.empty());

        // Assigning over a vector held on the heap, and onto an inline one.
        cFlags big;
        big = Count(500);
        big = assigned;
        EXPECT_EQ(big, want);
        cFlags small(3, 7);
        small = std::move(moved);
        EXPECT_EQ(small, want);
        EXPECT_EQ(static_cast<std::vector<int8_t>>(small), want);
    }
}

TEST(FlagVector, ResizeKeepsWhatIsHeldAndFillsTheRest)
{
    cFlags f;
    f.assign(5, 2);
    f.resize(20, 9); // leaves the inline bytes
    ASSERT_EQ(f.size(), 20u);
    EXPECT_EQ(f[4], 2);
    EXPECT_EQ(f[5], 9);
    EXPECT_EQ(f[19], 9);
    f.resize(3);
    EXPECT_EQ(f, std::vector<int8_t>(3, 2));
    f.resize(6);
    EXPECT_EQ(f[5], 0);
    EXPECT_EQ(f.Fill(1), 6u);
    EXPECT_EQ(f, std::vector<int8_t>(6, 1));
    f.clear();
    EXPECT_TRUE(f.empty());
    EXPECT_NE(f, std::vector<int8_t>(1, 0));
}

} // namespace

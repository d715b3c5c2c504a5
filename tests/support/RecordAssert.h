// GoogleTest assertion for records: EXPECT_TRUE(RecordsEqual(expected, actual))
// passes when the records compare equal and otherwise names the first
// declared member that differs (tests/support/RecordPrinter.h).
#pragma once

#include "tests/support/RecordPrinter.h"

#include <gtest/gtest.h>

template <class T>
::testing::AssertionResult RecordsEqual(const T& expected, const T& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::string first = FirstMemberDifference(expected, actual);
    if (first.empty())
        first = "the declared members are equal; a nested part differs";
    return ::testing::AssertionFailure() << "records differ: " << first;
}

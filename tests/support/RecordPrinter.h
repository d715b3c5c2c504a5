// A printer for records: names the first place where two records of one
// class differ, with the expected and the actual value, so a failed
// comparison says more than "false".
#pragma once

#include "common/Serializable.h"

#include <string>

// "" when every member the two records declare for `version` is equal (as
// EqualMembers compares them) and so is every part of their tails.
// Otherwise one line such as
//   "int32 member 3 (byte 28 of the record), element 1 of 4: expected 5, actual 7",
//   "string member 0: expected \"a\", actual \"b\"",
//   "m_Flow[1].m_Command: expected 2 records, actual 3" or
//   "m_Cond[0]: int16 member 2 (...): expected 0, actual 18".
std::string FirstMemberDifference(const cSerializable& expected, const cSerializable& actual,
                                  int version = g_nDataVersion);

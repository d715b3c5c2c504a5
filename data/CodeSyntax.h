// The pieces of the code line's reading that the game's evaluator and the
// editor's checker share, so that the two refuse alike what both refuse: a
// nesting of groups and calls past the limit, a variable past the stores
// ("C256", "C-1", "S99999"), a member asked of "sys." (which names no
// character), and an operator without a value right before and after it in
// its list of terms (one at either end, two in a row). Each side makes
// these checks where it reads the list of terms or the group concerned; the
// rest of the reading is each side's own (the game reads an unknown word as
// a constant, the checker refuses it).
//
// Texts are CP932; the box texts are UTF-8 printf formats.
#pragma once

#include "data/CodeTables.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Groups and calls nest at most this deep (the line itself counts 0); a
// deeper one fails with kCodeBoxTooDeep, which keeps the recursion of both
// readers within their stacks.
inline constexpr int kCodeMaxDepth = 1024;

// The boxes of the faults the language has no text of its own for.
inline constexpr const char kCodeBoxTooDeep[] = "括弧の入れ子が深すぎます！(%d 段まで)";   // kCodeMaxDepth
inline constexpr const char kCodeBoxVarRange[] = "変数 %s は範囲外です！";                 // the word
inline constexpr const char kCodeBoxSysMember[] = "オブジェクト \"sys.\" にメンバー \"%s\" はありません！"; // the member
inline constexpr const char kCodeBoxNoValue[] = "演算子 \"%s\" の左右に値がありません！";  // the operator

// The leading decimal integer of s (an optional sign, then digits; 0 when
// there are none), held at the int32 range: the number of a variable word
// after its "C" or "S", and the value of a number word.
int32_t CodeLeadingInt(std::string_view s);

// Whether n is the number of a variable in the stores.
inline bool CodeVarInRange(int32_t n) { return n >= 0 && n < kCodeVarCount; }

// The position of the first operator among ops[0, count) that has no value
// right before or right after it, or -1 when every operator has both.
int CodeOperatorWithoutValue(const OPERAND* ops, size_t count);

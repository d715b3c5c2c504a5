// What the text of a code line alone decides, read the same way by the
// game's evaluator and the editor's checker: a group or call without its
// ")", a "rand" call without exactly two arguments, a word that is neither
// an operator, a variable, a member, a system value nor a number, an object
// prefix that is none ("x." as well as "x.y."), a member asked of "sys.", a
// variable past the stores ("C256", "C-1", "S99999"), and an operator without
// a value right before and after it (two operators in a row, one at either
// end). Values known only at play time (a divisor that
// turns out 0, a missing target) are left to the evaluation.
//
// Texts are CP932; the message is UTF-8, the error box's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The message of the first fault of the line in reading order, or "" when
// the text is sound.
std::string CodeTextFault(const std::string& text);

// The leading decimal integer of s (an optional sign, then digits; 0 when
// there are none), held at the int32 range: the number of a variable word
// after its "C" or "S", and the value of a number word.
int32_t CodeLeadingInt(std::string_view s);

// What the text of a code line alone decides, read the same way by the
// game's evaluator and the editor's checker: a group or call without its
// ")", a "rand" call without exactly two arguments, a word that is neither
// an operator, a variable, a member, a system value nor a number, an object
// prefix that is none ("x." as well as "x.y."), a member asked of "sys.", and
// an operator without a value right before and after it (two operators in a
// row, one at either end). Values known only at play time (a divisor that
// turns out 0, a missing target) are left to the evaluation.
//
// Texts are CP932; the message is UTF-8, the error box's text.
#pragma once

#include <string>

// The message of the first fault of the line in reading order, or "" when
// the text is sound.
std::string CodeTextFault(const std::string& text);

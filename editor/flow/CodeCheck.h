// The expression checker of the command "コードの実行": it reads and
// computes one line of the expression language the way the game evaluates
// it ("hp = hp + 10", "sys.time = tg.v3", "C5 = rand(0,5)"), with a
// placeholder of 1 where the game reads a variable, a member or a system
// value, and shows an error box ("エラー") for every problem it meets:
// a missing ")", a "rand" call without exactly two arguments, a word that
// is no keyword, variable or number, a word before "." that is no object,
// a division or remainder by 0, an assignment to what is not a variable,
// member or system value; and, as the game refuses them
// (data/CodeSyntax.h), an operator without a value on each side, a variable
// past its store, a member asked of "sys.", groups nested too deep. The
// boxes quote the words as the line holds them once its groups and calls
// are replaced by their decimal values.
//
// An error ends only the computation that met it, with the value 0 in its
// place: each group and each argument of a call is checked with its own
// boxes, so one line can show several, while within one list of terms only
// the first fault shows. The line ends at its first zero byte, as in the
// game. The check writes nothing but its own placeholder. "rand" draws from
// a generator of its own, started with the same seed at every CheckCode, so
// a line always gets the same verdict. Texts are CP932 (the messages
// UTF-8); the error flag is one global: UI thread only, never nested.
#pragma once

#include <cstdint>
#include <string>

class cChara;

// True when the line showed no error box. subject is the character the
// game would evaluate it for; the check does not use it.
bool CheckCode(const std::string& text, cChara* subject);
// The value of a text with groups "( )" and "rand" calls, computed
// innermost first and written back into the text; errors set the flag.
int32_t CheckCodeExpr(const std::string& text, cChara* subject);
// The value of a text of words separated by single-byte spaces, without
// groups or calls: "*", "/" and "%" first, then "+" and "-", then "=",
// each level from left to right.
int32_t CheckCodeTerms(const std::string& text, cChara* subject);

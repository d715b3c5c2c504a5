// The expression language of the command "コードの実行": one line of
// integer arithmetic over constants, a character's statuses and variables
// ("my", "tg", "pl"), the common ("C") and stage ("S") variables and five
// system values ("sys"), with "=", groups and the function rand.
//
// Evaluation has two layers. ParseCode rewrites the text: every group and
// every call of a function is evaluated and replaced by its decimal value.
// EvalCode cuts what is left into operands and operators at single-byte
// spaces and reduces them by operator level (data/CodeTables.h), left to
// right within a level; "=" comes last and clamps what it stores into the
// target's range.
//
// Errors are reported in a box ("エラー") and always set the error flag,
// which RunCode clears; a failing text is worth 0 and, inside a group or a
// call's argument, the enclosing text goes on with that 0, so assignments
// elsewhere in the line still happen. A word that is none of the language's
// reads as the constant of its leading decimal integer (0 without one); a
// prefix that names no object is refused only where no operand came since
// the start or the prefix before it. Refused as the editor's checker refuses
// them (data/CodeSyntax.h): an operator without a value on each side, a
// variable past its store, a member asked of "sys.", groups nested deeper
// than kCodeMaxDepth. Assignments made before an error keep their effect.
// Texts may be of any length. Runs on the game thread inside the flow step
// (or the item commands); nothing is locked.
#pragma once

#include <string>

class cChara;

// Set by every failure since the last RunCode.
extern int g_bCodeError;

// Runs the line for the character: 1 on success, 0 when an error occurred.
// On success a change of the character's hit points or SP shows its gauge.
int RunCode(const std::string& text, cChara* chara);
// The value of a text after its groups and calls are resolved.
int ParseCode(const std::string& text, cChara* chara);
// The value of a text without groups or calls.
int EvalCode(const std::string& text, cChara* chara);

// The code command's error boxes: a line's first error in an attempt opens
// a box, the errors of its later runs go to the report log. The stage
// set-up forgets the lines at every attempt.
void ResetCodeErrorBoxes();

// Cuts the string at its first zero byte; its new length.
int SyncStrLen(std::string& s);
// count characters from start: a negative start shortens the count by as
// much and starts at 0; a start past the end gives ""; a negative count or
// one past the end takes the rest.
std::string SubStr(const std::string& s, int start, int count);
// Brings *value into [low, high] (below low it becomes low, else above high
// it becomes high) and returns it.
int ClampInt(int* value, int low, int high);

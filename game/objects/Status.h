// The numbers that flows change and test: the variable stores, the
// statuses of a character and of the game, the value operand of the status
// command and condition, and the arithmetic and comparisons on them.
//
// Stores: the 256 common variables (Progress.m_vCommonVal), the stage
// variables of the play scene (m_vStageVar) and each character's nine
// (m_vVar), all kept within -999999..999999 by every change made here.
// Indexes read from files go through the checked access (a log line and a
// close request on a bad one).
//
// Subjects: 0 the executing character, 1 its target, 2 the game; other
// values select the executing character. A null target cancels a change
// and makes a condition false.
#pragma once

#include <cstdint>

class cChara;
class cEdCommand;
class cEdCond;

// Values of the HP and SP range and of the variables.
constexpr int32_t kStatusMax = 999999;

// base x n % rounded half away from zero, saturated to the int32 range.
int Percent(int base, int n);

// Operations: 0 set, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder,
// 6 percent; others leave the value. Every operation runs in 64 bits, the
// result is clamped to [lo, hi] and then stored in the field's width;
// division and remainder by 0 leave the value (then clamped).
void ApplyOpInt(int32_t* p, int n, int op, int lo, int hi);
void ApplyOpChar(int8_t* p, int n, int op, int lo, int hi);
void ApplyOpShort(int16_t* p, int n, int op, int lo, int hi);

// a op b for the operators 0 ==, 1 !=, 2 >=, 3 <=, 4 >, 5 <; others 0.
// The narrow forms compare in their width (b cut to its low bits).
int CompareInt(int a, int b, int op);
int CompareChar(int8_t a, int8_t b, int op);
int CompareShort(int16_t a, int16_t b, int op);
// value compared by the condition's operator with v, or with the percent
// switch set with Percent(base, v) clamped to [lo, hi].
int CompareIntPct(int value, int base, int v, const cEdCond& k, int lo, int hi);
int CompareShortPct(int16_t value, int base, int v, const cEdCond& k, int lo, int hi);

// The status command ("ステータスの操作") on the executing character c.
void DoStatus(cChara* c, const cEdCommand& cmd);
// The status condition (kind 4) for the executing character c.
int CheckStatusCond(const cEdCond& k, cChara& c);

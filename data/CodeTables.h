// The keyword tables and the operand record of the expression language that
// the command "コードの実行" carries: one line such as "hp = hp + 10" or
// "C5 = rand(0,5)". The game evaluates it for a character; the editor's code
// dialog checks it with the same tables and the same record before it stores
// the line, so both read one definition.
//
// A table is an array of ASCII texts ended by an empty text; a word's
// position in its table is the index kept in an OPERAND. Comparisons are
// exact and case-sensitive. The tables are constant from compile time on,
// so they may be read from any thread and from static initialisers.
#pragma once

#include <cstdint>
#include <cstring>

class cChara;

inline constexpr const char* CodeFuncName[] = {"rand", ""};
inline constexpr const char* CodeOpName[] = {"=", "+", "-", "*", "/", "%", ""};
inline constexpr const char* CodeObjName[] = {"my", "tg", "pl", "sys", ""};
inline constexpr const char* CodeScopeName[] = {"C", "S", ""};
inline constexpr const char* CodeMemberName[] = {
    "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "hp", "sp", "mhp",
    "msp", "cid", "z", "mark", "sight", "power", "imp", "def", "impd", "stop",
    "getsc", ""};
inline constexpr const char* CodeSystemName[] = {"time", "scrlx", "scrly", "score", "life", ""};

// The variables a line reaches: "C0".."C255" (the common values) and
// "S0".."S255" (the stage's values); the game's stores hold this many.
inline constexpr int32_t kCodeVarCount = 256;

// The level at which each operator of CodeOpName is applied; level 0 first,
// and within one level from left to right.
inline constexpr int32_t CodeOpLevel[] = {2, 1, 1, 0, 0, 0};
inline constexpr int32_t kCodeOpLevels = 3;

// Positions in CodeOpName.
enum : int32_t { kCodeOpAssign = 0, kCodeOpAdd, kCodeOpSub, kCodeOpMul, kCodeOpDiv, kCodeOpMod };
// Positions in CodeObjName.
enum : int32_t { kCodeObjMy = 0, kCodeObjTarget, kCodeObjPlayer, kCodeObjSystem };
// Positions in CodeMemberName from "hp" on ("v1".."v8" are 0..7).
enum : int32_t {
    kCodeMemberHp = 8, kCodeMemberSp, kCodeMemberMaxHp, kCodeMemberMaxSp, kCodeMemberCid,
    kCodeMemberZ, kCodeMemberMark, kCodeMemberSight, kCodeMemberPower, kCodeMemberImp,
    kCodeMemberDef, kCodeMemberImpd, kCodeMemberStop, kCodeMemberGetsc
};
// Positions in CodeSystemName.
enum : int32_t { kCodeSysTime = 0, kCodeSysScrollX, kCodeSysScrollY, kCodeSysScore, kCodeSysLife };

// The number of entries of a table, its terminator excluded.
inline int CodeTableCount(const char* const* table)
{
    int n = 0;
    while (table[n][0] != '\0')
        ++n;
    return n;
}

// The position of word (length bytes, need not end in a zero) in table, or
// -1 when it is not there. An empty word is never found.
inline int CodeTableFind(const char* const* table, const char* word, size_t length)
{
    if (length == 0)
        return -1;
    for (int i = 0; table[i][0] != '\0'; ++i)
        if (std::strlen(table[i]) == length && std::memcmp(table[i], word, length) == 0)
            return i;
    return -1;
}

// One operand or operator of a line being reduced. The evaluator keeps the
// operands of one text in a cVector of them; the editor's checker uses the
// same record with placeholders where the game reads live values.
struct OPERAND {
    enum : int32_t { kConst = 0, kVariable = 1, kMember = 2, kSystem = 3, kOperator = 4 };
    enum : int32_t { kWidthByte = 0, kWidth16 = 2, kWidth32 = 4 };

    int32_t m_nKind = kConst;
    int32_t m_nValue = 0;        // read when the operand was made
    void* m_lpStorage = nullptr; // where "=" writes; null for constants and operators
    int32_t m_nWidth = kWidth32; // how "=" writes: kWidthByte, kWidth16 or kWidth32 (signed)
    int32_t m_nOperator = 0;     // operators: position in CodeOpName
    int32_t m_nMin = -999999;    // "=" clamps the value it writes into [m_nMin, m_nMax]
    int32_t m_nMax = 999999;
    int32_t m_nMember = 0;       // members: position in CodeMemberName
    int32_t m_nSystem = 0;       // system values: position in CodeSystemName
    cChara* m_lpObject = nullptr; // members: the character they belong to

    // Width 4, bounds -999999..999999, no operator, member, system value or
    // object.
    void Init(int32_t value, void* storage, int32_t kind)
    {
        *this = OPERAND();
        m_nValue = value;
        m_lpStorage = storage;
        m_nKind = kind;
    }
};

using CODETOKEN = OPERAND;

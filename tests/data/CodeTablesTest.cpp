/*
 * Pins down the word tables of the code language, the constants that index them, the lookup and
 * the reset of an operand. Position is meaning here: the constants and CodeOpLevel refer to words
 * by index, so inserting or moving a word shifts whatever follows it. The tests therefore compare
 * whole tables in order and then check single constants against them.
 */
#include "data/CodeTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodeTables, TablesHoldTheirWordsInOrder)
{
    struct Case {
        const char* name;
        const char* const* table;
        const char* joined;
    };
    const Case cases[] = {
        {"CodeFuncName", CodeFuncName, "rand"},
        {"CodeOpName", CodeOpName, "= + - * / %"},
        {"CodeObjName", CodeObjName, "my tg pl sys"},
        {"CodeScopeName", CodeScopeName, "C S"},
        {"CodeMemberName", CodeMemberName,
         "v1 v2 v3 v4 v5 v6 v7 v8 hp sp mhp msp cid z mark sight power imp def impd stop getsc"},
        {"CodeSystemName", CodeSystemName, "time scrlx scrly score life"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string joined;
        // Joining the words with single spaces lets one comparison catch a missing, extra or moved
        // word.
        for (int i = 0; i < CodeTableCount(c.table); ++i)
            joined += (i ? " " : "") + std::string(c.table[i]);
        EXPECT_EQ(joined, c.joined);
    }
}

TEST(CodeTables, NamedPositionsAndLevelsMatchTheTables)
{
    EXPECT_STREQ(CodeOpName[kCodeOpMod], "%");
    EXPECT_STREQ(CodeObjName[kCodeObjSystem], "sys");
    EXPECT_STREQ(CodeMemberName[kCodeMemberHp], "hp");
    EXPECT_STREQ(CodeMemberName[kCodeMemberGetsc], "getsc");
    EXPECT_STREQ(CodeSystemName[kCodeSysLife], "life");
    // The level array has to match the operator table entry for entry. A mismatch ends the test
    // before the loop below reads past either one.
    ASSERT_EQ(sizeof(CodeOpLevel) / sizeof(CodeOpLevel[0]), size_t(CodeTableCount(CodeOpName)));
    // In table order: = has level 2, + and - have 1, and * / % have 0.
    const int levels[] = {2, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(CodeOpName[i]);
        EXPECT_EQ(CodeOpLevel[i], levels[i]);
        EXPECT_LT(CodeOpLevel[i], kCodeOpLevels);
    }
}

TEST(CodeTables, FindIsExactAndCaseSensitive)
{
    struct Case {
        const char* word;
        size_t length;
        int expected;
    };
    // The result is an index, so v8 gives 7 because v1 is at 0, and -1 means not found.
    const Case cases[] = {
        {"hp", 2, kCodeMemberHp},
        {"Hp", 2, -1},
        {"hpx", 2, kCodeMemberHp}, // only the first two bytes are the word
        {"h", 1, -1},               // a prefix of an entry is not the entry
        {"mhp", 3, kCodeMemberMaxHp},
        {"", 0, -1},                // the terminator is never found
        {"v8", 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CodeTableFind(CodeMemberName, c.word, c.length), c.expected);
    }
}

TEST(CodeTables, InitMakesAPlainOperand)
{
    OPERAND op;
    // The members are set to other values first, so the checks show that Init overwrites them and
    // does not rely on a fresh object.
    op.m_nWidth = OPERAND::kWidthByte;
    op.m_nMin = 0;
    op.m_nMax = 7;
    op.m_nMember = kCodeMemberZ;
    op.m_nOperator = kCodeOpMul;
    int32_t storage = 0;
    op.Init(42, &storage, OPERAND::kVariable);
    EXPECT_EQ(op.m_nValue, 42);
    EXPECT_EQ(op.m_lpStorage, &storage);
    EXPECT_EQ(op.m_nKind, OPERAND::kVariable);
    EXPECT_EQ(op.m_nWidth, OPERAND::kWidth32);
    EXPECT_EQ(op.m_nMin, -999999);
    EXPECT_EQ(op.m_nMax, 999999);
    EXPECT_EQ(op.m_nMember, 0);
    EXPECT_EQ(op.m_nOperator, 0);
    EXPECT_EQ(op.m_lpObject, nullptr);
    CODETOKEN token = op; // the editor's name for the same record
    EXPECT_EQ(token.m_nValue, 42);
}

} // namespace

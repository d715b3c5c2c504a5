/*
 * Pins the label, command and status tables by row count, by chosen rows and by what a lookup
 * gives outside them. Texts are held in CP932, so a test either converts the expected literal with
 * SJ or the stored text with U8 before comparing. Lookups take the number a record stores, which
 * for some tables is shifted by one against the row. Out-of-range numbers give empty text or an
 * entry without parameters. The scroll states are global and filled by a call, so their test puts
 * the earlier contents back.
 */
#include "data/LabelTables.h"

#include "platform/system/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelTables, NameListsEndWithTheirTerminator)
{
    // The name serves only to tell the failing table apart in the trace.
    struct Case {
        const char* name;
        int count;
        int expected;
    };
    // Counts leave out the terminator: g_strDistanceAxis counts 7, and its last text is in row 6.
    const Case cases[] = {
        {"g_strCondJudge", LabelCount(g_strCondJudge), 2},
        {"g_strDistanceAxis", LabelCount(g_strDistanceAxis), 7},
        {"g_strFlowID", LabelCount(g_strFlowID), 27},
        {"g_strFlowGroup", LabelCount(g_strFlowGroup), 27},
        {"g_strFlowTiming", LabelCount(g_strFlowTiming), 20},
        {"g_strDirection", LabelCount(g_strDirection), 13},
        {"g_strShotMove", LabelCount(g_strShotMove), 10},
        {"g_strGiant", LabelCount(g_strGiant), 10},
        {"g_strScale", LabelCount(g_strScale), 9},
        {"g_strIgnoreFaction", LabelCount(g_strIgnoreFaction), 9},
        {"g_strMessagePos", LabelCount(g_strMessagePos), 9},
        {"SwordDirectionNames", LabelCount(SwordDirectionNames), 4},
        {"IfNotName", LabelCount(IfNotName), 2},
        {"CalcOpName", LabelCount(CalcOpName), 7},
        {"CharaVarName", LabelCount(CharaVarName), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.count, c.expected);
    }
}

TEST(LabelTables, TextsAreStoredAsCp932)
{
    // Here the expected text is converted to CP932; the next check goes the other way and converts
    // the stored text to UTF-8.
    EXPECT_EQ(g_strFlowTiming[19], SJ("なし（フローの操作コマンドで実行）"));
    EXPECT_EQ(U8(g_strFlowTiming[18]), "ステージ開始前");
    // Double-byte text: not UTF-8 bytes.
    EXPECT_NE(g_strFlowTiming[0], std::string("常時"));
    EXPECT_EQ(U8(g_strFlowID[26]), "Z");
    EXPECT_EQ(U8(g_strFlowGroup[1]), "a");
}

TEST(LabelTables, VariableOperationsKeepTheirXAndBlanksSingleByte)
{
    EXPECT_EQ(U8(CalcOpName[5]), "÷ X の余り");
    // Only the sign is converted. The X and the blank are plain single bytes, so a full-width X or
    // blank in the table would fail here.
    EXPECT_EQ(CalcOpName[6], "X " + SJ("％"));
    EXPECT_EQ(U8(CharaVarName[0]), "1 キャラ変数-1");
    EXPECT_EQ(U8(CharaVarName[7]), "8 キャラ変数-8");
}

TEST(LabelTables, StoredValuesOutsideATableGiveEmptyText)
{
    // The combo of g_strIgnoreFaction shows row stored + 1, g_strGiant row stored - 1.
    EXPECT_EQ(U8(LabelAt(g_strIgnoreFaction, -1 + 1)), "なし");
    // Row 0 belongs to the stored value -1, so a stored 0 lands in row 1.
    EXPECT_EQ(U8(LabelAt(g_strIgnoreFaction, 0 + 1)), "0");
    EXPECT_EQ(U8(LabelAt(g_strGiant, 1 - 1)), "しない");
    // Rows run from 0 to 6, so 7 is the first index past them; 127 and -128 are the limits of a
    // signed 8-bit value.
    for (long long bad : {-1LL, 7LL, 8LL, 127LL, -128LL}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(LabelAt(g_strDistanceAxis, bad), "");
    }
    EXPECT_EQ(U8(LabelAt(g_strDistanceAxis, 6)), "円");
}

TEST(LabelTables, ConditionTypesAreIndexedByTheStoredOneBasedValue)
{
    // Stored condition types begin at 1, so 0 has no name, and 7 is the last that has one.
    EXPECT_EQ(CondTypeName(0), "");
    EXPECT_EQ(U8(CondTypeName(1)), "コモン変数条件");
    EXPECT_EQ(U8(CondTypeName(7)), "距離条件");
    for (long long bad : {-1LL, 8LL, 9LL, 127LL, -128LL}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CondTypeName(bad), "");
    }
}

TEST(LabelTables, CommandTablesOfBothCategories)
{
    // Kind 0 is a valid argument that yields an entry with no name and no parameters.
    EXPECT_EQ(GetCommandType(0, 0).strName, "");
    EXPECT_EQ(GetCommandType(0, 0).nParamNum, 0);
    EXPECT_EQ(U8(GetCommandType(0, 1).strName), "ウエイト");
    EXPECT_EQ(U8(GetCommandType(0, 22).strName), "ステータスの操作");
    EXPECT_EQ(GetCommandType(0, 22).nParamNum, 18);
    EXPECT_EQ(U8(GetCommandType(0, 36).strName), "コードの実行");
    EXPECT_EQ(U8(GetCommandType(1, 1).strName), "フローの変更");
    EXPECT_EQ(GetCommandType(1, 1).nParamNum, 2);
    // Item kind t is character kind t + 15 for t = 2..21.
    for (int t = 2; t <= 21; ++t) {
        // The ends of the range are t = 2, which matches row 17, and t = 21, which matches row 36,
        // the last character kind.
        SCOPED_TRACE(t);
        EXPECT_EQ(GetCommandType(1, t).strName, g_CommandType[t + 15].strName);
        EXPECT_EQ(GetCommandType(1, t).nParamNum, g_CommandType[t + 15].nParamNum);
    }
    struct Bad {
        int category;
        long long kind;
    };
    // Kind 36 exists in category 0 but not in category 1, where 21 is the last, so the limit must
    // depend on the category.
    for (Bad b : {Bad{0, 37}, Bad{0, -1}, Bad{1, 22}, Bad{1, 36}, Bad{1, -3}, Bad{0, 127}}) {
        SCOPED_TRACE(b.kind);
        EXPECT_EQ(GetCommandType(b.category, b.kind).strName, "");
        EXPECT_EQ(GetCommandType(b.category, b.kind).nParamNum, 0);
    }
}

TEST(LabelTables, StatusAndStateRanges)
{
    EXPECT_EQ(U8(g_CharaStatus[7].strName), "マーク番号");
    EXPECT_EQ(g_CharaStatus[7].nValueMin, -121);
    EXPECT_EQ(g_CharaStatus[7].nValueMax, 119);
    // Only HP and SP compare in percent; ID, Z and mark cannot take a percent value.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_CharaStatus[i].bPercent, i == 1 || i == 2 ? 1 : 0);
        // Rows 5 to 7 are the exceptions here, while the comparison flag above is set for rows 1
        // and 2 alone.
        EXPECT_EQ(g_CharaStatus[i].bCmdPercent, i >= 5 && i <= 7 ? 0 : 1);
        EXPECT_EQ(g_CharaStatus[i].nReserved, 0);
    }
    EXPECT_EQ(g_SystemStatus[1].nMin, -480);

    // Choice lists are copied up to the terminator.
    EXPECT_EQ(g_CharaState[0].vChoices.size(), 1u);
    EXPECT_EQ(g_CharaState[3].vChoices.size(), 4u);
    EXPECT_EQ(g_CharaState[5].vChoices.size(), 10u);
    EXPECT_EQ(g_CharaState[5].nMin, 1);
    EXPECT_EQ(g_CharaState[5].nDefault, 1);
    EXPECT_EQ(U8(g_CharaState[6].vChoices[1]), "ON");
}

TEST(LabelTables, ScrollStatesAreFilledOnlyByTheirInitialiser)
{
    // Before start-up the game player's view: an empty table.
    STATEINFO saved[2] = {g_ScrollState[0], g_ScrollState[1]};
    // Blanking both rows first shows that the call below fills them, whatever they held before
    // this test.
    g_ScrollState[0] = STATEINFO();
    g_ScrollState[1] = STATEINFO();
    EXPECT_TRUE(g_ScrollState[0].strName.empty());
    InitScrollStates();
    EXPECT_EQ(U8(g_ScrollState[0].strName), "横スクロール");
    EXPECT_EQ(U8(g_ScrollState[1].strName), "縦スクロール");
    // An assertion, because the next line reads element 1.
    ASSERT_EQ(g_ScrollState[1].vChoices.size(), 2u);
    EXPECT_EQ(U8(g_ScrollState[1].vChoices[1]), "オートスクロール");
    // The table is shared by the whole process, so later tests must find it as it was.
    g_ScrollState[0] = saved[0];
    g_ScrollState[1] = saved[1];
}

TEST(LabelTables, ShotParameterSlots)
{
    // The first argument selects the formation or movement, the second its parameter slot.
    EXPECT_EQ(U8(FormationParamAt(3, 1).strName), "列の数");
    EXPECT_EQ(FormationParamAt(3, 1).sMin, 1);
    EXPECT_EQ(FormationParamAt(5, 0).sDefault, 6);
    EXPECT_TRUE(FormationParamAt(4, 0).strName.empty());
    EXPECT_EQ(ShotMoveParamAt(5, 1).sDefault, 999);
    EXPECT_EQ(U8(ShotMoveParamAt(7, 2).strName), "対象勢力");
    EXPECT_EQ(ShotMoveParamAt(8, 2).sMax, 359);
    // Slot 2 exists for movements 7 and 8, but movement 6 leaves it unused and therefore unnamed.
    EXPECT_TRUE(ShotMoveParamAt(6, 2).strName.empty());
    EXPECT_TRUE(FormationParamAt(6, 0).strName.empty());
    EXPECT_TRUE(ShotMoveParamAt(-1, 0).strName.empty());
    EXPECT_TRUE(ShotMoveParamAt(1, 3).strName.empty());
}

} // namespace

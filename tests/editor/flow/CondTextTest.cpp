// The one-line texts of conditions: each kind's line, the object names of
// the entry editor that is open, and stored values outside their tables
// and name lists.
#include "tests/editor/flow/CharaSheetFixture.h"

#include "data/DataGlobals.h"
#include "data/LabelTables.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/flow/CondText.h"
#include "tests/support/TestDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One line of a table. fill changes a default condition, so a case names only the fields that
// matter to its text.
struct CONDCASE {
    const char* szName;
    std::function<void(cEdCond&)> fill;
    const char* szExpected; // UTF-8
};

// Only common variable 5 and stage variable 7 get names here, so the other numbers show what a
// line looks like when the name is empty.
class CondTextTest : public cCharaSheetTest {
protected:
    void SetUp() override
    {
        cCharaSheetTest::SetUp();
        InitScrollStates();
        GValInfo.assign(256, cEdValInfo());
        GValInfo[5].m_strName = SJ("鍵");
        Stage.m_ValInfo[7].m_strName = SJ("扉");
    }
    void TearDown() override
    {
        // A test may have used a block sheet that was a local object and is gone by now. Its
        // address is dropped before the base class tears down the rest.
        StageDoc.m_lpBlockSheet = nullptr;
        GValInfo.clear();
        cCharaSheetTest::TearDown();
    }
    static void Check(const CONDCASE* cases, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(cases[i].szName);
            cEdCond c;
            cases[i].fill(c);
            // Filled beforehand to show that CondText replaces the text and does not append, also
            // for a kind whose line is empty.
            std::string text = "left over";
            CondText(text, 0, &c);
            EXPECT_EQ(U8(text), cases[i].szExpected);
        }
    }
};

// Returns the condition it was given, so that a case can set one more field in the same statement.
cEdCond& Set(cEdCond& c, int type, int var, int value, int op)
{
    c.m_nType = static_cast<int8_t>(type);
    c.m_nVar = static_cast<int16_t>(var);
    c.m_nValue = value;
    c.m_nOp = static_cast<int8_t>(op);
    return c;
}

TEST_F(CondTextTest, VariableAndDistanceLinesAndValuesOutsideTheirTables)
{
    // A value outside its table leaves a gap and the rest of the line stands. Variable 300 lies
    // past the 256 common names and still shows its number, while character variables 0 and 9 lie
    // outside 1 to 8 and leave the brackets empty.
    const CONDCASE cases[] = {
        {"no kind", [](cEdCond&) {}, ""},
        {"kind 9", [](cEdCond& c) { Set(c, 9, 1, 2, 0); }, ""},
        {"kind -3", [](cEdCond& c) { Set(c, -3, 1, 2, 0); }, ""},
        {"common 5", [](cEdCond& c) { Set(c, 1, 5, 3, 2); }, "コモン変数条件 ： 「005 鍵」 が 3 以上"},
        {"common 123", [](cEdCond& c) { Set(c, 1, 123, 0, 0); }, "コモン変数条件 ： 「123 」 が 0 である"},
        {"common past the names", [](cEdCond& c) { Set(c, 1, 300, 0, 0); }, "コモン変数条件 ： 「300 」 が 0 である"},
        {"stage 7", [](cEdCond& c) { Set(c, 2, 7, -5, 1); }, "ステージ変数条件 ： 「007 扉」 が -5 でない"},
        {"chara 1", [](cEdCond& c) { Set(c, 3, 1, 0, 0); },
         "キャラ変数条件 ： キャラ変数 「1 キャラ変数-1」が 0 である"},
        {"chara 0", [](cEdCond& c) { Set(c, 3, 0, 0, 0); }, "キャラ変数条件 ： キャラ変数 「」が 0 である"},
        {"chara 9", [](cEdCond& c) { Set(c, 3, 9, 4, 5); }, "キャラ変数条件 ： キャラ変数 「」が 4 より下"},
        {"comparison 9", [](cEdCond& c) { Set(c, 3, 8, 1, 9); },
         "キャラ変数条件 ： キャラ変数 「8 キャラ変数-8」が 1 "},
        {"distance", [](cEdCond& c) { Set(c, 7, 0, 10, 0); }, "距離条件 ： 横 10 以内"},
        {"circle outside", [](cEdCond& c) { Set(c, 7, 0, 3, 1).m_nAxis = 6; }, "距離条件 ： 円 3 外"},
        {"axis 7", [](cEdCond& c) { Set(c, 7, 0, 3, 1).m_nAxis = 7; }, "距離条件 ：  3 外"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CondTextTest, StatusLinesOfACharacterWindow)
{
    // The lines below take 自分 and ターゲット from the open window, so it has to exist before the first
    // case.
    ASSERT_TRUE(OpenFromPalette(false, 2));
    // Item 0 of a character is its variable, numbered by m_nVar, and the real statuses start at 1
    // with HP. The system has no such variable, so its item 1 is already the second entry,
    // 横スクロール速度. The same split holds for the right side when m_nRightKind is 2.
    const CONDCASE cases[] = {
        {"HP in percent", [](cEdCond& c) {
             Set(c, 4, 0, 50, 3).m_nItem = 1;
             c.m_bPercent = 1;
         }, "ステータス条件 ： 自分 の HP が 50% 以下"},
        {"target's variable, random", [](cEdCond& c) {
             Set(c, 4, 2, 0, 2).m_nSubject = 1;
             c.m_nRightKind = 1;
             c.m_nRandMin = -3;
             c.m_nRandMax = 7;
         }, "ステータス条件 ： ターゲット の 「2 キャラ変数-2」 が -3～7 以上"},
        {"system value and a status", [](cEdCond& c) {
             Set(c, 4, 0, 0, 4).m_nSubject = 2;
             c.m_nItem = 1;
             c.m_nRightKind = 2;
             c.m_nRightItem = 3;
         }, "ステータス条件 ： 横スクロール速度 が 自分 の 最大HP より上"},
        {"operand character variable", [](cEdCond& c) {
             Set(c, 4, 0, 0, 0).m_nItem = 1;
             c.m_nRightKind = 2;
             c.m_nRightSubject = 1;
             c.m_nRightVar = 3;
         }, "ステータス条件 ： 自分 の HP が ターゲット の 「3 キャラ変数-3」 である"},
        {"two variables", [](cEdCond& c) {
             Set(c, 4, 7, 0, 5).m_nLeftKind = 1;
             c.m_nLeftScope = 1;
             c.m_nRightKind = 3;
             c.m_nRightVar = 5;
         }, "ステータス条件 ： 「007 扉」が 「005 鍵」 より下"},
        {"object 5", [](cEdCond& c) { Set(c, 4, 0, 1, 0).m_nSubject = 5; }, "ステータス条件 ： 1 である"},
        {"status 40", [](cEdCond& c) { Set(c, 4, 0, 1, 0).m_nItem = 40; }, "ステータス条件 ： 自分 の  が 1 である"},
        {"giant", [](cEdCond& c) { Set(c, 5, 1, 0, 0).m_nItem = 5; }, "ステータス条件2 ： 自分 の 巨大化 が しない である"},
        {"scroll", [](cEdCond& c) {
             Set(c, 5, 1, 0, 1).m_nSubject = 2;
             c.m_nItem = 1;
         }, "ステータス条件2 ： 縦スクロール が オートスクロール でない"},
        {"state value past its choices", [](cEdCond& c) { Set(c, 5, 2, 0, 0).m_nItem = 1; },
         "ステータス条件2 ： 自分 の 透明 が  である"},
        {"situation", [](cEdCond& c) {
             Set(c, 6, 0, 0, 1).m_nSubject = 1;
             c.m_nItem = 2;
         }, "ステータス条件3 ： ターゲット が ブロックに乗っている(ブロックキャラも含む) でないなら"},
    };
    Check(cases, std::size(cases));
}

TEST_F(CondTextTest, TheOpenEntryEditorNamesTheObjects)
{
    const CONDCASE situation[] = {
        {"no editor", [](cEdCond& c) { Set(c, 6, 0, 0, 0); }, "ステータス条件3 ：  が 左向き なら"},
    };
    // With no editor open the object's name is empty, but the line is still built around it.
    Check(situation, 1);
    cVector<std::string> names;
    MakeObjectList(names, true);
    EXPECT_TRUE(names.empty());

    ASSERT_TRUE(OpenFromPalette(false, 2));
    // With false the system is left out, which gives two names. The call with true further down
    // gives three.
    MakeObjectList(names, false);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(U8(names[0]), "自分");
    // A block data window decides before the character data window.
    cCharaDataSheet* chara = Sheet();
    cBlockDataSheet block(nullptr, nullptr, nullptr);
    // Set again after the block sheet has been built, so that both windows count as open. The
    // subject must then read 主人公, the block window's name for it, and not 自分.
    StageDoc.m_lpCharaSheet = chara;
    const CONDCASE hero[] = {
        {"block window", [](cEdCond& c) { Set(c, 6, 0, 0, 0); }, "ステータス条件3 ： 主人公 が 左向き なら"},
    };
    Check(hero, 1);
    MakeObjectList(names, true);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(U8(names[2]), "システム");
}

} // namespace

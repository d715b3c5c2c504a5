// The one-line command summaries: the layout of each kind's line, the
// estimates of move times, and lines of commands whose indices, records or
// parameters a file left out of range.
#include "editor/flow/CmdSummary.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "platform/system/Text.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

class CmdSummaryTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitScrollStates();
        Database.Init();
        CommonPalette.Init();
        Stage.Init();
        GValInfo.clear();
        GValInfo.resize(256);
        GValInfo[5].m_strName = SJ("残機");
        CommonPalette.m_Block.resize(6);
        CommonPalette.m_Block[5].m_strName = SJ("岩");
        Database.m_Effect.resize(2);
        Database.m_Effect[1].m_strName = SJ("爆発");
        Database.m_Effect[1].m_Frame.resize(40);
        for (cEdEffectFrame& f : Database.m_Effect[1].m_Frame)
            f.m_nTime = 999;
        Database.m_Anime.resize(2);
        Database.m_Anime[1].m_strName = SJ("歩く");
        Database.m_Anime[1].m_Pattern.resize(3);
        for (cEdAnimePattern& p : Database.m_Anime[1].m_Pattern)
            p.m_nTime = 5000;
        Database.m_CharaEffect.resize(2);
        Database.m_CharaEffect[1].m_strName = SJ("点滅");
        Database.m_CharaEffect[1].m_nParam[0] = 30000;
    }
    void TearDown() override
    {
        Database.Init();
        CommonPalette.Init();
        Stage.Init();
        GValInfo.clear();
    }
};

cEdCommand Command(int kind, std::initializer_list<int32_t> params = {}, int time = 0, int parallel = 0)
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = static_cast<int16_t>(time);
    c.m_bParallel = static_cast<int8_t>(parallel);
    for (int32_t p : params)
        c.m_Param.push_back(p);
    c.m_Param.resize(static_cast<size_t>(GetCommandType(0, kind).nParamNum), 0);
    return c;
}

// A move command with a move record: setting type, speed, distance, unit.
cEdCommand Move(int kind, int setting, int speed, int distance, int unit, int time = 10, int parallel = 0)
{
    cEdCommand c = Command(kind, {}, time, parallel);
    NewShared(c.m_spMove);
    c.m_spMove->m_nSetting = static_cast<int8_t>(setting);
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    c.m_spMove->m_nDistance = static_cast<int16_t>(distance);
    c.m_spMove->m_nDistUnit = static_cast<int8_t>(unit);
    return c;
}

std::string Summary(const cEdCommand& c)
{
    std::string line;
    CommandSummary(line, c, g_apfnCharaCmdText, kCharaCmdTextCount);
    return U8(line);
}

struct sCase {
    const char* lpName;
    std::function<cEdCommand()> make;
    const char* lpWant;
};

void RunCases(std::initializer_list<sCase> cases)
{
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        EXPECT_EQ(Summary(c.make()), c.lpWant);
    }
}

TEST_F(CmdSummaryTest, TimePartsNamesAndParameters)
{
    RunCases({
        {"wait", [] { return Command(1, {}, 10); }, "10 ◆ ウエイト ◆"},
        {"parallel wait of 0", [] { return Command(1, {}, 0, 1); }, "P-0 ◆ ウエイト ◆"},
        {"line move by time and speed, parallel", [] { return Move(2, 0, 20, 0, 0, 10, 1); },
         "P-10 ◆ 直線移動 ◆ 前 時10 速20"},
        {"line move with an angle",
         [] {
             cEdCommand c = Move(2, 0, 10, 0, 0);
             c.m_spMove->m_nAngle = 30;
             return c;
         },
         "10 ◆ 直線移動 ◆ 前30 時10 速10"},
        {"line move to a target X only",
         [] {
             cEdCommand c = Move(2, 1, 10, 3, 1);
             c.m_spMove->m_nDirMode = 1;
             c.m_spMove->m_bTargetY = 0;
             c.m_spMove->m_nTargetX = 4;
             return c;
         },
         "10 ◆ 直線移動 ◆ 目標(4,-) 時10 距3dot"},
        {"avoidance shows both targets whatever the flags",
         [] {
             cEdCommand c = Move(7, 0, 8, 0, 0);
             c.m_spMove->m_nDirMode = 1;
             c.m_spMove->m_bTargetX = 0;
             c.m_spMove->m_bTargetY = 0;
             return c;
         },
         "10 ◆ 画面外回避移動 ◆ 目標(0,0) 時10 速8"},
        {"circle by speed", [] {
             cEdCommand c = Move(4, 1, 20, 360, 0);
             return c;
         },
         "30.0? ◆ 円移動 ◆ 速20 角0～360"},
        {"jump of heights 4 to 7", [] { return Command(10, {2, 0, 7, 0, 4}); }, "? ◆ ジャンプ ◆ 高さ4～7"},
        {"parallel jump", [] { return Command(10, {2, 0, 7, 0, 4}, 1, 1); }, "P-? ◆ ジャンプ ◆ 高さ4～7"},
        {"flow operation on flow B", [] { return Command(16, {0, 2, 2}); }, "0 ◆ フローの操作 ◆ 開始 IDで指定(B)"},
        {"game wait", [] { return Command(18, {20}); }, "20 ◆ ゲームウエイト ◆"},
        {"new message", [] { return Command(19, {0, 0, 0, 0, 0, 1, 0, 30, 1}); }, "? ◆ メッセージ ◆ "},
        {"message shown for a time, parallel",
         [] {
             cEdCommand c = Command(19, {0, 0, 0, 0, 0, 1, 2, 30, 0}, 0, 1);
             c.m_strText = SJ("こんにちは");
             return c;
         },
         "P-30 ◆ メッセージ ◆ こんにちは"},
        {"block summon of common entry 5",
         [] {
             cEdCommand c = Command(13);
             NewShared(c.m_spShot);
             c.m_spShot->m_nSummonIndex = 5;
             return c;
         },
         "0 ◆ ブロック召喚 ◆ 「005 岩」"},
        {"block erase",
         [] {
             cEdCommand c = Command(13);
             NewShared(c.m_spShot);
             c.m_spShot->m_nBlockMode = 1;
             return c;
         },
         "0 ◆ ブロック召喚 ◆ ブロックを消す"},
        {"effect erase, not parallel", [] { return Command(28); }, "P-0 ◆ ◆ エフェクトの実行 ◆ エフェクトの消去"},
        {"status: own HP plus 10 %", [] { return Command(22, {0, 0, 0, 0, 1, 1, 0, 10, 0, 0, 0, 0, 0, 0, 1}); },
         "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 10%"},
        {"status: common variable 5 from a character variable",
         [] { return Command(22, {1, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0, 3, 1, 0}); },
         "0 ◆ ステータスの操作 ◆ 「005 残機」を ＝ ターゲット の 「3 キャラ変数-3」"},
        {"state: size x4", [] { return Command(23, {0, 5, 2}); }, "0 ◆ ステータスの操作2 ◆ 自分 の 巨大化 を ×4 にする"},
        {"state: auto scroll",
         [] { return Command(23, {2, 1, 1}); },
         "0 ◆ ステータスの操作2 ◆ 縦スクロール を オートスクロール にする"},
    });
}

TEST_F(CmdSummaryTest, ItemCommandsAreNamedFromTheItemTable)
{
    cEdCommand c = Command(19, {0, 0, 0, 0, 0, 1, 1});
    c.m_nCategory = 1;
    c.m_nKind = 4;
    std::string line;
    CmdTextMessage(line, c);
    EXPECT_EQ(U8(line), "P-∞ ◆ " + U8(g_ItemCommandType[4].strName) + " ◆ ");
}

TEST_F(CmdSummaryTest, EstimatesOfMoveTimes)
{
    RunCases({
        {"speed 20 over 5 half blocks", [] { return Move(2, 2, 20, 5, 0); }, "6.7? ◆ 直線移動 ◆ 前 速20 距5"},
        {"speed 20 over 5 dots", [] { return Move(2, 2, 20, 5, 1); }, "0.4? ◆ 直線移動 ◆ 前 速20 距5dot"},
        {"speed 5 over 1 half block", [] { return Move(3, 2, 5, 1, 0); }, "5.3? ◆ 地上折り返し移動 ◆ 速5 距1"},
        {"speed 0", [] { return Move(5, 2, 0, 5, 0); }, "0.0? ◆ 突撃移動 ◆ 速0 距5"},
        {"parallel", [] { return Move(6, 2, 20, 5, 0, 10, 1); }, "P-6.7? ◆ 誘導移動 ◆ 速20 距5"},
    });
}

// Sums and products of valid values keep their value; a sum over a missing
// record is 0; names outside their lists are empty in place.
TEST_F(CmdSummaryTest, ValuesFromFilesNeverWrapOrLeaveTheirTables)
{
    RunCases({
        {"999 flashes of 99 frames", [] { return Command(32, {0, 0, 0, 0, 0, 999, 1, 99}); },
         "98901 ◆ 画面の色を変更 ◆ R0 G0 B0 0% 瞬間表示 × 99"},
        {"40 frames of 999", [] { return Command(28, {1}); }, "39960 ◆ エフェクトの実行 ◆ 爆発"},
        {"an animation's time stops at 9999", [] { return Command(27, {1}); }, "9999 ◆ アニメの実行 ◆ 歩く"},
        {"a character effect run there and back", [] { return Command(29, {1, 2, 1}); },
         "60000 ◆ キャラエフェクトの実行 ◆ 点滅 往復実行 ループ実行"},
        {"an effect past the table", [] { return Command(28, {7}); }, "0 ◆ エフェクトの実行 ◆ "},
        {"a facing past its list", [] { return Command(9, {99}, 4); }, "4 ◆ 向き変更 ◆ "},
        {"a flow target past its list", [] { return Command(16, {-1, 7, 0}); }, "0 ◆ フローの操作 ◆  "},
        {"a summon from an unknown palette",
         [] {
             cEdCommand c = Command(14);
             NewShared(c.m_spShot);
             c.m_spShot->m_nSummonIndex = 5;
             c.m_spShot->m_nSummonPalette = 3;
             return c;
         },
         "0 ◆ キャラ召喚 ◆ 「005 」"},
        {"a move without its record shows its time",
         [] {
             cEdCommand c = Move(2, 2, 20, 5, 0);
             c.m_spMove.reset();
             return c;
         },
         "10 ◆ 直線移動 ◆"},
        {"a shot without its record", [] { return Command(11, {}, 3); }, "3 ◆ ショット ◆"},
        {"missing parameters read 0",
         [] {
             cEdCommand c = Command(18);
             c.m_Param.clear();
             return c;
         },
         "0 ◆ ゲームウエイト ◆"},
        {"a state past the table", [] { return Command(23, {1, 40, 0}); }, "0 ◆ ステータスの操作2 ◆ ターゲット の  を  にする"},
        {"kind 0", [] { return Command(0); }, ""},
        {"kind 40", [] { return Command(40); }, ""},
        {"kind -3", [] { return Command(-3); }, ""},
    });
}

} // namespace

namespace {

// The sample project's characters, as their flow pages show them.
TEST_F(CmdSummaryTest, TheSampleCharactersFlows)
{
    cEdPalette palette;
    ASSERT_TRUE(palette.LoadFile(TestSourceDir() + "/sample/data/CommonPalette.cplt4"));
    auto lines = [&](const char* name) {
        std::vector<std::string> out;
        for (const cEdChara& c : palette.m_Chara)
            if (U8(c.m_strName) == name)
                for (const cEdFlow& f : c.m_Flow)
                    for (const cEdCommand& cmd : f.m_Command)
                        out.push_back(Summary(cmd));
        return out;
    };
    ASSERT_GT(palette.m_Chara.size(), 1u);
    const cEdChara& hero = palette.m_Chara[1];
    ASSERT_EQ(hero.m_Flow.size(), 4u);
    const std::vector<std::string> heroLines = lines(U8(hero.m_strName).c_str());
    for (const char* want : {"1 ◆ 直線移動 ◆ 左 時1 速24", "? ◆ ジャンプ ◆ 高さ5", "3 ◆ ショット ◆ 直進A 数1(0) 前 速60 威1 直進"})
        EXPECT_NE(std::find(heroLines.begin(), heroLines.end(), want), heroLines.end()) << want;
    EXPECT_EQ(Summary(hero.m_Flow[0].m_Command[0]), "1 ◆ 直線移動 ◆ 左 時1 速24");
    EXPECT_EQ(Summary(hero.m_Flow[2].m_Command[0]), "? ◆ ジャンプ ◆ 高さ5");
    EXPECT_EQ(Summary(hero.m_Flow[3].m_Command[0]), "3 ◆ ショット ◆ 直進A 数1(0) 前 速60 威1 直進");
    const std::vector<std::string> flower = lines("タネはき花");
    EXPECT_NE(std::find(flower.begin(), flower.end(), "20 ◆ ウエイト ◆"), flower.end());
    EXPECT_NE(std::find(flower.begin(), flower.end(), "4 ◆ ショット ◆ 直進A 数1(0) 前 速30 威1 主人公を狙う"), flower.end());
    const std::vector<std::string> slime = lines("スライム");
    EXPECT_NE(std::find(slime.begin(), slime.end(), "100 ◆ 地上折り返し移動 ◆ 時100 速8"), slime.end());
}

} // namespace

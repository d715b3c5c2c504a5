// The shot, sword, summon, warp, target, status, status 2 and item
// acquisition dialogs in the running editor on a copy of the sample project
// (stage c01-1), opened from the hero's flow page through the command
// picker as new commands and kept by OK: the summaries the flow page lists
// for them and a few values the sample's tables give. Pictures of the ten
// dialogs are kept with ZMB_KEEP_SHOTS.
#include "tests/programs/editor/SampleStageTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The hero, common character entry 1, on its flow page.
const std::string kOpenHero = "window stage\ncommand 40055\nwindow common-chara-palette\n"
                              "mouse rdown 48 43\nmouse rup 48 43\nwindow キャラデータ\ntab 3\n";

class ShotDialogsProgramTest : public SampleStageTest {
protected:
    static int RunEditor(const std::string& script) { return SampleStageTest::RunEditor(script, "shot-script.txt"); }
};

TEST_F(ShotDialogsProgramTest, EachDialogKeepsANewCommandThatTheFlowPageLists)
{
    struct KIND {
        int nButton;
        const char* szWindow;
        const char* szStates; // controls whose state is logged before OK
    };
    const KIND kinds[] = {
        {1277, "cmd-shot", "state 1270\n"},  {1278, "cmd-sword", "state 1113\n"},
        {1279, "cmd-block-summon", "state 1379\n"}, {1280, "cmd-chara-summon", ""},
        {1281, "cmd-item-summon", ""},        {1286, "cmd-warp", ""},
        {1287, "cmd-target", ""},             {1288, "cmd-status", ""},
        {1289, "cmd-status2", ""},            {1290, "cmd-get-item", ""},
    };
    // Each new command goes before the first one of the hero's first flow.
    std::string script = kOpenHero;
    for (const KIND& k : kinds)
        script += std::string("select 1095 0\nmouse lclick @1068\nwindow 205\nmouse lclick @") + std::to_string(k.nButton) +
                  "\nwindow " + k.szWindow + "\n" + k.szStates + "shot " + k.szWindow + ".png\nlayout\nmouse lclick @1000\n"
                  "window キャラデータ\n";
    script += "state 1095\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    // The hero is a common palette entry: its shots and summons offer only
    // the common palette.
    EXPECT_NE(log.find("UiHarness: state 1270 text=なし on sel=0 items=なし|コモンパレット\n"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: state 1379 text=コモンパレット on sel=0 items=コモンパレット\n"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: state 1113 text=1 grey"), std::string::npos)
        << "sword type 0 has one position of time 1: " << log;
    const size_t list = log.find("UiHarness: state 1095 ");
    ASSERT_NE(list, std::string::npos) << log;
    const std::string items = log.substr(list, log.find('\n', list) - list);
    for (const char* line : {"|1 ◆ ショット ◆ 直進A 数1(0) 前 速20 威1 直進|", "|1 ◆ ソード ◆ なし 威10|",
                             "|1 ◆ ブロック召喚 ◆ 「001 草地」|", "P-0 ◆ ワープ ◆ 方向と距離で指定 前 距2|",
                             "|P-0 ◆ ターゲットの設定 ◆ 主人公|",
                             "|P-0 ◆ ステータスの操作 ◆ 自分 の 「1 キャラ変数-1」を ＝ 0|",
                             "|P-0 ◆ ステータスの操作2 ◆ 自分 の 消滅 を ON にする|",
                             "items=P-0 ◆ アイテムの取得 ◆ 「001 コイン」|"})
        EXPECT_NE(items.find(line), std::string::npos) << line << "\n" << items;
    for (const KIND& k : kinds) {
        EXPECT_TRUE(fs::exists(std::string(k.szWindow) + ".png")) << k.szWindow;
        Keep(std::string(k.szWindow) + ".png");
    }
}

} // namespace

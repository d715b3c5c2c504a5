// The graphic, anime, effect, picture, screen-colour, background, sound,
// music and code command dialogs in the running editor on a copy of the
// sample project (stage c01-1), driven by the window test harness: each is
// opened through the hero's flow page and the command picker on a new
// command of a new flow and closed with OK, and the command list shows
// the new commands' summaries. Pictures of the twelve dialogs are kept
// with ZMB_KEEP_SHOTS.
#include "tests/programs/editor/SampleStageTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct sDialog {
    const char* lpButton;
    const char* lpTemplate;
    const char* lpShot;
    const char* lpSteps; // before OK
};

const sDialog kDialogs[] = {
    {"1291", "232", "cmd-graphic.png", ""},
    {"1292", "230", "cmd-anime-set.png", ""},
    {"1293", "227", "cmd-anime.png", ""},
    {"1294", "234", "cmd-effect.png", ""},
    {"1295", "213", "cmd-chara-effect.png", ""},
    {"1296", "231", "cmd-scr-effect.png", ""},
    {"1297", "233", "cmd-picture.png", ""},
    {"1298", "238", "cmd-screen-color.png", "slide 1245 200\nslide 1246 120\nslide 1247 40\nstate 1242\n"},
    {"1300", "240", "cmd-background.png", ""},
    {"1301", "228", "cmd-sound.png", ""},
    {"1302", "229", "cmd-bgm.png", ""},
    // A line the checker rejects first: its box, and the dialog stays.
    {"1303", "252", "cmd-code.png", "settext 1377 C1 = (2 + 3\nmouse lclick @1000\nwindow 252\nsettext 1377 hp = hp + 10\n"},
};

class CommandDialogsProgramTest : public SampleStageTest {};

TEST_F(CommandDialogsProgramTest, EachDialogMakesItsCommandOnTheSample)
{
    // The hero (common palette entry 1) on its flow page, a new flow.
    std::string script = "window stage\ncommand 40055\nwindow common-chara-palette\n"
                         "mouse rdown 48 43\nmouse rup 48 43\nwindow キャラデータ\ntab 3\nmouse lclick @1066\n";
    int row = 0;
    for (const sDialog& d : kDialogs) {
        script += "select 1095 " + std::to_string(row++) + "\nmouse lclick @1068\nwindow 205\nmouse lclick @" + d.lpButton +
                  "\nwindow " + d.lpTemplate + "\n" + d.lpSteps + "shot " + d.lpShot + "\nlayout\nmouse lclick @1000\nwindow キャラデータ\n";
    }
    script += "state 1095\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script, "cmd-script.txt"), 0) << ProgramTails("stderr.txt");
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: state 1242 text=200 on"), std::string::npos) << log;
    EXPECT_NE(log.find("MessageBox [エラー] \")\"が見つかりません！"), std::string::npos) << log;
    const std::string want = "1095 text= on sel=12 items="
                             "P-0 ◆ グラフィックの変更 ◆|"
                             "P-0 ◆ 基本アニメセットの変更 ◆ 歩くキャラ|"
                             "P-1 ◆ アニメの実行 ◆ ジャンプ|"
                             "P-6 ◆ エフェクトの実行 ◆ 爆発|";
    EXPECT_NE(log.find(want), std::string::npos) << log;
    for (const char* line : {"|? ◆ ピクチャーの表示 ◆ 操作説明|", "|P-0 ◆ 画面の色を変更 ◆ R200 G120 B40 0%|",
                             "|P-0 ◆ 背景の変更 ◆ 1番 を 表示|", "|P-0 ◆ 効果音の再生 ◆ ジャンプ|",
                             "|P-0 ◆ BGMの再生 ◆ タイトル|", "|P-0 ◆ コードの実行 ◆ hp = hp + 10|"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    for (const sDialog& d : kDialogs) {
        EXPECT_TRUE(fs::exists(d.lpShot)) << d.lpShot;
        Keep(d.lpShot);
    }
}

} // namespace

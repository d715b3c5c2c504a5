// The stage editor window of the running editor on a copy of the sample
// project, driven by the window test harness: its menu and toolbar as the
// harness dumps them, with and without an open stage; the view's picture;
// the palette toggles and the placements kept in e_data\EditConfig.dat.
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

int RunEditor(const std::string& script)
{
    cTempProject::WriteText("script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=script.txt"}, .strStderr = "stderr.txt"});
}

// The lines the harness wrote after "UiHarness: <verb> ", in order.
std::vector<std::string> Dump(const std::string& log, const std::string& verb)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    const std::string head = "UiHarness: " + verb + " ";
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0)
            lines.push_back(line.substr(head.size()));
    return lines;
}

class StageWindowProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
    }
    // Starts with the sample's stage c01-1 as the last stage.
    static void OpenSampleStage()
    {
        cEditConfig config;
        config.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
        ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    cTempProject m_Prj;
};

// The window's menu as its table gives it: "<id> <text> on|grey [checked]",
// with the commands whose windows are not built yet greyed in both states.
std::vector<std::string> ExpectedMenu(bool open)
{
    auto item = [](int id, const std::string& text, bool on, bool checked = false) {
        return std::to_string(id) + " " + text + (on ? " on" : " grey") + (checked ? " checked" : "");
    };
    const bool s = open;
    return {
        "> ファイル(&F)",
        item(40079, "ステージの新規作成(&N)\\tCtrl+N", true),
        item(40074, "ステージを開く(&O)\\tCtrl+O", true),
        item(40130, "ステージを閉じる(&C)", s),
        "-",
        item(40077, "コモンパレットの上書き保存＆ステージの上書き保存(&S)\\tCtrl+S", s),
        item(40076, "コモンパレットの上書き保存＆ステージの新規保存(&A)", s),
        item(40129, "コモンパレットの上書き保存(&B)", true),
        "<",
        "> 編集(&E)",
        item(40052, "元に戻す(&U)\\tCtrl+Z", false),
        item(40053, "やり直し(&R)\\tCtrl+Y", false),
        "-",
        "> パレット変更(&P)",
        item(40054, "ブロック(&B)", s, true),
        item(40055, "キャラ(&C)", s),
        item(40056, "アイテム(&I)", s),
        "<",
        "> 配置データのクリア(&C)",
        item(40161, "全ての配置データをクリア(&A)", true),
        item(40057, "全てのブロックをクリア(&B)", s),
        item(40058, "全てのキャラをクリア(&C)", s),
        item(40059, "全てのアイテムをクリア(&I)", s),
        "<",
        "<",
        "> 表示(&V)",
        item(40148, "コモンパレット(&C)", true, true),
        item(40149, "ステージパレット(&S)", true, true),
        item(40150, "グループ情報(&G)", true, true),
        "<",
        "> ステージ(&S)",
        item(40013, "ステージの設定(&E)", s),
        "-",
        item(40083, "ステージパレットの読み込み(&L)", s),
        item(40084, "ステージパレットの保存(&A)", s),
        "-",
        item(40085, "ステージオプション(&O)", s),
        "<",
        "> プロジェクト(&P)",
        item(40063, "データベース(&D)", true),
        item(40064, "ワールドマップ(&W)", true),
        item(40122, "システム(&S)", true),
        "-",
        item(40062, "プロジェクトオプション(&O)", true),
        "<",
        "> テストプレイ(&T)",
        item(40060, "テストプレイ(&T)\\tF5 or Ctrl+T", s),
        item(40131, "ゲーム全体のテストプレイ(&G)\\tF7 or Ctrl+G", true),
        "<",
        "> その他(&O)",
        item(40061, "ビットマップ変換ツール(&B)", true),
        "<",
    };
}

std::vector<std::string> ExpectedToolBar(bool open)
{
    const std::string s = open ? " on" : " grey";
    return {
        "40079 新規作成 on",
        "40074 開く on",
        "40077 上書き保存" + s,
        "-",
        "40052 元に戻す grey",
        "40053 やり直し grey",
        "-",
        "40048 ブロックパレット" + s + (open ? " checked" : ""),
        "40049 キャラパレット" + s,
        "40050 アイテムパレット" + s,
        "-",
        "40081 テストプレイ" + s,
        "40134 ゲーム全体のテストプレイ on",
    };
}

TEST_F(StageWindowProgramTest, MenuAndToolbarFollowTheOpenStage)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "a stage open" : "no stage");
        fs::remove("Report_Editor.txt");
        fs::remove("e_data/EditConfig.dat"); // the sample's, which opens a stage
        if (open)
            OpenSampleStage();
        ASSERT_EQ(RunEditor("window stage\nmenu\ntoolbar\nquit\n"), 0) << ProgramTails("stderr.txt") << Log();
        std::string log = Log();
        EXPECT_EQ(Dump(log, "menu"), ExpectedMenu(open)) << log;
        EXPECT_EQ(Dump(log, "toolbar"), ExpectedToolBar(open)) << log;
    }
}

// The sample as it is shipped: a newcomer's first start opens its first
// stage with the palette windows beside it, and every file the start-up
// names is there (nothing fails to open).
TEST_F(StageWindowProgramTest, TheFirstStartOpensTheSampleStageWithItsPalettes)
{
    ASSERT_EQ(RunEditor("window stage\nmenu\nwindow common-block-palette\nwindow stage-block-palette\nquit\n"), 0)
        << ProgramTails("stderr.txt") << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Dump(log, "menu"), ExpectedMenu(true)) << log;
    for (const char* failure : {"cannot open", "失敗", "見つかりません"})
        EXPECT_EQ(log.find(failure), std::string::npos) << failure << " in " << log;
}

// A stage open: the cells of all layers, the grid, the screen centre and the
// status text; the window's placement and the palettes' flags kept at exit.
TEST_F(StageWindowProgramTest, TheViewShowsTheStageAndTheTogglesAreKept)
{
    OpenSampleStage();
    ASSERT_EQ(RunEditor("window common-block-palette\nshot palette.png\nlayout\nwindow stage\nshot stage.png\n"
                        "layout\ncommand 40148\ncommand 40150\nquit\n"),
              0)
        << ProgramTails("stderr.txt");
    std::string log = Log();
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("layout fault"), std::string::npos) << "both windows laid out whole: " << log;
    KeepShot("stage.png", "editor-stage-window.png");
    KeepShot("palette.png", "editor-block-palette.png");

    // The common block palette shows its entries: its first row (entry 0
    // is the empty one) holds drawn cells.
    QImage palette("palette.png");
    ASSERT_FALSE(palette.isNull());
    int drawn = 0;
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 32; x < std::min(256, palette.width()); ++x) {
            const uint32_t c = palette.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF)
                ++drawn;
        }
    EXPECT_GT(drawn, 2000) << "the palette's cells";

    QImage shot("stage.png");
    ASSERT_FALSE(shot.isNull());
    // Find the view: the first row from the top whose pixel at x = 304
    // has the centre line's colour marks where the view starts.
    auto colour = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
    int top = -1;
    for (int y = 0; y < shot.height() && top < 0; ++y)
        if (colour(304, y) == 0xFF4020 && colour(305, y) != 0xFF4020)
            top = y;
    ASSERT_GE(top, 0) << "no centre line at x = 304";
    EXPECT_EQ(colour(336, top + 10), 0xFF4020u);
    EXPECT_EQ(colour(10, top + 224), 0xFF4020u);
    EXPECT_EQ(colour(10, top + 256), 0xFF4020u);
    // Away from the cursor's frame at the cell under the mouse.
    EXPECT_EQ(colour(64, top + 100), 0xFFFFFFu) << "a grid column";
    EXPECT_EQ(colour(100, top + 96), 0xFFFFFFu) << "a grid row";
    // Cells drawn: not everything between the lines is black.
    int coloured = 0;
    for (int y = top + 1; y < top + 470; y += 3)
        for (int x = 1; x < 630; x += 3)
            if (colour(x, y) != 0 && colour(x, y) != 0xFFFFFF && colour(x, y) != 0xFF4020)
                ++coloured;
    EXPECT_GT(coloured, 500) << "the stage's cells";

    cEditConfig config;
    ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
    const cWndPlacement& stage = config.m_Placement[kPlaceStageEdit];
    EXPECT_TRUE(stage.m_bValid);
    EXPECT_EQ(stage.m_nWidth, 640);
    EXPECT_EQ(stage.m_nHeight, 480);
    // 40148 turned the common palettes off, 40150 the group window.
    EXPECT_FALSE(config.m_Placement[kPlaceCommonBlock].m_bVisible);
    EXPECT_FALSE(config.m_Placement[kPlaceCommonChara].m_bVisible);
    EXPECT_FALSE(config.m_Placement[kPlaceCommonItem].m_bVisible);
    EXPECT_TRUE(config.m_Placement[kPlaceStageBlock].m_bVisible);
    EXPECT_FALSE(config.m_Placement[kPlaceCharaGroup].m_bVisible);
    EXPECT_TRUE(config.m_Placement[kPlaceCommonBlock].m_bValid) << "the palette windows kept their places";
    EXPECT_TRUE(fs::exists("data/PrjOption.dat"));

    // The next start takes the placements and flags back: the menu checks
    // follow them.
    fs::remove("Report_Editor.txt");
    ASSERT_EQ(RunEditor("window stage\nmenu\nquit\n"), 0);
    std::vector<std::string> menu = Dump(Log(), "menu");
    auto has = [&](const std::string& line) { return std::find(menu.begin(), menu.end(), line) != menu.end(); };
    EXPECT_TRUE(has("40148 コモンパレット(&C) on"));
    EXPECT_TRUE(has("40149 ステージパレット(&S) on checked"));
    EXPECT_TRUE(has("40150 グループ情報(&G) on"));
}

// The bitmap conversion tool's settings, changed through its controls, are
// kept in e_data\EditConfig.dat and shown again by the next start's tool.
TEST_F(StageWindowProgramTest, TheBitmapToolShowsItsSettingsAgainAfterARestart)
{
    const std::string open = "window stage\ncommand 40061\nwindow bmp-convert\n";
    const std::string show = "state 1334\nstate 1329\nstate 1338\nstate 1339\nstate 1341\nstate 1331\nstate 1332\n";
    // The harness logs each step before what it reports: the reports alone.
    auto states = [] {
        std::vector<std::string> lines;
        for (const std::string& line : Dump(Log(), "state"))
            if (line.find(" text=") != std::string::npos)
                lines.push_back(line);
        return lines;
    };
    ASSERT_EQ(RunEditor(open + show + "mouse lclick @1334\nmouse lclick @1338\nsettext 1339 \ntype 1339 3\nsettext 1341 \n"
                        "type 1341 12\nmouse lclick @1331\ncommand 1000\nquit\n"),
              0)
        << ProgramTails("stderr.txt");
    // A new configuration's values, then the changes' enabling.
    EXPECT_EQ(states(), (std::vector<std::string>{
                                         "1334 text=透過色を使用している on checked=1",
                                         "1329 text=0 on",
                                         "1338 text=線色を置換する on checked=0",
                                         "1339 text=1 grey",
                                         "1341 text=15 grey",
                                         "1331 text=入力と同じ（※上書きする） on checked=0",
                                         "1332 text=bmp\\convert on",
                                     }))
        << Log();

    fs::remove("Report_Editor.txt");
    ASSERT_EQ(RunEditor(open + show + "command 1000\nquit\n"), 0) << ProgramTails("stderr.txt");
    EXPECT_EQ(states(), (std::vector<std::string>{
                                         "1334 text=透過色を使用している on checked=0",
                                         "1329 text=0 grey",
                                         "1338 text=線色を置換する on checked=1",
                                         "1339 text=3 on",
                                         "1341 text=12 on",
                                         "1331 text=入力と同じ（※上書きする） on checked=1",
                                         "1332 text=bmp\\convert grey",
                                     }))
        << Log();
}

} // namespace

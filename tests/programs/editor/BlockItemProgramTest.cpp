// The block and item data windows in the running editor on a copy of the
// sample project (stage c01-1), driven by the window test harness: a right
// click on a common palette entry opens the window, whose controls show
// the entry; stepping reaches the entry with a condition or a command to
// list; the item command picker and the item flow dialog open from the
// effect page. Pictures of the pages and dialogs are kept with
// ZMB_KEEP_SHOTS.
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/programs/editor/Screen1280.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kStagePath = "data\\stg4\\c01-1.stg4_441";

int RunEditor(const std::string& script)
{
    cTempProject::WriteText("entry-script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=entry-script.txt"}, .strStderr = "stderr.txt"});
}

std::vector<std::string> States(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    const std::string head = "UiHarness: state ";
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0 && line.find(" text=") != std::string::npos)
            lines.push_back(line.substr(head.size()));
    return lines;
}

// A right click on entry n of a palette window (8 entries a row below the
// 27-pixel toolbar).
std::string RightClickEntry(int n)
{
    const std::string at = std::to_string((n % 8) * 32 + 16) + " " + std::to_string(27 + (n / 8) * 32 + 16) + "\n";
    return "mouse rdown " + at + "mouse rup " + at;
}

// True when the picture holds a solid black area of 60 x 24 pixels or more:
// a control that never painted. Texts and the 32 x 32 previews never make
// one.
bool HasBlackBox(const char* png)
{
    const QImage image = QImage(QString::fromUtf8(png)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return true;
    constexpr int kW = 60, kH = 24;
    // Per column, the length of the black run ending at the current row.
    std::vector<int> run(size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y) {
        int wide = 0;
        for (int x = 0; x < image.width(); ++x) {
            const bool black = (image.pixel(x, y) & 0xffffff) == 0;
            run[size_t(x)] = black ? run[size_t(x)] + 1 : 0;
            wide = run[size_t(x)] >= kH ? wide + 1 : 0;
            if (wide >= kW)
                return true;
        }
    }
    return false;
}

std::string Repeat(const std::string& step, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += step;
    return s;
}

class BlockItemProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        cEditConfig config;
        config.m_strLastStage = kStagePath;
        ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    static void Keep(const char* shot)
    {
        EXPECT_TRUE(fs::exists(shot)) << shot;
        if (fs::exists(shot))
            KeepShot(shot, shot);
    }
    cTempProject m_Prj;
};

TEST_F(BlockItemProgramTest, TheSpringBlockOpensOnItsJumpAndBlock32ListsItsCondition)
{
    const std::string script = "window stage\ncommand 40054\nwindow common-block-palette\n" + RightClickEntry(8) +
                               "window ブロックデータ\nstate 1023\nstate 1002\nstate 1263\nstate 1130\nstate 1268\n"
                               "state 1270\nshot block-page-open.png\nlayout\n" + Repeat("mouse lclick @1022\n", 24) +
                               "state 1023\nstate 1044\nshot block-page.png\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    const std::vector<std::string> states = States(log);
    ASSERT_EQ(states.size(), 8u) << log;
    EXPECT_EQ(states[0], "1023 text=No.8 on");
    EXPECT_EQ(states[1], "1002 text=バネ on");
    EXPECT_NE(states[2].find("sel=1 items=なし|ジャンプ X=高さ(hbl)|ジャンプ禁止"), std::string::npos) << states[2];
    EXPECT_EQ(states[3], "1130 text=9 on");
    EXPECT_NE(states[4].find("grey sel=0 items=継承しない"), std::string::npos) << states[4];
    EXPECT_NE(states[5].find("items=なし|コモンパレット"), std::string::npos) << states[5];
    EXPECT_EQ(states[5].find("ステージパレット"), std::string::npos) << states[5];
    EXPECT_EQ(states[6], "1023 text=No.32 on");
    EXPECT_NE(states[7].find("ステージ変数条件 ： 「001 」 が 0 である"), std::string::npos) << states[7];
    EXPECT_FALSE(HasBlackBox("block-page-open.png")) << "the condition list paints from the first picture";
    Keep("block-page-open.png");
    Keep("block-page.png");
}

TEST_F(BlockItemProgramTest, TheCoinAndTheGoalListTheirCommandsAndThePickerOpensTheFlowDialog)
{
    const std::string script = "window stage\ncommand 40056\nwindow common-item-palette\n" + RightClickEntry(1) +
                               "window アイテムデータ\nstate 1002\nstate 1254\nstate 1256\nshot item-basic.png\nlayout\n"
                               "tab 1\nstate 1095\nshot item-effect.png\nlayout\n"
                               "select 1095 1\nmouse lclick @1068\nwindow 216\nshot item-picker.png\nlayout\nmouse lclick @1267\n"
                               "window 217\nstate 1178\nstate 1096\nshot item-flow.png\nlayout\nmouse lclick @1001\n"
                               "window アイテムデータ\nstate 1095\n" +
                               Repeat("mouse lclick @1022\n", 4) + "state 1023\nstate 1095\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    const std::vector<std::string> states = States(log);
    ASSERT_EQ(states.size(), 9u) << log;
    EXPECT_EQ(states[0], "1002 text=コイン on");
    EXPECT_NE(states[1].find("sel=2 items=ブロック|キャラ|アイテム"), std::string::npos) << states[1];
    EXPECT_NE(states[3].find("items=0 ◆ ステータスの操作 ◆ スコア を ＋ 10|"), std::string::npos) << states[3];
    EXPECT_NE(states[4].find("sel=0 items=追加|変更|削除"), std::string::npos) << states[4];
    EXPECT_NE(states[5].find("grey sel=0 items=全て削除|A|B"), std::string::npos) << states[5];
    const auto items = [](const std::string& state) { return state.substr(state.find(" items=")); };
    EXPECT_EQ(items(states[6]), items(states[3])) << "the cancelled command is dropped";
    EXPECT_EQ(states[7], "1023 text=No.5 on");
    EXPECT_NE(states[8].find("items=0 ◆ ステージクリア ◆|"), std::string::npos) << states[8];
    EXPECT_FALSE(HasBlackBox("item-basic.png")) << "the condition list paints from the first picture";
    for (const char* shot : {"item-basic.png", "item-effect.png", "item-picker.png", "item-flow.png"})
        Keep(shot);
}

// The item command picker, the flow change dialog and the flow window its
// "フローの設定" opens, on a screen given by env, each checked by the
// harness's layout step; the flow window's Cancel and the pickers' buttons
// are clicked with the mouse. The flow window's picture is flow-data.png.
void RunFlowWindows(std::vector<std::string> env)
{
    const std::string script = "window stage\ncommand 40056\nwindow common-item-palette\n" + RightClickEntry(1) +
                               "window アイテムデータ\nlayout\ntab 1\nselect 1095 1\nmouse lclick @1068\nwindow 216\n"
                               "layout\nmouse lclick @1267\nwindow 217\nlayout\nmouse lclick @1179\n"
                               "window フローデータ\nwait 200\nshot flow-data.png\nlayout\nmouse lclick @1001\n"
                               "window 217\nmouse lclick @1001\nwindow アイテムデータ\nmouse lclick @2\nquit\n";
    cTempProject::WriteText("flow-script.txt", script);
    env.push_back("ZMB_UI_SCRIPT=flow-script.txt");
    ASSERT_EQ(RunProgram(ZMB_EDITOR_BINARY, {.env = env, .strStderr = "stderr.txt"}), 0)
        << ProgramTails("stderr.txt");
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("layout fault"), std::string::npos) << log;
}

// On the screen the editor is laid out for, the flow window shows all its
// lists and its OK and Cancel.
TEST_F(BlockItemProgramTest, TheFlowWindowOfAnItemCommandShowsWhole)
{
    RunFlowWindows(Screen1280Env());
    Keep("flow-data.png");
}

// On an 800 x 600 screen the 900-pixel flow window and the item data window
// fit the screen and scroll: their buttons are scrolled to and clicked.
TEST_F(BlockItemProgramTest, OnAnSvgaScreenTheFlowAndDataWindowsScrollToTheirButtons)
{
    cTempProject::WriteText("screen800.json", "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": "
                                              "800, \"height\": 600, \"logicalDpi\": 96}]}\n");
    RunFlowWindows({"QT_QPA_PLATFORM=offscreen:configfile=" + (fs::current_path() / "screen800.json").string()});
    const QImage shot(QStringLiteral("flow-data.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_LE(shot.width(), 800);
    EXPECT_LE(shot.height(), 600);
}

} // namespace

// The character data window in the running editor on a copy of the sample
// project (stage c01-1), driven by the window test harness: opened by a
// right click on a common palette entry, stepped through on its pages, and
// written back by OK; a right double click on a character cell opens the
// cell. Pictures of the three pages are kept with ZMB_KEEP_SHOTS.
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The stage named in the config as the last one open, and the file the cell test reads back after
// saving.
const char* const kStagePath = "data\\stg4\\c01-1.stg4_441";

int RunEditor(const std::string& script)
{
    // The editor finds the script by this name through ZMB_UI_SCRIPT. The tests take a result of 0
    // as a completed run and otherwise print the tail of stderr.txt.
    cTempProject::WriteText("chara-script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=chara-script.txt"}, .strStderr = "stderr.txt"});
}

// What the harness's state steps wrote, in order.
std::vector<std::string> States(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    // A line counts only when it starts with this head and also holds " text="; the head is then
    // cut off, so "UiHarness: state 1023 text=No.2 on" comes back as "1023 text=No.2 on".
    const std::string head = "UiHarness: state ";
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0 && line.find(" text=") != std::string::npos)
            lines.push_back(line.substr(head.size()));
    return lines;
}

// The centre of palette entry n or of view cell (x, y): both start below
// the 27-pixel toolbar.
std::string AtEntry(const char* what, int n)
{
    // Entries lie 8 to a row in 32-pixel squares, and the 16 moves the point to the middle of one.
    // Entry 2 gives x = 2 * 32 + 16 = 80 and y = 27 + 16 = 43; entry 8 would start the second row
    // at 16, 75.
    return std::string("mouse ") + what + " " + std::to_string((n % 8) * 32 + 16) + " " +
           std::to_string(27 + (n / 8) * 32 + 16) + "\n";
}
std::string AtCell(const char* what, int x, int y)
{
    // Cell (3, 3) gives x = 3 * 32 + 16 = 112 and y = 27 + 96 + 16 = 139.
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           "\n";
}

// Ends with the data window as the target, so steps appended to it address that window's controls.
const std::string kOpenEntry2 =
    "window stage\ncommand 40055\nwindow common-chara-palette\n" + AtEntry("rdown", 2) + AtEntry("rup", 2) +
    "window キャラデータ\n";

class CharaDataProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The copy comes first: without an overwrite option fs::copy throws on a file that already
        // exists, so a config saved earlier would clash with one in the sample.
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        cEditConfig config;
        config.m_strLastStage = kStagePath;
        ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    // Copies a picture the script took into ZMB_KEEP_SHOTS, when it is set.
    static void Keep(const char* shot)
    {
        KeepShot(shot, shot);
    }
    // GoogleTest makes a new fixture for every test, so each one starts from a new copy of the
    // sample.
    cTempProject m_Prj;
};

TEST_F(CharaDataProgramTest, APaletteEntryOpensAndEveryPageStepsThroughThePalette)
{
    // Control 1021 steps back and 1022 forward, and both wrap round entries 1 to 7 without
    // stopping at 0. From No.2 two steps back give 1 and then 7, one forward gives 1, and two
    // more, made on page 1, give 3. Page 2 is then shown to prove that the position carries over
    // between pages. The last state step reads the palette window after Cancel, where entry 3 is
    // the one now shown.
    const std::string script = kOpenEntry2 +
                               "state 1023\nstate 1002\nstate 1256\nstate 1261\nshot chara-basic.png\nlayout\n"
                               "tab 2\nstate 1061\nstate 1071\nshot chara-status.png\nlayout\n"
                               "tab 1\nshot chara-graphic.png\nlayout\ntab 0\n"
                               "mouse lclick @1021\nmouse lclick @1021\nstate 1023\nstate 1002\nmouse lclick @1022\nstate 1023\n"
                               "tab 1\nmouse lclick @1022\nmouse lclick @1022\ntab 2\nstate 1023\nstate 1061\n"
                               "mouse lclick @2\nwindow common-chara-palette\nstate 1\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    // One line for each state step in script order. The whole list is compared, so a missing,
    // extra or reordered line fails as well as a wrong value; a state step added to the script
    // needs its line here.
    const std::vector<std::string> want = {
        "1023 text=No.2 on",
        "1002 text=スライム on",
        "1256 text=コンピューター on sel=1 items=プレイヤー|コンピューター",
        "1261 text=1 on",
        "1061 text=1 on",
        "1071 text=100 on",
        "1023 text=No.7 on",
        "1002 text=おばけ on",
        "1023 text=No.1 on",
        "1023 text=No.3 on",
        "1061 text=2 on",
        "1 text= on items=3 : カブトムシ",
    };
    EXPECT_EQ(States(log), want) << log;
    cEditConfig config;
    ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(config.m_nCharaPage, 2) << "cancelled on the status page: the next start opens there";
    for (const char* shot : {"chara-basic.png", "chara-graphic.png", "chara-status.png"}) {
        EXPECT_TRUE(fs::exists(shot)) << shot;
        Keep(shot);
    }
}

TEST_F(CharaDataProgramTest, OkWritesEveryEditedEntryOfTheCommonPalette)
{
    // Entry 2 is renamed and then left by stepping to entry 3 with no OK between, so its edit has
    // to survive the step. The single OK at the end must store both names.
    const std::string script = kOpenEntry2 +
                               "settext 1002 青スライム\nmouse lclick @1022\nsettext 1002 赤カブトムシ\nmouse lclick @1\n"
                               "window stage\ncommand 40005\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    // The editor ran as a process of its own, so what it stored is checked by loading the saved
    // palette file. Entry 4 was not edited and must keep its name.
    cEdPalette palette;
    ASSERT_TRUE(palette.LoadFile(ProjectPath(kPathCommonPalette)));
    ASSERT_GT(palette.m_Chara.size(), 3u);
    EXPECT_EQ(U8(palette.m_Chara[2].m_strName), "青スライム");
    EXPECT_EQ(U8(palette.m_Chara[3].m_strName), "赤カブトムシ");
    EXPECT_EQ(U8(palette.m_Chara[4].m_strName), "タネはき花");
}

// The left click in the palette picks entry 2, the left click in the view paints it, and the right
// double click opens the painted cell. Control 1024 is clicked before the name is set because it
// is the box that ties the name to the palette. Ctrl+S comes before quit, since the check reads
// the stage file.
TEST_F(CharaDataProgramTest, ARightDoubleClickOnACharacterCellOpensTheCell)
{
    // The slime painted at view cell (3, 3), then opened there; the painted
    // cell inherits its name from the palette until its box is cleared.
    const std::string script = "window stage\ncommand 40055\nwindow common-chara-palette\n" + AtEntry("ldown", 2) +
                               AtEntry("lup", 2) + "window stage\n" + AtCell("ldown", 3, 3) + AtCell("lup", 3, 3) +
                               AtCell("rdbl", 3, 3) + AtCell("rup", 3, 3) +
                               "window キャラデータ\nstate 1268\nstate 1256\nmouse lclick @1024\nsettext 1002 はぐれスライム\nmouse lclick @1\n"
                               "window stage\nkey s ctrl\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    const std::vector<std::string> states = States(log);
    ASSERT_EQ(states.size(), 2u) << log;
    EXPECT_NE(states[0].find(" items=継承しない|コモンパレット|ステージパレット"), std::string::npos) << states[0];
    // The same control 1256 is "on" when a palette entry is open, as the paging test expects; for
    // a cell it must be greyed.
    EXPECT_NE(states[1].find(" grey "), std::string::npos) << "a cell's operation: " << states[1];
    cEdStage stage;
    ASSERT_TRUE(stage.LoadFile(kStagePath));
    // The stage holds its names in CP932, so the expected name is converted once before the
    // comparison.
    const std::string renamed = Utf8ToCp932("はぐれスライム");
    // Counting tells apart both ways to fail: 0 means the new name was not saved, and more than 1
    // means it spread to other characters.
    const long long found = std::count_if(stage.m_Chara.begin(), stage.m_Chara.end(),
                                          [&](const cEdChara& c) { return c.m_strName == renamed; });
    EXPECT_EQ(found, 1) << "the one cell opened";
}

// The hero's flows: a flow and a command added through the picker and the
// game wait dialog, edited again, applied and saved; the window opened
// again shows them. Pictures of the flow page, the picker and four command
// dialogs are kept with ZMB_KEEP_SHOTS.
TEST_F(CharaDataProgramTest, AFlowAndACommandAddedOnTheFlowPageAreSaved)
{
    // Used twice in the script: once to edit entry 1, and again after saving to see that the
    // reopened window shows the stored flows.
    const std::string openHero = "window stage\ncommand 40055\nwindow common-chara-palette\n" + AtEntry("rdown", 1) +
                                 AtEntry("rup", 1) + "window キャラデータ\ntab 3\n";
    // Each dialog is opened on a new command and cancelled, for its picture.
    std::string pictures;
    // Each row holds the picker button, the window it opens and the picture's name. Every round
    // ends with Cancel and the data window as target, so the next round, or the steps that follow,
    // can start from there.
    for (const auto& [button, dialog, shot] : {std::tuple{"1282", "225", "cmd-flow.png"},
                                               std::tuple{"1283", "245", "cmd-stage-clear.png"},
                                               std::tuple{"1285", "239", "cmd-message.png"}})
        pictures += std::string("select 1095 0\nmouse lclick @1068\nwindow 205\nmouse lclick @") + button + "\nwindow " + dialog +
                    "\nshot " + shot + "\nlayout\nmouse lclick @1001\nwindow キャラデータ\n";
    // Button 1066 adds a flow at the top. Its command list is still empty, so row 0 is the closing
    // line and 1068 adds the command there. The first OK in window 244 keeps the value 20; 1070
    // then opens the same command again, where 35 replaces it. Only after that is the data window
    // closed with its own OK.
    const std::string script = openHero + "state 1082\nstate 1094\nstate 1095\nshot chara-flow.png\nlayout\n" + pictures +
                               "mouse lclick @1066\nstate 1082\nselect 1095 0\nmouse lclick @1068\nwindow 205\nshot cmd-picker.png\nlayout\n"
                               "mouse lclick @1284\nwindow 244\nshot cmd-game-wait.png\nlayout\nmouse lclick @1000\nwindow キャラデータ\n"
                               "state 1095\nselect 1095 0\nmouse lclick @1070\nwindow 244\nsettext 1113 35\nmouse lclick @1000\n"
                               "window キャラデータ\nstate 1095\nstate 1082\nmouse lclick @1\n"
                               "window stage\ncommand 40005\n" +
                               openHero + "state 1082\nstate 1095\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_EQ(log.find("layout fault"), std::string::npos) << "the picker shows its names whole: " << log;
    // Both lists end in a row of 64 dashes that can be selected like an entry. That is why sel=1
    // appears below in a list with a single command.
    const std::string row(64, '-');
    // The number after × follows the flow's commands: the new flow starts as "1 ×0" and becomes "1
    // ×1" once the wait is added. The four old flows move down to 2 to 5 and keep ×1, which also
    // shows that the cancelled dialogs left no command behind.
    const std::string flows = "1082 text= on sel=0 items=1 ×1 - -|2 ×1 - -|3 ×1 - -|4 ×1 - -|" + row;
    const std::string added = "1082 text= on sel=0 items=1 ×0 - -|2 ×1 - -|3 ×1 - -|4 ×1 - -|5 ×1 - -|" + row;
    const std::string saved = "1082 text= on sel=0 items=1 ×1 - -|2 ×1 - -|3 ×1 - -|4 ×1 - -|5 ×1 - -|" + row;
    // The saved list stands here twice: the first is read before OK, the second from the reopened
    // window.
    const std::vector<std::string> want = {
        flows,
        "1094 text= on sel=0 items=1～∞ ： ← |" + row,
        "1095 text= on sel=0 items=1 ◆ 直線移動 ◆ 左 時1 速24|" + row,
        added,
        "1095 text= on sel=1 items=20 ◆ ゲームウエイト ◆|" + row,
        "1095 text= on sel=0 items=35 ◆ ゲームウエイト ◆|" + row,
        saved,
        saved,
        "1095 text= on sel=0 items=35 ◆ ゲームウエイト ◆|" + row,
    };
    EXPECT_EQ(States(log), want) << log;
    cEdPalette palette;
    ASSERT_TRUE(palette.LoadFile(ProjectPath(kPathCommonPalette)));
    ASSERT_GT(palette.m_Chara.size(), 1u);
    // Four flows from the sample plus the new one, which was put in front and is therefore index
    // 0. The sizes are asserted because the lines after them index into the lists.
    ASSERT_EQ(palette.m_Chara[1].m_Flow.size(), 5u);
    const cEdFlow& flow = palette.m_Chara[1].m_Flow[0];
    ASSERT_EQ(flow.m_Command.size(), 1u);
    EXPECT_EQ(flow.m_Command[0].m_nKind, 18);
    // The one parameter is the 35 typed over the initial 20, so the second edit reached the file.
    EXPECT_EQ(flow.m_Command[0].m_Param, cVector<int32_t>{35});
    for (const char* shot : {"chara-flow.png", "cmd-picker.png", "cmd-flow.png", "cmd-stage-clear.png",
                             "cmd-game-wait.png", "cmd-message.png"}) {
        EXPECT_TRUE(fs::exists(shot)) << shot;
        Keep(shot);
    }
}

// The slime's ground turn-back movement opens its dialog at once from the
// flow page; Escape ends nothing, Cancel leaves the line as it was, OK
// stores the new speed. A new command of each of the ten wait, movement,
// direction change and jump kinds opens its dialog, kept with
// ZMB_KEEP_SHOTS.
TEST_F(CharaDataProgramTest, TheMovementDialogsOpenOnNewAndExistingCommands)
{
    std::string pictures;
    // Picker button, window it opens and picture name. The table builds the script and later
    // drives the check of the pictures, so a new row is covered by both.
    const std::tuple<const char*, const char*, const char*> dialogs[] = {
        {"1267", "207", "cmd-wait.png"},        {"1268", "208", "cmd-line-move.png"},
        {"1269", "259", "cmd-turn-move.png"},   {"1270", "260", "cmd-circle-move.png"},
        {"1271", "261", "cmd-charge-move.png"}, {"1272", "214", "cmd-homing-move.png"},
        {"1273", "262", "cmd-avoid-move.png"},  {"1274", "273", "cmd-move-disable.png"},
        {"1275", "263", "cmd-direction.png"},   {"1276", "243", "cmd-jump.png"},
    };
    for (const auto& [button, dialog, shot] : dialogs)
        pictures += std::string("select 1095 0\nmouse lclick @1068\nwindow 205\nmouse lclick @") + button + "\nwindow " + dialog +
                    "\nshot " + shot + "\nlayout\nmouse lclick @1001\nwindow キャラデータ\n";
    // Run twice, first to cancel and then to accept. Both selections are made again each time, so
    // neither pass relies on what the other left selected.
    const std::string edit = "select 1082 0\nselect 1095 0\nmouse lclick @1070\nwindow 259\n";
    // The dialog first shows 100 and 8, matching 時100 速8 in the list. Naming window 259 again
    // after key 27 requires the dialog to be still open. Cancel must bring back 速8, and the second
    // pass types 9 and expects 速9. The pictures come last and hold no state steps, so they add
    // nothing to the expected list.
    const std::string script = kOpenEntry2 + "tab 3\n" + "select 1082 0\nstate 1095\n" + edit +
                               "state 1113\nstate 1118\nkey 27\nwindow 259\nstate 1122\nmouse lclick @1001\n"
                               "window キャラデータ\nstate 1095\n" + edit +
                               "settext 1118 9\nmouse lclick @1000\nwindow キャラデータ\nstate 1095\n" + pictures +
                               "mouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    const std::string row(64, '-');
    const std::vector<std::string> want = {
        "1095 text= on sel=0 items=100 ◆ 地上折り返し移動 ◆ 時100 速8|" + row,
        "1113 text=100 on",
        "1118 text=8 on",
        "1122 text=1 grey",
        "1095 text= on sel=0 items=100 ◆ 地上折り返し移動 ◆ 時100 速8|" + row,
        "1095 text= on sel=0 items=100 ◆ 地上折り返し移動 ◆ 時100 速9|" + row,
    };
    EXPECT_EQ(States(log), want) << log;
    for (const auto& [button, dialog, shot] : dialogs) {
        EXPECT_TRUE(fs::exists(shot)) << shot;
        Keep(shot);
    }
}

} // namespace

// The world map editor in the running editor on a copy of the sample
// project, driven by the window test harness: opened from the stage editor
// window with its menu and toolbar, a chip chosen in the palette and painted,
// the map saved with Ctrl+S, and pictures of the window in both modes and of
// the event editor and the settings dialog.
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Blocks until the editor exits and returns its exit code; a script has to finish with "quit" for
// that to be 0. The script file is replaced on each call.
int RunEditor(const std::string& script)
{
    cTempProject::WriteText("script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=script.txt"}, .strStderr = "stderr.txt"});
}

// Returns what follows "UiHarness: <verb> " on the lines that begin with it, in log order. The
// verb may be more than one word: "layout fault" picks out the fault lines alone.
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

// A harness mouse step at the centre of view cell (x, y), below the toolbar.
std::string At(const char* what, int x, int y, const char* held = "")
{
    // 32 pixels a cell, 16 to its middle, 27 for the toolbar: cell (3, 4) gives x = 3 * 32 + 16 =
    // 112 and y = 27 + 4 * 32 + 16 = 171.
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           " " + held + "\n";
}

// The tests read the map file directly, with cEdWorldMap, as well as through the editor. Both work
// on the same project copy, so what a test loads before the run is what the editor opens.
class WorldMapProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    cTempProject m_Prj;
};

TEST_F(WorldMapProgramTest, OpensWithItsMenuPaintsAChipAndSavesWithCtrlS)
{
    cEdWorldMap before;
    ASSERT_TRUE(before.LoadFile(ProjectPath(kPathWorldMap)));
    // Chip 7 is the one painted below, so the map needs at least eight chips.
    ASSERT_GT(before.m_MapChip.size(), 7u);
    // The menu and toolbar are dumped before anything is painted, which is why undo is expected
    // grey. The click in the palette must come before the one on the map, as it chooses the chip
    // to paint.
    std::string script = "window stage\ncommand 40064\nwindow world-map\nmenu\ntoolbar\n"
                         "window map-chip-palette\nmouse ldown 80 40\nwindow world-map\n";
    script += At("ldown", 3, 4) + At("lup", 3, 4);
    script += "key S ctrl\nwait 200\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    // "> " opens a submenu, "<" closes it and "-" is a separator, so the list fixes the nesting as
    // well as the order.
    const std::vector<std::string> menu = {
        "> ファイル(&F)", "40015 上書き保存(&S)\\tCtrl+S on", "-", "40055 終了(&E) on", "<",
        "> 編集(&E)", "40052 元に戻す(&U)\\tCtrl+Z grey", "40053 やり直し(&R)\\tCtrl+Y grey", "-",
        "> パレット変更(&P)", "40073 マップチップ(&M) on checked", "40050 イベント(&E) on", "<",
        "> 配置データのクリア(&C)", "40066 全てのマップチップをクリア(&M) on", "40068 全てのイベントをクリア(&V) on", "<",
        "<", "> ワールドマップ(&W)", "40056 ワールドマップの設定(&W) on", "<",
    };
    EXPECT_EQ(Dump(log, "menu"), menu) << log;
    const std::vector<std::string> toolbar = {
        "40015 上書き保存 on", "-", "40052 元に戻す grey", "40053 やり直し grey", "-",
        "40071 マップチップパレット on checked", "40072 イベントパレット on",
    };
    EXPECT_EQ(Dump(log, "toolbar"), toolbar) << log;

    // Read back from the disk, so the paint shows here just when Ctrl+S has written it.
    cEdWorldMap after;
    ASSERT_TRUE(after.LoadFile(ProjectPath(kPathWorldMap)));
    EXPECT_EQ(after.GetChipType(3, 4), 7) << "chip 7 of the palette painted at (3, 4)";
    // A cell's index is its row shifted left by the pitch shift, plus its column; with a shift of
    // 5, cell (3, 4) would be 4 * 32 + 3 = 131. Putting the old cell back lets one comparison
    // cover the rest of the map.
    after.m_ChipData[(4 << after.m_nPitchShift) + 3] = before.m_ChipData[(4 << before.m_nPitchShift) + 3];
    EXPECT_TRUE(after == before) << "nothing else changed";
}

// A right click on the map in event mode opens the popup where the mouse
// is, with what cannot act greyed: on an empty cell with an empty clipboard
// only "新規作成"; on an event all but "貼り付け".
TEST_F(WorldMapProgramTest, TheRightClickPopupGreysWhatCannotAct)
{
    cEdWorldMap map;
    ASSERT_TRUE(map.LoadFile(ProjectPath(kPathWorldMap)));
    // -1 means not found yet. The cells are looked up in the sample, so the test does not depend
    // on where exactly its events lie.
    int emptyX = -1, emptyY = -1, eventX = -1, eventY = -1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // Keeps the first cell of each kind. The second branch has to ask again, because
            // further events also get there once eventX is set.
            if (map.GetEventAt(x, y) && eventX < 0) {
                eventX = x;
                eventY = y;
            } else if (!map.GetEventAt(x, y) && emptyX < 0) {
                emptyX = x;
                emptyY = y;
            }
        }
    ASSERT_GE(emptyX, 0);
    ASSERT_GE(eventX, 0) << "the sample places an event in the first cells";
    // Command 40050 switches to event mode. The cells found in the map are clicked as view cells,
    // which needs the view to start at the map's top left corner.
    std::string script = "window stage\ncommand 40064\nwindow world-map\ncommand 40050\nwindow world-map\n";
    // The popup step stands before the click, so that it is in place when the click opens the
    // menu.
    script += "popup 0\n" + At("rclick", emptyX, emptyY) + "wait 100\n";
    script += "popup 0\n" + At("rclick", eventX, eventY) + "wait 100\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    std::vector<std::string> items;
    // The harness also logs the step itself, which leaves just "0" here: a line without a space is
    // that echo and is dropped, as are the separators. From the others the first word is cut, so
    // that the item's id leads.
    for (const std::string& line : Dump(log, "popup"))
        if (line.find(' ') != std::string::npos && line.find(" -") == std::string::npos)
            items.push_back(line.substr(line.find(' ') + 1));
    // The first six lines belong to the empty cell, the next six to the event. Paste stays grey in
    // both, as nothing is copied during the run.
    const std::vector<std::string> want = {
        "50059 編集 grey", "40028 新規作成 on", "40038 切り取り grey", "40039 コピー grey",
        "40040 貼り付け grey", "40043 削除 grey",
        "50059 編集 on", "40028 新規作成 on", "40038 切り取り on", "40039 コピー on",
        "40040 貼り付け grey", "40043 削除 on",
    };
    EXPECT_EQ(items, want) << log;
}

TEST_F(WorldMapProgramTest, TheWindowsAsShown)
{
    // A "layout" follows each shot, so the window just pictured is also checked for layout faults.
    std::string script = "window stage\ncommand 40064\nwindow world-map\nwait 200\nshot chips.png\nlayout\n"
                         "window map-chip-palette\nshot chip-palette.png\nlayout\nwindow world-map\ncommand 40050\n"
                         "window event-palette\nshot event-palette.png\nlayout\nwindow world-map\n";
    // Each dialog is closed by a click on its control 1001 before the script returns to the map
    // window.
    script += At("move", 6, 6) + "shot events.png\nlayout\ncommand 40028\nwindow event\nwait 200\nshot event.png\n"
              "layout\nmouse lclick @1001\nwindow world-map\ncommand 40056\nwindow world-map-settings\nwait 200\n"
              "shot settings.png\nlayout\nmouse lclick @1001\nwindow world-map\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Dump(log, "layout fault"), std::vector<std::string>{}) << log;
    const struct {
        const char* szFile;
        const char* szKept;
        // A lower bound instead of an exact width, enough to catch a window that came out far too
        // small.
        int nMinWidth;
    } shots[] = {
        {"chips.png", "world-map-chips.png", 400},
        {"chip-palette.png", "world-map-chip-palette.png", 160},
        {"events.png", "world-map-events.png", 400},
        {"event-palette.png", "world-map-event-palette.png", 200},
        {"event.png", "world-map-event.png", 450},
        {"settings.png", "world-map-settings.png", 300},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.szFile);
        QImage image(s.szFile);
        // QImage is null when the file is missing or cannot be read, so this also proves that the
        // shot was written.
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), s.nMinWidth);
        KeepShot(s.szFile, s.szKept);
    }
}

} // namespace

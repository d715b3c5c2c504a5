// The palette windows of the running editor on a copy of the sample
// project (stage c01-1), driven by the window test harness: an entry picked
// shows its name, the pen buttons of a layer's two windows stay in step and
// the chosen pen paints in the stage view, the data count grows the common
// palette, Space and Ctrl+S act in the stage window, and the windows open at
// the size they were closed with.
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/programs/editor/Screen1280.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kStagePath = "data\\stg4\\c01-1.stg4_441";

int RunEditor(const std::string& script)
{
    cTempProject::WriteText("palette-script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=palette-script.txt"}, .strStderr = "stderr.txt"});
}

// The lines the harness wrote after "UiHarness: <verb> ", in order (not
// the step's own line, which ends where the dump begins).
std::vector<std::string> Dump(const std::string& log, const std::string& verb, const std::string& mark = "")
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    const std::string head = "UiHarness: " + verb + " ";
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0 && line.find(mark, head.size()) != std::string::npos)
            lines.push_back(line.substr(head.size()));
    return lines;
}

// A mouse step at the centre of a palette entry or a stage view cell: both
// views start below the 27-pixel toolbar.
std::string AtEntry(const char* what, int n)
{
    return std::string("mouse ") + what + " " + std::to_string((n % 8) * 32 + 16) + " " +
           std::to_string(27 + (n / 8) * 32 + 16) + "\n";
}
std::string AtCell(const char* what, int x, int y, const char* held = "")
{
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           " " + held + "\n";
}

class PaletteProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        cEditConfig config;
        config.m_strLastStage = kStagePath;
        ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    cTempProject m_Prj;
};

TEST_F(PaletteProgramTest, AnEntryPickedPaintsWithThePenChosenInEitherWindow)
{
    std::string script = "window stage\ncommand 40055\nwindow common-chara-palette\n";
    script += AtEntry("ldown", 2) + AtEntry("lup", 2);
    script += "state 1\ncommand 40045\ntoolbar\nwindow stage-chara-palette\ntoolbar\nwindow stage\n";
    // A line from (2, 2) to (6, 2) of the view, then a rectangle.
    script += AtCell("ldown", 2, 2) + AtCell("move", 6, 2, "l") + AtCell("lup", 6, 2);
    script += "window stage-chara-palette\ncommand 40046\nwindow stage\n";
    script += AtCell("ldown", 2, 4) + AtCell("move", 3, 5, "l") + AtCell("lup", 3, 5);
    // The parameter-edit pen paints nothing.
    script += "window common-chara-palette\ncommand 40087\nwindow stage\n" + AtCell("ldown", 8, 8) +
              AtCell("lup", 8, 8);
    script += "key 32\nwindow common-item-palette\nwindow stage\nkey s ctrl\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Dump(log, "state", " text="), std::vector<std::string>{"1 text= on items=2 : スライム"}) << log;
    const std::vector<std::string> bars = Dump(log, "toolbar");
    ASSERT_EQ(bars.size(), 16u) << log;
    for (size_t window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        const std::vector<std::string> bar(bars.begin() + long(window * 8), bars.begin() + long(window * 8 + 8));
        EXPECT_EQ(bar[0], "40044 普通 on");
        EXPECT_EQ(bar[1], "40045 直線 on checked");
        EXPECT_EQ(bar[5], "-");
        EXPECT_EQ(bar[6], "40139 右クリックでパレットデータの編集 on checked");
    }

    // Ctrl+S saved the stage: the line and the rectangle hold the slime.
    cEdStage stage;
    ASSERT_TRUE(stage.LoadFile(kStagePath));
    cEdStage before;
    ASSERT_TRUE(before.LoadFile((fs::path(TestSourceDir()) / "sample" / "data" / "stg4" / "c01-1.stg4_441").string()));
    const std::string slime = Utf8ToCp932("スライム");
    int top = 0, left = 0;
    // The view opened centred on the player: find the offset from a cell
    // that changed.
    bool found = false;
    for (int y = 0; y < stage.m_nHeight && !found; ++y)
        for (int x = 0; x < stage.m_nWidth && !found; ++x) {
            const cEdChara& c = stage.m_Chara[stage.CellIndex(x, y)];
            if (c.m_strName == slime && before.m_Chara[before.CellIndex(x, y)].m_strName != slime) {
                left = x - 2;
                top = y - 2;
                found = true;
            }
        }
    ASSERT_TRUE(found) << "nothing was painted";
    auto name = [&](int x, int y) { return stage.m_Chara[stage.CellIndex(left + x, top + y)].m_strName; };
    for (int x = 2; x <= 6; ++x)
        EXPECT_EQ(name(x, 2), slime) << "line cell " << x;
    for (int y = 4; y <= 5; ++y)
        for (int x = 2; x <= 3; ++x)
            EXPECT_EQ(name(x, y), slime) << "rectangle cell " << x << ", " << y;
    EXPECT_EQ(name(8, 8), before.m_Chara[before.CellIndex(left + 8, top + 8)].m_strName)
        << "the parameter-edit pen paints nothing";
}

TEST_F(PaletteProgramTest, TheDataCountGrowsTheCommonPaletteWithTheDefaultCharacter)
{
    const std::string script =
        "window stage\ncommand 40055\nwindow common-chara-palette\ncommand 40088\nwindow InputValue\n"
        "state 1003\nsettext 1003 9\nmouse lclick @1000\nwindow stage\ncommand 40005\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Dump(log, "state", " text="), std::vector<std::string>{"1003 text=7 on"}) << log;
    cEdPalette palette;
    ASSERT_TRUE(palette.LoadFile(ProjectPath(kPathCommonPalette)));
    cEdPrjOption options;
    ASSERT_TRUE(options.LoadFile(ProjectPath(kPathPrjOption)));
    ASSERT_EQ(palette.m_Chara.size(), 10u);
    for (size_t i = 8; i < 10; ++i) {
        EXPECT_EQ(palette.m_Chara[i].m_strName, options.m_DefChara.m_strName) << i;
        EXPECT_EQ(palette.m_Chara[i].m_nGraphic, options.m_DefChara.m_nGraphic) << i;
    }
}

TEST_F(PaletteProgramTest, ThePalettesOpenAtTheSizeTheyWereClosedWith)
{
    std::vector<cWndPlacement> kept;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(RunEditor("window stage\ncommand 40055\nwindow common-chara-palette\nquit\n"), 0)
            << ProgramTails("stderr.txt");
        cEditConfig config;
        ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
        const cWndPlacement& p = config.m_Placement[kPlaceCommonChara];
        EXPECT_EQ(p.m_bValid, 1);
        EXPECT_EQ(p.m_nWidth, 256);
        EXPECT_GT(p.m_nHeight, 0);
        if (!kept.empty()) {
            EXPECT_EQ(p.m_nHeight, kept.back().m_nHeight);
            EXPECT_EQ(p.m_nX, kept.back().m_nX);
            EXPECT_EQ(p.m_nY, kept.back().m_nY);
        }
        kept.push_back(p);
    }
}

// A click anywhere in a cell picks the entry drawn there, in the upper band
// of the cell as in the lower, in both block palettes; the view lies below
// the toolbar and reaches the status bar.
TEST_F(PaletteProgramTest, AClickPicksTheEntryDrawnUnderIt)
{
    cEdPalette common;
    ASSERT_TRUE(common.LoadFile(ProjectPath(kPathCommonPalette)));
    cEdStage stage;
    ASSERT_TRUE(stage.LoadFile(kStagePath));
    struct WINDOW {
        const char* szName;
        const cVector<cEdBlock>* lpEntries;
    } windows[] = {{"common-block-palette", &common.m_Block}, {"stage-block-palette", &stage.m_PltBlock}};
    std::string script = "window stage\n";
    std::vector<std::string> want;
    for (const WINDOW& w : windows) {
        script += std::string("window ") + w.szName + "\nwait 300\nlayout\n";
        const int count = int(w.lpEntries->size());
        ASSERT_GE(count, 3) << w.szName;
        for (int n : {1, count / 2, count - 1})
            for (int dy : {2, 16, 30}) {
                script += "mouse lclick " + std::to_string((n % 8) * 32 + 16) + " " +
                          std::to_string(27 + (n / 8) * 32 + dy) + "\nstate 1\n";
                want.push_back("1 text= on items=" + std::to_string(n) + " : " +
                               U8((*w.lpEntries)[size_t(n)].m_strName));
            }
    }
    script += "quit\n";
    // The second run opens the windows at the places the first one kept.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
        const std::string log = Log();
        EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
        EXPECT_EQ(Dump(log, "state", " text="), want) << log;
        EXPECT_EQ(Dump(log, "layout fault"), std::vector<std::string>{}) << log;
    }
}

// With no place kept, the stage palette of each layer opens below the
// common one on a 1280 x 1024 screen, and that place is what is kept.
TEST_F(PaletteProgramTest, TheStagePaletteOpensBelowTheCommonOneOnA1280x1024Screen)
{
    std::vector<std::string> env = Screen1280Env();
    env.push_back("ZMB_UI_SCRIPT=palette-script.txt");
    cTempProject::WriteText("palette-script.txt", "window stage\nwindow common-block-palette\n"
                                                  "window stage-block-palette\nquit\n");
    ASSERT_EQ(RunProgram(ZMB_EDITOR_BINARY, {.env = env, .strStderr = "stderr.txt"}), 0)
        << ProgramTails("stderr.txt");
    EXPECT_EQ(Log().find("UiHarness: failed"), std::string::npos) << Log();
    cEditConfig config;
    ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
    const cWndPlacement& frame = config.m_Placement[kPlaceStageEdit];
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const cWndPlacement& c = config.m_Placement[size_t(kPlaceCommonBlock + 2 * kind)];
        const cWndPlacement& st = config.m_Placement[size_t(kPlaceStageBlock + 2 * kind)];
        ASSERT_EQ(c.m_bValid, 1);
        ASSERT_EQ(st.m_bValid, 1);
        EXPECT_EQ(c.m_nY, frame.m_nY + 8) << "the common palette at the stage window's top";
        EXPECT_EQ(st.m_nX, c.m_nX);
        // Below the common palette's view, its toolbar and its status bar.
        EXPECT_GE(st.m_nY, c.m_nY + c.m_nHeight + 27 + 20) << "the stage palette below the common one";
        EXPECT_LT(st.m_nY, 1024);
    }
}

// The data move dialog as the palette window opens it, and pictures of the
// palette, group and data move windows (kept with ZMB_KEEP_SHOTS).
TEST_F(PaletteProgramTest, TheDataMoveDialogOpensOnTheFirstEntry)
{
    const std::string script =
        "window stage\ncommand 40055\nwindow common-chara-palette\n" + AtEntry("ldown", 2) + AtEntry("lup", 2) +
        "shot palette.png\nwindow chara-group\nshot group.png\nwindow common-chara-palette\ncommand 40089\n"
        "window data-move\nstate 1038\nstate 1005\nstate 1040\nsettext 1038 2\nsettext 1004 3\nsettext 1005 5\n"
        "shot move.png\nmouse lclick @1000\nwindow stage\ncommand 40005\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(Dump(log, "state", " text="),
              (std::vector<std::string>{"1038 text=1 on", "1005 text=1 on",
                                        "1040 text=移動 on sel=0 items=移動|コピー＆挿入|削除"}))
        << log;
    cEdPalette palette;
    ASSERT_TRUE(palette.LoadFile(ProjectPath(kPathCommonPalette)));
    cEdPalette sample;
    ASSERT_TRUE(sample.LoadFile((fs::path(TestSourceDir()) / "sample" / "data" / "CommonPalette.cplt4").string()));
    ASSERT_EQ(palette.m_Chara.size(), sample.m_Chara.size());
    // 2..3 moved in front of 5.
    EXPECT_EQ(palette.m_Chara[2].m_strName, sample.m_Chara[4].m_strName);
    EXPECT_EQ(palette.m_Chara[3].m_strName, sample.m_Chara[2].m_strName);
    EXPECT_EQ(palette.m_Chara[4].m_strName, sample.m_Chara[3].m_strName);
    for (const char* shot : {"palette.png", "group.png", "move.png"})
        KeepShot(shot, std::string("editor-") + shot);
}

} // namespace

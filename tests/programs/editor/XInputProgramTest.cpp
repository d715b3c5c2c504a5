// The stage editor window under a person's mouse on an X display: the
// pointer moves and clicks through the X server (XTest, by xdotool), and the
// window manager, when the run has one (tests/scripts/with-xvfb.sh with
// ZMB_XVFB_WM=openbox), frames the windows as it would on a desktop.
// The harness sets the editor up on a copy of the sample project and waits
// on a line this test writes into the report log when its input is done.
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/programs/editor/SampleStageTest.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kStagePath = "data\\stg4\\c01-1.stg4_441";
const char* const kDoneMark = "XINPUT-DONE";

// What a shell command writes to its standard output.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

void Xdo(const std::string& args)
{
    ASSERT_EQ(std::system((std::string(ZMB_XDOTOOL_BINARY) + " " + args + " >/dev/null").c_str()), 0) << args;
}

// A window of the display as the X server has it: its own area (the
// client's: what the program draws, the menu bar at its top) and the frame
// the window manager put around it (zero without one).
struct sXWindow {
    std::string strId;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    int nFrameL = 0, nFrameR = 0, nFrameT = 0, nFrameB = 0;
};

int FieldAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// The shown window whose title matches the pattern, waited for up to 10 s.
sXWindow FindWindow(const std::string& pattern)
{
    sXWindow w;
    std::istringstream ids(
        Output("timeout 10 " + std::string(ZMB_XDOTOOL_BINARY) + " search --sync --onlyvisible --name '" + pattern +
               "' 2>/dev/null"));
    std::getline(ids, w.strId);
    if (w.strId.empty())
        return w;
    const std::string info = Output(std::string(ZMB_XWININFO_BINARY) + " -id " + w.strId);
    w.nX = FieldAfter(info, "Absolute upper-left X:");
    w.nY = FieldAfter(info, "Absolute upper-left Y:");
    w.nW = FieldAfter(info, "Width:");
    w.nH = FieldAfter(info, "Height:");
    const std::string ext = Output(std::string(ZMB_XPROP_BINARY) + " -id " + w.strId + " _NET_FRAME_EXTENTS");
    if (const size_t eq = ext.find(" = "); eq != std::string::npos)
        std::sscanf(ext.c_str() + eq + 3, "%d, %d, %d, %d", &w.nFrameL, &w.nFrameR, &w.nFrameT, &w.nFrameB);
    return w;
}

std::string Describe(const sXWindow& w)
{
    return w.strId + " at " + std::to_string(w.nX) + "," + std::to_string(w.nY) + " " + std::to_string(w.nW) + "x" +
           std::to_string(w.nH) + " frame " + std::to_string(w.nFrameL) + "," + std::to_string(w.nFrameR) + "," +
           std::to_string(w.nFrameT) + "," + std::to_string(w.nFrameB);
}

bool HasWindowManager()
{
    return Output(std::string(ZMB_XPROP_BINARY) + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
}

// Under this display's fonts the stage window's menu bar is 21 px high and
// its toolbar 27 px below it; the view starts below both.
constexpr int kMenuBarH = 21;
constexpr int kToolBarH = 27;
constexpr int kViewTop = kMenuBarH + kToolBarH;

// The editor configuration the sample copy gets stores no placement: every
// window opens where it goes by default.
class XInputProgramTest : public SampleStageTest {
protected:
    // Starts the editor on the script, which must end in the wait for the
    // done mark; returns once the harness waits there.
    void Start(const std::string& script)
    {
        cTempProject::WriteText("xinput-script.txt",
                                script + "waitlog 1 " + kDoneMark + "\n" + m_strAfter + "quit\n");
        m_nPid = SpawnProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=xinput-script.txt"}, .strStderr = "stderr.txt"});
        ASSERT_GT(m_nPid, 0);
        const std::string waiting = std::string("UiHarness: waitlog 1 ") + kDoneMark;
        for (int i = 0; i < 300 && Log().find(waiting) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_NE(Log().find(waiting), std::string::npos) << Log();
    }
    // Lets the harness go on to its last steps and the editor end.
    int Finish()
    {
        {
            std::ofstream log("Report_Editor.txt", std::ios::app | std::ios::binary);
            log << kDoneMark << "\n";
        }
        const int code = WaitProgram(m_nPid);
        m_nPid = -1;
        return code;
    }
    void TearDown() override
    {
        if (m_nPid > 0)
            Finish();
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }

    std::string m_strAfter; // harness steps after the done mark
    pid_t m_nPid = -1;
};

// A click on the status bar or on the toolbar's free part is the bar's own:
// it reaches no pen, while a click in the view paints its cell.
TEST_F(XInputProgramTest, ClicksOnTheStatusBarAndTheToolbarPaintNoCell)
{
    cEdStage before;
    ASSERT_TRUE(before.LoadFile(kStagePath));
    cEdPalette common;
    ASSERT_TRUE(common.LoadFile(ProjectPath(kPathCommonPalette)));
    // Common block entry 11 (column 3, row 1 of its palette) is neither the
    // empty top row nor the ground of the bottom row.
    constexpr int kEntry = 11;
    const int brush = common.m_Block[kEntry].m_nGraphic;
    ASSERT_NE(brush, before.m_Block[before.CellIndex(3, 0)].m_nGraphic);
    ASSERT_NE(brush, before.m_Block[before.CellIndex(3, 14)].m_nGraphic);
    m_strAfter = "window stage\ncommand 40005\n";
    ASSERT_NO_FATAL_FAILURE(Start("window stage\nwindow common-block-palette\nmouse lclick " +
                                  std::to_string((kEntry % 8) * 32 + 16) + " " +
                                  std::to_string(27 + (kEntry / 8) * 32 + 16) + "\nstate 1\nwindow stage\n"));
    const sXWindow stage = FindWindow("c01-1");
    ASSERT_FALSE(stage.strId.empty()) << Log();
    struct CLICK {
        const char* szWhere;
        int nX, nY; // in the stage window's own area
    };
    const CLICK clicks[] = {
        {"status bar, left", 100, stage.nH - 6},
        {"status bar, middle", 330, stage.nH - 6},
        {"status bar, right", 560, stage.nH - 6},
        {"toolbar right of its buttons", 450, kMenuBarH + kToolBarH / 2},
        {"toolbar near its right end", 600, kMenuBarH + kToolBarH / 2},
        // Last, so that the run shows every click above was delivered.
        {"view cell (5,5)", 5 * 32 + 16, kViewTop + 5 * 32 + 16},
    };
    for (const CLICK& c : clicks) {
        SCOPED_TRACE(c.szWhere);
        Xdo("mousemove --window " + stage.strId + " " + std::to_string(c.nX) + " " + std::to_string(c.nY));
        Xdo("click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The editor reads the display's events before it next looks at the log.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(Finish(), 0) << cTempProject::ReadText("stderr.txt");
    EXPECT_EQ(Log().find("UiHarness: failed"), std::string::npos) << Log();
    cEdStage after;
    ASSERT_TRUE(after.LoadFile(kStagePath));
    ASSERT_EQ(after.m_nWidth, before.m_nWidth);
    ASSERT_EQ(after.m_nHeight, before.m_nHeight);
    EXPECT_EQ(after.m_Block[after.CellIndex(5, 5)].m_nGraphic, brush) << "the click in the view paints";
    for (int y = 0; y < before.m_nHeight; ++y)
        for (int x = 0; x < before.m_nWidth; ++x)
            if (x != 5 || y != 5) {
                EXPECT_EQ(after.m_Block[after.CellIndex(x, y)].m_nGraphic,
                          before.m_Block[before.CellIndex(x, y)].m_nGraphic)
                    << "cell " << x << "," << y;
            }
}

// Shown with the character layer and no stored placement, the group window
// and the layer's two palette windows leave the stage window's title bar
// and menu bar free, whatever the screen's size and whether a window
// manager frames the windows.
TEST_F(XInputProgramTest, TheToolWindowsLeaveTheStageWindowsTitleAndMenuBarFree)
{
    ASSERT_NO_FATAL_FAILURE(Start("window stage\ncommand 40055\nwindow chara-group\nwait 300\nwindow stage\n"));
    const sXWindow stage = FindWindow("c01-1");
    ASSERT_FALSE(stage.strId.empty()) << Log();
    const bool managed = HasWindowManager();
    if (managed) {
        EXPECT_GT(stage.nFrameT, 0) << "the window manager gives the stage window a title bar";
    }
    // The title bar (the frame above the window's own area) and the menu
    // bar, across the whole frame's width.
    const int barsL = stage.nX - stage.nFrameL, barsR = stage.nX + stage.nW + stage.nFrameR;
    const int barsT = stage.nY - stage.nFrameT, barsB = stage.nY + kMenuBarH;
    for (const char* title : {"キャラのグループ情報", "\\[コモン\\]キャラパレット", "\\[ステージ\\]キャラパレット"}) {
        const sXWindow tool = FindWindow(title);
        ASSERT_FALSE(tool.strId.empty()) << title << "\n" << Log();
        SCOPED_TRACE(std::string(managed ? "with" : "without") + " a window manager: stage " + Describe(stage) +
                     ", " + title + " " + Describe(tool));
        // The tool window with its own frame.
        const int toolL = tool.nX - tool.nFrameL, toolR = tool.nX + tool.nW + tool.nFrameR;
        const int toolT = tool.nY - tool.nFrameT, toolB = tool.nY + tool.nH + tool.nFrameB;
        EXPECT_FALSE(toolL < barsR && barsL < toolR && toolT < barsB && barsT < toolB);
    }
    ASSERT_EQ(Finish(), 0) << cTempProject::ReadText("stderr.txt");
    EXPECT_EQ(Log().find("UiHarness: failed"), std::string::npos) << Log();
}

} // namespace

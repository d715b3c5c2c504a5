// The system settings and project options sheets of the running editor on a
// copy of the sample project, driven by the window test harness: what Apply
// and OK write, and the game player starting on what they wrote.
#include "common/BmpFile.h"
#include "data/EdPrjOption.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class OptionSheetsProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
    }
    static int RunEditor(const std::string& script)
    {
        cTempProject::WriteText("script.txt", script);
        return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=script.txt"}, .strStderr = "stderr.txt"});
    }
    // The game's title scene at frame 75, as the game player shows it.
    static cBmpImage TitleFrame()
    {
        fs::remove("frame.bmp");
        EXPECT_EQ(RunProgram(ZMB_GAME_BINARY, {.env = {"ZMB_EXIT_AFTER_FRAMES=80", "ZMB_DUMP_FRAME=75:frame.bmp"},
                                               .strStderr = "game-stderr.txt"}),
                  0);
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
        return img;
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    cTempProject m_Prj;
};

TEST_F(OptionSheetsProgramTest, TheSheetsWriteWhatWasAppliedAndTheGameStartsOnThem)
{
    cTempProject::WriteText("bin/game", "");
    const int exit = RunEditor("window stage\n"
                               "command 40122\n"
                               "window システムの設定\n"
                               "settext 1317 Harness Title\n"
                               "mouse lclick @12321\n"
                               "tab 1\n"
                               "mouse lclick @1320\n"
                               "mouse lclick @1\n"
                               "wait 200\n"
                               "window stage\n"
                               "command 40062\n"
                               "window プロジェクトオプション\n"
                               "mouse lclick @1373\n"
                               "file bin/game\n"
                               "mouse lclick @1371\n"
                               "mouse lclick @1\n"
                               "wait 200\n"
                               "window stage\n"
                               "quit\n");
    ASSERT_EQ(exit, 0) << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;

    cEdSystem system;
    ASSERT_TRUE(system.LoadFile(ProjectPath(kPathSystem)));
    EXPECT_EQ(system.m_strTitle, "Harness Title");
    EXPECT_EQ(system.m_bShareLives, 0);
    EXPECT_EQ(system.m_bDeathToWorldMap, 0) << "unchecked with the shared lives";
    cEdPrjOption option;
    ASSERT_TRUE(option.LoadFile(ProjectPath(kPathPrjOption)));
    EXPECT_EQ(option.m_bAutoGamePath, 0);
    EXPECT_EQ(option.m_strGamePath, "bin\\game");

    // The title only names the game's window; the title scene shows the
    // title picture, so the frame shows that the game runs on what was written.
    cBmpImage after = TitleFrame();
    EXPECT_EQ(after.m_nWidth, 640);
}

} // namespace

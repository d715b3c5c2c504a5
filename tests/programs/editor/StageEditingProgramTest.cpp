// Editing a stage in the running editor on a copy of the sample project,
// driven by the window test harness's mouse steps: a region of the ground
// picked up with the right button and painted into the pit with the left,
// undone or not, then saved in place, by commands or by the keys.
#include "data/EdStage.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int RunScript(const std::string& script)
{
    cTempProject::WriteText("edit-script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=edit-script.txt"}, .strStderr = "stderr.txt"});
}

// A harness mouse step at the centre of view cell (x, y): the view starts
// below the 27-pixel toolbar of the client area.
std::string At(const char* what, int x, int y, const char* held = "")
{
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           " " + held + "\n";
}

TEST(StageEditingProgramTest, ARegionPaintedIntoThePitIsSavedOrUndone)
{
    struct Case {
        const char* szName;
        const char* szAfterPaint; // steps between the paint and the save
        const char* szSave;
        bool bFilled;
    };
    // The keys go through the window's accelerator table as typed ones do;
    // Escape does nothing in this window.
    const Case cases[] = {
        {"painted", "", "command 40005\n", true},
        {"painted and undone", "command 40052\n", "command 40005\n", false},
        {"undone with Ctrl+Z, saved with Ctrl+S", "key Z ctrl\n", "key S ctrl\n", false},
        {"undone and redone with the keys", "key 90 ctrl\nkey 89 ctrl\n", "key 83 ctrl\n", true},
        {"Escape between", "key 27\nwait 200\n", "key S ctrl\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        cTempProject prj;
        fs::copy(fs::path(TestSourceDir()) / "sample", prj.Root(), fs::copy_options::recursive);
        const std::string path = "data\\stg4\\c01-1.stg4_441";
        cEdStage before;
        ASSERT_TRUE(before.LoadFile(path));
        ASSERT_TRUE(before.m_Block[before.CellIndex(11, 12)].IsEmpty()) << "the sample's pit";
        std::string script = "window stage\nfile " + path + "\ncommand 40074\nwait 500\nwindow stage\n";
        script += At("rdown", 0, 12) + At("move", 2, 14, "r") + At("rup", 2, 14);
        script += At("ldown", 11, 12) + At("lup", 11, 12);
        script += c.szAfterPaint;
        script += c.szSave;
        script += "quit\n";
        ASSERT_EQ(RunScript(script), 0);
        const std::string log = cTempProject::ReadText("Report_Editor.txt");
        EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
        EXPECT_EQ(log.find("MessageBox"), std::string::npos) << "nothing asks: " << log;
        cEdStage after;
        ASSERT_TRUE(after.LoadFile(path));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const cEdBlock& cell = after.m_Block[after.CellIndex(11 + x, 12 + y)];
                const cEdBlock& ground = before.m_Block[before.CellIndex(x, 12 + y)];
                if (c.bFilled)
                    EXPECT_EQ(cell.m_nGraphic, ground.m_nGraphic) << x << ", " << y;
                else
                    EXPECT_EQ(cell.m_nGraphic, before.m_Block[before.CellIndex(11 + x, 12 + y)].m_nGraphic);
            }
        EXPECT_TRUE(fs::is_empty(prj.Root() / "data" / "work")) << "no backup left behind";
    }
}

// A drag whose moves arrive far apart (a quick hand, a busy machine) paints
// every cell the pointer crossed, as a slow one does.
TEST(StageEditingProgramTest, APenDragPaintsEveryCellThePointerCrossed)
{
    cTempProject prj;
    fs::copy(fs::path(TestSourceDir()) / "sample", prj.Root(), fs::copy_options::recursive);
    const std::string path = "data\\stg4\\c01-1.stg4_441";
    cEdStage before;
    ASSERT_TRUE(before.LoadFile(path));
    const int ground = before.m_Block[before.CellIndex(0, 14)].m_nGraphic;
    for (int x = 2; x <= 13; ++x)
        ASSERT_NE(before.m_Block[before.CellIndex(x, 3)].m_nGraphic, ground) << "the sky at " << x;
    std::string script = "window stage\nfile " + path + "\ncommand 40074\nwait 500\nwindow stage\n";
    script += At("rdown", 0, 14) + At("rup", 0, 14);
    script += At("ldown", 2, 3) + At("move", 7, 3, "l") + At("move", 12, 3, "l") + At("lup", 12, 3);
    script += "command 40005\nquit\n";
    ASSERT_EQ(RunScript(script), 0);
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    cEdStage after;
    ASSERT_TRUE(after.LoadFile(path));
    for (int x = 2; x <= 12; ++x)
        EXPECT_EQ(after.m_Block[after.CellIndex(x, 3)].m_nGraphic, ground) << "crossed: " << x;
    EXPECT_EQ(after.m_Block[after.CellIndex(13, 3)].m_nGraphic, before.m_Block[before.CellIndex(13, 3)].m_nGraphic);
    EXPECT_EQ(after.m_Block[after.CellIndex(2, 4)].m_nGraphic, before.m_Block[before.CellIndex(2, 4)].m_nGraphic);
}

} // namespace

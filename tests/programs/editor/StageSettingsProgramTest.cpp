// The new-stage dialog and the stage settings sheet of the running editor on
// a copy of the sample project, driven by the window test harness: a new
// stage from a template saved with Ctrl+S (the stage window keeps its keys
// beside the record lists' tables), the dialog's own values never written,
// and pictures of the dialogs and pages.
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs the real editor on a script of steps, waits for it to exit, then judges the run by what it
// left in the working folder: its log, the saved stage, the configuration and the pictures. Each
// test starts from a fresh copy of the sample made by the fixture, so the two share no state. The
// exit code is asserted first, since the log and files are only worth reading after a run that
// ended normally. A failed step or a layout fault shows up only as a line in the log, so both are
// searched for.
int RunEditor(const std::string& script)
{
    cTempProject::WriteText("script.txt", script);
    return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=script.txt"}, .strStderr = "stderr.txt"});
}

class StageSettingsProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
    }
    static std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }
    // Built before SetUp runs, so its root is there to be copied into.
    cTempProject m_Prj;
};

TEST_F(StageSettingsProgramTest, ANewStageFromATemplateIsSavedWithCtrlS)
{
    // The configuration's own new-stage and resize fields stay as stored.
    cEditConfig config;
    // These values differ from what the dialog is given below (template c02-1 here, c01-1 typed
    // in), so a write-back would show in the comparison at the end.
    config.m_strTemplateStage = "data\\stg4\\c02-1.stg4_441";
    config.m_nNewStagePalette = 3;
    config.m_strStagePaletteFile = "data\\plt4\\kept.plt4";
    config.m_nExtendHorz = 1;
    config.m_nExtendVert = 1;
    ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));

    // The file step comes before Ctrl+S because it supplies the answer to the file dialog that the
    // key opens. The template typed in is the .stg4_300 file but the result is compared with the
    // .stg4_441 one, so both sample files must hold the same size, name and blocks.
    ASSERT_EQ(RunEditor("window stage\ncommand 40079\nwindow new-stage\n"
                        "settext 1247 data\\stg4\\c01-1.stg4_300\nmouse lclick @1000\nwait 500\nwindow stage\n"
                        "file data\\stg4\\made.stg4_441\nkey S ctrl\nwait 300\nquit\n"),
              0)
        << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_NE(log.find("FileDialog [保存先のファイルの選択]"), std::string::npos) << "Ctrl+S reached the window: " << log;

    cEdStage made, sample;
    ASSERT_TRUE(made.LoadFile("data\\stg4\\made.stg4_441")) << log;
    ASSERT_TRUE(sample.LoadFile("data\\stg4\\c01-1.stg4_441"));
    EXPECT_EQ(made.m_nWidth, sample.m_nWidth);
    EXPECT_EQ(made.m_nHeight, sample.m_nHeight);
    EXPECT_EQ(made.m_strName, sample.m_strName);
    int same = 0, used = 0;
    // Only cells with a graphic in the sample count: 5 in both stages raises both counters, 5
    // against 0 raises only used, and 0 in the sample raises neither. The check that used is above
    // 0 keeps an empty sample from passing as 0 == 0.
    for (size_t i = 0; i < sample.m_Block.size(); ++i) {
        used += sample.m_Block[i].m_nGraphic != 0 ? 1 : 0;
        same += sample.m_Block[i].m_nGraphic != 0 && made.m_Block[i].m_nGraphic == sample.m_Block[i].m_nGraphic;
    }
    EXPECT_GT(used, 0);
    EXPECT_EQ(same, used) << "the template's blocks";

    cEditConfig after;
    ASSERT_TRUE(after.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(after.m_strTemplateStage, config.m_strTemplateStage);
    EXPECT_EQ(after.m_nNewStagePalette, 3);
    EXPECT_EQ(after.m_strStagePaletteFile, config.m_strStagePaletteFile);
    EXPECT_EQ(after.m_nExtendHorz, 1);
    EXPECT_EQ(after.m_nExtendVert, 1);
}

// The sheet's three pages, the background layer dialog and the new-stage
// dialog as the editor shows them.
TEST_F(StageSettingsProgramTest, TheDialogsAndPagesAsShown)
{
    // Each dialog is closed before the script names the next window.
    ASSERT_EQ(RunEditor("window stage\nfile data\\stg4\\c01-1.stg4_441\ncommand 40074\nwait 500\nwindow stage\n"
                        "command 40013\nwindow ステージの設定\nwait 200\nshot basic.png\nlayout\ntab 1\nshot advanced.png\nlayout\n"
                        "tab 2\nshot advanced2.png\nlayout\ntab 0\nmouse lclick @1220\nwindow background\nshot background.png\nlayout\n"
                        "mouse lclick @1001\nwindow ステージの設定\nmouse lclick @2\nwait 200\nwindow stage\ncommand 40079\n"
                        "window new-stage\nshot new-stage.png\nlayout\nmouse lclick @1001\nquit\n"),
              0)
        << ProgramTails("stderr.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    const struct {
        const char* szFile;
        const char* szKept;
        int nMinWidth;
    } shots[] = {
        {"basic.png", "stage-settings-basic.png", 600},
        {"advanced.png", "stage-settings-advanced.png", 600},
        {"advanced2.png", "stage-settings-advanced2.png", 600},
        {"background.png", "stage-background-layer.png", 300},
        {"new-stage.png", "new-stage.png", 500},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.szFile);
        QImage image(s.szFile);
        // A missing or unreadable picture gives a null image, and the test ends there.
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), s.nMinWidth) << "the window is laid out at its template's size";
        KeepShot(s.szFile, s.szKept);
    }
}

} // namespace

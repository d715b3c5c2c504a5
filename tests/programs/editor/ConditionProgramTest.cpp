// The condition dialogs in the running editor on a copy of the sample
// project (stage c01-1), driven by the window test harness from the
// character data window's basic page: the chooser, each kind's dialog, a
// distance condition kept by OK and shown in the list, a cancelled one
// taken away again. Pictures of the dialogs are kept with ZMB_KEEP_SHOTS.
#include "tests/programs/editor/SampleStageTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Common character entry 2 opened by a right click in its palette window.
const std::string kOpenEntry2 = "window stage\ncommand 40055\nwindow common-chara-palette\n"
                                "mouse rdown 80 43\nmouse rup 80 43\nwindow キャラデータ\n";

class ConditionProgramTest : public SampleStageTest {
protected:
    static int RunEditor(const std::string& script) { return SampleStageTest::RunEditor(script, "cond-script.txt"); }
};

TEST_F(ConditionProgramTest, EachKindsDialogOpensFromTheChooserAndOkKeepsTheCondition)
{
    struct KIND {
        int nButton;
        const char* szWindow;
    };
    const KIND kinds[] = {
        {1267, "cond-common-var"}, {1268, "cond-stage-var"}, {1269, "cond-chara-var"}, {1270, "cond-status"},
        {1271, "cond-status2"},    {1272, "cond-status3"},   {1273, "cond-distance"},
    };
    // The chooser has no Cancel of its own: it ends with its kind dialog.
    std::string script = kOpenEntry2 + "mouse lclick @1041\nwindow cond-type\nstate 1273\nshot cond-type.png\nlayout\nmouse lclick @1273\n"
                           "window cond-distance\nmouse lclick @1001\nwindow キャラデータ\n";
    for (const KIND& k : kinds)
        script += "mouse lclick @1041\nwindow cond-type\nmouse lclick @" + std::to_string(k.nButton) + "\nwindow " + k.szWindow +
                  "\nshot " + k.szWindow + ".png\nmouse lclick @1001\nwindow キャラデータ\n";
    script += "mouse lclick @1041\nwindow cond-type\nmouse lclick @1273\nwindow cond-distance\nsettext 1183 7\nmouse lclick @1000\n"
              "window キャラデータ\nstate 1044\nmouse lclick @2\nquit\n";
    ASSERT_EQ(RunEditor(script), 0) << cTempProject::ReadText("stderr.txt");
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("UiHarness: layout fault"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: state 1273 text=距離条件 on"), std::string::npos) << log;
    const size_t list = log.find("UiHarness: state 1044 ");
    ASSERT_NE(list, std::string::npos) << log;
    EXPECT_NE(log.find("items=距離条件 ： 横 7 以内|", list), std::string::npos) << log.substr(list, 200);
    Keep("cond-type.png");
    for (const KIND& k : kinds) {
        EXPECT_TRUE(fs::exists(std::string(k.szWindow) + ".png")) << k.szWindow;
        Keep(std::string(k.szWindow) + ".png");
    }
}

} // namespace

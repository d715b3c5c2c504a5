// The condition dialogs in the running editor on a copy of the sample
// project (stage c01-1), driven by the window test harness from the
// character data window's basic page: the chooser, each kind's dialog, a
// distance condition kept by OK and shown in the list, a cancelled one
// taken away again. Pictures of the dialogs are kept with ZMB_KEEP_SHOTS.
#include "tests/programs/editor/SampleStageTest.h"

#include "data/EdChara.h"
#include "data/EdPalette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
                  "\nshot " + k.szWindow + ".png\nlayout\nmouse lclick @1001\nwindow キャラデータ\n";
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

// An existing condition opened again goes straight to its kind's dialog; its
// OK ends the edit (no chooser is left behind), the list line shows the new
// value, and the saved palette holds it: on the basic page (list 1044) and
// on the flow page (list 1086).
TEST_F(ConditionProgramTest, AnEditedConditionShowsItsNewLineAndIsSaved)
{
    struct PAGE {
        const char* szName;
        std::string strOpen;
        int nList, nInsert, nEdit;
        int nEntry;
    };
    const PAGE pages[] = {
        {"basic page", kOpenEntry2, 1044, 1041, 1042, 2},
        {"flow page", kOpenEntry2 + "tab 3\n", 1086, 1083, 1084, 2},
    };
    for (const PAGE& p : pages) {
        SCOPED_TRACE(p.szName);
        const std::string list = std::to_string(p.nList);
        const std::string script =
            p.strOpen + "mouse lclick @" + std::to_string(p.nInsert) +
            "\nwindow cond-type\nmouse lclick @1273\nwindow cond-distance\nsettext 1183 7\nmouse lclick @1000\n"
            "window キャラデータ\nselect " + list + " 0\nmouse lclick @" + std::to_string(p.nEdit) +
            "\nwindow cond-distance\nsettext 1183 12\nmouse lclick @1000\nwait 300\nwindow キャラデータ\nstate " +
            list + "\nmouse lclick @1\nwindow stage\ncommand 40005\nquit\n";
        ASSERT_EQ(RunEditor(script), 0) << cTempProject::ReadText("stderr.txt");
        const std::string log = cTempProject::ReadText("Report_Editor.txt");
        EXPECT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
        const size_t state = log.find("UiHarness: state " + list + " ");
        ASSERT_NE(state, std::string::npos) << log;
        const std::string line = log.substr(state, log.find('\n', state) - state);
        EXPECT_NE(line.find("items=距離条件 ： 横 12 以内|"), std::string::npos) << line;
        EXPECT_EQ(line.find("横 7 "), std::string::npos) << line;
        cEdPalette palette;
        ASSERT_TRUE(palette.LoadFile(ProjectPath(kPathCommonPalette)));
        ASSERT_GT(palette.m_Chara.size(), size_t(p.nEntry));
        const cEdChara& chara = palette.m_Chara[size_t(p.nEntry)];
        std::vector<int> distances;
        if (p.nList == 1044) {
            for (const cEdCond& c : chara.m_Cond)
                if (c.m_nType == 7)
                    distances.push_back(c.m_nValue);
        } else {
            ASSERT_FALSE(chara.m_Flow.empty());
            for (const cEdCond& c : chara.m_Flow[0].m_Cond)
                if (c.m_nType == 7)
                    distances.push_back(c.m_nValue);
        }
        EXPECT_EQ(distances, std::vector<int>{12});
    }
}

} // namespace

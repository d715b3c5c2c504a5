// The editor started in the folders a person's machine holds: folder names
// CP932 has no code for, a folder where the report log cannot be made, and
// folders that are no project, which it leaves as it found them.
#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct sEditorRun {
    int nExit = -1;
    std::string strErr;
    std::string strLog;
};

// Runs the editor in the working folder with a harness script and the
// answers of its boxes.
sEditorRun RunEditorHere(const std::string& script, const std::string& answers)
{
    const fs::path scratch = fs::current_path().parent_path();
    cTempProject::WriteText(scratch / "script.txt", script);
    sEditorRun r;
    r.nExit = RunProgram(ZMB_EDITOR_BINARY,
                         {.env = {"ZMB_UI_SCRIPT=" + (scratch / "script.txt").string(), "ZMB_MSGBOX_ANSWERS=" + answers},
                          .strStderr = (scratch / "stderr.txt").string()});
    r.strErr = cTempProject::ReadText(scratch / "stderr.txt");
    if (fs::is_regular_file("Report_Editor.txt"))
        r.strLog = cTempProject::ReadText("Report_Editor.txt");
    return r;
}

void CopySampleInto(const fs::path& dir)
{
    fs::create_directories(dir);
    fs::copy(fs::path(TestSourceDir()) / "sample", dir, fs::copy_options::recursive);
}

// A step of the harness at the centre of stage cell (x, y).
std::string AtCell(const char* what, int x, int y)
{
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           "\n";
}

class EditorFolderProgramTest : public testing::Test {
protected:
    // Each case's folder below the scratch root, made the working folder.
    fs::path Enter(const std::string& name)
    {
        fs::current_path(m_Prj.Root());
        const fs::path dir = m_Prj.Root() / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        return dir;
    }
    cTempProject m_Prj;
};

// In a folder whose name CP932 cannot hold, the editor opens its stage
// window on the project there and a painted cell is saved.
TEST_F(EditorFolderProgramTest, AFolderNameOutsideShiftJisOpensAndSavesTheStage)
{
    const std::string stage = "data\\stg4\\c01-1.stg4_441";
    for (const char* name : {"u-ü", "café-é", "한글-폴더", "emoji-🎮"}) {
        SCOPED_TRACE(name);
        CopySampleInto(Enter(name));
        cEdStage before;
        ASSERT_TRUE(before.LoadFile(stage));
        ASSERT_TRUE(before.m_Block[before.CellIndex(11, 12)].IsEmpty()) << "the sample's pit";
        const std::string script = "window stage\nfile " + stage + "\ncommand 40074\nwait 500\nwindow stage\n" +
                                   AtCell("rdown", 0, 12) + AtCell("rup", 0, 12) + AtCell("ldown", 11, 12) +
                                   AtCell("lup", 11, 12) + "command 40005\nquit\n";
        sEditorRun r = RunEditorHere(script, "ok");
        EXPECT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_EQ(r.strLog.rfind("App : ver 441", 0), 0u) << r.strLog;
        EXPECT_NE(r.strLog.find("UiHarness: window stage"), std::string::npos) << r.strLog;
        EXPECT_EQ(r.strLog.find("UiHarness: failed"), std::string::npos) << r.strLog;
        EXPECT_EQ(r.strLog.find("MessageBox"), std::string::npos) << r.strLog;
        cEdStage after;
        ASSERT_TRUE(after.LoadFile(stage));
        EXPECT_EQ(after.m_Block[after.CellIndex(11, 12)].m_nGraphic, before.m_Block[before.CellIndex(0, 12)].m_nGraphic)
            << "the painted cell was saved";
    }
}

// A start that fails shows its boxes, says why on the error stream naming
// the folder, ends with a non-zero status and writes nothing in the folder
// but its report log (where one can be made).
TEST_F(EditorFolderProgramTest, AStartThatFailsSaysWhyAndLeavesTheFolder)
{
    const char* const kLoadFailed = "MessageBox [エラー] プロジェクトのロードに失敗しました！";
    struct Case {
        const char* name;
        void (*make)(const fs::path& dir);
        const char* answers;
        const char* problem;   // on the error stream and in the report log
        const char* firstBox;  // the first box shown; null: none
        const char* secondBox; // the box after it; null: none
    } cases[] = {
        {"the report log cannot be made",
         [](const fs::path& dir) {
             CopySampleInto(dir);
             fs::create_directory(dir / "Report_Editor.txt");
         },
         "ok", "Report_Editor.txt を作成できません", nullptr, nullptr},
        {"an empty folder", [](const fs::path&) {}, "ok", "プロジェクトのフォルダではありません", kLoadFailed, nullptr},
        // The repository's root: its data folder holds the library's sources.
        {"a data folder that holds no project",
         [](const fs::path& dir) { fs::copy(fs::path(TestSourceDir()) / "data", dir / "data", fs::copy_options::recursive); },
         "ok", "bmp\\plt\\Palette.bmp が見つかりません",
         "MessageBox [エラー] パレットの生成に失敗！\nbmp\\plt\\Palette.bmp が見つかりません！", kLoadFailed},
        {"a project without its palette",
         [](const fs::path& dir) {
             CopySampleInto(dir);
             fs::remove(dir / "bmp/plt/Palette.bmp");
         },
         "ok", "bmp\\plt\\Palette.bmp が見つかりません",
         "MessageBox [エラー] パレットの生成に失敗！\nbmp\\plt\\Palette.bmp が見つかりません！", kLoadFailed},
        {"a project without an image sheet",
         [](const fs::path& dir) {
             CopySampleInto(dir);
             fs::remove(dir / "bmp/Shot.bmp");
         },
         "ok", "bmp\\Shot.bmp が見つかりません", "MessageBox [エラー] bmp\\Shot.bmp が読み込めません！", kLoadFailed},
        {"default data refused",
         [](const fs::path& dir) {
             CopySampleInto(dir);
             fs::remove_all(dir / "data");
         },
         "no", "「data」フォルダがありません", "MessageBox [デフォルトデータ作成の確認] データが存在しません！", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Enter("case");
        c.make(dir);
        std::vector<std::string> before = FolderEntries(dir);
        sEditorRun r = RunEditorHere("window stage\nquit\n", c.answers);
        EXPECT_EQ(r.nExit, 1);
        const std::string line = std::string("起動できません: ") + c.problem;
        EXPECT_NE(r.strErr.find(line), std::string::npos) << r.strErr;
        EXPECT_NE(r.strErr.find("(フォルダ " + dir.string() + ")"), std::string::npos) << r.strErr;
        if (c.firstBox) {
            const size_t first = r.strLog.find(c.firstBox);
            EXPECT_NE(first, std::string::npos) << r.strLog;
            if (c.secondBox) {
                EXPECT_GT(r.strLog.find(c.secondBox), first) << r.strLog;
            }
            EXPECT_NE(r.strLog.find(line), std::string::npos) << r.strLog;
            before.push_back("Report_Editor.txt");
            std::sort(before.begin(), before.end());
        }
        EXPECT_EQ(r.strLog.find("UiHarness: window stage"), std::string::npos) << r.strLog;
        EXPECT_EQ(FolderEntries(dir), before);
    }
}

// A project whose load fails past the check (a character bitmap its
// database names is missing) ends as the load's failure does: the last
// stage is forgotten, so that the next start does not try it again.
TEST_F(EditorFolderProgramTest, AFailedLoadForgetsTheLastStage)
{
    CopySampleInto(Enter("project"));
    cEditConfig config;
    config.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
    fs::create_directories("e_data");
    ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    cVector<cEdBmpCharaExc> bitmaps;
    ASSERT_TRUE(LoadTableFile(bitmaps, cEdDatabase::DataPath(cEdDatabase::kBmpCharaExc)));
    bitmaps.resize(2);
    bitmaps[1].m_strPath = "bmp\\chara_sp\\missing.bmp";
    ASSERT_TRUE(SaveTableFile(bitmaps, cEdDatabase::DataPath(cEdDatabase::kBmpCharaExc)));
    sEditorRun r = RunEditorHere("window stage\nquit\n", "ok,ok,ok");
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("起動できません: bmp\\chara_sp\\missing.bmp の読み込みに失敗！"), std::string::npos)
        << r.strErr;
    const size_t bitmap = r.strLog.find("MessageBox [エラー] bmp\\chara_sp\\missing.bmp の読み込みに失敗！");
    ASSERT_NE(bitmap, std::string::npos) << r.strLog;
    EXPECT_GT(r.strLog.find("MessageBox [エラー] プロジェクトのロードに失敗しました！"), bitmap) << r.strLog;
    ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(config.m_strLastStage, "");
}

} // namespace

#include "data/StageLoad.h"

#include "data/EdStage.h"
#include "data/StageServices.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A project with data\stg4\ and data\work\; Stage reset before and after.
class StageLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_Project.Root() / "data" / "stg4");
        fs::create_directories(m_Project.Root() / "data" / "work");
        Stage.Init();
        Stage.m_strName = "previous";
        SysSetMessageBoxAnswers("");
    }
    void TearDown() override
    {
        Stage.Init();
        SysSetMessageBoxAnswers("");
        SYSMSG msg;
        while (SysPeekMessage(&msg, true)) {
        }
    }

    fs::path Host(const std::string& rel) const { return m_Project.Root() / rel; }

    void WriteStage(const std::string& name, const std::string& path, int width = 20)
    {
        cEdStage s;
        s.m_strName = name;
        ASSERT_TRUE(s.SetSize(width, 15, false, false));
        std::string stored = path;
        for (char& c : stored)
            if (c == '/')
                c = '\\';
        ASSERT_EQ(s.SaveFile(stored), 1);
    }

    // The stage file cut short: a write that never finished.
    void CutShort(const std::string& path)
    {
        auto b = cTempProject::ReadBytes(Host(path));
        b.resize(b.size() - 100);
        cTempProject::WriteBytes(Host(path), b);
    }

    std::string Log() const { return m_Project.ReadLog(); }

    cTempProject m_Project;
};

const char* const kStage = "data\\stg4\\x.stg4_441";
const char* const kStageHost = "data/stg4/x.stg4_441";
const char* const kBackupHost = "data/work/x.stg4_441";

TEST_F(StageLoadTest, LoadsIntoStageAndFillsTheSettingsTarget)
{
    WriteStage("castle", kStageHost, 40);
    cEdStage target;
    ASSERT_EQ(LoadStageFile(kStage, 0, &target), 1);
    EXPECT_EQ(Stage.m_strName, "castle");
    EXPECT_EQ(Stage.m_nWidth, 40);
    EXPECT_EQ(Stage.m_strLoadPath, kStage);
    EXPECT_EQ(Stage.m_bLoadOk, 1);
    EXPECT_EQ(target.m_nWidth, 40);
    EXPECT_EQ(target.m_strName, "castle");
    EXPECT_TRUE(target.m_Block.empty());
    EXPECT_TRUE(target.m_PltBlock.empty());
}

TEST_F(StageLoadTest, CutShortFileIsRestoredFromItsCopy)
{
    WriteStage("old content", kBackupHost);
    WriteStage("new content", kStageHost);
    CutShort(kStageHost);
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "old content");
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
    EXPECT_NE(Log().find("MessageBox [ファイルの復旧] 破損ファイル data\\stg4\\x.stg4_441 を復旧しました！"),
              std::string::npos);
}

TEST_F(StageLoadTest, CompleteFileIsLeftAlone)
{
    WriteStage("whole", kStageHost);
    WriteStage("stale copy", kBackupHost);
    auto before = cTempProject::ReadBytes(Host(kStageHost));
    EXPECT_EQ(CheckDamagedStage(kStage), 1);
    EXPECT_EQ(cTempProject::ReadBytes(Host(kStageHost)), before);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
    EXPECT_EQ(Log().find("MessageBox"), std::string::npos);
}

TEST_F(StageLoadTest, DamagedFileWithoutCopyIsRefusedAndKept)
{
    WriteStage("new content", kStageHost);
    CutShort(kStageHost);
    auto before = cTempProject::ReadBytes(Host(kStageHost));
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    EXPECT_EQ(cTempProject::ReadBytes(Host(kStageHost)), before);
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\x.stg4_441 が破損しています！"), std::string::npos);
}

TEST_F(StageLoadTest, FilesBeforeVersion174AreNotChecked)
{
    WriteStage("older", kStageHost);
    auto b = cTempProject::ReadBytes(Host(kStageHost));
    int32_t v = 173;
    std::memcpy(b.data(), &v, 4);
    b.resize(b.size() - 4);
    cTempProject::WriteBytes(Host(kStageHost), b);
    WriteStage("copy", kBackupHost);
    EXPECT_EQ(CheckDamagedStage(kStage), 1);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
}

TEST_F(StageLoadTest, MissingFileWithACopyIsOfferedForRestore)
{
    WriteStage("saved before the crash", kBackupHost);
    SysSetMessageBoxAnswers("no");
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
    EXPECT_EQ(Stage.m_strName, "previous");

    SysSetMessageBoxAnswers("yes");
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "saved before the crash");
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
}

TEST_F(StageLoadTest, UnreadableStageKeepsThePreviousStage)
{
    WriteStage("fine", kStageHost);
    auto b = cTempProject::ReadBytes(Host(kStageHost));
    int32_t width = 4096;
    std::memcpy(b.data() + 8, &width, 4);
    cTempProject::WriteBytes(Host(kStageHost), b);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\x.stg4_441 の読み込みに失敗しました！"), std::string::npos);
    EXPECT_EQ(LoadStageFile("data\\stg4\\none.stg4_441", 0, nullptr), 0);
}

TEST_F(StageLoadTest, NewestVersionIsChosen)
{
    WriteStage("v439", "data/stg4/y.stg4_439");
    WriteStage("v441", "data/stg4/y.stg4_441");
    WriteStage("other", "data/stg4/z.stg4_999");
    ASSERT_EQ(LoadStageFile("data\\stg4\\y.stg4_439", 1, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "v441");
    EXPECT_EQ(Stage.m_bLoadNewest, 1);

    EXPECT_EQ(LoadStageFile("data\\stg4\\w.stg4_441", 1, nullptr), 0);
    EXPECT_EQ(Log().find("MessageBox"), std::string::npos);
}

TEST_F(StageLoadTest, QuitDuringTheLoadEndsItAndStaysPending)
{
    // Large enough that the loading thread is still reading when the
    // caller first serves its queue.
    cEdStage big;
    ASSERT_TRUE(big.SetSize(256, 256, false, false));
    for (cEdBlock& b : big.m_Block)
        b.m_nGraphic = 1;
    ASSERT_EQ(big.SaveFile(kStage), 1);
    SysPostThreadMessage(SysCurrentThreadId(), WM_USER, 0, 0);
    SysPostThreadMessage(SysCurrentThreadId(), WM_QUIT, 7, 0);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    EXPECT_FALSE(thLoad.IsRunning());
    SYSMSG msg;
    ASSERT_TRUE(SysPeekMessage(&msg, true));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(SysPeekMessage(&msg, true)); // the other message was dropped
}

TEST_F(StageLoadTest, InstalledPumpServesTheCallerWhileLoading)
{
    WriteStage("pumped", kStageHost);
    auto prev = SetStageLoadPump([] { return true; });
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "pumped");
    SetStageLoadPump([] { return false; });
    cEdStage big;
    ASSERT_TRUE(big.SetSize(256, 256, false, false));
    for (cEdBlock& b : big.m_Block)
        b.m_nGraphic = 1;
    ASSERT_EQ(big.SaveFile(kStage), 1);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "pumped");
    SetStageLoadPump(prev);
}

TEST_F(StageLoadTest, SaveInPlaceMovesWritesAndDeletes)
{
    WriteStage("first", kStageHost);
    cEdStage s;
    s.m_strName = "second";
    ASSERT_EQ(SaveStageInPlace(s, kStage), 1);
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "second");
    EXPECT_EQ(StageBackupPath(kStage), "data\\work\\x.stg4_441");
}

} // namespace

/*
 * Drives the file, folder and exit dialogs without a real dialog window and checks what they ask
 * for and what they hand back. The fixture installs a handler that stands in for the native
 * dialog: it stores the request in m_vRequests and answers with m_vAnswer. A test therefore sets
 * the answer, calls a dialog function, then looks at the return value, the caller's string and the
 * last request.
 */
#include "WndTestSupport.h"

#include "common/FileDialogs.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty m_vAnswer makes the handler return false, which the dialogs treat as a cancel.
        // The lambda captures this, so TearDown must remove it before the fixture is destroyed.
        SetFileDialogHandler([this](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
            m_vRequests.push_back(req);
            out = m_vAnswer;
            return !m_vAnswer.empty();
        });
    }
    void TearDown() override { SetFileDialogHandler(nullptr); }
    cTempProject m_Project;
    cHeadlessUi m_Ui;
    std::vector<FILEDIALOGREQUEST> m_vRequests;
    std::vector<std::string> m_vAnswer;
};

// An array rather than a pointer, so that sizeof counts past the embedded zeros. The last written
// zero and the literal's own terminator form the double zero that ends the list.
const char kFilter[] = "ビットマップ (*.bmp)\0*.bmp\0すべて\0*.*\0";

TEST_F(FileDialogsTest, FilterPairsAreParsedUpToTheDoubleZero)
{
    auto pairs = ParseFilter(kFilter, sizeof kFilter);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].second, "*.bmp");
    EXPECT_EQ(pairs[1].first, "すべて");
}

TEST_F(FileDialogsTest, OpenAppendsOnlyWhatThisCallChose)
{
    std::vector<std::string> out = {"keep\\me.bmp"};
    std::string file = "old";
    // Two picks: both go behind the entry already in out, while file receives the first of them.
    m_vAnswer = {"/p/bmp/a.bmp", "/p/bmp/b.bmp"};
    ASSERT_EQ(OpenFileDialog(nullptr, file, "bmp", "開く", kFilter, sizeof kFilter, "bmp", 1, &out), 1);
    EXPECT_EQ(out, (std::vector<std::string>{"keep\\me.bmp", "/p/bmp/a.bmp", "/p/bmp/b.bmp"}));
    EXPECT_EQ(file, "/p/bmp/a.bmp");
    const FILEDIALOGREQUEST& r = m_vRequests.back();
    EXPECT_TRUE(r.bMulti);
    EXPECT_TRUE(r.bMustExist);
    EXPECT_EQ(r.strInitialDir, "bmp");

    m_vAnswer = {"/p/one.bmp"};
    out.clear();
    OpenFileDialog(nullptr, file, "", "", kFilter, sizeof kFilter, "", 1, &out);
    EXPECT_EQ(out, std::vector<std::string>{"/p/one.bmp"}) << "one file picked: one full path";
}

TEST_F(FileDialogsTest, CancelLeavesAnEmptyBufferAndNothingAppended)
{
    std::vector<std::string> out;
    std::string file = "old";
    // m_vAnswer was not set in this test, so the call is cancelled: it returns 0 and wipes the old
    // name.
    EXPECT_EQ(OpenFileDialog(nullptr, file, "", "", kFilter, sizeof kFilter, "", 0, &out), 0);
    EXPECT_EQ(file, "");
    EXPECT_TRUE(out.empty());
}

TEST_F(FileDialogsTest, SaveHasNoMustExistNorMultiSelectionAndCanProposeAName)
{
    std::string file = "stage.stg4_441";
    m_vAnswer = {"/p/data/stg4/new.stg4_441"};
    ASSERT_EQ(SaveFileDialog(nullptr, file, "data\\stg4", "保存", kFilter, sizeof kFilter, "stg4_441", 1), 1);
    const FILEDIALOGREQUEST& r = m_vRequests.back();
    EXPECT_EQ(r.eKind, eFileDialog::Save);
    EXPECT_FALSE(r.bMustExist);
    EXPECT_FALSE(r.bMulti);
    EXPECT_TRUE(r.bOverwritePrompt);
    EXPECT_EQ(r.strProposed, "stage.stg4_441");
    EXPECT_EQ(file, "/p/data/stg4/new.stg4_441");
    // With 0 as the last argument the name in file is not proposed, although it holds x; the 1
    // above did propose it.
    m_vAnswer.clear();
    file = "x";
    SaveFileDialog(nullptr, file, "", "", kFilter, sizeof kFilter, "", 0);
    EXPECT_EQ(m_vRequests.back().strProposed, "");
}

TEST_F(FileDialogsTest, FolderDialogStartsAtTheAbsoluteStartFolder)
{
    std::string folder = "junk";
    m_vAnswer = {"/p/music"};
    ASSERT_EQ(SelectFolderDialog(nullptr, folder, "bgm", "フォルダ"), 1);
    EXPECT_EQ(folder, "/p/music");
    // The relative bgm reaches the handler as an absolute path, whereas OpenFileDialog passed bmp
    // on unchanged.
    EXPECT_EQ(m_vRequests.back().strInitialDir[0], '/');
    EXPECT_NE(m_vRequests.back().strInitialDir.find("bgm"), std::string::npos);
}

// A chosen path longer than the old 260-byte buffers comes back whole from
// every dialog; a caller with a fixed limit refuses it with a message.
TEST_F(FileDialogsTest, LongPathsComeBackWholeAndALimitRefusesThem)
{
    // 3 + 400 + 1 + 300 + 4 = 708 characters, well over the limit of 259 used below.
    const std::string longPath = "/p/" + std::string(400, 'a') + "/" + std::string(300, 'b') + ".bmp";
    m_vAnswer = {longPath};
    std::string file, saved, folder;
    ASSERT_EQ(OpenFileDialog(nullptr, file, "", "", kFilter, sizeof kFilter, "", 0, nullptr), 1);
    ASSERT_EQ(SaveFileDialog(nullptr, saved, "", "", kFilter, sizeof kFilter, "", 0), 1);
    ASSERT_EQ(SelectFolderDialog(nullptr, folder, "", ""), 1);
    for (const std::string* got : {&file, &saved, &folder})
        EXPECT_EQ(*got, longPath);
    EXPECT_TRUE(PathFitsLimit("/p/short.bmp", 259));
    EXPECT_FALSE(PathFitsLimit(longPath, 259));
    EXPECT_NE(m_Project.ReadLog().find("パスが長すぎます"), std::string::npos);
}

TEST_F(FileDialogsTest, ConfirmExitAsksYesNo)
{
    // Answers are used up in order, one per message box: the first call gets no, the second yes.
    SysSetMessageBoxAnswers("no,yes");
    EXPECT_FALSE(ConfirmExit(nullptr));
    EXPECT_TRUE(ConfirmExit(nullptr));
    EXPECT_NE(m_Project.ReadLog().find("MessageBox [終了確認] 終了しますか？"), std::string::npos);
}

TEST_F(FileDialogsTest, CursorShapes)
{
    SetWaitCursor();
    EXPECT_EQ(m_Ui.m_Platform.CursorShape(), eCursorShape::Wait);
    SetArrowCursor();
    EXPECT_EQ(m_Ui.m_Platform.CursorShape(), eCursorShape::Arrow);
}

} // namespace

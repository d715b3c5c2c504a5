// The stage editor's files on a scratch project: opening, saving in place
// and under a name with the older-version rule, the close questions, stage
// palette files, and what a failed read or write leaves.
#include "common/FileDialogs.h"
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "editor/app/AppFrame.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/StageFiles.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the file commands against a scratch project with a real main frame on the headless
// platform, while file dialogs and message boxes answer from scripts. Stage, StageDoc and
// PrjOption are globals that outlive a test, so they are reset both before and after each one.
class StageFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The platform comes first because the frame created below lives on it.
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterCommonDialogTemplates();
        // The tests write straight into these folders, and WorkFiles() walks data/work, which
        // would throw if the folder were not there.
        for (const char* d : {"data/stg4/old_ver", "data/work", "data/plt4"})
            fs::create_directories(m_Prj.Root() / d);
        AppFrame.SetLayout({.nClientW = 1, .nClientH = 1, .nMinW = 1, .nMinH = 1, .nMaxW = 1, .nMaxH = 1});
        AppFrame.Init(0, nullptr, &WndManager);
        ASSERT_TRUE(AppFrame.Create("ゼンブリントカル4"));
        g_hMainWnd = AppFrame.m_hWnd;
        // Each request is recorded and takes the next scripted answer; with none left the dialog
        // counts as cancelled. "proposed" accepts the name the caller suggested. The path handed
        // back is absolute, while the document is expected to hold a project-relative one with
        // backslashes, so the code under test has to convert it.
        m_PrevDialog = SetFileDialogHandler([this](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
            m_vRequests.push_back(req);
            if (m_vAnswers.empty())
                return false;
            std::string a = m_vAnswers.front();
            m_vAnswers.erase(m_vAnswers.begin());
            if (a == "cancel")
                return false;
            if (a == "proposed")
                a = req.strProposed;
            out.push_back((m_Prj.Root() / Host(a)).string());
            return true;
        });
        Stage.Init();
        StageDoc.Reset();
        StageDoc.FreeUndo();
        PrjOption.m_nOldStageFile = 0;
    }
    void TearDown() override
    {
        // The handler refers to this fixture, so the previous one is put back before the fixture
        // goes.
        SetFileDialogHandler(m_PrevDialog);
        if (cNativeWnd::IsLiveWnd(AppFrame.m_hWnd))
            AppFrame.m_hWnd->Destroy();
        // Messages posted while the frame was closing are delivered now, while the platform still
        // exists.
        m_Platform.DispatchPosted();
        g_hMainWnd = nullptr;
        StageDoc.Reset();
        StageDoc.FreeUndo();
        Stage.Init();
        PrjOption.m_nOldStageFile = 0;
        SysSetMessageBoxAnswers("");
        // Last, because the steps above still use the platform. It is a member of this object, so
        // the global pointer must not outlive it.
        SysSetWndPlatform(nullptr);
    }
    // The tests write paths with backslashes, as the editor does. std::filesystem on other hosts
    // needs forward slashes.
    static std::string Host(std::string p)
    {
        for (char& c : p)
            if (c == '\\')
                c = '/';
        return p;
    }
    bool Exists(const std::string& p) const { return fs::exists(m_Prj.Root() / Host(p)); }
    // A stage file with block graphic g at (1, 1) and a player at (0, 0).
    void WriteStage(const std::string& path, int g)
    {
        // Built in a stage of its own, so writing a test file leaves the global Stage as it was. A
        // failed save here ends only this helper; the calling test runs on.
        cEdStage s;
        s.m_Block[s.CellIndex(1, 1)].m_nGraphic = static_cast<int16_t>(g);
        cEdChara player;
        player.m_nGraphic = 3;
        player.m_nControl = 0;
        s.SetCharaCell(s.CellIndex(0, 0), player);
        ASSERT_TRUE(s.SaveFile(path));
    }
    // Reads the file into a separate stage, so the answer is what the disk holds and not what is
    // in memory. An unreadable file gives -1, which no test uses as a graphic.
    static int BlockIn(const std::string& path)
    {
        cEdStage s;
        if (!s.LoadFile(path))
            return -1;
        return s.m_Block[s.CellIndex(1, 1)].m_nGraphic;
    }
    // Opens a stage through the open dialog.
    void Open(const std::string& path)
    {
        m_vAnswers = {path};
        ASSERT_EQ(OpenStageFile(nullptr), 1);
        ASSERT_EQ(StageDoc.m_strPath, path);
        // The history is set up here to match the loaded stage. The unreadable-file test depends
        // on it when it checks that a failed open leaves a history behind.
        StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    }
    // Edits the cell directly and sets the flag by hand, so no undo step is recorded.
    void Paint(int g)
    {
        Stage.m_Block[Stage.CellIndex(1, 1)].m_nGraphic = static_cast<int16_t>(g);
        StageDoc.m_bModified = 1;
    }
    // Counts files at any depth but not folders. Zero after a save means it left no temporary or
    // backup file behind.
    int WorkFiles() const
    {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(m_Prj.Root() / "data/work"))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    // Counts over the whole log of the test, so a caller that loops has to compare with the count
    // from before its own step.
    int Boxes(const char* caption) const
    {
        const std::string log = m_Prj.ReadLog(), key = std::string("MessageBox [") + caption + "]";
        int n = 0;
        for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
            ++n;
        return n;
    }

    // Declared first and so destroyed last: the project folder outlasts the platform and the other
    // members.
    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    FileDialogHandler m_PrevDialog;
    std::vector<std::string> m_vAnswers;
    std::vector<FILEDIALOGREQUEST> m_vRequests;
};

TEST_F(StageFilesTest, FileNameRule)
{
    EXPECT_EQ(CurrentStageExt(), "stg4_441");
    // The version is whatever number follows "stg4_", with no fixed length, as 99 shows. No
    // digits, a letter among them or another extension gives -1.
    const std::pair<const char*, int> cases[] = {
        {"stg4_441", 441}, {"stg4_440", 440}, {"stg4_99", 99}, {"stg4_", -1}, {"stg4_4a1", -1}, {"plt4", -1},
        {"", -1},
    };
    for (const auto& [ext, version] : cases)
        EXPECT_EQ(StageExtVersion(ext), version) << ext;
}

TEST_F(StageFilesTest, SavingAnOlderVersionProposesTheCurrentNameAndRetiresTheOldFile)
{
    struct Case {
        int nOption;
        bool bOldLeft, bMoved;
    };
    // Option 0 moves the older file into old_ver, 1 leaves it where it is and 2 deletes it. In all
    // three the new file is written under the current extension.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(testing::Message() << "m_nOldStageFile " << c.nOption);
        // Both files may be left from the case before. The moved one would make bMoved look true
        // for the next option.
        for (const char* f : {"data/stg4/x.stg4_441", "data/stg4/old_ver/x.stg4_440"})
            fs::remove(m_Prj.Root() / f);
        PrjOption.m_nOldStageFile = c.nOption;
        WriteStage("data\\stg4\\x.stg4_440", 5);
        Open("data\\stg4\\x.stg4_440");
        Paint(9);
        m_vAnswers = {"proposed"};
        m_vRequests.clear();
        // The 1 asks for a save in place, yet one dialog still appears, because the open file's
        // extension names an older version.
        ASSERT_EQ(SaveStageFile(nullptr, 1), 1);
        ASSERT_EQ(m_vRequests.size(), 1u);
        EXPECT_EQ(m_vRequests[0].strProposed, "data\\stg4\\x.stg4_441");
        EXPECT_EQ(m_vRequests[0].strInitialDir, "data\\stg4\\");
        EXPECT_EQ(m_vRequests[0].strTitle, SJ("保存先のファイルの選択"));
        EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\x.stg4_441");
        EXPECT_EQ(StageDoc.m_bModified, 0);
        EXPECT_EQ(BlockIn("data\\stg4\\x.stg4_441"), 9);
        EXPECT_EQ(Exists("data\\stg4\\x.stg4_440"), c.bOldLeft);
        EXPECT_EQ(Exists("data\\stg4\\old_ver\\x.stg4_440"), c.bMoved);
        EXPECT_EQ(WorkFiles(), 0);
    }
}

TEST_F(StageFilesTest, InPlaceSavesWriteOnlyChangesAndLeaveNoBackup)
{
    WriteStage("data\\stg4\\y.stg4_441", 5);
    Open("data\\stg4\\y.stg4_441");
    // The time stamp shows whether the file was touched, which its contents could not, since
    // writing the same stage again gives the same block.
    const auto before = fs::last_write_time(m_Prj.Root() / "data/stg4/y.stg4_441");
    EXPECT_EQ(SaveStageFile(nullptr, 1), 1) << "nothing changed: nothing to write";
    EXPECT_EQ(fs::last_write_time(m_Prj.Root() / "data/stg4/y.stg4_441"), before);
    Paint(8);
    EXPECT_EQ(SaveStageFile(nullptr, 1), 1);
    EXPECT_TRUE(m_vRequests.size() == 1) << "in place: no save dialog after the open";
    EXPECT_EQ(BlockIn("data\\stg4\\y.stg4_441"), 8);
    EXPECT_EQ(WorkFiles(), 0);
    // Save as: an empty proposal, and the file it came from stays.
    Paint(7);
    // The 0 in the next call asks for a name even though the stage has one. The graphics tell the
    // saves apart: 8 went into y in place, 7 goes only into z.
    m_vAnswers = {"data\\stg4\\z.stg4_441"};
    EXPECT_EQ(SaveStageFile(nullptr, 0), 1);
    EXPECT_EQ(m_vRequests.back().strProposed, "");
    EXPECT_EQ(BlockIn("data\\stg4\\y.stg4_441"), 8);
    EXPECT_EQ(BlockIn("data\\stg4\\z.stg4_441"), 7);
    EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\z.stg4_441");
}

TEST_F(StageFilesTest, AFailedSaveIsReportedAndTheStageStaysModified)
{
    struct Case {
        const char* szName;
        int bOverwrite;
        const char* szAnswer; // the save dialog's answer
        bool bReadOnly = false;
        bool bReadInPart = false;
    };
    // A plain file under this name keeps data/blocker from being used as a folder, so a save below
    // it has to fail.
    std::ofstream(m_Prj.Root() / "data/blocker") << "a file, not a folder";
    const Case cases[] = {
        {"in place onto a folder of that name", 1, nullptr},
        {"under a name in a folder that cannot exist", 0, "data\\blocker\\w.stg4_441"},
        {"in place onto a read-only file", 1, nullptr, true},
        {"in place from a stage read only in part", 1, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The case before leaves the stage modified, and opening over it would bring up the save
        // question.
        StageDoc.m_bModified = 0;
        WriteStage("data\\stg4\\r.stg4_441", 5);
        Open("data\\stg4\\r.stg4_441");
        Paint(6);
        if (c.bOverwrite) {
            // Something replaced the file by a folder: it is not written over.
            fs::rename(m_Prj.Root() / "data/stg4/r.stg4_441", m_Prj.Root() / "data/r.keep");
            fs::create_directory(m_Prj.Root() / "data/stg4/r.stg4_441");
        }
        const fs::path file = m_Prj.Root() / "data/stg4/r.stg4_441";
        if (c.bReadOnly)
            fs::permissions(file, fs::perms(0444));
        StageDoc.m_bStageUnreliable = c.bReadInPart;
        // Taken before the save, so that exactly one new error box can be asked for, whatever
        // earlier cases have logged.
        const int errors = Boxes("エラー");
        // For the in-place cases the answer list is empty after Open(), so a dialog that came up
        // unexpectedly would count as cancelled.
        if (c.szAnswer)
            m_vAnswers = {c.szAnswer};
        EXPECT_EQ(SaveStageFile(nullptr, c.bOverwrite), 0);
        EXPECT_EQ(Boxes("エラー"), errors + 1);
        if (c.bOverwrite) {
            EXPECT_NE(m_Prj.ReadLog().find("MessageBox [エラー] ステージファイル data\\stg4\\r.stg4_441 の保存に失敗しました！"),
                      std::string::npos);
        }
        if (c.bReadOnly) {
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
            fs::permissions(file, fs::perms(0644));
        }
        StageDoc.m_bStageUnreliable = 0;
        EXPECT_EQ(StageDoc.m_bModified, 1);
        EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\r.stg4_441");
        EXPECT_EQ(WorkFiles(), 0);
        if (c.bOverwrite) {
            // fs::remove deletes a folder only when it is empty. A save that had put something
            // into it would make the next line throw.
            EXPECT_TRUE(fs::is_directory(m_Prj.Root() / "data/stg4/r.stg4_441"));
            fs::remove(m_Prj.Root() / "data/stg4/r.stg4_441");
            fs::rename(m_Prj.Root() / "data/r.keep", m_Prj.Root() / "data/stg4/r.stg4_441");
        }
        EXPECT_EQ(BlockIn("data\\stg4\\r.stg4_441"), 5) << "the file on disk is the one before";
    }
}

TEST_F(StageFilesTest, CloseQuestionKeepsTheWindowUnlessTheStageIsSafe)
{
    struct Case {
        const char* szName;
        const char* szBoxAnswers;
        std::vector<std::string> vDialog; // the save dialog's answers
        int nResult;
        int bModifiedAfter;
    };
    // A result of 1 lets the window close. "No" gives 1 but leaves the stage marked as modified,
    // since nothing was saved. A Yes counts only once the save has gone through, so a cancelled
    // dialog or a failed write keeps the window open.
    const Case cases[] = {
        {"cancel", "cancel", {}, 0, 1},
        {"no", "no", {}, 1, 1},
        {"yes, then the save dialog cancelled", "yes", {"cancel"}, 0, 1},
        {"yes, then the save failed", "yes", {"data\\blocker\\q.stg4_441"}, 0, 1},
        {"yes, saved", "yes", {"data\\stg4\\q.stg4_441"}, 1, 0},
    };
    std::ofstream(m_Prj.Root() / "data/blocker") << "a file, not a folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        fs::remove(m_Prj.Root() / "data/stg4/q.stg4_441");
        StageDoc.m_strPath.clear(); // never saved: a Yes asks for a name
        StageDoc.m_bStageOpen = 1;
        StageDoc.m_bModified = 1;
        SysSetMessageBoxAnswers(c.szBoxAnswers);
        m_vAnswers = c.vDialog;
        EXPECT_EQ(ConfirmStageClose(nullptr), c.nResult);
        EXPECT_EQ(StageDoc.m_bModified, c.bModifiedAfter);
    }
    // The common palette is asked after the stage; Cancel there keeps the
    // window too.
    StageDoc.m_bModified = 0;
    // The stage is unmodified now, so the first box to come up belongs to the common palette. Yes
    // writes it and clears its flag, and no file dialog is needed for that.
    StageDoc.m_bCommonModified = 1;
    SysSetMessageBoxAnswers("cancel");
    EXPECT_EQ(ConfirmStageClose(nullptr), 0);
    SysSetMessageBoxAnswers("yes");
    EXPECT_EQ(ConfirmStageClose(nullptr), 1);
    EXPECT_TRUE(Exists("data\\CommonPalette.cplt4"));
    EXPECT_EQ(StageDoc.m_bCommonModified, 0);
}

TEST_F(StageFilesTest, AnUnreadableStageOrPaletteKeepsWhatWasOpen)
{
    WriteStage("data\\stg4\\good.stg4_441", 5);
    Open("data\\stg4\\good.stg4_441");
    // Changed only in memory and without the modified flag: the open below asks nothing first, and
    // the 12 cannot come back from the stage file.
    Stage.m_PltBlock[1].m_nGraphic = 12;
    // The unnamed stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(m_Prj.Root() / "data/stg4/bad.stg4_441", std::ios::binary) << "not a stage at all";
    std::ofstream(m_Prj.Root() / "data/plt4/bad.plt4", std::ios::binary) << "not a palette";

    m_vAnswers = {"data\\stg4\\bad.stg4_441"};
    EXPECT_EQ(OpenStageFile(nullptr), 0);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(g_hMainWnd)) << "the editor goes on";
    EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\good.stg4_441");
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(1, 1)].m_nGraphic, 5);
    EXPECT_TRUE(StageDoc.HasUndo()) << "the history is there again";
    EXPECT_GT(StageDoc.UndoSlots(), 0);

    StageDoc.m_bModified = 0;
    m_vAnswers = {"data\\plt4\\bad.plt4"};
    EXPECT_EQ(LoadStagePaletteFile(nullptr), 0);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(g_hMainWnd));
    EXPECT_EQ(Stage.m_PltBlock[1].m_nGraphic, 12);

    // A readable palette file round-trips.
    m_vAnswers = {"data\\plt4\\p.plt4"};
    EXPECT_EQ(SaveStagePaletteFile(nullptr), 1);
    // Zeroed between saving and loading, so the 12 found afterwards can only come from the palette
    // file. The file name is scripted twice because each dialog uses up its answer.
    Stage.m_PltBlock[1].m_nGraphic = 0;
    m_vAnswers = {"data\\plt4\\p.plt4"};
    EXPECT_EQ(LoadStagePaletteFile(nullptr), 1);
    EXPECT_EQ(Stage.m_PltBlock[1].m_nGraphic, 12);
}

TEST_F(StageFilesTest, OpeningOverAModifiedStageAsksFirst)
{
    WriteStage("data\\stg4\\a.stg4_441", 5);
    WriteStage("data\\stg4\\b.stg4_441", 6);
    Open("data\\stg4\\a.stg4_441");
    Paint(9);
    SysSetMessageBoxAnswers("cancel");
    // This one answer serves both attempts. The question comes before the file dialog, so Cancel
    // leaves the answer unused and the second call takes it. Saving a after the Yes asks for no
    // name either, or it would have taken b's path.
    m_vAnswers = {"data\\stg4\\b.stg4_441"};
    EXPECT_EQ(OpenStageFile(nullptr), 0);
    EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\a.stg4_441");
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(1, 1)].m_nGraphic, 9);
    SysSetMessageBoxAnswers("yes");
    EXPECT_EQ(OpenStageFile(nullptr), 1);
    EXPECT_EQ(BlockIn("data\\stg4\\a.stg4_441"), 9) << "saved before the other stage came";
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(1, 1)].m_nGraphic, 6);
}

TEST_F(StageFilesTest, SavingOverANewerVersionAsksFirst)
{
    WriteStage("data\\stg4\\n.stg4_441", 5);
    Open("data\\stg4\\n.stg4_441");
    // Pretends that the file was written by a newer program, which is what brings up the warning.
    Stage.m_nLoadVersion = kDataVersion + 1;
    Paint(9);
    SysSetMessageBoxAnswers("no");
    // No cancels the whole save: the file keeps its 5 and the stage stays modified, so the work
    // can still be saved later.
    EXPECT_EQ(SaveStageFile(nullptr, 1), 0);
    EXPECT_EQ(Boxes("警告"), 1);
    EXPECT_EQ(BlockIn("data\\stg4\\n.stg4_441"), 5);
    EXPECT_EQ(StageDoc.m_bModified, 1);
    SysSetMessageBoxAnswers("yes");
    EXPECT_EQ(SaveStageFile(nullptr, 1), 1);
    EXPECT_EQ(BlockIn("data\\stg4\\n.stg4_441"), 9);
    Paint(4);
    EXPECT_EQ(SaveStageFile(nullptr, 1), 1);
    // One warning was answered No and one Yes. The third save adds none, so a successful save must
    // also bring the remembered version down to the current one.
    EXPECT_EQ(Boxes("警告"), 2) << "once written in this version, no more question";
}

} // namespace

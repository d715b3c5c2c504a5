// The application frame on the headless window platform: how the editor
// ends, the rebuild of the stage editor window and the test-play notices.
#include "common/FileDialogs.h"
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/StageServices.h"
#include "editor/app/StageDoc.h"
#include "editor/app/AppFrame.h"
#include "editor/app/AppIdle.h"
#include "editor/app/EditorMain.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/NoticeChannel.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"
#include "tests/support/TestDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The frame and a stage editor window as the start-up makes them, on a
// headless platform; every global the frame touches is put back.
class AppFrameTest : public testing::Test {
protected:
    // The platform and the templates go in before the frame and its stage editor window are
    // created on them. The close test calls this again, with no TearDown between, after a case has
    // ended the frame, so nothing here may rely on running once.
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterStageEditTemplate();
        RegisterCommonDialogTemplates(); // the save's wait window
        StageDoc.Reset();
        StageDoc.FreeUndo();
        SetQuitHandler([this](int code) { m_nQuitCode = code; });
        // Stands in for the save dialog: counts the question and answers it from the front of
        // m_vDialog. Anything but "proposed", an empty list included, returns false, which is the
        // cancel.
        FileDialogHandler prev = SetFileDialogHandler([this](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
            ++m_nDialogs;
            if (m_vDialog.empty() || m_vDialog.front() != "proposed")
                return false;
            // The proposed path is relative to the project and may hold backslashes, which a POSIX
            // file system takes as part of a name. They are turned into slashes before the path is
            // joined to the project's root.
            std::string path = req.strProposed;
            for (char& c : path)
                if (c == '\\')
                    c = '/';
            out.push_back((m_Prj.Root() / path).string());
            return true;
        });
        // On a repeated SetUp, prev is the fixture's own handler, whose lambda holds this fixture.
        // Saving it would make TearDown install a handler that outlives its object, so the one
        // found by the first call is kept.
        if (!m_bDialogSet)
            m_PrevDialog = prev;
        m_bDialogSet = true;
        AppFrame.SetLayout({.nClientW = 1, .nClientH = 1, .nMinW = 1, .nMinH = 1, .nMaxW = 1, .nMaxH = 1});
        AppFrame.Init(0, nullptr, &WndManager);
        ASSERT_TRUE(AppFrame.Create("ゼンブリントカル4"));
        g_hMainWnd = AppFrame.m_hWnd;
        g_lpStageEditWnd = AppFrame.CreateStageEditWnd();
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd));
    }
    void TearDown() override
    {
        if (cNativeWnd::IsLiveWnd(AppFrame.m_hWnd))
            AppFrame.m_hWnd->Destroy();
        AppFrame.DeleteStageEditWnd();
        // Messages still queued are run while the platform and the quit handler are in place; the
        // platform is taken away last.
        m_Platform.DispatchPosted();
        g_hMainWnd = nullptr;
        g_bGameRunning = 0;
        g_bAppActive = 0;
        g_bRestoreFocus = 0;
        StageDoc.Reset();
        StageDoc.FreeUndo();
        SetQuitHandler(nullptr);
        SetFileDialogHandler(m_PrevDialog);
        m_bDialogSet = false;
        SysSetMessageBoxAnswers("");
        SysSetWndPlatform(nullptr);
    }
    bool FrameAlive() const { return cNativeWnd::IsLiveWnd(AppFrame.m_hWnd); }
    // The captions of the boxes shown, in order.
    std::vector<std::string> Boxes() const
    {
        // Reads the captions back from the log: 12 is the length of "MessageBox [", so the text
        // from there to the next "]" is the caption. The log grows through a whole test, so a test
        // that checks step by step empties Report_Test.txt before a step.
        std::vector<std::string> v;
        std::string log = m_Prj.ReadLog();
        for (size_t at = log.find("MessageBox ["); at != std::string::npos; at = log.find("MessageBox [", at + 1)) {
            size_t end = log.find(']', at);
            v.push_back(log.substr(at + 12, end - at - 12));
        }
        return v;
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    // Stays at -1 until the quit handler is called; an ordinary end gives 0.
    int m_nQuitCode = -1;
    // The save dialog's answers ("proposed" or "cancel"), and how many asked.
    std::vector<std::string> m_vDialog;
    int m_nDialogs = 0;
    FileDialogHandler m_PrevDialog;
    bool m_bDialogSet = false;
};

// --- Ending the editor ----------------------------------------------------------

struct sCloseCase {
    const char* szName;
    int bStageModified;
    // 1 for a stage that was read in part. Even when modified it is not offered for saving, so a
    // close does not replace the file with half a stage.
    int bStageUnreliable;
    int bCommonModified;
    int bWorldMapModified;
    // Answers separated by commas, used up one a box in the order the boxes come: "yes,no,cancel"
    // agrees to end, leaves the palette unsaved and stops at the world map.
    const char* szAnswers;
    bool bEnds;
    std::vector<std::string> vBoxes;
    // An empty list also makes the test check that the stage's modified flag is unchanged and that
    // neither the stage nor the palette file exists. When the stage's file leads the list, it is
    // loaded again to count its players.
    std::vector<const char*> vWritten; // files the answers saved
    // The stage's file as it was opened, the version it was read from and
    // its players; the save dialog's answer ("" none asked).
    const char* szFrom = "t.stg4_441";
    // Version 441 is saved without a question about versions, 440 brings up the save dialog, and
    // 442 a warning box first.
    int nLoadVersion = 441;
    int nPlayers = 1;
    const char* szDialog = "";
    std::vector<const char*> vGone = {}; // files the save moved away
};

TEST_F(AppFrameTest, ACloseAsksToEndThenForEachUnsavedPart)
{
    // The questions come in a fixed order: ending, stage, common palette, world map, leaving out
    // parts that are unmodified. A No to saving goes on to the next part. A cancel at a part or at
    // the save dialog, or a No to the newer-version warning, keeps the editor open.
    const sCloseCase cases[] = {
        {"no to ending", 1, 0, 1, 1, "no", false, {"終了確認"}, {}},
        {"nothing unsaved", 0, 0, 0, 0, "yes", true, {"終了確認"}, {}},
        {"stage cancelled", 1, 0, 0, 0, "yes,cancel", false, {"終了確認", "保存確認"}, {}},
        {"stage not saved", 1, 0, 0, 0, "yes,no", true, {"終了確認", "保存確認"}, {}},
        {"stage saved", 1, 0, 0, 0, "yes,yes", true, {"終了確認", "保存確認"}, {"data/stg4/t.stg4_441"}},
        {"half-read stage never offered", 1, 1, 0, 0, "yes", true, {"終了確認"}, {}},
        {"all three saved", 1, 0, 1, 1, "yes,yes,yes,yes", true, {"終了確認", "保存確認", "保存確認", "保存確認"},
         {"data/stg4/t.stg4_441", "data/CommonPalette.cplt4", "data/WorldMap.dat"}},
        {"world map cancelled after the palette", 0, 0, 1, 1, "yes,no,cancel", false,
         {"終了確認", "保存確認", "保存確認"}, {}},
        // The exit's Yes is the menu's save, with its rules and questions.
        {"an older version saved under the current name", 1, 0, 0, 0, "yes,yes", true, {"終了確認", "保存確認"},
         {"data/stg4/t.stg4_441", "data/stg4/old_ver/t.stg4_440"}, "t.stg4_440", 440, 1, "proposed",
         {"data/stg4/t.stg4_440"}},
        {"an older version's save dialog cancelled", 1, 0, 0, 0, "yes,yes", false, {"終了確認", "保存確認"}, {},
         "t.stg4_440", 440, 1, "cancel"},
        {"a newer version kept at its question", 1, 0, 0, 0, "yes,yes,no", false, {"終了確認", "保存確認", "警告"},
         {}, "t.stg4_441", 442},
        {"a newer version saved after its question", 1, 0, 0, 0, "yes,yes,yes", true,
         {"終了確認", "保存確認", "警告"}, {"data/stg4/t.stg4_441"}, "t.stg4_441", 442},
        {"no player: warned, saved anyway", 1, 0, 0, 0, "yes,yes,ok", true, {"終了確認", "保存確認", "警告"},
         {"data/stg4/t.stg4_441"}, "t.stg4_441", 441, 0},
        {"two players: one kept", 1, 0, 0, 0, "yes,yes", true, {"終了確認", "保存確認"}, {"data/stg4/t.stg4_441"},
         "t.stg4_441", 441, 2},
    };
    for (const sCloseCase& c : cases) {
        SCOPED_TRACE(c.szName);
        fs::remove_all("data");
        fs::create_directories("data/stg4/old_ver");
        // A case that ended has destroyed the frame, so the next one needs a new one; a refused
        // close leaves it standing for reuse.
        if (!FrameAlive())
            SetUp();
        Stage.Init();
        for (int i = 0; i < c.nPlayers; ++i) {
            cEdChara player;
            player.m_nGraphic = 3;
            player.m_nControl = 0;
            Stage.SetCharaCell(Stage.CellIndex(i, 0), player);
        }
        const std::string from = std::string("data\\stg4\\") + c.szFrom;
        // An older stage needs a real file, since the save moves it away. The t.stg4_441 cases
        // start without one, so finding it afterwards proves that the close wrote it.
        if (std::string(c.szFrom) != "t.stg4_441") {
            ASSERT_EQ(Stage.SaveFile(from), 1);
        }
        // Set after the SaveFile and the cell edits above, so that the close meets exactly the
        // version and flags of the case.
        Stage.m_nLoadVersion = c.nLoadVersion;
        StageDoc.m_bStageOpen = 1;
        StageDoc.m_strPath = from;
        StageDoc.m_bModified = c.bStageModified;
        StageDoc.m_bStageUnreliable = c.bStageUnreliable;
        StageDoc.m_bCommonModified = c.bCommonModified;
        StageDoc.m_bWorldMapModified = c.bWorldMapModified;
        m_vDialog.clear();
        if (*c.szDialog)
            m_vDialog.push_back(c.szDialog);
        m_nDialogs = 0;
        m_nQuitCode = -1;
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        SysSetMessageBoxAnswers(c.szAnswers);
        SendMessage(g_hMainWnd, WM_CLOSE, 0, 0);
        m_Platform.DispatchPosted();
        EXPECT_EQ(Boxes(), c.vBoxes) << m_Prj.ReadLog();
        EXPECT_EQ(m_nDialogs, *c.szDialog ? 1 : 0) << "the save dialog";
        EXPECT_EQ(!FrameAlive(), c.bEnds);
        EXPECT_EQ(m_nQuitCode, c.bEnds ? 0 : -1);
        if (c.bEnds) {
            EXPECT_EQ(g_lpStageEditWnd, nullptr) << "the stage editor window goes with the frame";
        }
        for (const char* file : c.vWritten)
            EXPECT_TRUE(fs::exists(file)) << file;
        for (const char* file : c.vGone)
            EXPECT_FALSE(fs::exists(file)) << file;
        // Nothing written covers a refused close as well as a No to saving. In both the flag has
        // to stay as it was, since clearing it would hide unsaved work.
        if (c.vWritten.empty()) {
            EXPECT_EQ(StageDoc.m_bModified, c.bStageModified) << "the stage is still unsaved";
            EXPECT_FALSE(fs::exists("data/stg4/t.stg4_441"));
            EXPECT_FALSE(fs::exists("data/CommonPalette.cplt4"));
        }
        cEdStage saved;
        // Read back from disk rather than from Stage, so the count tells what the save wrote: 2
        // players placed give 1, none give 0.
        if (c.bEnds && !c.vWritten.empty() && std::string(c.vWritten[0]) == "data/stg4/t.stg4_441" &&
            saved.LoadFile("data\\stg4\\t.stg4_441")) {
            int players = 0;
            for (int y = 0; y < saved.m_nHeight; ++y)
                for (int x = 0; x < saved.m_nWidth; ++x)
                    players += saved.IsPlayerCell(saved.CellIndex(x, y)) ? 1 : 0;
            EXPECT_EQ(players, c.nPlayers ? 1 : 0) << "players in the saved stage";
        }
    }
    // Stage is global and TearDown does not reset it, so the players placed here are cleared for
    // the tests that follow.
    Stage.Init();
}

TEST_F(AppFrameTest, AFailedSaveKeepsTheEditorOpen)
{
    StageDoc.m_bWorldMapModified = 1;
    fs::create_directories("data/WorldMap.dat"); // a folder where the file would go
    SysSetMessageBoxAnswers("yes,yes");
    SendMessage(g_hMainWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(FrameAlive());
    // The flag must survive the failure, or the next close would end without offering the world
    // map again. The two answers go to the first two boxes; the third is the error itself.
    EXPECT_EQ(StageDoc.m_bWorldMapModified, 1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"終了確認", "保存確認", "エラー"}));
}

TEST_F(AppFrameTest, EveryWayToCloseAsksFirst)
{
    struct sRoute {
        const char* szName;
        void (*fn)(AppFrameTest&);
    };
    const sRoute routes[] = {
        {"Escape on the frame", [](AppFrameTest&) { SendMessage(g_hMainWnd, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"the stage editor window's close box",
         [](AppFrameTest&) { SendMessage(g_lpStageEditWnd->m_hWnd, WM_CLOSE, 0, 0); }},
        {"the frame's close", [](AppFrameTest&) { SendMessage(g_hMainWnd, WM_CLOSE, 0, 0); }},
    };
    for (const sRoute& r : routes) {
        SCOPED_TRACE(r.szName);
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        // With No as the answer the frame outlives the route and serves the next one. The Escape
        // after the loop, answered with yes, shows that a close does go through.
        SysSetMessageBoxAnswers("no");
        r.fn(*this);
        m_Platform.DispatchPosted();
        EXPECT_EQ(Boxes(), std::vector<std::string>{"終了確認"});
        EXPECT_TRUE(FrameAlive());
    }
    SysSetMessageBoxAnswers("yes");
    SendMessage(g_hMainWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    m_Platform.DispatchPosted();
    EXPECT_FALSE(FrameAlive());
}

// A close that comes while modal dialogs run (a SIGTERM or a failed check
// inside a dialog) leaves every window standing until the dialogs have
// ended, innermost first as cancelled; a dialog asked for meanwhile does
// not open. Then the close asks as ever: a No keeps the editor, whose
// dialogs open again as before.
TEST_F(AppFrameTest, ACloseDuringModalDialogsEndsThemFirstThenAsks)
{
    constexpr int kDlg = 7301;
    RegisterDialogTemplate(kDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "入れ子";
        t.cx = 100;
        t.cy = 60;
        return t;
    });
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        SysSetMessageBoxAnswers(answer);
        cTestDlg outer, inner, late;
        for (cTestDlg* d : {&outer, &inner, &late}) {
            d->SetLayout({.nClientW = 100, .nClientH = 60, .dwStyle = WS_POPUP | WS_CAPTION});
            d->Init(kDlg, nullptr, 0, &WndManager);
        }
        std::vector<std::string> seen;
        int innerResult = -1, lateResult = -1;
        // The runner takes the place of a dialog's message loop and is called from within DoModal,
        // so the dialogs nest: outer's run opens inner, inner's run sends the close, and control
        // comes back through outer, which then tries late. The notes in seen record that order,
        // with "late" added just in case it did open.
        m_Platform.SetModalRunner([&](HWND d) {
            if (d == outer.m_hWnd) {
                innerResult = inner.DoModal(0);
                seen.push_back(std::string("outer ") + (d->IsVisible() ? "shown" : "hidden"));
                lateResult = late.DoModal(0);
            } else if (d == inner.m_hWnd) {
                // Sent, not posted, so its effect shows on return: the dialog is hidden, yet the
                // frame and the stage editor window are still there, because two DoModal calls
                // remain on the stack.
                SendMessage(g_hMainWnd, WM_CLOSE, 0, 0);
                seen.push_back(std::string("inner ") + (d->IsVisible() ? "shown" : "hidden") +
                               (FrameAlive() && g_lpStageEditWnd ? ", windows stand" : ", windows gone"));
            } else {
                seen.push_back("late");
            }
            return 0;
        });
        EXPECT_EQ(outer.DoModal(0), 0);
        m_Platform.SetModalRunner(nullptr);
        EXPECT_EQ(innerResult, 0);
        EXPECT_EQ(lateResult, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"inner hidden, windows stand", "outer hidden"}));
        EXPECT_TRUE(Boxes().empty()) << "nothing is asked while a dialog runs";
        // The question waits in the queue until the dialogs are gone; dispatching brings it up.
        m_Platform.DispatchPosted();
        EXPECT_EQ(Boxes(), std::vector<std::string>{"終了確認"});
        EXPECT_EQ(FrameAlive(), std::string(answer) == "no");
        if (FrameAlive()) {
            int runs = 0;
            // A run count of one shows that the No also lifted the block on new dialogs.
            m_Platform.SetModalRunner([&](HWND) { return ++runs; });
            late.DoModal(0);
            m_Platform.SetModalRunner(nullptr);
            EXPECT_EQ(runs, 1) << "dialogs open again after a refused close";
        }
    }
}

TEST_F(AppFrameTest, EscapeInTheStageEditorWindowDoesNothing)
{
    cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
    SysSetMessageBoxAnswers("yes");
    // IDCANCEL is the command a dialog window gets for Escape. The prepared yes would end the
    // editor if the question came up, so a live frame proves that it did not.
    SendMessage(g_lpStageEditWnd->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    m_Platform.DispatchPosted();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FrameAlive());
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd));
}

// --- Rebuild ----------------------------------------------------------------------

TEST_F(AppFrameTest, ARebuildKeepsTheOpenStageAndTheUnsavedPalette)
{
    StageDoc.m_strPath = "data\\stg4\\t.stg4_441";
    StageDoc.m_bStageOpen = 1;
    StageDoc.m_bModified = 1;
    StageDoc.m_bCommonModified = 1;
    StageDoc.m_bWorldMapModified = 1;
    MouseTrack.Push(0);
    HWND before = g_lpStageEditWnd->m_hWnd;
    RequestRebuildWindows();
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(before)) << "posted: the asking window outlives its handler";
    m_Platform.DispatchPosted();
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(before));
    ASSERT_NE(g_lpStageEditWnd, nullptr);
    EXPECT_EQ(g_lpStageEditWnd, AppFrame.m_lpStageEditWnd);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd));
    EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\t.stg4_441");
    EXPECT_EQ(StageDoc.m_bStageOpen, 1);
    // The rebuild drops the stage's modified flag but keeps its path and open flag, as well as the
    // flags of the palette and the world map, so those two can still be offered for saving.
    EXPECT_EQ(StageDoc.m_bModified, 0);
    EXPECT_EQ(StageDoc.m_bCommonModified, 1);
    EXPECT_EQ(StageDoc.m_bWorldMapModified, 1);
    EXPECT_EQ(MouseTrack.Depth(), 1u);

    SendMessage(g_hMainWnd, WM_USER, 0, 0);
    EXPECT_EQ(g_lpStageEditWnd, nullptr) << "any other mode only deletes the window";
    EXPECT_TRUE(FrameAlive());
}

// While the editor runs, a palette window that goes (a rebuild) writes the
// configuration at once; when the editor ends, the stage editor window,
// its palette windows and the group window store their placements and the
// file is written once, by the shut-down, with all of them and the stage.
TEST_F(AppFrameTest, TheEndingEditorWritesItsConfigurationOnce)
{
    const fs::path file = "e_data/EditConfig.dat";
    fs::create_directories("e_data");
    // TearDown does not reset this flag, so the test clears it itself after UnInitEditor.
    g_bEditorStarted = true;
    EditConfig.Init();
    g_lpStageEditWnd->CreatePaletteWindows();
    StageDoc.m_strPath = "data\\stg4\\t.stg4_441";
    RequestRebuildWindows();
    m_Platform.DispatchPosted();
    EXPECT_TRUE(fs::exists(file)) << "the rebuild's windows wrote it";
    ASSERT_TRUE(g_lpStageEditWnd);
    // The rebuild made a new stage editor window, so its palette windows are opened once more to
    // have them stored when the frame goes.
    g_lpStageEditWnd->CreatePaletteWindows();

    // Removed so that a later appearance of the file can be put down to what ran in between: the
    // destroyed windows must not write it, UnInitEditor must.
    fs::remove(file);
    AppFrame.m_hWnd->Destroy();
    EXPECT_FALSE(fs::exists(file)) << "the going windows only stored their placements";
    EXPECT_TRUE(EditConfig.SavesHeld());
    UnInitEditor();
    g_bEditorStarted = false;
    EXPECT_FALSE(EditConfig.SavesHeld());
    ASSERT_TRUE(fs::exists(file));
    // Loaded into a second object, so the comparison is between the file and the configuration in
    // memory and not of one object with itself.
    cEditConfig written;
    ASSERT_TRUE(written.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(written.m_strLastStage, "data\\stg4\\t.stg4_441");
    for (int place : {kPlaceStageEdit, kPlaceCommonBlock, kPlaceStageBlock, kPlaceCommonChara, kPlaceStageChara,
                      kPlaceCommonItem, kPlaceStageItem, kPlaceCharaGroup}) {
        EXPECT_EQ(written.m_Placement[size_t(place)].m_bValid, 1) << "placement " << place;
        EXPECT_EQ(written.m_Placement[size_t(place)], EditConfig.m_Placement[size_t(place)]) << "placement " << place;
    }
    EditConfig.Init();
}

// --- Test-play notices ---------------------------------------------------------------

// A game process: sends one frame on the channel and ends.
void SendFromChild(const std::string& channel, uint32_t dwData, const std::vector<uint8_t>& bytes)
{
    // A real second process sends, as the game would. _exit skips the exit handlers and the
    // unflushed output inherited from the test process, which would otherwise run or appear twice;
    // the status carries the result of the send. Waiting for it means the notice is out before the
    // caller polls.
    pid_t pid = fork();
    if (pid == 0) {
        bool ok = SysSendNotice(channel, dwData, bytes.data(), uint32_t(bytes.size()));
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game could not send";
}

struct sNoticeCase {
    const char* szName;
    uint32_t dwData;
    // The value as raw bytes, low byte first: {1, 0, 0, 0} is 1 and four 0xFF are -1. An end
    // notice of 3 or 8 bytes is refused, even though it starts with a 1.
    std::vector<uint8_t> vBytes;
    bool bOtherUser;
    bool bStageOpen;
    bool bEnds; // the game-running flag is cleared
};

TEST_F(AppFrameTest, OnlyAnEndNoticeWithANonZeroValueEndsTheTestPlay)
{
    const sNoticeCase cases[] = {
        {"end with 1", 0, {1, 0, 0, 0}, false, true, true},
        {"end with 1, no stage open", 0, {1, 0, 0, 0}, false, false, true},
        {"end with -1", 0, {0xFF, 0xFF, 0xFF, 0xFF}, false, true, true},
        {"end with 0", 0, {0, 0, 0, 0}, false, true, false},
        {"start", 1, {1, 0, 0, 0}, false, true, false},
        {"unknown kind", 2, {1, 0, 0, 0}, false, true, false},
        {"eight bytes", 0, {1, 0, 0, 0, 0, 0, 0, 0}, false, true, false},
        {"three bytes", 0, {1, 0, 0}, false, true, false},
        {"another user", 0, {1, 0, 0, 0}, true, true, false},
    };
    // The process id in the name keeps test runs side by side from reading each other's notices.
    const std::string channel = "ZembrintokalTest" + std::to_string(getpid());
    for (const sNoticeCase& c : cases) {
        SCOPED_TRACE(c.szName);
        cNoticeReceiver editor;
        ASSERT_TRUE(editor.Listen(channel));
        // The child runs under this same user, so accepting the next user id instead makes it a
        // stranger without a second account.
        if (c.bOtherUser)
            editor.SetAcceptedUid(uint32_t(getuid()) + 1);
        // An empty path means that no stage is open. The history is freed and the frame made
        // active beforehand, so an undo history or another active window found afterwards comes
        // from the notice.
        StageDoc.m_strPath = c.bStageOpen ? "data\\stg4\\t.stg4_441" : "";
        StageDoc.FreeUndo();
        m_Platform.SetActiveWindow(g_hMainWnd);
        g_bGameRunning = 1;
        SendFromChild(channel, c.dwData, c.vBytes);
        for (const sNotice& n : editor.Poll(2000))
            DeliverTestPlayNotice(n);
        EXPECT_EQ(g_bGameRunning, c.bEnds ? 0 : 1);
        EXPECT_EQ(StageDoc.HasUndo(), c.bEnds && c.bStageOpen);
        if (c.bEnds && c.bStageOpen) {
            EXPECT_EQ(StageDoc.m_nUndoHeight, Stage.m_nHeight);
        }
        EXPECT_EQ(m_Platform.GetActiveWindow(), c.bEnds ? g_lpStageEditWnd->m_hWnd : g_hMainWnd);
    }
}

TEST_F(AppFrameTest, AnEndNoticeWhileNoTestPlayRunsChangesNothing)
{
    Stage.m_nUndoNum = 4;
    StageDoc.m_strPath = "data\\stg4\\t.stg4_441";
    StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    g_lpStageEditWnd->SaveUndo(1);
    ASSERT_EQ(StageDoc.m_nUndoCount, 1);
    m_Platform.SetActiveWindow(g_hMainWnd);
    g_bGameRunning = 0;
    const int32_t one = 1;
    COPYDATASTRUCT end;
    // The same kind and value that end a test play above; here g_bGameRunning is 0, so they must
    // count for nothing. SendMessage returns after the message is handled, which is why pointing
    // at a local is enough.
    end.dwData = 0;
    end.cbData = 4;
    end.lpData = &one;
    SendMessage(g_hMainWnd, WM_COPYDATA, 0, reinterpret_cast<intptr_t>(&end));
    EXPECT_EQ(StageDoc.m_nUndoCount, 1) << "the history is kept";
    EXPECT_EQ(m_Platform.GetActiveWindow(), g_hMainWnd);
    EXPECT_EQ(g_bGameRunning, 0);
}

TEST_F(AppFrameTest, TheEndOfATestPlayIdlesAgainOnlyWhileTheEditorIsActive)
{
    for (int activated : {1, 0}) {
        SCOPED_TRACE(activated);
        SendMessage(g_hMainWnd, WM_ACTIVATEAPP, uintptr_t(activated), 0);
        // Cleared after the activation message, so EndTestPlay cannot read the answer from it and
        // has to go by what WM_ACTIVATEAPP last told: after 1 the flag is set again, after 0 it
        // stays clear.
        g_bAppActive = 0; // as the launch leaves it
        g_bGameRunning = 1;
        AppFrame.EndTestPlay();
        EXPECT_EQ(g_bGameRunning, 0);
        EXPECT_EQ(g_bAppActive, activated);
    }
}

// --- The idle pass --------------------------------------------------------------------

TEST_F(AppFrameTest, TheIdlePassStopsWhileTheGameHoldsTheDesktop)
{
    bool fullScreen = false;
    // The lambda refers to a local while AppIdle is global, so the hook has to be taken out again
    // before the test returns.
    AppIdle.m_IsGameFullScreen = [&] { return fullScreen; };
    g_bAppActive = 1;
    g_bRestoreFocus = 1;
    EXPECT_EQ(AppIdle.Idle(), 1);
    EXPECT_EQ(g_bRestoreFocus, 0);
    EXPECT_EQ(m_Platform.GetFocus(), g_lpStageEditWnd->m_hWnd);
    EXPECT_EQ(g_bAppActive, 1);
    fullScreen = true;
    // The game check comes before the focus work: it turns the idle passes off and leaves the
    // focus request waiting for a later pass.
    g_bRestoreFocus = 1;
    AppIdle.Idle();
    EXPECT_EQ(g_bAppActive, 0);
    EXPECT_EQ(g_bRestoreFocus, 1) << "nothing else runs in that pass";
    SendMessage(g_hMainWnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(g_bAppActive, 1) << "activation starts the idle passes again";
    AppIdle.m_IsGameFullScreen = nullptr;
}

} // namespace

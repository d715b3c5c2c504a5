// Test play from the stage editor window on the headless window platform,
// with a configured game program (standin/TestPlayStandIn.cpp) recording how
// it was started: the refusals, among them programs that are not the game,
// what is saved and given up before the start, the arguments, and the end
// of the game with or without its end notice.
#include "common/FileDialogs.h"
#include "data/EdPrjOption.h"
#include "data/PathTable.h"
#include "editor/app/AppFrame.h"
#include "editor/app/TestPlay.h"
#include "editor/ui/CommonDlg.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test opens a stage or leaves it closed, sends a start command to the window and reads the
// outcome from the message boxes in the project's log, the started.txt that a started program
// leaves, the saved files and the globals for the running game and the active editor. A start
// saves what is modified and releases the undo history; the end notice or the end of the process
// allocates it again. GameLaunch watches the process and moves on only when Check is called, so
// WaitForGame must run before started.txt is read and before the window is closed.
void ClearCharas()
{
    for (cEdChara& c : Stage.m_Chara)
        c = cEdChara();
}

// The options, the activation flags and the running flag are globals, so SetUp puts them in the
// state of an active editor and TearDown clears them for the next test.
class TestPlayTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        RegisterCommonDialogTemplates();
        fs::create_directories("data/stg4");
        PrjOption.Init();
        ConfigureStandIn();
        // What the stand-in does, as a script: it must never be started.
        cTempProject::WriteText("play.sh", "#!/bin/sh\n"
                                           "printf '%s\\n' \"$#\" \"$@\" \"$ZMB_TESTPLAY\" > started.txt\n"
                                           "exit 3\n");
        // Made executable so that a refusal comes from what the file is and not from a missing
        // permission.
        fs::permissions("play.sh", fs::perms::owner_all);
        // Answers each file dialog as cancelled and keeps the name it proposed.
        m_PrevDialog = SetFileDialogHandler([this](const FILEDIALOGREQUEST& req, std::vector<std::string>&) {
            m_vProposed.push_back(req.strProposed);
            return false;
        });
        AppFrame.m_bAppActivated = 1;
        g_bAppActive = 1;
    }
    void TearDown() override
    {
        // A game still running has to end first: its end reaches into the stage document and the
        // window, which the base tears down below.
        WaitForGame();
        SetFileDialogHandler(m_PrevDialog);
        g_bGameRunning = 0;
        g_bAppActive = 0;
        AppFrame.m_bAppActivated = 0;
        PrjOption.Init();
        CommonPalette.Init();
        cStageWindowTest::TearDown();
    }
    static void ConfigureStandIn()
    {
        // 0 makes the editor use the configured path; 1 makes it look in the project folder, where
        // these tests put no game.
        PrjOption.m_bAutoGamePath = 0;
        PrjOption.m_strGamePath = ZMB_TESTPLAY_STANDIN;
    }
    // A saved stage with a player, one painted cell and one undo step.
    void OpenSavedStage(const std::string& path = "data\\stg4\\t.stg4_441")
    {
        // The stage counts as saved because it has a path. No file is written here, so a file
        // found later was written by the test play.
        OpenStage(20, 15, 4);
        StageDoc.m_strPath = path;
        cEdChara player;
        player.m_nGraphic = 3;
        player.m_nControl = 0;
        Stage.SetCharaCellAt(1, 1, player);
        OpenWindow();
        // The step is kept before the cell is painted. The cell is written straight into the grid,
        // so the modified flag has to be raised by hand.
        m_lpWnd->SaveUndo(1);
        Stage.m_Block[Stage.CellIndex(2, 2)].m_nGraphic = 5;
        StageDoc.m_bModified = 1;
    }
    void WaitForGame()
    {
        // Does the polling that the editor's loop would do, up to 500 passes of 10 ms, about 5
        // seconds, so a program that hangs fails the test and does not block it.
        for (int i = 0; i < 500 && GameLaunch.IsWatching(); ++i) {
            GameLaunch.Check();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(GameLaunch.IsWatching()) << "the game program did not end";
    }
    // What the script was started with: the count, the arguments, the
    // test-play variable; empty when it never started.
    std::vector<std::string> Started() const
    {
        std::vector<std::string> lines;
        std::string text = cTempProject::ReadText("started.txt");
        // Cuts the text at its newlines: a start with one argument gives three lines, "1", the
        // argument and the variable's value.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    std::string Boxes() const
    {
        std::string boxes, log = m_Prj.ReadLog();
        // A log entry reads "MessageBox [caption] text -> answer". Skipping the 11 characters of
        // "MessageBox " and stopping at the arrow leaves "[caption] text", and a semicolon closes
        // each box.
        for (size_t at = log.find("MessageBox ["); at != std::string::npos; at = log.find("MessageBox [", at + 1))
            boxes += log.substr(at + 11, log.find(" -> ", at) - at - 11) + ";";
        return boxes;
    }

    FileDialogHandler m_PrevDialog;
    std::vector<std::string> m_vProposed;
};

struct sRefusal {
    const char* szName;
    void (*prepare)(TestPlayTest&);
    // Spoils one condition of the stage made by OpenSavedStage. A lambda without captures converts
    // to this plain pointer, so it gets the fixture as its argument.
    int bWholeGame;
    const char* szBox; // caption and text as logged
    // False where the refusal comes after the history was already released; the stage then gets an
    // empty one.
    bool bKeepsUndo;   // the history the stage had is still there
};

TEST_F(TestPlayTest, EveryRefusalStartsNothingAndLeavesTheGameNotRunning)
{
    const sRefusal cases[] = {
        {"no game program in the folder",
         [](TestPlayTest&) { PrjOption.m_bAutoGamePath = 1; }, 0, "[エラー] ゲームプログラムが見つかりません！", true},
        {"a configured path to nothing",
         [](TestPlayTest&) { PrjOption.m_strGamePath = "missing.sh"; }, 1, "[エラー] ゲームプログラムが見つかりません！",
         true},
        {"a configured shell script",
         [](TestPlayTest&) { PrjOption.m_strGamePath = "play.sh"; }, 0,
         "[エラー] play.sh はゲームプログラムではありません！", true},
        {"a whole game with a configured shell script",
         [](TestPlayTest&) { PrjOption.m_strGamePath = "play.sh"; }, 1,
         "[エラー] play.sh はゲームプログラムではありません！", true},
        {"a configured program that is not the game",
         [](TestPlayTest&) { PrjOption.m_strGamePath = "/bin/true"; }, 0,
         "[エラー] /bin/true はゲームプログラムではありません！", true},
        {"the game program is a folder",
         [](TestPlayTest&) {
             fs::create_directories("folder");
             PrjOption.m_strGamePath = "folder";
         },
         0, "[エラー] folder はゲームプログラムではありません！", true},
        {"a stage never saved",
         [](TestPlayTest&) { StageDoc.m_strPath.clear(); }, 0,
         "[エラー] ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！",
         true},
        {"a whole game with a stage never saved",
         [](TestPlayTest&) { StageDoc.m_strPath.clear(); }, 1,
         "[エラー] ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！",
         true},
        {"no player",
         [](TestPlayTest&) { ClearCharas(); }, 0, "[エラー] プレイヤーが配置されていません！", true},
        {"a whole game without a player",
         [](TestPlayTest&) { ClearCharas(); }, 1, "[エラー] プレイヤーが配置されていません！", true},
        {"the new name of an older stage cancelled",
         [](TestPlayTest&) { StageDoc.m_strPath = "data\\stg4\\x.stg4_440"; }, 0,
         "[エラー] ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！", true},
        {"the common palette cannot be written",
         [](TestPlayTest&) { fs::create_directories("data/CommonPalette.cplt4"); }, 0,
         "[エラー] data\\CommonPalette.cplt4 の保存に失敗しました！", true},
        {"the game program cannot be started",
         [](TestPlayTest&) {
             // A copy of the accepted program without the right to run gets past the check for the
             // game and fails at the start itself, after the history was released.
             fs::copy_file(ZMB_TESTPLAY_STANDIN, "locked-game");
             fs::permissions("locked-game", fs::perms::owner_read | fs::perms::owner_write);
             PrjOption.m_strGamePath = "locked-game";
         },
         0, "[エラー] ゲームプログラムが呼び出せません！", false},
    };
    for (const sRefusal& c : cases) {
        SCOPED_TRACE(c.szName);
        OpenSavedStage();
        // The palette has to be modified for a save to be tried; one case puts a folder in its
        // place to make that save fail.
        StageDoc.m_bCommonModified = 1;
        c.prepare(*this);
        // The log is emptied after the preparation, so Boxes sees just what this command shows.
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        SendMessage(Wnd(), WM_COMMAND, c.bWholeGame ? ID_WHOLEGAME : ID_ACC_F5, 0);
        EXPECT_EQ(Boxes(), std::string(c.szBox) + ";");
        EXPECT_NE(m_Prj.ReadLog().find("テストプレイ: 中止"), std::string::npos) << "logged";
        EXPECT_EQ(g_bGameRunning, 0);
        EXPECT_EQ(g_bAppActive, 1) << "the editor never lost the activation";
        EXPECT_TRUE(StageDoc.HasUndo()) << "a failed launch gives the history back";
        // Refusals before the release keep the one step; the failed start leaves an allocated
        // history with 0 steps.
        EXPECT_EQ(StageDoc.m_nUndoCount, c.bKeepsUndo ? 1 : 0);
        EXPECT_TRUE(Started().empty());
        EXPECT_FALSE(GameLaunch.IsWatching());
        if (fs::is_directory("data/CommonPalette.cplt4")) {
            EXPECT_EQ(StageDoc.m_bCommonModified, 1) << "the palette is still unsaved";
        }
        // Takes back whatever a case prepared. Removing a path that does not exist does nothing,
        // so the cases need no clean-up of their own.
        fs::remove_all("data/CommonPalette.cplt4");
        fs::remove_all("folder");
        fs::remove_all("locked-game");
        PrjOption.Init();
        ConfigureStandIn();
        CloseWindow();
    }
    // One dialog over all the cases: the path ending in 440 is proposed again with 441, and a
    // stage without any path is refused without asking.
    EXPECT_EQ(m_vProposed, std::vector<std::string>{"data\\stg4\\x.stg4_441"}) << "the older stage's new name";
}

TEST_F(TestPlayTest, ASecondTestPlayWhileOneRunsIsRefused)
{
    OpenSavedStage();
    // Only the flag is set and no process exists, so the wait in TearDown returns at once.
    g_bGameRunning = 1;
    SendMessage(Wnd(), WM_COMMAND, ID_ACC_F5, 0);
    EXPECT_EQ(Boxes(), "[エラー] 二重起動はできません！;");
    EXPECT_EQ(g_bGameRunning, 1) << "the running one goes on";
    EXPECT_TRUE(Started().empty());
}

TEST_F(TestPlayTest, OneF5PressStartsOneTestPlay)
{
    // One press can arrive twice, as the accelerator's command and then as the key itself. The
    // second must not try another start, which would bring up the box about a double start, yet
    // the key alone still has to start the game.
    struct sPress {
        const char* szName;
        bool bAccelerator; // the accelerator table turned the press into its command first
    };
    for (const sPress& p : {sPress{"accelerator and key", true}, sPress{"key alone", false}}) {
        SCOPED_TRACE(p.szName);
        OpenSavedStage();
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        if (p.bAccelerator)
            SendMessage(Wnd(), WM_COMMAND, MAKEWPARAM(ID_ACC_F5, ACCEL_COMMAND), 0);
        // VK_F1 + 4 is F5.
        SendMessage(Wnd(), WM_KEYDOWN, VK_F1 + 4, 0);
        EXPECT_EQ(g_bGameRunning, 1);
        EXPECT_EQ(Boxes(), "") << "no second start refused";
        WaitForGame();
        CloseWindow();
    }
}

TEST_F(TestPlayTest, AStageTestPlaySavesGivesUpTheHistoryAndPassesThePathAsOneArgument)
{
    // Spaces and quotes in the name would split or change the argument if it were not quoted
    // properly for the command line.
    const std::string path = "data\\stg4\\a b \"q\".stg4_441";
    OpenSavedStage(path);
    StageDoc.m_bCommonModified = 1;
    cTempProject::WriteText("hold", "");
    SendMessage(Wnd(), WM_COMMAND, ID_TESTPLAY, 0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(g_bGameRunning, 1);
    EXPECT_EQ(g_bAppActive, 0) << "no idle passes while the game runs";
    EXPECT_FALSE(StageDoc.HasUndo());
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(Wnd(), ID_UNDO));
    EXPECT_EQ(StageDoc.m_bModified, 0);
    EXPECT_EQ(StageDoc.m_bCommonModified, 0);
    EXPECT_TRUE(fs::exists("data/CommonPalette.cplt4"));
    cEdStage saved;
    // The painted 5 is read back from the file, so the stage was saved before the game started.
    ASSERT_TRUE(saved.LoadFile(path));
    EXPECT_EQ(saved.m_Block[saved.CellIndex(2, 2)].m_nGraphic, 5);
    EXPECT_NE(m_Prj.ReadLog().find("を起動しました"), std::string::npos);

    WaitForGame();
    // One argument, the path unchanged, and the test-play variable set to 1.
    EXPECT_EQ(Started(), (std::vector<std::string>{"1", "data\\stg4\\a b \"q\".stg4_441", "1"}));
    // No end notice came: the end of the process ends the test play.
    EXPECT_EQ(g_bGameRunning, 0);
    // Allocated again, but the step kept before the start is gone for good.
    EXPECT_TRUE(StageDoc.HasUndo());
    EXPECT_EQ(g_bAppActive, 1) << "the editor kept the activation, so it idles again";
    EXPECT_EQ(SysWnd().GetActiveWindow(), Wnd());
    EXPECT_NE(m_Prj.ReadLog().find("終了コード 3"), std::string::npos);
}

TEST_F(TestPlayTest, AWholeGameWithoutAStageWritesNothingAndPassesNoArgument)
{
    // No stage was opened, so there is nothing to save and no player to look for.
    OpenWindow();
    SendMessage(Wnd(), WM_COMMAND, ID_WHOLEGAME_BUTTON, 0);
    EXPECT_EQ(g_bGameRunning, 1);
    WaitForGame();
    // No arguments, then the variable, which a whole game gets as well.
    EXPECT_EQ(Started(), (std::vector<std::string>{"0", "1"}));
    EXPECT_FALSE(fs::exists("data/CommonPalette.cplt4"));
    EXPECT_TRUE(fs::is_empty("data/stg4"));
    EXPECT_EQ(g_bGameRunning, 0);
}

TEST_F(TestPlayTest, AWholeGameWithAStageOpenSavesItButPassesNoArgument)
{
    OpenSavedStage();
    SendMessage(Wnd(), WM_COMMAND, ID_ACC_WHOLEGAME, 0);
    EXPECT_EQ(g_bGameRunning, 1);
    EXPECT_FALSE(StageDoc.HasUndo());
    // A whole game saves the open stage as a stage test play does; the difference is that its path
    // is not passed on.
    cEdStage saved;
    ASSERT_TRUE(saved.LoadFile("data\\stg4\\t.stg4_441"));
    EXPECT_EQ(saved.m_Block[saved.CellIndex(2, 2)].m_nGraphic, 5);
    EXPECT_TRUE(fs::exists("data/CommonPalette.cplt4"));
    WaitForGame();
    EXPECT_EQ(Started(), (std::vector<std::string>{"0", "1"}));
}

TEST_F(TestPlayTest, AnUnchangedStageIsNotWrittenAndAStageTestPlayNeedsAnOpenStage)
{
    OpenWindow();
    SendMessage(Wnd(), WM_COMMAND, ID_ACC_F5, 0);
    EXPECT_EQ(g_bGameRunning, 0) << "no stage open: the stage commands do nothing";
    CloseWindow();
    OpenSavedStage();
    StageDoc.m_bModified = 0;
    SendMessage(Wnd(), WM_COMMAND, ID_TESTPLAY_BUTTON, 0);
    EXPECT_EQ(g_bGameRunning, 1);
    // This check needs a stage that was given its path without a file being written, as
    // OpenSavedStage does.
    EXPECT_FALSE(fs::exists("data/stg4/t.stg4_441")) << "nothing changed, nothing written";
    WaitForGame();
}

TEST_F(TestPlayTest, TheEndNoticeEndsTheTestPlayOnceAndTheExitAfterItChangesNothing)
{
    OpenSavedStage();
    cTempProject::WriteText("hold", "");
    SendMessage(Wnd(), WM_COMMAND, ID_ACC_TESTPLAY, 0);
    ASSERT_EQ(g_bGameRunning, 1);
    // The notice is a 4-byte value of 1 with dwData 0. It is handed to the handler directly, and
    // lpData points at a local that outlives the call.
    const int32_t one = 1;
    COPYDATASTRUCT end;
    end.dwData = 0;
    end.cbData = 4;
    end.lpData = &one;
    AppFrame.OnCopyData(0, &end);
    EXPECT_EQ(g_bGameRunning, 0);
    ASSERT_TRUE(StageDoc.HasUndo());
    // A step made after the notice serves as a marker: allocating the history again when the
    // process ends would bring the count back to 0.
    m_lpWnd->SaveUndo(1);
    EXPECT_EQ(StageDoc.m_nUndoCount, 1);
    EXPECT_TRUE(SysWnd().IsMenuItemEnabled(Wnd(), ID_UNDO));
    WaitForGame();
    EXPECT_EQ(StageDoc.m_nUndoCount, 1) << "the history is not allocated a second time";
}

} // namespace

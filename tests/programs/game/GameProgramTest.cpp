// The game player run as a program, headless, on a small project made by
// the data library.
#include "common/BmpFile.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "platform/system/NoticeChannel.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace {

// The tests run the game binary as a child process on a minimal project written afresh for each
// test, and judge it from outside by exit status, report log, stderr text, files left behind,
// notices or dumped frames. WriteProject lays down the files, RunGame starts the program with ZMB_
// environment entries that script frames, requests, keys and answers, and the assertions then read
// what it left. A test may damage or extend the project between those two steps. Several runs in
// one test share the same folder, so a later run sees the files of an earlier one.
constexpr BMPRGB kFrameColour{250, 200, 10};

// Writes an 8-bit image filled with one palette index, creating the folders on its path. The
// assertion at the end leaves only this helper: on failure the caller goes on, with a fatal
// failure recorded.
void WriteBmp(const std::string& path, int w, int h, uint8_t index)
{
    cBmpImage img;
    img.Create(w, h, 8);
    // A ramp in which every index has its own colour: index 40 becomes (40, 20, 215) and index 3
    // becomes (3, 1, 252). The two entries set below replace their ramp colours, so they have to
    // come after the loop.
    for (int i = 0; i < 256; ++i)
        img.m_vPalette[size_t(i)] = BMPRGB{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i)};
    img.m_vPalette[0] = BMPRGB{255, 0, 255};
    img.m_vPalette[240] = kFrameColour;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = index;
    // Only the 16 x 24 size gets the index table: rows 8 to 23 hold the indices 0 to 255, sixteen
    // to a row, so index 37 lands in row 10, column 5. Rows 0 to 7 keep the fill index. Another
    // image written at this size would get the table too.
    if (w == 16 && h == 24)
        for (int n = 0; n < 256; ++n)
            img.Row(8 + n / 16)[n % 16] = uint8_t(n);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(WriteBmpFile(path, img), eBmpResult::Ok);
}

// The least project the game starts on: the database, System.dat, the world
// map, the common palette, the palette bitmap, the debug and title images
// and the title menu's window and glyphs.
void WriteProject()
{
    // The folder is made before SaveAll writes the database files into it.
    std::filesystem::create_directories("data/database");
    cEdDatabase db;
    db.Init();
    ASSERT_TRUE(db.SaveAll());
    cEdSystem system;
    system.Init();
    system.m_strTitle = "Test Game";
    ASSERT_TRUE(system.SaveFile(ProjectPath(kPathSystem)));
    cEdWorldMap map;
    map.Init();
    ASSERT_TRUE(map.SaveFile(ProjectPath(kPathWorldMap)));
    cEdPalette palette;
    palette.Init();
    ASSERT_TRUE(palette.SaveFile(ProjectPath(kPathCommonPalette)));
    // The size matters here: 16 x 24 is what makes WriteBmp lay out the index table. The images
    // below are flat fills.
    WriteBmp("bmp/plt/Palette.bmp", 16, 24, 0);
    WriteBmp("bmp/Debug.bmp", 32, 32, 3);
    WriteBmp("bmp/Title.bmp", 640, 480, 40);
    WriteBmp("bmp/Window.bmp", 640, 480, 20);
    WriteBmp("bmp/Accessory.bmp", 128, 128, 0);
}

// The outcome of one start. nExit stays -1 when the program could not be started, which no test
// accepts as a result; for a run not waited for it holds the process id, and strErr stays empty.
struct sRun {
    int nExit = -1;
    std::string strErr;
};

// Starts the game with extra environment entries; waits for it unless
// wait is false (then the pid is returned in nExit).
sRun RunGame(std::vector<std::string> env, const std::vector<std::string>& args = {}, bool wait = true)
{
    sRun r;
    pid_t pid = SpawnProgram(ZMB_GAME_BINARY, {.env = std::move(env), .args = args, .strStderr = "stderr.txt"});
    if (pid < 0)
        return r;
    // The caller now owns the running process and has to end it and reap it with waitpid.
    if (!wait) {
        r.nExit = pid;
        return r;
    }
    r.nExit = WaitProgram(pid);
    // Read only after the process has ended, so the text is complete.
    r.strErr = cTempProject::ReadText("stderr.txt");
    return r;
}

// The test framework builds a new fixture for each test, and m_Prj is constructed before SetUp
// writes the project files, so changes made by one test do not reach the next.
class GameProgramTest : public testing::Test {
protected:
    void SetUp() override { WriteProject(); }
    cTempProject m_Prj;
};

TEST_F(GameProgramTest, RunsItsFramesAndExitsWithTheVersionLogged)
{
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=20"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    // rfind with position 0 can match only at the very start, so this demands that the log begins
    // with the version line.
    EXPECT_EQ(log.rfind("App : ver 441", 0), 0u) << log;
    EXPECT_NE(log.find("Mode : Fullscreen"), std::string::npos) << log;
    // WriteProject makes none of these folders, so finding them shows that the start created them.
    for (const char* folder : {"user_data/rpl4", "data/stg4/old_ver", "bmp/hbt", "bgm"})
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

// The start removes the temporaries a killed process left in the project,
// the player's own folders included, and leaves those of a running writer.
TEST_F(GameProgramTest, TheStartRemovesWhatAKilledSaveLeft)
{
    // A child that exits at once supplies the id of a process that has ended. It leaves through
    // _exit so that it does not run the exit handlers it inherited from the test program.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    int status = 0;
    // Reaping is needed: until then the ended child remains as a zombie and its id still counts as
    // an existing process.
    waitpid(gone, &status, 0);
    // The test process itself plays the running writer, since it outlives the game run.
    const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
    std::filesystem::create_directories("user_data/story");
    std::filesystem::create_directories("data/stg4");
    const std::vector<std::string> stale = {
        "user_data/story/.Story01_dat.tmp" + dead + "_1",
        "data/stg4/.c01-1_stg4_441.tmp" + dead + "_2",
        ".Option_dat.tmp" + dead + "_3",
    };
    const std::string running = "user_data/story/.Story02_dat.tmp" + alive + "_1";
    for (const std::string& f : stale)
        cTempProject::WriteText(f, "half written");
    cTempProject::WriteText(running, "being written");
    // Lacks the leading dot and the process id with its counter that the other names carry, so it
    // must survive.
    cTempProject::WriteText("user_data/story/Story03.dat.tmp1", "not one of ours");

    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=5"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    for (const std::string& f : stale)
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::exists(running)) << "its writer still runs";
    EXPECT_TRUE(std::filesystem::exists("user_data/story/Story03.dat.tmp1"));
    const std::string log = cTempProject::ReadText("Report_Game.txt");
    // The exact count shows that the two files to be kept were not counted as removed.
    EXPECT_NE(log.find("一時ファイルを 3 個削除しました"), std::string::npos) << log;
}

TEST_F(GameProgramTest, ASecondStartShowsTheDoubleStartBoxAndExits)
{
    sRun first = RunGame({"ZMB_EXIT_AFTER_FRAMES=600"}, {}, false);
    // This must stop the test on a failed start: nExit would be -1, and kill with -1 signals every
    // process the user may signal.
    ASSERT_GT(first.nExit, 0);
    // Waits for the first game's log as the sign that it is up, for at most 500 x 10 ms, about 5
    // seconds. Starting the second game earlier could let it win the race.
    for (int i = 0; i < 500 && !std::filesystem::exists("Report_Game.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string before = cTempProject::ReadText("Report_Game.txt");
    sRun second = RunGame({"ZMB_MSGBOX_ANSWERS=ok"});
    EXPECT_EQ(second.nExit, 0);
    EXPECT_NE(second.strErr.find("[二重起動] 既に起動しています"), std::string::npos) << second.strErr;
    kill(pid_t(first.nExit), SIGTERM);
    int status = 0;
    waitpid(pid_t(first.nExit), &status, 0);
    // The first game may have logged more since, so the text saved earlier need only be the
    // beginning of the log, not all of it.
    EXPECT_EQ(cTempProject::ReadText("Report_Game.txt").rfind(before, 0), 0u) << "the running game's log is kept";
}

TEST_F(GameProgramTest, ATestPlaySendsTheStartAndEndNotices)
{
    cNoticeReceiver editor;
    // Listening has to begin before the game runs, or its start notice would have no receiver.
    ASSERT_TRUE(editor.Listen("Zembrintokal4"));
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=5", "ZMB_TESTPLAY=1"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::vector<sNotice> got = editor.Poll(500);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dwData, COPYDATA_TESTPLAY_START);
    EXPECT_EQ(got[1].dwData, COPYDATA_TESTPLAY_END);
    // The end notice carries four data bytes, compared one by one in the order sent.
    EXPECT_EQ(got[1].data, (std::vector<uint8_t>{1, 0, 0, 0}));

    r = RunGame({"ZMB_EXIT_AFTER_FRAMES=5"});
    ASSERT_EQ(r.nExit, 0);
    // The receiver is still listening and the first poll took both earlier notices, so an empty
    // result comes from the second run alone.
    EXPECT_TRUE(editor.Poll(200).empty()) << "without the marker nothing is sent";
}

TEST_F(GameProgramTest, AProjectWithoutItsDatabaseStopsWithTheMessage)
{
    // One missing file is enough: the rest of the database written by SetUp stays in place.
    std::filesystem::remove("data/database/Effect.dat");
    sRun r = RunGame({"ZMB_MSGBOX_ANSWERS=ok"});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("起動できません: データベースの読み込みに失敗…"), std::string::npos) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_NE(log.find("データベースの読み込みに失敗…"), std::string::npos) << log;
}

TEST_F(GameProgramTest, AnEmptyMusicTableEndsTheStartWithABoxNamingIt)
{
    // No music table at all: nothing the menus or stages could play, not
    // even entry 0, so the start ends with the table's box and a failed
    // start's status instead of a request failing on the title's music.
    cEdDatabase db;
    db.Init();
    // Cleared after Init, so the music table is the only thing that differs from the database
    // SetUp saved.
    db.m_Bgm.clear();
    ASSERT_TRUE(db.SaveAll());
    // The frame limit bounds the run if the start wrongly succeeds; such a run would end with 0,
    // as in the other tests, and fail the status check.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=600"});
    EXPECT_EQ(r.nExit, 1) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_NE(log.find("Bgm.dat が破損しています！"), std::string::npos) << log;
    EXPECT_EQ(log.find("window procedure : "), std::string::npos) << log;
}

TEST_F(GameProgramTest, TheCommandLineStagePlaysItsNewestVersion)
{
    // Version 1 has a player, version 7 none: the box (in the report log)
    // shows which was read.
    std::filesystem::create_directories("data/stg4");
    cEdStage stage;
    // Saved before the player is placed: the same object is written again below as version 1, so
    // swapping the two saves would give version 7 a player.
    ASSERT_EQ(stage.SaveFile("data\\stg4\\s.stg4_007"), 1);
    stage.m_Chara[stage.CellIndex(2, 2)].m_nGraphic = 1;
    stage.m_Chara[stage.CellIndex(2, 2)].m_nControl = 0;
    ASSERT_EQ(stage.SaveFile("data\\stg4\\s.stg4_001"), 1);
    const std::string noPlayer = "主人公が配置されていないのでプレイできません！";

    // Version 3 is asked for but does not exist. With 1 and 7 on disk, the game has to take 7,
    // which the missing player reveals.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=30", "ZMB_MSGBOX_ANSWERS=ok"}, {"data\\stg4\\s.stg4_003"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_NE(cTempProject::ReadText("Report_Game.txt").find(noPlayer), std::string::npos) << "version 7 was read";

    // Now only version 1 is left, older than the one asked for, and it must still be found.
    std::filesystem::remove("data/stg4/s.stg4_007");
    r = RunGame({"ZMB_EXIT_AFTER_FRAMES=30", "ZMB_MSGBOX_ANSWERS=ok"}, {"data\\stg4\\s.stg4_003"});
    EXPECT_EQ(r.nExit, 0);
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_EQ(log.find(noPlayer), std::string::npos) << "version 1 was read";
    // Needed beside the check above: a stage that failed to load would not report a missing player
    // either.
    EXPECT_EQ(log.find("」の読み込みに失敗しました"), std::string::npos) << log;

    r = RunGame({"ZMB_EXIT_AFTER_FRAMES=30", "ZMB_MSGBOX_ANSWERS=ok"}, {"data\\stg4\\none.stg4_003"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_NE(cTempProject::ReadText("Report_Game.txt").find("「data\\stg4\\none.stg4_003」の読み込みに失敗しました！"),
              std::string::npos)
        << "a missing stage starts the title instead";
}

// The frame dumped at frame 75 of a run with System.ini setting ShowFps.
cBmpImage DumpedFrame(int showFps)
{
    cTempProject::WriteText("System.ini", "ShowFps=" + std::to_string(showFps) + "\r\nExit\r\n");
    // Removes the dump of an earlier call, so a run that writes none cannot pass off the old frame
    // as its own.
    std::filesystem::remove("frame.bmp");
    // The run lasts 80 frames so that frame 75 is reached and dumped before the exit.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=80", "ZMB_DUMP_FRAME=75:frame.bmp"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    cBmpImage img;
    // A function that returns a value cannot use ASSERT, so a failed read is only recorded here;
    // the callers check the width before touching pixels.
    EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
    return img;
}

TEST_F(GameProgramTest, TheFrameCounterBoxSitsInTheBottomRightCorner)
{
    const cBmpImage off = DumpedFrame(0);
    const cBmpImage on = DumpedFrame(1);
    ASSERT_EQ(off.m_nWidth, 640);
    ASSERT_EQ(on.m_nWidth, 640);
    ASSERT_EQ(on.m_nHeight, 480);
    int inside = 0, outside = 0, textRows = 0;
    // Both start one past the last column and row, so the first differing pixel replaces them. If
    // nothing differs they stay at 640 and 480 and the corner checks fail.
    int left = 640, top = 480;
    for (int y = 0; y < 480; ++y) {
        bool rowHasText = false;
        for (int x = 0; x < 640; ++x) {
            BMPRGB a = off.Color(x, y), b = on.Color(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            // The box's text starts at (495, 463); its one-pixel frame lies
            // round it.
            if (x >= 494 && y >= 462) {
                ++inside;
                // Looks only at columns 501 to 629, which leaves out the side lines of the box's
                // frame. Its top and bottom lines can still count, but they add two rows at most,
                // well under the 8 required below.
                rowHasText |= x > 500 && x < 630;
            } else {
                ++outside;
            }
        }
        textRows += rowHasText ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "nothing but the box changes; changes start at " << left << ", " << top;
    EXPECT_EQ(left, 494);
    EXPECT_EQ(top, 462);
    EXPECT_GT(inside, 100) << "the box and its text are drawn";
    EXPECT_GE(textRows, 8) << "a line of text, not a lone rule";
}

// A stage with its player, as the stage chooser offers it.
void WriteStage(const std::string& path)
{
    // The player is the character with graphic 1 and control 0 in cell (2, 10); without one the
    // game refuses to play the stage.
    cEdStage stage;
    stage.m_Chara[stage.CellIndex(2, 10)].m_nGraphic = 1;
    stage.m_Chara[stage.CellIndex(2, 10)].m_nControl = 0;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(stage.SaveFile(path), 1);
}

bool Has(const std::string& log, const std::string& text)
{
    return log.find(text) != std::string::npos;
}

TEST_F(GameProgramTest, ScriptedChoicesOfAStageAReplayAndASave)
{
    WriteStage("data/stg4/Stage1.stg4_441");
    // Requests are given as frame:name, and each file dialog takes the next answer in order: the
    // stage gets Stage1, the save its proposed name, the replay Stage1_00, and the last stage
    // request is cancelled. The save at frame 10 must precede the replay at 15, because it writes
    // the file that is chosen there.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=40", "ZMB_REQUESTS=5:stage,10:save0,15:replay,20:stage",
                      "ZMB_FILE_ANSWERS=Stage1.stg4_441,proposed,Stage1_00.rpl4_441,cancel"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_TRUE(Has(log, "FileDialog [ステージファイルの選択] -> ")) << log;
    EXPECT_TRUE(Has(log, "Request stage -> 1")) << log;
    EXPECT_TRUE(Has(log, "/user_data/rpl4/Stage1_00.rpl4_441")) << "the proposed name\n" << log;
    EXPECT_TRUE(std::filesystem::exists("user_data/rpl4/Stage1_00.rpl4_441"));
    EXPECT_TRUE(Has(log, "Request save0 -> 1")) << log;
    EXPECT_TRUE(Has(log, "Request replay -> 1")) << log;
    EXPECT_TRUE(Has(log, "Request stage -> 0")) << "a cancelled choice\n" << log;
    EXPECT_FALSE(Has(log, "破損")) << log;
}

TEST_F(GameProgramTest, ADamagedReplayIsRefusedAndTheGameGoesOn)
{
    WriteStage("data/stg4/Stage1.stg4_441");
    std::filesystem::create_directories("user_data/rpl4");
    // Ten bytes under a replay's name, which the game must fail to read.
    cTempProject::WriteBytes("user_data/rpl4/bad.rpl4_441", {0xB9, 1, 0, 0, 5, 0, 0, 0, 1, 2});
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=40", "ZMB_REQUESTS=5:stage,10:replay,20:stage",
                      "ZMB_FILE_ANSWERS=Stage1.stg4_441,bad.rpl4_441,Stage1.stg4_441", "ZMB_MSGBOX_ANSWERS=ok"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_TRUE(Has(log, "リプレイファイル user_data\\rpl4\\bad.rpl4_441 の読み込みに失敗しました！")) << log;
    EXPECT_TRUE(Has(log, "Request replay -> 0")) << log;
    // The search starts at the refusal because the stage request at frame 5 has already logged the
    // same line. If the refusal is missing, the inner find gives npos and so does the outer one.
    size_t second = log.find("Request stage -> 1", log.find("Request replay -> 0"));
    EXPECT_NE(second, std::string::npos) << "the game goes on after the refusal\n" << log;
}

TEST_F(GameProgramTest, TheDrawnChooserFollowsTheScriptedKeys)
{
    WriteStage("data/stg4/Stage1.stg4_441");
    WriteStage("data/stg4/Stage2.stg4_441");
    // Frames go on counting in the chooser: Down, then Enter, choose the
    // second stage; the replay chooser is left with Escape.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=60", "ZMB_REQUESTS=5:stage,30:replay",
                      "ZMB_KEY_SCRIPT=10:40+,11:40-,14:13+,15:13-,40:27+,41:27-",
                      "ZMB_DUMP_DIALOG=3:chooser.bmp"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_TRUE(Has(log, "Request stage -> 1")) << log;
    EXPECT_TRUE(Has(log, "Request replay -> 0")) << log;
    cBmpImage shot;
    ASSERT_EQ(ReadBmpFile("chooser.bmp", shot), eBmpResult::Ok);
    EXPECT_EQ(shot.m_nWidth, 640);
}

TEST_F(GameProgramTest, ScriptedNameEntries)
{
    // The three requests take the three answers in order. A name is cut to three characters, so
    // abcd is logged as abc; closing the entry then logs abc again, and the last name fits whole,
    // which shows that characters are counted and not bytes.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=40", "ZMB_REQUESTS=5:name,10:name,15:name",
                      "ZMB_NAME_ANSWERS=abcd,close,勇者様"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string log = cTempProject::ReadText("Report_Game.txt");
    size_t a = log.find("NameEntry -> abc\n");
    // Starts one past the first match, so the second request has to have logged a line of its own.
    size_t b = log.find("NameEntry -> abc\n", a + 1);
    size_t c = log.find("NameEntry -> 勇者様\n");
    EXPECT_NE(a, std::string::npos) << log;
    EXPECT_NE(b, std::string::npos) << "a close keeps the name\n" << log;
    EXPECT_NE(c, std::string::npos) << log;
    EXPECT_TRUE(a < b && b < c) << log;
}

} // namespace

namespace {

// A damaged stage (its last save never finished: no trailer) chosen in the
// stage chooser: the box names it, the request answers 0 and the game goes
// on (a second choice starts a stage). A replay chosen there is read as a
// replay (answer 2), not as a stage.
TEST_F(GameProgramTest, TheStageChooserRefusesADamagedStageAndReadsAReplayAsOne)
{
    WriteStage("data/stg4/Stage1.stg4_441");
    std::vector<uint8_t> bytes = cTempProject::ReadBytes("data/stg4/Stage1.stg4_441");
    // Keeps the subtraction below from wrapping round on a file that is too short.
    ASSERT_GT(bytes.size(), 8u);
    // Cuts the last 4 bytes and leaves the rest as saved, so the damage shows only at the end of
    // the file.
    bytes.resize(bytes.size() - 4);
    cTempProject::WriteBytes("data/stg4/bad.stg4_441", bytes);
    // Five requests meet five answers in order: Stage1 starts, the save writes Stage1_00, the
    // damaged stage is refused at frame 20, Stage1 starts again at 30, and the saved replay is
    // chosen at 40. The save needs the running stage before it and has to come before the replay
    // is picked.
    sRun r = RunGame({"ZMB_EXIT_AFTER_FRAMES=60", "ZMB_REQUESTS=5:stage,10:save0,20:stage,30:stage,40:stage",
                      "ZMB_FILE_ANSWERS=Stage1.stg4_441,proposed,bad.stg4_441,Stage1.stg4_441,"
                      "user_data\\rpl4\\Stage1_00.rpl4_441",
                      "ZMB_MSGBOX_ANSWERS=ok"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const std::string log = cTempProject::ReadText("Report_Game.txt");
    // Each search below begins where the one before it matched, so the box and the answers 0, 1
    // and 2 must appear in that order. The success logged for frame 5 lies before the box and
    // cannot stand in for the later one.
    const size_t box = log.find("ステージファイル data\\stg4\\bad.stg4_441 が破損しています！");
    ASSERT_NE(box, std::string::npos) << log;
    const size_t refused = log.find("Request stage -> 0", box);
    EXPECT_NE(refused, std::string::npos) << "a failure is not reported as success\n" << log;
    const size_t started = log.find("Request stage -> 1", refused);
    EXPECT_NE(started, std::string::npos) << "the game goes on\n" << log;
    EXPECT_TRUE(std::filesystem::exists("user_data/rpl4/Stage1_00.rpl4_441"));
    EXPECT_NE(log.find("Request stage -> 2", started), std::string::npos) << "the replay is read as one\n" << log;
    // The box for a replay that cannot be read begins with this word, so its absence shows that
    // the saved replay loaded.
    EXPECT_FALSE(Has(log, "リプレイファイル")) << log;
}

} // namespace

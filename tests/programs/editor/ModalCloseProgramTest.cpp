// SIGTERM while a modal dialog of the running editor is open, for every
// modal dialog the stage editor window, the world map editor, the entry data
// windows and the database window open: the editor ends the dialogs, asks
// its exit question, ends with 0 and writes its configuration. Each case is
// an editor of its own on its own copy of the sample project (with its own
// lock folder), several at a time.
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives an empty string when the file can't be opened, so the test can poll an editor's log before
// the editor has created it.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A right click on entry n of a palette window (8 entries a row below the
// 27-pixel toolbar).
std::string RightClickEntry(int n)
{
    // The centre of a 32-pixel entry: n = 8 is column 0 of row 1, so x is 0 * 32 + 16 = 16 and y
    // is 27 + 1 * 32 + 16 = 75.
    const std::string at = std::to_string((n % 8) * 32 + 16) + " " + std::to_string(27 + (n / 8) * 32 + 16) + "\n";
    return "mouse rdown " + at + "mouse rup " + at;
}

// These openings are joined directly with further steps, so each must end with a newline.
const std::string kHeroFlows = "window stage\ncommand 40055\nwindow common-chara-palette\n" + RightClickEntry(1) +
                               "window キャラデータ\ntab 3\n";
const std::string kEntry2 = "window stage\ncommand 40055\nwindow common-chara-palette\n" + RightClickEntry(2) +
                            "window キャラデータ\n";
const std::string kSpringBlock = "window stage\ncommand 40054\nwindow common-block-palette\n" + RightClickEntry(8) +
                                 "window ブロックデータ\n";
const std::string kCoinEffects = "window stage\ncommand 40056\nwindow common-item-palette\n" + RightClickEntry(1) +
                                 "window アイテムデータ\ntab 1\n";
const std::string kDatabase = "window stage\ncommand 40063\nwindow データベース\nwait 200\n";
const std::string kWorldMap = "window stage\ncommand 40064\nwindow world-map\n";

struct CASE {
    const char* szName;
    std::string strOpen; // steps that end with the dialog open
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The test appends its own wait to strOpen: a new case must end with a newline and leave
// its dialog open.
const std::vector<CASE>& Cases()
{
    static const std::string palette = "window stage\ncommand 40055\nwindow common-chara-palette\n";
    static const std::string chooser = "mouse lclick @1041\nwindow cond-type\n";
    static const std::string picker = "select 1095 0\nmouse lclick @1068\nwindow 205\n";
    static const std::string itemPicker = "select 1095 1\nmouse lclick @1068\nwindow 216\n";
    // In the world map event case, 208 235 is the centre of column 6, row 6: 6 * 32 + 16 and 27 +
    // 6 * 32 + 16.
    static const std::vector<CASE> cases = {
        {"new stage", "window stage\ncommand 40079\nwindow new-stage\n"},
        {"bitmap conversion", "window stage\ncommand 40061\nwindow bmp-convert\n"},
        {"stage options", "window stage\ncommand 40085\nwindow 195\n"},
        {"editor options", "window stage\ncommand 40086\nwindow 194\n"},
        {"background layer",
         "window stage\ncommand 40013\nwindow ステージの設定\nwait 200\nmouse lclick @1220\nwindow background\n"},
        {"palette data move", palette + "command 40089\nwindow data-move\n"},
        {"palette entry count", palette + "command 40088\nwindow InputValue\n"},
        {"world map settings", kWorldMap + "command 40056\nwindow world-map-settings\n"},
        {"world map event", kWorldMap + "mouse move 208 235\ncommand 40028\nwindow event\n"},
        {"condition chooser", kEntry2 + chooser},
        {"condition dialog", kEntry2 + chooser + "mouse lclick @1273\nwindow cond-distance\n"},
        {"key condition", kHeroFlows + "mouse lclick @1091\nwindow key-cond\n"},
        {"command picker", kHeroFlows + picker},
        {"command dialog", kHeroFlows + picker + "mouse lclick @1284\nwindow 244\n"},
        {"graphic cell chooser", kSpringBlock + "mouse lclick @1446\nwindow graphic-cell\n"},
        {"item command picker", kCoinEffects + itemPicker},
        {"item flow dialog", kCoinEffects + itemPicker + "mouse lclick @1267\nwindow 217\n"},
        {"anime pattern", kDatabase + "tab 1\nmouse lclick @1226\nwindow anime-pattern\n"},
        {"sword position", kDatabase + "tab 3\nmouse lclick @1212\nwindow sword-pos\n"},
        {"effect frame", kDatabase + "tab 4\nmouse lclick @1228\nwindow effect-frame\n"},
        {"database count", kDatabase + "tab 1\nmouse lclick @11071\nwindow InputValue\n"},
    };
    return cases;
}

// What the test keeps of one editor between starting it and judging it. An nExit of -1 means that
// it did not end in time.
struct RUN {
    fs::path dir;
    pid_t nPid = -1;
    int nExit = -1;
    bool bSignalled = false;
    std::string strLog;
};

// Waits up to the deadline for the process to end: its exit status, or
// 128 + the signal; -1 when it is still running.
int WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG makes this return 0 while the process runs. A successful call reaps the process,
        // so its status can be had only once.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

class ModalCloseProgramTest : public testing::Test {
protected:
    cTempProject m_Prj;
};

TEST_F(ModalCloseProgramTest, SigtermWhileAModalDialogIsOpenEndsTheEditorCleanly)
{
    const std::vector<CASE>& cases = Cases();
    std::vector<RUN> runs(cases.size());
    const fs::path sample = fs::path(TestSourceDir()) / "sample";
    // An hour back, so that a configuration written during the run is plainly newer, however
    // coarse the file system's times are.
    const auto old = fs::file_time_type::clock::now() - 1h;
    // The 21 cases run as five batches of four and one of a single case, where std::min cuts the
    // end from 24 to 21.
    constexpr size_t kAtOnce = 4;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        const size_t last = std::min(cases.size(), first + kAtOnce);
        for (size_t i = first; i < last; ++i) {
            RUN& r = runs[i];
            r.dir = m_Prj.Root() / ("case" + std::to_string(i));
            fs::copy(sample, r.dir, fs::copy_options::recursive);
            fs::create_directories(r.dir / "e_data");
            fs::create_directories(r.dir / "run");
            // A runtime directory is expected to be accessible to its owner alone.
            fs::permissions(r.dir / "run", fs::perms::owner_all, fs::perm_options::replace);
            cEditConfig config;
            config.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
            // Written by its stored path from the test's own folder.
            ASSERT_TRUE(config.SaveFile("case" + std::to_string(i) + "\\e_data\\EditConfig.dat"));
            // Must come after the save, which itself sets the time to now.
            fs::last_write_time(r.dir / "e_data" / "EditConfig.dat", old);
            // The wait holds the dialog open, and its log line tells the test that the opening
            // steps are through. The quit is reached only if SIGTERM has not ended the editor
            // first. The temporary stream closes the file at the end of this statement, before the
            // editor starts.
            std::ofstream(r.dir / "script.txt") << "answers yes,no,no,no\n" << cases[i].strOpen << "wait 30000\nquit\n";
            // Returns without waiting for the editor, so the batch runs side by side.
            r.nPid = SpawnProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=script.txt",
                                                              "XDG_RUNTIME_DIR=" + (r.dir / "run").string()},
                                                      .strDir = r.dir.string(),
                                                      .strStderr = (r.dir / "stderr.txt").string()});
            // Stops the test before a pid of -1 could reach kill(), where it would signal every
            // process the user may signal.
            ASSERT_GT(r.nPid, 0);
        }
        // Each editor gets its SIGTERM once its dialog is open (or its
        // script has failed), then has 20 s to end.
        for (size_t i = first; i < last; ++i) {
            RUN& r = runs[i];
            const auto deadline = std::chrono::steady_clock::now() + 40s;
            // Running out of time is not judged here: the editor still gets its SIGTERM, and the
            // missing wait line fails the case below.
            while (std::chrono::steady_clock::now() < deadline) {
                r.strLog = ReadFile(r.dir / "Report_Editor.txt");
                if (r.strLog.find("UiHarness: wait 30000") != std::string::npos ||
                    r.strLog.find("UiHarness: failed") != std::string::npos)
                    break;
                std::this_thread::sleep_for(20ms);
            }
            kill(r.nPid, SIGTERM);
            r.bSignalled = true;
        }
        // A loop apart from the signalling one, so that the batch's editors shut down at the same
        // time.
        for (size_t i = first; i < last; ++i) {
            RUN& r = runs[i];
            r.nExit = WaitUntil(r.nPid, std::chrono::steady_clock::now() + 20s);
            // The killed editor is reaped too, but that status is dropped: nExit stays -1 and
            // fails the check for 0.
            if (r.nExit == -1) {
                kill(r.nPid, SIGKILL);
                WaitUntil(r.nPid, std::chrono::steady_clock::now() + 5s);
            }
            // Read again because the copy from the polling loop was taken before the signal and
            // can't hold the exit question.
            r.strLog = ReadFile(r.dir / "Report_Editor.txt");
        }
    }
    // Judged only after every batch has ended, and with EXPECT, so one failing case doesn't hide
    // the others.
    for (size_t i = 0; i < cases.size(); ++i) {
        const RUN& r = runs[i];
        SCOPED_TRACE(cases[i].szName);
        EXPECT_NE(r.strLog.find("UiHarness: wait 30000"), std::string::npos) << "the dialog never opened: " << r.strLog;
        EXPECT_EQ(r.strLog.find("UiHarness: failed"), std::string::npos) << r.strLog;
        // An editor that SIGTERM killed outright would give 128 + 15 = 143 here, not 0.
        EXPECT_EQ(r.nExit, 0) << ReadFile(r.dir / "stderr.txt");
        EXPECT_NE(r.strLog.find("MessageBox [終了確認] 終了しますか？"), std::string::npos)
            << "the close asks its question: " << r.strLog;
        EXPECT_EQ(r.strLog.find("UiHarness: quit"), std::string::npos) << "the SIGTERM ended it, not the script";
        // The file was there before the start, so only its time, set back to `old`, shows that the
        // editor wrote it.
        EXPECT_GT(fs::last_write_time(r.dir / "e_data" / "EditConfig.dat"), old) << "the configuration is written";
    }
}

} // namespace

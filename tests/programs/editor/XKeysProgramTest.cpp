// The editor as a person uses it: every key and click goes through the X
// server (XTest, sent by xdotool) to an editor on a display with a window
// manager (openbox), and no test harness runs inside the editor. What the
// editor did is read from the display (xdotool, xprop, xwininfo) and from the
// project's files. The windows lie where the editor and the manager put them,
// so the clicks are aimed from the windows' own geometry.
#include "tests/programs/editor/KeepShots.h"
#include "tests/programs/editor/SampleStageTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kStageTitle = "ゼンブリントカル4";
const char* const kNewStageTitle = "ステージの新規作成";
const char* const kSaveDialogTitle = "保存先のファイルの選択";
const char* const kOpenDialogTitle = "読み込むファイルの選択";

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

void Xdo(const std::string& args)
{
    Shell("xdotool " + args);
}

// Polls until the check holds or the time is up (in milliseconds).
bool WaitUntil(const std::function<bool()>& check, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (check())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The windows whose title starts with `title`; with `visible`, the mapped
// ones only.
std::vector<std::string> Windows(const std::string& title, bool visible = true)
{
    return Lines(Shell("xdotool search " + std::string(visible ? "--onlyvisible " : "") + "--name '^" + title + "'"));
}

std::string WaitWindow(const std::string& title, int ms = 30000)
{
    std::string found;
    WaitUntil(
        [&] {
            std::vector<std::string> w = Windows(title);
            found = w.empty() ? "" : w.front();
            return !found.empty();
        },
        ms);
    return found;
}

// A window's client area on the screen, in pixels.
struct sGeometry {
    int x = 0, y = 0, w = 0, h = 0;
};

sGeometry Geometry(const std::string& window)
{
    sGeometry g;
    for (const std::string& line : Lines(Shell("xwininfo -id " + window))) {
        auto value = [&](const char* key, int& v) {
            if (line.find(key) != std::string::npos)
                v = std::atoi(line.substr(line.find(':') + 1).c_str());
        };
        value("Absolute upper-left X", g.x);
        value("Absolute upper-left Y", g.y);
        value("Width:", g.w);
        value("Height:", g.h);
    }
    return g;
}

// Mapped and managed: the window manager has put it in the normal state.
bool IsShownNormal(const std::string& window)
{
    return Shell("xprop -id " + window + " WM_STATE").find("Normal") != std::string::npos;
}

void ClickAt(int x, int y, int button = 1)
{
    Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    Pause(100);
    Xdo("click " + std::to_string(button));
}

void Activate(const std::string& window)
{
    Xdo("windowactivate --sync " + window);
    Pause(200);
}

// The popup menus (override-redirect windows) of the display shown now.
int ShownPopups()
{
    int n = 0;
    for (const std::string& w : Lines(Shell("xdotool search --onlyvisible --class editor"))) {
        const std::string info = Shell("xwininfo -id " + w);
        if (info.find("Override Redirect State: yes") != std::string::npos &&
            info.find("IsViewable") != std::string::npos)
            ++n;
    }
    return n;
}

std::set<std::string> StageFiles()
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator("data/stg4"))
        if (e.is_regular_file())
            names.insert(e.path().filename().string());
    return names;
}

class XKeysProgramTest : public SampleStageTest {
protected:
    void SetUp() override
    {
        SampleStageTest::SetUp();
        m_nPid = SpawnProgram(ZMB_EDITOR_BINARY, {.strStderr = "stderr.txt"});
        ASSERT_GT(m_nPid, 0);
        m_strStage = WaitWindow(kStageTitle, 20000);
        ASSERT_FALSE(m_strStage.empty()) << "the stage window never showed";
        Activate(m_strStage);
    }
    // The editor is closed as a person closes it: SIGTERM asks the exit
    // question, and every question is answered with its default button.
    void TearDown() override
    {
        if (m_nPid <= 0)
            return;
        ::kill(m_nPid, SIGTERM);
        int status = -1;
        for (int i = 0; i < 100 && status < 0; ++i) {
            for (const char* box : {"終了確認", "保存確認"})
                for (const std::string& w : Windows(box)) {
                    Activate(w);
                    Xdo("key Return");
                }
            int raw = 0;
            if (::waitpid(m_nPid, &raw, WNOHANG) == m_nPid)
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else
                Pause(100);
        }
        if (status < 0) {
            ::kill(m_nPid, SIGKILL);
            WaitProgram(m_nPid);
            ADD_FAILURE() << "the editor did not end after its close";
        }
        EXPECT_EQ(status, 0) << cTempProject::ReadText("stderr.txt");
    }

    // Ctrl+N, OK with no template, and yes to dropping the current stage.
    void MakeNewStage()
    {
        Xdo("key ctrl+n");
        const std::string dlg = WaitWindow(kNewStageTitle);
        ASSERT_FALSE(dlg.empty()) << "no new-stage dialog";
        const sGeometry g = Geometry(dlg);
        ClickAt(g.x + g.w - 137, g.y + g.h - 25); // OK
        const std::string ask = WaitWindow("新規作成の確認");
        ASSERT_FALSE(ask.empty());
        Activate(ask);
        Xdo("key Return");
        ASSERT_TRUE(WaitUntil([] { return Windows(kNewStageTitle, false).empty(); }, 5000));
        m_strStage = WaitWindow(kStageTitle);
        ASSERT_FALSE(m_strStage.empty());
        Activate(m_strStage);
    }

    pid_t m_nPid = -1;
    std::string m_strStage;
};

// A name typed in the file dialog after a save command is the name saved:
// the Ctrl held for Ctrl+S is released before the dialog has the focus, and
// no letter of the name may fire one of the stage window's Ctrl accelerators
// (C, S, T, G among them).
struct sSaveWay {
    const char* lpName;
    std::function<void(const sGeometry&)> Start;
};

class XKeysSaveTest : public XKeysProgramTest, public testing::WithParamInterface<int> {};

const sSaveWay kSaveWays[] = {
    {"CtrlS", [](const sGeometry&) { Xdo("key ctrl+s"); }},
    // ファイル(F) → コモンパレットの上書き保存＆ステージの新規保存(A)
    {"SaveAsMenu",
     [](const sGeometry& stage) {
         // The letter goes to the menu once it shows (later on a busy
         // machine). A letter that came before the menu took the keyboard
         // leaves it open, or closed by the click: as a person would, the
         // test opens it again where needed and presses the letter again;
         // a menu closes on its item, so no item runs twice.
         for (int attempt = 0; attempt < 3; ++attempt) {
             if (ShownPopups() == 0) {
                 ClickAt(stage.x + 42, stage.y + 7);
                 WaitUntil([] { return ShownPopups() >= 1; }, 30000);
             }
             Pause(300);
             Xdo("key a");
             if (WaitUntil([] { return !Windows("警告").empty(); }, 20000))
                 return;
         }
     }},
};

TEST_P(XKeysSaveTest, TheNameTypedAfterTheSaveCommandIsTheNameSaved)
{
    const sSaveWay& way = kSaveWays[GetParam()];
    SCOPED_TRACE(way.lpName);
    ASSERT_NO_FATAL_FAILURE(MakeNewStage());
    const std::set<std::string> before = StageFiles();
    way.Start(Geometry(m_strStage));
    // A stage without a player is saved after a warning.
    const std::string warning = WaitWindow("警告");
    ASSERT_FALSE(warning.empty()) << "no warning; the active window: " << Shell("xdotool getactivewindow getwindowname")
                                  << Shell("xdotool getactivewindow") << ", the stage window: " << m_strStage;
    Activate(warning);
    Xdo("key Return");
    const std::string dlg = WaitWindow(kSaveDialogTitle);
    ASSERT_FALSE(dlg.empty()) << "no save dialog";
    Pause(300);
    Xdo("type --delay 40 c04-1.stg4_441");
    Pause(200);
    Xdo("key Return");
    ASSERT_TRUE(WaitUntil([&] { return StageFiles().size() > before.size(); }, 30000)) << "nothing saved";
    Pause(300);
    std::set<std::string> added;
    for (const std::string& f : StageFiles())
        if (!before.count(f))
            added.insert(f);
    EXPECT_EQ(added, std::set<std::string>{"c04-1.stg4_441"});
    EXPECT_FALSE(WaitWindow(std::string(kStageTitle) + "  data.stg4.c04-1.stg4_441", 30000).empty())
        << "the stage window names the saved stage";
}

INSTANTIATE_TEST_SUITE_P(Ways, XKeysSaveTest, testing::Range(0, int(std::size(kSaveWays))),
                         [](const testing::TestParamInfo<int>& info) { return kSaveWays[info.param].lpName; });

// Cancelled, undone, clicked around and asked for again, the new-stage
// dialog shows every time, mapped and managed, within 2 s: a modal dialog
// nobody sees would block every other window of the editor.
TEST_F(XKeysProgramTest, TheNewStageDialogShowsEveryTimeItIsAskedFor)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const sGeometry stage = Geometry(m_strStage);
        Activate(m_strStage);
        Xdo("key ctrl+n");
        std::string dlg = WaitWindow(kNewStageTitle);
        ASSERT_FALSE(dlg.empty());
        sGeometry g = Geometry(dlg);
        ClickAt(g.x + g.w - 49, g.y + g.h - 25); // キャンセル
        ASSERT_TRUE(WaitUntil([] { return Windows(kNewStageTitle, false).empty(); }, 5000));
        Xdo("key ctrl+z");
        Pause(200);
        ClickAt(stage.x + stage.w / 2, stage.y + stage.h - 12); // the status bar, twice
        Pause(150);
        Xdo("click 1");
        Pause(200);
        ClickAt(stage.x + stage.w / 2, stage.y - 10); // the title bar
        Pause(200);
        Xdo("key ctrl+n");
        bool shown = WaitUntil(
            [] {
                for (const std::string& w : Windows(kNewStageTitle, false))
                    if (IsShownNormal(w))
                        return true;
                return false;
            },
            2000);
        ASSERT_TRUE(shown) << "the new-stage dialog is not mapped";
        dlg = WaitWindow(kNewStageTitle);
        ASSERT_FALSE(dlg.empty());
        g = Geometry(dlg);
        ClickAt(g.x + g.w - 49, g.y + g.h - 25);
        ASSERT_TRUE(WaitUntil([] { return Windows(kNewStageTitle, false).empty(); }, 5000));
    }
}

// On the world map's event layer, a right button pressed and released at
// once (a touchpad's tap: both reach the editor before its next idle pass)
// opens the popup as a slower click does.
TEST_F(XKeysProgramTest, ARightTapOnTheWorldMapOpensThePopup)
{
    const sGeometry stage = Geometry(m_strStage);
    ClickAt(stage.x + 325, stage.y + 7); // プロジェクト(P)
    Pause(300);
    Xdo("key w"); // ワールドマップ(W)
    const std::string map = WaitWindow("ワールドマップ");
    ASSERT_FALSE(map.empty());
    Activate(map);
    const sGeometry g = Geometry(map);
    ClickAt(g.x + 130, g.y + 33); // the event layer's toolbar button
    ASSERT_FALSE(WaitWindow("イベントパレット").empty());
    Activate(map);
    // Cell (5, 5) of the view, below the menu bar and the toolbar.
    Xdo("mousemove " + std::to_string(g.x + 5 * 32 + 16) + " " + std::to_string(g.y + 48 + 5 * 32 + 16));
    Pause(300);
    ASSERT_EQ(ShownPopups(), 0);
    Xdo("click 3");
    EXPECT_TRUE(WaitUntil([] { return ShownPopups() == 1; }, 2000)) << "no popup";
    Xdo("key Escape");
}

// After Ctrl+S has written the stage (its wait window shown and gone), the
// stage window still has the keyboard: Alt and a menu's letter open that
// menu at once, with no click to bring the window back first.
TEST_F(XKeysProgramTest, TheMenuKeysWorkRightAfterASave)
{
    const sGeometry stage = Geometry(m_strStage);
    const fs::path file = "data/stg4/c01-1.stg4_441";
    const auto written = fs::last_write_time(file);
    // Cell (5, 5) of the view, below the menu bar (21 px) and the toolbar (27 px).
    ClickAt(stage.x + 5 * 32 + 16, stage.y + 48 + 5 * 32 + 16);
    Pause(300);
    Xdo("key ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return fs::last_write_time(file) != written; }, 5000)) << "nothing saved";
    ASSERT_TRUE(WaitUntil([] { return Windows("ステージの保存", false).empty(); }, 5000));
    Pause(500);
    ASSERT_EQ(ShownPopups(), 0);
    Xdo("key alt+p");
    EXPECT_TRUE(WaitUntil([] { return ShownPopups() == 1; }, 2000)) << "Alt+P opens no menu";
    Xdo("key Escape");
}

// The file dialog in Qt's Japanese texts, its columns whole, as a person
// sees it under the window manager.
TEST_F(XKeysProgramTest, TheOpenFileDialogAsShown)
{
    Xdo("key ctrl+o");
    const std::string dlg = WaitWindow(kOpenDialogTitle);
    ASSERT_FALSE(dlg.empty());
    Pause(500);
    // The dialog with the manager's frame around it (a title bar of 20
    // pixels, borders of 1 and a bottom edge of 5).
    const sGeometry g = Geometry(dlg);
    const std::string crop = std::to_string(g.w + 2) + "x" + std::to_string(g.h + 26) + "+" +
                             std::to_string(g.x - 1) + "+" + std::to_string(g.y - 21);
    ASSERT_EQ(std::system(("import -window root -crop " + crop + " +repage file-dialog.png").c_str()), 0);
    KeepShot("file-dialog.png", "editor-file-dialog.png");
    Activate(dlg);
    Xdo("key Escape");
    EXPECT_TRUE(WaitUntil([] { return Windows(kOpenDialogTitle, false).empty(); }, 5000));
}

} // namespace

// The first game of docs/GUIDE.md made as a person makes it: the real editor
// and game on a virtual X display with a window manager, every key and click
// sent through the X server, windows found by their titles and clicked at
// the pixels where the screen shows what the guide names. What each save
// wrote is read back from the files on disk; the pictures of the steps this
// run does are kept in docs/screenshots/guide/.
#include "data/EdStage.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/SampleStageTest.h"
#include "tests/programs/editor/XSession.h"

#include <QImage>

#include <csignal>
#include <thread>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const char* const kGuideStage = "data\\stg4\\c04-1.stg4_441";

// Where things lie in the editor's windows at its font, in client pixels:
// the stage view and the palettes' entries start below the menu bar and
// the toolbar; entries and cells are 32 pixels, eight entries a row.
constexpr int kViewTop = 47;
constexpr int kCell = 32;
constexpr int kMenuY = 10;
constexpr int kMenuEdit = 110, kMenuStage = 233;
constexpr int kPenY = 32, kPenNormal = 15, kPenRectangle = 66;
// The new-stage dialog's template field and OK button.
constexpr int kTemplateX = 360, kTemplateY = 70, kNewOkX = 661, kNewOkY = 188;

// The titles the windows show.
const char* const kStageWindow = "^ゼンブリントカル4";
const char* const kNewStage = "^ステージの新規作成$";
const char* const kNewConfirm = "^新規作成の確認$";
const char* const kSaveDialog = "^保存先のファイルの選択$";
const char* const kGameWindow = "^Zembrintokal Sample$";

class GuideByHandProgramTest : public SampleStageTest {
protected:
    void SetUp() override
    {
        SampleStageTest::SetUp();
        // The game beside the project, as scripts/run-editor links it.
        fs::create_symlink(ZMB_GAME_BINARY, "game");
        // The game's frame counter off: its pictures repeat on any machine.
        std::string ini = cTempProject::ReadText("System.ini");
        const size_t at = ini.find("ShowFps=1");
        ASSERT_NE(at, std::string::npos) << ini;
        ini.replace(at, 9, "ShowFps=0");
        cTempProject::WriteText("System.ini", ini);
        ASSERT_TRUE(m_X.Ok()) << m_X.Error();
    }
    void TearDown() override
    {
        // A failed step leaves the editor running: it ends here, by its id.
        for (pid_t* pid : {&m_nGame, &m_nEditor})
            if (*pid > 0) {
                ::kill(*pid, SIGKILL);
                ::waitpid(*pid, nullptr, 0);
                *pid = -1;
            }
    }

    // The stage window (its title changes with the stage's file).
    std::string StageWindow() { return m_X.WaitWindow(kStageWindow); }
    // A click on the stage window's title bar, which the window manager
    // draws above its client area: the window becomes the active one.
    // Only when it is not active already: two clicks in a row there are a
    // double click, which maximizes the window.
    void ActivateStageWindow()
    {
        const std::string w = StageWindow();
        if (m_X.Xdotool({"getactivewindow"}).find(w) == 0)
            return;
        const sXRect r = m_X.Rect(w);
        m_X.ClickScreen(r.nX + r.nWidth / 2, r.nY - 10);
        WaitUntil([&] { return m_X.Xdotool({"getactivewindow"}).find(w) == 0; }, seconds(10));
    }
    // A menu of the stage window opened by a click on its title in the menu
    // bar, then the items chosen by their underlined letters.
    void StageMenu(int x, const std::string& letters)
    {
        m_X.Click(StageWindow(), x, kMenuY);
        m_X.Key(letters);
    }
    void ClickCell(const std::string& window, int x, int y)
    {
        m_X.Click(window, x * kCell + kCell / 2, kViewTop + y * kCell + kCell / 2);
    }
    // A drag with the left button along row y from column x0 to x1, one
    // cell at a time at a hand's pace, so that the view sees every cell.
    void DragRow(int y, int x0, int x1)
    {
        const std::string w = StageWindow();
        const int cy = kViewTop + y * kCell + kCell / 2;
        m_X.Press(w, x0 * kCell + kCell / 2, cy);
        for (int x = x0 + 1; x <= x1; ++x) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            m_X.Move(w, x * kCell + kCell / 2, cy);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        m_X.Release();
    }
    // Palette entry n chosen with a click in the palette titled `title`.
    void PickEntry(const std::string& title, int n)
    {
        const std::string w = m_X.WaitWindow(title);
        ASSERT_FALSE(w.empty()) << title;
        m_X.Click(w, (n % 8) * kCell + kCell / 2, kViewTop + (n / 8) * kCell + kCell / 2);
    }
    // The picture of `window` for the guide's picture `name`.
    void Shoot(const std::string& window, const std::string& name)
    {
        // The last input's repaint lands before the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(m_X.Shot(window, name)) << name;
        m_vShots.push_back(name);
    }
    // The stage file, read back once `done` holds for it (the save may
    // still be writing).
    bool StageOnDisk(const std::function<bool(const cEdStage&)>& done, cEdStage& stage)
    {
        return WaitUntil(
            [&] {
                cEdStage read;
                if (!fs::exists("data/stg4/c04-1.stg4_441") || !read.LoadFile(kGuideStage) || !done(read))
                    return false;
                stage = read;
                return true;
            },
            seconds(30));
    }
    std::string Log() { return cTempProject::ReadText("Report_Editor.txt"); }

    cXSession m_X{"1280x1024x24"};
    pid_t m_nEditor = -1, m_nGame = -1;
    std::vector<std::string> m_vShots;
};

template <class T> std::string Name(const cEdStage& s, const cVector<T>& layer, int x, int y)
{
    return Cp932ToUtf8(layer[s.CellIndex(x, y)].m_strName);
}

// The picture `made` as docs/screenshots/guide/name: written there only when
// it is missing or shows other pixels, so a clean clone stays clean.
void KeepInGuide(const std::string& made, const std::string& name)
{
    const fs::path folder = fs::path(TestSourceDir()) / "docs" / "screenshots" / "guide";
    QImage image(QString::fromStdString(made));
    ASSERT_FALSE(image.isNull()) << made;
    image = image.convertToFormat(QImage::Format_RGB32);
    const fs::path kept = folder / name;
    QImage old(QString::fromStdString(kept.string()));
    if (!old.isNull() && old.convertToFormat(QImage::Format_RGB32) == image)
        return;
    fs::create_directories(folder);
    // Written beside it and renamed, so a reader never sees half a picture.
    const fs::path part = folder / (name + ".part");
    ASSERT_TRUE(image.save(QString::fromStdString(part.string()), "PNG")) << part;
    fs::rename(part, kept);
}

TEST_F(GuideByHandProgramTest, TheGuidesStageIsMadeSavedAndTestPlayedWithTheKeyboardAndMouse)
{
    m_nEditor = SpawnProgram(ZMB_EDITOR_BINARY, {.env = {"QT_QPA_PLATFORM=xcb", "SDL_VIDEODRIVER=x11",
                                                         "SDL_AUDIODRIVER=dummy", "ZMB_FREE_MEMORY=4294967296"},
                                                 .strStderr = "stderr.txt"});
    ASSERT_GT(m_nEditor, 0);
    // 1. The editor on the sample's first stage.
    std::string stage = m_X.WaitWindow("^ゼンブリントカル4  data.stg4.c01-1");
    ASSERT_FALSE(stage.empty()) << Log();
    ASSERT_FALSE(m_X.WaitWindow("コモン.ブロックパレット").empty());
    Shoot(stage, "01-editor.png");

    // Ctrl+N, the template field cleared, OK, and the question answered.
    ActivateStageWindow();
    m_X.Key("ctrl+n");
    const std::string dlg = m_X.WaitWindow(kNewStage, seconds(10));
    ASSERT_FALSE(dlg.empty()) << "Ctrl+N shows the new-stage dialog";
    m_X.Click(dlg, kTemplateX, kTemplateY);
    m_X.Key("ctrl+a BackSpace");
    Shoot(dlg, "02-new-stage.png");
    m_X.Click(dlg, kNewOkX, kNewOkY);
    ASSERT_FALSE(m_X.WaitWindow(kNewConfirm).empty()) << "OK asks whether the open stage may go";
    m_X.Key("Return");
    ASSERT_FALSE(m_X.WaitWindow("^ゼンブリントカル4$").empty()) << "a new stage without a file";

    // 2. Blocks: dirt with the rectangle along the bottom row, then grass
    // with the normal pen along the row above it.
    StageMenu(kMenuEdit, "p b");
    PickEntry("コモン.ブロックパレット", 4);
    const std::string blocks = m_X.WaitWindow("コモン.ブロックパレット");
    m_X.Click(blocks, kPenRectangle, kPenY);
    Shoot(blocks, "03-block-palette.png");
    DragRow(14, 0, 19);
    Shoot(StageWindow(), "04-rectangle.png");
    PickEntry("コモン.ブロックパレット", 1);
    m_X.Click(blocks, kPenNormal, kPenY);
    DragRow(13, 0, 19);
    Shoot(StageWindow(), "05-pen.png");

    // 3. The hero and a slime, then Ctrl+S and the file's name typed.
    StageMenu(kMenuEdit, "p c");
    PickEntry("コモン.キャラパレット", 1);
    ClickCell(StageWindow(), 2, 12);
    PickEntry("コモン.キャラパレット", 2);
    ClickCell(StageWindow(), 12, 12);
    ActivateStageWindow();
    m_X.Key("ctrl+s");
    const std::string save = m_X.WaitWindow(kSaveDialog, seconds(10));
    ASSERT_FALSE(save.empty()) << "Ctrl+S asks for the new stage's file";
    m_X.Type("c04-1.stg4_441");
    m_X.Key("Return");
    cEdStage saved;
    ASSERT_TRUE(StageOnDisk([](const cEdStage&) { return true; }, saved))
        << "the name typed is the file saved: " << Log();
    for (int x = 0; x < 20; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        EXPECT_EQ(Name(saved, saved.m_Block, x, 14), "土") << "rectangle";
        EXPECT_EQ(Name(saved, saved.m_Block, x, 13), "草地") << "pen";
        EXPECT_TRUE(saved.m_Block[saved.CellIndex(x, 12)].IsEmpty());
    }
    EXPECT_EQ(Cp932ToUtf8(saved.m_Chara[saved.CellIndex(2, 12)].m_strName), "主人公");
    EXPECT_EQ(Cp932ToUtf8(saved.m_Chara[saved.CellIndex(12, 12)].m_strName), "スライム");
    Shoot(StageWindow(), "06-hero-slime.png");

    // 5. A coin in the air, and Ctrl+S again: the stage has its file now.
    StageMenu(kMenuEdit, "p i");
    PickEntry("コモン.アイテムパレット", 1);
    ClickCell(StageWindow(), 7, 10);
    Shoot(StageWindow(), "11-coin.png");
    ActivateStageWindow();
    m_X.Key("ctrl+s");
    ASSERT_TRUE(StageOnDisk(
        [](const cEdStage& s) { return Cp932ToUtf8(s.m_Item[s.CellIndex(7, 10)].m_strName) == "コイン"; }, saved))
        << "the coin is saved: " << Log();
    EXPECT_EQ(Cp932ToUtf8(saved.m_Chara[saved.CellIndex(2, 12)].m_strName), "主人公") << "what was saved before stays";

    // 7. F5: the game plays the stage in a window of its own; Escape ends
    // it and the editor takes over again.
    ActivateStageWindow();
    m_X.Key("F5");
    const std::string game = m_X.WaitWindow(kGameWindow);
    ASSERT_FALSE(game.empty()) << "F5 starts the game: " << Log();
    ASSERT_TRUE(WaitUntil([&] { return Log().find("を起動しました (pid") != std::string::npos; }, seconds(30)))
        << Log();
    // The stage's READY shows for a moment before play.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Shoot(game, "13-test-play.png");
    m_X.Click(game, 320, 240);
    m_X.Key("Escape");
    EXPECT_TRUE(m_X.WaitNoWindow(kGameWindow)) << "Escape ends the game";
    EXPECT_TRUE(WaitUntil([&] { return Log().find("テストプレイ: 終了通知を受け取りました") != std::string::npos; },
                          seconds(30)))
        << Log();
    EXPECT_NE(Log().find("引数 data\\stg4\\c04-1.stg4_441)"), std::string::npos) << "the saved stage is played";

    // The editor closed as a person closes it: the window manager's close
    // (Alt+F4) and Yes to the exit question.
    ActivateStageWindow();
    m_X.Key("alt+F4");
    ASSERT_FALSE(m_X.WaitWindow("^終了確認$").empty()) << "the close asks first";
    m_X.Key("Return");
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(m_nEditor, &status, WNOHANG) == m_nEditor; }, seconds(60)))
        << "the editor ends";
    m_nEditor = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cTempProject::ReadText("stderr.txt");

    for (const std::string& name : m_vShots)
        KeepInGuide(name, name);
}

} // namespace

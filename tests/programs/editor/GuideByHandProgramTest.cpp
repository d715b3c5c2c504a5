// The first game of docs/GUIDE.md made as a person makes it: the real editor
// and game on a virtual X display with a window manager, every key and click
// sent through the X server, windows found by their titles and clicked at
// the pixels where the screen shows what the guide names. What each save
// wrote is read back from the files on disk; the pictures of the guide are
// kept in docs/screenshots/guide/. Then the game is played from its title
// with the keyboard.
#include "data/EdStage.h"
#include "data/EdWorldMap.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/SampleStageTest.h"
#include "tests/programs/editor/XSession.h"
#include "tests/programs/game/Trace.h"

#include <QImage>

#include <cmath>
#include <csignal>
#include <sstream>
#include <thread>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const char* const kGuideStage = "data\\stg4\\c04-1.stg4_441";
const char* const kStageName = "My first stage";

// Where things lie in the editor's windows at its font, in client pixels:
// the stage view and the palettes' entries start below the menu bar and
// the toolbar; entries and cells are 32 pixels, eight entries a row.
constexpr int kViewTop = 47;
constexpr int kCell = 32;
constexpr int kMenuY = 10;
constexpr int kMenuEdit = 110, kMenuStage = 233, kMenuProject = 325;
constexpr int kPenY = 32, kPenNormal = 15, kPenRectangle = 66;
// The new-stage dialog's template field and OK button.
constexpr int kTemplateX = 360, kTemplateY = 70, kNewOkX = 661, kNewOkY = 188;

// A control's centre in its window's client area, read off pictures of the
// windows at the editor's font (they lie where the dialog's layout puts
// them, wherever the window manager puts the window).
struct sAt {
    int x, y;
};
// キャラデータ: the tab of page 4, then on that page "継承", the first row
// of the command list and the list's 挿入 and 削除; the window's OK.
constexpr sAt kCharaPage4{109, 15}, kCharaInherit{200, 442}, kCharaFirstCommand{700, 63},
    kCharaInsert{635, 464}, kCharaDelete{767, 464}, kCharaOk{695, 537};
// The command picker's buttons.
constexpr sAt kPickStraight{92, 59}, kPickWait{92, 30}, kPickDirection{92, 264};
// The straight move's and the wait's 実行時間 and OK; the direction's OK.
constexpr sAt kStraightTime{130, 93}, kStraightOk{259, 483}, kWaitTime{128, 48}, kWaitOk{85, 127},
    kDirectionOk{94, 262};
// The stage settings' page 基本設定: the name, "制限時間あり", its seconds;
// the sheet's OK.
constexpr sAt kSettingsName{228, 47}, kSettingsTimeCheck{23, 324}, kSettingsTime{150, 324},
    kSettingsOk{635, 540};
// The world map's event editor: the event's name, the world's name, the
// start stage, OK; the world map settings: 初期位置 X and Y, OK.
constexpr sAt kEventName{155, 18}, kEventWorldName{338, 165}, kEventStart{353, 190}, kEventOk{397, 387};
constexpr sAt kMapStartX{100, 47}, kMapStartY{255, 47}, kMapSettingsOk{196, 202};

// The titles the windows show.
const char* const kStageWindow = "^ゼンブリントカル4";
const char* const kNewStage = "^ステージの新規作成$";
const char* const kNewConfirm = "^新規作成の確認$";
const char* const kSaveDialog = "^保存先のファイルの選択$";
const char* const kGameWindow = "^Zembrintokal Sample$";
const char* const kCharaData = "^キャラデータ$";
const char* const kPicker = "^コマンド$";
const char* const kStraightMove = "^直線移動$";
const char* const kWait = "^ウエイト$";
const char* const kDirection = "^向き変更$";
const char* const kSettings = "^ステージの設定$";
const char* const kWorldMap = "^ワールドマップ$";
const char* const kEvent = "^イベント$";
const char* const kMapSettings = "^ワールドマップの設定$";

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
    void ActivateStageWindow() { Activate(StageWindow()); }
    void Activate(const std::string& w)
    {
        ASSERT_FALSE(w.empty());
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
        Choose(letters);
    }
    // A menu opened with Alt and its underlined letter, then its items
    // chosen by theirs once it shows.
    void Menu(const std::string& alt, const std::string& letters)
    {
        m_X.Key("alt+" + alt);
        Choose(letters);
    }
    // The open menu's items chosen by their underlined letters ("p e": a
    // submenu's letter, then its item's), each once its menu shows.
    void Choose(const std::string& letters)
    {
        std::istringstream keys(letters);
        int level = 1;
        for (std::string key; keys >> key; ++level) {
            EXPECT_TRUE(m_X.WaitPopup(std::chrono::seconds(30), level)) << "the menu shows before " << key;
            Settle();
            m_X.Key(key);
        }
    }
    void Click(const std::string& window, sAt at) { m_X.Click(window, at.x, at.y); }
    // A field's text replaced by `text`, typed as a person types it.
    void Fill(const std::string& window, sAt at, const std::string& text)
    {
        Click(window, at);
        Settle();
        m_X.Key("ctrl+a BackSpace");
        m_X.Type(text);
    }
    // The window titled `title`, once it shows; the test stops without it.
    std::string Window(const char* title)
    {
        const std::string w = m_X.WaitWindow(title);
        EXPECT_FALSE(w.empty()) << title << " shows: " << Log();
        return w;
    }
    // A command from the picker that 挿入 in キャラデータ opens: its button,
    // and in its dialog the time and OK.
    void InsertCommand(const std::string& chara, sAt button, const char* dialog, sAt time, const char* value,
                       sAt ok, const char* picture = nullptr, const char* pickerPicture = nullptr)
    {
        ASSERT_TRUE(m_X.WaitNoWindow(kPicker));
        Click(chara, kCharaInsert);
        const std::string picker = Window(kPicker);
        ASSERT_FALSE(picker.empty());
        if (pickerPicture)
            Shoot(picker, pickerPicture);
        Click(picker, button);
        const std::string dlg = Window(dialog);
        ASSERT_FALSE(dlg.empty());
        if (value)
            Fill(dlg, time, value);
        if (picture)
            Shoot(dlg, picture);
        Click(dlg, ok);
        ASSERT_TRUE(m_X.WaitNoWindow(dialog)) << "OK closes " << dialog;
    }
    // The last click's or key's repaint lands before the next input.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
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
        Settle();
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
    if (!old.isNull()) {
        old = old.convertToFormat(QImage::Format_RGB32);
        if (old == image)
            return;
        // A text field's caret blinks, and the game's frames come from a
        // game that runs in real time: a few pixels differ from run to run,
        // which is no change to the picture the guide shows.
        const bool bGameFrame = name.rfind("13-", 0) == 0 || name.rfind("17-", 0) == 0 ||
                                name.rfind("18-", 0) == 0;
        if (old.size() == image.size()) {
            long nDiffer = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    nDiffer += old.pixel(x, y) != image.pixel(x, y);
            const long nPixels = long(image.width()) * image.height();
            if (nDiffer * (bGameFrame ? 100 : 1000) < nPixels)
                return;
        }
    }
    fs::create_directories(folder);
    // Written beside it and renamed, so a reader never sees half a picture.
    const fs::path part = folder / (name + ".part");
    ASSERT_TRUE(image.save(QString::fromStdString(part.string()), "PNG")) << part;
    fs::rename(part, kept);
}

TEST_F(GuideByHandProgramTest, TheGuidesFirstGameIsMadeTestPlayedAndPlayedFromTheTitleWithTheKeyboardAndMouse)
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

    // 4. The slime's own flow: a right double click opens it, page 4,
    // 継承 cleared, its walk deleted, then from the picker a straight move
    // (20), a wait (5) and a turn away from the block it bumped into.
    m_X.DoubleClick(StageWindow(), 12 * kCell + kCell / 2, kViewTop + 12 * kCell + kCell / 2, 3);
    const std::string chara = Window(kCharaData);
    ASSERT_FALSE(chara.empty()) << "a right double click on the slime opens its data";
    Click(chara, kCharaPage4);
    Settle();
    Click(chara, kCharaInherit);
    Settle();
    Click(chara, kCharaFirstCommand);
    Settle();
    Click(chara, kCharaDelete);
    Settle();
    // The end line is the first row now.
    Click(chara, kCharaFirstCommand);
    Settle();
    InsertCommand(chara, kPickStraight, kStraightMove, kStraightTime, "20", kStraightOk, "08-straight-move.png",
                  "07-command-picker.png");
    InsertCommand(chara, kPickWait, kWait, kWaitTime, "5", kWaitOk);
    InsertCommand(chara, kPickDirection, kDirection, {}, nullptr, kDirectionOk, "09-direction.png");
    Shoot(chara, "10-flow.png");
    Click(chara, kCharaOk);
    ASSERT_TRUE(m_X.WaitNoWindow(kCharaData)) << "OK writes the slime back";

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
    {
        // The slime's own flow with the three commands: kinds 直線移動 (2),
        // ウエイト (1), 向き変更 (9), and the times typed.
        const cEdChara& slime = saved.m_Chara[saved.CellIndex(12, 12)];
        ASSERT_EQ(slime.m_Flow.size(), 1u);
        const cVector<cEdCommand>& cmds = slime.m_Flow[0].m_Command;
        ASSERT_EQ(cmds.size(), 3u);
        const int kinds[3] = {2, 1, 9}, times[3] = {20, 5, 1};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(cmds[i].m_nKind, kinds[i]) << "command " << i;
            EXPECT_EQ(cmds[i].m_nTime, times[i]) << "command " << i;
        }
        ASSERT_TRUE(cmds[0].m_spMove);
        EXPECT_EQ(cmds[0].m_spMove->m_nSpeed, 10) << "the straight move's speed";
    }

    // 6. The stage's name and its time limit in the stage settings, then
    // Ctrl+S.
    StageMenu(kMenuStage, "e");
    const std::string settings = Window(kSettings);
    ASSERT_FALSE(settings.empty()) << "ステージ(S) → ステージの設定";
    Fill(settings, kSettingsName, kStageName);
    Click(settings, kSettingsTimeCheck);
    Settle();
    Fill(settings, kSettingsTime, "120");
    Shoot(settings, "12-time-limit.png");
    Click(settings, kSettingsOk);
    ASSERT_TRUE(m_X.WaitNoWindow(kSettings));
    ActivateStageWindow();
    m_X.Key("ctrl+s");
    ASSERT_TRUE(StageOnDisk([](const cEdStage& s) { return s.m_strName == kStageName; }, saved))
        << "the stage's name is saved: " << Log();
    EXPECT_EQ(saved.m_bTimeLimit, 1);
    EXPECT_EQ(saved.m_nTimeLimit, 120);
    EXPECT_EQ(saved.m_Chara[saved.CellIndex(12, 12)].m_Flow.size(), 1u) << "the slime's flow stays";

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

    // 8. The world: プロジェクト(P) → ワールドマップ, the event layer, 新規作成
    // from the right-button menu on a free cell, the walker's start on it,
    // Ctrl+S.
    StageMenu(kMenuProject, "w");
    const std::string map = Window(kWorldMap);
    ASSERT_FALSE(map.empty()) << "プロジェクト(P) → ワールドマップ";
    Activate(map);
    Menu("e", "p e");
    ASSERT_FALSE(Window("^イベントパレット$").empty()) << "パレット変更 → イベント";
    m_X.Click(map, 6 * kCell + kCell / 2, kViewTop + 10 * kCell + kCell / 2, 3);
    ASSERT_TRUE(m_X.WaitPopup()) << "a right click on the event layer opens its menu";
    Settle();
    // 新規作成 is the menu's first item a person can choose.
    m_X.Key("Down Return");
    const std::string event = Window(kEvent);
    ASSERT_FALSE(event.empty()) << "新規作成 opens the event editor";
    Fill(event, kEventName, "World 4");
    Fill(event, kEventWorldName, "My first world");
    Fill(event, kEventStart, kGuideStage);
    Shoot(event, "14-world-event.png");
    Click(event, kEventOk);
    ASSERT_TRUE(m_X.WaitNoWindow(kEvent));
    Activate(map);
    Menu("w", "w");
    const std::string start = Window(kMapSettings);
    ASSERT_FALSE(start.empty()) << "ワールドマップ(W) → ワールドマップの設定";
    Fill(start, kMapStartX, "6");
    Fill(start, kMapStartY, "10");
    Shoot(start, "15-world-start.png");
    Click(start, kMapSettingsOk);
    ASSERT_TRUE(m_X.WaitNoWindow(kMapSettings));
    Activate(map);
    // The map's cell under the pointer is the one its status bar names.
    m_X.Move(map, 6 * kCell + kCell / 2, kViewTop + 10 * kCell + kCell / 2);
    m_X.Key("ctrl+s");
    cEdWorldMap world;
    ASSERT_TRUE(WaitUntil(
        [&] {
            cEdWorldMap read;
            if (!read.LoadFile(ProjectPath(kPathWorldMap)) || !read.GetEventAt(6, 10))
                return false;
            world = read;
            return true;
        },
        seconds(30)))
        << "the map with the new event is saved: " << Log();
    Shoot(map, "16-world-map.png");
    EXPECT_EQ(world.m_nStartX, 6);
    EXPECT_EQ(world.m_nStartY, 10);
    const cEdEvent* ev = world.GetEventAt(6, 10);
    ASSERT_EQ(ev->m_Page.size(), 1u);
    EXPECT_EQ(Cp932ToUtf8(ev->m_strName), "World 4");
    EXPECT_EQ(ev->m_Page[0].m_nType, cEdEventPage::kWorld);
    EXPECT_EQ(ev->m_Page[0].m_nWorldNo, 4) << "the first free world number";
    EXPECT_EQ(Cp932ToUtf8(ev->m_Page[0].m_strWorldName), "My first world");
    EXPECT_EQ(ev->m_Page[0].m_strStartStage, kGuideStage);

    // The editor closed as a person closes it: the window manager's close
    // (Alt+F4) on its windows and Yes to the exit question.
    Activate(map);
    m_X.Key("alt+F4");
    ASSERT_TRUE(m_X.WaitNoWindow(kWorldMap));
    ActivateStageWindow();
    m_X.Key("alt+F4");
    ASSERT_FALSE(m_X.WaitWindow("^終了確認$").empty()) << "the close asks first";
    m_X.Key("Return");
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(m_nEditor, &status, WNOHANG) == m_nEditor; }, seconds(60)))
        << "the editor ends";
    m_nEditor = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cTempProject::ReadText("stderr.txt");

    // 9. The game from its title: Z (NEW GAME) enters world 4 at once, the
    // walker standing on it, and plays the new stage under its limit; the
    // hero walks right and jumps.
    m_nGame = SpawnProgram("./game", {.env = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ZMB_TRACE=trace.txt",
                                              "ZMB_RAND_SEED=1"},
                                      .strStderr = "game-stderr.txt"});
    ASSERT_GT(m_nGame, 0);
    const std::string title = Window(kGameWindow);
    ASSERT_FALSE(title.empty()) << cTempProject::ReadText("game-stderr.txt");
    auto trace = [] { return ReadTrace("trace.txt"); };
    ASSERT_TRUE(WaitUntil([&] { return trace().size() >= 70; }, seconds(60))) << "the title shows";
    EXPECT_EQ(trace().back().nScene, 0) << "the title";
    Shoot(title, "17-title.png");
    Activate(title);
    m_X.Key("z");
    sTraceFrame play;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const sTraceFrame& f : trace())
                if (f.nScene == 4 && f.nState == 2) {
                    play = f;
                    return true;
                }
            return false;
        },
        seconds(60)))
        << "NEW GAME plays the stage: " << cTempProject::ReadText("Report_Game.txt");
    EXPECT_EQ(play.nTime, 120) << "the stage's own time limit";
    m_X.KeyDown("Right");
    EXPECT_TRUE(WaitUntil([&] { return trace().back().dX > play.dX + 64; }, seconds(30))) << "the hero walks right";
    const double ground = trace().back().dY;
    m_X.KeyDown("z");
    // The picture while the hero is in the air, half a block off the ground.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(trace().back().dY - ground) > 16; }, seconds(10)))
        << "and jumps from " << ground << " to " << trace().back().dY;
    EXPECT_TRUE(m_X.Shot(title, "18-play.png"));
    m_vShots.push_back("18-play.png");
    m_X.KeyUp("z");
    m_X.KeyUp("Right");
    m_X.Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(m_nGame, &status, WNOHANG) == m_nGame; }, seconds(60)))
        << "Escape ends the game";
    m_nGame = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cTempProject::ReadText("game-stderr.txt");

    for (const std::string& name : m_vShots)
        KeepInGuide(name, name);
}

} // namespace

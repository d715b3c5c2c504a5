// The first game of docs/GUIDE.md, made step by step in the running editor
// on a copy of the sample project and then played from the game's title:
// the editor driven by the window test harness on an X display (its clicks
// go through the widgets under the pointer), the game by its key script.
// The guide shows a picture of each of these steps, in their order (the
// pictures are taken by test_programs_guide_by_hand, through the X server).
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "platform/system/Text.h"
#include "tests/programs/editor/SampleStageTest.h"
#include "tests/programs/game/KeyScript.h"
#include "tests/programs/game/Trace.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kGuideStage = "data\\stg4\\c04-1.stg4_441";
constexpr int kZ = 90, kRight = 39;

// Mouse steps at the centre of a palette entry (eight a row) or of a view
// cell: both views start below the 27-pixel toolbar of their window.
std::string AtEntry(const char* what, int n)
{
    return std::string("mouse ") + what + " " + std::to_string((n % 8) * 32 + 16) + " " +
           std::to_string(27 + (n / 8) * 32 + 16) + "\n";
}
std::string AtCell(const char* what, int x, int y, const char* held = "")
{
    return std::string("mouse ") + what + " " + std::to_string(x * 32 + 16) + " " + std::to_string(27 + y * 32 + 16) +
           " " + held + "\n";
}
std::string Pick(const char* palette, int entry)
{
    return std::string("window ") + palette + "\n" + AtEntry("ldown", entry) + AtEntry("lup", entry);
}

// One step of the guide: what the author does, and its picture (taken by
// the step's own "shot" or, for the game, a dumped frame).
struct sGuideStep {
    std::string strPicture;
    std::string strScript;
};

// The editor's part, in the guide's order.
std::vector<sGuideStep> EditorSteps()
{
    std::vector<sGuideStep> steps;
    auto add = [&](const std::string& picture, const std::string& script) {
        steps.push_back({picture, script + (script.empty() || script.back() == '\n' ? "" : "\n")});
    };
    add("01-editor.png", "window stage\nwait 300\nshot 01-editor.png");
    // A new, empty stage: no template.
    add("02-new-stage.png", "command 40079\nwindow new-stage\nsettext 1247 \nwait 100\nshot 02-new-stage.png\n"
                            "mouse lclick @1000\nwait 500\nwindow stage");
    // The block layer's palette: dirt (土) and the rectangle pen.
    add("03-block-palette.png", "command 40054\n" + Pick("common-block-palette", 4) +
                                    "command 40046\nwait 100\nshot 03-block-palette.png");
    add("04-rectangle.png", "window stage\n" + AtCell("ldown", 0, 13) + AtCell("move", 19, 14, "l") +
                                AtCell("lup", 19, 14) + "shot 04-rectangle.png");
    // Grass (草地) with the normal pen, dragged along row 12.
    std::string drag = AtCell("ldown", 0, 12);
    for (int x = 1; x < 20; ++x)
        drag += AtCell("move", x, 12, "l");
    add("05-pen.png", Pick("common-block-palette", 1) + "command 40044\nwindow stage\n" + drag +
                          AtCell("lup", 19, 12) + "shot 05-pen.png");
    // The hero (主人公) and a slime (スライム) of the character layer.
    add("06-hero-slime.png", "command 40055\n" + Pick("common-chara-palette", 1) + "window stage\n" +
                                 AtCell("ldown", 2, 11) + AtCell("lup", 2, 11) + Pick("common-chara-palette", 2) +
                                 "window stage\n" + AtCell("ldown", 12, 11) + AtCell("lup", 12, 11) +
                                 "file data\\stg4\\c04-1.stg4_441\nkey S ctrl\nwait 300\nshot 06-hero-slime.png");
    // The slime's own flow: inheritance off, the walk taken out, then a
    // straight move, a wait and a direction change from the picker.
    add("07-command-picker.png", AtCell("rdbl", 12, 11) + AtCell("rup", 12, 11) +
                                     "window キャラデータ\ntab 3\nwait 200\nmouse lclick @1024\n"
                                     "select 1082 0\nselect 1095 0\nmouse lclick @1069\n"
                                     "select 1095 0\nmouse lclick @1068\nwindow 205\nshot 07-command-picker.png");
    add("08-straight-move.png", "mouse lclick @1268\nwindow 208\nsettext 1113 20\nwait 100\n"
                                "shot 08-straight-move.png\nmouse lclick @1000\nwindow キャラデータ");
    add("09-direction.png", "mouse lclick @1068\nwindow 205\nmouse lclick @1267\nwindow 207\nsettext 1113 5\n"
                            "mouse lclick @1000\nwindow キャラデータ\nmouse lclick @1068\nwindow 205\n"
                            "mouse lclick @1275\nwindow 263\nwait 100\nshot 09-direction.png\nmouse lclick @1000\n"
                            "window キャラデータ");
    add("10-flow.png", "state 1095\nwait 100\nshot 10-flow.png\nmouse lclick @1\nwindow stage");
    // A coin (コイン) of the item layer.
    add("11-coin.png", "command 40056\n" + Pick("common-item-palette", 1) + "window stage\n" + AtCell("ldown", 7, 9) +
                           AtCell("lup", 7, 9) + "shot 11-coin.png");
    // The stage's name and time limit in the stage settings.
    add("12-time-limit.png", "command 40013\nwindow ステージの設定\nwait 200\nsettext 1002 はじめてのステージ\n"
                             "mouse lclick @1269\nsettext 1258 120\nwait 100\nshot 12-time-limit.png\n"
                             "mouse lclick @1\nwait 200\nwindow stage\nkey S ctrl\nwait 300");
    // F5: the game plays the stage (its frame dumped) and ends; the editor
    // is ready again.
    add("13-test-play.png", "key 116\nwaitlog 1 ゲームが終了しました\nwait 200");
    // The world: a new event at map cell (6, 10) from the right-button
    // menu's 新規作成, the player's start moved onto it, the map saved.
    add("14-world-event.png", "command 40064\nwindow world-map\ncommand 40050\nwindow world-map\nwait 200\n" +
                                  AtCell("move", 6, 10) + "popup 40028\n" + AtCell("rclick", 6, 10) +
                                  "window event\nsettext 1002 ワールド4\n"
                                  "settext 1255 はじめてのワールド\nsettext 1247 data\\stg4\\c04-1.stg4_441\n"
                                  "wait 100\nshot 14-world-event.png\nmouse lclick @1000\nwindow world-map");
    add("15-world-start.png", "command 40056\nwindow world-map-settings\nsettext 1213 6\nsettext 1215 10\nwait 100\n"
                              "shot 15-world-start.png\nmouse lclick @1000\nwindow world-map");
    add("16-world-map.png", AtCell("move", 6, 10) + "key S ctrl\nwait 300\nshot 16-world-map.png\nquit");
    return steps;
}

// The frame of test play written by the game (ZMB_DUMP_FRAME), and the two
// frames of the game started from its title.
const char* const kTestPlayFrame = "13-test-play.bmp";
const char* const kGamePictures[] = {"17-title.png", "18-play.png"};

class GuideProgramTest : public SampleStageTest {
protected:
    void SetUp() override
    {
        SampleStageTest::SetUp();
        // The game beside the project, as scripts/run-editor links it.
        fs::create_symlink(ZMB_GAME_BINARY, "game");
        // The game's frame counter off: the frames shown repeat on any
        // machine.
        std::string ini = cTempProject::ReadText("System.ini");
        const size_t at = ini.find("ShowFps=1");
        ASSERT_NE(at, std::string::npos) << ini;
        ini.replace(at, 9, "ShowFps=0");
        cTempProject::WriteText("System.ini", ini);
    }
    std::vector<sTraceFrame> RunGame(int frames, const std::string& keys, const std::string& dump)
    {
        fs::remove("trace.txt");
        EXPECT_EQ(RunProgram(ZMB_GAME_BINARY, {.env = {"ZMB_TRACE=trace.txt", "ZMB_RAND_SEED=1",
                                                       "ZMB_MSGBOX_ANSWERS=ok", "ZMB_KEY_SCRIPT=" + keys,
                                                       "ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames),
                                                       "ZMB_DUMP_FRAME=" + dump},
                                               .strStderr = "game-stderr.txt"}),
                  0)
            << cTempProject::ReadText("game-stderr.txt");
        return ReadTrace("trace.txt");
    }
};

// The harness's state lines for control `id`, in order.
std::vector<std::string> States(const std::string& log, int id)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    const std::string head = "UiHarness: state " + std::to_string(id) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0)
            lines.push_back(line.substr(head.size()));
    return lines;
}

// The pictures docs/GUIDE.md shows from screenshots/guide/, in its order.
std::vector<std::string> GuidePictures()
{
    const std::string text = cTempProject::ReadText(fs::path(TestSourceDir()) / "docs" / "GUIDE.md");
    std::vector<std::string> names;
    const std::regex image(R"(!\[[^\]]*\]\(screenshots/guide/([^)]+)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

TEST_F(GuideProgramTest, TheGuidesFirstGameIsMadeTestPlayedAndPlayedFromTheTitle)
{
    // The editor: every step of the guide in one run.
    const std::vector<sGuideStep> steps = EditorSteps();
    std::string script;
    for (const sGuideStep& s : steps)
        script += s.strScript;
    cTempProject::WriteText("guide-script.txt", script);
    ASSERT_EQ(RunProgram(ZMB_EDITOR_BINARY,
                         {.env = {"ZMB_UI_SCRIPT=guide-script.txt", "ZMB_FREE_MEMORY=4294967296",
                                  "ZMB_EXIT_AFTER_FRAMES=200",
                                  "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                  std::string("ZMB_DUMP_FRAME=150:") + kTestPlayFrame},
                          .strStderr = "stderr.txt"}),
              0)
        << ProgramTails("stderr.txt");
    const std::string log = cTempProject::ReadText("Report_Editor.txt");
    ASSERT_EQ(log.find("UiHarness: failed"), std::string::npos) << log;
    EXPECT_NE(log.find("UiHarness: quit"), std::string::npos) << "every step ran: " << log;

    // What the steps made: the stage...
    cEdStage stage;
    ASSERT_TRUE(stage.LoadFile(kGuideStage)) << log;
    EXPECT_EQ(stage.m_strName, Utf8ToCp932("はじめてのステージ"));
    EXPECT_EQ(stage.m_bTimeLimit, 1);
    EXPECT_EQ(stage.m_nTimeLimit, 120);
    const std::string grass = Utf8ToCp932("草地"), dirt = Utf8ToCp932("土");
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(stage.m_Block[stage.CellIndex(x, 12)].m_strName, grass) << "pen, column " << x;
        for (int y = 13; y <= 14; ++y)
            EXPECT_EQ(stage.m_Block[stage.CellIndex(x, y)].m_strName, dirt) << "rectangle, " << x << ", " << y;
    }
    EXPECT_TRUE(stage.m_Block[stage.CellIndex(0, 11)].IsEmpty());
    EXPECT_EQ(stage.m_Chara[stage.CellIndex(2, 11)].m_strName, Utf8ToCp932("主人公"));
    const cEdChara& slime = stage.m_Chara[stage.CellIndex(12, 11)];
    EXPECT_EQ(slime.m_strName, Utf8ToCp932("スライム"));
    EXPECT_EQ(stage.m_Item[stage.CellIndex(7, 9)].m_strName, Utf8ToCp932("コイン"));
    // ... the slime's flow, its own, with the three commands ...
    ASSERT_EQ(slime.m_Flow.size(), 1u);
    EXPECT_EQ(slime.m_Flow[0].m_Command.size(), 3u);
    const std::string row(64, '-');
    EXPECT_EQ(States(log, 1095), std::vector<std::string>{"text= on sel=3 items=20 ◆ 直線移動 ◆ 前 時20 速10|5 ◆ "
                                                          "ウエイト ◆|1 ◆ 向き変更 ◆ 最後にブロックが当たった方の逆"
                                                          "を向く|" + row})
        << log;
    // ... the test play, started on the saved stage and ended ...
    EXPECT_NE(log.find("を起動しました (pid"), std::string::npos) << log;
    EXPECT_NE(log.find("引数 data\\stg4\\c04-1.stg4_441)"), std::string::npos) << log;
    EXPECT_NE(log.find("テストプレイ: 終了通知を受け取りました"), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(kTestPlayFrame)) << "the test play's frame";
    // ... and the world whose start is the new stage, where the walker starts.
    cEdWorldMap map;
    ASSERT_TRUE(map.LoadFile(ProjectPath(kPathWorldMap)));
    EXPECT_EQ(map.m_nStartX, 6);
    EXPECT_EQ(map.m_nStartY, 10);
    const cEdEvent* world = map.GetEventAt(6, 10);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->m_Page.size(), 1u);
    EXPECT_EQ(world->m_Page[0].m_nType, cEdEventPage::kWorld);
    EXPECT_EQ(world->m_Page[0].m_nWorldNo, 4) << "the first free world number";
    EXPECT_EQ(world->m_Page[0].m_strStartStage, kGuideStage);

    // The game from its title: はじめから (Z) enters the new world at once
    // (the walker stands on it, not cleared) and plays the stage under its
    // 120-second limit.
    const std::string keys = Keys({{80, kZ}});
    const std::vector<sTraceFrame> t = RunGame(300, keys, "70:17-title.bmp");
    ASSERT_EQ(t.size(), 300u) << cTempProject::ReadText("Report_Game.txt");
    EXPECT_EQ(t[69].nScene, 0) << "the title";
    auto play = std::find_if(t.begin(), t.end(), [](const sTraceFrame& f) { return f.nScene == 4 && f.nState == 2; });
    ASSERT_NE(play, t.end()) << "the stage is played";
    EXPECT_EQ(play->nTime, 120) << "the stage's own time limit";
    // The same start, then the hero walks right and jumps.
    const int from = play->nFrame;
    const std::string walk = keys + "," + std::to_string(from + 5) + ":" + std::to_string(kRight) + "+," +
                             std::to_string(from + 95) + ":" + std::to_string(kRight) + "-," +
                             Keys({{from + 80, kZ}});
    const std::vector<sTraceFrame> walked = RunGame(from + 95, walk, std::to_string(from + 90) + ":18-play.bmp");
    ASSERT_EQ(walked.size(), size_t(from + 95));
    EXPECT_GT(walked.back().dX, play->dX) << "the hero walked right";

    // The guide shows each step's picture (test_programs_guide_by_hand takes
    // them through the X server).
    std::vector<std::string> all;
    for (const sGuideStep& s : steps)
        all.push_back(s.strPicture);
    all.insert(all.end(), std::begin(kGamePictures), std::end(kGamePictures));
    EXPECT_EQ(GuidePictures(), all) << "docs/GUIDE.md shows each step's picture once, in order";
}

} // namespace

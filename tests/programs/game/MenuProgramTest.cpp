// The game player from its title, headless, on a copy of the sample
// project: a new story into the first world, a saved story continued, saved
// again from the game menu and taken up once more; the options left with a
// changed volume and a registration name. Read through the per-frame trace,
// the files written and dumped frames.
#include "common/BmpFile.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "game/scenes/Progress.h"
#include "game/scenes/SceneWorldMap.h"
#include "tests/programs/game/KeyScript.h"
#include "tests/programs/game/Trace.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kZ = 90, kX = 88, kC = 67;

// A dumped frame without its bottom line (the frame counter's box).
std::vector<uint8_t> FrameAbove460(const std::string& path)
{
    cBmpImage img;
    EXPECT_EQ(ReadBmpFile(path, img), eBmpResult::Ok);
    std::vector<uint8_t> out;
    for (int y = 0; y < 460 && y < img.m_nHeight; ++y)
        out.insert(out.end(), img.Row(y), img.Row(y) + size_t(img.m_nWidth) * 3);
    return out;
}

// Two dumped frames above the frame counter's line: how many pixels differ
// and the box around them (left 640 when none).
struct sDiff {
    int n = 0, left = 640, top = 480, right = -1, bottom = -1;
};
sDiff Compare(const std::string& a, const std::string& b)
{
    cBmpImage x, y;
    EXPECT_EQ(ReadBmpFile(a, x), eBmpResult::Ok);
    EXPECT_EQ(ReadBmpFile(b, y), eBmpResult::Ok);
    sDiff d;
    if (x.m_nWidth != 640 || y.m_nWidth != 640 || x.m_nHeight < 460 || y.m_nHeight < 460) {
        ADD_FAILURE() << "not two frames";
        return d;
    }
    for (int j = 0; j < 460; ++j)
        for (int i = 0; i < 640; ++i)
            if (!(x.Color(i, j) == y.Color(i, j))) {
                ++d.n;
                d.left = std::min(d.left, i);
                d.right = std::max(d.right, i);
                d.top = std::min(d.top, j);
                d.bottom = std::max(d.bottom, j);
            }
    return d;
}

int32_t IntAt(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

class MenuProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(TestSourceDir() + "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // extra: further key-script entries (held keys).
    std::vector<sTraceFrame> Run(int frames, const std::vector<std::pair<int, int>>& keys,
                            std::vector<std::string> env = {}, const std::string& extra = "")
    {
        std::filesystem::remove("trace.txt");
        env.push_back("ZMB_TRACE=trace.txt");
        env.push_back("ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames));
        env.push_back("ZMB_MSGBOX_ANSWERS=ok");
        std::string script = Keys(keys);
        if (!extra.empty())
            script += (script.empty() ? "" : ",") + extra;
        env.push_back("ZMB_KEY_SCRIPT=" + script);
        EXPECT_EQ(RunProgram(ZMB_GAME_BINARY, {.env = env, .strStderr = "stderr.txt"}), 0)
            << ProgramTails("stderr.txt");
        return ReadTrace("trace.txt");
    }

    // A story slot with world 1 cleared and the walker on it.
    static void WriteSlot(int n)
    {
        ASSERT_EQ(SystemData.LoadFile("data\\System.dat"), 1);
        ASSERT_EQ(WorldMap.LoadFile("data\\WorldMap.dat"), 1);
        cProgress p;
        p.Reset();
        p.m_nMapX = 4;
        p.m_nMapY = 10;
        p.m_nLife = 4;
        p.m_vWorldClear[1] = 1;
        p.m_nSaveSlot = n;
        ASSERT_EQ(p.SaveSlot(n), 1);
    }

    static int FirstFrame(const std::vector<sTraceFrame>& t, int scene, int state, int from = 0)
    {
        for (const sTraceFrame& f : t)
            if (f.nFrame >= from && f.nScene == scene && f.nState == state)
                return f.nFrame;
        return -1;
    }
    static bool Sounded(const std::vector<sTraceFrame>& t, int sound)
    {
        for (const sTraceFrame& f : t)
            for (int s : f.vSounds)
                if (s == sound)
                    return true;
        return false;
    }

    cTempProject m_Prj;
};

} // namespace

// Where the run went: the frames where its scene or state changed.
std::string Course(const std::vector<sTraceFrame>& t)
{
    std::string out;
    for (size_t i = 0; i < t.size(); ++i)
        if (i == 0 || t[i].nScene != t[i - 1].nScene || t[i].nState != t[i - 1].nState)
            out += " " + std::to_string(t[i].nFrame) + ":" + std::to_string(t[i].nScene) + "/" +
                   std::to_string(t[i].nState);
    return out;
}

// A new story fades into the map with the walker in front of world 1: it
// waits there until ← steps onto the world, whose confirmation's first line
// (↑ to it, then Z) enters it.
TEST_F(MenuProgramTest, ANewStoryFadesIntoTheMapAndEntersTheFirstWorld)
{
    const std::vector<sTraceFrame> t = Run(300, {{20, kZ}, {80, kLeft}, {95, kUp}, {110, kZ}});
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[19].nScene, 0);
    EXPECT_EQ(t[19].vSounds, std::vector<int>{1}) << "decide";
    const int map = FirstFrame(t, 1, 0);
    ASSERT_GT(map, 20) << "the world map fades in";
    for (int f = map; f < 80; ++f)
        ASSERT_EQ(t[size_t(f - 1)].nScene, 1) << "the walker waits on the map, frame " << f << Course(t);
    EXPECT_EQ(FirstFrame(t, 1, 2, 80), 80) << "the world's confirmation" << Course(t);
    const int play = FirstFrame(t, 4, 2);
    ASSERT_GT(play, 110) << "entered once confirmed" << Course(t);
    EXPECT_EQ(t[size_t(play)].nLives, 4) << "story lives 5: one is in play";
}

// After a death in world 1, "マップへ戻る" sets the walker back in front of
// the world: the map stays in its walking state (its confirmation does not
// open again) and X calls the game menu.
TEST_F(MenuProgramTest, BackOnTheMapAfterADeathTheGameMenuOpens)
{
    const std::vector<sTraceFrame> t =
        Run(900, {{20, kZ}, {80, kLeft}, {95, kUp}, {110, kZ}, {560, kDown}, {570, kZ}, {700, kX}}, {}, "200:39+,400:39-");
    ASSERT_FALSE(t.empty());
    const int cont = FirstFrame(t, 4, 5);
    ASSERT_GT(cont, 200) << "the continue menu after the death" << Course(t);
    ASSERT_LT(cont, 560) << Course(t);
    const int back = FirstFrame(t, 1, 1, 570);
    ASSERT_GT(back, 570) << "back on the map" << Course(t);
    for (int f = back; f < 700; ++f)
        ASSERT_EQ(t[size_t(f - 1)].nState, 1) << "no confirmation on the map, frame " << f << Course(t);
    EXPECT_GT(FirstFrame(t, 2, 1, 700), 700) << "the game menu" << Course(t);
}

TEST_F(MenuProgramTest, AStoryIsContinuedSavedFromTheGameMenuAndTakenUpAgain)
{
    WriteSlot(1); // Story02.dat
    // つづきから, slot 2; X: the game menu; セーブ, up to slot 1, the
    // confirmation's first line (セーブする); X back to the menu; もどる.
    const std::vector<std::pair<int, int>> keys = {
        {20, kDown}, {30, kZ},  {40, kDown}, {50, kZ},    {90, kX},    {130, kZ},   {140, kUp},
        {150, kZ},   {160, kUp}, {170, kZ},  {180, kX},   {190, kDown}, {200, kDown}, {210, kZ},
    };
    std::vector<sTraceFrame> t = Run(260, keys, {"ZMB_DUMP_FRAME=85:continued.bmp"});
    ASSERT_EQ(t.size(), 260u);
    EXPECT_EQ(t[89].nScene, 1) << "the map before X";
    EXPECT_EQ(t[89].vSounds, std::vector<int>{4}) << "the menu call";
    EXPECT_EQ(t[169].nScene, 2);
    EXPECT_EQ(t[169].vSounds, std::vector<int>{5}) << "saved";
    EXPECT_EQ(t.back().nScene, 1) << "back on the map";
    EXPECT_GT(FirstFrame(t, 1, 1, 215), 0);
    const std::vector<unsigned char> b = cTempProject::ReadBytes("user_data/story/Story01.dat");
    ASSERT_GT(b.size(), 5024u);
    EXPECT_EQ(IntAt(b, 0x68), 0) << "m_nSaveSlot";
    EXPECT_EQ(IntAt(b, b.size() - 5024), 1) << "world 1 cleared";
    cProgress stored;
    ASSERT_EQ(stored.LoadPath("user_data\\story\\Story01.dat"), 1);
    EXPECT_EQ(stored.m_nMapX, 4);
    EXPECT_EQ(stored.m_nMapY, 10);

    // Slot 1 taken up: the same map as from slot 2 (walker, cleared world,
    // lives), frame for frame.
    t = Run(90, {{20, kDown}, {30, kZ}, {50, kZ}}, {"ZMB_DUMP_FRAME=85:again.bmp"});
    EXPECT_EQ(t.back().nScene, 1);
    const std::vector<uint8_t> again = FrameAbove460("again.bmp");
    EXPECT_FALSE(again.empty());
    EXPECT_TRUE(again == FrameAbove460("continued.bmp"));
}

TEST_F(MenuProgramTest, AnUnusedSlotOnlySoundsTheError)
{
    const std::vector<sTraceFrame> t = Run(80, {{20, kDown}, {30, kZ}, {40, kZ}});
    EXPECT_EQ(t[39].vSounds, std::vector<int>{3});
    EXPECT_EQ(t.back().nScene, 0);
    EXPECT_EQ(t.back().nState, 2) << "the list stays";
}

TEST_F(MenuProgramTest, OptionsStoreTheVolumeAndTheName)
{
    // オプション is the sixth entry: up twice from the first wraps past
    // しゅうりょう onto it. The volume one down; the name entry; back.
    const std::vector<std::pair<int, int>> keys = {
        {20, kUp},   {30, kUp},   {40, kZ},  {70, kDown}, {80, kDown}, {90, kZ}, {100, kDown}, {110, kZ},
        {120, kDown}, {130, kDown}, {140, kZ}, {200, kX},
    };
    const std::vector<sTraceFrame> t = Run(240, keys, {"ZMB_NAME_ANSWERS=xyz"});
    EXPECT_EQ(t.back().nScene, 0) << "back on the title";
    EXPECT_TRUE(Sounded(t, 2));
    const std::vector<unsigned char> b = cTempProject::ReadBytes("user_data/Option.dat");
    ASSERT_EQ(b.size(), 36u);
    EXPECT_EQ(IntAt(b, 16), 6);
    const std::string text(b.begin(), b.end());
    EXPECT_NE(text.find("xyz"), std::string::npos);
}

// Pictures of the menus with the sample, each a frame dumped from a run:
// the title menu, the slot list, the world map with its confirmation, the
// game menu, the challenge list and the options; copied under
// ZMB_KEEP_SHOTS as menus-<name>.bmp.
TEST_F(MenuProgramTest, PicturesOfTheMenus)
{
    WriteSlot(1);
    // Slot 3: the walker beside world 2, which is neither cleared nor
    // passable, facing it.
    const cEdEventPage* world2 = nullptr;
    const cEdEvent* event2 = nullptr;
    for (const cEdEvent& ev : WorldMap.m_Event)
        for (const cEdEventPage& page : ev.m_Page)
            if (!world2 && page.m_nType == cEdEventPage::kWorld && page.m_nWorldNo == 2)
                world2 = &page, event2 = &ev;
    ASSERT_NE(world2, nullptr);
    ASSERT_FALSE(world2->m_bPassable);
    struct sStep {
        int dx, dy, key;
    } steps[] = {{-1, 0, kRight}, {1, 0, kLeft}, {0, 1, kUp}, {0, -1, kDown}};
    int key = 0;
    for (const sStep& s : steps) {
        const int x = event2->m_nX + s.dx, y = event2->m_nY + s.dy;
        if (key || x < 0 || y < 0 || x >= WorldMap.m_nWidth || y >= WorldMap.m_nHeight || WorldMap.IsEventAt(x, y) ||
            WorldMap.GetChip(WorldMap.GetChipType(x, y)).m_bImpassable)
            continue;
        cProgress p;
        p.Reset();
        p.m_nMapX = x;
        p.m_nMapY = y;
        p.m_nLife = 4;
        p.m_vWorldClear[1] = 1;
        p.m_nTotalScore = 12300;
        ASSERT_EQ(p.SaveSlot(2), 1);
        key = s.key;
    }
    ASSERT_NE(key, 0) << "world 2 has a free cell beside it";
    struct sShot {
        const char* name;
        std::vector<std::pair<int, int>> keys;
        int frame, scene, state;
    } shots[] = {
        {"title", {}, 40, 0, 1},
        {"slot-list", {{20, kDown}, {30, kZ}}, 40, 0, 2},
        {"world-map-confirm", {{20, kDown}, {30, kZ}, {40, kDown}, {50, kDown}, {60, kZ}, {100, key}}, 110, 1, 2},
        {"game-menu", {{20, kDown}, {30, kZ}, {40, kDown}, {50, kZ}, {90, kX}}, 130, 2, 1},
        {"challenge", {{20, kDown}, {30, kDown}, {40, kZ}}, 80, 3, 1},
        {"options", {{20, kUp}, {30, kUp}, {40, kZ}, {70, kDown}, {80, kDown}, {90, kZ}}, 100, 5, 1},
    };
    const char* keep = std::getenv("ZMB_KEEP_SHOTS");
    for (const sShot& s : shots) {
        SCOPED_TRACE(s.name);
        std::filesystem::remove("shot.bmp");
        const std::vector<sTraceFrame> t =
            Run(s.frame + 1, s.keys, {"ZMB_DUMP_FRAME=" + std::to_string(s.frame) + ":shot.bmp"});
        ASSERT_GE(t.size(), size_t(s.frame));
        EXPECT_EQ(t[size_t(s.frame - 1)].nScene, s.scene);
        EXPECT_EQ(t[size_t(s.frame - 1)].nState, s.state);
        cBmpImage img;
        ASSERT_EQ(ReadBmpFile("shot.bmp", img), eBmpResult::Ok);
        EXPECT_EQ(img.m_nWidth, 640);
        if (keep && *keep) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file("shot.bmp", std::filesystem::path(keep) / ("menus-" + std::string(s.name) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// The whole loop from the title: a new story fades into the map, the
// walker steps onto world 1 and enters it, whose first stage (the
// sample's) is played to its goal orb by the key script that plays it from
// the command line (seed 1), 120 frames later: the play scene starts on
// frame 121 here, on frame 1 there. After the clear the map shows world 1
// cleared, and the game menu saves the story to slot 1.
TEST_F(MenuProgramTest, TheStoryLoopFromTheTitleThroughAStageToTheSave)
{
    constexpr int kPlayFrom = 120, kGoalSound = 16 + 10, kLater = kPlayFrom - 50;
    const std::string stage = ReadKeyScript("Stage1Goal.keys", kPlayFrom);
    ASSERT_FALSE(stage.empty());
    // Z: はじめから; ←, ↑ and Z: into world 1; Z confirms the clear. On the
    // map again: X, セーブ, slot 1, up to セーブする, Z; X back to the menu;
    // もどる.
    const std::vector<std::pair<int, int>> keys = {
        {20, kZ},           {80, kLeft},        {95, kUp},          {110, kZ},
        {2010 + kLater, kZ}, {2080 + kLater, kX}, {2120 + kLater, kZ}, {2130 + kLater, kZ},
        {2140 + kLater, kUp}, {2150 + kLater, kZ}, {2160 + kLater, kX}, {2170 + kLater, kDown},
        {2180 + kLater, kDown}, {2190 + kLater, kZ},
    };
    const std::vector<sTraceFrame> t = Run(2250 + kLater, keys, {"ZMB_RAND_SEED=1"}, stage);
    ASSERT_EQ(t.size(), size_t(2250 + kLater));
    EXPECT_EQ(t[19].vSounds, std::vector<int>{1});
    const int map = FirstFrame(t, 1, 0);
    const int start = FirstFrame(t, 4, 0);
    const int play = FirstFrame(t, 4, 2);
    ASSERT_GT(map, 20);
    ASSERT_GT(start, map) << "world 1 entered from the map";
    EXPECT_EQ(start, kPlayFrom + 1) << "the key script's frames are shifted to this start";
    ASSERT_GT(play, start);
    EXPECT_EQ(t[size_t(play)].nLives, 4) << "story lives 5: start 5, one in play";
    const int clear = FirstFrame(t, 4, 4, play);
    ASSERT_EQ(clear, 1890 + kPlayFrom) << "the goal orb reached as from the command line";
    EXPECT_EQ(t[size_t(clear - 1)].vSounds, std::vector<int>{kGoalSound});
    const int back = FirstFrame(t, 1, 1, clear);
    ASSERT_GT(back, 2010 + kLater) << "the clear confirmed, the map again";
    ASSERT_LT(back, 2080 + kLater);
    EXPECT_EQ(t[2079 + kLater].vSounds, std::vector<int>{4}) << "X calls the game menu";
    EXPECT_EQ(t[2149 + kLater].vSounds, std::vector<int>{5}) << "セーブする";
    EXPECT_EQ(t.back().nScene, 1) << "もどる: the map";

    const std::vector<unsigned char> b = cTempProject::ReadBytes("user_data/story/Story01.dat");
    ASSERT_GT(b.size(), 5024u);
    EXPECT_EQ(IntAt(b, 0x68), 0) << "m_nSaveSlot";
    EXPECT_EQ(IntAt(b, b.size() - 5024), 1) << "element 1 of the cleared worlds";
    ASSERT_EQ(SystemData.LoadFile("data\\System.dat"), 1);
    ASSERT_EQ(WorldMap.LoadFile("data\\WorldMap.dat"), 1);
    const cProgress saved = Progress;
    ASSERT_EQ(Progress.LoadPath("user_data\\story\\Story01.dat"), 1);
    EXPECT_EQ(Progress.m_nMapX, 4);
    EXPECT_EQ(Progress.m_nMapY, 10);
    const cEdEventPage* gate = cSceneWorldMap::GetActivePage(WorldMap.GetEventAt(5, 8));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_nType, cEdEventPage::kRoad) << "the gate opened with world 1";
    Progress.Reset();
    gate = cSceneWorldMap::GetActivePage(WorldMap.GetEventAt(5, 8));
    EXPECT_TRUE(gate && gate->m_nType == cEdEventPage::kWall) << "closed before";
    Progress = saved;
}

// On a cleared world C shows the ranking panel, 272 x 352 at (367, 64): the
// map's frame changes only inside that box, from its top-left corner.
TEST_F(MenuProgramTest, TheRankingPanelShowsAtItsPlaceOnTheMap)
{
    WriteSlot(1);
    // つづきから, slot 2: the walker on world 1, cleared.
    std::vector<std::pair<int, int>> keys = {{20, kDown}, {30, kZ}, {40, kDown}, {50, kZ}};
    Run(101, keys, {"ZMB_DUMP_FRAME=100:plain.bmp"});
    keys.push_back({90, kC});
    const std::vector<sTraceFrame> t = Run(101, keys, {"ZMB_DUMP_FRAME=100:panel.bmp"});
    ASSERT_GE(t.size(), 100u);
    EXPECT_EQ(t[89].nScene, 1) << "on the map";
    const sDiff d = Compare("plain.bmp", "panel.bmp");
    EXPECT_GT(d.n, 1000) << "the panel shows";
    EXPECT_EQ(d.left, 367);
    EXPECT_EQ(d.top, 64);
    EXPECT_LE(d.right, 367 + 271);
    EXPECT_LE(d.bottom, 64 + 351);
}

// フリー with a damaged stage chosen: the box names it and the title stays
// in its menu, where the next choice (the sample's stage) starts a game.
TEST_F(MenuProgramTest, ADamagedStageChosenForFreePlayLeavesTheTitleInItsMenu)
{
    std::vector<unsigned char> bytes = cTempProject::ReadBytes("data/stg4/c01-1.stg4_441");
    ASSERT_GT(bytes.size(), 8u);
    bytes.resize(bytes.size() - 4); // the last save never finished
    cTempProject::WriteBytes("data/stg4/bad.stg4_441", bytes);
    const std::vector<sTraceFrame> t = Run(200, {{20, kDown}, {24, kDown}, {28, kDown}, {32, kZ}, {100, kZ}},
                                           {"ZMB_FILE_ANSWERS=bad.stg4_441,c01-1.stg4_441"});
    ASSERT_EQ(t.size(), 200u) << "the game goes on";
    const std::string log = cTempProject::ReadText("Report_Game.txt");
    EXPECT_NE(log.find("ステージファイル data\\stg4\\bad.stg4_441 が破損しています！"), std::string::npos) << log;
    for (int f = 33; f < 100; ++f) {
        ASSERT_EQ(t[size_t(f - 1)].nScene, 0) << "frame " << f << Course(t);
        ASSERT_EQ(t[size_t(f - 1)].nState, 1) << "the menu, frame " << f << Course(t);
    }
    EXPECT_GT(FirstFrame(t, 4, 0, 100), 100) << "the next choice starts its game" << Course(t);
}

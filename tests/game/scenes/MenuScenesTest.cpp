// The menu scenes driven frame by frame through player 1's input record:
// the title's entries and slot choice, the world map's pages and walker,
// the game menu's saving, the challenge list's worlds and the options'
// values. No display is made: what the scenes decide is read from the
// progress record, the options, the files and the sounds they ask for.
#include "ScenesFixture.h"

#include "common/BgmPlayer.h"
#include "common/CursorStack.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"
#include "game/scenes/SceneGameMenu.h"
#include "game/scenes/SceneOptions.h"
#include "game/scenes/SceneStageSelect.h"
#include "game/scenes/SceneTitle.h"
#include "game/scenes/SceneWorldMap.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The member initialisers copy the globals before the constructor body resets them, and the
// destructor writes them back. A test that changes another field of the scene manager or the
// options' globals needs the same pair here, a saved copy and a restoring line, or the value
// reaches the tests after it.
struct cMenuFixture : cScenesFixture {
    cProgress savedProgress = Progress;
    cUserOption savedOption = g_UserOption;
    int32_t savedMode = g_SceneManager.m_nPlayMode, savedKind = g_SceneManager.m_nGameKind;
    int32_t savedPrev = g_SceneManager.m_nPrevScene, savedNext = g_SceneManager.m_nNextScene;
    int32_t savedScene = g_SceneManager.m_nScene, savedStart = g_SceneManager.m_nStartValue;
    std::vector<int> sounds;
    // The request handler is a lambda without captures, passed as a plain function pointer, so it
    // cannot hold the fixture. It reaches the running test's list through this static, which is
    // null outside a fixture's life.
    static inline std::vector<int>* s_lpSounds = nullptr;

    cMenuFixture()
    {
        SysResetCloseRequests();
        // Exactly one input record exists, so index 0 is the one the helpers below write and the
        // scenes are driven by.
        g_vInput.assign(1, cInput());
        g_MenuCursor.Reset();
        Progress.Reset();
        g_SceneManager.m_nPrevScene = g_SceneManager.m_nNextScene = 0;
        // Passable ground everywhere (the default chip 0 blocks).
        for (int32_t& c : WorldMap.m_ChipData)
            c = 5;
        // Set before the handler is installed, so the first request already finds its list.
        s_lpSounds = &sounds;
        InstallGameRequests(
            [](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
                // Sound requests alone are kept, with wp as the sound's number. Every other
                // message is answered with 0 and dropped, so a test can compare the whole list,
                // order included, with the sounds it expects.
                if (msg == WM_GAME_PLAYSE && s_lpSounds)
                    s_lpSounds->push_back(static_cast<int>(wp));
                return 0;
            },
            nullptr);
    }
    ~cMenuFixture() override
    {
        // The handler goes first and the pointer second, while the list still exists: members are
        // destroyed after this body, so no request can write into a dead vector.
        InstallGameRequests(nullptr, nullptr);
        s_lpSounds = nullptr;
        Progress = savedProgress;
        g_UserOption = savedOption;
        g_SceneManager.m_nPlayMode = savedMode;
        g_SceneManager.m_nGameKind = savedKind;
        g_SceneManager.m_nPrevScene = savedPrev;
        g_SceneManager.m_nNextScene = savedNext;
        g_SceneManager.m_nScene = savedScene;
        g_SceneManager.m_nStartValue = savedStart;
        g_MenuCursor.Reset();
        SysResetCloseRequests();
    }

    // One frame with the keys held, then one with them released.
    static void Press(cScene& s, uint16_t dir, uint16_t buttons = 0)
    {
        g_vInput[0].m_wDir = dir;
        g_vInput[0].m_wButton = buttons;
        s.Run();
        // The released frame matters as much as the held one. A scene acts once on a key that
        // stays down, so without it a second Press of the same key would count as the first one
        // still held. One Press therefore advances the scene by two frames.
        g_vInput[0].m_wDir = 0;
        g_vInput[0].m_wButton = 0;
        s.Run();
    }
    // Runs until the fade-in has ended.
    static void Open(cScene& s)
    {
        // A new scene's first Run enters it and leaves state 0, and the fade-in ends in state 1.
        // The keys are cleared on each pass so that nothing left over is taken as a choice, and
        // the bound of 40 turns a stuck fade into a failure instead of a hang.
        for (int i = 0; i < 40 && s.m_nState <= 0; ++i) {
            g_vInput[0].m_wDir = g_vInput[0].m_wButton = 0;
            s.Run();
        }
        // A fatal assertion leaves this helper alone; the calling test goes on. A map whose walker
        // stands on an uncleared world passes on to state 3, so such a test runs its own loop
        // instead of calling this.
        ASSERT_EQ(s.m_nState, 1);
    }
    // Runs the fade-out to its end.
    static void Close(cScene& s)
    {
        // The end of the fade shows as m_nScene taking the value of m_nNextScene. If the two are
        // equal beforehand the loop runs no frame at all, so tests that need the fade set m_nScene
        // to the scene being left.
        for (int i = 0; i < 40 && g_SceneManager.m_nScene != g_SceneManager.m_nNextScene; ++i)
            s.Run();
    }
    std::string Log() const { return project.ReadLog(); }
    static cEdEventPage World(int no, int passable = 0)
    {
        // The page carries no condition, so it is active until a test adds one. World(4) names its
        // stage data\stg4\w4-1.stg4, and no file of that name exists unless the test writes it.
        cEdEventPage p;
        p.m_nType = cEdEventPage::kWorld;
        p.m_nWorldNo = no;
        p.m_bPassable = passable;
        p.m_strStartStage = "data\\stg4\\w" + std::to_string(no) + "-1.stg4";
        p.m_strWorldName = SJ("ワールド") + std::to_string(no);
        return p;
    }
    static void Place(int x, int y, std::vector<cEdEventPage> pages)
    {
        // The event carries its own coordinates besides the cell it is put on, and both must
        // agree. The pages keep their order, which decides the one that is active. Tests that
        // place again on the same cell in a loop count on the later event taking over.
        cEdEvent ev;
        ev.m_nX = x;
        ev.m_nY = y;
        ev.m_Page.assign(pages.begin(), pages.end());
        WorldMap.PutEvent(ev, x, y);
    }
    // A stage with a player saved under data\stg4 (the newest version is read).
    static void WriteStage(const std::string& name)
    {
        // The name given here includes the version ending, while the scenes ask without it: a file
        // written as w1-1.stg4_441 is what the world page finds as w1-1.stg4.
        fs::create_directories("data/stg4");
        cEdStage s;
        s.Init();
        ASSERT_TRUE(s.SetSize(20, 15, false, false));
        cEdChara& p = s.m_Chara[s.CellIndex(2, 12)];
        p.m_nGraphic = 1;
        p.m_nControl = 0;
        ASSERT_EQ(s.SaveFile("data\\stg4\\" + name), 1);
    }
};

} // namespace

// --- The framework ------------------------------------------------------------------

TEST(MenuFrameworkTest, MenusHoldTheEnabledIndicesOrTheFirstAlone)
{
    // A menu is a list of entry numbers by row, so hiding entries shifts rows but not numbers:
    // with {0, 1, 0, 1} row 1 is entry 3. With nothing enabled, or no entries at all, entry 0
    // still stands there, so a cursor on row 0 has something to choose.
    struct sCase {
        std::vector<int> shown;
        std::vector<int32_t> menu;
    } cases[] = {
        {{1, 1, 1, 1}, {0, 1, 2, 3}},
        {{0, 1, 0, 1}, {1, 3}},
        {{0, 0, 0, 0}, {0}},
        {{}, {0}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shown));
        cVector<cEdSysText> list;
        for (int s : c.shown)
            list.push_back(cEdSysText(s, "x"));
        EXPECT_EQ(BuildMenu(list), c.menu);
    }
}

TEST_F(cMenuFixture, HoldingDecideActsOnceAndASceneEnteredAgainStartsOver)
{
    SystemData.m_TitleMenu[0].m_bShow = 0; // the continue entry first
    {
        cSceneTitle title;
        Open(title);
        // The button stays down for five frames with no release between. If it acted twice, the
        // second decide would fall on the slot list that the first one opened and add another
        // sound.
        g_vInput[0].m_wButton = kMenuDecide;
        for (int i = 0; i < 5; ++i)
            title.Run();
        EXPECT_EQ(title.m_nState, 2);
        EXPECT_EQ(sounds, std::vector<int>{kSeDecide}) << "a held decide reports once";
        EXPECT_EQ(g_MenuCursor.Depth(), 2u);
    }
    // The first title was destroyed with the slot list still open, so its second cursor level is
    // left on the global stack. The new scene has to drop it on entering.
    cSceneTitle again;
    again.Run();
    EXPECT_EQ(again.m_nState, 0) << "Enter ran, the fade-in comes first";
    EXPECT_EQ(g_MenuCursor.Depth(), 1u) << "the cursor starts reset";
}

// --- Title ------------------------------------------------------------------------------

TEST_F(cMenuFixture, TitleEntriesSetThePlayModeKindAndRankingSwitch)
{
    // With every other ranking switch off, a 1 in m_nStartValue can come from the challenge's own
    // switch alone, which shows that the switch is looked up by the game kind.
    for (cEdSysFlags& f : SystemData.m_ModeRanking)
        f.m_bOn = 0;
    SystemData.m_ModeRanking[kGameChallenge].m_bOn = 1;
    struct sCase {
        int entry, kind, ranking, next;
    } cases[] = {{0, kGameStory, 0, kSceneWorldMap}, {2, kGameChallenge, 1, kSceneStageSelect},
                 {5, -1, -1, kSceneOptions}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.entry);
        g_SceneManager.m_nPlayMode = c.entry;
        // The -1 is a mark for "not written". The options entry must leave both fields at it,
        // while the two game entries replace it.
        g_SceneManager.m_nGameKind = g_SceneManager.m_nStartValue = -1;
        cSceneTitle title;
        Open(title);
        // The cursor holds a row and the play mode an entry number, so the row is translated
        // through the menu before the two are compared.
        ASSERT_EQ(title.Menu()[size_t(g_MenuCursor.m_lpCur->nY)], c.entry) << "the cursor starts on the last choice";
        Press(title, 0, kMenuDecide);
        EXPECT_EQ(g_SceneManager.m_nNextScene, c.next);
        EXPECT_EQ(g_SceneManager.m_nPlayMode, c.entry);
        EXPECT_EQ(g_SceneManager.m_nGameKind, c.kind);
        EXPECT_EQ(g_SceneManager.m_nStartValue, c.ranking);
        Close(title);
        EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneTitle);
    }
    EXPECT_EQ(Progress.m_vChallenge.size(), size_t(SystemData.m_nWorldNum))
        << "without Challenge.dat the challenge has one default record per world";
}

TEST_F(cMenuFixture, TitleWithEveryEntryDisabledStartsANewStory)
{
    for (cEdSysText& t : SystemData.m_TitleMenu)
        t.m_bShow = 0;
    SystemData.m_InitLives[kGameStory] = 3;
    SystemData.m_InfiniteLives[kGameStory] = 0;
    g_SceneManager.m_nPlayMode = 4; // not in the menu: the cursor takes the first entry
    cSceneTitle title;
    Open(title);
    ASSERT_EQ(title.Menu(), std::vector<int32_t>{0});
    Press(title, kDirDown); // wraps onto the one entry
    Press(title, 0, kMenuDecide);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneWorldMap);
    // The life being played is taken off the stock: 3 lives at the start leave 2 in m_nLife. This
    // needs the infinite switch at 0, as set above.
    EXPECT_EQ(Progress.m_nStartLife, 3);
    EXPECT_EQ(Progress.m_nLife, 2);
    EXPECT_EQ(Progress.m_nMapX, WorldMap.m_nStartX);
}

TEST_F(cMenuFixture, SlotChoiceRefusesUnusedAndUnreadableSlotsAndLoadsAUsedOne)
{
    Progress.m_nTotalScore = 777;
    Progress.m_nMapX = 3;
    // Slots count from 0 in code and from 1 in file names, so slot 1 is Story02.dat, the second
    // row. The Reset below empties the record in memory, so the 777 can come back only from the
    // file.
    ASSERT_EQ(Progress.SaveSlot(1), 1);
    fs::create_directories("user_data/story");
    std::ofstream("user_data/story/Story03.dat") << "damaged";
    Progress.Reset();
    g_SceneManager.m_nPlayMode = 1;
    cSceneTitle title;
    Open(title);
    Press(title, 0, kMenuDecide);
    ASSERT_EQ(title.m_nState, 2);
    // Drops the decide that opened the list, so that the sounds compared below are those of the
    // three slot choices.
    sounds.clear();
    Press(title, 0, kMenuDecide); // slot 1: unused
    Press(title, kDirDown);
    Press(title, kDirDown);
    Press(title, 0, kMenuDecide); // slot 3: damaged
    EXPECT_EQ(title.m_nState, 2) << "the list stays";
    EXPECT_EQ(Progress.m_nTotalScore, 0) << "the game in memory is kept";
    Press(title, kDirUp);
    Press(title, 0, kMenuDecide); // slot 2
    EXPECT_EQ(sounds, (std::vector<int>{kSeError, kSeError, kSeDecide}));
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneWorldMap);
    EXPECT_EQ(Progress.m_nTotalScore, 777);
    EXPECT_EQ(Progress.m_nMapX, 3);
}

TEST_F(cMenuFixture, SlotChoiceCancelReturnsToTheMenuEntry)
{
    g_SceneManager.m_nPlayMode = 1;
    cSceneTitle title;
    Open(title);
    // The row is read before the slot list pushes its own cursor level. The cancel must pop that
    // level and bring back both the row and its pixel position, 32 pixels to a row.
    const int32_t row = g_MenuCursor.m_lpCur->nY;
    Press(title, 0, kMenuDecide);
    Press(title, kDirDown);
    Press(title, 0, kMenuCancel);
    EXPECT_EQ(title.m_nState, 1);
    EXPECT_EQ(g_MenuCursor.Depth(), 1u);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, row);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, cSceneTitle::kMenuY + 32 * row);
}

// --- World map: pages and cells ----------------------------------------------------------

TEST_F(cMenuFixture, ActivePageIsTheFirstWhoseConditionsHold)
{
    // The codes 0 to 5 in compare stand for ==, !=, >=, <=, > and <. Code 6 refuses the page
    // although the variable equals the value. Variables 256 and -1 are tried with ">= 0", which a
    // zero read would satisfy, so the expected refusal shows that the index itself is rejected.
    struct sCase {
        const char* what;
        int condWorld, condVar, compare, value, minScore;
        int32_t var5, total;
        bool cleared2, active;
    } cases[] = {
        {"no conditions", 0, 0, 0, 0, 0, 0, 0, false, true},
        {"world 2 not cleared", 2, 0, 0, 0, 0, 0, 0, false, false},
        {"world 2 cleared", 2, 0, 0, 0, 0, 0, 0, true, true},
        {"world beyond the record", 1000, 0, 0, 0, 0, 0, 0, true, false},
        {"var 5 >= 3 at 2", 0, 5, 2, 3, 0, 2, 0, false, false},
        {"var 5 >= 3 at 3", 0, 5, 2, 3, 0, 3, 0, false, true},
        {"var 5 >= 3 at 4", 0, 5, 2, 3, 0, 4, 0, false, true},
        {"var 5 == 3 at 4", 0, 5, 0, 3, 0, 4, 0, false, false},
        {"var 5 != 3 at 4", 0, 5, 1, 3, 0, 4, 0, false, true},
        {"var 5 <= 3 at 4", 0, 5, 3, 3, 0, 4, 0, false, false},
        {"var 5 > 3 at 4", 0, 5, 4, 3, 0, 4, 0, false, true},
        {"var 5 < 3 at 2", 0, 5, 5, 3, 0, 2, 0, false, true},
        {"comparison 6", 0, 5, 6, 3, 0, 3, 0, false, false},
        {"variable 256", 0, 256, 2, 0, 0, 0, 0, false, false},
        {"variable -1", 0, -1, 2, 0, 0, 0, 0, false, false},
        {"total below", 0, 0, 0, 0, 100, 0, 99, false, false},
        {"total reached", 0, 0, 0, 0, 100, 0, 100, false, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Progress.Reset();
        Progress.m_vWorldClear[2] = c.cleared2;
        Progress.m_vCommonVal[5] = c.var5;
        Progress.m_nTotalScore = c.total;
        cEdEvent ev;
        cEdEventPage first = World(1);
        first.m_nCondWorld = c.condWorld;
        first.m_nCondVar = c.condVar;
        first.m_nCondCompare = c.compare;
        first.m_nCondValue = c.value;
        first.m_nCondScore = c.minScore;
        cEdEventPage second = World(9);
        second.m_nCondWorld = 3; // never cleared here: no fallback
        // The event gets copies of the pages, so the checks below compare addresses inside
        // ev.m_Page and not those of the locals. The pointer returned is good only as long as the
        // event's page list stays unchanged.
        ev.m_Page.assign({first, second});
        const cEdEventPage* page = cSceneWorldMap::GetActivePage(&ev);
        EXPECT_EQ(page == &ev.m_Page[0], c.active);
        EXPECT_EQ(page, c.active ? &ev.m_Page[0] : nullptr);
    }
    // A skipped page hands over to the next one of the event.
    cEdEvent ev;
    // World 3 is not cleared, so the first page fails and the second, without conditions, is
    // taken. Order is priority: were both open, the first would win.
    cEdEventPage locked = World(1), open = World(2);
    locked.m_nCondWorld = 3;
    ev.m_Page.assign({locked, open});
    EXPECT_EQ(cSceneWorldMap::GetActivePage(&ev), &ev.m_Page[1]);
    EXPECT_EQ(cSceneWorldMap::GetActivePage(nullptr), nullptr);
}

TEST_F(cMenuFixture, CellIndexClampsIntoTheMap)
{
    // A cell's index is x + (y << shift), so rows lie a power of two apart, which need not be the
    // map's width. Each axis is clamped by itself: on a 20 by 15 map (25, 2) becomes (19, 2), and
    // (3, 99) becomes (3, 14).
    WorldMap.SetSize(20, 15);
    const int shift = WorldMap.m_nPitchShift;
    struct sCase {
        int x, y, index;
    } cases[] = {{3, 4, 3 + (4 << shift)}, {-5, 2, 0 + (2 << shift)}, {25, 2, 19 + (2 << shift)},
                 {3, -1, 3},               {3, 99, 3 + (14 << shift)}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(cSceneWorldMap::CellIndex(c.x, c.y), c.index);
    }
}

TEST_F(cMenuFixture, WalkerStopsAtWallsAndBlockingChipsFacingThem)
{
    // The four neighbours of (9, 7) each get a different obstacle. Chip 1 blocks, against the
    // passable 5 the fixture lays everywhere.
    Progress.m_nMapX = 9;
    Progress.m_nMapY = 7;
    cEdEventPage wall;
    wall.m_nType = cEdEventPage::kWall;
    Place(10, 7, {wall});                     // right: a wall page
    WorldMap.m_ChipData[size_t(cSceneWorldMap::CellIndex(9, 6))] = 1; // up: a blocking chip
    cEdEventPage road;
    road.m_nType = cEdEventPage::kRoad;
    Place(8, 7, {road});                      // left: a road on a blocking chip passes
    WorldMap.m_ChipData[size_t(cSceneWorldMap::CellIndex(8, 7))] = 1;
    cEdEventPage locked = World(1);
    locked.m_nCondWorld = 2;                  // down: a blocking chip with no active page
    Place(9, 8, {locked});
    WorldMap.m_ChipData[size_t(cSceneWorldMap::CellIndex(9, 8))] = 1;
    // Left stands last because it is the one step that succeeds; taken earlier, it would move the
    // walker away from the neighbours prepared for the other three. The facing changes even when
    // the step is refused: 0 is down, 1 up, 2 left and 3 right.
    struct sCase {
        uint16_t dir;
        int x, y, facing;
    } cases[] = {{kDirRight, 9, 7, 3}, {kDirUp, 9, 7, 1}, {kDirDown, 9, 7, 0}, {kDirLeft, 8, 7, 2}};
    cSceneWorldMap map;
    Open(map);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.dir);
        Press(map, c.dir);
        EXPECT_EQ(map.WalkerX(), c.x);
        EXPECT_EQ(map.WalkerY(), c.y);
        EXPECT_EQ(map.m_nDir, c.facing);
        // The walker's picture stays at one place on the screen and the map scrolls beneath it, so
        // the pixel position is the same after a step as after a stop.
        EXPECT_EQ(g_MenuCursor.m_lpCur->nPX, cSceneWorldMap::kWalkerX);
        EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, cSceneWorldMap::kWalkerY);
    }
    // The origin is the walker's column less 9, here -1, so the view may begin outside the map.
    EXPECT_EQ(map.m_nOriginX, 8 - 9) << "the view follows the walker";
    EXPECT_EQ(Progress.m_nMapX, 8);
    EXPECT_EQ(Progress.m_nPrevMapX, 9);
}

TEST_F(cMenuFixture, AnUnpassableWorldAsksAndCancelPutsTheWalkerBack)
{
    WriteStage("w1-1.stg4_441");
    Progress.m_nMapX = 9;
    Progress.m_nMapY = 7;
    Progress.m_vWorldClear[1] = 0;
    Place(10, 7, {World(1)});
    cSceneWorldMap map;
    Open(map);
    sounds.clear();
    // The step onto the world cell is made first and the question asked afterwards, so the walker
    // already counts as standing on 10. Cancel therefore has to move it back to the cell it came
    // from.
    Press(map, kDirRight);
    ASSERT_EQ(map.m_nState, 2) << "the confirmation opens at once";
    EXPECT_EQ(map.WalkerX(), 10);
    Press(map, 0, kMenuCancel);
    EXPECT_EQ(map.m_nState, 1);
    EXPECT_EQ(map.WalkerX(), 9);
    EXPECT_EQ(g_MenuCursor.Depth(), 1u);
    EXPECT_EQ(sounds, (std::vector<int>{kSeDecide, kSeCancel}));
    // Again, and this time into the world: the stage is entered.
    Press(map, kDirRight);
    ASSERT_EQ(map.m_nState, 2);
    Press(map, kDirUp); // onto the first line
    Press(map, 0, kMenuDecide);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kScenePlay);
    EXPECT_EQ(Progress.m_nWorld, 1);
    EXPECT_EQ(Progress.m_nStage, 1);
    // 3 is the facing of the step to the right that led here. Together with the previous cell (9,
    // 7) it is kept in the progress record, which outlives this scene object.
    EXPECT_EQ(Progress.m_nMapDir, 3);
    EXPECT_EQ(Progress.m_nPrevMapX, 9) << "a return from death stands in front of the world";
}

TEST_F(cMenuFixture, AMissingWorldStageIsReportedAndTheConfirmationOnlyGoesBack)
{
    Progress.m_nMapX = 9;
    Progress.m_nMapY = 7;
    Place(10, 7, {World(4)});
    cSceneWorldMap map;
    Open(map);
    Press(map, kDirRight);
    ASSERT_EQ(map.m_nState, 2);
    // The missing file is logged when the confirmation opens, before anything is chosen. The
    // decide after it returns to the map instead of starting play.
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\w4-1.stg4 が読み込めません！"), std::string::npos) << Log();
    Press(map, kDirUp);
    Press(map, 0, kMenuDecide);
    EXPECT_EQ(map.m_nState, 1);
    EXPECT_EQ(map.WalkerX(), 9);
}

// A world's start stage is named by the world map: one outside the project,
// absolutely or through a link, is reported as a missing one is and never read.
TEST_F(cMenuFixture, AWorldStageOutsideTheProjectIsReportedAsMissing)
{
    cOutsideFolder outside;
    WriteStage("w5-1.stg4_441");
    // The files outside are copies of a stage that does load from inside, so a refusal can come
    // only from where they lie, not from damaged contents. The first case is the control that
    // reads the original.
    fs::copy_file("data/stg4/w5-1.stg4_441", outside.Root() / "w7-1.stg4_441");
    fs::create_symlink(outside.Root() / "w7-1.stg4_441", "data/stg4/w8-1.stg4_441");
    fs::create_directory_symlink(outside.Root(), "data/stg4/away");
    struct sCase {
        const char* szName;
        std::string strStage;
        bool bRead;
    } cases[] = {
        {"a stage inside", "data\\stg4\\w5-1.stg4", true},
        {"an absolute path", (outside.Root() / "w7-1.stg4").string(), false},
        {"a link to a stage outside", "data\\stg4\\w8-1.stg4", false},
        {"through a link to a folder outside", "data\\stg4\\away\\w7-1.stg4", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // The report is emptied and the load path cleared for each case; otherwise a message or a
        // loaded stage from the case before would answer for this one.
        cTempProject::WriteText(project.Root() / "Report_Test.txt", "");
        g_PlayStage.m_strLoadPath.clear();
        Progress.m_nMapX = 9;
        Progress.m_nMapY = 7;
        cEdEventPage page = World(4);
        page.m_strStartStage = c.strStage;
        Place(10, 7, {page});
        cSceneWorldMap map;
        Open(map);
        Press(map, kDirRight);
        ASSERT_EQ(map.m_nState, 2);
        // The message must name the path just as the event page gives it, not the place a link
        // leads to.
        const bool reported =
            Log().find("ステージファイル " + c.strStage + " が読み込めません！") != std::string::npos;
        EXPECT_EQ(reported, !c.bRead) << Log();
        EXPECT_EQ(!g_PlayStage.m_strLoadPath.empty(), c.bRead);
        Press(map, 0, kMenuCancel);
        EXPECT_EQ(map.m_nState, 1);
    }
}

TEST_F(cMenuFixture, EnteringAWorldSetsTheLivesByTheStoryRules)
{
    WriteStage("w1-1.stg4_441");
    // Shared lives start from the stock plus the one about to be played, so 3 gives 4. Unshared
    // lives take the initial 5 and ignore the stock of 1. The unlimited value is passed on as it
    // is: in the shared case the stock already holds it, and adding one would turn it into an
    // ordinary number.
    struct sCase {
        const char* what;
        int share, unlimited, initial;
        int32_t life, startLife;
    } cases[] = {
        {"shared", 1, 0, 5, 3, 4},
        {"shared unlimited", 1, 1, 5, kUnlimitedLives, kUnlimitedLives},
        {"not shared", 0, 0, 5, 1, 5},
        {"not shared unlimited", 0, 1, 5, kUnlimitedLives, kUnlimitedLives},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        SystemData.m_bShareLives = c.share;
        SystemData.m_InfiniteLives[kGameStory] = c.unlimited;
        SystemData.m_InitLives[kGameStory] = c.initial;
        Progress.Reset();
        Progress.m_nLife = c.life;
        Progress.m_nMapX = 9;
        Progress.m_nMapY = 7;
        Place(9, 7, {World(1)});
        g_SceneManager.m_nNextScene = g_SceneManager.m_nScene = 1;
        cSceneWorldMap map;
        // The uncleared world lies under the walker, so the scene goes on to state 3 by itself,
        // without a key.
        for (int i = 0; i < 40 && map.m_nState != 3; ++i)
            map.Run();
        ASSERT_EQ(map.m_nState, 3) << "an uncleared world under the walker is entered after the fade";
        EXPECT_EQ(g_SceneManager.m_nNextScene, kScenePlay);
        EXPECT_EQ(Progress.m_nStartLife, c.startLife);
        EXPECT_NE(Progress.m_pWorldPage, nullptr);
    }
}

TEST_F(cMenuFixture, BackFromDeathStandsInFrontOfTheUnclearedWorld)
{
    Progress.m_nMapX = 10;
    Progress.m_nMapY = 7;
    // The record still points at the world where play ended, and the previous cell is the one in
    // front of it. Without the flag the map would enter the uncleared world under the walker again
    // at once.
    Progress.m_nPrevMapX = 9;
    Progress.m_nPrevMapY = 7;
    Progress.m_bBackFromDeath = 1;
    Place(10, 7, {World(1)});
    cSceneWorldMap map;
    Open(map);
    EXPECT_EQ(map.WalkerX(), 9);
    // The flag serves one return and is cleared when used, so a later visit to the map starts from
    // the stored position.
    EXPECT_EQ(Progress.m_bBackFromDeath, 0);
    EXPECT_EQ(g_SceneManager.m_nNextScene, 0) << "nothing is entered";
}

// A file's world map may hold any value in its event pages: graphics off
// the sheet draw nothing and overflow nothing (the sanitized runs report an
// overflow), and the map goes on.
TEST_F(cMenuFixture, EventGraphicsOffTheSheetDrawNothing)
{
    for (int32_t g : {INT32_MAX, INT32_MIN, -1, 1 << 26}) {
        SCOPED_TRACE(g);
        // The event list is emptied on each pass, so the map holds just the two events with the
        // value under test.
        WorldMap.m_Event.clear();
        cEdEventPage page = World(1);
        page.m_nGraphic = g;
        Place(10, 7, {page});
        Place(12, 7, {page});
        cSceneWorldMap map;
        Open(map);
        map.Run();
        EXPECT_EQ(map.m_nState, 1) << "the map goes on";
        SysResetCloseRequests();
    }
    WorldMap.m_Event.clear();
}

TEST_F(cMenuFixture, RankingButtonsToggleThePanelAndSwitchItsKind)
{
    Progress.m_nMapX = 9;
    Progress.m_nMapY = 7;
    // With the world cleared, the map stays in state 1 although the walker stands on it, and the
    // ranking buttons can be tried.
    Progress.m_vWorldClear[1] = 1;
    Place(9, 7, {World(1)});
    g_SceneManager.m_nGameKind = kGameStory;
    // The third button shows the panel and the fourth moves to the next enabled kind. With the
    // ranking off both do nothing and make no sound. With kind 0 alone enabled the fourth has
    // nowhere to go, leaving one page sound. With kinds 0 and 2 it skips 1 and lands on 2, which
    // gives two.
    struct sCase {
        int ranking;
        std::vector<char> kinds;
        int32_t shown, genre;
        std::vector<int> sounds;
    } cases[] = {
        {0, {1, 1, 0, 0, 0}, 0, 0, {}},
        {1, {1, 0, 0, 0, 0}, 1, 0, {kSePage}},
        {1, {1, 0, 1, 0, 0}, 1, 2, {kSePage, kSePage}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.genre);
        g_SceneManager.m_nStartValue = c.ranking;
        SystemData.m_ModeRanking[kGameStory].m_bOn = c.ranking;
        SystemData.m_ModeRanking[kGameStory].m_bbItems.assign(c.kinds.begin(), c.kinds.end());
        Progress.m_bShowRanking = 0;
        Progress.m_nRankGenre = 0;
        cSceneWorldMap map;
        Open(map);
        sounds.clear();
        Press(map, 0, kMenuThird);
        Press(map, 0, kMenuFourth);
        EXPECT_EQ(Progress.m_bShowRanking, c.shown);
        EXPECT_EQ(Progress.m_nRankGenre, c.genre);
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(cMenuFixture, CancelOnTheMapCallsTheGameMenuAndAutoSaveFollowsAPlay)
{
    Progress.m_nSaveSlot = 2;
    Progress.m_bAutoSave = 1;
    g_SceneManager.m_nPrevScene = kScenePlay;
    {
        cSceneWorldMap map;
        Open(map);
        EXPECT_TRUE(fs::exists("user_data/story/Story03.dat")) << "saved on coming back from play";
        sounds.clear();
        Press(map, 0, kMenuCancel);
        EXPECT_EQ(sounds, std::vector<int>{kSeMenuCall});
        EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneGameMenu);
    }
    // The file of the first visit is removed, so finding it again would mean a new save. Slot and
    // switch are unchanged; the scene come from is the one difference.
    fs::remove("user_data/story/Story03.dat");
    g_SceneManager.m_nPrevScene = kSceneGameMenu;
    cSceneWorldMap map;
    Open(map);
    EXPECT_FALSE(fs::exists("user_data/story/Story03.dat")) << "from the game menu nothing is saved";
}

// --- Game menu ----------------------------------------------------------------------------

TEST_F(cMenuFixture, SavingToASlotMakesItTheTargetAndTheListStart)
{
    cSceneGameMenu menu;
    Open(menu);
    Press(menu, 0, kMenuDecide); // save
    ASSERT_EQ(menu.m_nState, 2);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 0) << "slot -1 starts on the first slot";
    // Four steps down from row 0 reach slot 4, which is stored as Story05.dat.
    for (int i = 0; i < 4; ++i)
        Press(menu, kDirDown);
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 1) << "the confirmation opens on its second line";
    Press(menu, kDirUp);
    sounds.clear();
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(sounds, std::vector<int>{kSeSave});
    EXPECT_EQ(Progress.m_nSaveSlot, 4);
    ASSERT_TRUE(fs::exists("user_data/story/Story05.dat"));
    EXPECT_TRUE(g_SlotList[4].m_bUsed);
    cProgress stored;
    // The file is read into a separate record, so the check does not see the value in memory. It
    // must hold its own slot number, which means that the target is set before the record is
    // written.
    ASSERT_EQ(stored.LoadPath("user_data\\story\\Story05.dat"), 1);
    EXPECT_EQ(stored.m_nSaveSlot, 4);
    Press(menu, 0, kMenuCancel); // the list back to the menu
    EXPECT_EQ(menu.m_nState, 1);
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 4) << "the list starts on the slot saved to";
    // The list opens with the target slot as its top row, not scrolled just far enough to show it.
    EXPECT_EQ(menu.m_nSlotTop, 4);
}

TEST_F(cMenuFixture, AFailedSaveSoundsTheErrorAndKeepsTheSlot)
{
    fs::create_directories("user_data");
    // A plain file takes the folder's name, so the folder cannot be made and the save must fail.
    // The stream is a temporary and closes at the end of the statement, before the menu looks at
    // the slots.
    std::ofstream("user_data/story") << "a file where the folder goes: nothing can be written";
    Progress.m_nSaveSlot = 7;
    cSceneGameMenu menu;
    Open(menu);
    Press(menu, 0, kMenuDecide);
    g_MenuCursor.m_lpCur->nY = 0;
    Press(menu, kDirUp);
    Press(menu, kDirDown); // back on slot 1 after a stop at the top
    Press(menu, 0, kMenuDecide);
    Press(menu, kDirUp);
    sounds.clear();
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(sounds, std::vector<int>{kSeError});
    // The slot chosen was not 7, so the new target must be dropped again when writing fails;
    // otherwise later saves would go to a slot the player never managed to fill.
    EXPECT_EQ(Progress.m_nSaveSlot, 7);
    EXPECT_FALSE(g_SlotList[0].m_bUsed);
}

TEST_F(cMenuFixture, AutoSaveOnWritesTheSwitchIntoTheSlotAndNeedsASlot)
{
    SystemData.m_MapMenu[0].m_bShow = 0; // auto-save first
    {
        cSceneGameMenu menu;
        Open(menu);
        Press(menu, 0, kMenuDecide);
        // After the Reset there is no target slot, so this state shows a message instead of the on
        // and off lines. The decide that closes it must leave the switch at 0.
        ASSERT_EQ(menu.m_nState, 3);
        sounds.clear();
        Press(menu, 0, kMenuDecide); // the no-slot message closes
        EXPECT_EQ(menu.m_nState, 1);
        EXPECT_EQ(sounds, std::vector<int>{kSeDecide});
        EXPECT_EQ(Progress.m_bAutoSave, 0);
    }
    Progress.m_nSaveSlot = 0;
    cSceneGameMenu menu;
    Open(menu);
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 1) << "off: the cursor on the second line";
    Press(menu, kDirUp);
    Press(menu, 0, kMenuDecide);
    EXPECT_EQ(Progress.m_bAutoSave, 1);
    cProgress stored;
    // Reading the file back proves the order: the switch is turned on first and the record saved
    // after. The other way round, the file would still say off while the record in memory says on.
    ASSERT_EQ(stored.LoadPath("user_data\\story\\Story01.dat"), 1);
    EXPECT_EQ(stored.m_bAutoSave, 1) << "the file holds the switch it was saved for";
}

TEST_F(cMenuFixture, GameMenuLeavesForTheMapOrTheTitle)
{
    // Each pair is one Press, a direction or a button. Up from the first row wraps to the last
    // entry, which leads to the title. Its question needs another up to reach the line that
    // agrees, so this way out takes four presses and makes two decide sounds.
    struct sCase {
        const char* what;
        std::vector<std::pair<uint16_t, uint16_t>> keys;
        int next;
        std::vector<int> sounds;
    } cases[] = {
        {"cancel", {{0, kMenuCancel}}, kSceneWorldMap, {kSeCancel}},
        {"back", {{kDirDown, 0}, {kDirDown, 0}, {0, kMenuDecide}}, kSceneWorldMap, {kSeDecide}},
        {"to the title",
         {{kDirUp, 0}, {0, kMenuDecide}, {kDirUp, 0}, {0, kMenuDecide}},
         kSceneTitle,
         {kSeDecide, kSeDecide}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The next scene starts at a value no scene shown here uses, and the current one at the
        // game menu, so Close waits for a real change of scene.
        g_SceneManager.m_nNextScene = -1;
        g_SceneManager.m_nScene = kSceneGameMenu;
        cSceneGameMenu menu;
        Open(menu);
        sounds.clear();
        for (auto [dir, button] : c.keys)
            Press(menu, dir, button);
        Close(menu);
        EXPECT_EQ(g_SceneManager.m_nScene, c.next);
        EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneGameMenu);
        EXPECT_EQ(menu.m_nState, -1) << "Enter runs again next time";
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(cMenuFixture, NinetyNineSlotsScrollTenRowsAndJumpByPages)
{
    cSceneGameMenu menu;
    Open(menu);
    Press(menu, 0, kMenuDecide);
    ASSERT_EQ(menu.m_nSlotRows, 10);
    // The window scrolls just far enough to keep the cursor in it: with ten rows and the cursor on
    // 12, the top is 12 - 9 = 3.
    for (int i = 0; i < 12; ++i)
        Press(menu, kDirDown);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 12);
    EXPECT_EQ(menu.m_nSlotTop, 3);
    // A page is nine slots, one less than the rows shown, so the cursor goes from 12 to 21 and the
    // top from 3 to 12. At the end the cursor stops on 98 instead of wrapping, the top rests at
    // 89, and the cursor sits on the tenth row.
    Press(menu, kDirRight);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 21);
    EXPECT_EQ(menu.m_nSlotTop, 12);
    for (int i = 0; i < 12; ++i)
        Press(menu, kDirRight);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 98);
    EXPECT_EQ(menu.m_nSlotTop, 89);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, cSceneGameMenu::kSlotY + 16 * 9);
}

// --- Challenge list -------------------------------------------------------------------------

TEST_F(cMenuFixture, ChallengeListShowsTheOpenWorldsOrAll)
{
    SystemData.m_nWorldNum = 25;
    // The worlds listed are the opened ones, or all 25 when the switch is on, whatever the record
    // says. The rows shown are that number up to ten.
    struct sCase {
        int allOpen;
        int32_t open, worlds, rows;
    } cases[] = {{0, 1, 1, 1}, {0, 2, 2, 2}, {1, 1, 25, 10}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.open);
        SystemData.m_bAllWorldsOpen = c.allOpen;
        Progress.m_nOpenWorld = c.open;
        cSceneStageSelect list;
        Open(list);
        EXPECT_EQ(list.m_nWorlds, c.worlds);
        EXPECT_EQ(list.m_nRows, c.rows);
        EXPECT_EQ(Progress.m_strStageName, "data\\stg4\\c01.");
    }
    EXPECT_EQ(cSceneStageSelect::WorldStageFile(7), "data\\stg4\\c07-1.stg4");
}

TEST_F(cMenuFixture, ChallengeWorldStartsItsSeriesAndKeepsTheCursor)
{
    SystemData.m_nWorldNum = 25;
    SystemData.m_bAllWorldsOpen = 1;
    SystemData.m_InitLives[kGameChallenge] = 4;
    SystemData.m_InfiniteLives[kGameChallenge] = 0;
    WriteStage("c12-1.stg4_441");
    // Both values count from 0: row 10 is world 11, and m_nSelStage holds the top row of the list,
    // not a stage. With ten rows from 5 on, rows 5 to 14 are visible, so the step down to row 11
    // below does not scroll and the top stays 5.
    g_SceneManager.m_nSelWorld = 10;
    g_SceneManager.m_nSelStage = 5;
    cSceneStageSelect list;
    Open(list);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 10);
    EXPECT_EQ(list.m_nTop, 5);
    sounds.clear();
    Press(list, 0, kMenuDecide); // world 11 has no stage
    EXPECT_EQ(sounds, std::vector<int>{kSeError});
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\c11-1.stg4 が読み込めません！"), std::string::npos);
    EXPECT_EQ(list.m_nState, 1);
    Press(list, kDirDown);
    Press(list, 0, kMenuDecide);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kScenePlay);
    EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneStageSelect);
    EXPECT_EQ(Progress.m_nWorld, 12);
    EXPECT_EQ(Progress.m_bSeries, 1);
    EXPECT_EQ(Progress.m_nStartLife, 4);
    EXPECT_EQ(Progress.m_nLife, 3);
    EXPECT_EQ(g_SceneManager.m_nSelWorld, 11);
    EXPECT_EQ(g_SceneManager.m_nSelStage, 5);
}

TEST_F(cMenuFixture, AChallengeListWithoutWorldsLoadsNothing)
{
    SystemData.m_nWorldNum = 0;
    SystemData.m_bAllWorldsOpen = 1;
    // The first world's stage exists, so the error sound must come from the empty list and not
    // from a file that could not be found.
    WriteStage("c01-1.stg4_441");
    cSceneStageSelect list;
    Open(list);
    sounds.clear();
    Press(list, 0, kMenuDecide);
    EXPECT_EQ(sounds, std::vector<int>{kSeError});
    EXPECT_EQ(list.m_nState, 1);
}

// --- Options --------------------------------------------------------------------------------

TEST_F(cMenuFixture, OptionValuesWrapAndCancelRestores)
{
    // Up adds one and down takes one away, and each value wraps at its own ends: the theme runs
    // from 0 to 23, the music switch from 0 to 1, the volume from 0 to 10 and the ranking mode
    // from 0 to 3. The member pointer lets one loop test them all.
    struct sCase {
        int row;
        int32_t cUserOption::*member;
        int32_t start;
        uint16_t dir;
        int32_t edited;
    } cases[] = {
        {0, &cUserOption::m_nPaletteTheme, 23, kDirUp, 0},
        {0, &cUserOption::m_nPaletteTheme, 0, kDirDown, 23},
        {1, &cUserOption::m_bBgm, 1, kDirUp, 0},
        {2, &cUserOption::m_nSeVolume, 0, kDirDown, 10},
        {2, &cUserOption::m_nSeVolume, 10, kDirUp, 0},
        {3, &cUserOption::m_nRankingMode, 3, kDirUp, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " from " << c.start);
        for (bool cancel : {false, true}) {
            // Set again for each of the two runs, because the confirmed one leaves the edited
            // value behind. The edit shows in the global option at once, so a cancel has to put
            // the old value back.
            g_UserOption.*c.member = c.start;
            cSceneOptions options;
            Open(options);
            for (int i = 0; i < c.row; ++i)
                Press(options, kDirDown);
            Press(options, 0, kMenuDecide);
            Press(options, c.dir);
            EXPECT_EQ(g_UserOption.*c.member, c.edited);
            Press(options, 0, cancel ? kMenuCancel : kMenuDecide);
            EXPECT_EQ(g_UserOption.*c.member, cancel ? c.start : c.edited);
            EXPECT_EQ(options.m_nState, 1) << "back on the menu level";
        }
    }
}

TEST_F(cMenuFixture, LeavingTheOptionsSavesTheRecord)
{
    fs::create_directories("user_data");
    g_UserOption = cUserOption();
    g_UserOption.m_bBgm = 0;
    // The value expected in the file rests on this default: one step down from 7 gives the 6 that
    // is looked for at byte 16 of the 36.
    ASSERT_EQ(g_UserOption.m_nSeVolume, 7);
    g_SceneManager.m_nScene = kSceneOptions;
    cSceneOptions options;
    Open(options);
    Press(options, kDirDown);
    Press(options, kDirDown);
    Press(options, 0, kMenuDecide);
    Press(options, kDirDown);
    Press(options, 0, kMenuDecide);
    Press(options, 0, kMenuCancel);
    Close(options);
    EXPECT_EQ(g_SceneManager.m_nScene, kSceneTitle);
    const std::vector<unsigned char> b = Bytes("user_data/Option.dat");
    ASSERT_EQ(b.size(), 36u);
    EXPECT_EQ(Int(b, 16), 6);
}

TEST_F(cMenuFixture, AnOptionsFileThatCannotBeWrittenIsLogged)
{
    // A folder with the file's own name keeps it from being opened for writing. The scene must
    // still finish its fade and leave only a log line.
    fs::create_directories("user_data/Option.dat");
    g_UserOption.m_bBgm = 0;
    g_SceneManager.m_nScene = kSceneOptions;
    cSceneOptions options;
    Open(options);
    Press(options, 0, kMenuCancel);
    Close(options);
    EXPECT_NE(Log().find("Option.dat の保存に失敗！"), std::string::npos) << Log();
}

TEST_F(cMenuFixture, OptionValuesAreShownAsTheirNames)
{
    // Entry 5 has no value and gives an empty text. The expected names are converted to the game's
    // code page before comparing, since the scene returns them in that form.
    struct sCase {
        int index;
        void (*set)();
        const char* text;
    } cases[] = {
        {0, [] { g_UserOption.m_nPaletteTheme = 12; }, "12"},
        {1, [] { g_UserOption.m_bBgm = 0; }, "OFF"},
        {1, [] { g_UserOption.m_bBgm = 1; }, "ON"},
        {2, [] { g_UserOption.m_nSeVolume = 10; }, "10"},
        {3, [] { g_UserOption.m_nRankingMode = 2; }, "自動登録（登録名入力）"},
        {4, [] { g_UserOption.m_strName = "xyz"; }, "xyz"},
        {5, [] {}, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        c.set();
        EXPECT_EQ(cSceneOptions::ValueText(c.index), SJ(c.text));
    }
}

TEST_F(cMenuFixture, LeavingTheOptionsSetsTheMusicPlayerUpOnlyWithMusicOn)
{
    fs::create_directories("user_data");
    for (int32_t music : {0, 1}) {
        SCOPED_TRACE(music);
        BGMINITDATA init;
        // Both passes begin with the same default setup, so the music option alone makes the
        // difference in the result.
        BgmPlayer.Init(init);
        g_UserOption.m_bBgm = music;
        g_SceneManager.m_nScene = kSceneOptions;
        cSceneOptions options;
        Open(options);
        Press(options, 0, kMenuCancel);
        Close(options);
        EXPECT_EQ(BgmPlayer.IsInitialised(), music != 0);
        if (music) {
            EXPECT_EQ(BgmPlayer.OggPath(0), "bgm\\Title.ogg");
        }
        // The player is a global, so it is released here for the next pass and for the tests that
        // follow.
        BgmPlayer.Release();
    }
}

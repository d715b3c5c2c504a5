/*
 * Runs the global scene manager with scenes that record their calls, then checks the pulsing
 * colours, the palette themes and the frame-time average. TraceFactory hands the manager
 * cTraceScene objects, which append to g_Trace and count themselves in g_nLive; RunScene plays the
 * frame loop by changing to the wanted scene and running it. Since the manager, the trace and the
 * factory are global, SetUp and TearDown put them back around each scene test. The pulse and theme
 * tests start graphics through a fixture first and then read global colour tables.
 */
#include "game/core/PaletteTheme.h"
#include "game/core/Scene.h"

#include "common/MessageBox.h"
#include "data/EdSystem.h"
#include "game/core/Effects.h"
#include "game/core/SystemIni.h"
#include "platform/system/ThreadQueue.h"
#include "tests/game/core/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A scene that records what ran: Enter, then its three states.
std::vector<std::string> g_Trace;
// Constructions minus destructions. SetUp does not clear it, so the counts hold only because
// TearDown deletes the scenes a test leaves.
int g_nLive = 0;

class cTraceScene : public cScene {
public:
    explicit cTraceScene(int32_t type, bool bThrow = false) : m_nType(type), m_bThrow(bThrow)
    {
        ++g_nLive;
        // The casts turn members of this class into State pointers of the base class, and m_nState
        // selects the entry to run.
        m_States = {static_cast<State>(&cTraceScene::FadeIn), static_cast<State>(&cTraceScene::Middle),
                    static_cast<State>(&cTraceScene::FadeOut)};
    }
    ~cTraceScene() override { --g_nLive; }
    void Enter() override
    {
        g_Trace.push_back("enter" + std::to_string(m_nType));
        if (m_bThrow)
            throw "scene failed";
    }
    void FadeIn() override { g_Trace.push_back("in"), m_nState = 1; }
    void Middle() { g_Trace.push_back("mid"), m_nState = 2; }
    void FadeOut() override { g_Trace.push_back("out"), FinishFadeOut(m_nType); }

    int32_t m_nType;
    bool m_bThrow;
};

bool g_bThrowOnEnter = false;
cScene* TraceFactory(int32_t type)
{
    // Type 3 gets no scene, which lets a test ask for a valid type that the factory declines to
    // make.
    return type == 3 ? nullptr : new cTraceScene(type, g_bThrowOnEnter);
}

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Trace.clear();
        g_bThrowOnEnter = false;
        SysResetCloseRequests();
        cSceneManager::SetSceneFactory(TraceFactory);
        m.m_nScene = m.m_nNextScene = m.m_nPrevScene = 0;
    }
    void TearDown() override
    {
        m.DeleteScenes();
        cSceneManager::SetSceneFactory(nullptr);
    }
    // m_nScene is read afresh each pass, so a scene requested by a fade-out is made, and the old
    // one deleted, on the next pass.
    void RunScene(int n)
    {
        for (int i = 0; i < n; ++i) {
            m.ChangeScene(m.m_nScene);
            if (cScene* s = m.SceneOf(m.m_nScene))
                s->Run();
        }
    }
    cSceneManager& m = g_SceneManager;
};

TEST_F(SceneManagerTest, TheRequestedSceneIsMadeAndEveryOtherDeleted)
{
    m.ChangeScene(kSceneWorldMap);
    ASSERT_NE(m.m_lpWorldMap, nullptr);
    m.ChangeScene(kSceneGameMenu);
    EXPECT_EQ(m.m_lpWorldMap, nullptr);
    ASSERT_NE(m.m_lpGameMenu, nullptr);
    EXPECT_EQ(g_nLive, 1);
    cScene* menu = m.m_lpGameMenu;
    m.ChangeScene(kSceneGameMenu);
    EXPECT_EQ(m.m_lpGameMenu, menu) << "an existing scene is kept";
    m.ChangeScene(kScenePlay);
    EXPECT_EQ(g_lpScenePlay, m.m_lpPlay);
    m.ChangeScene(9);
    EXPECT_EQ(g_nLive, 0) << "a type outside 0..5 deletes every scene and makes none";
    EXPECT_EQ(g_lpScenePlay, nullptr);
    m.ChangeScene(kSceneStageSelect);
    EXPECT_EQ(m.m_lpStageSelect, nullptr) << "a type without a scene runs nothing";
}

TEST_F(SceneManagerTest, EnterRunsOnceThenTheStatesAndTheFadeOutRequestsTheNextScene)
{
    m.m_nScene = kSceneTitle;
    m.m_nNextScene = kSceneOptions;
    // Enter and the first state share a frame, so three frames give four trace entries.
    RunScene(3);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"enter0", "in", "mid", "out"}));
    EXPECT_EQ(m.m_nScene, kSceneOptions);
    EXPECT_EQ(m.m_nPrevScene, kSceneTitle);
    RunScene(1);
    EXPECT_EQ(m.m_lpTitle, nullptr);
    EXPECT_EQ(g_Trace.back(), "in");
    EXPECT_EQ(g_Trace[g_Trace.size() - 2], "enter5");
}

TEST_F(SceneManagerTest, AThrownTextIsLoggedAndClosesTheGame)
{
    g_bThrowOnEnter = true;
    m.m_nScene = kSceneTitle;
    // The first frame throws in Enter yet still runs FadeIn; the second runs Middle without
    // entering again, hence a single close request.
    RunScene(2);
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"enter0", "in", "mid"})) << "the frame goes on";
}

TEST(PingPongTest, BouncesBetween16And240WithoutReachingTheEnds)
{
    int v = 0, dir = 0;
    std::vector<int> values;
    std::vector<int> turns;
    for (int i = 0; i < 34; ++i) {
        // Steps of 16 climb from 16 to 240 at index 14. Index 15 would give 256, so it keeps 240
        // and turns; index 30 would give 0, so it keeps 16, turns, and is the one call here that
        // returns 1.
        turns.push_back(PingPong(v, dir, 16, 0, 255));
        values.push_back(v);
    }
    EXPECT_EQ(values[0], 16);
    EXPECT_EQ(values[14], 240);
    EXPECT_EQ(values[15], 240) << "the turning call";
    EXPECT_EQ(values[16], 224);
    EXPECT_EQ(values[29], 16);
    EXPECT_EQ(values[30], 16) << "the bottom turn";
    EXPECT_EQ(turns[30], 1);
    EXPECT_EQ(std::count(turns.begin(), turns.end(), 1), 1);
    EXPECT_EQ(values[31], 32);
}

TEST(PulsePaletteTest, Direct3DEntriesTakeTheLevelFromBeforeTheStep)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[0]));
    ResetPulsePalette();
    PulsePalette();
    EXPECT_EQ(g_PulseColor[1].dwColor, 0xFF000000u) << "the first call shows the levels before stepping";
    PulsePalette();
    EXPECT_EQ(g_PulseColor[1].dwColor, 0xFF101010u);
    EXPECT_EQ(g_PulseColor[2].nColorOp, 10) << "entry 2 subtracts";
    EXPECT_EQ(g_PulseColor[3].dwColor, 0xFF100000u);
    EXPECT_EQ(g_PulseColor[7].dwColor, 0xFF100004u);
    EXPECT_EQ(g_PulseColor[8].dwColor, 0xFF040010u);
    for (int i = 0; i < 200; ++i) {
        PulsePalette();
        for (int e = 1; e <= 8; ++e) {
            uint32_t c = g_PulseColor[e].dwColor;
            // The strongest channel is taken as the level, because entries such as 7 (red 0x10,
            // blue 4) carry a weaker second one.
            int level = int(std::max({(c >> 16) & 255, (c >> 8) & 255, c & 255}));
            ASSERT_GE(level, 16);
            ASSERT_LE(level, 240);
        }
    }
}

class PaletteThemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.Init(kGfxModes[2])); // DirectDraw, 8 bits
        fx.LoadPalette();
        std::filesystem::create_directories("bmp/hbt");
        for (int t : {0, 3, 12, 23}) {
            char name[32];
            std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", t);
            // Filling each table with t + 1 lets one byte tell which file was read. Theme 5 gets
            // no file, which the missing-table test needs.
            std::ofstream(name, std::ios::binary) << std::string(65536, char(t + 1));
        }
    }
    cGfxFixture fx{false};
};

TEST_F(PaletteThemeTest, ThemesReadTheirTableAndShapeThePalette)
{
    PALETTEENTRY loaded[256];
    std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), loaded);

    ASSERT_EQ(LoadPaletteTheme(3), 1);
    EXPECT_EQ(g_BlendTable[0], 4) << "theme 3 reads hbt03.dat";
    EXPECT_EQ(g_PalCurrent[16].peRed, loaded[16 + 48].peRed) << "rotated by 48 places";
    EXPECT_EQ(g_PalCurrent[5].peRed, loaded[5].peRed) << "entries below 16 stay";

    ASSERT_EQ(LoadPaletteTheme(12), 1);
    // Checked on one entry per block: theme 12 repeats the loaded block at 16 through the twelve
    // blocks from 16 to 192, so entries 21, 37 and on to 197 share the green of loaded entry 21.
    for (int b = 16; b < 208; b += 16)
        EXPECT_EQ(g_PalCurrent[b + 5].peGreen, loaded[16 + 5].peGreen) << b;
    ASSERT_EQ(LoadPaletteTheme(23), 1);
    for (int b = 16; b < 208; b += 16)
        EXPECT_EQ(g_PalCurrent[b + 9].peBlue, loaded[192 + 9].peBlue) << b;

    // Theme 0 comes last to show that a theme starts from the loaded palette, not from what the
    // theme before it left.
    ASSERT_EQ(LoadPaletteTheme(0), 1);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(g_PalCurrent[i].peRed, loaded[i].peRed) << "theme 0 leaves the palette as loaded";
}

TEST_F(PaletteThemeTest, AMissingTableFailsWithItsMessage)
{
    SysSetMessageBoxAnswers("");
    EXPECT_EQ(LoadPaletteTheme(5), 0);
    EXPECT_NE(fx.m_Prj.ReadLog().find("bmp\\hbt\\hbt05.dat の読み込みに失敗！"), std::string::npos);
}

TEST(FpsBoxTest, TheAverageChangesOnlyEverySixteenFrames)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    cSceneManager m;
    g_SystemIni.bShowFps = 1;
    for (int i = 0; i < 15; ++i)
        m.Step();
    EXPECT_EQ(m.m_nFrameTimeIndex, 15);
    EXPECT_EQ(m.m_nFrameTimeAverage, 0);
    m.m_FrameTimes[0] = 160; // as if the first frame took 160 ms
    m.Step();
    EXPECT_EQ(m.m_nFrameTimeIndex, 0);
    // Sixteen frames with one of 160 ms average at least 160 / 16 = 10, whatever the other fifteen
    // took.
    EXPECT_GE(m.m_nFrameTimeAverage, 10);
    g_SystemIni.bShowFps = 0;
    m.Step();
    EXPECT_EQ(m.m_nFrameTimeIndex, 0) << "no FPS display, no ring";
}

} // namespace

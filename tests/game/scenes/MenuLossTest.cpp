// Menu scenes on an 8-bit DirectDraw display with the sample's pictures: a
// display that loses its surfaces on the title, the world map and the
// options draws the frame right after the loss as a run without it does;
// the options draw the registration mode's name in the game's code page.
#include "ScenesFixture.h"

#include "data/EdDatabase.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"
#include "game/scenes/SceneOptions.h"
#include "game/scenes/SceneTitle.h"
#include "game/scenes/SceneWorldMap.h"
#include "platform/system/Text.h"
#include "tests/game/core/GraphicsFixture.h"
#include "tests/support/SourceDir.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class cMenuScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", gfx.m_Prj.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(gfx.Init(kGfxModes[5])); // DirectDraw, 8 bits, a window
        gfx.LoadPalette();
        ASSERT_EQ(SystemData.LoadFile("data\\System.dat"), 1);
        ASSERT_EQ(WorldMap.LoadFile("data\\WorldMap.dat"), 1);
        DDCreateFonts(g_Font, g_FontInfo, kGameFontNum);
        g_vInput.assign(1, cInput());
        g_MenuCursor.Reset();
        NewStoryAtStart();
        g_UserOption.m_bBgm = 0;
    }
    void TearDown() override
    {
        for (cDDFont& f : g_Font)
            f.Release();
        SystemData = savedSystem;
        WorldMap = savedMap;
        Progress = savedProgress;
        g_UserOption = savedOption;
        g_SceneManager.m_nPlayMode = savedMode;
        g_SceneManager.m_nStartValue = savedStart;
        g_MenuCursor.Reset();
    }
    static void NewStoryAtStart()
    {
        Progress.Reset();
        Progress.m_nMapX = WorldMap.m_nStartX;
        Progress.m_nMapY = WorldMap.m_nStartY;
        // World 1 cleared: the map stays on the walk instead of entering it.
        Progress.m_vWorldClear[1] = 1;
        Progress.m_nLife = 4;
    }
    // The back buffer's pixels after `frames` frames of a new scene, with a
    // loss before frame `lossAt` (0: none). Each frame restores first, as
    // the frame step does.
    static std::vector<uint8_t> Frames(cScene* (*make)(), int frames, int lossAt)
    {
        NewStoryAtStart();
        std::unique_ptr<cScene> scene(make());
        for (int i = 1; i <= frames; ++i) {
            if (i == lossAt)
                DDTestLoseSurfaces();
            EXPECT_TRUE(g_SceneManager.RestoreSurfaces());
            scene->Run();
        }
        EXPECT_EQ(scene->m_nState, 1);
        return g_sdBackBuffer.lpDD->lpDDSurface->vBits;
    }

    cEdSystem savedSystem = SystemData;
    cEdWorldMap savedMap = WorldMap;
    cProgress savedProgress = Progress;
    cUserOption savedOption = g_UserOption;
    int32_t savedMode = g_SceneManager.m_nPlayMode, savedStart = g_SceneManager.m_nStartValue;
    cGfxFixture gfx{false};
};

class MenuLossTest : public cMenuScreen, public ::testing::WithParamInterface<int> {};

cScene* MakeTitle() { return new cSceneTitle; }
cScene* MakeMap()
{
    // The ranking panel shown: the map's work surface.
    g_SceneManager.m_nStartValue = 1;
    Progress.m_bShowRanking = 1;
    return new cSceneWorldMap;
}
cScene* MakeOptions()
{
    g_SceneManager.m_nPlayMode = 5;
    return new cSceneOptions;
}

} // namespace

TEST_P(MenuLossTest, TheFrameAfterALossIsTheFrameWithout)
{
    static cScene* (*const kMake[])() = {MakeTitle, MakeMap, MakeOptions};
    cScene* (*make)() = kMake[GetParam()];
    // 80 frames: the walker's picture counter is where it started.
    const int frames = 80;
    const std::vector<uint8_t> plain = Frames(make, frames, 0);
    const std::vector<uint8_t> lost = Frames(make, frames, frames);
    ASSERT_EQ(plain.size(), lost.size());
    EXPECT_TRUE(plain == lost) << "the lost work surface is drawn again before it is shown";
    EXPECT_NE(std::count(plain.begin(), plain.end(), 0), std::ptrdiff_t(plain.size())) << "a picture was drawn";
}

std::string SceneName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const kNames[] = {"Title", "WorldMap", "Options"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuLossTest, ::testing::Values(0, 1, 2), SceneName);

// The options show the registration mode by its name in the game's code
// page: the value drawn in the picture is that text in the small font.
TEST_F(cMenuScreen, TheRankingModeIsDrawnByItsName)
{
    g_UserOption.m_nRankingMode = 2;
    g_SceneManager.m_nPlayMode = 5;
    cSceneOptions scene;
    for (int i = 0; i < 40 && scene.m_nState != 1; ++i)
        scene.Run();
    const std::vector<int32_t>& menu = scene.Menu();
    const auto row = std::find(menu.begin(), menu.end(), 3);
    ASSERT_NE(row, menu.end());
    const int y = cSceneOptions::kRowsY + 16 * static_cast<int>(row - menu.begin());
    DDSURFACEDATA ref;
    ASSERT_TRUE(DDCreateOffScreen(&ref, 640, 480, 0, 1, 0, 0, 0));
    DDFillSurface(&ref, 16);
    g_Font[1].Draw(&ref, cSceneOptions::kValueX, y, SJ("自動登録（登録名入力）").c_str());
    DDSURFACEDATA* shown = &scene.Picture().Surface();
    const uint32_t ink = uint32_t(g_FontInfo[1].dwPalNum);
    int inked = 0, differing = 0;
    for (int py = y; py < y + 16; ++py)
        for (int px = cSceneOptions::kValueX; px < 640; ++px) {
            const bool a = ReadPixel(shown, px, py) == ink, b = ReadPixel(&ref, px, py) == ink;
            inked += b;
            differing += a != b;
        }
    DDReleaseSurface(&ref);
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);
}

// A display that loses its surfaces while a menu scene shows: on the title,
// the world map and the options, with the sample's pictures on an 8-bit
// DirectDraw display, the frame drawn right after the loss is the frame a
// run without it draws.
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
#include "tests/game/core/GraphicsFixture.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class MenuLossTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(ZMB_SOURCE_DIR) / "sample", gfx.m_Prj.Root(),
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

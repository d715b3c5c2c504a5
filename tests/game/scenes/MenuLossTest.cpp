// Menu scenes on a display with the sample's pictures: on the title, the
// world map, the options and the challenge list the frame right after a loss equals the frame
// of a run without it, whether an 8-bit DirectDraw display lost its
// surfaces or a Direct3D device was reset and made them again blank; the
// options draw the registration mode's name in the game's code page and
// show a palette theme taken back by a cancel as before.
#include "ScenesFixture.h"

#include "data/EdDatabase.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"
#include "game/scenes/SceneOptions.h"
#include "game/scenes/SceneStageSelect.h"
#include "game/scenes/SceneTitle.h"
#include "game/scenes/SceneWorldMap.h"
#include "platform/system/Text.h"
#include "tests/game/core/GraphicsFixture.h"
#include "tests/support/SourceDir.h"

#include <filesystem>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;

namespace {

class cMenuScreen : public ::testing::Test {
protected:
    // DirectDraw at 8 bits in a window unless a test asks for another mode.
    explicit cMenuScreen(const sGfxMode& mode = kGfxModes[5]) : m_Mode(mode) {}

    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", gfx.m_Prj.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(gfx.Init(m_Mode));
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
        g_SceneManager.m_nGameKind = savedKind;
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
    // The frame's pixels after `frames` frames of a new scene, with a loss
    // before frame `lossAt` (0: none). Through DirectDraw the display loses
    // its surfaces and each frame restores first, as the frame step does;
    // the back buffer is read. Under Direct3D presenting the frame before
    // finds the device lost and the device is reset, which makes its
    // surfaces again, blank; every frame is presented and the presented
    // back buffer is read.
    static std::vector<uint8_t> Frames(cScene* (*make)(), int frames, int lossAt)
    {
        NewStoryAtStart();
        std::unique_ptr<cScene> scene(make());
        for (int i = 1; i <= frames; ++i) {
            if (g_lpD3DData) {
                if (i == lossAt) {
                    DDTestLoseDevice(0);
                    EXPECT_FALSE(DDPresent_D3D());
                    EXPECT_TRUE(DDRestoreSurface());
                }
                scene->Run();
                EXPECT_TRUE(DDPresent_D3D());
                continue;
            }
            if (i == lossAt)
                DDTestLoseSurfaces();
            EXPECT_TRUE(g_SceneManager.RestoreSurfaces());
            scene->Run();
        }
        EXPECT_EQ(scene->m_nState, 1);
        return g_lpD3DData ? g_sdBackBuffer.lpDT->lpSurface->vBits : g_sdBackBuffer.lpDD->lpDDSurface->vBits;
    }

    cEdSystem savedSystem = SystemData;
    cEdWorldMap savedMap = WorldMap;
    cProgress savedProgress = Progress;
    cUserOption savedOption = g_UserOption;
    int32_t savedMode = g_SceneManager.m_nPlayMode, savedStart = g_SceneManager.m_nStartValue;
    int32_t savedKind = g_SceneManager.m_nGameKind;
    sGfxMode m_Mode;
    cGfxFixture gfx{false};
};

// A scene (0 title, 1 world map, 2 options, 3 challenge list) on a display mode (an index of
// kGfxModes).
class MenuLossTest : public cMenuScreen, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    MenuLossTest() : cMenuScreen(kGfxModes[std::get<1>(GetParam())]) {}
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
cScene* MakeChallenge()
{
    g_SceneManager.m_nGameKind = 1;
    Progress.m_nOpenWorld = 2;
    return new cSceneStageSelect;
}

} // namespace

TEST_P(MenuLossTest, TheFrameAfterALossIsTheFrameWithout)
{
    static cScene* (*const kMake[])() = {MakeTitle, MakeMap, MakeOptions, MakeChallenge};
    cScene* (*make)() = kMake[std::get<0>(GetParam())];
    // 80 frames: the walker's picture counter is where it started.
    const int frames = 80;
    const std::vector<uint8_t> plain = Frames(make, frames, 0);
    const std::vector<uint8_t> lost = Frames(make, frames, frames);
    ASSERT_EQ(plain.size(), lost.size());
    EXPECT_TRUE(plain == lost) << "the lost work surface is drawn again before it is shown";
    EXPECT_NE(std::count(plain.begin(), plain.end(), 0), std::ptrdiff_t(plain.size())) << "a picture was drawn";
}

std::string SceneName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    static const char* const kNames[] = {"Title", "WorldMap", "Options", "Challenge"};
    const int mode = std::get<1>(info.param);
    return std::string(kNames[std::get<0>(info.param)]) + (mode == 5 ? "" : std::string("_") + kGfxModes[mode].name);
}

// DirectDraw at 8 bits in a window, Direct3D in a window.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuLossTest, ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(5, 1)),
                         SceneName);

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

namespace {

// What the window is handed: the back buffer through the display's palette.
std::vector<uint32_t> Shown()
{
    const cPixelBuffer& buf = *g_sdBackBuffer.lpDD->lpDDSurface;
    std::vector<uint32_t> out(size_t(buf.nWidth) * size_t(buf.nHeight));
    DDConvertToArgb(buf, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, out.data(), buf.nWidth);
    return out;
}

// A frame with a direction or buttons held, then one with nothing.
void Press(cScene& s, uint16_t dir, uint16_t buttons = 0)
{
    g_vInput[0].m_wDir = dir;
    g_vInput[0].m_wButton = buttons;
    s.Run();
    g_vInput[0].m_wDir = g_vInput[0].m_wButton = 0;
    s.Run();
}

} // namespace

// A palette theme tried in the options and taken back by a cancel: the
// display shows the theme it had before again, as it showed it before.
TEST_F(cMenuScreen, AThemeTakenBackIsShownAgain)
{
    g_UserOption.m_nPaletteTheme = 3;
    ASSERT_EQ(LoadPaletteTheme(3), 1);
    g_SceneManager.m_nPlayMode = 5;
    cSceneOptions scene;
    for (int i = 0; i < 40 && scene.m_nState != 1; ++i)
        scene.Run();
    ASSERT_EQ(scene.m_nState, 1);
    scene.Run();
    const std::vector<uint32_t> before = Shown();
    Press(scene, 0, kMenuDecide);
    Press(scene, kDirUp);
    ASSERT_EQ(g_UserOption.m_nPaletteTheme, 4);
    const std::vector<uint32_t> tried = Shown();
    ASSERT_EQ(tried.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += tried[i] != before[i];
    EXPECT_GT(changed, before.size() / 2) << "the tried theme shows on the screen";
    Press(scene, 0, kMenuCancel);
    EXPECT_EQ(g_UserOption.m_nPaletteTheme, 3);
    EXPECT_EQ(scene.m_nState, 1);
    EXPECT_TRUE(Shown() == before) << "the theme taken back shows as before";
}

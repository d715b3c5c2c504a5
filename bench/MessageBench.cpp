// Twenty message windows open over the play: after the frame that made
// them, a frame only copies their rendered windows.
//
// BM_TwentyOpenMessages: each iteration draws 20 text windows (Japanese
// texts of two lines, one with a variable) onto the back buffer, in each
// personality. The glyph cache of font 1 is dropped after the windows were
// made; the counter "glyphs_rendered" is what it holds after the timed
// frames, so 0 shows that no glyph was rendered again.
//
// BM_TwentyTextsRedrawn: the same texts drawn in their frames with the
// font every frame, for comparison: the cost the rendered windows save.
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/objects/DisplayEntries.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/font/GlyphFont.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct sMode {
    int bUseD3D, nDepth;
};
constexpr sMode kModes[] = {{1, 32}, {0, 8}, {0, 32}};

std::string Text(int i)
{
    return SJ("宝箱を見つけた！") + std::to_string(i) + SJ("番目\n所持金は#C3.ゴールドです");
}

class cMessageScene {
public:
    explicit cMessageScene(const sMode& m)
    {
        DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
        for (int i = 0; i < 256; ++i)
            g_PalLoaded[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        DDCreateOffScreen(&m_Frame, 640, 480, 0, 1, 0, 0, 0);
        DDFillSurface(&m_Frame, 5);
        const DDFONTINFO& fi = g_FontInfo[1];
        g_Font[1].Create(fi.szFace, fi.nCharWidth, fi.nCharHeight, fi.nCellWidth, fi.nLineHeight, fi.dwPalNum,
                         &m_Frame, 1, 240, nullptr);
        g_lpScenePlay = &m_Scene;
        Progress.m_vCommonVal.assign(256, 0);
        Progress.m_vCommonVal[3] = 1234;
        for (int i = 0; i < 20; ++i) {
            cMessage m;
            m.Init(cMessage::kText, Text(i).c_str(), 0, 0, 0, 7, (i % 2) * 10, (i / 2) * 1, 0, 0, 0,
                   cMessage::kUntilStageEnd, 0, 0, 0, 0, 1);
            m_Scene.m_MessageList.push_back(m);
        }
    }
    ~cMessageScene()
    {
        m_Scene.ReleaseMessageSurfaces();
        m_Scene.m_MessageList.clear();
        g_lpScenePlay = nullptr;
        g_Font[1].Release();
        DDReleaseSurface(&m_Frame);
        DDRelease();
    }
    void Frame()
    {
        DDFillRect(&g_sdBackBuffer, 0, 0, 640, 480, 3);
        for (cMessage& m : m_Scene.m_MessageList)
            m.Draw(&g_sdBackBuffer, 0);
    }
    void FrameRedrawn()
    {
        DDFillRect(&g_sdBackBuffer, 0, 0, 640, 480, 3);
        for (cMessage& m : m_Scene.m_MessageList) {
            int x = 0, y = 0;
            m.Position(x, y);
            g_Font[1].DrawBox(&g_sdBackBuffer, x + 1, y + 1, 0, 0, m.m_strText.c_str(), 0);
        }
    }
    cTempProject m_Prj;
    DDSURFACEDATA m_Frame;
    cScenePlay m_Scene;
};

void BM_TwentyOpenMessages(benchmark::State& state)
{
    cMessageScene scene(kModes[state.range(0)]);
    scene.Frame();
    cGlyphFont* glyphs = g_Font[1].Glyphs();
    if (!glyphs) {
        state.SkipWithError("font 1 has no glyphs");
        return;
    }
    glyphs->DropCache();
    for (auto _ : state)
        scene.Frame();
    state.counters["glyphs_rendered"] = static_cast<double>(glyphs->CachedGlyphs());
}
BENCHMARK(BM_TwentyOpenMessages)->DenseRange(0, 2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

void BM_TwentyTextsRedrawn(benchmark::State& state)
{
    cMessageScene scene(kModes[state.range(0)]);
    scene.FrameRedrawn();
    for (auto _ : state)
        scene.FrameRedrawn();
}
BENCHMARK(BM_TwentyTextsRedrawn)->DenseRange(0, 2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

} // namespace

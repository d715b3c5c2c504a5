// One 640 x 480 game frame in each personality: a full-screen background and
// 300 colour-keyed 32 x 32 sprite blits onto the back buffer, then the page
// flip or present. And the conversion of a finished frame for the presenter,
// alone and through an (offscreen) game window.
#include "game/core/DDraw.h"
#include "platform/sdl/GameWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct sMode {
    int bUseD3D, nDepth;
};
constexpr sMode kModes[] = {{1, 32}, {0, 8}, {0, 16}, {0, 32}};

// Writes a pattern into a surface; every seventh pixel is the transparent
// value of the mode (0 on Direct3D: transparent black; g_dwColorKey else).
void Paint(DDSURFACEDATA* sd, bool bKeyed)
{
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    if (!lock.Lock(sd, depth))
        return;
    uint8_t* bits = static_cast<uint8_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) {
            uint32_t v = 0xFF000000u | uint32_t(x * 2654435761u + y * 40503u) | 1u;
            if (bKeyed && (x + y) % 7 == 0)
                v = g_lpD3DData ? 0 : g_dwColorKey;
            uint8_t* p = bits + (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
            for (int b = 0; b < lock.m_nBytesPerPixel; ++b)
                p[b] = uint8_t(v >> (8 * b));
        }
}

class cFrameScene {
public:
    explicit cFrameScene(const sMode& m)
    {
        DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
        DDSetColorKey(255, 0, 255);
        DDCreateOffScreen(&m_Back, 640, 480, 0, 0, 0, 0, 0);
        DDCreateOffScreen(&m_Sheet, 256, 256, 1, 0, 0, 0, 0);
        Paint(&m_Back, false);
        Paint(&m_Sheet, true);
    }
    ~cFrameScene()
    {
        DDReleaseSurface(&m_Back);
        DDReleaseSurface(&m_Sheet);
        DDRelease();
    }
    void Frame()
    {
        DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, &m_Back, 0, 0, 0);
        for (int i = 0; i < 300; ++i) {
            int cell = i % 64;
            DDBlt(&g_sdBackBuffer, (i * 37) % 620 - 10, (i * 53) % 470 - 10, 32, 32, &m_Sheet, (cell % 8) * 32,
                  (cell / 8) * 32, 1);
        }
        if (g_lpD3DData)
            DDPresent_D3D();
        else
            DDFlip();
    }

private:
    DDSURFACEDATA m_Back, m_Sheet;
};

void BM_Frame(benchmark::State& state)
{
    cFrameScene scene(kModes[state.range(0)]);
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_Frame)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PresentConvert(benchmark::State& state)
{
    const sMode& m = kModes[state.range(0)];
    DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
    Paint(&g_sdBackBuffer, false);
    const cPixelBuffer& bb = g_lpD3DData ? *g_sdBackBuffer.lpDT->lpSurface : *g_sdBackBuffer.lpDD->lpDDSurface;
    std::vector<uint32_t> out(640 * 480);
    for (auto _ : state) {
        DDConvertToArgb(bb, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, out.data(), 640);
        benchmark::DoNotOptimize(out.data());
    }
    DDRelease();
}
BENCHMARK(BM_PresentConvert)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Conversion, hand-over and upload to the window's streaming texture.
void BM_PresentWindow(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cGameWindow wnd;
    if (!wnd.Open("bench", 640, 480, false, false)) {
        state.SkipWithError("no window");
        return;
    }
    const sMode& m = kModes[state.range(0)];
    DDInit(m.bUseD3D, &wnd, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
    Paint(&g_sdBackBuffer, false);
    for (auto _ : state) {
        if (g_lpD3DData)
            DDPresent_D3D();
        else
            DDFlip();
    }
    DDRelease();
}
BENCHMARK(BM_PresentWindow)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

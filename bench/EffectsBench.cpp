// The pixel effects that scenes run every frame, onto the 640 x 480 back
// buffer, in each way they can run: the Direct3D quad (video-memory
// surfaces), the Direct3D pixel path (system-memory surfaces), DirectDraw
// at 8, 16 and 32 bits.
#include "game/core/DDraw.h"

#include <benchmark/benchmark.h>

namespace {

struct sMode {
    const char* name;
    int bUseD3D, nDepth, bSystemMemory;
};
constexpr sMode kModes[] = {
    {"D3DQuad", 1, 32, 0}, {"D3DSoft", 1, 32, 1}, {"DD8", 0, 8, 0}, {"DD16", 0, 16, 0}, {"DD32", 0, 32, 0}};

// A pattern with every seventh pixel the transparent value of the mode.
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

class cEffectScene {
public:
    explicit cEffectScene(benchmark::State& state) : m_Mode(kModes[state.range(0)])
    {
        state.SetLabel(m_Mode.name);
        DDInit(m_Mode.bUseD3D, nullptr, 640, 480, m_Mode.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
        DDSetColorKey(255, 0, 255);
        for (int i = 0; i < 256; ++i)
            g_PalCurrent[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        for (int n = 0; n < kBlendTableSize; ++n)
            g_BlendTable[n] = uint8_t(((n >> 8) + (n & 255)) / 2);
        DDCreateOffScreen(&m_Screen, 640, 480, 0, 1, m_Mode.bSystemMemory, 0, 0);
        DDCreateOffScreen(&m_Sprite, 256, 256, 1, 1, m_Mode.bSystemMemory, 0, 0);
        Paint(&g_sdBackBuffer, false);
        Paint(&m_Screen, false);
        Paint(&m_Sprite, true);
    }
    ~cEffectScene()
    {
        DDReleaseSurface(&m_Screen);
        DDReleaseSurface(&m_Sprite);
        DDRelease();
    }
    sMode m_Mode;
    DDSURFACEDATA m_Screen, m_Sprite;
};

void BM_MosaicFullScreen(benchmark::State& state)
{
    cEffectScene s(state);
    for (auto _ : state)
        DDMosaicBlt(&g_sdBackBuffer, 0, 0, 640, 480, 8, &s.m_Screen, 0, 0, 0);
}
BENCHMARK(BM_MosaicFullScreen)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_LensRadius200(benchmark::State& state)
{
    cEffectScene s(state);
    for (auto _ : state)
        DDLensBlt(&g_sdBackBuffer, 320, 240, 200, 150, &s.m_Screen, 320, 240, 1);
}
BENCHMARK(BM_LensRadius200)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The play scene's lens screen effect: a disc reaching every corner of the
// screen from its centre, as the scene draws it with player 1 in the
// middle of the screen (radius 452) and at a corner (radius 905).
void BM_LensWholeScreen(benchmark::State& state)
{
    cEffectScene s(state);
    const int cx = state.range(1) ? 0 : 320, cy = state.range(1) ? 0 : 240;
    const int r = state.range(1) ? 905 : 452;
    for (auto _ : state)
        DDLensBlt(&g_sdBackBuffer, cx, cy, r, 640, &s.m_Screen, cx, cy, 0);
}
BENCHMARK(BM_LensWholeScreen)
    ->ArgNames({"mode", "corner"})
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_Rotate256(benchmark::State& state)
{
    cEffectScene s(state);
    int angle = 0;
    for (auto _ : state) {
        DDRotateBlt(&g_sdBackBuffer, 320, 240, 256, 256, 128, 128, angle, &s.m_Sprite, 0, 0, 1);
        angle = (angle + 7) % 360;
    }
}
BENCHMARK(BM_Rotate256)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_ColorBlt100x32(benchmark::State& state)
{
    cEffectScene s(state);
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            int cell = i % 64;
            DDColorBlt(&g_sdBackBuffer, (i * 37) % 620 - 10, (i * 53) % 470 - 10, 32, 32, &s.m_Sprite,
                       (cell % 8) * 32, (cell / 8) * 32, 1, g_PalCurrent, g_BlendTable, 40, 2);
        }
}
BENCHMARK(BM_ColorBlt100x32)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_TranslucentFullScreen(benchmark::State& state)
{
    cEffectScene s(state);
    for (auto _ : state)
        DDTranslucentBlt(&g_sdBackBuffer, 0, 0, 640, 480, &s.m_Screen, 0, 0, 0, g_BlendTable);
}
BENCHMARK(BM_TranslucentFullScreen)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

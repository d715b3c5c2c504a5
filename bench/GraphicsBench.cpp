// One 640 x 480 game frame in each personality: a full-screen background and
// 300 colour-keyed 32 x 32 sprite blits onto the back buffer, then the page
// flip or present. And the conversion of a finished frame for the presenter,
// alone and through an (offscreen) game window in the game's window mode,
// against a bare SDL present in the same run.
#include "game/core/DDraw.h"
#include "platform/sdl/GameWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// What a bare SDL present of one 640 x 480 frame costs on this machine and
// driver: the frame copied into a streaming texture, copied to the target and
// presented (seconds per frame, the best of a few runs).
double BarePresentSeconds(int frames)
{
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    double best = 0;
    if (t) {
        std::vector<uint32_t> frame(640 * 480, 0xFF336699u);
        for (int run = 0; run < 3; ++run) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                void* dst = nullptr;
                int pitch = 0;
                if (SDL_LockTexture(t, nullptr, &dst, &pitch) == 0) {
                    for (int y = 0; y < 480; ++y)
                        std::memcpy(static_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch), &frame[size_t(y) * 640], 640 * 4);
                    SDL_UnlockTexture(t);
                }
                SDL_RenderCopy(r, t, nullptr, nullptr);
                SDL_RenderPresent(r);
            }
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
            best = run == 0 ? s : std::min(best, s);
        }
    }
    if (t)
        SDL_DestroyTexture(t);
    if (r)
        SDL_DestroyRenderer(r);
    if (w)
        SDL_DestroyWindow(w);
    return best;
}

// Conversion, hand-over and upload to the window's streaming texture, in
// the game's window mode; vs_bare is a frame's time over a bare SDL present's
// in the same run (1.0: no cost beyond it).
void BM_PresentWindow(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cGameWindow wnd;
    if (!wnd.Open("bench", 640, 480, false, false)) {
        state.SkipWithError("no window");
        return;
    }
    const sMode& m = kModes[state.range(0)];
    DDInit(m.bUseD3D, &wnd, 640, 480, m.nDepth, 0, 1, 1, 60, 0, nullptr, nullptr, 0);
    Paint(&g_sdBackBuffer, false);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (g_lpD3DData)
            DDPresent_D3D();
        else
            DDFlip();
    }
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                  static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    DDRelease();
    double bare = BarePresentSeconds(200);
    if (bare > 0)
        state.counters["vs_bare"] = ours / bare;
}
BENCHMARK(BM_PresentWindow)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

// One 640 x 480 game frame in each personality: a full-screen background and
// 300 colour-keyed 32 x 32 sprite blits onto the back buffer, then the page
// flip or present, against a memcpy of the same bytes in the same run. And
// the conversion of a finished frame for the presenter, alone and through an
// (offscreen) game window in the game's window mode, presented on the
// window's own thread and, as the game does, made on a game thread and shown
// on the window's thread, against a bare SDL present in the same run.
#include "bench/BarePresent.h"
#include "game/core/DDraw.h"
#include "platform/sdl/GameWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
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

// The bytes of the same frame moved by memcpy: the background's rows, then
// each sprite's visible rows from its sheet cell, at the mode's pixel size.
class cFrameBytes {
public:
    explicit cFrameBytes(int nBytesPerPixel)
        : m_nBpp(size_t(nBytesPerPixel)), m_vBack(640 * 480 * m_nBpp, 1), m_vSheet(256 * 256 * m_nBpp, 2),
          m_vTarget(640 * 480 * m_nBpp)
    {
    }
    void Copy()
    {
        std::memcpy(m_vTarget.data(), m_vBack.data(), m_vBack.size());
        for (int i = 0; i < 300; ++i) {
            int cell = i % 64;
            int x = (i * 37) % 620 - 10, y = (i * 53) % 470 - 10;
            int sx = (cell % 8) * 32 - std::min(x, 0), sy = (cell / 8) * 32 - std::min(y, 0);
            int x0 = std::max(x, 0), y0 = std::max(y, 0);
            int w = std::min(x + 32, 640) - x0, h = std::min(y + 32, 480) - y0;
            for (int r = 0; r < h; ++r)
                std::memcpy(&m_vTarget[(size_t(y0 + r) * 640 + size_t(x0)) * m_nBpp],
                            &m_vSheet[(size_t(sy + r) * 256 + size_t(sx)) * m_nBpp], size_t(w) * m_nBpp);
        }
        benchmark::DoNotOptimize(m_vTarget.data());
        benchmark::ClobberMemory();
    }

private:
    size_t m_nBpp;
    std::vector<uint8_t> m_vBack, m_vSheet, m_vTarget;
};

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Min(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

double Sum(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// The frame's time is reported; each iteration also moves the frame's bytes
// by memcpy right after it, and vs_memcpy is the median frame over the
// median copy (a busy machine slows both alike).
void BM_Frame(benchmark::State& state)
{
    const sMode& m = kModes[state.range(0)];
    cFrameScene scene(m);
    cFrameBytes bytes(m.bUseD3D ? 4 : m.nDepth / 8);
    using clock = std::chrono::steady_clock;
    std::vector<double> frames, copies;
    for (auto _ : state) {
        auto t0 = clock::now();
        scene.Frame();
        auto t1 = clock::now();
        bytes.Copy();
        auto t2 = clock::now();
        frames.push_back(std::chrono::duration<double>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(frames.back());
    }
    if (!copies.empty())
        state.counters["vs_memcpy"] = Median(frames) / Median(copies);
}
BENCHMARK(BM_Frame)->ArgName("mode")->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// An (offscreen) game window with the graphics of the benchmark's mode set
// up on it, and a bare SDL present beside it; false, the benchmark skipped,
// when either cannot be made.
bool OpenPresentBench(benchmark::State& state, cGameWindow& wnd, std::unique_ptr<cBarePresent>& bare)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!wnd.Open("bench", 640, 480, false, false)) {
        state.SkipWithError("no window");
        return false;
    }
    bare = std::make_unique<cBarePresent>();
    if (!bare->Ok()) {
        state.SkipWithError("no bare renderer");
        return false;
    }
    const sMode& m = kModes[state.range(0)];
    DDInit(m.bUseD3D, &wnd, 640, 480, m.nDepth, 0, 1, 1, 60, 0, nullptr, nullptr, 0);
    Paint(&g_sdBackBuffer, false);
    return true;
}

// vs_bare: the median frame over the median bare present, vs_bare_min the
// fastest over the fastest, vs_bare_sum all over all.
void ReportVsBare(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& theirs)
{
    if (theirs.empty())
        return;
    state.counters["vs_bare"] = Median(ours) / Median(theirs);
    state.counters["vs_bare_min"] = Min(ours) / Min(theirs);
    state.counters["vs_bare_sum"] = Sum(ours) / Sum(theirs);
}

// Conversion, hand-over and upload to the window's streaming texture, in
// the game's window mode (the time reported). Each iteration also runs a
// bare SDL present of the same size right after it, so a busy machine slows
// both alike (1.0: no cost beyond it; the medians leave out the frames a
// busy machine held up).
void BM_PresentWindow(benchmark::State& state)
{
    cGameWindow wnd;
    std::unique_ptr<cBarePresent> bare;
    if (!OpenPresentBench(state, wnd, bare))
        return;
    using clock = std::chrono::steady_clock;
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        auto t0 = clock::now();
        if (g_lpD3DData)
            DDPresent_D3D();
        else
            DDFlip();
        auto t1 = clock::now();
        bare->Present();
        auto t2 = clock::now();
        ours.push_back(std::chrono::duration<double>(t1 - t0).count());
        theirs.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(ours.back());
    }
    DDRelease();
    ReportVsBare(state, ours, theirs);
}
BENCHMARK(BM_PresentWindow)->ArgName("mode")->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A thread standing for the game thread: each time it is asked it presents
// the back buffer (the flip or present of the mode, which hands the frame
// to the window) and tells how long that took.
class cGameThread {
public:
    cGameThread()
        : m_Thread([this] { Run(); })
    {
    }
    ~cGameThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mtx);
            m_bQuit = true;
        }
        m_Cv.notify_all();
        m_Thread.join();
    }
    // One frame presented on the thread; its time there.
    double Present()
    {
        std::unique_lock<std::mutex> lock(m_Mtx);
        const int ask = ++m_nAsked;
        m_Cv.notify_all();
        m_Cv.wait(lock, [&] { return m_nDone == ask; });
        return m_dLast;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mtx);
        for (;;) {
            m_Cv.wait(lock, [&] { return m_bQuit || m_nAsked != m_nDone; });
            if (m_bQuit)
                return;
            lock.unlock();
            auto t0 = std::chrono::steady_clock::now();
            if (g_lpD3DData)
                DDPresent_D3D();
            else
                DDFlip();
            auto t1 = std::chrono::steady_clock::now();
            lock.lock();
            m_dLast = std::chrono::duration<double>(t1 - t0).count();
            m_nDone = m_nAsked;
            m_Cv.notify_all();
        }
    }

    std::mutex m_Mtx;
    std::condition_variable m_Cv;
    int m_nAsked = 0, m_nDone = 0;
    bool m_bQuit = false;
    double m_dLast = 0;
    std::thread m_Thread;
};

// The game's own path: the frame presented on a game thread (converted and
// handed over), then shown by the window's thread (ShowPendingFrame); the
// time reported is the two parts' sum, the wait between the threads left
// out. Each iteration also runs a bare SDL present of a ready frame right
// after it (ReportVsBare; 1.0: the path costs what a bare present of a
// ready frame costs).
void BM_PresentFromGameThread(benchmark::State& state)
{
    cGameWindow wnd;
    std::unique_ptr<cBarePresent> bare;
    if (!OpenPresentBench(state, wnd, bare))
        return;
    using clock = std::chrono::steady_clock;
    std::vector<double> ours, theirs, made, shows;
    bool shown = true;
    {
        cGameThread game;
        for (auto _ : state) {
            made.push_back(game.Present());
            auto t0 = clock::now();
            shown &= wnd.ShowPendingFrame();
            auto t1 = clock::now();
            bare->Present();
            auto t2 = clock::now();
            shows.push_back(std::chrono::duration<double>(t1 - t0).count());
            ours.push_back(made.back() + shows.back());
            theirs.push_back(std::chrono::duration<double>(t2 - t1).count());
            state.SetIterationTime(ours.back());
        }
    }
    DDRelease();
    if (!shown) {
        state.SkipWithError("a frame made on the game thread was not shown");
        return;
    }
    ReportVsBare(state, ours, theirs);
    // The two parts' medians and the bare present's, in microseconds.
    state.counters["made_us"] = Median(made) * 1e6;
    state.counters["shown_us"] = Median(shows) * 1e6;
    state.counters["bare_us"] = Median(theirs) * 1e6;
}
BENCHMARK(BM_PresentFromGameThread)->ArgName("mode")->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

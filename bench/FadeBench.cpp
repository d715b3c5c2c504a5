// One step of a full-screen fade-out in each personality, on a 640 x 480
// back buffer: the Direct3D darkening quad, the 8-bit palette blend, and the
// 16- and 32-bit mix of the kept screen with the colour. The step is small
// enough that the fade never ends while it is timed.
#include "game/core/Fade.h"

#include <benchmark/benchmark.h>

namespace {

struct sMode {
    int bUseD3D, nDepth;
};
constexpr sMode kModes[] = {{1, 32}, {0, 8}, {0, 16}, {0, 32}};

void BM_FadeStep(benchmark::State& state)
{
    const sMode& m = kModes[state.range(0)];
    DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
    PALETTEENTRY loaded[256], current[256];
    for (int i = 0; i < 256; ++i)
        loaded[i] = current[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    DDFillRect(&g_sdBackBuffer, 0, 0, 640, 480, 77);
    for (auto _ : state)
        benchmark::DoNotOptimize(DDFadeOut(current, 0, 255, 0, 0, 0, 1e-6, loaded, false));
    DDFadeOut(current, 0, 255, 0, 0, 0, 10, loaded, true);
    DDRelease();
}
BENCHMARK(BM_FadeStep)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

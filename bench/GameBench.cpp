// The game player's frame step and start-up.
//
// BM_IdleFrameStep: one frame of the scene manager without the pacing (poll,
// scene change check, an idle scene, the frame counter, present) with the
// FPS box off; arg 0 on the back buffer alone, arg 1 presented through an
// (offscreen) game window.
//
// BM_PacedFrameRate: the frame pacing alone at 60 frames a second (the wait
// before each frame, the frame counter counted once a frame) for three
// seconds; the counter "fps" is what the FPS box would show at the end, the
// frames counted in the last full second (the 16 ms frame time gives 61-62).
//
// BM_StartUpToFirstFrame: the game program started on a copy of the sample
// project, from the spawn to the moment its first presented frame has been
// dumped to a file (the frame-dump hook writes it right after the present);
// the program then runs to its exit outside the timing. The target is under
// 300 ms. Arg 0 uses SDL's default renderer, arg 1 its software renderer.
#include "common/TimeBase.h"
#include "game/core/DDraw.h"
#include "game/core/Scene.h"
#include "game/core/SystemIni.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/SpawnProgram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class cIdleScene : public cScene {
public:
    cIdleScene() { m_States = {static_cast<State>(&cIdleScene::Idle)}; }
    void Idle() {}
};

cScene* IdleFactory(int32_t) { return new cIdleScene; }

void BM_IdleFrameStep(benchmark::State& state)
{
    cGameWindow wnd;
    if (state.range(0) == 1) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!wnd.Open("bench", 640, 480, false, false)) {
            state.SkipWithError("no window");
            return;
        }
    }
    DDInit(1, state.range(0) == 1 ? &wnd : nullptr, 640, 480, 32, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
    cSceneManager::SetSceneFactory(IdleFactory);
    g_SystemIni.bShowFps = 0;
    g_SceneManager.m_nScene = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_SceneManager.Step());
    g_SceneManager.DeleteScenes();
    cSceneManager::SetSceneFactory(nullptr);
    DDRelease();
}
BENCHMARK(BM_IdleFrameStep)->ArgName("window")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_PacedFrameRate(benchmark::State& state)
{
    g_SceneManager.m_nFrameRate = 60;
    int fps = 0;
    for (auto _ : state) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            WaitNextFrame();
            fps = CountFPS();
        }
    }
    state.counters["fps"] = fps;
}
BENCHMARK(BM_PacedFrameRate)->Iterations(1)->Unit(benchmark::kSecond);

// Spawns the game in `dir` with extra environment entries; the pid or -1.
pid_t SpawnGame(const std::filesystem::path& dir, std::vector<std::string> env)
{
    return SpawnProgram(ZMB_GAME_BINARY, {.env = std::move(env), .strDir = dir.string()});
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zmb-bench-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(ZMB_SOURCE_DIR) / "sample", dir, fs::copy_options::recursive);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ZMB_MSGBOX_ANSWERS=ok",
                                    "ZMB_EXIT_AFTER_FRAMES=2", "ZMB_DUMP_FRAME=1:first.bmp"};
    if (state.range(0) == 1)
        env.push_back("SDL_RENDER_DRIVER=software");
    const fs::path dump = dir / "first.bmp";
    for (auto _ : state) {
        fs::remove(dump);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = SpawnGame(dir, env);
        if (pid < 0) {
            state.SkipWithError("the game could not be started");
            break;
        }
        // The dump is written whole before the program goes on; its size
        // settles at the 640 x 480 24-bit image.
        std::error_code ec;
        bool exited = false;
        int status = 0;
        while (!(fs::exists(dump, ec) && fs::file_size(dump, ec) >= 640u * 480u * 3u)) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        auto end = std::chrono::steady_clock::now();
        if (!exited)
            ::waitpid(pid, &status, 0);
        if (exited && !fs::exists(dump, ec)) {
            state.SkipWithError("the game ended before its first frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->ArgName("software")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The shots' own work on the sample's first stage at hit level 10.
//
// BM_FireVolley: one shot command's volley of 127 shots with 20 clones
// (2,667 shots) in one FireShots call, the explosion formation: placing,
// setting up and listing every shot. The target is under 2 ms.
//
// BM_ShotSubStep: step 10 of a sub-step (not the first, so without the
// vanish rules) for 3,000 shots in the air: Frame, gravity, MoveY, MoveX
// and the block test of each. The target is under 0.5 ms; the counter
// "allocs" (heap allocations per sub-step) is to stay 0.
//
// BM_ShotPasses: the shot passes of StepCharas, 1,000 shots of 8
// factions side by side (each beside shots of other factions) against 200
// characters of 8 factions below them, none of them meeting, so nothing
// leaves. The target is under 1 ms.
//
// BM_PlayFrameShots/shots:N: whole frames of play (ten sub-steps, no
// drawing) of the sample's first stage with N shots of 8 factions in
// flight over the view, drifting and turning back now and then, one in ten
// vanishing when it meets a shot of another faction; the shots that left
// are put back between frames (not timed). Each frame is timed on its own;
// the counters are the median, 99th percentile and shortest frame in ms
// (the target: p99 under 16.7 at 3,000).
#include "data/EdCommand.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/CommandRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Shot.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

namespace {
std::atomic<long long> g_nAllocs{0};
} // namespace

// The replaced operators pair malloc with free, which GCC cannot see
// through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Every heap allocation of the program is counted.
void* operator new(std::size_t n)
{
    ++g_nAllocs;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The sample's first stage set up for play; torn down with what it made.
class cSampleStage {
public:
    cSampleStage()
    {
        std::filesystem::copy(ZMB_SOURCE_DIR "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        if (!Database.LoadForGame() || !SystemData.LoadFile(ProjectPath(kPathSystem)) ||
            !CommonPalette.LoadFile(ProjectPath(kPathCommonPalette)) ||
            !LoadStageFileForPlay("data\\stg4\\c01-1.stg4_441", 0, &g_StageSettings))
            return;
        g_PlayStage.m_nHitLevel = g_StageSettings.m_nHitLevel = 10;
        g_vInput.assign(1, cInput());
        g_lpScenePlay = &m_Scene;
        m_Scene.SetStage(0, 1);
        m_Scene.m_nState = cScenePlay::kStatePlay;
        m_Command.m_nKind = cShot::kKindShot;
        NewShared(m_Command.m_spShot);
        m_Run.m_lpCommand = &m_Command;
        m_bReady = true;
    }
    ~cSampleStage()
    {
        ClearShots();
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
    cSampleStage(const cSampleStage&) = delete;
    cSampleStage& operator=(const cSampleStage&) = delete;

    void ClearShots()
    {
        for (cList<cShot*>& l : m_Scene.m_vFactionShot)
            l.clear();
        m_Scene.m_ShotList.clear();
    }
    // A standing shot of a faction at a field position, listed.
    cShot& Add(int faction, double x, double y, double vx)
    {
        cEdShot& s = *m_Command.m_spShot;
        s.m_bSameFaction = 0;
        s.m_nFaction = static_cast<int8_t>(faction);
        SHOTLAUNCH l;
        l.dVX = vx;
        l.nX = static_cast<int>(x);
        l.nY = static_cast<int>(y);
        cShot shot;
        shot.Init(m_Scene.m_nNextShotId++, Player[0], cShot::kKindShot, s, l);
        shot.m_lpTarget = nullptr;
        cShot& added = AddShot(m_Scene.m_ShotList, shot);
        added.m_bOnScreen = 1;
        return added;
    }
    double Sx() const { return m_Scene.m_AxisX.m_dPos; }
    double Sy() const { return m_Scene.m_AxisY.m_dPos; }

    cTempProject m_Prj;
    cScenePlay m_Scene;
    cEdCommand m_Command;
    cCommandRun m_Run;
    bool m_bReady = false;
};

void BM_FireVolley(benchmark::State& state)
{
    cSampleStage st;
    if (!st.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    cEdShot& s = *st.m_Command.m_spShot;
    s.m_nCount = 127;
    s.m_nClones = 20;
    s.m_nFormation = 4;
    s.m_nSpeed = 40;
    s.m_nSpeedClone = 1;
    s.m_bRange = 1;
    s.m_nRange = 10;
    for (auto _ : state) {
        FireShots(st.m_Scene.m_ShotList, Player[0], st.m_Run, s);
        state.PauseTiming();
        if (st.m_Scene.m_ShotList.size() != 127u * 21u)
            state.SkipWithError("the volley is not whole");
        st.ClearShots();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FireVolley)->Unit(benchmark::kMillisecond);

void BM_ShotSubStep(benchmark::State& state)
{
    cSampleStage st;
    if (!st.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    // 3,000 shots over the view's upper rows, drifting a quarter pixel a
    // step and turning back now and then.
    for (int i = 0; i < 3000; ++i)
        st.Add(i % 8, st.Sx() + 8 + (i % 100) * 6, st.Sy() + 8 + (i / 100) * 5, i % 2 ? 2.5 : -2.5);
    st.m_Scene.m_nStepNo = 2;
    long long steps = 0, allocs = 0;
    for (auto _ : state) {
        const long long before = g_nAllocs;
        st.m_Scene.StepShots();
        allocs += g_nAllocs - before;
        if (++steps % 64 == 0) {
            state.PauseTiming();
            for (cShot& shot : st.m_Scene.m_ShotList)
                shot.m_dVX = -shot.m_dVX;
            state.ResumeTiming();
        }
    }
    if (st.m_Scene.m_ShotList.size() != 3000u)
        state.SkipWithError("shots were lost");
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotSubStep)->Unit(benchmark::kMicrosecond);

void BM_ShotPasses(benchmark::State& state)
{
    cSampleStage st;
    if (!st.m_bReady || CharaList.empty()) {
        state.SkipWithError("the sample does not load");
        return;
    }
    cScenePlay& scene = st.m_Scene;
    const cComChara model = CharaList.front();
    CharaList.clear();
    for (cList<cChara*>& l : scene.m_vFactionChara)
        l.clear();
    // 200 characters below the shots, 25 per faction.
    for (int i = 0; i < 200; ++i) {
        CharaList.push_back(model);
        cComChara& c = CharaList.back();
        c.m_nId = 1000 + i;
        c.m_nFaction = i % 8;
        c.m_dX = st.Sx() + 10 + (i % 20) * 31;
        c.m_dY = st.Sy() + 400 + (i / 20) * 33;
        c.ClampX(2);
        c.ClampY(2);
        c.m_bPresent = c.m_bOnScreen = 1;
        scene.m_vFactionChara[c.m_nFaction].push_back(&c);
    }
    // 1,000 shots side by side above them, every other one vanishing on
    // shots.
    cEdShot& s = *st.m_Command.m_spShot;
    s.m_nPower = 1;
    for (int i = 0; i < 1000; ++i) {
        s.m_bVanishByShot = static_cast<int8_t>(i % 2);
        st.Add(i % 8, st.Sx() + (i % 50) * 16, st.Sy() + (i / 50) * 16, 0);
    }
    scene.m_nStepNo = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.ShotsHitCharas());
        scene.ShotsHitShots();
    }
    if (scene.m_ShotList.size() != 1000u)
        state.SkipWithError("shots met");
}
BENCHMARK(BM_ShotPasses)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameShots(benchmark::State& state)
{
    cSampleStage st;
    if (!st.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    const size_t n = static_cast<size_t>(state.range(0));
    cEdShot& s = *st.m_Command.m_spShot;
    s.m_nPower = 0;
    s.m_nImpact = 0;
    s.m_nDropKind = 0;
    long long added = 0;
    // Tops the shots up to n over the view's upper rows.
    auto fill = [&]() {
        for (size_t i = st.m_Scene.m_ShotList.size(); i < n; ++i, ++added) {
            const long long k = added % 3000;
            s.m_bVanishByShot = static_cast<int8_t>(added % 10 == 0);
            st.Add(static_cast<int>(added % 8), st.Sx() + 8 + (k % 100) * 6, st.Sy() + 8 + (k / 100) * 5,
                   added % 2 ? 2.5 : -2.5);
        }
    };
    fill();
    std::vector<double> frames;
    using clock = std::chrono::steady_clock;
    long long frameNo = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const bool on = st.m_Scene.PlayFrame() && st.m_Scene.m_nState == cScenePlay::kStatePlay;
        const double t = std::chrono::duration<double>(clock::now() - t0).count();
        state.SetIterationTime(t);
        if (on) {
            frames.push_back(t);
        } else {
            // A death or the stage's end: the next attempt, with new shots.
            st.ClearShots();
            st.m_Scene.SetStage(1, 0);
            st.m_Scene.m_nState = cScenePlay::kStatePlay;
        }
        if (++frameNo % 64 == 0)
            for (cShot& shot : st.m_Scene.m_ShotList)
                shot.m_dVX = -shot.m_dVX;
        fill();
    }
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return;
    auto at = [&frames](double q) { return frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))]; };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
    state.counters["min_ms"] = frames.front() * 1e3;
}
BENCHMARK(BM_PlayFrameShots)
    ->ArgName("shots")
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

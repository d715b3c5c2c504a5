// The game objects' hot paths on a 512-cell-wide stage at hit level 10 (ten
// sub-steps per frame): one frame of 1,000 computer characters walking on
// the floor (gravity, vertical step, both block checks, as the play step runs
// them per sub-step; target under 1 ms), and the nearest-character search
// over 1,000 characters (target under 10 µs).
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CharaSearch.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 512, kHeight = 15, kCharas = 1000;

// The play field of a kWidth x kHeight stage with a floor of solid blocks
// on its last row, and kCharas walkers standing on it.
struct sField {
    cScenePlay scene;

    sField()
    {
        g_PlayStage.m_dGravity = 0.4;
        g_PlayStage.SetHitLevel(10);
        cScrollAxis& x = scene.m_AxisX;
        x.m_nShift = 0;
        while ((1 << x.m_nShift) <= kWidth + 19)
            ++x.m_nShift;
        x.m_nPitch = 1 << x.m_nShift;
        x.m_nFieldSize = kWidth * 32 + 640;
        x.m_nStageMin = 320;
        x.m_nStageMax = (kWidth + 10) * 32;
        x.SetRange(0, 0, 0, 0);
        cScrollAxis& y = scene.m_AxisY;
        y.m_nPitch = kHeight + 20;
        y.m_nFieldSize = kHeight * 32 + 640;
        y.m_nStageMin = 320;
        y.m_nStageMax = (kHeight + 10) * 32;
        y.SetRange(0, 0, 0, 0);
        g_lpScenePlay = &scene;
        ResetBlockMap(static_cast<long long>(x.m_nPitch) * (kHeight + 20));
        int floor = kHeight - 1 + 10;
        for (int c = 10; c < kWidth + 10; ++c) {
            cBlockCell& cell = BlockMap[c + (floor << x.m_nShift)];
            cell.m_nGraphic = 1;
            cell.m_nBlockType = 1;
            NoteBlockCell(&cell - BlockMap.data());
        }
        Player.assign(1, cPlayer());
        scene.m_vFactionChara.assign(8, {});
        for (int i = 0; i < kCharas; ++i) {
            cComChara& c = CharaList.emplace_back();
            c.Init(i + 1, 1, 0, 1, 1, nullptr, 0, 8, 8, 16, 24, 32, 32, i & 1, 0, 0);
            c.m_Data.m_nGiant = 1;
            c.m_Data.m_nControl = 1;
            c.m_bPresent = 1;
            c.SetCellPos(i % kWidth, kHeight - 2);
            c.m_dSpeedX = (i & 1) ? 0.05 : -0.05;
            c.UpdateScreenRect();
            c.m_bOnScreen = c.IsOnScreen();
            scene.m_vFactionChara[1].push_back(&c);
        }
    }
    ~sField()
    {
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
};

void BM_WalkersOneFrame(benchmark::State& state)
{
    sField f;
    for (auto _ : state) {
        for (int step = 0; step < g_PlayStage.m_nSubSteps; ++step)
            for (cComChara& c : CharaList) {
                c.ApplyGravity();
                c.StepY(2);
                f.scene.CheckBlockX(c);
                f.scene.CheckBlockY(c);
            }
        benchmark::ClobberMemory();
    }
    state.counters["walkers"] = static_cast<double>(CharaList.size());
}
BENCHMARK(BM_WalkersOneFrame)->Unit(benchmark::kMicrosecond);

void BM_FindNearestChara(benchmark::State& state)
{
    sField f;
    CHARAFILTER filter;
    filter.bNotInvincible2 = 1;
    double x = 320 + kWidth * 16;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNearestCharaEx(x, 600, f.scene.m_vFactionChara[1], 0, filter));
}
BENCHMARK(BM_FindNearestChara)->Unit(benchmark::kMicrosecond);

} // namespace

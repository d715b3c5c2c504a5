// The flow runtime at hit level 10 (ten sub-steps per frame): one frame of
// 200 computer characters with 10 flows each, five running waits and five
// key-conditioned moves waiting for player 1's keys, run as the play step
// runs them (target under 1 ms); and one match of a four-condition key
// sequence with a tolerance of 10 frames (target under 2 µs).
#include "data/EdFlow.h"
#include "data/EdKeyCond.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCharas = 200;

cEdKeyCond Key(int key)
{
    cEdKeyCond k;
    k.m_Key[key] = 1;
    k.m_bPressUnbounded = 1;
    return k;
}

cEdCommand Command(int kind, int time)
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = static_cast<int16_t>(time);
    return c;
}

// The ten flows: waits that keep running, and straight moves that start on
// ↓ then → then Z (not pressed in the benchmark, so they stay waiting).
cVector<cEdFlow> TenFlows()
{
    cVector<cEdFlow> flows;
    for (int i = 0; i < 5; ++i) {
        cEdFlow wait;
        wait.m_Command.push_back(Command(1, 1 + i));
        wait.m_Command.push_back(Command(1, 2));
        flows.push_back(wait);
        cEdFlow move;
        move.m_KeyCond.push_back(Key(4));
        move.m_KeyCond.push_back(Key(2));
        move.m_KeyCond.push_back(Key(11));
        cEdCommand line = Command(2, 3);
        line.m_spMove = std::make_shared<cEdMove>();
        move.m_Command.push_back(line);
        flows.push_back(move);
    }
    return flows;
}

struct sStage {
    cScenePlay scene;

    sStage()
    {
        g_PlayStage.m_dGravity = 0.4;
        g_PlayStage.SetHitLevel(10);
        g_lpScenePlay = &scene;
        g_vInput.assign(1, cInput());
        g_vInput[0].TrimLogs();
        Player.assign(1, cPlayer());
        Player[0].m_lpInput = &g_vInput[0];
        cComChara proto;
        proto.m_nSide = 1;
        proto.m_Data.m_Flow = TenFlows();
        for (int i = 0; i < kCharas; ++i) {
            cComChara& c = CharaList.emplace_back(proto);
            c.InitFromData(nullptr, 500, 500, 0);
            c.BuildFlows(c.m_Data.m_Flow, 0, 0, 0);
        }
    }
    ~sStage()
    {
        ClearStageObjects();
        g_lpScenePlay = nullptr;
    }
};

void BM_FlowFrame(benchmark::State& state)
{
    sStage s;
    cInput& in = g_vInput[0];
    int frame = 0;
    for (auto _ : state) {
        in.m_wDir = (++frame & 8) ? 8 : 0; // ↓ now and then: the first key matches
        in.UpdateLogs();
        for (cComChara& c : CharaList)
            c.ResetInstantFlows();
        for (int step = 1; step <= g_PlayStage.m_nSubSteps; ++step) {
            s.scene.m_nStepNo = step;
            for (cComChara& c : CharaList) {
                c.FireEvent(0);
                c.Frame(0);
            }
        }
    }
    state.counters["flows"] = kCharas * 10;
}
BENCHMARK(BM_FlowFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchKeySequence(benchmark::State& state)
{
    sStage s;
    cInput& in = g_vInput[0];
    // ↓, a pause, →, a pause, ↑, a pause, then Z held: the whole sequence
    // matches, each step back needing most of the tolerance.
    const uint16_t dirs[] = {8, 8, 8, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0};
    for (uint16_t d : dirs) {
        in.m_wDir = d;
        in.m_wButton = 0;
        in.UpdateLogs();
    }
    in.m_wDir = 0;
    in.m_wButton = 1;
    in.UpdateLogs();
    cEdKeyCond k0 = Key(4), k1 = Key(2), k2 = Key(3), k3 = Key(11);
    cVector<const cEdKeyCond*> conds = {&k0, &k1, &k2, &k3};
    cChara& c = CharaList.front();
    s.scene.m_lpCurChara = &c;
    if (!c.MatchKeySequence(conds, 10))
        state.SkipWithError("the sequence does not match");
    for (auto _ : state)
        benchmark::DoNotOptimize(c.MatchKeySequence(conds, 10));
}
BENCHMARK(BM_MatchKeySequence);

} // namespace

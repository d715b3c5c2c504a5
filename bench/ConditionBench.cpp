// Start conditions at hit level 10 (ten sub-steps per frame): one frame of
// 200 computer characters with 10 idle flows each, every flow testing its
// three start conditions (a common variable and the character's HP, which
// hold, and a distance to player 1, which does not) at every sub-step, run
// as the play step runs them. Target: under 2 ms.
#include "data/EdCond.h"
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCharas = 200;
constexpr int kFlows = 10;

cEdCond Cond(int type, int op, int value)
{
    cEdCond k;
    k.m_nType = static_cast<int8_t>(type);
    k.m_nOp = static_cast<int8_t>(op);
    k.m_nValue = value;
    return k;
}

cVector<cEdFlow> IdleFlows()
{
    cEdCond var = Cond(1, 0, 0); // common variable 0 == 0
    var.m_nVar = 0;
    cEdCond hp = Cond(4, 2, 1);  // own HP >= 1
    hp.m_nItem = 1;
    cEdCond near = Cond(7, 0, 2); // within 2 hbl on both sides
    near.m_nAxis = 0;
    cVector<cEdFlow> flows;
    for (int i = 0; i < kFlows; ++i) {
        cEdFlow f;
        f.m_Cond = {var, hp, near};
        cEdCommand wait;
        wait.m_nKind = 1;
        wait.m_nTime = 1;
        f.m_Command.push_back(wait);
        flows.push_back(f);
    }
    return flows;
}

struct sStage {
    cScenePlay scene;
    cProgress saved = Progress;

    sStage()
    {
        g_PlayStage.m_dGravity = 0.4;
        g_PlayStage.SetHitLevel(10);
        g_lpScenePlay = &scene;
        g_vInput.assign(1, cInput());
        g_vInput[0].TrimLogs();
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        Player.assign(1, cPlayer());
        Player[0].m_lpInput = &g_vInput[0];
        Player[0].m_rcScreen = {2000, 2000, 2031, 2031}; // far from everyone
        cComChara proto;
        proto.m_nSide = 1;
        proto.m_nDrawW = proto.m_nDrawH = 32;
        proto.m_Data.m_Flow = IdleFlows();
        proto.m_Data.m_nHP = 10;
        for (int i = 0; i < kCharas; ++i) {
            cComChara& c = CharaList.emplace_back(proto);
            c.InitFromData(nullptr, 400 + i, 500, 0);
            c.m_nHp = 10;
            c.m_dX = 400 + i;
            c.m_dY = 500;
            c.BuildFlows(c.m_Data.m_Flow, 0, 0, 0);
        }
    }
    ~sStage()
    {
        ClearStageObjects();
        g_lpScenePlay = nullptr;
        Progress = saved;
    }
};

void BM_IdleFlowConditions(benchmark::State& state)
{
    sStage s;
    for (auto _ : state) {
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
    for (cComChara& c : CharaList)
        for (const cFlowRun& run : c.FlowRuns())
            if (run.m_bRunning)
                state.SkipWithError("a flow started: the conditions must stay unmet");
    state.counters["conditions"] = kCharas * kFlows * 3 * g_PlayStage.m_nSubSteps;
}
BENCHMARK(BM_IdleFlowConditions)->Unit(benchmark::kMicrosecond);

} // namespace

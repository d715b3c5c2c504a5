// Stages whose content asks the play for more than a frame can hold, each
// played for 300 frames (hit level 10, no drawing) from its set-up; the
// counters are the frames' times in milliseconds (p50, p95, max) and what is
// alive at the end. The target of each is a p95 frame under 50 ms and no
// frame over 250 ms.
//
// BM_StallShotVolleys: six computer characters firing, every tenth of a
// second, volleys of 21 shots in 128 clones (the explosion formation): the
// shots that leave their lists every sub-step, and the limit on shots alive.
//
// BM_StallZeroWaits: a game wait of 0 tenths on every frame.
//
// BM_StallFailingCodeLine: a code line that fails on every run (a division
// by zero): its box once, its later errors logged.
//
// BM_StallSummonFlood: a character summoning 127 computer characters every
// tenth of a second: the limit on characters alive.
#include "common/MessageBox.h"
#include "data/EdCommand.h"
#include "data/EdFlow.h"
#include "data/EdPalette.h"
#include "data/EdShot.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 300;

cEdCommand Command(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = 9999;
    for (int32_t p : params)
        c.m_Param.push_back(p);
    if (kind >= 11 && kind <= 15)
        c.m_spShot = std::make_shared<cEdShot>();
    return c;
}

// A 60 x 20 stage with a floor, player 1 at its left and computer
// characters beside it, each running the flow.
void Stage(int charas, const cEdFlow& flow)
{
    g_PlayStage = cEdStage(eStageForm::Game);
    g_PlayStage.m_nWidth = 60;
    g_PlayStage.m_nHeight = 20;
    g_PlayStage.m_nHitLevel = 10;
    cEdBlock b;
    b.m_nGraphic = 1;
    b.m_nBlockType = 1;
    for (int x = 0; x < 60; ++x) {
        b.m_nX = static_cast<int16_t>(x);
        b.m_nY = 15;
        g_PlayStage.m_Block.push_back(b);
    }
    cEdChara p;
    p.m_nControl = 0;
    p.m_nGraphic = 1;
    p.m_nX = 2;
    p.m_nY = 14;
    p.m_nHP = 999999;
    p.m_nInvincible = 2;
    g_PlayStage.m_Chara.push_back(p);
    for (int i = 0; i < charas; ++i) {
        cEdChara c;
        c.m_nControl = 1;
        c.m_nGraphic = 1;
        c.m_nFaction = 1;
        c.m_nHP = 10;
        c.m_nX = static_cast<int16_t>(8 + 2 * i);
        c.m_nY = 14;
        c.m_Flow.push_back(flow);
        g_PlayStage.m_Chara.push_back(c);
    }
    g_PlayStage.SetHitLevel(10);
    g_StageSettings = cEdStage(eStageForm::Game);
    g_StageSettings.CopySettings(g_PlayStage, true);
}

cEdFlow FlowOf(cEdCommand c)
{
    cEdFlow f;
    f.m_Command.push_back(std::move(c));
    return f;
}

// Plays the stage set up by setUp for kFrames frames and reports the
// frames' times and what is alive at the end.
void PlayStalling(benchmark::State& state, const std::function<void()>& setUp)
{
    cTempProject prj;
    const cEdSystem savedSystem = SystemData;
    const cEdPalette savedPalette = CommonPalette;
    SystemData = cEdSystem();
    setUp();
    int boxes = 0;
    MessageBoxHandler prev = SysSetMessageBoxHandler([&](const std::string&, const std::string&, unsigned) {
        ++boxes;
        return IDOK;
    });
    g_vInput.assign(1, cInput());
    std::vector<double> ms;
    size_t shots = 0, charas = 0;
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        scene.SetStage(0, 1);
        scene.m_nState = cScenePlay::kStatePlay;
        for (auto _ : state) {
            for (int i = 0; i < kFrames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                scene.PlayFrame();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        }
        shots = scene.m_ShotList.size();
        charas = CharaList.size();
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
    SysSetMessageBoxHandler(prev);
    SystemData = savedSystem;
    CommonPalette = savedPalette;
    g_PlayStage = cEdStage(eStageForm::Game);
    g_StageSettings = cEdStage(eStageForm::Game);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = at(1.0);
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["charas"] = static_cast<double>(charas);
    state.counters["boxes"] = boxes;
}

void BM_StallShotVolleys(benchmark::State& state)
{
    PlayStalling(state, [] {
        cEdCommand shot = Command(11);
        cEdShot& s = *shot.m_spShot;
        s.m_nCount = 21;
        s.m_nClones = 127;
        s.m_nFormation = 4; // explosion
        s.m_nGraphic = 1;
        s.m_nSpeed = 40;
        s.m_nFaction = 1;
        s.m_bSameFaction = 0;
        Stage(6, FlowOf(shot));
    });
}
BENCHMARK(BM_StallShotVolleys)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StallZeroWaits(benchmark::State& state)
{
    PlayStalling(state, [] {
        cEdCommand wait = Command(18, {0});
        wait.m_nTime = 0;
        Stage(1, FlowOf(wait));
    });
}
BENCHMARK(BM_StallZeroWaits)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StallFailingCodeLine(benchmark::State& state)
{
    PlayStalling(state, [] {
        cEdCommand code = Command(36);
        code.m_nTime = 0;
        code.m_strText = "C1 = 1 / 0";
        Stage(1, FlowOf(code));
    });
}
BENCHMARK(BM_StallFailingCodeLine)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StallSummonFlood(benchmark::State& state)
{
    PlayStalling(state, [] {
        CommonPalette = cEdPalette();
        CommonPalette.m_Chara.resize(2);
        cEdChara& e = CommonPalette.m_Chara[1];
        e.m_nControl = 1;
        e.m_nGraphic = 1;
        e.m_nFaction = 1;
        e.m_nHP = 10;
        cEdCommand summon = Command(14);
        cEdShot& s = *summon.m_spShot;
        s.m_nCount = 127;
        s.m_nFormation = 4; // explosion: all from one point
        s.m_nSummonIndex = 1;
        s.m_nDir = 6;       // above the summoner
        Stage(1, FlowOf(summon));
    });
}
BENCHMARK(BM_StallSummonFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

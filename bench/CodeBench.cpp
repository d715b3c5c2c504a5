// The expression language of the code command, as the command runs it:
// RunCode of "hp = hp + rand(1,10) * 2" for a character (target under
// 2 µs), and of a line of 5,000 characters whose groups nest 64 deep, each
// group holding a sum of 17 terms (target under 1 ms).
#include "data/EdStage.h"
#include "game/core/GameRand.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Code.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct sStage {
    cScenePlay scene;
    cComChara chara;

    sStage()
    {
        g_PlayStage.SetHitLevel(10);
        g_lpScenePlay = &scene;
        Player.assign(1, cPlayer());
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        scene.m_vStageVar.assign(cScenePlay::kStageVars, 0);
        chara.m_nSide = 1;
        chara.m_vVar.Reset(cChara::kVars);
        chara.m_Data.m_nHP = 999999;
        chara.m_nHp = 1;
        GameSrand(1);
    }
    ~sStage()
    {
        ClearStageObjects();
        g_lpScenePlay = nullptr;
    }
};

// "C1 = " and 64 groups one inside the other, each a sum of 17 ones
// around the next, padded at the top with further ones to 5,000 bytes.
std::string LongLine(int* expected)
{
    std::string inner = "1";
    int sum = 1;
    for (int depth = 0; depth < 64; ++depth) {
        std::string group = "(" + inner;
        for (int k = 0; k < 17; ++k)
            group += " + 1";
        inner = group + ")";
        sum += 17;
    }
    std::string line = "C1 = " + inner;
    while (line.size() + 4 <= 5000) {
        line += " + 1";
        ++sum;
    }
    *expected = sum;
    return line;
}

void BM_RunCodeShort(benchmark::State& state)
{
    sStage s;
    const std::string line = "hp = hp + rand(1,10) * 2";
    for (auto _ : state) {
        s.chara.m_nHp = 1;
        benchmark::DoNotOptimize(RunCode(line, &s.chara));
    }
    if (s.chara.m_nHp < 3 || s.chara.m_nHp > 21)
        state.SkipWithError("the line did not add its value");
}
BENCHMARK(BM_RunCodeShort);

void BM_RunCodeNested(benchmark::State& state)
{
    sStage s;
    int expected = 0;
    const std::string line = LongLine(&expected);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunCode(line, &s.chara));
    if (Progress.m_vCommonVal[1] != expected || g_bCodeError)
        state.SkipWithError("the long line was not evaluated");
    state.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_RunCodeNested)->Unit(benchmark::kMicrosecond);

} // namespace

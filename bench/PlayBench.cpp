// The play scene's own work.
//
// BM_PlayFrameSampleStage: one frame of play of the sample's first stage at
// hit level 10 (ten sub-steps), without drawing: player 1's input, the
// clock, the sub-steps with the block collision and the player's flows,
// player 1 holding → so it walks (and, at the gap, falls and the stage is
// set up again). The target is under 0.1 ms.
//
// BM_SetStageFullBlockLayer: the stage set-up of a 512 x 512 stage whose
// every cell holds a block: the scroll geometry, the block map filled from
// the placement list, player 1. The target is under 150 ms; the counter
// "map_MB" is the block map's size, to stay under 128 MB.
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_PlayFrameSampleStage(benchmark::State& state)
{
    cTempProject prj;
    std::filesystem::copy(ZMB_SOURCE_DIR "/sample", prj.Root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (!Database.LoadForGame() || !SystemData.LoadFile(ProjectPath(kPathSystem)) ||
        !CommonPalette.LoadFile(ProjectPath(kPathCommonPalette)) ||
        !LoadStageFileForPlay("data\\stg4\\c01-1.stg4_441", 0, &g_StageSettings)) {
        state.SkipWithError("the sample does not load");
        return;
    }
    g_PlayStage.m_nHitLevel = g_StageSettings.m_nHitLevel = 10;
    g_vInput.assign(1, cInput());
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        scene.SetStage(0, 1);
        scene.m_nState = cScenePlay::kStatePlay;
        for (auto _ : state) {
            g_vInput[0].m_wDir = kDirRight;
            if (!scene.PlayFrame() || scene.m_nState != cScenePlay::kStatePlay) {
                // A death or the stage's end: the next attempt.
                scene.SetStage(1, 0);
                scene.m_nState = cScenePlay::kStatePlay;
            }
        }
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
}
BENCHMARK(BM_PlayFrameSampleStage)->Unit(benchmark::kMicrosecond);

void BM_SetStageFullBlockLayer(benchmark::State& state)
{
    cTempProject prj;
    g_PlayStage = cEdStage(eStageForm::Game);
    g_PlayStage.m_nWidth = g_PlayStage.m_nHeight = 512;
    cEdBlock b;
    b.m_nGraphic = 1;
    b.m_nBlockType = 1;
    g_PlayStage.m_Block.reserve(512 * 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            b.m_nX = static_cast<int16_t>(x);
            b.m_nY = static_cast<int16_t>(y);
            g_PlayStage.m_Block.push_back(b);
        }
    }
    cEdChara p;
    p.m_nControl = 0;
    p.m_nGraphic = 1;
    p.m_nAnimeSet = 0;
    g_PlayStage.m_Chara.push_back(p);
    g_StageSettings = cEdStage(eStageForm::Game);
    g_StageSettings.CopySettings(g_PlayStage, true);
    g_vInput.assign(1, cInput());
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        for (auto _ : state)
            scene.SetStage(0, 1);
        state.counters["map_MB"] = static_cast<double>(BlockMap.capacity() * sizeof(cBlockCell)) / (1024.0 * 1024.0);
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
    g_PlayStage = cEdStage(eStageForm::Game);
}
BENCHMARK(BM_SetStageFullBlockLayer)->Unit(benchmark::kMillisecond);

} // namespace

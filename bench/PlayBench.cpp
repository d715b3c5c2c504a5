// The play scene's own work.
//
// BM_PlayFrameSampleStage: one frame of play of the sample's first stage at
// hit level 10 (ten sub-steps), without drawing: player 1's input, the
// clock, the sub-steps with the block collision and the player's flows,
// player 1 holding → so it walks (and, at the gap, falls and the stage is
// set up again). The target is under 0.1 ms.
//
// BM_PlayFrameCrowdedStage: one frame of play (ten sub-steps, no drawing)
// of a 512 x 512 stage with 200 walking computer characters (50 in view),
// 20 block characters and 200 items: activity, the characters' flows and
// moves, the block characters' pushes and the item contacts. The target is
// under 6 ms.
//
// BM_GetNextStageFile: finding the newest version of the next stage of a
// series in a folder of 500 stage files. The target is under 5 ms.
//
// BM_SetStageFullBlockLayer: the stage set-up of a 512 x 512 stage whose
// every cell holds a block: the scroll geometry, the block map filled from
// the placement list, player 1. The target is under 150 ms; the counter
// "map_MB" is the block map's size, to stay under 128 MB.
#include "data/EdDatabase.h"
#include "data/EdFlow.h"
#include "data/EdMove.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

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

// A 512 x 512 stage with a floor on row 14 and, on it, 200 walking
// computer characters (50 of them in the first view), 20 block characters
// moving to and fro (5 in view) and 200 items (50 in view).
void CrowdedStage()
{
    g_PlayStage = cEdStage(eStageForm::Game);
    g_PlayStage.m_nWidth = g_PlayStage.m_nHeight = 512;
    g_PlayStage.m_nHitLevel = 10;
    cEdBlock b;
    b.m_nGraphic = 1;
    b.m_nBlockType = 1;
    for (int x = 0; x < 512; ++x) {
        b.m_nX = static_cast<int16_t>(x);
        b.m_nY = 14;
        g_PlayStage.m_Block.push_back(b);
    }
    cEdChara p;
    p.m_nControl = 0;
    p.m_nGraphic = 1;
    p.m_nX = 2;
    p.m_nY = 13;
    g_PlayStage.m_Chara.push_back(p);
    auto move = [](int dir) {
        cEdCommand c;
        c.m_nKind = 2;
        c.m_nTime = 20;
        c.m_spMove = std::make_shared<cEdMove>();
        c.m_spMove->m_nDir = static_cast<int8_t>(dir);
        c.m_spMove->m_nSpeed = 10;
        return c;
    };
    cEdFlow patrol;
    patrol.m_Command.push_back(move(3));
    patrol.m_Command.push_back(move(2));
    auto place = [&](int x, int y, bool block) {
        cEdChara c;
        c.m_nControl = 1;
        c.m_nGraphic = 1;
        c.m_nFaction = 1;
        c.m_nHP = 3;
        c.m_nBodyPower = 1;
        c.m_bBlock = block ? 1 : 0;
        c.m_nFlying = block ? 2 : 0;
        c.m_nX = static_cast<int16_t>(x);
        c.m_nY = static_cast<int16_t>(y);
        c.m_Flow.push_back(patrol);
        g_PlayStage.m_Chara.push_back(c);
    };
    for (int i = 0; i < 200; ++i)
        place(i < 50 ? 3 + i % 16 : 30 + (i - 50) * 3, 13, false);
    for (int i = 0; i < 20; ++i)
        place(i < 5 ? 4 + 3 * i : 60 + 20 * i, 10, true);
    for (int i = 0; i < 200; ++i) {
        cEdItem it;
        it.m_nGraphic = 1;
        it.m_nPickup = 2;
        it.m_nX = static_cast<int16_t>(i < 50 ? 3 + i % 16 : 30 + (i - 50) * 3);
        it.m_nY = static_cast<int16_t>(i < 50 ? 5 + i / 16 : 12);
        g_PlayStage.m_Item.push_back(it);
    }
    g_StageSettings = cEdStage(eStageForm::Game);
    g_StageSettings.CopySettings(g_PlayStage, true);
}

void BM_PlayFrameCrowdedStage(benchmark::State& state)
{
    cTempProject prj;
    CrowdedStage();
    g_vInput.assign(1, cInput());
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        scene.SetStage(0, 1);
        scene.m_nState = cScenePlay::kStatePlay;
        state.counters["charas"] = static_cast<double>(CharaList.size());
        for (auto _ : state) {
            if (!scene.PlayFrame() || scene.m_nState != cScenePlay::kStatePlay) {
                scene.SetStage(1, 0);
                scene.m_nState = cScenePlay::kStatePlay;
            }
        }
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
    g_PlayStage = cEdStage(eStageForm::Game);
}
BENCHMARK(BM_PlayFrameCrowdedStage)->Unit(benchmark::kMillisecond);

void BM_GetNextStageFile(benchmark::State& state)
{
    cTempProject prj;
    std::filesystem::create_directories(prj.Root() / "data" / "stg4");
    for (int w = 0; w < 100; ++w)
        for (int n = 1; n <= 5; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "w%02d-%d.stg4_%03d", w, n, 441 + n % 2);
            std::ofstream(prj.Root() / "data" / "stg4" / name) << "x";
        }
    g_PlayStage = cEdStage(eStageForm::Game);
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        Progress.SetStageFile("data\\stg4\\w42-1.stg4_441");
        scene.m_nNextStage = 2;
        std::string out;
        for (auto _ : state)
            benchmark::DoNotOptimize(scene.GetNextStageFile(out, 2));
        if (out != "data\\stg4\\w42-2.stg4_441")
            state.SkipWithError(("found " + out).c_str());
        g_lpScenePlay = nullptr;
    }
}
BENCHMARK(BM_GetNextStageFile)->Unit(benchmark::kMillisecond);

} // namespace

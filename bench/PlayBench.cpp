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
// BM_PlayFrameCharas/charas:N: one frame of play (ten sub-steps, no
// drawing) of a 512 x 512 stage with floors on every fourth row and N
// walking computer characters of four factions with a patrol flow: a
// hundredth of them crowd the first view, where they meet each other (a
// body touch, no damage), the rest stand spread evenly over the floors of
// the whole stage, most of them far outside their action range. Each
// frame is timed on its own; the counters are the median, 99th percentile
// and shortest frame in ms (the target: median and p99 under 16.7), and at
// 1,000 and 10,000 "growth", the median frame over that of the run with a
// tenth of the characters in the same process (linear is 10; the target
// is under 12). With awake:1 every character acts wherever it stands (its
// action range is the whole stage), so none of them rests: every one is
// awake and in its action range in every sub-step.
//
// BM_PlayFrameLargestStage: the largest stage, 512 x 512 with all three
// layers full: a block in every cell (a solid floor on every sixteenth row,
// the rest passable), an item in every cell and a flying computer
// character of four factions patrolling in every cell but player 1's
// (262,143), each carrying the item of its cell, saved to its file and
// read back by the game's load. Player 1 walks right along its floor, so the view scrolls
// over the characters. Each frame (ten sub-steps, no drawing) is timed on
// its own: median, p99 and least in ms (the target: under 16.7), their
// ratio to that budget ("vs_budget"), the set-up's time in ms and the
// process's peak resident size in MiB from the load of the file on (the
// target: under 600; making the file is not counted).
//
// BM_RestartLargestStage: the same stage after player 1 walked a while:
// player 1 dies and the stage is set up again, as the death display's end
// does (SetStage(1, 0)), and play goes on. Each iteration is one restart;
// "restart_ms" is the median of the set-up with the first frame after it
// (the target: under 50, no freeze a person sees), "restart_max_ms" the
// longest, "after_max_ms" the longest of the 30 frames that follow each,
// "peak_MiB" the process's peak resident size from the load of the file on.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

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

// A flow of two straight moves of 20 frames each, one way and back, that
// keeps a character walking to and fro.
cEdFlow PatrolFlow()
{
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
    return patrol;
}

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
    const cEdFlow patrol = PatrolFlow();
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

// The process's peak resident size so far (since the last
// ResetPeakResident), in MiB.
double PeakResidentMiB()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key)
        if (key == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
    return 0;
}

// Gives the memory the benchmark's own set-up freed back to the system and
// starts the peak anew, so that it counts what the game then holds.
void ResetPeakResident()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The median, 99th percentile and least of the frame times, in ms.
void ReportFrames(benchmark::State& state, std::vector<double> frames)
{
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    auto at = [&frames](double q) { return frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))]; };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
    state.counters["min_ms"] = frames.front() * 1e3;
}

// Player 1's placement at a cell of the play stage, with 9 hit points.
const cEdChara& AddPlayer1(int column, int row)
{
    cEdChara p;
    p.m_nControl = 0;
    p.m_nGraphic = 1;
    p.m_nX = static_cast<int16_t>(column);
    p.m_nY = static_cast<int16_t>(row);
    p.m_nHP = 9;
    g_PlayStage.m_Chara.push_back(p);
    return g_PlayStage.m_Chara.back();
}

// A 512 x 512 stage with floors on rows 4, 8, ... 508 and player 1 in the
// first view; n walking characters of factions 1 to 4 patrolling to and
// fro: one in a hundred on the first view's floors, the others spread
// evenly over every floor of the stage.
void CrowdOfCharas(int n, bool awake)
{
    g_PlayStage = cEdStage(eStageForm::Game);
    g_PlayStage.m_nWidth = g_PlayStage.m_nHeight = 512;
    g_PlayStage.m_nHitLevel = 10;
    cEdBlock b;
    b.m_nGraphic = 1;
    b.m_nBlockType = 1;
    for (int y = 4; y < 512; y += 4)
        for (int x = 0; x < 512; ++x) {
            b.m_nX = static_cast<int16_t>(x);
            b.m_nY = static_cast<int16_t>(y);
            g_PlayStage.m_Block.push_back(b);
        }
    AddPlayer1(1, 3);
    const cEdFlow patrol = PatrolFlow();
    const int near = n / 100, far = n - near;
    const long long floorCells = 127LL * 512;
    for (int i = 0; i < n; ++i) {
        cEdChara c;
        c.m_nControl = 1;
        c.m_nGraphic = 1;
        c.m_nFaction = static_cast<int8_t>(1 + i % 4);
        c.m_nHP = 3;
        c.m_nBodyPower = 0;
        c.m_nBodyImpact = 0;
        c.m_nActRange = static_cast<int8_t>(awake ? 3 : 0);
        if (i < near) {
            c.m_nX = static_cast<int16_t>(3 + (i * 7) % 16);
            c.m_nY = static_cast<int16_t>(3 + 4 * (i % 3));
        } else {
            const long long k = static_cast<long long>(i - near) * floorCells / far;
            c.m_nX = static_cast<int16_t>(k % 512);
            c.m_nY = static_cast<int16_t>(3 + 4 * (k / 512));
        }
        c.m_Flow.push_back(patrol);
        g_PlayStage.m_Chara.push_back(c);
    }
    g_StageSettings = cEdStage(eStageForm::Game);
    g_StageSettings.CopySettings(g_PlayStage, true);
}

// Sets the play stage up in a scene of its own (its time in the counter
// "setup_ms"; the peak resident size before it, with the stage's
// placements built, in "stage_MiB" and after the frames in "peak_MiB"), plays a frame per iteration, player 1 holding `dir`, each
// frame timed on its own, and reports them (ReportFrames). The frame
// times, or none when a frame ended early.
std::vector<double> PlayTimedFrames(benchmark::State& state, uint16_t dir, const char* endedEarly)
{
    cTempProject prj;
    g_vInput.assign(1, cInput());
    std::vector<double> frames;
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        using clock = std::chrono::steady_clock;
        state.counters["stage_MiB"] = PeakResidentMiB();
        const auto s0 = clock::now();
        scene.SetStage(0, 1);
        state.counters["setup_ms"] = std::chrono::duration<double>(clock::now() - s0).count() * 1e3;
        scene.m_nState = cScenePlay::kStatePlay;
        state.counters["charas"] = static_cast<double>(CharaList.size());
        for (auto _ : state) {
            g_vInput[0].m_wDir = dir;
            const auto t0 = clock::now();
            const bool on = scene.PlayFrame() && scene.m_nState == cScenePlay::kStatePlay;
            frames.push_back(std::chrono::duration<double>(clock::now() - t0).count());
            state.SetIterationTime(frames.back());
            if (!on) {
                state.SkipWithError(endedEarly);
                frames.clear();
                break;
            }
        }
        state.counters["peak_MiB"] = PeakResidentMiB();
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
    }
    g_PlayStage = cEdStage(eStageForm::Game);
    ReportFrames(state, frames);
    return frames;
}

void BM_PlayFrameCharas(benchmark::State& state)
{
    // By whether all are awake and the count of characters, in this process.
    static std::map<std::pair<bool, int64_t>, double> medians;
    const int n = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    CrowdOfCharas(n, awake);
    std::vector<double> frames = PlayTimedFrames(state, 0, "the crowd's frame ended early");
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    medians[{awake, n}] = frames[frames.size() / 2];
    if (auto it = medians.find({awake, n / 10}); it != medians.end())
        state.counters["growth"] = medians[{awake, n}] / it->second;
}
BENCHMARK(BM_PlayFrameCharas)
    ->ArgNames({"charas", "awake"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The largest stage: every cell of the three layers used, in the play
// stage as the game's load of its file leaves it. False when the file
// could not be written or read.
bool LargestStage()
{
    constexpr int kSize = 512;
    g_PlayStage = cEdStage(eStageForm::Game);
    g_PlayStage.m_nWidth = g_PlayStage.m_nHeight = kSize;
    g_PlayStage.m_nHitLevel = 10;
    g_PlayStage.m_Block.reserve(kSize * kSize);
    g_PlayStage.m_Item.reserve(kSize * kSize);
    g_PlayStage.m_Chara.reserve(kSize * kSize);
    cEdBlock b;
    cEdItem it;
    it.m_nGraphic = 1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            b.m_nGraphic = static_cast<int16_t>(1 + (x + y) % 100);
            b.m_nBlockType = y % 16 == 14 ? 1 : 0;
            b.m_nX = it.m_nX = static_cast<int16_t>(x);
            b.m_nY = it.m_nY = static_cast<int16_t>(y);
            g_PlayStage.m_Block.push_back(b);
            g_PlayStage.m_Item.push_back(it);
        }
    const cEdChara p = AddPlayer1(1, 13);
    cEdChara c;
    c.m_nControl = 1;
    c.m_nGraphic = 1;
    c.m_nHP = 3;
    c.m_nBodyPower = 0;
    c.m_nBodyImpact = 0;
    c.m_nFlying = 1;
    c.m_Flow.push_back(PatrolFlow());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (x == p.m_nX && y == p.m_nY)
                continue;
            c.m_nFaction = static_cast<int8_t>(1 + (x + y) % 4);
            c.m_nX = static_cast<int16_t>(x);
            c.m_nY = static_cast<int16_t>(y);
            // It carries the item of its cell, as the stage's load gives it.
            c.m_bCarryItem = 1;
            c.m_nPlaceValue = y * kSize + x;
            g_PlayStage.m_Chara.push_back(c);
        }
    // The game plays it as it reads it from its file: the stage is saved
    // and read back through the game's own load, in a project of its own.
    cTempProject prj;
    std::filesystem::create_directories(prj.Root() / "data" / "stg4");
    const char* const path = "data\\stg4\\largest.stg4_441";
    const bool saved = g_PlayStage.SaveFile(path) == 1;
    g_PlayStage = cEdStage(eStageForm::Game);
    g_StageSettings = cEdStage(eStageForm::Game);
    // The game starts with the file on disk: what making it held is not
    // the game's.
    ResetPeakResident();
    return saved && LoadStageFileForPlay(path, 0, &g_StageSettings) == 1;
}

void BM_PlayFrameLargestStage(benchmark::State& state)
{
    if (!LargestStage()) {
        state.SkipWithError("the largest stage did not save and load");
        return;
    }
    if (!PlayTimedFrames(state, kDirRight, "the largest stage's frame ended early").empty())
        state.counters["vs_budget"] = state.counters["median_ms"] / 16.7;
}
BENCHMARK(BM_PlayFrameLargestStage)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RestartLargestStage(benchmark::State& state)
{
    if (!LargestStage()) {
        state.SkipWithError("the largest stage did not save and load");
        return;
    }
    g_vInput.assign(1, cInput());
    std::vector<double> restarts, after;
    {
        cScenePlay scene;
        g_lpScenePlay = &scene;
        scene.SetStage(0, 1);
        scene.m_nState = cScenePlay::kStatePlay;
        using clock = std::chrono::steady_clock;
        auto frame = [&scene]() {
            g_vInput[0].m_wDir = kDirRight;
            return scene.PlayFrame() && scene.m_nState == cScenePlay::kStatePlay;
        };
        bool on = true;
        for (int f = 0; f < 30 && on; ++f)
            on = frame();
        for (auto _ : state) {
            if (!on)
                break;
            const auto t0 = clock::now();
            scene.SetStage(1, 0);
            scene.m_nState = cScenePlay::kStatePlay;
            on = frame();
            restarts.push_back(std::chrono::duration<double>(clock::now() - t0).count());
            state.SetIterationTime(restarts.back());
            double longest = 0;
            for (int f = 0; f < 30 && on; ++f) {
                const auto t1 = clock::now();
                on = frame();
                longest = std::max(longest, std::chrono::duration<double>(clock::now() - t1).count());
            }
            after.push_back(longest);
        }
        state.counters["charas"] = static_cast<double>(CharaList.size());
        state.counters["peak_MiB"] = PeakResidentMiB();
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = nullptr;
        if (!on) {
            state.SkipWithError("the largest stage's frame ended early");
            return;
        }
    }
    g_PlayStage = cEdStage(eStageForm::Game);
    std::sort(restarts.begin(), restarts.end());
    if (restarts.empty())
        return;
    state.counters["restart_ms"] = restarts[restarts.size() / 2] * 1e3;
    state.counters["restart_max_ms"] = restarts.back() * 1e3;
    state.counters["after_max_ms"] = *std::max_element(after.begin(), after.end()) * 1e3;
}
BENCHMARK(BM_RestartLargestStage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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

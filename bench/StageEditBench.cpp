// Editing the largest stage (512 x 512, every cell of the three layers
// used) with a one-step history: a brush stroke of 100 cells with the undo
// step it opens first, and one undo.
// The step is the one the program opens for the stroke: the normal pen
// (pen 0) opens it for all three layers, as any stroke with Shift held does;
// the line, rectangle and fill pens (pen 1) for the layer they paint. The
// step keeps the cells the stroke changed (the label says how many of each
// layer, or "whole" for a layer kept whole).
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEdit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void FullStage()
{
    Stage.Init();
    Stage.SetSize(512, 512, false, false);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const long long i = Stage.CellIndex(x, y);
            Stage.m_Block[i].m_nGraphic = static_cast<int16_t>(1 + (x + y) % 100);
            Stage.m_Chara[i].m_nGraphic = static_cast<int16_t>(1 + x % 50);
            Stage.m_Item[i].m_nGraphic = static_cast<int16_t>(1 + y % 50);
        }
    StageDoc.Reset();
    StageDoc.m_bStageOpen = 1;
    StageDoc.AllocUndo(1, Stage.m_nPitch, Stage.m_nHeight);
    StageDoc.m_vBlockBrush[0].m_nGraphic = 7;
}

// The step a pen opens before its stroke (the window's SaveCellUndo).
void SaveUndoAll(int flags = kUndoAll)
{
    StageDoc.PushCellUndo(flags);
    StageDoc.m_nRedoCount = 0;
}

// The layers the program's undo step for a stroke covers.
int StrokeUndoFlags(bool normalPen, bool shift)
{
    return normalPen || shift ? kUndoAll : kUndoBlock;
}

// What the newest undo step holds: the cells it noted per layer.
std::string StepLabel()
{
    if (StageDoc.m_nUndoCount != 1)
        return "no undo step";
    static const char* const kLayers[3] = {"blocks", "characters", "items"};
    std::string label = "undo step:";
    for (int layer = 0; layer < 3; ++layer) {
        const long long cells = StageDoc.NewestStepCells(layer);
        label += std::string(layer ? ", " : " ") + (cells < 0 ? "whole" : std::to_string(cells)) + " " + kLayers[layer];
    }
    return label;
}

void BM_BrushStroke100(benchmark::State& state)
{
    FullStage();
    const bool normalPen = state.range(0) == 0;
    const bool shift = state.range(1) != 0;
    for (auto _ : state) {
        SaveUndoAll(StrokeUndoFlags(normalPen, shift));
        for (int i = 0; i < 100; ++i)
            PaintBrush(100 + i, 200, shift);
        benchmark::ClobberMemory();
    }
    state.SetLabel(StepLabel());
}
BENCHMARK(BM_BrushStroke100)
    ->ArgNames({"pen", "shift"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_UndoOneStroke(benchmark::State& state)
{
    FullStage();
    const bool normalPen = state.range(0) == 0;
    const bool shift = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveUndoAll(StrokeUndoFlags(normalPen, shift));
        for (int i = 0; i < 100; ++i)
            PaintBrush(100 + i, 200, shift);
        state.ResumeTiming();
        StageDoc.Undo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UndoOneStroke)
    ->ArgNames({"pen", "shift"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One layer's part of the snapshot (1 blocks, 2 characters, 4 items).
void BM_SnapshotLayer(benchmark::State& state)
{
    FullStage();
    const int flags = static_cast<int>(state.range(0));
    for (auto _ : state)
        StageDoc.PushUndo(flags);
}
BENCHMARK(BM_SnapshotLayer)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

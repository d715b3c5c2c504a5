// What the stage view's tools do to the open stage (Stage), with the brushes
// and the edit layer of the stage document (StageDoc): painting the brush,
// lines, rectangles, the flood fill, and the right-button region's pick-up,
// clearing and turning. Cells outside the stage are never written. `shift`
// is the Shift key: all three layers instead of the current one. The undo
// snapshot is the caller's (the window saves it before calling). UI thread.
#pragma once

#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"

#include <cstdint>
#include <functional>
#include <vector>

// Brush entry k on the cell index `cell`: the current layer, or with shift
// every layer whose brush holds entry k. Characters go through
// cEdStage::SetCharaCell, so at most one player stays.
void PutStageCell(long long cell, int k, bool shift);

// The whole brush with its top-left entry at cell (x, y); rows and columns
// past the stage's edge are left out.
void PaintBrush(int x, int y, bool shift);

// The cells a line from (x0, y0) to (x1, y1) plots, in order, at most 200:
// each step gets (x, y, brush column), the column wrapping at the brush
// width; cells off the stage are skipped but still count as steps.
void WalkLine(int x0, int y0, int x1, int y1, const std::function<void(int x, int y, int c)>& plot);
void PaintLine(int x0, int y0, int x1, int y1, bool shift);

// The brush tiled over the rectangle spanned by two corner cells, entry
// (0, 0) at its top-left corner.
void PaintRect(int x0, int y0, int x1, int y1, bool shift);

// Deepest nesting of a flood fill; cells further away stay unfilled.
constexpr int kFillDepthLimit = 5000;
// Fills the area of the current layer connected to (x, y) whose cells equal
// the clicked one, tiling the brush so that the clicked cell gets entry
// (0, 0). After a character fill at most one player stays. False (nothing
// filled, "メモリが不足しています！" reported) when the visited-cell buffer
// cannot be allocated; true otherwise, also for a cell off the stage.
bool FillArea(int x, int y);
// One layer's fill from cell (x, y) with brush column c and row r, over
// the cells equal to ref; visited holds one mark per grid cell (pitch x
// height) and is left marked.
void FillBlocksFrom(const cEdBlock& ref, std::vector<int32_t>& visited, int x, int y, int c, int r);
void FillCharasFrom(const cEdChara& ref, std::vector<int32_t>& visited, int x, int y, int c, int r);
void FillItemsFrom(const cEdItem& ref, std::vector<int32_t>& visited, int x, int y, int c, int r);

// The region spanned by the anchor and the given cell.
struct STAGEREGION {
    int nX = 0, nY = 0; // top-left cell
    int nW = 1, nH = 1; // cells
};
STAGEREGION RegionOf(int anchorX, int anchorY, int x, int y);
// Copies the region into the brushes (with shift all three, else the
// current layer's) and makes the brush its size.
void PickUpRegion(const STAGEREGION& r, bool shift);
// Empties the region's cells (blocks and items to their defaults with
// graphic 0, characters to a new record).
void ClearRegion(const STAGEREGION& r, bool shift);
// Turns the characters of the region round, except those whose facing is
// inherited; only with shift or on the character layer.
void TurnRegion(const STAGEREGION& r, bool shift);

// The first layer of cell (x, y) that is not empty, starting from `layer`
// and then in the order the entry editor looks: from blocks characters then
// items, from characters items then blocks, from items characters then
// blocks. -1 when all three are empty or the cell is off the stage.
int FirstUsedLayer(int x, int y, int layer);

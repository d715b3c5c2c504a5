/*
 * Applies the pen's edits to the open stage's three grids: brush stamps, lines, rectangles, flood
 * fills, and picking up, clearing or turning a region. Stamps, lines and rectangles go through
 * PutStageCell to PutLayerCell, while fills write the grid directly through cFill. Brushes, brush
 * size and current layer come from StageDoc, the cells from Stage. No undo step is opened here:
 * NoteCell records a cell only while a cell step is open, so the caller opens one before the edit.
 * Where a function takes shift, true means all three layers instead of the current one, except
 * that TurnRegion only ever changes characters.
 */
#include "editor/app/StageEdit.h"

#include "common/TimeBase.h"
#include "data/EdStage.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Tests against the stage's width, not its pitch, so spare cells at the end of a grid row count as
// off the stage.
bool OnStage(int x, int y)
{
    return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight;
}

// The remainder of a negative number is negative in C++, hence the second step: Wrap(-1, 3) goes
// -1, 2, 2. A size of zero or less gives 0 instead of dividing by zero.
int Wrap(int v, int n)
{
    return n <= 0 ? 0 : ((v % n) + n) % n;
}

// An index beyond the layer's brush leaves the cell as it is. That happens when the brushes differ
// in length, since m_nBrushW and m_nBrushH are shared by all layers.
void PutLayerCell(int layer, long long cell, int k)
{
    switch (layer) {
    case 0:
        if (StageDoc.m_vBlockBrush.InRange(k)) {
            StageDoc.NoteCell(0, cell);
            Stage.m_Block[cell] = StageDoc.m_vBlockBrush[k];
        }
        break;
    case 1:
        if (StageDoc.m_vCharaBrush.InRange(k))
            Stage.SetCharaCell(cell, StageDoc.m_vCharaBrush[k]);
        break;
    case 2:
        if (StageDoc.m_vItemBrush.InRange(k)) {
            StageDoc.NoteCell(2, cell);
            Stage.m_Item[cell] = StageDoc.m_vItemBrush[k];
        }
        break;
    default:
        break;
    }
}

// One flood fill over one grid. The recursion of the fill (left, right, up,
// down, one level deeper per step, nothing at or below the depth limit) is
// kept on an explicit stack, so a large area cannot exhaust the thread's
// stack; the order of the cells visited is the recursion's.
template <class T>
class cFill {
public:
    // Keeps references only, so ref must not be a cell of the grid being filled: painting that
    // cell would change what the rest is compared with.
    cFill(int layer, cVector<T>& grid, const cVector<T>& brush, const T& ref, std::vector<int32_t>& visited)
        : m_nLayer(layer), m_Grid(grid), m_Brush(brush), m_Ref(ref), m_Visited(visited)
    {
    }

    void Run(int x, int y, int c, int r)
    {
        // The marks are indexed by grid cell, so a visited list smaller than pitch x height makes
        // the fill do nothing.
        if (!OnStage(x, y) || static_cast<size_t>(Stage.m_nPitch) * static_cast<size_t>(Stage.m_nHeight) >
                                  m_Visited.size())
            return;
        if (!Enter(x, y, c, r))
            return;
        while (!m_Stack.empty()) {
            FRAME& f = m_Stack.back();
            // The counter moves on before the neighbour is entered, so when this frame is on top
            // again it continues with the next side. After four sides the frame is popped.
            const int step = f.nStep++;
            // A copy, because Enter may push onto m_Stack and move its frames, which would leave f
            // dangling.
            const FRAME at = f;
            switch (step) {
            case 0:
                if (at.nX > 0)
                    Enter(at.nX - 1, at.nY, Wrap(at.nC - 1, StageDoc.m_nBrushW), at.nR);
                break;
            case 1:
                if (at.nX + 1 < Stage.m_nWidth)
                    Enter(at.nX + 1, at.nY, Wrap(at.nC + 1, StageDoc.m_nBrushW), at.nR);
                break;
            case 2:
                if (at.nY > 0)
                    Enter(at.nX, at.nY - 1, at.nC, Wrap(at.nR - 1, StageDoc.m_nBrushH));
                break;
            case 3:
                if (at.nY + 1 < Stage.m_nHeight)
                    Enter(at.nX, at.nY + 1, at.nC, Wrap(at.nR + 1, StageDoc.m_nBrushH));
                break;
            default:
                m_Stack.pop_back();
                break;
            }
        }
    }

private:
    struct FRAME {
        int nX, nY, nC, nR;
        int nStep; // next neighbour to visit: 0 left, 1 right, 2 up, 3 down
    };

    // The body of one nested call at the depth of the stack's size: paints
    // the cell and makes it the frame whose neighbours come next.
    bool Enter(int x, int y, int c, int r)
    {
        const long long cell = Stage.CellIndex(x, y);
        int32_t& mark = m_Visited[static_cast<size_t>(cell)];
        // A cell refused for depth stays unmarked, so a shorter path can still reach it later.
        if (mark || static_cast<int>(m_Stack.size()) >= kFillDepthLimit)
            return false;
        T& rec = m_Grid[cell];
        if (rec != m_Ref)
            return false;
        const int k = c + r * StageDoc.m_nBrushW;
        // A cell without a brush record is not painted but is still marked, and the fill spreads
        // through it.
        if (m_Brush.InRange(k)) {
            StageDoc.NoteCell(m_nLayer, cell);
            rec = m_Brush[k];
        }
        // Without the mark, a cell whose record still equals the reference after painting would be
        // entered again and again.
        mark = 1;
        m_Stack.push_back({x, y, c, r, 0});
        return true;
    }

    int m_nLayer;
    cVector<T>& m_Grid;
    const cVector<T>& m_Brush;
    const T& m_Ref;
    std::vector<int32_t>& m_Visited;
    std::vector<FRAME> m_Stack;
};

// Visits only the part of the region that lies on the stage; body gets stage coordinates, not
// offsets within the region.
template <class T>
void ForRegion(const STAGEREGION& r, T&& body)
{
    for (int y = r.nY; y < r.nY + r.nH && y < Stage.m_nHeight; ++y)
        for (int x = r.nX; x < r.nX + r.nW && x < Stage.m_nWidth; ++x)
            if (x >= 0 && y >= 0)
                body(x, y, Stage.CellIndex(x, y));
}

// Brush entries for cells off the stage stay as Reset leaves them, and the others keep their
// place: with nX = -1, stage column 0 goes to brush column 1.
template <class T>
void PickUpLayer(cVector<T>& brush, const cVector<T>& grid, const STAGEREGION& r)
{
    brush.Reset(static_cast<unsigned>(r.nW * r.nH));
    ForRegion(r, [&](int x, int y, long long cell) { brush[(x - r.nX) + (y - r.nY) * r.nW] = grid[cell]; });
}

void ClearBlockCell(cEdBlock& b)
{
    b.Init();
    b.m_nGraphic = 0;
}

void ClearItemCell(cEdItem& i)
{
    i.Init();
    i.m_nGraphic = 0;
}

// Facing belongs to the inheritance group 5 of a character.
constexpr size_t kFacingGroup = 5;

} // namespace

void PutStageCell(long long cell, int k, bool shift)
{
    if (shift) {
        for (int layer = 0; layer < 3; ++layer)
            PutLayerCell(layer, cell, k);
    } else {
        PutLayerCell(StageDoc.m_nEditLayer, cell, k);
    }
}

// A negative start paints nothing at all, while a brush that crosses the right or bottom edge is
// cut off there.
void PaintBrush(int x, int y, bool shift)
{
    if (x < 0 || y < 0)
        return;
    for (int r = 0; r < StageDoc.m_nBrushH; ++r) {
        if (y + r >= Stage.m_nHeight)
            break;
        for (int c = 0; c < StageDoc.m_nBrushW; ++c) {
            if (x + c >= Stage.m_nWidth)
                break;
            PutStageCell(Stage.CellIndex(x + c, y + r), c + r * StageDoc.m_nBrushW, shift);
        }
    }
}

// Starts from the middle of the first cell and makes at most 200 plots, so the loop ends even if
// StepToward never reports arrival. The last position is plotted before the loop stops. The third
// argument runs along the brush's width: 0, 1, 2, 0 for width 3.
void WalkLine(int x0, int y0, int x1, int y1, const std::function<void(int, int, int)>& plot)
{
    double px = x0 + 0.5, py = y0 + 0.5;
    int c = 0;
    bool reached = false;
    for (int step = 0; step < 200; ++step) {
        plot(static_cast<int>(px), static_cast<int>(py), c);
        if (reached)
            break;
        reached = StepToward(&px, &py, x1, y1, 1.0);
        c = Wrap(c + 1, StageDoc.m_nBrushW);
    }
}

void PaintLine(int x0, int y0, int x1, int y1, bool shift)
{
    WalkLine(x0, y0, x1, y1, [shift](int x, int y, int c) {
        if (OnStage(x, y))
            PutStageCell(Stage.CellIndex(x, y), c, shift);
    });
}

// The corners may come in any order and both are included: x0 = 5, x1 = 2 gives left 2 and width
// 4. The brush repeats from the rectangle's top left corner, and c advances over off-stage cells
// too, so clipping does not shift the pattern.
void PaintRect(int x0, int y0, int x1, int y1, bool shift)
{
    const int left = std::min(x0, x1), top = std::min(y0, y1);
    const int w = std::abs(x1 - x0) + 1, h = std::abs(y1 - y0) + 1;
    int r = 0;
    for (int y = top; y < top + h && y < Stage.m_nHeight; ++y) {
        int c = 0;
        for (int x = left; x < left + w && x < Stage.m_nWidth; ++x) {
            if (OnStage(x, y))
                PutStageCell(Stage.CellIndex(x, y), c + r * StageDoc.m_nBrushW, shift);
            c = Wrap(c + 1, StageDoc.m_nBrushW);
        }
        r = Wrap(r + 1, StageDoc.m_nBrushH);
    }
}

// Returns false only when the visited list cannot be allocated; a start off the stage is a
// successful fill of nothing.
bool FillArea(int x, int y)
{
    if (!OnStage(x, y))
        return true;
    std::vector<int32_t> visited;
    try {
        visited.assign(static_cast<size_t>(Stage.m_nPitch) * static_cast<size_t>(Stage.m_nHeight), 0);
    } catch (const std::bad_alloc&) {
        WndManager.ReportOutOfMemory();
        return false;
    }
    const long long cell = Stage.CellIndex(x, y);
    switch (StageDoc.m_nEditLayer) {
    case 0: {
        const cEdBlock ref = Stage.m_Block[cell];
        FillBlocksFrom(ref, visited, x, y, 0, 0);
        break;
    }
    case 1: {
        const cEdChara ref = Stage.m_Chara[cell];
        FillCharasFrom(ref, visited, x, y, 0, 0);
        // The fill assigns character records directly, without SetCharaCell, so the player rule is
        // applied once afterwards.
        Stage.KeepOnePlayer();
        break;
    }
    case 2: {
        const cEdItem ref = Stage.m_Item[cell];
        FillItemsFrom(ref, visited, x, y, 0, 0);
        break;
    }
    default:
        break;
    }
    return true;
}

// Marks already set in visited block the fill, and new ones remain for the caller; c and r are the
// brush column and row for the start cell.
void FillBlocksFrom(const cEdBlock& ref, std::vector<int32_t>& visited, int x, int y, int c, int r)
{
    cFill<cEdBlock>(0, Stage.m_Block, StageDoc.m_vBlockBrush, ref, visited).Run(x, y, c, r);
}

void FillCharasFrom(const cEdChara& ref, std::vector<int32_t>& visited, int x, int y, int c, int r)
{
    cFill<cEdChara>(1, Stage.m_Chara, StageDoc.m_vCharaBrush, ref, visited).Run(x, y, c, r);
}

void FillItemsFrom(const cEdItem& ref, std::vector<int32_t>& visited, int x, int y, int c, int r)
{
    cFill<cEdItem>(2, Stage.m_Item, StageDoc.m_vItemBrush, ref, visited).Run(x, y, c, r);
}

// Both cells are included: anchor (5, 2) and cell (3, 4) give {3, 2, 3, 3}.
STAGEREGION RegionOf(int anchorX, int anchorY, int x, int y)
{
    return {std::min(anchorX, x), std::min(anchorY, y), std::abs(x - anchorX) + 1, std::abs(y - anchorY) + 1};
}

void PickUpRegion(const STAGEREGION& r, bool shift)
{
    // The size changes for every layer, but without shift only the current layer's brush is
    // refilled.
    StageDoc.m_nBrushW = r.nW;
    StageDoc.m_nBrushH = r.nH;
    const int layer = StageDoc.m_nEditLayer;
    if (shift || layer == 0)
        PickUpLayer(StageDoc.m_vBlockBrush, Stage.m_Block, r);
    if (shift || layer == 1)
        PickUpLayer(StageDoc.m_vCharaBrush, Stage.m_Chara, r);
    if (shift || layer == 2)
        PickUpLayer(StageDoc.m_vItemBrush, Stage.m_Item, r);
}

void ClearRegion(const STAGEREGION& r, bool shift)
{
    const int layer = StageDoc.m_nEditLayer;
    ForRegion(r, [&](int, int, long long cell) {
        for (int l = 0; l < 3; ++l)
            if (shift || layer == l)
                StageDoc.NoteCell(l, cell);
        if (shift || layer == 0)
            ClearBlockCell(Stage.m_Block[cell]);
        if (shift || layer == 1)
            Stage.m_Chara[cell].Clear();
        if (shift || layer == 2)
            ClearItemCell(Stage.m_Item[cell]);
    });
}

void TurnRegion(const STAGEREGION& r, bool shift)
{
    if (!shift && StageDoc.m_nEditLayer != 1)
        return;
    ForRegion(r, [](int, int, long long cell) {
        cEdChara& ch = Stage.m_Chara[cell];
        // An inherited facing is left alone, and the cell is not noted because nothing changes.
        if (ch.m_bbInherit.size() > kFacingGroup && ch.m_bbInherit[kFacingGroup])
            return;
        StageDoc.NoteCell(1, cell);
        ch.m_bFaceRight = ch.m_bFaceRight ? 0 : 1;
    });
}

// Looks at the given layer first, then the others in that row's order: for layer 1, a cell with a
// block and an item gives 2. Returns -1 for an empty cell, a cell off the stage or an unknown
// layer.
int FirstUsedLayer(int x, int y, int layer)
{
    if (!OnStage(x, y))
        return -1;
    const long long cell = Stage.CellIndex(x, y);
    const bool used[3] = {!Stage.m_Block[cell].IsEmpty(), !Stage.m_Chara[cell].IsEmpty(),
                          !Stage.m_Item[cell].IsEmpty()};
    static constexpr int kOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    if (layer < 0 || layer > 2)
        return -1;
    for (int l : kOrder[layer])
        if (used[l])
            return l;
    return -1;
}

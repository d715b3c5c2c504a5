#include "editor/app/StageDoc.h"

#include "data/EdStage.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/SysInfo.h"

#include <algorithm>
#include <functional>


namespace {

unsigned long long g_nTestFreeMemory = 0;


// The cells of the open stage that a copy between grid sets visits, bounded
// by both grids so that a grid of another geometry is never overrun.
template <class T>
void CopyLayer(cVector<T>& dst, const cVector<T>& src)
{
    const int width = std::max(0, Stage.m_nWidth);
    const int height = std::max(0, Stage.m_nHeight);
    const long long limit = static_cast<long long>(std::min(dst.size(), src.size()));
    for (int y = 0; y < height; ++y) {
        long long row = static_cast<long long>(y) << Stage.m_nPitchShift;
        if (row >= limit)
            break;
        for (int x = 0; x < width && row + x < limit; ++x) {
            const T& s = src[row + x];
            T& d = dst[row + x];
            if (s.IsEmpty())
                d.m_nGraphic = 0;
            else
                d = s;
        }
    }
}

// Moves a layer's records from src to dst when both grids have one shape
// (src keeps dst's old records, which the caller no longer needs): the
// history's own grids trade places instead of being copied.
template <class T>
void TakeLayer(cVector<T>& dst, cVector<T>& src)
{
    if (dst.size() == src.size())
        dst.swap(src);
    else
        CopyLayer(dst, src);
}

void CopyLayers(int flags, cVector<cEdBlock>& dstBlock, cVector<cEdChara>& dstChara, cVector<cEdItem>& dstItem,
                const cVector<cEdBlock>& srcBlock, const cVector<cEdChara>& srcChara, const cVector<cEdItem>& srcItem)
{
    if (flags & kUndoBlock)
        CopyLayer(dstBlock, srcBlock);
    if (flags & kUndoChara)
        CopyLayer(dstChara, srcChara);
    if (flags & kUndoItem)
        CopyLayer(dstItem, srcItem);
}

template <class T>
void ReapplyInherit(cVector<T>& grid)
{
    const int width = std::max(0, Stage.m_nWidth);
    const int height = std::max(0, Stage.m_nHeight);
    const long long limit = static_cast<long long>(grid.size());
    for (int y = 0; y < height; ++y) {
        long long row = static_cast<long long>(y) << Stage.m_nPitchShift;
        for (int x = 0; x < width && row + x < limit; ++x) {
            // A cell without a source has nothing to take.
            T& cell = grid[row + x];
            if (!cell.IsEmpty() && cell.m_nInheritKind != 0)
                cell.ApplyInherit();
        }
    }
}

// Moves the slot at `from` to `to` (to < from), the slots in between one
// further: the newest-first order of a ring after a push or a pop.
template <class V>
void RotateDown(V& ring, int to, int from)
{
    std::rotate(ring.begin() + to, ring.begin() + from, ring.begin() + from + 1);
}

template <class V>
void RotateUp(V& ring, int count)
{
    if (count > 1)
        std::rotate(ring.begin(), ring.begin() + 1, ring.begin() + count);
}

// The stage editor window follows the current layer: its layer checks and
// buttons, and the palette windows of that layer only.
void ShowEditLayer(int layer)
{
    cStageEditWnd* w = g_lpStageEditWnd;
    if (!w)
        return;
    w->UpdateLayerChecks();
    w->UpdateLayerButtons();
    if (layer == 0)
        w->ShowBlockPalettes();
    else if (layer == 1)
        w->ShowCharaPalettes();
    else
        w->ShowItemPalettes();
}

// Both palette windows of the layer press the current pen's button.
void SyncLayerPenButtons(int layer, int tool)
{
    cStageEditWnd* w = g_lpStageEditWnd;
    if (!w)
        return;
    cPltWnd* common = layer == 0 ? w->m_lpCommonBlockPlt : layer == 1 ? w->m_lpCommonCharaPlt : w->m_lpCommonItemPlt;
    cPltWnd* stage = layer == 0 ? w->m_lpStageBlockPlt : layer == 1 ? w->m_lpStageCharaPlt : w->m_lpStageItemPlt;
    for (cPltWnd* p : {common, stage})
        if (p)
            p->SyncPenButtons(tool);
}

} // namespace

void InitLayerSel(LAYERSEL& sel)
{
    sel = {0, 0, 1, 1};
}

cStageDoc::cStageDoc()
{
    for (LAYERSEL& sel : m_LayerSel)
        InitLayerSel(sel);
    Reset();
}

void cStageDoc::Reset()
{
    m_bStageOpen = 0;
    m_bModified = 0;
    m_bCommonModified = 0;
    m_bWorldMapModified = 0;
    m_nEditLayer = 0;
    m_nSavedLayer = 0;
    m_nPenTool = 0;
    m_nDrawMode = 0;
    m_nRClickMode = 0;
    m_bSelStagePalette = 0;
    m_nSelIndex = 0;
    m_nBrushW = 1;
    m_nBrushH = 1;
    m_nRegionX = -1;
    m_nRegionY = -1;
    m_bDragging = 0;
    m_lpEditBlock = nullptr;
    m_lpEditChara = nullptr;
    m_lpEditItem = nullptr;
    m_lpBlockSheet = nullptr;
    m_lpCharaSheet = nullptr;
    m_lpItemSheet = nullptr;
    ClearSelection();
    m_vBlockBrush.Reset(1);
    m_vCharaBrush.Reset(1);
    m_vItemBrush.Reset(1);
    m_strPath.clear();
    m_bStageUnreliable = 0;
}

void cStageDoc::SetEditLayer(int layer)
{
    m_nSavedLayer = layer;
    ApplyEditLayer(layer);
}

void cStageDoc::SetEditLayerTemp(int layer)
{
    m_nSavedLayer = m_nEditLayer;
    ApplyEditLayer(layer);
}

void cStageDoc::NextEditLayer()
{
    SetEditLayer(m_nEditLayer >= 2 ? 0 : m_nEditLayer + 1);
}

void cStageDoc::ApplyEditLayer(int layer)
{
    if (layer >= 0 && layer <= 2) {
        if (m_nEditLayer != layer) {
            SaveLayerSel(m_nEditLayer);
            LoadLayerSel(layer);
        }
        m_nEditLayer = layer;
        ShowEditLayer(layer);
        SetPenTool(m_nPenTool);
        SyncLayerPenButtons(layer, m_nPenTool);
    }
    ClearSelection();
}

void cStageDoc::SetPenTool(int tool)
{
    m_nPenTool = tool;
    static constexpr int kModes[5] = {0, 1, 2, 3, 3};
    if (tool >= 0 && tool <= 4)
        m_nDrawMode = kModes[tool];
}

void cStageDoc::SetRClickMode(int mode)
{
    m_nRClickMode = mode;
    ClearSelection();
}

void cStageDoc::ClearSelection()
{
    m_bMarkShown = 0;
    m_bMarkPending = 0;
    m_spBlockClip.reset();
    m_spCharaClip.reset();
    m_spItemClip.reset();
}

void cStageDoc::SaveLayerSel(int layer)
{
    if (layer < 0 || layer > 2)
        return;
    LAYERSEL& sel = m_LayerSel[layer];
    sel.nSelIndex = m_nSelIndex;
    sel.nBrushW = m_nBrushW;
    sel.nBrushH = m_nBrushH;
}

void cStageDoc::LoadLayerSel(int layer)
{
    if (layer < 0 || layer > 2)
        return;
    const LAYERSEL& sel = m_LayerSel[layer];
    m_nSelIndex = sel.nSelIndex;
    m_nBrushW = sel.nBrushW;
    m_nBrushH = sel.nBrushH;
}

long long cStageDoc::GetSnapshotSize(int width, int height)
{
    if (width < 1 || height < 1)
        return 0;
    int shift = 0;
    for (unsigned w = static_cast<unsigned>(width) - 1; w > 0; w >>= 1)
        ++shift;
    return static_cast<long long>(height) * (1LL << shift) * kSnapshotBytesPerCell;
}

int cStageDoc::UndoSlots() const
{
    const size_t n = m_vUndoBlock.size();
    bool whole = m_vUndoChara.size() == n && m_vUndoItem.size() == n && m_vRedoBlock.size() == n &&
                 m_vRedoChara.size() == n && m_vRedoItem.size() == n && m_vUndoFlags.size() >= n &&
                 m_vRedoFlags.size() >= n;
    return whole ? static_cast<int>(n) : 0;
}

int cStageDoc::PushUndo(int flags, cGridRing<cEdBlock>& ringBlock, cGridRing<cEdChara>& ringChara,
                        cGridRing<cEdItem>& ringItem, const cVector<cEdBlock>& srcBlock,
                        const cVector<cEdChara>& srcChara, const cVector<cEdItem>& srcItem, int32_t& count,
                        cVector<int32_t>& ringFlags)
{
    const int n = UndoSlots();
    if (n <= 0 || g_bGameRunning)
        return 0;
    count = std::clamp(count, 0, n);
    // The slot that becomes the newest: the first free one, or the oldest
    // when the ring is full (its snapshot is dropped).
    const int from = count < n ? count : n - 1;
    RotateDown(ringBlock, 0, from);
    RotateDown(ringChara, 0, from);
    RotateDown(ringItem, 0, from);
    RotateDown(ringFlags, 0, from);
    ringFlags[0] = flags;
    CopyLayers(flags, ringBlock[0], ringChara[0], ringItem[0], srcBlock, srcChara, srcItem);
    if (count < n)
        ++count;
    return 1;
}

int cStageDoc::StepHistory(bool undo, cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara,
                           cVector<cEdItem>& gridItem)
{
    const int n = UndoSlots();
    int32_t& count = undo ? m_nUndoCount : m_nRedoCount;
    if (n <= 0 || count <= 0)
        return 0;
    count = std::min(count, n);
    cGridRing<cEdBlock>& fromBlock = undo ? m_vUndoBlock : m_vRedoBlock;
    cGridRing<cEdChara>& fromChara = undo ? m_vUndoChara : m_vRedoChara;
    cGridRing<cEdItem>& fromItem = undo ? m_vUndoItem : m_vRedoItem;
    cVector<int32_t>& fromFlags = undo ? m_vUndoFlags : m_vRedoFlags;
    cGridRing<cEdBlock>& toBlock = undo ? m_vRedoBlock : m_vUndoBlock;
    cGridRing<cEdChara>& toChara = undo ? m_vRedoChara : m_vUndoChara;
    cGridRing<cEdItem>& toItem = undo ? m_vRedoItem : m_vUndoItem;
    cVector<int32_t>& toFlags = undo ? m_vRedoFlags : m_vUndoFlags;
    int32_t& toCount = undo ? m_nRedoCount : m_nUndoCount;
    const int f = fromFlags[0];
    // The present state of the same layers becomes the newest step the
    // other way (not while a test play runs), then the snapshot comes back.
    // Both moves trade grids: the grids handed out are left holding the
    // stale records of the slots that are free afterwards.
    if (!g_bGameRunning) {
        toCount = std::clamp(toCount, 0, n);
        const int from = toCount < n ? toCount : n - 1;
        RotateDown(toBlock, 0, from);
        RotateDown(toChara, 0, from);
        RotateDown(toItem, 0, from);
        RotateDown(toFlags, 0, from);
        toFlags[0] = f;
        if (f & kUndoBlock)
            TakeLayer(toBlock[0], gridBlock);
        if (f & kUndoChara)
            TakeLayer(toChara[0], gridChara);
        if (f & kUndoItem)
            TakeLayer(toItem[0], gridItem);
        if (toCount < n)
            ++toCount;
    }
    // Restored cells take the present state of their palette entries.
    cStagePaletteScope scope(Stage);
    if (f & kUndoBlock) {
        TakeLayer(gridBlock, fromBlock[0]);
        ReapplyInherit(gridBlock);
    }
    if (f & kUndoChara) {
        TakeLayer(gridChara, fromChara[0]);
        ReapplyInherit(gridChara);
    }
    if (f & kUndoItem) {
        TakeLayer(gridItem, fromItem[0]);
        ReapplyInherit(gridItem);
    }
    RotateUp(fromBlock, count);
    RotateUp(fromChara, count);
    RotateUp(fromItem, count);
    RotateUp(fromFlags, count);
    --count;
    return 1;
}

int cStageDoc::Undo(cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara, cVector<cEdItem>& gridItem)
{
    return StepHistory(true, gridBlock, gridChara, gridItem);
}

int cStageDoc::Redo(cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara, cVector<cEdItem>& gridItem)
{
    return StepHistory(false, gridBlock, gridChara, gridItem);
}

void cStageDoc::FreeUndo()
{
    // Swapping with empty vectors gives the memory back; clear() would
    // keep the capacity.
    cGridRing<cEdBlock>().swap(m_vUndoBlock);
    cGridRing<cEdChara>().swap(m_vUndoChara);
    cGridRing<cEdItem>().swap(m_vUndoItem);
    cGridRing<cEdBlock>().swap(m_vRedoBlock);
    cGridRing<cEdChara>().swap(m_vRedoChara);
    cGridRing<cEdItem>().swap(m_vRedoItem);
    m_nUndoCount = 0;
    m_nRedoCount = 0;
    m_bUndoAllocated = 0;
    m_nUndoDepth = 0;
    m_nUndoPitch = 0;
    m_nUndoHeight = 0;
}

int cStageDoc::FitUndoDepth(int depth, unsigned long long size, unsigned long long free)
{
    if (depth <= 0)
        return 0;
    if (size == 0)
        return depth;
    // One snapshot of headroom, then two per step (undo and redo).
    const unsigned long long want = size + 2ULL * static_cast<unsigned long long>(depth) * size;
    if (free >= want)
        return depth;
    return free < size ? 0 : static_cast<int>((free - size) / (2 * size));
}

unsigned long long cStageDoc::FreeMemory()
{
    return g_nTestFreeMemory ? g_nTestFreeMemory : SysFreePhysMemory();
}

void cStageDoc::SetFreeMemoryForTests(unsigned long long bytes)
{
    g_nTestFreeMemory = bytes;
}

bool cStageDoc::AllocUndo(int depth, int pitch, int height)
{
    FreeUndo();
    if (depth < 0 || pitch < 1 || height < 1)
        return false;
    m_bUndoAllocated = 1;
    m_nUndoPitch = pitch;
    m_nUndoHeight = height;
    if (depth == 0)
        return false;
    const int fitted = FitUndoDepth(depth, static_cast<unsigned long long>(GetSnapshotSize(pitch, height)),
                                    FreeMemory());
    if (fitted != depth) {
        depth = fitted;
        Stage.m_nUndoNum = depth;
        WndManager.DebugErrorBoxF("元に戻せる回数を %d回 に強制変更！", depth);
        if (depth == 0)
            return false;
    }
    const size_t cells = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    m_vUndoBlock.assign(depth, cVector<cEdBlock>(cells));
    m_vUndoChara.assign(depth, cVector<cEdChara>(cells));
    m_vUndoItem.assign(depth, cVector<cEdItem>(cells));
    m_vRedoBlock.assign(depth, cVector<cEdBlock>(cells));
    m_vRedoChara.assign(depth, cVector<cEdChara>(cells));
    m_vRedoItem.assign(depth, cVector<cEdItem>(cells));
    m_vUndoFlags.assign(depth, 0);
    m_vRedoFlags.assign(depth, 0);
    m_nUndoDepth = depth;
    return true;
}

/*
 * Keeps the editing state of the open stage and its undo history. Changing layer stores the
 * palette selection of the old one, loads that of the new one and brings the editor window's
 * palettes in line. Before an edit, a step is pushed either with copies of whole grids or as an
 * open cell step, which the stage then fills through a callback as cells change. Undo and redo
 * share one routine that swaps a step's records with the stage's and moves the step to the
 * opposite list. Pushes are refused until AllocUndo has set a depth, and FreeUndo puts the history
 * back into that state.
 */
#include "editor/app/StageDoc.h"

#include "data/EdStage.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/SysInfo.h"

#include <algorithm>
#include <functional>


namespace {

// Zero means that the system is asked for its free memory.
unsigned long long g_nTestFreeMemory = 0;


// The cells of the open stage that a copy between grids visits, bounded by
// both grids so that a grid of another geometry is never overrun.
template <class T>
void CopyLayer(cVector<T>& dst, const cVector<T>& src)
{
    const int width = std::max(0, Stage.m_nWidth);
    const int height = std::max(0, Stage.m_nHeight);
    const long long limit = static_cast<long long>(std::min(dst.size(), src.size()));
    for (int y = 0; y < height; ++y) {
        // A row starts at y shifted by the pitch, so with a shift of 7 row 3 begins at index 384.
        // Cells between the stage's width and the pitch are not visited.
        long long row = static_cast<long long>(y) << Stage.m_nPitchShift;
        if (row >= limit)
            break;
        for (int x = 0; x < width && row + x < limit; ++x) {
            const T& s = src[row + x];
            T& d = dst[row + x];
            // An empty source clears just the target's m_nGraphic; the other fields of the target
            // keep their old content.
            if (s.IsEmpty())
                d.m_nGraphic = 0;
            else
                d = s;
        }
    }
}

template <class T>
void ReapplyInheritCell(T& cell)
{
    // A cell without a source has nothing to take.
    if (!cell.IsEmpty() && cell.m_nInheritKind != 0)
        cell.ApplyInherit();
}

template <class T>
void ReapplyInherit(cVector<T>& grid)
{
    // Bounded by the stage's size as well as the grid's, so padding cells at the end of a row are
    // left alone.
    const int width = std::max(0, Stage.m_nWidth);
    const int height = std::max(0, Stage.m_nHeight);
    const long long limit = static_cast<long long>(grid.size());
    for (int y = 0; y < height; ++y) {
        long long row = static_cast<long long>(y) << Stage.m_nPitchShift;
        for (int x = 0; x < width && row + x < limit; ++x)
            ReapplyInheritCell(grid[row + x]);
    }
}

// The stage's grid of a layer part.
cVector<cEdBlock>& Grid(UNDOLAYER<cEdBlock>&)
{
    return Stage.m_Block;
}

cVector<cEdChara>& Grid(UNDOLAYER<cEdChara>&)
{
    return Stage.m_Chara;
}

cVector<cEdItem>& Grid(UNDOLAYER<cEdItem>&)
{
    return Stage.m_Item;
}

// A copy of a grid, in large pages where the host has them (a grid of the
// largest stage is tens of megabytes).
template <class T>
void CopyGrid(cVector<T>& dst, const cVector<T>& src)
{
    // The insert appends, so dst has to be empty on entry, as the fresh steps and the local copy
    // of the callers are.
    stage_detail::ReserveGrid(dst, src.size());
    dst.insert(dst.end(), src.begin(), src.end());
}

// A whole-grid part: a copy of the stage's grid.
template <class T>
void SaveWhole(UNDOLAYER<T>& part)
{
    part.bWhole = true;
    CopyGrid(part.vWhole, Grid(part));
    // Swapping with a temporary gives the memory back, which clear() would not do.
    std::vector<long long>().swap(part.vIndex);
    std::vector<T>().swap(part.vCells);
}

// Makes a part of noted cells whole: the present grid with the noted
// cells' earlier records put back.
template <class T>
void NotedToWhole(UNDOLAYER<T>& part)
{
    // The copy is completed in a local before the part is touched, so an allocation that throws in
    // CopyGrid leaves the notes intact. If cell 5 was noted as A and now holds B, the grid copy
    // brings B and the loop puts A back.
    cVector<T> whole;
    CopyGrid(whole, Grid(part));
    for (size_t i = 0; i < part.vIndex.size(); ++i)
        if (part.vIndex[i] < static_cast<long long>(whole.size()))
            whole[part.vIndex[i]] = std::move(part.vCells[i]);
    part.bWhole = true;
    part.vWhole = std::move(whole);
    std::vector<long long>().swap(part.vIndex);
    std::vector<T>().swap(part.vCells);
}

// Trades a part's records with the stage's and applies the inheritance of
// the cells that came back: the part holds the stage's present records of
// the same cells afterwards.
template <class T>
void SwapPart(UNDOLAYER<T>& part)
{
    cVector<T>& grid = Grid(part);
    if (part.bWhole) {
        // With equal sizes the storage just changes hands and no cell is copied. Otherwise the
        // grid must keep its own size, so the present content is saved aside and the overlapping
        // cells are copied in.
        if (grid.size() == part.vWhole.size()) {
            grid.swap(part.vWhole);
        } else {
            cVector<T> present(grid);
            CopyLayer(grid, part.vWhole);
            part.vWhole = std::move(present);
        }
        ReapplyInherit(grid);
        return;
    }
    for (size_t i = 0; i < part.vIndex.size(); ++i) {
        const long long index = part.vIndex[i];
        // A record outside the present grid is skipped and stays in the part unswapped.
        if (index < 0 || index >= static_cast<long long>(grid.size()))
            continue;
        std::swap(grid[index], part.vCells[i]);
        // Runs after the swap, on the record that has just returned to the stage.
        ReapplyInheritCell(grid[index]);
    }
}

// Notes one cell into a part: its record before the edit, once per step
// (marks holds a mark per cell of the grid). A part whose notes would take
// more memory than its grid becomes the whole grid.
template <class T>
void NoteInto(UNDOLAYER<T>& part, std::vector<uint8_t>& marks, long long index)
{
    const cVector<T>& grid = Grid(part);
    // The mark makes the first record win: a second edit of the same cell in one step must not
    // replace the state that undo should restore.
    if (part.bWhole || index < 0 || index >= static_cast<long long>(grid.size()) ||
        index >= static_cast<long long>(marks.size()) || marks[index])
        return;
    marks[index] = 1;
    const size_t cells = grid.size();
    // Counts the note about to be added. With a 32-byte record and an 8-byte index in a grid of
    // 1000 cells, 800 notes take exactly 32000 bytes and the 801st tips the part over to a whole
    // grid. That last cell needs no note of its own, because the grid still holds its record from
    // before the edit.
    if ((part.vIndex.size() + 1) * (sizeof(T) + sizeof(long long)) > cells * sizeof(T)) {
        NotedToWhole(part);
        return;
    }
    part.vIndex.push_back(index);
    // Copies what the grid holds now, so the note has to be taken before the cell is written.
    part.vCells.push_back(grid[index]);
}

template <class T>
void ClearMarks(const UNDOLAYER<T>& part, std::vector<uint8_t>& marks)
{
    // A whole part no longer has its list of indexes, so the marks are wiped completely. Otherwise
    // the cost follows the number of edited cells and not the size of the stage.
    if (part.bWhole) {
        std::fill(marks.begin(), marks.end(), 0);
        return;
    }
    for (long long index : part.vIndex)
        if (index >= 0 && index < static_cast<long long>(marks.size()))
            marks[index] = 0;
}

// A plain function, as the stage's callback is a function pointer and can't carry the document
// object.
void NoteStageCell(int layer, long long index)
{
    StageDoc.NoteCell(layer, index);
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
    // Any value besides 0 and 1 shows the item palettes; ApplyEditLayer lets only 0 to 2 through.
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
    // Reset doesn't touch the per-layer selections, so they are initialised here.
    Reset();
}

// Leaves the undo lists alone; FreeUndo is the call that empties them.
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
    // The pointers to edited records and sheets are dropped without deleting anything.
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
    // Remembers the layer being left, so a caller can return with SetEditLayer(m_nSavedLayer).
    // From layer 0, a call with 2 saves 0; a second temporary change before returning would
    // overwrite that with 2.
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
            // Saving has to precede loading, because both work on the same live selection fields,
            // and m_nEditLayer must still name the old layer at this point.
            SaveLayerSel(m_nEditLayer);
            LoadLayerSel(layer);
        }
        m_nEditLayer = layer;
        ShowEditLayer(layer);
        SetPenTool(m_nPenTool);
        SyncLayerPenButtons(layer, m_nPenTool);
    }
    // Applies to an invalid layer number too, which otherwise changes nothing here.
    ClearSelection();
}

void cStageDoc::SetPenTool(int tool)
{
    m_nPenTool = tool;
    // Tools 3 and 4 share draw mode 3. A tool outside 0 to 4 is stored, but the draw mode stays as
    // it was.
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

// The width is rounded up to a power of two, as rows are addressed by shifting. For 100 by 50, 99
// takes 7 shifts to reach zero, so a row counts 128 cells and the result is 50 * 128 = 6400 times
// the bytes per cell. A width of 128 also gives 128, so a pitch may be passed in place of a width.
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
    return m_bUndoAllocated ? m_nUndoDepth : 0;
}

int cStageDoc::Push(int flags, bool cells)
{
    // Must come first: the marks belong to the step at the front, which is about to change or be
    // dropped.
    CloseCellStep();
    const int n = UndoSlots();
    // Returns 0 without recording when no depth has been allocated or a test play runs.
    if (n <= 0 || g_bGameRunning)
        return 0;
    // The count is authoritative: the list is trimmed to it before it is used.
    m_nUndoCount = std::clamp(m_nUndoCount, 0, n);
    m_Undo.resize(static_cast<size_t>(m_nUndoCount));
    // A new edit starts from the present state, so steps that were undone no longer fit and are
    // discarded.
    m_Redo.clear();
    m_nRedoCount = 0;
    // The oldest step goes when the list is full.
    if (m_nUndoCount == n)
        m_Undo.pop_back();
    UNDOSTEP& step = m_Undo.emplace_front();
    step.nFlags = flags & kUndoAll;
    if (!cells) {
        if (flags & kUndoBlock)
            SaveWhole(step.Block);
        if (flags & kUndoChara)
            SaveWhole(step.Chara);
        if (flags & kUndoItem)
            SaveWhole(step.Item);
    } else {
        const size_t sizes[3] = {Stage.m_Block.size(), Stage.m_Chara.size(), Stage.m_Item.size()};
        // The marks are reassigned only when a grid has changed size; otherwise CloseCellStep has
        // already cleared them.
        for (int layer = 0; layer < 3; ++layer)
            if (m_vNoted[layer].size() != sizes[layer])
                m_vNoted[layer].assign(sizes[layer], 0);
        m_bCellStepOpen = true;
        // The hook stays installed when the step closes; NoteCell then ignores its calls because
        // m_bCellStepOpen is false.
        Stage.m_pfnNoteCell = &NoteStageCell;
    }
    m_nUndoCount = static_cast<int32_t>(m_Undo.size());
    return 1;
}

int cStageDoc::PushUndo(int flags)
{
    return Push(flags, false);
}

int cStageDoc::PushCellUndo(int flags)
{
    // Stores no cells yet. The caller edits after this call, and the records arrive one at a time
    // through NoteCell.
    return Push(flags, true);
}

void cStageDoc::CloseCellStep()
{
    if (!m_bCellStepOpen)
        return;
    m_bCellStepOpen = false;
    // Reads the indexes from the front step, so this has to run before that step is moved, popped
    // or covered by a new one.
    if (!m_Undo.empty()) {
        ClearMarks(m_Undo.front().Block, m_vNoted[0]);
        ClearMarks(m_Undo.front().Chara, m_vNoted[1]);
        ClearMarks(m_Undo.front().Item, m_vNoted[2]);
    }
}

void cStageDoc::NoteCell(int layer, long long index)
{
    if (!m_bCellStepOpen || m_Undo.empty() || layer < 0 || layer > 2)
        return;
    UNDOSTEP& step = m_Undo.front();
    // The flag bit of a layer is 1 << layer, so layer 2 tests bit 4. Cells of a layer that the
    // step wasn't pushed for are not recorded.
    if (!(step.nFlags & (1 << layer)))
        return;
    if (layer == 0)
        NoteInto(step.Block, m_vNoted[0], index);
    else if (layer == 1)
        NoteInto(step.Chara, m_vNoted[1], index);
    else
        NoteInto(step.Item, m_vNoted[2], index);
}

// For an edit that replaces a layer without reporting single cells, so it must be called before
// that edit. Cells noted earlier in the step keep their older records.
void cStageDoc::NoteLayer(int layer)
{
    if (!m_bCellStepOpen || m_Undo.empty() || layer < 0 || layer > 2)
        return;
    UNDOSTEP& step = m_Undo.front();
    if (!(step.nFlags & (1 << layer)))
        return;
    if (layer == 0 && !step.Block.bWhole)
        NotedToWhole(step.Block);
    else if (layer == 1 && !step.Chara.bWhole)
        NotedToWhole(step.Chara);
    else if (layer == 2 && !step.Item.bWhole)
        NotedToWhole(step.Item);
}

long long cStageDoc::NewestStepCells(int layer) const
{
    if (m_nUndoCount <= 0 || m_Undo.empty() || layer < 0 || layer > 2)
        return 0;
    const UNDOSTEP& step = m_Undo.front();
    if (!(step.nFlags & (1 << layer)))
        return 0;
    // A whole part answers -1, since it has no list of cells to count; 0 means no step, a layer
    // outside the step or nothing noted so far.
    auto count = [](const auto& part) { return part.bWhole ? -1LL : static_cast<long long>(part.vIndex.size()); };
    return layer == 0 ? count(step.Block) : layer == 1 ? count(step.Chara) : count(step.Item);
}

int cStageDoc::StepHistory(bool undo)
{
    CloseCellStep();
    const int n = UndoSlots();
    // References select the direction, so the rest of the routine reads the same for undo and
    // redo. With three undo steps and no redo, one undo leaves two and one.
    int32_t& count = undo ? m_nUndoCount : m_nRedoCount;
    int32_t& toCount = undo ? m_nRedoCount : m_nUndoCount;
    std::deque<UNDOSTEP>& from = undo ? m_Undo : m_Redo;
    std::deque<UNDOSTEP>& to = undo ? m_Redo : m_Undo;
    if (n <= 0 || count <= 0)
        return 0;
    // The count may exceed the depth or the list, so the smallest of the three is used; it can
    // drop to 0, which the next test catches.
    count = std::min({count, n, static_cast<int32_t>(from.size())});
    from.resize(static_cast<size_t>(count));
    if (count <= 0)
        return 0;
    UNDOSTEP step = std::move(from.front());
    from.pop_front();
    --count;
    // The step's records come back and the present ones of the same cells
    // take their place, so the step is the next one the other way (not
    // while a test play runs).
    {
        cStagePaletteScope scope(Stage);
        if (step.nFlags & kUndoBlock)
            SwapPart(step.Block);
        if (step.nFlags & kUndoChara)
            SwapPart(step.Chara);
        if (step.nFlags & kUndoItem)
            SwapPart(step.Item);
    }
    if (!g_bGameRunning) {
        // Same trimming as in Push: when the receiving list is full, its oldest step at the back
        // makes room.
        toCount = std::clamp(toCount, 0, n);
        to.resize(static_cast<size_t>(toCount));
        if (toCount == n)
            to.pop_back();
        to.push_front(std::move(step));
        toCount = static_cast<int32_t>(to.size());
    }
    return 1;
}

int cStageDoc::Undo()
{
    return StepHistory(true);
}

int cStageDoc::Redo()
{
    return StepHistory(false);
}

// Swapping with empty containers releases the memory at once, which the callers that measure free
// memory afterwards depend on. No step can be pushed again until AllocUndo has run.
void cStageDoc::FreeUndo()
{
    CloseCellStep();
    std::deque<UNDOSTEP>().swap(m_Undo);
    std::deque<UNDOSTEP>().swap(m_Redo);
    for (std::vector<uint8_t>& marks : m_vNoted)
        std::vector<uint8_t>().swap(marks);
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
    // Passing 0 goes back to the system's value.
    g_nTestFreeMemory = bytes;
}

bool cStageDoc::AllocUndo(int depth, int pitch, int height)
{
    // Happens before the arguments are checked, so a refused call drops the history as well.
    // Freeing first also makes that memory count as free in the fitting below.
    FreeUndo();
    if (depth < 0 || pitch < 1 || height < 1)
        return false;
    m_bUndoAllocated = 1;
    m_nUndoPitch = pitch;
    m_nUndoHeight = height;
    // A depth of 0 counts as allocated but returns false; m_nUndoDepth is still 0 from FreeUndo,
    // so pushes are refused.
    if (depth == 0)
        return false;
    const int fitted = FitUndoDepth(depth, static_cast<unsigned long long>(GetSnapshotSize(pitch, height)),
                                    FreeMemory());
    if (fitted != depth) {
        depth = fitted;
        // The reduced depth is written back to the stage's own setting, so it replaces the number
        // the user chose. With 60 wanted and room for 12, the stage keeps 12.
        Stage.m_nUndoNum = depth;
        WndManager.DebugErrorBoxF("元に戻せる回数を %d回 に強制変更！", depth);
        if (depth == 0)
            return false;
    }
    // Only the number of steps is fixed here; the memory for records is taken as steps are pushed.
    m_nUndoDepth = depth;
    return true;
}

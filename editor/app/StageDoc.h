// cStageDoc (global StageDoc): the stage editor's editing state beside the
// stage record itself: the open stage's path and modified flags, the edit
// layer (0 blocks, 1 characters, 2 items), the pen tool and drawing mode,
// the brushes and the palette selection, the stage view's drag state, the
// entry editors' pointers and clipboards, and the undo and redo history of
// the stage's three cell grids. UI thread only.
//
// History: an undo and a redo list of steps, newest first, at most N each
// (N = the undo depth AllocUndo settles on). A step holds, for each layer
// it saves (1 blocks, 2 characters, 4 items), either the whole grid or the
// cells an edit changed with what they held before. PushUndo saves whole
// grids: the cells x < width, y < height of the open stage (Stage), for an
// edit that may change any cell. PushCellUndo opens a step that stays empty
// until the edit notes each cell just before changing it (NoteCell, or
// NoteLayer for a layer changed whole; the stage's own player rule notes
// through Stage.m_pfnNoteCell), so the step costs what the edit changed.
// A step whose noted cells would outgrow its layer's grid keeps the grid
// instead, so GetSnapshotSize stays an upper bound of every step.
// Undo and redo swap the step's records with the stage's: afterwards the
// step holds what the stage held and moves to the other list, and a
// pointer into a stage cell may see another record after a step. While
// there is no history (freed, depth 0, or during test play) the pushes do
// nothing, and Undo and Redo move no step to the other list.
#pragma once

#include "common/Dlg.h"
#include "common/Vector.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/EdDatabaseRecords.h"
#include "data/EdFlow.h"
#include "data/EdItem.h"
#include "data/EdKeyCond.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// Layer bits of an undo snapshot.
constexpr int kUndoBlock = 1;
constexpr int kUndoChara = 2;
constexpr int kUndoItem = 4;
constexpr int kUndoAll = 7;

// Estimated bytes one snapshot of a stage costs per grid cell (block,
// character and item record): the one figure every memory check of the
// history uses.
constexpr long long kSnapshotBytesPerCell = 459 + 1361 + 453;

// A layer's saved palette selection.
struct LAYERSEL {
    int32_t nReserved = 0;
    int32_t nSelIndex = 0;
    int32_t nBrushW = 1; // cells
    int32_t nBrushH = 1;
};

// {0, 0, 1, 1}.
void InitLayerSel(LAYERSEL& sel);

class cBlockDataSheet;
class cCharaDataSheet;
class cItemDataSheet;
class cCharaFlowPage;

// One layer's part of an undo step: the whole grid, or the noted cells
// with their records.
template <class T>
struct UNDOLAYER {
    bool bWhole = false;
    cVector<T> vWhole;
    std::vector<long long> vIndex;
    std::vector<T> vCells;
};

struct UNDOSTEP {
    int nFlags = 0; // the layers the step saves
    UNDOLAYER<cEdBlock> Block;
    UNDOLAYER<cEdChara> Chara;
    UNDOLAYER<cEdItem> Item;
};

class cStageDoc {
public:
    cStageDoc();

    // The editing state back to a fresh window's: flags, layer, tool, modes,
    // selection, drag and brushes (one default record each), the path; the
    // entry context, the other entry-editor fields, the saved selections and
    // the history stay.
    void Reset();

    void SetEditLayer(int layer);
    // Switches to a layer for one entry edit; closing it returns to the
    // layer that was current.
    void SetEditLayerTemp(int layer);
    void NextEditLayer();
    // Makes a layer current: its saved selection, the window's layer checks
    // and palette windows, the pen tool. Another value only clears the
    // palette mark and clipboard.
    void ApplyEditLayer(int layer);
    // Tools 0..4 give drawing modes 0, 1, 2, 3, 3; another tool keeps the
    // mode. Also ends the region mode 5.
    void SetPenTool(int tool);
    void SetRClickMode(int mode);
    // The palette mark and the palette clipboard; brushes and selection stay.
    void ClearSelection();
    void SaveLayerSel(int layer);
    void LoadLayerSel(int layer);

    // Estimated bytes of one snapshot of a stage of width x height cells
    // (the width rounded up to a power of two); never overflows.
    static long long GetSnapshotSize(int width, int height);

    // Saves the flagged layers of the open stage whole as the newest undo
    // step (the oldest is dropped when the list is full) and empties redo.
    // 1 when saved, 0 when there is no history or a test play runs.
    int PushUndo(int flags);
    // Opens the newest undo step for the flagged layers as PushUndo does,
    // empty: the edit that follows notes each cell before it changes it.
    int PushCellUndo(int flags);
    // Before a cell of a layer (0 blocks, 1 characters, 2 items) changes:
    // the open cell step keeps what the cell holds now, once per step. Does
    // nothing when no cell step is open or the step does not save the layer.
    void NoteCell(int layer, long long index);
    // Before any cell of a layer may change: the open cell step keeps the
    // layer's grid whole.
    void NoteLayer(int layer);
    // Steps back (forward) one step into the stage's grids; the present
    // state of the same cells goes onto the other list. Restored cells apply
    // their inheritance again. 1 when a step was made.
    int Undo();
    int Redo();
    // Cells the newest undo step holds for a layer, or -1 when it holds the
    // layer's grid whole (0 when there is no such step).
    long long NewestStepCells(int layer) const;
    // Releases every step; both counts 0.
    void FreeUndo();
    // Sets up the history for the open stage: depth steps each way over
    // grids of pitch x height cells, the depth lowered (and the lowered depth written into
    // Stage.m_nUndoNum) when free memory is short. False when there is no
    // history afterwards (depth 0, a bad grid, or too little memory).
    bool AllocUndo(int depth, int pitch, int height);
    // The history was allocated (possibly with depth 0) and not freed since.
    bool HasUndo() const { return m_bUndoAllocated != 0; }
    // The depth a history of snapshotBytes per snapshot may have with
    // freeBytes of memory: depth itself when one snapshot plus two per step
    // fit, else what fits (0 when not even one snapshot does).
    static int FitUndoDepth(int depth, unsigned long long snapshotBytes, unsigned long long freeBytes);
    // Steps each list may hold (0 while there is no usable history).
    int UndoSlots() const;
    // Free memory AllocUndo sees; tests set it, 0 asks the system.
    static void SetFreeMemoryForTests(unsigned long long bytes);
    // The free memory every estimate of the history uses (bytes).
    static unsigned long long FreeMemory();

    std::string m_strPath; // open stage file, relative to the project folder
    int32_t m_bStageOpen = 0;
    int32_t m_bModified = 0;
    int32_t m_bCommonModified = 0;   // the common palette has unsaved changes
    int32_t m_bWorldMapModified = 0; // the world map has unsaved changes
    int32_t m_nEditLayer = 0;        // 0 blocks, 1 characters, 2 items
    int32_t m_nSavedLayer = 0;       // layer to return to when an entry editor closes
    int32_t m_nPenTool = 0;          // 0 normal, 1 line, 2 rectangle, 3 fill, 4 parameter edit
    // 0 normal, 1 line, 2 rectangle, 3 fill or edit; 5 while the right
    // button holds a region of the stage.
    int32_t m_nDrawMode = 0;
    int32_t m_nRClickMode = 0; // palette windows: 0 edit the entry, 1 popup menu
    cVector<cEdBlock> m_vBlockBrush;
    cVector<cEdChara> m_vCharaBrush;
    cVector<cEdItem> m_vItemBrush;
    cEdBlock* m_lpEditBlock = nullptr; // records of the open data windows
    cEdChara* m_lpEditChara = nullptr;
    cEdItem* m_lpEditItem = nullptr;
    // Where the edited record lives: 0 a stage cell, 1 a stage palette
    // entry, 2 a common palette entry, 3 a default record of the project
    // options.
    int32_t m_nEditContext = 0;

    // --- The entry editors' state ---
    cBlockDataSheet* m_lpBlockSheet = nullptr; // the open data windows, cleared when deleted
    cCharaDataSheet* m_lpCharaSheet = nullptr; // cleared when it is deleted
    cItemDataSheet* m_lpItemSheet = nullptr;
    int32_t m_nCellSheetKind = 0; // for the graphic cell chooser
    void* m_lpCellSheetOut = nullptr;
    // While an item command's nested flows are edited on a flow page of
    // their own: the command's flow list, its operation and its flow ID.
    cVector<cEdFlow>* m_lpItemFlows = nullptr;
    int32_t m_nItemFlowOp = 0;
    int32_t m_nItemFlowId = 0;
    cCharaFlowPage* m_lpFlowPage = nullptr; // the flow page made last; cleared when it goes
    cVector<cEdCond> m_vCondClip;
    cVector<cEdFlow> m_vFlowClip;
    cVector<cEdCond> m_vFlowCondClip;
    cVector<cEdKeyCond> m_vKeyCondClip;
    cVector<cEdCommand> m_vFlowCmdClip;
    cVector<cEdCommand> m_vItemCmdClip;
    cEdAnime* m_lpEditAnime = nullptr;

    std::shared_ptr<cEdBlock> m_spBlockClip; // palette clipboard
    std::shared_ptr<cEdChara> m_spCharaClip;
    std::shared_ptr<cEdItem> m_spItemClip;
    int32_t m_bMarkShown = 0;
    int32_t m_nMarkIndex = 0;
    int32_t m_nMarkPalette = 0; // non-zero stage palette, 0 common palette
    int32_t m_bMarkPending = 0;
    int32_t m_bSelStagePalette = 0;
    int32_t m_nSelIndex = 0; // -1 when the brush was taken from the stage
    int32_t m_nRegionX = -1, m_nRegionY = -1; // cells
    int32_t m_nBrushW = 1, m_nBrushH = 1;     // cells
    int32_t m_bDragging = 0;
    int32_t m_nLineX = 0, m_nLineY = 0; // cells
    int32_t m_nRectX = 0, m_nRectY = 0;
    int32_t m_nRectW = 0, m_nRectH = 0;
    std::array<LAYERSEL, 3> m_LayerSel;
    // Newest first; only the first m_nUndoCount / m_nRedoCount steps count.
    std::deque<UNDOSTEP> m_Undo;
    std::deque<UNDOSTEP> m_Redo;
    int32_t m_nUndoCount = 0;
    int32_t m_nRedoCount = 0;

    // --- Kept beside the history ---
    // The stage in memory may be half-read (a load that failed part-way):
    // it must never be offered for saving.
    int32_t m_bStageUnreliable = 0;
    int32_t m_bUndoAllocated = 0;
    int32_t m_nUndoDepth = 0; // slots per ring
    int32_t m_nUndoPitch = 0; // grid geometry the slots are sized for
    int32_t m_nUndoHeight = 0;

private:
    int StepHistory(bool undo);
    int Push(int flags, bool cells);
    void CloseCellStep();
    // The open cell step (the newest undo step) takes notes.
    bool m_bCellStepOpen = false;
    // Per layer, the cells the open step has noted (pitch x height marks).
    std::array<std::vector<uint8_t>, 3> m_vNoted;
};

extern cStageDoc StageDoc;

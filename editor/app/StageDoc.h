// cStageDoc (global StageDoc): the stage editor's editing state beside the
// stage record itself: the open stage's path and modified flags, the edit
// layer (0 blocks, 1 characters, 2 items), the pen tool and drawing mode,
// the brushes and the palette selection, the stage view's drag state, the
// entry editors' pointers and clipboards, and the undo and redo history of
// the stage's three cell grids. UI thread only.
//
// History: two rings of N snapshots (N = the undo depth AllocUndo settles
// on); slot 0 is the newest. A snapshot holds one grid per layer, sized like
// the stage's grids (pitch x height), and flags saying which layers it
// holds (1 blocks, 2 characters, 4 items). The grids are allocated once, in
// AllocUndo, and the rings move by rotating slots, so no grid is copied to
// shift a ring. A push copies the cells x < width, y < height of the open
// stage (Stage) into the newest slot (an empty source cell only clears the
// destination's graphic). Undo and redo trade grids with the ones handed
// to them instead of copying: afterwards those grids are other vectors of
// the same shape, so a pointer into a stage cell does not survive a step.
// While the rings hold no slots (freed, depth 0, or during test play)
// PushUndo, Undo and Redo do nothing.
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

class cCharaDataSheet;

template <class T>
using cGridRing = cVector<cVector<T>>;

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

    // Pushes the flagged layers of the source grids as the newest snapshot of
    // a ring (the oldest is dropped when the ring is full). 1 when pushed, 0
    // when the rings hold no slots or a test play runs.
    int PushUndo(int flags, cGridRing<cEdBlock>& ringBlock, cGridRing<cEdChara>& ringChara,
                 cGridRing<cEdItem>& ringItem, const cVector<cEdBlock>& srcBlock, const cVector<cEdChara>& srcChara,
                 const cVector<cEdItem>& srcItem, int32_t& count, cVector<int32_t>& ringFlags);
    // Steps back (forward) one snapshot into the given grids; the present
    // state of the same layers goes onto the other ring. Restored cells
    // apply their inheritance again. 1 when a step was made.
    int Undo(cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara, cVector<cEdItem>& gridItem);
    int Redo(cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara, cVector<cEdItem>& gridItem);
    // Releases every snapshot; both counts 0; the flag vectors keep their size.
    void FreeUndo();
    // Allocates the history for the open stage: depth snapshots of pitch x
    // height cells per ring, lowered (and the lowered depth written into
    // Stage.m_nUndoNum) when free memory is short. False when there is no
    // history afterwards (depth 0, a bad grid, or too little memory).
    bool AllocUndo(int depth, int pitch, int height);
    // The history was allocated (possibly with depth 0) and not freed since.
    bool HasUndo() const { return m_bUndoAllocated != 0; }
    // The depth a history of snapshotBytes per snapshot may have with
    // freeBytes of memory: depth itself when one snapshot plus two per step
    // fit, else what fits (0 when not even one snapshot does).
    static int FitUndoDepth(int depth, unsigned long long snapshotBytes, unsigned long long freeBytes);
    // Slots each ring holds (0 while there is no usable history).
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
    cDlg* m_lpBlockSheet = nullptr; // the open data windows
    cCharaDataSheet* m_lpCharaSheet = nullptr; // cleared when it is deleted
    cDlg* m_lpItemSheet = nullptr;
    int32_t m_nCellSheetKind = 0; // for the graphic cell chooser
    void* m_lpCellSheetOut = nullptr;
    std::array<int32_t, 4> m_CmdContext{};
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
    cGridRing<cEdBlock> m_vUndoBlock;
    cGridRing<cEdChara> m_vUndoChara;
    cGridRing<cEdItem> m_vUndoItem;
    cGridRing<cEdBlock> m_vRedoBlock;
    cGridRing<cEdChara> m_vRedoChara;
    cGridRing<cEdItem> m_vRedoItem;
    cVector<int32_t> m_vUndoFlags;
    cVector<int32_t> m_vRedoFlags;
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
    int StepHistory(bool undo, cVector<cEdBlock>& gridBlock, cVector<cEdChara>& gridChara,
                    cVector<cEdItem>& gridItem);
};

extern cStageDoc StageDoc;

// cWorldMapDoc: the world map editor's editing state (global WorldMapDoc):
// the edit mode (0 map chips, 1 events), the pen and palette selection of
// each mode, the event clipboard, the anchor of a right-button pick-up, and
// the undo and redo history of the chip grid and the placed events (at most
// three steps each way). A step enters the history only through the world
// map window's TakeSnapshot. UI thread only.
#pragma once

#include "common/Vector.h"
#include "data/EdWorldMap.h"

#include <array>
#include <cstdint>
#include <list>

class cWorldMapDoc {
public:
    // The pen pattern is as large as the largest map.
    static constexpr int kPenRows = cEdWorldMap::kMaxHeight;
    static constexpr int kPenColumns = cEdWorldMap::kMaxWidth;
    static constexpr int kHistoryDepth = 3;

    // The state each mode keeps while the other one is current.
    struct MODESTATE {
        int32_t nTool = 0;
        int32_t bRangeSelect = 0;
        int32_t nSelect = 0;
        int32_t nListPos = 0;
        int32_t nPenWidth = 1;
        int32_t nPenHeight = 1;
    };
    using CHIPLIST = std::list<cVector<int32_t>>;
    using EVENTLIST = std::list<cVector<cEdEvent>>;

    cWorldMapDoc();

    // Chip mode, pen 1 x 1 on chip 0, no clipboard, no pick-up; event mode
    // starts on template 0 when there is one (else no selection and a
    // 0 x 0 pen); the history is emptied.
    void Reset();
    // Saves the current mode's state, loads mode n's, and has the open world
    // map window follow (menu, buttons, palette). Any n other than 0 and 1
    // is ignored.
    void SetMode(int n);
    void ToggleMode() { SetMode(m_nMode == 0 ? 1 : 0); }
    void SetTool(int n);

    // Bytes one snapshot of this grid and these events is reckoned at.
    static unsigned long long SnapshotSize(const cVector<int32_t>& grid, const cVector<cEdEvent>& events);
    // Appends a snapshot to the pair of lists (dropping the oldest beyond
    // three). When free memory is not above the snapshot's size the whole
    // history is dropped instead and false returned.
    bool PushSnapshot(CHIPLIST& chips, EVENTLIST& events, const cVector<int32_t>& grid,
                      const cVector<cEdEvent>& placed);
    // One step back (forward); the present map goes onto the other lists
    // first. False when nothing was restored.
    bool Undo(cVector<int32_t>& grid, cVector<cEdEvent>& placed);
    bool Redo(cVector<int32_t>& grid, cVector<cEdEvent>& placed);
    void ClearHistory();
    int UndoCount() const { return int(m_UndoChips.size()); }
    int RedoCount() const { return int(m_RedoChips.size()); }

    // The pen cell of row i, column j.
    int32_t& PenChip(int i, int j) { return m_PenChips[size_t(i) * kPenColumns + size_t(j)]; }

    int32_t m_nMode = 0;
    int32_t m_nTool = 0;
    int32_t m_bRangeSelect = 0;
    cVector<int32_t> m_PenChips;
    cEdEvent m_PenEvent;
    cEdEvent* m_lpHotEvent = nullptr;
    int32_t m_bClipValid = 0;
    cEdEvent m_ClipEvent;
    int32_t m_nSelect = 0;
    int32_t m_nListPos = 0;
    int32_t m_nAnchorX = -1;
    int32_t m_nAnchorY = -1;
    int32_t m_nPenWidth = 1;
    int32_t m_nPenHeight = 1;
    int32_t m_bPicking = 0;
    std::array<MODESTATE, 2> m_ModeState{};
    CHIPLIST m_UndoChips;
    EVENTLIST m_UndoEvents;
    CHIPLIST m_RedoChips;
    EVENTLIST m_RedoEvents;

private:
    void ResetState(const cEdEvent* firstTemplate);
    bool Step(CHIPLIST& fromChips, EVENTLIST& fromEvents, CHIPLIST& toChips, EVENTLIST& toEvents,
              cVector<int32_t>& grid, cVector<cEdEvent>& placed);
};

extern cWorldMapDoc WorldMapDoc;

/*
 * Switches the world map editor between its chip and event modes and keeps the undo and redo
 * history. SetMode parks the current tool, pen and selection in m_ModeState and takes up what the
 * other mode left there. Undo and Redo share Step, which pushes the present map onto the opposite
 * pair of lists and then swaps the newest snapshot in. The chip list and the event list of a pair
 * grow and shrink together, so their last entries belong to the same moment.
 */
#include "editor/app/WorldMapDoc.h"

#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/WorldMapEditWnd.h"

// The world map record may not be constructed yet when this runs before
// main(): the document starts as for a map without templates.
cWorldMapDoc::cWorldMapDoc() : m_PenChips(size_t(kPenRows) * kPenColumns)
{
    ResetState(nullptr);
}

void cWorldMapDoc::Reset()
{
    ResetState(WorldMap.m_Template.empty() ? nullptr : &WorldMap.m_Template[0]);
}

void cWorldMapDoc::ResetState(const cEdEvent* firstTemplate)
{
    m_lpHotEvent = nullptr;
    m_bClipValid = 0;
    m_nMode = 0;
    m_nTool = 0;
    m_bRangeSelect = 0;
    m_nSelect = 0;
    m_nListPos = 0;
    m_nPenWidth = 1;
    m_nPenHeight = 1;
    m_nAnchorX = -1;
    m_nAnchorY = -1;
    m_bPicking = 0;
    m_ModeState[0] = MODESTATE{};
    MODESTATE& events = m_ModeState[1];
    events = MODESTATE{};
    if (firstTemplate) {
        m_PenEvent = *firstTemplate;
    } else {
        // Without a template, -1 stands for no selection and the pen is 0 x 0; SetMode(1) loads
        // these values later.
        events.nSelect = -1;
        events.nListPos = -1;
        events.nPenWidth = 0;
        events.nPenHeight = 0;
    }
    ClearHistory();
}

void cWorldMapDoc::SetMode(int n)
{
    if (n != 0 && n != 1)
        return;
    // A call with the current mode skips the exchange but still refreshes the window below.
    if (n != m_nMode) {
        // Filed under the old m_nMode, so this has to come before the new number is stored; the
        // window updates further down read the new one.
        m_ModeState[size_t(m_nMode)] = {m_nTool, m_bRangeSelect, m_nSelect, m_nListPos, m_nPenWidth, m_nPenHeight};
        const MODESTATE& s = m_ModeState[size_t(n)];
        m_nTool = s.nTool;
        m_bRangeSelect = s.bRangeSelect;
        m_nSelect = s.nSelect;
        m_nListPos = s.nListPos;
        m_nPenWidth = s.nPenWidth;
        m_nPenHeight = s.nPenHeight;
    }
    m_nMode = n;
    cWorldMapEditWnd* wnd = g_lpStageEditWnd ? g_lpStageEditWnd->m_lpWorldMapWnd : nullptr;
    if (!wnd)
        return;
    wnd->UpdateModeMenu();
    wnd->UpdateModeButtons();
    if (n == 0)
        wnd->ShowChipPalette();
    else
        wnd->ShowEventPalette();
}

void cWorldMapDoc::SetTool(int n)
{
    m_nTool = n;
    if (n == 0)
        m_bRangeSelect = 0;
}

unsigned long long cWorldMapDoc::SnapshotSize(const cVector<int32_t>& grid, const cVector<cEdEvent>& events)
{
    // For example, 300 cells and one event of two pages give 4 * 300 + 76 + 16 * 2 = 1308.
    unsigned long long size = 4ULL * grid.size();
    for (const cEdEvent& ev : events)
        size += 76ULL + 16ULL * ev.m_Page.size();
    return size;
}

bool cWorldMapDoc::PushSnapshot(CHIPLIST& chips, EVENTLIST& events, const cVector<int32_t>& grid,
                                const cVector<cEdEvent>& placed)
{
    if (cStageDoc::FreeMemory() <= SnapshotSize(grid, placed)) {
        ClearHistory();
        return false;
    }
    while (chips.size() >= size_t(kHistoryDepth)) {
        chips.pop_front();
        if (!events.empty())
            events.pop_front();
    }
    chips.push_back(grid);
    events.push_back(placed);
    return true;
}

bool cWorldMapDoc::Step(CHIPLIST& fromChips, EVENTLIST& fromEvents, CHIPLIST& toChips, EVENTLIST& toEvents,
                        cVector<int32_t>& grid, cVector<cEdEvent>& placed)
{
    if (fromChips.empty() || fromEvents.empty())
        return false;
    // A failed push has emptied all four lists, the source pair included, so back() must not be
    // reached after it.
    if (!PushSnapshot(toChips, toEvents, grid, placed))
        return false;
    // The snapshot's storage becomes the map's: nothing is copied twice.
    grid.swap(fromChips.back());
    placed.swap(fromEvents.back());
    fromChips.pop_back();
    fromEvents.pop_back();
    return true;
}

bool cWorldMapDoc::Undo(cVector<int32_t>& grid, cVector<cEdEvent>& placed)
{
    return Step(m_UndoChips, m_UndoEvents, m_RedoChips, m_RedoEvents, grid, placed);
}

bool cWorldMapDoc::Redo(cVector<int32_t>& grid, cVector<cEdEvent>& placed)
{
    return Step(m_RedoChips, m_RedoEvents, m_UndoChips, m_UndoEvents, grid, placed);
}

void cWorldMapDoc::ClearHistory()
{
    m_UndoChips.clear();
    m_UndoEvents.clear();
    m_RedoChips.clear();
    m_RedoEvents.clear();
}

// The world map editor's view: the cursor cell, the pen's painting and
// placing, the right-button pick-up of chips and the popup menu, the drags
// that leave the view, and the picture of the map.
#include "common/DibSurface.h"
#include "common/WinMessages.h"
#include "data/DataGlobals.h"
#include "data/EditConfig.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/app/WorldMapEditWnd.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Side of a cell in pixels, both in the view and in the chip and event sheets.
constexpr int kCell = 32;

// Goes through the pointer on each call, so it follows the entry MouseTrack points to at that
// moment. nX and nY are map cells, not pixels.
const CURSORPOS& Cursor()
{
    return *MouseTrack.m_lpCur;
}

uint32_t PaletteColour(int index)
{
    const RGBQUAD& q = GetGdiPalette()[std::clamp(index, 0, 255)];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Null stands for a sheet with no picture, so callers can skip that layer with one test.
const cDibSurface* Sheet(int slot)
{
    const cDibSurface& s = GraphicSheets[size_t(slot)];
    return s.IsEmpty() ? nullptr : &s;
}

// A filled rectangle clipped to the surface: straight into the bytes of the
// view's 24-bit surface (the view repaints on every mouse move), by lines
// of the pen on any other.
void FillRect(cDibSurface& s, int x, int y, int w, int h, uint32_t colour)
{
    // The right and bottom bounds are exclusive: x = -10 with w = 32 fills columns 0 to 21. A
    // rectangle wholly outside leaves nothing to fill.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, s.Width()), y1 = std::min(y + h, s.Height());
    if (x0 >= x1 || y0 >= y1)
        return;
    if (s.Bits() != 24) {
        s.SetPen(PS_SOLID, 1, colour);
        for (int row = y0; row < y1; ++row)
            s.Line(x0, row, x1, row);
        s.DeletePen();
        return;
    }
    // A colour value keeps red in its low byte, while a 24-bit surface stores blue first. RGB(255,
    // 0, 128) is 0x8000FF and is written as the bytes 128, 0, 255.
    const uint8_t b = uint8_t(colour >> 16), g = uint8_t(colour >> 8), r = uint8_t(colour);
    for (int row = y0; row < y1; ++row) {
        // Rows are a stride apart, not three bytes times the width, because bitmap rows are
        // padded.
        uint8_t* p = s.Bits8() + size_t(row) * size_t(s.Stride()) + size_t(x0) * 3;
        for (int col = x0; col < x1; ++col, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

// A frame `width` pixels wide whose outer edge is the rectangle w x h (plus
// one pixel, as a frame drawn with the pen ends).
void Frame(cDibSurface& s, int x, int y, int w, int h, int width, uint32_t colour)
{
    // Lines up to 2 pixels wide start on the edge itself (a = 0), and a width of 3 moves them out
    // by one. For x = 32, w = 32 and width 2, the sides cover columns 32-33 and 64-65, and the
    // horizontal bars run from 32 to 65 so that the corners are closed.
    const int a = (width - 1) / 2;
    FillRect(s, x - a, y - a, w + width, width, colour);
    FillRect(s, x - a, y + h - a, w + width, width, colour);
    FillRect(s, x - a, y - a, width, h + width, colour);
    FillRect(s, x + w - a, y - a, width, h + width, colour);
}

// In a view 640 wide the line for k = 20 falls at 640 and is clipped away, so an extra line at 639
// closes the grid. The bottom edge works the same way.
void GridLines(cDibSurface& s, uint32_t colour)
{
    const int w = s.Width(), h = s.Height();
    for (int k = 0; k <= w / kCell; ++k)
        FillRect(s, k * kCell, 0, 1, h, colour);
    FillRect(s, w - 1, 0, 1, h, colour);
    for (int k = 0; k <= h / kCell; ++k)
        FillRect(s, 0, k * kCell, w, 1, colour);
    FillRect(s, 0, h - 1, w, 1, colour);
}

} // namespace

// Turns the mouse position into a map cell and that cell's pixel corner in the view. A mouse
// outside is moved to the nearest edge cell, which keeps drags going. With the view at (10, 4),
// the mouse at (-5, 70) gives column 0 and row 2: map cell (10, 6), corner (0, 64). The cell is
// held inside the view, not the map, so users of it must check the map's bounds.
void cWorldMapEditWnd::UpdateCursorCell()
{
    int x = m_Mouse.m_nX, y = m_Mouse.m_nY;
    if (x < 0 || y < 0 || x >= m_nViewW || y >= m_nViewH) {
        x = std::clamp(x, 0, std::max(0, m_nViewW - 1));
        y = std::clamp(y, 0, std::max(0, m_nViewH - 1));
    }
    const int column = x / kCell, row = y / kCell;
    *MouseTrack.m_lpCur = CURSORPOS{m_nViewX + column, m_nViewY + row, column * kCell, row * kCell};
}

// The cursor cell is updated first because the tool and RangePick both read it. Any left or right
// press marks the map as modified, even if nothing gets painted.
void cWorldMapEditWnd::OnMouse(uint32_t msg)
{
    UpdateCursorCell();
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
    if (press)
        StageDoc.m_bWorldMapModified = 1;
    const int tool = WorldMapDoc.m_nTool;
    // A tool number outside 0 to 4, or one without a handler, is ignored.
    if (tool >= 0 && tool < 5 && m_ToolProc[tool])
        (this->*m_ToolProc[tool])(msg);
    if (WorldMapDoc.m_nMode == 0)
        RangePick(msg);
    if (press && cNativeWnd::IsLiveWnd(m_hWnd))
        SysWnd().SetFocus(m_hWnd);
}

// Paints on the press and on each move while the left button is down. The snapshot belongs to the
// press, so a whole stroke shares one.
void cWorldMapEditWnd::PenTool(uint32_t msg)
{
    if (msg != WM_LBUTTONDOWN && msg != WM_MOUSEMOVE)
        return;
    cWorldMapDoc& doc = WorldMapDoc;
    const int cx = Cursor().nX, cy = Cursor().nY;
    if (msg == WM_LBUTTONDOWN) {
        const bool editsInstead = doc.m_nMode == 1 && ((EditConfig.m_bEditPlacedEvent && WorldMap.IsEventAt(cx, cy)) ||
                                                       EditConfig.m_bEditBeforePlace);
        // Otherwise the event editor's OK takes the snapshot.
        if (!editsInstead)
            TakeSnapshot();
    }
    if (!m_Mouse.m_bLDown)
        return;
    // The pen's top left cell lies on the cursor; what reaches past the right or bottom edge of
    // the map is cut off.
    for (int i = 0; i < doc.m_nPenHeight && cy + i < WorldMap.m_nHeight; ++i)
        for (int j = 0; j < doc.m_nPenWidth && cx + j < WorldMap.m_nWidth; ++j) {
            const int x = cx + j, y = cy + i;
            if (x < 0 || y < 0)
                continue;
            if (doc.m_nMode == 0) {
                // The unsigned cast rejects negative chips with the same test as those past the
                // table, since -1 becomes 4294967295. Rows lie 1 << m_nPitchShift cells apart:
                // with a shift of 8, cell (5, 3) is at 3 * 256 + 5 = 773.
                const int32_t v = doc.PenChip(i, j);
                if (static_cast<uint32_t>(v) < WorldMap.m_MapChip.size())
                    WorldMap.m_ChipData[(static_cast<long long>(y) << WorldMap.m_nPitchShift) + x] = v;
                continue;
            }
            // With no template selected there is nothing to place, and placed events are not
            // opened either.
            if (doc.m_nSelect == -1)
                continue;
            if (cEdEvent* placed = EditConfig.m_bEditPlacedEvent ? WorldMap.GetEventAt(x, y) : nullptr) {
                RunEventDlg(placed);
                continue;
            }
            // Numbering and editing work on a copy, so the template in the pen stays unchanged for
            // the next cell.
            m_WorkEvent = doc.m_PenEvent;
            NumberForCell(m_WorkEvent, x, y);
            if (EditConfig.m_bEditBeforePlace) {
                // A result other than 1 places nothing.
                if (RunEventDlg(&m_WorkEvent) == 1)
                    WorldMap.PutEvent(m_WorkEvent, x, y);
            } else {
                WorldMap.PutEvent(m_WorkEvent, x, y);
            }
        }
    RedrawPalettes();
}

// The right press sets one corner and drops the current selection; the release turns the rectangle
// up to the cursor into the pen. OnFrame also calls this for a release outside the view.
void cWorldMapEditWnd::RangePick(uint32_t msg)
{
    cWorldMapDoc& doc = WorldMapDoc;
    if (msg == WM_RBUTTONDOWN) {
        doc.m_nAnchorX = Cursor().nX;
        doc.m_nAnchorY = Cursor().nY;
        doc.m_bRangeSelect = 1;
        doc.m_nSelect = -1;
        doc.m_bPicking = 1;
        return;
    }
    // A release without an open pick does nothing, as after OnFrame has cancelled one.
    if (msg != WM_RBUTTONUP || !doc.m_bPicking)
        return;
    // The drag may go in any direction: anchor (7, 2) and cursor (4, 5) give the corner (4, 2) and
    // a pen of 4 x 4, both end cells included.
    const int left = std::min(doc.m_nAnchorX, Cursor().nX), top = std::min(doc.m_nAnchorY, Cursor().nY);
    doc.m_nPenWidth = std::abs(Cursor().nX - doc.m_nAnchorX) + 1;
    doc.m_nPenHeight = std::abs(Cursor().nY - doc.m_nAnchorY) + 1;
    for (int i = 0; i < doc.m_nPenHeight && top + i < WorldMap.m_nHeight; ++i)
        for (int j = 0; j < doc.m_nPenWidth && left + j < WorldMap.m_nWidth; ++j)
            if (left + j >= 0 && top + i >= 0)
                doc.PenChip(i, j) = WorldMap.m_ChipData[(static_cast<long long>(top + i) << WorldMap.m_nPitchShift) +
                                                        left + j];
    doc.SetTool(doc.m_nTool);
    doc.m_bPicking = 0;
    RedrawPalettes();
}

void cWorldMapEditWnd::ShowPopup()
{
    cWorldMapDoc& doc = WorldMapDoc;
    doc.m_lpHotEvent = WorldMap.GetEventAt(Cursor().nX, Cursor().nY);
    m_bPopupEdit = doc.m_lpHotEvent != nullptr;
    m_bPopupPaste = doc.m_bClipValid != 0;
    // What acts on an event needs one under the cursor; paste a filled
    // clipboard; a new event can always be made.
    for (int id : {ID_WM_EDIT_EVENT, ID_WM_CUT_EVENT, ID_WM_COPY_EVENT, ID_WM_DELETE_EVENT})
        EnableMenuTemplateItem(m_nPopupMenu, id, m_bPopupEdit);
    EnableMenuTemplateItem(m_nPopupMenu, ID_WM_PASTE_EVENT, m_bPopupPaste);
    EnableMenuTemplateItem(m_nPopupMenu, ID_WM_NEW_EVENT, true);
    // Popped below only if no command is posted. After a choice the entry is still pushed while
    // WM_COMMAND waits in the queue.
    MouseTrack.Push(1);
    // The menu runs its own message loop, in which this window can be destroyed. The token tells,
    // without touching a member, whether the object still exists.
    const std::weak_ptr<const bool> life = LifeToken();
    const int cmd = SysWnd().TrackPopupMenu(m_nPopupMenu, m_ptCursorScreen.x,
                                            m_ptCursorScreen.y, m_hWnd);
    if (cmd && !life.expired())
        PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
    else
        MouseTrack.Pop(1);
}

void cWorldMapEditWnd::OnFrame()
{
    if (!m_bInitialized)
        return;
    UpdateMouse(1, 7);
    const bool rightDown = m_Mouse.m_bRDown != 0;
    // The release is found by comparing with the last frame's state, so the menu opens once per
    // click, and only in event mode with the left button up.
    const bool released = m_bFrameRDown && !rightDown;
    m_bFrameRDown = rightDown;
    if (WorldMapDoc.m_nMode == 1 && released && !m_Mouse.m_bLDown && IsActive())
        ShowPopup();
    // From here on the code serves just a pick whose mouse has left the view.
    const bool inside = m_Mouse.m_nX >= 0 && m_Mouse.m_nY >= 0 && m_Mouse.m_nX < m_nViewW && m_Mouse.m_nY < m_nViewH;
    if (inside || !WorldMapDoc.m_bPicking)
        return;
    UpdateCursorCell();
    if (WorldMapDoc.m_bRangeSelect) {
        // A fresh right press outside drops the pick and leaves the pen as it was.
        if (m_Mouse.m_bRPress) {
            WorldMapDoc.m_bPicking = 0;
            return;
        }
        if (m_Mouse.m_bRRelease)
            RangePick(WM_RBUTTONUP);
    }
    if (m_Mouse.m_bRDown)
        AutoScroll(&m_nViewX, &m_nViewY);
    Draw();
}

// --- Drawing -----------------------------------------------------------------------

void cWorldMapEditWnd::Draw()
{
    if (!m_bInitialized)
        return;
    cDibSurface& s = ViewSurface();
    if (s.IsEmpty())
        return;
    const int w = s.Width(), h = s.Height();
    // The layers are painted back to front: colour, image, chips, events, grid, cursor frame. A
    // changed order would let one layer hide another.
    FillRect(s, 0, 0, w, h, PaletteColour(WorldMap.m_nBackColor));
    // The image scrolls with the map: at view column 3 it is read from x = 96.
    if (WorldMap.m_bUseBackImage)
        if (const cDibSurface* back = Sheet(kSheetWorldBack))
            DrawSheetPart(&s, 0, 0, w, h, back, m_nViewX * kCell, m_nViewY * kCell, w, h);
    // The loops go one cell past the whole ones, to fill a partly visible column or row at the
    // edge.
    if (const cDibSurface* chips = Sheet(kSheetWorldChip))
        for (int r = 0; r <= h / kCell; ++r)
            for (int c = 0; c <= w / kCell; ++c) {
                const int x = m_nViewX + c, y = m_nViewY + r;
                if (x >= WorldMap.m_nWidth || y >= WorldMap.m_nHeight)
                    continue;
                // The chip sheet has five chips to a row: graphic 13 is column 3, row 2, at (96,
                // 64). A negative graphic leaves the background showing.
                const int g = WorldMap.GetChip(WorldMap.GetChipType(x, y)).m_nGraphic;
                if (g < 0)
                    continue;
                DrawSheetPart(&s, c * kCell, r * kCell, kCell, kCell, chips, (g % 5) * kCell, (g / 5) * kCell, kCell,
                              kCell);
            }
    DrawEvents();
    GridLines(s, RGB(255, 255, 255));
    DrawCursorFrame();
    m_View.Present();
    char text[64];
    std::snprintf(text, sizeof text, "座標 (%d,%d)", Cursor().nX, Cursor().nY);
    SetStatusText(0, SJ(text));
}

// Draws each event from its first page and skips events without pages. The frame and the number
// appear even when the mark sheet is missing.
void cWorldMapEditWnd::DrawEvents()
{
    cDibSurface& s = ViewSurface();
    const cDibSurface* marks = Sheet(kSheetWorldEvent);
    for (const cEdEvent& ev : WorldMap.m_Event) {
        if (ev.m_Page.empty())
            continue;
        const cEdEventPage& page = ev.m_Page[0];
        // The event's cell and mark are the file's, any value.
        const int64_t wx = (int64_t(ev.m_nX) - m_nViewX) * kCell + 15, wy = (int64_t(ev.m_nY) - m_nViewY) * kCell + 1;
        // The sums are 64-bit because an extreme cell number would overflow an int. What passes
        // this test lies near the view, so the casts below lose nothing.
        if (wx <= -kCell || wy <= -kCell || wx >= s.Width() || wy >= s.Height())
            continue;
        const int px = int(wx), py = int(wy);
        // A mark past the sheet draws nothing.
        if (marks && page.m_nGraphic >= 0 && page.m_nGraphic < marks->Height() / kCell)
            s.StretchBlt(px, py, 16, 16, marks, page.m_nWorldNo != 0 ? 0 : kCell, page.m_nGraphic * kCell, kCell,
                         kCell, 1);
        Frame(s, px, py, 16, 16, 1, RGB(255, 255, 0));
        const int n = page.m_nWorldNo;
        if (page.m_nType == cEdEventPage::kWorld && n != 0) {
            // Moves the text left as it gets longer: at px = 79, the number 7 starts at 83, 42 at
            // 79 and 120 at 71.
            const int tx = n < 10 ? px + 4 : n < 100 ? px : px - 8;
            s.TextOut(tx, py, std::to_string(n), RGB(255, 255, 255), TRANSPARENT);
        }
    }
}

// Shows either the pen's size at the cursor or the range being picked. In range selection with no
// pick open, no frame is drawn.
void cWorldMapEditWnd::DrawCursorFrame()
{
    cDibSurface& s = ViewSurface();
    const cWorldMapDoc& doc = WorldMapDoc;
    if (!doc.m_bRangeSelect) {
        Frame(s, (Cursor().nX - m_nViewX) * kCell, (Cursor().nY - m_nViewY) * kCell, doc.m_nPenWidth * kCell,
              doc.m_nPenHeight * kCell, 2, RGB(128, 0, 255));
    } else if (doc.m_bPicking) {
        // The same corner and size as in RangePick, so the frame covers the cells a release would
        // take.
        const int left = std::min(doc.m_nAnchorX, Cursor().nX), top = std::min(doc.m_nAnchorY, Cursor().nY);
        const int cw = std::abs(Cursor().nX - doc.m_nAnchorX) + 1, ch = std::abs(Cursor().nY - doc.m_nAnchorY) + 1;
        Frame(s, (left - m_nViewX) * kCell, (top - m_nViewY) * kCell, cw * kCell, ch * kCell, 2, RGB(255, 0, 128));
    }
}

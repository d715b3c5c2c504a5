// The stage view of the stage editor window: mouse editing with the pen
// tools and the right-button region, the drags that leave the view, and
// the cursor with the previews of the brush, line, rectangle and region.
#include "common/FileDialogs.h"
#include "common/WinMessages.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageEdit.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/flow/CharaDataSheet.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int kCell = 32; // pixels per cell

// The cell PointToCell last stored. OnMouse and OnIdle refresh it before they call a pen, and the
// pens rely on that. It may lie off the stage, and the pointer is not checked for null.
const CURSORPOS& Cursor()
{
    return *MouseTrack.m_lpCur;
}

bool OnStage(int x, int y)
{
    return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight;
}

int Wrap(int v, int n)
{
    // The % operator keeps the sign of v, hence the second step: Wrap(-1, 3) is (-1 + 3) % 3 = 2.
    // A size of zero or less gives 0 instead of a division by zero.
    return n <= 0 ? 0 : ((v % n) + n) % n;
}

// Points of a mouse message, relative to the window's client area.
int MessageX(intptr_t lParam)
{
    // The signed cast matters when the pointer is left of the client area: 0xFFFB becomes -5,
    // where LOWORD alone would give 65531.
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
}

int MessageY(intptr_t lParam)
{
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam) >> 16));
}

} // namespace

// --- Mouse editing ----------------------------------------------------------

void cStageEditWnd::OnMouse(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Order counts here: position and buttons first, then the cell, then the pen, and the region
    // last. Without an open stage there is nothing to edit.
    if (!StageDoc.m_bStageOpen)
        return;
    m_Mouse.m_nX = MessageX(lParam) - m_nClientX;
    m_Mouse.m_nY = MessageY(lParam) - m_nClientY;
    m_Mouse.m_bLDown = (wParam & MK_LBUTTON) ? 1 : 0;
    m_Mouse.m_bRDown = (wParam & MK_RBUTTON) ? 1 : 0;
    if (msg == WM_LBUTTONDOWN)
        m_Mouse.m_bLDown = 1;
    if (msg == WM_RBUTTONDOWN)
        m_Mouse.m_bRDown = 1;
    PointToCell(MouseTrack.m_lpCur, POINT{m_Mouse.m_nX, m_Mouse.m_nY});
    // Any left press marks the stage as modified, before it is known whether the tool changes a
    // cell.
    if (msg == WM_LBUTTONDOWN)
        StageDoc.m_bModified = 1;
    // Mode 5 is the region drag, during which the pens rest. The right press that starts it still
    // reaches the pen, because OnRegionMouse sets the mode only afterwards; PenNormal ends its
    // stroke on that message.
    if (StageDoc.m_nDrawMode != 5) {
        static constexpr PENHANDLER kPens[5] = {&cStageEditWnd::PenNormal, &cStageEditWnd::PenLine,
                                                &cStageEditWnd::PenRect, &cStageEditWnd::PenFill,
                                                &cStageEditWnd::PenEdit};
        // The tool number indexes kPens, so the table's order is fixed and the range is checked
        // first.
        const int tool = StageDoc.m_nPenTool;
        if (tool >= 0 && tool < 5)
            (this->*kPens[tool])(msg);
    }
    // Windows sends the second press of a double click as this message instead of WM_RBUTTONDOWN,
    // so no new region starts, and the release after it finds no drag to finish.
    if (msg == WM_RBUTTONDBLCLK)
        EditCell();
    else
        OnRegionMouse(msg);
    if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && cNativeWnd::IsLiveWnd(m_hWnd))
        SysWnd().SetFocus(m_hWnd);
}

void cStageEditWnd::SaveEditUndo()
{
    // With Shift the line and rectangle pens paint all layers, so the undo has to hold all of
    // them. Call it before painting, or it saves the changed cells.
    if (IsShiftDown())
        SaveCellUndo(kUndoAll);
    else
        SaveUndoLayer(StageDoc.m_nEditLayer);
}

void cStageEditWnd::PutCell(long long cell, int brushIndex)
{
    PutStageCell(cell, brushIndex, IsShiftDown());
}

void cStageEditWnd::PenNormal(uint32_t msg)
{
    if (msg == WM_LBUTTONDOWN) {
        // Saved once per press, so a whole stroke is one undo step. All layers are kept because
        // Shift is read anew on each message and may be pressed in mid-stroke.
        SaveCellUndo(kUndoAll);
    } else if (msg != WM_MOUSEMOVE) {
        m_bPenStroke = false;
        return;
    }
    // A move without the button ends the stroke too, in case the release never arrived here.
    // Otherwise the next stroke would be joined to the old one by a line.
    if (!m_Mouse.m_bLDown) {
        m_bPenStroke = false;
    } else {
        const int x = Cursor().nX, y = Cursor().nY;
        const bool shift = IsShiftDown();
        if (msg == WM_MOUSEMOVE && m_bPenStroke) {
            // Every cell the pointer crossed since the last move gets the
            // brush: a quick hand or a busy machine delivers fewer moves,
            // and the stroke stays whole all the same.
            WalkLine(m_nPenX, m_nPenY, x, y, [&](int cx, int cy, int) {
                // The last cell was painted by the message before. A pointer that stays in its
                // cell therefore paints nothing more.
                if (cx != m_nPenX || cy != m_nPenY)
                    PaintBrush(cx, cy, shift);
            });
        } else {
            PaintBrush(x, y, shift);
        }
        m_bPenStroke = true;
        // Set only after the walk, which still compares against the old position.
        m_nPenX = x;
        m_nPenY = y;
    }
    RefreshPalettes();
}

void cStageEditWnd::PenLine(uint32_t msg)
{
    // The press only notes the start; the cells change on release. Until then DrawLinePreview
    // shows the result. A release without a drag is ignored.
    if (msg == WM_LBUTTONDOWN) {
        StageDoc.m_nLineX = Cursor().nX;
        StageDoc.m_nLineY = Cursor().nY;
        StageDoc.m_bDragging = 1;
    } else if (msg == WM_LBUTTONUP && StageDoc.m_bDragging) {
        SetWaitCursor();
        SaveEditUndo();
        PaintLine(StageDoc.m_nLineX, StageDoc.m_nLineY, Cursor().nX, Cursor().nY, IsShiftDown());
        RefreshPalettes();
        StageDoc.m_bDragging = 0;
        SetArrowCursor();
    }
}

void cStageEditWnd::PenRect(uint32_t msg)
{
    if (msg == WM_LBUTTONDOWN) {
        StageDoc.m_nRectX = Cursor().nX;
        StageDoc.m_nRectY = Cursor().nY;
        StageDoc.m_bDragging = 1;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE) {
        if (m_Mouse.m_bLDown && StageDoc.m_bDragging) {
            // Both end cells count, hence the + 1: from column 7 to column 3 it is 4 + 1 = 5. The
            // start corner stays unsorted until the release.
            StageDoc.m_nRectW = std::abs(Cursor().nX - StageDoc.m_nRectX) + 1;
            StageDoc.m_nRectH = std::abs(Cursor().nY - StageDoc.m_nRectY) + 1;
        }
    } else if (msg == WM_LBUTTONUP && StageDoc.m_bDragging) {
        SetWaitCursor();
        SaveEditUndo();
        // Sorts the corners: a drag from column 7 to 3 gives nX = 3 and nW = 5. PaintRect takes
        // the last cell inclusively, so it gets 3 + 5 - 1 = 7.
        const STAGEREGION r = RegionOf(StageDoc.m_nRectX, StageDoc.m_nRectY, Cursor().nX, Cursor().nY);
        StageDoc.m_nRectX = r.nX;
        StageDoc.m_nRectY = r.nY;
        StageDoc.m_nRectW = r.nW;
        StageDoc.m_nRectH = r.nH;
        PaintRect(r.nX, r.nY, r.nX + r.nW - 1, r.nY + r.nH - 1, IsShiftDown());
        RefreshPalettes();
        StageDoc.m_bDragging = 0;
        SetArrowCursor();
    }
}

void cStageEditWnd::PenFill(uint32_t msg)
{
    if (msg != WM_LBUTTONDOWN)
        return;
    const int x = Cursor().nX, y = Cursor().nY;
    // The cell indexes the stage's arrays below, so a click beside the stage must stop here.
    if (!OnStage(x, y))
        return;
    SetWaitCursor();
    // Not SaveEditUndo: the fill changes the edit layer only, whether or not Shift is down.
    SaveUndoLayer(StageDoc.m_nEditLayer);
    const long long cell = Stage.CellIndex(x, y);
    const int layer = StageDoc.m_nEditLayer;
    // A copy of the clicked cell, taken before the fill overwrites it, is what the fill compares
    // with.
    if (layer == 0)
        m_FillBlock = Stage.m_Block[cell];
    else if (layer == 1)
        m_FillChara = Stage.m_Chara[cell];
    else
        m_FillItem = Stage.m_Item[cell];
    try {
        // One zeroed entry per cell, with the row length taken from the pitch, not the width. If
        // the memory is lacking, the fill is dropped before any cell changes.
        m_vFillVisited.assign(static_cast<size_t>(Stage.m_nPitch) * static_cast<size_t>(Stage.m_nHeight), 0);
    } catch (const std::bad_alloc&) {
        m_vFillVisited = {};
        WndManager.ReportOutOfMemory();
        SetArrowCursor();
        return;
    }
    m_nFillDepth = 0;
    if (layer == 0) {
        FillBlock(x, y, 0, 0);
    } else if (layer == 1) {
        FillChara(x, y, 0, 0);
        Stage.KeepOnePlayer();
    } else if (layer == 2) {
        FillItem(x, y, 0, 0);
    }
    // Swapping with an empty vector gives the memory back; clear() would keep it reserved.
    std::vector<int32_t>().swap(m_vFillVisited);
    RefreshPalettes();
    SetArrowCursor();
}

// The fills run their nesting on an explicit stack (StageEdit), not on the
// thread's stack; m_nFillDepth stays 0.
void cStageEditWnd::FillBlock(int x, int y, int c, int r)
{
    FillBlocksFrom(m_FillBlock, m_vFillVisited, x, y, c, r);
}

void cStageEditWnd::FillChara(int x, int y, int c, int r)
{
    FillCharasFrom(m_FillChara, m_vFillVisited, x, y, c, r);
}

void cStageEditWnd::FillItem(int x, int y, int c, int r)
{
    FillItemsFrom(m_FillItem, m_vFillVisited, x, y, c, r);
}

void cStageEditWnd::PenEdit(uint32_t msg)
{
    if (msg == WM_LBUTTONDOWN)
        EditCell();
}

void cStageEditWnd::OnRegionMouse(uint32_t msg)
{
    // The press fixes one corner and starts mode 5, a move updates the size, the release takes the
    // region as the brush. OnIdle sends the same messages for a pointer outside the view.
    if (msg == WM_RBUTTONDOWN) {
        StageDoc.m_nRegionX = Cursor().nX;
        StageDoc.m_nRegionY = Cursor().nY;
        StageDoc.m_nDrawMode = 5;
        StageDoc.m_nSelIndex = -1;
        StageDoc.m_bDragging = 1;
    }
    if (msg == WM_RBUTTONDOWN || msg == WM_MOUSEMOVE) {
        if (StageDoc.m_nDrawMode == 5 && StageDoc.m_bDragging) {
            StageDoc.m_nBrushW = std::abs(Cursor().nX - StageDoc.m_nRegionX) + 1;
            StageDoc.m_nBrushH = std::abs(Cursor().nY - StageDoc.m_nRegionY) + 1;
        }
    } else if (msg == WM_RBUTTONUP && StageDoc.m_bDragging && StageDoc.m_nDrawMode == 5) {
        // PickUpRegion returns at once unless the mode is 5, so it must come before SetPenTool.
        PickUpRegion();
        StageDoc.SetPenTool(StageDoc.m_nPenTool);
        RefreshPalettes();
        StageDoc.m_bDragging = 0;
    }
}

void cStageEditWnd::PickUpRegion()
{
    if (StageDoc.m_nDrawMode != 5)
        return;
    // The :: below reaches the free function, which the member of the same name would hide. The
    // region runs from the stored corner to the cell under the cursor.
    SetWaitCursor();
    ::PickUpRegion(RegionOf(StageDoc.m_nRegionX, StageDoc.m_nRegionY, Cursor().nX, Cursor().nY), IsShiftDown());
    SetArrowCursor();
}

void cStageEditWnd::ClearRegion()
{
    if (StageDoc.m_nDrawMode != 5)
        return;
    SetWaitCursor();
    ::ClearRegion(RegionOf(StageDoc.m_nRegionX, StageDoc.m_nRegionY, Cursor().nX, Cursor().nY), IsShiftDown());
    SetArrowCursor();
}

void cStageEditWnd::TurnRegion()
{
    if (StageDoc.m_nDrawMode != 5)
        return;
    SetWaitCursor();
    ::TurnRegion(RegionOf(StageDoc.m_nRegionX, StageDoc.m_nRegionY, Cursor().nX, Cursor().nY), IsShiftDown());
    SetArrowCursor();
}

void cStageEditWnd::EditCell()
{
    // The current layer's cell, or the first used layer of that cell for
    // this one edit (the layer comes back when the editor closes).
    const int x = Cursor().nX, y = Cursor().nY;
    // A negative layer means there is nothing to edit. The next line then picks the item palette,
    // but the check after it leaves before that is used.
    const int layer = FirstUsedLayer(x, y, StageDoc.m_nEditLayer);
    cPltWnd* stagePlt = layer == 0 ? m_lpStageBlockPlt : layer == 1 ? m_lpStageCharaPlt : m_lpStageItemPlt;
    if (layer < 0 || !stagePlt)
        return;
    // Either way a saved layer is set for the return: the previous one after a temporary switch,
    // or the current one, so that returning changes nothing.
    if (layer != StageDoc.m_nEditLayer)
        StageDoc.SetEditLayerTemp(layer);
    else
        StageDoc.m_nSavedLayer = layer;
    // The sheets receive the address of the cell in the stage's own array, not a copy.
    const long long cell = Stage.CellIndex(x, y);
    // The windows of a cell are held by the stage palette's window of its
    // layer.
    if (layer == 0)
        OpenBlockDataSheet(0, &Stage.m_Block[cell], -1, this, &stagePlt->m_lpBlockSheet);
    else if (layer == 1)
        OpenCharaDataSheet(0, &Stage.m_Chara[cell], -1, this, &stagePlt->m_lpCharaSheet);
    else
        OpenItemDataSheet(0, &Stage.m_Item[cell], -1, this, &stagePlt->m_lpItemSheet);
}

void cStageEditWnd::OnIdle()
{
    UpdateMouse(1, 7);
    // Inside the view the window's messages do the work; idle time only carries on a drag that has
    // left it. PenNormal sets no m_bDragging, so its strokes are not continued here.
    const bool inside =
        m_Mouse.m_nX >= 0 && m_Mouse.m_nY >= 0 && m_Mouse.m_nX < m_nViewW && m_Mouse.m_nY < m_nViewH;
    if (inside || !StageDoc.m_bDragging)
        return;
    PointToCell(MouseTrack.m_lpCur, POINT{m_Mouse.m_nX, m_Mouse.m_nY});
    if (StageDoc.m_nDrawMode == 5) {
        // A new press outside the view cannot belong to this drag, so the drag is dropped and
        // nothing is picked up.
        if (m_Mouse.m_bRPress) {
            StageDoc.m_bDragging = 0;
            return;
        }
        if (m_Mouse.m_bRDown)
            OnRegionMouse(WM_MOUSEMOVE);
        else if (m_Mouse.m_bRRelease)
            OnRegionMouse(WM_RBUTTONUP);
    } else if (StageDoc.m_nPenTool == 1 || StageDoc.m_nPenTool == 2) {
        if (m_Mouse.m_bLPress) {
            StageDoc.m_bDragging = 0;
            return;
        }
        // The pen is called directly, as OnMouse would work out the position again from a message
        // that does not exist here.
        const PENHANDLER pen = StageDoc.m_nPenTool == 1 ? &cStageEditWnd::PenLine : &cStageEditWnd::PenRect;
        if (m_Mouse.m_bLDown)
            (this->*pen)(WM_MOUSEMOVE);
        else if (m_Mouse.m_bLRelease)
            (this->*pen)(WM_LBUTTONUP);
    }
    // Scrolls after the pen has run; the new origin counts for the redraw below.
    if (m_Mouse.m_bLDown || m_Mouse.m_bRDown)
        AutoScroll(&m_nLeft, &m_nTop);
    Redraw();
}

// --- Drawing ----------------------------------------------------------------

void cStageEditWnd::DrawCursor()
{
    cDibSurface& s = ViewSurface();
    const int mode = StageDoc.m_nDrawMode;
    s.SetPen(PS_SOLID, 2, mode == 5 ? RGB(255, 0, 128) : RGB(128, 0, 255));
    // From stage cells to view pixels: cell 12 with m_nLeft = 10 starts at 2 * 32 = 64.
    const int px = (Cursor().nX - m_nLeft) * kCell, py = (Cursor().nY - m_nTop) * kCell;
    // The line and rectangle previews need the left button; the region is dragged with the right
    // one, so case 5 tests m_bDragging alone.
    const bool dragging = m_Mouse.m_bLDown && StageDoc.m_bDragging;
    switch (mode) {
    case 0:
        s.FrameRect(px, py, StageDoc.m_nBrushW * kCell, StageDoc.m_nBrushH * kCell);
        break;
    case 1:
        if (dragging)
            DrawLinePreview();
        else
            s.FrameRect(px, py, kCell, kCell);
        break;
    case 2:
        if (dragging)
            DrawRectPreview();
        else
            s.FrameRect(px, py, kCell, kCell);
        break;
    case 3:
        s.FrameRect(px, py, kCell, kCell);
        break;
    case 5:
        if (StageDoc.m_bDragging)
            DrawRegionFrame();
        break;
    default:
        break;
    }
    // Pairs with SetPen above, so no case may return early.
    s.DeletePen();
}

void cStageEditWnd::DrawBrushCell(int x, int y, int k)
{
    cDibSurface* s = &ViewSurface();
    const bool all = IsShiftDown();
    const int layer = StageDoc.m_nEditLayer;
    // An index outside the brush draws nothing. Blocks come first and items last, so items lie on
    // top when Shift shows all layers.
    if ((all || layer == 0) && StageDoc.m_vBlockBrush.InRange(k))
        DrawBlockGraphic(s, x, y, StageDoc.m_vBlockBrush[k], 0);
    if ((all || layer == 1) && StageDoc.m_vCharaBrush.InRange(k))
        DrawCharaGraphic(s, x, y, StageDoc.m_vCharaBrush[k], 0);
    if ((all || layer == 2) && StageDoc.m_vItemBrush.InRange(k))
        DrawItemGraphic(s, x, y, StageDoc.m_vItemBrush[k], 1);
}

void cStageEditWnd::DrawLinePreview()
{
    WalkLine(StageDoc.m_nLineX, StageDoc.m_nLineY, Cursor().nX, Cursor().nY, [this](int x, int y, int c) {
        // Leaves only this cell out; the walk goes on and may come back onto the stage.
        if (!OnStage(x, y))
            return;
        const int px = (x - m_nLeft) * kCell, py = (y - m_nTop) * kCell;
        DrawBrushCell(px, py, c);
        ViewSurface().FrameRect(px, py, kCell, kCell);
    });
}

void cStageEditWnd::DrawRectPreview()
{
    // The start corner is still unsorted during the drag, so the smaller coordinate is taken here.
    const int left = std::min(StageDoc.m_nRectX, Cursor().nX), top = std::min(StageDoc.m_nRectY, Cursor().nY);
    for (int r = 0; r < StageDoc.m_nRectH && top + r < Stage.m_nHeight; ++r)
        for (int c = 0; c < StageDoc.m_nRectW && left + c < Stage.m_nWidth; ++c) {
            // The loops stop at the right and bottom edges; this skips cells left of or above the
            // stage. With left = -2 the first two columns are passed over, yet still count in the
            // brush pattern.
            if (!OnStage(left + c, top + r))
                continue;
            // Repeats the brush from the rectangle's corner: with a 3 x 2 brush, c = 4 and r = 3
            // give 1 + 1 * 3 = 4.
            const int k = Wrap(c, StageDoc.m_nBrushW) + Wrap(r, StageDoc.m_nBrushH) * StageDoc.m_nBrushW;
            DrawBrushCell((left + c - m_nLeft) * kCell, (top + r - m_nTop) * kCell, k);
        }
    ViewSurface().FrameRect((left - m_nLeft) * kCell, (top - m_nTop) * kCell, StageDoc.m_nRectW * kCell,
                            StageDoc.m_nRectH * kCell);
}

void cStageEditWnd::DrawRegionFrame()
{
    // RegionOf sorts the corners, so the frame is right whichever way the drag goes.
    const STAGEREGION r = RegionOf(StageDoc.m_nRegionX, StageDoc.m_nRegionY, Cursor().nX, Cursor().nY);
    ViewSurface().FrameRect((r.nX - m_nLeft) * kCell, (r.nY - m_nTop) * kCell, r.nW * kCell, r.nH * kCell);
}

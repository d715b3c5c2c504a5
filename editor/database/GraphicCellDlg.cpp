/*
 * Lets the user pick one cell of a graphic sheet and stores its index through the caller's
 * pointer. RunGraphicCellDlg leaves that pointer and the sheet number in StageDoc, and the
 * constructor picks them up from there. OnInitDialog then builds the bitmap view, and WndProc
 * redraws it after each message. CellAt turns pixels into a cell index for both the frame and the
 * click, so the two agree on the cell.
 */
#include "editor/database/GraphicCellDlg.h"

#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"

namespace {

constexpr int kCell = 32;      // pixels
constexpr int kRows = 15;      // cells per column
constexpr int kSheetW = 256;   // pixels
constexpr int kSheetH = 480;
constexpr uint32_t kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

} // namespace

void RegisterGraphicCellTemplate()
{
    RegisterDialogTemplate(IDD_GRAPHIC_CELL, [] {
        DLGTEMPLATE t;
        t.strCaption = "グラフィック";
        t.dwStyle = kStyle;
        t.vItems = {{IDC_GRAPHIC_CELL_VIEW, eCtrlKind::Custom, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE}};
        return t;
    });
}

int SelectGraphicCell(int16_t* index, int source, cDlg* owner, cCtrl* ownerCtrl)
{
    // The chooser also has a sheet 4, but it is refused here; it takes a direct call of
    // RunGraphicCellDlg to show it.
    if (source < 0 || source > 3)
        return 0;
    return RunGraphicCellDlg(index, source, owner, ownerCtrl);
}

int RunGraphicCellDlg(int16_t* index, int sheet, cDlg* owner, cCtrl* ownerCtrl)
{
    // Both values have to be set before the dialog is constructed, because the constructor reads
    // them. The pointer is kept until the dialog ends, so the caller's field must live that long.
    StageDoc.m_lpCellSheetOut = index;
    StageDoc.m_nCellSheetKind = sheet;
    cWndManager* manager = owner && owner->m_lpWndManager ? owner->m_lpWndManager : &WndManager;
    auto* dlg = new (std::nothrow) cGraphicCellDlg(IDD_GRAPHIC_CELL, owner, 1, manager, ownerCtrl, 1);
    if (!dlg) {
        manager->ReportOutOfMemory();
        return 0;
    }
    const int result = dlg->DoModal(0);
    delete dlg;
    return result == 1 ? 1 : 0;
}

cGraphicCellDlg::cGraphicCellDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cCtrl* ownerCtrl,
                                 int placed)
    : cDlg(resID, owner, kind, manager, ownerCtrl, placed)
{
    m_strName = "graphic-cell";
    m_lpOut = static_cast<int16_t*>(StageDoc.m_lpCellSheetOut);
    m_nSheet = StageDoc.m_nCellSheetKind;
    // The client area has exactly the sheet's size and the view sits at 0,0, so a client
    // coordinate is also a sheet pixel.
    SetLayout({.nClientW = kSheetW, .nClientH = kSheetH, .dwStyle = kStyle});
}

cGraphicCellDlg::~cGraphicCellDlg() = default;

int cGraphicCellDlg::CellAt(int x, int y)
{
    // Negative points are refused before the division, since -5 / 32 truncates to 0 and would hit
    // the first column. Example: (70, 100) gives column 2, row 3, so 2 x 15 + 3 = 33; the last
    // pixel (255, 479) gives 7 x 15 + 14 = 119.
    if (x < 0 || y < 0 || x >= kSheetW || y >= kSheetH)
        return -1;
    return (x / kCell) * kRows + y / kCell;
}

void cGraphicCellDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    CTRL_BITMAP_INFO view;
    view.Set(IDC_GRAPHIC_CELL_VIEW, kSheetW, kSheetH);
    m_View.Attach(this, view);
    m_Ctrls.push_back(&m_View);
    m_View.Move(0, 0);
    ForwardViewMouse(this, m_View);
    LoadControls();
    // Set last: Draw returns early until then, and WndProc calls it for messages that arrive
    // during the set-up too.
    m_bInitialized = 1;
}

void cGraphicCellDlg::Draw()
{
    if (!m_bInitialized || !m_View.HasWindow() || m_View.m_Back.IsEmpty())
        return;
    cDibSurface& s = m_View.m_Back;
    s.Clear(0);
    // A sheet number out of range, or an empty sheet, leaves the black ground with only the frame
    // on it.
    if (m_nSheet >= 0 && m_nSheet < kGraphicCellSheets) {
        // Copied whole: the sheets are composed on a black ground, and
        // their masks (left as made) would hide every cell.
        const cDibSurface& sheet = GraphicSheets[size_t(kSheetChooser + m_nSheet)];
        if (!sheet.IsEmpty())
            s.Blt(0, 0, sheet.Width(), sheet.Height(), &sheet, 0, 0, 1);
    }
    // When the cursor is off the sheet, the frame stays on the last cell.
    const int cell = CellAt(m_Mouse.m_nX, m_Mouse.m_nY);
    if (cell >= 0)
        m_nCell = cell;
    s.SetPen(PS_SOLID, 2, 0xFFFFFF);
    // The reverse of CellAt: cell 33 gives x = 33 / 15 x 32 = 64 and y = 33 % 15 x 32 = 96.
    s.FrameRect((m_nCell / kRows) * kCell, (m_nCell % kRows) * kCell, kCell, kCell);
    s.DeletePen();
    m_View.Present();
}

void cGraphicCellDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
}

intptr_t cGraphicCellDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = BaseProc(hwnd, msg, wParam, lParam);
    Draw();
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // A click outside the sheet picks nothing.
        const int cell = CellAt(int16_t(LOWORD(uintptr_t(lParam))), int16_t(HIWORD(uintptr_t(lParam))));
        if (cell < 0)
            return 1;
        m_nCell = cell;
        // Written before End, so the field is already filled when DoModal returns 1. With a null
        // pointer the dialog still ends with 1.
        if (m_lpOut)
            *m_lpOut = static_cast<int16_t>(cell);
        End(1);
        return 1;
    }
    case WM_CLOSE: End(0); return 1;
    default: return r ? 1 : 0;
    }
}

/*
 * Runs the two palette windows beside the world map window, which choose what the pen will place.
 * A click in the chip palette turns pixels into a chip index. The event palette copies the
 * selected template record. Both write the choice to WorldMapDoc (selection, pen contents, pen
 * size), the state they share with the map window. Constructors take the window position from
 * EditConfig, and it goes back there on WM_DESTROY. In both window procedures the base class sees
 * a message first, and handled ones then end in a redraw.
 */
#include "editor/app/WorldMapPalettes.h"

#include "common/MessageBox.h"
#include "common/Log.h"
#include "data/DataGlobals.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/EventDlg.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCell = 32;
constexpr int kChipViewW = cMapChipPltWnd::kColumns * kCell;

using K = eCtrlKind;

cWndPlacement& Placement(int index)
{
    return EditConfig.m_Placement[size_t(index)];
}

// Saves position and client size to the config file at once; a failed write is only logged. It
// needs a live window, so callers must run it before the native window is gone. UpdateLayout comes
// first because the client size is read from members.
void StorePlace(cWnd& wnd, int placement)
{
    if (!cNativeWnd::IsLiveWnd(wnd.m_hWnd))
        return;
    int x = 0, y = 0;
    wnd.GetPos(x, y);
    wnd.UpdateLayout();
    Placement(placement).Set(x, y, wnd.m_nClientW, wnd.m_nClientH);
    if (!EditConfig.SaveFile(ProjectPath(kPathEditConfig)))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
}

// Where a palette goes until its placement was saved: beside the window.
void BesideWindow(cDlg* wnd, int& x, int& y)
{
    // The fallback when there is no live owner. Otherwise the palette touches the owner's right
    // edge, 10 pixels below its top: an owner with right 900 and top 50 gives (900, 60).
    x = 700;
    y = 40;
    if (!wnd || !cNativeWnd::IsLiveWnd(wnd->m_hWnd))
        return;
    const RECT rc = wnd->m_hWnd->GetWindowRect();
    x = rc.right;
    y = rc.top + 10;
}

// Turns a GDI palette entry into a COLORREF. The index is clamped, so 300 reads entry 255 rather
// than running off the table.
uint32_t PaletteColour(int index)
{
    const RGBQUAD& q = GetGdiPalette()[std::clamp(index, 0, 255)];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The list numbers its items itself: the line is the template's name.
void TemplateText(std::string& text, int, cEdEvent* ev)
{
    text = ev ? ev->m_strName : std::string();
}

// The 10 by 10 sizes are placeholders: UpdateRows stretches the view over the client area once the
// window exists.
DLGTEMPLATE ChipPaletteTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "マップチップパレット";
    t.vItems = {
        {IDC_WORLD_MAP_VIEW, K::Custom, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE},
        {IDC_WORLD_MAP_VSCROLL, K::ScrollBar, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | SBS_VERT},
    };
    return t;
}

DLGTEMPLATE EventPaletteTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "イベントパレット";
    t.cx = 150;
    t.cy = 200;
    t.vItems = {
        {IDC_EVENT_PLT_EDIT_PLACED, K::CheckBox, "配置済みなら編集", 7, 5, 136, 10, 0},
        {IDC_EVENT_PLT_EDIT_BEFORE, K::CheckBox, "配置直前に編集", 7, 17, 136, 10, 0},
        {IDC_EVENT_PLT_AUTO_NUMBER, K::CheckBox, "ワールド番号を自動で振り分け", 7, 29, 136, 10, 0},
        {IDC_EVENT_PLT_GROUP, K::GroupBox, "イベント一覧(テンプレート)", 4, 42, 142, 136, 0},
        {IDC_EVENT_PLT_LIST, K::ListBox, "", 9, 53, 132, 104, LBS_EXTENDEDSEL},
        {IDC_EVENT_PLT_INSERT, K::Button, "挿入", 9, 160, 30, 13, 0},
        {IDC_EVENT_PLT_EDIT, K::Button, "編集", 42, 160, 30, 13, 0},
        {IDC_EVENT_PLT_DELETE, K::Button, "削除", 75, 160, 30, 13, 0},
        {IDC_EVENT_PLT_COUNT, K::Button, "ﾃﾞｰﾀ数", 108, 160, 33, 13, 0},
        {IDC_EVENT_PLT_BITMAP, K::Custom, "", 9, 182, 10, 10, 0},
    };
    return t;
}

} // namespace

void RegisterWorldMapPaletteTemplates()
{
    RegisterDialogTemplate(IDD_MAP_CHIP_PALETTE, ChipPaletteTemplate);
    RegisterDialogTemplate(IDD_EVENT_PALETTE, EventPaletteTemplate);
}

// --- cMapChipPltWnd -----------------------------------------------------------------

cMapChipPltWnd::cMapChipPltWnd(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDlg(resID, owner, kind, manager)
{
    m_strName = "map-chip-palette";
    cPlacedRect place{0, 0, kChipViewW, 2 * kCell};
    BesideWindow(owner, place.nX, place.nY);
    // The default rectangle, two chip rows beside the owner, goes in and the one to use comes out,
    // so a saved placement can replace it.
    place = Placement(kPlaceMapChip).PlacedRect(place);
    // Minimum and maximum width are equal, so only the height can be dragged, from one row (32) to
    // two (64). Draw and IndexAt rely on this: they assume kColumns cells across, and Draw paints
    // just two rows.
    SetLayout({.nClientW = place.nWidth,
               .nClientH = place.nHeight,
               .nMinW = kChipViewW,
               .nMinH = kCell,
               .nMaxW = kChipViewW,
               .nMaxH = 2 * kCell,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME,
               .nStatusKind = 1,
               .nLayoutFlags = LAYOUT_VSCROLL});
    SetSavedPos(place.nX, place.nY);
}

// The window is destroyed in this body because the object is still a cMapChipPltWnd here, so its
// own WndProc can still receive the resulting messages. In a base destructor it no longer could.
cMapChipPltWnd::~cMapChipPltWnd()
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

// The order matters: the view must be attached before UpdateRows can size it, and m_bInitialized
// is set last because Draw does nothing until then.
void cMapChipPltWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    CreateStatusBar();
    SetStatusText(0, "");
    CTRL_BITMAP_INFO view;
    view.Set(IDC_WORLD_MAP_VIEW, 0, 0);
    m_View.Attach(this, view);
    m_Ctrls.push_back(&m_View);
    UpdateRows();
    ForwardViewMouse(this, m_View);
    LoadControls();
    m_bInitialized = 1;
}

// The view fills the client area; the scroll bar covers the chip rows, a
// page being the rows the view shows.
void cMapChipPltWnd::UpdateRows()
{
    UpdateLayout();
    // An empty client area keeps the old surface instead of creating one of zero size.
    if (m_View.HasWindow() && m_nClientW > 0 && m_nClientH > 0) {
        m_View.m_hWnd->SetWindowPos(m_nClientX, m_nClientY, m_nClientW, m_nClientH);
        m_View.UpdatePos();
        // The surface is rebuilt only when the size has changed, so calls that leave it alone cost
        // no allocation.
        if (m_View.m_Back.Width() != m_nClientW || m_View.m_Back.Height() != m_nClientH) {
            m_View.m_Back.Release();
            m_View.m_Back.Create(m_nClientW, m_nClientH, 24, 0);
        }
    }
    LayoutAutoBars();
    // Rounds up so that a partly filled last row counts: 2 * kColumns + 1 chips make 3 rows. With
    // no chips the range becomes 0 to 0.
    const int rows = (int(WorldMap.m_MapChip.size()) + kColumns - 1) / kColumns;
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    m_VScroll.SetPage(std::max(1, m_nClientH / kCell));
    // Read back from the bar, since the new range or page may have moved its position.
    m_nTopRow = m_VScroll.GetPos();
}

// Takes pixels relative to the view. With m_nTopRow 3, the point (70, 40) is column 2, row 1,
// giving 2 + 4 * kColumns.
int cMapChipPltWnd::IndexAt(int x, int y) const
{
    return x / kCell + (y / kCell + m_nTopRow) * kColumns;
}

void cMapChipPltWnd::OnLButtonDown(uintptr_t, intptr_t lParam)
{
    // The halves of lParam are signed 16-bit values. Without the cast, a point left of or above
    // the window would become a large positive number and pass the test below.
    const int x = int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX;
    const int y = int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY;
    if (x < 0 || y < 0)
        return;
    const int index = IndexAt(x, y);
    cWorldMapDoc& doc = WorldMapDoc;
    doc.m_nSelect = index;
    // The pen shrinks to this single chip, replacing any larger rectangle picked up from the map.
    doc.PenChip(0, 0) = index;
    doc.m_nPenWidth = doc.m_nPenHeight = 1;
}

intptr_t cMapChipPltWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Must precede BaseProc, while the window is still alive for StorePlace.
    if (msg == WM_DESTROY)
        StorePlace(*this, kPlaceMapChip);
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: return 1;
    case WM_SIZE: UpdateRows(); break;
    // BaseProc has already handled the scroll, so the bar holds the new position.
    case WM_VSCROLL: m_nTopRow = m_VScroll.GetPos(); break;
    case WM_CLOSE: break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            return 1;
        break;
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); break;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); break;
    default:
        // A message the base did not handle leaves without a redraw.
        if (result == 0)
            return 0;
        break;
    }
    Draw();
    return 1;
}

void cMapChipPltWnd::Draw()
{
    if (!m_bInitialized || m_View.m_Back.IsEmpty())
        return;
    cDibSurface& s = m_View.m_Back;
    s.Clear(PaletteColour(53));
    const int count = int(WorldMap.m_MapChip.size());
    const cDibSurface& sheet = GraphicSheets[kSheetWorldChip];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int i = (m_nTopRow + r) * kColumns + c;
            // Leaves only the inner loop; a following row starts at a still higher index and stops
            // at once.
            if (i >= count)
                break;
            const int g = WorldMap.m_MapChip[i].m_nGraphic;
            // The sheet has five cells to a row: graphic 7 is column 2, row 1, so its source is
            // (64, 32). A negative graphic leaves the background showing.
            if (!sheet.IsEmpty() && g >= 0)
                DrawSheetPart(&s, c * kCell, r * kCell, kCell, kCell, &sheet, (g % 5) * kCell, (g / 5) * kCell, kCell,
                              kCell);
        }
    const int sel = WorldMapDoc.m_nSelect;
    if (sel != -1) {
        s.SetPen(PS_SOLID, 2, RGB(127, 0, 255));
        // The row is relative to the scroll position, so a selection scrolled out of view gets a
        // frame outside the surface: row 0 with top row 2 lands at y = -64.
        s.FrameRect((sel % kColumns) * kCell, (sel / kColumns - m_nTopRow) * kCell, kCell, kCell);
        s.DeletePen();
    }
    m_View.Present();
    std::string status;
    // The selection may be -1 or lie past the last chip; the status line is then empty.
    if (sel >= 0 && sel < count) {
        char number[16];
        std::snprintf(number, sizeof number, "%d : ", sel);
        status = number + WorldMap.m_MapChip[sel].m_strName;
    }
    SetStatusText(0, status);
}

// --- cEventPltWnd --------------------------------------------------------------------

cEventPltWnd::cEventPltWnd(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDlg(resID, owner, kind, manager), m_cgCheck(3), m_cgButton(4)
{
    m_strName = "event-palette";
    int x = 0, y = 0;
    BesideWindow(owner, x, y);
    // Width and height are passed as 0 because only the position is used; the size comes from the
    // dialog template.
    const cPlacedRect place = Placement(kPlaceEvent).PlacedRect({x, y, 0, 0});
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION});
    SetSavedPos(place.nX, place.nY);
    // Each box is tied to its EditConfig flag, and OnCommand stores it there on a click.
    m_cgCheck[0].m_Info.Set(IDC_EVENT_PLT_EDIT_PLACED, &EditConfig.m_bEditPlacedEvent);
    m_cgCheck[1].m_Info.Set(IDC_EVENT_PLT_EDIT_BEFORE, &EditConfig.m_bEditBeforePlace);
    m_cgCheck[2].m_Info.Set(IDC_EVENT_PLT_AUTO_NUMBER, &EditConfig.m_bAutoWorldNumber);
    // The list works directly on WorldMap.m_Template, so inserting or deleting through it changes
    // the map's own data.
    m_cgList.m_Info.Set(IDC_EVENT_PLT_LIST, nullptr, &WorldMap.m_Template, nullptr, 1, TemplateText, 1, 1, 99, 0, 1,
                        0);
    const int buttons[] = {IDC_EVENT_PLT_INSERT, IDC_EVENT_PLT_EDIT, IDC_EVENT_PLT_DELETE, IDC_EVENT_PLT_COUNT};
    for (size_t i = 0; i < std::size(buttons); ++i)
        m_cgButton[i].m_Info.Set(buttons[i]);
    m_cgBitmap.m_Info.Set(IDC_EVENT_PLT_BITMAP, 0, 0);
}

cEventPltWnd::~cEventPltWnd()
{
    SafeDelete(m_lpEventDlg);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

void cEventPltWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCheck);
    AddCtrl(this, m_cgList);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgBitmap);
    ShowCtrl(this, IDC_EVENT_PLT_BITMAP, false);
    cCtrlList<cEdEvent>& list = List();
    // OnCommand tests for 40001, 40009, 40038 and 40039 from these two calls to keep the
    // document's clipboard in step, so change them together.
    list.SetAccelID(108, 40009, 40001, 40007, 0, 0, 0, 40032);
    list.SetMenuID(115, 40038, 40039, 40040, 0, 0, 0, 40043);
    // Brings back the position kept in the document. It has to come before SyncSelection, which
    // overwrites m_nListPos with the list's current one.
    list.SelectOnly(WorldMapDoc.m_nListPos, false);
    LoadControls();
    SyncSelection();
    m_bInitialized = 1;
}

// Makes the selected template the pen. The pen holds a copy, so a later edit of the template
// reaches it only through another call, which is why the edit commands end with one. With no valid
// record the pen becomes 0 by 0 and the selection -1.
void cEventPltWnd::SyncSelection()
{
    cWorldMapDoc& doc = WorldMapDoc;
    cCtrlList<cEdEvent>& list = List();
    doc.m_nListPos = list.GetCurSel();
    const int record = list.GetCurDataIndex();
    if (record >= 0 && record < int(WorldMap.m_Template.size())) {
        doc.m_nSelect = list.GetCurSel();
        doc.m_PenEvent = WorldMap.m_Template[record];
        doc.m_nPenWidth = doc.m_nPenHeight = 1;
    } else {
        doc.m_nSelect = -1;
        doc.m_nPenWidth = doc.m_nPenHeight = 0;
    }
    StageDoc.m_bWorldMapModified = 1;
}

void cEventPltWnd::RefreshList()
{
    if (!m_bInitialized)
        return;
    List().UpdateItems();
    List().Redraw();
}

// Edits the selected template in a dialog and returns its result, 1 for OK, or 0 when no record is
// selected. The dialog gets a pointer into m_Template, so the list must not be resized until it
// returns.
int cEventPltWnd::EditCurrent()
{
    cWorldMapEditWnd* wnd = g_lpStageEditWnd ? g_lpStageEditWnd->m_lpWorldMapWnd : nullptr;
    cCtrlList<cEdEvent>& list = List();
    const int record = list.GetCurDataIndex();
    if (record < 0 || record >= int(WorldMap.m_Template.size()))
        return 0;
    // The world map window holds the editor while it runs.
    cEventDlg*& holder = wnd ? wnd->m_lpEventDlg : m_lpEventDlg;
    return list.EditDialog(holder, IDD_EVENT, &WorldMap.m_Template[record], m_lpWndManager, 2, false);
}

void cEventPltWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdEvent>& list = List();
    switch (id) {
    case IDC_EVENT_PLT_LIST:
        if (code == LBN_SELCHANGE) {
            list.OnSelChange();
            SyncSelection();
        } else if (code == LBN_DBLCLK) {
            EditCurrent();
            SyncSelection();
        }
        break;
    case IDC_EVENT_PLT_EDIT:
        EditCurrent();
        SyncSelection();
        break;
    case IDC_EVENT_PLT_INSERT:
    case 40042:
    case 40033:
        // The record is inserted first because EditCurrent works on the selected one; any result
        // but OK removes it again.
        if (list.InsertNew()) {
            if (EditCurrent() == 1)
                SyncSelection();
            else
                list.Delete(list.GetCurSel(), true);
        }
        break;
    case IDC_EVENT_PLT_DELETE:
        list.Delete();
        SyncSelection();
        break;
    case IDC_EVENT_PLT_COUNT: {
        int count = int(WorldMap.m_Template.size());
        // The count is limited to 1 to 99 and applied only on OK.
        if (InputValue(this, m_lpWndManager, &count, 1, 99, "データ数", FindCtrl(this, IDC_EVENT_PLT_COUNT), 0) == 1) {
            list.SetDataNum(count);
            SyncSelection();
        }
        break;
    }
    case IDC_EVENT_PLT_EDIT_PLACED:
    case IDC_EVENT_PLT_EDIT_BEFORE:
    case IDC_EVENT_PLT_AUTO_NUMBER:
        for (auto& g : m_cgCheck)
            if (g.m_Info.nID == id)
                g.m_Ctrl.Store();
        break;
    default: break;
    }
    // The list's own commands come after the switch; the menu handler is tried only if the
    // accelerator handler declined.
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam))
        SyncSelection();
    // Runs after the list has done its copy or cut, so ClipboardFirst sees the new contents. Only
    // the first event goes to the document, even if several were selected.
    const bool copies = id == 40001 || id == 40009 || id == 40039 || id == 40038;
    if (copies && list.GetCurDataIndex() >= 0)
        if (const cEdEvent* first = list.ClipboardFirst()) {
            WorldMapDoc.m_bClipValid = 1;
            WorldMapDoc.m_ClipEvent = *first;
        }
    RedrawList();
}

void cEventPltWnd::ShowListPopup()
{
    cCtrlList<cEdEvent>& list = List();
    // Selects the item under the cursor first, so that the menu command acts on it; no menu opens
    // where there is none.
    if (!list.SelectAt(m_ptCursorScreen))
        return;
    RunPopupCommand(*this, list.m_hMenu, m_ptCursorScreen);
}

intptr_t cEventPltWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // As in the chip palette, the placement is stored before the base class processes the
    // destruction.
    if (msg == WM_DESTROY)
        StorePlace(*this, kPlaceEvent);
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: return 1;
    case WM_CLOSE: break;
    case WM_CONTEXTMENU: ShowListPopup(); break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            return 1;
        break;
    default:
        if (result == 0)
            return 0;
        break;
    }
    Draw();
    return 1;
}

// Needs no m_bInitialized test: the window and surface checks cover calls before the control
// exists. The control itself is hidden by OnInitDialog.
void cEventPltWnd::Draw()
{
    cCtrlBitmap& view = m_cgBitmap.m_Ctrl;
    if (view.HasWindow() && !view.m_Back.IsEmpty())
        view.m_Back.Clear(RGB(0, 0, 0));
}

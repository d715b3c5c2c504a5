/*
 * Runs the world map window: its menus and tool bar, its scrolled view, the event popup, and the
 * palettes and dialogs it owns. WndProc lets the base handle a message first, then updates the
 * scroll and mouse state and redraws. Commands change the global WorldMap, while WorldMapDoc holds
 * the mode, clipboard and history. An edit that is to be undoable calls TakeSnapshot before it
 * touches the map, and sets StageDoc.m_bWorldMapModified, which ConfirmSave consults on closing.
 * One palette exists at a time, the one that fits the mode.
 */
#include "editor/app/WorldMapEditWnd.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/ToolImages.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "editor/app/EditorState.h"
#include "editor/app/EventDlg.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/ToolPlacement.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/app/WorldMapPalettes.h"
#include "editor/app/WorldMapSettingDlg.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <new>

namespace {

// Side of a map cell in pixels; a view 640 wide shows 640 / 32 = 20 columns.
constexpr int kCell = 32;

MENUITEM Item(int cmd, const char* text)
{
    MENUITEM m;
    m.nCmd = cmd;
    m.strText = text;
    return m;
}

// The entry keeps the default nCmd, as it opens its items and has no command of its own.
MENUITEM Sub(const char* text, std::vector<MENUITEM> items)
{
    MENUITEM m;
    m.strText = text;
    m.vSub = std::move(items);
    return m;
}

// An entry with neither command nor text, used as the separator line.
const MENUITEM kSep{};

std::vector<MENUITEM> WorldMapMenu()
{
    return {
        Sub("ファイル(&F)", {Item(ID_WM_SAVE, "上書き保存(&S)\tCtrl+S"), kSep, Item(ID_WM_EXIT, "終了(&E)")}),
        Sub("編集(&E)",
            {Item(ID_WM_UNDO, "元に戻す(&U)\tCtrl+Z"), Item(ID_WM_REDO, "やり直し(&R)\tCtrl+Y"), kSep,
             Sub("パレット変更(&P)", {Item(ID_WM_CHIP_MODE, "マップチップ(&M)"), Item(ID_WM_EVENT_MODE, "イベント(&E)")}),
             Sub("配置データのクリア(&C)", {Item(ID_WM_CLEAR_CHIPS, "全てのマップチップをクリア(&M)"),
                                             Item(ID_WM_CLEAR_EVENTS, "全てのイベントをクリア(&V)")})}),
        Sub("ワールドマップ(&W)", {Item(ID_WM_SETTINGS, "ワールドマップの設定(&W)")}),
    };
}

std::vector<MENUITEM> WorldMapPopup()
{
    return {Sub("イベント", {Item(ID_WM_EDIT_EVENT, "編集"), Item(ID_WM_NEW_EVENT, "新規作成"), kSep,
                             Item(ID_WM_CUT_EVENT, "切り取り"), Item(ID_WM_COPY_EVENT, "コピー"),
                             Item(ID_WM_PASTE_EVENT, "貼り付け"), kSep, Item(ID_WM_DELETE_EVENT, "削除")})};
}

// Returns a reference into EditConfig, so a Set on it changes the configuration that
// SaveEditConfig writes.
cWndPlacement& Placement(int index)
{
    return EditConfig.m_Placement[size_t(index)];
}

const CURSORPOS& Cursor()
{
    return *MouseTrack.m_lpCur;
}

// A failed write is logged without a message box, since this runs while the window is being
// destroyed.
void SaveEditConfig()
{
    if (!EditConfig.SaveFile(ProjectPath(kPathEditConfig)))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
}

// Anything but Yes counts as a refusal, and the caller then leaves the map alone.
bool AskClear(const char* text)
{
    return SysMessageBox(text, "データクリアの確認", MB_YESNO) == IDYES;
}

} // namespace

// Also registers the templates of the palettes, the event dialog and the settings dialog, so this
// one call covers every window opened from here.
void RegisterWorldMapTemplates()
{
    RegisterDialogTemplate(IDD_WORLD_MAP, [] {
        DLGTEMPLATE t;
        t.strCaption = "ワールドマップ";
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        // The view's size here is provisional: LayoutView places it anew from the client area.
        t.vItems = {
            {IDC_WORLD_MAP_VIEW, eCtrlKind::Custom, "", 7, 7, 13, 14, WS_CHILD | WS_VISIBLE},
            {IDC_WORLD_MAP_HSCROLL, eCtrlKind::ScrollBar, "", 28, 66, 40, 11, WS_CHILD | WS_VISIBLE},
            {IDC_WORLD_MAP_VSCROLL, eCtrlKind::ScrollBar, "", 79, 18, 10, 40, WS_CHILD | WS_VISIBLE | SBS_VERT},
        };
        return t;
    });
    RegisterMenuTemplate(IDM_WORLD_MAP, WorldMapMenu());
    RegisterMenuTemplate(IDM_WORLD_MAP_POPUP, WorldMapPopup());
    RegisterWorldMapPaletteTemplates();
    RegisterEventDlgTemplate();
    RegisterWorldMapSettingTemplate();
}

cWorldMapEditWnd::cWorldMapEditWnd(int resID, cDlg* parent, int kind, cWndManager* manager)
{
    m_ToolProc[0] = &cWorldMapEditWnd::PenTool;
    // The fallback place: 50, 50 unless a live parent gives its own position. It is then passed to
    // the stored placement, whose answer is used for both the layout and the saved position.
    cPlacedRect place{50, 50, 640, 480};
    if (parent && cNativeWnd::IsLiveWnd(parent->m_hWnd))
        parent->GetPos(place.nX, place.nY);
    place = Placement(kPlaceWorldMap).PlacedRect(place);
    // With cells of 32 pixels the limits come to 6 x 5 cells (192 x 160) and 20 x 15 cells (640 x
    // 480).
    SetLayout({.nClientW = place.nWidth,
               .nClientH = place.nHeight,
               .nMinW = 192,
               .nMinH = 160,
               .nMaxW = 640,
               .nMaxH = 480,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               .bHasMenu = 1,
               .nToolBarRows = 1,
               .nStatusKind = 1,
               .nLayoutFlags = LAYOUT_HSCROLL | LAYOUT_VSCROLL});
    Init(resID, parent, kind, manager);
    m_strName = "world-map";
    SetSavedPos(place.nX, place.nY);
    // A newly opened window starts without unsaved changes, whatever an earlier one left in the
    // flag.
    StageDoc.m_bWorldMapModified = 0;
}

// The palettes and dialogs were created with this window as their parent, so they are deleted
// before it is destroyed. The window may already be gone when it was closed in the usual way,
// hence the check.
cWorldMapEditWnd::~cWorldMapEditWnd()
{
    SafeDelete(m_lpChipPalette);
    SafeDelete(m_lpEventPalette);
    SafeDelete(m_lpSettingDlg);
    SafeDelete(m_lpEventDlg);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

// Builds the window in dependent steps: the bars and menu come before the updates that set their
// states, and the view is attached before LayoutView places it. m_bInitialized is set last.
void cWorldMapEditWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    CreateStatusBar();
    SetStatusText(0, "");
    SysWnd().SetMenu(m_hWnd, IDM_WORLD_MAP);
    m_hWnd->m_nMenuID = IDM_WORLD_MAP;
    AddToolBarButtons({{ID_WM_SAVE, STD_FILESAVE, "上書き保存"},
                       {},
                       {ID_WM_UNDO, STD_UNDO, "元に戻す"},
                       {ID_WM_REDO, STD_REDOW, "やり直し"},
                       {}});
    AddToolBarBitmap({{ID_WM_CHIP_BUTTON, 0, "マップチップパレット", TOOLBUTTON_CHECKGROUP},
                      {ID_WM_EVENT_BUTTON, 1, "イベントパレット", TOOLBUTTON_CHECKGROUP}},
                     "e_bmp\\ToolBar_WorldPalette.bmp");
    UpdateModeMenu();
    UpdateModeButtons();
    UpdateUndoMenu();
    UpdateUndoButtons();
    // Set once the menu, tool bar and status bar have been added, so that the client size is
    // applied with them present.
    SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
    CTRL_BITMAP_INFO view;
    view.Set(IDC_WORLD_MAP_VIEW, 0, 0);
    m_View.Attach(this, view);
    m_Ctrls.push_back(&m_View);
    LayoutView();
    // OpenWorldMap has reset the document to mode 0 before creating this window, so the chip
    // palette is the matching one.
    ShowChipPalette();
    // The accelerator table is the stage editor's, which is why OnCommand takes the ID_ACC_
    // commands beside the window's own.
    AddAccelerator(m_hWnd, IDA_STAGE_EDIT);
    m_nPopupMenu = LoadPopupMenu(IDM_WORLD_MAP_POPUP);
    LoadControls();
    m_bInitialized = 1;
}

// Fits the view to the client area and the scroll bars to the map, both counted in whole cells: a
// height of 200 pixels counts as 200 / 32 = 6 rows. The positions are read back afterwards, as the
// new ranges may have changed them. Call it again whenever the window or the map changes size.
void cWorldMapEditWnd::LayoutView()
{
    UpdateLayout();
    m_nViewW = m_nClientW;
    m_nViewH = m_nClientH;
    m_View.Place(m_nClientX, m_nClientY, m_nViewW, m_nViewH);
    LayoutGridBars(WorldMap.m_nWidth, WorldMap.m_nHeight, m_nViewW / kCell, m_nViewH / kCell);
    m_nViewX = m_HScroll.GetPos();
    m_nViewY = m_VScroll.GetPos();
}

// Updates the placement in memory; SaveEditConfig writes it to the file. It needs a live window to
// read the position from.
void cWorldMapEditWnd::StorePlacement()
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    int x = 0, y = 0;
    GetPos(x, y);
    UpdateLayout();
    Placement(kPlaceWorldMap).Set(x, y, m_nClientW, m_nClientH);
}

intptr_t cWorldMapEditWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Taken before the base handles the message, while the window can still be measured.
    if (msg == WM_DESTROY)
        StorePlacement();
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        SaveEditConfig();
        WorldMapDoc.ClearHistory();
        m_bInitialized = 0;
        // The stage editor is told only if it still points at this window, not at a successor. The
        // call comes last and no member is used after it.
        if (g_lpStageEditWnd && g_lpStageEditWnd->m_lpWorldMapWnd == this)
            g_lpStageEditWnd->OnWorldMapClosed();
        return 1;
    case WM_SIZE:
        // A size message can come before OnInitDialog has attached the view, for instance from its
        // SetClientSize.
        if (m_View.m_hWnd)
            LayoutView();
        break;
    // BaseProc has already handled the scroll message, so the bar gives its new position.
    case WM_HSCROLL: m_nViewX = m_HScroll.GetPos(); break;
    case WM_VSCROLL: m_nViewY = m_VScroll.GetPos(); break;
    case WM_CLOSE:
        // Cancel, or a save that failed, keeps the window open.
        if (ConfirmSave())
            End(0);
        return 1;
    case WM_SYSCOMMAND:
        return wParam == SC_MINIMIZE ? 1 : 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The signed cast keeps positions left of or above the client area negative: a low word of
        // 65531 becomes -5. Subtracting the client origin then gives view coordinates.
        m_Mouse.m_nX = int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX;
        m_Mouse.m_nY = int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY;
        // The press message sets the flag even if wParam lacks the button; a release relies on
        // wParam alone.
        m_Mouse.m_bLDown = (wParam & MK_LBUTTON) || msg == WM_LBUTTONDOWN ? 1 : 0;
        m_Mouse.m_bRDown = (wParam & MK_RBUTTON) || msg == WM_RBUTTONDOWN ? 1 : 0;
        // A press the next idle pass finds released again (a tap whose
        // press and release came together) still counts as a right click.
        if (msg == WM_RBUTTONDOWN)
            m_bFrameRDown = true;
        OnMouse(msg);
        break;
    // These two are redrawn whatever the base returned, unlike the messages under default.
    case WM_INITDIALOG:
    case WM_COMMAND: break;
    default:
        // Messages the base answered with 0 end here without a redraw.
        if (result == 0)
            return 0;
        break;
    }
    // A command handled by the base may have destroyed the window by now.
    if (hwnd == m_hWnd && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return 1;
}

// --- Commands --------------------------------------------------------------------

void cWorldMapEditWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // The low word of WM_COMMAND's wParam is the control or command id; the high word holds the
    // notification code.
    const int command = LOWORD(wParam);
    switch (command) {
    // Goes through WM_CLOSE, as the Exit command does, so that the question about saving is asked.
    case IDCANCEL: SendMessage(m_hWnd, WM_CLOSE, 0, 0); break;
    case ID_WM_SAVE:
    case ID_ACC_SAVE:
        if (Save())
            StageDoc.m_bWorldMapModified = 0;
        break;
    case ID_WM_UNDO:
    case ID_ACC_UNDO:
    case ID_WM_REDO:
    case ID_ACC_REDO:
        // Both work on the map's own grid and event list, which are exchanged with the stored
        // ones.
        if (command == ID_WM_UNDO || command == ID_ACC_UNDO)
            WorldMapDoc.Undo(WorldMap.m_ChipData, WorldMap.m_Event);
        else
            WorldMapDoc.Redo(WorldMap.m_ChipData, WorldMap.m_Event);
        UpdateUndoButtons();
        UpdateUndoMenu();
        StageDoc.m_bWorldMapModified = 1;
        break;
    case ID_WM_CHIP_MODE:
    case ID_WM_CHIP_BUTTON:
    case ID_WM_EVENT_MODE:
    case ID_WM_EVENT_BUTTON:
        // SetMode calls back into this window to update the menu and buttons and to exchange the
        // palette. The focus is taken back afterwards, as a palette may just have been created.
        WorldMapDoc.SetMode(command == ID_WM_CHIP_MODE || command == ID_WM_CHIP_BUTTON ? 0 : 1);
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            SysWnd().SetFocus(m_hWnd);
        break;
    case ID_WM_CLEAR_CHIPS:
        if (!AskClear("全てのマップチップをクリアしますか？"))
            break;
        // The snapshot must hold the chips as they were, so it precedes the clearing.
        TakeSnapshot();
        WorldMap.ClearChips();
        StageDoc.m_bWorldMapModified = 1;
        break;
    case ID_WM_CLEAR_EVENTS:
        if (!AskClear("全てのイベントをクリアしますか？"))
            break;
        TakeSnapshot();
        WorldMap.m_Event.clear();
        StageDoc.m_bWorldMapModified = 1;
        break;
    case ID_WM_SETTINGS: OpenSettings(); break;
    case ID_WM_EXIT: SendMessage(m_hWnd, WM_CLOSE, 0, 0); break;
    case ID_WM_EDIT_EVENT:
    case ID_WM_NEW_EVENT:
    case ID_WM_CUT_EVENT:
    case ID_WM_COPY_EVENT:
    case ID_WM_PASTE_EVENT:
    case ID_WM_DELETE_EVENT: OnPopupCommand(command); break;
    default: break;
    }
}

// With automatic numbering on, numbers the event's world pages, taking into account the event
// found at the cell. It therefore has to run before PutEvent puts the new event there.
void cWorldMapEditWnd::NumberForCell(cEdEvent& ev, int x, int y)
{
    if (EditConfig.m_bAutoWorldNumber)
        WorldMap.NumberWorldPages(ev, WorldMap.GetEventAt(x, y));
}

// The popup acts on the cell that was right-clicked, kept in the cursor
// stack's previous entry while the popup was open.
void cWorldMapEditWnd::OnPopupCommand(int command)
{
    // Without a previous entry the current cursor cell serves instead.
    const CURSORPOS cell = MouseTrack.m_lpPrev ? *MouseTrack.m_lpPrev : Cursor();
    cEdEvent* hot = WorldMapDoc.m_lpHotEvent;
    // Items greyed when the popup opened do nothing.
    const bool needsEvent = command == ID_WM_EDIT_EVENT || command == ID_WM_CUT_EVENT ||
                            command == ID_WM_COPY_EVENT || command == ID_WM_DELETE_EVENT;
    // Clearing hot switches off edit, cut, copy and delete at once, as each of them tests it.
    if ((needsEvent && !m_bPopupEdit) || (command == ID_WM_PASTE_EVENT && !m_bPopupPaste))
        hot = nullptr;
    switch (command) {
    case ID_WM_EDIT_EVENT:
        if (hot)
            RunEventDlg(hot);
        break;
    case ID_WM_NEW_EVENT:
        m_WorkEvent.Init();
        m_WorkEvent.m_nX = cell.nX;
        m_WorkEvent.m_nY = cell.nY;
        NumberForCell(m_WorkEvent, cell.nX, cell.nY);
        // The dialog edits m_WorkEvent outside the map; the event is placed on the map only when
        // the dialog returns 1.
        if (RunEventDlg(&m_WorkEvent) == 1)
            WorldMap.PutEvent(m_WorkEvent, cell.nX, cell.nY);
        StageDoc.m_bWorldMapModified = 1;
        break;
    case ID_WM_CUT_EVENT:
    case ID_WM_COPY_EVENT:
        if (m_bPopupEdit)
            WorldMapDoc.m_bClipValid = 1;
        if (hot) {
            // A copy leaves the map unchanged and so takes no snapshot. Taking one for a cut does
            // not disturb hot, because the snapshot copies the event list.
            if (command == ID_WM_CUT_EVENT)
                TakeSnapshot();
            // The clipboard and the palette get their copies before DeleteEvent, after which hot
            // must not be read.
            WorldMapDoc.m_ClipEvent = *hot;
            if (m_lpEventPalette)
                m_lpEventPalette->SetClipboard(*hot);
            if (command == ID_WM_CUT_EVENT) {
                WorldMap.DeleteEvent(hot);
                WorldMapDoc.m_lpHotEvent = nullptr;
                StageDoc.m_bWorldMapModified = 1;
            }
        }
        break;
    case ID_WM_PASTE_EVENT:
        if (m_bPopupPaste && WorldMapDoc.m_bClipValid) {
            TakeSnapshot();
            // A copy is numbered and placed, so the clipboard event stays as it was and can be
            // pasted again.
            cEdEvent ev = WorldMapDoc.m_ClipEvent;
            NumberForCell(ev, cell.nX, cell.nY);
            WorldMap.PutEvent(ev, cell.nX, cell.nY);
            StageDoc.m_bWorldMapModified = 1;
        }
        break;
    case ID_WM_DELETE_EVENT:
        if (hot) {
            TakeSnapshot();
            // Deletes by cell rather than by the hot pointer, unlike the cut above.
            WorldMap.DeleteEventsAt(cell.nX, cell.nY);
            WorldMapDoc.m_lpHotEvent = nullptr;
            StageDoc.m_bWorldMapModified = 1;
        }
        break;
    default: break;
    }
    // Drops the entry pushed for the popup, so the right-clicked cell becomes the current one
    // again.
    if (MouseTrack.m_lpPrev)
        MouseTrack.Pop(1);
    // The flags hold for one popup; cleared, they turn a later command without a popup into one on
    // a greyed item.
    m_bPopupEdit = m_bPopupPaste = false;
    RedrawPalettes();
}

// Edits ev in a modal dialog and returns the dialog's result, or 0 when it could not be created or
// this window was deleted meanwhile.
int cWorldMapEditWnd::RunEventDlg(cEdEvent* ev)
{
    m_lpEventDlg = new (std::nothrow) cEventDlg(IDD_EVENT, this, 1, ev, m_lpWndManager);
    if (!m_lpEventDlg) {
        WndManager.ReportOutOfMemory();
        return 0;
    }
    // Messages run while the dialog is open and may delete this window. The token lives outside
    // the object, so it can be asked when the members, m_lpEventDlg among them, can no longer be
    // touched.
    const std::weak_ptr<const bool> life = LifeToken();
    const int result = m_lpEventDlg->DoModal(DLG_DISABLE_OTHERS);
    if (life.expired())
        return 0;
    SafeDelete(m_lpEventDlg);
    return result;
}

void cWorldMapEditWnd::OpenSettings()
{
    HideAll();
    EnableAll(false);
    m_lpSettingDlg = new (std::nothrow) cWorldMapSettingDlg(IDD_WORLD_MAP_SETTING, this, 1, m_lpWndManager);
    if (!m_lpSettingDlg) {
        WndManager.ReportOutOfMemory();
        return;
    }
    // As in RunEventDlg: once the token has expired, no member may be used.
    const std::weak_ptr<const bool> life = LifeToken();
    const int result = m_lpSettingDlg->DoModal(0);
    if (life.expired())
        return;
    if (result == 1) {
        WorldMap.Normalize();
        // The map's width or height may be new, and WM_SIZE has LayoutView fit the scroll bars to
        // it.
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            SendMessage(m_hWnd, WM_SIZE, 0, 0);
        RedrawPalettes();
        // Snapshots hold the grid but not its width and height, so an older one could restore a
        // grid that no longer matches the map's size.
        WorldMapDoc.ClearHistory();
        UpdateUndoButtons();
        UpdateUndoMenu();
        StageDoc.m_bWorldMapModified = 1;
    }
    SafeDelete(m_lpSettingDlg);
    ShowAll();
    EnableAll(true);
}

// --- Saving and closing -----------------------------------------------------------

bool cWorldMapEditWnd::Save()
{
    // The modified flag is left to the callers, which clear it when this returns true.
    if (WorldMap.SaveFile(ProjectPath(kPathWorldMap)))
        return true;
    ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathWorldMap]);
    return false;
}

// Returns 1 when the window may close and 0 when it must stay. After No the flag remains set until
// the next window's constructor clears it.
int cWorldMapEditWnd::ConfirmSave()
{
    if (!StageDoc.m_bWorldMapModified)
        return 1;
    const int answer =
        SysMessageBox("ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認", MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return 0;
    if (answer == IDYES) {
        // A failed write keeps the window and the unsaved flag.
        if (!Save())
            return 0;
        StageDoc.m_bWorldMapModified = 0;
    }
    return 1;
}

// --- History, palettes and the editor's windows ----------------------------------------

void cWorldMapEditWnd::TakeSnapshot()
{
    // The result is not needed: when memory is short the history is emptied and the edit goes
    // ahead without an undo step. The button updates below show either outcome.
    WorldMapDoc.PushSnapshot(WorldMapDoc.m_UndoChips, WorldMapDoc.m_UndoEvents, WorldMap.m_ChipData, WorldMap.m_Event);
    // The redo steps led on from the state that the coming edit replaces, so they are dropped.
    WorldMapDoc.m_RedoChips.clear();
    WorldMapDoc.m_RedoEvents.clear();
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// Brings the current mode's palette up to date with the map; does nothing while that palette is
// absent.
void cWorldMapEditWnd::RedrawPalettes()
{
    if (WorldMapDoc.m_nMode == 0) {
        if (m_lpChipPalette)
            m_lpChipPalette->Draw();
    } else if (m_lpEventPalette) {
        m_lpEventPalette->RefreshList();
    }
}

// Calling it with the chip palette already open changes nothing. Otherwise the event palette is
// deleted first, so its pointer must not be kept across a mode change.
void cWorldMapEditWnd::ShowChipPalette()
{
    if (m_lpChipPalette)
        return;
    SafeDelete(m_lpEventPalette);
    m_lpChipPalette = new (std::nothrow) cMapChipPltWnd(IDD_MAP_CHIP_PALETTE, this, 1, m_lpWndManager);
    if (!m_lpChipPalette) {
        WndManager.ReportOutOfMemory();
        return;
    }
    m_lpChipPalette->Create(0, true);
    // A stored place is the author's; the default one beside this window
    // never covers its title or menu bar (a narrow screen pushes it back).
    if (!Placement(kPlaceMapChip).m_bValid)
        KeepClearOfOwnerBars(*m_lpChipPalette, m_hWnd);
}

// The counterpart of ShowChipPalette, with the same early return and the same exchange.
void cWorldMapEditWnd::ShowEventPalette()
{
    if (m_lpEventPalette)
        return;
    SafeDelete(m_lpChipPalette);
    m_lpEventPalette = new (std::nothrow) cEventPltWnd(IDD_EVENT_PALETTE, this, 1, m_lpWndManager);
    if (!m_lpEventPalette) {
        WndManager.ReportOutOfMemory();
        return;
    }
    m_lpEventPalette->Create(0, true);
    if (!Placement(kPlaceEvent).m_bValid)
        KeepClearOfOwnerBars(*m_lpEventPalette, m_hWnd);
}

// Reads the mode from the document, so SetMode stores the new number before calling this.
void cWorldMapEditWnd::UpdateModeMenu()
{
    CheckMenuItem(ID_WM_CHIP_MODE, WorldMapDoc.m_nMode == 0);
    CheckMenuItem(ID_WM_EVENT_MODE, WorldMapDoc.m_nMode == 1);
}

void cWorldMapEditWnd::UpdateModeButtons()
{
    // The tool bar may not exist or may be gone; the menu counterpart has no such check.
    if (!cNativeWnd::IsLiveWnd(m_hToolBar))
        return;
    SysWnd().EnableToolBarButton(m_hToolBar, ID_WM_CHIP_BUTTON, true);
    SysWnd().EnableToolBarButton(m_hToolBar, ID_WM_EVENT_BUTTON, true);
    SysWnd().CheckToolBarButton(m_hToolBar, ID_WM_CHIP_BUTTON, WorldMapDoc.m_nMode == 0);
    SysWnd().CheckToolBarButton(m_hToolBar, ID_WM_EVENT_BUTTON, WorldMapDoc.m_nMode == 1);
}

// Call this and UpdateUndoMenu together after a change to the history, since each shows the counts
// in one place only.
void cWorldMapEditWnd::UpdateUndoButtons()
{
    if (!cNativeWnd::IsLiveWnd(m_hToolBar))
        return;
    SysWnd().EnableToolBarButton(m_hToolBar, ID_WM_UNDO, WorldMapDoc.UndoCount() > 0);
    SysWnd().EnableToolBarButton(m_hToolBar, ID_WM_REDO, WorldMapDoc.RedoCount() > 0);
}

void cWorldMapEditWnd::UpdateUndoMenu()
{
    EnableMenuItem(ID_WM_UNDO, WorldMapDoc.UndoCount() > 0);
    EnableMenuItem(ID_WM_REDO, WorldMapDoc.RedoCount() > 0);
}

// Hides this window and whichever palette is open; OpenSettings pairs it with ShowAll around the
// settings dialog.
void cWorldMapEditWnd::HideAll()
{
    Show(false);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(false);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(false);
}

void cWorldMapEditWnd::ShowAll()
{
    Show(true);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(true);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(true);
}

void cWorldMapEditWnd::EnableAll(bool enable)
{
    Enable(enable);
    if (m_lpChipPalette)
        m_lpChipPalette->Enable(enable);
    if (m_lpEventPalette)
        m_lpEventPalette->Enable(enable);
}

// --- The stage editor window's command ----------------------------------------------------

void cStageEditWnd::OpenWorldMap()
{
    // Must precede the creation, as OnInitDialog sets the menu and button states from the
    // document.
    WorldMapDoc.Reset();
    // A window left from an earlier opening is deleted before the pointer is overwritten.
    SafeDelete(m_lpWorldMapWnd);
    m_lpWorldMapWnd = new (std::nothrow) cWorldMapEditWnd(IDD_WORLD_MAP, this, 1, m_lpWndManager);
    if (!m_lpWorldMapWnd) {
        WndManager.ReportOutOfMemory();
        return;
    }
    m_lpWorldMapWnd->Create(DLG_HIDE_OTHERS | DLG_DISABLE_OTHERS, true);
    // The object can exist without a live window, so the handle is checked before it gets the
    // focus.
    if (cNativeWnd::IsLiveWnd(m_lpWorldMapWnd->m_hWnd))
        SysWnd().SetFocus(m_lpWorldMapWnd->m_hWnd);
    g_nEditMode = 1;
}

/*
 * Builds the stage editor's main window, routes its messages and keeps its menu, toolbar and
 * scroll position in step with StageDoc and Stage. The templates are registered first; the
 * constructor then restores the saved placement and sets the layout, and OnInitDialog adds the
 * menu, toolbar and view. WndProc lets the base class handle a message, passes it to the handler
 * here and usually redraws. The scroll bars hold the true position, and m_nLeft and m_nTop are
 * copies that are read back after each change. Undo steps are opened before an edit, never after
 * it.
 */
#include "editor/app/StageEditWnd.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/ToolImages.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "editor/app/EditorState.h"
#include "editor/app/BmpConvertDlg.h"
#include "editor/app/NewStageDlg.h"
#include "editor/app/OptionCommands.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageSettingSheet.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/flow/CharaDataSheet.h"

#include <algorithm>

namespace {

// Side of a stage cell in view pixels, used to turn view sizes and mouse points into cells.
constexpr int kCell = 32;
// The virtual key codes of the function keys are consecutive, so F1 + 4 is F5 and F1 + 6 is F7.
constexpr int kKeyF5 = VK_F1 + 4;
constexpr int kKeyF7 = VK_F1 + 6;

// Entries with id 0 and children are submenus, and the empty MENUITEM is a separator. The key
// names after the tab are only text: the keys themselves work through the accelerator table and
// OnKeyDown, so a change here must be matched there.
std::vector<MENUITEM> StageEditMenu()
{
    const MENUITEM sep{};
    return {
        {0, "ファイル(&F)",
         {{ID_NEW_STAGE, "ステージの新規作成(&N)\tCtrl+N", {}},
          {ID_OPEN_STAGE, "ステージを開く(&O)\tCtrl+O", {}},
          {ID_CLOSE_STAGE, "ステージを閉じる(&C)", {}},
          sep,
          {ID_SAVE_STAGE, "コモンパレットの上書き保存＆ステージの上書き保存(&S)\tCtrl+S", {}},
          {ID_SAVE_STAGE_AS, "コモンパレットの上書き保存＆ステージの新規保存(&A)", {}},
          {ID_SAVE_COMMON_PALETTE, "コモンパレットの上書き保存(&B)", {}}}},
        {0, "編集(&E)",
         {{ID_UNDO, "元に戻す(&U)\tCtrl+Z", {}},
          {ID_REDO, "やり直し(&R)\tCtrl+Y", {}},
          sep,
          {0, "パレット変更(&P)",
           {{ID_LAYER_BLOCK, "ブロック(&B)", {}}, {ID_LAYER_CHARA, "キャラ(&C)", {}}, {ID_LAYER_ITEM, "アイテム(&I)", {}}}},
          {0, "配置データのクリア(&C)",
           {{ID_CLEAR_ALL, "全ての配置データをクリア(&A)", {}},
            {ID_CLEAR_BLOCKS, "全てのブロックをクリア(&B)", {}},
            {ID_CLEAR_CHARAS, "全てのキャラをクリア(&C)", {}},
            {ID_CLEAR_ITEMS, "全てのアイテムをクリア(&I)", {}}}}}},
        {0, "表示(&V)",
         {{ID_VIEW_COMMON_PALETTES, "コモンパレット(&C)", {}},
          {ID_VIEW_STAGE_PALETTES, "ステージパレット(&S)", {}},
          {ID_VIEW_GROUP, "グループ情報(&G)", {}}}},
        {0, "ステージ(&S)",
         {{ID_STAGE_SETTINGS, "ステージの設定(&E)", {}},
          sep,
          {ID_LOAD_STAGE_PALETTE, "ステージパレットの読み込み(&L)", {}},
          {ID_SAVE_STAGE_PALETTE, "ステージパレットの保存(&A)", {}},
          sep,
          {ID_STAGE_OPTION, "ステージオプション(&O)", {}}}},
        {0, "プロジェクト(&P)",
         {{ID_DATABASE, "データベース(&D)", {}},
          {ID_WORLD_MAP, "ワールドマップ(&W)", {}},
          {ID_SYSTEM, "システム(&S)", {}},
          sep,
          {ID_PRJ_OPTION, "プロジェクトオプション(&O)", {}}}},
        {0, "テストプレイ(&T)",
         {{ID_TESTPLAY, "テストプレイ(&T)\tF5 or Ctrl+T", {}}, {ID_WHOLEGAME, "ゲーム全体のテストプレイ(&G)\tF7 or Ctrl+G", {}}}},
        {0, "その他(&O)", {{ID_BMP_CONVERT, "ビットマップ変換ツール(&B)", {}}}},
    };
}

// F5 has a command of its own instead of ID_ACC_TESTPLAY, so that OnCommand can tell the key
// handler that the press is already dealt with. F7 is not in the table; OnKeyDown sends its
// command.
std::vector<ACCEL> StageEditAccelerators()
{
    auto ctrl = [](char key, int cmd) { return ACCEL{FCONTROL, key, cmd}; };
    return {
        ctrl('C', ID_ACC_COPY),   ctrl('D', ID_ACC_CTRL_D),  ctrl('G', ID_ACC_WHOLEGAME), ctrl('I', ID_ACC_INSERT),
        ctrl('N', ID_ACC_NEW),    ctrl('O', ID_ACC_OPEN),    ctrl('S', ID_ACC_SAVE),      ctrl('T', ID_ACC_TESTPLAY),
        ctrl('V', ID_ACC_PASTE),  {0, VK_DELETE, ID_ACC_DELETE}, {0, kKeyF5, ID_ACC_F5}, {0, VK_SPACE, ID_ACC_SPACE},
        ctrl('X', ID_ACC_CUT),    ctrl('Y', ID_ACC_REDO),    ctrl('Z', ID_ACC_UNDO),
    };
}

// The menu items the window enables always, and those it enables only while
// a stage is open; the others keep their state.
const int kAlwaysItems[] = {ID_NEW_STAGE, ID_OPEN_STAGE, ID_SAVE_COMMON_PALETTE, ID_DATABASE, ID_WORLD_MAP,
                            ID_SYSTEM,    ID_PRJ_OPTION, ID_WHOLEGAME,          ID_BMP_CONVERT};
// Undo and redo stand here too, so UpdateMenuStates enables them for any open stage, whatever the
// history holds. UpdateUndoMenu has to run afterwards to correct them.
const int kStageItems[] = {ID_CLOSE_STAGE, ID_SAVE_STAGE_AS, ID_SAVE_STAGE,      ID_UNDO,
                           ID_REDO,        ID_LAYER_BLOCK,   ID_LAYER_CHARA,     ID_LAYER_ITEM,
                           ID_CLEAR_BLOCKS, ID_CLEAR_CHARAS, ID_CLEAR_ITEMS,     ID_STAGE_SETTINGS,
                           ID_LOAD_STAGE_PALETTE, ID_SAVE_STAGE_PALETTE, ID_STAGE_OPTION, ID_TESTPLAY};
const int kAlwaysButtons[] = {ID_NEW_STAGE, ID_OPEN_STAGE, ID_WHOLEGAME_BUTTON};
// As in the menu list, undo and redo are switched on with the stage and need UpdateUndoButtons
// afterwards.
const int kStageButtons[] = {ID_SAVE_STAGE,         ID_UNDO,         ID_REDO,           ID_LAYER_BLOCK_BUTTON,
                             ID_LAYER_CHARA_BUTTON, ID_LAYER_ITEM_BUTTON, ID_TESTPLAY_BUTTON};
// The position in this array and the next is the edit layer's number: 0 blocks, 1 characters, 2
// items. The order must stay the same as the layers'.
const int kLayerButtons[] = {ID_LAYER_BLOCK_BUTTON, ID_LAYER_CHARA_BUTTON, ID_LAYER_ITEM_BUTTON};
const int kLayerItems[] = {ID_LAYER_BLOCK, ID_LAYER_CHARA, ID_LAYER_ITEM};

// Assigns a default record to each cell in place, so the grid keeps its size and pitch and an
// empty grid is left alone.
template <class T>
void ResetGrid(cVector<T>& grid)
{
    for (T& cell : grid)
        cell = T();
}

bool StageOpen()
{
    return StageDoc.m_bStageOpen != 0;
}

// Hands out a reference into EditConfig, so a Set on the result changes the stored settings
// directly. The index is not checked.
cWndPlacement& Placement(int index)
{
    return EditConfig.m_Placement[size_t(index)];
}

} // namespace

// Also registers the templates of the palettes, dialogs and sheets that this window opens, so one
// call before the window is created covers them too.
void RegisterStageEditTemplate()
{
    // The rectangles are only starting values; LayoutView gives the view its real place once the
    // window exists.
    RegisterDialogTemplate(IDD_STAGE_EDIT, [] {
        DLGTEMPLATE t;
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
        t.vItems = {
            {IDC_STAGE_VIEW, eCtrlKind::Custom, "", 7, 7, 13, 14, WS_CHILD | WS_VISIBLE},
            {IDC_STAGE_HSCROLL, eCtrlKind::ScrollBar, "", 28, 66, 40, 11, WS_CHILD | WS_VISIBLE},
            {IDC_STAGE_VSCROLL, eCtrlKind::ScrollBar, "", 79, 18, 10, 40, WS_CHILD | WS_VISIBLE | SBS_VERT},
        };
        return t;
    });
    RegisterMenuTemplate(IDM_STAGE_EDIT, StageEditMenu());
    RegisterAccelTable(IDA_STAGE_EDIT, StageEditAccelerators());
    RegisterPaletteTemplates();
    RegisterNewStageTemplate();
    RegisterBmpConvertTemplate();
    RegisterDatabaseTemplates();
    RegisterStageSettingTemplates();
    RegisterOptionTemplates();
    RegisterWorldMapTemplates();
    RegisterCharaTemplates();
}

// Only prepares the handlers, layout and position; the controls are made in OnInitDialog.
cStageEditWnd::cStageEditWnd(int resID, HWND parent, int kind, cWndManager* manager)
{
    // The index is the pen tool's number, so the handlers must stay in this order.
    m_PenHandler[0] = &cStageEditWnd::PenNormal;
    m_PenHandler[1] = &cStageEditWnd::PenLine;
    m_PenHandler[2] = &cStageEditWnd::PenRect;
    m_PenHandler[3] = &cStageEditWnd::PenFill;
    m_PenHandler[4] = &cStageEditWnd::PenEdit;
    g_nEditMode = 0;
    // The saved width and height are those of the view's client area, as StorePlacement writes
    // them, and can therefore be used as the client size below without taking off any frame.
    const cPlacedRect place = Placement(kPlaceStageEdit).PlacedRect(kStageEditDefaultRect);
    // In cells of 32 pixels the limits are 12 x 5 at the least and 20 x 15 at the most (640 / 32
    // and 480 / 32).
    SetLayout({.nClientW = place.nWidth,
               .nClientH = place.nHeight,
               .nMinW = 384,
               .nMinH = 160,
               .nMaxW = 640,
               .nMaxH = 480,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME,
               .bHasMenu = 1,
               .nToolBarRows = 1,
               .nStatusKind = 1,
               .nLayoutFlags = LAYOUT_HSCROLL | LAYOUT_VSCROLL});
    Init(resID, nullptr, kind, manager);
    m_hParent = parent;
    m_strName = "stage";
    SetSavedPos(place.nX, place.nY);
}

// Windows that could call back into this one are taken down first, and its own window near the
// end, while the members that WndProc uses are still alive.
cStageEditWnd::~cStageEditWnd()
{
    // An open character data window goes first and hands back to nothing:
    // the windows it would activate are going.
    CloseCharaDataSheet();
    // An open settings sheet goes with the window; its pages then find the
    // pointer cleared and do not call back.
    if (m_lpStageSettingSheet && m_lpWndManager) {
        // The manager gets the address of the member, not its value, which is already null when
        // the release runs.
        auto** slot = reinterpret_cast<cPropSheet**>(&m_lpStageSettingSheet);
        m_lpStageSettingSheet = nullptr;
        m_lpWndManager->ReleaseSheetOwner(slot);
    }
    ReleaseOptionWindows(this);
    DeletePaletteWindows();
    SafeDelete(m_lpBmpConvertDlg);
    // The world map window goes first; cleared beforehand, it does not call
    // back into a window that is going.
    cWorldMapEditWnd* worldMap = m_lpWorldMapWnd;
    m_lpWorldMapWnd = nullptr;
    delete worldMap;
    // The window goes while this object is whole, so its WM_DESTROY keeps
    // the placement and the project options.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
    // The global is cleared only while it still names this object, so a newer window that has
    // taken its place is not lost.
    if (g_lpStageEditWnd == this)
        g_lpStageEditWnd = nullptr;
}

void cStageEditWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SysWnd().SetWindowIcon(m_hWnd, IDI_EDITOR);
    SetTitle();
    CreateStatusBar();
    SetStatusText(0, "");
    SysWnd().SetMenu(m_hWnd, IDM_STAGE_EDIT);
    m_hWnd->m_nMenuID = IDM_STAGE_EDIT;
    AddToolBarButtons({{ID_NEW_STAGE, STD_FILENEW, "新規作成"},
                       {ID_OPEN_STAGE, STD_FILEOPEN, "開く"},
                       {ID_SAVE_STAGE, STD_FILESAVE, "上書き保存"},
                       {},
                       {ID_UNDO, STD_UNDO, "元に戻す"},
                       {ID_REDO, STD_REDOW, "やり直し"},
                       {}});
    AddToolBarBitmap({{ID_LAYER_BLOCK_BUTTON, 0, "ブロックパレット", TOOLBUTTON_CHECKGROUP},
                      {ID_LAYER_CHARA_BUTTON, 1, "キャラパレット", TOOLBUTTON_CHECKGROUP},
                      {ID_LAYER_ITEM_BUTTON, 2, "アイテムパレット", TOOLBUTTON_CHECKGROUP},
                      {}},
                     "e_bmp\\ToolBar_Palette.bmp");
    AddToolBarBitmap({{ID_TESTPLAY_BUTTON, 0, "テストプレイ"}, {ID_WHOLEGAME_BUTTON, 1, "ゲーム全体のテストプレイ"}},
                     "e_bmp\\ToolBar_TestPlay.bmp");
    // The state updates come after the toolbar has been filled, because EnableButton does nothing
    // while there is no live toolbar.
    UpdateMenuStates();
    UpdateToolbarStates();
    UpdateViewChecks();
    UpdateLayerChecks();
    UpdateLayerButtons();
    // These two must follow UpdateMenuStates and UpdateToolbarStates, which enable undo and redo
    // for any open stage; here they are cut back to what the history allows.
    UpdateUndoMenu();
    UpdateUndoButtons();
    // The toolbar and menu changed the frame: the client area is laid out
    // again at the size asked for.
    SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
    CTRL_BITMAP_INFO view;
    view.Set(IDC_STAGE_VIEW, 0, 0);
    view.nBits = 32;
    m_View.Attach(this, view);
    m_Ctrls.push_back(&m_View);
    // Comes after the view is attached, since it places the view, and before the player is looked
    // for, since it gives the bars the range that SetPos needs.
    LayoutView();
    int px = 0, py = 0;
    // Brings the player near the middle of a full 20 x 15 view. On a stage 100 cells wide, a
    // player at column 30 gives left column 20; at column 95 the wish is 85, but the limit 100 -
    // 20 makes it 80. A stage narrower than the view gives 0.
    if (Stage.FindPlayer(px, py)) {
        m_nLeft = std::clamp(px - 10, 0, std::max(0, Stage.m_nWidth - 20));
        m_nTop = std::clamp(py - 7, 0, std::max(0, Stage.m_nHeight - 15));
        m_HScroll.SetPos(m_nLeft, true);
        m_VScroll.SetPos(m_nTop, true);
        // The view may show fewer cells than 20 x 15, so the position the bars settled on is taken
        // back instead of the one asked for.
        m_nLeft = m_HScroll.GetPos();
        m_nTop = m_VScroll.GetPos();
    }
    AddAccelerator(m_hWnd, IDA_STAGE_EDIT);
    if (cNativeWnd::IsLiveWnd(m_hStatusBar))
        EditConfig.m_nStatusBarHeight = m_hStatusBar->GetWindowRect().Height();
    if (cNativeWnd::IsLiveWnd(m_hToolBar))
        EditConfig.m_nToolBarHeight = m_hToolBar->GetWindowRect().Height();
    LoadControls();
    m_bInitialized = 1;
}

// The view fills the usable client area below the toolbar; the scroll bars
// cover the stage, a page being the cells the view shows whole.
void cStageEditWnd::LayoutView()
{
    // Recomputes the usable client area, which the next lines copy; without it the view would keep
    // its old size.
    UpdateLayout();
    m_nViewW = m_nClientW;
    m_nViewH = m_nClientH;
    m_View.Place(m_nClientX, m_nClientY, m_nViewW, m_nViewH);
    // The division drops a partly shown cell: a view 400 pixels wide has a page of 12 columns, not
    // 13.
    LayoutGridBars(Stage.m_nWidth, Stage.m_nHeight, m_nViewW / kCell, m_nViewH / kCell);
    // A new page size can move the bars' positions, so the copies are read again.
    m_nLeft = m_HScroll.GetPos();
    m_nTop = m_VScroll.GetPos();
}

// A size message can arrive while the window is still being built, before the view has been
// attached; there is nothing to lay out then.
void cStageEditWnd::OnSize()
{
    if (m_View.m_hWnd)
        LayoutView();
}

intptr_t cStageEditWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The window's own position and client size, read before the base
    // forgets the window.
    if (msg == WM_DESTROY)
        StorePlacement();
    // The base runs first for every message, so the cases below see the state it leaves behind,
    // such as scroll bars already moved.
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    bool redraw = true;
    switch (msg) {
    case WM_DESTROY:
        // The project options are written as the window goes, whichever way it was closed.
        SaveSettingsAtExit(eSettingsFile::PrjOption);
        if (g_lpStageEditWnd == this)
            g_lpStageEditWnd = nullptr;
        return 1;
    case WM_SIZE: OnSize(); break;
    // The close request is posted, not sent, so this handler has returned before the frame starts
    // to take its windows down.
    case WM_CLOSE:
        // Closing this window ends the editor: the frame asks whether to
        // end and then about every unsaved part.
        if (cNativeWnd::IsLiveWnd(g_hMainWnd))
            PostMessage(g_hMainWnd, WM_CLOSE, 0, 0);
        break;
    case WM_KEYDOWN: OnKeyDown(int(wParam)); break;
    case WM_SYSCOMMAND:
        if (wParam == SC_MINIMIZE) {
            Minimize();
            return 1;
        }
        if (wParam == SC_RESTORE)
            Restore();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: OnMouse(msg, wParam, lParam); break;
    case WM_MOUSEWHEEL: OnWheel(wParam); break;
    // Drawing and PointToCell use the copied column and row, so they must be updated before the
    // redraw at the end.
    case WM_HSCROLL: m_nLeft = m_HScroll.GetPos(); break;
    case WM_VSCROLL: m_nTop = m_VScroll.GetPos(); break;
    case WM_INITDIALOG: break;
    // Listed so that a command is followed by a redraw even when the base returned 0, which in the
    // default branch would end the handling.
    case WM_COMMAND: break;
    // A message that neither the base nor this window handled returns 0 and causes no redraw.
    default:
        if (result == 0)
            return 0;
        break;
    }
    // The handling may have destroyed the window, so its handle is tested again before drawing.
    if (redraw && hwnd == m_hWnd && cNativeWnd::IsLiveWnd(m_hWnd))
        Redraw();
    return 1;
}

void cStageEditWnd::StorePlacement()
{
    // With no live window the placement stored earlier stays as it is.
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    int x = 0, y = 0;
    GetPos(x, y);
    // The view's size, which the next window is given as its client size.
    UpdateLayout();
    Placement(kPlaceStageEdit).Set(x, y, m_nClientW, m_nClientH);
}

void cStageEditWnd::OnKeyDown(int key)
{
    switch (key) {
    case kKeyF5:
        // A press the accelerator table has turned into its command already
        // is not a second request.
        if (m_bF5Translated) {
            // The mark covers one key press only; cleared here, it lets the next F5 that the table
            // did not translate start a test play.
            m_bF5Translated = 0;
            return;
        }
        // Sent as a command so that OnCommand's test for an open stage applies here too. It uses
        // ID_ACC_TESTPLAY and not ID_ACC_F5, which would set the mark again.
        SendMessage(m_hWnd, WM_COMMAND, ID_ACC_TESTPLAY, 0);
        return;
    case kKeyF7: SendMessage(m_hWnd, WM_COMMAND, ID_ACC_WHOLEGAME, 0); return;
    case 'D':
    case 'Q':
    case 'R':
        // The three region keys work only in draw mode 5; in any other mode they neither change
        // cells nor open an undo step.
        if (StageDoc.m_nDrawMode != 5)
            return;
        // Saved before the first change, so one undo reverses the whole key press, for D both the
        // pick-up's and the clearing's effect on the cells.
        SaveEditUndo();
        // D cuts: the region must be picked up into the brush before it is emptied, or the brush
        // would receive empty cells. Q only empties it and R turns its characters.
        if (key == 'D') {
            PickUpRegion();
            ClearRegion();
            StageDoc.SetPenTool(StageDoc.m_nPenTool);
        } else if (key == 'Q') {
            ClearRegion();
        } else {
            TurnRegion();
        }
        StageDoc.m_bModified = 1;
        return;
    default: return;
    }
}

void cStageEditWnd::OnWheel(uintptr_t wParam)
{
    // The high word is signed, so without the int16_t cast a turn of -120 would read as 65416. One
    // notch is 120: 240 gives 2, while a smaller turn such as 60 gives 0 and does not scroll.
    const int notches = int16_t(HIWORD(wParam)) / WHEEL_DELTA;
    // Turning the wheel forward gives a positive count but must move towards the start of the
    // stage, so the sign is reversed.
    const int amount = -notches;
    if (Stage.m_nWheelDir == 0) {
        ScrollBy(m_HScroll, amount);
        m_nLeft = m_HScroll.GetPos();
    } else {
        ScrollBy(m_VScroll, amount);
        m_nTop = m_VScroll.GetPos();
    }
}

// Compares the position before and after, because the bar limits the move itself: at the end of
// its range a further step gives false.
bool cStageEditWnd::ScrollBy(cCtrlScroll& bar, int delta)
{
    const int before = bar.GetPos();
    bar.Scroll(delta);
    return bar.GetPos() != before;
}

// With m_nLeft 5 and a view 640 wide, x = 700 is pulled back to 639, which is column 19, so the
// cell is 24 and the view x is 19 * 32 = 608.
void cStageEditWnd::PointToCell(CURSORPOS* entry, POINT pt)
{
    if (!entry)
        return;
    const bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < m_nViewW && pt.y < m_nViewH;
    if (!inside) {
        // The inner max keeps the upper limit from falling below 0 for a view of size 0, since
        // std::clamp needs its limits in order.
        pt.x = std::clamp(pt.x, 0, std::max(0, m_nViewW - 1));
        pt.y = std::clamp(pt.y, 0, std::max(0, m_nViewH - 1));
    }
    const int column = pt.x / kCell;
    const int row = pt.y / kCell;
    // A point in the view but beyond the stage's edge leaves the entry unchanged, so the caller
    // must have put a usable value there beforehand.
    if (inside && (m_nLeft + column >= Stage.m_nWidth || m_nTop + row >= Stage.m_nHeight))
        return;
    *entry = CURSORPOS{m_nLeft + column, m_nTop + row, column * kCell, row * kCell};
}

bool cStageEditWnd::IsShiftDown()
{
    return SysWnd().IsKeyDown(VK_SHIFT);
}

// --- Undo ------------------------------------------------------------------------

void cStageEditWnd::SaveUndo(int flags)
{
    StageDoc.PushUndo(flags);
    // A new edit starts from the present state, so steps that were undone before it no longer fit
    // and redo is emptied.
    StageDoc.m_nRedoCount = 0;
    UpdateUndoButtons();
    UpdateUndoMenu();
}

void cStageEditWnd::SaveCellUndo(int flags)
{
    // Opens a step for the given layers; the old contents are added as the editing functions note
    // what they are about to change. It must therefore be called before the edit.
    StageDoc.PushCellUndo(flags);
    StageDoc.m_nRedoCount = 0;
    UpdateUndoButtons();
    UpdateUndoMenu();
}

void cStageEditWnd::SaveUndoLayer(int layer)
{
    // The layer number becomes its bit: 0 gives 1, 1 gives 2 and 2 gives 4. Any other number opens
    // no step.
    if (layer >= 0 && layer <= 2)
        SaveCellUndo(1 << layer);
}

void cStageEditWnd::FreeUndo()
{
    StageDoc.FreeUndo();
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// --- Menu and toolbar states ---------------------------------------------------

void cStageEditWnd::EnableCommand(int command, bool enable)
{
    EnableMenuItem(command, enable);
}

void cStageEditWnd::EnableButton(int command, bool enable)
{
    if (cNativeWnd::IsLiveWnd(m_hToolBar))
        SysWnd().EnableToolBarButton(m_hToolBar, command, enable);
}

// Both lists are switched off first, so that stage items left enabled by an earlier state go grey
// once no stage is open.
void cStageEditWnd::UpdateMenuStates()
{
    for (int c : kAlwaysItems)
        EnableCommand(c, false);
    for (int c : kStageItems)
        EnableCommand(c, false);
    for (int c : kAlwaysItems)
        EnableCommand(c, true);
    if (StageOpen())
        for (int c : kStageItems)
            EnableCommand(c, true);
}

void cStageEditWnd::UpdateToolbarStates()
{
    for (int c : kAlwaysButtons)
        EnableButton(c, false);
    for (int c : kStageButtons)
        EnableButton(c, false);
    for (int c : kAlwaysButtons)
        EnableButton(c, true);
    if (StageOpen())
        for (int c : kStageButtons)
            EnableButton(c, true);
}

void cStageEditWnd::UpdateViewChecks()
{
    // The block palette's placement stands for all palettes of its set, so the check mark follows
    // that one alone.
    CheckMenu(ID_VIEW_COMMON_PALETTES, Placement(kPlaceCommonBlock).m_bVisible);
    CheckMenu(ID_VIEW_STAGE_PALETTES, Placement(kPlaceStageBlock).m_bVisible);
    CheckMenu(ID_VIEW_GROUP, Placement(kPlaceCharaGroup).m_bVisible);
}

void cStageEditWnd::UpdateLayerChecks()
{
    for (int i = 0; i < 3; ++i)
        CheckMenu(kLayerItems[i], StageDoc.m_nEditLayer == i);
}

// Sets each button from m_nEditLayer instead of trusting its pressed look, which a click has
// already changed. With no stage open all three are disabled and released.
void cStageEditWnd::UpdateLayerButtons()
{
    if (!cNativeWnd::IsLiveWnd(m_hToolBar))
        return;
    for (int i = 0; i < 3; ++i) {
        SysWnd().EnableToolBarButton(m_hToolBar, kLayerButtons[i], StageOpen());
        SysWnd().CheckToolBarButton(m_hToolBar, kLayerButtons[i], StageOpen() && StageDoc.m_nEditLayer == i);
    }
}

void cStageEditWnd::UpdateUndoButtons()
{
    // Follows the counts alone, so it has to be called after each change to the history.
    EnableButton(ID_UNDO, StageDoc.m_nUndoCount > 0);
    EnableButton(ID_REDO, StageDoc.m_nRedoCount > 0);
}

void cStageEditWnd::UpdateUndoMenu()
{
    EnableCommand(ID_UNDO, StageDoc.m_nUndoCount > 0);
    EnableCommand(ID_REDO, StageDoc.m_nRedoCount > 0);
}

void cStageEditWnd::CheckMenu(int command, int flag)
{
    CheckMenuItem(command, flag != 0);
}

// --- Cells -------------------------------------------------------------------------

void cStageEditWnd::ClearBlockGrid()
{
    // The layer is noted while its cells still hold the old records; after the reset there would
    // be nothing left to bring back. The character and item versions below keep the same order.
    StageDoc.NoteLayer(0);
    ResetGrid(Stage.m_Block);
}

void cStageEditWnd::ClearCharaGrid()
{
    StageDoc.NoteLayer(1);
    ResetGrid(Stage.m_Chara);
}

void cStageEditWnd::ClearItemGrid()
{
    StageDoc.NoteLayer(2);
    ResetGrid(Stage.m_Item);
}

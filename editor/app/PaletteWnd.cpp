/*
 * Runs the tool windows beside the stage editor: grids of block, character or item entries for the
 * common and the stage palette, and a strip of boxes showing the character groups in use. The
 * palettes share selection, pen, clipboard and mark through StageDoc, so inserting or deleting an
 * entry must also shift those shared indexes. The view passes its mouse messages to the dialog,
 * whose WndProc changes that state and then redraws from it. Edits from the popup menu go through
 * OnCommand, which changes the entries first, then refreshes inheritance and sizes, and reloads
 * the pen where the selected entry may differ.
 */
#include "editor/app/PaletteWnd.h"

#include "common/Log.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/StageServices.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/ToolPlacement.h"
#include "editor/database/DataMoveDlg.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <new>

// Common palettes sit at 0 to 2 by kind and stage palettes at 3 to 5, an order that Partner and
// PlaceByDefault compute with. A slot is null while no window of that sort exists, so readers must
// test it.
std::array<cPltWnd*, 6> PaletteWnds{};

namespace {

constexpr int kCell = cPltWnd::kCell;
constexpr int kViewW = cPltWnd::kColumns * kCell; // the fixed client width, pixels
constexpr int kDefaultH = cPltWnd::kDrawnRows * kCell;
constexpr uint32_t kPaletteStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
constexpr uint32_t kGroupStyle = WS_POPUP | WS_CAPTION;
constexpr int kKeyF5 = VK_F1 + 4;
constexpr int kKeyF7 = VK_F1 + 6;

// The pen buttons by tool and the right-click buttons by mode.
constexpr int kPenButtons[5] = {ID_PEN_NORMAL, ID_PEN_LINE, ID_PEN_RECT, ID_PEN_FILL, ID_PEN_EDIT};
// The position in this table is the mode number kept in StageDoc.m_nRClickMode: 0 edits at once, 1
// opens the menu. The pen table works the same way with the tool number, so reordering either one
// changes what the stored numbers mean.
constexpr int kRClickButtons[2] = {ID_RCLICK_EDIT, ID_RCLICK_MENU};
// What the windows hand on to the stage editor window: table 105's file,
// test-play, undo and redo accelerators, and Space and F5 as the table turns
// them into commands.
constexpr int kForwarded[] = {ID_ACC_NEW,  ID_ACC_OPEN, ID_ACC_SAVE,      ID_ACC_TESTPLAY, ID_ACC_REDO,
                              ID_ACC_UNDO, ID_ACC_WHOLEGAME, ID_ACC_SPACE, ID_ACC_F5};

bool IsForwarded(int command)
{
    return std::find(std::begin(kForwarded), std::end(kForwarded), command) != std::end(kForwarded);
}

cWndPlacement& Placement(int index)
{
    return EditConfig.m_Placement[size_t(index)];
}

void SaveEditConfig()
{
    if (!EditConfig.SaveFile(ProjectPath(kPathEditConfig)))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
}

// Keeps the window's position and the usable client size it is restored
// with, and writes the configuration at once.
void StorePlace(cWnd& wnd, cWndPlacement& place)
{
    // Without a live window there is nothing to measure, so the placement stored earlier stays as
    // it is.
    if (!cNativeWnd::IsLiveWnd(wnd.m_hWnd))
        return;
    // A hidden window has no laid-out frame to read its place from: it is
    // where it was last put.
    int x = wnd.m_nPosX, y = wnd.m_nPosY;
    if (wnd.m_hWnd->IsVisible())
        wnd.GetPos(x, y);
    // The usable size as the last layout found it (the window is going).
    const RECT usable{0, 0, wnd.m_nClientW - 1, wnd.m_nClientH - 1};
    place.Set(x, y, GetWidth(usable), GetHeight(usable));
    SaveEditConfig();
}

HWND StageWnd()
{
    return g_lpStageEditWnd && cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd) ? g_lpStageEditWnd->m_hWnd
                                                                                 : nullptr;
}

// The window a tool window sits beside: the stage editor window, else the
// dialog that made it.
HWND ServedWnd(const cDlg& tool)
{
    // The stage editor window wins even when another dialog made the tool. The result is null when
    // neither window is live.
    if (HWND stage = StageWnd())
        return stage;
    return tool.m_lpParentClass && cNativeWnd::IsLiveWnd(tool.m_lpParentClass->m_hWnd) ? tool.m_lpParentClass->m_hWnd
                                                                                       : nullptr;
}

void RedrawStage()
{
    if (StageWnd())
        g_lpStageEditWnd->Draw();
}

const char* PaletteCaption(int stage, int kind)
{
    static const char* const names[2][3] = {
        {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
        {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"},
    };
    return names[stage ? 1 : 0][std::clamp(kind, 0, 2)];
}

// Runs f on the window's entry vector together with the stage document's
// pen, the palette clipboard and the project's default record of its kind.
template <class F>
void ForKind(const cPltWnd& w, F&& f)
{
    // The constructor that ran decides which vector pointer is set, and the first one found picks
    // the types. The callback is instantiated for all three entry types, so it must be generic;
    // with no vector set it does not run, and results the caller prepared keep their initial
    // values.
    if (w.m_lpBlocks)
        f(*w.m_lpBlocks, StageDoc.m_vBlockBrush, StageDoc.m_spBlockClip, PrjOption.m_DefBlock);
    else if (w.m_lpCharas)
        f(*w.m_lpCharas, StageDoc.m_vCharaBrush, StageDoc.m_spCharaClip, PrjOption.m_DefChara);
    else if (w.m_lpItems)
        f(*w.m_lpItems, StageDoc.m_vItemBrush, StageDoc.m_spItemClip, PrjOption.m_DefItem);
}

// The stage's inheritance refresh after a palette of the kind changed: for
// the common palette its stage palette entries and cells, then the cells of
// the stage palette; for the stage palette its cells.
void InheritAfterChange(int kind, bool stageOnly)
{
    // Kinds 0 and 1 are blocks and characters, and any other value is treated as items. Passing
    // stageOnly as true skips the step from the common palette to the stage palette, which is
    // enough only when no common entry changed.
    switch (kind) {
    case 0: stageOnly ? Stage.InheritBlockCells() : Stage.InheritBlocks(); break;
    case 1: stageOnly ? Stage.InheritCharaCells() : Stage.InheritCharas(); break;
    default: stageOnly ? Stage.InheritItemCells() : Stage.InheritItems(); break;
    }
}

void NormalizePalettes()
{
    Stage.NormalizeAll(true);
    CommonPalette.NormalizeAll(true);
}

// The clipboard's marks name this window's palette.
bool MarkIsHere(const cPltWnd& w)
{
    // Both sides are reduced to true or false before comparing, so any nonzero palette flag counts
    // as the stage. The kind is not compared: the mark is shared by the three kinds and says only
    // common or stage.
    return StageDoc.m_bMarkShown && (StageDoc.m_nMarkPalette != 0) == (w.m_bStage != 0);
}

bool SelectionIsHere(const cPltWnd& w)
{
    return (StageDoc.m_bSelStagePalette != 0) == (w.m_bStage != 0);
}

template <class T>
T GetClipEntry(const std::shared_ptr<T>& clip)
{
    // An empty clipboard yields a default-constructed entry, so a caller that must not overwrite
    // data with that has to test the pointer first, as Paste does.
    return clip ? *clip : T();
}

template <class T>
int SetClipEntry(std::shared_ptr<T>& clip, const T& entry)
{
    // A fresh copy is made instead of writing into the old one, so later edits to the palette
    // entry do not reach the clipboard.
    clip = std::make_shared<T>(entry);
    return 1;
}

std::vector<MENUITEM> PaletteMenu()
{
    return {{0, "編集(&E)", {{ID_DATA_COUNT, "データ数の変更(&C)"}, {ID_DATA_MOVE, "データの移動(&M)"}}}};
}

std::vector<MENUITEM> PalettePopup()
{
    const MENUITEM sep{};
    return {{0,
             "パレット",
             {{ID_PLT_EDIT, "編集"},
              sep,
              {ID_PLT_CUT, "切り取り"},
              {ID_PLT_COPY, "コピー"},
              {ID_PLT_PASTE, "貼り付け"},
              sep,
              {ID_PLT_INSERT_COPIED, "コピーしたデータを挿入"},
              {ID_PLT_APPEND_COPIED, "末尾へコピーしたデータを作成"},
              sep,
              {ID_PLT_INSERT_NEW, "新規挿入"},
              {ID_PLT_APPEND_NEW, "末尾へ新規作成"},
              sep,
              {ID_PLT_DELETE, "削除"}}}};
}

} // namespace

int CharaGroupBoxID(int group)
{
    // Group 0 takes 1453, which lies in the middle of the range, and the other groups run around
    // it without a clash: group 1 gives 1413, group 40 gives 1452 and group 41 gives 1454. The
    // template and cCharaGroupWnd both use this function, so the boxes and their controls agree.
    if (group == 0)
        return 1453;
    return group <= 40 ? 1412 + group : 1413 + group;
}

void RegisterPaletteTemplates()
{
    RegisterDialogTemplate(IDD_PALETTE, [] {
        DLGTEMPLATE t;
        t.strCaption = "パレット（仮）";
        t.dwStyle = kPaletteStyle;
        // The sizes here are placeholders. OnInitDialog and OnSize fit the view to the usable
        // client area once the toolbar and the status bar have taken their share.
        t.vItems = {
            {IDC_PALETTE_VIEW, eCtrlKind::Custom, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE},
            {1009, eCtrlKind::ScrollBar, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | SBS_VERT},
        };
        return t;
    });
    RegisterDialogTemplate(IDD_CHARA_GROUP, [] {
        DLGTEMPLATE t;
        t.strCaption = "キャラのグループ情報";
        t.dwStyle = kGroupStyle;
        t.cx = 4 + 30 * 13 + 4;
        t.cy = 4 + 2 * 14 + 4;
        // Thirty boxes to a row, each 13 by 14 inside a margin of 4. Group 31 falls in column 1 of
        // row 1, at x = 4 + 13 = 17 and y = 4 + 14 = 18.
        for (int g = 0; g < kCharaGroups; ++g)
            t.vItems.push_back({CharaGroupBoxID(g), eCtrlKind::CheckBox, std::to_string(g), 4 + (g % 30) * 13,
                                4 + (g / 30) * 14, 13, 14, WS_CHILD | WS_VISIBLE | BS_PUSHLIKE});
        return t;
    });
    RegisterMenuTemplate(IDM_PALETTE, PaletteMenu());
    RegisterMenuTemplate(IDM_PALETTE_POPUP, PalettePopup());
    RegisterDataMoveTemplate();
    RegisterGraphicCellTemplate();
}

void ForwardViewMouse(cDlg* dlg, cCtrl& view)
{
    // The view's window must already exist, since its procedure is what gets replaced. Calling
    // this before the control is attached does nothing.
    if (!cNativeWnd::IsLiveWnd(view.m_hWnd))
        return;
    HWND child = view.m_hWnd;
    cNativeWnd::WNDPROC previous = child->GetProc();
    // The procedure keeps the dialog by pointer, so the dialog object has to outlive the view's
    // window. The earlier procedure is kept too and still handles everything that is not a mouse
    // message.
    child->SetProc([dlg, child, previous](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
        // The range covers movement and the left and right buttons. The wheel lies outside it and
        // is named separately; its position is passed on unchanged because Windows already gives
        // it in screen coordinates.
        const bool mouse = (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) || msg == WM_MOUSEWHEEL;
        if (mouse && cNativeWnd::IsLiveWnd(dlg->m_hWnd)) {
            if (msg != WM_MOUSEWHEEL) {
                // Client coordinates of the dialog.
                RECT rc = child->GetWindowRect();
                RECT prc = dlg->m_hWnd->GetWindowRect();
                RECT extra = ComputeFrameExtras(dlg->m_hWnd->GetStyle(), dlg->m_hWnd->m_nMenuID != 0);
                // The position goes from the view to the screen, then back into the dialog's
                // client area by taking off the window origin and the frame. With the view at 108,
                // the dialog at 100 and a left frame of 3, a click at 10 becomes 10 + 108 - 100 -
                // 3 = 15. The 16-bit signed cast keeps positions left of or above the view
                // negative.
                int x = int16_t(LOWORD(uintptr_t(lp))) + rc.left - prc.left - extra.left;
                int y = int16_t(HIWORD(uintptr_t(lp))) + rc.top - prc.top - extra.top;
                lp = intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
            }
            return SendMessage(dlg->m_hWnd, msg, wp, lp);
        }
        return previous ? previous(h, msg, wp, lp) : h->DefProc(msg, wp, lp);
    });
}

// --- cPltWnd: making, layout, placement -------------------------------------------

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdBlock>* entries, int stage)
    : cDlg(resID, parent, wndKind, manager), m_lpBlocks(entries)
{
    Setup(stage, 0);
}

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdChara>* entries, int stage)
    : cDlg(resID, parent, wndKind, manager), m_lpCharas(entries)
{
    Setup(stage, 1);
}

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdItem>* entries, int stage)
    : cDlg(resID, parent, wndKind, manager), m_lpItems(entries)
{
    Setup(stage, 2);
}

void cPltWnd::Setup(int stage, int kind)
{
    // Reduced to exactly 0 or 1 because it indexes the name and placement tables and enters the
    // slot arithmetic. It and the kind must be set before the slot, the name and the placement are
    // looked up below.
    m_bStage = stage ? 1 : 0;
    m_nKind = kind;
    PaletteWnds[size_t(Slot())] = this;
    static const char* const names[2][3] = {{"common-block-palette", "common-chara-palette", "common-item-palette"},
                                            {"stage-block-palette", "stage-chara-palette", "stage-item-palette"}};
    m_strName = names[m_bStage][kind];
    m_lpPlacement = &Placement(PlacementIndex());
    const bool saved = m_lpPlacement->m_bValid != 0;
    // Equal minimum and maximum widths leave only the height free to change. A stored height is
    // forced between one cell and the full drawn height, so a damaged or outdated configuration
    // cannot give an unusable window.
    SetLayout({.nClientW = kViewW,
               .nClientH = saved ? std::clamp(m_lpPlacement->m_nHeight, kCell, kDefaultH) : kDefaultH,
               .nMinW = kViewW,
               .nMinH = kCell,
               .nMaxW = kViewW,
               .nMaxH = kDefaultH,
               .dwStyle = kPaletteStyle,
               .bHasMenu = 1,
               .nToolBarRows = 1,
               .nStatusKind = 1,
               .nLayoutFlags = LAYOUT_VSCROLL});
    if (saved)
        SetSavedPos(m_lpPlacement->m_nX, m_lpPlacement->m_nY);
    else
        PlaceByDefault();
    // Remembers the place that was asked for, because fitting the window at its first height may
    // move it. OnInitDialog goes back to this point once the real height is known.
    m_ptPlace = POINT{m_nSavedX, m_nSavedY};
}

// Right of the stage editor window: the common palette at its top, the
// stage palette below the common palette of its kind.
void cPltWnd::PlaceByDefault()
{
    HWND stage = StageWnd();
    if (!stage && m_lpParentClass && cNativeWnd::IsLiveWnd(m_lpParentClass->m_hWnd))
        stage = m_lpParentClass->m_hWnd;
    // With no window to sit beside, no position is set here and the layout's own start position
    // stands.
    if (!stage)
        return;
    const RECT rc = stage->GetWindowRect();
    const int x = rc.left + stage->GetClientRect().Width() + 8;
    int y = rc.top + 8;
    // The stage palette starts where the common one ends, so the common palette has to exist
    // first. With the editor's top at 50 and a common palette 300 high, y is 50 + 300 + 8 = 358,
    // exactly its lower edge. Without a common palette the height counts as 0 and y is 58, the
    // place the common one would take.
    if (m_bStage) {
        cPltWnd* common = PaletteWnds[size_t(m_nKind)];
        const int height = common && cNativeWnd::IsLiveWnd(common->m_hWnd) ? common->m_hWnd->GetWindowRect().Height()
                                                                            : common ? common->m_rcWindow.Height() : 0;
        y = rc.top + height + 8;
    }
    SetSavedPos(x, y);
}

cPltWnd::~cPltWnd()
{
    // The data sheets were opened with the addresses of these members, so the manager has to let
    // go of them before the members disappear.
    for (cPropSheet** slot : {&m_lpBlockSheet, &m_lpCharaSheet, &m_lpItemSheet})
        if (*slot && m_lpWndManager)
            m_lpWndManager->ReleaseSheetOwner(slot);
    // A newer window of the same sort may have taken the slot already. Clearing it only when it
    // still names this object keeps that window registered.
    if (PaletteWnds[size_t(Slot())] == this)
        PaletteWnds[size_t(Slot())] = nullptr;
    // Destroyed while this object is whole: WM_DESTROY keeps the place.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

int cPltWnd::PlacementIndex() const
{
    static const int places[2][3] = {{kPlaceCommonBlock, kPlaceCommonChara, kPlaceCommonItem},
                                     {kPlaceStageBlock, kPlaceStageChara, kPlaceStageItem}};
    return places[m_bStage][m_nKind];
}

cPltWnd* cPltWnd::Partner() const
{
    // The same kind in the other palette: from the common items in slot 2 this gives slot 5, from
    // the stage blocks in slot 3 it gives slot 0. The result is null when that window does not
    // exist.
    return PaletteWnds[size_t((1 - m_bStage) * 3 + m_nKind)];
}

int cPltWnd::GetCount() const
{
    if (m_lpBlocks)
        return int(m_lpBlocks->size());
    if (m_lpCharas)
        return int(m_lpCharas->size());
    return m_lpItems ? int(m_lpItems->size()) : 0;
}

void cPltWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    m_hWnd->SetText(SJ(PaletteCaption(m_bStage, m_nKind)));
    CreateStatusBar(IDC_PALETTE_STATUS);
    SetStatusText(0, "DLG_PLT");
    SysWnd().SetMenu(m_hWnd, IDM_PALETTE);
    // The menu number is kept on the window as well because ForwardViewMouse tests it when it
    // works out the frame height. Without it clicks would be placed wrongly by the height of the
    // menu bar.
    m_hWnd->m_nMenuID = IDM_PALETTE;
    constexpr int kCheckGroup = 6;
    AddToolBarBitmap({MakeToolButton(0, ID_PEN_NORMAL, TBSTATE_ENABLED, kCheckGroup, "普通"),
                      MakeToolButton(1, ID_PEN_LINE, TBSTATE_ENABLED, kCheckGroup, "直線"),
                      MakeToolButton(2, ID_PEN_RECT, TBSTATE_ENABLED, kCheckGroup, "矩形"),
                      MakeToolButton(3, ID_PEN_FILL, TBSTATE_ENABLED, kCheckGroup, "塗り潰し"),
                      MakeToolButton(4, ID_PEN_EDIT, TBSTATE_ENABLED, kCheckGroup, "パラメーターの編集")},
                     "e_bmp\\ToolBar_Pen.bmp");
    AddToolBarButtons({MakeToolButton(0, 0, TBSTATE_ENABLED, 1, "")});
    AddToolBarBitmap(
        {MakeToolButton(0, ID_RCLICK_EDIT, TBSTATE_ENABLED, kCheckGroup, "右クリックでパレットデータの編集"),
         MakeToolButton(1, ID_RCLICK_MENU, TBSTATE_ENABLED, kCheckGroup, "右クリックでメニュー")},
        "e_bmp\\ToolBar_PltEdit.bmp");
    // The tool and the mode belong to StageDoc and may have been chosen before this window was
    // made, so the new buttons take over its state instead of starting from a default.
    SyncPenButtons(StageDoc.m_nPenTool);
    SyncRClickButtons(StageDoc.m_nRClickMode);
    // The menu and the toolbar changed the frame: the usable area asked for.
    SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
    // Runs before the view is attached, so that the view is created at its final size. OnSize,
    // reached from here, skips the view as long as it has no window.
    UpdateEntryCount();
    // The window was first fitted into the work area at its full default
    // height; at the height its entries need it opens where it was meant
    // to (on a short screen the first fit pulls it up to the top).
    if (m_ptPlace.x != -1000 && m_ptPlace.y != -1000) {
        int x = m_ptPlace.x, y = m_ptPlace.y;
        ClampToWorkArea(x, y);
        Move(x, y);
    }
    // The place a stored placement gives is the author's; the default one
    // never covers the stage window's title or menu bar.
    if (!m_lpPlacement->m_bValid)
        KeepClearOfOwnerBars(*this, ServedWnd(*this));
    CTRL_BITMAP_INFO view;
    view.Set(IDC_PALETTE_VIEW, 0, 0);
    m_View.Attach(this, view);
    m_Ctrls.push_back(&m_View);
    m_View.Move(m_nClientX, m_nClientY);
    m_View.SetSize(m_nClientW, m_nClientH);
    // Drawn into at the largest size; the view shows its top part.
    m_View.m_Back.Release();
    m_View.m_Back.Create(kViewW, kDefaultH, 24, 0);
    // Has to follow the attaching of the view. Without it clicks on the cells would stay with the
    // child control and not reach the dialog's button handlers.
    ForwardViewMouse(this, m_View);
    AddAccelerator(m_hWnd, IDA_STAGE_EDIT);
    LoadControls();
    m_nPopupMenu = LoadPopupMenu(IDM_PALETTE_POPUP);
    // Set last because Draw does nothing until then. Messages that arrive while the controls are
    // being made therefore cannot paint a half-built view.
    m_bInitialized = 1;
}

void cPltWnd::UpdateMaxHeight()
{
    // Rounds up to whole rows: a count of exactly kColumns gives 1 row and one entry more gives 2.
    // An empty palette still gets one row through the clamp below.
    const int rows = (GetCount() - 1) / kColumns + 1;
    // No more rows than are drawn: the window never shows empty space.
    const int shown = std::clamp(rows, 1, kDrawnRows);
    m_Layout.nMaxH = shown * kCell;
    // The tracking limit is for the area that includes the bars, so their heights are added to the
    // rows. The layout limit above counts the cells alone.
    m_rcMaxTrack.bottom = m_Layout.nMaxH + m_nToolBarRows * ToolBarRowHeight() + StatusBarHeight();
}

// Must follow every change in the number of entries, since the height limit, the scroll range and
// the top row all derive from it. It does not paint; the callers or the message loop's final Draw
// do that.
void cPltWnd::UpdateEntryCount()
{
    UpdateMaxHeight();
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        // A hidden window has no laid-out frame to read its place from: it
        // stays where it was last put.
        int x = m_nPosX, y = m_nPosY;
        if (m_hWnd->IsVisible())
            GetPos(x, y);
        UpdateLayout();
        // A window now taller than its entries need is cut by the surplus: at a usable height of
        // 320 with a limit of 256 the client rectangle loses 64. The Move afterwards puts the
        // window back where it was before the layout ran.
        if (m_nClientH > m_Layout.nMaxH) {
            m_rcClient.bottom -= m_nClientH - m_Layout.nMaxH;
            CalcLayout();
        }
        Move(x, y);
    }
    const int rows = (GetCount() - 1) / kColumns + 1;
    // Rows are the unit of the bar, not pixels. The page is the number of whole rows in view and
    // is held at 1 or more even when the window is lower than one cell.
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    m_VScroll.SetPage(std::max(1, m_nClientH / kCell));
    OnSize();
}

void cPltWnd::OnSize()
{
    UpdateLayout();
    // The view sits below the toolbar at the size of the usable area: the
    // window's bars may have settled only once it was shown.
    if (m_View.HasWindow()) {
        m_View.Move(m_nClientX, m_nClientY);
        m_View.SetSize(m_nClientW, m_nClientH);
    }
    // No empty space under the last row.
    const int maxH = m_rcMaxTrack.bottom;
    const int curH = m_rcClient.Height();
    if (m_nTopRow * kCell + curH >= maxH)
        m_nTopRow = std::max(0, (maxH - curH) / kCell);
    const int rows = (GetCount() - 1) / kColumns + 1;
    // After entries were removed the old top row may lie past the last one, so it is pulled back
    // into the rows that exist.
    m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, rows - 1));
    if (cNativeWnd::IsLiveWnd(m_VScroll.m_hWnd) || m_VScroll.BarWindow()) {
        m_VScroll.SetPage(std::max(1, m_nClientH / kCell));
        // The bar may limit the position by its range and page. Reading it back keeps the drawn
        // rows and the thumb in agreement.
        m_VScroll.SetPos(m_nTopRow, true);
        m_nTopRow = m_VScroll.GetPos();
    }
}

// --- Toolbar buttons ------------------------------------------------------------

namespace {

void CheckButtons(cPltWnd* w, const int* ids, int count, int pressed)
{
    // A null window is accepted, so callers can pass Partner() without testing it. A pressed value
    // outside the table releases all the buttons.
    if (!w || !cNativeWnd::IsLiveWnd(w->m_hToolBar))
        return;
    for (int i = 0; i < count; ++i)
        SysWnd().CheckToolBarButton(w->m_hToolBar, ids[i], i == pressed);
}

} // namespace

void cPltWnd::SyncPenButtons(int tool)
{
    // Both palettes of this kind show the same tool because StageDoc holds only one. This sets the
    // buttons alone; changing the tool itself is left to StageDoc.SetPenTool.
    CheckButtons(this, kPenButtons, 5, tool);
    CheckButtons(Partner(), kPenButtons, 5, tool);
}

void cPltWnd::SyncRClickButtons(int mode)
{
    CheckButtons(this, kRClickButtons, 2, mode);
    CheckButtons(Partner(), kRClickButtons, 2, mode);
}

// --- Drawing ---------------------------------------------------------------------

void cPltWnd::Draw()
{
    // The whole picture is rebuilt each time from the entries and the shared state, so no handler
    // has to track what changed. The frames are drawn after the entries because they would
    // otherwise be painted over, and nothing is shown until Present.
    if (!m_bInitialized || !m_View.HasWindow() || m_View.m_Back.IsEmpty())
        return;
    m_View.m_Back.Clear(0);
    DrawEntries();
    DrawSelFrame();
    DrawClipFrame();
    m_View.Present();
    const int sel = StageDoc.m_nSelIndex;
    std::string text;
    // The status line names the selection as, for example, "5 : " and the entry's name. When the
    // selection belongs to the other palette or its index no longer exists, the empty text clears
    // what stood there.
    if (SelectionIsHere(*this) && sel >= 0 && sel < GetCount())
        ForKind(*this, [&](auto& entries, auto&, auto&, const auto&) {
            text = std::to_string(sel) + " : " + entries[sel].m_strName;
        });
    SetStatusText(0, text);
}

void cPltWnd::DrawEntries()
{
    cDibSurface& s = m_View.m_Back;
    ForKind(*this, [&](auto& entries, auto&, auto&, const auto&) {
        const long long count = static_cast<long long>(entries.size());
        for (int r = 0; r < kDrawnRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // The top row shifts the numbering: at top row 2 the first cell shows entry 2 *
                // kColumns. Entries are in order, so the first number past the end finishes the
                // whole drawing. All drawn rows are painted whatever the window's height, and the
                // view shows what fits.
                const long long n = static_cast<long long>(m_nTopRow + r) * kColumns + c;
                if (n >= count)
                    return;
                const auto& e = entries[n];
                if constexpr (std::is_same_v<std::decay_t<decltype(e)>, cEdBlock>)
                    DrawBlockGraphic(&s, c * kCell, r * kCell, e, 0);
                else if constexpr (std::is_same_v<std::decay_t<decltype(e)>, cEdChara>)
                    DrawCharaGraphic(&s, c * kCell, r * kCell, e, 0);
                else
                    DrawItemGraphic(&s, c * kCell, r * kCell, e, 0);
            }
    });
}

void cPltWnd::DrawFrame(int index, int style, int width)
{
    const int row = index / kColumns - m_nTopRow;
    // The negative index needs its own test: -1 / kColumns truncates to 0 when there are several
    // columns, which would look like a valid first row.
    if (index < 0 || row < 0 || row >= kDrawnRows)
        return;
    cDibSurface& s = m_View.m_Back;
    s.SetPen(style, width, 0xFFFFFF);
    s.FrameRect((index % kColumns) * kCell, row * kCell, kCell, kCell);
    s.DeletePen();
}

void cPltWnd::DrawSelFrame()
{
    // An index of -1 stands for no selection. The solid frame marks the selected entry, while
    // DrawClipFrame draws a dotted one for the copied or cut entry, and the two can fall on the
    // same cell.
    if (SelectionIsHere(*this) && StageDoc.m_nSelIndex != -1)
        DrawFrame(StageDoc.m_nSelIndex, PS_SOLID, 2);
}

void cPltWnd::DrawClipFrame()
{
    if (MarkIsHere(*this))
        DrawFrame(StageDoc.m_nMarkIndex, PS_DOT, 1);
}

// --- Selection, pen and entry edits -----------------------------------------------

int cPltWnd::IndexAt(int x, int y) const
{
    // Expects view coordinates with x from 0 up to but not including kViewW; a larger x would run
    // into the next row. With top row 2, a point in column 3 of visible row 1 gives 3 + (2 + 1) *
    // kColumns. The result can lie past the last entry, so callers compare it with GetCount.
    return x / kCell + (m_nTopRow + y / kCell) * kColumns;
}

void cPltWnd::SelectAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= kViewW)
        return;
    const int n = IndexAt(x, y);
    // A click on the empty cells after the last entry leaves the selection and the pen as they
    // were.
    if (n < GetCount()) {
        StageDoc.m_bSelStagePalette = m_bStage;
        StageDoc.m_nSelIndex = n;
        LoadPen();
    }
}

void cPltWnd::LoadPen()
{
    // Makes the pen a single cell copied from the selected entry. It has to run again whenever the
    // selected index or the entry behind it changes, since the pen holds a copy and not a
    // reference.
    if (StageDoc.m_nSelIndex == -1)
        return;
    ForKind(*this, [&](auto& entries, auto& pen, auto&, const auto&) {
        if (entries.empty())
            return;
        // Grows an empty pen to one cell but leaves a larger one allocated; the brush size set at
        // the end decides how much of it counts. The return for an empty palette leaves only the
        // callback, so the brush still becomes 1 by 1.
        pen.resize(std::max<size_t>(pen.size(), 1));
        const int sel = StageDoc.m_nSelIndex;
        // An index the palette no longer has falls back to entry 0, which is copied without an
        // inheritance source.
        if (sel < 0 || static_cast<size_t>(sel) >= entries.size()) {
            StageDoc.m_nSelIndex = 0;
            pen[0] = entries[0];
        } else {
            pen[0] = entries[sel];
            const bool common = StageDoc.m_bSelStagePalette == 0;
            const int source =
                common ? PrjOption.m_nInheritSrcCommonPlace[m_nKind] : PrjOption.m_nInheritSrcStagePlace[m_nKind];
            const cVector<int8_t>& flags =
                common ? PrjOption.m_bbInheritCommonPlace[m_nKind] : PrjOption.m_bbInheritStagePlace[m_nKind];
            // The pen cell is tied to the entry's index, with the source and flags the project
            // sets for placing from the common or the stage palette. This is why LoadPen must run
            // again when an entry merely moves to another number.
            SetInheritSource(&pen[0], m_nKind, source, static_cast<int16_t>(sel), flags);
        }
    });
    StageDoc.m_nBrushW = 1;
    StageDoc.m_nBrushH = 1;
}

void cPltWnd::EditEntry(int n)
{
    if (n < 0 || n >= GetCount())
        return;
    StageDoc.m_bSelStagePalette = m_bStage;
    StageDoc.m_nSelIndex = n;
    StageDoc.m_nBrushW = 1;
    StageDoc.m_nBrushH = 1;
    // The sheet's context is 1 for a stage entry and 2 for a common one.
    const int context = m_bStage ? 1 : 2;
    if (m_nKind == 0 && m_lpBlocks) {
        cVector<cEdBlock>& entries = *m_lpBlocks;
        StageDoc.m_vBlockBrush.resize(std::max<size_t>(StageDoc.m_vBlockBrush.size(), 1));
        StageDoc.m_vBlockBrush[0] = entries[n];
        // The sheet gets the address of the entry inside the vector, so the palette must not be
        // resized while the sheet works on it. The last argument lets the sheet's owner slot be
        // released in the destructor.
        OpenBlockDataSheet(context, &entries[n], n, this, &m_lpBlockSheet);
    } else if (m_nKind == 1 && m_lpCharas) {
        cVector<cEdChara>& entries = *m_lpCharas;
        StageDoc.m_vCharaBrush.resize(std::max<size_t>(StageDoc.m_vCharaBrush.size(), 1));
        StageDoc.m_vCharaBrush[0] = entries[n];
        OpenCharaDataSheet(context, &entries[n], n, this, &m_lpCharaSheet);
    } else if (m_nKind == 2 && m_lpItems) {
        cVector<cEdItem>& entries = *m_lpItems;
        StageDoc.m_vItemBrush.resize(std::max<size_t>(StageDoc.m_vItemBrush.size(), 1));
        StageDoc.m_vItemBrush[0] = entries[n];
        OpenItemDataSheet(context, &entries[n], n, this, &m_lpItemSheet);
    }
}

void cPltWnd::CopyToClip(int n)
{
    ForKind(*this, [&](auto& entries, auto&, auto& clip, const auto&) {
        if (n >= 0 && static_cast<size_t>(n) < entries.size())
            SetClipEntry(clip, entries[n]);
    });
}

void cPltWnd::Paste(int n)
{
    ForKind(*this, [&](auto& entries, auto&, auto& clip, const auto&) {
        if (entries.empty() || !clip)
            return;
        // The cast makes a negative number huge, so -1 lands on the last entry just as a number
        // past the end does.
        if (static_cast<size_t>(static_cast<unsigned>(n)) >= entries.size())
            n = static_cast<int>(entries.size()) - 1;
        auto& e = entries[n];
        e = GetClipEntry(clip);
        // A common entry inherits from nothing; a stage entry may keep a
        // common source but not one in its own palette.
        if (!m_bStage || e.m_nInheritKind == 2)
            e.m_nInheritKind = 0;
    });
}

void cPltWnd::InsertNew(int n)
{
    ForKind(*this, [&](auto& entries, auto&, auto&, const auto& def) {
        // The new entry is a copy of the project's default record. Only stage entries then get an
        // inheritance source, since common entries have nothing above them to inherit from.
        entries.Insert(static_cast<unsigned>(n), def);
        if (m_bStage) {
            if (static_cast<size_t>(static_cast<unsigned>(n)) >= entries.size())
                n = static_cast<int>(entries.size()) - 1;
            SetInheritSource(&entries[n], m_nKind, PrjOption.m_nInheritSrcNew[m_nKind], static_cast<int16_t>(n),
                             PrjOption.m_bbInheritNew[m_nKind]);
        }
    });
    // The mark follows its entry when that is pushed down: with the mark at 5, inserting at 3
    // moves it to 6, while inserting at 7 leaves it. InsertCopied relies on this to delete the
    // right source.
    if (MarkIsHere(*this) && StageDoc.m_nMarkIndex >= n)
        ++StageDoc.m_nMarkIndex;
}

void cPltWnd::InsertCopied(int n)
{
    // Opens a slot and then overwrites it from the clipboard. When entry 2 is cut and inserted at
    // 5 of the same palette, the mark stays at 2 and deleting it brings the copy to 4. When entry
    // 5 is cut and inserted at 2, the mark has moved to 6 and that entry goes. Deleting first
    // would shift the insertion point.
    InsertNew(n);
    Paste(n);
    if (!StageDoc.m_bMarkPending)
        return;
    // A cut entry moves: its source goes.
    cPltWnd* source = MarkIsHere(*this) ? this : Partner();
    if (source)
        source->Delete(StageDoc.m_nMarkIndex);
    // Delete has already cleared these when it removed the source. They are cleared here as well
    // for the case that the palette holding the source has no window, so one cut is not carried
    // out twice.
    StageDoc.m_bMarkPending = 0;
    StageDoc.m_bMarkShown = 0;
}

void cPltWnd::Delete(int n)
{
    bool erased = false;
    ForKind(*this, [&](auto& entries, auto&, auto&, const auto&) {
        // A negative number is turned away before the unsigned cast. If nothing was erased, the
        // shared mark and selection stay untouched, because no entry moved.
        erased = n >= 0 && entries.Erase(static_cast<unsigned>(n)) != 0;
    });
    if (!erased)
        return;
    if (MarkIsHere(*this)) {
        // A deleted entry takes its mark along, which also ends a pending cut. A mark further down
        // moves up by one with its entry.
        if (StageDoc.m_nMarkIndex == n) {
            StageDoc.m_bMarkShown = 0;
            StageDoc.m_bMarkPending = 0;
        } else if (StageDoc.m_nMarkIndex > n) {
            --StageDoc.m_nMarkIndex;
        }
    }
    // Entry 0 and the value -1 need no change. When the selected entry itself goes, the selection
    // falls to 0; with 4 selected, deleting 2 makes it 3, and the pen is reloaded because it is
    // tied to the number.
    if (StageDoc.m_nSelIndex >= 1 && SelectionIsHere(*this)) {
        if (StageDoc.m_nSelIndex == n) {
            StageDoc.m_nSelIndex = 0;
            LoadPen();
        } else if (StageDoc.m_nSelIndex > n) {
            --StageDoc.m_nSelIndex;
            LoadPen();
        }
    }
}

// --- Entry count and data move ------------------------------------------------------

bool cPltWnd::ChangeEntryCount()
{
    // The dialog works with the highest entry number, not the vector size, since entry 0 comes on
    // top of the count. A palette of 101 entries shows 100, and SetEntryCount adds the one back.
    int value = GetCount() - 1;
    int x = 0, y = 0;
    GetPos(x, y);
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(false);
    // A palette that already holds more entries than the dialog offers
    // keeps them when the author confirms the count shown.
    const int result = InputValueAt(this, m_lpWndManager, &value, 1, std::max(kMaxEntries, value), "データ数", x, y);
    // Enabled again before the result is looked at, so that cancelling does not leave the other
    // windows locked.
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
    if (!result)
        return false;
    SetEntryCount(value);
    return true;
}

void cPltWnd::SetEntryCount(int count)
{
    ForKind(*this, [&](auto& entries, auto&, auto&, const auto& def) {
        const size_t old = entries.size();
        // At least entries 0 and 1 remain, because a count below 1 is raised to 1. Growing fills
        // up with the default record, and the loop below gives just those added stage entries
        // their inheritance source.
        entries.resize(static_cast<size_t>(std::max(1, count)) + 1, def);
        if (m_bStage)
            for (size_t i = old; i < entries.size(); ++i)
                SetInheritSource(&entries[i], m_nKind, PrjOption.m_nInheritSrcNew[m_nKind], static_cast<int16_t>(i),
                                 PrjOption.m_bbInheritNew[m_nKind]);
    });
    InheritAfterChange(m_nKind, m_bStage != 0);
    if (m_bStage)
        StageDoc.m_bModified = 1;
    else
        StageDoc.m_bCommonModified = 1;
    StageDoc.ClearSelection();
    NormalizePalettes();
    UpdateEntryCount();
    RedrawStage();
    // Comes last so that the pen is copied from entries that are already inherited and normalized.
    // If the shorter palette no longer has the selected entry, this also resets the selection to
    // 0.
    LoadPen();
}

void cPltWnd::RunDataMove()
{
    int x = 0, y = 0;
    GetPos(x, y);
    if (m_lpBlocks)
        m_lpMoveDlg = new (std::nothrow) cDataMoveDlg(IDD_DATA_MOVE, this, 1, m_lpWndManager, m_lpBlocks, m_bStage, x, y);
    else if (m_lpCharas)
        m_lpMoveDlg = new (std::nothrow) cDataMoveDlg(IDD_DATA_MOVE, this, 1, m_lpWndManager, m_lpCharas, m_bStage, x, y);
    else if (m_lpItems)
        m_lpMoveDlg = new (std::nothrow) cDataMoveDlg(IDD_DATA_MOVE, this, 1, m_lpWndManager, m_lpItems, m_bStage, x, y);
    if (!m_lpMoveDlg) {
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return;
    }
    // The modal loop handles messages and this window may be deleted during it. The token is a
    // local that outlives the object, and once it has expired no member may be touched.
    const std::weak_ptr<const bool> life = LifeToken();
    m_lpMoveDlg->DoModal(DLG_DISABLE_OTHERS);
    if (life.expired())
        return;
    delete m_lpMoveDlg;
    m_lpMoveDlg = nullptr;
    NormalizePalettes();
    UpdateEntryCount();
    RedrawStage();
    LoadPen();
}

void cPltWnd::Refresh()
{
    // Asks for the full refresh from a stage palette too, because pasting a cut entry may have
    // removed one from the common palette and changed what the stage inherits.
    InheritAfterChange(m_nKind, false);
    NormalizePalettes();
    UpdateEntryCount();
    // A moved cut entry left the other palette.
    if (cPltWnd* other = Partner())
        other->UpdateEntryCount();
    RedrawStage();
}

void cPltWnd::UpdatePopupStates(int n)
{
    const int menu = m_nPopupMenu;
    const bool clip = StageDoc.m_bMarkShown != 0;
    for (int id : {ID_PLT_PASTE, ID_PLT_INSERT_COPIED, ID_PLT_APPEND_COPIED})
        EnableMenuTemplateItem(menu, id, clip);
    // Entry 0 is the fixed first record, so everything that would alter it or put something before
    // it is disabled. Appending at the end stays possible.
    const bool entry = n != 0;
    for (int id : {ID_PLT_EDIT, ID_PLT_CUT, ID_PLT_COPY, ID_PLT_INSERT_NEW, ID_PLT_DELETE})
        EnableMenuTemplateItem(menu, id, entry);
    if (!entry) {
        EnableMenuTemplateItem(menu, ID_PLT_PASTE, false);
        EnableMenuTemplateItem(menu, ID_PLT_INSERT_COPIED, false);
    } else if (clip) {
        // A cut entry can be inserted but not pasted over another one. While a cut is pending on
        // entry 4, for instance, the paste item is off and both items that insert the copied data
        // stay on.
        EnableMenuTemplateItem(menu, ID_PLT_PASTE, !StageDoc.m_bMarkPending);
    }
    EnableMenuTemplateItem(menu, ID_PLT_APPEND_NEW, true);
}

// --- Messages ---------------------------------------------------------------------

void cPltWnd::MarkChanged()
{
    if (m_bStage)
        StageDoc.m_bModified = 1;
    else
        StageDoc.m_bCommonModified = 1;
}

void cPltWnd::Forward(int command)
{
    if (HWND stage = StageWnd())
        SendMessage(stage, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
}

void cPltWnd::OnLButtonDown(uintptr_t, intptr_t lParam)
{
    // The position arrives relative to the dialog, converted by ForwardViewMouse. Taking off the
    // usable area's origin gives view coordinates, which are negative over the toolbar and so are
    // ignored by SelectAt.
    SelectAt(int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX, int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY);
}

void cPltWnd::OnRButtonDown(uintptr_t, intptr_t lParam)
{
    const int x = int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX;
    const int y = int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY;
    if (StageDoc.m_nRClickMode == 0) {
        if (x < 0 || y < 0 || x >= kViewW)
            return;
        const int n = IndexAt(x, y);
        if (n != 0)
            EditEntry(n);
    } else {
        // In menu mode the press already marks this palette as modified, before the popup opens on
        // release. The insert, paste and delete branches of OnCommand set no such flag of their
        // own.
        MarkChanged();
    }
}

void cPltWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int command = LOWORD(wParam);
    if (IsForwarded(command)) {
        Forward(command);
        return;
    }
    for (int tool = 0; tool < 5; ++tool)
        if (command == kPenButtons[tool]) {
            StageDoc.SetPenTool(tool);
            SyncPenButtons(tool);
            return;
        }
    for (int mode = 0; mode < 2; ++mode)
        if (command == kRClickButtons[mode]) {
            StageDoc.SetRClickMode(mode);
            SyncRClickButtons(mode);
            return;
        }
    if (command == ID_DATA_COUNT) {
        ChangeEntryCount();
        return;
    }
    if (command == ID_DATA_MOVE) {
        RunDataMove();
        return;
    }
    // The popup's commands act on the entry it opened over; entry 0 is
    // never edited, cut, copied, pasted over, inserted before or deleted.
    const int sel = StageDoc.m_nSelIndex;
    // The conditions behind the menu's disabled items are tested again here, so a command that
    // arrives by another way obeys the same limits. A selection in the other palette makes the
    // entry commands do nothing.
    const bool entry = SelectionIsHere(*this) && sel > 0 && sel < GetCount();
    const bool clip = StageDoc.m_bMarkShown != 0;
    switch (command) {
    case ID_PLT_EDIT:
        if (!entry)
            break;
        EditEntry(sel);
        NormalizePalettes();
        StageDoc.ClearSelection();
        RedrawStage();
        break;
    case ID_PLT_CUT:
    case ID_PLT_COPY:
        if (!entry)
            break;
        CopyToClip(sel);
        StageDoc.m_bMarkShown = 1;
        // Cutting only leaves a pending mark. The entry stays in the palette until InsertCopied
        // has placed the copy, so a cut that is not followed by an insertion loses nothing.
        StageDoc.m_bMarkPending = command == ID_PLT_CUT ? 1 : 0;
        StageDoc.m_nMarkIndex = sel;
        StageDoc.m_nMarkPalette = StageDoc.m_bSelStagePalette;
        break;
    case ID_PLT_PASTE:
        if (!entry || !clip || StageDoc.m_bMarkPending)
            break;
        Paste(sel);
        Refresh();
        // Loaded after Refresh, so that the pen receives the entry as inheritance and
        // normalization leave it and not as it was pasted.
        LoadPen();
        break;
    case ID_PLT_INSERT_COPIED:
        if (!entry || !clip)
            break;
        InsertCopied(sel);
        Refresh();
        LoadPen();
        break;
    case ID_PLT_APPEND_COPIED:
        // At the true end, however many entries the palette holds.
        if (!clip)
            break;
        // No pen reload is needed after this branch: appending moves no existing entry, and if
        // removing a cut source shifts the selection, Delete reloads the pen itself.
        InsertCopied(GetCount());
        Refresh();
        break;
    case ID_PLT_INSERT_NEW:
        if (!entry)
            break;
        InsertNew(sel);
        Refresh();
        LoadPen();
        break;
    case ID_PLT_APPEND_NEW:
        InsertNew(GetCount());
        Refresh();
        break;
    case ID_PLT_DELETE:
        if (!entry)
            break;
        Delete(sel);
        Refresh();
        LoadPen();
        break;
    default: break;
    }
}

void cPltWnd::OnKey(int key)
{
    HWND stage = StageWnd();
    // Keys matter here only for the stage editor window, so without it they are dropped.
    if (!stage)
        return;
    // F5 goes on as the key it is: the stage editor window starts one test
    // play per press, also when table 105 already gave the press as 40165.
    if (key == VK_SPACE || key == kKeyF5)
        SendMessage(stage, WM_KEYDOWN, static_cast<uintptr_t>(key), 0);
    else if (key == kKeyF7)
        SendMessage(stage, WM_COMMAND, ID_ACC_WHOLEGAME, 0);
}

intptr_t cPltWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Done before the base class handles the message, while the window is still live; StorePlace
    // saves nothing for a window that is not.
    if (msg == WM_DESTROY && m_lpPlacement)
        StorePlace(*this, *m_lpPlacement);
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_RBUTTONUP: {
        // In menu mode the popup opens over an existing entry, which it
        // selects first.
        if (StageDoc.m_nRClickMode != 1)
            break;
        const int x = int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX;
        const int y = int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY;
        if (x < 0 || y < 0 || x >= kViewW)
            break;
        SelectAt(x, y);
        // Paints the new selection before the popup opens, since the redraw at the end of this
        // function comes only after the menu has been handled.
        Draw();
        const int n = IndexAt(x, y);
        // SelectAt ignores a click past the last entry, so the number is checked again to keep the
        // menu from opening there over an older selection.
        if (n >= 0 && n < GetCount() && m_nPopupMenu) {
            UpdatePopupStates(n);
            UpdateMouse(1, 7);
            TrackPopup(m_nPopupMenu);
        }
        break;
    }
    case WM_CLOSE: return 1;
    case WM_DESTROY: return 1;
    case WM_SIZE: OnSize(); break;
    case WM_KEYDOWN: OnKey(int(wParam)); break;
    case WM_VSCROLL: m_nTopRow = m_VScroll.GetPos(); break;
    case WM_MOUSEWHEEL:
        // One notch is one row and turning up scrolls back: a delta of 120 gives -1 and -240 gives
        // 2. The signed cast is needed for the downward direction, and a delta smaller than
        // WHEEL_DELTA gives 0.
        m_VScroll.Scroll(-int16_t(HIWORD(wParam)) / WHEEL_DELTA);
        m_nTopRow = m_VScroll.GetPos();
        break;
    // These messages go on to the redraw even when the base class returns 0. Messages without a
    // case of their own that the base did not handle return 0 at once and cause no painting.
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: break;
    default:
        if (result == 0)
            return 0;
        break;
    }
    // The handlers above may have destroyed the window, so it has to be checked again before
    // drawing.
    if (hwnd == m_hWnd && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return 1;
}

// --- cCharaGroupWnd --------------------------------------------------------------------

cCharaGroupWnd::cCharaGroupWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager)
    : cDlg(resID, parent, wndKind, manager)
{
    m_strName = "chara-group";
    SetLayout({.nMaxW = 640, .nMaxH = 480, .dwStyle = kGroupStyle});
    const cWndPlacement& place = Placement(kPlaceCharaGroup);
    if (place.m_bValid) {
        SetSavedPos(place.m_nX, place.m_nY);
    } else if (HWND stage = StageWnd() ? StageWnd() : parent ? parent->m_hWnd : nullptr;
               cNativeWnd::IsLiveWnd(stage)) {
        // Above the stage editor window, near its left edge.
        const RECT rc = stage->GetWindowRect();
        SetSavedPos(rc.left + 8, rc.top - 80);
    }
    // Uses the same numbering as the template, so each box is tied to the field of its own group.
    for (int g = 0; g < kCharaGroups; ++g)
        m_cgCheck[g].m_Info.Set(CharaGroupBoxID(g), &m_anUsed[g]);
}

cCharaGroupWnd::~cCharaGroupWnd()
{
    // Destroying the window here, and not in the base destructor, lets WM_DESTROY still reach this
    // class's WndProc, which stores the place.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

void cCharaGroupWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCheck);
    AddAccelerator(m_hWnd, IDA_STAGE_EDIT);
    for (int g = 0; g < kCharaGroups; ++g)
        m_cgCheck[g].m_Ctrl.SetText(std::to_string(g));
    LoadControls();
    // Above the stage window the screen's top edge may push it onto that
    // window's title and menu bar: then it goes where it leaves them free.
    if (!Placement(kPlaceCharaGroup).m_bValid)
        KeepClearOfOwnerBars(*this, ServedWnd(*this));
    m_bInitialized = 1;
}

void cCharaGroupWnd::Draw()
{
    if (!m_bInitialized)
        return;
    // The boxes are rebuilt from nothing on each call, so a group whose last character was removed
    // from the stage is released again.
    for (auto& box : m_cgCheck)
        box.m_Ctrl.SetCheck(0);
    bool used[kCharaGroups] = {};
    const int width = std::max(0, Stage.m_nWidth);
    const int height = std::max(0, Stage.m_nHeight);
    const long long size = static_cast<long long>(Stage.m_Chara.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const long long i = Stage.CellIndex(x, y);
            // Ends just the current row. It protects against a cell vector shorter than the
            // stage's width and height suggest.
            if (i >= size)
                break;
            const cEdChara& c = Stage.m_Chara[i];
            // The group number comes from stage data, so it is limited to the size of the local
            // array. Characters whose group is switched off do not count, whatever number they
            // hold.
            if (c.m_bHasGroup && c.m_nActGroup >= 0 && c.m_nActGroup < kCharaGroups)
                used[c.m_nActGroup] = true;
        }
    for (int g = 0; g < kCharaGroups; ++g)
        if (used[g])
            m_cgCheck[g].m_Ctrl.SetCheck(1);
}

void cCharaGroupWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int command = LOWORD(wParam);
    // A click on a box also arrives as a command but is not in the forwarded list, so it has no
    // effect on the stage.
    if (IsForwarded(command))
        if (HWND stage = StageWnd())
            SendMessage(stage, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
}

intptr_t cCharaGroupWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg == WM_DESTROY)
        StorePlace(*this, Placement(kPlaceCharaGroup));
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE: return 1;
    case WM_KEYDOWN:
        // Space is the only key passed on here; the other keys are swallowed by the return below.
        if (wParam == VK_SPACE)
            if (HWND stage = StageWnd())
                SendMessage(stage, WM_KEYDOWN, VK_SPACE, 0);
        return 1;
    case WM_COMMAND:
        // A click on a box: the boxes show the stage, not the click.
        Draw();
        return 1;
    default: return result;
    }
}

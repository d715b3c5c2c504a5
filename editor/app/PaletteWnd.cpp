#include "editor/app/PaletteWnd.h"

#include "common/Log.h"
#include "data/DataGlobals.h"
#include "data/EdPrjOption.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/StageServices.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

constexpr int kCell = 32;
constexpr int kViewW = cPltWnd::kColumns * kCell;
constexpr int kViewH = cPltWnd::kRows * kCell;

// Where each window goes until its placement was saved once: the palettes
// of a layer one below the other at the stage editor window's right.
cPlacedRect DefaultPlace(int placement)
{
    if (placement == kPlaceCharaGroup)
        return {700, 520, 256, 120};
    const bool stage = placement == kPlaceStageBlock || placement == kPlaceStageChara || placement == kPlaceStageItem;
    return {700, stage ? 290 : 30, kViewW, kViewH};
}

cWndPlacement& Placement(int index)
{
    return EditConfig.m_Placement[size_t(index)];
}

// Keeps the window's position (its size is its own) and writes the
// configuration at once.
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

// The close box hides the window and clears its visibility flag.
void HideByUser(cWnd& wnd, int placement)
{
    Placement(placement).m_bVisible = 0;
    EditConfig.SyncSizes();
    wnd.Show(false);
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->UpdateViewChecks();
}

const char* PaletteCaption(int kind, int layer)
{
    static const char* const names[2][3] = {
        {"コモンパレット（ブロック）", "コモンパレット（キャラ）", "コモンパレット（アイテム）"},
        {"ステージパレット（ブロック）", "ステージパレット（キャラ）", "ステージパレット（アイテム）"},
    };
    return names[kind ? 1 : 0][std::clamp(layer, 0, 2)];
}

template <class T>
void TakeBrush(cVector<T>& brush, const cVector<T>& entries, int index, int layer, int paletteKind)
{
    brush.resize(1);
    brush[0] = entries[size_t(index)];
    if (brush[0].IsEmpty())
        return;
    const int source = paletteKind ? PrjOption.m_nInheritSrcStagePlace[layer] : PrjOption.m_nInheritSrcCommonPlace[layer];
    const cVector<int8_t>& flags =
        paletteKind ? PrjOption.m_bbInheritStagePlace[layer] : PrjOption.m_bbInheritCommonPlace[layer];
    SetInheritSource(&brush[0], layer, source, static_cast<int16_t>(index), flags);
}

} // namespace

void RegisterPaletteTemplates()
{
    RegisterDialogTemplate(IDD_PALETTE, [] {
        DLGTEMPLATE t;
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.vItems = {
            {IDC_PALETTE_VIEW, eCtrlKind::Custom, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE},
            {1009, eCtrlKind::ScrollBar, "", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | SBS_VERT},
        };
        return t;
    });
    RegisterDialogTemplate(IDD_CHARA_GROUP, [] {
        DLGTEMPLATE t;
        t.strCaption = "グループ情報";
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        return t;
    });
}

void ForwardViewMouse(cDlg* dlg, cCtrl& view)
{
    if (!cNativeWnd::IsLiveWnd(view.m_hWnd))
        return;
    HWND child = view.m_hWnd;
    cNativeWnd::WNDPROC previous = child->GetProc();
    child->SetProc([dlg, child, previous](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
        const bool mouse = (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) || msg == WM_MOUSEWHEEL;
        if (mouse && cNativeWnd::IsLiveWnd(dlg->m_hWnd)) {
            if (msg != WM_MOUSEWHEEL) {
                // Client coordinates of the dialog.
                RECT rc = child->GetWindowRect();
                RECT prc = dlg->m_hWnd->GetWindowRect();
                RECT extra = ComputeFrameExtras(dlg->m_hWnd->GetStyle(), dlg->m_hWnd->m_nMenuID != 0);
                int x = int16_t(LOWORD(uintptr_t(lp))) + rc.left - prc.left - extra.left;
                int y = int16_t(HIWORD(uintptr_t(lp))) + rc.top - prc.top - extra.top;
                lp = intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
            }
            return SendMessage(dlg->m_hWnd, msg, wp, lp);
        }
        return previous ? previous(h, msg, wp, lp) : h->DefProc(msg, wp, lp);
    });
}

// --- cPltWnd -----------------------------------------------------------------------

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdBlock>* entries, int kind)
    : cDlg(resID, parent, wndKind, manager), m_lpBlocks(entries)
{
    Setup(kind, 0);
}

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdChara>* entries, int kind)
    : cDlg(resID, parent, wndKind, manager), m_lpCharas(entries)
{
    Setup(kind, 1);
}

cPltWnd::cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdItem>* entries, int kind)
    : cDlg(resID, parent, wndKind, manager), m_lpItems(entries)
{
    Setup(kind, 2);
}

void cPltWnd::Setup(int kind, int layer)
{
    m_nPaletteKind = kind ? 1 : 0;
    m_nLayer = layer;
    m_strName = m_nPaletteKind ? (layer == 0 ? "stage-block-palette" : layer == 1 ? "stage-chara-palette"
                                                                                  : "stage-item-palette")
                               : (layer == 0 ? "common-block-palette" : layer == 1 ? "common-chara-palette"
                                                                                   : "common-item-palette");
    SetLayout({.nClientW = kViewW,
               .nClientH = kViewH,
               .nMinW = kViewW,
               .nMinH = kViewH,
               .nMaxW = kViewW,
               .nMaxH = kViewH,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU,
               .nLayoutFlags = LAYOUT_VSCROLL});
    const cPlacedRect place = Placement(PlacementIndex()).PlacedRect(DefaultPlace(PlacementIndex()));
    SetSavedPos(place.nX, place.nY);
}

cPltWnd::~cPltWnd()
{
    delete m_lpDataWnd;
    // Destroyed while this object is whole: WM_DESTROY keeps the place.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

int cPltWnd::PlacementIndex() const
{
    static const int places[2][3] = {{kPlaceCommonBlock, kPlaceCommonChara, kPlaceCommonItem},
                                     {kPlaceStageBlock, kPlaceStageChara, kPlaceStageItem}};
    return places[m_nPaletteKind][m_nLayer];
}

int cPltWnd::EntryCount() const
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
    m_hWnd->SetText(SJ(PaletteCaption(m_nPaletteKind, m_nLayer)));
    CTRL_BITMAP_INFO view;
    view.Set(IDC_PALETTE_VIEW, 0, 0);
    m_View.Attach(this, view);
    if (m_View.HasWindow()) {
        m_View.m_hWnd->SetWindowPos(m_nClientX, m_nClientY, kViewW, kViewH);
        m_View.UpdatePos();
        m_View.m_Back.Release();
        m_View.m_Back.Create(kViewW, kViewH, 24, 0);
    }
    ForwardViewMouse(this, m_View);
    UpdateEntryCount();
    m_bInitialized = 1;
}

void cPltWnd::UpdateEntryCount()
{
    const int rows = (EntryCount() + kColumns - 1) / kColumns;
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    m_VScroll.SetPage(kRows);
    m_nTopRow = m_VScroll.GetPos();
}

int cPltWnd::EntryAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kViewW || y >= kViewH)
        return -1;
    const int index = (m_nTopRow + y / kCell) * kColumns + x / kCell;
    return index < EntryCount() ? index : -1;
}

void cPltWnd::ChooseEntry(int index)
{
    if (index < 0 || index >= EntryCount())
        return;
    StageDoc.m_bSelStagePalette = m_nPaletteKind;
    StageDoc.m_nSelIndex = index;
    StageDoc.m_nBrushW = 1;
    StageDoc.m_nBrushH = 1;
    if (m_lpBlocks)
        TakeBrush(StageDoc.m_vBlockBrush, *m_lpBlocks, index, 0, m_nPaletteKind);
    else if (m_lpCharas)
        TakeBrush(StageDoc.m_vCharaBrush, *m_lpCharas, index, 1, m_nPaletteKind);
    else if (m_lpItems)
        TakeBrush(StageDoc.m_vItemBrush, *m_lpItems, index, 2, m_nPaletteKind);
    StageDoc.ClearSelection();
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->RefreshPalettes();
    else
        Draw();
}

void cPltWnd::Draw()
{
    if (!m_bInitialized || m_View.m_Back.IsEmpty())
        return;
    cDibSurface& s = m_View.m_Back;
    s.Clear(RGB(0, 0, 0));
    const int count = EntryCount();
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int index = (m_nTopRow + r) * kColumns + c;
            if (index >= count)
                break;
            const int x = c * kCell, y = r * kCell;
            if (m_lpBlocks)
                DrawBlockGraphic(&s, x, y, (*m_lpBlocks)[size_t(index)], 0);
            else if (m_lpCharas)
                DrawCharaGraphic(&s, x, y, (*m_lpCharas)[size_t(index)], 0);
            else if (m_lpItems)
                DrawItemGraphic(&s, x, y, (*m_lpItems)[size_t(index)], 0);
        }
    s.Grid(0, 0, kViewW, kViewH, kCell, kCell, RGB(255, 255, 255));
    // The entry the brush came from.
    const int sel = StageDoc.m_nSelIndex;
    if (StageDoc.m_bSelStagePalette == m_nPaletteKind && StageDoc.m_nEditLayer == m_nLayer && sel >= 0) {
        const int row = sel / kColumns - m_nTopRow;
        if (row >= 0 && row <= kRows) {
            s.SetPen(PS_SOLID, 2, RGB(255, 0, 128));
            s.FrameRect((sel % kColumns) * kCell, row * kCell, kCell, kCell);
            s.DeletePen();
        }
    }
    m_View.Present();
}

intptr_t cPltWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg == WM_DESTROY)
        StorePlace(*this, PlacementIndex());
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_LBUTTONDOWN: {
        const int x = int16_t(LOWORD(uintptr_t(lParam))) - m_nClientX;
        const int y = int16_t(HIWORD(uintptr_t(lParam))) - m_nClientY;
        ChooseEntry(EntryAt(x, y));
        return 1;
    }
    case WM_MOUSEWHEEL:
        m_VScroll.Scroll(-int16_t(HIWORD(wParam)) / WHEEL_DELTA);
        m_nTopRow = m_VScroll.GetPos();
        Draw();
        return 1;
    case WM_VSCROLL:
        m_nTopRow = m_VScroll.GetPos();
        Draw();
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            HideByUser(*this, PlacementIndex());
        return 1;
    case WM_CLOSE: HideByUser(*this, PlacementIndex()); return 1;
    default: return result;
    }
}

// --- cCharaGroupWnd --------------------------------------------------------------------

cCharaGroupWnd::cCharaGroupWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager)
    : cDlg(resID, parent, wndKind, manager)
{
    m_strName = "chara-group";
    const cPlacedRect place = Placement(kPlaceCharaGroup).PlacedRect(DefaultPlace(kPlaceCharaGroup));
    SetLayout({.nClientW = place.nWidth,
               .nClientH = place.nHeight,
               .nMinW = 128,
               .nMinH = 64,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    SetSavedPos(place.nX, place.nY);
}

cCharaGroupWnd::~cCharaGroupWnd()
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

void cCharaGroupWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    m_bInitialized = 1;
}

intptr_t cCharaGroupWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg == WM_DESTROY)
        StorePlace(*this, kPlaceCharaGroup);
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            HideByUser(*this, kPlaceCharaGroup);
        return 1;
    case WM_CLOSE: HideByUser(*this, kPlaceCharaGroup); return 1;
    default: return result;
    }
}

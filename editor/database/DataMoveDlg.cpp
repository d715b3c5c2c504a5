/*
 * Asks for a range of palette entries, a destination and an operation, and on OK changes the
 * caller's vector in place. Each constructor stores one of three vector pointers, which the dialog
 * does not own, and Setup binds the controls to the position fields. Those fields are brought up
 * to date by StoreControls, so OK must store before ApplyAndRefresh reads them. ApplyAndRefresh
 * then picks the vector that is set, runs ApplyDataMove on it and brings StageDoc and the stage's
 * inheritance into line.
 */
#include "editor/database/DataMoveDlg.h"

#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "platform/system/Text.h"

#include <algorithm>

cDataMoveDlg* g_lpDataMoveDlg = nullptr;

namespace {

const std::string kOperationNames[] = {SJ("移動"), SJ("コピー＆挿入"), SJ("削除"), ""};

// The palette's inheritance again after its entries moved: for the common
// palette the stage palette entries and the cells that inherit from it (and
// then the cells of the stage palette), for the stage palette its cells.
void RefreshInheritance(int kind, bool stage)
{
    switch (kind) {
    case 0: stage ? Stage.InheritBlockCells() : Stage.InheritBlocks(); break;
    case 1: stage ? Stage.InheritCharaCells() : Stage.InheritCharas(); break;
    default: stage ? Stage.InheritItemCells() : Stage.InheritItems(); break;
    }
}

} // namespace

void RegisterDataMoveTemplate()
{
    RegisterDialogTemplate(IDD_DATA_MOVE, [] {
        DLGTEMPLATE t;
        t.strCaption = "データの移動";
        t.cx = 200;
        t.cy = 52;
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.vItems = {
            {IDC_MOVE_FROM, eCtrlKind::Edit, "", 8, 8, 28, 13, 0},
            {IDC_MOVE_FROM_SPIN, eCtrlKind::Spin, "", 36, 8, 9, 13, 0},
            {-1, eCtrlKind::Static, "～", 47, 10, 10, 10, 0},
            {IDC_MOVE_TO, eCtrlKind::Edit, "", 58, 8, 28, 13, 0},
            {IDC_MOVE_TO_SPIN, eCtrlKind::Spin, "", 86, 8, 9, 13, 0},
            {-1, eCtrlKind::Static, "番を", 98, 10, 18, 10, 0},
            {IDC_MOVE_DEST, eCtrlKind::Edit, "", 118, 8, 28, 13, 0},
            {IDC_MOVE_DEST_SPIN, eCtrlKind::Spin, "", 146, 8, 9, 13, 0},
            {-1, eCtrlKind::Static, "番へ", 158, 10, 18, 10, 0},
            {IDC_MOVE_OPERATION, eCtrlKind::ComboBox, "", 8, 30, 80, 60, 0},
            {IDC_MOVE_OK, eCtrlKind::Button, "OK", 96, 30, 46, 14, 0},
            {IDC_MOVE_CANCEL, eCtrlKind::Button, "ｷｬﾝｾﾙ", 146, 30, 46, 14, 0},
            {1006, eCtrlKind::Custom, "", 0, 0, 1, 1, 0},
        };
        return t;
    });
}

cDataMoveDlg::cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdBlock>* entries,
                           int stage, int x, int y)
    : cDlg(resID, owner, kind, manager, x, y), m_lpBlocks(entries)
{
    Setup(stage, 0, entries ? entries->size() : 0);
}

cDataMoveDlg::cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdChara>* entries,
                           int stage, int x, int y)
    : cDlg(resID, owner, kind, manager, x, y), m_lpCharas(entries)
{
    Setup(stage, 1, entries ? entries->size() : 0);
}

cDataMoveDlg::cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdItem>* entries,
                           int stage, int x, int y)
    : cDlg(resID, owner, kind, manager, x, y), m_lpItems(entries)
{
    Setup(stage, 2, entries ? entries->size() : 0);
}

cDataMoveDlg::~cDataMoveDlg()
{
    // Cleared only if it still names this dialog, so that destroying an older one cannot
    // unregister a newer one.
    if (g_lpDataMoveDlg == this)
        g_lpDataMoveDlg = nullptr;
}

void cDataMoveDlg::Setup(int stage, int kind, size_t count)
{
    g_lpDataMoveDlg = this;
    m_strName = "data-move";
    m_bStage = stage ? 1 : 0;
    m_nKind = kind;
    // Capped before the cast so that a huge size cannot turn into a negative count.
    m_nCount = static_cast<int>(std::min<size_t>(count, 0x7FFFFFFF));
    // A palette always holds entry 0 and one more; the ranges stay valid
    // even for a smaller vector.
    const int last = std::max(1, m_nCount - 1);
    // With 10 entries last is 9: from and to run 1..9, and the destination runs 1..10, where 10
    // means behind the last entry. With 0 or 1 entries all three ranges shrink to 1..1, and
    // ApplyDataMove then returns early because position 1 is outside the vector.
    m_cgEditVal[0].m_Info.Set(IDC_MOVE_FROM, &m_nFrom, 1, last, IDC_MOVE_FROM_SPIN, 1);
    m_cgEditVal[1].m_Info.Set(IDC_MOVE_TO, &m_nTo, 1, last, IDC_MOVE_TO_SPIN, 1);
    m_cgEditVal[2].m_Info.Set(IDC_MOVE_DEST, &m_nDest, 1, std::max(1, m_nCount), IDC_MOVE_DEST_SPIN, 1);
    m_cgCombo[0].m_Info.Set(IDC_MOVE_OPERATION, &m_nOperation, kOperationNames, 0);
}

void cDataMoveDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (HWND view = GetDlgItem(m_hWnd, 1006))
        view->Show(false);
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateEnable();
    // Set last, since OnCommand ignores changed controls until then and the combo is already
    // filled when UpdateEnable first runs from there.
    m_bInitialized = 1;
}

void cDataMoveDlg::UpdateEnable()
{
    // Read from the combo itself, because m_nOperation may still hold the earlier choice until OK
    // stores the controls.
    const int operation = m_cgCombo[0].m_Ctrl.GetData();
    m_cgEditVal[2].m_Ctrl.Enable(operation == DATAMOVE_MOVE || operation == DATAMOVE_COPY);
}

void cDataMoveDlg::ApplyAndRefresh()
{
    // Stays 0 when no vector was given, which makes the selected index -1 below. Otherwise an
    // index still in range keeps its number, even if a move put another entry there. Deleting 3..5
    // of 10 entries leaves 7, so a selection of 8 becomes 6.
    size_t size = 0;
    if (m_lpBlocks) {
        ApplyDataMove(*m_lpBlocks, m_nFrom, m_nTo, m_nDest, m_nOperation);
        size = m_lpBlocks->size();
    } else if (m_lpCharas) {
        ApplyDataMove(*m_lpCharas, m_nFrom, m_nTo, m_nDest, m_nOperation);
        size = m_lpCharas->size();
    } else if (m_lpItems) {
        ApplyDataMove(*m_lpItems, m_nFrom, m_nTo, m_nDest, m_nOperation);
        size = m_lpItems->size();
    }
    // Compared unsigned: no selection (-1) ends on the last entry too.
    if (static_cast<size_t>(static_cast<unsigned>(StageDoc.m_nSelIndex)) >= size)
        StageDoc.m_nSelIndex = static_cast<int>(size) - 1;
    // Runs after the vector has its final order, because the inherited data must be taken from the
    // entries as they now stand.
    RefreshInheritance(m_nKind, m_bStage != 0);
    StageDoc.ClearSelection();
    if (m_bStage)
        StageDoc.m_bModified = 1;
    else
        StageDoc.m_bCommonModified = 1;
}

void cDataMoveDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_MOVE_OK:
        StoreControls();
        ApplyAndRefresh();
        End(1);
        return;
    case IDC_MOVE_CANCEL: End(0); return;
    default: break;
    }
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

intptr_t cDataMoveDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = BaseProc(hwnd, msg, wParam, lParam);
    // The close box ends the dialog with 0, the same result as Cancel, so nothing is applied.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return r ? 1 : 0;
}

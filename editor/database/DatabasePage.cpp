/*
 * Runs the common behaviour of the database pages: it moves one record at a time between a table
 * copy, a work copy and the controls. Picking a record refreshes the controls from the work copy,
 * and a changed control travels back through StoreWork into the table copy. Derived pages supply
 * the table, the record list and the hooks called from OnCommand and WndProc. Many handlers can
 * run modal dialogs that destroy the page, so a life token is checked before members are used
 * again. The free functions at the end serve the sample preview, finding its controls by id.
 */
#include "editor/database/DatabasePage.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/Path.h"
#include "common/PropSheet.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "editor/app/CellDraw.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"

#include <algorithm>

cDatabasePageBase::cDatabasePageBase(int resID, cDlg* owner, int kind, cWndManager* manager, int listID, int first,
                                     int maxCount)
    : m_nListID(listID), m_nFirst(first), m_nMaxCount(maxCount)
{
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 2000, .nMaxH = 2000, .dwStyle = WS_CHILD});
    Init(resID, owner, kind, manager);
}

void cDatabasePageBase::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_Bitmap.ctrl.m_hWnd))
        m_Bitmap.ctrl.Show(false);
    // Must come first, as the lists and controls used below are attached here.
    AttachControls();
    m_lpRecordList->SetCommandID(105, 112, 0, 1);
    if (cCtrlListBase* sub = SubList())
        sub->SetCommandID(108, 115, 1, 1);
    // The work copy is filled before LoadControls, because the controls show its fields.
    // m_bInitialized follows at the very end, so commands raised during the filling do not store
    // half-loaded values into the table.
    LoadWork();
    m_lpRecordList->SetCurSel(0, true);
    if (cCtrlListBase* sub = SubList())
        sub->SetCurSel(0, false);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cDatabasePageBase::OnRecordSelChange(uintptr_t wParam)
{
    // The list switches records first; only then can the other controls show the new one.
    m_lpRecordList->OnSelChange();
    UpdateControlsExcept(static_cast<int>(wParam), m_lpRecordList);
}

void cDatabasePageBase::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    // A list's edit and the page's buttons run dialogs modally from here:
    // the window, and this page with it, may be gone when they return.
    const std::weak_ptr<const bool> life = LifeToken();
    cDlg::OnCommand(wParam, lParam);
    if (life.expired())
        return;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlListBase& list = *m_lpRecordList;
    // Remembered so that the end of the command can tell whether another record became current.
    const int current = CurrentRecord();
    if (id == m_nListID) {
        if (code == LBN_SELCHANGE)
            OnRecordSelChange(wParam);
    } else if (id == IDC_DB_NEW && code == BN_CLICKED) {
        if (list.New())
            OnRecordsReplaced(wParam);
    } else if (id == IDC_DB_CLEAR && code == BN_CLICKED) {
        if (list.Clear())
            OnRecordsReplaced(wParam);
    } else if (id == IDC_DB_COUNT && code == BN_CLICKED) {
        DataCount(wParam);
    } else if (!OnPageCommand(wParam)) {
        // The page's own handler may have closed the window, so the lists are redrawn only while
        // the page still exists.
        if (!life.expired())
            RedrawList();
        return;
    }
    if (life.expired())
        return;
    // A clipboard command on the record list replaces records, so the controls are refreshed. One
    // on the sub-list alters steps inside the work copy, which StoreWork of the list then writes
    // to the table copy.
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) {
        OnRecordListCommand(wParam);
    } else if (cCtrlListBase* sub = SubList()) {
        if (sub->OnAccelCommand(wParam) || sub->OnMenuCommand(wParam))
            list.StoreWork();
    }
    // Another record shows: its own steps are listed from the first.
    if (cCtrlListBase* sub = SubList(); sub && CurrentRecord() != current)
        sub->SelectOnly(0, false);
    if (m_bInitialized) {
        if (EnablesOnCommand())
            UpdateEnable();
        // Comes after UpdateEnable, so a value that the enabling rules adjusted is stored in its
        // adjusted form.
        if (GetChangedControl(wParam))
            StoreWork();
        AfterChangeStep();
    }
    RedrawList();
    if (m_lpSheet)
        m_lpSheet->Changed(this);
}

void cDatabasePageBase::StoreWork()
{
    // Lists are skipped because Store on the record list is what StoreTable uses to write the
    // whole table back to Database. The other controls write into the work copy first, since the
    // list copies that record as a whole afterwards.
    for (cCtrl* c : m_Ctrls)
        if (c->m_nType != CTRL_LIST)
            c->Store();
    m_lpRecordList->StoreWork();
}

int cDatabasePageBase::CurrentRecord() const
{
    const cCtrlListBase& list = *m_lpRecordList;
    const int item = list.m_nCur;
    if (item < 0 || list.IsAppendRow(item) || item >= list.ItemCount())
        return -1;
    // Rows become record numbers by adding the offset: with offset 1, row 4 is record 5. In a
    // table of 5 records that is past the end and gives -1.
    const int record = item + list.m_nOffset;
    return record < TableSize() ? record : -1;
}

int cDatabasePageBase::CtrlValue(int id)
{
    // Read from the previews too, which may run while the registry is being
    // emptied: a control not there reads 0 rather than count as a fault.
    cCtrl* c = nullptr;
    // Ids are compared by their low 16 bits, and the last match wins. A control that is missing or
    // of another type fails each cast below and reads 0.
    for (cCtrl* r : m_Ctrls)
        if (r->m_nID == (id & 0xFFFF))
            c = r;
    if (auto* e = dynamic_cast<cCtrlEditVal<int32_t>*>(c))
        return e->GetValue();
    if (auto* e = dynamic_cast<cCtrlEditVal<int16_t>*>(c))
        return e->GetValue();
    if (auto* b = dynamic_cast<cCtrlCombo<int32_t>*>(c))
        return b->GetData();
    if (auto* b = dynamic_cast<cCtrlCombo<int8_t>*>(c))
        return b->GetData();
    return 0;
}

void cDatabasePageBase::DataCount(uintptr_t wParam)
{
    // Record 0 is left out of the count when it is not listed: 120 records with m_nFirst 1 are
    // offered as 119.
    int n = TableSize() - m_nFirst;
    if (InputValue(this, m_lpWndManager, &n, 1, m_nMaxCount, "データ数", FindCtrl(this, IDC_DB_COUNT), 0) != 1)
        return;
    if (m_lpRecordList->SetDataNum(n))
        OnRecordsReplaced(wParam);
}

intptr_t cDatabasePageBase::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The page's own handler runs while the object is whole and before the
    // base forgets the window.
    if (msg == WM_DESTROY)
        OnPageDestroy();
    const std::weak_ptr<const bool> life = LifeToken();
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (life.expired())
        return result;
    bool handled = result != 0;
    switch (msg) {
    case WM_CONTEXTMENU:
        OnContextMenu(lParam);
        handled = true;
        break;
    case WM_NOTIFY: {
        // Activating the page reloads the work copy from the table copy.
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->code == PSN_SETACTIVE)
            LoadWork();
        else if (hdr && hdr->code == PSN_APPLY)
            OnApply();
        handled = true;
        break;
    }
    case WM_INITDIALOG:
    case WM_COMMAND: handled = true; break;
    // Returns at once, since the window is going and AfterMessage must not run for it.
    case WM_DESTROY: return result;
    default: break;
    }
    // A menu or dialog the handler ran may have taken the page with it.
    if (life.expired())
        return 1;
    if (!handled)
        return 0;
    // Needs a live window as well as a finished setup, because the handler may have closed the
    // window while the object lives on.
    if (m_bInitialized && cNativeWnd::IsLiveWnd(m_hWnd))
        AfterMessage();
    return 1;
}

void cDatabasePageBase::OnContextMenu(intptr_t lParam)
{
    // The halves are read as signed 16-bit values, since screen positions left of or above the
    // main monitor are negative: 0xFFF6 becomes -10.
    POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    cCtrlListBase* list = m_lpRecordList;
    // The record list is tried first, then the sub-list; a click on neither opens no menu.
    if (!list->SelectAt(pt)) {
        list = SubList();
        if (!list || !list->SelectAt(pt))
            return;
    }
    RunPopupCommand(*this, list->m_hMenu, pt);
}

void cDatabasePageBase::ApplyNameFollowsFile(int pathID)
{
    auto* check = dynamic_cast<cCtrlCheck<int32_t>*>(FindCtrl(this, IDC_DB_NAME_FROM_FILE));
    const bool follows = check && check->GetCheck() != 0;
    EnableCtrl(this, IDC_DB_NAME, !follows);
    if (!follows)
        return;
    auto* path = dynamic_cast<cCtrlEdit*>(FindCtrl(this, pathID));
    auto* name = dynamic_cast<cCtrlEdit*>(FindCtrl(this, IDC_DB_NAME));
    if (!path || !name)
        return;
    std::string file;
    path->GetString(file);
    StripDirectoryStr(file);
    // Checked after the folders are stripped, so a dot in a folder name does not count.
    // "se.old/jump.wav" becomes "jump.wav" and then "jump", while "se.old/jump" leaves the name
    // alone.
    if (FindExtensionDot(file) == std::string::npos)
        return;
    RemoveExtensionStr(file);
    std::string shown;
    name->GetString(shown);
    if (shown != file)
        name->SetString(file);
}

bool cDatabasePageBase::ChooseFile(int pathID, const DBFILECHOICE& choice)
{
    std::string file;
    if (!ChooseProjectFile(m_hWnd, file, choice.szFolder, choice.szTitle, choice.szFilterText, choice.szPattern,
                           choice.szDefExt))
        return false;
    // A path of exactly 260 bytes still fits; a longer one is refused whole rather than cut to a
    // different path.
    if (file.size() > static_cast<size_t>(kDbPathChars)) {
        ReportLog("パスが長すぎるため選択を取り消しました (%zu バイト): %s", file.size(), U8(file).c_str());
        return false;
    }
    if (auto* edit = dynamic_cast<cCtrlEdit*>(FindCtrl(this, pathID)))
        edit->SetString(file);
    return true;
}

// --- The sample preview -----------------------------------------------------------

namespace {

template <class T>
cCtrlEditVal<T>* EditOf(cDlg* dlg, int id)
{
    return dynamic_cast<cCtrlEditVal<T>*>(FindCtrl(dlg, id));
}

// A new range; the shown value is clamped into it at once.
void Restrict(cCtrlEditVal<int16_t>* edit, int16_t min, int16_t max)
{
    if (!edit)
        return;
    edit->SetRange(min, max);
    edit->OnChange();
}

} // namespace

void ApplySampleRules(cDlg* dlg)
{
    auto* kindBox = dynamic_cast<cCtrlCombo<int8_t>*>(FindCtrl(dlg, IDC_DB_SAMPLE_KIND));
    // Without a kind combo the rules of kind 1 apply.
    const int kind = kindBox ? kindBox->GetData() : 1;
    cCtrlEditVal<int16_t>* number = EditOf<int16_t>(dlg, IDC_DB_SAMPLE_NUMBER);
    cCtrlEditVal<int16_t>* cell = EditOf<int16_t>(dlg, IDC_DB_SAMPLE_CELL);
    if (kind == 4) {
        EnableCtrl(dlg, IDC_DB_SAMPLE_CELL, true);
        Restrict(cell, 0, 239);
        // Without a second dedicated bitmap there is no number to choose:
        // the edit keeps what it has rather than take an empty range.
        const int last = static_cast<int>(Database.m_BmpCharaExc.size()) - 1;
        // With 3 dedicated bitmaps last is 2 and the range is 1..2. The cap keeps the cast to
        // int16_t from wrapping.
        if (last >= 1)
            Restrict(number, 1, static_cast<int16_t>(std::min(last, 32767)));
        EnableCtrl(dlg, IDC_DB_SAMPLE_LIST, false);
        return;
    }
    EnableCtrl(dlg, IDC_DB_SAMPLE_CELL, kind == 1);
    if (kind == 1)
        Restrict(cell, 0, 19);
    // Shared by all kinds but 4, so a number above 119 left over from kind 4 is pulled back on the
    // switch.
    Restrict(number, 1, 119);
    EnableCtrl(dlg, IDC_DB_SAMPLE_LIST, true);
}

void ChooseSampleCell(cDlg* dlg)
{
    auto* kindBox = dynamic_cast<cCtrlCombo<int8_t>*>(FindCtrl(dlg, IDC_DB_SAMPLE_KIND));
    cCtrlEditVal<int16_t>* number = EditOf<int16_t>(dlg, IDC_DB_SAMPLE_NUMBER);
    if (!kindBox || !number)
        return;
    // The chooser works on a local copy, so cancelling leaves the edit as it was.
    int16_t chosen = number->GetValue();
    if (SelectGraphicCell(&chosen, kindBox->GetData(), dlg, FindCtrl(dlg, IDC_DB_SAMPLE_LIST)))
        number->SetValue(chosen);
}

void DrawSampleCell(cCtrlBitmap* view, cEdChara& scratch, int kind, int number, int cell)
{
    if (!view || !view->HasWindow() || view->m_Back.IsEmpty())
        return;
    view->m_Back.Clear(0);
    scratch.m_nGraphicSource = static_cast<int8_t>(kind);
    scratch.m_nGraphic = static_cast<int16_t>(number);
    scratch.m_nGraphicOffset = static_cast<int16_t>(cell);
    // These fields are reset on each call because scratch is reused, and values left in it could
    // change how the cell is drawn.
    scratch.m_bFaceRight = 0;
    scratch.m_nFlying = 0;
    scratch.m_nInvincible = 0;
    scratch.m_bBlock = 0;
    scratch.m_nMarkKind = 0;
    DrawCharaGraphic(&view->m_Back, 0, 0, scratch, 0);
    view->Present();
}

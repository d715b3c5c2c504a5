/*
 * Runs the dialog that edits one world map event and its pages. It works on a copy: the page list
 * holds the copy's pages, the selected one is worked on in m_WorkPage, and the page controls are
 * bound to that page's fields. A command that changes a control stores the controls into the work
 * page and that page back into the list; selecting, inserting or deleting a page reloads the
 * controls instead. OK writes the copy over the caller's event, while cancelling or closing drops
 * it. Variable names are the exception: a rename goes straight into the global table.
 */
#include "editor/app/EventDlg.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "data/DataGlobals.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/app/EditorState.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

using K = eCtrlKind;
constexpr int kCell = 32;

// The page controls a road or a wall has no use for.
const int kWorldControls[] = {IDC_EVENT_WORLD_NO,   IDC_EVENT_WORLD_NAME,  IDC_EVENT_START_STAGE,
                              IDC_EVENT_PASSABLE,   IDC_EVENT_REPLAYABLE,  IDC_EVENT_GAME_CLEAR};

// "ワールド番号 w" (the list puts the page's number in front).
void PageText(std::string& text, int, cEdEventPage* page)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", page ? page->m_nWorldNo : 0);
    text = SJ("ワールド番号 ") + buffer;
}

void Label(DLGTEMPLATE& t, int& id, const char* text, int x, int y, int w)
{
    t.vItems.push_back({id++, K::Static, text, x, y, w, 10, 0});
}

// Puts the spin button directly right of its edit box: an edit at x 176 with width 34 gets its
// spin at 176 + 34 = 210. The two ids must be the pair the constructor binds with Set.
void EditSpin(DLGTEMPLATE& t, int edit, int spin, int x, int y, int w)
{
    t.vItems.push_back({edit, K::Edit, "", x, y, w, 12, 0});
    t.vItems.push_back({spin, K::Spin, "", x + w, y, 10, 12, 0});
}

DLGTEMPLATE EventTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "イベント";
    t.cx = 356;
    t.cy = 252;
    int id = 3400;
    Label(t, id, "イベント名", 7, 8, 44);
    t.vItems.push_back({IDC_EVENT_NAME, K::Edit, "", 54, 6, 100, 12, 0});
    t.vItems.push_back({IDC_EVENT_PAGES, K::ListBox, "", 7, 24, 90, 180, LBS_EXTENDEDSEL});
    t.vItems.push_back({IDC_EVENT_PAGE_INSERT, K::Button, "挿入", 7, 208, 43, 14, 0});
    t.vItems.push_back({IDC_EVENT_PAGE_DELETE, K::Button, "削除", 54, 208, 43, 14, 0});
    t.vItems.push_back({3390, K::GroupBox, "ページデータ", 102, 20, 248, 206, 0});
    Label(t, id, "イベントタイプ", 108, 32, 66);
    t.vItems.push_back({IDC_EVENT_TYPE, K::ComboBox, "", 176, 30, 60, 60, 0});
    Label(t, id, "グラフィック", 108, 48, 66);
    t.vItems.push_back({IDC_EVENT_GRAPHIC, K::ComboBox, "", 176, 46, 40, 60, 0});
    t.vItems.push_back({IDC_EVENT_PREVIEW, K::Custom, "", 226, 44, 22, 22, 0});
    Label(t, id, "ワールド番号", 108, 70, 66);
    EditSpin(t, IDC_EVENT_WORLD_NO, 1246, 176, 68, 34);
    Label(t, id, "※「0」なら番号なし（最初からクリアされた状態）", 108, 84, 236);
    Label(t, id, "ワールド名", 108, 98, 66);
    t.vItems.push_back({IDC_EVENT_WORLD_NAME, K::Edit, "", 176, 96, 100, 12, 0});
    Label(t, id, "開始ステージ", 108, 114, 66);
    t.vItems.push_back({IDC_EVENT_START_STAGE, K::Edit, "", 176, 112, 120, 12, 0});
    t.vItems.push_back({IDC_EVENT_BROWSE, K::Button, "参照", 300, 111, 40, 14, 0});
    t.vItems.push_back({IDC_EVENT_PASSABLE, K::CheckBox, "クリアしなくても通行可能", 108, 130, 116, 10, 0});
    t.vItems.push_back({IDC_EVENT_REPLAYABLE, K::CheckBox, "クリア後でもプレイ可能", 228, 130, 116, 10, 0});
    Label(t, id, "ゲームクリア", 108, 146, 66);
    t.vItems.push_back({IDC_EVENT_GAME_CLEAR, K::ComboBox, "", 176, 144, 80, 60, 0});
    t.vItems.push_back({3391, K::GroupBox, "出現条件", 104, 160, 244, 64, 0});
    Label(t, id, "ワールド", 110, 172, 36);
    EditSpin(t, IDC_EVENT_COND_WORLD, 1243, 148, 170, 30);
    Label(t, id, "をクリアする　※「0」なら常に出現", 192, 172, 152);
    t.vItems.push_back({IDC_EVENT_COND_VAR, K::ComboBox, "", 110, 188, 114, 100, 0});
    t.vItems.push_back({IDC_EVENT_RENAME_VAR, K::Button, "_", 226, 188, 12, 12, 0});
    Label(t, id, "が", 240, 190, 10);
    EditSpin(t, IDC_EVENT_COND_VALUE, 1252, 252, 188, 30);
    t.vItems.push_back({IDC_EVENT_COND_COMPARE, K::ComboBox, "", 294, 188, 50, 80, 0});
    Label(t, id, "トータルスコアが", 110, 208, 70);
    EditSpin(t, IDC_EVENT_COND_SCORE, 1257, 182, 206, 50);
    Label(t, id, "以上", 246, 208, 20);
    t.vItems.push_back({IDC_EVENT_OK, K::Button, "OK", 240, 232, 50, 14, 0});
    t.vItems.push_back({IDC_EVENT_CANCEL, K::Button, "ｷｬﾝｾﾙ", 296, 232, 50, 14, 0});
    return t;
}

} // namespace

void RegisterEventDlgTemplate()
{
    RegisterDialogTemplate(IDD_EVENT, EventTemplate);
}

// Binds the controls to fields of m_WorkEvent and m_WorkPage by address, so the dialog object must
// stay where it was built while its controls are in use. The group sizes 4, 3, 2, 5 and 4 are the
// numbers of entries set below; a further control needs a larger size.
cEventDlg::cEventDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                     int centre)
    : cDlg(resID, parent, kind, manager, owner, centre), m_cgEditVal(4), m_cgEditStr(3), m_cgCheck(2),
      m_cgCombo(5), m_cgButton(4)
{
    m_strName = "event";
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    // The cast cannot check params: it must point to a cEdEvent or be null. With null the dialog
    // edits a default event, and OK writes it nowhere.
    m_lpEvent = static_cast<cEdEvent*>(params);
    if (m_lpEvent)
        m_WorkEvent = *m_lpEvent;
    // Without the event sheet the list is empty and the stored value stays.
    const int rows = GraphicSheets[kSheetWorldEvent].Height() / kCell;
    // Names count from 1 while the sheet's rows count from 0: a sheet 96 pixels high gives 96 / 32
    // = 3 names, "1" to "3", for rows 0 to 2.
    for (int i = 1; i <= rows; ++i)
        m_vGraphicNames.push_back(std::to_string(i));
    MakeVarNames();
    cEdEventPage& p = m_WorkPage;
    m_cgEditVal[0].m_Info.Set(IDC_EVENT_WORLD_NO, &p.m_nWorldNo, 0, 999, 1246, 1);
    m_cgEditVal[1].m_Info.Set(IDC_EVENT_COND_WORLD, &p.m_nCondWorld, 0, 999, 1243, 1);
    m_cgEditVal[2].m_Info.Set(IDC_EVENT_COND_VALUE, &p.m_nCondValue, -999999, 999999, 1252, 1);
    m_cgEditVal[3].m_Info.Set(IDC_EVENT_COND_SCORE, &p.m_nCondScore, -999999, 999999, 1257, 1);
    m_cgEditStr[0].m_Info.Set(IDC_EVENT_NAME, &m_WorkEvent.m_strName, 20, 1);
    m_cgEditStr[1].m_Info.Set(IDC_EVENT_WORLD_NAME, &p.m_strWorldName, 20, 1);
    m_cgEditStr[2].m_Info.Set(IDC_EVENT_START_STAGE, &p.m_strStartStage, 260, 1);
    m_cgCheck[0].m_Info.Set(IDC_EVENT_PASSABLE, &p.m_bPassable);
    m_cgCheck[1].m_Info.Set(IDC_EVENT_REPLAYABLE, &p.m_bReplayable);
    m_cgCombo[0].m_Info.Set(IDC_EVENT_TYPE, &p.m_nType, WorldEventTypeNames, 0);
    m_cgCombo[static_cast<long long>(kGraphicCombo)].m_Info.Set(IDC_EVENT_GRAPHIC, &p.m_nGraphic, nullptr, 0);
    m_cgCombo[static_cast<long long>(kGraphicCombo)].m_Info.lpList = &m_vGraphicNames;
    m_cgCombo[2].m_Info.Set(IDC_EVENT_COND_VAR, &p.m_nCondVar, nullptr, 0);
    m_cgCombo[2].m_Info.lpList = &m_vVarNames;
    m_cgCombo[3].m_Info.Set(IDC_EVENT_COND_COMPARE, &p.m_nCondCompare, CompareName, 0);
    m_cgCombo[4].m_Info.Set(IDC_EVENT_GAME_CLEAR, &p.m_nGameClear, WorldGameClearNames, 0);
    m_cgPreview.m_Info.Set(IDC_EVENT_PREVIEW, kCell, kCell);
    const int buttons[] = {IDC_EVENT_PAGE_INSERT, IDC_EVENT_PAGE_DELETE, IDC_EVENT_RENAME_VAR, IDC_EVENT_BROWSE};
    for (size_t i = 0; i < std::size(buttons); ++i)
        m_cgButton[i].m_Info.Set(buttons[i]);
    m_PageList.m_Info.Set(IDC_EVENT_PAGES, &m_WorkEvent.m_Page, &m_vPages, &m_WorkPage, 1, PageText, 1, 1, 99, 0, 1,
                          0);
}

cEventDlg::~cEventDlg()
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

// Row 0 means no variable and variable i stands on row i, so the box's selection is the variable's
// number itself. Entry 0 of GValInfo is therefore not listed.
void cEventDlg::MakeVarNames()
{
    m_vVarNames.clear();
    m_vVarNames.push_back(SJ("変数条件なし"));
    for (size_t i = 1; i < GValInfo.size(); ++i) {
        std::string number;
        IntToStr(number, int(i), 3);
        m_vVarNames.push_back(number + " " + GValInfo[i].m_strName);
    }
}

void cEventDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_PageList);
    m_PageList.m_Ctrl.SetCommandID(108, 115, 1, 1);
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgEditStr);
    AddCtrls(this, m_cgCheck);
    // Without graphics to list, the graphic box is left out of the registry:
    // nothing it reports can then replace the number the event keeps.
    for (size_t i = 0; i < m_cgCombo.size(); ++i)
        if (i != kGraphicCombo || HasGraphicList())
            AddCtrl(this, m_cgCombo[static_cast<long long>(i)]);
    AddCtrl(this, m_cgPreview);
    AddCtrls(this, m_cgButton);
    // The first page is selected before LoadControls, because the page controls show what
    // m_WorkPage holds.
    m_PageList.m_Ctrl.SetCurSel(0, true);
    LoadControls();
    UpdateEnabling();
    // Raised only once the controls are filled: until then OnCommand neither updates the enabling
    // nor stores, so half-loaded controls cannot overwrite the page.
    m_bInitialized = 1;
    Draw();
}

// Reads the boxes rather than m_WorkPage, since OnCommand calls it before the changed values are
// stored.
void cEventDlg::UpdateEnabling()
{
    auto* var = Control<cCtrlCombo<int>>(IDC_EVENT_COND_VAR);
    const bool tested = var && var->GetData() != 0;
    EnableCtrl(this, IDC_EVENT_COND_VALUE, tested);
    EnableCtrl(this, IDC_EVENT_COND_COMPARE, tested);
    auto* type = Control<cCtrlCombo<int>>(IDC_EVENT_TYPE);
    const int kind = type ? type->GetData() : -1;
    if (kind == cEdEventPage::kWorld) {
        for (int id : kWorldControls)
            EnableCtrl(this, id, true);
    } else if (kind == cEdEventPage::kRoad || kind == cEdEventPage::kWall) {
        for (int id : kWorldControls)
            EnableCtrl(this, id, false);
        // The zero goes into the edit box, not into the page; the page gets it when OnCommand
        // stores the controls after this call.
        if (auto* no = Control<cCtrlEditVal<int>>(IDC_EVENT_WORLD_NO))
            no->SetValue(0);
    }
}

void cEventDlg::Confirm()
{
    m_PageList.m_Ctrl.Store();
    // The snapshot comes before the assignment, while the caller's event still holds its old
    // contents.
    if (g_lpStageEditWnd && g_lpStageEditWnd->m_lpWorldMapWnd)
        g_lpStageEditWnd->m_lpWorldMapWnd->TakeSnapshot();
    if (m_lpEvent)
        *m_lpEvent = m_WorkEvent;
    StageDoc.m_bWorldMapModified = 1;
    End(1);
}

void cEventDlg::Browse()
{
    std::string file;
    if (!ChooseProjectFile(m_hWnd, file, "data\\stg4", "ステージファイルの選択", "StageFile ( *.stg4_* )", "*.stg4_*",
                           "stg4_*"))
        return;
    if (cCtrl* edit = FindCtrl(this, IDC_EVENT_START_STAGE))
        edit->SetText(file);
}

void cEventDlg::RenameVariable()
{
    auto* var = Control<cCtrlCombo<int>>(IDC_EVENT_COND_VAR);
    const int index = var ? var->GetData() : 0;
    // Row 0 is the entry for no variable and has no name to change; an index past the table is
    // refused the same way.
    if (index <= 0 || index >= int(GValInfo.size())) {
        SysWnd().Beep();
        return;
    }
    // The input works on a copy, so that a cancelled input leaves the table alone.
    std::string name = GValInfo[index].m_strName;
    if (InputString(this, m_lpWndManager, &name, 12, 1, "変数名の入力", FindCtrl(this, IDC_EVENT_RENAME_VAR), 0) != 1)
        return;
    GValInfo[index].m_strName = name;
    MakeVarNames();
    var->SetList(&m_vVarNames);
    // Saved at once, whatever button closes the dialog.
    if (!SaveSettingsIfChanged(eSettingsFile::GValInfo))
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathGValInfo]);
}

// The order matters: the command is acted on first, then the enabling is refreshed, then changed
// controls are stored, and the list is redrawn last because its rows show the stored world number.
void cEventDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdEventPage>& pages = m_PageList.m_Ctrl;
    switch (id) {
    case IDC_EVENT_OK: Confirm(); return;
    case IDC_EVENT_CANCEL:
    case IDCANCEL: End(0); return;
    case IDC_EVENT_GRAPHIC:
    // The preview depends on both: the graphic picks the sheet's row, the world number its column.
    case IDC_EVENT_WORLD_NO: Draw(); break;
    case IDC_EVENT_PAGE_INSERT:
        if (pages.InsertNew())
            LoadControlsExcept(&pages);
        break;
    case IDC_EVENT_PAGE_DELETE:
        if (pages.Delete())
            LoadControlsExcept(&pages);
        break;
    case IDC_EVENT_PAGES:
        if (code == LBN_SELCHANGE) {
            pages.OnSelChange();
            LoadControlsExcept(&pages);
        }
        break;
    case IDC_EVENT_BROWSE:
        if (code == 0)
            Browse();
        break;
    case IDC_EVENT_RENAME_VAR: RenameVariable(); break;
    default: break;
    }
    // UpdateEnabling itself sets the world number to 0 for roads and walls; leaving that control
    // out keeps a notice of this change from calling it again.
    if (m_bInitialized && id != IDC_EVENT_WORLD_NO)
        UpdateEnabling();
    if (pages.OnAccelCommand(wParam) || pages.OnMenuCommand(wParam))
        LoadControlsExcept(&pages);
    // A selection in the list is no edit and was handled above. Any other changed control makes
    // all registered controls but the list store their values, and StoreWork then puts the work
    // page back into the list; in the reverse order the list would get the old values.
    if (m_bInitialized && GetChangedControl(wParam) && id != IDC_EVENT_PAGES) {
        for (cCtrl* c : m_Ctrls)
            if (c != &pages)
                c->Store();
        pages.StoreWork();
    }
    RedrawList();
}

// The base handles each message first. For a message without a case of its own, a result of 0 is
// returned at once; any other result leads to a redraw of the preview.
intptr_t cEventDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CONTEXTMENU: {
        cCtrlList<cEdEventPage>& pages = m_PageList.m_Ctrl;
        // The page under the cursor is selected before the menu opens, so that the menu's command
        // applies to that page.
        if (pages.SelectAt(m_ptCursorScreen)) {
            if (!RunPopupCommand(*this, pages.m_hMenu, m_ptCursorScreen))
                return 1;
        }
        break;
    }
    case WM_CLOSE: End(0); return 1;
    case WM_DESTROY: break;
    default:
        if (result == 0)
            return 0;
        break;
    }
    if (m_bInitialized && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return 1;
}

void cEventDlg::Draw()
{
    cCtrlBitmap& preview = m_cgPreview.m_Ctrl;
    if (!preview.HasWindow() || preview.m_Back.IsEmpty())
        return;
    preview.m_Back.Clear(RGB(0, 0, 0));
    const cDibSurface& sheet = GraphicSheets[kSheetWorldEvent];
    // The groups themselves: the picture is also drawn after the dialog
    // ended, when its registry is empty.
    cCtrlEditVal<int>* no = &m_cgEditVal[0].m_Ctrl;
    cCtrlCombo<int>* graphic = &m_cgCombo[static_cast<long long>(kGraphicCombo)].m_Ctrl;
    // Left unattached without graphics to list: no row.
    const int row = graphic->GetData();
    // Column 0 is used for a page with a world number, column 1 (x 32) for number 0. Row 2 with
    // number 5 is copied from (0, 64) and needs a sheet at least 96 pixels high; a row that does
    // not fit leaves the preview black.
    if (!sheet.IsEmpty() && row >= 0 && (row + 1) * kCell <= sheet.Height())
        preview.m_Back.Blt(0, 0, kCell, kCell, &sheet, no && no->GetValue() != 0 ? 0 : kCell, row * kCell, 0);
    preview.Present();
}

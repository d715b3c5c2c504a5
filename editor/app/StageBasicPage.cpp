/*
 * Binds the controls of a settings page to fields of Stage through id tables and keeps the
 * explanatory texts in step with what is typed. The constructor fills in the bindings, and
 * OnInitDialog then registers the controls, loads them and refreshes the texts. OnCommand reacts
 * to edits by reading the live controls, so nothing typed reaches Stage until Apply stores it.
 * Width and height are the exception: they are bound to members of the page, which lets Apply
 * compare the wanted size with the stage's present one before it resizes.
 */
#include "editor/app/StageBasicPage.h"

#include "common/BgmPlayer.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "editor/app/BackgroundDlg.h"
#include "editor/app/EditorState.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/StageSettingSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// One numeric edit of the page: its id, spin, field and range.
struct EDITINT {
    int nID;
    int nSpin;
    int nMin;
    int nMax;
};
// An id added here also needs its own case in EditIntField, or it is bound to the field of the
// default branch. The limit ranges follow from a largest size of 512 and a smallest visible part
// of 20 by 15 cells: the left limit ends at 512 - 20 = 492 and the top one at 512 - 15 = 497,
// while right and bottom start at 19 and 14.
const EDITINT kEditInts[] = {
    {IDC_BASIC_WIDTH, 11212, 1, 512},     {IDC_BASIC_HEIGHT, 11166, 1, 512}, {IDC_BASIC_LIMIT_L, 11215, 0, 492},
    {IDC_BASIC_LIMIT_R, 11217, 19, 511},  {IDC_BASIC_LIMIT_T, 11219, 0, 497}, {IDC_BASIC_LIMIT_B, 11221, 14, 511},
    {1256, 1257, -480, 480},              {1259, 1260, -480, 480},           {IDC_BASIC_TIME, 1261, 1, 999},
    {IDC_BASIC_WARNING, 1270, 0, 999},    {1273, 1274, 0, 9999},             {1275, 1276, 1, 9999},
    {1277, 1278, 0, 9999},                {1279, 1280, 1, 9999},
};

int* EditIntField(cStageBasicPage& page, int id)
{
    switch (id) {
    // Width and height point into the page, not into Stage. Storing them straight into the stage
    // would change its size fields without rebuilding its grids.
    case IDC_BASIC_WIDTH: return &page.m_nWidth;
    case IDC_BASIC_HEIGHT: return &page.m_nHeight;
    case IDC_BASIC_LIMIT_L: return &Stage.m_nScrollLimitL;
    case IDC_BASIC_LIMIT_R: return &Stage.m_nScrollLimitR;
    case IDC_BASIC_LIMIT_T: return &Stage.m_nScrollLimitT;
    case IDC_BASIC_LIMIT_B: return &Stage.m_nScrollLimitB;
    case 1256: return &Stage.m_nAutoScrollX;
    case 1259: return &Stage.m_nAutoScrollY;
    case IDC_BASIC_TIME: return &Stage.m_nTimeLimit;
    case IDC_BASIC_WARNING: return &Stage.m_nTimeWarning;
    case 1273: return &Stage.m_nHeroInvincible;
    case 1275: return &Stage.m_nHeroSameInvincible;
    case 1277: return &Stage.m_nEnemyInvincible;
    // Reached by id 1279, the one table entry without a case.
    default: return &Stage.m_nEnemySameInvincible;
    }
}

struct CHECKFIELD {
    int nID;
    // A member pointer, so the table can be constant; the constructor turns it into an address
    // inside Stage with Stage.*lpField.
    int32_t cEdStage::*lpField;
};
const CHECKFIELD kChecks[] = {
    {IDC_BASIC_CHECK_L, &cEdStage::m_bScrollLimitL}, {IDC_BASIC_CHECK_R, &cEdStage::m_bScrollLimitR},
    {IDC_BASIC_CHECK_T, &cEdStage::m_bScrollLimitT}, {IDC_BASIC_CHECK_B, &cEdStage::m_bScrollLimitB},
    {IDC_BASIC_TIME_CHECK, &cEdStage::m_bTimeLimit},  {1448, &cEdStage::m_bBgmLoop},
    {1449, &cEdStage::m_bBgmKeep},                    {1284, &cEdStage::m_bShowStatus},
    {IDC_BASIC_SKIP_CLEAR, &cEdStage::m_bSkipClearWait}, {1271, &cEdStage::m_bStockLoad},
    {1272, &cEdStage::m_bStockSave},                  {1281, &cEdStage::m_bShowStageImage},
    {1288, &cEdStage::m_bShowReady},                  {1282, &cEdStage::m_bShowClear},
    {1283, &cEdStage::m_bShowGameOver},
};

// Each scroll-limit check box, the edit it enables and the text it shows.
struct LIMITROW {
    int nCheck;
    int nEdit;
    int nText;
};
// The rows run left, right, top, bottom, the order in which UpdateHiddenWidths numbers its four
// texts.
const LIMITROW kLimitRows[] = {
    {IDC_BASIC_CHECK_L, IDC_BASIC_LIMIT_L, IDC_BASIC_HIDDEN_L},
    {IDC_BASIC_CHECK_R, IDC_BASIC_LIMIT_R, IDC_BASIC_HIDDEN_L + 1},
    {IDC_BASIC_CHECK_T, IDC_BASIC_LIMIT_T, IDC_BASIC_HIDDEN_L + 2},
    {IDC_BASIC_CHECK_B, IDC_BASIC_LIMIT_B, IDC_BASIC_HIDDEN_L + 3},
};

const int kStatics[] = {IDC_BASIC_MEMORY, IDC_BASIC_UNDO_WARNING, IDC_BASIC_HIDDEN_L, IDC_BASIC_HIDDEN_L + 1,
                        IDC_BASIC_HIDDEN_L + 2, IDC_BASIC_HIDDEN_L + 3};
const int kButtons[] = {IDC_BASIC_PLAY, IDC_BASIC_INSERT, IDC_BASIC_EDIT, IDC_BASIC_DELETE};

// The long long parameters widen an int argument such as Stage.m_nUndoNum before it reaches
// snprintf, as %lld requires. A format given here must take its values as %lld, and a text longer
// than 127 bytes is cut.
std::string Sj(const char* fmt, long long a, long long b)
{
    char text[128];
    std::snprintf(text, sizeof text, fmt, a, b);
    return SJ(text);
}

// The wait window of the size change, down on every path out.
class cResizeWait {
public:
    explicit cResizeWait(cDlg* page)
    {
        OpenWaitWindow(page, &WndManager, "サイズを変更しています...", "ステージサイズの変更", page, 1, 1);
    }
    ~cResizeWait() { CloseWaitWindow(); }
    cResizeWait(const cResizeWait&) = delete;
    cResizeWait& operator=(const cResizeWait&) = delete;
};

} // namespace

// A layer shown from the start with colour 5 reads "○ 色番号5". The file name is appended as stored,
// whereas the literals go through SJ first.
void BackLayerText(std::string& out, int, cEdBackLayer* layer)
{
    out = SJ(layer->m_bShowFirst ? "○" : "‐");
    if (layer->m_bUseColor)
        out += SJ(" 色番号") + std::to_string(layer->m_nColor);
    else
        out += " " + layer->m_strFile;
}

// Works on the bindings alone; the controls are attached in OnInitDialog. The bound addresses must
// stay valid as long as the page exists.
cStageBasicPage::cStageBasicPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : m_nWidth(Stage.m_nWidth), m_nHeight(Stage.m_nHeight), m_cgEditInt(std::size(kEditInts)),
      m_cgCheck(std::size(kChecks) + kRankingItemNum), m_cgCombo(5), m_cgStatic(std::size(kStatics)),
      m_cgButton(std::size(kButtons))
{
    Init(resID, owner, kind, manager);
    m_strName = "stage-basic";
    for (size_t i = 0; i < std::size(kEditInts); ++i) {
        const EDITINT& e = kEditInts[i];
        m_cgEditInt[i].m_Info.Set(e.nID, EditIntField(*this, e.nID), e.nMin, e.nMax, e.nSpin, 1);
    }
    m_cgGravity.m_Info.Set(IDC_BASIC_GRAVITY, &Stage.m_dGravity, 0.1, 1.0, 11168, 0.1);
    m_cgName.m_Info.Set(IDC_BASIC_NAME, &Stage.m_strName, 30, 1);
    for (size_t i = 0; i < std::size(kChecks); ++i)
        m_cgCheck[i].m_Info.Set(kChecks[i].nID, &(Stage.*kChecks[i].lpField));
    for (int i = 0; i < kRankingItemNum; ++i) {
        // Binds the check to the page's spare slot when the stage has no entry for it, so that
        // storing the checks never writes past the end of Stage.m_Ranking. The ranking checks
        // follow the 15 of kChecks, so item 0 sits at index 15 of m_cgCheck. Since element
        // addresses are taken, m_Ranking must not be reallocated while the page lives.
        int* field = Stage.m_Ranking.InRange(i) ? &Stage.m_Ranking[i] : &m_nRankingSpare[i];
        m_cgCheck[std::size(kChecks) + i].m_Info.Set(IDC_BASIC_RANKING + i, field);
    }
    MakeDataNameList(m_vBgmNames, Database.m_Bgm, SJ("なし").c_str(), 0, 3, 0);
    // The two direction combos are bound to the globals SizeChangeDirX and SizeChangeDirY rather
    // than to the stage; Apply hands them to SetSize.
    m_cgCombo[0].m_Info.Set(IDC_BASIC_DIR_X, &SizeChangeDirX, ExtendHorzNames, 0);
    m_cgCombo[1].m_Info.Set(IDC_BASIC_DIR_Y, &SizeChangeDirY, ExtendVertNames, 0);
    m_cgCombo[2].m_Info.Set(1263, &Stage.m_nScrollTypeX, ScrollTypeNames, 0);
    m_cgCombo[3].m_Info.Set(1264, &Stage.m_nScrollTypeY, ScrollTypeNames, 0);
    m_cgCombo[4].m_Info.Set(IDC_BASIC_BGM, &Stage.m_nBgm, nullptr, 0);
    // The music names are built at run time, so Set gets no fixed name table and the list is
    // attached afterwards. m_vBgmNames is a member because the combo keeps this pointer.
    m_cgCombo[4].m_Info.lpList = &m_vBgmNames;
    for (size_t i = 0; i < std::size(kStatics); ++i)
        m_cgStatic[i].m_Info.Set(kStatics[i]);
    for (size_t i = 0; i < std::size(kButtons); ++i)
        m_cgButton[i].m_Info.Set(kButtons[i]);
    m_cgLayers.m_Info.Set(IDC_BASIC_LAYERS, &Stage.m_BackLayer, &m_vBackLayer, nullptr, 1, BackLayerText, 1, 0,
                          kMaxBackLayers, 0, 1, 0);
}

cStageBasicPage::~cStageBasicPage()
{
    // The page owns this dialog; it stays null until the layer list has needed it for inserting or
    // editing.
    SafeDelete(m_lpBackgroundDlg);
}

void cStageBasicPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_cgName);
    AddCtrls(this, m_cgEditInt);
    AddCtrl(this, m_cgGravity);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgStatic);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgLayers);
    m_cgLayers.m_Ctrl.SetCommandID(108, 115, 1, 1);
    // This runs before the controls hold the stage's values, so its enabling is provisional; the
    // UpdateEnable further down settles it.
    OnSetActive();
    m_cgLayers.m_Ctrl.SelectOnly(0, false);
    // Must come before the three updates below, which read the controls and not Stage.
    LoadControls();
    // Also drops the undo history, so opening the page is enough to lose it.
    UpdateMemoryInfo();
    UpdateHiddenWidths();
    UpdateEnable();
    // Set last: filling the edits sends change notifications, and OnCommand must not recompute the
    // texts from half-filled controls.
    m_bInitialized = 1;
}

intptr_t cStageBasicPage::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 1;
    case WM_DESTROY: {
        // The preview would otherwise play on after the page is gone.
        BgmPlayer.Stop();
        // Only while the stage editor window still holds this sheet: a
        // window that goes away with its sheet open wants no call back.
        cStageEditWnd* wnd = g_lpStageEditWnd;
        if (wnd && m_lpSheet && static_cast<cPropSheet*>(wnd->m_lpStageSettingSheet) == m_lpSheet)
            wnd->OnStageSettingsClosed();
        return 1;
    }
    case WM_CLOSE: End(0); return 1;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->code == PSN_APPLY) {
            // The notification is handled here on behalf of the sheet, so ApplyAll is called once
            // from this page.
            if (auto* sheet = dynamic_cast<cStageSettingSheet*>(m_lpSheet))
                sheet->ApplyAll();
            // Set on each apply without comparing values, even when Apply refuses the new size,
            // because the other fields have been stored by then.
            StageDoc.m_bModified = 1;
        } else if (hdr && hdr->code == PSN_SETACTIVE) {
            OnSetActive();
        }
        break;
    }
    default: break;
    }
    return result;
}

void cStageBasicPage::OnContextMenu(intptr_t lParam)
{
    // The coordinates are signed 16-bit halves: on a monitor left of the primary one, 0xFFF6 must
    // become -10 and not 65526.
    POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    cCtrlList<cEdBackLayer>& list = m_cgLayers.m_Ctrl;
    if (!list.SelectAt(pt))
        return;
    RunPopupCommand(*this, list.m_hMenu, pt);
}

void cStageBasicPage::OnSetActive()
{
    UpdateEnable();
}

// Reads the check boxes instead of the stage's fields, so the page follows a click before anything
// is applied. A check box that can't be found counts as off.
void cStageBasicPage::UpdateEnable()
{
    for (const LIMITROW& r : kLimitRows) {
        auto* check = dynamic_cast<cCtrlCheck<int>*>(Control(r.nCheck));
        const bool on = check && check->GetCheck() != 0;
        EnableCtrl(this, r.nEdit, on);
        ShowCtrl(this, r.nText, on);
    }
    auto* time = dynamic_cast<cCtrlCheck<int>*>(Control(IDC_BASIC_TIME_CHECK));
    const bool timed = time && time->GetCheck() != 0;
    EnableCtrl(this, IDC_BASIC_TIME, timed);
    EnableCtrl(this, IDC_BASIC_WARNING, timed);
    auto* skip = dynamic_cast<cCtrlCheck<int>*>(Control(IDC_BASIC_SKIP_CLEAR));
    // Inverted on purpose: the ranking items are open while the skip check is off.
    const bool ranked = !(skip && skip->GetCheck() != 0);
    for (int i = 0; i < kRankingItemNum; ++i)
        EnableCtrl(this, IDC_BASIC_RANKING + i, ranked);
}

// Gives 0 for a missing control, so callers that need a positive size clamp the result.
int cStageBasicPage::EditValue(int id)
{
    auto* edit = dynamic_cast<cCtrlEditVal<int>*>(Control(id));
    return edit ? edit->GetValue() : 0;
}

void cStageBasicPage::UpdateHiddenWidths()
{
    const int w = EditValue(IDC_BASIC_WIDTH), h = EditValue(IDC_BASIC_HEIGHT);
    // The clamps keep 20 columns and 15 rows in view, the smallest size Apply accepts. With a
    // typed width of 100, a left limit of 90 counts as 80.
    const int l = std::min(EditValue(IDC_BASIC_LIMIT_L), w - 20);
    const int r = std::min(EditValue(IDC_BASIC_LIMIT_R), w - 1);
    const int t = std::min(EditValue(IDC_BASIC_LIMIT_T), h - 15);
    const int b = std::min(EditValue(IDC_BASIC_LIMIT_B), h - 1);
    // Right and bottom limits are the index of the last visible cell, hence the - 1: height 50
    // with a bottom limit of 40 hides 50 - 40 - 1 = 9 rows, and a right limit at width - 1 hides
    // none.
    const int hidden[4] = {l, w - r - 1, t, h - b - 1};
    for (int i = 0; i < 4; ++i)
        if (cCtrl* text = Control(IDC_BASIC_HIDDEN_L + i))
            text->SetText(SJ("隠れる幅 ") + std::to_string(hidden[i]) + "(bl)");
}

void cStageBasicPage::UpdateMemoryInfo()
{
    // An edit may be empty or out of range while the user is typing, and GetSnapshotSize gives 0
    // for a size below 1.
    const int w = std::clamp(EditValue(IDC_BASIC_WIDTH), 1, kStageMaxCells);
    const int h = std::clamp(EditValue(IDC_BASIC_HEIGHT), 1, kStageMaxCells);
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->FreeUndo();
    else
        StageDoc.FreeUndo();
    // 64-bit throughout: a large stage with much free memory passes 2^31.
    const long long size = cStageDoc::GetSnapshotSize(w, h);
    // Two snapshots of the new size, the same amount Apply demands before it lets the stage grow.
    const long long consumption = 2 * size;
    // The size of the present grids counts as available besides the free memory. Capping the
    // unsigned amount at 2^62 keeps the cast from turning negative and leaves room for the
    // addition.
    const long long limit = cStageDoc::GetSnapshotSize(Stage.m_nWidth, Stage.m_nHeight) +
                            static_cast<long long>(std::min<unsigned long long>(cStageDoc::FreeMemory(), 1ULL << 62));
    // How many further snapshots fit after the first two: with 10 MB per snapshot and a limit of
    // 100 MB, (100 - 20) / 10 = 8. If the stage asks for 20 steps, the warning reads 20 → 8. The
    // max keeps a size that doesn't fit at 0 instead of below it.
    const long long possible = size > 0 ? std::max(0LL, (limit - consumption) / size) : 0;
    if (cCtrl* text = Control(IDC_BASIC_MEMORY))
        text->SetText(Sj("%9lld KB\r\n%9lld KB\r\n", consumption / 1024, limit / 1024));
    if (cCtrl* warning = Control(IDC_BASIC_UNDO_WARNING)) {
        if (possible < Stage.m_nUndoNum)
            warning->SetText(Sj("※元に戻せる回数 %lld → %lld", Stage.m_nUndoNum, possible));
        else
            warning->SetText("");
    }
}

cEdBackLayer* cStageBasicPage::CurrentLayer()
{
    // The pointer leads into the page's copy, so it is good only until layers are added, removed
    // or moved.
    const int index = m_cgLayers.m_Ctrl.GetCurDataIndex();
    return m_vBackLayer.InRange(index) ? &m_vBackLayer[index] : nullptr;
}

void cStageBasicPage::PlayBgm()
{
    auto* combo = dynamic_cast<cCtrlCombo<int>*>(Control(IDC_BASIC_BGM));
    // Takes the combo's present choice, so music can be heard before it is applied. Entry 0 is
    // "なし" and plays nothing, as does an index beyond the database.
    const int index = combo ? combo->GetData() : 0;
    if (index <= 0 || index >= static_cast<int>(Database.m_Bgm.size()))
        return;
    // Play is not tried when SetEntry fails; either failure leads to the same box.
    if (!BgmPlayer.SetEntry(0, Database.m_Bgm[index].m_strPath) || !BgmPlayer.Play(0, 0, true, false, true))
        ErrorBox("読み込み失敗！");
}

void cStageBasicPage::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdBackLayer>& list = m_cgLayers.m_Ctrl;
    switch (id) {
    case IDC_BASIC_PLAY:
        if (code == BN_CLICKED)
            PlayBgm();
        break;
    case IDC_BASIC_INSERT: list.InsertItem(0, m_lpBackgroundDlg, IDD_BACKGROUND, m_lpWndManager, 0, true); break;
    case IDC_BASIC_EDIT: list.EditItem(m_lpBackgroundDlg, IDD_BACKGROUND, m_lpWndManager, 0, true); break;
    case IDC_BASIC_DELETE: list.Delete(); break;
    case IDC_BASIC_LAYERS:
        // A list box sends other notifications under the same id, such as selection changes, which
        // must not open the dialog.
        if (code == LBN_DBLCLK)
            list.EditItem(m_lpBackgroundDlg, IDD_BACKGROUND, m_lpWndManager, 0, true);
        break;
    case IDC_BASIC_CHECK_L:
    case IDC_BASIC_CHECK_R:
    case IDC_BASIC_CHECK_T:
    case IDC_BASIC_CHECK_B:
    case IDC_BASIC_LIMIT_L:
    case IDC_BASIC_LIMIT_R:
    case IDC_BASIC_LIMIT_T:
    case IDC_BASIC_LIMIT_B:
        // Both the limit switches and the limit edits lead here, once loading is over.
        if (m_bInitialized)
            UpdateHiddenWidths();
        break;
    case IDC_BASIC_WIDTH:
    case IDC_BASIC_HEIGHT:
        if (m_bInitialized)
            UpdateMemoryInfo();
        break;
    default: break;
    }
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
    // The list gets each command as well, since its accelerator and menu ids are not among the
    // cases above.
    list.OnAccelCommand(wParam);
    list.OnMenuCommand(wParam);
    RedrawList();
    if (m_lpSheet)
        m_lpSheet->Changed(this);
}

void cStageBasicPage::Apply()
{
    // A failed save is only logged; the stage's own settings are still stored.
    if (!SaveSettingsIfChanged(eSettingsFile::EditConfig))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
    StoreControls();
    // The edits accept sizes from 1, so the minimum is enforced here after storing: a typed 12 by
    // 10 becomes 20 by 15.
    m_nWidth = std::max(m_nWidth, 20);
    m_nHeight = std::max(m_nHeight, 15);
    if (m_nWidth == Stage.m_nWidth && m_nHeight == Stage.m_nHeight)
        return;
    // Undo steps address cells by their index in the present grid, which means nothing after a
    // resize. Releasing them first also lets their memory count in the check below.
    StageDoc.FreeUndo();
    // One growing side is enough: 100 by 50 to 50 by 60 is checked too. A pure reduction skips the
    // memory test.
    const bool grows = m_nWidth > Stage.m_nWidth || m_nHeight > Stage.m_nHeight;
    const unsigned long long need = 2ULL * static_cast<unsigned long long>(cStageDoc::GetSnapshotSize(m_nWidth, m_nHeight));
    if (grows && cStageDoc::FreeMemory() < need) {
        ErrorBox("メモリ不足により、サイズの変更に失敗しました！");
        // Leaves just the size as it was; the fields stored above stay applied.
        return;
    }
    bool resized;
    {
        // The inner block ends the wait window before an error box can appear.
        cResizeWait wait(this);
        resized = Stage.SetSize(m_nWidth, m_nHeight, SizeChangeDirX != 0, SizeChangeDirY != 0);
    }
    // SetSize builds the new grids before it touches the stage: a failure
    // leaves the stage whole at its old size.
    if (!resized)
        ErrorBox("サイズの変更に失敗しました！");
}

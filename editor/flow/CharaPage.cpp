/*
 * Shared behaviour of the character window's pages: each edits a private copy of the record,
 * m_Data, through controls bound to its fields. SetData copies a record in and describes the
 * bindings; loading fills the controls and storing writes them back to m_Data. Leaving a page
 * stores it and copies m_Data to the other pages, and the page that becomes active reloads. In the
 * palette contexts, Step also moves through a shared list and the selection in StageDoc. Commands
 * can run modal dialogs that outlive the page, hence the life tokens.
 */
#include "editor/flow/CharaPage.h"

#include "common/PropSheet.h"
#include "editor/app/CellDraw.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/ui/TextHelpers.h"

namespace {

// Counts a load in progress: the edits' change notices it causes are not
// the author's.
class cQuiet {
public:
    // A counter rather than a flag, because loads nest: OnInitDialog raises it to 1,
    // UpdateEnabling inside it to 2, and leaving the inner scope must not end the outer one.
    explicit cQuiet(int& counter) : m_nCounter(counter) { ++m_nCounter; }
    ~cQuiet() { --m_nCounter; }
    // A copy would lower the counter a second time.
    cQuiet(const cQuiet&) = delete;
    cQuiet& operator=(const cQuiet&) = delete;

private:
    int& m_nCounter;
};

bool SteppingContext()
{
    return StageDoc.m_nEditContext == 1 || StageDoc.m_nEditContext == 2;
}

} // namespace

// No record is taken here: SetData calls virtual methods, which would not reach the derived page
// from this constructor, so the derived constructor calls it.
cCharaPage::cCharaPage(int resID, cDlg* owner, cWndManager* manager, int page, int kind)
    : cEntryPage(resID, owner, kind, manager), m_nPage(page)
{
    m_cgStep[0].m_Info.Set(IDC_CHARA_PREV);
    m_cgStep[1].m_Info.Set(IDC_CHARA_NEXT);
    m_cgNo.m_Info.Set(IDC_CHARA_NO);
    m_cgPreview[0].m_Info.Set(IDC_CHARA_PREVIEW, 32, 32);
}

void cCharaPage::AddStepHandlers()
{
    m_vHandler.push_back({});
    m_vHandler.back().Set(CTRL_BUTTON, IDC_CHARA_PREV, [this] { Step(-1); });
    m_vHandler.push_back({});
    m_vHandler.back().Set(CTRL_BUTTON, IDC_CHARA_NEXT, [this] { Step(+1); });
}

void cCharaPage::AddHandler(int type, int id, std::function<void()> handler)
{
    m_vHandler.push_back({});
    m_vHandler.back().Set(type, static_cast<uint16_t>(id), std::move(handler));
}

// Null leaves the page unchanged. The controls are rebound if the window exists but not reloaded;
// the caller does that, as Step does with LoadQuietly.
void cCharaPage::SetData(cEdChara* rec)
{
    if (!rec)
        return;
    m_Data = *rec;
    CheckData();
    BuildNameLists();
    DescribeControls();
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        cQuiet quiet(m_nQuiet);
        BindControls();
    }
}

// Ties box i to inheritance flag first + i, so m_vInherit must be in flag order.
void cCharaPage::DescribeInheritBoxes(int first)
{
    // Replaced only when the count differs, so stepping to another record keeps the control
    // objects already attached to the window.
    if (m_cgInherit.size() != m_vInherit.size())
        m_cgInherit = cVector<cCharaCheckGroup>(m_vInherit.size());
    // Growing the vector may move its elements, so it happens before their addresses are taken.
    if (m_Data.m_bbInherit.size() < static_cast<size_t>(cEdChara::kInheritGroups))
        m_Data.m_bbInherit.resize(cEdChara::kInheritGroups);
    for (size_t i = 0; i < m_vInherit.size(); ++i)
        m_cgInherit[i].m_Info.Set(m_vInherit[i].wCheckID, &m_Data.m_bbInherit[size_t(first) + i]);
}

// Entry 0 is not stepped to, so fewer than two entries leave nothing to show.
bool cCharaPage::HasPaletteCopy() const
{
    return SteppingContext() && m_lpList && m_lpList->size() >= 2;
}

void cCharaPage::SetNoCaption()
{
    if (SteppingContext())
        SetNoText(&m_cgNo.m_Ctrl, StageDoc.m_nSelIndex);
}

void cCharaPage::LoadQuietly()
{
    cQuiet quiet(m_nQuiet);
    LoadControls();
}

void cCharaPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    cQuiet quiet(m_nQuiet);
    AddCtrls(this, m_cgInherit);
    AddCtrls(this, m_cgStep);
    AddCtrl(this, m_cgNo);
    AddCtrls(this, m_cgPreview);
    AttachControls();
    if (SteppingContext()) {
        SetNoCaption();
    } else {
        // A stage cell and the project's default record have no neighbours
        // to step to.
        for (int id : {IDC_CHARA_NO, IDC_CHARA_PREV, IDC_CHARA_NEXT})
            ShowCtrl(this, id, false);
    }
    LoadControls();
    UpdateEnabling();
    // Set last: until then OnCommand ignores the notices that loading causes, and Draw returns at
    // once.
    m_bInitialized = 1;
}

// The value handlers come last because they start from the enabled state left by the earlier
// calls; OnSheetChanged, for example, returns when its combo is disabled.
void cCharaPage::UpdateEnabling()
{
    cQuiet quiet(m_nQuiet);
    UpdateInheritGroups();
    UpdateBoxesEnabling();
    UpdateOperationGroups(CurrentOperation());
    RunValueHandlers();
}

// Another page may have changed m_Data or stepped to another entry meanwhile, so values, enabling
// and number are all renewed.
void cCharaPage::Refresh()
{
    LoadQuietly();
    UpdateEnabling();
    SetNoCaption();
}

void cCharaPage::Step(int delta)
{
    if (!HasPaletteCopy())
        return;
    cVector<cEdChara>& list = *m_lpList;
    // The current edits go into the list first; SetData below overwrites m_Data.
    StoreControls();
    if (list.InRange(StageDoc.m_nSelIndex))
        list[StageDoc.m_nSelIndex] = m_Data;
    // With five entries the limits are 1 and 4.
    AddWrap(&StageDoc.m_nSelIndex, delta, 1, static_cast<int>(list.size()) - 1);
    // Points into the list, so it holds only while the list is not resized.
    StageDoc.m_lpEditChara = &list[StageDoc.m_nSelIndex];
    SetData(StageDoc.m_lpEditChara);
    LoadQuietly();
    SetNoCaption();
    AfterStep();
    // The new entry's boxes decide which groups are inherited.
    UpdateEnabling();
    Draw();
}

void cCharaPage::OnInheritClick(const INHERITGROUP& g)
{
    // Ticking a box stores first, or the reload would discard edits not yet in m_Data. Unticking
    // keeps the inherited values and only updates the enabling.
    if (CheckState(g.wCheckID) != 0) {
        StoreControls();
        m_Data.ApplyInherit();
        LoadQuietly();
    }
    UpdateEnabling();
}

void cCharaPage::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    // A list's edit runs its dialog modally from here: the sheet, and this
    // page with it, may be gone when it returns.
    const std::weak_ptr<const bool> life = LifeToken();
    cDlg::OnCommand(wParam, lParam);
    if (life.expired() || !m_bInitialized)
        return;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // BN_CLICKED is 0, which menu commands carry too, so a menu ID must not equal a box ID.
    const INHERITGROUP* box = code == BN_CLICKED ? InheritGroupOf(id) : nullptr;
    if (box)
        OnInheritClick(*box);
    else
        RunHandler(wParam);
    if (life.expired())
        return;
    OnPageCommand(wParam, lParam);
    if (life.expired())
        return;
    RedrawList();
    // Only edit notices are held back during a load; other commands still report a change to the
    // sheet.
    const bool edit = code == EN_UPDATE || code == EN_CHANGE;
    if (m_lpSheet && !(edit && m_nQuiet))
        m_lpSheet->Changed(this);
}

intptr_t cCharaPage::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The page's own handlers run while the object is whole and before the
    // base forgets the window.
    if (msg == WM_DESTROY)
        OnPageDestroy();
    const std::weak_ptr<const bool> life = LifeToken();
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (life.expired())
        return result;
    switch (msg) {
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 1;
    case WM_CLOSE: End(0); return 1;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!hdr)
            break;
        if (hdr->code == PSN_KILLACTIVE) {
            // Store before copying: this is how edits made here reach the other pages, including
            // the basic page that writes the record back.
            StoreControls();
            if (auto* sheet = dynamic_cast<cCharaDataSheet*>(m_lpSheet))
                sheet->CopyToPages(m_Data, m_nPage);
        } else if (hdr->code == PSN_SETACTIVE) {
            Refresh();
            Draw();
        } else if (hdr->code == PSN_APPLY) {
            OnApply();
        } else if (hdr->code == PSN_RESET) {
            OnReset();
        }
        break;
    }
    case WM_COMMAND:
        // The command may have destroyed the window while the object still exists.
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            Draw();
        break;
    default: break;
    }
    return result;
}

void cCharaPage::Draw()
{
    if (!m_bInitialized)
        return;
    // Works on a copy, so values not yet stored are drawn without entering m_Data.
    cEdChara shown = m_Data;
    PreviewRecord(shown);
    for (cCharaBitmapGroup& view : m_cgPreview) {
        cCtrlBitmap& c = view.m_Ctrl;
        if (!c.HasWindow())
            continue;
        c.m_Back.Clear(0);
        DrawCharaGraphic(&c.m_Back, 0, 0, shown, 0);
        c.Present();
    }
}

/*
 * Implements the database pages for animation sets and for single animations, and the dialog both
 * open to edit an animation's patterns. The controls are bound by address to fields of a page's
 * work copy, so they must be bound again whenever that data may have moved. Before opening the
 * dialog, a page puts the animation into StageDoc.m_lpEditAnime, which the dialog's constructor
 * reads, and clears it afterwards. The pages' previews add the sample player's value to the start
 * cell, while the dialog's preview adds the cell of the current pattern.
 */
#include "editor/database/AnimePages.h"

#include "common/BgmPlayer.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/DatabaseSheet.h"
#include "platform/system/Text.h"

#include <new>

namespace {

// The animation sample's value this frame: the cell the player shows (0
// while it holds nothing to show).
int SampleValue(int advance)
{
    if (AnimeSample.IsEmpty())
        return 0;
    // Only 1 moves the player on; other values read the same cell again, so extra redraws do not
    // speed up the animation.
    const int value = advance == 1 ? AnimeSample.Next() : AnimeSample.GetValue();
    return value < 0 ? 0 : value;
}

} // namespace

// The number after the sign is the pattern count: a name with four patterns ends in ×4.
void AnimeLineText(std::string& out, int, cEdAnime* anime)
{
    out = anime->m_strName + SJ(" ×") + std::to_string(anime->m_Pattern.size());
}

// Frame 12 with time 5 reads 12-5, with the word for execution in front if the pattern runs
// commands.
void PatternText(std::string& out, int, cEdAnimePattern* pattern)
{
    out = (pattern->m_bCommand ? SJ("実行 ") : std::string()) + std::to_string(pattern->m_nFrame) + "-" +
          std::to_string(pattern->m_nTime);
}

// Keeps the addresses of the animation's fields, so the animation must stay in place until the
// next Bind.
void cSampleCtrls::Bind(cEdAnime& anime)
{
    m_Kind.m_Info.Set(IDC_DB_SAMPLE_KIND, &anime.m_nSampleSource, g_strGraphicSource, 0);
    m_Number.m_Info.Set(IDC_DB_SAMPLE_NUMBER, &anime.m_nSample, 1, 119, IDC_DB_SAMPLE_NUMBER_SPIN, 1);
    m_Cell.m_Info.Set(IDC_DB_SAMPLE_CELL, &anime.m_nSampleStart, 0, 19, IDC_DB_SAMPLE_CELL_SPIN, 1);
    m_View.m_Info.Set(IDC_DB_SAMPLE_VIEW, 32, 32);
    // Attached controls follow at once; their ranges stay as the kind set them.
    m_Kind.m_Ctrl.m_lpValue = &anime.m_nSampleSource;
    m_Number.m_Ctrl.m_lpValue = &anime.m_nSample;
    m_Cell.m_Ctrl.m_lpValue = &anime.m_nSampleStart;
}

// Bind must have run before, since it fills in the ids and values the controls are attached with.
void cSampleCtrls::Attach(cDlg* dlg)
{
    AddCtrl(dlg, m_Kind);
    AddCtrl(dlg, m_Number);
    AddCtrl(dlg, m_Cell);
    AddCtrl(dlg, m_View);
}

// --- The animation-set page ---------------------------------------------------------

cAnimeSetPage::cAnimeSetPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDatabasePage(resID, owner, kind, manager, Database.m_AnimeSet, IDC_ANIMESET_LIST, 0, 999), m_cgOffsets(3),
      m_cgButtons(2)
{
    m_strName = "db-anime-set";
    m_cgName.m_Info.Set(IDC_DB_NAME, &m_Work.m_strName, kDbNameChars, 1);
    m_cgOffsets[0].m_Info.Set(IDC_ANIMESET_FLY, &m_Work.m_nFlyOffset, 0, 999, 1202, 1);
    m_cgOffsets[1].m_Info.Set(IDC_ANIMESET_INVINCIBLE, &m_Work.m_nInvincibleOffset, 0, 999, 1200, 1);
    m_cgOffsets[2].m_Info.Set(IDC_ANIMESET_BLOCK, &m_Work.m_nBlockOffset, 0, 999, 1264, 1);
    m_cgAnimes.m_Info.Set(IDC_ANIMESET_ANIMES, nullptr, &m_Work.m_Anime, nullptr, 0, AnimeLineText, 0,
                          cEdAnimeSet::kAnimeCount, cEdAnimeSet::kAnimeCount, 0, 0, 0);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_DB_SAMPLE_LIST);
    // The sample fields live in the first animation of the work copy: room
    // for more than the four keeps them in place when a set is copied in.
    m_Work.m_Anime.reserve(16);
    // Bound after the reserve, which can move the animations and would leave the controls with old
    // addresses.
    BindSample();
}

cAnimeSetPage::~cAnimeSetPage()
{
    SafeDelete(m_lpPatternDlg);
}

// A set without animations binds to m_Spare, so the controls have valid fields to write to in any
// case.
void cAnimeSetPage::BindSample()
{
    m_Sample.Bind(m_Work.m_Anime.InRange(0) ? m_Work.m_Anime[0] : m_Spare);
}

void cAnimeSetPage::AttachControls()
{
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrls(this, m_cgOffsets);
    AddCtrl(this, m_cgAnimes);
    m_Sample.Attach(this);
    AddCtrls(this, m_cgButtons);
    // Selects the first animation, so EditPatterns has one to work on from the start.
    m_cgAnimes.m_Ctrl.SetCurSel(0, false);
}

// Loading can replace the animations in the work copy, so the binding is renewed after it.
void cAnimeSetPage::LoadWork()
{
    cDatabasePage::LoadWork();
    BindSample();
}

// Bound before the base class acts, so that whatever it stores from the controls goes to the
// present first animation.
void cAnimeSetPage::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    BindSample();
    cDatabasePage::OnCommand(wParam, lParam);
}

// The order matters: the list changes the record first, then the sample fields are bound to it,
// and only then are the other controls refreshed from it.
void cAnimeSetPage::OnRecordSelChange(uintptr_t wParam)
{
    m_cgList.m_Ctrl.OnSelChange();
    BindSample();
    UpdateControlsExcept(static_cast<int>(wParam), &m_cgList.m_Ctrl);
}

void cAnimeSetPage::OnRecordsReplaced(uintptr_t wParam)
{
    BindSample();
    cDatabasePage::OnRecordsReplaced(wParam);
}

bool cAnimeSetPage::OnPageCommand(uintptr_t wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_ANIMESET_ANIMES:
        if (code == LBN_SELCHANGE)
            m_cgAnimes.m_Ctrl.OnSelChange();
        else if (code == LBN_DBLCLK)
            EditPatterns();
        break;
    case IDC_ANIMESET_EDIT:
        if (code == BN_CLICKED)
            EditPatterns();
        break;
    case IDC_DB_SAMPLE_LIST:
        if (code == BN_CLICKED)
            ChooseSampleCell(this);
        break;
    default: break;
    }
    return true;
}

void cAnimeSetPage::EditPatterns()
{
    // Animation 0 is checked as well as the chosen one, because the sample settings are copied
    // from it.
    const int d = m_cgAnimes.m_Ctrl.GetCurDataIndex();
    if (!m_Work.m_Anime.InRange(d) || !m_Work.m_Anime.InRange(0))
        return;
    cEdAnime& target = m_Work.m_Anime[d];
    const cEdAnime& first = m_Work.m_Anime[0];
    // The dialog shows the set's sample graphic, which the first animation holds.
    target.m_nSampleSource = first.m_nSampleSource;
    target.m_nSample = first.m_nSample;
    target.m_nSampleStart = first.m_nSampleStart;
    // Set before EditItem, because the dialog's constructor picks it up, and cleared afterwards so
    // that no pointer into the work copy remains.
    StageDoc.m_lpEditAnime = &target;
    const int result = m_cgAnimes.m_Ctrl.EditItem(m_lpPatternDlg, IDD_ANIME_PATTERN, m_lpWndManager, 0, true);
    StageDoc.m_lpEditAnime = nullptr;
    // Only OK gets here. The lines are rebuilt because they show pattern counts, and the work copy
    // is then stored in the record list.
    if (result == 1) {
        m_cgAnimes.m_Ctrl.UpdateItems();
        m_cgList.m_Ctrl.StoreWork();
    }
}

// Gives the sample player the selected animation; with none in range it keeps the one it had.
void cAnimeSetPage::AfterChangeStep()
{
    const int d = m_cgAnimes.m_Ctrl.GetCurDataIndex();
    if (m_Work.m_Anime.InRange(d))
        SetSampleAnime(m_Work.m_Anime[d]);
}

void cAnimeSetPage::DrawSample(int advance)
{
    if (!m_bInitialized)
        return;
    int cell = CtrlValue(IDC_DB_SAMPLE_CELL);
    const int anime = CurrentAnime();
    // Animations 2 and 3 of a set are shown with the fly offset: start cell 4, offset 10 and
    // player value 2 give cell 16. The numbers come from the controls, so an edit shows at once.
    if (anime == 2 || anime == 3)
        cell += CtrlValue(IDC_ANIMESET_FLY);
    cell += SampleValue(advance);
    DrawSampleCell(&m_Sample.m_View.m_Ctrl, m_Scratch, CtrlValue(IDC_DB_SAMPLE_KIND),
                   CtrlValue(IDC_DB_SAMPLE_NUMBER), static_cast<int16_t>(cell));
}

// Saves only when the page sits in a cDatabaseSheet; in another kind of sheet this does nothing.
void cAnimeSetPage::OnApply()
{
    if (auto* sheet = dynamic_cast<cDatabaseSheet*>(m_lpSheet))
        sheet->SaveDatabase();
}

void cAnimeSetPage::OnPageDestroy()
{
    BgmPlayer.Stop();
    // Only while the stage editor window still holds this sheet: a window
    // that goes away with the sheet open wants no call back.
    cStageEditWnd* wnd = g_lpStageEditWnd;
    // Both pointers are compared as cPropSheet, the type the page holds its sheet by.
    if (wnd && m_lpSheet && static_cast<cPropSheet*>(wnd->m_lpDatabaseSheet) == m_lpSheet)
        wnd->OnDatabaseChanged();
}

// --- The animation page -----------------------------------------------------------------

cAnimePage::cAnimePage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDatabasePage(resID, owner, kind, manager, Database.m_Anime, IDC_ANIME_LIST, 1, 999), m_cgButtons(3)
{
    m_strName = "db-anime";
    m_cgName.m_Info.Set(IDC_DB_NAME, &m_Work.m_strName, kDbNameChars, 1);
    // One binding lasts for the life of the page, since the work copy is itself the animation and
    // does not move.
    m_Sample.Bind(m_Work);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_DB_SAMPLE_LIST);
    m_cgButtons[2].m_Info.Set(IDC_ANIME_PATTERNS);
}

cAnimePage::~cAnimePage()
{
    SafeDelete(m_lpPatternDlg);
}

void cAnimePage::AttachControls()
{
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgName);
    m_Sample.Attach(this);
    AddCtrls(this, m_cgButtons);
}

bool cAnimePage::OnPageCommand(uintptr_t wParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return true;
    switch (LOWORD(wParam)) {
    case IDC_ANIME_PATTERNS: EditPatterns(); break;
    case IDC_DB_SAMPLE_LIST: ChooseSampleCell(this); break;
    default: break;
    }
    return true;
}

// Runs the dialog on the work copy with the manager's windows disabled. They are enabled again on
// every path after that, also when the dialog could not be created.
void cAnimePage::EditPatterns()
{
    if (CurrentRecord() == -1)
        return;
    // A page without its own manager uses the global one. The local copy also serves the last
    // line, where the page may be gone.
    cWndManager* manager = m_lpWndManager ? m_lpWndManager : &WndManager;
    StageDoc.m_lpEditAnime = &m_Work;
    manager->EnableAll(false);
    m_lpPatternDlg = new (std::nothrow)
        cAnimePatternDlg(IDD_ANIME_PATTERN, this, 1, nullptr, manager, FindCtrl(this, IDC_ANIME_PATTERNS), 1);
    if (!m_lpPatternDlg) {
        manager->ReportOutOfMemory();
    } else {
        // The page can be destroyed while the dialog runs, and its destructor then deletes the
        // dialog. Touching m_lpPatternDlg after that would use freed memory, so the token is asked
        // first.
        const std::weak_ptr<const bool> life = LifeToken();
        m_lpPatternDlg->DoModal(0);
        if (!life.expired())
            SafeDelete(m_lpPatternDlg);
    }
    // These two steps use no member of the page, so they work even if it was destroyed meanwhile.
    StageDoc.m_lpEditAnime = nullptr;
    manager->EnableAll(true);
}

void cAnimePage::AfterChangeStep()
{
    SetSampleAnime(m_Work);
}

// As on the set page but without a fly offset: start cell 4 and player value 2 give cell 6.
void cAnimePage::DrawSample(int advance)
{
    if (!m_bInitialized)
        return;
    const int cell = CtrlValue(IDC_DB_SAMPLE_CELL) + SampleValue(advance);
    DrawSampleCell(&m_Sample.m_View.m_Ctrl, m_Scratch, CtrlValue(IDC_DB_SAMPLE_KIND),
                   CtrlValue(IDC_DB_SAMPLE_NUMBER), static_cast<int16_t>(cell));
}

// --- The pattern dialog -----------------------------------------------------------------

cAnimePatternDlg::cAnimePatternDlg(int resID, cDlg* owner, int kind, void*, cWndManager* manager, cCtrl* placeBy,
                                   int placed)
    : cDlg(resID, owner, kind, manager, placeBy, placed), m_cgEdits(2)
{
    m_strName = "anime-pattern";
    // Without an animation handed over, m_Spare takes its place, so the pointer is valid
    // throughout.
    m_lpAnime = StageDoc.m_lpEditAnime ? StageDoc.m_lpEditAnime : &m_Spare;
    // Null when the owner is not the set page. This decides below whether a fly offset applies and
    // whether the command check box can be used.
    m_lpSetPage = dynamic_cast<cAnimeSetPage*>(owner);
    if (m_lpSetPage)
        m_nSetAnimeSel = m_lpSetPage->CurrentAnime();
    // The first pattern is read a few lines below, so there must be at least one.
    if (m_lpAnime->m_Pattern.empty())
        m_lpAnime->m_Pattern.push_back(cEdAnimePattern());
    // The dialog edits a copy of the patterns, with the current one in m_Work. OK stores through
    // the controls, while Cancel ends without storing.
    m_vPatterns = m_lpAnime->m_Pattern;
    m_Work = m_vPatterns[0];
    m_cgPatterns.m_Info.Set(IDC_PATTERN_LIST, &m_lpAnime->m_Pattern, &m_vPatterns, &m_Work, 1, PatternText, 0, 1, 99,
                            0, 1, 0);
    m_cgCommand.m_Info.Set(IDC_PATTERN_COMMAND, &m_Work.m_bCommand);
    m_cgEdits[0].m_Info.Set(IDC_PATTERN_CELL, &m_Work.m_nFrame, 0, 299, 1203, 1);
    m_cgEdits[1].m_Info.Set(IDC_PATTERN_TIME, &m_Work.m_nTime, 1, 9999, 1205, 1);
    m_cgView.m_Info.Set(IDC_DB_SAMPLE_VIEW, 32, 32);
}

cAnimePatternDlg::~cAnimePatternDlg() = default;

void cAnimePatternDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_Bitmap.ctrl.m_hWnd))
        m_Bitmap.ctrl.Show(false);
    AddCtrl(this, m_cgPatterns);
    AddCtrls(this, m_cgEdits);
    AddCtrl(this, m_cgCommand);
    AddCtrl(this, m_cgView);
    m_cgPatterns.m_Ctrl.SetCommandID(108, 115, 1, 1);
    m_cgPatterns.m_Ctrl.SetCurSel(0, true);
    // Whether a pattern executes the commands means something only for
    // the animations that flows run, not for those of an animation set.
    if (m_lpSetPage)
        EnableCtrl(this, IDC_PATTERN_COMMAND, false);
    LoadControls();
    m_bInitialized = 1;
}

intptr_t cAnimePatternDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE: End(0); return 1;
    case WM_DESTROY: return result;
    case WM_CONTEXTMENU: {
        // The screen position comes in two signed 16-bit halves, as a screen left of the main one
        // has negative coordinates: 0xFFF6 means -10.
        POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
        cCtrlList<cEdAnimePattern>& list = m_cgPatterns.m_Ctrl;
        // The row under the mouse is selected before the menu opens, so the chosen command acts on
        // that row.
        if (list.SelectAt(pt)) {
            // On false the method returns at once, without using the dialog's members again.
            if (!RunPopupCommand(*this, list.m_hMenu, pt))
                return 1;
        }
        break;
    }
    default: break;
    }
    if (m_bInitialized && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return result;
}

void cAnimePatternDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdAnimePattern>& list = m_cgPatterns.m_Ctrl;
    switch (id) {
    case IDC_PATTERN_OK:
        // Stored before End, because End empties the registry of controls.
        StoreControls();
        End(IDOK);
        // Returns directly, since the code below would go on using the controls of a dialog that
        // has ended.
        return;
    case IDC_PATTERN_CANCEL: End(0); return;
    case IDC_PATTERN_INSERT:
        // A new row changes the current pattern, so the other controls are refreshed from it; the
        // list is left out.
        if (code == BN_CLICKED && list.InsertNew())
            UpdateControlsExcept(static_cast<int>(wParam), &list);
        break;
    case IDC_PATTERN_DELETE:
        if (code == BN_CLICKED && list.Delete())
            UpdateControlsExcept(static_cast<int>(wParam), &list);
        break;
    // Draws at once, as the preview reads the cell from the edit itself.
    case IDC_PATTERN_CELL: Draw(); break;
    case IDC_PATTERN_LIST:
        if (code == LBN_SELCHANGE) {
            list.OnSelChange();
            UpdateControlsExcept(static_cast<int>(wParam), &list);
        }
        break;
    default: break;
    }
    // Shortcuts and menu commands can change the rows or the current pattern, so both the list and
    // the fields are refreshed.
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) {
        list.UpdateItems();
        UpdateControlsExcept(static_cast<int>(wParam), &list);
    }
    // After an edit, the fields are stored into m_Work first and StoreWork then passes it to the
    // list. In the reverse order the list would receive the old values.
    if (m_bInitialized && GetChangedControl(wParam)) {
        for (cCtrl* c : m_Ctrls)
            if (c->m_nType != CTRL_LIST)
                c->Store();
        list.StoreWork();
    }
    RedrawList();
}

void cAnimePatternDlg::Draw()
{
    // Nothing once End has emptied the registry: the window is going.
    if (!m_bInitialized || m_Ctrls.empty())
        return;
    // Sample start 2 and pattern cell 5 give cell 7; for animations 2 and 3 of a set, a fly offset
    // of 10 makes it 17.
    int cell = m_lpAnime->m_nSampleStart + m_cgEdits[0].m_Ctrl.GetValue();
    if (m_lpSetPage && (m_nSetAnimeSel == 2 || m_nSetAnimeSel == 3))
        cell += m_lpSetPage->CtrlValue(IDC_ANIMESET_FLY);
    DrawSampleCell(&m_cgView.m_Ctrl, m_Scratch, m_lpAnime->m_nSampleSource, m_lpAnime->m_nSample,
                   static_cast<int16_t>(cell));
}

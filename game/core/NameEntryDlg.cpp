/*
 * Builds and runs the small dialog that edits one name string in place. The constructor registers
 * the template, picks the string with BoundName and prepares at most one edit entry for it;
 * OnInitDialog later attaches that entry to the window and loads its text. OK stores the controls
 * into the string before ending with 1, while the other ways out end with 0 and store nothing. A
 * ranking name can only be bound if SetRankingNameSource was called before the dialog is
 * constructed.
 */
#include "game/core/NameEntryDlg.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "game/core/DDraw.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"

cNameEntryDlg* cNameEntryDlg::s_lpInstance = nullptr;

namespace {

// Empty until a source is installed. BoundName tests for that, since calling an empty
// std::function throws.
std::function<std::string*()> g_RankingName;

DLGTEMPLATE BuildNameEntryTemplate()
{
    DLGTEMPLATE t;
    t.cx = 111;
    t.cy = 65;
    t.dwStyle = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.strFont = "IPAPGothic";
    t.nPointSize = 9;
    t.vItems = {
        {IDC_NAMEENTRY_BITMAP, eCtrlKind::Custom, "", 7, 7, 20, 21, 0},
        {IDC_NAMEENTRY_EDIT, eCtrlKind::Edit, "", 75, 12, 24, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_NAMEENTRY_OK, eCtrlKind::Button, "OK", 30, 35, 50, 18, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {-1, eCtrlKind::Static, "登録名(3文字まで)", 15, 15, 56, 8, 0},
    };
    return t;
}

std::string* BoundName()
{
    // Tested first, so the options name wins even while a play scene exists. The dialog keeps the
    // returned pointer, so the string has to outlive it.
    if (g_SceneManager.m_nPlayMode == 5)
        return &g_UserOption.m_strName;
    if (g_lpScenePlay && g_RankingName)
        return g_RankingName();
    return nullptr;
}

} // namespace

void RegisterNameEntryTemplate()
{
    RegisterDialogTemplate(IDD_NAMEENTRY, BuildNameEntryTemplate);
}

void SetRankingNameSource(std::function<std::string*()> source)
{
    g_RankingName = std::move(source);
}

POINT NameEntryPosition(bool windowed, POINT clientOnScreen)
{
    POINT pt{240, 220};
    if (windowed) {
        pt.x += clientOnScreen.x;
        pt.y += clientOnScreen.y;
    }
    return pt;
}

cNameEntryDlg::cNameEntryDlg(int resID, cDlg* parent, int kind, cWndManager* manager)
{
    RegisterNameEntryTemplate();
    Init(resID, parent, kind, manager);
    s_lpInstance = this;
    // The template's own size stays (no client size is given).
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480});

    // The dialog is drawn inside the game window, whose client area is the
    // whole of the dialogs' screen: its client position is the origin.
    POINT pos = NameEntryPosition(g_bWindowMode != 0, POINT{0, 0});
    SetSavedPos(pos.x, pos.y);
    // With the zero origin passed above, both window modes give (240, 220), which puts the cursor
    // at (320, 285).
    m_ptCursor = POINT{pos.x + 80, pos.y + 65};

    m_lpBound = BoundName();
    if (m_lpBound) {
        sEditEntry e;
        e.lpEdit = std::make_unique<cCtrlEdit>();
        e.desc.nID = IDC_NAMEENTRY_EDIT;
        e.desc.lpStr = m_lpBound;
        e.desc.nLimit = 4;
        e.desc.nCols = 3;
        e.desc.nLines = 1;
        e.desc.bCountChars = 1;
        m_vEdit.push_back(std::move(e));
    }
}

cNameEntryDlg::~cNameEntryDlg()
{
    // Only a modeless dialog whose window still lives has to be ended and taken off the manager; a
    // missing manager is reported like a failed removal.
    if (m_bModeless && cNativeWnd::IsLiveWnd(m_hWnd)) {
        End(0);
        if (!m_lpWndManager || !m_lpWndManager->RemoveWindow(this))
            ErrorBox("ウインドウの破棄に失敗！");
    }
    // m_Ctrls holds bare pointers to controls that m_vEdit owns, so it is emptied first.
    m_Ctrls.clear();
    m_vEdit.clear();
    // A dialog constructed later may have taken the pointer over, and then it must stay.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cNameEntryDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    for (sEditEntry& e : m_vEdit) {
        e.lpEdit->Attach(this, e.desc);
        m_Ctrls.push_back(e.lpEdit.get());
    }
    // Has to come before the selection below, which measures the edit's text to select all of it.
    LoadControls();
    if (!m_vEdit.empty() && cNativeWnd::IsLiveWnd(m_vEdit.front().lpEdit->m_hWnd)) {
        HWND edit = m_vEdit.front().lpEdit->m_hWnd;
        edit->SetFocus();
        edit->SetSel(0, static_cast<int>(edit->GetText().size()));
    }
    m_bInitialized = 1;
}

intptr_t cNameEntryDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    intptr_t base = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: return 1;
    case WM_CLOSE: End(0); return 1;
    default: return base != 0 ? 1 : 0;
    }
}

void cNameEntryDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_NAMEENTRY_OK:
        StoreControls();
        End(1);
        break;
    case IDC_NAMEENTRY_CANCEL: End(0); break;
    default: break;
    }
}

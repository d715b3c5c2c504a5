/*
 * Runs a tabbed sheet window over a list of page dialogs, either modeless or modal. Create and
 * DoModal both go through MakeWindow, which builds the frame and shows page 0; from then on
 * SheetProc turns window messages into ShowPage, ApplyAll and CloseByUser. Those three talk to the
 * pages by WM_NOTIFY codes sent through NotifyPage. m_nCurPage and m_bClosed are the shared state:
 * once the sheet is closed, page switching and drawing stop until MakeWindow resets both.
 */
#include "common/PropSheet.h"

#include "common/Dlg.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"

cPropSheet::cPropSheet(int modeless, cDlg* owner, cWndManager* manager)
    : m_bModeless(modeless), m_hOwner(owner ? owner->m_hWnd : nullptr), m_lpOwner(owner), m_lpWndManager(manager)
{
}

cPropSheet::~cPropSheet()
{
    // The window goes first because its procedure captures this and walks m_vPages on WM_DESTROY.
    // The page objects must therefore still exist here; clearing the vectors below does not delete
    // them.
    Destroy();
    // Only a modeless sheet is registered.
    if (m_bModeless && (!m_lpWndManager || !m_lpWndManager->RemoveSheet(this)))
        ErrorBoxF("ウインドウの破棄に失敗！");
    m_vPageHandles.clear();
    m_vPages.clear();
}

bool cPropSheet::Create()
{
    m_bModeless = 1;
    if (!MakeWindow())
        return false;
    m_hSheet->Show(true);
    return true;
}

int cPropSheet::DoModal()
{
    m_bModeless = 0;
    if (!MakeWindow())
        return -1;
    // CloseByUser ends this loop through EndModal. Any result other than IDOK is reported as
    // IDCANCEL.
    int result = SysWnd().RunModal(m_hSheet);
    m_hSheet = nullptr;
    return result == IDOK ? IDOK : IDCANCEL;
}

bool cPropSheet::MakeWindow()
{
    m_bClosed = false;
    m_nCurPage = -1;
    // Pages get their back pointers before any page window exists, so they are in place when
    // WM_INITDIALOG is sent.
    for (cDlg* page : m_vPages) {
        page->m_bModeless = 1;
        page->m_lpSheet = this;
        page->m_lpParentClass = m_lpOwner;
    }
    cWndPlatform& p = SysWnd();
    m_hSheet = p.CreateTopWindow(m_hOwner, m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!m_hSheet) {
        ErrorBox("ウインドウの生成に失敗！");
        // A failed sheet also asks its owner window to close. The message is posted, so it is
        // handled only after this call has returned.
        if (m_hOwner)
            PostMessage(m_hOwner, WM_CLOSE, 0, 0);
        return false;
    }
    // PropSheetCurrentPage reads this property back as a cPropSheet pointer, so name and pointer
    // type must match there.
    m_hSheet->SetProp("PROPSHEET_CLASS", this);
    m_hSheet->SetProc([this](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) { return SheetProc(h, msg, wp, lp); });
    m_vPageHandles.clear();
    // Tab containers are stored in page order: ShowPage uses one index for both m_vPages and
    // m_vPageHandles.
    for (size_t i = 0; i < m_vPages.size(); ++i) {
        DLGTEMPLATE t;
        FindDialogTemplate(m_vPages[i]->m_nResID, t);
        m_vPageHandles.push_back(p.AddSheetTab(m_hSheet, t.strCaption, static_cast<int>(i)));
    }
    p.CreateChild(m_hSheet, IDOK, eCtrlKind::Button, "OK", RECT{}, WS_VISIBLE);
    p.CreateChild(m_hSheet, IDCANCEL, eCtrlKind::Button, "キャンセル", RECT{}, WS_VISIBLE);
    // The apply button starts disabled and waits for a page to call Changed.
    p.CreateChild(m_hSheet, ID_APPLY_NOW, eCtrlKind::Button, "適用", RECT{}, WS_VISIBLE | WS_DISABLED);
    for (cDlg* page : m_vPages)
        page->m_hSheet = m_hSheet;
    if (!m_vPages.empty())
        ShowPage(0);
    return true;
}

void cPropSheet::Destroy()
{
    if (cNativeWnd::IsLiveWnd(m_hSheet))
        m_hSheet->Destroy();
    m_hSheet = nullptr;
}

intptr_t cPropSheet::SheetProc(HWND, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: CloseByUser(true); return 1;
        case IDCANCEL: CloseByUser(false); return 1;
        case ID_APPLY_NOW:
            ApplyAll();
            // Disabling comes after ApplyAll, so a Changed call made by a page while it applies
            // does not leave the button enabled.
            if (HWND apply = GetDlgItem(m_hSheet, ID_APPLY_NOW))
                apply->SetStyle(apply->GetStyle() | WS_DISABLED);
            return 1;
        default: return 0;
        }
    case WM_CLOSE: CloseByUser(false); return 1;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // idFrom carries the index of the chosen tab here, not a control id.
        if (hdr && hdr->code == TCN_SELCHANGE)
            ShowPage(static_cast<int>(hdr->idFrom));
        return 1;
    }
    case WM_DESTROY:
        for (cDlg* page : m_vPages)
            page->m_hSheet = nullptr;
        return 1;
    default: return 0;
    }
}

void cPropSheet::NotifyPage(cDlg* page, int code)
{
    // A page whose tab was never shown has no window, so it receives no notifications, PSN_APPLY
    // and PSN_RESET included.
    if (!cNativeWnd::IsLiveWnd(page->m_hWnd))
        return;
    NMHDR hdr;
    hdr.hwndFrom = m_hSheet;
    hdr.idFrom = 0;
    hdr.code = code;
    // SendMessage returns only after the page has handled the message, so the header can live on
    // the stack.
    SendMessage(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
}

void cPropSheet::ShowPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vPages.size()) || m_bClosed)
        return;
    // The old page is told while it is still current and visible, then hidden. Choosing the
    // current page again skips this but still sends PSN_SETACTIVE below.
    if (m_nCurPage >= 0 && m_nCurPage != index) {
        cDlg* old = m_vPages[m_nCurPage];
        NotifyPage(old, PSN_KILLACTIVE);
        if (cNativeWnd::IsLiveWnd(old->m_hWnd))
            old->m_hWnd->Show(false);
    }
    m_nCurPage = index;
    cDlg* page = m_vPages[index];
    // The window is made on the first visit only; later visits show the same one again, with its
    // contents kept.
    if (!cNativeWnd::IsLiveWnd(page->m_hWnd)) {
        HWND hwnd = SysWnd().CreatePageWindow(page->m_nResID, m_vPageHandles[index]);
        if (!hwnd) {
            ErrorBox("ウインドウの生成に失敗！");
            return;
        }
        page->m_hSheet = m_hSheet;
        // Binding comes before WM_INITDIALOG so that the page object already has its window when
        // it initialises its controls.
        page->BindWindow(hwnd);
        SendMessage(hwnd, WM_INITDIALOG, 0, 0);
    }
    if (cNativeWnd::IsLiveWnd(page->m_hWnd))
        page->m_hWnd->Show(true);
    SysWnd().SelectSheetTab(m_hSheet, index);
    NotifyPage(page, PSN_SETACTIVE);
}

void cPropSheet::ApplyAll()
{
    // The current page hands on what it shows first, as when it is left, so
    // the page that writes back sees it.
    if (m_nCurPage >= 0 && m_nCurPage < static_cast<int>(m_vPages.size()))
        NotifyPage(m_vPages[m_nCurPage], PSN_KILLACTIVE);
    // The loop runs over a copy, so a page that changes m_vPages in its handler does not
    // invalidate the iteration.
    for (cDlg* page : std::vector<cDlg*>(m_vPages))
        NotifyPage(page, PSN_APPLY);
}

void cPropSheet::CloseByUser(bool apply)
{
    if (m_bClosed)
        return;
    if (apply)
        ApplyAll();
    else
        for (cDlg* page : std::vector<cDlg*>(m_vPages))
            NotifyPage(page, PSN_RESET);
    // Set only after the pages were notified, so CurrentPage still works inside their handlers. It
    // also makes a later close request do nothing.
    m_bClosed = true;
    if (!m_bModeless) {
        // A modal sheet is not hidden or deleted here; ending the loop lets DoModal return, and
        // the caller keeps the object.
        if (cNativeWnd::IsLiveWnd(m_hSheet))
            SysWnd().EndModal(m_hSheet, apply ? IDOK : IDCANCEL);
        return;
    }
    if (cNativeWnd::IsLiveWnd(m_hSheet)) {
        m_hSheet->Show(false);
        // The next message through the filter removes the sheet.
        PostMessage(m_hSheet, WM_NULL, 0, 0);
    }
}

void cPropSheet::SetCurSel(int page)
{
    ShowPage(page);
}

void cPropSheet::DrawPage()
{
    if (m_nCurPage >= 0 && m_nCurPage < static_cast<int>(m_vPages.size()) && !m_bClosed)
        m_vPages[m_nCurPage]->Draw();
}

void cPropSheet::AddStyle(uint32_t bits)
{
    // The bits go straight to the window and are not remembered, so a call before the window
    // exists has no effect.
    if (cNativeWnd::IsLiveWnd(m_hSheet))
        m_hSheet->SetStyle(m_hSheet->GetStyle() | bits);
}

void cPropSheet::RemoveStyle(uint32_t bits)
{
    if (cNativeWnd::IsLiveWnd(m_hSheet))
        m_hSheet->SetStyle(m_hSheet->GetStyle() & ~bits);
}

void cPropSheet::Changed(cDlg*)
{
    // The page argument is not used: one change on any page enables the button for the whole
    // sheet.
    if (HWND apply = GetDlgItem(m_hSheet, ID_APPLY_NOW))
        apply->SetStyle(apply->GetStyle() & ~WS_DISABLED);
}

bool cPropSheet::IsApplyEnabled() const
{
    HWND apply = GetDlgItem(m_hSheet, ID_APPLY_NOW);
    return apply && apply->IsEnabled();
}

HWND cPropSheet::CurrentPage() const
{
    // Null here covers a closed sheet, a destroyed window and a sheet without pages alike.
    if (m_bClosed || !cNativeWnd::IsLiveWnd(m_hSheet) || m_nCurPage < 0 ||
        m_nCurPage >= static_cast<int>(m_vPages.size()))
        return nullptr;
    HWND page = m_vPages[m_nCurPage]->m_hWnd;
    return cNativeWnd::IsLiveWnd(page) ? page : nullptr;
}

HWND PropSheetCurrentPage(HWND sheet)
{
    if (!cNativeWnd::IsLiveWnd(sheet))
        return nullptr;
    auto* ps = static_cast<cPropSheet*>(sheet->GetProp("PROPSHEET_CLASS"));
    return ps ? ps->CurrentPage() : nullptr;
}

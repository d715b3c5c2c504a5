/*
 * Fixes the order in which a settings page sets up its controls, handles a command and answers the
 * sheet's notifications, calling hooks that a derived page fills in.
 */
#include "editor/app/SheetPage.h"

#include "common/PropSheet.h"

cSheetPage::cSheetPage(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 2000, .nMaxH = 2000, .dwStyle = WS_CHILD});
    Init(resID, owner, kind, manager);
}

void cSheetPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachControls();
    UpdateEnable();
    LoadControls();
    // Run again because the values just loaded decide which controls are enabled.
    UpdateEnable();
    m_bInitialized = 1;
}

void cSheetPage::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    // A refused command reaches neither the handlers nor the sheet, so it does not mark the page
    // as changed.
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    OnPageCommand(wParam, lParam);
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
    if (m_lpSheet)
        m_lpSheet->Changed(this);
}

intptr_t cSheetPage::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The page's own handlers run while the object is whole and before the
    // base forgets the window.
    if (msg == WM_DESTROY)
        OnPageDestroy();
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE: End(0); break;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->code == PSN_SETACTIVE)
            UpdateEnable();
        else if (hdr && hdr->code == PSN_APPLY)
            OnApply();
        break;
    }
    case WM_INITDIALOG:
    case WM_COMMAND: break;
    default: return result;
    }
    // End or a command handler may have destroyed the window, so it is tested before drawing.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return 1;
}

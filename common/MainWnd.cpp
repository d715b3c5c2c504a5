/*
 * Builds a top-level window without the visible style, then sizes and binds it before sending
 * WM_CREATE. BaseProc lets the base class handle that message first and calls OnCreate afterwards,
 * keeping the base class's result.
 */
#include "common/MainWnd.h"

intptr_t cMainWnd::BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    intptr_t result = cWnd::BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CREATE)
        OnCreate(wParam, lParam);
    return result;
}

bool cMainWnd::Create(const std::string& titleUtf8)
{
    HWND hwnd = SysWnd().CreateTopWindow(m_hParent, titleUtf8, m_dwStyle & ~WS_VISIBLE);
    if (!hwnd)
        return false;
    if (m_bHasMenu && m_hMenu)
        SysWnd().SetMenu(hwnd, m_hMenu);
    hwnd->SetWindowPos(m_nPosX, m_nPosY, m_rcWindow.Width(), m_rcWindow.Height());
    BindWindow(hwnd);
    SendMessage(hwnd, WM_CREATE, 0, 0);
    UpdateLayout();
    return true;
}

/*
 * Finds the dialog for a key event through the window property that KeyboardHook sets, then posts
 * the key to it. The installed flag and the Ctrl state are shared by all cHook objects.
 */
#include "common/Hook.h"

int cHook::s_bCtrlDown = 0;

namespace {
bool g_bHookInstalled = false;
}

cHook::~cHook()
{
    // Removed only while it still names this object, since another cHook may have attached itself
    // to the same window.
    if (cNativeWnd::IsLiveWnd(m_hDlg) && m_hDlg->GetProp("cHook") == this)
        m_hDlg->RemoveProp("cHook");
}

bool cHook::KeyboardHook(HWND dlg, int modeless)
{
    m_hDlg = dlg;
    m_bModeless = modeless;
    if (cNativeWnd::IsLiveWnd(dlg))
        dlg->SetProp("cHook", this);
    if (!g_bHookInstalled)
        g_bHookInstalled = SysWnd().InstallKeyboardHook();
    return g_bHookInstalled;
}

bool cHook::IsInstalled()
{
    return g_bHookInstalled;
}

void cHook::UnhookKeyboard()
{
    if (g_bHookInstalled)
        SysWnd().RemoveKeyboardHook();
    g_bHookInstalled = false;
}

bool cHook::IsDialogKey(int key)
{
    return key == VK_SPACE || (key >= VK_LEFT && key <= VK_DOWN) || key == VK_DELETE ||
           (key >= VK_F1 && key <= VK_F8);
}

void cHook::KeyboardHookProc(int code, int key, intptr_t lParam)
{
    if (code < 0 || code == HC_NOREMOVE)
        return;
    HWND active = SysWnd().GetActiveWindow();
    if (!active)
        return;
    auto* hook = static_cast<cHook*>(active->GetProp("cHook"));
    // A hook since attached to another dialog leaves its property on the old window, which then
    // gets no keys.
    if (!hook || hook->m_hDlg != active)
        return;
    if (lParam & KEY_UP_FLAG) {
        // Cleared before the test below, so a modeless dialog still gets the release of Ctrl
        // itself.
        if (key == VK_CONTROL)
            s_bCtrlDown = 0;
        if (!(hook->m_bModeless && s_bCtrlDown))
            PostMessage(active, WM_KEYUP, static_cast<uintptr_t>(key), lParam);
        return;
    }
    bool composing = SysWnd().ImeHasComposition(active);
    if (key == VK_RETURN && composing)
        return;
    if (key == VK_TAB)
        return;
    if (key != VK_RETURN) {
        // Tested before the Ctrl state; during a composition these keys fall through to WM_KEYDOWN
        // instead.
        if (!composing && IsDialogKey(key)) {
            PostMessage(active, WM_HOOKKEYDOWN, static_cast<uintptr_t>(key), lParam);
            return;
        }
        if (key == VK_CONTROL)
            s_bCtrlDown = 1;
    }
    if (!(hook->m_bModeless && s_bCtrlDown))
        PostMessage(active, WM_KEYDOWN, static_cast<uintptr_t>(key), lParam);
}

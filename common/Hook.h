// cHook: forwards the keys of the UI thread to the active dialog, so that a
// dialog sees WM_KEYDOWN / WM_KEYUP even while one of its controls has the
// focus. The back end installs one application-wide key filter
// (cWndPlatform::InstallKeyboardHook) that calls KeyboardHookProc for every
// key event with its Windows virtual-key code; the event always goes on to
// the focused control as well.
//
// Keys posted: key up as WM_KEYUP; Return as WM_KEYDOWN unless an input
// method holds a composition (then the key only confirms it); Tab never;
// dialog keys (IsDialogKey) as message 2024 when no composition is open;
// other keys as WM_KEYDOWN. A modeless dialog gets nothing while Ctrl is down
// (its accelerators handle those through the window manager).
#pragma once

#include "common/NativeWnd.h"

constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;

class cHook {
public:
    cHook() = default;
    virtual ~cHook();
    cHook(const cHook&) = delete;
    cHook& operator=(const cHook&) = delete;

    // Attaches the dialog window (property "cHook") and installs the hook if
    // none is installed yet; returns whether a hook is installed.
    bool KeyboardHook(HWND dlg, int modeless);
    static void KeyboardHookProc(int code, int key, intptr_t lParam);
    static bool IsDialogKey(int key);
    static void UnhookKeyboard();
    static bool IsInstalled();

    // The Ctrl key as the hook saw it; dialogs pass it to OnKeyDown.
    static int IsCtrlDown() { return s_bCtrlDown; }
    // Forgets a Ctrl key seen down (a new session of windows starts).
    static void ResetCtrlDown() { s_bCtrlDown = 0; }

    HWND m_hDlg = nullptr;
    int m_bModeless = 0;

private:
    static int s_bCtrlDown;
};

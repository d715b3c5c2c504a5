/*
 * Keeps the lists of registered windows and property sheets, filters message-loop messages for
 * them, and shows message boxes either over an owner window or through the full-screen display.
 * TranslateMessage tries accelerators, then closed sheets, then dialog navigation, and stops at
 * the first step that handles the message. Handlers run from here can change the lists, so the
 * dispatching loops walk copies and check that a window is still registered before touching it.
 * The error box helpers end in ShowMessageBox, which takes the display route when the registered
 * hooks report full screen.
 */
#include "common/WndManager.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "common/Wnd.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace {

DISPLAYHOOKS g_Display;

bool DisplayIsFullScreen()
{
    return g_Display.isFullScreen && g_Display.isFullScreen();
}

// The window an accelerator entry of wnd targets now, or null.
bool IsAccelTarget(const cWnd* wnd, HWND active)
{
    if (!cNativeWnd::IsLiveWnd(wnd->m_hWnd) || !active)
        return false;
    if (wnd->m_hWnd == active)
        return true;
    // While a property sheet is in use the active window is the sheet, not its page. A page
    // therefore qualifies through its sheet, and only while it is the page on display, so the
    // accelerators of hidden pages stay silent.
    return wnd->m_nKind == 2 && wnd->m_hSheet == active && PropSheetCurrentPage(active) == wnd->m_hWnd;
}

} // namespace

bool cWndManager::TranslateMessage(const MSG& msg)
{
    cWndPlatform& p = SysWnd();
    HWND active = p.GetActiveWindow();
    // Copies: a command may close windows and sheets.
    std::vector<cWnd*> windows(m_lWindows.begin(), m_lWindows.end());
    for (cWnd* wnd : windows) {
        // HasWindow only compares addresses, so it must come first: an entry of the copy may have
        // left the registry since, and must not be dereferenced.
        if (!HasWindow(wnd) || !IsAccelTarget(wnd, active))
            continue;
        std::list<ACCELENTRY> accel = wnd->GetAccelerators();
        for (const ACCELENTRY& e : accel) {
            if (!e.hAccel)
                continue;
            // An entry with its own focus window fires only while that control has the focus. A
            // null focus window, or the window itself, makes the entry apply whenever the window
            // is active.
            if (e.hFocus && e.hFocus != wnd->m_hWnd && p.GetFocus() != e.hFocus)
                continue;
            if (::TranslateAccelerator(wnd->m_hWnd, e.hAccel, msg))
                return true;
        }
    }
    std::vector<SHEETENTRY> sheets(m_lSheets.begin(), m_lSheets.end());
    for (const SHEETENTRY& e : sheets) {
        HWND sheetWnd = e.lpSheet->m_hSheet;
        // A live sheet without a current page is one the user has closed: a modeless sheet stays a
        // window until its owner destroys it.
        if (!cNativeWnd::IsLiveWnd(sheetWnd) || PropSheetCurrentPage(sheetWnd))
            continue;
        cPropSheet** slot = e.lpOwnerSlot;
        e.lpSheet->Destroy();
        delete e.lpSheet;
        if (slot)
            *slot = nullptr;
        // At most one sheet is removed per call. Returning here keeps the copied entries from
        // being used after a deletion; a further closed sheet waits for the next message.
        return true;
    }
    for (cWnd* wnd : windows)
        if (HasWindow(wnd) && cNativeWnd::IsLiveWnd(wnd->m_hWnd) && p.IsDialogMessage(wnd->m_hWnd, msg))
            return true;
    for (const SHEETENTRY& e : std::vector<SHEETENTRY>(m_lSheets.begin(), m_lSheets.end()))
        if (cNativeWnd::IsLiveWnd(e.lpSheet->m_hSheet) && p.IsDialogMessage(e.lpSheet->m_hSheet, msg))
            return true;
    return false;
}

void cWndManager::AddWindow(cWnd* wnd)
{
    if (wnd && !HasWindow(wnd))
        m_lWindows.push_back(wnd);
}

bool cWndManager::RemoveWindow(cWnd* wnd)
{
    auto it = std::find(m_lWindows.begin(), m_lWindows.end(), wnd);
    if (it == m_lWindows.end())
        return false;
    m_lWindows.erase(it);
    return true;
}

bool cWndManager::HasWindow(const cWnd* wnd) const
{
    return std::find(m_lWindows.begin(), m_lWindows.end(), wnd) != m_lWindows.end();
}

void cWndManager::AddSheet(cPropSheet* sheet, cPropSheet** ownerSlot)
{
    if (sheet && !HasSheet(sheet))
        m_lSheets.push_back(SHEETENTRY{sheet, ownerSlot});
}

bool cWndManager::RemoveSheet(const cPropSheet* sheet)
{
    auto it = std::find_if(m_lSheets.begin(), m_lSheets.end(), [&](const SHEETENTRY& e) { return e.lpSheet == sheet; });
    if (it == m_lSheets.end())
        return false;
    m_lSheets.erase(it);
    return true;
}

bool cWndManager::HasSheet(const cPropSheet* sheet) const
{
    return std::any_of(m_lSheets.begin(), m_lSheets.end(), [&](const SHEETENTRY& e) { return e.lpSheet == sheet; });
}

void cWndManager::ReleaseSheetOwner(cPropSheet** ownerSlot)
{
    if (!ownerSlot)
        return;
    // The copy keeps the loop valid if destroying a sheet takes its entry out of m_lSheets.
    std::vector<SHEETENTRY> sheets(m_lSheets.begin(), m_lSheets.end());
    for (const SHEETENTRY& e : sheets) {
        if (e.lpOwnerSlot != ownerSlot)
            continue;
        e.lpSheet->Destroy();
        delete e.lpSheet;
    }
    *ownerSlot = nullptr;
}

void cWndManager::ShowAll(bool show)
{
    for (cWnd* wnd : m_lWindows)
        wnd->Show(show);
    for (const SHEETENTRY& e : m_lSheets)
        if (cNativeWnd::IsLiveWnd(e.lpSheet->m_hSheet))
            e.lpSheet->m_hSheet->Show(show);
}

void cWndManager::EnableAll(bool enable)
{
    for (cWnd* wnd : m_lWindows) {
        if (enable)
            wnd->RemoveStyle(WS_DISABLED);
        else
            wnd->AddStyle(WS_DISABLED);
    }
    for (const SHEETENTRY& e : m_lSheets) {
        if (enable)
            e.lpSheet->RemoveStyle(WS_DISABLED);
        else
            e.lpSheet->AddStyle(WS_DISABLED);
    }
}

void cWndManager::FrameAll()
{
    // OnFrame may close other windows; those are still in the copy, and HasWindow skips them.
    for (cWnd* wnd : std::vector<cWnd*>(m_lWindows.begin(), m_lWindows.end()))
        if (HasWindow(wnd))
            wnd->OnFrame();
}

namespace {
HWND g_hBoxOwner = nullptr;
}

HWND CurrentBoxOwner()
{
    return cNativeWnd::IsLiveWnd(g_hBoxOwner) ? g_hBoxOwner : nullptr;
}

int cWndManager::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type)
{
    if (DisplayIsFullScreen())
        return DDMessageBoxAnswer(text, caption, type);
    // The box handler shows the box over its owner (nested boxes restore
    // the outer one's owner).
    HWND outer = g_hBoxOwner;
    // Saved and restored like a stack: if a box over window 1 leads to a second box over window 2,
    // CurrentBoxOwner gives window 2 until the second is answered, then window 1 again.
    g_hBoxOwner = owner;
    int answer = SysMessageBox(text, caption, type);
    g_hBoxOwner = outer;
    return answer;
}

int cWndManager::ShowMessageBoxActive(const std::string& text, const std::string& caption, unsigned type)
{
    return ShowMessageBox(SysWnd().GetActiveWindow(), text, caption, type);
}

void cWndManager::ErrorBox(const std::string& text)
{
    ShowMessageBoxActive(text, "エラー", MB_OK | MB_ICONERROR);
}

void cWndManager::ErrorBoxF(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    ErrorBox(s);
}

void cWndManager::ErrorBoxOwnerF(HWND owner, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    ShowMessageBox(owner, s, "エラー", MB_OK | MB_ICONERROR);
}

int cWndManager::DebugErrorBoxF(const char* fmt, ...)
{
    // With the log off nothing is formatted or shown, and the result 0 tells the caller so.
    if (!IsECLogEnabled())
        return 0;
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    ErrorBox(s);
    return 1;
}

void cWndManager::ReportOutOfMemory()
{
    ErrorBox("メモリが不足しています！");
    SysRequestClose();
}

void SetDisplayHooks(DISPLAYHOOKS hooks)
{
    g_Display = std::move(hooks);
}

bool DDSetDialogMode(bool enter)
{
    // Having nothing to switch counts as success, so DDMessageBoxAnswer still shows its box when
    // no display is full screen.
    if (!DisplayIsFullScreen() || !g_Display.setDialogMode)
        return true;
    return g_Display.setDialogMode(enter);
}

int DDMessageBoxAnswer(const std::string& text, const std::string& caption, unsigned type)
{
    ReportLog("DDMessageBox [%s] %s", caption.c_str(), text.c_str());
    if (!DDSetDialogMode(true))
        return 0;
    int answer = SysMessageBox(text, caption, type);
    DDSetDialogMode(false);
    return answer;
}

bool DDMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    return DDMessageBoxAnswer(text, caption, type) != 0;
}

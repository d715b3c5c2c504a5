// cHeadlessPlatform: the window platform without a toolkit. Windows are
// plain cNativeWnd trees built from the templates, posted messages wait in a
// queue until DispatchPosted runs them (then the pending paints), and modal
// dialogs run through a modal runner the test supplies (it answers the
// dialog and returns). Cursor, keys, input-method composition, work area and
// the active and focused windows are state the test sets.
//
// It is the platform of the core's tests and the one in use until a back
// end installs its own. UI thread only, except Post, which any thread may
// call.
#pragma once

#include "common/NativeWnd.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class cHeadlessPlatform : public cWndPlatform {
public:
    RECT GetWorkArea() override { return m_rcWorkArea; }
    bool GetCursorPos(POINT& pt) override;
    bool IsKeyDown(int vk) override;
    HWND GetActiveWindow() override { return Live(m_hActive); }
    void SetActiveWindow(HWND wnd) override { m_hActive = wnd; }
    HWND GetFocus() override { return Live(m_hFocus); }
    void SetFocus(HWND wnd) override;
    int Metric(eMetric m) override { return StandardMetric(m); }
    bool ImeHasComposition(HWND) override { return m_bImeComposing; }
    void Beep() override {}
    void SetCursorShape(eCursorShape shape) override { m_eCursor = shape; }

    HWND CreateTopWindow(HWND owner, const std::string& titleUtf8, uint32_t style) override;
    HWND CreateDialogWindow(int resID, HWND owner, bool modal) override;
    HWND CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                     uint32_t style) override;
    int RunModal(HWND dlg) override;
    void EndModal(HWND dlg, int result) override;
    bool IsDialogMessage(HWND, const MSG&) override { return false; }

    void Post(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    int DispatchPosted() override;
    void DeleteLater(HWND wnd) override;

    HWND CreatePageWindow(int resID, HWND container) override;
    HWND AddSheetTab(HWND sheet, const std::string& titleUtf8, int index) override;
    void SelectSheetTab(HWND, int) override {}

    int TrackPopupMenu(int menuID, int x, int y, HWND owner) override;
    // The buttons' tips (empty for a separator) become the toolbar's items
    // (with the command as item data; the buttons take their states), the
    // parts' texts the status bar's.
    bool AddToolBarButtons(HWND toolBar, const std::vector<TOOLBUTTON>& buttons, const cBmpImage& strip) override;
    void SetStatusText(HWND statusBar, int part, const std::string& cp932) override;
    void EnableToolBarButton(HWND toolBar, int cmd, bool enabled) override { m_ButtonOff[{toolBar, cmd}] = !enabled; }
    void CheckToolBarButton(HWND toolBar, int cmd, bool checked) override { m_ButtonChecks[{toolBar, cmd}] = checked; }
    bool IsToolBarButtonEnabled(HWND toolBar, int cmd) override { return !m_ButtonOff[{toolBar, cmd}]; }
    bool IsToolBarButtonChecked(HWND toolBar, int cmd) override { return m_ButtonChecks[{toolBar, cmd}]; }
    void SetMenu(HWND wnd, int menuID) override;
    bool SetWindowIcon(HWND wnd, int iconID) override;
    void CheckMenuItem(HWND wnd, int cmd, bool checked) override { m_MenuChecks[{wnd, cmd}] = checked; }
    void EnableMenuItem(HWND wnd, int cmd, bool enabled) override { m_MenuGreyed[{wnd, cmd}] = !enabled; }
    bool IsMenuItemChecked(HWND wnd, int cmd) override { return m_MenuChecks[{wnd, cmd}]; }
    bool IsMenuItemEnabled(HWND wnd, int cmd) override { return !m_MenuGreyed[{wnd, cmd}]; }
    bool InstallKeyboardHook() override { return true; }
    void RemoveKeyboardHook() override {}
    bool RenderText(const std::string&, int, int, const std::string&, std::vector<uint8_t>&, int&, int&) override
    {
        return false;
    }

    // State the test sets.
    void SetWorkArea(RECT rc) { m_rcWorkArea = rc; }
    void SetCursorPos(POINT pt) { m_ptCursor = pt; }
    void SetCursorFails(bool fails) { m_bCursorFails = fails; }
    void SetKeyDown(int vk, bool down) { m_Keys[vk] = down; }
    void SetImeComposing(bool composing) { m_bImeComposing = composing; }
    // Runs inside RunModal with the dialog; it ends the dialog (EndModal) or
    // returns, which leaves the result 0.
    void SetModalRunner(std::function<int(HWND)> runner) { m_ModalRunner = std::move(runner); }
    eCursorShape CursorShape() const { return m_eCursor; }
    int LastPopupMenu() const { return m_nLastPopupMenu; }
    // The next popup menus answer these commands in order (a greyed one, or
    // none left, as a dismissed menu: 0).
    void QueuePopupAnswer(int cmd) { m_vPopupAnswers.push_back(cmd); }

private:
    static HWND Live(HWND wnd) { return cNativeWnd::IsLiveWnd(wnd) ? wnd : nullptr; }

    RECT m_rcWorkArea{0, 0, 1280, 1024};
    POINT m_ptCursor;
    bool m_bCursorFails = false;
    std::map<int, bool> m_Keys;
    bool m_bImeComposing = false;
    eCursorShape m_eCursor = eCursorShape::Arrow;
    std::function<int(HWND)> m_ModalRunner;
    int m_nLastPopupMenu = 0;
    std::vector<int> m_vPopupAnswers;
    HWND m_hActive = nullptr;
    HWND m_hFocus = nullptr;
    std::mutex m_PostLock;
    std::vector<MSG> m_vPosted;
    std::vector<std::unique_ptr<cNativeWnd>> m_vGraveyard;
    std::map<HWND, int> m_ModalResults;
    std::map<std::pair<HWND, int>, bool> m_MenuChecks;
    std::map<std::pair<HWND, int>, bool> m_MenuGreyed;
    std::map<std::pair<HWND, int>, bool> m_ButtonOff;
    std::map<std::pair<HWND, int>, bool> m_ButtonChecks;
};

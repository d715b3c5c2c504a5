// The Qt platform of the window framework: windows and dialogs as widgets,
// dialog templates built with the template font's metrics, property-sheet
// tabs, menus, toolbars and status bars, posted messages through the Qt
// event loop, the application-wide key filter (keyboard hook and the window
// manager's message filter) with its own key table, message boxes
// (QMessageBox with はい / いいえ / キャンセル / OK) and file dialogs
// (QFileDialog).
//
// The sources are split by concern: QtPlatform.cpp (windows, modal loops,
// posting, installation), QtDialogs.cpp (templates, property sheets,
// message boxes, file dialogs), QtBars.cpp (menus, toolbars, status bars),
// QtKeys.cpp (the key table and the key filter), QtSurface.cpp (text and
// surfaces as images).
//
// InstallQtPlatform needs a QApplication; call it once on the UI thread
// after creating it. When ZMB_UI_SCRIPT names a script, the test harness
// (UiHarness.h) answers the message boxes and file dialogs instead of
// showing them and drives the windows as the script says.
#pragma once

#include "common/NativeWnd.h"

#include <QImage>

#include <map>

class cWndManager;
class cDibSurface;
class cQtWnd;
class QObject;
class QFont;

class cQtPlatform : public cWndPlatform {
public:
    cQtPlatform();
    ~cQtPlatform() override;

    RECT GetWorkArea() override;
    bool GetCursorPos(POINT& pt) override;
    bool IsKeyDown(int vk) override;
    HWND GetActiveWindow() override;
    void SetActiveWindow(HWND wnd) override;
    HWND GetFocus() override;
    void SetFocus(HWND wnd) override;
    int Metric(eMetric m) override;
    bool ImeHasComposition(HWND wnd) override;
    void Beep() override;
    void SetCursorShape(eCursorShape shape) override;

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
    void SelectSheetTab(HWND sheet, int index) override;

    int TrackPopupMenu(int menuID, int x, int y, HWND owner) override;
    bool AddToolBarButtons(HWND toolBar, const std::vector<TOOLBUTTON>& buttons, const cBmpImage& strip) override;
    void SetStatusText(HWND statusBar, int part, const std::string& cp932) override;
    void EnableToolBarButton(HWND toolBar, int cmd, bool enabled) override;
    void CheckToolBarButton(HWND toolBar, int cmd, bool checked) override;
    bool IsToolBarButtonEnabled(HWND toolBar, int cmd) override;
    bool IsToolBarButtonChecked(HWND toolBar, int cmd) override;
    void SetMenu(HWND wnd, int menuID) override;
    bool SetWindowIcon(HWND wnd, int iconID) override;
    void CheckMenuItem(HWND wnd, int cmd, bool checked) override;
    void EnableMenuItem(HWND wnd, int cmd, bool enabled) override;
    bool IsMenuItemChecked(HWND wnd, int cmd) override;
    bool IsMenuItemEnabled(HWND wnd, int cmd) override;
    // A top-level window was activated or deactivated: WM_ACTIVATEAPP goes
    // to every top-level window when the program as a whole changes.
    void OnWindowActivation();
    bool InstallKeyboardHook() override;
    void RemoveKeyboardHook() override;
    bool RenderText(const std::string& faceCp932, int charW, int charH, const std::string& cp932,
                    std::vector<uint8_t>& coverage, int& w, int& h) override;

    // The key table: what the key filter saw of each virtual key.
    void OnKey(int vk, bool down) { m_Keys[vk] = down; }
    bool IsHookOn() const { return m_bHookOn; }
    void SetComposing(bool composing) { m_bComposing = composing; }
    // Scripted (the harness runs): the cursor stays where the script put it,
    // popup menus take their answers from the script, nothing beeps.
    void SetScripted(bool scripted) { m_bScripted = scripted; }
    bool IsScripted() const { return m_bScripted; }
    void QueuePopupAnswer(int cmd) { m_vPopupAnswers.push_back(cmd); }
    // Where the scripted cursor is (screen pixels; the origin until set).
    void SetScriptCursor(POINT pt) { m_ptScriptCursor = pt; }

    // Every top-level window made here, with the template id it came from.
    struct TOPWND {
        HWND hWnd;
        int nResID;
    };
    std::vector<TOPWND> TopWindows() const;

private:
    void LayoutSheet(HWND sheet);
    HWND BuildItems(cQtWnd* parent, const struct DLGTEMPLATE& t, const QFont& font);

    QObject* m_pKeyFilter = nullptr;
    std::map<int, bool> m_Keys;
    bool m_bHookOn = false;
    bool m_bComposing = false;
    bool m_bScripted = false;
    POINT m_ptScriptCursor{};
    std::vector<int> m_vPopupAnswers;
    HWND m_hActive = nullptr;
    HWND m_hFocus = nullptr;
    std::map<HWND, int> m_Results;
    // Modal loops of windows that are not dialogs (a modal property sheet).
    std::map<HWND, class QEventLoop*> m_ModalLoops;
    std::map<HWND, int> m_ResIDs;
    bool m_bWaitCursor = false;
    bool m_bAppActive = false;

    friend cQtPlatform* InstallQtPlatform(cWndManager* manager);
};

// Installs the Qt platform, the Qt message-box and file-dialog handlers and
// the key filter; the manager's TranslateMessage becomes the message filter.
// Returns the platform (owned by this module, alive until exit).
cQtPlatform* InstallQtPlatform(cWndManager* manager);

// A surface as an image (8 bits through its colour table).
QImage DibToQImage(const cDibSurface& surface);

// Virtual-key code of a Qt key (0 when it has none), and back.
int QtKeyToVk(int qtKey);
int VkToQtKey(int vk);

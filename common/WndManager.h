// cWndManager: the registry of a program's modeless dialogs and property
// sheets, the message-loop filter that routes accelerators and dialog
// navigation to them, and the framework's message boxes.
//
// TranslateMessage runs, in order: the accelerators of the active window
// (or of the current page of the active sheet), the removal of sheets the
// user closed, then dialog navigation for windows and for sheets. UI thread
// only. The manager never owns windows; a sheet entry remembers the owner's
// pointer to the sheet so a closed sheet can be deleted and that pointer
// cleared. An owner that goes away first calls ReleaseSheetOwner.
//
// Box texts are UTF-8.
#pragma once

#include "common/NativeWnd.h"

#include <functional>
#include <list>
#include <string>

class cWnd;
class cPropSheet;

class cWndManager {
public:
    cWndManager() = default;
    ~cWndManager() = default;
    cWndManager(const cWndManager&) = delete;
    cWndManager& operator=(const cWndManager&) = delete;

    bool TranslateMessage(const MSG& msg);

    void AddWindow(cWnd* wnd);
    // False when the window was not registered.
    bool RemoveWindow(cWnd* wnd);
    bool HasWindow(const cWnd* wnd) const;
    void AddSheet(cPropSheet* sheet, cPropSheet** ownerSlot);
    bool RemoveSheet(const cPropSheet* sheet);
    bool HasSheet(const cPropSheet* sheet) const;
    // The owner of a sheet goes away: its sheet is destroyed and deleted
    // now and the slot cleared, so nothing writes through the slot later.
    void ReleaseSheetOwner(cPropSheet** ownerSlot);

    void ShowAll(bool show);
    void EnableAll(bool enable);
    // Every registered window gets OnFrame (the editor's idle loop).
    void FrameAll();

    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type);
    int ShowMessageBoxActive(const std::string& text, const std::string& caption, unsigned type);
    void ErrorBox(const std::string& text);
    void ErrorBoxF(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void ErrorBoxOwnerF(HWND owner, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    int DebugErrorBoxF(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void ReportOutOfMemory();

    const std::list<cWnd*>& Windows() const { return m_lWindows; }

private:
    struct SHEETENTRY {
        cPropSheet* lpSheet;
        cPropSheet** lpOwnerSlot;
    };
    std::list<cWnd*> m_lWindows;
    std::list<SHEETENTRY> m_lSheets;
};

// The owner of the box ShowMessageBox is showing (null outside one, or when
// the owner is gone): the box handler makes it the box's parent.
HWND CurrentBoxOwner();

// The game's display, which the message boxes consult: registered by the
// game; without it the display is never active.
struct DISPLAYHOOKS {
    std::function<bool()> isFullScreen;     // a display is active and full screen
    std::function<bool(bool)> setDialogMode; // enter or leave dialog mode
};
void SetDisplayHooks(DISPLAYHOOKS hooks);

// Shows a box over the full-screen display; the text also goes to the
// report log, so nothing is lost when the display refuses dialog mode
// (then false and no box).
bool DDMessageBox(const std::string& text, const std::string& caption, unsigned type);
bool DDSetDialogMode(bool enter);
// The same, giving the button chosen (IDYES ...) or 0 when no box was shown;
// ShowMessageBox uses it so a question keeps its answer in full screen.
int DDMessageBoxAnswer(const std::string& text, const std::string& caption, unsigned type);

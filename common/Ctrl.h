// cCtrl: the base of the dialog control objects. A control object is bound
// to one child window of a dialog by id (Attach) and registered in the
// dialog's registry, which calls the virtual operations below by control id
// and type (see cDlg::OnCommand). The concrete control classes are the
// editor's; the framework's own are cCtrlScroll and cCtrlEdit.
#pragma once

#include "common/NativeWnd.h"

#include <string>

class cDlg;

// Control types.
constexpr int CTRL_BUTTON = 1;
constexpr int CTRL_EDITVAL = 2;
constexpr int CTRL_EDITSTR = 3;
constexpr int CTRL_BITMAP = 4;
constexpr int CTRL_CHECK = 5;
constexpr int CTRL_COMBO = 7;
constexpr int CTRL_LIST = 8;
constexpr int CTRL_SCROLL = 11;

// The procedure a control object put on its window, with that window. It
// belongs to the object that installed it (the procedure calls back into
// that object, whose destructor takes it off again): a copy of the object
// starts without one, and an assignment keeps the target's own.
struct CTRLSUBCLASS {
    HWND hWnd = nullptr;
    cNativeWnd::WNDPROC lpfnOldProc;
    CTRLSUBCLASS() = default;
    CTRLSUBCLASS(const CTRLSUBCLASS&) {}
    CTRLSUBCLASS& operator=(const CTRLSUBCLASS&) { return *this; }
};

// A copy of a control copies every field, so vectors of control groups can
// grow. An assignment takes only the other control's window and ids; the
// target keeps its owner, kind, positions and busy flag, and each derived
// class assigns its own fields on top.
class cCtrl {
public:
    explicit cCtrl(int type = 0) : m_nType(type) {}
    virtual ~cCtrl() = default;
    cCtrl(const cCtrl&) = default;
    cCtrl& operator=(const cCtrl& other)
    {
        m_hWnd = other.m_hWnd;
        m_nID = other.m_nID;
        m_nBuddyID = other.m_nBuddyID;
        return *this;
    }

    virtual void Enable(bool enable);
    virtual void Load() {}
    virtual void Store() {}
    virtual void OnChange() {}
    // Non-zero when the notification or scroll message was handled.
    virtual int OnNotify(uintptr_t, intptr_t) { return 0; }
    virtual int OnScroll(uintptr_t, intptr_t) { return 0; }
    virtual int Reserved() { return 0; }
    virtual void Redraw() {}
    virtual void OnKillFocus() {}
    virtual void AfterCommand() {}
    virtual void OnKeyDown(int, intptr_t, int) {}

    // Binds to the dialog's child with that id (no window when there is none).
    void Attach(cDlg* dlg, int id);
    void UpdatePos();
    void SetSize(int cx, int cy);
    // Places the control at x, y of its dialog's client area, keeping its
    // size, and remembers the new position.
    void Move(int x, int y);
    bool HitTest(POINT screen) const;
    void Show(bool show);
    void RemoveStyle(uint32_t bits);
    bool HasStyle(uint32_t bits) const;
    bool IsEnabled() const;

    // Texts are CP932.
    void SetText(const std::string& text);
    void SetTextStr(const std::string& text) { SetText(text); }
    void SetTextF(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void SetTextStrDlg(const std::string& text);
    void GetText(std::string& out) const;

    HWND m_hWnd = nullptr;
    cDlg* m_lpDlg = nullptr;
    HWND m_hDlg = nullptr;
    int m_nType = 0;
    uint16_t m_nID = 0;
    POINT m_ptScreen;   // control window's left, top on the screen
    POINT m_ptRelative; // relative to the dialog's client area
    // Set while a control rewrites its own text, so the change notification
    // that rewrite causes is ignored.
    int m_bChanging = 0;
    // An edit that shows this control's value without being registered
    // itself (a slider's value box): its EN_UPDATE and EN_KILLFOCUS reach
    // this control's OnChange and OnKillFocus. 0: none.
    uint16_t m_nBuddyID = 0;
};

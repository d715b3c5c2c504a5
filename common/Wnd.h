// cWnd: the base of every window and dialog object of both programs.
//
// The object exists before its window: constructor, SetLayout, Init, then
// the window is created (by a derived class or by cDlg) and bound to the
// object with BindWindow, which routes every message of that window to
// WndProc. Every WndProc override calls BaseProc first. WM_DESTROY clears
// m_hWnd; deleting the object destroys a window it still has. UI thread only.
//
// Geometry: the usable client area (m_nClientX/Y/W/H) is the client size
// less toolbar rows (28 pixels each, at the top), the status bar (20 pixels)
// and the automatic scroll bars of dialogs.
#pragma once

#include "common/DibSurface.h"
#include "common/MouseState.h"
#include "common/NativeWnd.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class cWndManager;
class cCtrl;

struct ACCELENTRY {
    const std::vector<ACCEL>* hAccel = nullptr;
    HWND hFocus = nullptr;
};

// Layout flags of SetLayout.
constexpr int LAYOUT_HSCROLL = 1;
constexpr int LAYOUT_VSCROLL = 2;

// What SetLayout is given, named at the call:
// SetLayout({.nClientW = 384, .nClientH = 160, .dwStyle = WS_POPUP}).
// Sizes are client pixels without bars; 0 leaves a limit open.
struct WNDLAYOUT {
    int nClientW = 0;
    int nClientH = 0;
    int nMinW = 0;
    int nMinH = 0;
    int nMaxW = 0;
    int nMaxH = 0;
    uint32_t dwStyle = 0;
    int bHasMenu = 0;
    int nToolBarRows = 0;
    int nStatusKind = 0;  // 1: a status bar taken from the usable area; 2: added to the client only
    int nLayoutFlags = 0; // LAYOUT_HSCROLL | LAYOUT_VSCROLL
};

class cWnd {
public:
    cWnd();
    cWnd(cWnd* owner, int centre);
    cWnd(cCtrl* ownerCtrl, int centre);
    virtual ~cWnd();
    cWnd(const cWnd&) = delete;
    cWnd& operator=(const cWnd&) = delete;

    // Expires when the object goes. A handler that ran a modal loop (in
    // which anything may have deleted its window object) checks it before it
    // touches the object again.
    std::weak_ptr<const bool> LifeToken() const { return m_pLife; }

    virtual void OnFrame() {}
    virtual void OnCommand(uintptr_t, intptr_t) {}
    virtual void OnMouseMove(uintptr_t, intptr_t) {}
    virtual void OnLButtonDown(uintptr_t, intptr_t) {}
    virtual void OnRButtonDown(uintptr_t, intptr_t) {}
    virtual void OnLButtonDblClk(uintptr_t, intptr_t) {}
    virtual void OnRButtonDblClk(uintptr_t, intptr_t) {}
    virtual void OnLButtonUp(uintptr_t, intptr_t) {}
    virtual void OnRButtonUp(uintptr_t, intptr_t) {}
    virtual intptr_t WndProc(HWND, uint32_t, uintptr_t, intptr_t) { return 0; }
    virtual intptr_t BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    virtual void RedrawList() {}
    virtual void Draw() {}

    void Init(int resID, HWND parent, cWndManager* manager);
    // Routes the window's messages to WndProc (the window keeps the object
    // under the property "WND_CLASS").
    void BindWindow(HWND hwnd);

    void SetLayout(const WNDLAYOUT& layout);
    void CalcLayout();
    void UpdateLayout();
    void GetMinMaxInfo(MINMAXINFO* info) const;
    void GetPos(int& x, int& y) const;
    void Move(int x, int y);
    void Place();
    void GetClientRect(RECT* rc) const;
    void SetClientSize(int w, int h);
    void AddStyle(uint32_t bits);
    void RemoveStyle(uint32_t bits);
    void Show(bool show);
    void Enable(bool enable);

    // Buttons with images from the standard set (ToolImages.h) or from a
    // 16 x 15 strip bitmap; each call adds to the window's one toolbar
    // (made by the first call, m_hToolBar). A strip that cannot be read
    // gives buttons without pictures, with a report-log line.
    bool AddToolBarButtons(const std::vector<TOOLBUTTON>& buttons);
    bool AddToolBarBitmap(const std::vector<TOOLBUTTON>& buttons, const std::string& bitmapFile);
    // The window's status bar (m_hStatusBar), 20 pixels at the bottom of the
    // client area; made once, with the control id given.
    bool CreateStatusBar(int id = 0);
    void SetStatusText(int part, const std::string& cp932);
    void AddAccelerator(HWND focusWindow, int tableID);
    const std::list<ACCELENTRY>& GetAccelerators() const { return m_lAccel; }

    // Check marks and greying of the window's menu bar commands.
    void CheckMenuItem(int cmd, bool checked);
    void EnableMenuItem(int cmd, bool enabled);

    int UpdateMouse(int force, int mask);
    bool IsRightClick();
    void TrackPopup(int menuID);
    void EndCommand() { m_bInCommand = 0; }

    static const char* GetMessageName(uint32_t msg);

    // Saved position (-1000 = none) used by Place without an owner.
    void SetSavedPos(int x, int y) { m_nSavedX = x; m_nSavedY = y; }
    void SetTrace(int on) { m_bTrace = on; }
    bool IsActive() const;

    int m_nKind = 0; // 2 = a page of a property sheet
    HWND m_hWnd = nullptr;
    int m_hInstance = 0;
    uint16_t m_nResID = 0;
    HWND m_hParent = nullptr;
    HWND m_hSheet = nullptr;
    cWndManager* m_lpWndManager = nullptr;
    cDibSurface m_Dib[2];
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nClientX = 0;
    int m_nClientY = 0;
    int m_nClientW = 0;
    int m_nClientH = 0;
    cMouseState m_Mouse;
    POINT m_ptCursorScreen;
    cMouseState m_MousePrev;
    int m_bRightReady = 0;
    RECT m_rcInitClient;
    RECT m_rcClient;
    RECT m_rcMinTrack;
    RECT m_rcMaxTrack;
    WNDLAYOUT m_Layout; // as given to SetLayout
    RECT m_rcWindow;
    uint32_t m_dwStyle = 0;
    int m_bHasMenu = 0;
    int m_nToolBarRows = 0;
    int m_nStatusKind = 0;
    int m_nLayoutFlags = 0;
    HWND m_hToolBar = nullptr;
    HWND m_hStatusBar = nullptr;
    RECT m_rcFrameExtra; // left, top, right, bottom additions
    int m_hMenu = 0;
    int m_bInitialized = 0;
    int m_bInCommand = 0;
    std::string m_strName;
    int m_nSavedX = -1000;
    int m_nSavedY = -1000;

protected:
    void ClampToWorkArea(int& x, int& y) const;
    HWND ToolBar();

    std::list<ACCELENTRY> m_lAccel;
    int m_bTrace = 0;
    cCtrl* m_lpOwnerCtrl = nullptr;
    cWnd* m_lpOwnerWnd = nullptr;
    int m_bCentre = 0;

private:
    std::shared_ptr<const bool> m_pLife = std::make_shared<const bool>(true);
};

// The height of a toolbar row and of the status bar that layouts use
// (defaults kToolBarRowHeight and kStatusBarHeight); a value outside
// 1..kMaxBarHeight keeps the default.
void SetBarHeights(int toolBarRow, int statusBar);
int ToolBarRowHeight();
int StatusBarHeight();

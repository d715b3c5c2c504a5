// The toolkit-neutral window handle and the platform interface of the
// window framework.
//
// A cNativeWnd is what a window handle points to: a window, dialog or
// control of the running toolkit. Its messages go through one procedure
// (SetProc replaces it and hands back the previous one, which is how dialogs
// and scroll bars subclass). This base keeps every state itself, so the core
// runs and is tested without any toolkit; the Qt back end derives from it and
// overrides the state operations to act on its widgets.
//
// Lifetime: Destroy sends WM_DESTROY to the window and its children, detaches
// it and hands it to the platform for deletion once the current message is
// done (never while a handler of that window still runs). IsLiveWnd tells a
// handle that is still valid.
//
// Texts given to and read from windows are CP932 bytes (as records keep
// them); template texts are UTF-8 source literals.
#pragma once

#include "common/Vector.h"
#include "common/WinMessages.h"
#include "platform/system/ThreadQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Control kinds a template item or native control can be.
enum class eCtrlKind {
    Window,    // top-level window, dialog or page
    Static,
    Button,
    CheckBox,
    Edit,      // single- or multi-line (ES_MULTILINE in the style)
    ComboBox,
    ListBox,
    ScrollBar, // SBS_VERT in the style makes it vertical
    GroupBox,
    Custom,    // an empty child the editor draws into (bitmap views)
};

constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t SBS_VERT = 0x0001;

struct SCROLLINFO {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Runs one dispatched message. A throw does not end the program with the
// user's work unsaved: it is logged, then the program's close request (with
// its confirmation) follows, unless the failure already asked for it.
template <class Fn>
void GuardDispatch(const char* where, Fn&& fn)
{
    int requests = SysCloseRequestCount();
    if (!CatchAndLog(where, std::forward<Fn>(fn)) && SysCloseRequestCount() == requests)
        SysRequestClose();
}

class cNativeWnd {
public:
    using WNDPROC = std::function<intptr_t(HWND, uint32_t, uintptr_t, intptr_t)>;

    cNativeWnd(HWND parent, int id, eCtrlKind kind);
    virtual ~cNativeWnd();
    cNativeWnd(const cNativeWnd&) = delete;
    cNativeWnd& operator=(const cNativeWnd&) = delete;

    // Message procedure; returns the previous one.
    WNDPROC SetProc(WNDPROC proc);
    const WNDPROC& GetProc() const { return m_Proc; }
    // Runs the procedure now (the default handling when there is none).
    intptr_t Send(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // What a window does with a message nobody handled.
    virtual intptr_t DefProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);

    void Destroy();
    bool IsDestroyed() const { return m_bDestroyed; }

    // Geometry: GetWindowRect is the outer rectangle in screen pixels; the
    // client rectangle is 0, 0, client width, client height. SetWindowPos
    // takes screen pixels for a top-level window and the parent's client
    // coordinates for a child.
    virtual RECT GetWindowRect() const;
    virtual RECT GetClientRect() const;
    virtual void SetWindowPos(int x, int y, int w, int h);
    virtual POINT ScreenToClient(POINT pt) const;

    virtual uint32_t GetStyle() const { return m_dwStyle; }
    virtual void SetStyle(uint32_t style) { m_dwStyle = style; }
    virtual void Show(bool show);
    bool IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (GetStyle() & WS_DISABLED) == 0; }

    virtual void SetText(const std::string& cp932);
    virtual std::string GetText() const { return m_strText; }
    virtual void SetFocus();
    virtual void SetRedraw(bool on) { m_bRedraw = on; }
    bool GetRedraw() const { return m_bRedraw; }
    virtual void Invalidate() {}

    // Edit selection in bytes of the CP932 text.
    virtual void GetSel(int& start, int& end) const;
    virtual void SetSel(int start, int end);

    // Combo and list boxes. A programmatic selection never notifies.
    virtual void AddItem(const std::string& cp932);
    virtual void SetCurSel(int index);
    virtual int GetCurSel() const { return m_nCurSel; }
    int GetItemCount() const { return static_cast<int>(m_vItems.size()); }

    // Scroll bars: bar SB_CTL for a scroll-bar control, SB_HORZ / SB_VERT
    // for a window's own bars. The position is clamped to
    // [min, max - max(page - 1, 0)].
    virtual void SetScrollRange(int bar, int nMin, int nMax, bool redraw);
    virtual void SetScrollPage(int bar, int page, bool redraw);
    virtual void SetScrollPos(int bar, int pos, bool redraw);
    virtual SCROLLINFO GetScrollInfo(int bar) const;

    // Clicking a button or check box as the user would.
    virtual void Click();

    HWND GetParent() const { return m_pParent; }
    int GetId() const { return m_nID; }
    eCtrlKind GetKind() const { return m_eKind; }
    HWND GetChild(int id) const;
    const std::vector<HWND>& GetChildren() const { return m_vChildren; }

    void SetProp(const std::string& name, void* value) { m_Props[name] = value; }
    void* GetProp(const std::string& name) const;
    void RemoveProp(const std::string& name) { m_Props.erase(name); }

    static bool IsLiveWnd(HWND wnd);

protected:
    // Called by Destroy after WM_DESTROY went out; the back end drops its
    // widget here.
    virtual void OnDestroyed() {}
    // Reports a user's change to the parent as WM_COMMAND (id, code).
    void NotifyParent(int code);

    uint32_t m_dwStyle = 0;
    RECT m_rcWindow;
    std::string m_strText;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    std::vector<std::string> m_vItems;
    int m_nCurSel = -1;
    SCROLLINFO m_Scroll[3];
    bool m_bRedraw = true;

public:
    int m_nMenuID = 0; // menu bar (0 = none)

private:
    HWND m_pParent;
    int m_nID;
    eCtrlKind m_eKind;
    WNDPROC m_Proc;
    std::vector<HWND> m_vChildren;
    std::map<std::string, void*> m_Props;
    bool m_bDestroyed = false;
};

inline intptr_t SendMessage(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return cNativeWnd::IsLiveWnd(wnd) ? wnd->Send(msg, wParam, lParam) : 0;
}
bool PostMessage(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
HWND GetDlgItem(HWND dlg, int id);

// --- Dialog templates ---------------------------------------------------------

// One control of a template; the rectangle is in dialog units.
struct DLGITEMTEMPLATE {
    int nID = 0;
    eCtrlKind eKind = eCtrlKind::Static;
    std::string strText; // UTF-8
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t dwStyle = 0;
};

// A dialog template: caption and items in dialog units, converted to pixels
// through the metrics of the template font (a quarter of the average
// character width horizontally, an eighth of the line height vertically).
struct DLGTEMPLATE {
    std::string strCaption; // UTF-8
    int cx = 0, cy = 0;     // dialog units
    uint32_t dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::string strFont = "IPAGothic";
    int nPointSize = 9;
    std::vector<DLGITEMTEMPLATE> vItems;
};

using DlgTemplateBuilder = std::function<DLGTEMPLATE()>;
// Each template id has its builder; registering again replaces it.
void RegisterDialogTemplate(int resID, DlgTemplateBuilder builder);
// False when the id has no builder.
bool FindDialogTemplate(int resID, DLGTEMPLATE& out);

// --- Accelerator tables -------------------------------------------------------

constexpr int FCONTROL = 0x08;
constexpr int FSHIFT = 0x04;
constexpr int FALT = 0x10;

struct ACCEL {
    int fMods = 0; // FCONTROL | FSHIFT | FALT
    int nKey = 0;  // virtual key
    int nCmd = 0;  // command id
};

void RegisterAccelTable(int tableID, std::vector<ACCEL> table);
// 0 when the id has no table; otherwise a handle valid for the program's life.
const std::vector<ACCEL>* LoadAccelerators(int tableID);
// A WM_KEYDOWN matching an entry (with exactly its modifiers) becomes
// WM_COMMAND (command, code 1) sent to target; true then.
bool TranslateAccelerator(HWND target, const std::vector<ACCEL>* table, const MSG& msg);

// --- Menus -------------------------------------------------------------------

// One item of a menu template: a command (nCmd != 0), a separator (nCmd 0
// and no text) or a submenu (vSub not empty).
struct MENUITEM {
    int nCmd = 0;
    std::string strText; // UTF-8
    std::vector<MENUITEM> vSub;
};
void RegisterMenuTemplate(int menuID, std::vector<MENUITEM> items);
const std::vector<MENUITEM>* FindMenuTemplate(int menuID);

// Frame additions (left, top, right, bottom, in pixels) of a window of this
// style, with or without a menu bar, from the platform's metrics.
RECT ComputeFrameExtras(uint32_t style, bool hasMenu);

// --- Platform ---------------------------------------------------------------

// A toolbar button: its command id (0 = separator), its image index in the
// 16 x 15 strip and its tooltip (UTF-8).
struct TOOLBUTTON {
    int nCmd = 0;
    int nImage = 0;
    std::string strTip;
};

class cBmpImage;

enum class eMetric {
    CaptionHeight,
    FrameWidth,      // sizing frame
    FrameHeight,
    DlgFrameWidth,
    DlgFrameHeight,
    HScrollHeight,
    VScrollWidth,
    MenuHeight,
};

enum class eCursorShape { Arrow, Wait };

// What the framework asks of the toolkit. The base is the headless
// platform: it keeps cursor, keys, focus and the active window as settable
// state, builds template windows as plain cNativeWnd trees, runs posted
// messages from a queue (DispatchPosted) and runs modal dialogs through
// m_ModalRunner (tests answer them there).
class cWndPlatform {
public:
    virtual ~cWndPlatform() = default;

    virtual RECT GetWorkArea() { return m_rcWorkArea; }
    virtual bool GetCursorPos(POINT& pt);
    virtual bool IsKeyDown(int vk);
    virtual HWND GetActiveWindow() { return IsLive(m_hActive); }
    virtual void SetActiveWindow(HWND wnd) { m_hActive = wnd; }
    virtual HWND GetFocus() { return IsLive(m_hFocus); }
    virtual void SetFocus(HWND wnd) { m_hFocus = wnd; }
    virtual int Metric(eMetric m);
    virtual bool ImeHasComposition(HWND wnd);
    virtual void Beep() {}
    virtual void SetCursorShape(eCursorShape shape) { m_eCursor = shape; }

    // Top-level windows and dialogs from templates (null when the template
    // id is unknown). A dialog gets WM_INITDIALOG from the caller.
    virtual HWND CreateTopWindow(HWND owner, const std::string& titleUtf8, uint32_t style);
    virtual HWND CreateDialogWindow(int resID, HWND owner, bool modal);
    virtual HWND CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8,
                             RECT rc, uint32_t style);
    virtual int RunModal(HWND dlg);
    virtual void EndModal(HWND dlg, int result);
    virtual bool IsDialogMessage(HWND, const MSG&) { return false; }

    virtual void Post(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    // Runs the queued posts (headless); returns how many ran.
    virtual int DispatchPosted();
    // Deletes a destroyed window once no handler of it runs.
    virtual void DeleteLater(HWND wnd);

    // A property page from its template, as a child of a tab container.
    virtual HWND CreatePageWindow(int resID, HWND container);
    // Tab host of a property sheet: returns the container of page `index`
    // after adding a tab; selecting a tab by the user sends the sheet
    // WM_NOTIFY with TCN_SELCHANGE.
    virtual HWND AddSheetTab(HWND sheet, const std::string& titleUtf8, int index);
    virtual void SelectSheetTab(HWND sheet, int index);

    // Menus and toolbars of a window (empty in the headless platform).
    virtual int TrackPopupMenu(int menuID, int x, int y, HWND owner);
    virtual bool AddToolBarButtons(HWND owner, const std::vector<TOOLBUTTON>& buttons,
                                   const cBmpImage* strip);
    virtual void SetStatusText(HWND owner, int part, const std::string& cp932);
    // Gives a top-level window the menu bar of a registered menu.
    virtual void SetMenu(HWND wnd, int menuID);
    // The thread's keyboard hook (the back end's application-wide key
    // filter); false when it cannot be installed.
    virtual bool InstallKeyboardHook() { return true; }
    virtual void RemoveKeyboardHook() {}
    // Text rasterised for a surface: one coverage byte per pixel (0..255),
    // w x h. False when no font engine is available (nothing is drawn).
    virtual bool RenderText(const std::string& faceCp932, int charW, int charH, const std::string& cp932,
                            std::vector<uint8_t>& coverage, int& w, int& h);

    // The program's message-loop filter (the window manager's
    // TranslateMessage): real key input and posted messages other than
    // key messages pass it before they are dispatched; true = consumed.
    std::function<bool(const MSG&)> m_MessageFilter;
    static bool PassesFilter(uint32_t msg) { return msg != WM_KEYDOWN && msg != WM_KEYUP && msg != WM_HOOKKEYDOWN; }

    // Headless state.
    RECT m_rcWorkArea{0, 0, 1280, 1024};
    POINT m_ptCursor;
    bool m_bCursorFails = false;
    std::map<int, bool> m_Keys;
    bool m_bImeComposing = false;
    eCursorShape m_eCursor = eCursorShape::Arrow;
    std::function<int(HWND)> m_ModalRunner;
    int m_nLastPopupMenu = 0;

protected:
    static HWND IsLive(HWND wnd) { return cNativeWnd::IsLiveWnd(wnd) ? wnd : nullptr; }

private:
    HWND m_hActive = nullptr;
    HWND m_hFocus = nullptr;
    std::vector<MSG> m_vPosted;
    std::vector<std::unique_ptr<cNativeWnd>> m_vGraveyard;
    std::map<HWND, int> m_ModalResults;
};

constexpr int TCN_SELCHANGE = -551;

// The platform in use (the headless one until a back end installs its own).
cWndPlatform& SysWnd();
// Installs a platform (not owned); null restores the headless one.
void SysSetWndPlatform(cWndPlatform* platform);

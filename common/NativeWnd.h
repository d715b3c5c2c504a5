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

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct RGBQUAD;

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
    ToolBar,   // a window's toolbar rows at the top of its client area
    StatusBar, // a window's status bar at the bottom of its client area
    Spin,      // an up-down button pair: a click sends its parent WM_NOTIFY
               // UDN_DELTAPOS (NMUPDOWN, +1 up, -1 down); Click is "up".
               // Its range and position are bar SB_CTL's (the whole int
               // range until set): an arrow at its end of the range does
               // nothing. It does not move itself: its owner sets the position.
    Slider,    // a slider (TBS_VERT: vertical): range, page size and position
               // are bar SB_CTL's, the position kept in [min, max]; the
               // user's moves move it and send its parent WM_HSCROLL or
               // WM_VSCROLL (TB_ code, position; lParam the slider). Tick
               // marks every SetTicFreq positions.
};

constexpr uint32_t ES_MULTILINE = 0x0004;
// An edit the user cannot type into (the program still sets its text).
constexpr uint32_t ES_READONLY = 0x0800;
// A check box or static text whose text wraps at the control's width.
constexpr uint32_t BS_MULTILINE = 0x2000;
constexpr uint32_t TBS_VERT = 0x0002;
constexpr uint32_t SBS_VERT = 0x0001;
// List-box styles: several items can be selected (each click toggles one;
// or, extended, Shift and Ctrl extend the selection as in a file list).
constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
constexpr int LB_ERR = -1;

// Pixels of a surface as a window shows them: nBits 8 (indices into
// lpPalette, 256 entries), 24 (blue, green, red) or 32 (blue, green, red,
// unused), rows nStride bytes apart, top-down. Borrowed, not owned.
struct SURFACEVIEW {
    int nWidth = 0;
    int nHeight = 0;
    int nBits = 0;
    int nStride = 0;
    const uint8_t* lpBits = nullptr;
    const RGBQUAD* lpPalette = nullptr;
};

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
    // The keyboard focus left this window: an edit reports EN_KILLFOCUS, a
    // list box LBN_KILLFOCUS to its parent.
    void OnFocusLost();
    // Redraw off: the control keeps its contents but shows no change until
    // redraw is switched on again, which repaints it.
    virtual void SetRedraw(bool on) { m_bRedraw = on; }
    bool GetRedraw() const { return m_bRedraw; }

    // Painting. A window's client area keeps what was put on it (pixels
    // 0xFFRRGGBB; 0 where nothing was put yet, which shows the background). Invalidate asks for one WM_PAINT (several calls
    // before it arrives still give one); PutSurface copies src (the source
    // rectangle srcRect, clipped to both) to (x, y) of the client area and
    // shows the changed part.
    virtual void Invalidate();
    void PutSurface(int x, int y, const SURFACEVIEW& src, RECT srcRect);
    void PutSurface(int x, int y, const SURFACEVIEW& src);
    bool NeedsPaint() const { return m_bNeedsPaint; }
    // Runs WM_PAINT now when a paint is pending (the platform calls it).
    void PaintNow();
    // Paints the window and its children at once, for a caller that goes
    // on to block the UI thread.
    virtual void UpdateNow() { PaintNow(); }
    // What the client area shows: width x height pixels, row by row.
    const std::vector<uint32_t>& ClientPixels() const { return m_vClientPixels; }
    int ClientPixelsWidth() const { return m_nPixelsW; }
    int ClientPixelsHeight() const { return m_nPixelsH; }
    uint32_t GetClientPixel(int x, int y) const;

    // Edit selection in bytes of the CP932 text.
    virtual void GetSel(int& start, int& end) const;
    virtual void SetSel(int start, int end);

    // Combo and list boxes. Nothing done from the program notifies (only the
    // user's changes send CBN_SELCHANGE / LBN_SELCHANGE). Item indices out
    // of range give LB_ERR (or do nothing).
    virtual void AddItem(const std::string& cp932);
    // Inserts before index (-1 or the count: at the end); returns the index
    // of the new item. Items after it move up, the selection with them.
    virtual int InsertItem(int index, const std::string& cp932);
    // Returns the items left, or LB_ERR.
    virtual int DeleteItem(int index);
    virtual void ResetContent();
    int GetItemCount() const { return static_cast<int>(m_vItems.size()); }
    std::string GetItemText(int index) const;
    // A value the program keeps with each item (0 for a new item).
    bool SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    virtual void SetCurSel(int index);
    virtual int GetCurSel() const { return m_nCurSel; }
    // The first item shown at the top of a list box.
    virtual void SetTopIndex(int index);
    virtual int GetTopIndex() const { return m_nTopIndex; }
    // The item with the focus rectangle of a multiple-selection list.
    virtual void SetCaretIndex(int index);
    virtual int GetCaretIndex() const { return m_nCaret; }
    // The item a shift-click or shift-key extends a multiple selection
    // from; the user's plain clicks and keys move it too.
    virtual void SetAnchorIndex(int index) { m_nAnchor = index; }
    virtual int GetAnchorIndex() const { return m_nAnchor; }
    // Selection of several items (LBS_MULTIPLESEL / LBS_EXTENDEDSEL); index
    // -1 selects or clears all. In a single-selection list an item's
    // selection is the current selection.
    virtual bool SetItemSelected(int index, bool selected);
    virtual bool IsItemSelected(int index) const;
    std::vector<int> GetSelectedItems() const;
    bool IsMultiSelect() const { return (m_dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

    // Scroll bars: bar SB_CTL for a scroll-bar control, SB_HORZ / SB_VERT
    // for a window's own bars. The position is clamped to
    // [min, max - max(page - 1, 0)]; a slider's and a spin's (SB_CTL) to
    // [min, max].
    virtual void SetScrollRange(int bar, int nMin, int nMax, bool redraw);
    virtual void SetScrollPage(int bar, int page, bool redraw);
    virtual void SetScrollPos(int bar, int pos, bool redraw);
    virtual SCROLLINFO GetScrollInfo(int bar) const;
    // Distance between a slider's tick marks (0: none).
    virtual void SetTicFreq(int freq) { m_nTicFreq = std::max(0, freq); }
    int GetTicFreq() const { return m_nTicFreq; }

    // Clicking a button or check box as the user would (a spin: its up
    // arrow).
    virtual void Click();
    // Dragging a slider's thumb to pos as the user would: the slider moves
    // (pos kept in its range) and tells its parent TB_THUMBTRACK, then
    // TB_THUMBPOSITION and TB_ENDTRACK. Nothing while it is disabled.
    virtual void Slide(int pos);

    HWND GetParent() const { return m_pParent; }
    int GetId() const { return m_nID; }
    eCtrlKind GetKind() const { return m_eKind; }
    HWND GetChild(int id) const;
    const std::vector<HWND>& GetChildren() const { return m_vChildren; }

    void SetProp(const std::string& name, void* value) { m_Props[name] = value; }
    void* GetProp(const std::string& name) const;
    void RemoveProp(const std::string& name) { m_Props.erase(name); }

    static bool IsLiveWnd(HWND wnd);
    // Paints every shown window whose paint is pending (the headless
    // platform runs it after the posted messages).
    static void PaintPending();

protected:
    // Called by Destroy after WM_DESTROY went out; the back end drops its
    // widget here.
    virtual void OnDestroyed() {}
    // Reports a user's change to the parent as WM_COMMAND (id, code).
    void NotifyParent(int code);
    // A spin's arrow pressed (delta +1 up, -1 down): UDN_DELTAPOS to the
    // parent unless the position is at that end of the range.
    void SpinArrow(int delta);
    // A slider's move by the user to pos: WM_HSCROLL / WM_VSCROLL (code,
    // pos) to the parent.
    void NotifySlider(int code, int pos);

    uint32_t m_dwStyle = 0;
    RECT m_rcWindow;
    std::string m_strText;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    // Redraws what the client pixels changed in rc (the back end shows it).
    virtual void ShowClientPixels(const RECT& rc) { (void)rc; }
    bool IsPainting() const { return m_bPainting; }

    std::vector<std::string> m_vItems;
    std::vector<intptr_t> m_vItemData;
    std::vector<char> m_vItemSel;
    int m_nCurSel = -1;
    int m_nTopIndex = 0;
    int m_nCaret = 0;
    int m_nAnchor = -1;
    SCROLLINFO m_Scroll[3];
    int m_nTicFreq = 1;
    bool m_bRedraw = true;

public:
    int m_nMenuID = 0; // menu bar (0 = none)
    int m_nIconID = 0; // window icon (0 = the toolkit's default)

private:
    HWND m_pParent;
    int m_nID;
    eCtrlKind m_eKind;
    WNDPROC m_Proc;
    std::vector<HWND> m_vChildren;
    std::map<std::string, void*> m_Props;
    bool m_bDestroyed = false;
    bool m_bNeedsPaint = false;
    bool m_bPainting = false;
    std::vector<uint32_t> m_vClientPixels;
    int m_nPixelsW = 0;
    int m_nPixelsH = 0;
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
    std::vector<MENUITEM> vSub{};
};
void RegisterMenuTemplate(int menuID, std::vector<MENUITEM> items);
const std::vector<MENUITEM>* FindMenuTemplate(int menuID);
// Greys or enables the items of a command in a registered menu (popup
// menus are made from it each time they open, so the state holds until it
// is set again; registering the menu again enables them all). False when
// the menu has no item of that command.
bool EnableMenuTemplateItem(int menuID, int cmd, bool enabled);
// True when the menu has the command and it is not greyed.
bool IsMenuTemplateItemEnabled(int menuID, int cmd);

// Frame additions (left, top, right, bottom, in pixels) of a window of this
// style, with or without a menu bar, from the platform's metrics.
RECT ComputeFrameExtras(uint32_t style, bool hasMenu);

// --- Platform ---------------------------------------------------------------

// A toolbar button: its command id (0 = separator), its image index in the
// 16 x 15 strip, its tooltip (UTF-8) and its style: a check-group button
// stays pressed, and pressing one releases the others of its toolbar's group.
constexpr int TOOLBUTTON_CHECKGROUP = 1;
// Button states: enabled, and pressed (a check-group button).
constexpr int TBSTATE_CHECKED = 0x01;
constexpr int TBSTATE_ENABLED = 0x04;
struct TOOLBUTTON {
    int nCmd = 0;
    int nImage = 0;
    std::string strTip;
    int nStyle = 0;
    int nState = TBSTATE_ENABLED;
};
// The button of a toolbar description in the platform's terms: style bits
// 1 a separator, 2 check, 4 group (check and group together make a
// check-group button), state TBSTATE_*. Every other field is cleared.
TOOLBUTTON MakeToolButton(int image, int command, int state, int style, const std::string& tipUtf8);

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

// What the framework asks of the toolkit: an abstract interface. The
// headless implementation (HeadlessPlatform.h) runs the framework without
// any toolkit and is what the core's tests drive; the Qt back end is the
// editor's.
class cWndPlatform {
public:
    virtual ~cWndPlatform() = default;

    virtual RECT GetWorkArea() = 0;
    virtual bool GetCursorPos(POINT& pt) = 0;
    virtual bool IsKeyDown(int vk) = 0;
    virtual HWND GetActiveWindow() = 0;
    virtual void SetActiveWindow(HWND wnd) = 0;
    virtual HWND GetFocus() = 0;
    virtual void SetFocus(HWND wnd) = 0;
    virtual int Metric(eMetric m) = 0;
    virtual bool ImeHasComposition(HWND wnd) = 0;
    virtual void Beep() = 0;
    virtual void SetCursorShape(eCursorShape shape) = 0;

    // Top-level windows and dialogs from templates (null when the template
    // id is unknown). A dialog gets WM_INITDIALOG from the caller.
    virtual HWND CreateTopWindow(HWND owner, const std::string& titleUtf8, uint32_t style) = 0;
    virtual HWND CreateDialogWindow(int resID, HWND owner, bool modal) = 0;
    virtual HWND CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                             uint32_t style) = 0;
    virtual int RunModal(HWND dlg) = 0;
    virtual void EndModal(HWND dlg, int result) = 0;
    virtual bool IsDialogMessage(HWND dlg, const MSG& msg) = 0;

    // Posting is safe from any thread; the message is dropped at dispatch
    // when its window is gone by then.
    virtual void Post(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
    // Runs what is queued (posted messages, pending paints); returns how
    // many messages ran.
    virtual int DispatchPosted() = 0;
    // Deletes a destroyed window once no handler of it runs.
    virtual void DeleteLater(HWND wnd) = 0;

    // A property page from its template, as a child of a tab container.
    virtual HWND CreatePageWindow(int resID, HWND container) = 0;
    // Tab host of a property sheet: returns the container of page `index`
    // after adding a tab; selecting a tab by the user sends the sheet
    // WM_NOTIFY with TCN_SELCHANGE.
    virtual HWND AddSheetTab(HWND sheet, const std::string& titleUtf8, int index) = 0;
    virtual void SelectSheetTab(HWND sheet, int index) = 0;

    // Menus, toolbars and status bars of a window. A toolbar and a status
    // bar are children of kind ToolBar and StatusBar (CreateChild); each
    // call adds its buttons after those already there, with images cut
    // from strip (16 x 15 pixels each, the colour 192, 192, 192 showing the
    // button face); a button sends WM_COMMAND (id, BN_CLICKED) to the
    // toolbar's parent.
    virtual int TrackPopupMenu(int menuID, int x, int y, HWND owner) = 0;
    virtual bool AddToolBarButtons(HWND toolBar, const std::vector<TOOLBUTTON>& buttons, const cBmpImage& strip) = 0;
    virtual void SetStatusText(HWND statusBar, int part, const std::string& cp932) = 0;
    // A toolbar's buttons by command: enabled (buttons start enabled) and
    // pressed (check-group buttons start released). A command the toolbar
    // lacks is ignored.
    virtual void EnableToolBarButton(HWND, int, bool) {}
    virtual void CheckToolBarButton(HWND, int, bool) {}
    virtual bool IsToolBarButtonEnabled(HWND, int) { return true; }
    virtual bool IsToolBarButtonChecked(HWND, int) { return false; }
    // Gives a top-level window the menu bar of a registered menu.
    virtual void SetMenu(HWND wnd, int menuID) = 0;
    // Gives a top-level window a program icon (ProgramIconPixels); false,
    // and the icon unchanged, for an id that names no icon.
    virtual bool SetWindowIcon(HWND wnd, int iconID) = 0;
    // Check marks and greying of the commands of a window's menu bar
    // (every item with that command id). Items start enabled and unchecked.
    virtual void CheckMenuItem(HWND wnd, int cmd, bool checked) = 0;
    virtual void EnableMenuItem(HWND wnd, int cmd, bool enabled) = 0;
    virtual bool IsMenuItemChecked(HWND wnd, int cmd) = 0;
    virtual bool IsMenuItemEnabled(HWND wnd, int cmd) = 0;
    // The thread's keyboard hook (the back end's application-wide key
    // filter); false when it cannot be installed.
    virtual bool InstallKeyboardHook() = 0;
    virtual void RemoveKeyboardHook() = 0;
    // Text rasterised for a surface: one coverage byte per pixel (0..255),
    // w x h. False when no font engine is available (nothing is drawn).
    virtual bool RenderText(const std::string& faceCp932, int charW, int charH, const std::string& cp932,
                            std::vector<uint8_t>& coverage, int& w, int& h) = 0;

    // The program's message-loop filter (the window manager's
    // TranslateMessage): real key input and posted messages other than
    // key messages pass it before they are dispatched.
    void SetMessageFilter(std::function<bool(const MSG&)> filter) { m_MessageFilter = std::move(filter); }
    // True when the filter consumed the message.
    bool FilterMessage(const MSG& msg) const { return m_MessageFilter && m_MessageFilter(msg); }
    static bool PassesFilter(uint32_t msg) { return msg != WM_KEYDOWN && msg != WM_KEYUP && msg != WM_HOOKKEYDOWN; }

private:
    std::function<bool(const MSG&)> m_MessageFilter;
};

// The frame metrics the layout arithmetic assumes where the toolkit has
// none of its own (caption 19, sizing frame 4, dialog frame 3, scroll bars
// 17, menu bar 19 pixels).
int StandardMetric(eMetric m);
// A plain window of the core as a child of parent (no toolkit widget).
HWND CreatePlainChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc, uint32_t style);

constexpr int TCN_SELCHANGE = -551;

// The platform in use (a headless one until a back end installs its own).
cWndPlatform& SysWnd();
// Installs a platform (not owned); null restores the headless one.
void SysSetWndPlatform(cWndPlatform* platform);

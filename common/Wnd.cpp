/*
 * Ties a window object to its native window and keeps its geometry, mouse state and child bars in
 * step with it. BindWindow routes messages to the object, and BaseProc samples the mouse, then
 * hands each message it knows to a handler or to the layout code. SetLayout turns the wanted
 * canvas size into a client size, CalcLayout derives the outer window and the canvas from that,
 * and UpdateLayout repeats this from the live window. The bar heights are shared by all windows
 * here, so SetBarHeights belongs before SetLayout. Native handles can die before the object does,
 * so most methods test them first.
 */
#include "common/Wnd.h"

#include "common/BmpFile.h"
#include "common/Ctrl.h"
#include "common/Log.h"
#include "common/PropSheet.h"
#include "common/ToolImages.h"
#include "platform/system/HostPath.h"

#include <cstdio>

namespace {

// The bar heights the layout uses (pixels); the editor gives the ones it
// measured and stored.
int g_nToolBarRowHeight = kToolBarRowHeight;
// CalcLayout reads both heights afresh on each run, while the size limits made by SetLayout keep
// the values in force at that time.
int g_nStatusBarHeight = kStatusBarHeight;

// One row of the lookup table that GetMessageName scans from the top, which is why the order of
// rows with equal numbers matters.
struct MSGNAME {
    uint32_t nMsg;
    const char* szName;
};

// Standard window-message names; the first entry of a number wins.
const MSGNAME kMessageNames[] = {
    {0, "WM_NULL"},
    {1, "WM_CREATE"},
    {2, "WM_DESTROY"},
    {3, "WM_MOVE"},
    {5, "WM_SIZE"},
    {6, "WM_ACTIVATE"},
    {7, "WM_SETFOCUS"},
    {8, "WM_KILLFOCUS"},
    {10, "WM_ENABLE"},
    {11, "WM_SETREDRAW"},
    {12, "WM_SETTEXT"},
    {13, "WM_GETTEXT"},
    {14, "WM_GETTEXTLENGTH"},
    {15, "WM_PAINT"},
    {16, "WM_CLOSE"},
    {17, "WM_QUERYENDSESSION"},
    {18, "WM_QUIT"},
    {19, "WM_QUERYOPEN"},
    {20, "WM_ERASEBKGND"},
    {21, "WM_SYSCOLORCHANGE"},
    {22, "WM_ENDSESSION"},
    {24, "WM_SHOWWINDOW"},
    {26, "WM_WININICHANGE"},
    {27, "WM_DEVMODECHANGE"},
    {28, "WM_ACTIVATEAPP"},
    {29, "WM_FONTCHANGE"},
    {30, "WM_TIMECHANGE"},
    {31, "WM_CANCELMODE"},
    {32, "WM_SETCURSOR"},
    {33, "WM_MOUSEACTIVATE"},
    {34, "WM_CHILDACTIVATE"},
    {35, "WM_QUEUESYNC"},
    {36, "WM_GETMINMAXINFO"},
    {38, "WM_PAINTICON"},
    {39, "WM_ICONERASEBKGND"},
    {40, "WM_NEXTDLGCTL"},
    {42, "WM_SPOOLERSTATUS"},
    {43, "WM_DRAWITEM"},
    {44, "WM_MEASUREITEM"},
    {45, "WM_DELETEITEM"},
    {46, "WM_VKEYTOITEM"},
    {47, "WM_CHARTOITEM"},
    {48, "WM_SETFONT"},
    {49, "WM_GETFONT"},
    {50, "WM_SETHOTKEY"},
    {51, "WM_GETHOTKEY"},
    {55, "WM_QUERYDRAGICON"},
    {57, "WM_COMPAREITEM"},
    {61, "WM_GETOBJECT"},
    {65, "WM_COMPACTING"},
    {68, "WM_COMMNOTIFY"},
    {70, "WM_WINDOWPOSCHANGING"},
    {71, "WM_WINDOWPOSCHANGED"},
    {72, "WM_POWER"},
    {74, "WM_COPYDATA"},
    {75, "WM_CANCELJOURNAL"},
    {78, "WM_NOTIFY"},
    {80, "WM_INPUTLANGCHANGEREQUEST"},
    {81, "WM_INPUTLANGCHANGE"},
    {82, "WM_TCARD"},
    {83, "WM_HELP"},
    {84, "WM_USERCHANGED"},
    {85, "WM_NOTIFYFORMAT"},
    {123, "WM_CONTEXTMENU"},
    {124, "WM_STYLECHANGING"},
    {125, "WM_STYLECHANGED"},
    {126, "WM_DISPLAYCHANGE"},
    {127, "WM_GETICON"},
    {128, "WM_SETICON"},
    {129, "WM_NCCREATE"},
    {130, "WM_NCDESTROY"},
    {131, "WM_NCCALCSIZE"},
    {132, "WM_NCHITTEST"},
    {133, "WM_NCPAINT"},
    {134, "WM_NCACTIVATE"},
    {135, "WM_GETDLGCODE"},
    {136, "WM_SYNCPAINT"},
    {160, "WM_NCMOUSEMOVE"},
    {161, "WM_NCLBUTTONDOWN"},
    {162, "WM_NCLBUTTONUP"},
    {163, "WM_NCLBUTTONDBLCLK"},
    {164, "WM_NCRBUTTONDOWN"},
    {165, "WM_NCRBUTTONUP"},
    {166, "WM_NCRBUTTONDBLCLK"},
    {167, "WM_NCMBUTTONDOWN"},
    {168, "WM_NCMBUTTONUP"},
    {169, "WM_NCMBUTTONDBLCLK"},
    {171, "WM_NCXBUTTONDOWN"},
    {172, "WM_NCXBUTTONUP"},
    {173, "WM_NCXBUTTONDBLCLK"},
    {255, "WM_INPUT"},
    {256, "WM_KEYFIRST"},
    {256, "WM_KEYDOWN"},
    {257, "WM_KEYUP"},
    {258, "WM_CHAR"},
    {259, "WM_DEADCHAR"},
    {260, "WM_SYSKEYDOWN"},
    {261, "WM_SYSKEYUP"},
    {262, "WM_SYSCHAR"},
    {263, "WM_SYSDEADCHAR"},
    {264, "WM_KEYLAST"},
    {269, "WM_IME_STARTCOMPOSITION"},
    {270, "WM_IME_ENDCOMPOSITION"},
    {271, "WM_IME_COMPOSITION"},
    {271, "WM_IME_KEYLAST"},
    {272, "WM_INITDIALOG"},
    {273, "WM_COMMAND"},
    {274, "WM_SYSCOMMAND"},
    {275, "WM_TIMER"},
    {276, "WM_HSCROLL"},
    {277, "WM_VSCROLL"},
    {278, "WM_INITMENU"},
    {279, "WM_INITMENUPOPUP"},
    {287, "WM_MENUSELECT"},
    {288, "WM_MENUCHAR"},
    {289, "WM_ENTERIDLE"},
    {290, "WM_MENURBUTTONUP"},
    {291, "WM_MENUDRAG"},
    {292, "WM_MENUGETOBJECT"},
    {293, "WM_UNINITMENUPOPUP"},
    {294, "WM_MENUCOMMAND"},
    {295, "WM_CHANGEUISTATE"},
    {296, "WM_UPDATEUISTATE"},
    {297, "WM_QUERYUISTATE"},
    {306, "WM_CTLCOLORMSGBOX"},
    {307, "WM_CTLCOLOREDIT"},
    {308, "WM_CTLCOLORLISTBOX"},
    {309, "WM_CTLCOLORBTN"},
    {310, "WM_CTLCOLORDLG"},
    {311, "WM_CTLCOLORSCROLLBAR"},
    {312, "WM_CTLCOLORSTATIC"},
    {512, "WM_MOUSEFIRST"},
    {512, "WM_MOUSEMOVE"},
    {513, "WM_LBUTTONDOWN"},
    {514, "WM_LBUTTONUP"},
    {515, "WM_LBUTTONDBLCLK"},
    {516, "WM_RBUTTONDOWN"},
    {517, "WM_RBUTTONUP"},
    {518, "WM_RBUTTONDBLCLK"},
    {519, "WM_MBUTTONDOWN"},
    {520, "WM_MBUTTONUP"},
    {521, "WM_MBUTTONDBLCLK"},
    {522, "WM_MOUSEWHEEL"},
    {523, "WM_XBUTTONDOWN"},
    {524, "WM_XBUTTONUP"},
    {525, "WM_XBUTTONDBLCLK"},
    {525, "WM_MOUSELAST"},
    {528, "WM_PARENTNOTIFY"},
    {529, "WM_ENTERMENULOOP"},
    {530, "WM_EXITMENULOOP"},
    {531, "WM_NEXTMENU"},
    {532, "WM_SIZING"},
    {533, "WM_CAPTURECHANGED"},
    {534, "WM_MOVING"},
    {536, "WM_POWERBROADCAST"},
    {537, "WM_DEVICECHANGE"},
    {544, "WM_MDICREATE"},
    {545, "WM_MDIDESTROY"},
    {546, "WM_MDIACTIVATE"},
    {547, "WM_MDIRESTORE"},
    {548, "WM_MDINEXT"},
    {549, "WM_MDIMAXIMIZE"},
    {550, "WM_MDITILE"},
    {551, "WM_MDICASCADE"},
    {552, "WM_MDIICONARRANGE"},
    {553, "WM_MDIGETACTIVE"},
    {560, "WM_MDISETMENU"},
    {561, "WM_ENTERSIZEMOVE"},
    {562, "WM_EXITSIZEMOVE"},
    {563, "WM_DROPFILES"},
    {564, "WM_MDIREFRESHMENU"},
    {641, "WM_IME_SETCONTEXT"},
    {642, "WM_IME_NOTIFY"},
    {643, "WM_IME_CONTROL"},
    {644, "WM_IME_COMPOSITIONFULL"},
    {645, "WM_IME_SELECT"},
    {646, "WM_IME_CHAR"},
    {648, "WM_IME_REQUEST"},
    {656, "WM_IME_KEYDOWN"},
    {657, "WM_IME_KEYUP"},
    {673, "WM_MOUSEHOVER"},
    {675, "WM_MOUSELEAVE"},
    {768, "WM_CUT"},
    {769, "WM_COPY"},
    {770, "WM_PASTE"},
    {771, "WM_CLEAR"},
    {772, "WM_UNDO"},
    {773, "WM_RENDERFORMAT"},
    {774, "WM_RENDERALLFORMATS"},
    {775, "WM_DESTROYCLIPBOARD"},
    {776, "WM_DRAWCLIPBOARD"},
    {777, "WM_PAINTCLIPBOARD"},
    {778, "WM_VSCROLLCLIPBOARD"},
    {779, "WM_SIZECLIPBOARD"},
    {780, "WM_ASKCBFORMATNAME"},
    {781, "WM_CHANGECBCHAIN"},
    {782, "WM_HSCROLLCLIPBOARD"},
    {783, "WM_QUERYNEWPALETTE"},
    {784, "WM_PALETTEISCHANGING"},
    {785, "WM_PALETTECHANGED"},
    {786, "WM_HOTKEY"},
    {791, "WM_PRINT"},
    {792, "WM_PRINTCLIENT"},
    {793, "WM_APPCOMMAND"},
    {856, "WM_HANDHELDFIRST"},
    {863, "WM_HANDHELDLAST"},
    {864, "WM_AFXFIRST"},
    {895, "WM_AFXLAST"},
    {896, "WM_PENWINFIRST"},
    {911, "WM_PENWINLAST"},
    {1024, "WM_USER"},
    {32768, "WM_APP"},
};

} // namespace

cWnd::cWnd() = default;

// The owner gives Place its anchor; a nonzero centre asks for the middle of the owner's client
// area instead of its top-left corner.
cWnd::cWnd(cWnd* owner, int centre) : m_lpOwnerWnd(owner), m_bCentre(centre) {}

// Place uses a control owner only when there is no owner window with a live handle.
cWnd::cWnd(cCtrl* ownerCtrl, int centre) : m_lpOwnerCtrl(ownerCtrl), m_bCentre(centre) {}

// Destroying the object also destroys its native window, if that is still alive.
cWnd::~cWnd()
{
    // The window goes with its object; it no longer routes to it.
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        HWND hwnd = m_hWnd;
        // The callback holds a raw pointer to this object, so it is cut before Destroy; otherwise
        // messages sent during destruction would enter an object whose derived parts are already
        // gone.
        hwnd->SetProc(nullptr);
        hwnd->RemoveProp("WND_CLASS");
        hwnd->Destroy();
    }
}

void cWnd::Init(int resID, HWND parent, cWndManager* manager)
{
    // Only the low 16 bits of the id are kept, so 65541 would be stored as 5.
    m_nResID = static_cast<uint16_t>(resID);
    m_hParent = parent;
    m_lpWndManager = manager;
    m_hInstance = 1;
}

// Makes this object the receiver of the window's messages. A null handle just clears m_hWnd and
// installs nothing.
void cWnd::BindWindow(HWND hwnd)
{
    m_hWnd = hwnd;
    if (!hwnd)
        return;
    hwnd->SetProp("WND_CLASS", this);
    // The lambda captures this, so the object must stay at the same address while bound; the
    // destructor removes the callback again.
    hwnd->SetProc([this](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) { return WndProc(h, msg, wp, lp); });
}

// Returns 1 for a message handled here and 0 for one left to the caller. A nested WM_COMMAND also
// gives 0.
intptr_t cWnd::BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    m_hWnd = hwnd;
    if (msg == WM_COMMAND) {
        // A handler may pump messages, for example in a modal dialog, so a second command can
        // arrive while the first still runs. It is dropped here, before the trace and the mouse
        // update.
        if (m_bInCommand)
            return 0;
        m_bInCommand = 1;
    }
    // Each parameter is traced whole and then as its high and low words: EN_CHANGE from control 5
    // shows wp:50331653(768,5).
    if (m_bTrace && msg != WM_GETTEXT)
        ECLogF("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strName.c_str(), GetMessageName(msg),
               static_cast<unsigned>(wParam), HIWORD(wParam), LOWORD(wParam), static_cast<int>(lParam),
               HIWORD(static_cast<uintptr_t>(lParam)), LOWORD(static_cast<uintptr_t>(lParam)));
    // Runs ahead of the dispatch so that the mouse handlers below find current coordinates in
    // m_Mouse. With force 0, a cursor outside the canvas leaves the previous state in place.
    UpdateMouse(0, 7);
    switch (msg) {
    case WM_DESTROY:
        // The child bars go down with their parent, so all three handles are forgotten together;
        // ToolBar and CreateStatusBar can then make new bars for a later window.
        m_hWnd = nullptr;
        m_hToolBar = nullptr;
        m_hStatusBar = nullptr;
        return 1;
    case WM_MOVE: {
        // The outer corner is remembered so that GetPos still has an answer once the window is
        // gone.
        RECT rc = hwnd->GetWindowRect();
        m_nPosX = rc.left;
        m_nPosY = rc.top;
        return 1;
    }
    case WM_SIZE:
        // Must come first: the status bar below takes its width from the m_nClientW computed here.
        UpdateLayout();
        if (m_hToolBar)
            SendMessage(m_hToolBar, WM_SIZE, wParam, lParam);
        if (cNativeWnd::IsLiveWnd(m_hStatusBar)) {
            RECT rc = hwnd->GetClientRect();
            // Pins the bar to the bottom edge: a client area 500 high with a bar of 20 puts its
            // top at 480.
            m_hStatusBar->SetWindowPos(0, rc.bottom - g_nStatusBarHeight, m_nClientW, g_nStatusBarHeight);
            SendMessage(m_hStatusBar, WM_SIZE, wParam, lParam);
        }
        return 1;
    case WM_ACTIVATEAPP: return 1;
    case WM_PAINT: Draw(); return 1;
    case WM_GETMINMAXINFO: GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 1;
    case WM_COMMAND: {
        // The command may delete this very object. The weak token is taken beforehand and expires
        // with the object, so no member is touched afterwards unless it still lives.
        const std::weak_ptr<const bool> life = LifeToken();
        OnCommand(wParam, lParam);
        if (!life.expired())
            EndCommand();
        return 1;
    }
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    default: return 0;
    }
}

// Takes canvas sizes and adds the room for scroll bars, tool bar rows and status bar. With bars of
// 28 and 20, a 640 x 480 canvas with one tool bar row and status kind 1 needs a 640 x 528 client
// area, from which CalcLayout gets 480 back.
void cWnd::SetLayout(const WNDLAYOUT& layout)
{
    m_Layout = layout;
    m_dwStyle = layout.dwStyle;
    m_bHasMenu = layout.bHasMenu;
    m_nToolBarRows = layout.nToolBarRows;
    m_nStatusKind = layout.nStatusKind;
    m_nLayoutFlags = layout.nLayoutFlags;
    // Set before addH is formed, because addH includes it.
    m_nClientY = layout.nToolBarRows * g_nToolBarRowHeight;
    cWndPlatform& p = SysWnd();
    int addW = (layout.nLayoutFlags & LAYOUT_VSCROLL) ? p.Metric(eMetric::VScrollWidth) : 0;
    int addH = ((layout.nLayoutFlags & LAYOUT_HSCROLL) ? p.Metric(eMetric::HScrollHeight) : 0) +
               ((layout.nStatusKind == 1 || layout.nStatusKind == 2) ? g_nStatusBarHeight : 0) + m_nClientY;
    // All these rectangles start at 0, 0, so right and bottom can be read directly as width and
    // height, as GetMinMaxInfo does.
    m_rcMinTrack = RECT{0, 0, layout.nMinW + addW, layout.nMinH + addH};
    m_rcMaxTrack = RECT{0, 0, layout.nMaxW + addW, layout.nMaxH + addH};
    m_rcInitClient = RECT{0, 0, layout.nClientW + addW, layout.nClientH + addH};
    // Until a live window can be asked, the initial size stands in as the current client area.
    m_rcClient = m_rcInitClient;
    CalcLayout();
}

// Works only from stored values, so it can run before a window exists. The bars lie inside the
// client area: m_rcClient covers everything within the frame, while m_nClientX, Y, W and H
// describe the canvas left between the bars.
void cWnd::CalcLayout()
{
    cWndPlatform& p = SysWnd();
    m_rcWindow = m_rcClient;
    m_rcFrameExtra = ComputeFrameExtras(m_dwStyle, m_bHasMenu != 0);
    m_rcWindow.right = m_rcClient.Width() + m_rcFrameExtra.left + m_rcFrameExtra.right;
    m_rcWindow.bottom = m_rcClient.Height() + m_rcFrameExtra.top + m_rcFrameExtra.bottom;
    // The rectangle holds a size, not a position. Both edges were computed from m_rcClient, so
    // zeroing the origin last does not change them, and Width and Height give the full outer size.
    m_rcWindow.left = m_rcWindow.top = 0;
    m_nClientX = 0;
    m_nClientY = m_nToolBarRows * g_nToolBarRowHeight;
    m_nClientW = m_rcClient.Width();
    m_nClientH = m_rcClient.Height() - m_nClientY;
    if (m_nLayoutFlags & LAYOUT_HSCROLL)
        m_nClientH -= p.Metric(eMetric::HScrollHeight);
    if (m_nLayoutFlags & LAYOUT_VSCROLL)
        m_nClientW -= p.Metric(eMetric::VScrollWidth);
    if (m_nStatusKind == 1)
        m_nClientH -= g_nStatusBarHeight;
}

// Rereads style and client size from the live window before recalculating. Without one, the stored
// values are used again.
void cWnd::UpdateLayout()
{
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        m_dwStyle = m_hWnd->GetStyle();
        m_rcClient = m_hWnd->GetClientRect();
    }
    CalcLayout();
}

// The limits are stored as client sizes, but tracking sizes describe the outer window, so the
// frame is added: a minimum client width of 320 with 8 pixels of frame on each side gives 336.
void cWnd::GetMinMaxInfo(MINMAXINFO* info) const
{
    if (!info)
        return;
    int extraW = m_rcFrameExtra.left + m_rcFrameExtra.right;
    int extraH = m_rcFrameExtra.top + m_rcFrameExtra.bottom;
    info->ptMinTrackSize = POINT{m_rcMinTrack.right + extraW, m_rcMinTrack.bottom + extraH};
    info->ptMaxTrackSize = POINT{m_rcMaxTrack.right + extraW, m_rcMaxTrack.bottom + extraH};
}

// Without a live window this gives the position last recorded by WM_MOVE or Move.
void cWnd::GetPos(int& x, int& y) const
{
    RECT rc = cNativeWnd::IsLiveWnd(m_hWnd) ? m_hWnd->GetWindowRect() : RECT{m_nPosX, m_nPosY, 0, 0};
    x = rc.left;
    y = rc.top;
}

void cWnd::Move(int x, int y)
{
    // The size comes from the last CalcLayout, so a layout that is out of date would resize the
    // window as well as move it.
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetWindowPos(x, y, m_rcWindow.Width(), m_rcWindow.Height());
    m_nPosX = x;
    m_nPosY = y;
    UpdateLayout();
}

// A negative coordinate becomes 0; one whose far edge reaches the work
// area's edge is pulled back by the window size, but never past 0: a window
// larger than the work area shows its top-left corner.
void cWnd::ClampToWorkArea(int& x, int& y) const
{
    // For an edge at 1920 and a window 800 wide, x = 1500 becomes 1120. A window 2000 wide at x =
    // 10 gives -80, which is raised to 0. Exactly touching the edge leaves the value as it was.
    RECT work = SysWnd().GetWorkArea();
    auto clamp = [](int& v, int size, int edge) {
        if (v < 0)
            v = 0;
        else if (v + size >= edge)
            v = std::max(0, edge - size);
    };
    clamp(x, m_rcWindow.Width(), work.right);
    clamp(y, m_rcWindow.Height(), work.bottom);
}

// Chooses the position in this order: live owner window, live owner control, saved position.
void cWnd::Place()
{
    int x = 0;
    int y = 0;
    HWND anchor = nullptr;
    if (m_lpOwnerWnd && cNativeWnd::IsLiveWnd(m_lpOwnerWnd->m_hWnd))
        anchor = m_lpOwnerWnd->m_hWnd;
    else if (m_lpOwnerCtrl && cNativeWnd::IsLiveWnd(m_lpOwnerCtrl->m_hWnd))
        anchor = m_lpOwnerCtrl->m_hWnd;
    if (anchor) {
        RECT rc = anchor->GetWindowRect();
        x = rc.left;
        y = rc.top;
        if (m_bCentre) {
            RECT oc = anchor->GetClientRect();
            // Half the difference in client widths: an owner 800 wide and a window 300 wide shift
            // x by 250. A window larger than its owner shifts the other way, and the clamp below
            // keeps the result from going negative.
            x += oc.Width() / 2 - m_rcClient.Width() / 2;
            y += oc.Height() / 2 - m_rcClient.Height() / 2;
        }
    } else {
        // Here -1000 in either coordinate means that no position was saved, and the window stays
        // where it is.
        if (m_nSavedX == -1000 || m_nSavedY == -1000)
            return;
        // Clamps the saved members themselves, so the corrected position also replaces the saved
        // one.
        ClampToWorkArea(m_nSavedX, m_nSavedY);
        x = m_nSavedX;
        y = m_nSavedY;
    }
    ClampToWorkArea(x, y);
    Move(x, y);
}

// Leaves *rc untouched when there is no live window, so the caller should fill it beforehand.
void cWnd::GetClientRect(RECT* rc) const
{
    if (rc && cNativeWnd::IsLiveWnd(m_hWnd))
        *rc = m_hWnd->GetClientRect();
}

// The size is that of the whole client area, bars included, not of the canvas.
void cWnd::SetClientSize(int w, int h)
{
    m_rcClient = RECT{0, 0, w, h};
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        RECT rc = m_hWnd->GetWindowRect();
        RECT e = ComputeFrameExtras(m_hWnd->GetStyle(), m_bHasMenu != 0);
        // The frame is measured from the window's current style, since that decides how much the
        // outer size exceeds the client size. UpdateLayout then reads back the size the window
        // really took.
        m_hWnd->SetWindowPos(rc.left, rc.top, w + e.left + e.right, h + e.top + e.bottom);
    }
    UpdateLayout();
}

void cWnd::AddStyle(uint32_t bits)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetStyle(m_hWnd->GetStyle() | bits);
    // A style change can alter the frame, so the stored style and the sizes derived from it are
    // refreshed.
    UpdateLayout();
}

void cWnd::RemoveStyle(uint32_t bits)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetStyle(m_hWnd->GetStyle() & ~bits);
    UpdateLayout();
}

void cWnd::Show(bool show)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Show(show);
}

// The style bit has the opposite sense, so enabling means clearing WS_DISABLED.
void cWnd::Enable(bool enable)
{
    if (enable)
        RemoveStyle(WS_DISABLED);
    else
        AddStyle(WS_DISABLED);
}

// Creates the bar on first use and again if the old one has died; otherwise the existing bar is
// returned.
HWND cWnd::ToolBar()
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return nullptr;
    if (!cNativeWnd::IsLiveWnd(m_hToolBar)) {
        // A layout that reserves no rows still gets a bar one row high, not an empty one.
        int rows = std::max(1, m_nToolBarRows);
        m_hToolBar = SysWnd().CreateChild(m_hWnd, 0, eCtrlKind::ToolBar, "",
                                          RECT{0, 0, m_hWnd->GetClientRect().Width(), rows * g_nToolBarRowHeight},
                                          WS_VISIBLE);
    }
    return m_hToolBar;
}

bool cWnd::AddToolBarButtons(const std::vector<TOOLBUTTON>& buttons)
{
    HWND bar = ToolBar();
    return bar && SysWnd().AddToolBarButtons(bar, buttons, StandardToolImages());
}

bool cWnd::AddToolBarBitmap(const std::vector<TOOLBUTTON>& buttons, const std::string& bitmapFile)
{
    auto host = ToHostPath(bitmapFile);
    cBmpImage strip;
    if (!host || ReadBmpFile(*host, strip) != eBmpResult::Ok) {
        // The buttons still work, only without their pictures.
        ReportLog("%s が読み込めません！ ツールバーのボタンは画像なしで作ります", bitmapFile.c_str());
        // Drops whatever a failed read may have left, so the buttons get an empty strip and not a
        // partial one.
        strip = cBmpImage();
    }
    HWND bar = ToolBar();
    return bar && SysWnd().AddToolBarButtons(bar, buttons, strip);
}

// Also returns true when a live bar already exists; that bar is kept and the new id is not
// applied.
bool cWnd::CreateStatusBar(int id)
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return false;
    if (!cNativeWnd::IsLiveWnd(m_hStatusBar)) {
        RECT rc = m_hWnd->GetClientRect();
        m_hStatusBar = SysWnd().CreateChild(m_hWnd, id, eCtrlKind::StatusBar, "",
                                            RECT{0, rc.bottom - g_nStatusBarHeight, rc.right, rc.bottom}, WS_VISIBLE);
    }
    return m_hStatusBar != nullptr;
}

void cWnd::SetStatusText(int part, const std::string& cp932)
{
    if (cNativeWnd::IsLiveWnd(m_hStatusBar))
        SysWnd().SetStatusText(m_hStatusBar, part, cp932);
}

// Without a live window the request is dropped and not remembered, so menu states have to be set
// after the window exists. EnableMenuItem behaves the same way.
void cWnd::CheckMenuItem(int cmd, bool checked)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        SysWnd().CheckMenuItem(m_hWnd, cmd, checked);
}

void cWnd::EnableMenuItem(int cmd, bool enabled)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        SysWnd().EnableMenuItem(m_hWnd, cmd, enabled);
}

void cWnd::AddAccelerator(HWND focusWindow, int tableID)
{
    m_lAccel.push_back(ACCELENTRY{LoadAccelerators(tableID), focusWindow});
}

// Converts the cursor to canvas coordinates and updates m_Mouse, returning 1 only if it did so. A
// nonzero force accepts points outside the canvas, which may then be negative.
int cWnd::UpdateMouse(int force, int mask)
{
    POINT pt;
    if (!SysWnd().GetCursorPos(pt))
        ECLog("GetCursorPos失敗！");
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return 0;
    POINT c = m_hWnd->ScreenToClient(pt);
    // Removes the canvas origin: below a tool bar 28 high, client point (10, 40) becomes (10, 12).
    // Valid values run from 0 to one less than the canvas size.
    int x = c.x - m_nClientX;
    int y = c.y - m_nClientY;
    if (!force && (x < 0 || x >= m_nClientW || y < 0 || y >= m_nClientH))
        return 0;
    m_Mouse.m_nX = x;
    m_Mouse.m_nY = y;
    RECT rc = m_hWnd->GetWindowRect();
    // TrackPopup opens its menu at this point, so it uses the position from the last update that
    // was accepted.
    m_ptCursorScreen = POINT{rc.left + x, rc.top + y + m_rcFrameExtra.top + m_nClientY};
    m_Mouse.Update(mask);
    return 1;
}

bool cWnd::IsActive() const
{
    HWND active = SysWnd().GetActiveWindow();
    if (!active)
        return false;
    // A window of kind 2 is a page inside a property sheet. The sheet is then the active window,
    // and the page counts as active only while it is the current one.
    if (m_nKind == 2)
        return m_hSheet == active && PropSheetCurrentPage(m_hSheet) == m_hWnd;
    return active == m_hWnd;
}

bool cWnd::IsRightClick()
{
    if (!m_bInitialized)
        return false;
    // A right button already held when the window starts must not count as a click. The check is
    // armed once the button has been seen up, and the call that arms it still returns false.
    if (!m_bRightReady) {
        if (!m_Mouse.m_bRDown)
            m_bRightReady = 1;
        return false;
    }
    return !m_Mouse.m_bLDown && m_Mouse.m_bRRelease && IsActive();
}

void cWnd::TrackPopup(int menuID)
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    int cmd = SysWnd().TrackPopupMenu(menuID, m_ptCursorScreen.x, m_ptCursorScreen.y, m_hWnd);
    // The choice is posted, not sent, so it arrives as an ordinary WM_COMMAND after this method
    // has returned. A result of 0 posts nothing.
    if (cmd)
        PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
}

const char* cWnd::GetMessageName(uint32_t msg)
{
    // The first match wins, so 256 gives WM_KEYFIRST and not WM_KEYDOWN.
    for (const MSGNAME& n : kMessageNames)
        if (n.nMsg == msg)
            return n.szName;
    // Shared by all calls: the text for an unnamed number lasts only until the next unnamed one. A
    // 32-bit value has at most 10 digits, so 16 bytes are enough.
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", msg);
    return buffer;
}

void SetBarHeights(int toolBarRow, int statusBar)
{
    // Accepts 1 to kMaxBarHeight inclusive. Zero, negative or larger values fall back to the
    // default for that bar alone, so (250, 24) gives 28 and 24.
    auto usable = [](int h) { return h > 0 && h <= kMaxBarHeight; };
    g_nToolBarRowHeight = usable(toolBarRow) ? toolBarRow : kToolBarRowHeight;
    g_nStatusBarHeight = usable(statusBar) ? statusBar : kStatusBarHeight;
}

int ToolBarRowHeight()
{
    return g_nToolBarRowHeight;
}

int StatusBarHeight()
{
    return g_nStatusBarHeight;
}

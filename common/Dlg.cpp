/*
 * Runs dialogs, modal or modeless, and passes their messages on to their controls. DoModal and
 * Create both make the window, bind it and send WM_INITDIALOG, which BaseProc hands to
 * OnInitDialog to attach the scroll bars and place the window; End closes either kind. BaseProc
 * then spreads scroll, key and notify messages over the control list, while OnCommand turns
 * command codes into control handler calls. The modal stack, refusal switch, scroll bar IDs and
 * edge counters are shared by all dialogs, so SetAutoScrollIds has to run before a dialog with
 * automatic bars is initialised. A handler may end or delete the dialog, hence the life tokens and
 * the copied control lists.
 */
#include "common/Dlg.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"

#include <algorithm>

namespace {

// Dialogs now inside DoModal, innermost last. The pointers are not owned; DoModal or the
// destructor takes each one out.
std::vector<cDlg*> g_vModalStack;
std::function<void()> g_ModalReturnHook;
bool g_bRefuseModal = false;

// Searches instead of popping, because a dialog can be deleted while another one runs above it. A
// dialog that is not on the stack is ignored, so DoModal and the destructor may both call this.
void LeaveModalStack(const cDlg* dlg)
{
    auto it = std::find(g_vModalStack.begin(), g_vModalStack.end(), dlg);
    if (it != g_vModalStack.end())
        g_vModalStack.erase(it);
}

int g_nHScrollID = 0;
int g_nVScrollID = 0;
// Calls of AutoScroll per edge since that edge last scrolled.
int g_nEdgeCount[4] = {};

struct NAVKEY {
    int nKey;
    uint32_t nMsg;
    int nCode;
};

// Home and End page sideways and Page Up and Page Down page vertically; the arrows move one line.
// PostNavigationScroll looks keys up here.
const NAVKEY kNavKeys[] = {
    {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},   {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_HSCROLL, SB_PAGERIGHT},
    {VK_HOME, WM_HSCROLL, SB_PAGELEFT},  {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
    {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
};

} // namespace

cDlg::cDlg(int resID, cDlg* parent, int kind, cWndManager* manager)
{
    Init(resID, parent, kind, manager);
}

cDlg::cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, int x, int y)
{
    Init(resID, parent, kind, manager);
    SetSavedPos(x, y);
}

cDlg::cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, cWnd* centreOn, int centre)
{
    m_lpOwnerWnd = centreOn;
    m_bCentre = centre;
    Init(resID, parent, kind, manager);
}

cDlg::cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, cCtrl* ownerCtrl, int centre)
{
    m_lpOwnerCtrl = ownerCtrl;
    m_bCentre = centre;
    Init(resID, parent, kind, manager);
}

// Leaves the shared lists first, so that neither the stack nor the manager keeps a pointer to a
// dead dialog. The window loses its procedure and its DLG_CLASS property before Destroy, so that
// messages sent during destruction do not reach an object already being torn down.
cDlg::~cDlg()
{
    LeaveModalStack(this);
    if (m_lpWndManager)
        m_lpWndManager->RemoveWindow(this);
    m_Ctrls.clear();
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        HWND hwnd = m_hWnd;
        hwnd->SetProc(nullptr);
        hwnd->RemoveProp("DLG_CLASS");
        hwnd->Destroy();
    }
}

// With the show flags at 0, HideOrDisableOthers and RestoreOthers do nothing until DoModal or
// Create stores the caller's flags.
void cDlg::Init(int resID, cDlg* parent, int kind, cWndManager* manager)
{
    m_nKind = kind;
    m_bInitialized = 0;
    m_bModeless = 0;
    m_nShowFlags = 0;
    SetParent(resID, parent, manager);
}

// The parent's window handle is read at this moment, so a parent whose window is created later is
// not picked up by itself. Clearing m_bSubclassed lets the next OnInitDialog set the DLG_CLASS
// property.
void cDlg::SetParent(int resID, cDlg* parent, cWndManager* manager)
{
    m_lpParentClass = parent;
    m_bSubclassed = false;
    cWnd::Init(resID, parent ? parent->m_hWnd : nullptr, manager);
}

void cDlg::HideOrDisableOthers()
{
    if (!m_lpWndManager)
        return;
    if (m_nShowFlags & DLG_HIDE_OTHERS)
        m_lpWndManager->ShowAll(false);
    if (m_nShowFlags & DLG_DISABLE_OTHERS)
        m_lpWndManager->EnableAll(false);
}

// Undoes HideOrDisableOthers by reading the same m_nShowFlags, so the flags must not change while
// the dialog is open. For a modal dialog it can run twice, on WM_DESTROY and at the end of
// DoModal.
void cDlg::RestoreOthers()
{
    if (!m_lpWndManager)
        return;
    if (m_nShowFlags & DLG_HIDE_OTHERS)
        m_lpWndManager->ShowAll(true);
    if (m_nShowFlags & DLG_DISABLE_OTHERS)
        m_lpWndManager->EnableAll(true);
}

// Returns 0 when the dialog is already open or modal dialogs are refused, -1 when the window
// cannot be created, and otherwise the result given to End or returned by the modal loop.
int cDlg::DoModal(int flags)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd) || g_bRefuseModal)
        return 0;
    // There is no live window here, so this only resets the result to 0 and empties the control
    // list.
    End(0);
    m_bModeless = 0;
    m_nShowFlags = flags;
    HideOrDisableOthers();
    int result = -1;
    // Setup and the modal loop run handlers that may delete this dialog. After them, members may
    // be touched only while the token has not expired; the local hwnd and result stay usable.
    const std::weak_ptr<const bool> life = LifeToken();
    HWND hwnd = SysWnd().CreateDialogWindow(m_nResID, m_hParent, true);
    if (hwnd) {
        g_vModalStack.push_back(this);
        // Cleared just before setup, since the End(0) above may have set it; from here on it means
        // that a handler ended the dialog.
        m_bEndCalled = false;
        BindWindow(hwnd);
        SendMessage(hwnd, WM_INITDIALOG, 0, 0);
        if (!life.expired() && m_bEndCalled) {
            // Ended while it was being set up (an existing record opened
            // straight in its kind's dialog): it is never shown.
            if (cNativeWnd::IsLiveWnd(hwnd))
                hwnd->Destroy();
            result = m_nResult;
        } else if (!life.expired() && cNativeWnd::IsLiveWnd(hwnd)) {
            hwnd->Show(true);
            result = SysWnd().RunModal(hwnd);
        } else if (!life.expired()) {
            // The window vanished during setup without End being called, so the result is the one
            // stored last.
            result = m_nResult;
        }
        if (!life.expired())
            LeaveModalStack(this);
    }
    if (!life.expired()) {
        m_hWnd = nullptr;
        RestoreOthers();
    }
    if (hwnd && g_ModalReturnHook) {
        // The hook is called through a copy, so it may replace itself with SetModalReturnHook
        // while it runs. It uses no member and therefore runs even when the dialog has been
        // deleted.
        const std::function<void()> hook = g_ModalReturnHook;
        hook();
    }
    return result;
}

const std::vector<cDlg*>& cDlg::ModalStack()
{
    return g_vModalStack;
}

void cDlg::SetModalReturnHook(std::function<void()> hook)
{
    g_ModalReturnHook = std::move(hook);
}

// Affects DoModal alone, which then returns 0 before it hides or disables other windows. Create
// ignores the switch.
void cDlg::RefuseModal(bool refuse)
{
    g_bRefuseModal = refuse;
}

void cDlg::Create(int flags, bool show)
{
    // Closes a modeless window left from an earlier Create. If a window is still live afterwards,
    // nothing new is created.
    End(0);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    m_bModeless = 1;
    m_nShowFlags = flags;
    HideOrDisableOthers();
    HWND hwnd = SysWnd().CreateDialogWindow(m_nResID, m_hParent, false);
    if (!hwnd) {
        if (m_lpWndManager)
            m_lpWndManager->EnableAll(true);
        ReportResourceShortage();
        return;
    }
    BindWindow(hwnd);
    SendMessage(hwnd, WM_INITDIALOG, 0, 0);
    // Setup may have closed the window or deleted the dialog, so only the local handle is used
    // from here on.
    if (cNativeWnd::IsLiveWnd(hwnd))
        hwnd->Show(show);
}

// Stores the result even without a window, because DoModal reads it when the dialog ends during
// setup. A modeless window is destroyed here, whereas a modal one is ended through EndModal with
// the result. The control list is emptied first, which is why loops over it elsewhere work on a
// copy.
void cDlg::End(int result)
{
    m_nResult = result;
    if (!m_bModeless)
        m_bEndCalled = true;
    m_Ctrls.clear();
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    if (m_bModeless)
        m_hWnd->Destroy();
    else
        SysWnd().EndModal(m_hWnd, result);
}

// For modeless dialogs only; a modal or already closed one is left alone. The removal matches the
// AddWindow in OnInitDialog, and the error box appears when there is no manager or it does not
// find this dialog.
void cDlg::Close()
{
    if (!m_bModeless || !cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    End(0);
    if (!m_lpWndManager || !m_lpWndManager->RemoveWindow(this))
        ErrorBoxF("ウインドウの破棄に失敗！");
}

// Shown and logged whatever the error-check switch says: the program is
// about to close and the user must learn why.
void cDlg::ReportResourceShortage()
{
    if (m_lpWndManager)
        m_lpWndManager->ErrorBox("システムリソース不足です！");
    else
        ErrorBox("システムリソース不足です！");
    SysWnd().Beep();
    SysRequestClose();
}

// The bars lie just outside the client rectangle. With a client area of 320 x 240 at (0, 0), the
// horizontal bar starts at (0, 240) and is 320 wide, and the vertical one starts at (320, 0) and
// is 240 high.
void cDlg::LayoutAutoBars()
{
    cWndPlatform& p = SysWnd();
    if ((m_nLayoutFlags & LAYOUT_HSCROLL) && cNativeWnd::IsLiveWnd(m_HScroll.m_hWnd))
        m_HScroll.m_hWnd->SetWindowPos(m_nClientX, m_nClientH + m_nClientY, m_nClientW,
                                       p.Metric(eMetric::HScrollHeight));
    if ((m_nLayoutFlags & LAYOUT_VSCROLL) && cNativeWnd::IsLiveWnd(m_VScroll.m_hWnd))
        m_VScroll.m_hWnd->SetWindowPos(m_nClientW + m_nClientX, m_nClientY, p.Metric(eMetric::VScrollWidth),
                                       m_nClientH);
}

void cDlg::LayoutGridBars(int cols, int rows, int pageCols, int pageRows)
{
    LayoutAutoBars();
    // Positions are zero-based: 10 columns give the range 0 to 9, and an empty grid gives 0 to 0
    // instead of a maximum of -1.
    m_HScroll.SetRange(0, std::max(0, cols - 1));
    m_HScroll.SetPage(pageCols);
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    m_VScroll.SetPage(pageRows);
}

void cDlg::OnInitDialog(uintptr_t, intptr_t)
{
    m_Ctrls.clear();
    if (m_bModeless && m_lpWndManager)
        m_lpWndManager->AddWindow(this);
    if (!m_bSubclassed && cNativeWnd::IsLiveWnd(m_hWnd)) {
        m_hWnd->SetProp("DLG_CLASS", this);
        m_bSubclassed = true;
    }
    UpdateLayout();
    // A right edge of 0 means that no initial client size was set, and the size from the layout
    // stays.
    if (m_rcInitClient.right != 0)
        SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
    // The bars have to be attached before LayoutAutoBars below, which skips a bar without a live
    // window.
    if (m_nLayoutFlags & LAYOUT_HSCROLL) {
        m_HScrollDesc = CTRLSCROLLDESC{};
        m_HScrollDesc.nID = g_nHScrollID;
        m_HScroll.Attach(this, m_HScrollDesc);
        m_Ctrls.push_back(&m_HScroll);
        m_HScroll.SetPos(0, true);
    }
    if (m_nLayoutFlags & LAYOUT_VSCROLL) {
        m_VScrollDesc = CTRLSCROLLDESC{};
        m_VScrollDesc.nID = g_nVScrollID;
        m_VScrollDesc.nBar = SB_VERT;
        m_VScroll.Attach(this, m_VScrollDesc);
        m_Ctrls.push_back(&m_VScroll);
        m_VScroll.SetPos(0, true);
    }
    LayoutAutoBars();
    m_HScroll.UpdatePos();
    m_VScroll.UpdatePos();
    Place();
    if (!m_Hook.KeyboardHook(m_hWnd, m_bModeless))
        ErrorBoxF("KeyboardHookに失敗!");
    UpdateMouse(0, 7);
    // Both mouse states start out equal, so the first comparison does not see a movement or a
    // click that never happened.
    m_MousePrev = m_Mouse;
    // A right button already held down when the dialog opens leaves this at 0.
    m_bRightReady = m_Mouse.m_bRDown ? 0 : 1;
}

// Posts the key as a scroll message carrying the bar's handle, so it comes back through BaseProc
// and takes the same path as a click on the bar. End, for example, becomes WM_HSCROLL with
// SB_PAGERIGHT. Without that bar the handle is null and ScrollFromBar ignores the message.
void cDlg::PostNavigationScroll(int key)
{
    for (const NAVKEY& k : kNavKeys) {
        if (k.nKey != key)
            continue;
        const cCtrlScroll& bar = k.nMsg == WM_HSCROLL ? m_HScroll : m_VScroll;
        PostMessage(m_hWnd, k.nMsg, static_cast<uintptr_t>(k.nCode), reinterpret_cast<intptr_t>(bar.m_hWnd));
    }
}

// Moves the automatic bar a scroll message came from; true when it was one.
bool cDlg::ScrollFromBar(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    cCtrlScroll& bar = msg == WM_HSCROLL ? m_HScroll : m_VScroll;
    // The null test matters: a scroll message with lParam 0 would otherwise match a bar that was
    // never created.
    if (!bar.m_hWnd || reinterpret_cast<intptr_t>(bar.m_hWnd) != lParam || !cNativeWnd::IsLiveWnd(bar.m_hWnd))
        return false;
    SCROLLINFO si = bar.GetInfo();
    int pos = si.nPos;
    // The left and right codes have the same values as the up and down ones, so these cases serve
    // both bars. At position 5 with a page of 10, SB_PAGEDOWN asks for 15.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= si.nPage; break;
    case SB_PAGEDOWN: pos += si.nPage; break;
    case SB_THUMBTRACK: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: break;
    }
    bar.SetPos(pos, true);
    // Compares with the position the bar really ended at, so a request that did not move it causes
    // no drawing.
    if (bar.GetPos() != si.nPos)
        Draw();
    return true;
}

// The base class handles the message first and may run code that deletes this dialog, so its
// result is returned at once when the token has expired.
intptr_t cDlg::BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const std::weak_ptr<const bool> life = LifeToken();
    intptr_t result = cWnd::BaseProc(hwnd, msg, wParam, lParam);
    if (life.expired())
        return result;
    // Keeps the keyboard focus off the automatic bars: after a click on one, the focus goes to the
    // bitmap control.
    if (m_bInitialized && cNativeWnd::IsLiveWnd(m_Bitmap.ctrl.m_hWnd)) {
        HWND focus = SysWnd().GetFocus();
        if (focus && (focus == m_HScroll.m_hWnd || focus == m_VScroll.m_hWnd))
            m_Bitmap.ctrl.m_hWnd->SetFocus();
    }
    switch (msg) {
    case WM_DESTROY: RestoreOthers(); break;
    case WM_SIZE: LayoutAutoBars(); break;
    case WM_NOTIFY:
        // Stops at the first control that accepts the notification. The copy keeps the loop valid
        // if a handler calls End, which empties m_Ctrls.
        for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
            if (c->OnNotify(wParam, lParam))
                break;
        break;
    case WM_KEYDOWN:
        PostNavigationScroll(static_cast<int>(wParam));
        // Only modal dialogs offer the key to their controls, and every control gets it; modeless
        // ones just scroll.
        if (!m_bModeless)
            for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
                c->OnKeyDown(static_cast<int>(wParam), lParam, cHook::IsCtrlDown());
        break;
    case WM_INITDIALOG: OnInitDialog(wParam, lParam); break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollFromBar(msg, wParam, lParam);
        for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
            if (c->OnScroll(wParam, lParam))
                break;
        break;
    // A key caught by the keyboard hook is sent again as WM_KEYDOWN, so it passes through the case
    // above.
    case WM_HOOKKEYDOWN: SendMessage(hwnd, WM_KEYDOWN, wParam, lParam); break;
    default: break;
    }
    return result;
}

void cDlg::OnCommand(uintptr_t wParam, intptr_t)
{
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    // A control's change may run a dialog modally (a list's edit), in which
    // this dialog may go.
    const std::weak_ptr<const bool> life = LifeToken();
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls)) {
        if (c->m_nID != id) {
            // A control also answers for its buddy: when the edit field whose ID is m_nBuddyID
            // changes or loses the focus, this control's handler runs. An m_nBuddyID of 0 means no
            // buddy.
            if (c->m_nBuddyID && c->m_nBuddyID == id && (code == EN_UPDATE || code == EN_KILLFOCUS)) {
                if (code == EN_UPDATE)
                    c->OnChange();
                else
                    c->OnKillFocus();
                break;
            }
            continue;
        }
        bool edit = c->m_nType == CTRL_EDITVAL || c->m_nType == CTRL_EDITSTR;
        if (edit && code == EN_UPDATE) {
            c->OnChange();
            break;
        }
        if (edit && code == EN_KILLFOCUS) {
            c->OnKillFocus();
            break;
        }
        if (c->m_nType == CTRL_COMBO && code == CBN_SELCHANGE) {
            c->OnChange();
            break;
        }
        if (c->m_nType == CTRL_LIST && code == LBN_SELCHANGE) {
            c->OnChange();
            break;
        }
        if (c->m_nType == CTRL_LIST && code == LBN_KILLFOCUS) {
            c->OnKillFocus();
            break;
        }
    }
    if (life.expired())
        return;
    // The lists stop painting until the dialog redraws them after its
    // handling (RedrawList). A command that arrives while the dialog is
    // being set up is followed by no such redraw, so the lists go on
    // painting then.
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls)) {
        if (c->m_nType != CTRL_LIST)
            continue;
        if (m_bInitialized && cNativeWnd::IsLiveWnd(c->m_hWnd))
            c->m_hWnd->SetRedraw(false);
        c->AfterCommand();
    }
}

// Returns the ID of the control whose value the command changed, or 0 for none. A check box counts
// with any notification code, while lists and buddy fields are never reported.
uint16_t cDlg::GetChangedControl(uintptr_t wParam) const
{
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    for (const cCtrl* c : m_Ctrls) {
        if (c->m_nID != id)
            continue;
        switch (c->m_nType) {
        case CTRL_BUTTON:
            if (code == BN_CLICKED)
                return c->m_nID;
            break;
        case CTRL_EDITVAL:
        case CTRL_EDITSTR:
            if (code == EN_UPDATE)
                return c->m_nID;
            break;
        case CTRL_CHECK: return c->m_nID;
        case CTRL_COMBO:
            if (code == CBN_SELCHANGE)
                return c->m_nID;
            break;
        default: break;
        }
    }
    return 0;
}

void cDlg::RedrawList()
{
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
        if (c->m_nType == CTRL_LIST)
            c->Redraw();
}

void cDlg::LoadControls()
{
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
        c->Load();
}

void cDlg::LoadControlsExcept(const cCtrl* except)
{
    // Compares IDs, not pointers, so every control sharing the excluded ID is skipped. A null
    // argument loads them all.
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
        if (!except || c->m_nID != except->m_nID)
            c->Load();
}

void cDlg::StoreControls()
{
    for (cCtrl* c : std::vector<cCtrl*>(m_Ctrls))
        c->Store();
}

void cDlg::SetAutoScrollIds(int horizontalID, int verticalID)
{
    g_nHScrollID = horizontalID;
    g_nVScrollID = verticalID;
}

// The counters are shared and keep their values between drags, so a wait begun earlier would
// shorten the next one without this reset.
void cDlg::ResetAutoScrollCounters()
{
    std::fill(std::begin(g_nEdgeCount), std::end(g_nEdgeCount), 0);
}

// Meant to be called repeatedly while the mouse is outside the client area. Up to 32 pixels beyond
// an edge, every eighth call scrolls by one; farther out, each call does. With a client width of
// 320, x = 330 is 10 beyond and scrolls slowly, while x = 360 is 40 beyond and scrolls at once. In
// a corner both bars can move.
void cDlg::AutoScroll(int* outX, int* outY)
{
    struct EDGE {
        bool bOutside;
        int nDistance; // pixels beyond the edge
        int nThreshold;
        cCtrlScroll* lpBar;
        int nDelta;
        int* lpOut;
    };
    const int x = m_Mouse.m_nX;
    const int y = m_Mouse.m_nY;
    EDGE edges[4] = {
        {x < 0, -x, 8, &m_HScroll, -1, outX},
        {x >= m_nClientW, x - m_nClientW, 8, &m_HScroll, +1, outX},
        {y < 0, -y, 8, &m_VScroll, -1, outY},
        {y >= m_nClientH, y - m_nClientH, 8, &m_VScroll, +1, outY},
    };
    for (int i = 0; i < 4; ++i) {
        const EDGE& e = edges[i];
        if (!e.bOutside)
            continue;
        ++g_nEdgeCount[i];
        if (e.nDistance <= 32 && g_nEdgeCount[i] < e.nThreshold)
            continue;
        int pos = e.lpBar->Scroll(e.nDelta);
        // The outputs are written only when their bar scrolls, so the caller must set them
        // beforehand; either may be null.
        if (e.lpOut)
            *e.lpOut = pos;
        g_nEdgeCount[i] = 0;
    }
}

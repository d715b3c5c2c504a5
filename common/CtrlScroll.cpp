/*
 * Drives a scroll bar, either the control's own or one belonging to an owner window, and hooks the
 * control's window procedure. BarWindow and BarKind together choose the target, and the methods
 * that touch the bar go through them, doing nothing or returning zeros without a living window.
 * The hook holds a pointer to this object, so it has to come off before the object goes.
 */
#include "common/CtrlScroll.h"

cCtrlScroll::~cCtrlScroll()
{
    if (cNativeWnd::IsLiveWnd(m_Subclass.hWnd)) {
        m_Subclass.hWnd->SetProc(m_Subclass.lpfnOldProc);
        m_Subclass.hWnd->RemoveProp("CTRL_SCROLL_CLASS");
    }
}

void cCtrlScroll::Attach(cDlg* dlg, const CTRLSCROLLDESC& desc)
{
    cCtrl::Attach(dlg, desc.nID);
    m_lphOwner = desc.lphOwner;
    m_nBar = desc.nBar;
    m_nExtra = desc.nExtra;
    m_nMin = desc.nMin;
    m_nMax = desc.nMax;
    m_nPage = desc.nPage;
    m_bRedraw = desc.bRedraw;
    if (HWND bar = BarWindow()) {
        bar->SetScrollRange(BarKind(), m_nMin, m_nMax, m_bRedraw != 0);
        bar->SetScrollPage(BarKind(), m_nPage, m_bRedraw != 0);
    }
    // A window already hooked is left alone: hooking it twice would store this object's own
    // procedure as the old one, and prev would then call itself without end.
    if (!cNativeWnd::IsLiveWnd(m_hWnd) || m_hWnd == m_Subclass.hWnd)
        return;
    m_hWnd->SetProp("CTRL_SCROLL_CLASS", this);
    m_Subclass.hWnd = m_hWnd;
    m_Subclass.lpfnOldProc = m_hWnd->SetProc([this](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (msg == WM_RBUTTONUP)
            return 0;
        cNativeWnd::WNDPROC prev = m_Subclass.lpfnOldProc;
        // The window gets its earlier procedure back and the stored handle is cleared, so the
        // destructor leaves it alone. The message itself still goes on to prev.
        if (msg == WM_DESTROY) {
            h->SetProc(prev);
            h->RemoveProp("CTRL_SCROLL_CLASS");
            m_Subclass.hWnd = nullptr;
        }
        return prev ? prev(h, msg, wp, lp) : h->DefProc(msg, wp, lp);
    });
}

HWND cCtrlScroll::BarWindow() const
{
    // The owner's handle is read through the pointer at each call, so a window created or replaced
    // later is picked up.
    HWND wnd = m_lphOwner ? *m_lphOwner : m_hWnd;
    return cNativeWnd::IsLiveWnd(wnd) ? wnd : nullptr;
}

int cCtrlScroll::Scroll(int delta)
{
    HWND bar = BarWindow();
    if (!bar)
        return 0;
    bar->SetScrollPos(BarKind(), bar->GetScrollInfo(BarKind()).nPos + delta, true);
    // Read back rather than computed, since the bar may have clamped the sum.
    return bar->GetScrollInfo(BarKind()).nPos;
}

int cCtrlScroll::GetPos() const
{
    HWND bar = BarWindow();
    return bar ? bar->GetScrollInfo(BarKind()).nPos : 0;
}

void cCtrlScroll::SetPos(int pos, bool redraw)
{
    if (HWND bar = BarWindow())
        bar->SetScrollPos(BarKind(), pos, redraw);
}

void cCtrlScroll::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    if (HWND bar = BarWindow())
        bar->SetScrollRange(BarKind(), nMin, nMax, true);
}

void cCtrlScroll::SetPage(int page)
{
    m_nPage = page;
    if (HWND bar = BarWindow())
        bar->SetScrollPage(BarKind(), page, true);
}

SCROLLINFO cCtrlScroll::GetInfo() const
{
    HWND bar = BarWindow();
    return bar ? bar->GetScrollInfo(BarKind()) : SCROLLINFO{};
}

/*
 * Carries out the operations of a control object on the child window it is bound to. Attach looks
 * that window up by dialog and id and stores the handles the other methods use. Those going
 * through m_hWnd ask IsLiveWnd first, so a control without a living window ignores changes and
 * answers queries with false or an empty text. The two cached positions are only as fresh as the
 * last UpdatePos.
 */
#include "common/Ctrl.h"

#include "common/Dlg.h"
#include "common/Log.h"
#include "platform/system/Text.h"

#include <cstdarg>

void cCtrl::Enable(bool enable)
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    uint32_t style = m_hWnd->GetStyle();
    m_hWnd->SetStyle(enable ? (style & ~WS_DISABLED) : (style | WS_DISABLED));
}

void cCtrl::Attach(cDlg* dlg, int id)
{
    m_lpDlg = dlg;
    m_hDlg = dlg ? dlg->m_hWnd : nullptr;
    m_nID = static_cast<uint16_t>(id);
    m_hWnd = GetDlgItem(m_hDlg, m_nID);
    UpdatePos();
}

void cCtrl::UpdatePos()
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    RECT rc = m_hWnd->GetWindowRect();
    m_ptScreen = POINT{rc.left, rc.top};
    if (cNativeWnd::IsLiveWnd(m_hDlg)) {
        RECT drc = m_hDlg->GetWindowRect();
        RECT extra = m_lpDlg ? m_lpDlg->m_rcFrameExtra : RECT{};
        // Example: a control at screen x 130, in a dialog at 100 with an extra left frame of 5,
        // gets the relative x 25.
        m_ptRelative = POINT{rc.left - drc.left - extra.left, rc.top - drc.top - extra.top};
    }
}

void cCtrl::SetSize(int cx, int cy)
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    // SetWindowPos takes a position too, so the cached one is refreshed first; a stale one would
    // move the control while resizing it.
    UpdatePos();
    m_hWnd->SetWindowPos(m_ptRelative.x, m_ptRelative.y, cx, cy);
}

void cCtrl::Move(int x, int y)
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    const RECT rc = m_hWnd->GetWindowRect();
    m_hWnd->SetWindowPos(x, y, rc.Width(), rc.Height());
    UpdatePos();
}

bool cCtrl::HitTest(POINT pt) const
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return false;
    RECT rc = m_hWnd->GetWindowRect();
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

void cCtrl::Show(bool show)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Show(show);
}

void cCtrl::RemoveStyle(uint32_t bits)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetStyle(m_hWnd->GetStyle() & ~bits);
}

bool cCtrl::HasStyle(uint32_t bits) const
{
    // With several bits given, all of them must be set.
    return cNativeWnd::IsLiveWnd(m_hWnd) && (m_hWnd->GetStyle() & bits) == bits;
}

bool cCtrl::IsEnabled() const
{
    return cNativeWnd::IsLiveWnd(m_hWnd) && (m_hWnd->GetStyle() & WS_DISABLED) == 0;
}

void cCtrl::SetText(const std::string& text)
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetText(text);
}

void cCtrl::SetTextF(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    if (s.size() > 1023)
        s.resize(Cp932CutLength(s, 1023));
    SetText(s);
}

void cCtrl::SetTextStrDlg(const std::string& text)
{
    // Looks the item up by id on each call, so it does not depend on m_hWnd.
    if (HWND item = GetDlgItem(m_hDlg, m_nID))
        item->SetText(text);
}

void cCtrl::GetText(std::string& out) const
{
    out.clear();
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    out = m_hWnd->GetText();
    if (out.size() > 1023)
        out.resize(Cp932CutLength(out, 1023));
}

#include "editor/app/ToolPlacement.h"

#include "common/NativeWnd.h"
#include "common/Wnd.h"

#include <algorithm>

namespace {

// Pixels between a tool window and the frame of its owner.
constexpr int kGap = 8;

bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT At(int x, int y, const RECT& size)
{
    return RECT{x, y, x + size.Width(), y + size.Height()};
}

bool Inside(const RECT& r, const RECT& work)
{
    return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
}

// The place brought into the work area along one axis, as the screen
// pushes a window that sticks out back onto it (its top-left edge first).
int ClampInto(int v, int size, int lo, int hi)
{
    return std::max(lo, std::min(v, hi - size));
}

} // namespace

POINT PlaceClearOfBars(RECT want, RECT owner, RECT bars, RECT work)
{
    const RECT wanted = At(ClampInto(want.left, want.Width(), work.left, work.right),
                           ClampInto(want.top, want.Height(), work.top, work.bottom), want);
    if (!Meets(wanted, bars))
        return POINT{wanted.left, wanted.top};
    const int alongX = ClampInto(want.left, want.Width(), work.left, work.right);
    const int alongY = ClampInto(want.top, want.Height(), work.top, work.bottom);
    const RECT right = At(owner.right + kGap, alongY, want);
    const RECT below = At(alongX, owner.bottom + kGap, want);
    const RECT left = At(owner.left - kGap - want.Width(), alongY, want);
    const bool wantedRight = want.left > (owner.left + owner.right) / 2;
    const RECT tries[3] = {wantedRight ? right : below, wantedRight ? below : right, left};
    for (const RECT& r : tries)
        if (Inside(r, work) && !Meets(r, bars))
            return POINT{r.left, r.top};
    return POINT{alongX, std::max(bars.bottom, work.bottom - want.Height())};
}

void KeepClearOfOwnerBars(cWnd& tool, HWND owner)
{
    if (!cNativeWnd::IsLiveWnd(tool.m_hWnd) || !cNativeWnd::IsLiveWnd(owner))
        return;
    const RECT frame = owner->GetWindowRect();
    // The client area's top on the screen: the bars end there.
    const int clientTop = -owner->ScreenToClient(POINT{0, 0}).y;
    const RECT bars{frame.left, frame.top, frame.right, std::max(frame.top, clientTop)};
    const RECT want = tool.m_hWnd->GetWindowRect();
    const POINT at = PlaceClearOfBars(want, frame, bars, SysWnd().GetWorkArea());
    if (at.x != want.left || at.y != want.top)
        tool.Move(at.x, at.y);
}

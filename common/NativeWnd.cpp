/*
 * Keeps the state of windows and controls in memory and passes messages between them without
 * needing a toolkit. The constructor enters a window in a process-wide live set and in its
 * parent's child list; Send then runs its procedure or DefProc, and controls report to their
 * parent through Send too. Destroy marks a window dead and leaves deletion to the platform, so a
 * handle held across a message needs a new IsLiveWnd check. PutSurface copies pixels into a
 * per-window buffer. Registries keyed by id hold dialog templates, accelerators and menus, while
 * SysWnd supplies metrics, focus and key state.
 */
#include "common/NativeWnd.h"
#include "common/DialogTemplateIds.h"

#include "common/DibSurface.h"
#include "common/HeadlessPlatform.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <set>

namespace {

// Built on first use, like the registries below, so a window or table registered during static
// initialisation of another source file finds it ready.
std::set<HWND>& LiveWindows()
{
    static std::set<HWND> live;
    return live;
}

std::map<int, DlgTemplateBuilder>& Templates()
{
    static std::map<int, DlgTemplateBuilder> table;
    return table;
}

// Map nodes do not move when other ids are added, so the pointers LoadAccelerators hands out stay
// usable. Registering the same id again replaces the contents behind such a pointer.
std::map<int, std::vector<ACCEL>>& AccelTables()
{
    static std::map<int, std::vector<ACCEL>> table;
    return table;
}

std::map<int, std::vector<MENUITEM>>& MenuTemplates()
{
    static std::map<int, std::vector<MENUITEM>> table;
    return table;
}

// Constructed only when SysWnd is first called with no platform installed.
cHeadlessPlatform& DefaultPlatform()
{
    static cHeadlessPlatform platform;
    return platform;
}

// Borrowed, never deleted here; null selects the headless default.
cWndPlatform* g_pPlatform = nullptr;

} // namespace

// --- cNativeWnd -------------------------------------------------------------

cNativeWnd::cNativeWnd(HWND parent, int id, eCtrlKind kind) : m_pParent(parent), m_nID(id), m_eKind(kind)
{
    // Registered before anything else, because IsLiveWnd and PaintPending know windows only
    // through this set.
    LiveWindows().insert(this);
    if (m_pParent)
        m_pParent->m_vChildren.push_back(this);
    // A spin steps freely until its owner gives it a range; a slider starts
    // at 0 .. 100 with a page of 20.
    if (m_eKind == eCtrlKind::Spin) {
        // With the whole int range SpinArrow finds no end to stop at in practice, so an owner that
        // sets no range still gets its notifications.
        m_Scroll[SB_CTL].nMin = std::numeric_limits<int>::min();
        m_Scroll[SB_CTL].nMax = std::numeric_limits<int>::max();
    } else if (m_eKind == eCtrlKind::Slider) {
        m_Scroll[SB_CTL].nMax = 100;
        m_Scroll[SB_CTL].nPage = 20;
    }
}

cNativeWnd::~cNativeWnd()
{
    // Leaves the live set first, so that a handle to this window already tests as dead while the
    // rest is taken apart.
    LiveWindows().erase(this);
    if (m_pParent) {
        auto& v = m_pParent->m_vChildren;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    // A window owns its children.
    std::vector<HWND> children;
    // The list is emptied and each child's parent cleared before the delete; otherwise the child's
    // destructor would erase itself from the very list being walked.
    children.swap(m_vChildren);
    for (HWND child : children) {
        child->m_pParent = nullptr;
        delete child;
    }
}

bool cNativeWnd::IsLiveWnd(HWND wnd)
{
    // The set is searched by pointer value before the pointer is followed, so a handle to a
    // deleted window is not dereferenced. A window that is destroyed but not yet deleted also
    // counts as dead.
    return wnd && LiveWindows().count(wnd) && !wnd->m_bDestroyed;
}

// Once a procedure is set, Send no longer reaches DefProc by itself: the new procedure must call
// the returned one or DefProc to keep the default handling. The returned function is empty if none
// was set, and calling an empty std::function throws.
cNativeWnd::WNDPROC cNativeWnd::SetProc(WNDPROC proc)
{
    WNDPROC prev = std::move(m_Proc);
    m_Proc = std::move(proc);
    return prev;
}

intptr_t cNativeWnd::Send(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Stays 0 when the procedure throws, since GuardDispatch logs the exception and returns
    // normally.
    intptr_t result = 0;
    if (m_Proc) {
        // A copy: the procedure may replace itself while it runs.
        WNDPROC proc = m_Proc;
        GuardDispatch("window procedure", [&] { result = proc(this, msg, wParam, lParam); });
        return result;
    }
    GuardDispatch("window procedure", [&] { result = DefProc(msg, wParam, lParam); });
    return result;
}

intptr_t cNativeWnd::DefProc(uint32_t msg, uintptr_t, intptr_t)
{
    // A toolbar follows its parent's width.
    if (msg == WM_SIZE && m_eKind == eCtrlKind::ToolBar && IsLiveWnd(m_pParent)) {
        // Position and height are kept and only the width changes. m_rcWindow is already in the
        // parent's client coordinates, which is what SetWindowPos expects for a child.
        RECT rc = m_rcWindow;
        SetWindowPos(rc.left, rc.top, m_pParent->GetClientRect().Width(), rc.Height());
    }
    return 0;
}

void cNativeWnd::Destroy()
{
    if (m_bDestroyed)
        return;
    // Sent while the window still counts as live, so the handler can use its handle, its children
    // and its properties.
    Send(WM_DESTROY, 0, 0);
    // Set before the children go, because each child looks at this flag to decide whether its
    // parent will delete it.
    m_bDestroyed = true;
    // A copy, since WM_DESTROY handlers of the children may change the child list.
    std::vector<HWND> children = m_vChildren;
    for (HWND child : children)
        child->Destroy();
    OnDestroyed();
    // The platform must not keep the focus on a window that is about to be deleted.
    if (SysWnd().GetFocus() == this)
        SysWnd().SetFocus(nullptr);
    // Children are deleted with their parent; only the top of a destroyed
    // tree goes to the platform.
    if (!m_pParent || !m_pParent->m_bDestroyed)
        SysWnd().DeleteLater(this);
}

RECT cNativeWnd::GetWindowRect() const
{
    // Recurses up to the top-level window, whose rectangle is already in screen pixels. With the
    // StandardMetric values, a child at 10, 10 in a parent at 100, 50 with caption and sizing
    // frame lands at 100 + 4 + 10 = 114 and 50 + 23 + 10 = 83.
    if (!m_pParent)
        return m_rcWindow;
    // A child keeps its rectangle in its parent's client coordinates.
    RECT prc = m_pParent->GetWindowRect();
    RECT extra = ComputeFrameExtras(m_pParent->GetStyle(), m_pParent->m_nMenuID != 0);
    int dx = prc.left + extra.left;
    int dy = prc.top + extra.top;
    return RECT{m_rcWindow.left + dx, m_rcWindow.top + dy, m_rcWindow.right + dx, m_rcWindow.bottom + dy};
}

RECT cNativeWnd::GetClientRect() const
{
    RECT extra = ComputeFrameExtras(GetStyle(), m_nMenuID != 0);
    RECT rc = GetWindowRect();
    // Clamped at 0, so a window smaller than its own frame has an empty client area and not a
    // negative one.
    return RECT{0, 0, std::max(0, rc.Width() - extra.left - extra.right),
                std::max(0, rc.Height() - extra.top - extra.bottom)};
}

void cNativeWnd::SetWindowPos(int x, int y, int w, int h)
{
    // Stores the rectangle only: no WM_SIZE is sent and no repaint is requested from here.
    m_rcWindow = RECT{x, y, x + w, y + h};
}

POINT cNativeWnd::ScreenToClient(POINT pt) const
{
    // Subtracts the outer corner and then the frame, the reverse of what GetWindowRect adds for a
    // child.
    RECT rc = GetWindowRect();
    RECT extra = ComputeFrameExtras(GetStyle(), m_nMenuID != 0);
    return POINT{pt.x - rc.left - extra.left, pt.y - rc.top - extra.top};
}

void cNativeWnd::Show(bool show)
{
    // Goes through SetStyle and GetStyle, both virtual, so a derived window sees the visibility
    // change as a style change.
    SetStyle(show ? (GetStyle() | WS_VISIBLE) : (GetStyle() & ~WS_VISIBLE));
}

void cNativeWnd::SetText(const std::string& cp932)
{
    m_strText = cp932;
    if (m_eKind == eCtrlKind::Edit) {
        int len = static_cast<int>(m_strText.size());
        // A shorter text must not leave the selection past its end: a selection of 3 to 8 becomes
        // 3 to 5 when the text shrinks to 5 bytes.
        m_nSelStart = std::min(m_nSelStart, len);
        m_nSelEnd = std::min(m_nSelEnd, len);
        // An edit reports every change of its text, a programmatic one too.
        NotifyParent(EN_UPDATE);
        NotifyParent(EN_CHANGE);
    }
}

void cNativeWnd::SetFocus()
{
    SysWnd().SetFocus(this);
}

void cNativeWnd::OnFocusLost()
{
    // Other kinds lose the focus silently.
    if (m_eKind == eCtrlKind::Edit)
        NotifyParent(EN_KILLFOCUS);
    else if (m_eKind == eCtrlKind::ListBox)
        NotifyParent(LBN_KILLFOCUS);
}

void cNativeWnd::GetSel(int& start, int& end) const
{
    start = m_nSelStart;
    end = m_nSelEnd;
}

void cNativeWnd::SetSel(int start, int end)
{
    // Measures GetText and not m_strText, because a derived window may keep its text elsewhere.
    // Start and end are clamped separately and not put in order.
    int len = static_cast<int>(GetText().size());
    m_nSelStart = std::clamp(start, 0, len);
    m_nSelEnd = std::clamp(end, 0, len);
}

// --- List and combo contents -------------------------------------------------

void cNativeWnd::AddItem(const std::string& cp932)
{
    InsertItem(-1, cp932);
}

int cNativeWnd::InsertItem(int index, const std::string& cp932)
{
    int count = GetItemCount();
    // A negative index or one past the count means append, so this call does not fail on a bad
    // index.
    if (index < 0 || index > count)
        index = count;
    // Text, data and selection flag live in three parallel vectors, and each insert or erase must
    // touch all three or the indices drift apart.
    m_vItems.insert(m_vItems.begin() + index, cp932);
    m_vItemData.insert(m_vItemData.begin() + index, 0);
    m_vItemSel.insert(m_vItemSel.begin() + index, 0);
    // Keeps the same item selected: with item 2 current, inserting at 1 or 2 makes it 3, while
    // inserting at 3 leaves it at 2. No selection is -1, which is below any valid index.
    if (m_nCurSel >= index)
        ++m_nCurSel;
    return index;
}

int cNativeWnd::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return LB_ERR;
    m_vItems.erase(m_vItems.begin() + index);
    m_vItemData.erase(m_vItemData.begin() + index);
    m_vItemSel.erase(m_vItemSel.begin() + index);
    // Deleting the current item leaves nothing selected; deleting one before it moves the index
    // down by one so it still names the same item.
    if (m_nCurSel == index)
        m_nCurSel = -1;
    else if (m_nCurSel > index)
        --m_nCurSel;
    int count = GetItemCount();
    // The inner max keeps the upper bound at 0 when the list has become empty, as std::clamp
    // requires a bound not below the lower one.
    m_nTopIndex = std::clamp(m_nTopIndex, 0, std::max(0, count - 1));
    m_nCaret = std::clamp(m_nCaret, 0, std::max(0, count - 1));
    return count;
}

void cNativeWnd::ResetContent()
{
    m_vItems.clear();
    m_vItemData.clear();
    m_vItemSel.clear();
    // Clears the selection, scroll position, caret and anchor too, since they are indices into the
    // removed items.
    m_nCurSel = -1;
    m_nTopIndex = 0;
    m_nCaret = 0;
    m_nAnchor = -1;
}

std::string cNativeWnd::GetItemText(int index) const
{
    // An index out of range gives an empty string, the same result as an item with empty text.
    return index >= 0 && index < GetItemCount() ? m_vItems[size_t(index)] : std::string();
}

bool cNativeWnd::SetItemData(int index, intptr_t data)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_vItemData[size_t(index)] = data;
    return true;
}

intptr_t cNativeWnd::GetItemData(int index) const
{
    // LB_ERR is -1, so a caller that stores -1 as item data has to check the index itself.
    return index >= 0 && index < GetItemCount() ? m_vItemData[size_t(index)] : LB_ERR;
}

void cNativeWnd::SetCurSel(int index)
{
    // A check box has no items: its "selection" is its state 0, 1 or 2.
    if (m_eKind == eCtrlKind::CheckBox) {
        m_nCurSel = index >= 0 && index <= 2 ? index : 0;
        return;
    }
    // An index out of range clears the selection, so SetCurSel(-1) is the way to deselect.
    m_nCurSel = (index >= 0 && index < GetItemCount()) ? index : -1;
    // In a single-selection list the flags mirror m_nCurSel. A multiple-selection list keeps its
    // flags, as the current item is separate from the selected ones there.
    if (!IsMultiSelect())
        for (size_t i = 0; i < m_vItemSel.size(); ++i)
            m_vItemSel[i] = int(i) == m_nCurSel;
    if (m_nCurSel >= 0)
        m_nCaret = m_nCurSel;
}

void cNativeWnd::SetTopIndex(int index)
{
    // An index out of range is ignored and the old top item stays, unlike SetCurSel, which clears.
    if (index >= 0 && index < GetItemCount())
        m_nTopIndex = index;
}

void cNativeWnd::SetCaretIndex(int index)
{
    if (index >= 0 && index < GetItemCount())
        m_nCaret = index;
}

bool cNativeWnd::SetItemSelected(int index, bool selected)
{
    // Single selection has no flags of its own to set: selecting makes the item current, and
    // deselecting acts only if that item is the current one.
    if (!IsMultiSelect()) {
        if (index < 0 || index >= GetItemCount())
            return false;
        if (selected)
            SetCurSel(index);
        else if (m_nCurSel == index)
            SetCurSel(-1);
        return true;
    }
    // The value -1 means all items here, and succeeds on an empty list too.
    if (index == -1) {
        std::fill(m_vItemSel.begin(), m_vItemSel.end(), selected ? 1 : 0);
        return true;
    }
    if (index < 0 || index >= GetItemCount())
        return false;
    m_vItemSel[size_t(index)] = selected ? 1 : 0;
    return true;
}

bool cNativeWnd::IsItemSelected(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return false;
    // Asks GetCurSel, which a derived window can override, rather than reading the field.
    return IsMultiSelect() ? m_vItemSel[size_t(index)] != 0 : GetCurSel() == index;
}

std::vector<int> cNativeWnd::GetSelectedItems() const
{
    std::vector<int> v;
    // Walks upwards, so the result is in ascending order; a single-selection list yields one index
    // or none.
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            v.push_back(i);
    return v;
}

// --- Painting -------------------------------------------------------------------

namespace {

// Pixels x0 .. x1 - 1 of one surface row as 0xFFRRGGBB, a row at a time: a
// 32-bit row (blue, green, red, then any byte) is copied with its fourth
// byte made 255 in the same pass, which the compiler does many pixels at a
// time.
void ViewRow(const SURFACEVIEW& v, int y, int x0, int x1, uint32_t* out)
{
    // The row offset is computed in size_t so that a tall, wide surface does not overflow int. The
    // caller must have clipped y, x0 and x1 to the surface, as nothing is checked here.
    const uint8_t* row = v.lpBits + size_t(y) * size_t(v.nStride);
    const size_t n = size_t(x1 - x0);
    switch (v.nBits) {
    case 8: {
        const uint8_t* p = row + x0;
        for (size_t i = 0; i < n; ++i) {
            // Without a palette the index itself serves as the grey level: 128 becomes 0xFF808080.
            const RGBQUAD& q = v.lpPalette ? v.lpPalette[p[i]] : RGBQUAD{p[i], p[i], p[i], 0};
            out[i] = 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
        }
        break;
    }
    case 24: {
        const uint8_t* p = row + size_t(x0) * 3;
        for (size_t i = 0; i < n; ++i, p += 3)
            out[i] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        break;
    }
    default: {
        static_assert(std::endian::native == std::endian::little, "blue, green, red, alpha is 0xAARRGGBB");
        const uint8_t* p = row + size_t(x0) * 4;
        for (size_t i = 0; i < n; ++i) {
            uint32_t v;
            // memcpy reads four bytes at any alignment; a cast to uint32_t pointer would need an
            // aligned row.
            std::memcpy(&v, p + 4 * i, 4);
            out[i] = v | 0xFF000000u;
        }
        break;
    }
    }
}

bool IsDrawableView(const SURFACEVIEW& v)
{
    bool depth = v.nBits == 8 || v.nBits == 24 || v.nBits == 32;
    // The stride must cover a full row: 5 pixels at 24 bits need at least 15 bytes. This also
    // turns away negative strides, so rows always run downwards in memory.
    return depth && v.lpBits && v.nWidth > 0 && v.nHeight > 0 && v.nStride >= v.nWidth * (v.nBits / 8);
}

} // namespace

void cNativeWnd::Invalidate()
{
    m_bNeedsPaint = true;
}

void cNativeWnd::PaintNow()
{
    // The m_bPainting check stops a WM_PAINT handler from painting its own window again inside
    // itself.
    if (m_bPainting || m_bDestroyed)
        return;
    // Cleared before the message goes out, so an Invalidate made by the handler stays pending for
    // the next round and is not lost.
    m_bNeedsPaint = false;
    m_bPainting = true;
    Send(WM_PAINT, 0, 0);
    m_bPainting = false;
}

void cNativeWnd::PaintPending()
{
    // Collected first and painted afterwards, because a paint handler may create or destroy
    // windows and so change the live set during the walk. Each window is tested again right before
    // its turn, since an earlier handler may have destroyed it.
    std::vector<HWND> due;
    for (HWND wnd : LiveWindows())
        if (wnd->m_bNeedsPaint && IsLiveWnd(wnd) && wnd->IsVisible())
            due.push_back(wnd);
    for (HWND wnd : due)
        if (IsLiveWnd(wnd))
            wnd->PaintNow();
}

void cNativeWnd::PutSurface(int x, int y, const SURFACEVIEW& src)
{
    PutSurface(x, y, src, RECT{0, 0, src.nWidth, src.nHeight});
}

void cNativeWnd::PutSurface(int x, int y, const SURFACEVIEW& src, RECT srcRect)
{
    // An unusable source changes nothing, not even the size of the pixel buffer.
    if (!IsDrawableView(src))
        return;
    RECT client = GetClientRect();
    int cw = client.Width();
    int ch = client.Height();
    // The buffer is resized here, on the next drawing, and not when the window is resized. Until
    // then GetClientPixel answers for the old size.
    if (cw != m_nPixelsW || ch != m_nPixelsH) {
        // The client area changed size: keep what still fits.
        std::vector<uint32_t> grown(size_t(std::max(cw, 0)) * size_t(std::max(ch, 0)), 0);
        for (int row = 0; row < std::min(ch, m_nPixelsH); ++row)
            std::copy_n(m_vClientPixels.begin() + ptrdiff_t(row) * m_nPixelsW, std::min(cw, m_nPixelsW),
                        grown.begin() + ptrdiff_t(row) * cw);
        // The rows had to be copied one by one because the row length changed with the width;
        // pixels in the new area are 0.
        m_vClientPixels.swap(grown);
        m_nPixelsW = cw;
        m_nPixelsH = ch;
    }
    // Clip the source rectangle to the source, then the destination to the
    // client area, moving both together.
    int sx = std::max(srcRect.left, 0), sy = std::max(srcRect.top, 0);
    int ex = std::min(srcRect.right, src.nWidth), ey = std::min(srcRect.bottom, src.nHeight);
    int dx = x + (sx - srcRect.left), dy = y + (sy - srcRect.top);
    // Cutting the left or top side moves the source by the same amount. A 20 pixel wide source put
    // at x = -5 starts at source column 5 and destination column 0.
    if (dx < 0) { sx -= dx; dx = 0; }
    if (dy < 0) { sy -= dy; dy = 0; }
    // Limits the copy to the room left of the client's right edge: in a client 10 wide, that same
    // source ends at column 15, so 10 pixels are copied. A destination wholly outside gives ex <=
    // sx and returns below.
    ex = std::min(ex, sx + (cw - dx));
    ey = std::min(ey, sy + (ch - dy));
    if (ex <= sx || ey <= sy)
        return;
    for (int row = sy; row < ey; ++row)
        ViewRow(src, row, sx, ex, m_vClientPixels.data() + size_t(dy + row - sy) * size_t(cw) + size_t(dx));
    // During WM_PAINT the partial updates are not shown one by one. Outside it, the rectangle
    // passed on is in client coordinates and covers just the copied part.
    if (!m_bPainting)
        ShowClientPixels(RECT{dx, dy, dx + (ex - sx), dy + (ey - sy)});
}

uint32_t cNativeWnd::GetClientPixel(int x, int y) const
{
    // Tests against the size of the buffer, which is 0 by 0 until something has been put on the
    // window.
    if (x < 0 || y < 0 || x >= m_nPixelsW || y >= m_nPixelsH)
        return 0;
    return m_vClientPixels[size_t(y) * size_t(m_nPixelsW) + size_t(x)];
}

void cNativeWnd::SetScrollRange(int bar, int nMin, int nMax, bool)
{
    SCROLLINFO& s = m_Scroll[std::clamp(bar, 0, 2)];
    s.nMin = nMin;
    s.nMax = nMax;
    // Sets the old position again, so that it is clamped into the new range; SetScrollPage does
    // the same for a new page size.
    SetScrollPos(bar, s.nPos, false);
}

void cNativeWnd::SetScrollPage(int bar, int page, bool)
{
    SCROLLINFO& s = m_Scroll[std::clamp(bar, 0, 2)];
    s.nPage = std::max(0, page);
    SetScrollPos(bar, s.nPos, false);
}

void cNativeWnd::SetScrollPos(int bar, int pos, bool)
{
    SCROLLINFO& s = m_Scroll[std::clamp(bar, 0, 2)];
    // A slider or spin can reach its maximum, while a scroll bar's position is that of the first
    // visible unit and must leave room for the page.
    bool whole = bar == SB_CTL && (m_eKind == eCtrlKind::Slider || m_eKind == eCtrlKind::Spin);
    // For a range of 0 to 99 with page 10 the last position is 99 - 9 = 90. If the page is larger
    // than the range, the outer max makes nMin the only position.
    int top = whole ? std::max(s.nMin, s.nMax) : std::max(s.nMin, s.nMax - std::max(s.nPage - 1, 0));
    s.nPos = std::clamp(pos, s.nMin, top);
    // The track position follows each change made by the program, so the two agree when no drag is
    // going on.
    s.nTrackPos = s.nPos;
}

SCROLLINFO cNativeWnd::GetScrollInfo(int bar) const
{
    return m_Scroll[std::clamp(bar, 0, 2)];
}

void cNativeWnd::Click()
{
    if (!IsEnabled())
        return;
    // A box in state 2 goes to 1, and later clicks alternate 0 and 1. A push-like box does not
    // change its state here but still sends BN_CLICKED.
    if (m_eKind == eCtrlKind::CheckBox && !(m_dwStyle & BS_PUSHLIKE))
        m_nCurSel = m_nCurSel == 1 ? 0 : 1;
    if (m_eKind == eCtrlKind::Button || m_eKind == eCtrlKind::CheckBox)
        NotifyParent(BN_CLICKED);
    if (m_eKind == eCtrlKind::Spin)
        SpinArrow(1);
}

void cNativeWnd::Slide(int pos)
{
    if (m_eKind != eCtrlKind::Slider || !IsEnabled())
        return;
    SCROLLINFO& s = m_Scroll[SB_CTL];
    // The upper bound is raised to nMin when the range is reversed, because std::clamp needs
    // ordered bounds.
    s.nPos = s.nTrackPos = std::clamp(pos, s.nMin, std::max(s.nMin, s.nMax));
    // The new position is stored before the parent hears of it, so a handler that calls
    // GetScrollInfo reads the same value. The position is read afresh for each message, so a
    // correction made by one handler shows in the next.
    NotifySlider(TB_THUMBTRACK, s.nPos);
    NotifySlider(TB_THUMBPOSITION, s.nPos);
    NotifySlider(TB_ENDTRACK, s.nPos);
}

void cNativeWnd::SpinArrow(int delta)
{
    const SCROLLINFO& s = m_Scroll[SB_CTL];
    // Only the end in the direction of the step blocks it: at the maximum a step down is still
    // reported.
    if ((delta > 0 && s.nPos >= s.nMax) || (delta < 0 && s.nPos <= s.nMin))
        return;
    // Lives on the stack and is passed by address, so the parent may use it only while it handles
    // the message. The position itself is not changed here.
    NMUPDOWN nm;
    nm.hdr.hwndFrom = this;
    nm.hdr.idFrom = static_cast<uintptr_t>(m_nID);
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = s.nPos;
    nm.iDelta = delta;
    if (IsLiveWnd(m_pParent))
        m_pParent->Send(WM_NOTIFY, static_cast<uintptr_t>(m_nID), reinterpret_cast<intptr_t>(&nm));
}

void cNativeWnd::NotifySlider(int code, int pos)
{
    // Orientation decides the message, so the parent can handle a slider in its scroll handlers
    // and tell it apart by lParam.
    uint32_t msg = (m_dwStyle & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    if (IsLiveWnd(m_pParent))
        m_pParent->Send(msg, MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(pos)),
                        reinterpret_cast<intptr_t>(this));
}

HWND cNativeWnd::GetChild(int id) const
{
    // Searches direct children only and returns the first match in creation order. A destroyed
    // child stays in the list until it is deleted, so it is skipped.
    for (HWND child : m_vChildren)
        if (child->m_nID == id && !child->m_bDestroyed)
            return child;
    return nullptr;
}

void* cNativeWnd::GetProp(const std::string& name) const
{
    auto it = m_Props.find(name);
    // Null stands both for a missing name and for a property stored as null.
    return it == m_Props.end() ? nullptr : it->second;
}

void cNativeWnd::NotifyParent(int code)
{
    // Control id and code share wParam and the control's handle goes in lParam. A control whose
    // parent is missing or already destroyed reports nothing.
    if (IsLiveWnd(m_pParent))
        m_pParent->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(m_nID), static_cast<unsigned>(code)),
                        reinterpret_cast<intptr_t>(this));
}

bool PostMessage(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // A dead handle is refused here, and true means only that the message was handed to the
    // platform, not that it has run.
    if (!cNativeWnd::IsLiveWnd(wnd))
        return false;
    SysWnd().Post(wnd, msg, wParam, lParam);
    return true;
}

HWND GetDlgItem(HWND dlg, int id)
{
    return cNativeWnd::IsLiveWnd(dlg) ? dlg->GetChild(id) : nullptr;
}

// --- Tables -----------------------------------------------------------------

void RegisterDialogTemplate(int resID, DlgTemplateBuilder builder)
{
    Templates()[resID] = std::move(builder);
}

bool FindDialogTemplate(int resID, DLGTEMPLATE& out)
{
    auto it = Templates().find(resID);
    // An empty builder counts as no template, because calling it would throw. The output is left
    // untouched in that case.
    if (it == Templates().end() || !it->second)
        return false;
    // The builder runs on each lookup, so every caller gets its own copy to alter.
    out = it->second();
    return true;
}

std::vector<int> DialogTemplateIds()
{
    // Comes out in ascending order of id, as the map is sorted.
    std::vector<int> ids;
    for (const auto& [id, builder] : Templates())
        if (builder)
            ids.push_back(id);
    return ids;
}

void RegisterAccelTable(int tableID, std::vector<ACCEL> table)
{
    AccelTables()[tableID] = std::move(table);
}

const std::vector<ACCEL>* LoadAccelerators(int tableID)
{
    auto it = AccelTables().find(tableID);
    return it == AccelTables().end() ? nullptr : &it->second;
}

bool TranslateAccelerator(HWND target, const std::vector<ACCEL>* table, const MSG& msg)
{
    if (!table || !cNativeWnd::IsLiveWnd(target) || msg.message != WM_KEYDOWN)
        return false;
    cWndPlatform& p = SysWnd();
    // The modifiers are read from the platform's key state at this moment, since the message
    // carries only the key.
    int mods = (p.IsKeyDown(VK_CONTROL) ? FCONTROL : 0) | (p.IsKeyDown(VK_SHIFT) ? FSHIFT : 0) |
               (p.IsKeyDown(VK_MENU) ? FALT : 0);
    for (const ACCEL& a : *table) {
        // Modifiers must match exactly: an entry with FCONTROL (8) does not fire while Ctrl and
        // Shift are both held (12). The first match in table order wins.
        if (a.nKey == static_cast<int>(msg.wParam) && a.fMods == mods) {
            target->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(a.nCmd), ACCEL_COMMAND), 0);
            return true;
        }
    }
    return false;
}

namespace {

// The greyed commands of each registered menu.
std::map<int, std::set<int>>& GreyedItems()
{
    // Holds only the greyed commands, so a menu without an entry has everything enabled.
    static std::map<int, std::set<int>> table;
    return table;
}

bool HasItem(const std::vector<MENUITEM>& items, int cmd)
{
    // An item with a submenu is searched inside and its own command is ignored, because it only
    // opens the submenu.
    for (const MENUITEM& item : items)
        if (item.vSub.empty() ? item.nCmd == cmd : HasItem(item.vSub, cmd))
            return true;
    return false;
}

} // namespace

void RegisterMenuTemplate(int menuID, std::vector<MENUITEM> items)
{
    MenuTemplates()[menuID] = std::move(items);
    // The old greying belonged to the replaced items and must not carry over to commands that
    // reuse their ids.
    GreyedItems().erase(menuID);
}

const std::vector<MENUITEM>* FindMenuTemplate(int menuID)
{
    auto it = MenuTemplates().find(menuID);
    return it == MenuTemplates().end() ? nullptr : &it->second;
}


bool EnableMenuTemplateItem(int menuID, int cmd, bool enabled)
{
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    // Command 0 is refused because separators carry it and would otherwise match.
    if (!items || cmd == 0 || !HasItem(*items, cmd))
        return false;
    if (enabled)
        GreyedItems()[menuID].erase(cmd);
    else
        GreyedItems()[menuID].insert(cmd);
    return true;
}

bool IsMenuTemplateItemEnabled(int menuID, int cmd)
{
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    // A menu or command that does not exist reports false, the same as a greyed one.
    if (!items || cmd == 0 || !HasItem(*items, cmd))
        return false;
    auto it = GreyedItems().find(menuID);
    return it == GreyedItems().end() || !it->second.count(cmd);
}

TOOLBUTTON MakeToolButton(int image, int command, int state, int style, const std::string& tipUtf8)
{
    TOOLBUTTON b;
    b.nState = state;
    // A separator keeps the given state but none of the command, image or tip, so its command
    // stays 0, which is what marks it.
    if (style & 1)
        return b;
    b.nCmd = command;
    b.nImage = image;
    b.strTip = tipUtf8;
    // Both bits are needed: style 6 gives a check-group button, while 2 or 4 alone gives a plain
    // one.
    b.nStyle = (style & 6) == 6 ? TOOLBUTTON_CHECKGROUP : 0;
    return b;
}

RECT ComputeFrameExtras(uint32_t style, bool hasMenu)
{
    cWndPlatform& p = SysWnd();
    RECT e;
    // WS_CAPTION consists of two bits, one of them WS_DLGFRAME, so a plain non-zero test would
    // take a bare dialog frame for a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        e.top += p.Metric(eMetric::CaptionHeight);
    // Tested before the dialog frame because a captioned sizing window has both bits and must get
    // one frame only. With the StandardMetric values, caption, sizing frame and menu add 19 + 4 +
    // 19 = 42 at the top and 4 on each other side.
    if (style & WS_THICKFRAME) {
        e.left += p.Metric(eMetric::FrameWidth);
        e.right += p.Metric(eMetric::FrameWidth);
        e.top += p.Metric(eMetric::FrameHeight);
        e.bottom += p.Metric(eMetric::FrameHeight);
    } else if (style & WS_DLGFRAME) {
        e.left += p.Metric(eMetric::DlgFrameWidth);
        e.right += p.Metric(eMetric::DlgFrameWidth);
        e.top += p.Metric(eMetric::DlgFrameHeight);
        e.bottom += p.Metric(eMetric::DlgFrameHeight);
    }
    if (style & WS_HSCROLL)
        e.bottom += p.Metric(eMetric::HScrollHeight);
    if (style & WS_VSCROLL)
        e.right += p.Metric(eMetric::VScrollWidth);
    if (hasMenu)
        e.top += p.Metric(eMetric::MenuHeight);
    return e;
}

// --- Platform selection ---------------------------------------------------------

cWndPlatform& SysWnd()
{
    // Looked up on each call, so a platform installed later takes effect at once, also for windows
    // that exist already.
    return g_pPlatform ? *g_pPlatform : DefaultPlatform();
}

void SysSetWndPlatform(cWndPlatform* platform)
{
    // The caller keeps ownership and must leave the platform alive until another one, or null, is
    // installed.
    g_pPlatform = platform;
}

int StandardMetric(eMetric m)
{
    switch (m) {
    case eMetric::CaptionHeight: return 19;
    case eMetric::FrameWidth:
    case eMetric::FrameHeight: return 4;
    case eMetric::DlgFrameWidth:
    case eMetric::DlgFrameHeight: return 3;
    case eMetric::HScrollHeight:
    case eMetric::VScrollWidth: return 17;
    case eMetric::MenuHeight: return 19;
    }
    return 0;
}

HWND CreatePlainChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc, uint32_t style)
{
    // Owned by its parent, whose destructor deletes it; the constructor has already added it to
    // the child list.
    auto* wnd = new cNativeWnd(parent, id, kind);
    // WS_CHILD is added whatever style the caller passes.
    wnd->SetStyle(style | WS_CHILD);
    wnd->SetWindowPos(rc.left, rc.top, rc.Width(), rc.Height());
    // For an Edit this already sends EN_UPDATE and EN_CHANGE to a live parent, before the caller
    // has received the new handle.
    wnd->cNativeWnd::SetText(Utf8ToCp932(textUtf8));
    return wnd;
}

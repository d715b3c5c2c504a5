// Drawing of the game's dialogs: the classic raised grey face with sunken
// white edits and lists, into a 0xAARRGGBB picture of the game window.
#include "platform/sdl/DialogPlatform.h"

#include "common/WinMessages.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

constexpr uint32_t kFace = 0xFFD4D0C8;
constexpr uint32_t kLight = 0xFFFFFFFF;
constexpr uint32_t kShadow = 0xFF808080;
constexpr uint32_t kDark = 0xFF404040;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWindow = 0xFFFFFFFF;
constexpr uint32_t kGreyText = 0xFF808080;
constexpr uint32_t kSelection = 0xFF0A246A;
constexpr uint32_t kCaption = 0xFF0A246A;
constexpr uint32_t kBsDefPushButton = 0x1;
// The list handling in DialogPlatform.cpp counts rows with a plain 16, so a new row height must be
// set there too.
constexpr int kListRow = 16;

// Draws into a picture it does not own, w pixels to a row. Writes are checked against clip alone,
// so clip must stay inside 0, 0, w, h; narrow it with Intersect instead of setting it freely.
struct cCanvas {
    std::vector<uint32_t>& px;
    int w, h;
    RECT clip;

    void Put(int x, int y, uint32_t c)
    {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    // Mixes c over the pixel by coverage a, 0 to 255. Black at 128 over a red of 212 gives 212 -
    // 212 * 128 / 255 = 106. The result is opaque whatever the pixel held before.
    void Blend(int x, int y, uint32_t c, int a)
    {
        if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom || a <= 0)
            return;
        uint32_t& d = px[size_t(y) * size_t(w) + size_t(x)];
        auto mix = [a](uint32_t s, uint32_t t, int shift) {
            int sv = int((s >> shift) & 255), tv = int((t >> shift) & 255);
            return uint32_t((tv + (sv - tv) * a / 255) & 255) << shift;
        };
        d = 0xFF000000u | mix(c, d, 16) | mix(c, d, 8) | mix(c, d, 0);
    }
    void Fill(RECT r, uint32_t c)
    {
        // Limiting the loops to clip first means an inverted or fully hidden rectangle writes
        // nothing.
        for (int y = std::max(r.top, clip.top); y < std::min(r.bottom, clip.bottom); ++y)
            for (int x = std::max(r.left, clip.left); x < std::min(r.right, clip.right); ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void HLine(int x0, int x1, int y, uint32_t c)
    {
        for (int x = x0; x < x1; ++x)
            Put(x, y, c);
    }
    void VLine(int x, int y0, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            Put(x, y, c);
    }
    // Top-left in tl, bottom-right in br.
    void Edge(RECT r, uint32_t tl, uint32_t br)
    {
        // The top and left lines stop one pixel short, so the top-right and bottom-left corners
        // take the colour br.
        HLine(r.left, r.right - 1, r.top, tl);
        VLine(r.left, r.top, r.bottom - 1, tl);
        HLine(r.left, r.right, r.bottom - 1, br);
        VLine(r.right - 1, r.top, r.bottom, br);
    }
    void Raised(RECT r)
    {
        // Two nested rings of one pixel each, which is why contents of a raised or sunken frame
        // start two pixels in.
        Edge(r, kLight, kDark);
        Edge(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace, kShadow);
    }
    void Sunken(RECT r)
    {
        Edge(r, kShadow, kLight);
        Edge(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDark, kFace);
    }
    void Dotted(RECT r)
    {
        for (int x = r.left; x < r.right; x += 2) {
            Put(x, r.top, kBlack);
            Put(x, r.bottom - 1, kBlack);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
            Put(r.left, y, kBlack);
            Put(r.right - 1, y, kBlack);
        }
    }
};

RECT Inset(RECT r, int d)
{
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

RECT Intersect(RECT a, RECT b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give an empty one, not an inverted one: spans 0 to 10 and 20 to
    // 30 give 20 to 10, which becomes 20 to 20.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Measures and draws with the same walk over the text, so Width equals the distance Draw moves the
// pen; centring and the caret rely on that. A null source is allowed and gives 12-pixel lines and
// blank 6-pixel advances, the same fallback as BaseUnits.
class cTextPainter {
public:
    explicit cTextPainter(cDlgTextSource* src) : m_lpSrc(src) {}

    int LineHeight() const { return m_lpSrc ? m_lpSrc->LineHeight() : 12; }
    // Width in pixels of CP932 text.
    int Width(const std::string& t) const
    {
        int w = 0;
        ForEach(t, [&](uint32_t, const DLGGLYPH* g) { w += g ? g->nAdvance : 6; });
        return w;
    }
    // Draws CP932 text with its line top at y; returns the pen's end.
    int Draw(cCanvas& c, int x, int y, const std::string& t, uint32_t colour) const
    {
        ForEach(t, [&](uint32_t, const DLGGLYPH* g) {
            if (!g) {
                x += 6;
                return;
            }
            // lpCover is read row by row, nWidth values to a row; nLeft and nTop place the glyph
            // relative to the pen and the line top.
            for (int gy = 0; gy < g->nHeight; ++gy)
                for (int gx = 0; gx < g->nWidth; ++gx)
                    c.Blend(x + g->nLeft + gx, y + g->nTop + gy, colour, g->lpCover[gy * g->nWidth + gx]);
            x += g->nAdvance;
        });
        return x;
    }

private:
    template <class Fn>
    void ForEach(const std::string& t, Fn fn) const
    {
        for (size_t i = 0; i < t.size();) {
            size_t n = Cp932CharLen(t, i);
            uint32_t code = static_cast<unsigned char>(t[i]);
            // A double-byte character's code has its first byte on top: bytes 0x82 0xA0 give
            // 0x82A0.
            if (n == 2)
                code = code << 8 | static_cast<unsigned char>(t[i + 1]);
            // The glyph record lives for one character, so fn must not keep the pointer it is
            // given.
            DLGGLYPH g;
            fn(code, m_lpSrc && m_lpSrc->Glyph(code, g) ? &g : nullptr);
            i += n;
        }
    }
    cDlgTextSource* m_lpSrc;
};

void PaintStatic(cCanvas& c, const cTextPainter& tp, HWND w, RECT rc)
{
    // The clip is left narrowed here; PaintDialog sets it again before the next child.
    c.clip = Intersect(c.clip, rc);
    tp.Draw(c, rc.left, rc.top, w->GetText(), w->IsEnabled() ? kBlack : kGreyText);
}

void PaintButton(cCanvas& c, const cTextPainter& tp, HWND w, RECT rc, bool focused)
{
    RECT face = rc;
    // The black frame takes the outermost pixel and the face shrinks by one, so the button's outer
    // size stays the same.
    if (w->GetStyle() & kBsDefPushButton || focused) {
        c.Edge(rc, kBlack, kBlack);
        face = Inset(rc, 1);
    }
    c.Fill(face, kFace);
    c.Raised(face);
    const std::string text = w->GetText();
    int tx = (face.left + face.right - tp.Width(text)) / 2;
    int ty = (face.top + face.bottom - tp.LineHeight()) / 2;
    // Text wider than the face starts left of it and is cut at both ends, clear of the two-pixel
    // bevel. The old clip comes back before the focus dots are drawn.
    RECT keep = c.clip;
    c.clip = Intersect(c.clip, Inset(face, 2));
    tp.Draw(c, tx, ty, text, w->IsEnabled() ? kBlack : kGreyText);
    c.clip = keep;
    if (focused)
        c.Dotted(Inset(face, 3));
}

// Draws from left to right: the text before the selection, the selection, the composition, the
// caret, then the rest. The composition is not yet part of the edit's text, so it pushes the rest
// aside while it lasts.
void PaintEdit(cCanvas& c, const cTextPainter& tp, HWND w, RECT rc, bool focused, const std::string& composition)
{
    c.Fill(rc, w->IsEnabled() ? kWindow : kFace);
    c.Sunken(rc);
    RECT inner = Inset(rc, 2);
    const std::string text = w->GetText();
    int s, e;
    w->GetSel(s, e);
    if (s > e)
        std::swap(s, e);
    // Positions past the end are pulled back, as substr throws on a start beyond the text.
    s = std::clamp(s, 0, int(text.size()));
    e = std::clamp(e, 0, int(text.size()));
    const std::string comp = Utf8ToCp932(composition);
    // Scrolled so that the caret (after any composition) stays in view.
    int caretX = tp.Width(text.substr(0, size_t(e))) + tp.Width(comp);
    // One column is kept for the caret. With an inner width of 100 and caretX at 120, scroll is 21
    // and the caret lands on column 99, the last visible one.
    int avail = inner.Width() - 1;
    int scroll = std::max(0, caretX - avail);
    int x = inner.left - scroll;
    int y = inner.top + (inner.Height() - tp.LineHeight()) / 2;
    RECT keep = c.clip;
    c.clip = Intersect(c.clip, inner);
    const std::string before = text.substr(0, size_t(s));
    const std::string sel = text.substr(size_t(s), size_t(e - s));
    const std::string after = text.substr(size_t(e));
    x = tp.Draw(c, x, y, before, kBlack);
    if (!sel.empty()) {
        int sw = tp.Width(sel);
        if (focused)
            c.Fill(RECT{x, y, x + sw, y + tp.LineHeight()}, kSelection);
        x = tp.Draw(c, x, y, sel, focused ? kLight : kBlack);
    }
    if (!comp.empty()) {
        int cx = x;
        x = tp.Draw(c, x, y, comp, kBlack);
        c.HLine(cx, x, y + tp.LineHeight() - 1, kBlack);
    }
    if (focused)
        c.VLine(x, y, y + tp.LineHeight(), kBlack);
    tp.Draw(c, x, y, after, kBlack);
    c.clip = keep;
}

void PaintList(cCanvas& c, const cTextPainter& tp, HWND w, RECT rc, bool focused)
{
    c.Fill(rc, kWindow);
    c.Sunken(rc);
    RECT inner = Inset(rc, 2);
    const int n = w->GetItemCount();
    // Whole rows that fit, at least one. An inner height of 100 gives 6; with 20 items top is at
    // most 14, and a selection on 17 with top 0 moves top to 12.
    const int rows = std::max(1, inner.Height() / kListRow);
    int top = std::clamp(w->GetTopIndex(), 0, std::max(0, n - rows));
    // The selection stays in view.
    int cur = w->GetCurSel();
    if (cur >= 0 && cur < top)
        top = cur;
    if (cur >= top + rows)
        top = cur - rows + 1;
    // Painting stores the corrected top row, because InjectClick turns a click into an item with
    // GetTopIndex and must count from the row on screen.
    if (top != w->GetTopIndex())
        w->SetTopIndex(top);
    const bool bar = n > rows;
    RECT text = inner;
    if (bar)
        text.right -= 12;
    RECT keep = c.clip;
    c.clip = Intersect(c.clip, text);
    for (int i = top; i < std::min(n, top + rows); ++i) {
        RECT row{text.left, text.top + (i - top) * kListRow, text.right, text.top + (i - top + 1) * kListRow};
        bool selected = i == cur;
        if (selected)
            c.Fill(row, focused ? kSelection : kFace);
        tp.Draw(c, row.left + 2, row.top + (kListRow - tp.LineHeight()) / 2, w->GetItemText(i),
                selected && focused ? kLight : kBlack);
        if (selected && focused)
            c.Dotted(row);
    }
    c.clip = keep;
    if (bar) {
        RECT track{text.right, inner.top, inner.right, inner.bottom};
        c.Fill(track, kFace);
        // The thumb's length is the visible share of the items, its position top's share of the
        // scroll range. A track of 96 with 6 of 24 rows gives length 24, and top 9 of 18 puts it
        // 36 down.
        int th = std::max(8, track.Height() * rows / n);
        int ty = track.top + (track.Height() - th) * top / std::max(1, n - rows);
        RECT thumb{track.left, ty, track.right, ty + th};
        c.Fill(thumb, kFace);
        c.Raised(thumb);
    }
}

void PaintDialog(cCanvas& c, const cTextPainter& tp, HWND dlg, HWND focus, const std::string& composition)
{
    RECT rc = dlg->GetWindowRect();
    c.clip = Intersect(RECT{0, 0, c.w, c.h}, rc);
    c.Fill(rc, kFace);
    c.Raised(rc);
    // WS_CAPTION consists of two style bits, so both must be set; a window with a plain border has
    // just one of them.
    if ((dlg->GetStyle() & WS_CAPTION) == WS_CAPTION) {
        RECT extra = ComputeFrameExtras(dlg->GetStyle(), false);
        RECT cap{rc.left + 3, rc.top + 3, rc.right - 3, rc.top + extra.top - 1};
        c.Fill(cap, kCaption);
        RECT keep = c.clip;
        c.clip = Intersect(c.clip, cap);
        tp.Draw(c, cap.left + 4, cap.top + (cap.Height() - tp.LineHeight()) / 2, dlg->GetText(), kLight);
        c.clip = keep;
    }
    // Each child starts again from the dialog's clip, so nothing a painter left narrowed reaches
    // the next one.
    const RECT dlgClip = c.clip;
    for (HWND w : dlg->GetChildren()) {
        if (!w->IsVisible())
            continue;
        RECT r = w->GetWindowRect();
        c.clip = dlgClip;
        bool focused = w == focus;
        switch (w->GetKind()) {
        case eCtrlKind::Static: PaintStatic(c, tp, w, r); break;
        case eCtrlKind::Button:
        case eCtrlKind::CheckBox: PaintButton(c, tp, w, r, focused); break;
        case eCtrlKind::Edit: PaintEdit(c, tp, w, r, focused, focused ? composition : std::string()); break;
        case eCtrlKind::ListBox: PaintList(c, tp, w, r, focused); break;
        case eCtrlKind::GroupBox: c.Edge(r, kShadow, kLight); break;
        default: break;
        }
    }
}

} // namespace

int cDialogPlatform::TextWidth(const std::string& cp932) const
{
    return cTextPainter(m_lpText).Width(cp932);
}

void cDialogPlatform::Compose(std::vector<uint32_t>& out)
{
    // The picture starts as the backdrop, and resize fills what is missing with opaque black. The
    // canvas needs exactly width times height pixels.
    out = m_vBackdrop;
    out.resize(size_t(m_nWidth) * size_t(m_nHeight), 0xFF000000u);
    cCanvas c{out, m_nWidth, m_nHeight, RECT{0, 0, m_nWidth, m_nHeight}};
    cTextPainter tp(m_lpText);
    HWND focus = GetFocus();
    // Outer dialogs come first in m_vModal, so an inner one is painted over them. IsLiveWnd is
    // asked before IsVisible because the handle may belong to a destroyed window.
    for (const sModal& m : m_vModal)
        if (!m.bEnded && cNativeWnd::IsLiveWnd(m.hDlg) && m.hDlg->IsVisible())
            PaintDialog(c, tp, m.hDlg, focus, m_strComposition);
}

// The mosaic and the blur: a rectangle copied through block colours or
// window averages.
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

namespace {

// Channel sums of 16-bit pixels (8-bit expansions) and of 32-bit pixels
// (bytes 2, 1, 0), and the pixel of an average.
struct sSum {
    // The totals are 64 bits wide so that a large block cannot overflow them. k counts the pixels
    // added and is the divisor of Average, which therefore needs k above 0.
    uint64_t r = 0, g = 0, b = 0;
    uint32_t k = 0;
};

// Palette indexes cannot be averaged, so there is a store here but no Add or Average; Mosaic8
// copies one index per block instead.
struct sPixel8 {
    using T = uint8_t;
    static void Store(T& d, T p) { d = p; }
};

struct sPixel16 {
    using T = uint16_t;
    cChannels16 ch;
    void Add(sSum& s, T p) const
    {
        uint32_t r, g, b;
        ch.Expand(p, r, g, b);
        s.r += r, s.g += g, s.b += b, ++s.k;
    }
    T Average(const sSum& s) const { return ch.Pack(uint32_t(s.r / s.k), uint32_t(s.g / s.k), uint32_t(s.b / s.k)); }
    // The colour compared with the transparent value, and its store.
    static uint32_t KeyForm(T p) { return p; }
    static void Store(T& d, T p) { d = p; }
};

struct sPixel32 {
    using T = uint32_t;
    void Add(sSum& s, T p) const { s.r += (p >> 16) & 255, s.g += (p >> 8) & 255, s.b += p & 255, ++s.k; }
    T Average(const sSum& s) const
    {
        return uint32_t(s.r / s.k) << 16 | uint32_t(s.g / s.k) << 8 | uint32_t(s.b / s.k);
    }
    static uint32_t KeyForm(T p) { return p; }
    // Bytes 0-2 only: byte 3 keeps its value.
    static void Store(T& d, T p) { d = (d & 0xFF000000u) | (p & 0xFFFFFFu); }
};

// Where a blit of w x h cells may read (source inside) and write
// (destination inside), as cell ranges.
struct sCellRanges {
    // Half-open ranges, counted from the corner of the blitted rectangle and not from that of a
    // surface.
    int64_t ri0, ri1, rj0, rj1; // readable
    int64_t wi0, wi1, wj0, wj1; // writable
};

sCellRanges CellRanges(const DDSURFACEDATA* lpDest, int x, int y, int w, int h, const DDSURFACEDATA* lpSrc, int sx,
                       int sy)
{
    // With sx = -3, w = 10 and a source 8 wide, lo gives 3 and hi gives min(10, 11) = 10: cells 3
    // to 9 read source columns 0 to 6. A rectangle wholly outside gets an end at or below its
    // start, which leaves the loops empty.
    auto lo = [](int64_t a) { return std::max<int64_t>(0, -a); };
    auto hi = [](int64_t n, int64_t a, int64_t size) { return std::min<int64_t>(n, size - a); };
    return sCellRanges{lo(sx), hi(w, sx, lpSrc->nWidth),  lo(sy), hi(h, sy, lpSrc->nHeight),
                       lo(x),  hi(w, x, lpDest->nWidth), lo(y),  hi(h, y, lpDest->nHeight)};
}

struct sArea {
    // Held by reference, so the lock must outlive the area.
    const cEffectLock& lock;
    int x, y, w, h, sx, sy;
    sCellRanges cr;
    bool bKey;
    uint32_t key;
};

template <class T>
const T& SrcAt(const sArea& a, int64_t i, int64_t j)
{
    // There is no bounds check: the caller keeps i and j inside the readable range, since a
    // negative sum would become a huge index. The pitch counts elements of T, not bytes.
    return a.lock.Src<T>()[size_t(a.sy + j) * size_t(a.lock.SrcPitch()) + size_t(a.sx + i)];
}
template <class T>
T& DestAt(const sArea& a, int64_t i, int64_t j)
{
    return a.lock.Dest<T>()[size_t(a.y + j) * size_t(a.lock.DestPitch()) + size_t(a.x + i)];
}

// Writes one colour to the cells [i0, i1) x [j0, j1) inside the destination.
template <class P>
void FillBlock(const sArea& a, int64_t i0, int64_t i1, int64_t j0, int64_t j1, typename P::T colour)
{
    // Clipping to the destination happens here, so a block may be sampled from cells that cannot
    // themselves be written.
    for (int64_t j = std::max(j0, a.cr.wj0); j < std::min(j1, a.cr.wj1); ++j)
        for (int64_t i = std::max(i0, a.cr.wi0); i < std::min(i1, a.cr.wi1); ++i)
            P::Store(DestAt<typename P::T>(a, i, j), colour);
}

void Mosaic8(const sArea& a, int n)
{
    for (int64_t j0 = 0; j0 < a.h; j0 += n)
        for (int64_t i0 = 0; i0 < a.w; i0 += n) {
            // The block takes its top-left source pixel; one outside the
            // source gives nothing to take.
            if (i0 < a.cr.ri0 || i0 >= a.cr.ri1 || j0 < a.cr.rj0 || j0 >= a.cr.rj1)
                continue;
            uint8_t c = SrcAt<uint8_t>(a, i0, j0);
            if (a.bKey && c == uint8_t(a.key))
                continue;
            FillBlock<sPixel8>(a, i0, std::min<int64_t>(i0 + n, a.w), j0, std::min<int64_t>(j0 + n, a.h), c);
        }
}

template <class P>
void MosaicRgb(const sArea& a, int n, const P& px)
{
    using T = typename P::T;
    for (int64_t j0 = 0; j0 < a.h; j0 += n)
        for (int64_t i0 = 0; i0 < a.w; i0 += n) {
            // Blocks at the right and bottom edges are cut short: w = 10 with n = 4 gives columns
            // 0-3, 4-7 and 8-9.
            int64_t i1 = std::min<int64_t>(i0 + n, a.w), j1 = std::min<int64_t>(j0 + n, a.h);
            sSum s;
            for (int64_t j = std::max(j0, a.cr.rj0); j < std::min(j1, a.cr.rj1); ++j)
                for (int64_t i = std::max(i0, a.cr.ri0); i < std::min(i1, a.cr.ri1); ++i) {
                    T p = SrcAt<T>(a, i, j);
                    if (!a.bKey || P::KeyForm(p) != a.key)
                        px.Add(s, p);
                }
            // With no usable pixel the block stays unwritten, which also avoids a division by
            // zero.
            if (s.k == 0)
                continue;
            T c = px.Average(s);
            // An average can land on the key although no pixel added to it had that value; such a
            // block is left unwritten too.
            if (a.bKey && P::KeyForm(c) == a.key)
                continue;
            FillBlock<P>(a, i0, i1, j0, j1, c);
        }
}

template <class P>
void BlurRgb(const sArea& a, int rx, int ry, const P& px)
{
    using T = typename P::T;
    // Window rows and columns inside the rectangle and the source.
    int64_t ilo = std::max<int64_t>(0, a.cr.ri0), ihi = std::min<int64_t>(a.w, a.cr.ri1);
    int64_t jlo = std::max<int64_t>(0, a.cr.rj0), jhi = std::min<int64_t>(a.h, a.cr.rj1);
    for (int64_t j = a.cr.wj0; j < a.cr.wj1; ++j)
        for (int64_t i = a.cr.wi0; i < a.cr.wi1; ++i) {
            // With the key on, a cell whose own source pixel is transparent or unreadable keeps
            // its destination. Without it, such a cell can still be filled from neighbours inside
            // the window.
            if (a.bKey) {
                bool readable = i >= ilo && i < ihi && j >= jlo && j < jhi;
                if (!readable || P::KeyForm(SrcAt<T>(a, i, j)) == a.key)
                    continue;
            }
            sSum s;
            // The window is half-open: rx = 2 at i = 5 takes columns 3 to 6, one further to the
            // left than to the right. At i = 0 only columns 0 and 1 remain, and the divisor
            // shrinks with them, so edges do not darken.
            for (int64_t wj = std::max(j - ry, jlo); wj < std::min(j + ry, jhi); ++wj)
                for (int64_t wi = std::max(i - rx, ilo); wi < std::min(i + rx, ihi); ++wi) {
                    T p = SrcAt<T>(a, wi, wj);
                    if (!a.bKey || P::KeyForm(p) != a.key)
                        px.Add(s, p);
                }
            if (s.k != 0)
                P::Store(DestAt<T>(a, i, j), px.Average(s));
        }
}

} // namespace

bool DDMosaicBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, int n, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int flags)
{
    // A step of 0 would keep the block loops from ever advancing; sizes of 0 and below count as a
    // success with nothing drawn.
    if (n <= 0)
        return true;
    // This may replace the pointers, so it comes before the lock and before CellRanges reads the
    // surface sizes.
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, EffectDepth()))
        return false;
    // flags is compared as a whole: exactly 1 turns the key on.
    sArea a{lock, x, y, w, h, sx, sy, CellRanges(lpDest, x, y, w, h, lpSrc, sx, sy), flags == 1, EffectKey()};
    switch (EffectDepth()) {
    case 8: Mosaic8(a, n); break;
    case 16: MosaicRgb(a, n, sPixel16()); break;
    case 32: MosaicRgb(a, n, sPixel32()); break;
    }
    return true;
}

bool DDBlurBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx,
               int sy, int flags)
{
    // A zero radius would give an empty window for each cell, so the call ends before a surface is
    // locked.
    if (rx == 0 || ry == 0)
        return true;
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, EffectDepth()))
        return false;
    sArea a{lock, x, y, w, h, sx, sy, CellRanges(lpDest, x, y, w, h, lpSrc, sx, sy), flags == 1, EffectKey()};
    // Depth 8 has no case: the call then succeeds and leaves the destination as it was.
    switch (EffectDepth()) {
    case 16: BlurRgb(a, rx, ry, sPixel16()); break;
    case 32: BlurRgb(a, rx, ry, sPixel32()); break;
    }
    return true;
}

// The disc blit (made of row blits) and the lens (pixel work).
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include <algorithm>
#include <climits>
#include <cmath>

int32_t DDCircleBlt(DDSURFACEDATA* lpDest, int cx, int cy, int halfW, int halfH, int r, DDSURFACEDATA* lpSrc,
                    int scx, int scy, int flags)
{
    if (r <= 0)
        return 0;
    DDResolveAlias(&lpDest);
    DDResolveAlias(&lpSrc);
    if (!lpDest || !lpSrc)
        return D3DERR_INVALIDCALL;
    // The source columns the disc may take.
    int left = std::max(scx - halfW, 0);
    int right = scx + halfW;
    if (right >= lpSrc->nWidth)
        right = lpSrc->nWidth;
    int32_t result = 0;
    // Bottom row first; row cy - r is never visited and row cy + r is empty.
    for (int i = r; i > -r; --i) {
        if (i < -halfH || i >= halfH)
            continue;
        int s = int(std::sqrt(double(int64_t(r) * r - int64_t(i) * i)));
        int x0 = s >= r ? -r + 1 : -s;
        int width = -2 * x0;
        int sx = scx + x0, dx = cx + x0;
        if (sx < left) {
            width -= left - sx;
            dx += left - sx;
            sx = left;
        }
        if (sx + width >= right)
            width = right - sx;
        // A row of no width draws nothing (a negative width would mirror on
        // Direct3D).
        if (width <= 0)
            continue;
        result = DDBlt(lpDest, dx, cy + i, width, 1, lpSrc, sx, scy + i, uint32_t(flags));
    }
    return result;
}

namespace {

struct sLens {
    int cx, cy, r, scx, scy;
    int64_t m, D;
    int32_t srcW, srcH, dstW, dstH;
    uint32_t key;
};

// The source offset of destination offset d (one axis): d when the lens
// surface is flat there (q = 0), else d * m / q rounded half up by
// truncation. `f` is |d| * m / q, whose negation is exact.
inline int LensOffset(int d, double f, bool flat) { return flat ? d : int((d < 0 ? -f : f) + 0.5); }

// The offsets 0..r from centre c that reach [0, n) on one side or the
// other: [lo, hi], empty when lo > hi.
struct sReach {
    int lo, hi;
    bool Has(int a) const { return a >= lo && a <= hi; }
};
sReach ReachOf(int c, int n, int r)
{
    const int64_t lo = c < 0 ? -int64_t(c) : c >= n ? int64_t(c) - n + 1 : 0;
    const int64_t hi = std::min<int64_t>(r, std::max<int64_t>(c, int64_t(n) - 1 - c));
    return {int(std::min<int64_t>(lo, int64_t(r) + 1)), int(hi)};
}

template <class T>
class cLensPlot {
public:
    cLensPlot(const cEffectLock& lock, const sLens& L)
        : m_lpDst(lock.Dest<T>()), m_lpSrc(lock.Src<T>()), m_nDstPitch(size_t(lock.DestPitch())),
          m_nSrcPitch(size_t(lock.SrcPitch())), m_L(L),
          // The screen rectangle bounds the source as well as its own size.
          m_nMaxU(std::min(g_nScreenWidth, L.srcW)), m_nMaxV(std::min(g_nScreenHeight, L.srcH))
    {
    }
    // The four pixels at offsets (+-ax, +-ay) with the source offsets
    // scaled as fu and fv give (their own offsets where the lens is flat).
    void Plot(int ax, int ay, double fu, double fv, bool flat) const
    {
        for (int sy = 0; sy < (ay ? 2 : 1); ++sy)
            for (int sxn = 0; sxn < (ax ? 2 : 1); ++sxn) {
                int dx = sxn ? -ax : ax, dy = sy ? -ay : ay;
                int64_t px = int64_t(m_L.cx) + dx, py = int64_t(m_L.cy) + dy;
                if (px < 0 || px >= m_L.dstW || py < 0 || py >= m_L.dstH)
                    continue;
                int64_t u = int64_t(m_L.scx) + LensOffset(dx, fu, flat);
                int64_t v = int64_t(m_L.scy) + LensOffset(dy, fv, flat);
                if (u < 0 || u >= m_nMaxU || v < 0 || v >= m_nMaxV)
                    continue;
                T p = m_lpSrc[size_t(v) * m_nSrcPitch + size_t(u)];
                if (uint32_t(p) != m_L.key)
                    m_lpDst[size_t(py) * m_nDstPitch + size_t(px)] = p;
            }
    }

private:
    T* m_lpDst;
    const T* m_lpSrc;
    size_t m_nDstPitch, m_nSrcPitch;
    const sLens& m_L;
    int32_t m_nMaxU, m_nMaxV;
};

// The lens is round: offsets (a, b) and (b, a) share the square root and
// the two scaled offsets, so one of each pair is computed (a >= b), and
// only the offsets that land on the destination are visited (a lens larger
// than the screen would take its square roots for pixels left out).
template <class T>
void LensPixels(const cEffectLock& lock, const sLens& L)
{
    const cLensPlot<T> plot(lock, L);
    const int64_t r2 = int64_t(L.r) * L.r, D2 = L.D * L.D;
    const sReach rx = ReachOf(L.cx, L.dstW, L.r), ry = ReachOf(L.cy, L.dstH, L.r);
    const int bLo = std::min(rx.lo, ry.lo), bHi = std::max(rx.hi, ry.hi);
    for (int b = bLo; b <= bHi; ++b) {
        // a on the x axis needs b on the y axis, and the other way round.
        const bool bOnY = ry.Has(b), bOnX = rx.Has(b);
        const int aLo = std::max(b, std::min(bOnY ? rx.lo : INT_MAX, bOnX ? ry.lo : INT_MAX));
        const int aHi = std::max(bOnY ? rx.hi : -1, bOnX ? ry.hi : -1);
        for (int a = aLo; a <= aHi; ++a) {
            const bool ab = bOnY && rx.Has(a), ba = a != b && bOnX && ry.Has(a);
            if (!ab && !ba)
                continue;
            int64_t d2 = int64_t(a) * a + int64_t(b) * b;
            if (d2 > r2)
                break;
            double q = std::sqrt(double(D2 - d2));
            bool flat = q == 0;
            double fa = flat ? 0 : double(a) * double(L.m) / q;
            double fb = flat ? 0 : double(b) * double(L.m) / q;
            if (ab)
                plot.Plot(a, b, fa, fb, flat);
            if (ba)
                plot.Plot(b, a, fb, fa, flat);
        }
    }
}

} // namespace

bool DDLensBlt(DDSURFACEDATA* lpDest, int cx, int cy, int r, int m, DDSURFACEDATA* lpSrc, int scx, int scy,
               int flags)
{
    (void)flags; // transparent source pixels are always left out
    if (r < 0 || m < 0)
        return false;
    int64_t D = int64_t(std::sqrt(double(int64_t(m) * m + int64_t(r) * r)));
    if (D <= m)
        return false;
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, EffectDepth()))
        return false;
    sLens L{cx, cy, r, scx, scy, m, D, lpSrc->nWidth, lpSrc->nHeight, lpDest->nWidth, lpDest->nHeight, EffectKey()};
    switch (EffectDepth()) {
    case 8: LensPixels<uint8_t>(lock, L); break;
    case 16: LensPixels<uint16_t>(lock, L); break;
    case 32: LensPixels<uint32_t>(lock, L); break;
    }
    return true;
}

// The disc blit (made of row blits) and the lens (pixel work).
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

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

template <class T>
void LensPixels(const cEffectLock& lock, const sLens& L)
{
    T* dBits = lock.Dest<T>();
    const T* sBits = lock.Src<T>();
    // The screen rectangle bounds the source as well as its own size.
    int32_t maxU = std::min(g_nScreenWidth, L.srcW), maxV = std::min(g_nScreenHeight, L.srcH);
    int64_t r2 = int64_t(L.r) * L.r, D2 = L.D * L.D;
    // One square root and two divisions serve the four pixels that mirror
    // each other about the centre.
    for (int ay = 0; ay <= L.r; ++ay)
        for (int ax = 0; ax <= L.r; ++ax) {
            int64_t d2 = int64_t(ax) * ax + int64_t(ay) * ay;
            if (d2 > r2)
                break;
            double q = std::sqrt(double(D2 - d2));
            bool flat = q == 0;
            double fu = flat ? 0 : double(ax) * double(L.m) / q;
            double fv = flat ? 0 : double(ay) * double(L.m) / q;
            for (int sy = 0; sy < (ay ? 2 : 1); ++sy)
                for (int sxn = 0; sxn < (ax ? 2 : 1); ++sxn) {
                    int dx = sxn ? -ax : ax, dy = sy ? -ay : ay;
                    int64_t px = int64_t(L.cx) + dx, py = int64_t(L.cy) + dy;
                    if (px < 0 || px >= L.dstW || py < 0 || py >= L.dstH)
                        continue;
                    int64_t u = int64_t(L.scx) + LensOffset(dx, fu, flat);
                    int64_t v = int64_t(L.scy) + LensOffset(dy, fv, flat);
                    if (u < 0 || u >= maxU || v < 0 || v >= maxV)
                        continue;
                    T p = sBits[size_t(v) * size_t(lock.SrcPitch()) + size_t(u)];
                    if (uint32_t(p) != L.key)
                        dBits[size_t(py) * size_t(lock.DestPitch()) + size_t(px)] = p;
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

// The disc blit (made of row blits) and the lens (pixel work).
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The lens read by rows. On one axis the source offset of a destination
// offset x (the other at y) is x * m / sqrt(n), n = D^2 - x^2 - y^2,
// rounded half up. Rows cy + b and cy - b and both halves of a row share
// these offsets, so each |dy| = b is computed once along |dx| = a. A row
// estimates them in single precision from a reciprocal square root, four
// at a time, which is within 2^-20 of the value; the rare estimate that
// lies too close to a half for that is computed as the pair path computes
// it, so both give the same pixels.
//
// The estimate is exact in its inputs while D^2 < 2^24 (then a, b, a * m,
// b * m and n are whole numbers below 2^24); the source centre bounds the
// offsets a row keeps. A lens past these goes by pairs.
constexpr int64_t kRowsMaxD = 4095, kRowsMaxCentre = 4096;

// The rounded offset x * m / sqrt(n) as the pair path computes it, or
// limit + 1 when it is past limit (a half-way value is exact below 2^51).
int32_t ExactLensOffset(int64_t x, int64_t m, int64_t n, int32_t limit)
{
    const double f = double(x) * double(m) / std::sqrt(double(n));
    return f < double(limit) + 1 ? int32_t(f + 0.5) : limit + 1;
}

// Integer square root.
int64_t ISqrt(int64_t n)
{
    int64_t s = int64_t(std::sqrt(double(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

struct sLensSpan {
    int64_t lo, hi; // inclusive, empty when lo > hi
    bool Empty() const { return lo > hi; }
    bool Has(int64_t a) const { return a >= lo && a <= hi; }
};

// The offsets 0..reach from centre c that land in [0, n) on the far side
// (c + a) and on the near side (c - a, a >= nearLo), and both together
// (contiguous: when both sides have some, they start at 0 and nearLo).
struct sLensSides {
    sLensSpan far, nearSide, both;
};
sLensSides SidesOf(int64_t c, int64_t n, int64_t reach, int64_t nearLo)
{
    const sLensSpan f{std::max<int64_t>(0, -c), std::min(reach, n - 1 - c)};
    const sLensSpan s{std::max(nearLo, c - (n - 1)), std::min(reach, c)};
    const sLensSpan both = f.Empty() ? s : s.Empty() ? f : sLensSpan{std::min(f.lo, s.lo), std::max(f.hi, s.hi)};
    return {f, s, both};
}

// The offsets of one b along a in [lo, end): u right and left of the
// centre, v below and above it. A negative offset -d rounds -f + 0.5
// towards zero, which is 1 - k for the k of +d (0 for k = 0).
struct sLensRow {
    std::vector<int32_t> uRight, uLeft, vDown, vUp;
    int lo = 0, end = 0;
};

// Fills four offsets from their estimates g = f + 0.5; an estimate past
// `top`, two past the last offset that reads anything, is clamped there
// (its value is past that offset, too). Returns a bit for each lane whose
// estimate is too close to a whole number to round.
#if defined(__SSE2__)
int RoundLensOffsets(__m128 g, __m128 top, int32_t* pos, int32_t* neg)
{
    const __m128 c = _mm_min_ps(g, top); // NaN and infinity become top
    const __m128i k = _mm_cvttps_epi32(c);
    const __m128 fr = _mm_sub_ps(c, _mm_cvtepi32_ps(k)), tol = _mm_mul_ps(c, _mm_set1_ps(0x1p-19f));
    const __m128 close = _mm_or_ps(_mm_cmplt_ps(fr, tol), _mm_cmpgt_ps(fr, _mm_sub_ps(_mm_set1_ps(1), tol)));
    const __m128i km1 = _mm_sub_epi32(k, _mm_set1_epi32(1));
    const __m128i below = _mm_andnot_si128(_mm_srai_epi32(km1, 31), km1); // max(k - 1, 0)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pos), k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(neg), _mm_sub_epi32(_mm_setzero_si128(), below));
    return _mm_movemask_ps(_mm_and_ps(close, _mm_cmplt_ps(g, top)));
}
#endif

template <class T>
class cLensRows {
public:
    cLensRows(const cEffectLock& lock, const sLens& L)
        : m_lpDst(lock.Dest<T>()), m_lpSrc(lock.Src<T>()), m_nDstPitch(size_t(lock.DestPitch())),
          m_nSrcPitch(size_t(lock.SrcPitch())), m_L(L),
          m_nMaxU(std::max(0, std::min(g_nScreenWidth, L.srcW))),
          m_nMaxV(std::max(0, std::min(g_nScreenHeight, L.srcH))),
          m_nLimitU(std::max(m_nMaxU - 1 - L.scx, L.scx + 1)), m_nLimitV(std::max(m_nMaxV - 1 - L.scy, L.scy + 1))
    {
        const size_t n = size_t(std::max(L.dstW, 0)) + 4;
        for (auto* v : {&m_Row.uRight, &m_Row.uLeft, &m_Row.vDown, &m_Row.vUp})
            v->resize(n);
    }
    void Draw()
    {
        const sLensSpan rows = SidesOf(m_L.cy, m_L.dstH, m_L.r, 0).both;
        for (int64_t b = rows.lo; b <= rows.hi; ++b)
            DrawB(int(b));
    }

private:
    void DrawB(int b)
    {
        const int64_t r = m_L.r, cx = m_L.cx;
        const int64_t disc = ISqrt(r * r - int64_t(b) * b);
        const sLensSides x = SidesOf(cx, m_L.dstW, disc, 1);
        if (x.both.Empty())
            return;
        // Where D = r the rim's points have n = 0 and keep their own offsets.
        const bool flatRim = m_L.D == r && disc == x.both.hi && disc * disc + int64_t(b) * b == r * r;
        Fill(b, int(x.both.lo), int(x.both.hi) - flatRim);
        for (int side = 0; side < (b ? 2 : 1); ++side) {
            const int64_t py = side ? m_L.cy - b : m_L.cy + b;
            if (py < 0 || py >= m_L.dstH)
                continue;
            const int32_t* vo = side ? m_Row.vUp.data() : m_Row.vDown.data();
            T* row = m_lpDst + size_t(py) * m_nDstPitch;
            Span(row + cx, x.far, +1, m_Row.uRight.data(), vo);
            Span(row + cx, x.nearSide, -1, m_Row.uLeft.data(), vo);
            if (flatRim) {
                const int64_t v = m_L.scy + (side ? -b : b);
                if (x.far.Has(disc))
                    Plot(row + cx + disc, m_L.scx + disc, v);
                if (x.nearSide.Has(disc))
                    Plot(row + cx - disc, m_L.scx - disc, v);
            }
        }
    }
    // The offsets for a = lo..hi, up to a block past which they read
    // nothing (they never fall along a row).
    void Fill(int b, int lo, int hi)
    {
        m_Row.lo = m_Row.end = lo;
        const int64_t c = m_L.D * m_L.D - int64_t(b) * b;
        for (int a = lo; a <= hi; a += 4) {
            const size_t i = size_t(a - lo);
            int close = Estimate(a, b, c, i);
            m_Row.end = std::min(a + 4, hi + 1);
            for (; close; close &= close - 1) {
                const int lane = __builtin_ctz(unsigned(close));
                if (a + lane <= hi)
                    Exact(a + lane, b, c - int64_t(a + lane) * (a + lane), i + size_t(lane));
            }
            const int last = m_Row.end - 1 - lo;
            if (m_Row.uRight[size_t(last)] > m_nLimitU || m_Row.vDown[size_t(last)] > m_nLimitV)
                return;
        }
    }
    int Estimate(int a, int b, int64_t c, size_t i)
    {
#if defined(__SSE2__)
        const __m128 av = _mm_add_ps(_mm_set1_ps(float(a)), _mm_set_ps(3, 2, 1, 0));
        const __m128 n = _mm_sub_ps(_mm_set1_ps(float(c)), _mm_mul_ps(av, av));
        __m128 y = _mm_rsqrt_ps(n);
        // One Newton step: y (3 - n y^2) / 2.
        y = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), y),
                       _mm_sub_ps(_mm_set1_ps(3), _mm_mul_ps(n, _mm_mul_ps(y, y))));
        const __m128 mf = _mm_set1_ps(float(m_L.m)), half = _mm_set1_ps(0.5f);
        const __m128 gu = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(av, mf), y), half);
        const __m128 gv = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(float(b) * float(m_L.m)), y), half);
        return RoundLensOffsets(gu, _mm_set1_ps(float(m_nLimitU + 2)), &m_Row.uRight[i], &m_Row.uLeft[i]) |
               RoundLensOffsets(gv, _mm_set1_ps(float(m_nLimitV + 2)), &m_Row.vDown[i], &m_Row.vUp[i]);
#else
        // Without SSE2 each offset is computed as the pair path does.
        for (int lane = 0; lane < 4; ++lane)
            Exact(a + lane, b, c - int64_t(a + lane) * (a + lane), i + size_t(lane));
        return 0;
#endif
    }
    void Exact(int a, int b, int64_t n, size_t i)
    {
        const int32_t ku = n > 0 ? ExactLensOffset(a, m_L.m, n, m_nLimitU) : m_nLimitU + 1;
        const int32_t kv = n > 0 ? ExactLensOffset(b, m_L.m, n, m_nLimitV) : m_nLimitV + 1;
        m_Row.uRight[i] = ku, m_Row.uLeft[i] = ku ? 1 - ku : 0;
        m_Row.vDown[i] = kv, m_Row.vUp[i] = kv ? 1 - kv : 0;
    }
    // The pixels of one half row from its centre pixel (step +1 right of
    // the centre, -1 left).
    void Span(T* centre, const sLensSpan& s, int step, const int32_t* uo, const int32_t* vo) const
    {
        const int hi = int(std::min<int64_t>(s.hi, m_Row.end - 1)), lo = m_Row.lo;
        const int32_t scx = m_L.scx, scy = m_L.scy;
        const uint32_t maxU = uint32_t(m_nMaxU), maxV = uint32_t(m_nMaxV), key = m_L.key;
        const T* src = m_lpSrc;
        const size_t pitch = m_nSrcPitch;
        for (int a = int(s.lo); a <= hi; ++a) {
            // Offsets past the limits leave u or v outside the source, and
            // the limits keep these sums within 32 bits.
            const uint32_t u = uint32_t(scx + uo[a - lo]), v = uint32_t(scy + vo[a - lo]);
            const bool in = u < maxU && v < maxV;
            const T p = src[in ? size_t(v) * pitch + u : 0];
            T& d = centre[step * a];
            d = in && uint32_t(p) != key ? p : d;
        }
    }
    void Plot(T* at, int64_t u, int64_t v) const
    {
        if (uint64_t(u) >= uint64_t(m_nMaxU) || uint64_t(v) >= uint64_t(m_nMaxV))
            return;
        const T p = m_lpSrc[size_t(v) * m_nSrcPitch + size_t(u)];
        if (uint32_t(p) != m_L.key)
            *at = p;
    }

    T* m_lpDst;
    const T* m_lpSrc;
    size_t m_nDstPitch, m_nSrcPitch;
    const sLens& m_L;
    int32_t m_nMaxU, m_nMaxV;
    int32_t m_nLimitU, m_nLimitV; // offsets past these read nothing on either side
    sLensRow m_Row;
};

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
    const bool byRows = D <= kRowsMaxD && std::abs(scx) <= kRowsMaxCentre && std::abs(scy) <= kRowsMaxCentre;
    switch (EffectDepth()) {
    case 8: byRows ? cLensRows<uint8_t>(lock, L).Draw() : LensPixels<uint8_t>(lock, L); break;
    case 16: byRows ? cLensRows<uint16_t>(lock, L).Draw() : LensPixels<uint16_t>(lock, L); break;
    case 32: byRows ? cLensRows<uint32_t>(lock, L).Draw() : LensPixels<uint32_t>(lock, L); break;
    }
    return true;
}

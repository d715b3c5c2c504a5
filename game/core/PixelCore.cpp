#include "game/core/PixelCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// --- cPixelBuffer ----------------------------------------------------------------

void cPixelBuffer::Create(int32_t width, int32_t height, int32_t depth)
{
    nWidth = std::max(width, 0);
    nHeight = std::max(height, 0);
    nDepth = depth;
    nPitch = nWidth * std::max(depth / 8, 1);
    vBits.assign(size_t(nPitch) * size_t(nHeight), 0);
    bHasColorKey = false;
    dwColorKey = 0;
    bLost = false;
    bLocked = false;
}

uint32_t cPixelBuffer::GetPixel(int32_t x, int32_t y) const
{
    const uint8_t* p = Row(y);
    switch (nDepth) {
    case 8: return p[x];
    case 16: { uint16_t w; std::memcpy(&w, p + x * 2, 2); return w; }
    case 32: { uint32_t d; std::memcpy(&d, p + x * 4, 4); return d; }
    }
    return 0;
}

void cPixelBuffer::SetPixel(int32_t x, int32_t y, uint32_t value)
{
    uint8_t* p = Row(y);
    switch (nDepth) {
    case 8: p[x] = uint8_t(value); break;
    case 16: { uint16_t w = uint16_t(value); std::memcpy(p + x * 2, &w, 2); break; }
    case 32: std::memcpy(p + x * 4, &value, 4); break;
    }
}

bool cPixelBuffer::Contains(const RECT& rc) const
{
    return rc.left >= 0 && rc.top >= 0 && rc.right <= nWidth && rc.bottom <= nHeight && rc.left < rc.right
        && rc.top < rc.bottom;
}

void cPixelBuffer::Restore()
{
    bLost = false;
    std::fill(vBits.begin(), vBits.end(), 0);
}

// --- "DirectDraw" blits --------------------------------------------------------------

namespace {

#if defined(__SSE2__)
// The key's value in every lane of a vector, and the lanes of a vector of
// pixels that hold it.
inline __m128i KeyVector(uint8_t k) { return _mm_set1_epi8(int8_t(k)); }
inline __m128i KeyVector(uint16_t k) { return _mm_set1_epi16(int16_t(k)); }
inline __m128i KeyVector(uint32_t k) { return _mm_set1_epi32(int32_t(k)); }
inline __m128i KeyLanes(__m128i v, __m128i k, uint8_t) { return _mm_cmpeq_epi8(v, k); }
inline __m128i KeyLanes(__m128i v, __m128i k, uint16_t) { return _mm_cmpeq_epi16(v, k); }
inline __m128i KeyLanes(__m128i v, __m128i k, uint32_t) { return _mm_cmpeq_epi32(v, k); }
#endif

// Source pixels other than the key k replace the target's; rows apart in
// memory, or the same row (then each pixel is taken after the ones before
// it were written).
template <class T>
void CopyKeyedRow(T* d, const T* s, int32_t w, T k)
{
    int32_t c = 0;
#if defined(__SSE2__)
    if (d + w <= s || s + w <= d) {
        constexpr int32_t kLanes = int32_t(16 / sizeof(T));
        const __m128i kv = KeyVector(k);
        for (; c + kLanes <= w; c += kLanes) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
            const __m128i keyed = KeyLanes(sv, kv, T());
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c),
                             _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, sv)));
        }
    }
#endif
    for (; c < w; ++c)
        if (s[c] != k)
            d[c] = s[c];
}

template <class T>
void CopyRows(cPixelBuffer& dest, int32_t x, int32_t y, const cPixelBuffer& src, const RECT& rc, bool key)
{
    int32_t w = rc.right - rc.left;
    T k = T(src.dwColorKey);
    for (int32_t r = 0; r < rc.bottom - rc.top; ++r) {
        T* d = reinterpret_cast<T*>(dest.Row(y + r)) + x;
        const T* s = reinterpret_cast<const T*>(src.Row(rc.top + r)) + rc.left;
        if (!key) {
            std::memmove(d, s, size_t(w) * sizeof(T));
            continue;
        }
        CopyKeyedRow(d, s, w, k);
    }
}

template <class T>
void StretchRows(cPixelBuffer& dest, const RECT& rd, const cPixelBuffer& src, const RECT& rs, bool key)
{
    int32_t dw = rd.right - rd.left, dh = rd.bottom - rd.top;
    int32_t sw = rs.right - rs.left, sh = rs.bottom - rs.top;
    T k = T(src.dwColorKey);
    std::vector<int32_t> cols(static_cast<size_t>(dw));
    for (int32_t c = 0; c < dw; ++c)
        cols[size_t(c)] = rs.left + int32_t(int64_t(c) * sw / dw);
    for (int32_t r = 0; r < dh; ++r) {
        T* d = reinterpret_cast<T*>(dest.Row(rd.top + r)) + rd.left;
        const T* s = reinterpret_cast<const T*>(src.Row(rs.top + int32_t(int64_t(r) * sh / dh)));
        for (int32_t c = 0; c < dw; ++c) {
            T v = s[cols[size_t(c)]];
            if (!key || v != k)
                d[c] = v;
        }
    }
}

template <class T>
void FillRows(cPixelBuffer& dest, const RECT& rc, uint32_t value)
{
    for (int32_t y = rc.top; y < rc.bottom; ++y) {
        T* d = reinterpret_cast<T*>(dest.Row(y));
        std::fill(d + rc.left, d + rc.right, T(value));
    }
}

} // namespace

int32_t SoftBltFast(cPixelBuffer& dest, int32_t x, int32_t y, const cPixelBuffer& src, const RECT& rcSrc,
                    uint32_t flags)
{
    if (dest.bLost || src.bLost)
        return DDERR_SURFACELOST;
    RECT rd{x, y, x + rcSrc.right - rcSrc.left, y + rcSrc.bottom - rcSrc.top};
    if (!src.Contains(rcSrc) || !dest.Contains(rd) || src.nDepth != dest.nDepth)
        return DDERR_INVALIDRECT;
    bool key = (flags & DDBLTFAST_SRCCOLORKEY) && src.bHasColorKey;
    switch (dest.nDepth) {
    case 8: CopyRows<uint8_t>(dest, x, y, src, rcSrc, key); break;
    case 16: CopyRows<uint16_t>(dest, x, y, src, rcSrc, key); break;
    case 32: CopyRows<uint32_t>(dest, x, y, src, rcSrc, key); break;
    }
    return DD_OK;
}

int32_t SoftBlt(cPixelBuffer& dest, const RECT* rcDest, const cPixelBuffer* src, const RECT* rcSrc,
                uint32_t flags, uint32_t fillColor)
{
    if (dest.bLost || (src && src->bLost))
        return DDERR_SURFACELOST;
    RECT rd = rcDest ? *rcDest : RECT{0, 0, dest.nWidth, dest.nHeight};
    if (!dest.Contains(rd))
        return DDERR_INVALIDRECT;
    if (flags & DDBLT_COLORFILL) {
        switch (dest.nDepth) {
        case 8: FillRows<uint8_t>(dest, rd, fillColor); break;
        case 16: FillRows<uint16_t>(dest, rd, fillColor); break;
        case 32: FillRows<uint32_t>(dest, rd, fillColor); break;
        }
        return DD_OK;
    }
    if (!src)
        return D3DERR_INVALIDCALL;
    RECT rs = rcSrc ? *rcSrc : RECT{0, 0, src->nWidth, src->nHeight};
    if (!src->Contains(rs) || src->nDepth != dest.nDepth)
        return DDERR_INVALIDRECT;
    bool key = (flags & DDBLT_KEYSRC) && src->bHasColorKey;
    switch (dest.nDepth) {
    case 8: StretchRows<uint8_t>(dest, rd, *src, rs, key); break;
    case 16: StretchRows<uint16_t>(dest, rd, *src, rs, key); break;
    case 32: StretchRows<uint32_t>(dest, rd, *src, rs, key); break;
    }
    return DD_OK;
}

// --- "Direct3D" device ----------------------------------------------------------------

namespace {

inline uint32_t Chan(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

inline uint32_t Combine(int32_t op, uint32_t a1, uint32_t a2, uint32_t factor)
{
    switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 * a2 / 255;
    case D3DTOP_MODULATE2X: return std::min<uint32_t>(255, a1 * a2 * 2 / 255);
    case D3DTOP_MODULATE4X: return std::min<uint32_t>(255, a1 * a2 * 4 / 255);
    case D3DTOP_ADD: return std::min<uint32_t>(255, a1 + a2);
    case D3DTOP_SUBTRACT: return a1 > a2 ? a1 - a2 : 0;
    case D3DTOP_BLENDFACTORALPHA: return (a1 * factor + a2 * (255 - factor)) / 255;
    default: return a2; // disabled stage: the diffuse colour passes
    }
}

inline uint32_t StageArg(int32_t arg, uint32_t tex, uint32_t diffuse, uint32_t factor)
{
    switch (arg & 0xF) {
    case D3DTA_TEXTURE: return tex;
    case D3DTA_TFACTOR: return factor;
    default: return diffuse; // diffuse and current are the same at stage 0
    }
}

uint32_t Shade(const sTextureStage& st, uint32_t tex, uint32_t diffuse, uint32_t factor)
{
    uint32_t fa = factor >> 24;
    uint32_t c1 = StageArg(st.nColorArg1, tex, diffuse, factor);
    uint32_t c2 = StageArg(st.nColorArg2, tex, diffuse, factor);
    uint32_t a1 = StageArg(st.nAlphaArg1, tex, diffuse, factor);
    uint32_t a2 = StageArg(st.nAlphaArg2, tex, diffuse, factor);
    uint32_t out = Combine(st.nAlphaOp, Chan(a1, 24), Chan(a2, 24), fa) << 24;
    for (int s = 0; s < 24; s += 8)
        out |= Combine(st.nColorOp, Chan(c1, s), Chan(c2, s), fa) << s;
    return out;
}

// (src * a + dst * (255 - a) + 127) / 255 per channel, a = source alpha.
// Two channels at a time in 16-bit lanes; x / 255 for x < 65,153 is
// (x + 1 + (x >> 8)) >> 8 exactly.
inline uint32_t Blend(uint32_t src, uint32_t dst)
{
    uint32_t a = src >> 24;
    if (a == 255)
        return src;
    if (a == 0)
        return dst;
    uint32_t ia = 255 - a;
    uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * ia + 0x7F007Fu;
    rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ag = ((src >> 8) & 0xFF00FFu) * a + ((dst >> 8) & 0xFF00FFu) * ia + 0x7F007Fu;
    ag = (ag + 0x10001u + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Blend of one colour over rows of pixels, the same as Blend pixel by pixel:
// the channels blend apart, so each takes its result from a table of the
// 256 destination values.
class cFlatBlend {
public:
    explicit cFlatBlend(uint32_t src) : m_nSrc(src), m_nAlpha(src >> 24)
    {
        if (m_nAlpha == 0 || m_nAlpha == 255)
            return;
        for (int k = 0; k < 4; ++k) {
            uint32_t sc = (src >> (8 * k)) & 0xFFu;
            for (uint32_t v = 0; v < 256; ++v)
                m_Lut[k][v] = (Blend(sc << (8 * k) | m_nAlpha << 24, v << (8 * k)) >> (8 * k) & 0xFFu) << (8 * k);
        }
    }
    void Apply(uint32_t* d, int32_t n) const
    {
        if (m_nAlpha == 0)
            return;
        if (m_nAlpha == 255) {
            std::fill(d, d + n, m_nSrc);
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            uint32_t p = d[i];
            d[i] = m_Lut[0][p & 0xFFu] | m_Lut[1][(p >> 8) & 0xFFu] | m_Lut[2][(p >> 16) & 0xFFu] | m_Lut[3][p >> 24];
        }
    }

private:
    uint32_t m_nSrc, m_nAlpha;
    uint32_t m_Lut[4][256];
};

inline int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

// The stage's result for every texel when the diffuse colour and the factor
// are the same over a whole quad: each output channel then depends on the
// same channel of the texel alone, so four 256-entry tables stand for Shade.
struct sShadeTable {
    uint8_t c[4][256];
    void Build(const sTextureStage& st, uint32_t diffuse, uint32_t factor)
    {
        for (uint32_t t = 0; t < 256; ++t) {
            uint32_t out = Shade(st, t * 0x01010101u, diffuse, factor);
            for (int k = 0; k < 4; ++k)
                c[k][t] = uint8_t(out >> (8 * k));
        }
    }
    bool ColourPasses() const
    {
        for (int k = 0; k < 3; ++k)
            for (int t = 0; t < 256; ++t)
                if (c[k][t] != t)
                    return false;
        return true;
    }
    // True when the stage takes nothing from the texel (a quad of one
    // colour, as the screen fades draw): out is that colour.
    bool Constant(uint32_t& out) const
    {
        for (int k = 0; k < 4; ++k)
            for (int t = 1; t < 256; ++t)
                if (c[k][t] != c[k][0])
                    return false;
        out = uint32_t(c[3][0]) << 24 | uint32_t(c[2][0]) << 16 | uint32_t(c[1][0]) << 8 | c[0][0];
        return true;
    }
    uint32_t operator()(uint32_t t) const
    {
        return uint32_t(c[3][t >> 24]) << 24 | uint32_t(c[2][(t >> 16) & 255]) << 16
            | uint32_t(c[1][(t >> 8) & 255]) << 8 | c[0][t & 255];
    }
};

// The shade table of a stage, diffuse colour and texture factor. Building
// one costs more than drawing a small sprite, and a frame draws runs of
// sprites with the same settings, so the last few tables are kept.
const sShadeTable& ShadeFor(const sTextureStage& st, uint32_t diffuse, uint32_t factor)
{
    struct sEntry {
        sTextureStage stage;
        uint32_t diffuse = 0, factor = 0;
        bool bUsed = false;
        sShadeTable table;
    };
    thread_local sEntry s_Cache[4];
    thread_local int s_nNext = 0;
    auto same = [&](const sTextureStage& a) {
        return a.nColorOp == st.nColorOp && a.nColorArg1 == st.nColorArg1 && a.nColorArg2 == st.nColorArg2
            && a.nAlphaOp == st.nAlphaOp && a.nAlphaArg1 == st.nAlphaArg1 && a.nAlphaArg2 == st.nAlphaArg2;
    };
    for (sEntry& e : s_Cache)
        if (e.bUsed && e.diffuse == diffuse && e.factor == factor && same(e.stage))
            return e.table;
    sEntry& e = s_Cache[s_nNext];
    s_nNext = (s_nNext + 1) % 4;
    e.stage = st;
    e.diffuse = diffuse;
    e.factor = factor;
    e.bUsed = true;
    e.table.Build(st, diffuse, factor);
    return e.table;
}

bool IsPlainStage(const sTextureStage& st, uint32_t diffuse)
{
    return diffuse == 0xFFFFFFFF && st.nColorOp == D3DTOP_MODULATE && st.nColorArg1 == D3DTA_TEXTURE
        && st.nColorArg2 == D3DTA_DIFFUSE && st.nAlphaOp == D3DTOP_SELECTARG1 && st.nAlphaArg1 == D3DTA_TEXTURE;
}

bool IsAxisAligned(const sQuadVertex* v)
{
    return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y && v[1].y == v[3].y && v[0].u == v[1].u
        && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v && v[0].diffuse == v[1].diffuse
        && v[0].diffuse == v[2].diffuse && v[0].diffuse == v[3].diffuse;
}

// Pixel range [first, last) whose centres lie in [lo, hi), clipped to [0, n).
void CoveredRange(float lo, float hi, int32_t n, int32_t& first, int32_t& last)
{
    first = std::max<int32_t>(0, int32_t(std::ceil(lo)));
    last = std::min<int32_t>(n, int32_t(std::ceil(hi)));
}

// Texel index of every covered pixel along one axis, held on the stack for
// the sizes a screen has (a quad is drawn hundreds of times a frame). The
// two ends are known at once; the rest only after Fill (an unscaled copy
// needs no more than the first).
class cTexelMap {
public:
    cTexelMap(int32_t first, int32_t last, float lo, float hi, float t0, float t1, int32_t texN)
        : m_nFirst(first), m_nSize(size_t(std::max(last - first, 0))), m_nTexN(texN), m_dLo(lo), m_dT0(t0),
          m_dScale((double(t1) - double(t0)) / (double(hi) - double(lo)))
    {
        m_pMap = m_Local;
        if (m_nSize > 0) {
            m_nFront = Texel(first);
            m_nBack = Texel(last - 1);
        }
    }
    cTexelMap(const cTexelMap&) = delete;
    cTexelMap& operator=(const cTexelMap&) = delete;
    void Fill()
    {
        if (m_nSize > std::size(m_Local)) {
            m_vHeap.resize(m_nSize);
            m_pMap = m_vHeap.data();
        }
        for (size_t i = 0; i < m_nSize; ++i)
            m_pMap[i] = Texel(m_nFirst + int32_t(i));
    }
    int32_t operator[](size_t i) const { return m_pMap[i]; }
    int32_t front() const { return m_nFront; }
    int32_t back() const { return m_nBack; }

private:
    int32_t Texel(int32_t p) const
    {
        double t = (m_dT0 + (double(p) - m_dLo) * m_dScale) * m_nTexN;
        // floor(t) for a texel coordinate: the cut towards zero, one lower
        // for a negative fraction.
        int32_t i = int32_t(t);
        i -= double(i) > t;
        return i >= 0 && i < m_nTexN ? i : Wrap(i, m_nTexN);
    }

    int32_t m_nFirst;
    size_t m_nSize;
    int32_t m_nTexN;
    double m_dLo, m_dT0, m_dScale;
    int32_t m_nFront = 0, m_nBack = 0;
    int32_t m_Local[1024];
    std::vector<int32_t> m_vHeap;
    int32_t* m_pMap;
};

// Whether every texel of a row is opaque (alpha 255).
bool AllOpaque(const uint32_t* s, int32_t n)
{
    int32_t i = 0;
    uint32_t all = 0xFFFFFFFFu;
#if defined(__SSE2__)
    __m128i acc = _mm_set1_epi32(-1);
    for (; i + 8 <= n; i += 8)
        acc = _mm_and_si128(acc, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4))));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    all = uint32_t(_mm_cvtsi128_si32(acc));
#endif
    for (; i < n; ++i)
        all &= s[i];
    return all >> 24 == 255;
}

// Opaque texels of a row replace the target, the others leave it; true
// when some texel is neither opaque nor clear (it still has to be blended).
// The rows must not overlap.
bool SelectOpaque(uint32_t* d, const uint32_t* s, int32_t n)
{
    int32_t i = 0;
    uint32_t partial = 0;
#if defined(__SSE2__)
    const __m128i k255 = _mm_set1_epi32(255), one = _mm_set1_epi32(1);
    // Alpha + 1 is 1 (clear) or 256 (opaque) or has a bit of 0xFE: the
    // lanes' sums OR-ed together keep such a bit if any texel is partial.
    __m128i part = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i a = _mm_srli_epi32(sv, 24);
        const __m128i opaque = _mm_cmpeq_epi32(a, k255);
        part = _mm_or_si128(part, _mm_add_epi32(a, one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(opaque, sv), _mm_andnot_si128(opaque, dv)));
    }
    part = _mm_and_si128(part, _mm_set1_epi32(0xFE));
    partial = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(part, _mm_setzero_si128())) != 0xFFFF);
#endif
    for (; i < n; ++i) {
        uint32_t a = s[i] >> 24;
        partial |= uint32_t(a - 1u < 254u);
        d[i] = a == 255 ? s[i] : d[i];
    }
    return partial != 0;
}

// One row of a sprite drawn as it is, alpha blended: opaque texels are
// copied, clear ones leave the target, the rest are blended. One pass takes
// the opaque texels and notes whether any is partly transparent; only then
// a second pass blends those over the target they left as it was.
void BlendRowPlain(uint32_t* d, const uint32_t* s, int32_t n)
{
    // A long row (a background) is worth a look for opaque texels alone:
    // then it is a copy that need not read the target.
    if (n >= 64 && AllOpaque(s, n)) {
        std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    bool partial = false;
    if (d + n <= s || s + n <= d) {
        partial = SelectOpaque(d, s, n);
    } else {
        // A row drawn over itself (a surface blitted onto itself) takes
        // each texel after the ones before it were written.
        for (int32_t i = 0; i < n; ++i) {
            uint32_t a = s[i] >> 24;
            partial |= a - 1u < 254u;
            d[i] = a == 255 ? s[i] : d[i];
        }
    }
    if (partial)
        for (int32_t i = 0; i < n; ++i)
            if ((s[i] >> 24) - 1u < 254u)
                d[i] = Blend(s[i], d[i]);
}

void DrawAlignedQuad(cSoftDevice& dev, const sQuadVertex* v)
{
    cPixelBuffer& rt = *dev.m_pRenderTarget;
    const cPixelBuffer& tex = *dev.m_pTexture;
    float left = v[0].x, right = v[2].x, top = v[0].y, bottom = v[1].y;
    float u0 = v[0].u, u1 = v[2].u, v0 = v[0].v, v1 = v[1].v;
    if (right < left)
        std::swap(left, right), std::swap(u0, u1);
    if (bottom < top)
        std::swap(top, bottom), std::swap(v0, v1);
    int32_t x0, x1, y0, y1;
    CoveredRange(left, right, rt.nWidth, x0, x1);
    CoveredRange(top, bottom, rt.nHeight, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    cTexelMap cols(x0, x1, left, right, u0, u1, tex.nWidth);
    cTexelMap rows(y0, y1, top, bottom, v0, v1, tex.nHeight);
    uint32_t diffuse = v[0].diffuse;
    bool plain = IsPlainStage(dev.m_Stage, diffuse);
    int32_t n = x1 - x0;
    // Unscaled, unwrapped and unmodulated: the common sprite blit.
    bool contiguous = cols.back() - cols.front() == n - 1 && cols.front() + n <= tex.nWidth;
    if (plain && contiguous && dev.m_bAlphaBlend) {
        rows.Fill();
        for (int32_t y = y0; y < y1; ++y) {
            uint32_t* d = reinterpret_cast<uint32_t*>(rt.Row(y)) + x0;
            const uint32_t* s = reinterpret_cast<const uint32_t*>(tex.Row(rows[size_t(y - y0)])) + cols.front();
            BlendRowPlain(d, s, n);
        }
        return;
    }
    static const sShadeTable s_Unused{};
    const sShadeTable& shade = plain ? s_Unused : ShadeFor(dev.m_Stage, diffuse, dev.m_dwTextureFactor);
    uint32_t flatColour = 0;
    if (!plain && shade.Constant(flatColour)) {
        const cFlatBlend blend(dev.m_bAlphaBlend ? flatColour : flatColour | 0xFF000000u);
        for (int32_t y = y0; y < y1; ++y) {
            uint32_t* d = reinterpret_cast<uint32_t*>(rt.Row(y)) + x0;
            if (dev.m_bAlphaBlend)
                blend.Apply(d, n);
            else
                std::fill(d, d + n, flatColour);
        }
        return;
    }
    // Only the alpha changes (a half-transparent white quad): the colour
    // bytes pass through.
    bool alphaOnly = !plain && shade.ColourPasses();
    rows.Fill();
    if (!(alphaOnly && contiguous && dev.m_bAlphaBlend))
        cols.Fill();
    for (int32_t y = y0; y < y1; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(rt.Row(y)) + x0;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(tex.Row(rows[size_t(y - y0)]));
        if (alphaOnly && contiguous && dev.m_bAlphaBlend) {
            s += cols.front();
            // Blend's rounding, without its early outs: at alpha 255 and 0
            // the sums give the source and the destination exactly.
            const uint8_t* alpha = shade.c[3];
            for (int32_t i = 0; i < n; ++i) {
                uint32_t a = alpha[s[i] >> 24], ia = 255 - a;
                uint32_t rb = (s[i] & 0xFF00FFu) * a + (d[i] & 0xFF00FFu) * ia + 0x7F007Fu;
                rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
                uint32_t ag = (((s[i] >> 8) & 0xFFu) | a << 16) * a + ((d[i] >> 8) & 0xFF00FFu) * ia + 0x7F007Fu;
                ag = (ag + 0x10001u + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
                d[i] = rb | ag;
            }
            continue;
        }
        for (int32_t i = 0; i < n; ++i) {
            uint32_t t = s[cols[size_t(i)]];
            uint32_t c = plain ? t : shade(t);
            d[i] = dev.m_bAlphaBlend ? Blend(c, d[i]) : c;
        }
    }
}

// Any other quad: two triangles (0, 1, 2) and (1, 3, 2) with the top-left
// fill rule, attributes interpolated linearly (rhw is always 1).
struct sEdge {
    double a, b, c;
    bool bTopLeft;
};

// Edge p -> q as a*x + b*y + c, signed so that `opposite` (the third
// vertex) is on the positive side. A left edge (a > 0) or a top edge (a == 0,
// b > 0) owns the pixels exactly on it.
sEdge MakeEdge(const sQuadVertex& p, const sQuadVertex& q, const sQuadVertex& opposite)
{
    sEdge e{double(p.y) - q.y, double(q.x) - p.x, double(p.x) * q.y - double(p.y) * q.x, false};
    if (e.a * opposite.x + e.b * opposite.y + e.c < 0)
        e.a = -e.a, e.b = -e.b, e.c = -e.c;
    e.bTopLeft = e.a > 0 || (e.a == 0 && e.b > 0);
    return e;
}

// Whether pixel centre (x, y) lies inside all three edges.
inline bool InsideAll(const sEdge* e, double x, double y)
{
    for (int k = 0; k < 3; ++k) {
        double w = e[k].a * x + e[k].b * y + e[k].c;
        if (!(w > 0 || (w == 0 && e[k].bTopLeft)))
            return false;
    }
    return true;
}

// Columns [first, last) of row y inside the triangle, within [lo, hi). The
// covered pixels of a row are one run (the triangle is convex); the edges
// give its ends to within a pixel, and the exact test settles them.
void RowSpan(const sEdge* e, int32_t y, int32_t lo, int32_t hi, int32_t& first, int32_t& last)
{
    double l = lo, r = hi;
    for (int k = 0; k < 3; ++k) {
        double rest = e[k].b * y + e[k].c;
        if (e[k].a > 0)
            l = std::max(l, -rest / e[k].a);
        else if (e[k].a < 0)
            r = std::min(r, -rest / e[k].a);
        else if (!(rest > 0 || (rest == 0 && e[k].bTopLeft)))
            r = l - 1; // a horizontal edge with the row outside it
    }
    if (!(l < r + 1)) {
        first = last = lo;
        return;
    }
    first = std::clamp<int32_t>(int32_t(std::floor(l)) - 1, lo, hi);
    last = std::clamp<int32_t>(int32_t(std::ceil(r)) + 2, lo, hi);
    while (first < last && !InsideAll(e, first, y))
        ++first;
    while (last > first && !InsideAll(e, last - 1, y))
        --last;
}

// Texel index along one axis for point sampling with wrap addressing; t is
// the texel coordinate in 32.32 fixed point.
inline int32_t WrapTexel(int64_t t, int32_t n, int32_t mask)
{
    int64_t i = t >> 32;
    if (mask >= 0)
        return int32_t(i & mask);
    if (i >= 0 && i < n)
        return int32_t(i);
    return int32_t(((i % n) + n) % n);
}

inline int64_t ToFixed32(double v) { return int64_t(std::floor(v * 4294967296.0)); }

// An affine triangle: the top-left fill rule on pixel centres, texture
// coordinates and the diffuse colour interpolated linearly (rhw is always
// 1), point sampling with wrap addressing.
void DrawTriangle(cSoftDevice& dev, const sQuadVertex& a, const sQuadVertex& b, const sQuadVertex& c)
{
    double area = std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y));
    if (area == 0)
        return;
    // Edge k lies opposite vertex k, so its value over the area is that
    // vertex's barycentric weight.
    sEdge e[3] = {MakeEdge(b, c, a), MakeEdge(c, a, b), MakeEdge(a, b, c)};
    cPixelBuffer& rt = *dev.m_pRenderTarget;
    const cPixelBuffer& tex = *dev.m_pTexture;
    int32_t x0, x1, y0, y1;
    CoveredRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}) + 1, rt.nWidth, x0, x1);
    CoveredRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}) + 1, rt.nHeight, y0, y1);
    // u and v in texels as planes over the screen.
    double tw = tex.nWidth, th = tex.nHeight;
    auto plane = [&](double pa, double pb, double pc, double& dx, double& dy, double& k) {
        dx = (e[0].a * pa + e[1].a * pb + e[2].a * pc) / area;
        dy = (e[0].b * pa + e[1].b * pb + e[2].b * pc) / area;
        k = (e[0].c * pa + e[1].c * pb + e[2].c * pc) / area;
    };
    double udx, udy, uk, vdx, vdy, vk;
    plane(a.u * tw, b.u * tw, c.u * tw, udx, udy, uk);
    plane(a.v * th, b.v * th, c.v * th, vdx, vdy, vk);
    auto pow2Mask = [](int32_t n) { return (n & (n - 1)) == 0 ? n - 1 : -1; };
    int32_t maskU = pow2Mask(tex.nWidth), maskV = pow2Mask(tex.nHeight);
    bool flat = a.diffuse == b.diffuse && a.diffuse == c.diffuse;
    bool plain = flat && IsPlainStage(dev.m_Stage, a.diffuse);
    static const sShadeTable s_Unused{};
    const sShadeTable& shade = flat && !plain ? ShadeFor(dev.m_Stage, a.diffuse, dev.m_dwTextureFactor) : s_Unused;
    int64_t du = ToFixed32(udx), dv = ToFixed32(vdx);
    for (int32_t y = y0; y < y1; ++y) {
        int32_t first, last;
        RowSpan(e, y, x0, x1, first, last);
        if (first >= last)
            continue;
        uint32_t* d = reinterpret_cast<uint32_t*>(rt.Row(y));
        int64_t u = ToFixed32(udx * first + udy * y + uk), v = ToFixed32(vdx * first + vdy * y + vk);
        for (int32_t x = first; x < last; ++x, u += du, v += dv) {
            int32_t tx = WrapTexel(u, tex.nWidth, maskU), ty = WrapTexel(v, tex.nHeight, maskV);
            uint32_t t = reinterpret_cast<const uint32_t*>(tex.Row(ty))[tx];
            uint32_t col;
            if (plain) {
                col = t;
            } else if (flat) {
                col = shade(t);
            } else {
                double la = (e[0].a * x + e[0].b * y + e[0].c) / area;
                double lb = (e[1].a * x + e[1].b * y + e[1].c) / area;
                double lc = 1.0 - la - lb;
                uint32_t diffuse = 0;
                for (int s = 0; s < 32; s += 8)
                    diffuse |= uint32_t(std::clamp<long>(std::lround(la * Chan(a.diffuse, s) + lb * Chan(b.diffuse, s)
                                                                     + lc * Chan(c.diffuse, s)),
                                                         0, 255)) << s;
                col = Shade(dev.m_Stage, t, diffuse, dev.m_dwTextureFactor);
            }
            d[x] = dev.m_bAlphaBlend ? Blend(col, d[x]) : col;
        }
    }
}

} // namespace

void cSoftDevice::Create(int32_t width, int32_t height)
{
    m_BackBuffer.Create(width, height, 32);
    m_pRenderTarget = &m_BackBuffer;
    m_pTexture = nullptr;
    m_pStream = nullptr;
    m_Stage = sTextureStage();
    m_bInScene = false;
    m_bLost = false;
}

void cSoftDevice::Clear(const RECT* rects, int32_t count, uint32_t argb)
{
    if (!m_pRenderTarget || m_pRenderTarget->nDepth != 32)
        return;
    cPixelBuffer& rt = *m_pRenderTarget;
    RECT whole{0, 0, rt.nWidth, rt.nHeight};
    if (!rects)
        rects = &whole, count = 1;
    for (int32_t i = 0; i < count; ++i) {
        RECT r{std::max(rects[i].left, 0), std::max(rects[i].top, 0), std::min(rects[i].right, rt.nWidth),
               std::min(rects[i].bottom, rt.nHeight)};
        if (r.left < r.right && r.top < r.bottom)
            FillRows<uint32_t>(rt, r, argb);
    }
}

int32_t cSoftDevice::DrawQuad()
{
    if (!m_pRenderTarget || !m_pStream || m_pRenderTarget->nDepth != 32)
        return D3DERR_INVALIDCALL;
    if (m_bLost)
        return D3DERR_DEVICELOST;
    if (!m_pTexture || m_pTexture->nWidth <= 0 || m_pTexture->nHeight <= 0 || m_pTexture->nDepth != 32)
        return D3DERR_INVALIDCALL;
    const sQuadVertex* v = m_pStream->v;
    if (IsAxisAligned(v)) {
        DrawAlignedQuad(*this, v);
    } else {
        DrawTriangle(*this, v[0], v[1], v[2]);
        DrawTriangle(*this, v[1], v[3], v[2]);
    }
    return DD_OK;
}

int32_t cSoftDevice::TestCooperativeLevel()
{
    if (!m_bLost)
        return DD_OK;
    if (m_nLostPolls > 0) {
        --m_nLostPolls;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

int32_t cSoftDevice::Reset()
{
    if (TestCooperativeLevel() == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    m_bLost = false;
    ++m_nResets;
    m_BackBuffer.Restore();
    m_pRenderTarget = &m_BackBuffer;
    m_pTexture = nullptr;
    m_pStream = nullptr;
    return DD_OK;
}

int32_t cSoftDevice::Present()
{
    if (m_bLost)
        return D3DERR_DEVICELOST;
    ++m_nPresented;
    return DD_OK;
}

void SetQuad(cVertexBuffer& vb, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
             int32_t texW, int32_t texH, uint32_t diffuse)
{
    float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
    float u0 = sx / float(texW), u1 = (sx + sw) / float(texW);
    float v0 = sy / float(texH), v1 = (sy + sh) / float(texH);
    vb.v[0] = {l, t, 0, 1, diffuse, u0, v0};
    vb.v[1] = {l, b, 0, 1, diffuse, u0, v1};
    vb.v[2] = {r, t, 0, 1, diffuse, u1, v0};
    vb.v[3] = {r, b, 0, 1, diffuse, u1, v1};
}

// The colour-change blit and the half-transparent blit.
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include <array>
#include <vector>

namespace {

// Row-major walk over the cells of a clipped blit.
template <class TD, class TS, class F>
void ForEachPair(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, F&& body)
{
    // TD and TS must fit the depth the lock was taken at: the pitches below are added to typed
    // pointers and so count pixels, not bytes.
    TD* dBits = lock.Dest<TD>();
    const TS* sBits = lock.Src<TS>();
    if (span.Empty())
        return;
    int32_t n = span.i1 - span.i0;
    for (int32_t j = span.j0; j < span.j1; ++j) {
        // The span holds offsets from (x, y) and (sx, sy), shared by both surfaces: with x = -5
        // and i0 = 5 the walk starts in destination column 0 and source column sx + 5.
        TD* d = dBits + size_t(y + j) * size_t(lock.DestPitch()) + size_t(x + span.i0);
        const TS* s = sBits + size_t(sy + j) * size_t(lock.SrcPitch()) + size_t(sx + span.i0);
        for (int32_t k = 0; k < n; ++k)
            body(d[k], s[k]);
    }
}

// --- DDColorBlt ---------------------------------------------------------------

// Strength of the texture-factor blend on the Direct3D quad, and of the
// float blend of its software path, by nCount (0 above 4: the plain colour).
uint32_t QuadStrength(int nCount)
{
    // The share of the source that stays, out of 255: about half at nCount 1 and 6 percent at 4.
    // The colour fills the rest, so a lower strength means a stronger tint.
    static constexpr uint32_t k[] = {0x80, 0x50, 0x30, 0x10};
    return nCount >= 1 && nCount <= 4 ? k[nCount - 1] : 0;
}
// Differs from QuadStrength at 2 and 3: here each step halves the one before, in line with
// repeated averaging.
uint32_t SoftStrength(int nCount)
{
    static constexpr uint32_t k[] = {0x80, 0x40, 0x20, 0x10};
    return nCount >= 1 && nCount <= 4 ? k[nCount - 1] : 0;
}

// c -> (c + t) >> 1, nCount times, for every 8-bit c. The walk settles on t
// or t - 1 within nine halvings, so sixteen steps stand for any more.
std::array<uint8_t, 256> HalvingTable(uint32_t t, int nCount)
{
    std::array<uint8_t, 256> lut;
    int steps = std::min(nCount, 16);
    // For t = 100, c = 200 goes 150, 125, 112 and on down to 100, while c = 0 rises 50, 75, 87 and
    // stops at 99, since (99 + 100) >> 1 is 99 again. Values stay within a byte because an average
    // never exceeds its larger part.
    for (uint32_t c = 0; c < 256; ++c) {
        uint32_t v = c;
        for (int k = 0; k < steps; ++k)
            v = (v + t) >> 1;
        lut[c] = uint8_t(v);
    }
    return lut;
}

// p -> table[p * 256 + nColor] applied nCount times, for every index, by
// repeated squaring of the lookup.
std::array<uint8_t, 256> BlendTableWalk(const uint8_t* lpTable, uint8_t nColor, int nCount)
{
    std::array<uint8_t, 256> result, step;
    // result starts as the identity and step as one application of the table.
    for (int p = 0; p < 256; ++p)
        result[size_t(p)] = uint8_t(p), step[size_t(p)] = lpTable[p * 256 + nColor];
    // Bit k of nCount stands for 2^k applications, which step holds in round k: nCount 5 applies
    // the single step, then the fourfold one. Unlike a halving, an arbitrary table need not
    // settle, so the count is not capped. Zero or less gives the identity.
    for (unsigned n = unsigned(std::max(nCount, 0)); n; n >>= 1) {
        if (n & 1)
            for (auto& r : result)
                r = step[r];
        // Built in a second array, because squaring in place would read entries already replaced.
        std::array<uint8_t, 256> twice;
        for (int p = 0; p < 256; ++p)
            twice[size_t(p)] = step[step[size_t(p)]];
        step = twice;
    }
    return result;
}

struct sRgb {
    uint32_t r, g, b;
};

// The nCount steps are folded into one lookup table before the walk, so the cost per pixel does
// not grow with the count. The destination's old value plays no part; key pixels just leave it
// alone.
void ColorBlt8(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey,
               uint8_t nColor, int nCount)
{
    std::array<uint8_t, 256> walk = BlendTableWalk(g_BlendTable, nColor, nCount);
    uint8_t key = uint8_t(g_dwColorKey);
    ForEachPair<uint8_t, uint8_t>(lock, span, x, y, sx, sy, [&](uint8_t& d, uint8_t s) {
        if (!bKey || s != key)
            d = walk[s];
    });
}

// Channels are widened to 8 bits, walked there and packed once at the end, so rounding to the
// narrow channel width happens only once. The key is compared with the raw pixel, before widening.
void ColorBlt16(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey,
                const PALETTEENTRY& e, int nCount)
{
    cChannels16 ch;
    std::array<uint8_t, 256> lr = HalvingTable(ch.ExpandR(e.peRed), nCount);
    std::array<uint8_t, 256> lg = HalvingTable(ch.ExpandG(e.peGreen), nCount);
    std::array<uint8_t, 256> lb = HalvingTable(ch.ExpandB(e.peBlue), nCount);
    uint16_t key = uint16_t(g_dwColorKey);
    ForEachPair<uint16_t, uint16_t>(lock, span, x, y, sx, sy, [&](uint16_t& d, uint16_t s) {
        if (bKey && s == key)
            return;
        uint32_t r, g, b;
        ch.Expand(s, r, g, b);
        d = ch.Pack(lr[r], lg[g], lb[b]);
    });
}

// 32 bits through per-channel tables; byte 3 is set to `alpha` or kept
// when alpha < 0.
void ColorBlt32(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey,
                const std::array<uint8_t, 256>* luts, int alpha)
{
    uint32_t key = EffectKey();
    ForEachPair<uint32_t, uint32_t>(lock, span, x, y, sx, sy, [&](uint32_t& d, uint32_t s) {
        if (bKey && s == key)
            return;
        // luts[0] serves the lowest byte and luts[2] bits 16 to 23; which colour that is depends
        // on the caller's pixel format. Direct3D callers pass alpha 255, DirectDraw ones -1.
        uint32_t top = alpha < 0 ? d & 0xFF000000u : uint32_t(alpha) << 24;
        d = top | uint32_t(luts[2][(s >> 16) & 0xFF]) << 16 | uint32_t(luts[1][(s >> 8) & 0xFF]) << 8
            | luts[0][s & 0xFF];
    });
}

// The Direct3D software path: one halving for nCount 1, else the float
// blend truncate(s * a / 255 + t * (1 - a / 255)).
std::array<uint8_t, 256> SoftBlendTable(uint32_t t, int nCount)
{
    if (nCount == 1)
        return HalvingTable(t, 1);
    std::array<uint8_t, 256> lut;
    float a = float(SoftStrength(nCount)) / 255.0f;
    // nCount 2 gives a = 64 / 255, so c = 200 and t = 100 make 50.2 + 74.9, cut to 125. Above 4, a
    // is 0 and every entry is t.
    for (uint32_t c = 0; c < 256; ++c)
        lut[c] = uint8_t(int(float(c) * a + float(t) * (1.0f - a)));
    return lut;
}

// Works on system-memory surfaces through per-channel tables and otherwise lets the device blend a
// quad, so the two paths may differ slightly in the resulting colours.
bool ColorBltD3D(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int flags,
                 const PALETTEENTRY& e, int nCount)
{
    if (nCount <= 0)
        return true;
    // Both surfaces must be resolved first: the choice of path and the clipping depend on the
    // surfaces really used.
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    if (NeedsSoftwarePath(lpDest, lpSrc)) {
        cEffectLock lock;
        if (!lock.Lock(lpDest, lpSrc, 32))
            return false;
        // In the order of the bytes of a Direct3D pixel: blue lowest, then green, then red.
        std::array<uint8_t, 256> luts[3] = {SoftBlendTable(e.peBlue, nCount), SoftBlendTable(e.peGreen, nCount),
                                            SoftBlendTable(e.peRed, nCount)};
        ColorBlt32(lock, ClipBlit(lpDest, x, y, w, h, lpSrc, sx, sy), x, y, sx, sy, flags == 1, luts, 255);
        return true;
    }
    if (!lpDest->lpDT->bRenderTarget)
        return true;
    sEffectQuad quad;
    // D3DTOP_BLENDFACTORALPHA weighs the texture by the factor's alpha and the factor's colour by
    // the remainder. Alpha comes from the texture alone, so the tint does not change a texel's
    // transparency.
    quad.stage = sTextureStage{D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR,
                               D3DTOP_SELECTARG1,       D3DTA_TEXTURE, D3DTA_DIFFUSE};
    // The strength sits in the alpha byte: nCount 2 with pure red gives 0x50FF0000.
    quad.dwTextureFactor = QuadStrength(nCount) << 24 | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
    DrawBlitQuad(lpDest, x, y, w, h, lpSrc, sx, sy, 0xFFFFFFFF, quad);
    return true;
}

} // namespace

// Copies the source tinted towards entry nColor of lpPal, more strongly with a higher nCount.
// False means a null argument or a failed lock; having nothing to draw counts as success. Only a
// flags value of exactly 1 leaves out key pixels.
bool DDColorBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int flags,
                const PALETTEENTRY* lpPal, const uint8_t* lpTable, uint8_t nColor, int nCount)
{
    (void)lpTable; // the 8-bit path reads g_BlendTable, the table callers pass
    if (!lpDest || !lpSrc || !lpPal)
        return false;
    const PALETTEENTRY& e = lpPal[nColor];
    if (g_lpD3DData)
        return ColorBltD3D(lpDest, x, y, w, h, lpSrc, sx, sy, flags, e, nCount);
    // No steps means no drawing at all, not a plain copy of the source.
    if (nCount == 0)
        return true;
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, g_nColorDepth))
        return false;
    sBlitSpan span = ClipBlit(lpDest, x, y, w, h, lpSrc, sx, sy);
    bool bKey = flags == 1;
    // A depth without a case draws nothing and still returns true.
    switch (g_nColorDepth) {
    case 8: ColorBlt8(lock, span, x, y, sx, sy, bKey, nColor, nCount); break;
    case 16: ColorBlt16(lock, span, x, y, sx, sy, bKey, e, nCount); break;
    case 32: {
        // The entry holds red in peBlue and blue in peRed at this depth.
        std::array<uint8_t, 256> luts[3] = {HalvingTable(e.peRed, nCount), HalvingTable(e.peGreen, nCount),
                                            HalvingTable(e.peBlue, nCount)};
        ColorBlt32(lock, span, x, y, sx, sy, bKey, luts, -1);
        break;
    }
    }
    return true;
}

// --- DDTranslucentBlt ---------------------------------------------------------------

namespace {

// Per byte (a + b) >> 1 of bytes 0-2.
inline uint32_t Average24(uint32_t a, uint32_t b)
{
    // Clearing each byte's lowest bit before the shift keeps it from sliding into the byte below;
    // the last term gives back the 1 lost when both bits were set. For 5 and 3: 2 + 1 + 1 = 4.
    // Byte 3 comes out as 0, so callers supply it.
    return ((a & 0xFEFEFEu) >> 1) + ((b & 0xFEFEFEu) >> 1) + (a & b & 0x010101u);
}

void Translucent8(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey,
                  const uint8_t* lpTable)
{
    ForEachPair<uint8_t, uint8_t>(lock, span, x, y, sx, sy, [&](uint8_t& d, uint8_t s) {
        // At this depth the key is palette index 0, not g_dwColorKey.
        if (bKey && s == 0)
            return;
        // An empty destination takes the source unmixed, or the key colour would tint it. The
        // table's row is the destination and its column the source: d = 2, s = 5 reads entry 517.
        d = d == 0 ? s : lpTable[d * 256 + s];
    });
}

// The 16-bit half-and-half mix of one channel for every pair of channel
// values a, b: reduce((expand(a) + expand(b)) >> 1), at a * (max + 1) + b.
// Kept per channel layout: three small tables instead of per-pixel work.
class cMixTables16 {
public:
    // One set of tables serves all 16-bit blits and is rebuilt in place when the shifts or maxima
    // of g_ColorFormat change. A returned reference therefore sees the new tables after a later
    // rebuild.
    static const cMixTables16& Get()
    {
        static cMixTables16 s_Tables;
        const DDCOLORFORMAT& f = g_ColorFormat;
        const DDCOLORFORMAT& k = s_Tables.m_Format;
        bool same = k.nShiftR == f.nShiftR && k.nShiftG == f.nShiftG && k.nShiftB == f.nShiftB && k.nMaxR == f.nMaxR
            && k.nMaxG == f.nMaxG && k.nMaxB == f.nMaxB;
        // m_bBuilt is needed besides the comparison: before the first build, a matching m_Format
        // would otherwise hand out empty tables.
        if (!same || !s_Tables.m_bBuilt)
            s_Tables.Build();
        return s_Tables;
    }
    // Takes whole pixels; each channel picks out its own bits, and the results are shifted back
    // into place.
    uint16_t Mix(uint32_t d, uint32_t s) const
    {
        return uint16_t(m_R.Mix(d, s) << m_Format.nShiftR | m_G.Mix(d, s) << m_Format.nShiftG
                        | m_B.Mix(d, s) << m_Format.nShiftB);
    }

private:
    struct sChannel {
        int32_t shift = 0;
        uint32_t max = 0;
        std::vector<uint8_t> mix;
        void Build(int32_t nShift, int32_t nMax)
        {
            shift = nShift;
            // The limit of 255 lets each entry fit a byte and bounds the table at 256 * 256
            // entries.
            max = uint32_t(std::clamp(nMax, 0, 255));
            mix.assign(size_t(max + 1) * size_t(max + 1), 0);
            // With max 31, a = 31 and b = 0 widen to 255 and 0, average to 127 and reduce to 127 *
            // 31 / 255 = 15. A channel with max 0 holds a single 0, which avoids dividing by it.
            for (uint32_t a = 0; a <= max; ++a)
                for (uint32_t b = 0; b <= max; ++b)
                    mix[a * (max + 1) + b] =
                        max ? uint8_t(((a * 255 / max + b * 255 / max) >> 1) * max / 255) : 0;
        }
        uint32_t Mix(uint32_t d, uint32_t s) const
        {
            // Masking with max keeps both indexes inside the table whatever the pixel holds. It
            // selects the whole channel only if max is a run of ones, such as 31 or 63.
            return mix[((d >> shift) & max) * (max + 1) + ((s >> shift) & max)];
        }
    };
    void Build()
    {
        m_Format = g_ColorFormat;
        m_R.Build(m_Format.nShiftR, m_Format.nMaxR);
        m_G.Build(m_Format.nShiftG, m_Format.nMaxG);
        m_B.Build(m_Format.nShiftB, m_Format.nMaxB);
        m_bBuilt = true;
    }
    DDCOLORFORMAT m_Format;
    sChannel m_R, m_G, m_B;
    bool m_bBuilt = false;
};

void Translucent16(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey)
{
    // Fetched once before the walk, so the format is compared per blit and not per pixel.
    const cMixTables16& mix = cMixTables16::Get();
    uint16_t key = uint16_t(g_dwColorKey);
    ForEachPair<uint16_t, uint16_t>(lock, span, x, y, sx, sy, [&](uint16_t& d, uint16_t s) {
        if (bKey && s == key)
            return;
        // A destination pixel of the key colour counts as empty and takes the source as it is.
        d = d == key ? s : mix.Mix(d, s);
    });
}

void Translucent32(const cEffectLock& lock, const sBlitSpan& span, int x, int y, int sx, int sy, bool bKey)
{
    uint32_t key = g_dwColorKey;
    ForEachPair<uint32_t, uint32_t>(lock, span, x, y, sx, sy, [&](uint32_t& d, uint32_t s) {
        if (bKey && s == key)
            return;
        // Byte 3 of the destination survives either way. The key test covers all 32 bits, so a
        // destination whose byte 3 differs from the key's is averaged.
        d = (d & 0xFF000000u) | (d == key ? s & 0xFFFFFFu : Average24(d, s));
    });
}

bool TranslucentD3D(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                    int flags)
{
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    // With bVirBackBuffer set, the mix is made through locks even where the device could draw.
    if (NeedsSoftwarePath(lpDest, lpSrc) || g_lpD3DData->bVirBackBuffer) {
        cEffectLock lock;
        if (!lock.Lock(lpDest, lpSrc, 32))
            return false;
        uint32_t key = g_lpD3DData->dwKeyTransparent;
        bool bKey = flags == 1;
        ForEachPair<uint32_t, uint32_t>(lock, ClipBlit(lpDest, x, y, w, h, lpSrc, sx, sy), x, y, sx, sy,
                                        [&](uint32_t& d, uint32_t s) {
                                            // Only the source is tested against the key here; a
                                            // key-coloured destination is averaged like any other,
                                            // and the result is made opaque.
                                            if (!bKey || s != key)
                                                d = 0xFF000000u | Average24(d, s);
                                        });
        return true;
    }
    // Drawn whatever the render-target flag says, but never into a surface
    // that has no pixels on the device.
    if (!lpDest->lpDT->lpSurface)
        return true;
    sEffectQuad quad;
    quad.stage = sTextureStage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                               D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    // The vertex alpha 0x80 multiplies the texture's alpha, which brings an opaque texel to about
    // half and leaves a transparent one at 0. White keeps the colours.
    DrawBlitQuad(lpDest, x, y, w, h, lpSrc, sx, sy, 0x80FFFFFF, quad);
    // Takes the alpha from the texture again, so that a later draw relying on the current stage is
    // not halved too.
    g_lpD3DDevice->m_Stage.nAlphaOp = D3DTOP_SELECTARG1;
    g_lpD3DDevice->m_Stage.nAlphaArg1 = D3DTA_TEXTURE;
    return true;
}

} // namespace

// Mixes source and destination half and half. Only the 8-bit DirectDraw path reads lpTable, where
// null stands for g_BlendTable; the deeper formats and Direct3D calculate the mix.
bool DDTranslucentBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      int flags, const uint8_t* lpTable)
{
    if (!lpDest || !lpSrc)
        return false;
    if (g_lpD3DData)
        return TranslucentD3D(lpDest, x, y, w, h, lpSrc, sx, sy, flags);
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, g_nColorDepth))
        return false;
    sBlitSpan span = ClipBlit(lpDest, x, y, w, h, lpSrc, sx, sy);
    bool bKey = flags == 1;
    switch (g_nColorDepth) {
    case 8: Translucent8(lock, span, x, y, sx, sy, bKey, lpTable ? lpTable : g_BlendTable); break;
    case 16: Translucent16(lock, span, x, y, sx, sy, bKey); break;
    case 32: Translucent32(lock, span, x, y, sx, sy, bKey); break;
    }
    return true;
}

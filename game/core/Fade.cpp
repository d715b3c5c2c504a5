// Screen fades, palette blending and colour cycling.
#include "game/core/Fade.h"

#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include <algorithm>
#include <cmath>

namespace {

// The fade angles in degrees, per personality and direction.
double s_dFadeOutD3D = 90, s_dFadeInD3D = 0;
double s_dFadeOutDD = 90, s_dFadeInDD = 0;

constexpr double kDegree = M_PI / 180.0;

// Clamps the caller's own variables and reports whether anything is left: -5..300 becomes 0..255,
// while 256..400 becomes 256..255, which counts as empty.
bool ClampRange(int& nFirst, int& nLast)
{
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, 255);
    return nFirst <= nLast;
}

// The darkening quad over the frame drawn so far.
void FadeQuadD3D(double theta)
{
    DDSURFACEDATA* target = &g_sdBackBuffer;
    DDGetDrawTarget(&target);
    // Read only after DDGetDrawTarget, which may have pointed target at another surface; the
    // quad's size comes from that one too.
    D3DTEXTUREDATA* dt = target->lpDT;
    if (!dt)
        return;
    // Truncated to 0..255 and used inverted as alpha: 90 degrees gives 255 and an invisible quad,
    // 0 degrees gives 0 and solid black. The colour bytes stay zero, so the fade colour has no
    // effect here.
    uint32_t v = uint32_t(std::trunc(std::sin(theta * kDegree) * 255));
    uint32_t diffuse = ((255 - v) & 0xFF) << 24;
    float w = float(target->nWidth), h = float(target->nHeight);
    const sQuadVertex quad[4] = {{-0.5f, -0.5f, 0, 1, diffuse, 0, 0},
                                 {-0.5f, h - 0.5f, 0, 1, diffuse, 0, 0},
                                 {w - 0.5f, -0.5f, 0, 1, diffuse, 0, 0},
                                 {w - 0.5f, h - 0.5f, 0, 1, diffuse, 0, 0}};
    sEffectQuad effect;
    effect.stage = sTextureStage{D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                 D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    // The stage takes nothing from a texture, but the device draws only
    // with one bound.
    static const cPixelBuffer s_Blank = [] {
        cPixelBuffer b;
        b.Create(1, 1, 32);
        return b;
    }();
    DrawQuadInto(dt->lpSurface, dt->lpVB, &s_Blank, quad, effect);
}

void FadeStepDD(double theta, PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed, int nGreen, int nBlue,
                const PALETTEENTRY* lpSrc)
{
    // Scaled by 256, not 255, because the mixes divide by 256: 90 degrees gives 256, the unchanged
    // source, and 45 degrees gives 181.
    int level = int(std::trunc(std::sin(theta * kDegree) * 256));
    if (g_nColorDepth == 8) {
        DDBlendPalette(lpDst, nFirst, nLast, level, nRed, nGreen, nBlue, lpSrc);
        // DDBlendPalette clamped only its own copies of the range, so it is clamped again before
        // it indexes lpDst and sets the count.
        if (ClampRange(nFirst, nLast))
            DDSetPaletteEntries(&lpDst[nFirst], nFirst, nLast - nFirst + 1);
    } else if (g_nColorDepth == 16 || g_nColorDepth == 24 || g_nColorDepth == 32) {
        DDFade_UnPal(&g_sdBackBuffer, level, nRed, nGreen, nBlue, &g_sdWork);
    }
}

// One step of a fade whose angle runs from `start` to `end`.
bool FadeStep(double& theta, double start, double end, PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed,
              int nGreen, int nBlue, double dStep, const PALETTEENTRY* lpSrc, bool bFinish)
{
    if (g_lpD3DData) {
        if (bFinish)
            theta = end;
        FadeQuadD3D(theta);
    } else {
        // The screen is kept at the first step; all steps mix from it.
        if (theta == start && g_nColorDepth != 8)
            DDBlt(&g_sdWork, 0, 0, g_sdWork.nWidth, g_sdWork.nHeight, &g_sdBackBuffer, 0, 0, 0);
        // Must follow the first-step test: set earlier, a fade finished on its first call would
        // skip the copy and mix from whatever g_sdWork held before.
        if (bFinish)
            theta = end;
        FadeStepDD(theta, lpDst, nFirst, nLast, nRed, nGreen, nBlue, lpSrc);
    }
    bool out = start > end;
    // The angle just drawn is tested, then advanced and clamped to land exactly on the end, so the
    // end state gets a call of its own. A fade-out with dStep 40 draws 90, 50, 10 and 0, and the
    // fourth call returns true. dStep must be positive, or only bFinish ends the fade.
    if (out ? theta > end : theta < end) {
        theta = out ? std::max(theta - dStep, end) : std::min(theta + dStep, end);
        return false;
    }
    // Assigned, not computed, so the exact comparison with start holds on the next fade's first
    // call.
    theta = start;
    return true;
}

} // namespace

void DDBlendPalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nLevel, int nRed, int nGreen, int nBlue,
                    const PALETTEENTRY* lpSrc)
{
    if (!lpDst || !lpSrc || !ClampRange(nFirst, nLast))
        return;
    // The weights add up to 256, so for levels 0..256 the shifted sum fits a byte: red 200 toward
    // 255 at level 64 gives (255 * 192 + 200 * 64) >> 8 = 241.
    const int l = nLevel, k = 256 - nLevel;
    const int r = nRed & 0xFF, g = nGreen & 0xFF, b = nBlue & 0xFF;
    for (int i = nFirst; i <= nLast; ++i) {
        const PALETTEENTRY& s = lpSrc[i];
        lpDst[i] = PALETTEENTRY{uint8_t((r * k + s.peRed * l) >> 8), uint8_t((g * k + s.peGreen * l) >> 8),
                                uint8_t((b * k + s.peBlue * l) >> 8), 1};
    }
}

bool DDFadeOut(PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed, int nGreen, int nBlue, double dStep,
               const PALETTEENTRY* lpSrc, bool bFinish)
{
    // A reference, so the step's progress outlives the call.
    double& theta = g_lpD3DData ? s_dFadeOutD3D : s_dFadeOutDD;
    return FadeStep(theta, 90, 0, lpDst, nFirst, nLast, nRed, nGreen, nBlue, dStep, lpSrc, bFinish);
}

bool DDFadeIn(PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed, int nGreen, int nBlue, double dStep,
              const PALETTEENTRY* lpSrc, bool bFinish)
{
    double& theta = g_lpD3DData ? s_dFadeInD3D : s_dFadeInDD;
    return FadeStep(theta, 0, 90, lpDst, nFirst, nLast, nRed, nGreen, nBlue, dStep, lpSrc, bFinish);
}

void DDRotatePalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nCount, int nDirection,
                     const PALETTEENTRY* lpSrc)
{
    if (g_lpD3DData || (g_nColorDepth != 8 && g_nColorDepth != 16) || !lpDst || !lpSrc)
        return;
    if (!ClampRange(nFirst, nLast))
        return;
    const int n = nLast - nFirst + 1;
    // Keeps the index sums non-negative for the modulo; a count of n is a full turn and changes no
    // order.
    if (nCount < 0 || nCount > n)
        return;
    // A copy first: lpDst may be lpSrc.
    PALETTEENTRY old[256];
    std::copy(lpSrc, lpSrc + 256, old);
    std::copy(old, old + 256, lpDst);
    // For range 10..13 and count 1, direction 0 moves entry 10 to 11 and 13 to 10; direction 1
    // moves 11 to 10 and 10 to 13. Other directions leave the plain copy.
    for (int k = 0; k < n; ++k) {
        if (nDirection == 0)
            lpDst[nFirst + (k + nCount) % n] = old[nFirst + k];
        else if (nDirection == 1)
            lpDst[nFirst + k] = old[nFirst + (k + nCount) % n];
    }
}

// Whole-surface colour effects: the fade without a palette (DirectDraw) and
// the tint (Direct3D).
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include "common/Log.h"

namespace {

// Each output channel depends on the same source channel alone, so one
// table per channel for the level stands for the whole mix.
void Fade16(const cEffectLock& lock, int32_t w, int32_t h, int nLevel, int nRed, int nGreen, int nBlue)
{
    cChannels16 ch;
    int inv = 256 - nLevel;
    int tr = (nRed & 255) * inv, tg = (nGreen & 255) * inv, tb = (nBlue & 255) * inv;
    auto mix = [nLevel](uint32_t c8, int t) { return uint32_t(((int(c8) * nLevel + t) >> 8) & 65535); };
    const DDCOLORFORMAT& f = g_ColorFormat;
    const uint32_t maxR = uint32_t(std::clamp(f.nMaxR, 0, 255)), maxG = uint32_t(std::clamp(f.nMaxG, 0, 255)),
                   maxB = uint32_t(std::clamp(f.nMaxB, 0, 255));
    uint32_t tabR[256], tabG[256], tabB[256];
    for (uint32_t c = 0; c < 256; ++c) {
        tabR[c] = ch.ReduceR(mix(ch.ExpandR(c), tr)) << f.nShiftR;
        tabG[c] = ch.ReduceG(mix(ch.ExpandG(c), tg)) << f.nShiftG;
        tabB[c] = ch.ReduceB(mix(ch.ExpandB(c), tb)) << f.nShiftB;
    }
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* d = lock.Dest<uint16_t>() + size_t(y) * size_t(lock.DestPitch());
        const uint16_t* s = lock.Src<uint16_t>() + size_t(y) * size_t(lock.SrcPitch());
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = s[x];
            d[x] = uint16_t(tabR[(p >> f.nShiftR) & maxR] | tabG[(p >> f.nShiftG) & maxG]
                            | tabB[(p >> f.nShiftB) & maxB]);
        }
    }
}

// Bytes 0-2 through one table each; byte 3 of the destination is kept.
void Fade32(const cEffectLock& lock, int32_t w, int32_t h, int nLevel, int nRed, int nGreen, int nBlue)
{
    int inv = 256 - nLevel;
    int t[3] = {(nBlue & 255) * inv, (nGreen & 255) * inv, (nRed & 255) * inv};
    uint32_t tab[3][256];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            tab[c][v] = uint32_t(uint8_t((v * nLevel + t[c]) >> 8)) << (8 * c);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* d = lock.Dest<uint32_t>() + size_t(y) * size_t(lock.DestPitch());
        const uint32_t* s = lock.Src<uint32_t>() + size_t(y) * size_t(lock.SrcPitch());
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = s[x];
            d[x] = (d[x] & 0xFF000000u) | tab[0][p & 255] | tab[1][(p >> 8) & 255] | tab[2][(p >> 16) & 255];
        }
    }
}

// The one texel the tint quad is modulated by: the tint is the vertex
// colour itself, whatever the surface holds.
const cPixelBuffer* WhiteTexel()
{
    static cPixelBuffer s_White = [] {
        cPixelBuffer b;
        b.Create(1, 1, 32);
        b.SetPixel(0, 0, 0xFFFFFFFF);
        return b;
    }();
    return &s_White;
}

} // namespace

bool DDFade_UnPal(DDSURFACEDATA* lpDest, int nLevel, int nRed, int nGreen, int nBlue, DDSURFACEDATA* lpSrc)
{
    if (g_lpD3DData) {
        ECLogF("D3DではDDFade_UnPalは未対応");
        return true;
    }
    cEffectLock lock;
    if (!lock.Lock(lpDest, lpSrc, g_nColorDepth))
        return false;
    // A smaller source leaves the pixels it does not cover as they were.
    int32_t w = std::min(lpDest->nWidth, lpSrc->nWidth), h = std::min(lpDest->nHeight, lpSrc->nHeight);
    if (g_nColorDepth == 16)
        Fade16(lock, w, h, nLevel, nRed, nGreen, nBlue);
    else if (g_nColorDepth == 32)
        Fade32(lock, w, h, nLevel, nRed, nGreen, nBlue);
    return true;
}

bool DDChangeColor(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, int nAlpha, uint8_t bRed,
                   uint8_t bGreen, uint8_t bBlue)
{
    (void)x, (void)y, (void)nWidth, (void)nHeight; // the whole surface is tinted
    if (!g_lpD3DData) {
        ECLogF("DDrawでは DDChangeColor(DDSURFACEDATA *lpSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE "
               "bRed,BYTE bGreen,BYTE bBlue) は未対応");
        return true;
    }
    if (!lpSD)
        return true;
    ResolveEffectSurface(&lpSD);
    D3DTEXTUREDATA* dt = lpSD->lpDT;
    if (!dt)
        return true;
    float w = float(lpSD->nWidth), h = float(lpSD->nHeight);
    uint32_t color = uint32_t((-(nAlpha + 1)) & 255) << 24 | uint32_t(bRed) << 16 | uint32_t(bGreen) << 8 | bBlue;
    sQuadVertex v[4] = {{-0.5f, -0.5f, 0, 1, color, 0, 0},
                        {-0.5f, h - 0.5f, 0, 1, color, 0, h},
                        {w - 0.5f, -0.5f, 0, 1, color, w, 0},
                        {w - 0.5f, h - 0.5f, 0, 1, color, w, h}};
    sEffectQuad quad;
    quad.stage = sTextureStage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                               D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    DrawQuadInto(dt->lpSurface, dt->lpVB, WhiteTexel(), v, quad);
    return true;
}

// Shared steps of the pixel effects.
#include "game/core/EffectSupport.h"

#include <cmath>
#include <vector>

// Rewrites the caller's pointer in place, so later steps of the effect work on the substituted
// surface. The alias is resolved first, so the draw-target lookup sees the surface that really
// holds the pixels.
void ResolveEffectSurface(DDSURFACEDATA** lplpSD)
{
    if (!g_lpD3DData || !*lplpSD)
        return;
    DDResolveAlias(lplpSD);
    DDGetDrawTarget(lplpSD);
}

bool NeedsSoftwarePath(const DDSURFACEDATA* lpDest, const DDSURFACEDATA* lpSrc)
{
    // Both surface pointers must be non-null here; only their Direct3D parts may be missing.
    return !lpDest->lpDT || !lpSrc->lpDT || lpDest->lpDT->bSystemMemory || lpSrc->lpDT->bSystemMemory;
}

bool cEffectLock::Lock(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, int nDepth)
{
    if (!lpDest || !lpSrc)
        return false;
    if (!m_Dest.Lock(lpDest, nDepth))
        return false;
    if (!m_Src.Lock(lpSrc, nDepth)) {
        // Without this the destination would stay locked until this object is destroyed, although
        // the caller was told the lock failed.
        m_Dest.Unlock();
        return false;
    }
    return true;
}

sBlitSpan ClipBlit(const DDSURFACEDATA* lpDest, int x, int y, int w, int h, const DDSURFACEDATA* lpSrc, int sx,
                   int sy)
{
    // 64-bit bounds: callers pass whatever a scene computed.
    auto lo = [](int64_t a, int64_t b) { return int32_t(std::max<int64_t>({0, -a, -b})); };
    // The end is the tightest of the blit's size and the room left in either surface. With x = -5,
    // w = 20, sx = 0, a destination 10 wide and a source 64 wide, i0 is 5 and i1 is min(20, 15,
    // 64) = 15.
    auto hi = [](int64_t n, int64_t a, int64_t na, int64_t b, int64_t nb) {
        return int32_t(std::clamp<int64_t>(std::min({n, na - a, nb - b}), INT32_MIN, INT32_MAX));
    };
    return sBlitSpan{lo(x, sx), hi(w, x, lpDest->nWidth, sx, lpSrc->nWidth), lo(y, sy),
                     hi(h, y, lpDest->nHeight, sy, lpSrc->nHeight)};
}

cChannels16::cChannels16()
{
    const DDCOLORFORMAT& f = g_ColorFormat;
    m_nShiftR = f.nShiftR, m_nShiftG = f.nShiftG, m_nShiftB = f.nShiftB;
    // Channels are at most 8 bits wide; a wider mask is cut to 8 bits.
    m_nMaxR = uint32_t(std::clamp(f.nMaxR, 0, 255));
    m_nMaxG = uint32_t(std::clamp(f.nMaxG, 0, 255));
    m_nMaxB = uint32_t(std::clamp(f.nMaxB, 0, 255));
    // Both directions truncate, so a round trip can lose a step: with max 31, channel 16 expands
    // to 131, which reduces to 15. A zero max gives zeros instead of a division by zero.
    auto build = [](uint32_t max, uint8_t* exp, uint8_t* red) {
        for (uint32_t c = 0; c < 256; ++c) {
            exp[c] = max ? uint8_t(std::min<uint32_t>(c, max) * 255 / max) : 0;
            red[c] = uint8_t(c * max / 255);
        }
    };
    build(m_nMaxR, m_ExpR, m_RedR);
    build(m_nMaxG, m_ExpG, m_RedG);
    build(m_nMaxB, m_ExpB, m_RedB);
    // The table of all 65,536 pixels is built once per channel layout.
    static std::vector<uint32_t> s_vExpand;
    static DDCOLORFORMAT s_Format;
    bool same = s_Format.nShiftR == f.nShiftR && s_Format.nShiftG == f.nShiftG && s_Format.nShiftB == f.nShiftB
        && s_Format.nMaxR == f.nMaxR && s_Format.nMaxG == f.nMaxG && s_Format.nMaxB == f.nMaxB;
    // The empty test covers the first use, when an all-zero format would already match s_Format. A
    // rebuild refills the same storage, so pointers held by earlier objects stay valid but read
    // the new layout.
    if (!same || s_vExpand.empty()) {
        s_Format = f;
        s_vExpand.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p)
            s_vExpand[p] = uint32_t(m_ExpR[(p >> m_nShiftR) & m_nMaxR]) << 16
                | uint32_t(m_ExpG[(p >> m_nShiftG) & m_nMaxG]) << 8 | m_ExpB[(p >> m_nShiftB) & m_nMaxB];
    }
    m_pExpand24 = s_vExpand.data();
}

bool DrawEffectQuad(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, const sQuadVertex (&v)[4], const sEffectQuad& quad)
{
    D3DTEXTUREDATA* dt = lpDest->lpDT;
    D3DTEXTUREDATA* st = lpSrc->lpDT;
    if (!dt || !st)
        return false;
    return DrawQuadInto(dt->lpSurface, st->lpVB, st->lpTexture, v, quad);
}

bool DrawQuadInto(cPixelBuffer* lpTarget, cVertexBuffer* lpVB, const cPixelBuffer* lpTexture,
                  const sQuadVertex (&v)[4], const sEffectQuad& quad)
{
    // Tested before the vertex buffer or the device is touched, so a refused draw leaves both
    // unchanged.
    if (!lpTarget || !lpVB || !lpTexture || lpVB->bLockFails)
        return false;
    std::copy(std::begin(v), std::end(v), lpVB->v);
    DDBeginScene();
    cSoftDevice& dev = *g_lpD3DDevice;
    dev.m_pRenderTarget = lpTarget;
    dev.m_Stage = quad.stage;
    dev.m_dwTextureFactor = quad.dwTextureFactor;
    dev.m_pTexture = lpTexture;
    dev.m_pStream = lpVB;
    dev.DrawQuad();
    // Later draws expect the resting target. Stage, texture factor, texture and stream are left as
    // set here.
    DDSURFACEDATA* rest = g_lpD3DData->lpDrawTarget;
    if (rest && rest->lpDT && rest->lpDT->lpSurface)
        dev.m_pRenderTarget = rest->lpDT->lpSurface;
    return true;
}

bool DrawBlitQuad(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                  uint32_t diffuse, const sEffectQuad& quad)
{
    // Only scratch space for computing the vertices; DrawEffectQuad copies them into the source's
    // own buffer.
    cVertexBuffer vb;
    SetQuad(vb, float(x), float(y), float(w), float(h), float(sx), float(sy), float(w), float(h), lpSrc->nTexWidth,
            lpSrc->nTexHeight, diffuse);
    return DrawEffectQuad(lpDest, lpSrc, vb.v, quad);
}

double TurnRadians(int angle) { return angle * 0.017453292519943278; }

sFixedTurn FixedTurn(int angle)
{
    double t = TurnRadians(angle);
    // The casts truncate toward zero: 45 degrees gives 724 for both, and -45 gives a sine of -724.
    return sFixedTurn{int32_t(std::sin(t) * 1024), int32_t(std::cos(t) * 1024)};
}

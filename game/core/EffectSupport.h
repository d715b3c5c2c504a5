// What the pixel effects share: the surfaces an effect really works on, the
// locked pair of surfaces, the clipped rectangle of a two-surface blit, the
// 16-bit channel conversions, and the quad drawn on the Direct3D device.
// Internal to the graphics layer.
#pragma once

#include "game/core/DDraw.h"

#include <algorithm>
#include <cstdint>

// Depth that pixel work runs at: 32 on Direct3D, the display's otherwise.
inline int EffectDepth() { return g_lpD3DData ? 32 : g_nColorDepth; }

// The whole-pixel value that stands for "transparent" in the current mode.
inline uint32_t EffectKey() { return g_lpD3DData ? g_lpD3DData->dwKeyTransparent : g_dwColorKey; }

// Direct3D: the alias of a surface, then the virtual back buffer in place of
// the real one while it takes drawing. DirectDraw: unchanged.
void ResolveEffectSurface(DDSURFACEDATA** lplpSD);

// True when a Direct3D effect must do pixel work: a surface without its
// Direct3D part, or one in system memory.
bool NeedsSoftwarePath(const DDSURFACEDATA* lpDest, const DDSURFACEDATA* lpSrc);

// Destination and source locked for one effect; the source is unlocked
// first. When the destination lock fails the source is not locked.
class cEffectLock {
public:
    bool Lock(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, int nDepth);
    template <class T>
    T* Dest() const { return static_cast<T*>(m_Dest.m_lpBits); }
    template <class T>
    const T* Src() const { return static_cast<const T*>(m_Src.m_lpBits); }
    int32_t DestPitch() const { return m_Dest.m_nPitch; }
    int32_t SrcPitch() const { return m_Src.m_nPitch; }

private:
    cSurfaceLock m_Dest; // declared first: destroyed last
    cSurfaceLock m_Src;
};

// The cells (i, j) of a w x h blit from (sx, sy) to (x, y) whose destination
// and source pixels both lie inside their surfaces: i in [i0, i1), j in
// [j0, j1) (empty when i0 >= i1 or j0 >= j1).
struct sBlitSpan {
    int32_t i0, i1, j0, j1;
    bool Empty() const { return i0 >= i1 || j0 >= j1; }
};
sBlitSpan ClipBlit(const DDSURFACEDATA* lpDest, int x, int y, int w, int h, const DDSURFACEDATA* lpSrc, int sx,
                   int sy);

// 16-bit channels of g_ColorFormat: expansion of a channel value to 8 bits
// (c * 255 / max) and reduction of an 8-bit value to the channel
// (v * max / 255), both truncating, through tables.
class cChannels16 {
public:
    cChannels16();
    // The 8-bit expansions of the three channels of a pixel.
    void Expand(uint32_t pixel, uint32_t& r, uint32_t& g, uint32_t& b) const
    {
        uint32_t e = m_pExpand24[pixel & 0xFFFF];
        r = e >> 16, g = (e >> 8) & 255, b = e & 255;
    }
    // The three expansions as 0x00RRGGBB.
    uint32_t Expand24(uint32_t pixel) const { return m_pExpand24[pixel & 0xFFFF]; }
    // Reduces three 8-bit values (0..255) and packs them, kept to 16 bits.
    uint16_t Pack(uint32_t r, uint32_t g, uint32_t b) const
    {
        return uint16_t((uint32_t(m_RedR[r]) << m_nShiftR) | (uint32_t(m_RedG[g]) << m_nShiftG)
                        | (uint32_t(m_RedB[b]) << m_nShiftB));
    }
    // Reduction of any value (no table): v * max / 255.
    uint32_t ReduceR(uint32_t v) const { return v * uint32_t(m_nMaxR) / 255; }
    uint32_t ReduceG(uint32_t v) const { return v * uint32_t(m_nMaxG) / 255; }
    uint32_t ReduceB(uint32_t v) const { return v * uint32_t(m_nMaxB) / 255; }
    uint16_t PackRaw(uint32_t cr, uint32_t cg, uint32_t cb) const
    {
        return uint16_t((cr << m_nShiftR) | (cg << m_nShiftG) | (cb << m_nShiftB));
    }
    // Expansion of a channel-width value (palette entries at 16 bits).
    uint32_t ExpandR(uint32_t c) const { return m_ExpR[c & m_nMaxR]; }
    uint32_t ExpandG(uint32_t c) const { return m_ExpG[c & m_nMaxG]; }
    uint32_t ExpandB(uint32_t c) const { return m_ExpB[c & m_nMaxB]; }

private:
    int32_t m_nShiftR, m_nShiftG, m_nShiftB;
    uint32_t m_nMaxR, m_nMaxG, m_nMaxB;
    uint8_t m_ExpR[256], m_ExpG[256], m_ExpB[256];
    uint8_t m_RedR[256], m_RedG[256], m_RedB[256];
    const uint32_t* m_pExpand24; // every 16-bit pixel, kept while the format stays
};

// The Direct3D quad of an effect: the four vertices (strip order) go into
// the source's vertex buffer (nothing is drawn when its lock fails), then
// the quad is drawn with the source's texture into the destination's surface
// with the given stage and texture factor, and the resting render target is
// put back. Returns false when nothing was drawn.
struct sEffectQuad {
    sTextureStage stage;
    uint32_t dwTextureFactor = 0xFFFFFFFF;
};
bool DrawEffectQuad(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, const sQuadVertex (&v)[4], const sEffectQuad& quad);
// The same with the target, vertex buffer and texture given.
bool DrawQuadInto(cPixelBuffer* lpTarget, cVertexBuffer* lpVB, const cPixelBuffer* lpTexture,
                  const sQuadVertex (&v)[4], const sEffectQuad& quad);
// The axis-aligned quad of a w x h blit from (sx, sy) to (x, y).
bool DrawBlitQuad(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                  uint32_t diffuse, const sEffectQuad& quad);

// Fixed-point turn of the rotation: truncate(sin and cos of angle degrees
// times 1024).
struct sFixedTurn {
    int32_t sn, cs;
};
sFixedTurn FixedTurn(int angle);
// The angle in radians as the rotation computes it.
double TurnRadians(int angle);

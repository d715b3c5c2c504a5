// The software pixel core behind the game's graphics layer: pixel buffers
// that stand for video surfaces and textures, the drawing device of the
// "Direct3D" personality (textured quads with texture-stage colour operations
// and alpha blending, point sampling, clears) and the blit engine of the
// "DirectDraw" personality (fast blits with an exact source colour key,
// stretched blits, colour fills, all on 8-, 16- or 32-bit pixels).
//
// Nothing here knows about surfaces records, palettes or the display; the
// graphics functions (DDraw.h) build on it. Not thread-safe: the game thread
// draws, the UI thread only touches it while the game thread waits.
#pragma once

#include "common/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Results of the emulated device calls (0 = success).
constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_INVALIDRECT = int32_t(0x88760096);
constexpr int32_t DDERR_SURFACELOST = int32_t(0x887601C2);
constexpr int32_t DDERR_LOCKFAILED = int32_t(0x887600A0);
constexpr int32_t D3DERR_DEVICELOST = int32_t(0x88760868);
constexpr int32_t D3DERR_DEVICENOTRESET = int32_t(0x88760869);
constexpr int32_t D3DERR_INVALIDCALL = int32_t(0x8876086C);

// One surface or texture level: nWidth x nHeight pixels of nDepth bits
// (8 palette index, 16 packed 5-6-5, 32 A8R8G8B8 / X8R8G8B8 little-endian:
// byte 0 blue, 1 green, 2 red, 3 alpha), rows nPitch bytes apart.
class cPixelBuffer {
public:
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nDepth = 32;
    int32_t nPitch = 0;
    std::vector<uint8_t> vBits;
    // DirectDraw source colour key (DDCKEY_SRCBLT).
    bool bHasColorKey = false;
    uint32_t dwColorKey = 0;
    // Set by the loss test hook: a lost surface refuses blits and locks
    // until Restore (which leaves its pixels undefined: zero here).
    bool bLost = false;
    bool bLocked = false;

    void Create(int32_t width, int32_t height, int32_t depth);
    uint8_t* Row(int32_t y) { return vBits.data() + size_t(y) * size_t(nPitch); }
    const uint8_t* Row(int32_t y) const { return vBits.data() + size_t(y) * size_t(nPitch); }
    int32_t BytesPerPixel() const { return nDepth / 8; }
    uint32_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t value);
    bool Contains(const RECT& rc) const;
    void Restore();
};

// --- "DirectDraw" blit engine ------------------------------------------------

constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr uint32_t DDBLTFAST_WAIT = 0x10;
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;

// Copies rcSrc of src to (x, y) of dest unscaled; with DDBLTFAST_SRCCOLORKEY
// source pixels equal to the source's colour key are left out. A rectangle
// that is empty, inverted or not inside its surface is refused
// (DDERR_INVALIDRECT) and nothing is drawn, as the hardware blitter does.
int32_t SoftBltFast(cPixelBuffer& dest, int32_t x, int32_t y, const cPixelBuffer& src, const RECT& rcSrc,
                    uint32_t flags);
// Scales rcSrc of src to rcDest of dest (nearest pixel); DDBLT_KEYSRC leaves
// out key pixels. With DDBLT_COLORFILL src is ignored and rcDest (or the
// whole surface when null) is filled with the raw pixel value fillColor.
int32_t SoftBlt(cPixelBuffer& dest, const RECT* rcDest, const cPixelBuffer* src, const RECT* rcSrc,
                uint32_t flags, uint32_t fillColor);

// --- "Direct3D" device ---------------------------------------------------------

// Texture-stage operations and arguments (numeric values of the interface the
// game's records store).
constexpr int32_t D3DTOP_DISABLE = 1;
constexpr int32_t D3DTOP_SELECTARG1 = 2;
constexpr int32_t D3DTOP_SELECTARG2 = 3;
constexpr int32_t D3DTOP_MODULATE = 4;
constexpr int32_t D3DTOP_MODULATE2X = 5;
constexpr int32_t D3DTOP_MODULATE4X = 6;
constexpr int32_t D3DTOP_ADD = 7;
constexpr int32_t D3DTOP_SUBTRACT = 10;
constexpr int32_t D3DTOP_BLENDFACTORALPHA = 14;
constexpr int32_t D3DTA_DIFFUSE = 0;
constexpr int32_t D3DTA_CURRENT = 1;
constexpr int32_t D3DTA_TEXTURE = 2;
constexpr int32_t D3DTA_TFACTOR = 3;

// One vertex of a quad: 28 bytes, screen position, diffuse ARGB, texture
// coordinate (the vertex format 0x144).
struct sQuadVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(sQuadVertex) == 28);
constexpr uint32_t D3DFVF_QUAD = 0x144;

// A surface's 112-byte vertex buffer: four vertices in strip order left-top,
// left-bottom, right-top, right-bottom.
struct cVertexBuffer {
    sQuadVertex v[4] = {};
    bool bLockFails = false; // test hook: Lock refuses
};

struct sTextureStage {
    int32_t nColorOp = D3DTOP_MODULATE;
    int32_t nColorArg1 = D3DTA_TEXTURE;
    int32_t nColorArg2 = D3DTA_DIFFUSE;
    int32_t nAlphaOp = D3DTOP_SELECTARG1;
    int32_t nAlphaArg1 = D3DTA_TEXTURE;
    int32_t nAlphaArg2 = D3DTA_DIFFUSE;
};

// The drawing device: one render target, one texture stage, alpha blending
// source alpha / inverse source alpha when enabled, point sampling with wrap
// addressing. Pixels are centred on integer coordinates; a quad covers the
// pixels whose centres lie inside it (left and top edges inclusive).
class cSoftDevice {
public:
    cPixelBuffer m_BackBuffer;      // X8R8G8B8, the frame that is presented
    cPixelBuffer* m_pRenderTarget = nullptr;
    const cPixelBuffer* m_pTexture = nullptr;
    const cVertexBuffer* m_pStream = nullptr;
    sTextureStage m_Stage;
    uint32_t m_dwTextureFactor = 0xFFFFFFFF;
    bool m_bAlphaBlend = false;
    bool m_bInScene = false;
    // Loss test hook: while lost, Present fails; TestCooperativeLevel reports
    // "lost" m_nLostPolls more times, then "not reset" until Reset.
    bool m_bLost = false;
    int32_t m_nLostPolls = 0;
    int32_t m_nResets = 0;
    uint32_t m_nPresented = 0;

    void Create(int32_t width, int32_t height);
    // Fills the rectangles (clipped to the render target) or the whole
    // target with a raw ARGB value.
    void Clear(const RECT* rects, int32_t count, uint32_t argb);
    // Draws the stream's quad as a two-triangle strip into the render target.
    int32_t DrawQuad();
    int32_t TestCooperativeLevel();
    int32_t Reset();
    int32_t Present();
};

// Lays out the quad for a blit of (sx, sy, sw, sh) texels of a texture of
// texW x texH onto (x, y, w, h) pixels: positions shifted by -0.5 so that
// texel centres land on pixel centres.
void SetQuad(cVertexBuffer& vb, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
             int32_t texW, int32_t texH, uint32_t diffuse);

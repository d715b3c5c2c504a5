// A display in one of the ways an effect can run, with a source and a
// destination surface and raw pixel access, for the pixel-effect tests.
#pragma once

#include "tests/game/core/GraphicsFixture.h"

#include <vector>

// How an effect runs: the Direct3D quad (video-memory surfaces), the
// Direct3D pixel path (system-memory surfaces), DirectDraw at each depth.
struct sEffectMode {
    const char* name;
    int bUseD3D;
    int nDepth;
    int bSystemMemory;
};
inline const sEffectMode kQuad{"D3DQuad", 1, 32, 0};
inline const sEffectMode kD3DSoft{"D3DSoft", 1, 32, 1};
inline const sEffectMode kDD8{"DD8", 0, 8, 0};
inline const sEffectMode kDD16{"DD16", 0, 16, 0};
inline const sEffectMode kDD32{"DD32", 0, 32, 0};
inline const sEffectMode kEffectModes[] = {kQuad, kD3DSoft, kDD8, kDD16, kDD32};

struct sRgb8 {
    int r, g, b;
    bool operator==(const sRgb8&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const sRgb8& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The raw pixel of an 8-bit colour in the current mode (16 bits: each
// channel reduced to 5-6-5).
inline uint32_t RawOf(sRgb8 c)
{
    if (g_lpD3DData)
        return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    if (g_nColorDepth == 16)
        return uint32_t(c.r * 31 / 255) << 11 | uint32_t(c.g * 63 / 255) << 5 | uint32_t(c.b * 31 / 255);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// The 8-bit channels of a raw pixel (16 bits: expanded).
inline sRgb8 RgbOf(uint32_t raw)
{
    if (!g_lpD3DData && g_nColorDepth == 16)
        return sRgb8{int((raw >> 11) & 31) * 255 / 31, int((raw >> 5) & 63) * 255 / 63, int(raw & 31) * 255 / 31};
    return sRgb8{int((raw >> 16) & 255), int((raw >> 8) & 255), int(raw & 255)};
}

inline void WriteRaw(DDSURFACEDATA* sd, int x, int y, uint32_t value)
{
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, depth));
    uint8_t* p = static_cast<uint8_t*>(lock.m_lpBits)
                 + (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
    for (int b = 0; b < lock.m_nBytesPerPixel; ++b)
        p[b] = uint8_t(value >> (8 * b));
}

// Every pixel of a surface, row by row.
inline std::vector<uint32_t> Snapshot(DDSURFACEDATA* sd)
{
    std::vector<uint32_t> v;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            v.push_back(ReadPixel(sd, x, y));
    return v;
}

inline void FillRaw(DDSURFACEDATA* sd, uint32_t (*value)(int x, int y))
{
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, depth));
    uint8_t* bits = static_cast<uint8_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) {
            uint32_t v = value(x, y);
            uint8_t* p = bits + (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
            for (int b = 0; b < lock.m_nBytesPerPixel; ++b)
                p[b] = uint8_t(v >> (8 * b));
        }
}

struct sEffectSizes {
    int srcW = 16, srcH = 16, dstW = 16, dstH = 16;
};

class cEffectFixture : public cGfxFixture {
public:
    explicit cEffectFixture(const sEffectMode& m, sEffectSizes s = sEffectSizes()) : cGfxFixture(false), m_Mode(m)
    {
        EXPECT_TRUE(DDInit(m.bUseD3D, nullptr, 640, 480, m.nDepth, 0, 0, 1, 60, 0, g_sdTable, g_siTable,
                           kSurfaceTableSize));
        LoadPalette();
        EXPECT_TRUE(DDCreateOffScreen(&m_Src, s.srcW, s.srcH, 1, 1, m.bSystemMemory, 0, 0));
        EXPECT_TRUE(DDCreateOffScreen(&m_Dst, s.dstW, s.dstH, 1, 1, m.bSystemMemory, 0, 0));
    }
    ~cEffectFixture()
    {
        DDReleaseSurface(&m_Src);
        DDReleaseSurface(&m_Dst);
    }
    // The transparent pixel of the mode (Direct3D: transparent black).
    static uint32_t Key() { return g_lpD3DData ? 0 : g_dwColorKey; }
    uint32_t Dst(int x, int y) { return ReadPixel(&m_Dst, x, y); }
    // Without byte 3 (which some paths keep and others set).
    uint32_t Dst24(int x, int y) { return Dst(x, y) & (g_nColorDepth == 8 && !g_lpD3DData ? 0xFF : 0xFFFFFF); }

    sEffectMode m_Mode;
    DDSURFACEDATA m_Src, m_Dst;
};

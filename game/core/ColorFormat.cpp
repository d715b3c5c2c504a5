// Pixel layouts: the channel format of the screen, palette entries as
// 16-bit pixels, the palette read from a palette image's pixels.
#include "game/core/DDraw.h"

namespace {

// Shift and largest value of one channel mask, counting clear bits below the
// first set one (bits at or above `bits` are not looked at).
void ReadMask(uint32_t mask, int32_t bits, int32_t& shift, int32_t& max)
{
    shift = 0;
    max = 0;
    for (int32_t b = 0; b < bits; ++b) {
        if (mask & (1u << b)) {
            max = int32_t(mask >> b);
            return;
        }
        ++shift;
    }
}

} // namespace

void DDReadColorFormat(DDCOLORFORMAT* lpFormat)
{
    if (g_lpD3DData || !g_lpDD)
        return;
    // The pixel format of the emulated primary surface.
    uint32_t r = 0, g = 0, b = 0;
    if (g_lpDD->nDepth == 16)
        r = 0xF800, g = 0x07E0, b = 0x001F;
    else if (g_lpDD->nDepth == 32)
        r = 0xFF0000, g = 0xFF00, b = 0xFF;
    int32_t bits = g_lpDD->nDepth;
    ReadMask(r, bits, lpFormat->nShiftR, lpFormat->nMaxR);
    ReadMask(g, bits, lpFormat->nShiftG, lpFormat->nMaxG);
    ReadMask(b, bits, lpFormat->nShiftB, lpFormat->nMaxB);
    lpFormat->nShiftA = 0;
    lpFormat->nMaxA = 0;
}

uint16_t PalEntryToPixel(const PALETTEENTRY* lpEntry)
{
    if (g_lpD3DData)
        return 0;
    const DDCOLORFORMAT& f = g_ColorFormat;
    return uint16_t(((lpEntry->peRed & f.nMaxR) << f.nShiftR) | ((lpEntry->peGreen & f.nMaxG) << f.nShiftG)
                    | ((lpEntry->peBlue & f.nMaxB) << f.nShiftB));
}

int DDGetPaletteFromSurface(PALETTEENTRY* lpPal, DDSURFACEDATA* lpSD)
{
    int32_t depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, depth))
        return 1;
    const uint8_t* bits = static_cast<const uint8_t*>(lock.m_lpBits);
    size_t pitchBytes = size_t(lock.m_nPitch) * size_t(lock.m_nBytesPerPixel);
    const DDCOLORFORMAT& f = g_ColorFormat;
    for (int n = 0; n < 256; ++n) {
        int32_t x = n % 16, y = 8 + n / 16;
        // A palette image smaller than the grid leaves the entries it lacks.
        if (x >= lpSD->nWidth || y >= lpSD->nHeight)
            continue;
        const uint8_t* p = bits + size_t(y) * pitchBytes + size_t(x) * size_t(lock.m_nBytesPerPixel);
        PALETTEENTRY& e = lpPal[n];
        if (g_lpD3DData) {
            e.peRed = p[2], e.peGreen = p[1], e.peBlue = p[0];
        } else if (depth == 16) {
            uint32_t w = uint32_t(p[0] | (p[1] << 8));
            e.peRed = uint8_t((w >> f.nShiftR) & f.nMaxR);
            e.peGreen = uint8_t((w >> f.nShiftG) & f.nMaxG);
            e.peBlue = uint8_t((w >> f.nShiftB) & f.nMaxB);
        } else if (depth == 32) {
            e.peRed = p[0], e.peGreen = p[1], e.peBlue = p[2];
        }
    }
    return 1;
}

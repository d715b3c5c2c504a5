// The palette read from the palette bitmap, and the transparent colour.
#include "game/core/DDraw.h"

#include "common/BmpFile.h"
#include "common/Log.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

// LoadPaletteTheme fills both arrays with the same entries; PulsePalette then rotates colours in
// g_PalCurrent only, so the two can differ.
PALETTEENTRY g_PalLoaded[256];
PALETTEENTRY g_PalCurrent[256];

namespace {

// The first ten and last ten entries, where Windows keeps its static colours, are marked explicit;
// the 236 between them are reserved, the flag for entries that get animated.
uint8_t EntryFlags(int i) { return (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED; }

bool ReadColorTable(const std::string& strFile, std::vector<BMPRGB>& table)
{
    // An empty or overlong path is refused before it is resolved. On failure the caller's table is
    // left untouched.
    if (strFile.empty() || strFile.size() > kMaxSurfacePath)
        return false;
    std::optional<std::string> host = ResolveStoredPath(strFile);
    cBmpImage img;
    if (!host || ReadBmpFile(*host, img) != eBmpResult::Ok)
        return false;
    // A 24-bit bitmap has no colour table: its entries read as black.
    table = img.Palette256();
    return true;
}

} // namespace

void DDSetPaletteEntries(const PALETTEENTRY* lpPal, int nFirst, int nCount)
{
    if (!g_lpDDPalette)
        return;
    // lpPal[0] goes to entry nFirst, and whatever would pass entry 255 is dropped: nFirst = 250
    // with nCount = 10 writes six entries.
    for (int i = nFirst; i < nFirst + nCount && i < 256; ++i)
        g_lpDDPalette->entries[i] = lpPal[i - nFirst];
}

bool DDLoadPaletteFromFile(PALETTEENTRY* lpPal, const std::string& strFile)
{
    std::vector<BMPRGB> table;
    if (!ReadColorTable(strFile, table))
        return false;
    for (int i = 0; i < 256; ++i)
        lpPal[i] = PALETTEENTRY{table[size_t(i)].r, table[size_t(i)].g, table[size_t(i)].b, EntryFlags(i)};
    if (!g_lpD3DData && g_nColorDepth == 8)
        DDSetPaletteEntries(lpPal, 0, 256);
    if (g_lpD3DData || g_nColorDepth == 16 || g_nColorDepth == 24 || g_nColorDepth == 32) {
        DDSURFACEDATA temp;
        // Here the entries taken from the colour table are replaced by those read back from the
        // bitmap as a surface. If that surface cannot be created, the table's entries stay and the
        // result is still true.
        if (DDCreateOffScreenFromFile(&temp, strFile, 0, g_nColorDepth, 1, 0, 0, 0, 0, 0, 0) == 0)
            DDGetPaletteFromSurface(lpPal, &temp);
        DDReleaseSurface(&temp);
    }
    return true;
}

bool DDSetTransmit(const std::string& strFile)
{
    DDSURFACEDATA temp;
    if (!DDCheckResult(DDCreateOffScreenFromFile(&temp, strFile, 0, g_nColorDepth, 1, 0, 0, 0, 0, 0, 0))) {
        ECLogF("%s 作成失敗！", U8(strFile).c_str());
        DDReleaseSurface(&temp);
        return false;
    }
    {
        // The inner block ends the lock's lifetime before the surface is released below.
        cSurfaceLock lock;
        if (!lock.Lock(&temp, g_nColorDepth)) {
            ECLogF("Lock 失敗！");
            DDReleaseSurface(&temp);
            return false;
        }
        // The key is the first pixel of the surface, read in the layout of the current depth.
        const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits);
        if (g_lpD3DData) {
            DDSetColorKey(p[2], p[1], p[0]);
        } else if (g_nColorDepth == 8) {
            g_dwColorKey = p[0];
        } else if (g_nColorDepth == 16) {
            // Low byte first: the bytes 0x34, 0x12 give the key 0x1234.
            g_dwColorKey = uint32_t(p[0] | (p[1] << 8));
        } else if (g_nColorDepth == 32) {
            // All four bytes go into the key, whereas DDSetColorKey leaves byte 3 at zero.
            g_dwColorKey = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            if (g_lpDDData) {
                g_lpDDData->byKeyBlue = p[0];
                g_lpDDData->byKeyGreen = p[1];
                g_lpDDData->byKeyRed = p[2];
            }
        }
    }
    DDReleaseSurface(&temp);
    return true;
}

void DDSetColorKey(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    // With Direct3D the key lives in the device data. The components are stored at any depth, the
    // derived values only at 32 bits, where (255, 0, 255) gives the opaque form 0xFFFF00FF.
    if (g_lpD3DData) {
        D3DDEVICEDATA& d = *g_lpD3DData;
        d.byKeyRed = byRed;
        d.byKeyGreen = byGreen;
        d.byKeyBlue = byBlue;
        if (g_nColorDepth == 32) {
            d.dwKeyTransparent = 0;
            d.dwKeyOpaque = 0xFF000000u + uint32_t(byRed) * 65536 + uint32_t(byGreen) * 256 + byBlue;
            d.wKey16Transparent = d.wKey16Opaque = 0;
            g_dwColorKey = 0;
        }
        return;
    }
    if (g_nColorDepth == 16) {
        const DDCOLORFORMAT& f = g_ColorFormat;
        // Each component is scaled to its channel's maximum, rounding down, and then shifted into
        // place. With maxima 31, 63, 31 and shifts 11, 5, 0, (255, 0, 255) becomes 0xF81F, and a
        // red of 128 becomes 15.
        g_dwColorKey = ((uint32_t(byRed * f.nMaxR / 255) << f.nShiftR) | (uint32_t(byGreen * f.nMaxG / 255) << f.nShiftG)
                        | (uint32_t(byBlue * f.nMaxB / 255) << f.nShiftB)) & 0xFFFF;
    } else if (g_nColorDepth == 32) {
        g_dwColorKey = uint32_t(byRed) * 65536 + uint32_t(byGreen) * 256 + byBlue;
        if (g_lpDDData) {
            g_lpDDData->byKeyBlue = byBlue;
            g_lpDDData->byKeyGreen = byGreen;
            g_lpDDData->byKeyRed = byRed;
        }
    }
}

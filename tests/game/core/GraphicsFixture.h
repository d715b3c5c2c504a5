// A tiny project with generated bitmaps and a display in one of the six
// display modes, torn down with every graphics global put back.
#pragma once

#include "common/BmpFile.h"
#include "game/core/DDraw.h"
#include "platform/sdl/GameWindow.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

struct sGfxMode {
    const char* name;
    int bUseD3D;
    int nDepth;
    int bWindowMode;
};

// The display modes the game can run in: either personality ("Direct3D" or
// "DirectDraw"), a colour depth, full screen or a window.
inline const sGfxMode kGfxModes[] = {
    {"D3D32_Full", 1, 32, 0}, {"D3D32_Window", 1, 32, 1}, {"DD8_Full", 0, 8, 0},
    {"DD16_Window", 0, 16, 1}, {"DD32_Full", 0, 32, 0},   {"DD8_Window", 0, 8, 1},
};

// Palette colour i of the fixture's palette bitmap.
inline BMPRGB FixtureColor(int i)
{
    if (i == 0)
        return BMPRGB{255, 0, 255}; // the transparent colour
    return BMPRGB{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 0xFF)};
}

// Index of pixel (x, y) of the fixture's 64 x 32 character sheet: every
// fourth pixel of each row transparent (index 0), the rest distinct per
// column and row.
inline uint8_t SheetIndex(int x, int y) { return (x + y) % 4 == 0 ? 0 : uint8_t(1 + (x * 3 + y * 5) % 250); }

class cGfxFixture {
public:
    explicit cGfxFixture(bool bWindow = true)
    {
        WritePalette("bmp/plt/Palette.bmp");
        WriteSheet("bmp/Character1.bmp", 64, 32);
        WriteSheet("bmp/Debug.bmp", 32, 32);
        if (bWindow) {
            std::string dump = (m_Prj.Root() / "frame.bmp").string();
            ::setenv("ZMB_DUMP_FRAME", ("1:" + dump).c_str(), 1);
            m_pWindow = std::make_unique<cGameWindow>();
            ::unsetenv("ZMB_DUMP_FRAME");
            m_pWindow->Open("test", 640, 480, false, false);
        }
    }
    ~cGfxFixture()
    {
        DDRelease();
        for (DDSURFACEDATA& sd : g_sdTable)
            DDReleaseSurface(&sd), sd = DDSURFACEDATA();
        for (DDSURFACEDATA* sd : {&g_sdPrimary, &g_sdBackBuffer, &g_sdWork, &g_sdVirBackBuffer, &g_sdWorkSD})
            DDReleaseSurface(sd), *sd = DDSURFACEDATA();
        g_lstTextureSurfaces.clear();
        g_bDDInitDone = 0;
        g_bDisplayReady = 0;
        g_dwColorKey = 0;
        g_ColorFormat = DDCOLORFORMAT();
        std::fill(std::begin(g_PalLoaded), std::end(g_PalLoaded), PALETTEENTRY());
        std::fill(std::begin(g_PalCurrent), std::end(g_PalCurrent), PALETTEENTRY());
        g_hDisplayWnd = nullptr;
    }

    bool Init(const sGfxMode& m)
    {
        return DDInit(m.bUseD3D, m_pWindow.get(), 640, 480, m.nDepth, 0, m.bWindowMode, 1, 60, 0, g_sdTable,
                      g_siTable, kSurfaceTableSize);
    }

    // Start-up order of the game: palette, transparent colour.
    void LoadPalette()
    {
        ASSERT_TRUE(DDLoadPaletteFromFile(g_PalLoaded, "bmp\\plt\\Palette.bmp"));
        std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), std::begin(g_PalCurrent));
        if (g_lpD3DData)
            DDSetColorKey(255, 0, 255);
        else
            ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    }

    // Shows the back buffer the way the frame step does in each mode.
    void Present()
    {
        if (g_lpD3DData)
            ASSERT_TRUE(DDPresent_D3D());
        else if (!g_bWindowMode)
            ASSERT_EQ(DDFlip(), DD_OK);
        else
            ASSERT_EQ(DDBlt(&g_sdPrimary, 0, 0, 640, 480, &g_sdBackBuffer, 0, 0, 0), DD_OK);
    }

    // The first presented frame, as the dump hook wrote it.
    cBmpImage DumpedFrame()
    {
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile((m_Prj.Root() / "frame.bmp").string(), img), eBmpResult::Ok);
        return img;
    }

    // 16 x 24: colour table FixtureColor, rows 0-7 index 0, rows 8-23 the
    // 16 x 16 grid of every index.
    void WritePalette(const std::string& path)
    {
        cBmpImage img;
        img.Create(16, 24, 8);
        for (int i = 0; i < 256; ++i)
            img.m_vPalette[size_t(i)] = FixtureColor(i);
        for (int n = 0; n < 256; ++n)
            img.Row(8 + n / 16)[n % 16] = uint8_t(n);
        Write(path, img);
    }
    void WriteSheet(const std::string& path, int w, int h)
    {
        cBmpImage img;
        img.Create(w, h, 8);
        for (int i = 0; i < 256; ++i)
            img.m_vPalette[size_t(i)] = FixtureColor(i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.Row(y)[x] = SheetIndex(x, y);
        Write(path, img);
    }
    void Write(const std::string& path, const cBmpImage& img)
    {
        std::filesystem::create_directories((m_Prj.Root() / path).parent_path());
        ASSERT_EQ(WriteBmpFile((m_Prj.Root() / path).string(), img), eBmpResult::Ok);
    }

    cTempProject m_Prj;
    std::unique_ptr<cGameWindow> m_pWindow;
};

// The screen colour (0xRRGGBB) that palette index i shows as in the current
// mode, for comparing presented frames.
inline uint32_t ScreenColorOf(int i)
{
    BMPRGB c = FixtureColor(i);
    if (g_nColorDepth == 16 && !g_lpD3DData) {
        auto q = [](int v, int max) { return (v * max / 255) * 255 / max; };
        return uint32_t(q(c.r, 31)) << 16 | uint32_t(q(c.g, 63)) << 8 | uint32_t(q(c.b, 31));
    }
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

inline uint32_t FramePixel(const cBmpImage& img, int x, int y)
{
    BMPRGB c = img.Color(x, y);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Pixel (x, y) of a surface through a lock, as the raw value of the mode.
inline uint32_t ReadPixel(DDSURFACEDATA* sd, int x, int y)
{
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    if (!lock.Lock(sd, depth))
        return 0xDEADBEEF;
    const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits)
                       + (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
    switch (depth) {
    case 8: return p[0];
    case 16: return uint32_t(p[0] | (p[1] << 8));
    default: return uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    }
}

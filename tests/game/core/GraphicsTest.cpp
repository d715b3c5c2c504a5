/*
 * Sets up the display in its various modes, draws, and checks the pixels that come out, either in
 * the frame the window dumps or straight from a surface. Most tests keep one order: build a
 * cGfxFixture, call Init with a mode, load the palette, which also sets the colour key, then load
 * table entries or create surfaces. Palettes, colour format and surface table are globals, so one
 * fixture has to be destroyed before the next set-up. Expected pixels largely come from SheetIndex
 * and FixtureColor, the formulas that also generated the bitmaps. Two tests convert hand-made
 * pixel buffers without a display.
 */
#include "tests/game/core/GraphicsFixture.h"

#include "common/Log.h"
#include "platform/system/Text.h"

namespace {

// The parameter is the display mode, so each TEST_P body runs once per entry of kGfxModes and has
// to branch on g_lpD3DData and g_nColorDepth where the modes differ.
class GraphicsModeTest : public testing::TestWithParam<sGfxMode> {};

// The mode's name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, and no duplicates, which binds the names in kGfxModes.
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsModeTest, testing::ValuesIn(kGfxModes),
                         [](const testing::TestParamInfo<sGfxMode>& info) { return std::string(info.param.name); });

// Plain and mirrored sheets blitted with and without the colour key onto a
// filled back buffer, presented, and read back from the dumped frame.
TEST_P(GraphicsModeTest, PresentedFrameShowsSheetsKeyAndMirroredCells)
{
    cGfxFixture fx;
    ASSERT_TRUE(fx.m_pWindow->IsOpen()) << fx.m_pWindow->LastError();
    ASSERT_TRUE(fx.Init(GetParam()));
    EXPECT_EQ(g_lpD3DData != nullptr, GetParam().bUseD3D == 1);
    fx.LoadPalette();
    const int entries[] = {4, 5};
    ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 2));
    ASSERT_EQ(g_sdTable[5].nWidth, 64);
    DDFillSurface(&g_sdBackBuffer, 3);
    DDBlt(&g_sdBackBuffer, 100, 50, 64, 32, &g_sdTable[4], 0, 0, 1);
    DDBlt(&g_sdBackBuffer, 200, 50, 64, 32, &g_sdTable[5], 0, 0, 1);
    DDBlt(&g_sdBackBuffer, 300, 50, 64, 32, &g_sdTable[4], 0, 0, 0);
    fx.Present();
    cBmpImage frame = fx.DumpedFrame();
    ASSERT_EQ(frame.m_nWidth, 640);
    ASSERT_EQ(frame.m_nHeight, 480);
    EXPECT_EQ(FramePixel(frame, 0, 0), ScreenColorOf(3));
    EXPECT_EQ(FramePixel(frame, 639, 479), ScreenColorOf(3));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // For the mirrored copy, columns 0, 31 and 32 take sheet columns 31, 0 and 63. Index 0
            // lets the fill colour 3 through in both keyed copies: the plain one at column 0 of
            // row 0, the mirrored one at column 3, which takes sheet column 28.
            int plain = SheetIndex(x, y);
            // Each 32-pixel cell flipped in place; the cells keep their order.
            int mirrored = SheetIndex(32 * (x / 32) + 31 - x % 32, y);
            ASSERT_EQ(FramePixel(frame, 100 + x, 50 + y), ScreenColorOf(plain ? plain : 3)) << x << "," << y;
            ASSERT_EQ(FramePixel(frame, 200 + x, 50 + y), ScreenColorOf(mirrored ? mirrored : 3)) << x << "," << y;
            // An opaque copy shows the transparent colour itself.
            ASSERT_EQ(FramePixel(frame, 300 + x, 50 + y), ScreenColorOf(plain)) << x << "," << y;
        }
}

TEST_P(GraphicsModeTest, PaletteComesFromThePaletteBitmapInEveryDepth)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(GetParam()));
    fx.LoadPalette();
    bool dd32 = !g_lpD3DData && g_nColorDepth == 32;
    // The samples lie on both sides of each flag border, 9 and 10, 245 and 246. Index 0 is left
    // out because it is the transparent colour.
    for (int i : {1, 9, 10, 128, 245, 246, 255}) {
        SCOPED_TRACE(i);
        BMPRGB c = FixtureColor(i);
        const PALETTEENTRY& e = g_PalLoaded[i];
        EXPECT_EQ(e.peFlags, (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED);
        // In 16-bit DirectDraw the entries hold channels already scaled to their bit widths:
        // colour 128 has red 128 * 31 / 255 = 15 and green 127 * 63 / 255 = 31. In 32-bit
        // DirectDraw they keep the full range, but red and blue trade places.
        if (!g_lpD3DData && g_nColorDepth == 16) {
            EXPECT_EQ(e.peRed, c.r * 31 / 255);
            EXPECT_EQ(e.peGreen, c.g * 63 / 255);
            EXPECT_EQ(e.peBlue, c.b * 31 / 255);
        } else {
            EXPECT_EQ(e.peRed, dd32 ? c.b : c.r);
            EXPECT_EQ(e.peGreen, c.g);
            EXPECT_EQ(e.peBlue, dd32 ? c.r : c.b);
        }
        // Filling with palette number i gives that colour on the screen.
        DDFillRect(&g_sdBackBuffer, 0, 0, 4, 4, uint32_t(i));
        // Only the first pixel is checked, yet the conversion writes the whole back buffer, so the
        // output needs room for 640 x 480.
        std::vector<uint32_t> argb(640 * 480);
        const cPixelBuffer& bb = g_lpD3DData ? *g_sdBackBuffer.lpDT->lpSurface : *g_sdBackBuffer.lpDD->lpDDSurface;
        // Without a hardware palette the conversion is given g_PalCurrent, which LoadPalette
        // filled. The mask in the check drops the alpha byte, since ScreenColorOf returns none.
        DDConvertToArgb(bb, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, argb.data(), 640);
        EXPECT_EQ(argb[0] & 0xFFFFFF, ScreenColorOf(i));
    }
}

TEST(GraphicsTest, EightBitFramePaletteIsTheColourTable)
{
    cGfxFixture fx;
    ASSERT_TRUE(fx.Init(kGfxModes[2]));
    // Until the palette bitmap is loaded the hardware palette is a ramp.
    EXPECT_EQ(g_lpDDPalette->entries[7].peRed, 7);
    EXPECT_EQ(g_lpDDPalette->entries[0].peBlue, 255);
    fx.LoadPalette();
    EXPECT_EQ(g_dwColorKey, 0u); // the palette bitmap's top-left pixel has index 0
    // Colour n fills columns 2n and 2n + 1, so the 256 colours take 512 of the 640 columns. The
    // check reads the right-hand column of each pair in the second row.
    for (int n = 0; n < 256; ++n)
        DDFillRect(&g_sdBackBuffer, n * 2, 0, 2, 2, uint32_t(n));
    fx.Present();
    cBmpImage frame = fx.DumpedFrame();
    for (int n = 0; n < 256; ++n) {
        BMPRGB c = FixtureColor(n);
        ASSERT_EQ(frame.Color(n * 2 + 1, 1), c) << n;
    }
}

// Every 16-bit pixel of a channel layout reaches the presenter as each
// channel scaled to 0..255 (v * 255 / max, rounded down), whatever the
// layout: the common ones, narrow channels and one channel left out.
TEST(GraphicsTest, SixteenBitPixelsExpandExactlyInEveryLayout)
{
    const DDCOLORFORMAT saved = g_ColorFormat;
    struct sLayout {
        const char* name;
        int32_t sr, sg, sb, mr, mg, mb;
    };
    const sLayout layouts[] = {
        {"5-6-5", 11, 5, 0, 31, 63, 31}, {"5-5-5", 10, 5, 0, 31, 31, 31}, {"4-4-4", 8, 4, 0, 15, 15, 15},
        {"b-g-r", 0, 5, 11, 31, 63, 31}, {"3-3-2", 5, 2, 0, 7, 7, 3},    {"no blue", 8, 0, 0, 255, 255, 0},
    };
    // The buffer holds each 16-bit value once, value p at column p % 256 of row p / 256, so out[p]
    // is the conversion of p itself.
    cPixelBuffer buf;
    buf.Create(256, 256, 16);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            buf.SetPixel(x, y, uint32_t(y * 256 + x));
    std::vector<uint32_t> out(256 * 256);
    // A channel with maximum 0 is absent and gives 0, which also avoids a division by zero. In
    // 5-6-5, pixel 0x8410 has red 16, green 32 and blue 16, which become 131, 129 and 131, so
    // 0xFF838183 is expected.
    auto expand = [](uint32_t p, int32_t shift, int32_t max) {
        return max > 0 ? ((p >> shift) & uint32_t(max)) * 255 / uint32_t(max) : 0u;
    };
    for (const sLayout& l : layouts) {
        SCOPED_TRACE(l.name);
        // The conversion reads its layout from this global: four shifts in the order red, green,
        // blue, alpha, then four maxima in the same order. Alpha stays 0 in both halves, and the
        // output is still expected to be opaque.
        g_ColorFormat = DDCOLORFORMAT{l.sr, l.sg, l.sb, 0, l.mr, l.mg, l.mb, 0};
        DDConvertToArgb(buf, g_PalCurrent, out.data(), 256);
        for (uint32_t p = 0; p < 65536; ++p)
            ASSERT_EQ(out[p], 0xFF000000u | expand(p, l.sr, l.mr) << 16 | expand(p, l.sg, l.mg) << 8
                                  | expand(p, l.sb, l.mb))
                << p;
    }
    g_ColorFormat = saved;
}

// The conversion for the presenter at every depth, for row lengths that
// leave every count of pixels after the groups taken at once, into rows
// wider than the frame, in either byte order: each pixel is its own colour,
// and what lies past the frame's width is left as it was.
TEST(GraphicsTest, ConvertedRowsOfEveryLengthKeepEachPixel)
{
    const DDCOLORFORMAT saved = g_ColorFormat;
    g_ColorFormat = DDCOLORFORMAT{11, 5, 0, 0, 31, 63, 31, 0};
    PALETTEENTRY pal[256];
    // The casts wrap modulo 256. Red and blue use different factors, so swapped channels show up
    // in the 8-bit cases.
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), 0};
    auto want = [&](int depth, uint32_t v) {
        if (depth == 8) {
            const PALETTEENTRY& e = pal[v & 0xFF];
            return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
        }
        // Multiplication and division bind tighter than the shifts, so each channel is scaled to
        // 0..255 before it moves into place. At 32 bits nothing is scaled and only the alpha byte
        // is forced to 0xFF.
        if (depth == 16) {
            v &= 0xFFFF;
            return 0xFF000000u | ((v >> 11) & 31) * 255 / 31 << 16 | ((v >> 5) & 63) * 255 / 63 << 8
                | (v & 31) * 255 / 31;
        }
        return v | 0xFF000000u;
    };
    // With red in the low byte, the same pixels with red and blue traded.
    auto traded = [](uint32_t p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; };
    // Its top byte is 0x12, while a converted pixel has 0xFF there, so no converted pixel can pass
    // for an untouched one.
    constexpr uint32_t kUntouched = 0x12345678u;
    // Widths 1 to 17 give each possible remainder for groups of up to 16 pixels.
    for (bool redLow : {false, true})
        for (int depth : {8, 16, 32})
            for (int w = 1; w <= 17; ++w) {
                SCOPED_TRACE(testing::Message() << depth << " bits, " << w << " wide" << (redLow ? ", red low" : ""));
                cPixelBuffer buf;
                buf.Create(w, 3, depth);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x)
                        buf.SetPixel(x, y, uint32_t(x * 2654435761u + y * 40503u));
                // The pitch counts pixels, not bytes, and leaves three spare ones at the end of
                // each row to catch writes past the width.
                const int pitch = w + 3;
                std::vector<uint32_t> out(size_t(pitch) * 3, kUntouched);
                DDConvertToArgb(buf, pal, out.data(), pitch, redLow);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < pitch; ++x) {
                        // Past the row's pixels the output is left as it was.
                        const uint32_t argb = x < w ? want(depth, buf.GetPixel(x, y)) : 0;
                        ASSERT_EQ(out[size_t(y * pitch + x)], x < w ? (redLow ? traded(argb) : argb) : kUntouched)
                            << x << "," << y;
                    }
            }
    g_ColorFormat = saved;
}

TEST(GraphicsTest, DisplaySetUpResultsAndColourFormats)
{
    // Direct3D refuses 16 bits and DirectDraw refuses 24. The 16-bit layout is the same in a
    // window and full screen, and only the Direct3D format has an alpha channel.
    struct Case {
        sGfxMode mode;
        bool ok;
        DDCOLORFORMAT format;
    } cases[] = {
        {kGfxModes[0], true, {16, 8, 0, 24, 255, 255, 255, 255}},
        {{"D3D16_Full", 1, 16, 0}, false, {}},
        {kGfxModes[3], true, {11, 5, 0, 0, 31, 63, 31, 0}},
        {{"DD16_Full", 0, 16, 0}, true, {11, 5, 0, 0, 31, 63, 31, 0}},
        {kGfxModes[4], true, {16, 8, 0, 0, 255, 255, 255, 0}},
        {{"DD24_Full", 0, 24, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.name);
        // A new fixture for each case releases the previous display and clears its globals before
        // the next mode is set. Without a window, Init passes null.
        cGfxFixture fx(false);
        EXPECT_EQ(fx.Init(c.mode), c.ok);
        if (c.mode.bUseD3D && !c.ok) {
            EXPECT_EQ(g_lpD3DDevice, nullptr);
            EXPECT_EQ(g_lpD3DData, nullptr) << "a failed set-up must not read as the Direct3D personality";
            EXPECT_EQ(g_bUseD3D, 0);
            continue;
        }
        if (!c.ok)
            continue;
        const DDCOLORFORMAT& f = g_ColorFormat;
        // Comparing the eight numbers as one vector makes a failure print the whole format.
        EXPECT_EQ((std::vector<int>{f.nShiftR, f.nShiftG, f.nShiftB, f.nShiftA, f.nMaxR, f.nMaxG, f.nMaxB, f.nMaxA}),
                  (std::vector<int>{c.format.nShiftR, c.format.nShiftG, c.format.nShiftB, c.format.nShiftA,
                                    c.format.nMaxR, c.format.nMaxG, c.format.nMaxB, c.format.nMaxA}));
    }
    cTempProject prj;
    InitECLog(1, (prj.Root() / "EC.txt").c_str());
    EXPECT_TRUE(DDErrorText(0));
    EXPECT_TRUE(DDErrorText(8));
    EXPECT_FALSE(DDErrorText(6));
    EXPECT_NE(cTempProject::ReadText(prj.Root() / "EC.txt").find("CREATEPALETTE_ERR"), std::string::npos);
    // The log file lies in prj's folder, so InitECLog is called again before that project goes
    // away.
    InitECLog(0, "");
}

// A flip shows the frame just drawn and hands back the buffer shown one
// flip ago (double buffering) or two flips ago (two back buffers).
TEST(GraphicsTest, FullScreenFlipChainHasOneOrTwoBackBuffers)
{
    // A request for three back buffers is cut down to two. DDInit is called directly because the
    // fixture's Init fixes the number at one.
    for (int backBuffers : {1, 2, 3}) {
        SCOPED_TRACE(backBuffers);
        cGfxFixture fx(false);
        ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 8, 0, 0, backBuffers, 60, 0, g_sdTable, g_siTable, 69));
        const int chain = backBuffers == 1 ? 1 : 2;
        EXPECT_EQ(g_lpDD->nBackBuffers, chain);
        for (int frame = 1; frame <= 4; ++frame) {
            DDFillRect(&g_sdBackBuffer, 0, 0, 640, 480, frame);
            ASSERT_EQ(DDFlip(), DD_OK);
            EXPECT_EQ(ReadPixel(&g_sdPrimary, 320, 240), uint32_t(frame));
            // With two back buffers, the flip of frame 3 hands back the buffer showing frame 1.
            // Frames 1 and 2 hand back buffers that were never drawn, which are expected to hold
            // 0.
            int handedBack = frame - chain; // 0 or below: never drawn
            EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 320, 240), uint32_t(std::max(handedBack, 0))) << frame;
        }
    }
}

TEST(GraphicsTest, ColourKeyFormsPerMode)
{
    struct Case {
        sGfxMode mode;
        uint8_t r, g, b;
        // Direct3D keys on transparent black, 0, and keeps the real colour with full alpha in
        // dwKeyOpaque. DirectDraw keys on the colour in the mode's own pixel form: in 5-6-5
        // magenta is 31 << 11 | 31 = 0xF81F. Magenta has equal red and blue, so the last case uses
        // 255, 128, 0 to reveal a swap of the two.
        uint32_t key;
        uint32_t opaque;
    } cases[] = {
        {kGfxModes[0], 255, 0, 255, 0, 0xFFFF00FF},
        {kGfxModes[4], 255, 0, 255, 0x00FF00FF, 0},
        {kGfxModes[3], 255, 0, 255, 0xF81F, 0},
        {kGfxModes[4], 255, 128, 0, 0x00FF8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.name);
        cGfxFixture fx(false);
        ASSERT_TRUE(fx.Init(c.mode));
        DDSetColorKey(c.r, c.g, c.b);
        EXPECT_EQ(g_dwColorKey, c.key);
        if (g_lpD3DData) {
            EXPECT_EQ(g_lpD3DData->dwKeyOpaque, c.opaque);
        } else if (g_nColorDepth == 32) {
            EXPECT_EQ((std::vector<int>{g_lpDDData->byKeyBlue, g_lpDDData->byKeyGreen, g_lpDDData->byKeyRed}),
                      (std::vector<int>{c.b, c.g, c.r}));
        }
    }
}

TEST(GraphicsTest, PalNumToRgbOfZeroAndOutOfRange)
{
    for (const sGfxMode& m : {kGfxModes[0], kGfxModes[2]}) {
        SCOPED_TRACE(m.name);
        cGfxFixture fx(false);
        ASSERT_TRUE(fx.Init(m));
        fx.LoadPalette();
        // Number 0 is the transparent colour and 256 is one past the last entry. Both give 0 in
        // Direct3D and in 8-bit DirectDraw.
        EXPECT_EQ(PalNumToRGB(0), 0u);
        EXPECT_EQ(PalNumToRGB(256), 0u);
        EXPECT_EQ(PalEntryToPixel(&g_PalLoaded[5]), 0u);
    }
}

TEST(GraphicsTest, DescriptorTableLoadsReportsAndSkipsOptionalEntries)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[4]));
    fx.LoadPalette();
    EXPECT_EQ(g_siTable[55].szFileName, SJ("背景その1.bmp"));
    EXPECT_EQ(g_siTable[66].nWidth, 640);
    EXPECT_EQ(g_siTable[63].nHeight, 960);
    // 6: an optional sheet whose file is missing; 65: a blank entry.
    const int ok[] = {1, 6, 65};
    // The fixture writes only the palette, Character1 and Debug bitmaps. Neither the absent
    // optional file nor the blank entry makes the load fail, but they end differently: the blank
    // entry gets a 640-wide surface, the optional one none.
    EXPECT_TRUE(DDLoadSurfaces(g_sdTable, ok, 3));
    EXPECT_EQ(g_sdTable[1].nWidth, 32);
    EXPECT_EQ(g_sdTable[65].nWidth, 640);
    EXPECT_EQ(g_sdTable[6].lpDD->lpDDSurface, nullptr);
    // 2: a required file that is missing.
    const int bad[] = {2};
    EXPECT_FALSE(DDLoadSurfaces(g_sdTable, bad, 1));
    EXPECT_NE(fx.m_Prj.ReadLog().find("bmp\\Block.bmp の読み込みに失敗！"), std::string::npos);
}

TEST(GraphicsTest, CheckBmpSizeComparesWithTheLimits)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[4]));
    // 7 is neither answer, so a call that left the flag alone would be noticed.
    int larger = 7;
    EXPECT_TRUE(DDCheckBmpSize(&larger, "bmp\\Character1.bmp", 32, 32));
    EXPECT_EQ(larger, 1);
    // Equal to the limits is not larger: the 64 x 32 sheet exceeds 32 x 32 but fits 64 x 32. The
    // return value only says whether the file could be read, and a missing one still sets the flag
    // to 0.
    EXPECT_TRUE(DDCheckBmpSize(&larger, "bmp\\Character1.bmp", 64, 32));
    EXPECT_EQ(larger, 0);
    larger = 7;
    EXPECT_FALSE(DDCheckBmpSize(&larger, "bmp\\Missing.bmp", 64, 32));
    EXPECT_EQ(larger, 0);
}

TEST(GraphicsTest, OverlongPathFailsItsLoad)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    // The path comes to 4 + 300 + 4 = 308 characters. The surface load answers 8, the same result
    // as for a bitmap of the wrong depth, and the palette load returns false.
    std::string longName = "bmp\\" + std::string(300, 'a') + ".bmp";
    DDSURFACEDATA sd;
    EXPECT_EQ(DDCreateOffScreenFromFile(&sd, longName, 1, 32, 0, 0, 0, 0, 0, 0, 0), 8);
    DDReleaseSurface(&sd);
    EXPECT_FALSE(DDLoadPaletteFromFile(g_PalLoaded, longName));
}

TEST(GraphicsTest, EightBitLoadStaysInsideTheSurfaceAndRefusesOtherDepths)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[2]));
    cBmpImage rgb;
    rgb.Create(8, 8, 24);
    fx.Write("bmp/True.bmp", rgb);
    DDSURFACEDATA sd;
    EXPECT_EQ(DDCreateOffScreenFromFile(&sd, "bmp\\True.bmp", 0, 8, 0, 0, 0, 0, 0, 0, 0), 8);
    DDReleaseSurface(&sd);
    // A 64 x 32 sheet into a 16 x 8 surface: only what fits is copied.
    ASSERT_TRUE(DDCreateOffScreen(&sd, 16, 8, 0, 0, 0, 0, 0));
    // Mirroring works on the sheet's 32-pixel cells, not on the narrower surface: columns 0 to 15
    // show sheet columns 31 down to 16. Row 7 is the last that fits, and the buffer must still
    // have its 16 * 8 bytes afterwards.
    ASSERT_TRUE(DDLoadBmpToSurface(&sd, "bmp\\Character1.bmp", 8, 0, 32, 0));
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(ReadPixel(&sd, x, 7), SheetIndex(31 - x, 7)) << x;
    EXPECT_EQ(sd.lpDD->lpDDSurface->vBits.size(), 16u * 8u);
    DDReleaseSurface(&sd);
}

// Pictures are named by the database and the stages: one outside the
// project, absolutely or through a link, is not there.
TEST(GraphicsTest, APictureOutsideTheProjectIsNotThere)
{
    namespace fs = std::filesystem;
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[2]));
    cOutsideFolder outside;
    // WriteSheet joins the path to the project root, but joining an absolute path with
    // std::filesystem replaces the left side, so the file really lands in the outside folder.
    fx.WriteSheet((outside.Root() / "Far.bmp").string(), 64, 32);
    fs::create_symlink(outside.Root() / "Far.bmp", "bmp/Link.bmp");
    fs::create_directory_symlink(outside.Root(), "bmp/away");
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateOffScreen(&sd, 64, 32, 0, 0, 0, 0, 0));
    const std::string absolute = (outside.Root() / "Far.bmp").string();
    for (const std::string& path : {absolute, std::string("bmp\\Link.bmp"), std::string("bmp\\away\\Far.bmp")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DDLoadBmpToSurface(&sd, path, 8, 0, 0, 0));
    }
    // The same surface and depth work for a sheet inside the project, which shows that the
    // refusals above come from where the files are.
    EXPECT_TRUE(DDLoadBmpToSurface(&sd, "bmp\\Character1.bmp", 8, 0, 0, 0));
    DDReleaseSurface(&sd);
}

TEST(GraphicsTest, IndexImageTakesTheFirstMatchingEntry)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[3]));
    fx.LoadPalette();
    // Entry 9 becomes a copy of entry 5 here and in the bitmap's own table below. Pixels 9 and 5
    // then both resolve to 5, the first match, while 77 keeps its own number.
    g_PalLoaded[9] = g_PalLoaded[5];
    cBmpImage img;
    img.Create(4, 1, 8);
    for (int i = 0; i < 256; ++i)
        img.m_vPalette[size_t(i)] = FixtureColor(i);
    img.m_vPalette[9] = FixtureColor(5); // entries 5 and 9 share a colour
    img.Row(0)[0] = 9;
    img.Row(0)[1] = 5;
    img.Row(0)[2] = 77;
    fx.Write("bmp/Idx.bmp", img);
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateOffScreenFromFile(&sd, "bmp\\Idx.bmp", 0, 16, 0, 0, 0, 1, 0, 0, 0), 0);
    ASSERT_NE(sd.lpDD->lpIndexImage, nullptr);
    EXPECT_EQ(sd.lpDD->lpIndexImage[0], 5);
    EXPECT_EQ(sd.lpDD->lpIndexImage[1], 5);
    EXPECT_EQ(sd.lpDD->lpIndexImage[2], 77);
    DDReleaseSurface(&sd);
}

TEST(GraphicsTest, TextureSizesFollowTheDeviceRules)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    struct Case {
        // With bPow2 each side is rounded up to a power of two, 300 to 512 and 200 to 256, and 64
        // stays. bSquare then raises both sides to the larger one. A width of 0 comes out as 2.
        int pow2, square, w, h, texW, texH;
    } cases[] = {
        {0, 0, 300, 200, 300, 200}, {1, 0, 300, 200, 512, 256}, {1, 1, 300, 200, 512, 512}, {1, 0, 0, 64, 2, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pow2 << c.square << " " << c.w << "x" << c.h);
        g_lpD3DData->bPow2 = c.pow2;
        g_lpD3DData->bSquare = c.square;
        int w = c.w, h = c.h;
        DDAdjustTextureSize(&w, &h);
        EXPECT_EQ(w, c.texW);
        EXPECT_EQ(h, c.texH);
    }
    g_lpD3DData->bPow2 = 1;
    g_lpD3DData->bSquare = 0;
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateOffScreen(&sd, 300, 200, 0, 0, 0, 0, 0));
    // The surface keeps the size that was asked for, and only the texture behind it grows.
    EXPECT_EQ(sd.nWidth, 300);
    EXPECT_EQ(sd.nTexWidth, 512);
    EXPECT_EQ(sd.nTexHeight, 256);
    DDReleaseSurface(&sd);
}

TEST(GraphicsTest, ReleasingAnAliasKeepsTheTwinsTexture)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    fx.LoadPalette();
    // Makes entry 22 stand for entry 4. Under Direct3D it has no texture of its own, so releasing
    // it must leave the texture of entry 4 alone.
    DDSetTableAliases();
    const int entries[] = {4, 22};
    ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 2));
    EXPECT_EQ(g_sdTable[22].lpDT->lpTexture, nullptr); // DirectDraw-only entry
    DDReleaseSurface(&g_sdTable[22]);
    ASSERT_NE(g_sdTable[4].lpDT, nullptr);
    EXPECT_NE(g_sdTable[4].lpDT->lpTexture, nullptr);
    // Drawing from the alias draws its twin.
    DDSURFACEDATA dst;
    ASSERT_TRUE(DDCreateOffScreen(&dst, 64, 32, 0, 0, 0, 0, 0));
    DDBlt(&dst, 0, 0, 64, 32, &g_sdTable[22], 0, 0, 1);
    // Pixel (1, 0) has index 1 + 3 = 4, an opaque colour, whereas (0, 0) would be transparent.
    EXPECT_EQ(ReadPixel(&dst, 1, 0), 0xFF000000u | ScreenColorOf(SheetIndex(1, 0)));
    DDReleaseSurface(&dst);
}

TEST(GraphicsTest, OpaqueCopyOntoATextureKeepsKeyPixelsTransparent)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    fx.LoadPalette();
    const int entries[] = {4};
    ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 1));
    DDSURFACEDATA dst;
    ASSERT_TRUE(DDCreateOffScreen(&dst, 64, 32, 0, 0, 0, 0, 0));
    DDFillSurface(&dst, 3);
    DDBlt(&dst, 0, 0, 64, 32, &g_sdTable[4], 0, 0, 0);
    // The texel becomes 0, so even an unkeyed copy replaces the fill with transparency here. On
    // the back buffer the same kind of copy shows the key colour instead.
    EXPECT_EQ(ReadPixel(&dst, 0, 0), 0u);
    EXPECT_EQ(ReadPixel(&dst, 1, 0), 0xFF000000u | ScreenColorOf(SheetIndex(1, 0)));
    // With the key flag the destination shows through instead.
    DDFillSurface(&dst, 3);
    DDBlt(&dst, 0, 0, 64, 32, &g_sdTable[4], 0, 0, 1);
    EXPECT_EQ(ReadPixel(&dst, 0, 0), PalNumToRGB(3));
    DDReleaseSurface(&dst);
}

TEST(GraphicsTest, LostDeviceIsRestoredOnlyOnceItCanBeReset)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    fx.LoadPalette();
    const int entries[] = {4};
    ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 1));
    // With 1, the first restore attempt fails and the second succeeds. The failed attempt has
    // already dropped the texture, so the successful one has to load the sheet again, transparent
    // texels included.
    DDTestLoseDevice(1);
    EXPECT_FALSE(DDPresent_D3D());
    EXPECT_FALSE(DDRestoreSurface());
    EXPECT_EQ(g_sdTable[4].lpDT->lpTexture, nullptr);
    EXPECT_TRUE(DDRestoreSurface());
    ASSERT_NE(g_sdTable[4].lpDT->lpTexture, nullptr);
    EXPECT_EQ(ReadPixel(&g_sdTable[4], 1, 0), 0xFF000000u | ScreenColorOf(SheetIndex(1, 0)));
    EXPECT_EQ(ReadPixel(&g_sdTable[4], 0, 0), 0u); // the key texel is transparent again
    EXPECT_TRUE(DDPresent_D3D());
}

TEST(GraphicsTest, LostDirectDrawSurfacesAreReloaded)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[2]));
    fx.LoadPalette();
    // Entry 4 lives in video memory, entry 22 (the same sheet) in system
    // memory, which a lost display never takes.
    const int entries[] = {4, 22};
    ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 2));
    ASSERT_EQ(g_sdTable[22].nMemory, 1);
    // The sheet has index 4 at (1, 0). Painting 200 there in both entries lets the reads below
    // tell a reload, which gives 4, from contents that were kept.
    for (int e : entries)
        DDFillRect(&g_sdTable[e], 1, 0, 1, 1, 200); // drawn over since the load
    DDTestLoseSurfaces();
    EXPECT_NE(DDBlt(&g_sdBackBuffer, 0, 0, 32, 32, &g_sdTable[4], 0, 0, 0), DD_OK);
    // This copy involves neither lost entry 4 nor the back buffer, so it works even before
    // DDRestore.
    EXPECT_EQ(DDBlt(&g_sdWork, 0, 0, 32, 32, &g_sdTable[22], 0, 0, 0), DD_OK);
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(ReadPixel(&g_sdTable[4], 1, 0), SheetIndex(1, 0)) << "reloaded from its file";
    EXPECT_EQ(ReadPixel(&g_sdTable[22], 1, 0), 200u) << "kept as it was, not reloaded";
    EXPECT_EQ(DDBlt(&g_sdBackBuffer, 0, 0, 32, 32, &g_sdTable[4], 0, 0, 0), DD_OK);
}

TEST(GraphicsTest, VirtualBackBufferTakesDrawingUntilSwitchedOff)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[0]));
    fx.LoadPalette();
    DDFillSurface(&g_sdBackBuffer, 3);
    // From here on, drawing aimed at g_sdBackBuffer lands in g_sdVirBackBuffer, while a lock still
    // reads the real buffer. That is why pixel (1, 1) shows colour 3 in one and 7 in the other.
    DDUseVirBackBuffer(1);
    DDFillRect(&g_sdBackBuffer, 0, 0, 8, 8, 7);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 1, 1), PalNumToRGB(3));
    EXPECT_EQ(g_sdVirBackBuffer.lpDT->lpSurface->GetPixel(1, 1), PalNumToRGB(7));
    // Switching off brings the collected drawing over to the real back buffer, so the same pixel
    // now reads as colour 7.
    DDUseVirBackBuffer(0);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 1, 1), PalNumToRGB(7));
}

} // namespace

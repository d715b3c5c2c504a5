/*
 * Pins the pixel results of the effect blits (colour tint, translucent mix, fade and whole-surface
 * tint) and the loading of the 8-bit blend table. A typical test builds a cEffectFixture for one
 * display mode, writes raw pixels into its source and destination, makes the call and reads the
 * destination back. Raw pixels and palette entries depend on the globals g_nColorDepth and
 * g_lpD3DData, so they are built after the fixture has set up its mode. Expected colours differ
 * slightly between modes because truncated averages, 5-6-5 storage and quad alpha lose different
 * fractions.
 */
#include "tests/game/core/EffectFixture.h"

#include <filesystem>

namespace {

// A blend table that is easy to tell apart from a computed one.
uint8_t PatternMix(int a, int b) { return uint8_t((a * 7 + b * 13) % 255 + 1); }

// The high byte of the offset is the row (first argument of PatternMix) and the low byte the
// column, the same layout the 8-bit blits index. The size is free so that a test can write a file
// that is too long or too short. PatternMix yields 1 to 255, so a mixed result can't be mistaken
// for index 0.
void WritePatternTable(cEffectFixture& fx, const std::string& rel, size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t n = 0; n < size; ++n)
        bytes[n] = PatternMix(int(n >> 8), int(n & 255));
    cTempProject::WriteBytes(fx.m_Prj.Root() / rel, bytes);
}

// The palette entry of colour c as the mode holds it (DirectDraw 32 bits:
// red in peBlue; 16 bits: channel width).
PALETTEENTRY EntryOf(sRgb8 c)
{
    // PALETTEENTRY is filled in the order peRed, peGreen, peBlue, so giving b first puts red into
    // peBlue.
    if (!g_lpD3DData && g_nColorDepth == 32)
        return PALETTEENTRY{uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 0};
    // For (200, 100, 50) this gives (24, 24, 6): red and blue scaled to 0..31, green to 0..63.
    if (!g_lpD3DData && g_nColorDepth == 16)
        return PALETTEENTRY{uint8_t(c.r * 31 / 255), uint8_t(c.g * 63 / 255), uint8_t(c.b * 31 / 255), 0};
    return PALETTEENTRY{uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 0};
}

// One halving averages with truncation: 200 to 100, 100 to 50, and blue (50 + 255) / 2 = 152.
// Repeated halving stalls at blue 254, since (254 + 255) / 2 is 254 again, while counts above four
// on the Direct3D paths give the exact 255. A quad factor is the share of the source: 0x50 is 80,
// so red is 200 * 80 / 255 = 62. At 16 bits red 197 halves to 98, is stored as 11 of 31 and reads
// back as 90.
TEST(BlendEffectTest, ColourBlitStrengthsPerPath)
{
    // Source (200, 100, 50) pulled toward blue (0, 0, 255).
    struct Case {
        const char* name;
        const sEffectMode& mode;
        int nCount;
        sRgb8 want;
    } cases[] = {
        {"DirectDraw one halving", kDD32, 1, {100, 50, 152}},
        {"DirectDraw three halvings", kDD32, 3, {25, 12, 229}},
        {"DirectDraw many halvings settle on the colour", kDD32, 1000, {0, 0, 254}},
        {"software path one halving", kD3DSoft, 1, {100, 50, 152}},
        {"software path float blend 0x20", kD3DSoft, 3, {25, 12, 229}},
        {"software path float blend 0x40", kD3DSoft, 2, {50, 25, 203}},
        {"software path above four: the colour", kD3DSoft, 5, {0, 0, 255}},
        {"quad factor 0x80", kQuad, 1, {100, 50, 152}},
        {"quad factor 0x50", kQuad, 2, {62, 31, 190}},
        {"quad factor 0x30", kQuad, 3, {37, 18, 216}},
        {"quad factor 0x10", kQuad, 4, {12, 6, 242}},
        {"quad above four: the colour", kQuad, 5, {0, 0, 255}},
        // 16 bits: (200, 100, 50) is stored as 5-6-5 and reads (197, 97, 49).
        {"16 bits one halving", kDD16, 1, {90, 44, 148}},
    };
    // A new fixture per case keeps one mode's globals and pixels out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.mode.name);
        cEffectFixture fx(c.mode);
        PALETTEENTRY pal[256] = {};
        // The entry sits at 40 because the blit below is given colour number 40. The local palette
        // goes in as an argument, so the expected colours don't depend on g_PalCurrent.
        pal[40] = EntryOf({0, 0, 255});
        WriteRaw(&fx.m_Src, 3, 4, RawOf({200, 100, 50}));
        ASSERT_TRUE(DDColorBlt(&fx.m_Dst, 5, 6, 1, 1, &fx.m_Src, 3, 4, 0, pal, g_BlendTable, 40, c.nCount));
        EXPECT_EQ(RgbOf(fx.Dst(5, 6)), c.want);
    }
}

// Guards the channel order: a blit that took peRed for red at this depth would turn black into
// blue instead of (0 + 255) / 2 = 127 red. The 0xAB in the destination's top byte shows whether
// the blit writes 32 bits or leaves byte 3 alone.
TEST(BlendEffectTest, ColourBlitTowardRedOnDirectDraw32IsRed)
{
    cEffectFixture fx(kDD32);
    WriteRaw(&fx.m_Dst, 0, 0, 0xAB000000);
    WriteRaw(&fx.m_Src, 0, 0, RawOf({0, 0, 0}));
    // g_PalCurrent holds red in peBlue at this depth, as the palette loader
    // fills it.
    PALETTEENTRY pal[256] = {};
    pal[9] = PALETTEENTRY{0, 0, 255, 0};
    ASSERT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, pal, g_BlendTable, 9, 1));
    EXPECT_EQ(RgbOf(fx.Dst(0, 0)), (sRgb8{127, 0, 0}));
    EXPECT_EQ(fx.Dst(0, 0) >> 24, 0xABu) << "byte 3 is kept";
}

// At 8 bits the strength is the number of table steps: the pixel is the row, the colour number n
// the column, and the result becomes the next row. With p = 77 and n = 31 the first step gives
// (539 + 403) % 255 + 1 = 178 and the second 120.
TEST(BlendEffectTest, ColourBlitAt8BitsWalksTheThemeTable)
{
    cEffectFixture fx(kDD8);
    WritePatternTable(fx, "bmp/hbt/hbt03.dat", kBlendTableSize);
    // The file has to be written first, and into the fixture's own project, because the loader
    // finds it by its relative name there. The name uses backslashes here and slashes when
    // written.
    ASSERT_TRUE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt03.dat"));
    const uint8_t p = 77, n = 31;
    auto walk = [&](int count) {
        uint8_t v = p;
        for (int k = 0; k < count; ++k)
            v = PatternMix(v, n);
        return v;
    };
    // The large counts show that the walk isn't cut off at four as the strengths of the Direct3D
    // paths are.
    for (int count : {1, 2, 3, 255, 1000}) {
        SCOPED_TRACE(count);
        WriteRaw(&fx.m_Src, 0, 0, p);
        ASSERT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, g_PalCurrent, g_BlendTable, n, count));
        EXPECT_EQ(fx.Dst(0, 0), walk(count));
    }
    // Checks the helper itself, so that a mistake in walk can't agree with the same mistake in the
    // blit.
    EXPECT_EQ(walk(2), PatternMix(PatternMix(p, n), n));
    // Count 0 draws nothing.
    WriteRaw(&fx.m_Dst, 0, 0, 5);
    ASSERT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, g_PalCurrent, g_BlendTable, n, 0));
    EXPECT_EQ(fx.Dst(0, 0), 5u);
}

// A request that draws nothing still returns true: count 0, a negative count, or a destination
// whose bRenderTarget is cleared. The source colour differs from what the blit would leave, so the
// comparison with the earlier pixel is the real check.
TEST(BlendEffectTest, ColourBlitOnDirect3DDrawsNothingForNoCountOrNoTarget)
{
    cEffectFixture fx(kQuad);
    WriteRaw(&fx.m_Src, 0, 0, RawOf({200, 100, 50}));
    uint32_t before = fx.Dst(0, 0);
    EXPECT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, g_PalCurrent, g_BlendTable, 40, 0));
    EXPECT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, g_PalCurrent, g_BlendTable, 40, -2));
    EXPECT_EQ(fx.Dst(0, 0), before);
    fx.m_Dst.lpDT->bRenderTarget = 0;
    EXPECT_TRUE(DDColorBlt(&fx.m_Dst, 0, 0, 1, 1, &fx.m_Src, 0, 0, 0, g_PalCurrent, g_BlendTable, 40, 1));
    EXPECT_EQ(fx.Dst(0, 0), before);
}

// The pairs the two blits process: both pixels inside their surfaces, and
// with flags 1 the transparent source pixels left out.
TEST(BlendEffectTest, BlitsClipToBothSurfacesAndHonourTheKey)
{
    // The surfaces are 16 x 16. In the second case destination column 0 shows source column 3, and
    // columns 13 to 15 stay as they were because their source column would be 16 or more. In the
    // third case the source corner (-3, -5) leaves destination columns 7 to 11 and rows 9 to 11:
    // cutting the source also moves the start of the destination.
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy, flags;
    } cases[] = {
        {"inside", 2, 3, 5, 4, 1, 1, 0},
        {"destination cut on every side", -3, -2, 22, 21, 0, 0, 0},
        {"source cut at the top left", 4, 4, 8, 8, -3, -5, 0},
        {"source cut at the bottom right", 0, 0, 10, 10, 10, 12, 0},
        {"transparent source left out", 0, 0, 16, 16, 0, 0, 1},
    };
    const sEffectMode* modes[] = {&kD3DSoft, &kDD8, &kDD16, &kDD32};
    for (const sEffectMode* m : modes)
        for (const Case& c : cases) {
            for (int blit = 0; blit < 2; ++blit) {
                SCOPED_TRACE(testing::Message() << c.name << " " << m->name << (blit ? " translucent" : " colour"));
                cEffectFixture fx(*m);
                // A table holding 9 throughout makes an 8-bit mix visible whatever the indices
                // are, because the destination is filled with 3 below.
                std::fill(std::begin(g_BlendTable), std::end(g_BlendTable), uint8_t(9));
                // Source pixels: every third one transparent, else a colour.
                uint32_t key = cEffectFixture::Key();
                // At 8 bits a raw pixel is a palette index, so a plain non-zero number serves; the
                // other modes need a colour packed by RawOf.
                uint32_t opaque = g_nColorDepth == 8 && !g_lpD3DData ? 4u : RawOf({200, 100, 50});
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        WriteRaw(&fx.m_Src, x, y, (x + y) % 3 == 0 ? key : opaque);
                // The background has to differ from what both blits produce. If it matched, a
                // pixel that was drawn would count as unchanged.
                uint32_t blank = g_nColorDepth == 8 && !g_lpD3DData ? 3u : RawOf({10, 20, 30});
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        WriteRaw(&fx.m_Dst, x, y, blank);
                std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
                bool ok = blit ? DDTranslucentBlt(&fx.m_Dst, c.x, c.y, c.w, c.h, &fx.m_Src, c.sx, c.sy, c.flags,
                                                  g_BlendTable)
                               : DDColorBlt(&fx.m_Dst, c.x, c.y, c.w, c.h, &fx.m_Src, c.sx, c.sy, c.flags,
                                            g_PalCurrent, g_BlendTable, 40, 1);
                // Clipping part of the rectangle away isn't an error, so success is required in
                // each case.
                ASSERT_TRUE(ok);
                std::vector<uint32_t> after = Snapshot(&fx.m_Dst);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) {
                        // Works backwards from the destination pixel to the source pixel that
                        // would land on it, without repeating any clipping arithmetic of the
                        // blits. The pattern rule (sx + sy) % 3 is the one used to fill the
                        // source; it is evaluated after pair, so coordinates outside the source
                        // don't reach it.
                        int i = x - c.x, j = y - c.y, sx = c.sx + i, sy = c.sy + j;
                        bool pair = i >= 0 && i < c.w && j >= 0 && j < c.h && sx >= 0 && sx < 16 && sy >= 0
                            && sy < 16;
                        bool keyed = pair && (sx + sy) % 3 == 0;
                        // The 8-bit translucent blit leaves out index 0, the
                        // transparent index of the fixture.
                        bool changed = pair && !(c.flags == 1 && keyed);
                        size_t k = size_t(y) * 16 + size_t(x);
                        ASSERT_EQ(after[k] != before[k], changed) << "at " << x << "," << y;
                    }
            }
        }
}

TEST(BlendEffectTest, TranslucentBlitMixesPerMode)
{
    // The expected values tell the table apart from a copy. PatternMix(20, 30) is 530 % 255 + 1 =
    // 21, and onto index 0 the table would give 136 where the copy gives 30. With source 0 the
    // flag decides between leaving 20 and mixing to PatternMix(20, 0) = 141.
    struct Case {
        const char* name;
        const sEffectMode& mode;
        uint32_t dst, src, want; // raw pixels; 0 rgb = RawOf
        int flags;
    } cases[] = {
        // 8 bits: table[d * 256 + s]; index 0 takes the source; with flags 1
        // a source index 0 is left out.
        {"8-bit mix from the table", kDD8, 20, 30, PatternMix(20, 30), 0},
        {"8-bit onto index 0 copies", kDD8, 0, 30, 30, 0},
        {"8-bit source 0 with flags 1", kDD8, 20, 0, 20, 1},
        {"8-bit source 0 without flags", kDD8, 20, 0, PatternMix(20, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectFixture fx(c.mode);
        // A local table shows that the blit reads the table it is given and not g_BlendTable.
        uint8_t table[kBlendTableSize];
        for (int n = 0; n < kBlendTableSize; ++n)
            table[n] = PatternMix(n >> 8, n & 255);
        WriteRaw(&fx.m_Dst, 1, 1, c.dst);
        WriteRaw(&fx.m_Src, 2, 2, c.src);
        ASSERT_TRUE(DDTranslucentBlt(&fx.m_Dst, 1, 1, 1, 1, &fx.m_Src, 2, 2, c.flags, table));
        EXPECT_EQ(fx.Dst(1, 1), c.want);
    }

    // The plain average of 100 and 201 truncates to 150. The quad computes (201 * 128 + 100 * 127)
    // / 255 = 150.7 and rounds to 151. At 16 bits the two reds read 98 and 197, average to 147,
    // are stored as 17 of 31 and read back as 139.
    struct RgbCase {
        const char* name;
        const sEffectMode& mode;
        sRgb8 dst, src, want;
        bool dstKey;
    } rgbCases[] = {
        {"DirectDraw 32 average", kDD32, {100, 50, 10}, {201, 0, 255}, {150, 25, 132}, false},
        {"DirectDraw 32 onto the key copies", kDD32, {}, {201, 0, 255}, {201, 0, 255}, true},
        // 16 bits: expansions averaged, then reduced again.
        {"DirectDraw 16 average", kDD16, {100, 50, 10}, {201, 0, 255}, {139, 20, 123}, false},
        {"DirectDraw 16 onto the key copies", kDD16, {}, {201, 0, 255}, {197, 0, 255}, true},
        {"software path average", kD3DSoft, {100, 50, 10}, {201, 0, 255}, {150, 25, 132}, false},
        // Source over destination with alpha 128: (s * 128 + d * 127) / 255.
        {"quad blend", kQuad, {100, 50, 10}, {201, 0, 255}, {151, 25, 133}, false},
    };
    for (const RgbCase& c : rgbCases) {
        SCOPED_TRACE(c.name);
        cEffectFixture fx(c.mode);
        // The marker in byte 3 is set where that byte is spare, at 32 bits on DirectDraw; on the
        // other modes it would disturb the pixel.
        uint32_t top = !g_lpD3DData && g_nColorDepth == 32 ? 0x77000000u : 0u;
        WriteRaw(&fx.m_Dst, 1, 1, c.dstKey ? cEffectFixture::Key() : RawOf(c.dst) | top);
        WriteRaw(&fx.m_Src, 2, 2, RawOf(c.src));
        ASSERT_TRUE(DDTranslucentBlt(&fx.m_Dst, 1, 1, 1, 1, &fx.m_Src, 2, 2, 0, g_BlendTable));
        EXPECT_EQ(RgbOf(fx.Dst(1, 1)), c.want);
        // The system memory path writes an opaque top byte, while DirectDraw keeps the
        // destination's 0x77. The key case is left out because its destination was written without
        // the marker.
        if (c.mode.bSystemMemory) {
            EXPECT_EQ(fx.Dst(1, 1) >> 24, 0xFFu);
        } else if (g_nColorDepth == 32 && !g_lpD3DData && !c.dstKey) {
            EXPECT_EQ(fx.Dst(1, 1) >> 24, 0x77u) << "byte 3 is kept";
        }
    }
}

// The mode would normally blend with a quad. The two routes differ by a single step, 150 against
// 151 in red and 132 against 133 in blue, so the exact comparison tells which one ran.
TEST(BlendEffectTest, TranslucentBlitTakesThePixelPathWhileTheVirtualBackBufferDraws)
{
    cEffectFixture fx(kQuad);
    DDUseVirBackBuffer(1);
    WriteRaw(&fx.m_Dst, 1, 1, RawOf({100, 50, 10}));
    WriteRaw(&fx.m_Src, 2, 2, RawOf({201, 0, 255}));
    ASSERT_TRUE(DDTranslucentBlt(&fx.m_Dst, 1, 1, 1, 1, &fx.m_Src, 2, 2, 0, g_BlendTable));
    EXPECT_EQ(RgbOf(fx.Dst(1, 1)), (sRgb8{150, 25, 132})) << "averaged, not blended";
    DDUseVirBackBuffer(0);
}

// A destination with no texture can't become the render target. The blit has to report success,
// leave the device's current target in place and not let the quad land on the back buffer instead.
TEST(BlendEffectTest, TranslucentQuadSkipsADestinationWithoutPixels)
{
    cEffectFixture fx(kQuad);
    DDSURFACEDATA bare;
    ASSERT_TRUE(DDCreateOffScreen(&bare, 16, 16, 0, 1, 0, 1, 0)); // no texture of its own
    ASSERT_EQ(bare.lpDT->lpSurface, nullptr);
    cPixelBuffer* target = g_lpD3DDevice->m_pRenderTarget;
    std::vector<uint32_t> back = Snapshot(&g_sdBackBuffer);
    EXPECT_TRUE(DDTranslucentBlt(&bare, 0, 0, 16, 16, &fx.m_Src, 0, 0, 0, g_BlendTable));
    EXPECT_EQ(g_lpD3DDevice->m_pRenderTarget, target);
    EXPECT_EQ(Snapshot(&g_sdBackBuffer), back);
    // This surface belongs to the test and not to the fixture, so it is released by hand.
    DDReleaseSurface(&bare);
}

// The level is the source's share out of 256. At level 64 green is (100 * 64 + 255 * 192) / 256 =
// 216 and blue (50 * 64 + 16 * 192) / 256 = 24, both truncated.
TEST(BlendEffectTest, FadeWithoutPaletteMixesSourceAndColour)
{
    struct Case {
        const char* name;
        const sEffectMode& mode;
        int level;
        sRgb8 want; // of source (200, 100, 50) toward (0, 255, 16)
    } cases[] = {
        {"32 level 256 is the source", kDD32, 256, {200, 100, 50}},
        {"32 level 0 is the colour", kDD32, 0, {0, 255, 16}},
        {"32 level 64", kDD32, 64, {50, 216, 24}},
        // 16 bits: the source reads (197, 97, 49); the colour is reduced.
        // The channels go through expansion and reduction, which loses a
        // step: 24 -> 197 -> 23.
        {"16 level 256 is the source, expanded and reduced", kDD16, 256, {189, 93, 41}},
        {"16 level 0 is the colour reduced", kDD16, 0, {0, 255, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectFixture fx(c.mode);
        // Source and destination get different top bytes, 0x11 and 0x66, so the check at the end
        // can tell a kept byte from a copied one.
        FillRaw(&fx.m_Src, [](int, int) { return RawOf({200, 100, 50}) | (g_nColorDepth == 32 ? 0x11000000u : 0u); });
        FillRaw(&fx.m_Dst, [](int, int) { return g_nColorDepth == 32 ? 0x66000000u : 0u; });
        ASSERT_TRUE(DDFade_UnPal(&fx.m_Dst, c.level, 0, 255, 16, &fx.m_Src));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(RgbOf(fx.Dst(x, y)), c.want) << x << "," << y;
        if (g_nColorDepth == 32) {
            EXPECT_EQ(fx.Dst(7, 7) >> 24, 0x66u) << "byte 3 is kept";
        }
    }
}

// At 8 bits and on Direct3D the call returns true without drawing. Level 0 with white is the
// strongest request, so any drawing would show. The last part uses an 8 x 4 source on a 16 x 16
// destination, and the pixels beyond it must keep their fill.
TEST(BlendEffectTest, FadeWithoutPaletteChangesNothingAt8BitsOnDirect3DOrOutsideTheSource)
{
    for (const sEffectMode* m : {&kDD8, &kQuad}) {
        SCOPED_TRACE(m->name);
        cEffectFixture fx(*m);
        FillRaw(&fx.m_Src, [](int x, int) { return uint32_t(x + 1); });
        std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
        EXPECT_TRUE(DDFade_UnPal(&fx.m_Dst, 0, 255, 255, 255, &fx.m_Src));
        EXPECT_EQ(Snapshot(&fx.m_Dst), before);
    }
    // A source smaller than the destination covers only its own size.
    cEffectFixture fx(kDD32, {8, 4, 16, 16});
    FillRaw(&fx.m_Dst, [](int, int) { return 0x123456u; });
    ASSERT_TRUE(DDFade_UnPal(&fx.m_Dst, 0, 255, 255, 255, &fx.m_Src));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(fx.Dst24(x, y), x < 8 && y < 4 ? 0xFFFFFFu : 0x123456u) << x << "," << y;
}

// Alpha is the share of the old picture: 255 keeps it and 0 replaces it with the colour. At 128
// the colour is drawn with alpha 255 - 128 = 127, so blue becomes 50 * 128 / 255 + 127 = 152.
TEST(BlendEffectTest, ChangeColourTintsTheWholeSurfaceOnDirect3D)
{
    struct Case {
        int alpha;
        sRgb8 want; // of (200, 100, 50) toward (0, 0, 255)
    } cases[] = {
        {255, {200, 100, 50}},
        {0, {0, 0, 255}},
        {128, {100, 50, 152}}, // the quad's alpha is 127
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        cEffectFixture fx(kQuad);
        FillRaw(&fx.m_Dst, [](int, int) { return RawOf({200, 100, 50}); });
        // The rectangle arguments do not limit the tint.
        EXPECT_TRUE(DDChangeColor(&fx.m_Dst, 100, 100, 10, 10, c.alpha, 0, 0, 255));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(RgbOf(fx.Dst(x, y)), c.want) << x << "," << y;
    }
}

// The tint belongs to Direct3D and the palette-free fade to DirectDraw. Calling either on the
// other back end returns true, so the log line is what reveals the mistake.
TEST(BlendEffectTest, WrongBackEndCallsAreLoggedAndChangeNothing)
{
    // The log lies in a project folder of its own that outlives both fixtures, so one file
    // collects the lines of both back ends.
    cTempProject logs;
    InitECLog(1, (logs.Root() / "EC.txt").c_str());
    {
        cEffectFixture fx(kDD32);
        std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
        EXPECT_TRUE(DDChangeColor(&fx.m_Dst, 0, 0, 16, 16, 0, 255, 0, 0));
        EXPECT_EQ(Snapshot(&fx.m_Dst), before);
    }
    {
        cEffectFixture fx(kQuad);
        EXPECT_TRUE(DDFade_UnPal(&fx.m_Dst, 0, 0, 0, 0, &fx.m_Src));
    }
    // Logging is switched off before the file is read back.
    InitECLog(0, "");
    std::string log = cTempProject::ReadText(logs.Root() / "EC.txt");
    // The texts say that DirectDraw doesn't support DDChangeColor and that Direct3D doesn't
    // support DDFade_UnPal. They are matched literally, so a change of wording in the log has to
    // be made here too.
    EXPECT_NE(log.find("DDrawでは DDChangeColor(DDSURFACEDATA *lpSD,int x,int y,int nWidth,int nHeight,int nAlpha,"
                       "BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("D3DではDDFade_UnPalは未対応"), std::string::npos) << log;
}

// A missing file is a failure at 8 bits, where the table is needed, but not on Direct3D. The inner
// block ends the Direct3D fixture before the 8-bit one is set up.
TEST(BlendEffectTest, BlendTableLoading)
{
    {
        cEffectFixture fx(kQuad);
        EXPECT_TRUE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt07.dat")) << "Direct3D reads nothing";
    }
    cEffectFixture fx(kDD8);
    EXPECT_FALSE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt07.dat"));
    // A longer file: the first 65,536 bytes.
    WritePatternTable(fx, "bmp/hbt/hbt01.dat", kBlendTableSize + 100);
    ASSERT_TRUE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt01.dat"));
    for (int n = 0; n < kBlendTableSize; ++n)
        ASSERT_EQ(g_BlendTable[n], PatternMix(n >> 8, n & 255)) << n;
}

// Entries that the file doesn't supply are computed: the two palette colours are averaged and the
// matching entry is looked up, with index 0 barred. Because entry i is grey i, the expected index
// equals the average itself.
TEST(BlendEffectTest, ShortBlendTableIsCompletedFromThePalette)
{
    cEffectFixture fx(kDD8);
    // Grey levels: entry i is (i, i, i), except entry 0 (the transparent
    // colour), which sits on every average and must never be chosen.
    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    pal[0] = PALETTEENTRY{60, 60, 60, 0};
    // 300 is 256 + 44, so the last entry read is (1, 43) and the first computed one is (1, 44).
    const size_t have = 300; // row 0 whole, row 1 up to column 43
    WritePatternTable(fx, "bmp/hbt/hbt02.dat", have);
    // 0xAA is 170, which none of the cases expects, so an entry left over from before the load
    // would fail.
    std::fill(std::begin(g_BlendTable), std::end(g_BlendTable), uint8_t(0xAA)); // the previous theme
    ASSERT_TRUE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt02.dat", pal));
    // The message says that the blend table has only 300 bytes.
    EXPECT_NE(fx.m_Prj.ReadLog().find("hbt02.dat : ブレンドテーブルが 300 バイトしかありません"), std::string::npos)
        << fx.m_Prj.ReadLog();
    // The pair (1, 43) tells both sources apart: the file gives 566 % 255 + 1 = 57, the computed
    // average would be 22. The pair (60, 0) averages to grey 60, which entries 0 and 60 both hold,
    // and 60 has to win.
    struct Case {
        int a, b, want;
    } cases[] = {
        {1, 43, PatternMix(1, 43)}, // read from the file
        {1, 44, 22},                // (1 + 44) / 2
        {100, 200, 150},
        {200, 100, 150},
        {120, 0, 90}, // (120 + 60) / 2, and not index 0
        {60, 0, 60},  // entry 0's own colour: grey 60, not entry 0
        {255, 255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_BlendTable[c.a * 256 + c.b], c.want) << c.a << "," << c.b;
}

} // namespace

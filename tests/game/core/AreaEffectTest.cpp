#include "tests/game/core/EffectFixture.h"

namespace {

// A raw pixel that names its source position, distinct per position and
// never the transparent value of the mode.
uint32_t Named(int x, int y)
{
    if (!g_lpD3DData && g_nColorDepth == 8)
        return uint32_t(1 + (x + y * 16) % 250);
    return RawOf({8 * x + 3, 8 * y + 5, 77});
}

void PaintNamed(DDSURFACEDATA* sd) { FillRaw(sd, Named); }

constexpr uint32_t kBlank8 = 251;
uint32_t Blank() { return !g_lpD3DData && g_nColorDepth == 8 ? kBlank8 : RawOf({1, 2, 3}); }

TEST(AreaEffectTest, MosaicOfBlockSizeOneCopies)
{
    for (const sEffectMode* m : {&kDD32, &kD3DSoft, &kQuad, &kDD8}) {
        SCOPED_TRACE(m->name);
        cEffectFixture fx(*m);
        PaintNamed(&fx.m_Src);
        WriteRaw(&fx.m_Src, 4, 4, cEffectFixture::Key());
        FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
        ASSERT_TRUE(DDMosaicBlt(&fx.m_Dst, 2, 1, 10, 8, 1, &fx.m_Src, 1, 1, 1));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool in = x >= 2 && x < 12 && y >= 1 && y < 9;
                int sx = x - 1, sy = y;
                bool keyed = sx == 4 && sy == 4;
                uint32_t want = in && !keyed ? Named(sx, sy) : Blank();
                ASSERT_EQ(fx.Dst24(x, y), want & 0xFFFFFFu) << x << "," << y;
            }
    }
}

TEST(AreaEffectTest, MosaicAt16BitsGoesThroughExpansionAndReduction)
{
    cEffectFixture fx(kDD16);
    // Red 1, green 1, blue 31 at channel width.
    WriteRaw(&fx.m_Src, 0, 0, 1u << 11 | 1u << 5 | 31u);
    ASSERT_TRUE(DDMosaicBlt(&fx.m_Dst, 0, 0, 1, 1, 1, &fx.m_Src, 0, 0, 0));
    // 1 * 255 / 31 = 8 and 8 * 31 / 255 = 0; 1 * 255 / 63 = 4 and back 0.
    EXPECT_EQ(fx.Dst(0, 0), 31u);
}

TEST(AreaEffectTest, MosaicBlocksStartEveryNCellsAndAreCutAtTheEdges)
{
    cEffectFixture fx(kDD8);
    PaintNamed(&fx.m_Src);
    ASSERT_TRUE(DDMosaicBlt(&fx.m_Dst, 0, 0, 10, 6, 4, &fx.m_Src, 0, 0, 0));
    // Block columns 0, 4, 8 (the last two cells wide), rows 0 and 4.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(fx.Dst(x, y), Named(x / 4 * 4, y / 4 * 4)) << x << "," << y;
    EXPECT_EQ(fx.Dst(10, 0), 0u);
    EXPECT_EQ(fx.Dst(0, 6), 0u);
}

TEST(AreaEffectTest, MosaicBlockColours)
{
    struct Case {
        const char* name;
        const sEffectMode& mode;
        uint32_t cells[4]; // the 2 x 2 block, raw; kKey = the transparent value
        int flags;
        bool drawn;
        uint32_t want;
    };
    constexpr uint32_t kKey = 0xFFFFFFFF;
    const Case cases[] = {
        // 8 bits: the top-left pixel, whatever the others are.
        {"8-bit top-left", kDD8, {7, 8, 9, 10}, 0, true, 7},
        {"8-bit transparent top-left skips the block", kDD8, {kKey, 8, 9, 10}, 1, false, 0},
        {"8-bit transparent top-left drawn without flags", kDD8, {kKey, 8, 9, 10}, 0, true, 0},
        // 32 bits: the truncated average of bytes 2, 1, 0.
        {"32-bit average", kDD32, {0x000A1420, 0x000B1521, 0x00FF0000, 0x00000003}, 0, true, 0x00450A11},
        {"32-bit transparent cells left out", kDD32, {kKey, 0x00102030, kKey, 0x00302010}, 1, true, 0x00202020},
        {"32-bit all transparent", kDD32, {kKey, kKey, kKey, kKey}, 1, false, 0},
        // On Direct3D the transparent value is black: an average of black
        // is not drawn.
        {"Direct3D average of black", kD3DSoft, {0xFF000000, 0xFF000001, 0xFF000000, 0xFF000000}, 1, false, 0},
        {"Direct3D average", kD3DSoft, {0xFF000004, 0xFF000004, 0xFF000000, 0xFF000000}, 1, true, 0xFF000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectFixture fx(c.mode);
        for (int k = 0; k < 4; ++k)
            WriteRaw(&fx.m_Src, k % 2, k / 2, c.cells[k] == kKey ? cEffectFixture::Key() : c.cells[k]);
        FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
        ASSERT_TRUE(DDMosaicBlt(&fx.m_Dst, 4, 4, 2, 2, 2, &fx.m_Src, 0, 0, c.flags));
        uint32_t want = c.drawn ? (c.mode.nDepth == 8 && c.cells[0] == kKey ? cEffectFixture::Key() : c.want)
                                : Blank();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(fx.Dst24(4 + k % 2, 4 + k / 2), want & 0xFFFFFFu) << k;
        if (c.mode.bSystemMemory && c.drawn) {
            EXPECT_EQ(fx.Dst(4, 4) >> 24, Blank() >> 24) << "byte 3 is kept";
        }
    }
}

TEST(AreaEffectTest, MosaicAndBlurReadOnlyInsideTheSourceAndWriteOnlyInsideTheDestination)
{
    for (const sEffectMode* m : {&kDD32, &kDD16, &kD3DSoft}) {
        SCOPED_TRACE(m->name);
        cEffectFixture fx(*m, {8, 8, 16, 16});
        // A colour that 5-6-5 expansion and reduction keep as it is.
        FillRaw(&fx.m_Src, [](int, int) { return RawOf({255, 255, 0}); });
        FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
        // The source rectangle starts 2 pixels left of the source and runs
        // past its bottom; the destination rectangle leaves at the right.
        ASSERT_TRUE(DDMosaicBlt(&fx.m_Dst, 10, 0, 8, 12, 4, &fx.m_Src, -2, 0, 0));
        uint32_t full = Snapshot(&fx.m_Src)[0];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Blocks with at least one source pixel inside are drawn in
                // their own colour (the average of the pixels inside).
                bool drawn = x >= 10 && y < 8;
                ASSERT_EQ(fx.Dst24(x, y), (drawn ? full : Blank()) & 0xFFFFFFu) << x << "," << y;
            }
        FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
        ASSERT_TRUE(DDBlurBlt(&fx.m_Dst, 10, 0, 8, 12, 2, 2, &fx.m_Src, -2, 0, 0));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Cells whose window (i - 2 .. i + 1) reaches a source
                // column (cells 2 on) and a source row (rows 0..7).
                int i = x - 10, j = y;
                bool drawn = i >= 1 && i < 6 && j < 10;
                ASSERT_EQ(fx.Dst24(x, y), (drawn ? full : Blank()) & 0xFFFFFFu) << x << "," << y;
            }
    }
}

TEST(AreaEffectTest, BlurAveragesTheWindowOneMoreOnTheNegativeSide)
{
    for (const sEffectMode* m : {&kDD32, &kD3DSoft}) {
        SCOPED_TRACE(m->name);
        cEffectFixture fx(*m);
        // Blue byte = 10 * x + y: the window average is easy to predict.
        FillRaw(&fx.m_Src, [](int x, int y) { return RawOf({0, 0, 10 * x + y}); });
        FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
        ASSERT_TRUE(DDBlurBlt(&fx.m_Dst, 0, 0, 8, 8, 1, 1, &fx.m_Src, 3, 3, 0));
        // Cell (0, 0) has only itself; cell (i, j) else averages source
        // (sx + i - 1 .. sx + i, sy + j - 1 .. sy + j) inside the rectangle.
        EXPECT_EQ(fx.Dst24(0, 0), 33u);
        EXPECT_EQ(fx.Dst24(2, 0), (10u * 4 + 3 + 10 * 5 + 3) / 2); // row 0: two pixels
        EXPECT_EQ(fx.Dst24(0, 2), (30u + 4 + 30 + 5) / 2);         // column 0: two pixels
        // (44 + 45 + 54 + 55) / 4 = 49.5, truncated.
        EXPECT_EQ(fx.Dst24(2, 2), 49u);
        // Radius 2: 4 x 4 positions, -2 .. +1.
        ASSERT_TRUE(DDBlurBlt(&fx.m_Dst, 0, 0, 8, 8, 2, 2, &fx.m_Src, 3, 3, 0));
        uint32_t sum = 0;
        for (int dy = -2; dy < 2; ++dy)
            for (int dx = -2; dx < 2; ++dx)
                sum += 10 * (3 + 4 + dx) + 3 + 4 + dy;
        EXPECT_EQ(fx.Dst24(4, 4), sum / 16);
    }
}

TEST(AreaEffectTest, BlurHonoursTheKeyAndDoesNothingAt8BitsOrWithoutRadius)
{
    cEffectFixture fx(kDD32);
    FillRaw(&fx.m_Src, [](int x, int) { return RawOf({0, 0, 100 + x}); });
    WriteRaw(&fx.m_Src, 1, 1, cEffectFixture::Key());
    FillRaw(&fx.m_Dst, [](int, int) { return Blank(); });
    ASSERT_TRUE(DDBlurBlt(&fx.m_Dst, 0, 0, 4, 4, 1, 1, &fx.m_Src, 0, 0, 1));
    EXPECT_EQ(fx.Dst24(1, 1), Blank()) << "a transparent cell is skipped";
    EXPECT_EQ(fx.Dst24(2, 1), (101u + 102 + 102) / 3) << "the transparent pixel leaves the window";
    EXPECT_TRUE(DDBlurBlt(&fx.m_Dst, 0, 0, 4, 4, 0, 3, &fx.m_Src, 0, 0, 0));

    cEffectFixture fx8(kDD8);
    PaintNamed(&fx8.m_Src);
    std::vector<uint32_t> before = Snapshot(&fx8.m_Dst);
    EXPECT_TRUE(DDBlurBlt(&fx8.m_Dst, 0, 0, 16, 16, 2, 2, &fx8.m_Src, 0, 0, 0));
    EXPECT_EQ(Snapshot(&fx8.m_Dst), before);
}

} // namespace

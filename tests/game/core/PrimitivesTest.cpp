/*
 * These tests draw with the blit primitives into an off-screen surface and read single pixels back
 * to prove where each source pixel landed. Source surfaces come from a function of (x, y), mostly
 * Unique, so a pixel's value tells which source pixel it is. Each test builds its own
 * cPrimFixture, asserts m_bReady before drawing, and repaints the target with kPrimitiveBack
 * between cases. The expected positions are worked out by hand from the arguments, so a change in
 * rounding or in band order shows up as a shifted pixel.
 */
#include "tests/game/core/GraphicsFixture.h"

#include "game/core/Primitives.h"

#include <climits>
#include <functional>

namespace {

// No source function here yields this value, so finding it at a pixel means nothing was drawn
// there.
constexpr uint32_t kPrimitiveBack = 0x00FFFFFF;

// A 32-bit DirectDraw display (no window): pixels are written and read as
// raw values, so every source pixel can be told apart.
class cPrimFixture : public cGfxFixture {
public:
    // A constructor cannot use ASSERT, so a failed set-up is only noted in m_bReady; each test has
    // to assert it before drawing.
    cPrimFixture() : cGfxFixture(false)
    {
        m_bReady = Init(kGfxModes[4]);
        if (m_bReady)
            m_bReady = DDCreateOffScreen(&m_Dest, 200, 200, 0, 0, 0, 0, 0);
        Fill(&m_Dest, [](int, int) { return kPrimitiveBack; });
    }
    // The surfaces are released in this body, before the base class destructor runs.
    ~cPrimFixture()
    {
        DDReleaseSurface(&m_Dest);
        for (DDSURFACEDATA& sd : m_vSurfaces)
            DDReleaseSurface(&sd);
    }
    // Returns a source surface owned by the fixture; it stays valid until the fixture is
    // destroyed, and callers do not release it.
    DDSURFACEDATA* Surface(int w, int h, const std::function<uint32_t(int, int)>& f)
    {
        m_vSurfaces.emplace_back();
        DDSURFACEDATA* sd = &m_vSurfaces.back();
        EXPECT_TRUE(DDCreateOffScreen(sd, w, h, 0, 0, 0, 0, 0));
        Fill(sd, f);
        return sd;
    }
    static void Fill(DDSURFACEDATA* sd, const std::function<uint32_t(int, int)>& f)
    {
        cSurfaceLock lock;
        // A failed lock leaves the surface as it was, without failing the test here; the pixel
        // checks that follow would have to notice.
        if (!lock.Lock(sd, 32))
            return;
        // The pitch is used as a count of 32-bit pixels, not bytes: row y begins at element y *
        // m_nPitch.
        uint32_t* bits = static_cast<uint32_t*>(lock.m_lpBits);
        for (int y = 0; y < sd->nHeight; ++y)
            for (int x = 0; x < sd->nWidth; ++x)
                bits[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = f(x, y);
    }
    uint32_t At(int x, int y) { return ReadPixel(&m_Dest, x, y); }

    bool m_bReady = false;
    DDSURFACEDATA m_Dest;
    // A list, because Surface hands out pointers to its elements: adding a second surface must not
    // move the first, as the card test holds front and back at once.
    std::list<DDSURFACEDATA> m_vSurfaces;
};

// Every source pixel different: 0x01YYXX.
uint32_t Unique(int x, int y) { return 0x010000u | uint32_t(y) << 8 | uint32_t(x); }

TEST(PrimitivesTest, BoxIsTheImageWithItsFrameOutside)
{
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA* box = fx.Surface(20, 20, Unique);
    // The 6 x 4 image covers x 10 to 15 and y 10 to 13. A frame of 2 pixels around it reaches x 8
    // to 17 and y 8 to 15, and the loops look at least three pixels further on every side.
    DDDrawBox(&fx.m_Dest, 10, 10, 6, 4, box, 2, 5);
    uint32_t frame = PalNumToRGB(5);
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 22; ++x) {
            bool inBox = x >= 10 && x < 16 && y >= 10 && y < 14;
            bool inFrame = !inBox && x >= 8 && x < 18 && y >= 8 && y < 16;
            uint32_t want = inBox ? Unique(x - 10, y - 10) : inFrame ? frame : kPrimitiveBack;
            ASSERT_EQ(fx.At(x, y), want) << x << "," << y;
        }
}

struct sNumberCase {
    const char* name;
    int number, minDigits;
    bool centre;
    const char* digits; // what is drawn
    // Counted from the field's left edge with 4-pixel digits: one digit right-aligned in three
    // starts at (3 - 1) * 4 = 8, one centred in four at (4 - 1) * 4 / 2 = 6.
    int start;          // x of the first digit
};

TEST(PrimitivesTest, NumbersFromTheDigitStrip)
{
    // minDigits sets the width of the field, not padding: no leading zeros are drawn, and a longer
    // number runs past it. INT_MIN is included because its magnitude, 2147483648, does not fit an
    // int.
    const sNumberCase cases[] = {
        {"zero right-aligned in three", 0, 3, false, "0", 8},
        {"seven centred in four", 7, 4, true, "7", 6},
        {"ten digits", 1234567890, 0, false, "1234567890", 0},
        {"more digits than the field", 12345, 3, false, "12345", 0},
        {"five centred in two", 5, 2, true, "5", 2},
        {"negative shows its digits", -42, 4, false, "42", 8},
        {"most negative", INT_MIN, 0, false, "2147483648", 0},
    };
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    // Digit d: a 4 x 3 cell of the value 0xD0 + d, after a 2-pixel margin.
    DDSURFACEDATA* strip = fx.Surface(42, 5, [](int x, int y) { return y >= 1 && x >= 2 ? 0xD0u + uint32_t(x - 2) / 4 : 0u; });
    for (const sNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
        // The source offset (2, 1) skips the strip's margin: two columns on the left and one row
        // on top.
        DDDrawNumber(&fx.m_Dest, 20, 30, 4, 3, strip, 2, 1, 0, c.number, c.minDigits, c.centre);
        std::string drawn;
        for (int x = 20; x < 80; ++x) {
            uint32_t p = fx.At(x, 30);
            // Samples the first column of each digit cell and turns its value back into a
            // character, so 0xD7 reads as '7'. The loop runs on past the longest number, 40 pixels
            // wide, so surplus digits would appear in the string.
            if (p != kPrimitiveBack && (x - 20 - c.start) % 4 == 0)
                drawn += char('0' + int(p - 0xD0));
            if (x < 20 + c.start) {
                ASSERT_EQ(p, kPrimitiveBack) << x;
            }
        }
        EXPECT_EQ(drawn, c.digits);
        // The bottom left and top right pixels of the first cell agree, so the cell was copied at
        // its full 4 x 3 size.
        EXPECT_EQ(fx.At(20 + c.start, 32), fx.At(20 + c.start + 3, 30));
        // The strip carries digit values in the row below the cell as well, so a copy one row too
        // high would show here.
        EXPECT_EQ(fx.At(20 + c.start, 33), kPrimitiveBack);
    }
}

TEST(PrimitivesTest, SplitBandsAlternateAndTheRemainderIsLeftOut)
{
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA* src = fx.Surface(100, 100, Unique);
    // Columns: bands at 0, 30 and 60; the middle one up, the others down.
    DDSplitBlt(&fx.m_Dest, 50, 50, 100, 20, 30, 5, src, 0, 0, 0, true);
    for (int x = 0; x < 100; ++x) {
        SCOPED_TRACE(x);
        int band = x / 30;
        // Even bands move down by 5, odd ones up by 5; band 3 is the 10 columns left over from 100
        // / 30.
        int dy = band == 3 ? 0 : band == 1 ? -5 : 5;
        if (band == 3) {
            // Rows 50 and 60 together catch the remainder in any position: moved up it would cover
            // 45 to 64, moved down 55 to 74.
            EXPECT_EQ(fx.At(50 + x, 50), kPrimitiveBack);
            EXPECT_EQ(fx.At(50 + x, 60), kPrimitiveBack);
            continue;
        }
        EXPECT_EQ(fx.At(50 + x, 50 + dy), Unique(x, 0));
        EXPECT_EQ(fx.At(50 + x, 50 + dy + 19), Unique(x, 19));
        EXPECT_EQ(fx.At(50 + x, 50 + dy + 20), kPrimitiveBack);
    }
    // Rows: the same across.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    // With the last argument false the bands are rows and move sideways: the first and third go
    // right to x 55, the second left to x 45.
    DDSplitBlt(&fx.m_Dest, 50, 50, 20, 100, 30, 5, src, 0, 0, 0, false);
    EXPECT_EQ(fx.At(55, 50), Unique(0, 0));
    EXPECT_EQ(fx.At(45, 80), Unique(0, 30));
    EXPECT_EQ(fx.At(55, 110), Unique(0, 60));
    EXPECT_EQ(fx.At(55, 140), kPrimitiveBack);
    // No stripe: a plain blit.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    // A band width of 0 cannot divide the image, which is expected whole and unmoved. The last
    // pixel comes from (3 + 39, 4 + 39) = (42, 43).
    DDSplitBlt(&fx.m_Dest, 10, 10, 40, 40, 0, 5, src, 3, 4, 0, true);
    EXPECT_EQ(fx.At(10, 10), Unique(3, 4));
    EXPECT_EQ(fx.At(49, 49), Unique(42, 43));
    EXPECT_EQ(fx.At(50, 50), kPrimitiveBack);
}

TEST(PrimitivesTest, TurningCardWidthAndSidePerFrame)
{
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA* front = fx.Surface(8, 4, [](int, int) { return 0xF0u; });
    DDSURFACEDATA* back = fx.Surface(8, 4, [](int, int) { return 0xB0u; });
    // Width and side for frames 0..16 of an 8-wide card.
    const int widths[17] = {8, 6, 4, 2, 2, 4, 6, 8, 8, 6, 4, 2, 2, 4, 6, 8, 8};
    const char sides[18] = "FFFFBBBBBBBBFFFFF";
    for (int f = 0; f <= 16; ++f) {
        SCOPED_TRACE(f);
        cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
        DDTurnBlt(&fx.m_Dest, 20, 20, 8, 4, front, 0, 0, back, 0, 0, 8, 4, 0, f, 0);
        int first = -1, n = 0;
        for (int x = 10; x < 40; ++x)
            if (fx.At(x, 21) != kPrimitiveBack) {
                if (first < 0)
                    first = x;
                ++n;
                EXPECT_EQ(fx.At(x, 21), sides[f] == 'F' ? 0xF0u : 0xB0u);
            }
        EXPECT_EQ(n, widths[f]);
        // The narrowed card stays centred: at frame 2 it is 4 wide and starts at 20 + (8 - 4) / 2
        // = 22.
        EXPECT_EQ(first, 20 + (8 - widths[f]) / 2);
        EXPECT_EQ(fx.At(first, 23), fx.At(first, 20));
    }
    // About the horizontal axis the height narrows.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    // Frame 2 halves the extent of 8 to 4, so rows 22 to 25 are covered and the rows next to them
    // stay clear.
    DDTurnBlt(&fx.m_Dest, 20, 20, 4, 8, front, 0, 0, back, 0, 0, 8, 4, 0, 2, 1);
    EXPECT_EQ(fx.At(21, 21), kPrimitiveBack);
    EXPECT_EQ(fx.At(21, 22), 0xF0u);
    EXPECT_EQ(fx.At(21, 25), 0xF0u);
    EXPECT_EQ(fx.At(21, 26), kPrimitiveBack);
    // Extents below 2 and unknown axes draw nothing.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    for (int w : {0, 1})
        for (int f : {0, 1, 5})
            DDTurnBlt(&fx.m_Dest, 20, 20, w, 4, front, 0, 0, back, 0, 0, 8, 4, 0, f, 0);
    DDTurnBlt(&fx.m_Dest, 20, 20, 8, 1, front, 0, 0, back, 0, 0, 8, 4, 0, 3, 1);
    DDTurnBlt(&fx.m_Dest, 20, 20, 8, 4, front, 0, 0, back, 0, 0, 8, 4, 0, 3, 2);
    for (int y = 15; y < 30; ++y)
        for (int x = 15; x < 35; ++x)
            ASSERT_EQ(fx.At(x, y), kPrimitiveBack);
}

TEST(PrimitivesTest, WaveMovesLinesAlongOneSinePeriod)
{
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA* src = fx.Surface(10, 10, Unique);
    // Four rows, one wave, amplitude 10: offsets 10, 0, -10, 0.
    DDWaveBlt(&fx.m_Dest, 50, 50, 10, 4, 1, 10.0, 0, src, 0, 0, 0, false);
    const int rows[4] = {10, 0, -10, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fx.At(50 + rows[i], 50 + i), Unique(0, i)) << i;
        EXPECT_EQ(fx.At(59 + rows[i], 50 + i), Unique(9, i)) << i;
        EXPECT_EQ(fx.At(60 + rows[i], 50 + i), kPrimitiveBack) << i;
    }
    // Columns move up and down the same way.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    DDWaveBlt(&fx.m_Dest, 50, 50, 4, 10, 1, 10.0, 0, src, 0, 0, 0, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fx.At(50 + i, 50 + rows[i]), Unique(i, 0)) << i;
    // No amplitude: a line-by-line copy.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    // With amplitude 0 neither the three waves nor the phase of 45 may move a line.
    DDWaveBlt(&fx.m_Dest, 20, 20, 10, 10, 3, 0.0, 45, src, 0, 0, 0, false);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(fx.At(20 + x, 20 + y), Unique(x, y));
    // Nothing to draw for an empty image.
    DDWaveBlt(&fx.m_Dest, 20, 20, 10, 0, 3, 5.0, 0, src, 0, 0, 0, false);
}

TEST(PrimitivesTest, BurstMovesEachTriangleOutwards)
{
    cPrimFixture fx;
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA* src = fx.Surface(32, 32, Unique);
    // Distance 0 puts the image back together.
    DDBurstBlt(&fx.m_Dest, 40, 40, 32, 32, src, 0, 0, 0, 0);
    // A gap along a cut between two triangles would leave background here, which Unique never
    // returns.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(fx.At(40 + x, 40 + y), Unique(x, y)) << x << "," << y;
    // Distance 10: one pixel well inside each triangle, and the move of its
    // piece (counted anticlockwise from the right: 150, 120, 60, 30, 210,
    // 240, 300 and 330 degrees).
    struct sPieceCase {
        int x, y, dx, dy;
    };
    // The moves are exact whole pixels, not a symmetric table: 10 * cos 30 = 8.66 appears as 8,
    // while the component of length 5 appears as 4 for some pieces and 5 for others. The first
    // sample, (2, 12), lands at (80 + 2 - 8, 80 + 12 - 4) = (74, 88).
    const sPieceCase pieces[8] = {
        {2, 12, -8, -4}, {12, 2, -5, -8}, {19, 2, 4, -8}, {29, 12, 8, -4},
        {2, 19, -8, 5},  {12, 29, -5, 8}, {19, 29, 5, 8}, {29, 19, 8, 5},
    };
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    DDBurstBlt(&fx.m_Dest, 80, 80, 32, 32, src, 0, 0, 10, 0);
    for (int p = 0; p < 8; ++p) {
        const sPieceCase& c = pieces[p];
        EXPECT_EQ(fx.At(80 + c.x + c.dx, 80 + c.y + c.dy), Unique(c.x, c.y)) << "piece " << p + 1;
    }
    // The centre of the image is left open.
    EXPECT_EQ(fx.At(96, 96), kPrimitiveBack);
    // Too short to cut: nothing.
    cPrimFixture::Fill(&fx.m_Dest, [](int, int) { return kPrimitiveBack; });
    DDBurstBlt(&fx.m_Dest, 80, 80, 32, 1, src, 0, 0, 10, 0);
    EXPECT_EQ(fx.At(80, 80), kPrimitiveBack);
}

} // namespace

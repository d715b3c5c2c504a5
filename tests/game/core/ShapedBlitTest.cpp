/*
 * Checks the circle, lens and rotation blits pixel by pixel in several graphics modes. Prepare
 * gives the source pixels values derived from their coordinates and fills the destination with one
 * value kept apart from them, so after a blit a destination pixel shows whether it was written
 * and, as a rule, from where. ExpectPixels compares a whole surface with such a rule, while the
 * large lens test compares with LensByPixel, which works out the picture one pixel at a time. The
 * last test runs a wider set of effects with a surface already locked, to see that a failure
 * leaves nothing changed or locked.
 */
#include "game/core/EffectSupport.h"
#include "tests/game/core/EffectFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// At 8 bits the values run from 1 to 250 and repeat after 250 pixels: on a 16-wide surface (0, 0)
// and (10, 15) both give 1. At 16 bits the raw value is cut to its low 16 bits, to match what a
// pixel holds.
uint32_t ShapedNamed(int x, int y)
{
    if (!g_lpD3DData && g_nColorDepth == 8)
        return uint32_t(1 + (x + y * 16) % 250);
    return RawOf({8 * x + 3, 8 * y + 5, 77}) & (g_nColorDepth == 16 && !g_lpD3DData ? 0xFFFF : 0xFFFFFFFF);
}
// Must differ from what ShapedNamed gives: 251 lies above its 8-bit range, and blue 3 cannot be
// mistaken for the blue 77 of named pixels.
uint32_t ShapedBlank() { return !g_lpD3DData && g_nColorDepth == 8 ? 251u : RawOf({1, 2, 3}); }

void Prepare(cEffectFixture& fx)
{
    // ExpectPixels looks for ShapedNamed values, so Named has to give the same ones for the same
    // coordinates.
    FillRaw(&fx.m_Src, Named);
    FillRaw(&fx.m_Dst, [](int, int) { return ShapedBlank(); });
}

// Every destination pixel: `want(x, y)` gives the source pixel expected
// there, or (-1, -1) for an untouched one.
void ExpectPixels(cEffectFixture& fx, const std::function<std::pair<int, int>(int, int)>& want)
{
    for (int y = 0; y < fx.m_Dst.nHeight; ++y)
        for (int x = 0; x < fx.m_Dst.nWidth; ++x) {
            auto [sx, sy] = want(x, y);
            uint32_t expect = sx < 0 ? ShapedBlank() : ShapedNamed(sx, sy);
            // The ASSERT leaves only this helper at the first wrong pixel; the calling test goes
            // on with its next mode.
            ASSERT_EQ(fx.Dst(x, y), expect) << "at " << x << "," << y << " from " << sx << "," << sy;
        }
}

TEST(ShapedBlitTest, DiscRowsInEveryMode)
{
    // In these cases the covered area is a plain box. For radius 3 around (8, 8) it reaches two
    // columns left but one right, and two rows up and down; half sizes of 1 cut it to rows and
    // columns 7 and 8.
    struct Case {
        const char* name;
        int r, halfW, halfH;
        int top, bottom, left, right; // covered rows and columns, inclusive; top > bottom: none
    } cases[] = {
        {"radius 3: five rows four wide", 3, 8, 8, 6, 10, 6, 9},
        {"radius 1 draws nothing", 1, 8, 8, 1, 0, 1, 0},
        {"radius 0 draws nothing", 0, 8, 8, 1, 0, 1, 0},
        {"narrow source rectangle cuts the disc straight", 3, 1, 1, 7, 8, 7, 8},
    };
    for (const sEffectMode& m : kEffectModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " " << m.name);
            cEffectFixture fx(m);
            Prepare(fx);
            int32_t r = DDCircleBlt(&fx.m_Dst, 8, 8, c.halfW, c.halfH, c.r, &fx.m_Src, 8, 8, 1);
            if (c.r <= 0) {
                EXPECT_EQ(r, 0);
            }
            ExpectPixels(fx, [&](int x, int y) {
                bool in = y >= c.top && y <= c.bottom && x >= c.left && x <= c.right;
                return in ? std::pair{x, y} : std::pair{-1, -1};
            });
        }
}

TEST(ShapedBlitTest, LensOfStrengthZeroTakesTheRimAndTheCentre)
{
    for (const sEffectMode& m : kEffectModes) {
        SCOPED_TRACE(m.name);
        cEffectFixture fx(m);
        Prepare(fx);
        ASSERT_TRUE(DDLensBlt(&fx.m_Dst, 7, 8, 3, 0, &fx.m_Src, 9, 6, 0));
        ExpectPixels(fx, [](int x, int y) {
            int dx = x - 7, dy = y - 8, d2 = dx * dx + dy * dy;
            if (d2 > 9)
                return std::pair{-1, -1};
            // With strength 0, D = r = 3. The four pixels straight out at distance 3 keep their
            // own offset, so (10, 8) reads (12, 6); those inside read the source centre (9, 6).
            return d2 == 9 ? std::pair{9 + dx, 6 + dy} : std::pair{9, 6};
        });
    }
}

TEST(ShapedBlitTest, LensOffsetsRoundHalfUpByTruncation)
{
    // r = 4, m = 3: D = 5. Along the middle row the source offset of dx is
    // truncate(dx * 3 / sqrt(25 - dx^2) + 0.5), which is not symmetric.
    const int want[9] = {-3, -1, 0, 0, 0, 1, 1, 2, 4}; // dx = -4 .. 4
    for (const sEffectMode* m : {&kDD32, &kDD8}) {
        SCOPED_TRACE(m->name);
        cEffectFixture fx(*m);
        Prepare(fx);
        // For dx = 4 the offset is 4 * 3 / 3 = 4, and 4.5 truncates to 4; for dx = -4, -4 + 0.5 =
        // -3.5 truncates to -3.
        ASSERT_TRUE(DDLensBlt(&fx.m_Dst, 8, 8, 4, 3, &fx.m_Src, 8, 8, 1));
        for (int dx = -4; dx <= 4; ++dx)
            EXPECT_EQ(fx.Dst(8 + dx, 8), ShapedNamed(8 + want[dx + 4], 8)) << dx;
        // The column is the same mapping turned.
        for (int dy = -4; dy <= 4; ++dy)
            EXPECT_EQ(fx.Dst(8, 8 + dy), ShapedNamed(8, 8 + want[dy + 4])) << dy;
    }
}

TEST(ShapedBlitTest, LensLeavesOutWhatItCannotRead)
{
    struct Case {
        const char* name;
        sEffectSizes sizes;
        int scx, scy;
        std::pair<int, int> kept; // destination offset that must stay
    } cases[] = {
        {"past the screen's right edge", {640, 480, 16, 16}, 638, 100, {3, 0}},
        {"past a small source's right edge", {16, 16, 16, 16}, 14, 8, {3, 0}},
        {"above the source", {16, 16, 16, 16}, 8, 1, {0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectFixture fx(kDD32, c.sizes);
        Prepare(fx);
        // Strength 0 makes the rim pixels the ones that read away from the source centre: with scx
        // = 638 the pixel at +3 needs column 641, which is outside, while the one at -3 reads 635.
        ASSERT_TRUE(DDLensBlt(&fx.m_Dst, 8, 8, 3, 0, &fx.m_Src, c.scx, c.scy, 0));
        EXPECT_EQ(fx.Dst(8 + c.kept.first, 8 + c.kept.second), ShapedBlank());
        EXPECT_EQ(fx.Dst(8 - c.kept.first, 8 - c.kept.second),
                  ShapedNamed(c.scx - c.kept.first, c.scy - c.kept.second));
        EXPECT_EQ(fx.Dst(8, 8), ShapedNamed(c.scx, c.scy));
    }
}

TEST(ShapedBlitTest, LensRefusesItsDegenerateFormsAndAlwaysSkipsTransparentPixels)
{
    cEffectFixture fx(kDD16);
    Prepare(fx);
    std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
    EXPECT_FALSE(DDLensBlt(&fx.m_Dst, 8, 8, 0, 5, &fx.m_Src, 8, 8, 1));
    EXPECT_FALSE(DDLensBlt(&fx.m_Dst, 8, 8, 0, 0, &fx.m_Src, 8, 8, 1));
    EXPECT_FALSE(DDLensBlt(&fx.m_Dst, 8, 8, -1, 5, &fx.m_Src, 8, 8, 1));
    EXPECT_FALSE(DDLensBlt(&fx.m_Dst, 8, 8, 3, -1, &fx.m_Src, 8, 8, 1));
    EXPECT_EQ(Snapshot(&fx.m_Dst), before);
    // With m = 0 the whole inside comes from the centre, which is
    // transparent: only the rim is drawn, flags or not.
    WriteRaw(&fx.m_Src, 8, 8, cEffectFixture::Key());
    ASSERT_TRUE(DDLensBlt(&fx.m_Dst, 8, 8, 3, 0, &fx.m_Src, 8, 8, 0));
    EXPECT_EQ(fx.Dst(8, 8), ShapedBlank());
    // (9, 9) has a squared distance of 2, inside the rim, so it too reads the transparent centre;
    // (11, 8) is on the rim and reads its own place.
    EXPECT_EQ(fx.Dst(9, 9), ShapedBlank());
    EXPECT_EQ(fx.Dst(11, 8), ShapedNamed(11, 8));
}

// Every pixel of a surface through one lock, row by row.
std::vector<uint32_t> Pixels(DDSURFACEDATA* sd)
{
    std::vector<uint32_t> v;
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    if (!lock.Lock(sd, depth))
        return v;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits) +
                               (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
            uint32_t value = 0;
            // Joins the bytes lowest first into the raw pixel value, so 8-, 16- and 32-bit
            // surfaces are compared without converting to colours.
            for (int b = 0; b < lock.m_nBytesPerPixel; ++b)
                value |= uint32_t(p[b]) << (8 * b);
            v.push_back(value);
        }
    return v;
}

struct sLensCase {
    const char* name;
    int cx, cy, r, m, scx, scy;
};

// The lens as each destination pixel sees it: on each axis the source
// offset is the pixel's own offset d, or |d| * m / sqrt(D^2 - |d|^2)
// rounded half up by truncation with d's sign (D the whole number below
// sqrt(m^2 + r^2)); the screen rectangle and the source bound what is
// read, and transparent source pixels are left out.
std::vector<uint32_t> LensByPixel(std::vector<uint32_t> dst, const std::vector<uint32_t>& src, int w, int h,
                                  const sLensCase& c, uint32_t key)
{
    // With m not negative D is at least r, so inside the disc D * D - d2 is never below zero and
    // the root is defined. For r = 188, m = 25 the root is about 189.65 and D is 189.
    const int64_t D = int64_t(std::sqrt(double(int64_t(c.m) * c.m + int64_t(c.r) * c.r)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - c.cx, dy = y - c.cy;
            const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
            if (d2 > int64_t(c.r) * c.r)
                continue;
            const double q = std::sqrt(double(D * D - d2));
            auto offset = [&](int d) {
                // q is zero where d2 equals D * D, as on the rim at strength 0; returning d there
                // avoids dividing by zero.
                if (q == 0)
                    return d;
                const double f = double(d < 0 ? -d : d) * double(c.m) / q;
                // The cast truncates toward zero, so an exact 1.5 becomes 2 on the right and -1 on
                // the left.
                return int((d < 0 ? -f : f) + 0.5);
            };
            const int64_t u = int64_t(c.scx) + offset(dx), v = int64_t(c.scy) + offset(dy);
            // A strong lens or a distant source centre can point far outside, so this check must
            // come before src is indexed.
            if (u < 0 || u >= std::min(w, g_nScreenWidth) || v < 0 || v >= std::min(h, g_nScreenHeight))
                continue;
            const uint32_t p = src[size_t(v) * size_t(w) + size_t(u)];
            if (p != key)
                dst[size_t(y) * size_t(w) + size_t(x)] = p;
        }
    return dst;
}

// As 7 and 41 share no factor, each row has one transparent pixel in every 41 columns; (0, 0) and
// (5, 2) are two of them.
uint32_t NamedWithHoles(int x, int y) { return (x * 7 + y * 3) % 41 == 0 ? cEffectFixture::Key() : ShapedNamed(x, y); }

// Screen-sized lenses, with the centre on the screen, beside each edge and
// far off it, and with the source centre elsewhere: the blit draws exactly
// what each destination pixel's own mapping gives.
TEST(ShapedBlitTest, LensDrawsWhatEachPixelsMappingGives)
{
    const sLensCase cases[] = {
        {"the whole screen through a disc past every edge", 320, 240, 905, 300, 320, 240},
        {"strong, past every edge", 320, 240, 700, 10, 320, 240},
        {"centre left of the screen", -50, 240, 200, 100, -50, 240},
        {"centre right of and below the screen", 700, 520, 150, 20, 600, 400},
        {"centre above the screen, strength 0", 300, -100, 120, 0, 300, 100},
        {"wholly off the screen", -300, -300, 100, 50, 100, 100},
        {"a small lens in the corner", 2, 477, 10, 3, 2, 477},
        {"source centre elsewhere", 320, 240, 160, 80, 100, 50},
        // Offsets of exactly a half (x * m / sqrt(n) = k + 1/2 on 36 of
        // the lens's offsets) round up on the right and down on the left.
        {"offsets of a half", 320, 240, 188, 25, 320, 240},
        {"a lens wider than 4,095 with its rim far off", 320, 240, 5000, 3000, 320, 240},
        {"a source centre far right of the source", 320, 240, 900, 3000, 5000, 240},
    };
    for (const sEffectMode* m : {&kD3DSoft, &kDD8, &kDD16, &kDD32}) {
        cEffectFixture fx(*m, {640, 480, 640, 480});
        FillRaw(&fx.m_Src, NamedWithHoles);
        // The source is read once per mode, since the cases use it only as input; the destination
        // is refilled for each case, or traces of the previous lens would stay in both pictures.
        const std::vector<uint32_t> src = Pixels(&fx.m_Src);
        for (const sLensCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " " << m->name);
            FillRaw(&fx.m_Dst, [](int, int) { return ShapedBlank(); });
            const std::vector<uint32_t> want =
                LensByPixel(Pixels(&fx.m_Dst), src, 640, 480, c, cEffectFixture::Key());
            ASSERT_TRUE(DDLensBlt(&fx.m_Dst, c.cx, c.cy, c.r, c.m, &fx.m_Src, c.scx, c.scy, 0));
            const std::vector<uint32_t> got = Pixels(&fx.m_Dst);
            ASSERT_EQ(got.size(), want.size());
            size_t differ = 0, first = 0;
            // !differ++ counts each mismatch but is true only for the first, so first keeps the
            // earliest index.
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i] && !differ++)
                    first = i;
            EXPECT_EQ(differ, 0u) << "first at " << first % 640 << "," << first / 640;
        }
    }
}

TEST(ShapedBlitTest, RotationFixedPointSineAndCosine)
{
    // Sine and cosine are scaled by 1024 and cut toward zero: the cosine of 30 degrees gives 886.8
    // and becomes 886. The sine of 30 degrees comes out a hair below 0.5 in floating point, hence
    // 511 and not 512.
    struct Case {
        int angle, sn, cs;
    } cases[] = {{0, 0, 1024}, {30, 511, 886}, {45, 724, 724}, {90, 1024, 0}, {180, 0, -1024}, {-30, -511, 886}};
    for (const Case& c : cases) {
        sFixedTurn t = FixedTurn(c.angle);
        EXPECT_EQ(t.sn, c.sn) << c.angle;
        EXPECT_EQ(t.cs, c.cs) << c.angle;
    }
}

TEST(ShapedBlitTest, RotationByZeroCopiesWithThePivotOnTheCentre)
{
    for (const sEffectMode& m : kEffectModes) {
        SCOPED_TRACE(m.name);
        cEffectFixture fx(m);
        Prepare(fx);
        // A 5 x 4 rectangle at (2, 3), pivot at its centre (2, 2).
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 0, &fx.m_Src, 2, 3, 1));
        ExpectPixels(fx, [](int x, int y) {
            // Pivot cell (2, 2) lands on (8, 8), which puts the rectangle's top left at 8 - 2 = 6
            // on both axes.
            int i = x - 6, j = y - 6;
            return i >= 0 && i < 5 && j >= 0 && j < 4 ? std::pair{2 + i, 3 + j} : std::pair{-1, -1};
        });
    }
}

TEST(ShapedBlitTest, RotationBy90TurnsARowIntoAColumn)
{
    for (const sEffectMode& m : kEffectModes) {
        SCOPED_TRACE(m.name);
        cEffectFixture fx(m);
        Prepare(fx);
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 3, 1, 1, 0, 90, &fx.m_Src, 4, 5, 0));
        // The pixel grid turns about the pivot cell; the quad turns the
        // rectangle about the pivot's corner, one column further left.
        int column = m.bUseD3D && !m.bSystemMemory ? 7 : 8;
        // A positive angle turns clockwise on the screen: read downwards from y = 7, the column
        // holds source pixels (4, 5), (5, 5) and (6, 5).
        ExpectPixels(fx, [&](int x, int y) {
            return x == column && y >= 7 && y <= 9 ? std::pair{4 + (y - 7), 5} : std::pair{-1, -1};
        });
    }
}

TEST(ShapedBlitTest, RotationBy45WritesOnlyTheRectanglesPixels)
{
    for (const sEffectMode& m : kEffectModes) {
        SCOPED_TRACE(m.name);
        cEffectFixture fx(m, {16, 16, 32, 32});
        Prepare(fx);
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 16, 16, 8, 8, 4, 4, 45, &fx.m_Src, 4, 4, 1));
        std::vector<uint32_t> inRect;
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                inRect.push_back(ShapedNamed(x, y));
        int written = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t p = fx.Dst(x, y);
                if (p == ShapedBlank())
                    continue;
                ++written;
                ASSERT_NE(std::find(inRect.begin(), inRect.end(), p), inRect.end()) << x << "," << y;
                // Within the turned square's reach of the centre.
                ASSERT_LE(std::abs(x - 16) + std::abs(y - 16), 8) << x << "," << y;
            }
        // The rectangle has 64 pixels; 12 either way allow for pixels lost or doubled by the turn.
        EXPECT_GE(written, 52);
        EXPECT_LE(written, 76);
    }
}

TEST(ShapedBlitTest, RotationKeyDrawColourAndTargets)
{
    {
        cEffectFixture fx(kDD32);
        Prepare(fx);
        // Source (2, 3) is the rectangle's top left and lands on (6, 6), the pixel checked after
        // both blits.
        WriteRaw(&fx.m_Src, 2, 3, cEffectFixture::Key());
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 0, &fx.m_Src, 2, 3, 1));
        EXPECT_EQ(fx.Dst(6, 6), ShapedBlank()) << "transparent pixels are left out with flags 1";
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 0, &fx.m_Src, 2, 3, 0));
        EXPECT_EQ(fx.Dst(6, 6), cEffectFixture::Key());
    }
    {
        cEffectFixture fx(kQuad);
        Prepare(fx);
        // The quad is drawn with the current draw colour (modulated).
        DDSetDrawColor(0xFF808080);
        ASSERT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 0, &fx.m_Src, 2, 3, 1));
        DDResetDrawColor();
        // Source (2, 3) is (19, 29, 77); scaled by 128 / 255 it becomes (9, 14, 38).
        EXPECT_EQ(RgbOf(fx.Dst(6, 6)), (sRgb8{19 * 128 / 255, 29 * 128 / 255, 77 * 128 / 255}));
        // A destination that cannot be drawn to gets nothing.
        Prepare(fx);
        fx.m_Dst.lpDT->bRenderTarget = 0;
        std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
        // The result is still true though nothing is drawn, so a caller cannot tell the two apart
        // by it.
        EXPECT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 30, &fx.m_Src, 2, 3, 1));
        EXPECT_TRUE(DDRotateBlt(nullptr, 8, 8, 5, 4, 2, 2, 30, &fx.m_Src, 2, 3, 1));
        EXPECT_EQ(Snapshot(&fx.m_Dst), before);
        // A vertex buffer that cannot be locked draws nothing either.
        fx.m_Dst.lpDT->bRenderTarget = 1;
        // The failing buffer belongs to the source surface. bRenderTarget is set back to 1 first,
        // so the lock is the one thing left to stop the draw.
        fx.m_Src.lpDT->lpVB->bLockFails = true;
        EXPECT_TRUE(DDRotateBlt(&fx.m_Dst, 8, 8, 5, 4, 2, 2, 30, &fx.m_Src, 2, 3, 1));
        EXPECT_EQ(Snapshot(&fx.m_Dst), before);
        fx.m_Src.lpDT->lpVB->bLockFails = false;
    }
}

// Every pixel effect, on one pair of surfaces.
struct sEffectCall {
    const char* name;
    std::function<bool(DDSURFACEDATA*, DDSURFACEDATA*)> run;
};
const sEffectCall kPixelEffects[] = {
    {"colour", [](DDSURFACEDATA* d, DDSURFACEDATA* s) {
         return DDColorBlt(d, 0, 0, 8, 8, s, 0, 0, 0, g_PalCurrent, g_BlendTable, 5, 1);
     }},
    {"translucent", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDTranslucentBlt(d, 0, 0, 8, 8, s, 0, 0, 0, g_BlendTable); }},
    {"fade", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDFade_UnPal(d, 100, 1, 2, 3, s); }},
    {"mosaic", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDMosaicBlt(d, 0, 0, 8, 8, 2, s, 0, 0, 0); }},
    {"blur", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDBlurBlt(d, 0, 0, 8, 8, 1, 1, s, 0, 0, 0); }},
    {"lens", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDLensBlt(d, 4, 4, 3, 2, s, 4, 4, 0); }},
    {"rotation", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { return DDRotateBlt(d, 4, 4, 8, 8, 4, 4, 30, s, 0, 0, 0); }},
};

TEST(ShapedBlitTest, FailedLocksChangeNothingAndLeaveNoSurfaceLocked)
{
    for (const sEffectCall& e : kPixelEffects)
        for (int held = 0; held < 2; ++held) {
            SCOPED_TRACE(testing::Message() << e.name << (held ? " destination held" : " source held"));
            cEffectFixture fx(kDD32);
            Prepare(fx);
            std::vector<uint32_t> before = Snapshot(&fx.m_Dst);
            {
                // Holding one surface's lock makes the effect's own lock fail. The inner scope
                // must end before Snapshot and the two final locks, which need the surface free.
                cSurfaceLock hold;
                ASSERT_TRUE(hold.Lock(held ? &fx.m_Dst : &fx.m_Src, 32));
                EXPECT_FALSE(e.run(&fx.m_Dst, &fx.m_Src));
            }
            EXPECT_EQ(Snapshot(&fx.m_Dst), before);
            // Both surfaces can be locked again: nothing was left locked.
            cSurfaceLock a, b;
            EXPECT_TRUE(a.Lock(&fx.m_Dst, 32));
            EXPECT_TRUE(b.Lock(&fx.m_Src, 32));
        }
}

} // namespace

#include "game/core/PixelCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

TEST(PixelCoreTest, BltFastRefusesRectanglesOutsideEitherSurface)
{
    cPixelBuffer src, dst;
    src.Create(8, 8, 16);
    dst.Create(8, 8, 16);
    struct Case {
        const char* name;
        int x, y;
        RECT rc;
        int32_t result;
    } cases[] = {
        {"inside", 0, 0, {0, 0, 8, 8}, DD_OK},
        {"source past the right", 0, 0, {1, 0, 9, 8}, DDERR_INVALIDRECT},
        {"destination past the bottom", 0, 1, {0, 0, 8, 8}, DDERR_INVALIDRECT},
        {"empty", 0, 0, {3, 3, 3, 5}, DDERR_INVALIDRECT},
        {"inverted", 0, 0, {5, 0, 3, 5}, DDERR_INVALIDRECT},
        {"negative destination", -1, 0, {0, 0, 4, 4}, DDERR_INVALIDRECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoftBltFast(dst, c.x, c.y, src, c.rc, 0), c.result);
    }
}

// The keyed fast blit at every depth: source pixels holding the key leave
// the target, all others replace it, for row lengths that leave every count
// of pixels after the groups taken at once; and a row blitted onto itself
// one pixel to the right takes each pixel after the ones before it were
// written (a run of non-key pixels repeats its first).
TEST(PixelCoreTest, KeyedBltFastKeepsTargetUnderKeyPixels)
{
    for (int depth : {8, 16, 32}) {
        const uint32_t key = depth == 8 ? 0xC3u : depth == 16 ? 0xF81Fu : 0x00FF00FFu;
        const uint32_t mask = depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
        // Every fifth pixel the key, the others anything else.
        auto value = [&](int x, int y, uint32_t salt) {
            uint32_t v = (uint32_t(x) * 2654435761u + uint32_t(y) * salt) & mask;
            return (x + 2 * y) % 5 == 1 ? key : v == key ? v ^ 1u : v;
        };
        for (int w = 1; w <= 35; ++w) {
            SCOPED_TRACE(testing::Message() << depth << " bits, " << w << " wide");
            cPixelBuffer src, dst;
            src.Create(w, 3, depth);
            dst.Create(w + 2, 3, depth);
            src.bHasColorKey = true;
            src.dwColorKey = key;
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < w; ++x)
                    src.SetPixel(x, y, value(x, y, 40503u));
                for (int x = 0; x < w + 2; ++x)
                    dst.SetPixel(x, y, value(x + 1, y, 977u));
            }
            const cPixelBuffer before = dst;
            ASSERT_EQ(SoftBltFast(dst, 1, 0, src, RECT{0, 0, w, 3}, DDBLTFAST_SRCCOLORKEY), DD_OK);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w + 2; ++x) {
                    bool inside = x >= 1 && x <= w;
                    uint32_t s = inside ? src.GetPixel(x - 1, y) : key;
                    ASSERT_EQ(dst.GetPixel(x, y), s != key ? s : before.GetPixel(x, y)) << x << "," << y;
                }
            // The same buffer as source and target, one pixel apart.
            std::vector<uint32_t> want(size_t(w) + 2);
            for (int x = 0; x < w + 2; ++x)
                want[size_t(x)] = dst.GetPixel(x, 0);
            for (int x = 0; x < w; ++x)
                if (want[size_t(x)] != key)
                    want[size_t(x) + 1] = want[size_t(x)];
            dst.bHasColorKey = true;
            dst.dwColorKey = key;
            ASSERT_EQ(SoftBltFast(dst, 1, 0, dst, RECT{0, 0, w, 1}, DDBLTFAST_SRCCOLORKEY), DD_OK);
            for (int x = 0; x < w + 2; ++x)
                ASSERT_EQ(dst.GetPixel(x, 0), want[size_t(x)]) << "over itself, " << x;
        }
    }
}

// A device drawing into a black 32 x 32 target from a texture whose texel
// (x, y) holds (x, y) in its low bytes, opaque.
struct sRaster {
    cSoftDevice dev;
    cPixelBuffer tex;
    cVertexBuffer vb;
    sRaster(int texW, int texH)
    {
        dev.Create(32, 32);
        tex.Create(texW, texH, 32);
        for (int y = 0; y < texH; ++y)
            for (int x = 0; x < texW; ++x)
                tex.SetPixel(x, y, 0xFF000000u | uint32_t(y) << 8 | uint32_t(x) | 0x800000u);
        dev.m_pTexture = &tex;
        dev.m_pStream = &vb;
        dev.m_bAlphaBlend = true;
    }
    uint32_t At(int x, int y) const { return dev.m_BackBuffer.GetPixel(x, y); }
};

// Sets vertex k (strip order) at (x, y) with texture coordinate (u, v).
void Put(cVertexBuffer& vb, int k, double x, double y, double u, double v, uint32_t diffuse = 0xFFFFFFFF)
{
    vb.v[k] = sQuadVertex{float(x), float(y), 0, 1, diffuse, float(u), float(v)};
}

TEST(PixelCoreTest, TurnedQuadsShareEdgesWithoutGapsOrOverlaps)
{
    // A parallelogram cut along a slanted line into two quads; drawn with
    // half-transparent white onto black, a pixel drawn twice would be
    // brighter than one drawn once.
    sRaster r(4, 4);
    r.dev.m_Stage = sTextureStage{D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                  D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    const uint32_t half = 0x80FFFFFF;
    auto corner = [](double s, double t) { return std::pair{3.3 + s * 20 + t * 7.1, 2.7 + s * 5.3 + t * 21.9}; };
    for (double s0 : {0.0, 0.37}) {
        double s1 = s0 == 0 ? 0.37 : 1.0;
        auto [x0, y0] = corner(s0, 0);
        auto [x1, y1] = corner(s0, 1);
        auto [x2, y2] = corner(s1, 0);
        auto [x3, y3] = corner(s1, 1);
        Put(r.vb, 0, x0, y0, 0, 0, half);
        Put(r.vb, 1, x1, y1, 0, 1, half);
        Put(r.vb, 2, x2, y2, 1, 0, half);
        Put(r.vb, 3, x3, y3, 1, 1, half);
        ASSERT_EQ(r.dev.DrawQuad(), DD_OK);
    }
    // Inside the whole parallelogram (s, t in [0, 1]) by its own test.
    auto inside = [&](double px, double py) {
        // Solve p = corner(0, 0) + s * (20, 5.3) + t * (7.1, 21.9).
        double dx = px - 3.3, dy = py - 2.7, det = 20 * 21.9 - 7.1 * 5.3;
        double s = (dx * 21.9 - dy * 7.1) / det, t = (20 * dy - 5.3 * dx) / det;
        const double m = 1e-3;
        if (s > m && s < 1 - m && t > m && t < 1 - m)
            return 1;
        if (s < -m || s > 1 + m || t < -m || t > 1 + m)
            return 0;
        return -1; // on the outline: either way
    };
    int once = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t c = r.At(x, y) & 0xFF;
            ASSERT_TRUE(c == 0 || c == 128) << "drawn twice at " << x << "," << y;
            int in = inside(x, y);
            if (in >= 0) {
                ASSERT_EQ(c == 128, in == 1) << "at " << x << "," << y;
            }
            once += c == 128;
        }
    // The parallelogram's area is 400.37 pixels.
    EXPECT_NEAR(once, 400, 8);
}

TEST(PixelCoreTest, TurnedQuadSamplesTexelCentresWithWrapAddressing)
{
    struct Case {
        const char* name;
        int texW;
        double u0, u1; // across the 8 pixel rows of a quad turned by 90 degrees
        int first;     // texel of row 0; each row one texel further, wrapped
    } cases[] = {
        {"inside the texture", 8, 0, 1, 0},
        {"twice round a power of two", 4, 0, 2, 0},
        {"twice round three texels", 3, 0, 8.0 / 3, 0},
        {"from below zero", 4, -0.5, 1.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sRaster r(c.texW, 4);
        r.dev.m_bAlphaBlend = false;
        // 8 x 4 texels turned: u runs down the rows, v along the columns.
        double x = 10.5, y = 2.5;
        Put(r.vb, 0, x, y, c.u0, 0);
        Put(r.vb, 1, x - 4, y, c.u0, 1);
        Put(r.vb, 2, x, y + 8, c.u1, 0);
        Put(r.vb, 3, x - 4, y + 8, c.u1, 1);
        ASSERT_EQ(r.dev.DrawQuad(), DD_OK);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 4; ++col) {
                int tu = ((c.first + row) % c.texW + c.texW) % c.texW, tv = 3 - col;
                ASSERT_EQ(r.At(7 + col, 3 + row) & 0xFFFF, uint32_t(tv << 8 | tu)) << row << "," << col;
            }
        EXPECT_EQ(r.At(6, 5), 0u);
        EXPECT_EQ(r.At(11, 5), 0u);
        EXPECT_EQ(r.At(8, 2), 0u);
        EXPECT_EQ(r.At(8, 11), 0u);
    }
}

TEST(PixelCoreTest, TurnedQuadInterpolatesTheDiffuseColour)
{
    sRaster r(2, 2);
    r.dev.m_bAlphaBlend = false;
    r.dev.m_Stage = sTextureStage{D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                  D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    // Black on the left, white on the right, the quad slightly turned.
    Put(r.vb, 0, 0, 0.1, 0, 0, 0xFF000000);
    Put(r.vb, 1, 0, 31, 0, 1, 0xFF000000);
    Put(r.vb, 2, 31, 0, 1, 0, 0xFFFFFFFF);
    Put(r.vb, 3, 31, 31.1, 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(r.dev.DrawQuad(), DD_OK);
    for (int x = 1; x < 31; ++x) {
        uint32_t c = r.At(x, 15) & 0xFF;
        EXPECT_NEAR(double(c), x * 255.0 / 31, 1.0) << x;
    }
}

// Blending over a target whose pixels take every channel value: each channel
// becomes (src * a + dst * (255 - a)) rounded to the nearest of /255, for a
// quad of one colour (the fades' darkening quad) and for a texture whose
// alpha the diffuse colour halves (the translucent blit).
TEST(PixelCoreTest, AlignedQuadsBlendEveryChannelWithRounding)
{
    auto channel = [](uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; };
    auto fill = [](cSoftDevice& dev) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t v = uint32_t(y * 32 + x) * 97u;
                dev.m_BackBuffer.SetPixel(x, y, (v & 0xFF) | ((v * 3) & 0xFF) << 8 | ((v * 7) & 0xFF) << 16
                                                    | ((v * 11) & 0xFF) << 24);
            }
    };
    struct sCase {
        const char* name;
        sTextureStage stage;
        uint32_t diffuse;
    };
    const sCase cases[] = {
        {"one colour", {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE},
         0x5A20C0F0},
        {"half alpha", {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
         0x80FFFFFF},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sRaster r(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                r.tex.SetPixel(x, y, uint32_t(x * 8) << 24 | uint32_t(y * 8) << 16 | uint32_t(x * 5) << 8 | uint32_t(y * 3));
        fill(r.dev);
        const cPixelBuffer before = r.dev.m_BackBuffer;
        r.dev.m_Stage = c.stage;
        Put(r.vb, 0, -0.5, -0.5, 0, 0, c.diffuse);
        Put(r.vb, 1, -0.5, 31.5, 0, 1, c.diffuse);
        Put(r.vb, 2, 31.5, -0.5, 1, 0, c.diffuse);
        Put(r.vb, 3, 31.5, 31.5, 1, 1, c.diffuse);
        ASSERT_EQ(r.dev.DrawQuad(), DD_OK);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t d = before.GetPixel(x, y), t = r.tex.GetPixel(x, y);
                uint32_t src = c.diffuse;
                if (c.stage.nColorOp == D3DTOP_MODULATE)
                    src = (t & 0xFFFFFF) | ((t >> 24) * 0x80 / 255) << 24;
                uint32_t a = src >> 24, want = 0;
                for (int k = 0; k < 32; k += 8)
                    want |= (k == 24 ? channel(a, d >> 24, a) : channel((src >> k) & 0xFF, (d >> k) & 0xFF, a)) << k;
                ASSERT_EQ(r.At(x, y), want) << x << "," << y;
            }
    }
}

// The unscaled sprite blit with alpha blending, row by row: opaque texels
// replace the target, clear ones keep it, the others blend with rounding,
// in short rows (a sprite) and long ones (a background), of every length
// modulo the pixels taken at once, wherever in the row the odd texel lies.
TEST(PixelCoreTest, SpriteRowsCopyKeepOrBlendEachTexel)
{
    auto channel = [](uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; };
    struct sRow {
        const char* name;
        uint32_t (*alpha)(int x, int n);
    };
    const sRow kinds[] = {
        {"opaque", [](int, int) { return 255u; }},
        {"keyed", [](int x, int) { return x % 7 == 3 ? 0u : 255u; }},
        {"clear", [](int, int) { return 0u; }},
        {"last clear", [](int x, int n) { return x == n - 1 ? 0u : 255u; }},
        {"last half", [](int x, int n) { return x == n - 1 ? 128u : 255u; }},
        {"first half", [](int x, int) { return x == 0 ? 77u : 255u; }},
        {"mixed", [](int x, int) { return x % 3 == 0 ? 0u : x % 3 == 1 ? 255u : uint32_t(x * 37 % 254 + 1); }},
    };
    for (int n : {1, 3, 5, 6, 7, 32, 33, 64, 100, 127}) {
        cSoftDevice dev;
        dev.Create(n, int(std::size(kinds)));
        cPixelBuffer tex;
        tex.Create(128, int(std::size(kinds)), 32);
        for (int y = 0; y < int(std::size(kinds)); ++y)
            for (int x = 0; x < 128; ++x) {
                tex.SetPixel(x, y, kinds[y].alpha(x, n) << 24 | uint32_t(x * 2 + y) << 16 | uint32_t(x * 5) << 8 | 0x40u);
                dev.m_BackBuffer.SetPixel(x % n, y, 0x11000000u * uint32_t(y) | uint32_t(x * 3 + 9) << 8 | 0x990000u);
            }
        const cPixelBuffer before = dev.m_BackBuffer;
        cVertexBuffer vb;
        SetQuad(vb, 0, 0, float(n), float(std::size(kinds)), 0, 0, float(n), float(std::size(kinds)), 128,
                int(std::size(kinds)), 0xFFFFFFFF);
        dev.m_pTexture = &tex;
        dev.m_pStream = &vb;
        dev.m_bAlphaBlend = true;
        ASSERT_EQ(dev.DrawQuad(), DD_OK);
        for (int y = 0; y < int(std::size(kinds)); ++y) {
            SCOPED_TRACE(testing::Message() << kinds[y].name << ", " << n << " texels");
            for (int x = 0; x < n; ++x) {
                uint32_t t = tex.GetPixel(x, y), d = before.GetPixel(x, y), a = t >> 24, want = 0;
                if (a == 255 || a == 0) {
                    want = a ? t : d;
                } else {
                    for (int k = 0; k < 32; k += 8)
                        want |= (k == 24 ? channel(a, d >> 24, a) : channel((t >> k) & 0xFF, (d >> k) & 0xFF, a)) << k;
                }
                ASSERT_EQ(dev.m_BackBuffer.GetPixel(x, y), want) << x;
            }
        }
    }
}

// A sprite row drawn onto its own texture one texel to the right takes each
// texel after the ones before it were written, as a texel-by-texel blit
// does: an opaque run repeats its first texel, a clear texel keeps what the
// texel before it left there.
TEST(PixelCoreTest, SpriteRowDrawnOverItselfTakesTexelsInOrder)
{
    constexpr int kW = 40;
    cSoftDevice dev;
    dev.Create(kW, 1);
    cPixelBuffer& buf = dev.m_BackBuffer;
    for (int x = 0; x < kW; ++x)
        buf.SetPixel(x, 0, (x % 5 == 2 ? 0u : 0xFF000000u) | uint32_t(x * 9 + 1));
    std::vector<uint32_t> want(kW);
    for (int x = 0; x < kW; ++x)
        want[size_t(x)] = buf.GetPixel(x, 0);
    for (int x = 0; x < kW - 1; ++x)
        if (want[size_t(x)] >> 24 == 255)
            want[size_t(x) + 1] = want[size_t(x)];
    cVertexBuffer vb;
    SetQuad(vb, 1, 0, float(kW - 1), 1, 0, 0, float(kW - 1), 1, kW, 1, 0xFFFFFFFF);
    dev.m_pTexture = &buf;
    dev.m_pStream = &vb;
    dev.m_bAlphaBlend = true;
    ASSERT_EQ(dev.DrawQuad(), DD_OK);
    for (int x = 0; x < kW; ++x)
        EXPECT_EQ(buf.GetPixel(x, 0), want[size_t(x)]) << x;
}

} // namespace

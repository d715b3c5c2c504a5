/*
 * Checks where the plain blits put their pixels: clipping, stretching, mirroring, fills, key
 * pixels, colour operations and the surface lock beneath them. The source is painted with tags
 * that encode their own position, so a destination pixel tells which source pixel it came from.
 * Most tests build a cBlitFixture, make one call and compare the result with tags or with
 * kUntouched, many of them over the whole destination. The same fixture runs on DirectDraw or
 * Direct3D, and results are read through At, which evens out the top byte.
 */
#include "tests/game/core/GraphicsFixture.h"

#include <climits>

namespace {

// Its red byte is 0x12 where Tag writes 0x01, so an untouched pixel can't be taken for a copied
// one. Tag keeps x and y in one byte each, which holds while surfaces are at most 256 pixels a
// side; Tag(3, 4) is 0xFF010403.
constexpr uint32_t kUntouched = 0xFF123456;

// Pixel value that names its own position: source (x, y) -> tag.
uint32_t Tag(int x, int y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 8 | 0x10000u; }

// The pitch counts pixels, not bytes, so it can index a uint32_t pointer directly. The value
// callback is a plain function pointer, which limits callers to functions and lambdas without
// captures. The lock ends with its scope.
void Paint(DDSURFACEDATA* sd, uint32_t (*value)(int, int))
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, 32));
    uint32_t* p = static_cast<uint32_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            p[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = value(x, y);
}

// A 32-bit display of either personality with a painted source and a
// destination filled with kUntouched.
class cBlitFixture : public cGfxFixture {
public:
    explicit cBlitFixture(int bUseD3D, int srcW = 32, int srcH = 32, int dstW = 64, int dstH = 64, int bSys = 0)
        : cGfxFixture(false)
    {
        // The base is constructed first and Init picks the display mode here, before the surfaces
        // are created, because they are made for the mode in force.
        EXPECT_TRUE(Init(bUseD3D ? kGfxModes[0] : kGfxModes[4]));
        EXPECT_TRUE(DDCreateOffScreen(&m_Src, srcW, srcH, 0, 1, bSys, 0, 0));
        EXPECT_TRUE(DDCreateOffScreen(&m_Dst, dstW, dstH, 0, 1, bSys, 0, 0));
        Paint(&m_Src, Tag);
        Paint(&m_Dst, [](int, int) { return kUntouched; });
    }
    // This body runs before the base destructor, so both surfaces are released while the base
    // fixture still exists.
    ~cBlitFixture()
    {
        DDReleaseSurface(&m_Src);
        DDReleaseSurface(&m_Dst);
    }
    // On DirectDraw the top byte is forced to 0xFF so that pixels compare equal to Tag and
    // kUntouched. On Direct3D it is left as read, so a wrong alpha fails the comparison.
    uint32_t At(int x, int y) { return ReadPixel(&m_Dst, x, y) | (g_lpD3DData ? 0 : 0xFF000000u); }

    DDSURFACEDATA m_Src, m_Dst;
};

// Expected: the destination rectangle [left, right) x [top, bottom) holds the
// source pixel at dest + offset, everything else is untouched.
struct sExpect {
    // dx and dy are source minus destination: a blit to x = 5 from source column 3 has dx = -2. An
    // empty rectangle means that nothing may be drawn.
    int left, top, right, bottom, dx, dy;
};

// Scans the whole destination, so stray pixels outside the rectangle fail as well as wrong ones
// inside. The first mismatch ends the scan.
void ExpectCopy(cBlitFixture& fx, const sExpect& e)
{
    for (int y = 0; y < fx.m_Dst.nHeight; ++y)
        for (int x = 0; x < fx.m_Dst.nWidth; ++x) {
            bool in = x >= e.left && x < e.right && y >= e.top && y < e.bottom;
            ASSERT_EQ(fx.At(x, y), in ? Tag(x + e.dx, y + e.dy) : kUntouched) << "at " << x << "," << y;
        }
}

TEST(BlitTest, DirectDrawBltClipsEverySide)
{
    // A negative destination x moves the source start: at x = -10, column 0 shows source column
    // 10. A negative source x only shortens the copy: with -8, 24 of 32 columns remain and still
    // start at destination 5, unlike the effect blits, which shift the destination. In the cases
    // with the largest int, x + w doesn't fit an int, so the edges can't be found by plain
    // addition.
    struct Case {
        const char* name;
        int srcW, x, y, w, h, sx, sy;
        sExpect expect;
    } cases[] = {
        {"inside", 32, 5, 6, 10, 12, 3, 4, {5, 6, 15, 18, -2, -2}},
        {"negative x cuts the source's left", 32, -10, 0, 32, 32, 0, 0, {0, 0, 22, 32, 10, 0}},
        {"negative source x does not move the destination", 32, 5, 0, 32, 32, -8, 0, {5, 0, 29, 32, -5, 0}},
        {"right and bottom edges", 32, 50, 40, 32, 32, 0, 0, {50, 40, 64, 64, -50, -40}},
        {"negative y", 32, 0, -7, 32, 32, 0, 0, {0, 0, 32, 25, 0, 7}},
        {"wide source at negative x", 128, -10, 0, 128, 32, 0, 0, {0, 0, 64, 32, 10, 0}},
        {"wholly outside", 32, 70, 0, 32, 32, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"wholly above", 32, 0, -40, 32, 32, 0, 0, {0, 0, 0, 0, 0, 0}},
        // Corners and sizes as a file may hold them.
        {"size of the largest int", 32, 5, 6, INT_MAX, INT_MAX, 0, 0, {5, 6, 37, 38, -5, -6}},
        {"corner at the smallest int", 32, INT_MIN, INT_MIN, 32, 32, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"corner at the largest int", 32, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"source corner at the smallest int", 32, 0, 0, INT_MAX, 32, INT_MIN, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cBlitFixture fx(0, c.srcW);
        DDBlt(&fx.m_Dst, c.x, c.y, c.w, c.h, &fx.m_Src, c.sx, c.sy, 0);
        ExpectCopy(fx, c.expect);
    }
}

TEST(BlitTest, StretchBltClipsByTheScaledSource)
{
    // For twice the size at x = -8 the map is (x + 8) / 2, so column 0 shows source 4 and the last
    // drawn column, 23, shows 15. For half the size at y = -4 it is (4y + 16) / 2, so row 0 shows
    // source row 8. In the cases that draw nothing the map isn't evaluated.
    struct Case {
        const char* name;
        int bUseD3D, x, y, w, h, sx, sy, sw, sh;
        int left, top, right, bottom;
        // Source column of destination column x: (x * num + off) / den.
        int numX, offX, numY, offY, den;
    } cases[] = {
        // Twice the size, cut at the left: destination 0 shows source 4.
        {"2x at negative x", 0, -8, 0, 32, 32, 0, 0, 16, 16, 0, 0, 24, 32, 1, 8, 1, 0, 2},
        {"2x past the right", 0, 48, 0, 32, 32, 0, 0, 16, 16, 48, 0, 64, 32, 1, -48, 1, 0, 2},
        {"half size at negative y", 0, 0, -4, 16, 8, 0, 0, 32, 16, 0, 0, 16, 4, 4, 0, 4, 16, 2},
        {"2x at negative x", 1, -8, 0, 32, 32, 0, 0, 16, 16, 0, 0, 24, 32, 1, 8, 1, 0, 2},
        {"2x past the bottom", 1, 0, 48, 32, 32, 0, 0, 16, 16, 0, 48, 32, 64, 1, 0, 1, -48, 2},
        // Corners as a file may hold them: far off, nothing drawn.
        {"corner at the smallest int", 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 16, 16, 0, 0, 0, 0, 1, 0, 1, 0, 1},
        {"corner at the largest int", 1, INT_MAX, 0, INT_MAX, 32, 0, 0, 16, 16, 0, 0, 0, 0, 1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.bUseD3D ? " D3D" : " DD"));
        cBlitFixture fx(c.bUseD3D);
        DDStretchBlt(&fx.m_Dst, c.x, c.y, c.w, c.h, &fx.m_Src, c.sx, c.sy, c.sw, c.sh, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                uint32_t want = in ? Tag((x * c.numX + c.offX) / c.den, (y * c.numY + c.offY) / c.den) : kUntouched;
                ASSERT_EQ(fx.At(x, y), want) << "at " << x << "," << y;
            }
    }
}

// A negative width reads leftwards from just before the given corner: source 64 with width -32
// covers columns 63 down to 32. The source is 96 wide so that reading to the right of 64 would
// give valid but wrong tags.
TEST(BlitTest, Direct3DNegativeSourceWidthMirrors)
{
    cBlitFixture fx(1, 96, 32);
    DDStretchBlt(&fx.m_Dst, 0, 0, 32, 32, &fx.m_Src, 64, 0, -32, 32, 0);
    for (int x = 0; x < 32; ++x)
        ASSERT_EQ(fx.At(x, 5), Tag(63 - x, 5)) << x;
    // Mirrored and cut at the left edge.
    DDStretchBlt(&fx.m_Dst, -4, 40, 32, 8, &fx.m_Src, 64, 0, -32, 8, 0);
    // The cut takes four columns off the mirrored start, so column 0 shows 63 - 4 = 59. The blit
    // ends at -4 + 32 = 28, which makes column 27 the last one drawn, with source 32.
    EXPECT_EQ(fx.At(0, 40), Tag(59, 0));
    EXPECT_EQ(fx.At(27, 47), Tag(32, 7));
    EXPECT_EQ(fx.At(28, 40), kUntouched);
}

// The rectangle is cut, not moved: x = -5 with width 20 ends at 15. INT_MIN plus INT_MAX is -1, so
// that rectangle ends before the surface begins, and 10 plus INT_MAX has to stop at the edge
// instead of wrapping round.
TEST(BlitTest, FillRectClipsEverySide)
{
    struct Case {
        int x, y, w, h;
        RECT expect;
    } cases[] = {
        {-5, 0, 20, 4, {0, 0, 15, 4}},
        {60, 2, 10, 3, {60, 2, 64, 5}},
        {-5, -5, 100, 100, {0, 0, 64, 64}},
        {10, 62, 4, 10, {10, 62, 14, 64}},
        {70, 0, 5, 5, {0, 0, 0, 0}},
        {10, 10, INT_MAX, INT_MAX, {10, 10, 64, 64}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0, 0, 0, 0}},
    };
    for (int d3d : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (d3d ? "D3D " : "DD ") << c.x << "," << c.y << " " << c.w << "x" << c.h);
            cBlitFixture fx(d3d);
            g_PalLoaded[9] = PALETTEENTRY{10, 20, 30, 0};
            DDFillRect(&fx.m_Dst, c.x, c.y, c.w, c.h, 9);
            // The expected colour comes from the program's own conversion, so this test is about
            // the rectangle and not about channel order.
            uint32_t fill = PalNumToRGB(9) | 0xFF000000u;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    bool in = x >= c.expect.left && x < c.expect.right && y >= c.expect.top && y < c.expect.bottom;
                    ASSERT_EQ(fx.At(x, y), in ? fill : kUntouched) << x << "," << y;
                }
        }
    }
}

// The last fixture argument puts both surfaces in system memory. Even source columns hold 0, the
// key: with flags 0 they overwrite the destination, with flags 1 they leave it alone. Column 40
// lies beyond the 32 copied ones.
TEST(BlitTest, SoftwareCopySkipsKeyPixelsOnlyWhenAsked)
{
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        cBlitFixture fx(1, 32, 32, 64, 64, 1);
        Paint(&fx.m_Src, [](int x, int y) { return x % 2 ? Tag(x, y) : 0u; });
        DDBlt(&fx.m_Dst, 0, 0, 32, 32, &fx.m_Src, 0, 0, flags);
        EXPECT_EQ(fx.At(1, 0), Tag(1, 0));
        EXPECT_EQ(fx.At(2, 0), flags ? kUntouched : 0u);
        EXPECT_EQ(fx.At(40, 0), kUntouched);
    }
}

TEST(BlitTest, ColourOperationsOfTheQuad)
{
    // Modulating by 0x80 halves the channels: 0x80 becomes 0x40. Adding saturates, so 0xF0 + 0x10
    // stays at 0xFF, and subtracting stops at 0, as 0x20 - 0x40 shows. Alpha is 0xFF in each
    // expected result, also after the subtraction.
    struct Case {
        const char* name;
        int color, op;
        uint32_t texel, expect;
    } cases[] = {
        {"modulate by grey", int(0xFF808080), D3DTOP_MODULATE, 0xFFFF8040, 0xFF804020},
        {"diffuse only", int(0xFF0000FF), D3DTOP_SELECTARG2, 0xFFFF8040, 0xFF0000FF},
        {"add", int(0xFF101010), D3DTOP_ADD, 0xFFF08040, 0xFFFF9050},
        {"subtract", int(0xFF404040), D3DTOP_SUBTRACT, 0xFF208040, 0xFF004000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cBlitFixture fx(1);
        // Static because Paint takes a plain function pointer and the lambda can't capture the
        // case.
        static uint32_t s_texel;
        s_texel = c.texel;
        Paint(&fx.m_Src, [](int, int) { return s_texel; });
        int color[2] = {c.color, c.op};
        DDBltColor(&fx.m_Dst, 0, 0, 4, 4, &fx.m_Src, 0, 0, 1, color);
        EXPECT_EQ(fx.At(1, 1), c.expect);
        // The blit state is back to its defaults afterwards.
        EXPECT_EQ(g_lpD3DData->dwDrawColor, 0xFFFFFFFFu);
        EXPECT_EQ(g_lpD3DData->dwColorOp, D3DTOP_MODULATE);
    }
}

// Alpha 0x80 is 128 of 255, so red comes out near 128 and the blue below keeps 127. The tolerance
// of 1 allows for rounding.
TEST(BlitTest, HalfTransparentTexelsBlendOverTheDestination)
{
    cBlitFixture fx(1);
    Paint(&fx.m_Src, [](int, int) { return 0x80FF0000u; });
    Paint(&fx.m_Dst, [](int, int) { return 0xFF0000FFu; });
    DDBlt(&fx.m_Dst, 0, 0, 2, 2, &fx.m_Src, 0, 0, 1);
    uint32_t p = fx.At(0, 0);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int(p & 0xFF), 127, 1);
}

// A surface takes one lock at a time. The refused lock has to keep m_lpSD null, because that is
// how Unlock knows it holds nothing; otherwise it would release the lock that first still owns.
TEST(BlitTest, FailedLockLeavesNothingToUnlock)
{
    cBlitFixture fx(0);
    cSurfaceLock first, second;
    ASSERT_TRUE(first.Lock(&fx.m_Src, 32));
    EXPECT_EQ(first.m_nPitch, 32);
    EXPECT_FALSE(second.Lock(&fx.m_Src, 32));
    EXPECT_EQ(second.m_lpSD, nullptr);
    second.Unlock(); // must not release the first lock
    EXPECT_TRUE(fx.m_Src.lpDD->lpDDSurface->bLocked);
    first.Unlock();
    EXPECT_FALSE(fx.m_Src.lpDD->lpDDSurface->bLocked);
    cSurfaceLock none;
    EXPECT_FALSE(none.Lock(nullptr, 32));
}

// A render target isn't written in place: the lock hands out the system copy, and the pixel
// reaches lpSurface when the lock's scope ends. That is why the check comes after the inner block.
TEST(BlitTest, RenderTargetLockWritesBackThroughItsSystemCopy)
{
    cBlitFixture fx(1);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&fx.m_Dst, 32));
        EXPECT_EQ(lock.m_lpBits, fx.m_Dst.lpDT->lpSystemSurface->vBits.data());
        static_cast<uint32_t*>(lock.m_lpBits)[3] = 0xFFABCDEF;
    }
    EXPECT_EQ(fx.m_Dst.lpDT->lpSurface->GetPixel(3, 0), 0xFFABCDEFu);
    // The real back buffer is locked directly.
    cSurfaceLock bb;
    ASSERT_TRUE(bb.Lock(&g_sdBackBuffer, 32));
    EXPECT_EQ(bb.m_lpBits, g_lpD3DDevice->m_BackBuffer.vBits.data());
}

} // namespace

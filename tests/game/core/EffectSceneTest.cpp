// Each effect drawn into a whole 640 x 480 frame, in each way it runs: the
// effect changes its own region of the frame and nothing else. With
// ZMB_EFFECT_SHOTS=<folder> every frame is also written there as
// <effect>_<mode>.bmp.
#include "tests/game/core/EffectFixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// The picture: 256 x 192, checks of two gradients with a transparent disc
// in the middle; the background: horizontal bands.
uint8_t PictureIndex(int x, int y)
{
    // The test is strict and squared, so no root is needed: (151, 96) gives 529 < 576 and is in
    // the disc, while (152, 96) gives exactly 576 and is not.
    int dx = x - 128, dy = y - 96;
    if (dx * dx + dy * dy < 24 * 24)
        return 0;
    // Neither branch can yield index 0, so the disc stays the only part with the transparent
    // index: odd checks span 1 to 200, and even ones 200 to 251, since x / 5 stops at 51.
    return ((x / 32 + y / 32) % 2) ? uint8_t(1 + (x + y) % 200) : uint8_t(200 + (x / 5) % 55);
}
// The product is taken before the remainder: y = 400 is band 16, so 176 % 180 + 16 = 192, and the
// next band wraps to 187 % 180 + 16 = 23. Index 0 never occurs.
uint8_t BackgroundIndex(int, int y) { return uint8_t(16 + (y / 24) * 11 % 180); }

struct sRect {
    int left, top, right, bottom;
    // Right and bottom are exclusive, so kScreen holds x = 639 but not 640.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct sSceneEffect {
    const char* name;
    sRect region; // what the effect may change
    // bD3D covers both Direct3D modes, bDD8 the 8-bit DirectDraw mode, and bDD the 16-bit and
    // 32-bit ones.
    bool bD3D, bDD8, bDD; // where it changes anything
    // Must return true even in a mode where the effect is expected to change nothing, because the
    // test asserts the result before it compares frames.
    std::function<bool(DDSURFACEDATA* pic, DDSURFACEDATA* work)> draw;
};

// The picture's 256 x 192 placed at (344, 144), hence 600 and 336; its centre is (472, 240), which
// the disc, lens and rotate entries use.
constexpr sRect kPicRect{344, 144, 600, 336};
constexpr sRect kScreen{0, 0, 640, 480};

const sSceneEffect kSceneEffects[] = {
    {"color", kPicRect, true, true, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         return DDColorBlt(&g_sdBackBuffer, 344, 144, 256, 192, pic, 0, 0, 1, g_PalCurrent, g_BlendTable, 31, 2);
     }},
    {"translucent", kPicRect, true, true, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         return DDTranslucentBlt(&g_sdBackBuffer, 344, 144, 256, 192, pic, 0, 0, 1, g_BlendTable);
     }},
    {"fade", kScreen, false, false, true,
     [](DDSURFACEDATA*, DDSURFACEDATA* work) { return DDFade_UnPal(&g_sdBackBuffer, 96, 0, 0, 64, work); }},
    {"tint", kScreen, true, false, false,
     [](DDSURFACEDATA*, DDSURFACEDATA*) { return DDChangeColor(&g_sdBackBuffer, 0, 0, 640, 480, 96, 255, 0, 0); }},
    {"mosaic", kPicRect, true, true, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         return DDMosaicBlt(&g_sdBackBuffer, 344, 144, 256, 192, 8, pic, 0, 0, 1);
     }},
    {"blur", kPicRect, true, false, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         return DDBlurBlt(&g_sdBackBuffer, 344, 144, 256, 192, 3, 3, pic, 0, 0, 1);
     }},
    {"disc", {392, 160, 553, 321}, true, true, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         // Radius 80 around (472, 240) reaches x 392 to 552 inclusive, so the exclusive right edge
         // is 553. The result is not checked here; the lambda reports success itself.
         DDCircleBlt(&g_sdBackBuffer, 472, 240, 128, 96, 80, pic, 128, 96, 1);
         return true;
     }},
    {"lens", {372, 140, 573, 341}, true, true, true,
     [](DDSURFACEDATA*, DDSURFACEDATA* work) {
         // The source is the kept copy of the scene at the same centre, so the lens does not read
         // pixels it has already written.
         return DDLensBlt(&g_sdBackBuffer, 472, 240, 100, 60, work, 472, 240, 1);
     }},
    {"rotate", {310, 78, 635, 403}, true, true, true,
     [](DDSURFACEDATA* pic, DDSURFACEDATA*) {
         // The half diagonal of 256 x 192 is 160, so the region, 162 to 163 pixels out from the
         // centre, would hold the picture at any angle, not just 30.
         return DDRotateBlt(&g_sdBackBuffer, 472, 240, 256, 192, 128, 96, 30, pic, 0, 0, 1);
     }},
};

// The frame as the presenter gets it, 0xRRGGBB.
std::vector<uint32_t> Frame()
{
    const cPixelBuffer& buf = g_lpD3DData ? *g_sdBackBuffer.lpDT->lpSurface : *g_sdBackBuffer.lpDD->lpDDSurface;
    std::vector<uint32_t> out(size_t(buf.nWidth) * size_t(buf.nHeight));
    DDConvertToArgb(buf, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, out.data(), buf.nWidth);
    // The top byte is dropped so that a difference in alpha alone does not count as a changed
    // pixel.
    for (uint32_t& p : out)
        p &= 0xFFFFFF;
    return out;
}

void WriteShot(const std::vector<uint32_t>& frame, const std::string& path)
{
    cBmpImage img;
    img.Create(640, 480, 24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t p = frame[size_t(y) * 640 + size_t(x)];
            uint8_t* d = img.Row(y) + x * 3;
            // Red goes first: 0x102030 is stored as 0x10, 0x20, 0x30.
            d[0] = uint8_t(p >> 16), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p);
        }
    // A failed assertion only leaves this function; the calling test records the failure and goes
    // on with the next effect.
    ASSERT_EQ(WriteBmpFile(path, img), eBmpResult::Ok);
}

class cSceneFixture : public cEffectFixture {
public:
    explicit cSceneFixture(const sEffectMode& m) : cEffectFixture(m)
    {
        WriteIndexed("bmp/Picture.bmp", 256, 192, PictureIndex);
        WriteIndexed("bmp/Back.bmp", 640, 480, BackgroundIndex);
        // Valid only because the base constructor has already started the display; Direct3D modes
        // load at 32 bits.
        int depth = g_lpD3DData ? 32 : g_nColorDepth;
        // Success is 0 here, unlike DDCreateOffScreen, which is checked for true.
        EXPECT_EQ(DDCreateOffScreenFromFile(&m_Pic, "bmp\\Picture.bmp", 1, depth, 1, m.bSystemMemory, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(DDCreateOffScreenFromFile(&m_Back, "bmp\\Back.bmp", 0, depth, 1, m.bSystemMemory, 0, 0, 0, 0, 0), 0);
        EXPECT_TRUE(DDCreateOffScreen(&m_Work, 640, 480, 0, 1, m.bSystemMemory, 0, 0));
        // An empty theme table: every mix computed from the palette.
        cTempProject::WriteBytes(m_Prj.Root() / "bmp/hbt/hbt00.dat", {});
        EXPECT_TRUE(DDLoadBlendTable(g_BlendTable, "bmp\\hbt\\hbt00.dat"));
    }
    // Runs before the base destructor, which then releases the source and destination surfaces.
    ~cSceneFixture()
    {
        DDReleaseSurface(&m_Pic);
        DDReleaseSurface(&m_Back);
        DDReleaseSurface(&m_Work);
    }
    void WriteIndexed(const std::string& path, int w, int h, uint8_t (*index)(int, int))
    {
        cBmpImage img;
        img.Create(w, h, 8);
        for (int i = 0; i < 256; ++i)
            img.m_vPalette[size_t(i)] = FixtureColor(i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.Row(y)[x] = index(x, y);
        Write(path, img);
    }
    // The scene: background, the picture plainly on the left and, for the
    // screen effects, on the right too; the same frame kept in m_Work.
    void DrawScene(bool bPictureRight)
    {
        // Both targets get identical drawing, so an effect can read the untouched scene from
        // m_Work while it writes the back buffer.
        for (DDSURFACEDATA* target : {&m_Work, &g_sdBackBuffer}) {
            // Drawn without the colour key and over the full frame, so nothing from earlier
            // remains; the pictures after it are keyed and show the bands through their disc.
            DDBlt(target, 0, 0, 640, 480, &m_Back, 0, 0, 0);
            DDBlt(target, 40, 144, 256, 192, &m_Pic, 0, 0, 1);
            if (bPictureRight)
                DDBlt(target, 344, 144, 256, 192, &m_Pic, 0, 0, 1);
        }
    }

    DDSURFACEDATA m_Pic, m_Back, m_Work;
};

TEST(EffectSceneTest, EachEffectChangesItsRegionOnly)
{
    const char* shots = std::getenv("ZMB_EFFECT_SHOTS");
    for (const sEffectMode& m : kEffectModes)
        for (const sSceneEffect& e : kSceneEffects) {
            SCOPED_TRACE(testing::Message() << e.name << " " << m.name);
            // A new display and scene for each pair, so no effect sees what an earlier one left
            // behind.
            cSceneFixture fx(m);
            // True for fade, tint and lens, which work on what is already on the screen; the
            // others bring the picture themselves and start from bare background on the right.
            bool bScreenEffect = e.region.right - e.region.left == 640 || std::string(e.name) == "lens";
            fx.DrawScene(bScreenEffect);
            // Must be taken before the effect is drawn, as it is the reference for the comparison.
            std::vector<uint32_t> plain = Frame();
            ASSERT_TRUE(e.draw(&fx.m_Pic, &fx.m_Work));
            std::vector<uint32_t> frame = Frame();
            // Direct3D is tested first, so the colour depth decides only between the DirectDraw
            // modes.
            bool expectChange = g_lpD3DData ? e.bD3D : g_nColorDepth == 8 ? e.bDD8 : e.bDD;
            int changed = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    size_t k = size_t(y) * 640 + size_t(x);
                    if (frame[k] == plain[k])
                        continue;
                    ++changed;
                    ASSERT_TRUE(e.region.Contains(x, y)) << "changed at " << x << "," << y;
                }
            if (expectChange) {
                // A low bar that shows the effect did something: kPicRect alone has 49152 pixels.
                EXPECT_GT(changed, 1000);
            } else {
                EXPECT_EQ(changed, 0);
            }
            // Reached only if no pixel outside the region changed, since that assertion ends the
            // test; a wrong count of changes still gets its picture.
            if (shots)
                WriteShot(frame, std::string(shots) + "/" + e.name + "_" + m.name + ".bmp");
        }
}

} // namespace

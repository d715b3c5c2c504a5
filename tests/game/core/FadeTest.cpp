#include "tests/game/core/GraphicsFixture.h"

#include "game/core/Fade.h"

#include <array>

namespace {

using cPalette = std::array<PALETTEENTRY, 256>;

cPalette Ramp()
{
    cPalette p;
    for (int i = 0; i < 256; ++i)
        p[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i & 3)};
    return p;
}

// Palette blending and cycling need no display but the depth they run at.
class cDepth {
public:
    explicit cDepth(int depth) : m_nOld(g_nColorDepth) { g_nColorDepth = depth; }
    ~cDepth() { g_nColorDepth = m_nOld; }
    int m_nOld;
};

TEST(PaletteTest, BlendMixesTheRangeTowardTheColour)
{
    const cPalette src = Ramp();
    struct sCase {
        const char* name;
        int first, last, level;
        int from, to; // entries changed
    } cases[] = {
        {"level 256 is the source", 0, 255, 256, 0, 255},
        {"level 0 is the colour", 10, 20, 0, 10, 20},
        {"half way", 100, 100, 128, 100, 100},
        {"range clamped", -40, 300, 64, 0, 255},
        {"empty range", 30, 29, 0, 1, 0},
        {"inverted range", 200, 100, 0, 1, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPalette dst{};
        DDBlendPalette(dst.data(), c.first, c.last, c.level, 40, 80, 120, src.data());
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& d = dst[size_t(i)];
            if (i < c.from || i > c.to) {
                ASSERT_EQ(d.peRed + d.peGreen + d.peBlue + d.peFlags, 0) << i;
                continue;
            }
            const PALETTEENTRY& s = src[size_t(i)];
            ASSERT_EQ(d.peRed, (40 * (256 - c.level) + s.peRed * c.level) >> 8) << i;
            ASSERT_EQ(d.peGreen, (80 * (256 - c.level) + s.peGreen * c.level) >> 8) << i;
            ASSERT_EQ(d.peBlue, (120 * (256 - c.level) + s.peBlue * c.level) >> 8) << i;
            ASSERT_EQ(d.peFlags, 1) << i;
        }
    }
}

TEST(PaletteTest, RotationCyclesTheRangeInPlace)
{
    const cPalette src = Ramp();
    auto red = [](const cPalette& p, int i) { return int(p[size_t(i)].peRed); };
    {
        cDepth depth(8);
        // Down by 16 over 16..207: 32..207 move to 16..191, 16..31 to the end.
        cPalette p = src;
        DDRotatePalette(p.data(), 16, 207, 16, 1, p.data());
        for (int i = 0; i < 256; ++i) {
            int want = i < 16 || i > 207 ? i : i <= 191 ? i + 16 : i - 176;
            ASSERT_EQ(red(p, i), want) << i;
        }
        // Up by 3 over 0..9, into another array.
        cPalette q{};
        DDRotatePalette(q.data(), 0, 9, 3, 0, src.data());
        EXPECT_EQ(red(q, 3), 0);
        EXPECT_EQ(red(q, 0), 7);
        EXPECT_EQ(red(q, 9), 6);
        EXPECT_EQ(red(q, 10), 10);
        // A whole turn, an unknown direction: the plain copy.
        for (int dir : {0, 2}) {
            cPalette r{};
            DDRotatePalette(r.data(), 16, 31, dir == 0 ? 16 : 5, dir, src.data());
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(red(r, i), i);
        }
        // Counts beyond the range and empty ranges change nothing at all.
        for (auto [first, last, count] : {std::array<int, 3>{16, 31, 17}, {16, 31, -1}, {40, 20, 1}}) {
            cPalette r{};
            DDRotatePalette(r.data(), first, last, count, 0, src.data());
            EXPECT_EQ(red(r, 255) + red(r, 20), 0);
        }
        // The range is clamped to the palette.
        cPalette c = src;
        DDRotatePalette(c.data(), 250, 400, 1, 1, c.data());
        EXPECT_EQ(red(c, 250), 251);
        EXPECT_EQ(red(c, 255), 250);
    }
    {
        cDepth depth(32);
        cPalette p = src;
        DDRotatePalette(p.data(), 16, 207, 16, 1, p.data());
        EXPECT_EQ(red(p, 16), 16);
    }
}

// Ten steps of speed 10, drawn at 90, 80, ..., 0; true only on the tenth.
struct sFadeRun {
    std::vector<int> values;
    std::vector<bool> results;
};

// Fills the back buffer white (the scene's drawing of each frame), then
// runs one fade step and reads back pixel (5, 5) as a grey level.
sFadeRun RunFade(bool bOut, int steps, double dStep, cPalette& cur, const cPalette& loaded, bool bRedraw = true)
{
    sFadeRun run;
    for (int k = 0; k < steps; ++k) {
        if (bRedraw || k == 0)
            DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, g_lpD3DData ? 0xFFFFFFFF : 0xFFFFFF);
        bool done = bOut ? DDFadeOut(cur.data(), 0, 255, 0, 0, 0, dStep, loaded.data(), false)
                         : DDFadeIn(cur.data(), 0, 255, 0, 0, 0, dStep, loaded.data(), false);
        run.results.push_back(done);
        if (g_nColorDepth == 8 && !g_lpD3DData)
            run.values.push_back(g_lpDDPalette->entries[200].peRed);
        else
            run.values.push_back(int(ReadPixel(&g_sdBackBuffer, 5, 5) & 0xFF));
    }
    return run;
}

std::vector<bool> TenthOnly()
{
    std::vector<bool> r(10, false);
    r[9] = true;
    return r;
}

class FadeTest : public testing::Test {
protected:
    void Start(const sGfxMode& m)
    {
        ASSERT_TRUE(m_Fx.Init(m));
        m_Loaded = Ramp();
        m_Loaded[200] = PALETTEENTRY{255, 255, 255, 0};
        m_Cur = m_Loaded;
    }
    cGfxFixture m_Fx{false};
    cPalette m_Loaded, m_Cur;
};

TEST_F(FadeTest, EightBitFadeBlendsThePalette)
{
    Start(kGfxModes[2]);
    // The palette level is 256 252 240 221 196 164 127 87 44 0 over a white
    // entry, whose red shows it as (255 x level) >> 8.
    sFadeRun out = RunFade(true, 10, 10, m_Cur, m_Loaded);
    EXPECT_EQ(out.values, (std::vector<int>{255, 251, 239, 220, 195, 163, 126, 86, 43, 0}));
    EXPECT_EQ(out.results, TenthOnly());
    EXPECT_EQ(m_Cur[200].peRed, 0);
    EXPECT_EQ(m_Cur[200].peFlags, 1);
    // The picture itself is left alone: only the palette changes.
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 5, 5), 0xFFu);
    sFadeRun in = RunFade(false, 10, 10, m_Cur, m_Loaded);
    EXPECT_EQ(in.values, (std::vector<int>{0, 43, 86, 126, 163, 195, 220, 239, 251, 255}));
    EXPECT_EQ(in.results, TenthOnly());
}

TEST_F(FadeTest, Direct3DFadeDarkensWithAQuad)
{
    Start(kGfxModes[0]);
    // Quad alpha 0 4 16 35 60 92 128 168 211 255 over white each frame.
    sFadeRun out = RunFade(true, 10, 10, m_Cur, m_Loaded);
    EXPECT_EQ(out.values, (std::vector<int>{255, 251, 239, 220, 195, 163, 127, 87, 44, 0}));
    EXPECT_EQ(out.results, TenthOnly());
    // Both palettes are left alone.
    EXPECT_EQ(m_Cur[200].peRed, 255);
    EXPECT_EQ(g_sdBackBuffer.lpDT->lpVB->v[3].x, 639.5f);
    sFadeRun in = RunFade(false, 10, 10, m_Cur, m_Loaded);
    EXPECT_EQ(in.values, (std::vector<int>{0, 44, 87, 127, 163, 195, 220, 239, 251, 255}));
    // The whole screen is covered, the corners included.
    DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, 0xFFFFFFFF);
    DDFadeOut(m_Cur.data(), 0, 255, 0, 0, 0, 10, m_Loaded.data(), true);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, x, y) & 0xFFFFFF, 0u) << x << "," << y;
    // A vertex buffer that refuses its lock draws nothing; the fade goes on.
    g_sdBackBuffer.lpDT->lpVB->bLockFails = true;
    sFadeRun failed = RunFade(true, 10, 10, m_Cur, m_Loaded);
    EXPECT_EQ(failed.values, std::vector<int>(10, 255));
    EXPECT_EQ(failed.results, TenthOnly());
    g_sdBackBuffer.lpDT->lpVB->bLockFails = false;
}

TEST_F(FadeTest, TrueColourFadeMixesTheFirstFrameWithTheColour)
{
    for (int mode : {3, 4}) {
        SCOPED_TRACE(kGfxModes[mode].name);
        cGfxFixture fx(false);
        ASSERT_TRUE(fx.Init(kGfxModes[mode]));
        cPalette loaded = Ramp(), cur = loaded;
        // Drawing after the first step is replaced by the kept screen.
        DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, 0xFFFFFF);
        std::vector<int> values;
        std::vector<bool> results;
        for (int k = 0; k < 10; ++k) {
            results.push_back(DDFadeOut(cur.data(), 0, 255, 0, 0, 0, 10, loaded.data(), false));
            uint32_t p = ReadPixel(&g_sdBackBuffer, 5, 5);
            values.push_back(g_nColorDepth == 16 ? int(p & 0x1F) : int(p & 0xFF));
            DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, 0);
        }
        if (g_nColorDepth == 32)
            EXPECT_EQ(values, (std::vector<int>{255, 251, 239, 220, 195, 163, 126, 86, 43, 0}));
        else
            EXPECT_EQ(values, (std::vector<int>{31, 30, 29, 26, 23, 19, 15, 10, 5, 0}));
        EXPECT_EQ(results, TenthOnly());
    }
}

TEST_F(FadeTest, FinishAndOtherSpeeds)
{
    Start(kGfxModes[2]);
    // Finishing draws the end state and completes at once.
    EXPECT_TRUE(DDFadeOut(m_Cur.data(), 0, 255, 0, 0, 0, 10, m_Loaded.data(), true));
    EXPECT_EQ(g_lpDDPalette->entries[200].peRed, 0);
    // The next fade-out starts again at 90; speed 20 takes six calls.
    sFadeRun six = RunFade(true, 6, 20, m_Cur, m_Loaded);
    EXPECT_EQ(six.values.front(), 255);
    EXPECT_EQ(six.results, (std::vector<bool>{false, false, false, false, false, true}));
    // Fading toward a colour: white.
    DDFadeIn(m_Cur.data(), 0, 255, 255, 255, 255, 10, m_Loaded.data(), true);
    DDFadeOut(m_Cur.data(), 10, 20, 255, 0, 0, 90, m_Loaded.data(), false);
    DDFadeOut(m_Cur.data(), 10, 20, 255, 0, 0, 90, m_Loaded.data(), false);
    EXPECT_EQ(g_lpDDPalette->entries[15].peRed, 255);
    EXPECT_EQ(g_lpDDPalette->entries[15].peGreen, 0);
    EXPECT_EQ(g_lpDDPalette->entries[21].peRed, m_Loaded[21].peRed);
}

// Kept as the fades have always behaved: a fade-out abandoned half-way
// keeps its angle, and the next fade-out goes on from there, with the
// screen it kept at its start.
TEST_F(FadeTest, AbandonedFadeKeepsItsAngleAndItsScreen)
{
    Start(kGfxModes[4]);
    DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, 0xFFFFFF);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(DDFadeOut(m_Cur.data(), 0, 255, 0, 0, 0, 10, m_Loaded.data(), false));
    // A new scene draws red and fades out again.
    DDFillRect_D3D(&g_sdBackBuffer, 0, 0, 640, 480, 0xFF0000);
    EXPECT_FALSE(DDFadeOut(m_Cur.data(), 0, 255, 0, 0, 0, 10, m_Loaded.data(), false));
    uint32_t p = ReadPixel(&g_sdBackBuffer, 5, 5);
    EXPECT_EQ(p & 0xFF, 220u); // white at angle 60
    EXPECT_EQ(p & 0xFFFFFF, 0xDCDCDCu);
    EXPECT_TRUE(DDFadeOut(m_Cur.data(), 0, 255, 0, 0, 0, 10, m_Loaded.data(), true));
}

} // namespace

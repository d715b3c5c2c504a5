#include "PlayFieldFixture.h"

#include "tests/game/core/GraphicsFixture.h"

namespace {

constexpr int kAccessory = 49;

// A pixel that names its place on the accessory sheet.
uint32_t Tag(int x, int y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 8 | 0x10000u; }
int SrcX(uint32_t p) { return p & 0xFF; }
int SrcY(uint32_t p) { return (p >> 8) & 0xFF; }

void Paint(DDSURFACEDATA* sd)
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, 32));
    uint32_t* p = static_cast<uint32_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            p[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = Tag(x, y);
}

// A character with HP hp of max and a 32-pixel drawn cell at screen
// (100, 50).
cChara Chara(int hp, int max)
{
    cChara c;
    c.m_Data.m_nHP = max;
    c.m_nHp = hp;
    c.m_Data.m_nSP = max;
    c.m_nSp = hp;
    c.m_Data.m_nInvincible = 0;
    c.m_rcScreen.nLeft = 100;
    c.m_rcScreen.nTop = 50;
    c.m_nDrawW = c.m_nDrawH = 32;
    return c;
}

} // namespace

TEST(GaugeTest, HitPointsAndTheGaugeOfAChange)
{
    struct sCase {
        const char* name;
        int hp, max, change, force, invincible;
        int result, hpAfter, frames, fill;
        double shown; // the gauge's changed part
    };
    const sCase cases[] = {
        {"a loss", 40, 100, -10, 0, 0, 0, 30, 120, 15, -5.0},
        {"a gain is limited to what is missing", 40, 100, 80, 0, 0, 0, 100, 120, 50, 30.0},
        {"an invincible character loses nothing", 40, 100, -10, 0, 1, 0, 40, 0, 0, 0.0},
        {"unless forced", 40, 100, -10, 1, 1, 0, 30, 120, 15, -5.0},
        {"and heals either way", 40, 100, 10, 0, 1, 0, 50, 120, 25, 5.0},
        {"a lethal loss shows no gauge", 40, 100, -50, 0, 0, 1, 0, 0, 0, 0.0},
        {"no change shows no gauge", 40, 100, 0, 0, 0, 0, 40, 0, 0, 0.0},
        {"at the maximum a gain changes nothing", 100, 100, 5, 0, 0, 0, 100, 0, 0, 0.0},
        {"a maximum of 0 shows no gauge", 0, 0, 5, 0, 0, 1, 0, 0, 0, 0.0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cChara c = Chara(k.hp, k.max);
        c.m_Data.m_nInvincible = static_cast<int8_t>(k.invincible);
        EXPECT_EQ(c.AddHp(k.change, k.force, 1), k.result);
        EXPECT_EQ(c.m_nHp, k.hpAfter);
        EXPECT_EQ(c.m_HpGauge.m_nFrames, k.frames);
        EXPECT_EQ(c.m_HpGauge.m_nFill, k.fill);
        EXPECT_DOUBLE_EQ(c.m_HpGauge.m_dChange, k.shown);
        EXPECT_DOUBLE_EQ(c.m_HpGauge.m_dShrink, k.shown / 60);
    }
    cChara quiet = Chara(40, 100);
    quiet.AddHp(-10, 0, 0);
    EXPECT_EQ(quiet.m_nHp, 30);
    EXPECT_EQ(quiet.m_HpGauge.m_nFrames, 0);
}

TEST(GaugeTest, SkillPoints)
{
    cChara c = Chara(40, 100);
    EXPECT_EQ(c.AddSp(-50, 1), 0);
    EXPECT_EQ(c.m_nSp, 0);
    EXPECT_EQ(c.m_SpGauge.m_nFrames, 120); // SP may reach 0 and still show
    EXPECT_EQ(c.AddSp(500, 1), 0);
    EXPECT_EQ(c.m_nSp, 100);
    EXPECT_DOUBLE_EQ(c.m_SpGauge.m_dChange, 50.0);
    cChara none = Chara(0, 0);
    EXPECT_EQ(none.AddSp(5, 1), 1);
    EXPECT_EQ(none.m_nSp, 0);
    EXPECT_EQ(none.m_SpGauge.m_nFrames, 0);
    none.ShowSpGauge(5);
    none.ShowHpGauge(5);
    EXPECT_EQ(none.m_SpGauge.m_nFrames, 0);
    EXPECT_EQ(none.m_HpGauge.m_nFrames, 0);
}

// The bar's strips by the sheet's height: empty, fill, low fill, lost and
// gained part, read back from the pixels each strip was copied from.
TEST(GaugeTest, StripsOfTheAccessorySheet)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4])); // DirectDraw, 32 bits
    cPlayField f;
    struct sCase {
        const char* name;
        int sheetH, e, g;
    };
    const sCase sheets[] = {{"the sample's 128 x 224 sheet", 224, 208, 2}, {"a short sheet", 208, 128, 16}};
    for (const sCase& s : sheets) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[kAccessory], 128, s.sheetH, 0, 1, 0, 0, 0));
        Paint(&g_sdTable[kAccessory]);
        DDSURFACEDATA dst;
        ASSERT_TRUE(DDCreateOffScreen(&dst, 200, 100, 0, 1, 0, 0, 0));
        const int x = 100 + 16 - 25, y = 50 - 3;

        // HP 30 of 100 after a loss of 10: fill 15 in the low colour, then
        // the lost 5 pixels, then the empty bar.
        cChara loss = Chara(40, 100);
        loss.AddHp(-10, 0, 1);
        loss.DrawHpGauge(&dst);
        uint32_t fill = ReadPixel(&dst, x, y), lost = ReadPixel(&dst, x + 15, y + 1),
                 empty = ReadPixel(&dst, x + 20, y);
        EXPECT_EQ(SrcY(fill), s.e + 2 * s.g);
        EXPECT_EQ(SrcX(fill), 0);
        EXPECT_EQ(SrcY(lost), s.e + 3 * s.g + 1);
        EXPECT_EQ(SrcX(lost), 0);
        EXPECT_EQ(SrcY(empty), s.e);
        EXPECT_EQ(SrcX(empty), 20);

        // SP 90 of 100 after a gain of 10: the fill's own colour, the
        // gained part at its end, from the SP column, 4 pixels higher.
        cChara gain = Chara(80, 100);
        gain.AddSp(10, 1);
        gain.DrawSpGauge(&dst);
        uint32_t full = ReadPixel(&dst, x + 39, y - 4), gained = ReadPixel(&dst, x + 40, y - 4);
        EXPECT_EQ(SrcY(full), s.e + s.g);
        EXPECT_EQ(SrcX(full), 64 + 39);
        EXPECT_EQ(SrcY(gained), s.e + 4 * s.g);
        EXPECT_EQ(SrcX(gained), 64);
        DDReleaseSurface(&dst);
        DDReleaseSurface(&g_sdTable[kAccessory]);
    }
}

TEST(GaugeTest, TheChangeShrinksAwayThenTheBarStays)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    cPlayField f;
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[kAccessory], 128, 224, 0, 1, 0, 0, 0));
    DDSURFACEDATA dst;
    ASSERT_TRUE(DDCreateOffScreen(&dst, 200, 100, 0, 1, 0, 0, 0));
    cChara c = Chara(40, 100);
    c.AddHp(-10, 0, 1);
    int drawn = 0;
    for (; c.m_HpGauge.m_nFrames > 0 && drawn < 500; ++drawn) {
        c.DrawHpGauge(&dst);
        if (drawn + 1 == 30) {
            EXPECT_NEAR(c.m_HpGauge.m_dChange, -2.5, 1e-9);
        } else if (drawn + 1 == 60) {
            EXPECT_NEAR(c.m_HpGauge.m_dChange, 0.0, 1e-9);
        } else if (drawn + 1 > 60) {
            EXPECT_EQ(c.m_HpGauge.m_dChange, 0.0);
        }
    }
    EXPECT_EQ(drawn, 120);
    // A dead character's gauge is not drawn and does not count down.
    c.AddHp(-5, 0, 1);
    c.m_bDead = 1;
    c.DrawHpGauge(&dst);
    EXPECT_EQ(c.m_HpGauge.m_nFrames, 120);
    DDReleaseSurface(&dst);
    DDReleaseSurface(&g_sdTable[kAccessory]);
}

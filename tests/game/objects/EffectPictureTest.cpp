#include "FlowFixture.h"

#include "data/EdDatabase.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameRand.h"
#include "game/objects/DisplayEntries.h"
#include "game/objects/Shot.h"
#include "tests/game/core/GraphicsFixture.h"

namespace {

// Effect entry 1: cells of 32 x 32, frames (cell 2, one tenth) and (cell 3,
// one tenth); entry 2 the same with enlargement allowed; entry 3 without
// frames. The frame sequences are built as the start-up builds them.
struct cEffects {
    cVector<cEdEffect> saved = Database.m_Effect;
    cEffects()
    {
        SysResetCloseRequests();
        auto& t = Database.m_Effect;
        t.assign(4, cEdEffect());
        for (int i : {1, 2}) {
            t[i].m_Frame.resize(2);
            t[i].m_Frame[0].m_nFrame = 2;
            t[i].m_Frame[0].m_nTime = 1;
            t[i].m_Frame[1].m_nFrame = 3;
            t[i].m_Frame[1].m_nTime = 1;
        }
        t[2].m_bGiant = 1;
        BuildEffectSequences();
    }
    ~cEffects()
    {
        Database.m_Effect = saved;
        BuildEffectSequences();
        SysResetCloseRequests();
    }
};

DRECT Rect(double l, double t, double r, double b)
{
    DRECT d;
    d.dLeft = l, d.dTop = t, d.dRight = r, d.dBottom = b;
    return d;
}

} // namespace

// A hit effect is centred on where the two rectangles meet (the stage
// origin when they do not), enlarged by the size when its entry allows
// it, then scattered by two draws of the play's generator, x first.
TEST(EffectInstTest, HitEffectsCentreOnTheMeetingAndScatter)
{
    cPlayField f;
    cEffects fx;
    struct Case {
        const char* name;
        int entry;
        DRECT a, b;
        int8_t size;
        double cx, cy; // before the scatter
        int w, stretch, m;
    };
    const Case cases[] = {
        {"overlap", 1, Rect(100, 200, 140, 240), Rect(120, 210, 180, 300), 1, 120 + 10 - 16, 210 + 15 - 16, 32, 0, 1},
        {"touching edges", 1, Rect(0, 0, 50, 50), Rect(50, 50, 90, 90), 3, 50 + 0 - 16, 50 + 0 - 16, 32, 0, 1},
        {"apart", 1, Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), 1, 0 + 0 - 16, 0 + 0 - 16, 32, 0, 1},
        {"enlarged", 2, Rect(100, 200, 140, 240), Rect(120, 210, 180, 300), 3, 120 + 10 - 48, 210 + 15 - 48, 96, 1, 3},
        {"allowed, size 1", 2, Rect(100, 200, 140, 240), Rect(120, 210, 180, 300), 1, 120 + 10 - 16,
         210 + 15 - 16, 32, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSrand(1234);
        const int r1 = GameRand(), r2 = GameRand(), r3 = GameRand();
        GameSrand(1234);
        cEffectInst e;
        e.InitAtHit(c.entry, c.a, c.b, c.size);
        const int t = 8 * c.m + 1;
        EXPECT_DOUBLE_EQ(e.m_dX, c.cx + r1 % t - 4 * c.m);
        EXPECT_DOUBLE_EQ(e.m_dY, c.cy + r2 % t - 4 * c.m);
        EXPECT_EQ(e.m_nWidth, c.w);
        EXPECT_EQ(e.m_nHeight, c.w);
        EXPECT_EQ(e.m_bStretch, c.stretch);
        EXPECT_EQ(e.m_bPause, 0);
        EXPECT_EQ(GameRand(), r3) << "two draws, no more";
    }
}

// A body hit or a shot with a hit effect shows it in the play scene where
// the two hit rectangles meet; one without shows nothing.
TEST(EffectInstTest, HitsShowTheirHitEffect)
{
    cFlowField f;
    cEffects fx;
    cFlowChara target, attacker;
    target.m_Data.m_nHP = 100;
    target.m_nHp = 100;
    target.m_HitChara.rc = Rect(100, 200, 140, 240);
    attacker.m_HitChara.rc = Rect(120, 210, 180, 300);
    attacker.m_Data.m_nBodyPower = 5;
    target.TakeDamage(attacker);
    EXPECT_TRUE(f.m_Scene.m_EffectList.empty());

    attacker.m_Data.m_nBodyEffect = 1;
    target.TakeDamage(attacker);
    ASSERT_EQ(f.m_Scene.m_EffectList.size(), 1u);
    const cEffectInst& body = f.m_Scene.m_EffectList.back();
    EXPECT_EQ(body.m_nEntry, 1);
    EXPECT_NEAR(body.m_dX, 120 + 10 - 16, 4.0);
    EXPECT_NEAR(body.m_dY, 210 + 15 - 16, 4.0);

    cShot shot;
    shot.m_Shot.m_nPower = 1;
    shot.m_Shot.m_nEffect = 2;
    shot.m_Shot.m_nGiant = 3;
    target.m_HitShot.rc = Rect(0, 0, 50, 50);
    shot.m_Hit.rc = Rect(50, 50, 90, 90);
    target.TakeShotDamage(shot);
    ASSERT_EQ(f.m_Scene.m_EffectList.size(), 2u);
    const cEffectInst& hit = f.m_Scene.m_EffectList.back();
    EXPECT_EQ(hit.m_nEntry, 2);
    EXPECT_EQ(hit.m_nWidth, 96) << "the shot's size enlarges an entry that allows it";
    EXPECT_NEAR(hit.m_dX, 50 - 48, 12.0);
    EXPECT_EQ(SysCloseRequestCount(), 0);
}

// An effect of a table entry that does not exist is a fault: logged with
// the table size and the stored record size, the game asked to close, and
// entry 0 shown meanwhile.
TEST(EffectInstTest, EntryOutsideTheTableAsksToClose)
{
    cPlayField f;
    cEffects fx;
    cEffectInst e;
    e.Init(9, 0, 0, 32, 32, 0);
    EXPECT_EQ(e.m_nEntry, 0);
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_NE(f.m_Project.ReadLog().find("err V[9] ( 4 , 100 )"), std::string::npos) << f.m_Project.ReadLog();
    cEffectInst low;
    low.Init(0x10001, 0, 0, 32, 32, 0); // the low 16 bits are the index
    EXPECT_EQ(low.m_nEntry, 0x10001);
    EXPECT_EQ(SysCloseRequestCount(), 1);
}

class EffectDrawTest : public ::testing::TestWithParam<sGfxMode> {};

// The two cells play for their times (the sequence's end is reported on
// the call that reaches it), at the effect's place less the scroll, 1:1 or
// scaled to the drawn size; a frozen game holds the frame unless the
// effect belongs to the pause; an entry without frames ends at once.
TEST_P(EffectDrawTest, CellsPlayAndEnd)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    cEffects fx;
    f.m_Scene.m_AxisX.m_dPos = 100.8;
    f.m_Scene.m_AxisY.m_dPos = 50.0;
    cVector<DDSURFACEDATA>& images = f.m_Scene.m_vEffectBmp;
    images.resize(4);
    for (int n : {0, 2}) {
        ASSERT_TRUE(DDCreateOffScreen(&images[n], 128, 32, 1, 1, 0, 0, 0));
        for (int c = 0; c < 4; ++c)
            DDFillRect(&images[n], 32 * c, 0, 32, 32, static_cast<uint32_t>(20 + c));
    }
    DDSURFACEDATA target;
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
    auto colour = [&](int i) {
        DDFillRect(&target, 639, 479, 1, 1, static_cast<uint32_t>(i));
        return ReadPixel(&target, 639, 479);
    };
    const uint32_t cell2 = colour(22), cell3 = colour(23), back = colour(7);

    cEffectInst plain;
    plain.Init(1, 300.7, 150, 32, 32, 0);
    EXPECT_EQ(plain.m_bStretch, 0);
    cEffectInst big;
    big.Init(2, 300.7, 250, 64, 64, 0);
    EXPECT_EQ(big.m_bStretch, 1);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        DDFillSurface(&target, 7);
        if (k == 12) {
            EXPECT_EQ(plain.Draw(&target, 0), 1);
            EXPECT_EQ(big.Draw(&target, 0), 1);
            break;
        }
        ASSERT_EQ(plain.Draw(&target, 0), 0);
        ASSERT_EQ(big.Draw(&target, 0), 0);
        const uint32_t want = k < 6 ? cell2 : cell3;
        // 300.7 - 100.8 = 199.9: the screen column 199.
        EXPECT_EQ(ReadPixel(&target, 199, 100), want);
        EXPECT_EQ(ReadPixel(&target, 230, 131), want);
        EXPECT_EQ(ReadPixel(&target, 231, 100), back);
        EXPECT_EQ(ReadPixel(&target, 199 + 63, 200 + 63), want) << "scaled to 64 x 64";
        EXPECT_EQ(ReadPixel(&target, 199 + 64, 200), back);
    }

    cEffectInst held;
    held.Init(1, 300.7, 150, 32, 32, 0);
    cEffectInst pausing;
    pausing.Init(1, 300.7, 150, 32, 32, 1);
    for (int k = 1; k <= 30; ++k) {
        ASSERT_EQ(held.Draw(&target, 1), 0);
        if (k < 12) {
            ASSERT_EQ(pausing.Draw(&target, 1), 0);
        }
    }
    EXPECT_EQ(pausing.Draw(&target, 1), 1);

    cEffectInst empty;
    empty.Init(3, 0, 0, 32, 32, 0);
    EXPECT_EQ(empty.Draw(&target, 0), 1);
    DDReleaseSurfaceVector(images);
    images.clear();
    DDReleaseSurface(&target);
}

// A picture is drawn at its place less the scroll, each cut to whole
// pixels on its own, 1:1 or the whole picture scaled; a timed one ends
// after its frames.
TEST_P(EffectDrawTest, PicturesPlaceScaleAndEnd)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    f.m_Scene.m_AxisX.m_dPos = 100.8;
    f.m_Scene.m_AxisY.m_dPos = 50.0;
    DDSURFACEDATA picture, target;
    ASSERT_TRUE(DDCreateOffScreen(&picture, 60, 40, 1, 1, 0, 0, 0));
    DDFillSurface(&picture, 30);
    DDFillRect(&picture, 59, 39, 1, 1, 31);
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
    auto colour = [&](int i) {
        DDFillRect(&target, 639, 479, 1, 1, static_cast<uint32_t>(i));
        return ReadPixel(&target, 639, 479);
    };
    const uint32_t body = colour(30), corner = colour(31), back = colour(7);

    cPictureInst shown;
    shown.Init(1, 300.7, 150, 60, 40, 0, 100, 2, 3, 0);
    EXPECT_EQ(shown.m_bStretch, 0);
    cPictureInst scaled;
    scaled.Init(1, 300.7, 250, 120, 80, 1, 200, 0, 0, 0);
    EXPECT_EQ(scaled.m_bStretch, 1);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        DDFillSurface(&target, 7);
        ASSERT_EQ(shown.Draw(&target, &picture, 0), 0);
        ASSERT_EQ(scaled.Draw(&target, &picture, 0), 0);
        // 300 - 100: the screen column 200.
        EXPECT_EQ(ReadPixel(&target, 200, 100), body);
        EXPECT_EQ(ReadPixel(&target, 259, 139), corner);
        EXPECT_EQ(ReadPixel(&target, 199, 100), back);
        EXPECT_EQ(ReadPixel(&target, 200 + 119, 200 + 79), corner) << "the corner scaled to 2 x 2";
        EXPECT_EQ(ReadPixel(&target, 200 + 118, 200 + 78), corner);
        EXPECT_EQ(ReadPixel(&target, 200 + 120, 200), back);
    }
    EXPECT_EQ(shown.Draw(&target, &picture, 0), 1);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(scaled.Draw(&target, &picture, 0), 0) << "shown until the stage ends";
    DDReleaseSurface(&picture);
    DDReleaseSurface(&target);
}

INSTANTIATE_TEST_SUITE_P(Modes, EffectDrawTest, ::testing::Values(kGfxModes[4], kGfxModes[2], kGfxModes[0]),
                         [](const auto& info) { return std::string(info.param.name); });

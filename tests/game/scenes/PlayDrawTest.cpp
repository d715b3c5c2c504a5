// The play scene's frame: the status line's layout and gauges, the time
// left, the background with nothing shown, the computer characters' death
// display and hidden effects, the sight mask, the screen colour change, and
// the frame in which player 1's death sets the stage up again.
#include "tests/game/objects/DrawFixture.h"

#include "common/TimeBase.h"
#include "data/EdFlow.h"
#include "data/EdMove.h"
#include "game/objects/ComChara.h"
#include "game/scenes/Progress.h"
#include "tests/game/scenes/StageFieldFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

const sGfxMode& DD32() { return kGfxModes[4]; }
const sGfxMode& D3D32() { return kGfxModes[0]; }
const sGfxMode& DD8() { return kGfxModes[2]; }

// A pixel that names its place on a sheet (DirectDraw at 32 bits).
uint32_t Tag(int sheet, int x, int y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 8 | uint32_t(sheet) << 16; }

void Paint(DDSURFACEDATA* sd, int sheet)
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, 32));
    uint32_t* p = static_cast<uint32_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            p[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = Tag(sheet, x, y);
}

uint32_t At(int x, int y) { return ReadPixel(&g_sdBackBuffer, x, y) | 0xFF000000u; }

// The accessory and status window images painted with their tags.
void StatusImages()
{
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[46], 640, 20, 0, 1, 0, 0, 0));
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[49], 128, 208, 1, 1, 0, 0, 0));
    Paint(&g_sdTable[46], 1);
    Paint(&g_sdTable[49], 2);
}

// The sample's status items: all shown with icons, digits 4, 3 and 2 for
// the world score, the score and the lives.
void SampleStatusItems()
{
    SystemData.m_StatusItem.assign(5, cEdSysItem());
    const int digits[] = {4, 3, 0, 0, 2};
    for (int j = 0; j < 5; ++j) {
        cEdSysItem& it = SystemData.m_StatusItem[size_t(j)];
        it.m_bShow = 1;
        it.m_bSymbol = 1;
        it.m_nDigits = digits[j];
        it.m_bShowNumber = 0;
    }
    g_PlayStage.m_bShowStatus = 1;
}

} // namespace

// The items share the line's free width in equal gaps: with the sample's
// settings the gap is 52 and the items start at 52, 184, 300, 418 and 536.
// A gauge's fill comes from row 144, or from row 160 when it is 16 pixels
// or less.
TEST(PlayDrawTest, StatusLineLayoutAndGaugeRows)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    StatusImages();
    SampleStatusItems();
    struct sCase {
        int hp, maxHp;
        int fillRow, fill;
    };
    const sCase cases[] = {{40, 50, 144, 40}, {17, 50, 144, 17}, {16, 50, 160, 16}, {5, 0, 160, 0}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hp << " of " << k.maxHp);
        Player[0].m_nHp = k.hp;
        Player[0].m_Data.m_nHP = k.maxHp;
        Player[0].m_nSp = 0;
        Player[0].m_Data.m_nSP = 10;
        cDrawField::Clear();
        PlayScene().DrawStatusLine();
        EXPECT_EQ(At(0, 0), Tag(1, 0, 0)) << "the status window";
        EXPECT_EQ(At(52, 2), Tag(2, 0, 32));
        EXPECT_EQ(At(184, 2), Tag(2, 16, 32));
        EXPECT_EQ(At(300, 2), Tag(2, 32, 32));
        EXPECT_EQ(At(418, 2), Tag(2, 48, 32));
        EXPECT_EQ(At(536, 2), Tag(2, 64, 32));
        // The HP gauge after its icon: the fill over the frame.
        if (k.fill > 0) {
            EXPECT_EQ(At(316 + k.fill - 1, 5), Tag(2, k.fill - 1, k.fillRow + 3));
        }
        EXPECT_EQ(At(316 + k.fill, 5), Tag(2, k.fill, 128 + 3));
        // The SP gauge is empty: only its frame.
        EXPECT_EQ(At(434, 5), Tag(2, 64, 128 + 3));
    }

    // Without a shown item nothing is drawn, not even the window.
    for (cEdSysItem& it : SystemData.m_StatusItem)
        it.m_bShow = 0;
    cDrawField::Clear();
    PlayScene().DrawStatusLine();
    EXPECT_EQ(cDrawField::Drawn(0, 0, 640, 20), 0);
}

// The time left: at least three 32 x 32 digits from the word image at
// (272, 24); nothing while the time is stopped.
TEST(PlayDrawTest, TimeLeftDigits)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[51], 320, 192, 1, 1, 0, 0, 0));
    Paint(&g_sdTable[51], 3);
    cScenePlay& s = PlayScene();
    s.m_bTimeStop = 0;
    s.m_nTimeLeft = 7;
    cDrawField::Clear();
    s.DrawTimeLeft(0);
    // "  7": the digit 7 in the third cell.
    EXPECT_EQ(At(272 + 64, 24), Tag(3, 7 * 32, 160));
    EXPECT_EQ(cDrawField::Drawn(272, 24, 64, 32), 0);
    s.m_nTimeLeft = 300;
    cDrawField::Clear();
    s.DrawTimeLeft(0);
    EXPECT_EQ(At(272, 24), Tag(3, 3 * 32, 160));
    EXPECT_EQ(At(272 + 32 + 5, 24 + 9), Tag(3, 5, 160 + 9));
    s.m_bTimeStop = 1;
    cDrawField::Clear();
    s.DrawTimeLeft(0);
    EXPECT_EQ(cDrawField::Drawn(0, 0, 640, 480), 0);
}

// With no background layer shown the frame starts from palette colour 16;
// auto-scrolling layers move on every call, frozen or not.
TEST(PlayDrawTest, BackgroundClearsAndAutoScrollsWhileFrozen)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[56], 64, 64, 1, 1, 0, 0, 0));
    g_PlayStage.m_bShowStatus = 0;
    cScenePlay& s = PlayScene();
    s.m_bTimeStop = 1;
    cVector<cEdBackLayer> saved = g_PlayStage.m_BackLayer;
    g_PlayStage.m_BackLayer.assign(2, cEdBackLayer());
    for (cEdBackLayer& l : g_PlayStage.m_BackLayer)
        l.m_bShowFirst = 0;
    Player[0].m_Data.m_nTransparent = 1;
    DDFillSurface(&g_sdBackBuffer, 3);
    s.Draw(0, 1, 0, 0);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 10, 10), PalNumToRGB(16));
    EXPECT_EQ(cDrawField::Drawn(0, 0, 640, 480), 0);

    cEdBackLayer& l = g_PlayStage.m_BackLayer[1];
    l.m_bAutoScrollX = 1;
    l.m_dScrollX = 5;
    l.m_dOffsetX = 0;
    s.Draw(0, 1, 0, 0);
    s.Draw(0, 1, 0, 0);
    EXPECT_DOUBLE_EQ(l.m_dOffsetX, 54.0); // -10 wrapped into the 64-pixel image
    g_PlayStage.m_BackLayer = saved;
}

// A dead computer character without a death effect is removed while the
// frame is drawn; an off-screen one in its action range runs its effect
// only while the scene is not frozen.
TEST(PlayDrawTest, ComputerCharactersDieAndRunHiddenEffects)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    cScenePlay& s = PlayScene();
    g_PlayStage.m_bUseZ = 1;
    CharaList.emplace_back();
    cComChara& dead = CharaList.back();
    cDrawField::Place(dead, 100, 100);
    dead.m_Data.m_nZ = 3;
    dead.m_bDead = 1;
    CharaList.emplace_back();
    cComChara& away = CharaList.back();
    cDrawField::Place(away, 2000, 100);
    away.m_bInRange = 1;
    const int fx = f.AddEffect(1, {1, 0, 48, 0, 0});
    away.m_Effect.StartChara(fx, 0, 0);
    s.DrawObjects(1);
    ASSERT_EQ(CharaList.size(), 1u) << "the dead character is removed";
    EXPECT_DOUBLE_EQ(CharaList.front().m_Effect.m_dValue, 0.0) << "frozen";
    s.DrawObjects(0);
    EXPECT_DOUBLE_EQ(CharaList.front().m_Effect.m_dValue, 8.0);
    CharaList.clear();
}

// The sight mask is the screen twice over plus the sight's diameter,
// colour 16 with a clear disc (kinds 1 and 2) or square (the others) of
// the sight's radius in its centre; without a radius it is all colour 16.
TEST(PlayDrawTest, SightMaskShapes)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    DDSURFACEDATA* mask = &g_sdTable[65];
    DDSURFACEDATA* work = &g_sdTable[66];
    const uint32_t key = g_dwColorKey;
    struct sCase {
        int kind, radius;
        bool cornerClear; // the corner of the radius' square
    };
    for (const sCase& k : {sCase{1, 64, false}, sCase{2, 64, false}, sCase{3, 64, true}, sCase{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " radius " << k.radius);
        Player[0].m_Data.m_nSightKind = static_cast<int8_t>(k.kind);
        Player[0].m_nSightPx = k.radius;
        PlayScene().BuildSightMask(mask, work);
        ASSERT_EQ(mask->nWidth, 1280 + 2 * k.radius);
        ASSERT_EQ(mask->nHeight, 960 + 2 * k.radius);
        const uint32_t wall = PalNumToRGB(16);
        const int cx = mask->nWidth / 2, cy = mask->nHeight / 2;
        EXPECT_EQ(ReadPixel(mask, 0, 0), wall);
        if (k.radius == 0) {
            EXPECT_EQ(ReadPixel(mask, cx, cy), wall);
            continue;
        }
        EXPECT_EQ(ReadPixel(mask, cx, cy), key);
        EXPECT_EQ(ReadPixel(mask, cx + k.radius - 2, cy), key);
        EXPECT_EQ(ReadPixel(mask, cx + k.radius + 2, cy), wall);
        EXPECT_EQ(ReadPixel(mask, cx + k.radius - 3, cy + k.radius - 3) == key, k.cornerClear);
    }
}

// Strength 100 over one tenth: the level falls 255, 212, .., 0 by the frame
// counter and the tint stays; restoring from level 0 climbs back and ends.
// Frozen, the tint is applied without the counter moving.
TEST(PlayDrawTest, ScreenColourLevels)
{
    cDrawField f(D3D32());
    ASSERT_TRUE(f.m_bReady);
    cScreenColor c;
    auto params = [](int restore, int pulse, int repeat) {
        cVector<int32_t> p{255, 0, 0, 100, restore, 1, pulse, repeat};
        return p;
    };
    auto run = [&](int frames, int frozen = 0) {
        std::vector<int> levels;
        for (int i = 0; i < frames && c.m_bActive; ++i) {
            c.Step(frozen);
            levels.push_back(c.m_nLevel);
        }
        return levels;
    };
    c.Start(params(1, 0, 0));
    EXPECT_EQ(c.m_bActive, 0) << "nothing to restore";
    c.Start(params(0, 0, 0));
    EXPECT_EQ(run(7), (std::vector<int>{255, 212, 170, 127, 85, 42, 0}));
    EXPECT_EQ(run(3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(c.m_bActive, 1) << "the tint stays";
    c.Start(params(1, 0, 0));
    EXPECT_EQ(run(3, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(run(10), (std::vector<int>{0, 42, 85, 127, 170, 212, 255}));
    EXPECT_EQ(c.m_bActive, 0);
    EXPECT_EQ(c.m_cRed, 255) << "the restored colour";

    // Pulses: down to the colour, one untinted frame, again, twice.
    c.Start(params(0, 1, 2));
    EXPECT_EQ(run(20), (std::vector<int>{255, 212, 170, 127, 85, 42, 255, 255, 212, 170, 127, 85, 42, 255}));
    EXPECT_EQ(c.m_bActive, 0);
}

// Other displays: an 8-bit palette is blended toward the colour and keeps
// the final tint; a 16- or 32-bit DirectDraw display cannot tint.
TEST(PlayDrawTest, ScreenColourOnDirectDraw)
{
    {
        cDrawField f(DD32());
        ASSERT_TRUE(f.m_bReady);
        cScreenColor c;
        c.Start(cVector<int32_t>{255, 0, 0, 100, 0, 1, 0, 0});
        c.Step(1);
        EXPECT_EQ(c.m_bActive, 1) << "frozen: nothing happens";
        c.Step(0);
        EXPECT_EQ(c.m_bActive, 0);
    }
    cDrawField f(DD8());
    ASSERT_TRUE(f.m_bReady);
    cScreenColor c;
    c.Start(cVector<int32_t>{0, 0, 255, 100, 0, 1, 0, 0});
    for (int i = 0; i < 6; ++i)
        c.Step(0);
    EXPECT_EQ(c.m_bActive, 1);
    c.Step(0);
    EXPECT_EQ(c.m_bActive, 0) << "an 8-bit change ends at its level";
    const PALETTEENTRY& e = g_lpDDPalette->entries[100];
    EXPECT_EQ(e.peRed, 0);
    EXPECT_EQ(e.peGreen, 0);
    EXPECT_EQ(e.peBlue, 255);
}

namespace {

// A walk to the right for `frames` frames.
cEdFlow WalkRight(int frames)
{
    cEdCommand c;
    c.m_nKind = 2;
    c.m_nTime = static_cast<int16_t>(frames);
    c.m_spMove = std::make_shared<cEdMove>();
    c.m_spMove->m_nDir = 3;
    c.m_spMove->m_nSpeed = 20;
    cEdFlow f;
    f.m_Command.push_back(c);
    return f;
}

// The screen boxes of the computer characters on screen, in list order.
std::vector<IRECT> OnScreen()
{
    std::vector<IRECT> out;
    for (const cComChara& c : CharaList)
        if (c.IsOnScreen())
            out.push_back(c.m_rcScreen);
    return out;
}

// How many of the 32 x 32 boxes at these screen places show something.
int Shown(const std::vector<IRECT>& at)
{
    int n = 0;
    for (const IRECT& r : at)
        n += cDrawField::Drawn(r.nLeft, r.nTop, 32, 32) > 0;
    return n;
}

} // namespace

// Player 1's death display ends while the frame is drawn, with resting on,
// and the stage is set up again: that frame and the start frame after it
// show the new stage's characters at their placements, not the freed ones
// where they had walked to. One walker has left the view and vanished
// before the death: the freed ones are fewer than the new ones, so they
// cannot stand in for them however their memory is taken again.
TEST(PlayDrawTest, AStageSetUpAgainByADeathDrawsItsNewCharacters)
{
    cDrawField display(DD32());
    ASSERT_TRUE(display.m_bReady);
    cStageField f(40, 30, 2, 13);
    f.PlayerDef().m_nTransparent = 1;
    for (int x = 0; x < 40; ++x) {
        f.AddBlock(x, 14, 1);
        f.AddBlock(x, 28, 1);
    }
    // Three walkers on screen, the last leaving it within the second, and
    // one character below the view, resting.
    for (int column : {6, 12, 18}) {
        cEdChara& c = f.AddChara(column, 13);
        c.m_nGraphicSource = 1;
        c.m_nGraphic = 0; // the fixture sheet's first cell
        c.m_Flow.push_back(WalkRight(1000));
    }
    f.AddChara(8, 27).m_nGraphicSource = 1;
    g_PlayStage.m_VanishRule[0].Set(0, 1, 0, 0, 0, 0, 0, 0);
    g_PlayStage.m_bShowStatus = 0;
    SystemData.m_bDeathToWorldMap = 0;
    // Player 1 dies when its second runs out.
    g_PlayStage.m_bTimeLimit = 1;
    g_PlayStage.m_nTimeLimit = 1;
    g_StageSettings = g_PlayStage;
    const int32_t savedLife = Progress.m_nLife;
    Progress.m_nLife = 3;
    ResetTimeBase();
    cScenePlay& s = f.m_Scene;
    s.SetStage(0, 1);
    s.m_nState = cScenePlay::kStatePlay;
    ASSERT_TRUE(s.m_bResting);

    s.StatePlay();
    const std::vector<IRECT> placed = OnScreen();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(Shown(placed), 3);
    int frames = 1;
    while (!Player[0].m_bDead && frames++ < 100)
        s.StatePlay();
    ASSERT_EQ(Player[0].m_bDead, 1) << "the time ran out";
    EXPECT_EQ(s.m_Resting.Size(), 1u) << "the character below rests";
    ASSERT_EQ(CharaList.size(), 3u) << "the last walker vanished";
    const std::vector<IRECT> walked = OnScreen();
    ASSERT_EQ(walked.size(), 2u);
    for (size_t i = 0; i < walked.size(); ++i)
        ASSERT_GT(walked[i].nLeft, placed[i].nLeft + 32) << "walker " << i << " walked off its placement";
    while (s.m_nState == cScenePlay::kStatePlay && frames++ < 200)
        s.StatePlay();
    ASSERT_EQ(s.m_nState, cScenePlay::kStateStart) << "the death display ended in a stage set up again";
    EXPECT_EQ(Player[0].m_bDead, 0);
    for (const char* frame : {"the frame that set the stage up", "the start frame after it"}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Shown(placed), 3) << "the new characters at their placements";
        EXPECT_EQ(Shown(walked), 0) << "nothing where the freed ones stood";
        s.StateStart();
    }
    Progress.m_nLife = savedLife;
}

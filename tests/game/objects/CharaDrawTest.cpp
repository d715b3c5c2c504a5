// Character drawing: the cell the animations choose, the sheet rows, the
// character effects' course (steps, freezing, ending while hidden), the
// giant factor through the work surface, the death display, and every
// renderer in the display modes. With ZMB_PLAY_SHOTS=<folder> the renderer
// test also writes a contact sheet of the sixteen effects per mode.
#include "DrawFixture.h"

#include "data/EdSystem.h"
#include "game/core/PaletteTheme.h"
#include "game/objects/Player.h"
#include "platform/system/ThreadQueue.h"

#include <cmath>
#include <cstdlib>

namespace {

const sGfxMode& DD32() { return kGfxModes[4]; }
const sGfxMode& D3D32() { return kGfxModes[0]; }

// Draws the character once into a cleared back buffer: whether any of its
// 32 x 32 cell at screen (x, y) shows.
bool DrawShows(cChara& c, int x, int y, int freeze = 0)
{
    cDrawField::Clear();
    c.Draw(&g_sdBackBuffer, freeze);
    return cDrawField::Drawn(x, y, 32, 32) > 0;
}

} // namespace

// "回転A" from 0 to 1440 degrees over 10 tenths: 24 degrees a frame, drawn
// at 0, 24, .., 1440 and over after the frame drawn at 1440.
TEST(CharaDrawTest, RotationStepsToItsEndAngleAndEnds)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    const int fx = f.AddEffect(7, {10, 0, 1440, 0, 0});
    cChara c;
    cDrawField::Place(c, 100, 100);
    c.m_Effect.StartChara(fx, 0, 0);
    std::vector<int> angles;
    while (c.m_Effect.m_nEntry != 0 && angles.size() < 100) {
        angles.push_back(static_cast<int>(std::trunc(c.m_Effect.m_dValue + 1e-9)));
        DrawShows(c, 100, 100);
    }
    ASSERT_EQ(angles.size(), 61u);
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_EQ(angles[i], static_cast<int>(24 * i)) << "frame " << i + 1;
    // Without the effect the character is drawn plainly.
    EXPECT_TRUE(DrawShows(c, 100, 100));
}

// "点滅" with an interval of 2: hidden in frames 1-3, shown in 4-5, hidden
// in 6-7, shown in 8-9, ..., over after frame 61 (10 tenths).
TEST(CharaDrawTest, BlinkHidesThenAlternatesForItsTime)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    const int fx = f.AddEffect(6, {10, 2, 0, 0, 0});
    cChara c;
    cDrawField::Place(c, 100, 100);
    c.m_Effect.StartChara(fx, 0, 0);
    const bool shown[] = {false, false, false, true, true, false, false, true, true, false, false};
    for (size_t i = 0; i < std::size(shown); ++i)
        EXPECT_EQ(DrawShows(c, 100, 100), shown[i]) << "frame " << i + 1;
    int frames = static_cast<int>(std::size(shown));
    while (c.m_Effect.m_nEntry != 0 && frames < 100) {
        DrawShows(c, 100, 100);
        ++frames;
    }
    EXPECT_EQ(frames, 61);
}

// Frozen, an effect is drawn as it stands: it neither advances nor ends;
// a transparent character is not drawn but its effect runs and can end.
TEST(CharaDrawTest, FrozenEffectsStayAndHiddenOnesRun)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    const int fx = f.AddEffect(1, {1, 0, 48, 0, 0}); // 8 pixels a frame
    cChara c;
    cDrawField::Place(c, 100, 100);
    c.m_Effect.StartChara(fx, 0, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(DrawShows(c, 100, 100, 1));
    EXPECT_EQ(c.m_Effect.m_nEntry, fx);
    EXPECT_DOUBLE_EQ(c.m_Effect.m_dValue, 0.0);

    c.m_Data.m_nTransparent = 1;
    int frames = 0;
    while (c.m_Effect.m_nEntry != 0 && frames < 20) {
        EXPECT_FALSE(DrawShows(c, 100, 100));
        ++frames;
    }
    EXPECT_EQ(frames, 7);
}

// A giant character (factor 2) is drawn through the work surface, and the
// effect's lengths grow with it: a "円" of radius 16 shows radius 32.
TEST(CharaDrawTest, GiantCircleShowsTheScaledRadius)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    const int fx = f.AddEffect(10, {10, 16, 16, 0, 0});
    for (int giant : {1, 2}) {
        SCOPED_TRACE(giant);
        cChara c;
        cDrawField::Place(c, 100, 100, giant);
        c.m_Effect.StartChara(fx, 0, 0);
        cDrawField::Clear();
        c.Draw(&g_sdBackBuffer, 1);
        // The disc around the centre reaches 5/8 of r to both sides; the
        // corners of the cell lie outside it.
        const int r = 16 * giant, cx = 100 + r, cy = 100 + r;
        EXPECT_GT(cDrawField::Drawn(cx + r * 5 / 8, cy - 1, r / 4, 3), 0);
        EXPECT_GT(cDrawField::Drawn(cx - r * 7 / 8, cy - 1, r / 4, 3), 0);
        EXPECT_EQ(cDrawField::Drawn(100, 100, 3 * giant, 3 * giant), 0);
        EXPECT_EQ(cDrawField::Drawn(cx + r - 3 * giant, cy + r - 3 * giant, 3 * giant, 3 * giant), 0);
    }
}

// The death display: a computer character without a death effect is over
// at once; the player's lasts its effect and then one second (60 frames)
// more, counted only while not frozen.
TEST(CharaDrawTest, DeathDisplayLastsTheEffectAndOneSecondForThePlayer)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    cChara com;
    cDrawField::Place(com, 100, 100, 1, 1);
    EXPECT_EQ(com.DrawDying(&g_sdBackBuffer, 0), 1);

    cPlayer& p = Player[0];
    cDrawField::Place(p, 100, 100, 1, 0);
    int frame = 0;
    for (; frame < 200; ++frame) {
        EXPECT_EQ(p.DrawDying(&g_sdBackBuffer, 1), 0);
        if (p.DrawDying(&g_sdBackBuffer, 0))
            break;
    }
    EXPECT_EQ(frame + 1, 61);

    const int fx = f.AddEffect(1, {1, 0, 48, 0, 0}); // 7 frames
    cDrawField::Place(com, 100, 100, 1, 1);
    com.m_Effect.StartChara(fx, 0, 0);
    int comFrames = 1;
    while (!com.DrawDying(&g_sdBackBuffer, 0) && comFrames < 100)
        ++comFrames;
    EXPECT_EQ(comFrames, 7);

    cDrawField::Place(p, 100, 100, 1, 0);
    p.m_nDeathFrames = 0;
    p.m_Effect.StartChara(fx, 0, 0);
    frame = 1;
    while (!p.DrawDying(&g_sdBackBuffer, 0) && frame < 200)
        ++frame;
    EXPECT_EQ(frame, 7 + 61);
}

// The cell shown: the base animation's, or a command animation's while one
// plays, the one with the fewest frames left; among held ones that have
// ended, the latest to end; paused ones do not count.
TEST(CharaDrawTest, CommandAnimationsOverTheBaseAnimation)
{
    struct sAnime {
        int value, hold, left, paused;
    };
    struct sCase {
        const char* name;
        std::vector<sAnime> animes;
        int shown;
    };
    const sCase cases[] = {
        {"none: the base animation", {}, 5},
        {"one playing", {{7, 0, 10, 0}}, 7},
        {"the first of those without hold", {{7, 0, 10, 0}, {8, 0, 3, 0}}, 7},
        {"a held one before one without", {{7, 0, 3, 0}, {8, 1, 10, 0}}, 8},
        {"fewest frames left among held", {{7, 1, 10, 0}, {8, 1, 4, 0}, {9, 1, 6, 0}}, 8},
        {"an ended held one wins", {{7, 1, 3, 0}, {8, 1, -2, 0}}, 8},
        {"the latest to end among ended", {{7, 1, -5, 0}, {8, 1, -1, 0}, {9, 1, -3, 0}}, 8},
        {"paused ones are passed over", {{7, 1, 2, 1}}, 5},
    };
    auto player = [](int value) {
        cAnimePlayer a;
        cVector<cAnimePlayer::cSequence> seq(1);
        seq[0].push_back({value, 1000, 0});
        seq[0].push_back({ANIME_HOLD, 0, 0});
        a.SetData(seq);
        return a;
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cChara c;
        c.m_Anime = player(5);
        for (const sAnime& a : k.animes)
            c.m_lRunAnime.push_back({player(a.value), a.hold, a.left, 0, 0, a.paused});
        EXPECT_EQ(c.NextAnimeCell(1), k.shown);
    }
    // Unfrozen, a running animation counts its frames down.
    cChara c;
    c.m_Anime = player(5);
    c.m_lRunAnime.push_back({player(7), 1, 3, 0, 0, 0});
    c.m_lRunAnime.push_back({player(8), 1, 3, 0, 0, 1});
    c.NextAnimeCell(0);
    EXPECT_EQ(c.m_lRunAnime.front().nLeft, 2);
    EXPECT_EQ(c.m_lRunAnime.back().nLeft, 3);
}

// The sheet row adds the flight, block and invincibility offsets of the
// anime set; under Direct3D an invincible character with an effect colour
// is tinted by the pulse table when the System option is on.
TEST(CharaDrawTest, RowOffsetsAndTheInvincibleTint)
{
    cDrawField f(D3D32());
    ASSERT_TRUE(f.m_bReady);
    cEdAnimeSet& set = Database.m_AnimeSet[0];
    set.m_nFlyOffset = 1;
    set.m_nBlockOffset = 2;
    set.m_nInvincibleOffset = 4;
    g_PulseColor[3] = {0xFF804020u, 10};
    struct sCase {
        const char* name;
        int flying, block, invincible, color, option;
        int offset, tint;
    };
    const sCase cases[] = {
        {"plain", 0, 0, 0, 3, 1, 10, 0},
        {"flying", 2, 0, 0, 3, 1, 11, 0},
        {"block", 0, 1, 0, 3, 1, 12, 0},
        {"invincible with a colour", 0, 0, 1, 3, 1, 14, 1},
        {"all three", 1, 1, 2, 3, 1, 17, 1},
        {"without the option", 0, 0, 1, 3, 0, 14, 0},
        {"without a colour", 0, 0, 1, 0, 1, 14, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cChara c;
        cDrawField::Place(c, 0, 0);
        c.m_Data.m_nGraphicOffset = 10;
        c.m_Data.m_nFlying = static_cast<int8_t>(k.flying);
        c.m_Data.m_bBlock = static_cast<int8_t>(k.block);
        c.m_Data.m_nInvincible = static_cast<int8_t>(k.invincible);
        c.m_Data.m_bInvincibleEffect = static_cast<int8_t>(k.color);
        SystemData.m_bInvincibleEffect = k.option;
        SPRITECELL cell;
        cell.m_bTint = 1;
        EXPECT_EQ(c.GetCellRowOffset(cell), k.offset);
        EXPECT_EQ(cell.m_bTint, k.tint);
        if (k.tint) {
            EXPECT_EQ(static_cast<uint32_t>(cell.m_nTint[0]), 0xFF804020u);
            EXPECT_EQ(cell.m_nTint[1], 10);
        }
    }
    g_PulseColor[3] = {};
}

// A split of fewer than one part is taken as one part instead of a
// division by zero.
TEST(CharaDrawTest, SplitWithoutPartsDrawsAsOnePart)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        std::vector<uint32_t> frames[2];
        for (int parts : {0, 1}) {
            const int fx = f.AddEffect(type, {5, 6, 6, parts, 0});
            cChara c;
            cDrawField::Place(c, 100, 100);
            c.m_Effect.StartChara(fx, 0, 0);
            cDrawField::Clear();
            c.Draw(&g_sdBackBuffer, 1);
            frames[parts] = cDrawField::Frame();
        }
        EXPECT_EQ(frames[0], frames[1]);
        EXPECT_GT(cDrawField::Drawn(80, 80, 80, 80), 0);
    }
}

// An effect number past the CharaEffect table is logged as a bad index and
// closes the game; the effect ends and the character is drawn plainly.
TEST(CharaDrawTest, AnEffectPastTheTableAsksToClose)
{
    cDrawField f(DD32());
    ASSERT_TRUE(f.m_bReady);
    cChara c;
    cDrawField::Place(c, 100, 100);
    c.m_Effect.m_nEntry = 40;
    c.m_Effect.m_lpEntry = &Database.m_CharaEffect[0];
    SysResetCloseRequests();
    c.Draw(&g_sdBackBuffer, 0);
    EXPECT_GT(SysCloseRequestCount(), 0);
    EXPECT_EQ(c.m_Effect.m_nEntry, 0);
    EXPECT_NE(f.m_Gfx.m_Prj.ReadLog().find("err V[40]"), std::string::npos);
    SysResetCloseRequests();
    EXPECT_TRUE(DrawShows(c, 100, 100));
}

namespace {

// The sixteen effects with the editor's default parameters.
struct sFxCase {
    const char* name;
    int type;
    std::array<int, 5> p;
};
const sFxCase kFxCases[] = {
    {"burst", 1, {5, 0, 32, 0, 0}},        {"split-h", 2, {5, 0, 32, 4, 0}},
    {"split-v", 3, {5, 0, 32, 4, 0}},      {"wave-h", 4, {5, 0, 32, 4, 0}},
    {"wave-v", 5, {5, 0, 32, 4, 0}},       {"blink", 6, {10, 2, 0, 0, 0}},
    {"rotate-a", 7, {10, 0, 1440, 0, 0}},  {"rotate-b", 8, {10, 0, 1440, 0, 0}},
    {"rotate-depth", 9, {10, 0, 256, 0, 0}}, {"circle", 10, {5, 32, 0, 0, 0}},
    {"zoom", 11, {10, 32, 64, 0, 0}},      {"lens", 12, {10, 100, 5, 4, -4}},
    {"color", 13, {10, 1, 4, 40, 0}},      {"translucent", 14, {10, 9999, 0, 0, 0}},
    {"mosaic", 15, {10, 1, 8, 0, 0}},      {"blur", 16, {10, 1, 4, 0, 0}},
};

int EffectFrames(const sFxCase& k) { return k.p[0] * 6 + 1; }

constexpr int kStrip = 160; // rows of the contact sheet per effect

void MoveTo(cChara& c, int x, int y)
{
    c.m_dX = x + PlayScene().m_AxisX.m_dPos;
    c.m_dY = y + PlayScene().m_AxisY.m_dPos;
}

} // namespace

// Every renderer, at the giant factors 1 and 2 (through the work surface),
// in both personalities and at 8 bits: the character shows at the middle of
// the effect, the effect keeps to the space around it, and it ends after
// its time. The contact sheet shows each effect (rows in type order) at
// 0, 1/5, .., 4/5 of its time, normal size above and giant below.
TEST(CharaDrawTest, EveryRendererDrawsAroundTheCharacterAndEnds)
{
    const char* shots = std::getenv("ZMB_PLAY_SHOTS");
    const struct {
        const sGfxMode* mode;
        const char* shot;
    } modes[] = {{&kGfxModes[2], "chara-effects-8.bmp"}, {&kGfxModes[4], "chara-effects-32.bmp"},
                 {&kGfxModes[0], nullptr}};
    for (const auto& m : modes) {
        cDrawField f(*m.mode);
        ASSERT_TRUE(f.m_bReady) << m.mode->name;
        cBmpImage sheet;
        sheet.Create(640, kStrip * 16, 24);
        int row = 0;
        for (const sFxCase& k : kFxCases) {
            SCOPED_TRACE(testing::Message() << m.mode->name << " " << k.name);
            const int fx = f.AddEffect(k.type, k.p);
            const int frames = EffectFrames(k);
            cChara c[2];
            for (int g = 0; g < 2; ++g) {
                cDrawField::Place(c[g], 0, 0, g + 1);
                c[g].m_Effect.StartChara(fx, 0, 0);
            }
            cDrawField::Clear();
            for (int frame = 0; frame < frames; ++frame) {
                int moment = -1;
                for (int i = 0; i < 5; ++i)
                    if (frame == (frames - 1) * i / 5)
                        moment = i;
                if (moment < 0) {
                    c[0].RunEffectHidden(0);
                    c[1].RunEffectHidden(0);
                    continue;
                }
                const int before = cDrawField::Drawn(0, 0, 640, kStrip);
                for (int g = 0; g < 2; ++g) {
                    MoveTo(c[g], 48 + moment * 128 - g * 16, 16 + g * 56);
                    c[g].Draw(&g_sdBackBuffer, 0);
                }
                if (moment == 2 && k.type != 6) {
                    EXPECT_GT(cDrawField::Drawn(0, 0, 640, kStrip), before) << "nothing at the middle";
                }
            }
            for (int g = 0; g < 2; ++g)
                EXPECT_EQ(c[g].m_Effect.m_nEntry, 0) << "giant " << g + 1 << " still runs";
            EXPECT_EQ(cDrawField::Drawn(0, 200, 640, 280), 0) << "drawn far from the character";
            cDrawField::CopyRows(cDrawField::Frame(), 0, kStrip, sheet, row * kStrip);
            ++row;
        }
        if (shots && m.shot) {
            EXPECT_EQ(WriteBmpFile(std::string(shots) + "/" + m.shot, sheet), eBmpResult::Ok);
        }
    }
}

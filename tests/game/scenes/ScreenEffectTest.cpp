// The screen effects: the zoom's source rectangle, the course of every
// effect in the display modes (changes the frame, ends after its time,
// hands drawing back to the real back buffer), freezing, stored values
// below the editor's range, and a bad entry. With ZMB_PLAY_SHOTS=<folder>
// a contact sheet of the thirteen effects is written per colour depth.
#include "tests/game/objects/DrawFixture.h"

#include "game/objects/Player.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A frame whose pixels name their place (DirectDraw at 32 bits).
uint32_t Place(int x, int y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 12; }

void PaintPlaces()
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&g_sdBackBuffer, 32));
    uint32_t* p = static_cast<uint32_t*>(lock.m_lpBits);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = Place(x, y);
}

// A frame to transform: bands of colour with a grid, the same in every
// mode (palette colours).
void PaintScene()
{
    for (int y = 0; y < 480; y += 40)
        DDFillRect(&g_sdBackBuffer, 0, y, 640, 40, uint32_t(20 + y / 40 * 13));
    for (int x = 0; x < 640; x += 80)
        DDFillRect(&g_sdBackBuffer, x, 0, 4, 480, 200);
    DDFillRect(&g_sdBackBuffer, 300, 220, 40, 40, 120);
}

// Appends a ScrEffect entry and prepares the tables: its index.
int AddScrEffect(int type, std::array<int, 5> p)
{
    cEdScrEffect e;
    e.m_nType = type;
    for (int i = 0; i < 5; ++i)
        e.m_nParam[i] = p[size_t(i)];
    Database.m_ScrEffect.push_back(e);
    CopyEffectTables();
    BuildScrEffectStates();
    return static_cast<int>(Database.m_ScrEffect.size()) - 1;
}

// Player 1 centred on screen (320, 240), not drawn.
void CentrePlayer()
{
    cPlayer& p = Player[0];
    cDrawField::Place(p, 304, 224, 1, 0);
    p.m_Data.m_nTransparent = 1;
    p.UpdateScreenRect();
}

class cScrFxField : public cDrawField {
public:
    explicit cScrFxField(const sGfxMode& m) : cDrawField(m)
    {
        Database.m_ScrEffect.assign(1, cEdScrEffect());
        Database.m_ScrEffect[0].m_nType = 0;
        CentrePlayer();
    }
    ~cScrFxField()
    {
        Database.m_ScrEffect = m_Saved;
        CopyEffectTables();
        BuildScrEffectStates();
    }
    cScrFxField(const cScrFxField&) = delete;
    cScrFxField& operator=(const cScrFxField&) = delete;

    // Starts entry n and draws frames until it ends: the frames it took.
    static int RunToEnd(int n, int limit = 1000)
    {
        cScenePlay& s = PlayScene();
        s.m_ScrEffect.Start(n, 0, 0);
        int frames = 0;
        while (s.m_ScrEffect.m_nEntry != 0 && frames < limit) {
            PaintScene();
            s.DrawScreenEffect(0);
            ++frames;
        }
        return frames;
    }

private:
    cVector<cEdScrEffect> m_Saved = Database.m_ScrEffect;
};

struct sScrCase {
    const char* name;
    int type;
    std::array<int, 5> p; // time, start, end, P1, P2
};
// The editor's defaults of the thirteen effects, with a move and shakes
// that show.
const sScrCase kScrCases[] = {
    {"move", 1, {10, 0, 0, 200, 120}},   {"shake-h", 2, {10, 16, 4, 0, 0}}, {"shake-v", 3, {10, 16, 4, 0, 0}},
    {"split-h", 4, {10, 0, 64, 16, 0}},  {"split-v", 5, {10, 0, 64, 16, 0}}, {"wave-h", 6, {10, 0, 32, 4, 0}},
    {"wave-v", 7, {10, 0, 32, 4, 0}},    {"blink", 8, {10, 5, 0, 0, 0}},     {"rotate", 9, {10, 0, 360, 0, 0}},
    {"circle", 10, {10, 400, 0, 0, 0}},  {"zoom", 11, {10, 640, 1280, 0, 0}}, {"lens", 12, {10, 100, 5, 0, 0}},
    {"mosaic", 13, {10, 1, 16, 0, 0}},
};

} // namespace

// The zoom reads the rectangle around player 1 that fills the screen: with
// the centre at (320, 240), z = 2 reads (160, 120, 320, 240) and z = 4 reads
// (280, 210, 160, 120); below 1 the frame shrinks into the middle.
TEST(ScreenEffectTest, ZoomReadsAroundThePlayer)
{
    cScrFxField f(kGfxModes[4]);
    ASSERT_TRUE(f.m_bReady);
    struct sCase {
        int v;
        int x, y, w, h;
    };
    for (const sCase& k : {sCase{1280, 160, 120, 320, 240}, sCase{2560, 280, 210, 160, 120}}) {
        SCOPED_TRACE(k.v);
        const int n = AddScrEffect(11, {10, k.v, k.v, 0, 0});
        cScenePlay& s = PlayScene();
        s.m_ScrEffect.Start(n, 0, 0);
        PaintPlaces();
        s.DrawScreenEffect(1);
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 0, 0), Place(k.x, k.y));
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 639, 479), Place(k.x + k.w - 1, k.y + k.h - 1));
    }
    const int n = AddScrEffect(11, {10, 320, 320, 0, 0}); // z = 0.5
    PlayScene().m_ScrEffect.Start(n, 0, 0);
    PaintPlaces();
    PlayScene().DrawScreenEffect(1);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 0, 0), PalNumToRGB(16));
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 160, 120), Place(0, 0));
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 479, 359), Place(638, 478));
}

// Every effect changes the frame, ends after its time (about six frames a
// tenth) and gives drawing back to the real back buffer; frozen, it stays
// as it is. The contact sheet shows each effect (rows in type order) at the
// start and at a quarter, a half and three quarters of its time.
TEST(ScreenEffectTest, EveryEffectTransformsTheFrameAndEnds)
{
    const char* shots = std::getenv("ZMB_PLAY_SHOTS");
    const struct {
        const sGfxMode* mode;
        const char* shot;
    } modes[] = {{&kGfxModes[2], "screen-effects-8.bmp"}, {&kGfxModes[4], "screen-effects-32.bmp"},
                 {&kGfxModes[0], nullptr}};
    for (const auto& m : modes) {
        cScrFxField f(*m.mode);
        ASSERT_TRUE(f.m_bReady) << m.mode->name;
        cBmpImage sheet;
        sheet.Create(640, 120 * 13, 24);
        int row = 0;
        for (const sScrCase& k : kScrCases) {
            SCOPED_TRACE(testing::Message() << m.mode->name << " " << k.name);
            cScenePlay& s = PlayScene();
            const int n = AddScrEffect(k.type, k.p);
            s.m_ScrEffect.Start(n, 0, 0);
            const int time = k.p[0] * 6;
            int frames = 0, changed = 0, looked = 0;
            std::vector<uint32_t> plain;
            while (s.m_ScrEffect.m_nEntry != 0 && frames < 200) {
                s.Draw(0, 1, 0, 0); // frozen: nothing moves
                PaintScene();
                if (plain.empty())
                    plain = cDrawField::Frame();
                const double v = s.m_ScrEffect.m_dValue;
                s.DrawScreenEffect(1);
                ASSERT_DOUBLE_EQ(s.m_ScrEffect.m_dValue, v);
                PaintScene();
                s.DrawScreenEffect(0);
                bool moment = false;
                for (int q = 0; q < 4; ++q)
                    moment = moment || frames == time * q / 4;
                if (frames % 5 != 2 && !moment) {
                    ++frames;
                    continue;
                }
                const std::vector<uint32_t> frame = cDrawField::Frame();
                ++looked;
                changed += frame != plain;
                for (int q = 0; q < 4; ++q)
                    if (frames == time * q / 4) {
                        // A quarter-size picture of the frame.
                        for (int y = 0; y < 120; ++y)
                            for (int x = 0; x < 160; ++x) {
                                const uint32_t p = frame[size_t(y * 4) * 640 + size_t(x * 4)];
                                uint8_t* d = sheet.Row(row * 120 + y) + (q * 160 + x) * 3;
                                d[0] = uint8_t(p >> 16), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p);
                            }
                    }
                ++frames;
            }
            // Values compared as whole numbers run past their bound by up
            // to one unit.
            EXPECT_GE(frames, time);
            EXPECT_LE(frames, time + 7);
            EXPECT_GT(changed, looked / 3) << "the frame barely changed";
            if (g_lpD3DData) {
                EXPECT_EQ(g_lpD3DData->bVirBackBuffer, 0) << "drawing went back to the back buffer";
            }
            ++row;
        }
        if (shots && m.shot) {
            EXPECT_EQ(WriteBmpFile(std::string(shots) + "/" + m.shot, sheet), eBmpResult::Ok);
        }
    }
}

// Values below the editor's range in a stored entry count as 1: a time of
// 0, stripes of 0 pixels, a blink period of 0, a mosaic block of 0. Each
// runs and ends.
TEST(ScreenEffectTest, ValuesBelowTheRangeCountAsOne)
{
    cScrFxField f(kGfxModes[4]);
    ASSERT_TRUE(f.m_bReady);
    const sScrCase cases[] = {
        {"move without a time", 1, {0, 0, 0, 100, 100}},  {"shake without a time", 2, {0, 8, 4, 0, 0}},
        {"stripes of 0", 4, {10, 0, 32, 0, 0}},           {"columns of 0", 5, {10, 0, 32, 0, 0}},
        {"blink period 0", 8, {10, 0, 0, 0, 0}},          {"mosaic block 0", 13, {10, 0, 4, 0, 0}},
    };
    for (const sScrCase& k : cases) {
        SCOPED_TRACE(k.name);
        const int frames = cScrFxField::RunToEnd(AddScrEffect(k.type, k.p));
        EXPECT_LT(frames, 1000);
    }
}

// An entry past the ScrEffect table is logged as a bad index and closes
// the game; the effect ends.
TEST(ScreenEffectTest, AnEntryPastTheTableAsksToClose)
{
    cScrFxField f(kGfxModes[4]);
    ASSERT_TRUE(f.m_bReady);
    cScenePlay& s = PlayScene();
    s.m_ScrEffect.m_nEntry = 30;
    s.m_ScrEffect.m_lpEntry = &Database.m_ScrEffect[0];
    SysResetCloseRequests();
    s.DrawScreenEffect(0);
    EXPECT_GT(SysCloseRequestCount(), 0);
    EXPECT_EQ(s.m_ScrEffect.m_nEntry, 0);
    EXPECT_NE(f.m_Gfx.m_Prj.ReadLog().find("err V[30]"), std::string::npos);
    SysResetCloseRequests();
}

// "移動" run there and back: the frame moves from (10, 20) toward (130, 80),
// a little past it as the pass's last steps compute it, then turns: the
// next frame already shows the way back from (130, 80) (neither the
// unshifted screen nor the start in between), and from there it moves a
// step a frame again, past its start in the same way.
TEST(ScreenEffectTest, AMoveThereAndBackTurnsWithoutAJump)
{
    cScrFxField f(kGfxModes[4]);
    ASSERT_TRUE(f.m_bReady);
    const int n = AddScrEffect(1, {2, 10, 20, 130, 80});
    cScenePlay& s = PlayScene();
    s.m_ScrEffect.Start(n, cEffectState::kRunThereAndBack, 0);
    std::vector<std::pair<int, int>> at;
    for (int frame = 0; frame < 100 && s.m_ScrEffect.m_nEntry != 0; ++frame) {
        PaintPlaces();
        s.DrawScreenEffect(0);
        // The pixel at (200, 200) shows the frame's pixel (200 - x, 200 - y).
        const uint32_t v = ReadPixel(&g_sdBackBuffer, 200, 200);
        at.emplace_back(200 - int(v & 0xFFF), 200 - int((v >> 12) & 0xFFF));
    }
    ASSERT_GT(at.size(), 20u);
    ASSERT_LT(at.size(), 100u) << "the run ends";
    EXPECT_EQ(at.front(), std::make_pair(10, 20));
    const size_t turn = size_t(std::max_element(at.begin(), at.end()) - at.begin());
    ASSERT_LT(turn + 1, at.size());
    EXPECT_GT(at[turn].first, 130) << "the way there goes past its end point";
    EXPECT_EQ(at[turn + 1], std::make_pair(130, 80)) << "the way back starts at the turn";
    for (size_t i = 1; i < at.size(); ++i) {
        if (i == turn + 1)
            continue;
        SCOPED_TRACE(testing::Message() << "frame " << i << " at " << at[i].first << ", " << at[i].second
                                        << " after " << at[i - 1].first << ", " << at[i - 1].second);
        EXPECT_LE(std::abs(at[i].first - at[i - 1].first), 11);
        EXPECT_LE(std::abs(at[i].second - at[i - 1].second), 6);
    }
    EXPECT_LT(at.back().first, 10) << "the way back goes past the start";
}

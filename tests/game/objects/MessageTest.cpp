#include "PlayFieldFixture.h"

#include "game/core/Font.h"
#include "game/objects/DisplayEntries.h"
#include "game/scenes/Progress.h"
#include "tests/game/core/GraphicsFixture.h"

#include <string>
#include <vector>

namespace {

// Common and stage variables for the references, put back afterwards.
struct cVariables {
    cVector<int32_t> saved = Progress.m_vCommonVal;
    explicit cVariables(cScenePlay& scene)
    {
        Progress.m_vCommonVal.assign(256, 0);
        Progress.m_vCommonVal[1] = 0;
        Progress.m_vCommonVal[3] = 42;
        Progress.m_vCommonVal[12] = 1212;
        scene.m_vStageVar[5] = 5;
        scene.m_vStageVar[12] = -7;
        scene.m_vStageVar[255] = 9;
    }
    ~cVariables() { Progress.m_vCommonVal = saved; }
};

std::string Expanded(std::string text)
{
    cMessage::ExpandVariables(text);
    return text;
}

// An entry of a kind, placed by a mode, with a size set by hand.
cMessage Entry(int kind, int mode, int cellX, int cellY, int offX, int offY, int keep, int timeMode = 2,
               int frames = 30, int pause = 0, int object = 5)
{
    cMessage m;
    m.Init(kind, nullptr, 0, 0, 0, mode, cellX, cellY, offX, offY, keep, timeMode, frames, pause, object, 0, 0);
    return m;
}

} // namespace

TEST(MessageTest, VariableReferences)
{
    cPlayField f;
    cVariables vars(f.m_Scene);
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"#C3.", "42"},
        {"#C3_5.", "   42"},
        {"#C3_5Z.", "00042"},
        {"#c3_5p.", "+   42"},
        {"#C3_1.", "42"},
        {"#C3_59.", "       42"}, // a later width digit replaces the first
        {"HP#S12_3 left", "HP-  7 left"},
        {"#S12_3Z.", "-007"},
        {"#C1_Z.", "0"},
        {"#C1_P.", "+0"},
        {"#C1S2.", "1212"}, // the digits join; common wins
        {"#S255.", "9"},
        {"a#S5", "a5"},     // the end of the text ends a reference
        {"#C3.#S5.", "425"},
        {"#C0.", "#C0."},
        {"#C256.", "#C256."},
        {"#12.", "#12."},
        {"#Cx", "#Cx"},
        {"#", "#"},
        {"##C3.", "#42"},
        {"#C4294967299.", "#C4294967299."}, // 2^32 + 3: too large, not variable 3
        {"\x82#C3.", "\x82" "42"},          // a lead byte without its trail stands alone
        {"\x93\x5f#C3.", "\x93\x5f" "42"},  // a double-byte character is passed whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Expanded(c.text), c.shown);
    }
    EXPECT_EQ(SysCloseRequestCount(), 0);
}

TEST(MessageTest, PositionModes)
{
    cPlayField f;
    f.m_Scene.m_AxisX.m_dPos = 100.5;
    f.m_Scene.m_AxisY.m_dPos = 50.25;
    cPlayer& p = Player[0];
    p.m_nId = 5;
    p.m_dX = 400.7;
    p.m_dY = 300.2;
    p.m_nDrawOffX = 4;
    p.m_nDrawOffY = 8;
    p.m_nDrawW = 40;
    p.m_nDrawH = 48;
    // The object's picture on the screen: (296, 241), 40 x 48.
    struct Case {
        int mode, x, y;
    };
    const Case cases[] = {
        {0, 280, 200}, {1, 276, 181}, {4, 276, 181}, {2, 276, 270}, {5, 276, 270}, {3, 276, 225},
        {6, 276, 225}, {7, 74, 76},   {8, 293, 345}, {9, 280, 200}, {-1, 280, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        cMessage m = Entry(2, c.mode, 2, 3, 10, -20, 0);
        m.m_nWidth = 100;
        m.m_nHeight = 40;
        int x = 0, y = 0;
        ASSERT_TRUE(m.Position(x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(MessageTest, KeepOnScreen)
{
    cPlayField f;
    struct Case {
        int offX, offY, x, y;
    };
    const Case cases[] = {{600, 460, 540, 440}, {-5, 3, 0, 20}, {538, 438, 538, 438}, {539, 439, 540, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offX << "," << c.offY);
        cMessage m = Entry(3, 7, 0, 0, c.offX, c.offY, 1);
        m.m_nWidth = 100;
        m.m_nHeight = 40;
        int x = 0, y = 0;
        ASSERT_TRUE(m.Position(x, y));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// A timed entry counts while the game runs, or while frozen when it belongs
// to the pause; it is drawn on all its frames and ends on the next call.
TEST(MessageTest, TimedEntriesEndAfterTheirFrames)
{
    cPlayField f;
    cMessage running = Entry(0, 0, 0, 0, 0, 0, 0, 2, 30, 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(running.Draw(nullptr, 1), 0) << "a frozen game holds its time";
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(running.Draw(nullptr, 0), 0) << "frame " << i;
    EXPECT_EQ(running.Draw(nullptr, 0), 1);

    cMessage paused = Entry(0, 0, 0, 0, 0, 0, 0, 2, 30, 1);
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(paused.Draw(nullptr, 1), 0) << "frame " << i;
    EXPECT_EQ(paused.Draw(nullptr, 1), 1);

    cMessage waiting = Entry(0, 0, 0, 0, 0, 0, 0, 0, 0);
    cMessage staying = Entry(0, 0, 0, 0, 0, 0, 0, 1, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(waiting.Draw(nullptr, 0), 0);
        ASSERT_EQ(staying.Draw(nullptr, 0), 0);
    }
}

// An entry that follows an object that is gone ends, whatever it shows; a
// bare timer has no place and runs on.
TEST(MessageTest, EntriesOfAGoneObjectEnd)
{
    cPlayField f;
    Player[0].m_nId = 5;
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        cMessage m = Entry(kind, 1, 0, 0, 0, 0, 0, 2, 30, 0, 77);
        EXPECT_EQ(m.Draw(nullptr, 0), 1);
    }
    cMessage timer = Entry(0, 1, 0, 0, 0, 0, 0, 2, 30, 0, 77);
    EXPECT_EQ(timer.Draw(nullptr, 0), 0);
}

namespace {

constexpr int kBack = 7;   // the target's fill
constexpr int kFrame = 5;  // the frame picture's colour
constexpr int kBorder = 240;
constexpr int kIcon = 9;

// Game font 1 as the game makes it, with a frame picture of one colour;
// the font put back to nothing afterwards.
struct cFontOne {
    DDSURFACEDATA frame;
    cFontOne()
    {
        EXPECT_TRUE(DDCreateOffScreen(&frame, 640, 480, 0, 1, 0, 0, 0));
        DDFillSurface(&frame, kFrame);
        const DDFONTINFO& fi = g_FontInfo[1];
        g_Font[1].Create(fi.szFace, fi.nCharWidth, fi.nCharHeight, fi.nCellWidth, fi.nLineHeight, fi.dwPalNum,
                         &frame, 1, kBorder, nullptr);
    }
    ~cFontOne()
    {
        g_Font[1].Release();
        g_Font[1].lpFrameSD = nullptr;
        g_Font[1].nCellWidth = g_Font[1].nLineHeight = 0;
        DDReleaseSurface(&frame);
    }
};

// Whether the target shows the text surface 1:1 at (x, y).
bool ShowsSurface(DDSURFACEDATA* target, DDSURFACEDATA* text, int x, int y)
{
    for (int j = 0; j < text->nHeight; ++j)
        for (int i = 0; i < text->nWidth; ++i)
            if (ReadPixel(target, x + i, y + j) != ReadPixel(text, i, j))
                return false;
    return true;
}

} // namespace

class MessageDrawTest : public ::testing::TestWithParam<sGfxMode> {};

// "ABC" in font 1 (cells of 16): a 50 x 18 window at (295, 231) in mode 0.
// Waiting for a key it opens with a frame growing from the centre, scales
// 0.1 .. 0.9 on its first nine frames, and shows its text from the tenth.
TEST_P(MessageDrawTest, TextWindowOpensWithTheZoom)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    cFontOne font;
    DDSURFACEDATA target;
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));

    cMessage m;
    m.Init(1, "ABC", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(m.m_nWidth, 50);
    EXPECT_EQ(m.m_nHeight, 18);
    ASSERT_EQ(f.m_Scene.m_MessageSurface.size(), 1u);
    ASSERT_EQ(m.m_lpSurface, &f.m_Scene.m_MessageSurface.back());
    EXPECT_EQ(m.m_lpSurfaceInfo, &f.m_Scene.m_MessageInfo.back());
    EXPECT_EQ(m.m_lpSurface->nWidth, 50);
    EXPECT_EQ(m.m_lpSurface->nHeight, 18);
    int x = 0, y = 0;
    ASSERT_TRUE(m.Position(x, y));
    EXPECT_EQ(x, 295);
    EXPECT_EQ(y, 231);

    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        DDFillSurface(&target, kBack);
        const uint32_t bg = ReadPixel(&target, 0, 0);
        ASSERT_EQ(m.Draw(&target, 0), 0);
        if (k == 10) {
            EXPECT_TRUE(ShowsSurface(&target, m.m_lpSurface, 295, 231));
            break;
        }
        const double s = k * 0.1;
        const int left = static_cast<int>(295 + 25 - s * 25), top = static_cast<int>(231 + 9 - s * 9);
        const int w = static_cast<int>(s * 50), h = static_cast<int>(s * 18);
        const uint32_t inside = ReadPixel(&font.frame, 0, 0);
        EXPECT_EQ(ReadPixel(&target, left, top), inside);
        EXPECT_EQ(ReadPixel(&target, left + w - 1, top + h - 1), inside);
        EXPECT_EQ(ReadPixel(&target, left + w + 1, top + h + 1), bg) << "nothing past the frame's border";
        EXPECT_FALSE(ShowsSurface(&target, m.m_lpSurface, 295, 231));
    }
    // Copies share the window; the entry's end releases it.
    cMessage copy = m;
    EXPECT_EQ(copy.m_lpSurface, m.m_lpSurface);
    EXPECT_EQ(f.m_Scene.m_MessageSurface.size(), 1u);
    f.m_Scene.ReleaseMessageSurfaces();
    DDReleaseSurface(&target);
}

// A consecutive message, or one that stays till the stage ends or for a
// time, shows its text on its first frame; a timed one ends after its
// frames and gives its window back.
TEST_P(MessageDrawTest, TextWithoutTheZoomAndItsEnd)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    cFontOne font;
    DDSURFACEDATA target;
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
    struct Case {
        int timeMode, consecutive;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << "time mode " << c.timeMode << ", consecutive " << c.consecutive);
        cMessage m;
        m.Init(1, "AB\nC", 0, 0, 0, 7, 1, 1, 0, 0, 0, c.timeMode, 30, 0, 0, c.consecutive, 0);
        EXPECT_EQ(m.m_nWidth, 34);
        EXPECT_EQ(m.m_nHeight, 34);
        DDFillSurface(&target, kBack);
        ASSERT_EQ(m.Draw(&target, 0), 0);
        EXPECT_TRUE(ShowsSurface(&target, m.m_lpSurface, 32, 32));
        if (c.timeMode == 2) {
            // The two windows before it stay open.
            ASSERT_EQ(f.m_Scene.m_MessageSurface.size(), 3u);
            const DDSURFACEDATA* own = m.m_lpSurface;
            for (int i = 2; i <= 30; ++i)
                ASSERT_EQ(m.Draw(&target, 0), 0);
            EXPECT_EQ(m.Draw(&target, 0), 1);
            EXPECT_EQ(m.m_lpSurface, nullptr);
            EXPECT_EQ(f.m_Scene.m_MessageSurface.size(), 2u);
            EXPECT_EQ(f.m_Scene.m_MessageInfo.size(), 2u);
            for (const DDSURFACEDATA& sd : f.m_Scene.m_MessageSurface)
                EXPECT_NE(&sd, own);
        }
    }
    f.m_Scene.ReleaseMessageSurfaces();
    DDReleaseSurface(&target);
}

// A text that ends in a line break (as typed, or as stored with "\r\n"):
// the frame drawn into the window fills the window the
// text was measured for (all but its one-pixel margin), so its bottom and
// right border lines are the frame's border colour like its top-left
// corner, and no strip of the surface's key shows inside.
TEST_P(MessageDrawTest, TheFrameFillsTheWindowOfATextEndingInALineBreak)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    cFontOne font;
    struct Case {
        const char* text;
        int height;
    } cases[] = {{"ABC\n", 34}, {"ABC\r\n", 34}, {"AB\n\nC", 50}, {"ABC", 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        cMessage m;
        m.Init(1, c.text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
        ASSERT_NE(m.m_lpSurface, nullptr);
        EXPECT_EQ(m.m_nHeight, c.height);
        DDSURFACEDATA* sd = m.m_lpSurface;
        ASSERT_EQ(sd->nHeight, c.height);
        const uint32_t border = ReadPixel(sd, 1, 1), margin = ReadPixel(sd, 0, 0);
        EXPECT_NE(border, margin) << "the frame is drawn";
        const int right = sd->nWidth - 2, bottom = sd->nHeight - 2;
        int off = 0;
        for (int x = 1; x <= right; ++x)
            off += ReadPixel(sd, x, bottom) != border;
        for (int y = 1; y <= bottom; ++y)
            off += ReadPixel(sd, right, y) != border;
        EXPECT_EQ(off, 0) << "of the frame's bottom and right border lines";
        f.m_Scene.ReleaseMessageSurfaces();
    }
}

// The extra-life icon (cell (0, 48) of the accessory image) above player 1
// rises a pixel every four frames, 0 to 7 over its 30 frames, also while
// the game is frozen by the pause it belongs to.
TEST_P(MessageDrawTest, IconRises)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    DDSURFACEDATA& sheet = g_sdTable[49];
    ASSERT_TRUE(DDCreateOffScreen(&sheet, 64, 64, 1, 1, 0, 0, 0));
    DDFillSurface(&sheet, 3);
    DDFillRect(&sheet, 0, 48, 16, 16, kIcon);
    DDSURFACEDATA target;
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
    cPlayer& p = Player[0];
    p.m_nId = 5;
    p.m_dX = 100;
    p.m_dY = 200;
    p.m_nDrawOffX = p.m_nDrawOffY = 0;
    p.m_nDrawW = p.m_nDrawH = 32;
    cMessage m = Entry(3, 4, 0, 0, 0, 0, 0, 2, 30, 1, 5);
    DDFillSurface(&target, kBack);
    const uint32_t bg = ReadPixel(&target, 0, 0);
    DDFillRect(&target, 0, 0, 1, 1, kIcon);
    const uint32_t icon = ReadPixel(&target, 0, 0);
    for (int k = 1; k <= 30; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        DDFillSurface(&target, kBack);
        ASSERT_EQ(m.Draw(&target, 1), 0);
        const int top = 184 - (k >> 2);
        EXPECT_EQ(ReadPixel(&target, 108, top), icon);
        EXPECT_EQ(ReadPixel(&target, 123, top + 15), icon);
        EXPECT_EQ(ReadPixel(&target, 108, top - 1), bg);
        EXPECT_EQ(ReadPixel(&target, 108, top + 16), bg);
    }
    EXPECT_EQ(m.Draw(&target, 1), 1);
    DDReleaseSurface(&target);
}

INSTANTIATE_TEST_SUITE_P(Modes, MessageDrawTest,
                         ::testing::Values(kGfxModes[4], kGfxModes[2], kGfxModes[0]),
                         [](const auto& info) { return std::string(info.param.name); });

// A text window whose surface the display lost (DirectDraw) or a device
// reset made again blank (Direct3D) shows its text again: through the
// scene's restore, or on its next frame.
TEST_P(MessageDrawTest, LostWindowIsDrawnAgain)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(GetParam()));
    gfx.LoadPalette();
    cPlayField f;
    cFontOne font;
    DDSURFACEDATA target;
    ASSERT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
    cMessage made;
    made.Init(1, "AB", 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0);
    f.m_Scene.m_MessageList.push_back(made);
    cMessage& m = f.m_Scene.m_MessageList.back();
    DDSURFACEDATA* sd = m.m_lpSurface;
    ASSERT_NE(sd, nullptr);
    std::vector<uint32_t> drawn;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            drawn.push_back(ReadPixel(sd, x, y));
    auto same = [&] {
        size_t i = 0;
        for (int y = 0; y < sd->nHeight; ++y)
            for (int x = 0; x < sd->nWidth; ++x)
                if (ReadPixel(sd, x, y) != drawn[i++])
                    return false;
        return true;
    };
    if (g_lpD3DData) {
        DDTestLoseDevice(0);
        ASSERT_TRUE(DDRestoreSurface());
        ASSERT_EQ(sd->lpDT->bRecreated, 1);
        EXPECT_FALSE(same()) << "made again blank";
        DDFillSurface(&font.frame, kFrame); // the test's own frame picture, made again blank too
        ASSERT_EQ(m.Draw(&target, 0), 0);
        EXPECT_EQ(sd->lpDT->bRecreated, 0);
    } else {
        DDFillSurface(sd, 0);
        DDTestLoseSurfaces();
        ASSERT_TRUE(sd->lpDD->lpDDSurface->bLost);
        ASSERT_TRUE(f.m_Scene.RestoreSurfaces());
        EXPECT_FALSE(sd->lpDD->lpDDSurface->bLost);
    }
    EXPECT_TRUE(same());
    f.m_Scene.ReleaseMessageSurfaces();
    f.m_Scene.m_MessageList.clear();
    DDReleaseSurface(&target);
}

#include "platform/sdl/GameWindow.h"

#include "common/BmpFile.h"
#include "common/ToolImages.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

TEST(GameWindowTest, FramesFromAnotherThreadWaitForTheUiThread)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("テスト", 640, 480, false, false)) << wnd.LastError();
    EXPECT_FALSE(wnd.ShowPendingFrame());
    std::vector<uint32_t> frame(640 * 480, 0xFF336699);
    std::thread game([&] { wnd.SubmitFrame(frame.data(), 640, 480, 640); });
    game.join();
    EXPECT_EQ(wnd.FramesSubmitted(), 1u);
    EXPECT_TRUE(wnd.ShowPendingFrame());
    EXPECT_FALSE(wnd.ShowPendingFrame());
    // On the UI thread a frame is shown at once.
    wnd.SubmitFrame(frame.data(), 640, 480, 640);
    EXPECT_FALSE(wnd.ShowPendingFrame());
    EXPECT_TRUE(wnd.SetMode(true, true));
    EXPECT_TRUE(wnd.IsFullScreen());
    EXPECT_TRUE(wnd.SetMode(false, false));
    EXPECT_EQ(wnd.Width(), 640);
}

// The game's icon is set on an open window only, and only for an icon that
// exists.
TEST(GameWindowTest, TheWindowTakesTheGamesIcon)
{
    cGameWindow wnd;
    EXPECT_FALSE(wnd.SetIcon(IDI_GAME)) << "no window yet";
    ASSERT_TRUE(wnd.Open("icon", 640, 480, false, false)) << wnd.LastError();
    EXPECT_TRUE(wnd.SetIcon(IDI_GAME)) << wnd.LastError();
    EXPECT_FALSE(wnd.SetIcon(999));
}

// A frame handed over on the UI thread reaches the renderer's output pixel
// for pixel: corners, a single pixel and the colour channels in their places.
TEST(GameWindowTest, ShownFrameReadsBackFromTheRenderer)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("readback", 640, 480, false, false)) << wnd.LastError();
    std::vector<uint32_t> shown;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(wnd.ReadShownFrame(shown, w, h)) << "nothing shown yet";
    std::vector<uint32_t> frame(640 * 480, 0xFF102030);
    frame[0] = 0xFFFF0000;
    frame[639] = 0xFF00FF00;
    frame[479 * 640] = 0xFF0000FF;
    frame[240 * 640 + 320] = 0xFFFFFFFF;
    wnd.SubmitFrame(frame.data(), 640, 480, 640);
    ASSERT_TRUE(wnd.ReadShownFrame(shown, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    for (size_t i : {size_t(0), size_t(639), size_t(479 * 640), size_t(240 * 640 + 320), size_t(100 * 640 + 7)})
        EXPECT_EQ(shown[i] | 0xFF000000u, frame[i]) << i;
}

// The frame dumped has its own colours, whether it was made on the UI
// thread or written from another into the texture the window lent it.
TEST(GameWindowTest, DumpHookWritesTheChosenFrame)
{
    for (bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "another thread" : "the UI thread");
        cTempProject prj;
        std::string path = (prj.Root() / "f2.bmp").string();
        ::setenv("ZMB_DUMP_FRAME", ("2:" + path).c_str(), 1);
        cGameWindow wnd;
        ::unsetenv("ZMB_DUMP_FRAME");
        ASSERT_TRUE(wnd.Open("dump", 640, 480, false, false)) << wnd.LastError();
        std::vector<uint32_t> first(640 * 480, 0xFF000000), second(700 * 480, 0xFF102030);
        second[1 * 700 + 2] = 0xFFFFFFFF;
        second[3 * 700 + 4] = 0xFFFF0000;
        wnd.SubmitFrame(first.data(), 640, 480, 640);
        EXPECT_FALSE(std::filesystem::exists(path));
        auto submit = [&] { wnd.SubmitFrame(second.data(), 640, 480, 700); }; // rows 700 pixels apart
        if (otherThread)
            std::thread(submit).join();
        else
            submit();
        cBmpImage img;
        ASSERT_EQ(ReadBmpFile(path, img), eBmpResult::Ok);
        ASSERT_EQ(img.m_nWidth, 640);
        ASSERT_EQ(img.m_nHeight, 480);
        EXPECT_EQ(img.Color(0, 0), (BMPRGB{0x10, 0x20, 0x30}));
        EXPECT_EQ(img.Color(2, 1), (BMPRGB{255, 255, 255}));
        EXPECT_EQ(img.Color(4, 3), (BMPRGB{255, 0, 0}));
        EXPECT_EQ(img.Color(639, 479), (BMPRGB{0x10, 0x20, 0x30}));
    }
}

// A frame of 640 x 480 whose every pixel differs from its neighbours.
std::vector<uint32_t> Pattern(uint32_t seed)
{
    std::vector<uint32_t> v(640 * 480);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = 0xFF000000u | uint32_t(i * 2654435761u + seed) >> 8;
    return v;
}

// A pixel of 0x??RRGGBB as a writer puts it down: red and blue traded
// where the window asks for that order.
uint32_t AsAsked(uint32_t p, bool bRedLow)
{
    return bRedLow ? (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16 : p;
}

// Writes `frame` the way the game does, straight into the window's memory.
cGameWindow::FrameWriter Writer(const std::vector<uint32_t>& frame)
{
    return [&frame](uint32_t* dst, int32_t pitch, bool bRedLow) {
        for (int32_t y = 0; y < 480; ++y)
            std::transform(frame.data() + size_t(y) * 640, frame.data() + size_t(y + 1) * 640,
                           dst + size_t(y) * size_t(pitch), [bRedLow](uint32_t p) { return AsAsked(p, bRedLow); });
    };
}

void ExpectShows(cGameWindow& wnd, const std::vector<uint32_t>& frame)
{
    std::vector<uint32_t> shown;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(wnd.ReadShownFrame(shown, w, h));
    ASSERT_EQ(w * h, 640 * 480);
    for (size_t i : {size_t(0), size_t(639), size_t(479 * 640), size_t(479 * 640 + 639), size_t(123 * 640 + 456)})
        EXPECT_EQ(shown[i] | 0xFF000000u, frame[i] | 0xFF000000u) << i;
}

// The frame the game writes straight into the texture is still the shown
// frame that the dialogs take for their backdrop: after an overlay over it,
// and after the window closed. Reading it back leaves the display as it was.
TEST(GameWindowTest, AFrameWrittenIntoTheTextureIsTheShownFrame)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("direct", 640, 480, false, false)) << wnd.LastError();
    const std::vector<uint32_t> a = Pattern(1), b = Pattern(2), c = Pattern(3);
    wnd.SubmitFrame(640, 480, Writer(a));
    EXPECT_EQ(wnd.FramesSubmitted(), 1u);
    EXPECT_FALSE(wnd.ShowPendingFrame()) << "shown at once on the UI thread";
    ExpectShows(wnd, a);
    std::vector<uint32_t> copy;
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, a);
    ExpectShows(wnd, a);

    wnd.SubmitFrame(640, 480, Writer(b));
    wnd.ShowOverlay(c.data());
    ExpectShows(wnd, c);
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, b) << "an overlay is no game frame";

    wnd.SubmitFrame(640, 480, Writer(c));
    wnd.Close();
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, c);
}

// Frames from another thread: the latest waits for the UI thread, and an
// older one waiting is dropped by a frame the UI thread shows itself.
TEST(GameWindowTest, TheLatestFrameOfAnotherThreadIsShown)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("handover", 640, 480, false, false)) << wnd.LastError();
    const std::vector<uint32_t> a = Pattern(4), b = Pattern(5), c = Pattern(6);
    std::vector<uint32_t> copy;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::thread([&] {
            wnd.SubmitFrame(640, 480, Writer(a));
            wnd.SubmitFrame(640, 480, Writer(b));
        }).join();
        ASSERT_TRUE(wnd.ShowPendingFrame());
        ExpectShows(wnd, b);
        ASSERT_TRUE(wnd.CopyShownFrame(copy));
        EXPECT_EQ(copy, b);
    }
    std::thread([&] { wnd.SubmitFrame(640, 480, Writer(a)); }).join();
    wnd.SubmitFrame(640, 480, Writer(c));
    EXPECT_FALSE(wnd.ShowPendingFrame());
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, c);
}

// Frames from another thread are written into a texture the UI thread lent
// it and shows by unlocking; the two textures trade places at each frame.
// Each frame shown is the one made, and stays the shown frame through an
// overlay; a frame still waiting when the window closes is never shown.
TEST(GameWindowTest, FramesOfAnotherThreadAreShownFromTheTexturesInTurn)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("lent", 640, 480, false, false)) << wnd.LastError();
    std::vector<uint32_t> copy;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::vector<uint32_t> frame = Pattern(10 + round);
        std::thread([&] { wnd.SubmitFrame(640, 480, Writer(frame)); }).join();
        ASSERT_TRUE(wnd.ShowPendingFrame());
        EXPECT_FALSE(wnd.ShowPendingFrame());
        ExpectShows(wnd, frame);
        ASSERT_TRUE(wnd.CopyShownFrame(copy));
        EXPECT_EQ(copy, frame);
    }
    const std::vector<uint32_t> last = Pattern(13), overlay = Pattern(14), waiting = Pattern(15);
    wnd.ShowOverlay(overlay.data());
    ExpectShows(wnd, overlay);
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, last) << "an overlay is no game frame";
    std::thread([&] { wnd.SubmitFrame(640, 480, Writer(waiting)); }).join();
    EXPECT_EQ(wnd.FramesSubmitted(), 5u);
    wnd.Close();
    ASSERT_TRUE(wnd.CopyShownFrame(copy));
    EXPECT_EQ(copy, last);
}

// A frame of another size than the window's is cut, or padded with black,
// whichever way it is handed over.
TEST(GameWindowTest, AFrameOfAnotherSizeIsCutOrPadded)
{
    struct sCase {
        int32_t w, h;
        bool bWriter;
    };
    for (const sCase& k : {sCase{600, 400, false}, sCase{600, 400, true}, sCase{700, 500, false},
                           sCase{700, 500, true}}) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << (k.bWriter ? " written" : " copied"));
        cGameWindow wnd;
        ASSERT_TRUE(wnd.Open("sizes", 640, 480, false, false)) << wnd.LastError();
        std::vector<uint32_t> frame(size_t(k.w) * size_t(k.h));
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = 0xFF000000u | uint32_t(i);
        if (k.bWriter)
            wnd.SubmitFrame(k.w, k.h, [&](uint32_t* dst, int32_t pitch, bool bRedLow) {
                for (int32_t y = 0; y < k.h; ++y)
                    std::transform(frame.data() + size_t(y) * size_t(k.w), frame.data() + size_t(y + 1) * size_t(k.w),
                                   dst + size_t(y) * size_t(pitch),
                                   [bRedLow](uint32_t p) { return AsAsked(p, bRedLow); });
            });
        else
            wnd.SubmitFrame(frame.data(), k.w, k.h, k.w);
        std::vector<uint32_t> shown;
        ASSERT_TRUE(wnd.CopyShownFrame(shown));
        ASSERT_EQ(shown.size(), size_t(640 * 480));
        auto at = [&](int32_t x, int32_t y) { return shown[size_t(y) * 640 + size_t(x)]; };
        auto src = [&](int32_t x, int32_t y) { return frame[size_t(y) * size_t(k.w) + size_t(x)]; };
        EXPECT_EQ(at(0, 0), src(0, 0));
        EXPECT_EQ(at(599, 399), src(599, 399));
        EXPECT_EQ(at(639, 479), k.w > 640 ? src(639, 479) : 0xFF000000u);
        EXPECT_EQ(at(639, 0), k.w > 640 ? src(639, 0) : 0xFF000000u);
        EXPECT_EQ(at(0, 479), k.h > 480 ? src(0, 479) : 0xFF000000u);
    }
}

// The alpha byte of a frame is ignored: a pixel shows its colour whatever
// the alpha, and nothing of the frame before shows through.
TEST(GameWindowTest, TheAlphaByteOfAFrameIsIgnored)
{
    cGameWindow wnd;
    ASSERT_TRUE(wnd.Open("alpha", 640, 480, false, false)) << wnd.LastError();
    std::vector<uint32_t> white(640 * 480, 0xFFFFFFFFu), red(640 * 480, 0x00FF0000u);
    red[1] = 0x800000FFu;
    wnd.SubmitFrame(white.data(), 640, 480, 640);
    wnd.SubmitFrame(640, 480, Writer(red));
    std::vector<uint32_t> shown;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(wnd.ReadShownFrame(shown, w, h));
    EXPECT_EQ(shown[0] | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(shown[1] | 0xFF000000u, 0xFF0000FFu);
}

} // namespace

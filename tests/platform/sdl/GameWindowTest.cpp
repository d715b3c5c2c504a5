#include "platform/sdl/GameWindow.h"

#include "common/BmpFile.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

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

TEST(GameWindowTest, DumpHookWritesTheChosenFrame)
{
    cTempProject prj;
    std::string path = (prj.Root() / "f2.bmp").string();
    ::setenv("ZMB_DUMP_FRAME", ("2:" + path).c_str(), 1);
    cGameWindow wnd;
    ::unsetenv("ZMB_DUMP_FRAME");
    ASSERT_TRUE(wnd.Open("dump", 640, 480, false, false)) << wnd.LastError();
    std::vector<uint32_t> first(640 * 480, 0xFF000000), second(700 * 480, 0xFF102030);
    second[1 * 700 + 2] = 0xFFFFFFFF;
    wnd.SubmitFrame(first.data(), 640, 480, 640);
    EXPECT_FALSE(std::filesystem::exists(path));
    wnd.SubmitFrame(second.data(), 640, 480, 700); // rows 700 pixels apart
    cBmpImage img;
    ASSERT_EQ(ReadBmpFile(path, img), eBmpResult::Ok);
    ASSERT_EQ(img.m_nWidth, 640);
    ASSERT_EQ(img.m_nHeight, 480);
    EXPECT_EQ(img.Color(0, 0), (BMPRGB{0x10, 0x20, 0x30}));
    EXPECT_EQ(img.Color(2, 1), (BMPRGB{255, 255, 255}));
    EXPECT_EQ(img.Color(639, 479), (BMPRGB{0x10, 0x20, 0x30}));
}

} // namespace

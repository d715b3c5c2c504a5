// The name entry on the game's dialog platform: typed text goes through the
// same limits as on any platform, and the dialog is drawn over the game
// frame with the game's font.
#include "common/BmpFile.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameRequests.h"
#include "game/core/NameEntryDlg.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

struct cNameEntryScreenTest : ::testing::Test {
    cDialogPlatform& p = GameDialogs();
    std::string savedName = g_UserOption.m_strName;
    int32_t savedMode = g_SceneManager.m_nPlayMode;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    int frames = 0;

    cNameEntryScreenTest()
    {
        p.Attach(nullptr);
        p.SetTextSource(&GameDialogText());
        SysSetWndPlatform(&p);
        g_SceneManager.m_nPlayMode = 5;
        g_UserOption.m_strName = "aaa";
        p.SetFrameHook([this] {
            ++frames;
            if (next < steps.size())
                steps[next++]();
            else if (frames > 200)
                p.CancelModal();
        });
    }
    ~cNameEntryScreenTest() override
    {
        p.SetFrameHook(nullptr);
        p.SetTextSource(nullptr);
        SysSetWndPlatform(nullptr);
        g_UserOption.m_strName = savedName;
        g_SceneManager.m_nPlayMode = savedMode;
    }
    void Run()
    {
        next = 0;
        frames = 0;
        g_bNameEntryDone = 0;
        HandleNameEntryRequest();
        EXPECT_EQ(g_bNameEntryDone, 1);
    }
};

TEST_F(cNameEntryScreenTest, TypedNamesKeepTheirLimit)
{
    struct Case {
        const char* name;
        std::string typed; // UTF-8, as the input method hands it over
        std::string stored;
    } cases[] = {
        {"abcd stores abc", "abcd", "abc"},
        {"three double-byte characters are kept whole", "勇者様", SJ("勇者様")},
        {"a fourth double-byte character is refused", "勇者様だ", SJ("勇者様")},
        {"what CP932 lacks is not typed", "a😀b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_UserOption.m_strName = "aaa";
        steps = {[&] { p.InjectText(c.typed); }, [&] { p.InjectKey(VK_RETURN); }};
        Run();
        EXPECT_EQ(g_UserOption.m_strName, c.stored);
    }
}

TEST_F(cNameEntryScreenTest, CloseAndEscapeKeepTheOldName)
{
    steps = {[&] { p.InjectText("xyz"); }, [&] { p.TopDialog()->Send(WM_CLOSE, 0, 0); }};
    Run();
    EXPECT_EQ(g_UserOption.m_strName, "aaa");
    // Escape is no answer of this dialog: it stays open until OK.
    steps = {[&] { p.InjectText("q"); }, [&] { p.InjectKey(VK_ESCAPE); },
             [&] { EXPECT_TRUE(p.InModal()); p.InjectKey(VK_RETURN); }};
    Run();
    EXPECT_EQ(g_UserOption.m_strName, "q");
    // A close request of the game ends the dialog the same way.
    steps = {[&] { p.InjectText("zz"); }, [&] { p.CancelModal(); }};
    Run();
    EXPECT_EQ(g_UserOption.m_strName, "q");
}

TEST_F(cNameEntryScreenTest, DrawnOverTheGameFrameWithJapaneseText)
{
    // A game frame: a sky gradient with a ground strip.
    std::vector<uint32_t> frame(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            frame[size_t(y) * 640 + size_t(x)] =
                y > 400 ? 0xFF406020u : 0xFF000000u | uint32_t(40 + y / 4) << 8 | uint32_t(120 + y / 4);
    p.SetBackdrop(frame, 640, 480);
    std::vector<uint32_t> shot;
    steps = {
        [&] { p.InjectText("勇者"); },
        [&] { p.InjectComposition("さま", 2); },
        [&] {
            p.Compose(shot);
            p.InjectKey(VK_RETURN); // the input method's: no answer yet
            p.InjectText("様");
        },
        [&] { p.InjectKey(VK_RETURN); },
    };
    Run();
    EXPECT_EQ(g_UserOption.m_strName, SJ("勇者様"));
    ASSERT_EQ(shot.size(), 640u * 480u);
    // Outside the dialog the frame shows; inside, the face, and the text
    // of the static line and the edit is drawn in black.
    EXPECT_EQ(shot[10 * 640 + 10], frame[10 * 640 + 10]);
    EXPECT_EQ(shot[size_t(222 + 60) * 640 + 250], 0xFFD4D0C8u);
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shot[size_t(y) * 640 + size_t(x)] & 0xFFFFFF) < 0x404040;
        return n;
    };
    const int x0 = 243, y0 = 223; // the dialog's client area (frame of 3)
    EXPECT_GT(darkIn(x0 + 22, y0 + 22, x0 + 106, y0 + 36), 20) << "登録名(3文字まで)";
    EXPECT_GT(darkIn(x0 + 113, y0 + 18, x0 + 148, y0 + 39), 20) << "the typed name";

    cBmpImage img;
    img.Create(640, 480, 24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t c = shot[size_t(y) * 640 + size_t(x)];
            uint8_t* px = img.Row(y) + size_t(x) * 3;
            px[0] = uint8_t(c >> 16);
            px[1] = uint8_t(c >> 8);
            px[2] = uint8_t(c);
        }
    std::filesystem::path out = std::filesystem::temp_directory_path() / "name-entry.bmp";
    if (const char* keep = std::getenv("ZMB_KEEP_FRAMES"))
        out = std::filesystem::path(keep) / "name-entry.bmp";
    EXPECT_EQ(WriteBmpFile(out.string(), img), eBmpResult::Ok);
}

} // namespace

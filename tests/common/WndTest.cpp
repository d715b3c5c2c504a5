/*
 * Tests window layout, placement, message delivery, mouse tracking and error handling on a
 * headless platform, so the pixel sums come from its fixed metrics. A typical test calls SetLayout
 * first, because Create, Place and UpdateMouse work from the sizes it computes, then Create, then
 * the call under test. The cHeadlessUi member of the fixture installs the platform before a test
 * body runs and removes it after the body's windows are gone. The last test makes a bare platform
 * window and checks what happens when its procedure throws.
 */
#include "WndTestSupport.h"

#include "common/MainWnd.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// Passes each message to BaseProc and records the callbacks that come back, so a test can tell
// from m_nCreates and m_vCommands what the base class let through.
class cTestMainWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
    void OnCreate(uintptr_t, intptr_t) override { ++m_nCreates; }
    void OnCommand(uintptr_t wp, intptr_t) override
    {
        m_vCommands.push_back(LOWORD(wp));
        // Sends a second command while the first is still being handled. If the base class let it
        // in, 99 would be recorded and, with m_bResend still set, the sends would nest without
        // end.
        if (m_bResend)
            SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(99, 0), 0);
    }
    int m_nCreates = 0;
    bool m_bResend = false;
    std::vector<int> m_vCommands;
};

class WndTest : public ::testing::Test {
protected:
    cHeadlessUi m_Ui;
};

TEST_F(WndTest, LayoutTakesBarsToolbarAndStatusFromTheUsableArea)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 300, .nClientH = 200, .nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480,
                 .dwStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME, .bHasMenu = 1, .nToolBarRows = 1,
                 .nStatusKind = 1, .nLayoutFlags = LAYOUT_HSCROLL | LAYOUT_VSCROLL});
    // The width is 300 + 17 for the vertical scroll bar. The height is 200 + 17 for the horizontal
    // bar + 28 for one toolbar row + 20 for the status area = 265.
    EXPECT_EQ(w.m_rcInitClient.right, 317);
    EXPECT_EQ(w.m_rcInitClient.bottom, 265);
    EXPECT_EQ(w.m_nClientX, 0);
    EXPECT_EQ(w.m_nClientY, 28);
    EXPECT_EQ(w.m_nClientW, 300);
    EXPECT_EQ(w.m_nClientH, 200);
    // Caption 19 + sizing frame 4 + menu 19 on top, 4 on the other sides.
    EXPECT_EQ(w.m_rcWindow.Width(), 325);
    // The 265 of the client area plus 19 + 4 + 19 above and 4 below gives 311.
    EXPECT_EQ(w.m_rcWindow.Height(), 311);
    MINMAXINFO mm{};
    w.GetMinMaxInfo(&mm);
    // The track limits are given for the client area and get the same extras as the window: 100 +
    // 17 + 8 = 125 across, and 480 + 65 + 46 = 591 down.
    EXPECT_EQ(mm.ptMinTrackSize.x, 100 + 17 + 8);
    EXPECT_EQ(mm.ptMaxTrackSize.y, 480 + 65 + 46);
}

TEST_F(WndTest, StatusKindTwoAddsToTheClientButNotToTheUsableArea)
{
    cTestMainWnd w;
    // Kind 2 also takes 20 pixels, but here they count in m_nClientH, 200 + 20 = 220, while kind 1
    // in the test above leaves m_nClientH at 200.
    w.SetLayout({.nClientW = 300, .nClientH = 200, .dwStyle = WS_POPUP, .nStatusKind = 2});
    EXPECT_EQ(w.m_rcClient.bottom, 220);
    EXPECT_EQ(w.m_nClientH, 220);
}

struct PLACECASE {
    const char* szName;
    int nWidth;
    int nSavedX, nSavedY;
    int nExpectX, nExpectY;
};

TEST_F(WndTest, PlaceClampsTheSavedPositionToTheWorkArea)
{
    // The expected values imply a work area of 1280 by 1024. A window 100 wide saved at 1200 would
    // end at 1300, so it moves to 1180; one 80 high moves up to 1024 - 80 = 944. For the width of
    // 2000 the right-edge rule alone would give -720, so the limit at 0 has to win.
    const PLACECASE cases[] = {
        {"negative becomes 0", 100, -5, 10, 0, 10},
        {"right edge reached", 100, 1200, 10, 1180, 10},
        {"just inside", 100, 1179, 10, 1179, 10},
        {"bottom edge reached", 100, 10, 1000, 10, 944},
        {"wider than the work area", 2000, 50, 0, 0, 0},
    };
    for (const PLACECASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cTestMainWnd w;
        w.SetLayout({.nClientW = c.nWidth, .nClientH = 80, .dwStyle = WS_POPUP});
        ASSERT_TRUE(w.Create("t"));
        w.SetSavedPos(c.nSavedX, c.nSavedY);
        w.Place();
        int x, y;
        w.GetPos(x, y);
        EXPECT_EQ(x, c.nExpectX);
        EXPECT_EQ(y, c.nExpectY);
        w.m_hWnd->Destroy();
    }
}

TEST_F(WndTest, PlaceWithoutSavedPositionOrOwnerLeavesTheWindow)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 100, .nClientH = 80, .dwStyle = WS_POPUP});
    ASSERT_TRUE(w.Create("t"));
    w.Move(300, 200);
    // An x of -1000 means that no position is saved, unlike the -5 above, which is clamped to 0.
    // The valid y of 40 is then not applied either, but it stays stored.
    w.SetSavedPos(-1000, 40);
    w.Place();
    int x, y;
    w.GetPos(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(w.m_nSavedY, 40);
}

TEST_F(WndTest, PlaceCentresOnTheOwner)
{
    cTestMainWnd owner;
    owner.SetLayout({.nClientW = 400, .nClientH = 300, .dwStyle = WS_POPUP});
    ASSERT_TRUE(owner.Create("owner"));
    owner.Move(100, 50);
    cWnd child(&owner, 1);
    child.SetLayout({.nClientW = 100, .nClientH = 100, .dwStyle = WS_POPUP});
    // The child gets its platform window by hand, without Create; Place needs a bound window to
    // move.
    child.BindWindow(SysWnd().CreateTopWindow(nullptr, "c", WS_POPUP));
    child.Place();
    int x, y;
    child.GetPos(x, y);
    // The owner's centre is at 100 + 200 = 300 across and 50 + 150 = 200 down; half the child's
    // size, 50, is taken off each, which gives 250 and 150.
    EXPECT_EQ(x, 100 + 200 - 50);
    EXPECT_EQ(y, 50 + 150 - 50);
}

TEST_F(WndTest, CreateDeliversOnCreateAndCommandsAreGuardedAgainstReentry)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 100, .nClientH = 80, .dwStyle = WS_POPUP});
    ASSERT_TRUE(w.Create("t"));
    EXPECT_EQ(w.m_nCreates, 1);
    w.m_bResend = true;
    // The result 1 belongs to the outer command. The nested 99 is sent and dropped before this
    // call returns.
    EXPECT_EQ(SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(5, 0), 0), 1);
    ASSERT_EQ(w.m_vCommands.size(), 1u) << "the command sent during a command is dropped";
    EXPECT_EQ(w.m_vCommands[0], 5);
    w.m_bResend = false;
    SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(6, 0), 0);
    EXPECT_EQ(w.m_vCommands.size(), 2u) << "the guard is cleared after the command";
}

TEST_F(WndTest, DestroyClearsTheHandle)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 100, .nClientH = 80, .dwStyle = WS_POPUP});
    ASSERT_TRUE(w.Create("t"));
    // Destroy is called on the window and not on w, so the null handle shows that w is told when
    // its window goes away.
    w.m_hWnd->Destroy();
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(WndTest, UpdateMouseIgnoresTheToolbarRows)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 200, .nClientH = 100, .dwStyle = WS_POPUP, .nToolBarRows = 1});
    ASSERT_TRUE(w.Create("t"));
    w.Move(0, 0);
    m_Ui.m_Platform.SetCursorPos(POINT{50, 40}); // usable y 12
    ASSERT_EQ(w.UpdateMouse(0, 7), 1);
    EXPECT_EQ(w.m_Mouse.m_nY, 12);
    m_Ui.m_Platform.SetCursorPos(POINT{60, 10}); // on the toolbar
    // Row 10 lies within the 28 toolbar pixels, so the call returns 0 and m_Mouse keeps the
    // earlier point.
    EXPECT_EQ(w.UpdateMouse(0, 7), 0);
    EXPECT_EQ(w.m_Mouse.m_nX, 50);
    // A forced update takes the point anyway, so y can be negative: 10 - 28 = -18.
    EXPECT_EQ(w.UpdateMouse(1, 7), 1) << "forced";
    EXPECT_EQ(w.m_Mouse.m_nY, -18);
}

TEST_F(WndTest, MouseEdgesArePressedOnceAndReleasedOnce)
{
    cMouseState m;
    // The button latches outlive a cMouseState object. cHeadlessUi resets them, so the first
    // Update sees a change from up to down.
    m_Ui.m_Platform.SetKeyDown(VK_LBUTTON, true);
    m.Update(7);
    EXPECT_EQ(m.m_bLPress, 1);
    m.Update(7);
    EXPECT_EQ(m.m_bLPress, 0) << "held, no new press";
    m_Ui.m_Platform.SetKeyDown(VK_LBUTTON, false);
    m.Update(7);
    EXPECT_EQ(m.m_bLRelease, 1);
    m.Update(7);
    EXPECT_EQ(m.m_bLRelease, 0);
}

TEST_F(WndTest, GetMessageNameUsesTheFirstNameOfANumber)
{
    // Some numbers have several names: 512 is also WM_MOUSEMOVE and 256 is also WM_KEYDOWN, and
    // the range name wins. A number with no name, such as 1125, comes back as decimal text.
    const std::pair<uint32_t, const char*> cases[] = {
        {512, "WM_MOUSEFIRST"}, {256, "WM_KEYFIRST"}, {271, "WM_IME_COMPOSITION"},
        {16, "WM_CLOSE"},       {32768, "WM_APP"},    {1125, "1125"},
    };
    for (const auto& [msg, name] : cases)
        EXPECT_STREQ(cWnd::GetMessageName(msg), name) << msg;
}

TEST_F(WndTest, StylesAndEnableChangeTheWindow)
{
    cTestMainWnd w;
    w.SetLayout({.nClientW = 100, .nClientH = 80, .dwStyle = WS_POPUP});
    ASSERT_TRUE(w.Create("t"));
    w.Enable(false);
    EXPECT_FALSE(w.m_hWnd->IsEnabled());
    w.Enable(true);
    EXPECT_TRUE(w.m_hWnd->IsEnabled());
    // The frame sizes are recomputed by AddStyle itself, with no second SetLayout.
    w.AddStyle(WS_CAPTION);
    EXPECT_EQ(w.m_rcFrameExtra.top, 19 + 3) << "caption and its dialog frame: the layout follows the style";
}

} // namespace

namespace dispatch {

// A throw inside a window procedure or a posted message is logged and turns
// into one close request (the close handler asks for confirmation); the
// program goes on.
TEST_F(WndTest, AThrowInDispatchIsLoggedAndRequestsTheClose)
{
    cTempProject project;
    HWND wnd = SysWnd().CreateTopWindow(nullptr, "w", WS_POPUP);
    cVector<int> empty;
    wnd->SetProc([&](HWND, uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
        if (msg == WM_USER + 1)
            throw std::runtime_error("handler failed");
        if (msg == WM_USER + 2)
            return empty[0]; // logs, requests the close, then throws
        return 5;
    });
    struct cCase {
        bool posted;
        uint32_t msg;
        const char* logged;
    } const cases[] = {
        {false, WM_USER + 1, "window procedure : handler failed"},
        {true, WM_USER + 1, "window procedure : handler failed"},
        {false, WM_USER + 2, "invalid vector<T> subscript"},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.msg);
        SysResetCloseRequests();
        // The log grows over the cases and the first two look for the same text, so only what is
        // added after this point counts.
        size_t before = project.ReadLog().size();
        if (c.posted) {
            ASSERT_TRUE(PostMessage(wnd, c.msg, 0, 0));
            m_Ui.m_Platform.DispatchPosted();
        } else {
            // The procedure would return 5, so 0 is the result that stands in for a call that
            // threw.
            EXPECT_EQ(wnd->Send(c.msg, 0, 0), 0);
        }
        EXPECT_NE(project.ReadLog().substr(before).find(c.logged), std::string::npos) << project.ReadLog();
        // The bad subscript requests the close itself and then throws, yet the two together must
        // count as one request.
        EXPECT_EQ(SysCloseRequestCount(), 1);
    }
    EXPECT_EQ(wnd->Send(WM_USER, 0, 0), 5) << "the window still works";
    // The procedure holds a reference to the local vector, so the window is destroyed while that
    // vector still exists.
    wnd->Destroy();
}

} // namespace dispatch

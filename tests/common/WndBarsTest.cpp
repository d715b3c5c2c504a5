// Toolbars, status bars and menu states of a window, headless.
#include "WndTestSupport.h"

#include "common/MainWnd.h"
#include "common/ToolImages.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Passes each message straight to BaseProc, so the tests see the base class's own handling of bars
// and menus.
class cBarWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
};

class WndBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout reserves one toolbar row and a status bar, and the height left for content is
        // reduced by both, as the resize test checks.
        m_Wnd.SetLayout({.nClientW = 300, .nClientH = 200, .dwStyle = WS_POPUP | WS_CAPTION, .nToolBarRows = 1,
                         .nStatusKind = 1});
        m_Wnd.Init(0, nullptr, &m_Ui.m_Manager);
        ASSERT_TRUE(m_Wnd.Create("bars"));
    }
    cTempProject m_Project;
    cHeadlessUi m_Ui;
    // Declared after the UI and the project, so it is destroyed before the manager it was
    // registered with.
    cBarWnd m_Wnd;
};

TEST_F(WndBarsTest, ConsecutiveButtonCallsAddToTheOneToolbar)
{
    // The entry of zeros is a separator and counts as an item, so this call makes three items and
    // the bitmap button below becomes the fourth, at index 3.
    ASSERT_TRUE(m_Wnd.AddToolBarButtons({{101, STD_FILENEW, "新規"}, {0, 0, ""}, {102, STD_UNDO, "元に戻す"}}));
    HWND bar = m_Wnd.m_hToolBar;
    ASSERT_NE(bar, nullptr);
    cBmpImage strip;
    strip.Create(32, 15, 24);
    // Written to the project root because AddToolBarBitmap is given the bare file name.
    ASSERT_EQ(WriteBmpFile((m_Project.Root() / "strip.bmp").string(), strip), eBmpResult::Ok);
    ASSERT_TRUE(m_Wnd.AddToolBarBitmap({{201, 1, "ペン"}}, "strip.bmp"));
    EXPECT_EQ(m_Wnd.m_hToolBar, bar) << "the same toolbar";
    ASSERT_EQ(bar->GetItemCount(), 4);
    EXPECT_EQ(bar->GetItemText(3), SJ("ペン"));
    // A strip that cannot be read: the button without its picture, logged.
    EXPECT_TRUE(m_Wnd.AddToolBarBitmap({{202, 0, "x"}}, "missing.bmp"));
    EXPECT_EQ(bar->GetItemCount(), 5);
    EXPECT_NE(m_Project.ReadLog().find("missing.bmp"), std::string::npos);
    RECT rc = bar->GetClientRect();
    // Five items added by three calls still take a single row, as wide as the client area.
    EXPECT_EQ(rc.Height(), kToolBarRowHeight);
    EXPECT_EQ(rc.Width(), 300);
}

TEST_F(WndBarsTest, TheStatusBarFollowsTheBottomEdgeAndTheToolbarTheWidth)
{
    ASSERT_TRUE(m_Wnd.CreateStatusBar());
    ASSERT_TRUE(m_Wnd.AddToolBarButtons({{101, STD_FILESAVE, "保存"}}));
    m_Wnd.SetStatusText(1, SJ("X: 3"));
    EXPECT_EQ(m_Wnd.m_hStatusBar->GetItemText(1), SJ("X: 3"));
    m_Wnd.SetClientSize(400, 300);
    // The message carries no size, yet the bars must end up at 400 by 300, so their layout has to
    // take the size from the window.
    SendMessage(m_Wnd.m_hWnd, WM_SIZE, 0, 0);
    RECT sb = m_Wnd.m_hStatusBar->GetWindowRect();
    RECT wr = m_Wnd.m_hWnd->GetWindowRect();
    RECT e = ComputeFrameExtras(m_Wnd.m_hWnd->GetStyle(), false);
    // The window rectangle includes the frame. Subtracting the window's top and the frame's top
    // part turns the bar's screen position into a client one, where it must sit one bar height
    // above 300.
    EXPECT_EQ(sb.top - wr.top - e.top, 300 - kStatusBarHeight);
    EXPECT_EQ(sb.Width(), 400);
    EXPECT_EQ(m_Wnd.m_hToolBar->GetClientRect().Width(), 400);
    // The stored client height is the space left between the two bars, not the 300 that was asked
    // for.
    EXPECT_EQ(m_Wnd.m_nClientH, 300 - kToolBarRowHeight - kStatusBarHeight);
}

TEST_F(WndBarsTest, MenuItemsAreCheckedAndGreyedPerWindow)
{
    m_Wnd.CheckMenuItem(40001, true);
    m_Wnd.EnableMenuItem(40002, false);
    EXPECT_TRUE(SysWnd().IsMenuItemChecked(m_Wnd.m_hWnd, 40001));
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(m_Wnd.m_hWnd, 40002));
    // Greying 40002 must leave its neighbour 40001 enabled.
    EXPECT_TRUE(SysWnd().IsMenuItemEnabled(m_Wnd.m_hWnd, 40001));
    m_Wnd.CheckMenuItem(40001, false);
    EXPECT_FALSE(SysWnd().IsMenuItemChecked(m_Wnd.m_hWnd, 40001));
}

TEST(ToolImagesTest, EveryStandardImageIsDrawnAndDiffersFromTheOthers)
{
    // The images lie side by side in one strip, so image i starts at x = i * kToolImageW.
    const cBmpImage& strip = StandardToolImages();
    ASSERT_EQ(strip.m_nWidth, kToolImageW * STD_IMAGE_COUNT);
    ASSERT_EQ(strip.m_nHeight, kToolImageH);
    std::set<std::vector<uint8_t>> seen;
    for (int i = 0; i < STD_IMAGE_COUNT; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> cell;
        int drawn = 0;
        for (int y = 0; y < kToolImageH; ++y)
            for (int x = 0; x < kToolImageW; ++x) {
                BMPRGB c = strip.Color(i * kToolImageW + x, y);
                // Grey 192, 192, 192 counts as background; every other colour counts as drawn.
                drawn += !(c.r == 192 && c.g == 192 && c.b == 192);
                cell.insert(cell.end(), {c.r, c.g, c.b});
            }
        // The lower bound catches a cell that was left blank or nearly so.
        EXPECT_GE(drawn, 12);
        // A set refuses a value it already holds, so a failed insert means two cells match pixel
        // for pixel.
        EXPECT_TRUE(seen.insert(cell).second) << "a copy of an earlier image";
    }
}

// The button filler takes (image, command, state, style, tip) in that order;
// a separator carries nothing but its state, whatever else it is given.
TEST_F(WndBarsTest, TheButtonFillerMakesToolButtonsAndSeparators)
{
    // The expected button lists the command before the image, the reverse of the filler's
    // arguments. Style 6 becomes a check group, style 1 a separator, and styles 0 and 2 give a
    // button with no style flags. The third case passes an image, a command and a tip to a
    // separator to show that they are dropped.
    const struct {
        int nImage, nCmd, nState, nStyle;
        const char* szTip;
        TOOLBUTTON expected;
    } cases[] = {
        {3, 40046, TBSTATE_ENABLED, 6, "矩形", {40046, 3, "矩形", TOOLBUTTON_CHECKGROUP, TBSTATE_ENABLED}},
        {0, 0, TBSTATE_ENABLED, 1, "", {0, 0, "", 0, TBSTATE_ENABLED}},
        {5, 40044, TBSTATE_ENABLED, 1, "普通", {0, 0, "", 0, TBSTATE_ENABLED}},
        {1, 40140, TBSTATE_ENABLED, 2, "check alone", {40140, 1, "check alone", 0, TBSTATE_ENABLED}},
        {2, 40087, 0, 0, "plain", {40087, 2, "plain", 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szTip);
        const TOOLBUTTON b = MakeToolButton(c.nImage, c.nCmd, c.nState, c.nStyle, c.szTip);
        EXPECT_EQ(b.nCmd, c.expected.nCmd);
        EXPECT_EQ(b.nImage, c.expected.nImage);
        EXPECT_EQ(b.strTip, c.expected.strTip);
        EXPECT_EQ(b.nStyle, c.expected.nStyle);
        EXPECT_EQ(b.nState, c.expected.nState);
    }

    // On a toolbar: a separator is an item without a command; the state
    // decides enabled and pressed.
    ASSERT_TRUE(m_Wnd.AddToolBarButtons({MakeToolButton(0, 40044, TBSTATE_ENABLED | TBSTATE_CHECKED, 6, "普通"),
                                         MakeToolButton(0, 0, TBSTATE_ENABLED, 1, ""),
                                         MakeToolButton(1, 40045, 0, 6, "直線")}));
    HWND bar = m_Wnd.m_hToolBar;
    ASSERT_EQ(bar->GetItemCount(), 3);
    // The item data holds the command, which is 0 for a separator.
    EXPECT_EQ(bar->GetItemData(1), 0);
    EXPECT_EQ(bar->GetItemText(2), SJ("直線"));
    cWndPlatform& p = SysWnd();
    // Button 40044 was given both state flags and 40045 neither, so each query is tested with both
    // answers.
    EXPECT_TRUE(p.IsToolBarButtonChecked(bar, 40044));
    EXPECT_TRUE(p.IsToolBarButtonEnabled(bar, 40044));
    EXPECT_FALSE(p.IsToolBarButtonEnabled(bar, 40045));
    EXPECT_FALSE(p.IsToolBarButtonChecked(bar, 40045));
}

} // namespace

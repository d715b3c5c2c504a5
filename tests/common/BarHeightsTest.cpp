// The toolbar-row and status-bar heights a program gives the layout.
#include "WndTestSupport.h"

#include "common/MainWnd.h"

#include <gtest/gtest.h>

namespace {

// Passes each message straight to BaseProc, so the measured layout is that of cMainWnd alone.
class cPlainMainWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
};

struct sHeights {
    const char* szName;
    int nToolBarIn, nStatusIn;
    int nToolBar, nStatus; // what the layout uses
};

TEST(BarHeightsTest, TheLayoutUsesTheGivenHeightsAndTheDefaultsForNone)
{
    // The zero case comes after 31 and 23 and still expects the defaults: zero resets a height, it
    // does not keep the previous one.
    const sHeights cases[] = {
        {"stored heights", 31, 23, 31, 23},
        {"zero keeps the defaults", 0, 0, kToolBarRowHeight, kStatusBarHeight},
        {"negative keeps the defaults", -5, -1, kToolBarRowHeight, kStatusBarHeight},
        {"the tallest usable heights", kMaxBarHeight, kMaxBarHeight, kMaxBarHeight, kMaxBarHeight},
        {"a height past any bar keeps the defaults", 9314335, kMaxBarHeight + 1, kToolBarRowHeight, kStatusBarHeight},
    };
    cHeadlessUi ui;
    for (const sHeights& c : cases) {
        SCOPED_TRACE(c.szName);
        SetBarHeights(c.nToolBarIn, c.nStatusIn);
        EXPECT_EQ(ToolBarRowHeight(), c.nToolBar);
        EXPECT_EQ(StatusBarHeight(), c.nStatus);
        cPlainMainWnd wnd;
        wnd.SetLayout({.nClientW = 300, .nClientH = 200, .dwStyle = WS_POPUP, .nToolBarRows = 2, .nStatusKind = 1});
        wnd.Init(0, nullptr, &ui.m_Manager);
        ASSERT_TRUE(wnd.Create("bars"));
        // Two toolbar rows lie above the client area, so rows of 31 put it at 62.
        EXPECT_EQ(wnd.m_nClientY, 2 * c.nToolBar);
        EXPECT_EQ(wnd.m_nClientH, 200) << "the usable area keeps its size";
        // The bars are added around the requested 200: with 31 and 23 the window's client height
        // is 200 + 62 + 23 = 285.
        EXPECT_EQ(wnd.m_hWnd->GetClientRect().Height(), 200 + 2 * c.nToolBar + c.nStatus);
    }
    // The heights outlast the window, so the defaults are put back for later tests.
    SetBarHeights(0, 0);
}

} // namespace

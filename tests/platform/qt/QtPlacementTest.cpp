// A window's placement read back and applied again is the same rectangle,
// for windows with a caption, a menu bar that arrives after the first
// placement, a toolbar row, a status bar and scroll bars. The window is
// placed before it is shown and read when it is closed, as the editor's
// windows keep their places. CMake runs this also on an X display (Xvfb,
// QT_QPA_PLATFORM=xcb), where the client area is laid out only once the
// window is shown.
#include "common/Dlg.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestDlg.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kPlaceDlg = 7410;
constexpr int kPlaceMenu = 7411;

class QtPlacementTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterDialogTemplate(kPlaceDlg, [] {
            DLGTEMPLATE t;
            t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
            t.cx = 100;
            t.cy = 80;
            return t;
        });
        RegisterMenuTemplate(kPlaceMenu, {{0, "ファイル", {{101, "開く", {}}}}, {0, "編集", {{102, "元に戻す", {}}}}});
    }
};

struct PLACECASE {
    const char* szName;
    WNDLAYOUT layout;
    bool bMenu;
    int nX, nY;
};

// Opens the window at (x, y) as the editor does (placed while the dialog
// initialises, then the menu attached and the client area sized again for
// it), shows it and returns where it says it is when it closes.
POINT OpenAndClose(cWndManager* manager, const PLACECASE& c, int x, int y)
{
    cTestDlg dlg;
    dlg.SetLayout(c.layout);
    dlg.Init(kPlaceDlg, nullptr, 1, manager);
    dlg.SetSavedPos(x, y);
    dlg.m_InitHook = [&](cTestDlg& d) {
        if (c.bMenu)
            SysWnd().SetMenu(d.m_hWnd, kPlaceMenu);
        d.SetClientSize(c.layout.nClientW, c.layout.nClientH);
    };
    dlg.Create(0, true);
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(dlg.m_hWnd));
    if (!cNativeWnd::IsLiveWnd(dlg.m_hWnd))
        return POINT{-1, -1};
    dlg.Show(true);
    // A loaded machine may lay the window out late: read until the place
    // has held for a few passes (a creep is no race: it stays put, wrong).
    POINT at{-1, -1};
    int steady = 0;
    for (int pass = 0; pass < 60 && steady < 3; ++pass) {
        qttest::Pump(50);
        POINT now;
        dlg.GetPos(now.x, now.y);
        steady = (pass >= 2 && now.x == at.x && now.y == at.y) ? steady + 1 : 0;
        at = now;
    }
    dlg.Close();
    qttest::Pump(20);
    return at;
}

TEST_F(QtPlacementTest, AStoredPlacementAppliedAgainGivesTheSamePlace)
{
    // The test runs on the platform it was started for.
    if (const char* wanted = std::getenv("QT_QPA_PLATFORM")) {
        EXPECT_EQ(QGuiApplication::platformName().toStdString(), wanted);
    }
    const WNDLAYOUT stage{.nClientW = 320,
                          .nClientH = 240,
                          .nMinW = 100,
                          .nMinH = 100,
                          .nMaxW = 640,
                          .nMaxH = 480,
                          .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .bHasMenu = 1,
                          .nToolBarRows = 1,
                          .nStatusKind = 1,
                          .nLayoutFlags = LAYOUT_HSCROLL | LAYOUT_VSCROLL};
    const WNDLAYOUT palette{.nClientW = 160,
                            .nClientH = 120,
                            .nMinW = 64,
                            .nMinH = 64,
                            .nMaxW = 640,
                            .nMaxH = 480,
                            .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU};
    const PLACECASE cases[] = {
        {"caption, menu, toolbar, status bar and scroll bars", stage, true, 50, 54},
        {"caption only", palette, false, 400, 30},
    };
    for (const PLACECASE& c : cases) {
        SCOPED_TRACE(c.szName);
        POINT at{c.nX, c.nY};
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            const POINT next = OpenAndClose(&m_Manager, c, at.x, at.y);
            EXPECT_EQ(next.x, c.nX);
            EXPECT_EQ(next.y, c.nY);
            at = next;
        }
    }
}

} // namespace

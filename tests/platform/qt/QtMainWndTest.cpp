// Main-window parts on Qt: menus, popup menus, toolbars cut from a strip.
#include "common/BmpFile.h"
#include "common/MainWnd.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Drives a main window on Qt and checks that choices in its menu bar, its toolbar and a popup menu
// come back as command ids. The fixture registers the menu templates first, since the window names
// its menu by id, then creates and shows the window. cFrame collects the wParam of each command,
// and the tests trigger the QActions found under the outer widget and compare that list with the
// ids they gave.
constexpr int kMenu = 800;
constexpr int kPopup = 801;

class cFrame : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
    void OnCommand(uintptr_t wp, intptr_t) override { m_vCommands.push_back(static_cast<uint32_t>(wp)); }
    std::vector<uint32_t> m_vCommands;
};


class QtMainWndTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterMenuTemplate(kMenu, {{0, "ファイル", {{101, "開く", {}}, {0, "", {}}, {102, "保存", {}}}}});
        RegisterMenuTemplate(kPopup, {{201, "切り取り", {}}, {202, "貼り付け", {}}});
        m_Frame.SetLayout({.nClientW = 300, .nClientH = 200, .nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480,
                           .dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, .bHasMenu = 1, .nToolBarRows = 1,
                           .nStatusKind = 1});
        m_Frame.Init(0, nullptr, &m_Manager);
        m_Frame.m_hMenu = kMenu;
        m_Frame.m_strName = "frame";
        ASSERT_TRUE(m_Frame.Create("枠"));
        m_Frame.Show(true);
        Pump(20);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at a failed ASSERT, so there may be no window to
        // destroy.
        if (m_Frame.m_hWnd)
            m_Frame.m_hWnd->Destroy();
        cQtTest::TearDown();
    }
    QWidget* Outer() { return dynamic_cast<cQtWnd*>(m_Frame.m_hWnd)->Widget(); }

    cFrame m_Frame;
};

TEST_F(QtMainWndTest, TheMenuBarSitsOutsideTheClientAreaAndSendsCommands)
{
    RECT rc;
    m_Frame.GetClientRect(&rc);
    EXPECT_EQ(rc.right, 300);
    // The layout asks for a picture 200 high and the client rectangle comes out at 248, while
    // m_nClientH keeps the 200 left for the picture.
    EXPECT_EQ(rc.bottom, 200 + 28 + 20) << "toolbar row and status bar are in the client area";
    EXPECT_EQ(m_Frame.m_nClientW, 300);
    EXPECT_EQ(m_Frame.m_nClientH, 200);
    auto* bar = Outer()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QList<QAction*> file = bar->actions().front()->menu()->actions();
    // The separator counts as an action, so file[2] is the entry with id 102.
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());
    file[2]->trigger();
    Pump(20);
    EXPECT_EQ(m_Frame.m_vCommands, std::vector<uint32_t>{102});
}

TEST_F(QtMainWndTest, ToolbarButtonsAreCutFromTheStripAndSendTheirCommands)
{
    cBmpImage strip;
    strip.Create(32, 15, 24);
    // Columns 16 to 31 are the second 16-pixel image. A pixel takes three bytes with red first, so
    // column 16 starts at byte 48.
    for (int y = 0; y < 15; ++y)
        for (int x = 16; x < 32; ++x)
            strip.Row(y)[x * 3] = 255; // the second image is red
    ASSERT_EQ(WriteBmpFile((m_Project.Root() / "tool.bmp").string(), strip), eBmpResult::Ok);
    // A strip that cannot be read gives a button without a picture.
    EXPECT_TRUE(m_Frame.AddToolBarBitmap({{300, 0, "なし"}}, "missing.bmp"));
    EXPECT_NE(m_Project.ReadLog().find("missing.bmp"), std::string::npos)
        << "the unreadable strip is logged";
    ASSERT_TRUE(m_Frame.AddToolBarBitmap({{301, 0, "ペン"}, {0, 0, ""}, {302, 1, "消しゴム"}}, "tool.bmp"));
    auto bars = Outer()->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    QList<QAction*> actions = bars[0]->actions();
    // The button without a picture from the first call, then pen, separator (id 0) and eraser:
    // actions[3] is id 302, cut from image 1.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[0]->icon().isNull());
    EXPECT_EQ(actions[0]->toolTip(), QString::fromUtf8("なし"));
    EXPECT_EQ(actions[3]->toolTip(), QString::fromUtf8("消しゴム"));
    QImage icon = actions[3]->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(qRed(icon.pixel(8, 7)), 255);
    actions[3]->trigger();
    EXPECT_EQ(m_Frame.m_vCommands, std::vector<uint32_t>{302});
}

TEST_F(QtMainWndTest, APopupMenuChoiceComesBackAsACommand)
{
    // The choice is scripted before the menu opens, as nothing after TrackPopup would make it.
    Script("popup 202\n");
    Pump(50);
    m_Frame.TrackPopup(kPopup);
    Pump(20);
    EXPECT_EQ(m_Frame.m_vCommands, std::vector<uint32_t>{202});
}

} // namespace

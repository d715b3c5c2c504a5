// A window's parts and messages on Qt: menu, toolbar of standard and strip
// buttons, status bar, a painted 8-bit surface (the demo window, shot for
// the documentation), wheel, minimise, activation, child mouse, key
// messages and focus notices.
#include "common/BmpFile.h"
#include "common/DibSurface.h"
#include "common/MainWnd.h"
#include "common/ToolImages.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Text.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Builds a demo window with a menu, a toolbar row and a status bar and checks both directions:
// events on its Qt widgets arrive as window messages, and calls on the window show in the widgets.
// cDemoWnd hands each message to BaseProc and then adds it to m_vSeen, which the tests query with
// Count and Last. Where earlier traffic could disturb a count, a test clears the list just before
// the action it measures. The surface test also runs a script that saves a picture of the window
// and compares its pixels with the painted cells.
constexpr int kDemoMenu = 900;


// Keeps the raw numbers of a message only. Whatever an lParam pointed to may be gone when a test
// reads it.
struct SEEN {
    uint32_t nMsg;
    uintptr_t wParam;
    intptr_t lParam;
};

// The demo window: a stage-like picture of 8-bit cells in its client area.
class cDemoWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        // BaseProc runs first, so a message sent from inside it is recorded ahead of the one that
        // caused it. The list is in the order in which handling ended.
        intptr_t r = BaseProc(hwnd, msg, wp, lp);
        m_vSeen.push_back(SEEN{msg, wp, lp});
        return r;
    }
    void Draw() override
    {
        m_Dib[0].PutOnWindow(m_hWnd, m_nClientX, m_nClientY, m_Dib[0].Width(), m_Dib[0].Height(), 0, 0);
    }
    // Compares the whole wParam, so a WM_COMMAND is matched only with its notification code packed
    // in, as MAKEWPARAM(103, BN_CLICKED).
    int Count(uint32_t msg, uintptr_t wp) const
    {
        return int(std::count_if(m_vSeen.begin(), m_vSeen.end(),
                                 [&](const SEEN& s) { return s.nMsg == msg && s.wParam == wp; }));
    }
    // Searches from the newest message back and returns null if there was none. The pointer leads
    // into m_vSeen, so it must not be used after another message arrives or the list is cleared.
    const SEEN* Last(uint32_t msg) const
    {
        for (auto it = m_vSeen.rbegin(); it != m_vSeen.rend(); ++it)
            if (it->nMsg == msg)
                return &*it;
        return nullptr;
    }
    std::vector<SEEN> m_vSeen;
};

// A 256-colour picture: a grid of palette cells.
void PaintCells(cDibSurface& dib, int w, int h)
{
    // Red equals the index, so no two entries are the same colour. Entry 10, for example, has blue
    // 370 & 0xFF = 114, green 910 & 0xFF = 142 and red 10.
    for (int i = 0; i < 256; ++i)
        GetGdiPalette()[i] = RGBQUAD{uint8_t((i * 37) & 0xFF), uint8_t((i * 91) & 0xFF), uint8_t(i), 0};
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(dib.Create(w, h, 8, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.Bits8()[size_t(y) * size_t(dib.Stride()) + size_t(x)] = uint8_t(1 + ((x / 32) + (y / 32) * 8) % 254);
    dib.SetPen(PS_SOLID, 1, RGB(255, 255, 255));
    dib.Grid(0, 0, w, h, 32, 32, RGB(255, 255, 255));
}

class QtWindowPartsTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterMenuTemplate(kDemoMenu, {{0, "ファイル", {{101, "新規作成", {}}, {102, "開く", {}}, {0, "", {}},
                                                          {103, "上書き保存", {}}}},
                                         {0, "表示", {{201, "グリッド", {}}, {202, "ツールバー", {}}}}});
        m_Wnd.SetLayout({.nClientW = 256, .nClientH = 160, .nMinW = 100, .nMinH = 80, .nMaxW = 640, .nMaxH = 480,
                         .dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, .bHasMenu = 1, .nToolBarRows = 1,
                         .nStatusKind = 1});
        m_Wnd.Init(0, nullptr, &m_Manager);
        m_Wnd.m_hMenu = kDemoMenu;
        m_Wnd.m_strName = "demo";
        ASSERT_TRUE(m_Wnd.Create("ステージエディタ"));
        m_Wnd.Show(true);
        Pump(30);
    }
    void TearDown() override
    {
        if (m_Wnd.m_hWnd)
            m_Wnd.m_hWnd->Destroy();
        cQtTest::TearDown();
    }
    cQtWnd* Qt() { return dynamic_cast<cQtWnd*>(m_Wnd.m_hWnd); }
    QWidget* Client() { return Qt()->Client(); }

    cDemoWnd m_Wnd;
};

TEST_F(QtWindowPartsTest, TheDemoWindowShowsMenuToolbarStatusBarAndAPaintedSurface)
{
    cBmpImage strip;
    strip.Create(32, 15, 24);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = strip.Row(y) + x * 3;
            // Each 16-pixel image has a filled block at x 3 to 12 and y 3 to 11. The frame around
            // it has 192 in all three channels, the button face colour that must turn transparent
            // in the icon.
            bool inside = x % 16 > 2 && x % 16 < 13 && y > 2 && y < 12;
            p[0] = inside ? (x < 16 ? 220 : 40) : 192;
            p[1] = inside ? (x < 16 ? 60 : 160) : 192;
            p[2] = inside ? 40 : 192;
        }
    ASSERT_EQ(WriteBmpFile((m_Project.Root() / "tools.bmp").string(), strip), eBmpResult::Ok);
    ASSERT_TRUE(m_Wnd.AddToolBarButtons({{101, STD_FILENEW, "新規作成"}, {102, STD_FILEOPEN, "開く"},
                                         {103, STD_FILESAVE, "上書き保存"}, {0, 0, ""}, {104, STD_UNDO, "元に戻す"},
                                         {105, STD_REDOW, "やり直し"}, {0, 0, ""}}));
    ASSERT_TRUE(m_Wnd.AddToolBarBitmap({{301, 0, "ペン"}, {302, 1, "塗りつぶし"}}, "tools.bmp"));
    ASSERT_TRUE(m_Wnd.CreateStatusBar());
    m_Wnd.SetStatusText(0, SJ("X: 12  Y: 5"));
    m_Wnd.SetStatusText(1, SJ("レイヤー: ブロック"));
    PaintCells(m_Wnd.m_Dib[0], 256, 160);
    // The cells were written straight into the surface's memory, so the window has to be told to
    // draw again.
    m_Wnd.m_hWnd->Invalidate();

    auto bars = Qt()->Widget()->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1) << "consecutive button calls add to one toolbar";
    QList<QAction*> actions = bars[0]->actions();
    // Seven entries from the first call, separators included, and two from the strip. The pen is
    // therefore actions[7], and actions[2] is the save button with id 103.
    ASSERT_EQ(actions.size(), 9);
    EXPECT_EQ(actions[7]->toolTip(), QString::fromUtf8("ペン"));
    QImage pen = actions[7]->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(pen.pixel(8, 7), qRgb(220, 60, 40)) << "the strip's first image";
    EXPECT_EQ(qAlpha(pen.pixel(0, 0)), 0) << "the button face shows through";
    actions[2]->trigger();
    EXPECT_EQ(m_Wnd.Count(WM_COMMAND, MAKEWPARAM(103, BN_CLICKED)), 1);

    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    std::string shot = std::string(ZMB_ARTIFACT_DIR) + "/demo_window.png";
    // A picture left by an earlier run would otherwise be taken for the new one if the script
    // saved nothing.
    std::filesystem::remove(shot);
    Script("window demo\nwait 50\nshot " + shot + "\n");
    RunScript();
    ASSERT_TRUE(UiHarnessOk());
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    // The painted cells sit below the menu bar and the toolbar row.
    QPoint origin = Client()->mapTo(Qt()->Widget(), QPoint(0, kToolBarRowHeight));
    // Pixel (40, 40) is 8 pixels away from the grid lines at 32, so it shows the plain cell
    // colour. The expected value is read through the surface's own colour table.
    const RGBQUAD& q = m_Wnd.m_Dib[0].ColorTable()[m_Wnd.m_Dib[0].GetPixel(40, 40)];
    EXPECT_EQ(img.pixel(origin + QPoint(40, 40)), qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
    EXPECT_EQ(img.pixel(origin + QPoint(32, 50)), qRgb(255, 255, 255)) << "a grid line";
    auto* status = Qt()->Widget()->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->mapTo(Qt()->Widget(), QPoint(0, 0)).y(), origin.y() + 160) << "right below the picture";
}

// A program icon becomes the window's icon, its clear pixels see-through; an
// unknown id leaves the icon as it was.
TEST_F(QtWindowPartsTest, AProgramIconBecomesTheWindowsIcon)
{
    QWidget* top = Qt()->Widget()->window();
    for (int id : {IDI_EDITOR, IDI_GAME}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(SysWnd().SetWindowIcon(m_Wnd.m_hWnd, id));
        EXPECT_EQ(m_Wnd.m_hWnd->m_nIconID, id);
        // Asked for at its native size, the picture is not scaled, so it can be compared pixel by
        // pixel with the source.
        const QImage shown = top->windowIcon().pixmap(kProgramIconSize, kProgramIconSize).toImage();
        ASSERT_EQ(shown.size(), QSize(kProgramIconSize, kProgramIconSize));
        std::vector<uint32_t> argb;
        ASSERT_TRUE(ProgramIconPixels(id, argb));
        int opaque = 0;
        for (int y = 0; y < kProgramIconSize; ++y)
            for (int x = 0; x < kProgramIconSize; ++x) {
                const QRgb px = shown.pixel(x, y);
                // The top byte of a source pixel is its alpha. Only clear against not clear is
                // compared here, and clear pixels are skipped below since their colour is not
                // visible.
                EXPECT_EQ(qAlpha(px) == 0, argb[size_t(y) * kProgramIconSize + x] >> 24 == 0) << x << "," << y;
                if (qAlpha(px) == 0)
                    continue;
                ++opaque;
                EXPECT_EQ(px & 0xFFFFFFu, argb[size_t(y) * kProgramIconSize + x] & 0xFFFFFFu) << x << "," << y;
            }
        EXPECT_GT(opaque, kProgramIconSize * kProgramIconSize / 2) << "a picture, not an empty icon";
    }
    // The cache key changes when an icon is replaced, so an equal key proves that the failed call
    // left it alone. The id must likewise stay at the last one set in the loop.
    const qint64 kept = top->windowIcon().cacheKey();
    EXPECT_FALSE(SysWnd().SetWindowIcon(m_Wnd.m_hWnd, 999));
    EXPECT_EQ(top->windowIcon().cacheKey(), kept);
    EXPECT_EQ(m_Wnd.m_hWnd->m_nIconID, IDI_GAME);
}

TEST_F(QtWindowPartsTest, TheStatusBarSitsAtTheBottomAfterAResize)
{
    ASSERT_TRUE(m_Wnd.CreateStatusBar());
    // This size includes the toolbar row and the status bar, unlike nClientH in the layout, which
    // counts the picture alone. Both heights are therefore taken off 300 to get m_nClientH.
    m_Wnd.SetClientSize(400, 300);
    Pump(30);
    auto* status = Qt()->Widget()->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Client()->height(), 300);
    EXPECT_EQ(status->geometry(), QRect(0, 300 - kStatusBarHeight, 400, kStatusBarHeight));
    EXPECT_EQ(m_Wnd.m_nClientH, 300 - kToolBarRowHeight - kStatusBarHeight);
}

TEST_F(QtWindowPartsTest, WheelMinimiseAndActivationMessagesArrive)
{
    QPoint local(20, 40);
    QWheelEvent wheel(local, Client()->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Client(), &wheel);
    const SEEN* w = m_Wnd.Last(WM_MOUSEWHEEL);
    ASSERT_NE(w, nullptr);
    // The wheel distance is a signed value in the high word. Without the cast, -120 would read as
    // 65416.
    EXPECT_EQ(int16_t(HIWORD(w->wParam)), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(w->wParam), MK_CONTROL);

    // Both state changes are checked without a Pump, so their messages must arrive while
    // setWindowState runs.
    Qt()->Widget()->setWindowState(Qt::WindowMinimized);
    Qt()->Widget()->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(m_Wnd.Count(WM_SYSCOMMAND, SC_MINIMIZE), 1);
    EXPECT_EQ(m_Wnd.Count(WM_SYSCOMMAND, SC_RESTORE), 1);

    // A second window is needed to take the activation away. The demo window is made active and
    // the list cleared first, so that just the two changes below are counted.
    HWND other = SysWnd().CreateTopWindow(nullptr, "other", WS_POPUP);
    other->Show(true);
    SysWnd().SetActiveWindow(m_Wnd.m_hWnd);
    Pump(20);
    m_Wnd.m_vSeen.clear();
    SysWnd().SetActiveWindow(other);
    Pump(20);
    EXPECT_EQ(m_Wnd.Count(WM_ACTIVATE, WA_INACTIVE), 1);
    SysWnd().SetActiveWindow(m_Wnd.m_hWnd);
    Pump(20);
    EXPECT_EQ(m_Wnd.Count(WM_ACTIVATE, WA_ACTIVE), 1);
    // This window has no owner, so TearDown, which destroys the demo window, would not take it
    // along.
    other->Destroy();
}

TEST_F(QtWindowPartsTest, ChildWindowsGetTheirMouseAndPlainWindowsTheirKeys)
{
    HWND canvas = SysWnd().CreateChild(m_Wnd.m_hWnd, 50, eCtrlKind::Custom, "", RECT{10, 40, 110, 100}, WS_VISIBLE);
    std::vector<SEEN> child;
    canvas->SetProc([&](HWND, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
        child.push_back(SEEN{msg, wp, lp});
        return 0;
    });
    QWidget* cw = dynamic_cast<cQtWnd*>(canvas)->Widget();
    QTest::mouseClick(cw, Qt::LeftButton, {}, QPoint(7, 9));
    auto down = std::find_if(child.begin(), child.end(), [](const SEEN& s) { return s.nMsg == WM_LBUTTONDOWN; });
    ASSERT_NE(down, child.end());
    // The position is packed with y in the high word and x in the low word: (7, 9) becomes 9 *
    // 65536 + 7 = 589831.
    EXPECT_EQ(down->lParam, (9 << 16) | 7) << "in the child's own coordinates";
    // The handler refers to the local list, while the canvas lives on until TearDown destroys its
    // parent. It has to be taken off before the list goes away.
    canvas->SetProc(nullptr);

    SysWnd().SetActiveWindow(m_Wnd.m_hWnd);
    Client()->setFocus();
    Pump(20);
    m_Wnd.m_vSeen.clear();
    // One click gives three messages: key down and key up carry the key code 'A', while the
    // character is 'a' because Shift is not held.
    QTest::keyClick(Client(), Qt::Key_A);
    EXPECT_EQ(m_Wnd.Count(WM_KEYDOWN, 'A'), 1);
    EXPECT_EQ(m_Wnd.Count(WM_CHAR, 'a'), 1);
    EXPECT_EQ(m_Wnd.Count(WM_KEYUP, 'A'), 1);
}

TEST_F(QtWindowPartsTest, AFocusChangeSendsKillFocusFromTheEdit)
{
    HWND a = SysWnd().CreateChild(m_Wnd.m_hWnd, 61, eCtrlKind::Edit, "", RECT{10, 40, 110, 60}, WS_VISIBLE);
    HWND b = SysWnd().CreateChild(m_Wnd.m_hWnd, 62, eCtrlKind::Edit, "", RECT{10, 70, 110, 90}, WS_VISIBLE);
    SysWnd().SetActiveWindow(m_Wnd.m_hWnd);
    a->SetFocus();
    Pump(20);
    // The first edit has the focus by now. Clearing here leaves only the move from 61 to 62, in
    // which just 61 loses it.
    m_Wnd.m_vSeen.clear();
    b->SetFocus();
    Pump(20);
    EXPECT_EQ(m_Wnd.Count(WM_COMMAND, MAKEWPARAM(61, EN_KILLFOCUS)), 1);
    EXPECT_EQ(m_Wnd.Count(WM_COMMAND, MAKEWPARAM(62, EN_KILLFOCUS)), 0);
}

TEST_F(QtWindowPartsTest, MenuItemsAreCheckedAndGreyed)
{
    m_Wnd.CheckMenuItem(201, true);
    m_Wnd.EnableMenuItem(103, false);
    QAction* grid = nullptr;
    QAction* save = nullptr;
    for (QMenu* menu : Qt()->Widget()->findChild<QMenuBar*>()->findChildren<QMenu*>())
        for (QAction* a : menu->actions()) {
            // Each menu action carries its command id as its data, which lets the items be found
            // without relying on their text or place.
            if (a->data().toInt() == 201)
                grid = a;
            if (a->data().toInt() == 103)
                save = a;
        }
    ASSERT_TRUE(grid && save);
    EXPECT_TRUE(grid->isChecked());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(SysWnd().IsMenuItemChecked(m_Wnd.m_hWnd, 201));
    EXPECT_FALSE(SysWnd().IsMenuItemEnabled(m_Wnd.m_hWnd, 103));
}

} // namespace

namespace {

TEST_F(QtWindowPartsTest, AnOwnedWindowBelongsToItsOwnerAndABoxToItsOwner)
{
    HWND tool = SysWnd().CreateTopWindow(m_Wnd.m_hWnd, "ツール", WS_POPUP | WS_CAPTION);
    QWidget* tw = dynamic_cast<cQtWnd*>(tool)->Widget();
    EXPECT_EQ(tw->parentWidget(), Qt()->Widget()) << "stays above and goes with its owner";
    // A Qt parent alone would make this an embedded child; it must also remain a window of its
    // own.
    EXPECT_TRUE(tw->isWindow());
    HWND seen = nullptr;
    // The handler stands in for the real box, so the test does not wait for a click, and it reads
    // the owner at the moment the box would be on screen.
    MessageBoxHandler old = SysSetMessageBoxHandler([&](const std::string&, const std::string&, unsigned) {
        seen = CurrentBoxOwner();
        return IDOK;
    });
    m_Manager.ShowMessageBox(tool, "確認", "ツール", MB_OK);
    // Put back before the test ends, as the handler writes to a local variable.
    SysSetMessageBoxHandler(old);
    EXPECT_EQ(seen, tool);
    EXPECT_EQ(CurrentBoxOwner(), nullptr) << "only while the box is shown";
    tool->Destroy();
}

TEST_F(QtWindowPartsTest, AWindowsOwnScrollBarsAreWidgetsThatReportToIt)
{
    m_Wnd.AddStyle(WS_VSCROLL);
    QScrollBar* bar = Qt()->BarWidget(SB_VERT);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    // The bar of the other direction exists as a widget even without its style, but stays hidden.
    EXPECT_TRUE(Qt()->BarWidget(SB_HORZ)->isHidden());
    m_Wnd.m_hWnd->SetScrollRange(SB_VERT, 0, 20, true);
    m_Wnd.m_hWnd->SetScrollPage(SB_VERT, 5, true);
    m_Wnd.m_hWnd->SetScrollPos(SB_VERT, 7, true);
    EXPECT_EQ(bar->value(), 7);
    // The last position is the one where a page still fits: 20 - 5 + 1 = 16.
    EXPECT_EQ(bar->maximum(), 16);
    m_Wnd.m_vSeen.clear();
    // Acts like a click on the bar's arrow. The demo window does not answer the message by setting
    // a new position, so the value has to stay at 7.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const SEEN* v = m_Wnd.Last(WM_VSCROLL);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LOWORD(v->wParam), SB_LINEDOWN);
    EXPECT_EQ(v->lParam, 0) << "the window's own bar";
    EXPECT_EQ(bar->value(), 7) << "the owner moves the bar";
}

} // namespace

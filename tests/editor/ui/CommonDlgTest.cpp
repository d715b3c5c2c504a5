// The value, string and wait dialogs under the offscreen Qt platform, the
// input dialogs driven by the window test harness.
#include "editor/ui/CommonDlg.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Text.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"
#include "tests/support/TestDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kOwnerDlg = 7310;

class CommonDlgTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterCommonDialogTemplates();
        RegisterDialogTemplate(kOwnerDlg, [] {
            DLGTEMPLATE t;
            t.strCaption = "持ち主";
            t.cx = 200;
            t.cy = 100;
            t.vItems.push_back({1100, eCtrlKind::Button, "個数", 8, 8, 60, 14, 0});
            return t;
        });
    }
    // A wait window left open by a test that stopped early would keep its windows disabled and its
    // cursor pushed, so it is closed before the base class tears the fixture down. Closing with
    // none open is harmless, so tests that never open one need nothing extra.
    void TearDown() override
    {
        CloseWaitWindow();
        cQtTest::TearDown();
    }
    // A modeless window registered with the manager, as the editor's are.
    void OpenOwner()
    {
        m_Owner.Init(kOwnerDlg, nullptr, 1, &m_Manager);
        m_Owner.m_strName = "owner";
        m_Owner.Create(0, true);
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(m_Owner.m_hWnd));
        // Attaching looks up control 1100 in the owner, so the owner has to be created first.
        m_Button.Attach(&m_Owner, 1100);
    }
    // Counts by title, so a replaced window that lingers shows up as 2 instead of 1. The liveness
    // test comes first in the condition because the other two call through the handle.
    int TopWindowsTitled(const std::string& utf8) const
    {
        int n = 0;
        for (const auto& t : m_lpPlatform->TopWindows())
            if (cNativeWnd::IsLiveWnd(t.hWnd) && t.hWnd->IsVisible() && U8(t.hWnd->GetText()) == utf8)
                ++n;
        return n;
    }

    cTestDlg m_Owner;
    cCtrl m_Button{CTRL_BUTTON};
};

// The value starts at 7 and the range is 1 to 999: typing 1500 gives 999 and 0 gives 1, while
// Cancel after typing 42 must leave the 7.
TEST_F(CommonDlgTest, ValueInputKeepsTheNumberInRangeAndWritesOnlyOnOK)
{
    OpenOwner();
    struct CASE {
        const char* szTyped;
        int nButton;
        int nResult;
        int nValue;
    };
    const CASE cases[] = {
        {"1500", IDC_INPUT_OK, 1, 999},
        {"0", IDC_INPUT_OK, 1, 1},
        {"42", IDC_INPUT_OK, 1, 42},
        {"42", IDC_INPUT_CANCEL, 0, 7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szTyped);
        int value = 7;
        // The window is found by the caller's caption.
        std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
        // The picture is taken in the first case alone; comparing addresses works because c is a
        // reference into the array.
        std::string shot = &c == &cases[0] ? std::string("shot ") + ZMB_ARTIFACT_DIR + "/input_value_dialog.png\n" : "";
        // The script is queued before the call because InputValue returns only after a button has
        // ended the dialog. The settext with nothing after the ID empties the edit, so the typed
        // digits replace the 7 and are not added to it.
        Script(std::string("window データ数\nsettext 1003 \ntype 1003 ") + c.szTyped + "\n" + shot + "click " +
               std::to_string(c.nButton) + "\n");
        EXPECT_EQ(InputValue(&m_Owner, &m_Manager, &value, 1, 999, "データ数", &m_Button, 1), c.nResult);
        RunScript();
        EXPECT_EQ(value, c.nValue);
        // The global pointer must not outlive the dialog it points to, whichever button ended it.
        EXPECT_EQ(g_lpInputValueDlg, nullptr);
    }
    // The up-down button beside the edit steps the value by one.
    int stepped = 41;
    // From 41 with a maximum of 42, the first click gives 42 and the second has no room left.
    Script("window 値の入力\nclick 1011\nclick 1011\nclick 1000\n");
    EXPECT_EQ(InputValueAt(&m_Owner, &m_Manager, &stepped, 1, 42, "値の入力", 10, 10), 1);
    RunScript();
    EXPECT_EQ(stepped, 42) << "the second step stops at the maximum";

    // The close box ends it as Cancel.
    int value = 5;
    // Command 2 is IDCANCEL. The 9 typed before it must not reach the caller's value.
    Script("window 値の入力\ntype 1003 9\ncommand 2\n");
    EXPECT_EQ(InputValueAt(&m_Owner, &m_Manager, &value, 1, 999, "値の入力", 10, 10), 0);
    RunScript();
    EXPECT_EQ(value, 5);
}

// With the double-byte flag the limit counts characters: 13 kana typed against 12 keep 12, which
// is 24 bytes. Without it the limit counts bytes, so 4 cuts "abcdef" to "abcd".
TEST_F(CommonDlgTest, StringInputCountsDoubleByteCharacters)
{
    struct CASE {
        const char* szName;
        int nMax;
        int bDoubleByte;
        std::string typed; // UTF-8
        std::string kept;  // UTF-8
    };
    const CASE cases[] = {
        {"12 double-byte characters of 13", 12, 1, "あいうえおかきくけこさしす", "あいうえおかきくけこさし"},
        {"byte counting", 4, 0, "abcdef", "abcd"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        std::string text = SJ("前");
        // The text shown at the start is selected: typing replaces it.
        Script("window 変数名の入力\ntype 1003 " + c.typed + "\nclick 1000\n");
        EXPECT_EQ(InputString(nullptr, &m_Manager, &text, c.nMax, c.bDoubleByte, "変数名の入力", nullptr, 1), 1);
        RunScript();
        EXPECT_EQ(U8(text), c.kept);
    }
    std::string text = SJ("元");
    // Button 1001 cancels, so the typed text is dropped and the string passed in stays as it was.
    Script("window 文字列\ntype 1003 abc\nclick 1001\n");
    EXPECT_EQ(InputStringAt(nullptr, &m_Manager, &text, 12, 1, "文字列", 0, 0), 0);
    RunScript();
    EXPECT_EQ(U8(text), "元");
}

TEST_F(CommonDlgTest, WaitWindowDisablesTheManagedWindowsWhileItShows)
{
    OpenOwner();
    ASSERT_TRUE(m_Owner.m_hWnd->IsEnabled());
    // Unlike the input dialogs this call returns while its window is still open, so the checks
    // below run without a script.
    OpenWaitWindow(&m_Owner, &m_Manager, "ステージを保存しています...", "ステージの保存", &m_Owner, 1, 1);
    ASSERT_NE(g_lpWaitDlg, nullptr);
    HWND wait = g_lpWaitDlg->m_hWnd;
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(wait));
    // Shown and written at once: the caller blocks the UI thread next.
    EXPECT_TRUE(wait->IsVisible());
    EXPECT_EQ(U8(wait->GetText()), "ステージの保存");
    EXPECT_EQ(U8(GetDlgItem(wait, IDC_WAIT_TEXT)->GetText()), "ステージを保存しています...");
    EXPECT_FALSE(m_Owner.m_hWnd->IsEnabled());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor";

    // A second one replaces the first.
    OpenWaitWindow(&m_Owner, &m_Manager, "サイズを変更しています...", "ステージの保存", &m_Owner, 1, 1);
    // Runs the event loop briefly so that a window being removed is gone before the count.
    Pump(20);
    EXPECT_EQ(TopWindowsTitled("ステージの保存"), 1);
    EXPECT_FALSE(m_Owner.m_hWnd->IsEnabled());

    // Two opens are undone by this single close. Qt keeps override cursors on a stack, so a null
    // cursor afterwards proves that the second open did not leave another one pushed; the owner's
    // enabled state must not need a second close either.
    CloseWaitWindow();
    EXPECT_EQ(g_lpWaitDlg, nullptr);
    EXPECT_TRUE(m_Owner.m_hWnd->IsEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor was restored once";
    Pump(20);
    EXPECT_EQ(TopWindowsTitled("ステージの保存"), 0);
    // Closing with none open only restores the arrow.
    CloseWaitWindow();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CommonDlgTest, PlacementStaysInsideTheWorkArea)
{
    RECT work = SysWnd().GetWorkArea();
    struct CASE {
        const char* szName;
        int x;
        int y;
    };
    // The far point is derived from the work area, so it lies outside whatever size the platform
    // reports.
    const CASE cases[] = {{"negative", -40, -60}, {"past the far edges", work.right + 500, work.bottom + 500}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        OpenWaitWindow(nullptr, &m_Manager, "ステージを読み込んでいます...", "ステージの読み込み", c.x, c.y, 0);
        ASSERT_NE(g_lpWaitDlg, nullptr);
        RECT rc = g_lpWaitDlg->m_hWnd->GetWindowRect();
        EXPECT_GE(rc.left, 0);
        EXPECT_GE(rc.top, 0);
        EXPECT_LE(rc.right, work.right);
        EXPECT_LE(rc.bottom, work.bottom);
        // The exact corner is checked for the negative case alone; at the far edges it would
        // depend on the window's own size.
        if (c.x < 0) {
            EXPECT_EQ(rc.left, 0);
            EXPECT_EQ(rc.top, 0);
        }
        CloseWaitWindow();
    }
}

} // namespace

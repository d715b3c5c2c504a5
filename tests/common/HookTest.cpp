/*
 * Feeds key events straight into cHook::KeyboardHookProc and checks which messages arrive at a
 * test dialog. Feed runs the hook, then lets the platform deliver what was posted, and cKeyDlg
 * records it in WndProc. Delivery depends on the active window, on a running IME composition, on
 * whether Ctrl is held and on whether the dialog is modal, and the tests vary these conditions.
 */
#include "WndTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kHookDlg = 400;

// Records the key messages that reach the dialog.
class cKeyDlg : public cTestDlg {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        // Recorded before the base class runs, because the base turns WM_HOOKKEYDOWN into a
        // WM_KEYDOWN that comes back through this method; the list then shows both in order of
        // arrival.
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_HOOKKEYDOWN)
            m_vKeys.push_back({msg, static_cast<int>(wp)});
        return cTestDlg::WndProc(hwnd, msg, wp, lp);
    }
    std::vector<std::pair<uint32_t, int>> m_vKeys;
};

class HookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDialogTemplate(kHookDlg, [] {
            DLGTEMPLATE t;
            t.cx = 100;
            t.cy = 50;
            return t;
        });
    }
    void Open(cKeyDlg& dlg)
    {
        dlg.SetLayout({.nClientW = 100, .nClientH = 50, .dwStyle = WS_POPUP});
        dlg.Init(kHookDlg, nullptr, 0, &m_Ui.m_Manager);
        dlg.Create(0, true);
        m_Ui.m_Platform.SetActiveWindow(dlg.m_hWnd);
    }
    // Feeds one key event and returns the first key message the dialog got.
    std::vector<std::pair<uint32_t, int>> Feed(cKeyDlg& dlg, int key, bool up = false)
    {
        // Cleared first so the result covers this one event, which can still yield two messages,
        // as VK_LEFT does. The hook posts its messages, so they are recorded once DispatchPosted
        // delivers them.
        dlg.m_vKeys.clear();
        cHook::KeyboardHookProc(HC_ACTION, key, up ? KEY_UP_FLAG : 0);
        m_Ui.m_Platform.DispatchPosted();
        return dlg.m_vKeys;
    }
    cHeadlessUi m_Ui;
};

using Keys = std::vector<std::pair<uint32_t, int>>;

TEST_F(HookTest, KeysArePostedToTheActiveDialogByKind)
{
    cKeyDlg dlg;
    Open(dlg);
    EXPECT_TRUE(cHook::IsInstalled());
    EXPECT_EQ(Feed(dlg, 'A'), (Keys{{WM_KEYDOWN, 'A'}}));
    EXPECT_EQ(Feed(dlg, VK_TAB), Keys{});
    EXPECT_EQ(Feed(dlg, VK_RETURN), (Keys{{WM_KEYDOWN, VK_RETURN}}));
    EXPECT_EQ(Feed(dlg, VK_LEFT), (Keys{{WM_HOOKKEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_LEFT}}))
        << "dialog keys come as 2024, which the dialog turns into WM_KEYDOWN";
    EXPECT_EQ(Feed(dlg, 'A', true), (Keys{{WM_KEYUP, 'A'}}));
}

TEST_F(HookTest, ReturnDuringACompositionOnlyConfirmsIt)
{
    cKeyDlg dlg;
    Open(dlg);
    m_Ui.m_Platform.SetImeComposing(true);
    EXPECT_EQ(Feed(dlg, VK_RETURN), Keys{});
    m_Ui.m_Platform.SetImeComposing(false);
    EXPECT_EQ(Feed(dlg, VK_RETURN), (Keys{{WM_KEYDOWN, VK_RETURN}}));
}

TEST_F(HookTest, CtrlCombinationsReachOnlyModalDialogs)
{
    cKeyDlg modeless;
    Open(modeless);
    // The hook remembers Ctrl between calls, so S counts as a combination until the key-up is fed.
    Feed(modeless, VK_CONTROL);
    EXPECT_EQ(Feed(modeless, 'S'), Keys{});
    EXPECT_EQ(Feed(modeless, VK_CONTROL, true), (Keys{{WM_KEYUP, VK_CONTROL}}));
    EXPECT_EQ(Feed(modeless, 'S'), (Keys{{WM_KEYDOWN, 'S'}})) << "Ctrl released";

    cKeyDlg modal;
    modal.SetLayout({.nClientW = 100, .nClientH = 50, .dwStyle = WS_POPUP});
    modal.Init(kHookDlg, nullptr, 0, &m_Ui.m_Manager);
    Keys seen;
    // Runs in place of the modal loop inside DoModal, so the keys must be fed from here while the
    // dialog is still modal. Ctrl is released at the end so that it does not stay held in the
    // hook.
    m_Ui.m_Platform.SetModalRunner([&](HWND hwnd) {
        m_Ui.m_Platform.SetActiveWindow(hwnd);
        Feed(modal, VK_CONTROL);
        seen = Feed(modal, 'S');
        Feed(modal, VK_CONTROL, true);
        return 0;
    });
    modal.DoModal(0);
    EXPECT_EQ(seen, (Keys{{WM_KEYDOWN, 'S'}}));
}

TEST_F(HookTest, KeysForAnotherWindowAreNotPosted)
{
    cKeyDlg dlg;
    Open(dlg);
    HWND other = SysWnd().CreateTopWindow(nullptr, "x", WS_POPUP);
    m_Ui.m_Platform.SetActiveWindow(other);
    EXPECT_EQ(Feed(dlg, 'A'), Keys{});
    other->Destroy();
}

TEST_F(HookTest, DialogKeys)
{
    const int yes[] = {VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_F1, VK_F8};
    // VK_F1 + 8 is F9, the first function key past the accepted range, which ends at VK_F8.
    const int no[] = {VK_RETURN, VK_TAB, 'A', VK_PRIOR, VK_F1 + 8, VK_INSERT};
    for (int k : yes)
        EXPECT_TRUE(cHook::IsDialogKey(k)) << k;
    for (int k : no)
        EXPECT_FALSE(cHook::IsDialogKey(k)) << k;
}

} // namespace

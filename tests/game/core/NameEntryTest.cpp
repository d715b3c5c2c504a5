/*
 * Runs the name entry request on a headless platform, where a callback plays the user while the
 * dialog is open. The callback types into the edit and then clicks OK, which stores the text, or
 * sends WM_CLOSE, which drops it. The tests then check the bound string, which the play mode
 * selects: the user option's name or a ranking name. They also check the dialog's parent window
 * and its placement.
 */
#include "common/HeadlessPlatform.h"
#include "common/WndManager.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameRequests.h"
#include "game/core/NameEntryDlg.h"
#include "game/core/Scene.h"
#include "game/core/UserOption.h"
#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types text into the edit the way a user does: one character at a time at
// the caret, each change reported to the dialog.
void TypeInto(HWND edit, const std::string& cp932)
{
    // Steps by whole characters, since a CP932 character may take two bytes and half of one must
    // never reach the edit.
    for (size_t i = 0; i < cp932.size();) {
        size_t n = Cp932CharLen(cp932, i);
        int s, e;
        edit->GetSel(s, e);
        std::string t = edit->GetText();
        // Replaces the selection, so the first character typed over the fully selected "aaa"
        // removes the whole old name.
        t.replace(size_t(s), size_t(e - s), cp932.substr(i, n));
        // The edit moves its caret before it reports the change.
        edit->SetSel(s, s);
        edit->SetText(t);
        edit->SetSel(s + int(n), s + int(n));
        i += n;
    }
}

struct cNameEntryTest : ::testing::Test {
    cHeadlessPlatform platform;
    // Member initialisers run before the constructor body, so these save the globals before it
    // overwrites them.
    std::string savedName = g_UserOption.m_strName;
    int32_t savedMode = g_SceneManager.m_nPlayMode;
    cNameEntryTest()
    {
        SysSetWndPlatform(&platform);
        g_SceneManager.m_nPlayMode = 5;
        g_UserOption.m_strName = "aaa";
    }
    ~cNameEntryTest() override
    {
        // Unregisters the platform before the member itself is destroyed, so no pointer to it is
        // left behind.
        SysSetWndPlatform(nullptr);
        g_UserOption.m_strName = savedName;
        g_SceneManager.m_nPlayMode = savedMode;
        // A test's source may capture a local string by reference, so it must not outlive that
        // test.
        SetRankingNameSource(nullptr);
    }
    // Runs the request with the runner acting on the open dialog.
    void Run(std::function<void(HWND dlg)> act)
    {
        platform.SetModalRunner([act](HWND dlg) {
            act(dlg);
            return 0;
        });
        // Cleared first, so the 1 checked below comes from this request and not from an earlier
        // one.
        g_bNameEntryDone = 0;
        HandleNameEntryRequest();
        EXPECT_EQ(g_bNameEntryDone, 1);
    }
};

TEST_F(cNameEntryTest, TheNameKeepsThreeCharacters)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"a fourth single-byte character is refused", "abcd", "abc"},
        {"three double-byte characters are whole", SJ("名前だ"), SJ("名前だ")},
        {"a fourth double-byte character is cut", SJ("名前です"), SJ("名前で")},
        {"mixed widths count characters", SJ("aあb"), SJ("aあb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has stored its own name through OK, and the checks below expect to start
        // from "aaa".
        g_UserOption.m_strName = "aaa";
        Run([&](HWND dlg) {
            HWND edit = GetDlgItem(dlg, IDC_NAMEENTRY_EDIT);
            // A failed ASSERT leaves only this callback; the request and the check of the stored
            // name still run.
            ASSERT_TRUE(edit);
            int s, e;
            edit->GetSel(s, e);
            EXPECT_EQ(edit->GetText(), "aaa");
            EXPECT_EQ(s, 0);
            EXPECT_EQ(e, 3) << "the whole name is selected";
            TypeInto(edit, c.typed);
            GetDlgItem(dlg, IDC_NAMEENTRY_OK)->Click();
        });
        EXPECT_EQ(g_UserOption.m_strName, c.stored);
    }
}

TEST_F(cNameEntryTest, TheDialogsParentIsTheGamesMainWindow)
{
    Run([](HWND dlg) {
        cNameEntryDlg* open = cNameEntryDlg::s_lpInstance;
        ASSERT_TRUE(open);
        EXPECT_EQ(open->m_hWnd, dlg);
        EXPECT_EQ(open->m_lpParentClass, &GameMainWnd());
        // Checked before the handle is dereferenced below.
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(GameMainWnd().m_hWnd));
        EXPECT_EQ(open->m_hParent, GameMainWnd().m_hWnd);
        RECT rc = GameMainWnd().m_hWnd->GetWindowRect();
        EXPECT_EQ(rc.right - rc.left, 640);
        EXPECT_EQ(rc.bottom - rc.top, 480);
        SendMessage(dlg, WM_CLOSE, 0, 0);
    });
}

TEST_F(cNameEntryTest, CloseKeepsTheOldName)
{
    Run([](HWND dlg) {
        TypeInto(GetDlgItem(dlg, IDC_NAMEENTRY_EDIT), "xyz");
        SendMessage(dlg, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(g_UserOption.m_strName, "aaa");
}

TEST_F(cNameEntryTest, BoundStringFollowsThePlayMode)
{
    std::string ranking = "bob";
    g_SceneManager.m_nPlayMode = 1;
    // No play scene: nothing to edit.
    Run([](HWND dlg) { EXPECT_FALSE(GetDlgItem(dlg, IDC_NAMEENTRY_EDIT)->GetText().size()); });
    // The source hands out a pointer to the string, so OK writes straight into ranking.
    SetRankingNameSource([&] { return &ranking; });
    cScene* savedPlay = g_lpScenePlay;
    struct cDummyScene : cScene {} scene;
    // Both the source and a play scene are in place now, so the edit opens with "bob".
    g_lpScenePlay = &scene;
    Run([](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_NAMEENTRY_EDIT);
        EXPECT_EQ(edit->GetText(), "bob");
        TypeInto(edit, "ann");
        GetDlgItem(dlg, IDC_NAMEENTRY_OK)->Click();
    });
    // The scene is a local, so the global must stop pointing at it before the test returns.
    g_lpScenePlay = savedPlay;
    EXPECT_EQ(ranking, "ann");
    EXPECT_EQ(g_UserOption.m_strName, "aaa");
}

TEST_F(cNameEntryTest, PlacementAndCursor)
{
    // With false the point is ignored, so x is 240. With true it is added to the base position:
    // 220 + 60 = 280 for y.
    EXPECT_EQ(NameEntryPosition(false, POINT{50, 60}).x, 240);
    EXPECT_EQ(NameEntryPosition(true, POINT{50, 60}).y, 280);
    Run([](HWND dlg) {
        RECT rc = dlg->GetWindowRect();
        EXPECT_EQ(rc.left, 240);
        EXPECT_EQ(rc.top, 220);
        GetDlgItem(dlg, IDC_NAMEENTRY_OK)->Click();
    });
    // Built but never opened, so CursorPos must work without a live window.
    cNameEntryDlg dlg(IDD_NAMEENTRY, nullptr, 1, &GameWndManager());
    EXPECT_EQ(dlg.CursorPos().x, 320);
    EXPECT_EQ(dlg.CursorPos().y, 285);
}

} // namespace

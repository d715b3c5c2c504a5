/*
 * Exercises the window manager without a real display: accelerator keys, message boxes, hiding and
 * disabling of windows, modal dialogs and property sheets. The tests build small dialogs from
 * registered templates, feed messages to the manager or click buttons, and read back the commands
 * and notifications that the test dialogs recorded. A modeless sheet belongs to the manager, which
 * deletes it while filtering a later message and clears its owner's pointer, whereas a modal sheet
 * stays with its caller. Posted messages have an effect only once they are dispatched.
 */
#include "WndTestSupport.h"

#include "common/Log.h"
#include "common/PropSheet.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kDlg = 200;
constexpr int kPage1 = 201;
constexpr int kPage2 = 202;
constexpr int kAccel = 300;
constexpr int kCmdSave = 40001;

void RegisterTables()
{
    // Returns a function that builds a fresh template on each call. It keeps just the caption's
    // pointer, which is sound for the string literals passed below.
    auto simple = [](const char* caption) {
        return [caption] {
            DLGTEMPLATE t;
            t.strCaption = caption;
            t.cx = 120;
            t.cy = 80;
            // Control 1001 is the edit field that the focus test looks up.
            t.vItems = {{1001, eCtrlKind::Edit, "", 4, 4, 60, 12, 0}};
            return t;
        };
    };
    RegisterDialogTemplate(kDlg, simple("窓"));
    RegisterDialogTemplate(kPage1, simple("基本"));
    RegisterDialogTemplate(kPage2, simple("詳細"));
    RegisterAccelTable(kAccel, {{FCONTROL, 'S', kCmdSave}});
}

// A plain dialog registered with the given manager, used wherever a test needs a window to
// activate, disable or hide.
class cAccelDlg : public cTestDlg {
public:
    explicit cAccelDlg(cWndManager* mgr)
    {
        SetLayout({.nClientW = 100, .nClientH = 80, .dwStyle = WS_POPUP | WS_CAPTION});
        Init(kDlg, nullptr, 0, mgr);
    }
};

class WndManagerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTables(); }
    // Besides building the message, this leaves Control held down on the platform. A test that
    // wants a bare S must release the key itself.
    MSG CtrlS(HWND to)
    {
        m_Ui.m_Platform.SetKeyDown(VK_CONTROL, true);
        return MSG{to, WM_KEYDOWN, 'S', 0};
    }
    size_t SaveCommands(const cTestDlg& d) const
    {
        // Matches the whole parameter, with ACCEL_COMMAND in the high word, so the same command
        // sent with another code is not counted.
        return std::count(d.m_vCommands.begin(), d.m_vCommands.end(), MAKEWPARAM(kCmdSave, ACCEL_COMMAND));
    }
    cTempProject m_Project;
    cHeadlessUi m_Ui;
};

TEST_F(WndManagerTest, AcceleratorsReachOnlyTheActiveWindowWithCodeOne)
{
    cAccelDlg a(&m_Ui.m_Manager), b(&m_Ui.m_Manager);
    a.Create(0, true);
    b.Create(0, true);
    a.AddAccelerator(a.m_hWnd, kAccel);
    b.AddAccelerator(b.m_hWnd, kAccel);
    // Both dialogs registered the same table, so the active window alone decides which one gets
    // the command.
    m_Ui.m_Platform.SetActiveWindow(b.m_hWnd);
    EXPECT_TRUE(m_Ui.m_Manager.TranslateMessage(CtrlS(b.m_hWnd)));
    EXPECT_EQ(SaveCommands(a), 0u);
    EXPECT_EQ(SaveCommands(b), 1u);
    m_Ui.m_Platform.SetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(m_Ui.m_Manager.TranslateMessage(MSG{b.m_hWnd, WM_KEYDOWN, 'S', 0})) << "modifiers must match";
}

TEST_F(WndManagerTest, AFocusWindowEntryAppliesOnlyWhileThatControlHasTheFocus)
{
    cAccelDlg a(&m_Ui.m_Manager);
    a.Create(0, true);
    HWND edit = GetDlgItem(a.m_hWnd, 1001);
    // The entry is tied to the edit control and not to the dialog. Activating the dialog is then
    // not enough, and the same key works once the edit has the focus.
    a.AddAccelerator(edit, kAccel);
    m_Ui.m_Platform.SetActiveWindow(a.m_hWnd);
    EXPECT_FALSE(m_Ui.m_Manager.TranslateMessage(CtrlS(a.m_hWnd)));
    edit->SetFocus();
    EXPECT_TRUE(m_Ui.m_Manager.TranslateMessage(CtrlS(edit)));
    EXPECT_EQ(SaveCommands(a), 1u);
}

TEST_F(WndManagerTest, DebugErrorBoxShowsNothingWhileTheCheckLogIsOff)
{
    // Level 0 turns the check log off; the box call then returns 0 and leaves no MessageBox entry
    // in the log.
    InitECLog(0, "EC_Test.txt");
    EXPECT_EQ(m_Ui.m_Manager.DebugErrorBoxF("x %d", 1), 0);
    EXPECT_EQ(m_Project.ReadLog().find("MessageBox"), std::string::npos);
}

TEST_F(WndManagerTest, OutOfMemoryIsShownAndClosesTheProgram)
{
    m_Ui.m_Manager.ReportOutOfMemory();
    EXPECT_NE(m_Project.ReadLog().find("MessageBox [エラー] メモリが不足しています！"), std::string::npos);
    EXPECT_EQ(SysCloseRequestCount(), 1);
}

TEST_F(WndManagerTest, FullScreenBoxesGoThroughDialogModeAndAreLoggedWhenRefused)
{
    bool refuse = true;
    std::vector<bool> modes;
    // The first hook reports that the display is full screen. The second records each request to
    // enter or leave dialog mode and can refuse it.
    SetDisplayHooks({[] { return true; }, [&](bool enter) {
                         modes.push_back(enter);
                         return !refuse;
                     }});
    EXPECT_FALSE(DDMessageBox("保存できません", "エラー", MB_OK));
    EXPECT_NE(m_Project.ReadLog().find("DDMessageBox [エラー] 保存できません"), std::string::npos);
    refuse = false;
    SysSetMessageBoxAnswers("no");
    EXPECT_EQ(m_Ui.m_Manager.ShowMessageBox(nullptr, "続けますか？", "確認", MB_YESNO), IDNO)
        << "the answer survives the full-screen path";
    // The refused box asked to enter and, having never entered, did not ask to leave. The second
    // box entered and then left.
    EXPECT_EQ(modes, (std::vector<bool>{true, true, false}));
    // The hooks hold references to locals of this test, so they must go before it returns.
    SetDisplayHooks({});
}

TEST_F(WndManagerTest, HideAndDisableReachEveryRegisteredWindow)
{
    cAccelDlg a(&m_Ui.m_Manager), b(&m_Ui.m_Manager);
    a.Create(0, true);
    b.Create(0, true);
    m_Ui.m_Manager.EnableAll(false);
    EXPECT_FALSE(a.m_hWnd->IsEnabled());
    EXPECT_FALSE(b.m_hWnd->IsEnabled());
    m_Ui.m_Manager.ShowAll(false);
    EXPECT_FALSE(b.m_hWnd->IsVisible());
    m_Ui.m_Manager.EnableAll(true);
    // Enabling and showing are undone separately, so one must not stand in for the other.
    m_Ui.m_Manager.ShowAll(true);
    EXPECT_TRUE(a.m_hWnd->IsEnabled());
    EXPECT_TRUE(a.m_hWnd->IsVisible());
}

TEST_F(WndManagerTest, AModalDialogWithFlagsDisablesTheOthersWhileItRuns)
{
    cAccelDlg other(&m_Ui.m_Manager);
    other.Create(0, true);
    cAccelDlg modal(&m_Ui.m_Manager);
    bool disabledDuring = false;
    // The runner takes the place of the modal loop. It is the one moment at which the other window
    // can be seen disabled, since DoModal enables it again before returning.
    m_Ui.m_Platform.SetModalRunner([&](HWND) {
        disabledDuring = !other.m_hWnd->IsEnabled();
        return 0;
    });
    modal.DoModal(DLG_DISABLE_OTHERS);
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(other.m_hWnd->IsEnabled());
}

// --- Property sheets ----------------------------------------------------------

class cPage : public cTestDlg {
public:
    cPage(int resID, cWndManager* mgr)
    {
        SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480});
        Init(resID, nullptr, 2, mgr);
    }
    // Counts the apply notices among the recorded notifications, including those from before the
    // current step.
    int Applies() const { return static_cast<int>(std::count(m_vNotify.begin(), m_vNotify.end(), PSN_APPLY)); }
};

// Owns two pages and points to a sheet that the manager will delete. The manager is given the
// address of m_lpSheet so that it can clear the pointer when the sheet goes, and the owner
// therefore never deletes the sheet.
class cSheetOwner {
public:
    explicit cSheetOwner(cWndManager* mgr) : m_Page1(kPage1, mgr), m_Page2(kPage2, mgr), m_lpMgr(mgr)
    {
        m_lpSheet = new cPropSheet(1, nullptr, mgr);
        m_lpSheet->m_lpKey = m_lpSheet;
        m_lpSheet->m_vPages = {&m_Page1, &m_Page2};
        mgr->AddSheet(m_lpSheet, &m_lpSheet);
        m_lpSheet->Create();
    }
    // Withdraws the pointer's address before it becomes invalid. The pages are members, so they
    // still exist while this runs.
    ~cSheetOwner() { m_lpMgr->ReleaseSheetOwner(&m_lpSheet); }
    cPage m_Page1;
    cPage m_Page2;
    cPropSheet* m_lpSheet = nullptr;
    cWndManager* m_lpMgr;
};

TEST_F(WndManagerTest, SheetPagesAreMadeWhenFirstShownAndAllMadePagesGetApply)
{
    cSheetOwner owner(&m_Ui.m_Manager);
    cPropSheet* sheet = owner.m_lpSheet;
    // Creating the sheet shows its first page, so that page has a window and has been told it is
    // active.
    EXPECT_NE(owner.m_Page1.m_hWnd, nullptr);
    EXPECT_EQ(owner.m_Page2.m_hWnd, nullptr) << "not shown yet";
    EXPECT_EQ(owner.m_Page1.m_vNotify, std::vector<int>{PSN_SETACTIVE});
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // Apply stays disabled until a page reports a change, and is disabled again once the changes
    // are applied.
    sheet->Changed(&owner.m_Page1);
    EXPECT_TRUE(sheet->IsApplyEnabled());
    SendMessage(sheet->m_hSheet, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(owner.m_Page1.Applies(), 1);
    EXPECT_EQ(owner.m_Page2.Applies(), 0) << "a page never made gets nothing";
    EXPECT_FALSE(sheet->IsApplyEnabled());

    // Imitates the notice of a tab change. It makes the second page, so the OK below has two made
    // pages to apply.
    NMHDR tab;
    tab.code = TCN_SELCHANGE;
    tab.idFrom = 1;
    SendMessage(sheet->m_hSheet, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tab));
    EXPECT_EQ(sheet->GetCurSel(), 1);
    EXPECT_EQ(PropSheetCurrentPage(sheet->m_hSheet), owner.m_Page2.m_hWnd);
    // Drops the earlier notices so that the lists hold exactly what OK sends, in order.
    owner.m_Page1.m_vNotify.clear();
    owner.m_Page2.m_vNotify.clear();
    GetDlgItem(sheet->m_hSheet, IDOK)->Click();
    EXPECT_EQ(owner.m_Page1.m_vNotify, std::vector<int>{PSN_APPLY});
    EXPECT_EQ(owner.m_Page2.m_vNotify, (std::vector<int>{PSN_KILLACTIVE, PSN_APPLY}))
        << "the current page hands on what it shows before any page applies";
}

TEST_F(WndManagerTest, ASheetClosedByTheUserIsDestroyedByTheNextMessage)
{
    cSheetOwner owner(&m_Ui.m_Manager);
    // Kept separately because the owner's pointer is null by the time the window is checked.
    HWND sheetWnd = owner.m_lpSheet->m_hSheet;
    // The click closes the sheet but doesn't delete it: it has no current page any more, while the
    // object remains until a message passes the filter.
    GetDlgItem(sheetWnd, IDCANCEL)->Click();
    EXPECT_EQ(PropSheetCurrentPage(sheetWnd), nullptr);
    EXPECT_NE(owner.m_lpSheet, nullptr) << "the owner never deletes it itself";
    m_Ui.m_Platform.DispatchPosted(); // the posted message passes the filter
    EXPECT_EQ(owner.m_lpSheet, nullptr);
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(sheetWnd));
    EXPECT_EQ(owner.m_Page1.m_hWnd, nullptr);
}

TEST_F(WndManagerTest, ASheetOwnerDestroyedFirstTakesItsSheetAlong)
{
    auto* owner = new cSheetOwner(&m_Ui.m_Manager);
    HWND sheetWnd = owner->m_lpSheet->m_hSheet;
    GetDlgItem(sheetWnd, IDOK)->Click();
    // The sheet is closed but not yet deleted at this point, the moment when the manager would
    // still hold the owner's address.
    delete owner; // before the filter ran
    // Would write through the dead owner's pointer without the release.
    EXPECT_FALSE(m_Ui.m_Manager.TranslateMessage(MSG{nullptr, WM_NULL, 0, 0}));
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(sheetWnd));
}

// A modal sheet runs until the user closes it and answers how: OK applies
// every made page, キャンセル and the close box reset them. The window is
// gone when DoModal returns and the object is the caller's alone.
TEST_F(WndManagerTest, AModalSheetAnswersHowItWasClosed)
{
    // Each case gives a way to close the sheet, the answer expected from DoModal, and how many
    // apply and reset notices the first page should receive.
    struct sCase {
        const char* name;
        std::function<void(HWND)> close;
        int answer;
        int applies, resets;
    };
    const sCase cases[] = {
        {"OK", [](HWND s) { GetDlgItem(s, IDOK)->Click(); }, IDOK, 1, 0},
        {"cancel", [](HWND s) { GetDlgItem(s, IDCANCEL)->Click(); }, IDCANCEL, 0, 1},
        {"close box", [](HWND s) { SendMessage(s, WM_CLOSE, 0, 0); }, IDCANCEL, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPage page1(kPage1, &m_Ui.m_Manager), page2(kPage2, &m_Ui.m_Manager);
        // Not handed to AddSheet, so the manager has no entry for it and the unique_ptr alone
        // deletes it.
        auto sheet = std::make_unique<cPropSheet>(0, nullptr, &m_Ui.m_Manager);
        sheet->m_vPages = {&page1, &page2};
        HWND seen = nullptr;
        bool applyLive = false;
        // Plays the user's part while the sheet is open: reports a change, notes whether Apply
        // came alive, then closes the sheet in the way of the case. It refers to locals of this
        // round, so each round sets a new one.
        m_Ui.m_Platform.SetModalRunner([&](HWND hwnd) {
            seen = hwnd;
            sheet->Changed(&page1);
            applyLive = sheet->IsApplyEnabled();
            c.close(hwnd);
            return 0;
        });
        EXPECT_EQ(sheet->DoModal(), c.answer);
        EXPECT_TRUE(applyLive);
        // A null here would mean the runner never ran, and the checks on the window would prove
        // nothing.
        ASSERT_NE(seen, nullptr);
        EXPECT_FALSE(cNativeWnd::IsLiveWnd(seen));
        EXPECT_EQ(sheet->m_hSheet, nullptr);
        EXPECT_EQ(page1.Applies(), c.applies);
        EXPECT_EQ(std::count(page1.m_vNotify.begin(), page1.m_vNotify.end(), PSN_RESET), c.resets);
        EXPECT_EQ(page2.m_hWnd, nullptr) << "a page never shown is never made";
        EXPECT_FALSE(m_Ui.m_Manager.HasSheet(sheet.get()));
        sheet.reset(); // no window-manager entry to remove, no error box
        EXPECT_EQ(m_Project.ReadLog().find("ウインドウの破棄に失敗"), std::string::npos);
    }
}

TEST_F(WndManagerTest, PageAcceleratorsApplyToTheCurrentPageOfTheActiveSheet)
{
    cSheetOwner owner(&m_Ui.m_Manager);
    // The entry is tied to the page's window although the key message goes to the sheet, so the
    // manager has to find the current page through the active sheet.
    owner.m_Page1.AddAccelerator(owner.m_Page1.m_hWnd, kAccel);
    m_Ui.m_Platform.SetActiveWindow(owner.m_lpSheet->m_hSheet);
    EXPECT_TRUE(m_Ui.m_Manager.TranslateMessage(CtrlS(owner.m_lpSheet->m_hSheet)));
    EXPECT_EQ(SaveCommands(owner.m_Page1), 1u);
    owner.m_lpSheet->SetCurSel(1);
    // The first page still exists but is no longer current, so its accelerator must not fire.
    EXPECT_FALSE(m_Ui.m_Manager.TranslateMessage(CtrlS(owner.m_lpSheet->m_hSheet)));
}

} // namespace

/*
 * Checks the life and message handling of cDlg and its control objects on a headless platform. A
 * test builds a dialog from a registered template, opens it with Create or DoModal, sends window
 * messages and looks at what recording controls, scroll bars, window manager and log show. For
 * modal dialogs a runner function takes the place of the message loop, and the code in it acts
 * while the dialog is open. Some messages are only posted, so DispatchPosted has to run before
 * their effect is checked. Control objects need an existing window to attach to, which is why this
 * happens after Create or in the init hook.
 */
#include "WndTestSupport.h"

#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDemoDlg = 100;
constexpr int kBareDlg = 101;

// A control object that records which operations reached it.
class cRecCtrl : public cCtrl {
public:
    explicit cRecCtrl(int type) : cCtrl(type) {}
    void OnChange() override { m_vLog.push_back("change"); }
    void OnKillFocus() override { m_vLog.push_back("killfocus"); }
    void Load() override { m_vLog.push_back("load"); }
    void Store() override { m_vLog.push_back("store"); }
    void AfterCommand() override { m_vLog.push_back("after"); }
    void OnKeyDown(int key, intptr_t, int) override { m_vLog.push_back("key" + std::to_string(key)); }
    // Returns 0 after noting the call. The arrow key test expects both this entry and a moved bar,
    // so a control that is offered the message does not keep it from the bar.
    int OnScroll(uintptr_t, intptr_t) override
    {
        m_vLog.push_back("scroll");
        return 0;
    }
    // Calls in the order in which they came. The log is not emptied by itself; tests that send
    // several messages clear it between them.
    std::vector<std::string> m_vLog;
};

// The functions registered here build a new template on request. The demo dialog has one item for
// each control type the tests attach to, with 1008 as horizontal and 1009 as vertical bar; the
// bare one has no items, so looking up a control in it finds no window.
void RegisterTemplates()
{
    RegisterDialogTemplate(kDemoDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "デモ";
        t.cx = 200;
        t.cy = 120;
        t.vItems = {
            {1001, eCtrlKind::Edit, "", 10, 10, 60, 12, 0},
            {1002, eCtrlKind::ComboBox, "", 10, 30, 60, 12, 0},
            {1003, eCtrlKind::ListBox, "", 10, 50, 60, 40, 0},
            {1004, eCtrlKind::Button, "押す", 100, 10, 40, 14, 0},
            {1005, eCtrlKind::CheckBox, "有効", 100, 30, 40, 14, 0},
            {1008, eCtrlKind::ScrollBar, "", 0, 0, 10, 10, 0},
            {1009, eCtrlKind::ScrollBar, "", 0, 0, 10, 10, SBS_VERT},
        };
        return t;
    });
    RegisterDialogTemplate(kBareDlg, [] {
        DLGTEMPLATE t;
        t.cx = 100;
        t.cy = 60;
        return t;
    });
}

class DlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTemplates();
        // Horizontal bar first. The setting belongs to the class, not to a dialog, and it takes
        // effect only for dialogs whose layout flags ask for bars.
        cDlg::SetAutoScrollIds(1008, 1009);
    }
    // Prepares the dialog without opening it; the test calls Create or DoModal itself. The client
    // size of 200 x 150 is the usable area that the bar tests count with.
    void MakeDialog(cTestDlg& dlg, int resID, int layoutFlags)
    {
        dlg.SetLayout({.nClientW = 200, .nClientH = 150, .nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480,
                       .dwStyle = WS_POPUP | WS_CAPTION, .nLayoutFlags = layoutFlags});
        dlg.Init(resID, nullptr, 0, &m_Ui.m_Manager);
    }
    cTempProject m_Project;
    cHeadlessUi m_Ui;
};

TEST_F(DlgTest, ModalRegistryDispatchesByIdTypeAndCode)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    cRecCtrl edit(CTRL_EDITSTR), combo(CTRL_COMBO), list(CTRL_LIST), comboSameId(CTRL_COMBO);
    // Runs while DoModal sets the dialog up. Earlier there is no window to attach to, and later
    // the runner is already sending commands.
    dlg.m_InitHook = [&](cTestDlg& d) {
        edit.Attach(&d, 1001);
        combo.Attach(&d, 1002);
        list.Attach(&d, 1003);
        d.m_Ctrls.push_back(&edit);
        d.m_Ctrls.push_back(&combo);
        d.m_Ctrls.push_back(&list);
    };
    m_Ui.m_Platform.SetModalRunner([&](HWND hwnd) {
        struct CASE {
            int nID, nCode;
            cRecCtrl* lpCtrl;
            const char* szExpect;
        } cases[] = {
            {1001, EN_UPDATE, &edit, "change"},      {1001, EN_KILLFOCUS, &edit, "killfocus"},
            {1001, EN_CHANGE, &edit, nullptr},       {1002, CBN_SELCHANGE, &combo, "change"},
            {1003, LBN_SELCHANGE, &list, "change"},  {1003, LBN_KILLFOCUS, &list, "killfocus"},
        };
        for (const CASE& c : cases) {
            SCOPED_TRACE(testing::Message() << c.nID << " code " << c.nCode);
            c.lpCtrl->m_vLog.clear();
            // The list takes part in commands meant for other controls too, through its
            // AfterCommand, so its log must be emptied even when another control is under test.
            list.m_vLog.clear();
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(c.nID, c.nCode), 0);
            std::vector<std::string> expect;
            if (c.szExpect)
                expect.push_back(c.szExpect);
            // Only the list is expected to get the second call. For the edit control EN_UPDATE
            // counts as the change, and EN_CHANGE must leave its log empty.
            if (c.lpCtrl == &list)
                expect.push_back("after");
            EXPECT_EQ(c.lpCtrl->m_vLog, expect);
            EXPECT_FALSE(list.m_hWnd->GetRedraw()) << "lists are frozen after every command";
        }
        // This value becomes the result of DoModal; the 0 returned by the runner does not replace
        // it.
        dlg.End(IDOK);
        return 0;
    });
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nInits, 1);
}

TEST_F(DlgTest, KillFocusOnAComboBoxGoesOnToTheNextControlWithThatId)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    cRecCtrl combo(CTRL_COMBO), edit(CTRL_EDITVAL);
    dlg.Create(0, true);
    combo.Attach(&dlg, 1002);
    edit.Attach(&dlg, 1002);
    // Both objects have the id 1002 and the combo box comes first. A search that stopped at the
    // first match of the id would lose the message.
    dlg.m_Ctrls = {&combo, &edit};
    SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1002, EN_KILLFOCUS), 0);
    EXPECT_TRUE(combo.m_vLog.empty());
    EXPECT_EQ(edit.m_vLog, std::vector<std::string>{"killfocus"});
}

TEST_F(DlgTest, GetChangedControlKnowsWhichCodesChangeAValue)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    cRecCtrl button(CTRL_BUTTON), edit(CTRL_EDITSTR), check(CTRL_CHECK), combo(CTRL_COMBO);
    button.Attach(&dlg, 1004);
    edit.Attach(&dlg, 1001);
    check.Attach(&dlg, 1005);
    combo.Attach(&dlg, 1002);
    dlg.m_Ctrls = {&button, &edit, &check, &combo};
    // Fields are id, code and expected result, where 0 means no change. Code 5 does nothing for a
    // button while code 7 counts for a check box, and a combo box reacts to CBN_SELCHANGE but not
    // to 3. Id 1234 belongs to no control, so even code 0, which equals BN_CLICKED, gives 0.
    const std::tuple<int, int, int> cases[] = {
        {1004, BN_CLICKED, 1004}, {1004, 5, 0},           {1001, EN_UPDATE, 1001}, {1001, EN_CHANGE, 0},
        {1005, 7, 1005},          {1002, CBN_SELCHANGE, 1002}, {1002, 3, 0},      {1234, 0, 0},
    };
    for (const auto& [id, code, expect] : cases)
        EXPECT_EQ(dlg.GetChangedControl(MAKEWPARAM(id, code)), expect) << id << "/" << code;
}

TEST_F(DlgTest, LoadExceptSkipsTheControlsWithThatIdAndStoreReachesAll)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    cRecCtrl a(CTRL_EDITSTR), b(CTRL_EDITSTR);
    a.Attach(&dlg, 1001);
    b.Attach(&dlg, 1002);
    dlg.m_Ctrls = {&a, &b};
    // Control a is left out of the loading only; its log must still show the store that follows.
    dlg.LoadControlsExcept(&a);
    dlg.StoreControls();
    EXPECT_EQ(a.m_vLog, std::vector<std::string>{"store"});
    EXPECT_EQ(b.m_vLog, (std::vector<std::string>{"load", "store"}));
}

TEST_F(DlgTest, DoModalOnAnObjectWithAWindowReturnsAtOnce)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    int runs = 0;
    // The runner would return 1 on its first run, so a loop that started by mistake would show in
    // the counter and could show in the result.
    m_Ui.m_Platform.SetModalRunner([&](HWND) { return ++runs; });
    EXPECT_EQ(dlg.DoModal(0), 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(DlgTest, CreateAgainReplacesTheOpenModelessWindow)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    // Kept only for comparison: after the second Create this window is gone, so the handle may be
    // given to IsLiveWnd but not dereferenced.
    HWND first = dlg.m_hWnd;
    dlg.Create(0, true);
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(first));
    EXPECT_TRUE(cNativeWnd::IsLiveWnd(dlg.m_hWnd));
    EXPECT_NE(dlg.m_hWnd, first);
    // The manager knows the dialog object, not its handle, so the entry holds across the change of
    // windows and goes with Close.
    EXPECT_TRUE(m_Ui.m_Manager.HasWindow(&dlg));
    dlg.Close();
    EXPECT_FALSE(m_Ui.m_Manager.HasWindow(&dlg));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DlgTest, ClosingAnUnregisteredModelessDialogReportsIt)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    // Takes the entry away behind the dialog's back, so that Close finds nothing to remove and has
    // to report it.
    m_Ui.m_Manager.RemoveWindow(&dlg);
    dlg.Close();
    EXPECT_NE(m_Project.ReadLog().find("ウインドウの破棄に失敗！"), std::string::npos);
}

TEST_F(DlgTest, ResourceShortageIsReportedEvenWithTheCheckLogOffAndClosesTheProgram)
{
    cTestDlg dlg;
    dlg.SetLayout({.nClientW = 100, .nClientH = 100, .dwStyle = WS_POPUP});
    // With no template there is nothing to build a window from. Create must then write the message
    // and ask for the program's end exactly once.
    dlg.Init(4242, nullptr, 0, &m_Ui.m_Manager); // no such template
    dlg.Create(DLG_DISABLE_OTHERS, true);
    EXPECT_NE(m_Project.ReadLog().find("システムリソース不足です！"), std::string::npos);
    EXPECT_EQ(SysCloseRequestCount(), 1);
}

TEST_F(DlgTest, AutomaticBarsAreLaidAlongTheUsableArea)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, LAYOUT_HSCROLL | LAYOUT_VSCROLL);
    dlg.Create(0, true);
    ASSERT_NE(dlg.m_HScroll.m_hWnd, nullptr);
    ASSERT_NE(dlg.m_VScroll.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nClientW, 200);
    EXPECT_EQ(dlg.m_nClientH, 150);
    // The bars lie just outside the usable area: the horizontal one starts at y = 150 below it,
    // the vertical one at x = 200 to its right.
    EXPECT_EQ(dlg.m_HScroll.m_ptRelative.y, 150);
    EXPECT_EQ(dlg.m_VScroll.m_ptRelative.x, 200);
    // The test added no controls itself; the two bars are entered in the list by the dialog.
    EXPECT_EQ(dlg.m_Ctrls.size(), 2u);
}

TEST_F(DlgTest, BarsWithoutTemplateControlsStillRun)
{
    cTestDlg dlg;
    MakeDialog(dlg, kBareDlg, LAYOUT_HSCROLL | LAYOUT_VSCROLL);
    dlg.Create(0, true);
    EXPECT_EQ(dlg.m_HScroll.m_hWnd, nullptr);
    // Starts at -1 so that the 0 written by AutoScroll can be told from an untouched variable. The
    // mouse at -50 asks for a scroll to the left, which a bar without a window cannot follow.
    int x = -1, y = -1;
    dlg.m_Mouse.m_nX = -50;
    dlg.AutoScroll(&x, &y);
    EXPECT_EQ(x, 0);
    // Nothing is compared after this; the key and its posted messages just have to pass through
    // without a bar window.
    SendMessage(dlg.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    m_Ui.m_Platform.DispatchPosted();
}

TEST_F(DlgTest, ArrowKeysScrollAndReachControlsOnlyInModalDialogs)
{
    for (int modal = 0; modal < 2; ++modal) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        cTestDlg dlg;
        MakeDialog(dlg, kDemoDlg, LAYOUT_HSCROLL | LAYOUT_VSCROLL);
        cRecCtrl ctrl(CTRL_EDITSTR);
        int draws = 0;
        // Serves as the modal runner and is called directly for the modeless dialog, so both kinds
        // go through the same steps. The range has to be set first, since a bar whose range is
        // empty has nowhere to move.
        auto run = [&](HWND hwnd) {
            ctrl.Attach(&dlg, 1001);
            dlg.m_Ctrls.push_back(&ctrl);
            dlg.m_HScroll.SetRange(0, 10);
            SendMessage(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
            m_Ui.m_Platform.DispatchPosted();
            EXPECT_EQ(dlg.m_HScroll.GetPos(), 1);
            // Read while the dialog is still open, so that only the drawing caused by the key is
            // counted.
            draws = dlg.m_nDraws;
            return 0;
        };
        if (modal) {
            m_Ui.m_Platform.SetModalRunner(run);
            dlg.DoModal(0);
        } else {
            dlg.Create(0, true);
            run(dlg.m_hWnd);
        }
        EXPECT_EQ(draws, 1);
        std::vector<std::string> keys;
        for (const std::string& s : ctrl.m_vLog)
            if (s.rfind("key", 0) == 0)
                keys.push_back(s);
        // VK_RIGHT is 39. The bar moves in both kinds of dialog, but the key itself is passed to
        // the controls only in the modal one.
        EXPECT_EQ(keys, modal ? std::vector<std::string>{"key39"} : std::vector<std::string>{});
        EXPECT_NE(std::find(ctrl.m_vLog.begin(), ctrl.m_vLog.end(), "scroll"), ctrl.m_vLog.end())
            << "scroll messages are offered to the controls";
    }
}

TEST_F(DlgTest, HookKeyMessageBecomesKeyDown)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, LAYOUT_VSCROLL);
    dlg.Create(0, true);
    dlg.m_VScroll.SetRange(0, 10);
    // Has to end in the same place as a WM_KEYDOWN: one line down on the vertical bar.
    SendMessage(dlg.m_hWnd, WM_HOOKKEYDOWN, VK_DOWN, 0);
    m_Ui.m_Platform.DispatchPosted();
    EXPECT_EQ(dlg.m_VScroll.GetPos(), 1);
}

TEST_F(DlgTest, ScrollPastTheRangeIsClampedAndDrawsNothing)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, LAYOUT_VSCROLL);
    dlg.Create(0, true);
    dlg.m_VScroll.SetRange(0, 5);
    // Scroll messages carry the handle of the bar in their last parameter, which tells the dialog
    // which bar is meant.
    auto bar = reinterpret_cast<intptr_t>(dlg.m_VScroll.m_hWnd);
    SendMessage(dlg.m_hWnd, WM_VSCROLL, SB_BOTTOM, bar);
    EXPECT_EQ(dlg.m_VScroll.GetPos(), 5);
    int draws = dlg.m_nDraws;
    SendMessage(dlg.m_hWnd, WM_VSCROLL, SB_LINEDOWN, bar);
    EXPECT_EQ(dlg.m_VScroll.GetPos(), 5);
    // The position was already 5, the end of the range, so the step changes nothing and must not
    // cause another drawing.
    EXPECT_EQ(dlg.m_nDraws, draws);
    SendMessage(dlg.m_hWnd, WM_VSCROLL, SB_PAGEUP, bar);
    EXPECT_EQ(dlg.m_VScroll.GetPos(), 5) << "page 0 moves nothing";
    SendMessage(dlg.m_hWnd, WM_VSCROLL, SB_TOP, bar);
    EXPECT_EQ(dlg.m_VScroll.GetPos(), 0);
}

TEST_F(DlgTest, AutoScrollStepsEveryEighthCallNearAndEveryCallFar)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, LAYOUT_HSCROLL);
    dlg.Create(0, true);
    // The range reaches below 0 because the bar starts at 0 and the calls scroll to the left; it
    // ends at -2 - 5 = -7, well inside.
    dlg.m_HScroll.SetRange(-100, 100);
    // Returns how many steps to the left the calls made. The height of 10 keeps the mouse inside
    // the area vertically, so only the x position matters.
    auto countScrolls = [&](int mouseX, int calls) {
        dlg.m_Mouse.m_nX = mouseX;
        dlg.m_Mouse.m_nY = 10;
        int before = dlg.m_HScroll.GetPos();
        for (int i = 0; i < calls; ++i) {
            int x = 0, y = 0;
            dlg.AutoScroll(&x, &y);
        }
        return before - dlg.m_HScroll.GetPos();
    };
    // Any 16 calls in a row hold two eighth calls, so the result does not depend on where the call
    // counter stands. At -40 each of the 5 calls scrolls.
    EXPECT_EQ(countScrolls(-10, 16), 2);
    EXPECT_EQ(countScrolls(-40, 5), 5);
    EXPECT_EQ(countScrolls(10, 20), 0) << "inside: nothing";
}

TEST_F(DlgTest, RightClickCountsOnlyAfterTheButtonWasReleasedOnce)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    // The button is already down when the dialog opens, as if the press had happened elsewhere.
    m_Ui.m_Platform.SetKeyDown(VK_RBUTTON, true);
    m_Ui.m_Platform.SetCursorPos(POINT{30, 40}); // inside: the dialog opens at 0, 0
    dlg.Create(0, true);
    m_Ui.m_Platform.SetActiveWindow(dlg.m_hWnd);
    // One round of input: sets the button, lets the dialog read the mouse, then asks for a click.
    // A click is reported on the release, and only for a press that began after the button had
    // been seen up.
    auto step = [&](bool down) {
        m_Ui.m_Platform.SetKeyDown(VK_RBUTTON, down);
        dlg.UpdateMouse(0, 7);
        return dlg.IsRightClick();
    };
    EXPECT_FALSE(step(true));
    EXPECT_FALSE(step(false)) << "the release of the press that opened the dialog";
    EXPECT_FALSE(step(true));
    EXPECT_TRUE(step(false));
}

TEST_F(DlgTest, DestroyingAModelessDialogObjectDeregistersIt)
{
    // On the heap so that the destructor runs in the middle of the test, while the manager can
    // still be asked. No Close comes first: deleting alone must destroy the window and remove the
    // entry.
    auto* dlg = new cTestDlg;
    MakeDialog(*dlg, kDemoDlg, 0);
    dlg->Create(0, true);
    // Copied now, since the object cannot be read after the delete.
    HWND hwnd = dlg->m_hWnd;
    delete dlg;
    EXPECT_TRUE(m_Ui.m_Manager.Windows().empty());
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(hwnd));
}

} // namespace

namespace {

TEST_F(DlgTest, RightClickOnAnAutomaticBarIsSwallowed)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, LAYOUT_HSCROLL);
    dlg.Create(0, true);
    HWND bar = dlg.m_HScroll.m_hWnd;
    ASSERT_NE(bar, nullptr);
    int reached = 0;
    // What the bar would do itself (its menu) sits below the subclass.
    cNativeWnd::WNDPROC inner = [&](HWND, uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
        reached += msg == WM_RBUTTONUP;
        return 1;
    };
    // The inner procedure must be set before the probe is attached. Attach puts its own handler on
    // top of the one it finds; set afterwards, the inner one would replace that handler and get
    // the message.
    cCtrlScroll probe;
    bar->SetProc(inner);
    CTRLSCROLLDESC d;
    d.nID = 1008;
    probe.Attach(&dlg, d);
    // The inner procedure answers 1, so the 0 also shows that the message was stopped above it.
    EXPECT_EQ(SendMessage(bar, WM_RBUTTONUP, 0, 0), 0);
    EXPECT_EQ(reached, 0);
    // The dialog's own m_HScroll was attached to this bar earlier; the property names the object
    // attached last.
    EXPECT_EQ(bar->GetProp("CTRL_SCROLL_CLASS"), &probe);
}

TEST_F(DlgTest, AScrollObjectWithAnOwnerWindowDrivesThatWindowsBar)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    HWND owner = dlg.m_hWnd;
    cCtrlScroll s;
    CTRLSCROLLDESC d;
    d.nID = 1008;
    // The object keeps the address of the handle variable, so that variable has to outlive it.
    d.lphOwner = &owner;
    d.nBar = SB_VERT;
    d.nMax = 20;
    d.nPage = 5;
    s.Attach(&dlg, d);
    // The range is 0 to 20 with a page of 5, so the last position is 20 - 5 + 1 = 16.
    EXPECT_EQ(s.Scroll(100), 16) << "clamped to max - page + 1";
    EXPECT_EQ(owner->GetScrollInfo(SB_VERT).nPos, 16);
    EXPECT_EQ(owner->GetScrollInfo(SB_CTL).nPos, 0);
}

// The owner's bar is found through the pointer at each call: a handle set
// after Attach is followed, and the range and page reach that bar alone.
TEST_F(DlgTest, AScrollObjectSetsAndReadsTheBarItIsBoundTo)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    HWND control = GetDlgItem(dlg.m_hWnd, 1008);
    ASSERT_NE(control, nullptr);

    HWND owner = nullptr;
    cCtrlScroll bound;
    CTRLSCROLLDESC d;
    d.nID = 1008;
    d.lphOwner = &owner;
    d.nBar = SB_HORZ;
    bound.Attach(&dlg, d);
    EXPECT_EQ(bound.GetPos(), 0) << "no owner window yet";
    // There is no window to take the range yet; the call only has to pass. The range that counts
    // is the one set after the owner is filled in.
    bound.SetRange(0, 50);
    owner = dlg.m_hWnd;
    bound.SetRange(0, 40);
    bound.SetPage(8);
    // Set on the window and not through the object, so GetPos must read the bar itself and cannot
    // answer from a remembered value.
    owner->SetScrollPos(SB_HORZ, 12, false);
    EXPECT_EQ(bound.GetPos(), 12) << "the owner's bar, not the control's";
    const SCROLLINFO horz = owner->GetScrollInfo(SB_HORZ);
    EXPECT_EQ(horz.nMax, 40);
    EXPECT_EQ(horz.nPage, 8);
    EXPECT_EQ(owner->GetScrollInfo(SB_VERT).nMax, 0) << "only the bar of its kind";
    EXPECT_EQ(control->GetScrollInfo(SB_CTL).nMax, 0) << "the control's own bar untouched";

    // Without an owner the object is the control's own bar.
    cCtrlScroll own;
    CTRLSCROLLDESC c;
    c.nID = 1008;
    // Both objects use the id 1008, yet they must keep apart: 3 is the position of the control and
    // 12 that of the owner's bar.
    own.Attach(&dlg, c);
    own.SetRange(0, 30);
    own.SetPage(10);
    control->SetScrollPos(SB_CTL, 3, false);
    EXPECT_EQ(own.GetPos(), 3);
    EXPECT_EQ(bound.GetPos(), 12);
    EXPECT_EQ(control->GetScrollInfo(SB_CTL).nMax, 30);
    EXPECT_EQ(control->GetScrollInfo(SB_CTL).nPage, 10);
    EXPECT_EQ(owner->GetScrollInfo(SB_HORZ).nMax, 40);

    owner = nullptr;
    EXPECT_EQ(bound.GetPos(), 0) << "the owner gone";
}

// Move keeps the size and remembers the new place, so a later SetSize
// resizes the control where it now is.
TEST_F(DlgTest, MovingAControlKeepsItsSizeAndTheNewPlaceSticks)
{
    cTestDlg dlg;
    MakeDialog(dlg, kDemoDlg, 0);
    dlg.Create(0, true);
    cCtrl button;
    button.Attach(&dlg, 1004);
    ASSERT_NE(button.m_hWnd, nullptr);
    const RECT before = button.m_hWnd->GetWindowRect();
    // The first move goes to 0, which would prove nothing if the button already stood there.
    ASSERT_GT(button.m_ptRelative.x, 0);

    // Compares both stored places after each move: the relative one with the target, the screen
    // one with the actual window rectangle.
    for (POINT to : {POINT{0, 0}, POINT{37, 21}}) {
        SCOPED_TRACE(to.x);
        button.Move(to.x, to.y);
        const RECT after = button.m_hWnd->GetWindowRect();
        EXPECT_EQ(after.Width(), before.Width());
        EXPECT_EQ(after.Height(), before.Height());
        EXPECT_EQ(button.m_ptRelative.x, to.x);
        EXPECT_EQ(button.m_ptRelative.y, to.y);
        EXPECT_EQ(button.m_ptScreen.x, after.left);
        EXPECT_EQ(button.m_ptScreen.y, after.top);
    }
    const RECT moved = button.m_hWnd->GetWindowRect();
    // SetSize is given no place and uses the stored one. Had Move shifted only the window, the
    // button would jump back here.
    button.SetSize(90, 30);
    const RECT sized = button.m_hWnd->GetWindowRect();
    EXPECT_EQ(sized.left, moved.left);
    EXPECT_EQ(sized.top, moved.top);
    EXPECT_EQ(sized.Width(), 90);
    EXPECT_EQ(sized.Height(), 30);

    cCtrl none;
    // The template has no item 4711, so Attach leaves the handle empty and Move must cope with
    // that.
    none.Attach(&dlg, 4711);
    none.Move(5, 5); // no window: nothing to move
    EXPECT_EQ(none.m_hWnd, nullptr);
}

// How a modal dialog ends, as on the display: the result given by End
// stands, the dialog is hidden at once but stays a window until its loop
// has returned (the code that ended it may still use it), and a dialog that
// ends while it is being set up is never shown.
TEST_F(DlgTest, AnEndedModalDialogIsHiddenAndGoesWhenItsLoopReturns)
{
    // Results 7 and 3 differ from the 0 that the runner returns, so they can only come from End.
    // In the last case nobody calls End and DoModal gives 0.
    struct CASE {
        const char* szName;
        bool bEndInInit;    // End(3) from OnInitDialog
        bool bEndInCommand; // End(7) from the command of button 1004
        int nResult;
        bool bLoopRan;
    };
    const CASE cases[] = {
        {"ended by a command", false, true, 7, true},
        {"ended while set up", true, false, 3, false},
        {"left open until the loop returns", false, false, 0, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cTestDlg dlg;
        MakeDialog(dlg, kDemoDlg, 0);
        HWND window = nullptr;
        // The start values are the wrong answers, so a command hook that never ran makes the
        // checks below fail.
        bool liveAfterEnd = false, shownAfterEnd = true, loopRan = false;
        dlg.m_InitHook = [&](cTestDlg& d) {
            // Kept here because DoModal clears dlg.m_hWnd before it returns, and the window still
            // has to be asked about afterwards.
            window = d.m_hWnd;
            if (c.bEndInInit)
                d.End(3);
        };
        dlg.m_CommandHook = [&](uintptr_t wp) {
            if (LOWORD(wp) != 1004 || !c.bEndInCommand)
                return;
            dlg.End(7);
            liveAfterEnd = cNativeWnd::IsLiveWnd(window);
            // Visibility is asked only of a living window; a destroyed one must not be
            // dereferenced.
            shownAfterEnd = liveAfterEnd && window->IsVisible();
        };
        m_Ui.m_Platform.SetModalRunner([&](HWND d) {
            loopRan = true;
            EXPECT_TRUE(d->IsVisible());
            SendMessage(d, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), 0);
            return 0;
        });
        EXPECT_EQ(dlg.DoModal(0), c.nResult);
        EXPECT_EQ(loopRan, c.bLoopRan);
        // In the other cases the command hook returns early and both flags keep their start
        // values.
        if (c.bEndInCommand) {
            EXPECT_TRUE(liveAfterEnd);
            EXPECT_FALSE(shownAfterEnd);
        }
        EXPECT_FALSE(cNativeWnd::IsLiveWnd(window));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_TRUE(cDlg::ModalStack().empty());
    }
    // The runner refers to variables of the loop above that no longer exist, so it must not stay
    // installed.
    m_Ui.m_Platform.SetModalRunner(nullptr);
}

// The running modal dialogs are known innermost last; the return hook runs
// after each loop, and while modal dialogs are refused none runs.
TEST_F(DlgTest, NestedModalDialogsAreStackedAndTheHookRunsAfterEachLoop)
{
    cTestDlg outer, inner, refused;
    MakeDialog(outer, kDemoDlg, 0);
    MakeDialog(inner, kBareDlg, 0);
    MakeDialog(refused, kBareDlg, 0);
    std::vector<std::string> seen;
    int refusedRuns = 0;
    // Notes the depth after a loop has ended. By then the finished dialog is off the stack: 1
    // after the inner one, 0 after the outer one.
    cDlg::SetModalReturnHook([&] { seen.push_back("returned " + std::to_string(cDlg::ModalStack().size())); });
    // One runner serves all dialogs and is entered again for the inner one, so it tells them apart
    // by their handles.
    m_Ui.m_Platform.SetModalRunner([&](HWND d) {
        if (d == refused.m_hWnd) {
            ++refusedRuns;
            return 0;
        }
        if (d != outer.m_hWnd) {
            seen.push_back("inner, depth " + std::to_string(cDlg::ModalStack().size()));
            EXPECT_EQ(cDlg::ModalStack().back(), &inner);
            // A close unwinds: the outer dialog ends from the inside.
            outer.End(0);
            // From here on DoModal must return 0 without starting a loop, which the call for the
            // third dialog in the outer branch tries out. The outer dialog has been ended too but
            // stays on the stack until its own loop returns.
            cDlg::RefuseModal(true);
            return 0;
        }
        seen.push_back("outer, depth " + std::to_string(cDlg::ModalStack().size()));
        EXPECT_EQ(inner.DoModal(0), 0);
        EXPECT_EQ(refused.DoModal(0), 0);
        return 0;
    });
    EXPECT_EQ(outer.DoModal(0), 0);
    // Refusal and hook belong to the class and outlast this test. Left as they are, later modal
    // dialogs would be refused, and the hook would write into a vector that is gone.
    cDlg::RefuseModal(false);
    cDlg::SetModalReturnHook(nullptr);
    m_Ui.m_Platform.SetModalRunner(nullptr);
    EXPECT_EQ(refusedRuns, 0);
    // The refused dialog leaves no entry: neither its loop nor the return hook ran for it.
    EXPECT_EQ(seen, (std::vector<std::string>{"outer, depth 1", "inner, depth 2", "returned 1", "returned 0"}));
    EXPECT_TRUE(cDlg::ModalStack().empty());
}

} // namespace

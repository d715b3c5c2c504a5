// The key condition dialog opened from a record list of key conditions in
// a test dialog, as the flow page's list opens it: the press times' ranges,
// "1～∞", the key combos' places in the record, OK and Cancel; a picture of
// the dialog under the offscreen Qt platform.
#include "editor/flow/KeyCondDlg.h"

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "data/LabelTables.h"
#include "editor/flow/CondDlg.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"
#include "tests/support/TestDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr int kListDlg = 7330;
constexpr int kKeyList = 1094;

// Must run before Init is given kListDlg, so both fixtures call it ahead of creating the owner
// dialog. The list box carries the same id that m_Info.Set gets, which is how the control group
// finds its window.
void RegisterListDialog()
{
    RegisterDialogTemplate(kListDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "フロー";
        t.cx = 300;
        t.cy = 200;
        t.vItems.push_back({kKeyList, eCtrlKind::ListBox, "", 10, 10, 200, 120, 0});
        return t;
    });
}

// Builds a row's text, so a record of 5 and 10 reads "5-10". A test reads this text back after OK
// to see that the list was refreshed.
void KeyLine(std::string& text, int, cEdKeyCond* k)
{
    text = std::to_string(k->m_nPressMin) + "-" + std::to_string(k->m_nPressMax);
}

// A dialog with a list of key conditions, as the flow page has one.
class cKeyListDlg : public cTestDlg {
public:
    // Only the address of `keys` is handed on, so the vector must outlive the dialog. The hook
    // captures `this`, so the object must also stay where it was built.
    explicit cKeyListDlg(cVector<cEdKeyCond>& keys)
    {
        m_List.m_Info.Set(kKeyList, nullptr, &keys, nullptr, 0, KeyLine, 0, 0, 99, 0, 0, 0);
        m_InitHook = [this](cTestDlg&) {
            AddCtrl(this, m_List);
            LoadControls();
            // Edit takes its record from the current row, so the first one is selected here. The
            // vector must therefore hold at least one key before the dialog is created.
            m_List.m_Ctrl.SetCurSel(0, false);
        };
    }
    // Opens the selected key condition, by the dialog base's placement.
    int Edit(cWndManager* manager)
    {
        EDITINFO info;
        // Points straight at the vector's element, so the vector must not grow or shrink while the
        // dialog is open.
        info.lpData = &(*m_List.m_Ctrl.m_lpVec)[m_List.m_Ctrl.GetCurDataIndex()];
        return m_List.m_Ctrl.EditItem(m_lpKeyDlg, IDD_KEY_COND, &info, manager, 0, false);
    }
    cCtrlGroup<cCtrlList<cEdKeyCond>, CTRL_LIST_INFO<cEdKeyCond>> m_List;
    cKeyCondDlg* m_lpKeyDlg = nullptr;
};

// Sets the press times alone and leaves the other fields as constructed. The values are narrowed
// to 16 bits.
cEdKeyCond Press(int min, int max)
{
    cEdKeyCond k;
    k.m_nPressMin = static_cast<int16_t>(min);
    k.m_nPressMax = static_cast<int16_t>(max);
    return k;
}

class KeyCondDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The platform has to be in place before the owner's window is created, and the key has to
        // be in the vector before the init hook selects row 0.
        SysSetWndPlatform(&m_Platform);
        RegisterListDialog();
        m_Keys.push_back(Press(5, 10));
        m_Owner.Init(kListDlg, nullptr, 1, &m_Manager);
        m_Owner.Create(0, true);
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(m_Owner.m_hWnd));
        // Counted after creation, so that TearDown compares only what the test itself caused: no
        // test here may lead to a close request.
        m_nCloses = SysCloseRequestCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(SysCloseRequestCount(), m_nCloses) << m_Prj.ReadLog();
        m_Platform.SetModalRunner(nullptr);
        // The owner is ended while its platform is still installed. The global platform pointer is
        // cleared last, before the m_Platform member is destroyed.
        m_Owner.End(0);
        SysSetWndPlatform(nullptr);
    }
    // Runs the dialog on the first key condition with `act` in it.
    int Edit(std::function<void(HWND)> act)
    {
        // The runner stands in for the modal loop: it acts on the dialog once and returns. Its 0
        // is not the result of Edit, which the tests expect to be 1 after OK and 0 after Cancel.
        m_Platform.SetModalRunner([act](HWND dlg) {
            act(dlg);
            return 0;
        });
        return m_Owner.Edit(&m_Manager);
    }
    static HWND In(HWND dlg, int id) { return GetDlgItem(dlg, id); }
    // Returns the text as the dialog leaves it, not as typed: "0" in the minimum comes back as
    // "1".
    static std::string Typed(HWND dlg, int id, const char* text)
    {
        In(dlg, id)->SetText(text);
        return In(dlg, id)->GetText();
    }
    static void Pick(HWND dlg, int combo, int pos)
    {
        // Selecting by code sends no notification in Win32, so CBN_SELCHANGE follows by hand, with
        // the id and code in wParam and the control in lParam.
        In(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(In(dlg, combo)));
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    cWndManager m_Manager;
    // Declared before m_Owner, whose initializer takes a reference to it, and so destroyed after
    // it.
    cVector<cEdKeyCond> m_Keys;
    cKeyListDlg m_Owner{m_Keys};
    int m_nCloses = 0;
};

TEST_F(KeyCondDlgTest, TheMaximumNeverFallsBelowTheMinimumTyped)
{
    // The record starts at 5-10. Typing 30 as the minimum lifts the maximum from 10 to 30, and
    // typing 10 as the maximum is then raised back to 30.
    const int result = Edit([](HWND dlg) {
        EXPECT_EQ(In(dlg, IDC_KEY_PRESS_MAX)->GetText(), "10");
        EXPECT_EQ(Typed(dlg, IDC_KEY_PRESS_MIN, "30"), "30");
        EXPECT_EQ(In(dlg, IDC_KEY_PRESS_MAX)->GetText(), "30") << "rewritten at once";
        EXPECT_EQ(Typed(dlg, IDC_KEY_PRESS_MAX, "10"), "30");
        In(dlg, IDC_COND_OK)->Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_Keys[0].m_nPressMin, 30);
    EXPECT_EQ(m_Keys[0].m_nPressMax, 30);
    EXPECT_EQ(In(m_Owner.m_hWnd, kKeyList)->GetItemText(0), "30-30") << "the list shows what OK stored";
}

TEST_F(KeyCondDlgTest, PressTimesStayWithinOneTo999AndUnlimitedDisablesThem)
{
    const int result = Edit([](HWND dlg) {
        EXPECT_EQ(Typed(dlg, IDC_KEY_PRESS_MIN, "0"), "1");
        EXPECT_EQ(Typed(dlg, IDC_KEY_PRESS_MAX, "1000"), "999");
        In(dlg, IDC_KEY_UNBOUNDED)->Click();
        EXPECT_FALSE(In(dlg, IDC_KEY_PRESS_MIN)->IsEnabled());
        EXPECT_FALSE(In(dlg, IDC_KEY_PRESS_MAX)->IsEnabled());
        In(dlg, IDC_KEY_UNBOUNDED)->Click();
        EXPECT_TRUE(In(dlg, IDC_KEY_PRESS_MIN)->IsEnabled());
        EXPECT_TRUE(In(dlg, IDC_KEY_PRESS_MAX)->IsEnabled());
        EXPECT_EQ(In(dlg, IDC_KEY_PRESS_MAX)->GetText(), "999") << "the values they had";
        // The third click leaves the box ticked. The disabled edits still hold 1 and 999, and OK
        // stores both next to the flag.
        In(dlg, IDC_KEY_UNBOUNDED)->Click();
        In(dlg, IDC_COND_OK)->Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_Keys[0].m_nPressMin, 1);
    EXPECT_EQ(m_Keys[0].m_nPressMax, 999);
    EXPECT_EQ(m_Keys[0].m_bPressUnbounded, 1);
}

TEST_F(KeyCondDlgTest, EachKeyCombosStateGoesToItsPlaceAndCancelKeepsTheRecord)
{
    const cEdKeyCond before = m_Keys[0];
    // A combo and an edit are changed before Cancel, so the equality below shows that the dialog
    // works on its own values until OK.
    EXPECT_EQ(Edit([](HWND dlg) {
                  Pick(dlg, 1107, 1);
                  Typed(dlg, IDC_KEY_PRESS_MIN, "7");
                  In(dlg, IDC_COND_CANCEL)->Click();
              }),
              0);
    EXPECT_EQ(m_Keys[0], before);

    std::vector<std::string> states, judges;
    EXPECT_EQ(Edit([&](HWND dlg) {
                  for (int i = 0; i < In(dlg, 1107)->GetItemCount(); ++i)
                      states.push_back(U8(In(dlg, 1107)->GetItemText(i)));
                  for (int i = 0; i < In(dlg, IDC_KEY_JUDGE)->GetItemCount(); ++i)
                      judges.push_back(U8(In(dlg, IDC_KEY_JUDGE)->GetItemText(i)));
                  // The even keys pressed, the odd ones released; then 1107 and 1090 over again.
                  for (int i = 0; i < cEdKeyCond::kKeyCount; ++i)
                      Pick(dlg, kKeyCondCombo[i], i % 2 ? 2 : 1);
                  // These two picks reverse what the loop gave keys 9 and 10, so a mix-up of the
                  // two places would show in the record.
                  Pick(dlg, 1107, 1);
                  Pick(dlg, 1090, 2);
                  Pick(dlg, IDC_KEY_JUDGE, 2);
                  In(dlg, IDC_KEY_FACING)->Click();
                  In(dlg, IDC_COND_OK)->Click();
              }),
              1);
    EXPECT_EQ(states, (std::vector<std::string>{"--", "押", "離"}));
    EXPECT_EQ(judges.size(), 3u);
    const cEdKeyCond& k = m_Keys[0];
    for (int i = 0; i < cEdKeyCond::kKeyCount; ++i) {
        SCOPED_TRACE(i);
        // The expected values around the exceptions are 1 for key 8, 1 for key 9, 2 for key 10 and
        // 2 for key 11. The stored value is the combo position: 0 for "--", 1 for "押", 2 for "離".
        const int want = i == 9 ? 1 : i == 10 ? 2 : i % 2 ? 2 : 1;
        EXPECT_EQ(k.m_Key[i], want);
    }
    EXPECT_EQ(k.m_nJudge, 2);
    EXPECT_EQ(k.m_bFacingKeys, 1);
}

TEST_F(KeyCondDlgTest, TheCloseBoxCancels)
{
    EXPECT_EQ(Edit([](HWND dlg) {
                  // Changed first, so that the 5 read at the end shows the close box dropped an
                  // edit.
                  Typed(dlg, IDC_KEY_PRESS_MIN, "8");
                  SendMessage(dlg, WM_CLOSE, 0, 0);
              }),
              0);
    EXPECT_EQ(m_Keys[0].m_nPressMin, 5);
}

// The dialog as the author sees it (kept with ZMB_KEEP_SHOTS).
class KeyCondPictureTest : public cQtTest {};

TEST_F(KeyCondPictureTest, TheDialogIsPictured)
{
    RegisterListDialog();
    cVector<cEdKeyCond> keys{Press(10, 20)};
    // Two keys are set so that the picture shows more than the "--" state.
    keys[0].m_Key[2] = 1;
    keys[0].m_Key[11] = 1;
    cKeyListDlg owner(keys);
    owner.Init(kListDlg, nullptr, 1, &m_Manager);
    owner.Create(0, true);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(owner.m_hWnd));
    const std::string shot = (m_Project.Root() / "key-cond.png").string();
    // The script is handed over before Edit, because Edit returns only once the modal dialog has
    // ended. Its last click ends the dialog with 0.
    Script("window key-cond\nstate 1090\nshot " + shot + "\nclick 1001\n");
    EXPECT_EQ(owner.Edit(&m_Manager), 0);
    RunScript();
    EXPECT_NE(m_Project.ReadLog().find("items=--|押|離"), std::string::npos)
        << m_Project.ReadLog();
    ASSERT_TRUE(std::filesystem::exists(shot));
    // The variable names a folder. When it is unset the picture stays in the temporary project.
    // Without overwrite_existing, copy_file would fail on the picture of an earlier run.
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "key-cond.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    owner.End(0);
}

} // namespace

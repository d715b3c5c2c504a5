// The command picker and the command-dialog base on the headless window
// platform: the picker's buttons, which commands open it, how it ends; the
// base's parameter sizing, OK, Cancel, the close box and Escape.
#include "editor/flow/CmdPicker.h"

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/LabelTables.h"
#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kTestCmdDlg = 7401;

// A command dialog of one numeric edit on parameter 0 and the parallel box.
class cTestCmdDlg : public cCommandDlg {
public:
    // The edit is bound to the address of parameter 0, so m_Param must not be resized after this
    // constructor has run. For a kind without parameters the edit stays unbound, and OnInitDialog
    // then leaves it out.
    cTestCmdDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre)
        : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
    {
        if (!Command().m_Param.empty())
            m_cgEdit[0].m_Info.Set(1113, &Command().m_Param[0], 0, 999, 1114, 1);
        m_cgCheck[0].m_Info.Set(1117, &Command().m_bParallel);
    }
    // The controls must exist before LoadControls can fill them, and the enabling runs on loaded
    // values. m_bInitialized is set last, when the dialog is complete.
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override
    {
        cCommandDlg::OnInitDialog(wParam, lParam);
        if (m_cgEdit[0].m_Info.lpValue)
            AddCtrls(this, m_cgEdit);
        AddCtrls(this, m_cgCheck);
        LoadControls();
        UpdateEnable();
        m_bInitialized = 1;
    }
    // Counts the calls and enables nothing. Opening the dialog already counts as one, through
    // OnInitDialog.
    void UpdateEnable() override { ++m_nUpdates; }

    int m_nUpdates = 0;
    // Both groups are built after the base constructor has finished, so their binding to the
    // command has to wait for this class's constructor body.
    cVector<cCtrlGroup<cCtrlEditVal<int32_t>, CTRL_EDITVAL_INFO<int32_t>>> m_cgEdit =
        cVector<cCtrlGroup<cCtrlEditVal<int32_t>, CTRL_EDITVAL_INFO<int32_t>>>(1);
    cVector<cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>> m_cgCheck =
        cVector<cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>>(1);
};

class CommandPickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The platform is installed before a dialog is made, since the windows are created on it.
        SysSetWndPlatform(&m_Platform);
        RegisterCommandTemplates();
        // The ids 1113, 1114 and 1117 must agree with those bound in the constructor of
        // cTestCmdDlg.
        RegisterDialogTemplate(kTestCmdDlg, [] {
            DLGTEMPLATE t;
            t.strCaption = "test";
            t.cx = 120;
            t.cy = 60;
            t.vItems.push_back({1113, eCtrlKind::Edit, "", 8, 8, 40, 12, 0});
            t.vItems.push_back({1114, eCtrlKind::Spin, "", 48, 8, 9, 12, 0});
            t.vItems.push_back({1117, eCtrlKind::CheckBox, "並列実行", 8, 24, 60, 10, 0});
            t.vItems.push_back({IDC_CMD_OK, eCtrlKind::Button, "OK", 8, 40, 50, 14, 0});
            t.vItems.push_back({IDC_CMD_CANCEL, eCtrlKind::Button, "ｷｬﾝｾﾙ", 60, 40, 50, 14, 0});
            return t;
        });
    }
    void TearDown() override
    {
        // The runner still refers to locals of a helper that has returned, so it is dropped first.
        // The platform is then uninstalled before m_Platform is destroyed with the fixture.
        m_Platform.SetModalRunner(nullptr);
        SysSetWndPlatform(nullptr);
    }
    // Runs the picker on cmd; act answers it (and whatever it opens).
    int RunPicker(cEdCommand& cmd, int isNew, std::function<void(HWND)> act)
    {
        EDITINFO info;
        info.lpData = &cmd;
        info.bNew = isNew;
        m_nShown = 0;
        // The runner takes the place of the modal loop and is called for every dialog that opens,
        // so m_nShown would be 2 if the picker opened a command dialog.
        m_Platform.SetModalRunner([&](HWND dlg) {
            ++m_nShown;
            act(dlg);
            return 0;
        });
        cCommandPickerDlg picker(IDD_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
        return picker.DoModal(0);
    }
    int RunTestDlg(cEdCommand& cmd, std::function<void(HWND, cTestCmdDlg&)> act, int* updates = nullptr)
    {
        EDITINFO info;
        info.lpData = &cmd;
        cTestCmdDlg dlg(kTestCmdDlg, nullptr, 1, &info, nullptr, nullptr, 0);
        // The handler also gets the dialog object, so a test can read m_nUpdates while the dialog
        // is open. The 0 returned here is not the dialog's result: a test that presses OK still
        // gets 1 from DoModal.
        m_Platform.SetModalRunner([&](HWND hwnd) {
            act(hwnd, dlg);
            return 0;
        });
        const int result = dlg.DoModal(0);
        if (updates)
            *updates = dlg.m_nUpdates;
        return result;
    }
    // Sends what a control would send to its parent: the id in the low word and the notification
    // code in the high word.
    static void Command(HWND dlg, int id, int code = BN_CLICKED)
    {
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), unsigned(code)), 0);
    }

    cHeadlessPlatform m_Platform;
    int m_nShown = 0;
};

TEST_F(CommandPickerTest, ButtonsShowTheKindNamesInOrderAndTheSpareIdsNever)
{
    cEdCommand cmd;
    std::vector<std::string> names;
    bool spareShown = false;
    RunPicker(cmd, 1, [&](HWND dlg) {
        for (int kind = 1; kind <= 36; ++kind) {
            // The button ids skip 1299: kind 32 has 1298, kind 33 has 1300 and kind 36 has 1303,
            // right before the spare ids.
            HWND b = GetDlgItem(dlg, kind <= 32 ? 1266 + kind : 1267 + kind);
            // A failed ASSERT leaves just this lambda, not the test, so the number of names is
            // checked again before they are indexed.
            ASSERT_NE(b, nullptr) << kind;
            EXPECT_NE(b->GetStyle() & WS_VISIBLE, 0u) << kind;
            names.push_back(b->GetText());
        }
        // The spare buttons do exist in the dialog; they are merely hidden.
        for (int id = 1304; id <= 1312; ++id)
            spareShown = spareShown || (GetDlgItem(dlg, id)->GetStyle() & WS_VISIBLE) != 0;
        EXPECT_EQ(GetDlgItem(dlg, 1299), nullptr);
    });
    ASSERT_EQ(names.size(), 36u);
    for (int kind = 1; kind <= 36; ++kind)
        EXPECT_EQ(names[kind - 1], g_CommandType[kind].strName) << kind;
    EXPECT_FALSE(spareShown);
}

TEST_F(CommandPickerTest, CommandsOfNoKindShowThePickerAndOnlyItsCloseBoxEndsIt)
{
    for (int kind : {0, 40, 50, -2}) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        // Starts as true so that the check below also fails if the handler never runs.
        bool ended = true;
        const int result = RunPicker(cmd, 0, [&](HWND dlg) {
            Command(dlg, IDCANCEL); // Escape
            // Has to be read before WM_CLOSE is sent, because that message really ends the picker.
            ended = !cNativeWnd::IsLiveWnd(dlg) || !dlg->IsVisible();
            SendMessage(dlg, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(m_nShown, 1) << "the picker itself";
        EXPECT_FALSE(ended) << "Escape ends nothing";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(cmd.m_nKind, kind) << "closing chose nothing";
    }
}

TEST_F(CommandPickerTest, TheBaseSizesTheParametersToTheKind)
{
    struct sCase {
        int nCategory, nKind, nHad;
        // For example, kind 17 with three values of 7 must grow to 7, 7, 7, 0, 0, while category
        // 1, kind 3 is cut from four values to one. Kind 60 ends up with no parameters.
        size_t nWant;
    } cases[] = {{0, 17, 3, 5}, {0, 1, 3, 0}, {0, 22, 0, 18}, {1, 3, 4, 1}, {0, 60, 2, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCategory << "/" << c.nKind);
        cEdCommand cmd;
        cmd.m_nCategory = static_cast<int8_t>(c.nCategory);
        cmd.m_nKind = static_cast<int8_t>(c.nKind);
        cmd.m_Param.assign(static_cast<size_t>(c.nHad), 7);
        // The handler does nothing, so the sizing must come from creating and opening the dialog
        // and not from OK.
        RunTestDlg(cmd, [](HWND, cTestCmdDlg&) {});
        ASSERT_EQ(cmd.m_Param.size(), c.nWant);
        for (size_t i = 0; i < cmd.m_Param.size(); ++i)
            EXPECT_EQ(cmd.m_Param[i], i < size_t(c.nHad) ? 7 : 0) << i;
    }
}

TEST_F(CommandPickerTest, OnlyOkStoresAndEscapeEndsNothing)
{
    struct sCase {
        const char* lpName;
        std::function<void(HWND)> end;
        int nResult;
        int nStored;
    } cases[] = {
        {"OK", [](HWND d) { Command(d, IDC_CMD_OK); }, 1, 55},
        {"Cancel", [](HWND d) { Command(d, IDC_CMD_CANCEL); }, 0, 20},
        {"close box", [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }, 0, 20},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        cEdCommand cmd;
        cmd.m_nKind = 18;
        cmd.m_Param = {20};
        bool escapeEnded = true;
        const int result = RunTestDlg(cmd, [&](HWND d, cTestCmdDlg&) {
            // The new value is typed in before every way of ending, so a 20 found afterwards shows
            // that the edit alone does not write to the parameter.
            GetDlgItem(d, 1113)->SetText("55");
            Command(d, IDCANCEL);
            escapeEnded = !cNativeWnd::IsLiveWnd(d) || !d->IsVisible();
            c.end(d);
        });
        EXPECT_FALSE(escapeEnded);
        EXPECT_EQ(result, c.nResult);
        EXPECT_EQ(cmd.m_Param[0], c.nStored);
    }
}

TEST_F(CommandPickerTest, TheEnablingRunsAfterEachChangedControl)
{
    cEdCommand cmd;
    cmd.m_nKind = 18;
    int updates = 0;
    RunTestDlg(
        cmd,
        [](HWND d, cTestCmdDlg& dlg) {
            // Opening has already run the enabling, so the clicks are measured against this count.
            const int loaded = dlg.m_nUpdates;
            Command(d, 1117);                   // the box clicked
            Command(d, 1113, EN_UPDATE);        // the edit typed into
            Command(d, 4242);                   // no control of the dialog
            // Three commands were sent but two count: an id that belongs to no control must not
            // trigger the enabling.
            EXPECT_EQ(dlg.m_nUpdates, loaded + 2);
            Command(d, IDC_CMD_CANCEL);
        },
        &updates);
    // At least three: one from OnInitDialog and two from the changed controls.
    EXPECT_GE(updates, 3);
}

} // namespace

// Rebinding a page's controls to another record, the combo box's moving
// lower bound, the command-handler and button-to-dialog tables, under the
// offscreen Qt platform.
#include "editor/ui/Controls.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"

#include "common/WndManager.h"
#include "platform/system/ThreadQueue.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/TempProject.h"
#include "tests/support/TestDlg.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kBindDlg = 7320;

QApplication* App()
{
    static int argc = 1;
    static char name[] = "test_editor_ui";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
}

struct RECORD {
    int nLife = 0;
    int nKind = 0;
    int bFlag = 0;
};

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        RegisterDialogTemplate(kBindDlg, [] {
            DLGTEMPLATE t;
            t.strCaption = "束縛";
            t.cx = 200;
            t.cy = 100;
            t.vItems.push_back({1001, eCtrlKind::Edit, "", 8, 8, 60, 12, 0});
            t.vItems.push_back({1002, eCtrlKind::ComboBox, "", 8, 24, 80, 60, 0});
            t.vItems.push_back({1003, eCtrlKind::CheckBox, "有効", 8, 40, 60, 12, 0});
            t.vItems.push_back({1004, eCtrlKind::Custom, "", 100, 8, 40, 30, 0});
            t.vItems.push_back({1005, eCtrlKind::Static, "", 100, 50, 40, 12, 0});
            return t;
        });
        InstallQtPlatform(&m_Manager);
    }
    void TearDown() override
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    cTempProject m_Project;
    cWndManager m_Manager;
};

TEST_F(BindingTest, RebindingShowsTheOtherRecordWithoutRegisteringAgain)
{
    RECORD records[2] = {{10, 2, 1}, {20, 4, 0}};
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> edits(1);
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> combos(1);
    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> checks(1);
    static const std::string kinds[] = {"一", "二", "三", "四", "五", ""};
    auto point = [&](RECORD& r) {
        edits[0].m_Info.Set(1001, &r.nLife, 0, 100, 0, 1);
        combos[0].m_Info.Set(1002, &r.nKind, kinds, 0);
        checks[0].m_Info.Set(1003, &r.bFlag);
    };
    point(records[0]);
    cTestDlg dlg;
    dlg.Init(kBindDlg, nullptr, 1, &m_Manager);
    dlg.m_InitHook = [&](cTestDlg& d) {
        AddCtrls(&d, edits);
        AddCtrls(&d, combos);
        AddCtrls(&d, checks);
        d.LoadControls();
    };
    dlg.Create(0, true);
    ASSERT_EQ(dlg.m_Ctrls.size(), 3u);
    EXPECT_EQ(edits[0].m_Ctrl.m_hWnd->GetText(), "10");

    // Next record: the descriptors point at it, the controls are bound again
    // and loaded; the registry still holds each control once.
    point(records[1]);
    EXPECT_EQ(BindCtrls(&dlg, edits), 1);
    BindCtrls(&dlg, combos);
    BindCtrls(&dlg, checks);
    dlg.LoadControls();
    EXPECT_EQ(dlg.m_Ctrls.size(), 3u);
    EXPECT_EQ(edits[0].m_Ctrl.m_hWnd->GetText(), "20");
    EXPECT_EQ(combos[0].m_Ctrl.m_hWnd->GetCurSel(), 4);
    EXPECT_EQ(checks[0].m_Ctrl.GetCheck(), 0);
    checks[0].m_Ctrl.SetCheck(1);
    edits[0].m_Ctrl.m_hWnd->SetText("33");
    dlg.StoreControls();
    EXPECT_EQ(records[1].nLife, 33);
    EXPECT_EQ(records[1].bFlag, 1);
    EXPECT_EQ(records[0].nLife, 10) << "the first record is no longer bound";

    // Moving the combo box's lower bound raises a lower value and keeps the
    // selected position.
    records[1].nKind = 1;
    combos[0].m_Ctrl.Load();
    EXPECT_EQ(combos[0].m_Ctrl.m_hWnd->GetCurSel(), 1);
    combos[0].m_Ctrl.SetMin(3);
    EXPECT_EQ(records[1].nKind, 3);
    EXPECT_EQ(combos[0].m_Ctrl.m_hWnd->GetCurSel(), 1);
    EXPECT_EQ(combos[0].m_Ctrl.GetData(), 4);

    EXPECT_EQ(ShowCtrl(&dlg, 1003, false), 1);
    EXPECT_FALSE(checks[0].m_Ctrl.m_hWnd->IsVisible());
    EXPECT_EQ(ShowCtrl(&dlg, 1999, true), 0);
}

// Vectors of groups grow after the page made them (their groups are copied
// across) and the copies attach and bind like the groups they came from.
TEST_F(BindingTest, VectorsOfGroupsGrowAndTheirCopiesBind)
{
    RECORD rec{42, 3, 1};
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> edits(1);
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> combos;
    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> checks;
    cVector<cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>> views;
    static const std::string kinds[] = {"一", "二", "三", "四", ""};
    edits[0].m_Info.Set(1999, &rec.nKind, 0, 9, 0, 1);
    edits.push_back(edits[0]);
    edits[1].m_Info.Set(1001, &rec.nLife, 0, 100, 0, 1);
    for (int i = 0; i < 3; ++i) { // each push may move the groups already there
        combos.push_back(combos.empty() ? cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>{} : combos.back());
        checks.push_back({});
        views.push_back({});
    }
    combos[2].m_Info.Set(1002, &rec.nKind, kinds, 0);
    checks[2].m_Info.Set(1003, &rec.bFlag);
    views[2].m_Info.Set(1004, 32, 16);
    cTestDlg dlg;
    dlg.Init(kBindDlg, nullptr, 1, &m_Manager);
    dlg.m_InitHook = [&](cTestDlg& d) {
        AddCtrl(&d, edits[1]);
        AddCtrl(&d, combos[2]);
        AddCtrl(&d, checks[2]);
        AddCtrl(&d, views[2]);
        d.LoadControls();
    };
    dlg.Create(0, true);
    EXPECT_EQ(edits[1].m_Ctrl.m_hWnd->GetText(), "42");
    EXPECT_EQ(combos[2].m_Ctrl.m_hWnd->GetCurSel(), 3);
    EXPECT_EQ(checks[2].m_Ctrl.GetCheck(), 1);
    EXPECT_EQ(views[2].m_Ctrl.m_Back.Width(), 32);

    // A copy of an attached control is bound to the same window and owner;
    // the subclassing stays with the control that installed it, also after
    // the copy is gone.
    {
        cCtrlEditVal<int> copy = edits[1].m_Ctrl;
        EXPECT_EQ(copy.m_hWnd, edits[1].m_Ctrl.m_hWnd);
        EXPECT_EQ(copy.m_nID, 1001);
        EXPECT_EQ(copy.m_lpDlg, &dlg);
    }
    EXPECT_EQ(edits[1].m_Ctrl.m_hWnd->GetProp("CTRL_EDITVAL_CLASS"),
              static_cast<void*>(static_cast<cCtrlEditValBase*>(&edits[1].m_Ctrl)));

    // An assignment takes the window and id, and leaves the owner, the kind,
    // the positions and the busy flag of the target.
    cCtrlEditVal<int> target;
    target.m_ptRelative = POINT{7, 9};
    target.m_bChanging = 1;
    cCtrl& base = target;
    base = combos[2].m_Ctrl;
    EXPECT_EQ(target.m_hWnd, combos[2].m_Ctrl.m_hWnd);
    EXPECT_EQ(target.m_nID, 1002);
    EXPECT_EQ(target.m_lpDlg, nullptr);
    EXPECT_EQ(target.m_nType, CTRL_EDITVAL);
    EXPECT_EQ(target.m_ptRelative.x, 7);
    EXPECT_EQ(target.m_bChanging, 1);
    // A view assigned or copied has its own surface, not the original's.
    cCtrlBitmap other;
    other = views[2].m_Ctrl;
    EXPECT_EQ(other.m_nID, 1004);
    EXPECT_EQ(other.m_Back.Width(), 0);
    dlg.End(0);
    EXPECT_EQ(views[2].m_Ctrl.m_Back.Width(), 32) << "the attached view keeps its surface";
}

// A look-up of an id that the page never registered is a fault of the page:
// it is reported and the editor is asked to close, so it cannot go unseen.
TEST_F(BindingTest, AnUnknownControlIdIsReportedAndClosesTheEditor)
{
    int value = 0;
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> combos(1);
    combos[0].m_Info.Set(1002, &value, nullptr, 0);
    cTestDlg dlg;
    dlg.Init(kBindDlg, nullptr, 1, &m_Manager);
    dlg.m_InitHook = [&](cTestDlg& d) { AddCtrls(&d, combos); };
    dlg.Create(0, true);
    cVector<std::string> names;
    const cVector<cEdSound> table(2);
    struct CASE {
        const char* szName;
        std::function<bool(int id)> fnLookUp; // true when the look-up found nothing
    };
    const CASE cases[] = {
        {"FindCtrl", [&](int id) { return FindCtrl(&dlg, id) == nullptr; }},
        {"EnableCtrl", [&](int id) { EnableCtrl(&dlg, id, false); return !combos[0].m_Ctrl.IsEnabled(); }},
        {"ShowCtrl", [&](int id) { return ShowCtrl(&dlg, id, true) == 0; }},
        {"SetComboNameList", [&](int id) { SetComboNameList(combos, id, names, table); return true; }},
        {"PlayComboSound", [&](int id) { return PlayComboSound(dlg.m_hWnd, combos, id) == 0; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        cTempProject::WriteText(m_Project.Root() / "Report_Test.txt", "");
        const int before = SysCloseRequestCount();
        c.fnLookUp(1002 + 0x10000); // the registered id in its 16 bits: found
        EXPECT_EQ(SysCloseRequestCount(), before);
        EXPECT_TRUE(c.fnLookUp(1099));
        EXPECT_EQ(SysCloseRequestCount(), before + 1);
        EXPECT_NE(m_Project.ReadLog().find("コントロールID 【1099】 が見つかりません！"), std::string::npos)
            << m_Project.ReadLog();
    }
    dlg.End(0);
}

TEST_F(BindingTest, CommandHandlerEntriesMatchTheirControlsChange)
{
    struct CASE {
        int nType;
        int nCode;
        int nExpected;
    };
    const CASE cases[] = {
        {CTRL_BUTTON, BN_CLICKED, 1},       {CTRL_BUTTON, EN_CHANGE, 0},    {CTRL_CHECK, BN_CLICKED, 1},
        {CTRL_EDITVAL, EN_CHANGE, 1},       {CTRL_EDITVAL, EN_KILLFOCUS, 0}, {CTRL_EDITSTR, EN_CHANGE, 1},
        {CTRL_EDITSTR, EN_UPDATE, 0},       {CTRL_COMBO, CBN_SELCHANGE, 1}, {CTRL_LIST, LBN_SELCHANGE, 1},
        {CTRL_LIST, LBN_KILLFOCUS, 0},      {CTRL_STATIC, 0, 0},            {CTRL_SCROLL, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.nType) + "/" + std::to_string(c.nCode));
        int ran = 0;
        CTRLHANDLER h;
        h.Set(c.nType, 1200, [&ran] { ++ran; });
        EXPECT_EQ(h.IsCommand(MAKEWPARAM(1200u, static_cast<unsigned>(c.nCode))), c.nExpected);
        EXPECT_EQ(h.IsCommand(MAKEWPARAM(1201u, static_cast<unsigned>(c.nCode))), 0) << "another control";
    }
}

TEST_F(BindingTest, ButtonDialogEntryClearsItsHolderWithoutDeletingTheDialog)
{
    cTestDlg open;
    cDlgHolder holder;
    EXPECT_EQ(holder.m_lpDlg, nullptr);
    holder.m_lpDlg = &open;
    BUTTON_DLG entry;
    entry.Set(1267, 196, &holder, 0);
    EXPECT_EQ(holder.m_lpDlg, nullptr);
    EXPECT_EQ(entry.wButtonID, 1267);
    EXPECT_EQ(entry.wDialogID, 196);
    EXPECT_EQ(entry.lpHolder, &holder);
    // The dialog is still there to be used.
    open.Init(kBindDlg, nullptr, 1, &m_Manager);
    EXPECT_EQ(open.m_nResID, kBindDlg);

    holder.m_lpDlg = new cTestDlg;
    SafeDelete(holder);
    EXPECT_EQ(holder.m_lpDlg, nullptr);

    CTRL_EDITSTR_INFO text;
    std::string s;
    text.SetMulti(1300, &s, 1, 39, 29);
    EXPECT_EQ(text.nLimit, 0) << "4096 characters";
    EXPECT_EQ(text.nCols, 39);
    EXPECT_EQ(text.nLines, 29);
    EXPECT_EQ(text.bCountChars, 1);
}

TEST_F(BindingTest, BitmapViewSurfaceFollowsTheDescriptorOrTheItem)
{
    cTestDlg dlg;
    dlg.Init(kBindDlg, nullptr, 1, &m_Manager);
    dlg.Create(0, true);
    cCtrlBitmap view;
    CTRL_BITMAP_INFO info;
    info.Set(1004, 0, 0);
    view.Attach(&dlg, info);
    ASSERT_TRUE(view.HasWindow());
    RECT item = view.m_hWnd->GetClientRect();
    EXPECT_EQ(view.m_Back.View().nWidth, item.Width()) << "0 x 0 keeps the item's size";
    EXPECT_EQ(view.m_Back.View().nHeight, item.Height());

    info.Set(1004, 64, 48);
    view.Attach(&dlg, info);
    EXPECT_EQ(view.m_hWnd->GetClientRect().Width(), 64);
    EXPECT_EQ(view.m_hWnd->GetClientRect().Height(), 48);
    EXPECT_EQ(view.m_Back.View().nWidth, 64);
    EXPECT_EQ(view.m_Back.View().nHeight, 48);
    view.m_Back.Clear(0x0000FF);
    view.Present();
    EXPECT_EQ(view.m_hWnd->GetClientPixel(10, 10) & 0xFFFFFF, view.m_hWnd->GetClientPixel(60, 40) & 0xFFFFFF);
    EXPECT_NE(view.m_hWnd->GetClientPixel(10, 10), 0u) << "the surface is shown";

    cCtrlBitmap none;
    info.Set(1999, 16, 16);
    none.Attach(&dlg, info);
    EXPECT_FALSE(none.HasWindow());
    none.Present(); // skipped, no window
}

struct NAMED {
    std::string m_strName;
    int nValue = 0;
};

// A data window as StepData drives it: its controls are bound to the work
// copy, SetData takes a record into it.
class cDataPage : public cTestDlg {
public:
    void SetData(NAMED* record) { m_Work = *record; }
    cVector<NAMED>* m_lpTable = nullptr;
    NAMED m_Work;
};

TEST_F(BindingTest, NameListsAndSteppingThroughRecords)
{
    cVector<NAMED> table{{"なし", 0}, {"剣", 1}, {"盾", 2}};
    cVector<cCtrlGroup<cCtrlCombo<short>, CTRL_COMBO_INFO<short>>> combos(1);
    short pick = 2;
    combos[0].m_Info.Set(1002, &pick, nullptr, 1);
    cDataPage page;
    page.m_lpTable = &table;
    page.m_Work = table[1];
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> edits(1);
    edits[0].m_Info.Set(1001, &page.m_Work.nValue, 0, 100, 0, 1);
    cCtrl no{CTRL_STATIC};
    page.Init(kBindDlg, nullptr, 1, &m_Manager);
    page.m_InitHook = [&](cTestDlg& d) {
        AddCtrls(&d, combos);
        AddCtrls(&d, edits);
        no.Attach(&d, 1005);
    };
    page.Create(0, true);
    cVector<std::string> names;
    SetComboNameList(combos, 1002, names, table);
    EXPECT_EQ(names, (cVector<std::string>{"001 剣", "002 盾"}));
    EXPECT_EQ(combos[0].m_Ctrl.m_hWnd->GetItemCount(), 2);
    combos[0].m_Ctrl.Load();
    EXPECT_EQ(combos[0].m_Ctrl.m_hWnd->GetCurSel(), 1) << "position p stands for record p + 1";

    // The edit of record 1 is written back before stepping; the steps wrap
    // within 1 .. n-1.
    NAMED* current = &table[1];
    int index = 1;
    page.LoadControls();
    edits[0].m_Ctrl.m_hWnd->SetText("77");
    StepData(&current, &index, +1, &page, &no);
    EXPECT_EQ(table[1].nValue, 77);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(current, &table[2]);
    EXPECT_EQ(edits[0].m_Ctrl.m_hWnd->GetText(), "2");
    EXPECT_EQ(no.m_hWnd->GetText(), "No.2");
    StepData(&current, &index, +1, &page, &no);
    EXPECT_EQ(index, 1);
    StepData(&current, &index, -1, &page, nullptr);
    EXPECT_EQ(index, 2);

    // Two records: record 1 in both directions.
    table.resize(2);
    index = 1;
    for (int delta : {-1, +1}) {
        StepData(&current, &index, delta, &page, nullptr);
        EXPECT_EQ(index, 1);
    }
}

} // namespace

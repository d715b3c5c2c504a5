// The bound controls in real dialogs under the offscreen Qt platform,
// driven by the window test harness.
#include "editor/ui/Controls.h"
#include "editor/ui/DemoDlg.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Text.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

constexpr int kValDlg = 7210;

// One edit per numeric case, a combo, a check box and a text edit.
void RegisterValTemplate()
{
    RegisterDialogTemplate(kValDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "数値";
        t.cx = 200;
        t.cy = 160;
        for (int i = 0; i < 8; ++i)
            t.vItems.push_back({1001 + i, eCtrlKind::Edit, "", 8, 8 + 14 * i, 80, 12, 0});
        t.vItems.push_back({1101, eCtrlKind::ComboBox, "", 100, 8, 80, 60, 0});
        t.vItems.push_back({1102, eCtrlKind::CheckBox, "確認", 100, 26, 80, 12, 0});
        t.vItems.push_back({IDOK, eCtrlKind::Button, "OK", 100, 130, 40, 14, 0});
        return t;
    });
}

class cValDlg : public cDlg {
public:
    explicit cValDlg(cWndManager* mgr)
    {
        SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION});
        Init(kValDlg, nullptr, 0, mgr);
        m_strName = "val";
    }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override { return BaseProc(hwnd, msg, wp, lp); }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        m_Bind(*this);
        LoadControls();
        m_bInitialized = 1;
    }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        if (LOWORD(wp) == IDOK && HIWORD(wp) == BN_CLICKED) {
            StoreControls();
            End(IDOK);
        }
    }
    std::function<void(cValDlg&)> m_Bind;
};

class ControlsTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterValTemplate();
        RegisterCtrlDemoTemplate();
    }
    static QLineEdit* Line(const cCtrl& c) { return qobject_cast<QLineEdit*>(dynamic_cast<cQtWnd*>(c.m_hWnd)->Widget()); }
    static std::string Text(const cCtrl& c) { return c.m_hWnd->GetText(); }

};

TEST_F(ControlsTest, NumericEditsKeepTypedValuesInTheirRanges)
{
    int pct = 50, big = 0, floorVal = 300, wide = 0;
    char small = 0;
    double speed = 1.0;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> gPct, gBig, gFloor, gWide;
    cCtrlGroup<cCtrlEditVal<char>, CTRL_EDITVAL_INFO<char>> gSmall;
    cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>> gSpeed;
    gPct.m_Info.Set(1001, &pct, 0, 100, 0, 1);
    gSpeed.m_Info.Set(1002, &speed, 0.0, 10.0, 2002, 0.1);
    gFloor.m_Info.Set(1003, &floorVal, 100, 999, 0, 1);
    gSmall.m_Info.Set(1004, &small, -10, 10, 0, 1);
    gBig.m_Info.Set(1005, &big, -999999, 999999, 0, 1);
    gWide.m_Info.Set(1006, &wide, -100, 100, 0, 1);
    cValDlg dlg(&m_Manager);
    dlg.m_Bind = [&](cValDlg& d) {
        AddCtrl(&d, gPct);
        AddCtrl(&d, gSpeed);
        AddCtrl(&d, gFloor);
        AddCtrl(&d, gSmall);
        AddCtrl(&d, gBig);
        AddCtrl(&d, gWide);
    };
    dlg.Create(0, true);
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.0") << "one decimal, from the step";
    Script("window val\n"
           "settext 1001 \ntype 1001 500\n"
           "settext 1002 \ntype 1002 1.27\n");
    RunScript();
    EXPECT_EQ(Text(gPct.m_Ctrl), "100");
    int s = -1, e = -1;
    gPct.m_Ctrl.m_hWnd->GetSel(s, e);
    EXPECT_EQ(s, 3) << "the caret stays where the typing left it";
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.27") << "the typed digits stay while the box has the focus";
    EXPECT_DOUBLE_EQ(gSpeed.m_Ctrl.GetValue(), 1.3);

    Script("window val\n"
           "type 1003 x\n" // focus leaves the double edit
           "settext 1003 \ntype 1003 5\n"
           "settext 1004 \ntype 1004 300\n"
           "settext 1005 9999999999\n"
           "settext 1006 -\n");
    RunScript();
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.3") << "leaving the box shows the rounded value";
    EXPECT_EQ(Text(gFloor.m_Ctrl), "100");
    EXPECT_EQ(Text(gSmall.m_Ctrl), "10");
    EXPECT_EQ(gSmall.m_Ctrl.GetValue(), 10);
    EXPECT_EQ(Text(gBig.m_Ctrl), "999999") << "a long digit string saturates, never wraps";
    EXPECT_EQ(Text(gWide.m_Ctrl), "-") << "a lone minus stands while typing";
    EXPECT_EQ(gWide.m_Ctrl.GetValue(), 0);

    // Letters never reach a numeric edit; full-width digits from the input
    // method arrive as ASCII and full-width letters are dropped.
    Script("window val\nsettext 1001 \ntype 1001 a7b\n");
    RunScript();
    EXPECT_EQ(Text(gPct.m_Ctrl), "7");
    gPct.m_Ctrl.m_hWnd->SetText("");
    QLineEdit* line = Line(gPct.m_Ctrl);
    line->setFocus();
    QInputMethodEvent ime;
    ime.setCommitString(QString::fromUtf8("１２ａ"));
    QCoreApplication::sendEvent(line, &ime);
    EXPECT_EQ(Text(gPct.m_Ctrl), "12");

    // The spin: one click adds the step; a step of 0 moves nothing.
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = 1;
    SendMessage(dlg.m_hWnd, WM_NOTIFY, 2002, reinterpret_cast<intptr_t>(&nm));
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.4");
    gSpeed.m_Ctrl.m_Step = 0;
    SendMessage(dlg.m_hWnd, WM_NOTIFY, 2002, reinterpret_cast<intptr_t>(&nm));
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.4");

    dlg.StoreControls();
    EXPECT_EQ(pct, 12);
    EXPECT_DOUBLE_EQ(speed, 1.4);
    EXPECT_EQ(floorVal, 100);
    EXPECT_EQ(small, 10);
    EXPECT_EQ(big, 999999);
    dlg.End(IDCANCEL);
}

TEST_F(ControlsTest, ComboCheckAndTextEditRoundTrip)
{
    int kind = 9, pct = 5, check = 2;
    std::string name = SJ("あいう");
    const std::string table[] = {"a", "b", "c", "d", "e", ""};
    cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>> gKind;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> gPct;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> gCheck;
    cCtrlGroup<cCtrlEdit, CTRLEDITDESC> gName;
    gKind.m_Info.Set(1101, &kind, table, 0);
    gPct.m_Info.Set(1001, &pct, 0, 100, 0, 1);
    gCheck.m_Info.Set(1102, &check);
    gName.m_Info.nID = 1002;
    gName.m_Info.lpStr = &name;
    gName.m_Info.nLimit = 5; // four bytes: two kana
    cValDlg dlg(&m_Manager);
    dlg.m_Bind = [&](cValDlg& d) {
        AddCtrl(&d, gKind);
        AddCtrl(&d, gPct);
        AddCtrl(&d, gCheck);
        AddCtrl(&d, gName);
    };
    Script("window val\ntype 1001 7\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(kind, 9) << "a value the list cannot show survives OK";
    EXPECT_EQ(pct, 57);
    EXPECT_EQ(check, 2) << "the partly-checked state round-trips";
    EXPECT_EQ(name, SJ("あい")) << "the byte limit cuts between characters";

    for (int v : {0, 1}) {
        check = v;
        kind = 2;
        cValDlg again(&m_Manager);
        again.m_Bind = dlg.m_Bind;
        Script("window val\nclick 1\n");
        EXPECT_EQ(again.DoModal(0), IDOK);
        RunScript();
        EXPECT_EQ(check, v);
        EXPECT_EQ(kind, 2);
    }
}

TEST_F(ControlsTest, DemoDialogBindsEveryKindAndIsPictured)
{
    DEMORECORD rec;
    rec.strName = SJ("勇者");
    rec.nLife = 120;
    rec.dSpeed = 2.5;
    rec.cDir = 1;
    rec.nKind = 2;
    rec.nGravity = 1;
    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    std::string shot = std::string(ZMB_ARTIFACT_DIR) + "/ctrl_demo_dialog.png";
    std::filesystem::remove(shot);
    cCtrlDemoDlg dlg(&rec, &m_Manager);
    Script("window ctrl-demo\nshot " + shot +
           "\nsettext 1201 魔法使い\nsettext 1202 \ntype 1202 80\nclick 1208\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(rec.strName, SJ("魔法使い"));
    EXPECT_EQ(rec.nLife, 80);
    EXPECT_DOUBLE_EQ(rec.dSpeed, 2.5);
    EXPECT_EQ(rec.cDir, 1);
    EXPECT_EQ(rec.nKind, 2);
    EXPECT_EQ(rec.nGravity, 0);
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    EXPECT_GT(img.width(), 200);
}

} // namespace

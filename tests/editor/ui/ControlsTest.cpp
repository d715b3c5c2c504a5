// The bound controls in real dialogs under the offscreen Qt platform,
// driven by the window test harness.
#include "editor/ui/Controls.h"
#include "editor/ui/DemoDlg.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"

#include "common/MessageBox.h"
#include "data/EdDatabase.h"
#include "platform/audio/AudioDevice.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Text.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

// The editor defines its sound preview player among its long-lived objects
// (editor/app); this test program stands in for the editor.
MCISOUND SoundPreview;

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
        // Edits 1001 to 1008, one every 14 units. The template has no up-down buttons: tests that
        // bind a spin ID such as 2001 or 2002 send its notification to the dialog by hand.
        for (int i = 0; i < 8; ++i)
            t.vItems.push_back({1001 + i, eCtrlKind::Edit, "", 8, 8 + 14 * i, 80, 12, 0});
        t.vItems.push_back({1101, eCtrlKind::ComboBox, "", 100, 8, 80, 60, 0});
        t.vItems.push_back({1102, eCtrlKind::CheckBox, "確認", 100, 26, 80, 12, 0});
        t.vItems.push_back({IDOK, eCtrlKind::Button, "OK", 100, 130, 40, 14, 0});
        return t;
    });
}

constexpr int kSliderDlg = 7211;

// Three sliders: one with a read-only value box, one whose box takes typed
// values, one without a box; edits with up-down buttons.
void RegisterSliderTemplate()
{
    RegisterDialogTemplate(kSliderDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "スライダー";
        t.cx = 220;
        t.cy = 160;
        t.vItems = {
            {1301, eCtrlKind::Slider, "", 8, 8, 120, 16, 0},
            {1302, eCtrlKind::Edit, "", 136, 10, 30, 12, ES_READONLY},
            {1303, eCtrlKind::Slider, "", 8, 28, 120, 16, 0},
            {1304, eCtrlKind::Edit, "", 136, 30, 30, 12, 0},
            {1305, eCtrlKind::Slider, "", 8, 48, 120, 16, 0},
        };
        // Edit 1401 + i sits beside spin 1411 + i. The spin test relies on this pairing and on
        // there being five rows.
        for (int i = 0; i < 5; ++i) {
            t.vItems.push_back({1401 + i, eCtrlKind::Edit, "", 8, 70 + 14 * i, 60, 12, 0});
            t.vItems.push_back({1411 + i, eCtrlKind::Spin, "", 68, 70 + 14 * i, 10, 12, 0});
        }
        t.vItems.push_back({IDOK, eCtrlKind::Button, "OK", 160, 140, 40, 14, 0});
        return t;
    });
}

// A dialog with no fixed controls: the test supplies m_Bind, which adds control groups during
// initialisation, after which the bound variables are loaded into them. OK writes the controls
// back and ends the dialog; ending it with IDCANCEL stores nothing, so a test can inspect the open
// dialog and discard it.
class cValDlg : public cDlg {
public:
    // The name is what a script's "window" line refers to, so tests sharing a template can still
    // tell their dialogs apart, as "slider" and "spins" do.
    explicit cValDlg(cWndManager* mgr, int resID = kValDlg, const char* name = "val")
    {
        SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION});
        Init(resID, nullptr, 0, mgr);
        m_strName = name;
    }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override { return BaseProc(hwnd, msg, wp, lp); }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        // Binding needs the child controls to exist and loading needs the bindings, so the order
        // is base class, bind, load.
        m_Bind(*this);
        LoadControls();
        m_bInitialized = 1;
    }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        // The notification code is checked as well as the ID, so another notification from the OK
        // button does not end the dialog.
        if (LOWORD(wp) == IDOK && HIWORD(wp) == BN_CLICKED) {
            // Storing reads from the controls, so it has to come before the dialog ends.
            StoreControls();
            End(IDOK);
        }
    }
    // Must be set before Create or DoModal, since calling an empty std::function throws. The
    // tests' lambdas capture control groups by reference, so the groups are declared ahead of the
    // dialog and outlive it.
    std::function<void(cValDlg&)> m_Bind;
};

class ControlsTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterValTemplate();
        RegisterSliderTemplate();
        RegisterCtrlDemoTemplate();
    }
    // Gives the Qt widget behind a control, for things the window interface does not cover, such
    // as input method events. The control must already be created; the result is null if its
    // widget is not a line edit.
    static QLineEdit* Line(const cCtrl& c) { return qobject_cast<QLineEdit*>(dynamic_cast<cQtWnd*>(c.m_hWnd)->Widget()); }
    static std::string Text(const cCtrl& c) { return c.m_hWnd->GetText(); }
    static std::string Text(HWND h) { return h->GetText(); }
    static QWidget* Widget(HWND h) { return dynamic_cast<cQtWnd*>(h)->Widget(); }
    // Finds one of the spin's two buttons by its Qt object name, "up" or "down"; null if the spin
    // has no child of that name.
    static QToolButton* Arrow(HWND spin, const char* name)
    {
        return Widget(spin)->findChild<QToolButton*>(QString::fromLatin1(name));
    }

};

TEST_F(ControlsTest, NumericEditsKeepTypedValuesInTheirRanges)
{
    int pct = 50, big = 0, floorVal = 300, wide = 0;
    char small = 0;
    double speed = 1.0;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> gPct, gBig, gFloor, gWide;
    cCtrlGroup<cCtrlEditVal<char>, CTRL_EDITVAL_INFO<char>> gSmall;
    cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>> gSpeed;
    // The arguments after the variable are minimum, maximum, ID of the up-down button (0 for none)
    // and step. The step also sets the decimals shown: 0.1 gives one.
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
    // 500 goes over the maximum and the box is rewritten to "100" while typing. For 1.27 the text
    // and the value part ways: the box keeps the typed digits, but the value is already rounded to
    // 1.3.
    Script("window val\n"
           "settext 1001 \ntype 1001 500\n"
           "settext 1002 \ntype 1002 1.27\n");
    RunScript();
    EXPECT_EQ(Text(gPct.m_Ctrl), "100");
    // Starting from -1 makes the check fail if GetSel writes nothing. Position 3 is just behind
    // the last digit of "100".
    int s = -1, e = -1;
    gPct.m_Ctrl.m_hWnd->GetSel(s, e);
    EXPECT_EQ(s, 3) << "the caret stays where the typing left it";
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.27") << "the typed digits stay while the box has the focus";
    EXPECT_DOUBLE_EQ(gSpeed.m_Ctrl.GetValue(), 1.3);

    // The x is refused as a letter, but typing it moves the focus to 1003, which makes the double
    // edit rewrite its text. Then 5 is raised to the minimum of 100, and 300, too large for a
    // char, must be clamped to 10 before it is narrowed. 9999999999 does not fit a 32-bit int
    // either and must end at 999999.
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
    // The minus is no number yet, so the value reads as 0 while the text is left alone; rewriting
    // it would make a negative number impossible to type.
    EXPECT_EQ(gWide.m_Ctrl.GetValue(), 0);

    // Letters never reach a numeric edit; full-width digits from the input
    // method arrive as ASCII and full-width letters are dropped.
    Script("window val\nsettext 1001 \ntype 1001 a7b\n");
    RunScript();
    EXPECT_EQ(Text(gPct.m_Ctrl), "7");
    gPct.m_Ctrl.m_hWnd->SetText("");
    QLineEdit* line = Line(gPct.m_Ctrl);
    line->setFocus();
    // A commit string reaches the line edit without any key presses, so filtering keys alone would
    // let it through.
    QInputMethodEvent ime;
    ime.setCommitString(QString::fromUtf8("１２ａ"));
    QCoreApplication::sendEvent(line, &ime);
    EXPECT_EQ(Text(gPct.m_Ctrl), "12");

    // The spin: one click adds the step; a step of 0 moves nothing.
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = 1;
    // Stands in for the up-down button: the dialog gets the spin's ID and a delta of 1 and must
    // route it to the edit bound to 2002. 1.3 plus one step of 0.1 is 1.4.
    SendMessage(dlg.m_hWnd, WM_NOTIFY, 2002, reinterpret_cast<intptr_t>(&nm));
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.4");
    gSpeed.m_Ctrl.m_Step = 0;
    SendMessage(dlg.m_hWnd, WM_NOTIFY, 2002, reinterpret_cast<intptr_t>(&nm));
    EXPECT_EQ(Text(gSpeed.m_Ctrl), "1.4");

    // Stores directly, without OK, so the dialog can be ended as cancelled afterwards with the
    // variables already written.
    dlg.StoreControls();
    EXPECT_EQ(pct, 12);
    EXPECT_DOUBLE_EQ(speed, 1.4);
    EXPECT_EQ(floorVal, 100);
    EXPECT_EQ(small, 10);
    EXPECT_EQ(big, 999999);
    dlg.End(IDCANCEL);
}

// An edit that keeps an untouched stored value outside its range shows it
// clamped but gives it back as it was; once typed over or stepped with the
// spin, the range holds. Any other edit stores the clamped value.
TEST_F(ControlsTest, AStoredValueOutsideTheRangeIsKeptUntilEdited)
{
    struct CASE {
        const char* szName;
        bool bKeep;
        const char* szScript; // steps on the open dialog ("" for none)
        bool bSpin;
        int nStored;
    };
    // The stored 0 lies one below the range 1 to 119, so the box shows 1. Typing that same 1 again
    // still counts as an edit and stores 1, though the text ends up unchanged. The spin steps from
    // the shown 1, not the held 0, and so stores 2.
    const CASE cases[] = {
        {"untouched", true, "", false, 0},
        {"untouched, clamping edit", false, "", false, 1},
        {"typed again as shown", true, "settext 1001 \ntype 1001 1\n", false, 1},
        {"typed below the range", true, "settext 1001 \ntype 1001 0\n", false, 1},
        {"typed within", true, "settext 1001 \ntype 1001 7\n", false, 7},
        {"spin up", true, "", true, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        short cell = 0;
        cCtrlGroup<cCtrlEditVal<short>, CTRL_EDITVAL_INFO<short>> g;
        g.m_Info.Set(1001, &cell, short(1), short(119), 2001, short(1));
        // Has to be set before Create, because that is when the value is loaded and the
        // out-of-range original is put aside.
        g.m_Ctrl.m_bKeepUntouched = c.bKeep;
        cValDlg dlg(&m_Manager);
        dlg.m_Bind = [&](cValDlg& d) { AddCtrl(&d, g); };
        dlg.Create(0, true);
        // Events still queued from opening are handled first; if one of them counted as an edit,
        // the untouched case would fail.
        qttest::Pump(20);
        EXPECT_EQ(Text(g.m_Ctrl), "1");
        if (*c.szScript) {
            Script(std::string("window val\n") + c.szScript);
            RunScript();
        }
        if (c.bSpin) {
            NMUPDOWN nm;
            nm.hdr.code = UDN_DELTAPOS;
            nm.iDelta = 1;
            SendMessage(dlg.m_hWnd, WM_NOTIFY, 2001, reinterpret_cast<intptr_t>(&nm));
        }
        dlg.StoreControls();
        EXPECT_EQ(cell, c.nStored);
        // Loaded again from a value within the range: nothing is held.
        cell = 40;
        // The second load must forget the first one's held value: in the untouched case, a 0 still
        // held would come back here in place of 40.
        dlg.LoadControls();
        dlg.StoreControls();
        EXPECT_EQ(cell, 40);
        dlg.End(IDCANCEL);
    }
}

TEST_F(ControlsTest, ComboCheckAndTextEditRoundTrip)
{
    // Awkward starting values: 9 is past the end of the combo's table and 2 is the third, partly
    // checked state of a check box.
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
    {
        // The selection can be read only while a dialog is open, and the main one below runs
        // modally, so a separate modeless dialog borrows the combo group first. It ends as
        // cancelled and leaves kind at 9.
        cValDlg shown(&m_Manager);
        shown.m_Bind = [&](cValDlg& d) { AddCtrl(&d, gKind); };
        shown.Create(0, true);
        EXPECT_EQ(gKind.m_Ctrl.m_hWnd->GetCurSel(), -1) << "a value past the items selects none";
        shown.End(IDCANCEL);
    }
    // Nothing clears the edit this time, so the 7 lands behind the loaded 5 and gives 57. Button 1
    // is IDOK.
    Script("window val\ntype 1001 7\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(kind, 9) << "a value the list cannot show survives OK";
    EXPECT_EQ(pct, 57);
    EXPECT_EQ(check, 2) << "the partly-checked state round-trips";
    EXPECT_EQ(name, SJ("あい")) << "the byte limit cuts between characters";

    // The two plain check states, each in a fresh dialog bound to the same groups. With kind now
    // at 2, an item the list does have, the ordinary combo path is covered too.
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

TEST_F(ControlsTest, SliderAndItsValueBoxFollowEachOther)
{
    int red = 300, pct = 40, plain = 5;
    cCtrlGroup<cCtrlSlider, CTRL_SLIDER_INFO> gRed, gPct, gPlain;
    // The numbers after the variable are minimum, maximum, page step and line step; the last
    // argument is the ID of the value box, 0 for a slider without one.
    gRed.m_Info.Set(1301, &red, 0, 255, 30, 1, 1302);
    gPct.m_Info.Set(1303, &pct, 0, 100, 10, 1, 1304);
    gPlain.m_Info.Set(1305, &plain, -10, 10, 5, 5, 0);
    cValDlg dlg(&m_Manager, kSliderDlg, "slider");
    dlg.m_Bind = [&](cValDlg& d) {
        AddCtrl(&d, gRed);
        AddCtrl(&d, gPct);
        AddCtrl(&d, gPlain);
    };
    dlg.Create(0, true);
    HWND redBox = GetDlgItem(dlg.m_hWnd, 1302);
    HWND pctBox = GetDlgItem(dlg.m_hWnd, 1304);
    EXPECT_EQ(gRed.m_Ctrl.GetPos(), 255) << "a bound value past the range shows at its end";
    EXPECT_EQ(Text(redBox), "255");
    EXPECT_EQ(Text(pctBox), "40");
    auto* pctSlider = qobject_cast<QSlider*>(Widget(gPct.m_Ctrl.m_hWnd));
    ASSERT_NE(pctSlider, nullptr);
    EXPECT_EQ(pctSlider->pageStep(), 10);
    EXPECT_EQ(pctSlider->maximum(), 100);

    // A drag shows in the box at once; the read-only box takes no typing; a
    // value typed into the other box is kept in the range and moves its
    // slider.
    Script("window slider\nslide 1301 128\ntype 1302 9\nsettext 1304 \ntype 1304 150\n");
    // The 9 typed into the read-only box must leave "128" standing. The 150 typed into the other
    // box is cut to 100, and both its slider and its text end there.
    RunScript();
    EXPECT_EQ(Text(redBox), "128");
    EXPECT_EQ(gPct.m_Ctrl.GetPos(), 100);
    EXPECT_EQ(Text(pctBox), "100");

    // Page Down on the slider moves it one page and shows in its box.
    pctSlider->setFocus();
    // Sent straight to the widget to go through Qt's own key handling: from 100, one page of 10
    // down is 90.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(pctSlider, &down);
    EXPECT_EQ(gPct.m_Ctrl.GetPos(), 90);
    EXPECT_EQ(Text(pctBox), "90");

    // Disabling the slider disables its box; a disabled slider cannot be
    // dragged.
    gRed.m_Ctrl.Enable(false);
    EXPECT_FALSE(Widget(gRed.m_Ctrl.m_hWnd)->isEnabled());
    EXPECT_FALSE(Widget(redBox)->isEnabled());
    // The drag to 3 must fail, so OK stores the 128 from before: a disabled slider still gives its
    // position. Slider 1305 lands on 7 although its steps are 5, so a dragged position is not
    // rounded to a step.
    Script("window slider\nslide 1301 3\nslide 1305 7\nclick 1\n");
    RunScript();
    EXPECT_EQ(red, 128) << "OK stores the slider's position";
    EXPECT_EQ(pct, 90);
    EXPECT_EQ(plain, 7);
}

TEST_F(ControlsTest, SpinArrowsStopAtTheEndsOfTheEditsRange)
{
    struct CASE {
        const char* szName;
        double dMin, dMax, dStep, dStart;
        bool bFloat;
        int nUpClicks;
        const char* szShown;
        bool bUp, bDown; // the arrows afterwards
    };
    // An arrow is off when the value has no room in its direction. From 98 a step of 5 would give
    // 103, so it stops at 100 and the up arrow goes off. From 0.8 two clicks reach 1.0 and the
    // third changes nothing. With a step of 0 both arrows are off, even in mid-range.
    const CASE cases[] = {
        {"int at the maximum", 0, 10, 1, 10, false, 0, "10", false, true},
        {"int at the minimum", 0, 10, 1, 0, false, 0, "0", true, false},
        {"int step 5 near the top reaches it", 0, 100, 5, 98, false, 1, "100", false, true},
        {"double 0.1 steps up to the end", 0, 1, 0.1, 0.8, true, 3, "1.0", false, true},
        {"step 0 spins nothing", 0, 10, 0, 5, false, 1, "5", false, false},
    };
    int ints[5] = {};
    double doubles[5] = {};
    // Both vectors get a group for each row, though only the one matching bFloat is bound, so that
    // index i means the same row in either. Holding the groups by pointer keeps their addresses
    // fixed while the vectors grow.
    cVector<std::unique_ptr<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>>> gInts;
    cVector<std::unique_ptr<cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>>>> gDoubles;
    for (int i = 0; i < 5; ++i) {
        const CASE& c = cases[i];
        gInts.push_back(std::make_unique<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>>());
        gDoubles.push_back(std::make_unique<cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>>>());
        if (c.bFloat) {
            doubles[i] = c.dStart;
            gDoubles[i]->m_Info.Set(1401 + i, &doubles[i], c.dMin, c.dMax, 1411 + i, c.dStep);
        } else {
            ints[i] = static_cast<int>(c.dStart);
            gInts[i]->m_Info.Set(1401 + i, &ints[i], static_cast<int>(c.dMin), static_cast<int>(c.dMax), 1411 + i,
                                 static_cast<int>(c.dStep));
        }
    }
    cValDlg dlg(&m_Manager, kSliderDlg, "spins");
    dlg.m_Bind = [&](cValDlg& d) {
        for (int i = 0; i < 5; ++i) {
            if (cases[i].bFloat)
                AddCtrl(&d, *gDoubles[i]);
            else
                AddCtrl(&d, *gInts[i]);
        }
    };
    dlg.Create(0, true);
    // A click on a spin's ID presses its up arrow. Rows with no clicks check the arrows as they
    // stand right after loading.
    std::string script = "window spins\n";
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < cases[i].nUpClicks; ++k)
            script += "click " + std::to_string(1411 + i) + "\n";
    Script(script);
    RunScript();
    for (int i = 0; i < 5; ++i) {
        const CASE& c = cases[i];
        SCOPED_TRACE(c.szName);
        HWND spin = GetDlgItem(dlg.m_hWnd, 1411 + i);
        EXPECT_EQ(Text(GetDlgItem(dlg.m_hWnd, 1401 + i)), c.szShown);
        EXPECT_EQ(Arrow(spin, "up")->isEnabled(), c.bUp);
        EXPECT_EQ(Arrow(spin, "down")->isEnabled(), c.bDown);
    }

    // The down arrow walks the double back from the top; a new range moves
    // the arrows' ends without rewriting the text.
    Arrow(GetDlgItem(dlg.m_hWnd, 1414), "down")->click();
    EXPECT_EQ(Text(GetDlgItem(dlg.m_hWnd, 1404)), "0.9");
    // Row 0 still shows 10. With the maximum at 5 the up arrow has no room although the text
    // stays; with the maximum at 50 the same 10 has room again.
    gInts[0]->m_Ctrl.SetRange(0, 5);
    EXPECT_EQ(Text(GetDlgItem(dlg.m_hWnd, 1401)), "10");
    EXPECT_FALSE(Arrow(GetDlgItem(dlg.m_hWnd, 1411), "up")->isEnabled());
    gInts[0]->m_Ctrl.SetRange(0, 50);
    EXPECT_TRUE(Arrow(GetDlgItem(dlg.m_hWnd, 1411), "up")->isEnabled());
    dlg.End(IDCANCEL);
}

TEST_F(ControlsTest, SoundComboPlaysTheChosenSoundOrSaysWhyNot)
{
    // With the null device the test needs no sound hardware.
    AudioUseNullDevice(true);
    cTempProject::WriteBytes(m_Project.Root() / "wave" / "free.wav", audiotest::Wav({1, 1, 22050, 16, 16}, 2205));
    cTempProject::WriteBytes(m_Project.Root() / "wave" / "jump.wav", audiotest::Wav({1, 1, 22050, 16, 16}, 2205));
    // The sound table is global, so the test works on its own four entries and puts the copy back
    // at the end.
    cVector<cEdSound> keep = Database.m_Sound;
    Database.m_Sound.clear();
    // The index here is the combo position used below. Only jump.wav exists on disk: position 2
    // fails for want of a file and position 3 for its type.
    for (const char* path : {"", "wave\\jump.wav", "wave\\missing.wav", "wave\\jump.ogg"}) {
        cEdSound s;
        s.m_strName = "s";
        s.m_strPath = path;
        Database.m_Sound.push_back(s);
    }
    InitMCISound(SoundPreview);
    // A player that is switched off reports success for a sound it cannot play, so the rows below
    // would mean nothing if this failed.
    ASSERT_TRUE(OpenMCISound(SoundPreview, "waveaudio", {"wave\\free.wav"}));
    std::vector<std::string> boxes;
    // Records the text and answers OK at once, so no box waits for a user. The handler refers to a
    // local vector and must be taken out again before the test returns.
    MessageBoxHandler prev = SysSetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });

    int sound = 0;
    cVector<std::string> names;
    MakeDataNameList(names, Database.m_Sound, SJ("なし").c_str(), 0, 2, 0);
    // Gives the list a fifth item, position 4, with no entry behind it in the table of four
    // sounds.
    names.push_back("04 past the table");
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> combos(1);
    combos[0].m_Info.Set(1101, &sound, nullptr, 0);
    // The items come from this list, as no fixed table is passed to Set. Only its address is kept,
    // so names has to outlive the dialog.
    combos[0].m_Info.lpList = &names;
    cValDlg dlg(&m_Manager);
    dlg.m_Bind = [&](cValDlg& d) { AddCtrls(&d, combos); };
    dlg.Create(0, true);

    struct CASE {
        const char* szName;
        int nPos;
        int nResult;
        bool bBox;
    };
    // A message box is due only when a sound was really chosen and could not be played. Choosing
    // none, an item past the table or no selection at all gives 0 silently.
    const CASE cases[] = {
        {"none chosen", 0, 0, false},       {"a wave file plays", 1, 1, false},
        {"a missing file", 2, 0, true},     {"not a wave or MIDI file", 3, 0, true},
        {"past the sound table", 4, 0, false}, {"no selection", -1, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        boxes.clear();
        // Without the stop, the sound started by the second row could still be marked as playing
        // when the third expects -1.
        StopMCISound(SoundPreview, false);
        combos[0].m_Ctrl.m_hWnd->SetCurSel(c.nPos);
        EXPECT_EQ(PlayComboSound(dlg.m_hWnd, combos, 1101), c.nResult);
        EXPECT_EQ(boxes, c.bBox ? std::vector<std::string>{"読み込み失敗！"} : std::vector<std::string>{});
        // nPlaying is 0 while the sound plays and -1 when nothing does.
        EXPECT_EQ(SoundPreview.nPlaying, c.nResult ? 0 : -1);
    }
    EXPECT_EQ(PlayComboSound(dlg.m_hWnd, combos, 1102), 0) << "a page without that combo box plays nothing";
    m_nCloseRequestsExpected = 1; // and it is reported as the page's fault
    // A switched-off player counts as playing and shows nothing.
    ReleaseMCISound(SoundPreview);
    // Position 2 is the missing file, which gave 0 and a box above. With the player released the
    // same choice must give 1 and no box.
    combos[0].m_Ctrl.m_hWnd->SetCurSel(2);
    boxes.clear();
    EXPECT_EQ(PlayComboSound(dlg.m_hWnd, combos, 1101), 1);
    EXPECT_TRUE(boxes.empty());

    SysSetMessageBoxHandler(prev);
    dlg.End(IDCANCEL);
    Database.m_Sound = keep;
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
    rec.nBright = 40;
    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    std::string shot = std::string(ZMB_ARTIFACT_DIR) + "/ctrl_demo_dialog.png";
    // Removes the picture of an earlier run, which could otherwise satisfy the image check at the
    // end.
    std::filesystem::remove(shot);
    cCtrlDemoDlg dlg(&rec, &m_Manager);
    // The picture is taken before any edit, so it shows the record as loaded. Edit 1202 is
    // emptied, given 80 and stepped once by spin 1203, which makes 81; the click on 1208 turns
    // gravity from 1 to 0. Speed, direction and kind are not touched and must come back from OK
    // unchanged.
    Script("window ctrl-demo\nshot " + shot +
           "\nsettext 1201 魔法使い\nsettext 1202 \ntype 1202 80\nclick 1203\nclick 1208\nslide 1211 70\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(rec.strName, SJ("魔法使い"));
    EXPECT_EQ(rec.nLife, 81) << "typed 80, then one up-arrow step";
    EXPECT_DOUBLE_EQ(rec.dSpeed, 2.5);
    EXPECT_EQ(rec.cDir, 1);
    EXPECT_EQ(rec.nKind, 2);
    EXPECT_EQ(rec.nGravity, 0);
    EXPECT_EQ(rec.nBright, 70);
    // Loading the file proves that it was written and is a readable image; a missing or broken one
    // gives a null image.
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    EXPECT_GT(img.width(), 200);
}

} // namespace

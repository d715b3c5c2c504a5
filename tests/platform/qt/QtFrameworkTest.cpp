// The window framework on Qt, driven through the test harness.
#include "common/CtrlEdit.h"
#include "common/Dlg.h"
#include "common/FileDialogs.h"
#include "common/MainWnd.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"
#include "tests/support/TestDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QRawFont>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Template ids for these tests. Within the templates, controls 1 and 2 are IDOK and IDCANCEL,
// which cDemoDlg answers by ending the dialog.
constexpr int kDemoDlg = 700;
constexpr int kNameDlg = 701;
constexpr int kPageA = 702;
constexpr int kPageB = 703;
constexpr int kToolDlg = 704;
constexpr int kScrollDlg = 705;
constexpr int kAccel = 710;
constexpr int kCmdSave = 40010;

// Registers functions that build a template, not finished templates. The fixture calls this before
// each test, so the dialogs can be created by id.
void RegisterTemplates()
{
    RegisterDialogTemplate(kDemoDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "デモダイアログ";
        t.cx = 220;
        t.cy = 110;
        // Each item gives id, kind, text, x, y, width, height and style. The texts mix kana, kanji
        // and full-width forms, because the screenshot test checks that the font covers them.
        t.vItems = {
            {100, eCtrlKind::Static, "キャラクター名を入力してください：", 8, 8, 200, 10, 0},
            {1001, eCtrlKind::Edit, "", 8, 20, 120, 12, 0},
            {1002, eCtrlKind::ComboBox, "", 8, 38, 120, 60, 0},
            {1005, eCtrlKind::CheckBox, "重力を有効にする", 8, 56, 120, 12, 0},
            {101, eCtrlKind::GroupBox, "設定（ステージ）", 136, 16, 76, 52, 0},
            {1004, eCtrlKind::Button, "適用", 144, 30, 60, 14, 0},
            {1, eCtrlKind::Button, "ＯＫ", 100, 86, 50, 14, 0},
            {2, eCtrlKind::Button, "キャンセル", 160, 86, 50, 14, 0},
        };
        return t;
    });
    RegisterDialogTemplate(kNameDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "名前入力";
        t.cx = 120;
        t.cy = 60;
        // Two single-line edits and one with ES_MULTILINE, so that the typing tests can try the
        // limits of both sorts.
        t.vItems = {
            {1001, eCtrlKind::Edit, "", 8, 8, 100, 12, 0},
            {1002, eCtrlKind::Edit, "", 8, 26, 100, 12, 0},
            {1003, eCtrlKind::Edit, "", 8, 40, 100, 24, ES_MULTILINE},
            {1, eCtrlKind::Button, "OK", 60, 44, 50, 14, 0},
        };
        return t;
    });
    // Makes one template function per caption. The inner lambda keeps just the pointer, which
    // stays valid because the captions passed in are string literals.
    auto page = [](const char* caption) {
        return [caption] {
            DLGTEMPLATE t;
            t.strCaption = caption;
            t.cx = 160;
            t.cy = 80;
            t.vItems = {{1001, eCtrlKind::Edit, "", 8, 8, 100, 12, 0}};
            return t;
        };
    };
    RegisterDialogTemplate(kPageA, page("基本設定"));
    RegisterDialogTemplate(kPageB, page("詳細設定"));
    RegisterDialogTemplate(kToolDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "ツール";
        t.cx = 80;
        t.cy = 40;
        return t;
    });
    // Control 1008 is the bar that the arrow key test names in SetAutoScrollIds; the two ids must
    // agree.
    RegisterDialogTemplate(kScrollDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "スクロール";
        t.cx = 120;
        t.cy = 80;
        t.vItems = {
            {1001, eCtrlKind::Edit, "", 8, 8, 60, 12, 0},
            {1008, eCtrlKind::ScrollBar, "", 0, 0, 10, 10, 0},
        };
        return t;
    });
    // Ctrl+S sends kCmdSave.
    RegisterAccelTable(kAccel, {{FCONTROL, 'S', kCmdSave}});
}

// The test dialog, placed and named, that ends on OK (storing its controls)
// and on Cancel.
class cDemoDlg : public cTestDlg {
public:
    // The name is what a script's "window" step looks for, so it must be set before the script
    // runs. The layout set here is a default that a test may replace before creating the dialog.
    cDemoDlg(int resID, cWndManager* mgr, const char* name)
    {
        SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION});
        Init(resID, nullptr, 0, mgr);
        m_strName = name;
    }
    // The base class runs first, so a test's command hook sees the dialog before it ends; the
    // scroll test reads the bar's position that way. On OK the controls are stored before End, as
    // the tests read the stored strings once DoModal has returned. Cancel stores nothing.
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cTestDlg::OnCommand(wp, lp);
        if (LOWORD(wp) == IDOK && HIWORD(wp) == BN_CLICKED) {
            StoreControls();
            End(IDOK);
        } else if (LOWORD(wp) == IDCANCEL) {
            End(IDCANCEL);
        }
    }
};

// Records OnChange and the changes that reach it.
class cCountCtrl : public cCtrl {
public:
    // The type is passed on to cCtrl, so one class can stand for a combo box, a button or an edit.
    explicit cCountCtrl(int type) : cCtrl(type) {}
    void OnChange() override { ++m_nChanges; }
    void Store() override { m_nStores++; }
    int m_nChanges = 0;
    int m_nStores = 0;
};

class QtFrameworkTest : public cQtTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the templates are registered.
        cQtTest::SetUp();
        RegisterTemplates();
    }
};

TEST_F(QtFrameworkTest, AcceleratorsReachOnlyTheActiveOfTwoWindows)
{
    // Both windows use the same template and the same accelerator table, so just the active window
    // can decide who gets the command.
    cDemoDlg a(kToolDlg, &m_Manager, "A"), b(kToolDlg, &m_Manager, "B");
    a.Create(0, true);
    b.Create(0, true);
    a.AddAccelerator(a.m_hWnd, kAccel);
    b.AddAccelerator(b.m_hWnd, kAccel);
    SysWnd().SetActiveWindow(b.m_hWnd);
    Pump(20);
    Script("window B\nkey S ctrl\n");
    RunScript();
    // Counts kCmdSave commands whose high word is ACCEL_COMMAND, so the same id arriving from a
    // control or menu would not be counted.
    auto saves = [](const cDemoDlg& d) {
        return std::count(d.m_vCommands.begin(), d.m_vCommands.end(), MAKEWPARAM(kCmdSave, ACCEL_COMMAND));
    };
    EXPECT_EQ(saves(a), 0);
    EXPECT_EQ(saves(b), 1);
}

// Sends itself command 11 while it is still handling command 10. The message goes through BaseProc
// like one from outside, so it would be recorded as 11 if it were let through.
class cGuardWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
    void OnCommand(uintptr_t wp, intptr_t) override
    {
        m_vCommands.push_back(LOWORD(wp));
        if (LOWORD(wp) == 10)
            SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(11, 0), 0);
    }
    std::vector<int> m_vCommands;
};

TEST_F(QtFrameworkTest, ACommandSentDuringACommandIsDropped)
{
    cGuardWnd w;
    w.m_strName = "main";
    w.SetLayout({.nClientW = 320, .nClientH = 200, .nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480,
                 .dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, .nStatusKind = 1});
    w.Init(0, nullptr, &m_Manager);
    ASSERT_TRUE(w.Create("メイン"));
    w.Show(true);
    Script("window main\ncommand 10\ncommand 12\n");
    RunScript();
    // 11 is missing because it came within 10. 12 is there, which shows that commands are accepted
    // again once 10 has returned.
    EXPECT_EQ(w.m_vCommands, (std::vector<int>{10, 12}));
    RECT rc;
    w.GetClientRect(&rc);
    // The client area was asked for as 320 by 200. GetClientRect counts the status strip too,
    // hence 200 + 20 = 220 below.
    EXPECT_EQ(rc.right, 320);
    EXPECT_EQ(rc.bottom, 220) << "status kind 1 adds its 20 pixels";
    w.m_hWnd->Destroy();
}

TEST_F(QtFrameworkTest, AModalDialogDispatchesByIdAndStoresOnOk)
{
    // Follows one dialog from set-up to OK: controls are attached in the init hook, the script
    // acts as the user, and the checks come after DoModal has returned. The controls and the
    // string are locals that outlive the loop.
    cDemoDlg dlg(kDemoDlg, &m_Manager, "demo");
    // SJ gives the text in CP932, the encoding in which the controls exchange strings; the script
    // itself is written in UTF-8.
    std::string name = SJ("勇者");
    cCtrlEdit edit;
    cCountCtrl combo(CTRL_COMBO), button(CTRL_BUTTON);
    int comboSeen = -1;
    // Runs while the dialog is being set up, when its child windows exist and can be attached.
    // Controls put into m_Ctrls take part in the dispatch by id and in StoreControls.
    dlg.m_InitHook = [&](cTestDlg& d) {
        CTRLEDITDESC desc;
        desc.nID = 1001;
        // The edit keeps this address and writes the text back to it when the controls are stored
        // on OK.
        desc.lpStr = &name;
        edit.Attach(&d, desc);
        combo.Attach(&d, 1002);
        button.Attach(&d, 1004);
        d.m_Ctrls.push_back(&edit);
        d.m_Ctrls.push_back(&combo);
        d.m_Ctrls.push_back(&button);
        combo.m_hWnd->AddItem(SJ("歩く"));
        combo.m_hWnd->AddItem(SJ("跳ぶ"));
        combo.m_hWnd->SetCurSel(1); // programmatic: no notification
        // Taken before the user's choice is imitated below, so that the two kinds of selection can
        // be told apart.
        comboSeen = combo.m_nChanges;
        // The user picks an entry.
        auto* box = qobject_cast<QComboBox*>(dynamic_cast<cQtWnd*>(combo.m_hWnd)->Widget());
        // Qt emits activated just for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself to stand for the user.
        box->setCurrentIndex(0);
        emit box->activated(0);
    };
    // Set before DoModal, which blocks until a step ends the dialog. Here the last click, on
    // control 1, does so.
    Script("window demo\nsettext 1001 魔法使い\nclick 1004\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(comboSeen, 0) << "a programmatic selection does not notify";
    EXPECT_EQ(combo.m_nChanges, 1);
    EXPECT_EQ(name, SJ("魔法使い"));
    // Stored once, by the OK command.
    EXPECT_EQ(combo.m_nStores, 1);
    EXPECT_NE(std::find(dlg.m_vCommands.begin(), dlg.m_vCommands.end(), MAKEWPARAM(1004, BN_CLICKED)),
              dlg.m_vCommands.end());
    EXPECT_NE(std::find(dlg.m_vCommands.begin(), dlg.m_vCommands.end(), MAKEWPARAM(1001, EN_UPDATE)),
              dlg.m_vCommands.end())
        << "programmatic text changes notify EN_UPDATE";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// How a modal dialog ends on the display, as the headless platform's
// tests expect it too: the result given by End stands, the dialog is hidden
// at once but stays a window until its loop has returned, and one that ends
// while it is being set up is never shown.
TEST_F(QtFrameworkTest, AnEndedModalDialogIsHiddenAndGoesWhenItsLoopReturns)
{
    // The same dialog is ended in two places: from the init hook with 3, and from a button command
    // with 7. DoModal must return the matching number.
    for (bool inInit : {false, true}) {
        SCOPED_TRACE(inInit ? "ended while set up" : "ended by a command");
        cDemoDlg dlg(kDemoDlg, &m_Manager, "demo");
        HWND window = nullptr;
        // The first two start as the opposite of what is expected, so a command hook that never
        // ran fails the test.
        bool liveAfterEnd = false, shownAfterEnd = true, shown = false;
        dlg.m_InitHook = [&](cTestDlg& d) {
            window = d.m_hWnd;
            if (inInit)
                d.End(3);
        };
        dlg.m_CommandHook = [&](uintptr_t wp) {
            if (LOWORD(wp) != 1004)
                return;
            // The state is looked at right after End, while the command is still being handled and
            // the modal loop has not returned.
            dlg.End(7);
            liveAfterEnd = cNativeWnd::IsLiveWnd(window);
            // A window that is no longer live must not be asked whether it is visible, so the live
            // check comes first.
            shownAfterEnd = liveAfterEnd && window->IsVisible();
        };
        // Shown: the button is pressed; a dialog still shown after that is
        // closed, so that a fault fails instead of hanging.
        QTimer press, giveUp;
        // Both timers are started before DoModal because it does not return until the dialog has
        // ended; they fire inside its loop.
        press.setSingleShot(true);
        QObject::connect(&press, &QTimer::timeout, [&] {
            shown = cNativeWnd::IsLiveWnd(window) && window->IsVisible();
            if (shown)
                SendMessage(window, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), 0);
        });
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&] {
            // The result -5 matches neither expected value, so a dialog that had to be closed this
            // way fails the comparison after DoModal.
            if (cNativeWnd::IsLiveWnd(window))
                dlg.End(-5);
        });
        press.start(50);
        giveUp.start(3000);
        EXPECT_EQ(dlg.DoModal(0), inInit ? 3 : 7);
        // A dialog that ended while being set up must not have been visible when the press timer
        // looked, so its button was never pressed.
        EXPECT_EQ(shown, !inInit);
        if (!inInit) {
            EXPECT_TRUE(liveAfterEnd);
            EXPECT_FALSE(shownAfterEnd);
        }
        EXPECT_FALSE(cNativeWnd::IsLiveWnd(window));
        // An entry left on the modal stack would outlive this dialog, which is a local of the
        // loop.
        EXPECT_TRUE(cDlg::ModalStack().empty());
        // Events still waiting run here, with the dialog and the timers still in scope. A press
        // timer that has yet to fire finds the window gone and does nothing.
        qttest::Pump(100);
    }
}

// Keeps the key codes that reach the control, in order, so a key delivered twice would show.
class cKeyCtrl : public cCtrl {
public:
    cKeyCtrl() : cCtrl(CTRL_EDITSTR) {}
    void OnKeyDown(int key, intptr_t, int) override { m_vKeys.push_back(key); }
    std::vector<int> m_vKeys;
};

TEST_F(QtFrameworkTest, TheHookForwardsArrowKeysFromAControlToTheModalDialog)
{
    // Names the ids of the automatic scroll bars. The template has 1008 but no 1009, and the
    // layout below asks for the horizontal bar alone.
    cDlg::SetAutoScrollIds(1008, 1009);
    cDemoDlg dlg(kScrollDlg, &m_Manager, "scroll");
    dlg.SetLayout({.nClientW = 200, .nClientH = 100, .nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480,
                   .dwStyle = WS_POPUP | WS_CAPTION, .nLayoutFlags = LAYOUT_HSCROLL});
    cKeyCtrl keys;
    int pos = -1;
    dlg.m_InitHook = [&](cTestDlg& d) {
        keys.Attach(&d, 1001);
        d.m_Ctrls.push_back(&keys);
        // The range must be wider than one line, or Right could not move the bar from 0 to 1.
        d.m_HScroll.SetRange(0, 10);
        // The focus is on the edit, not on the dialog: the key has to get from the control to the
        // dialog for the bar to move.
        keys.m_hWnd->SetFocus();
        SysWnd().SetActiveWindow(d.m_hWnd);
    };
    // Key 39 is VK_RIGHT and command 2 is IDCANCEL. The wait leaves time for the key to be handled
    // before the dialog closes.
    Script("window scroll\nkey 39\nwait 50\ncommand 2\n");
    // The position is read at the Cancel command, while the dialog and its bar still exist.
    // Without that command it would stay at -1.
    dlg.m_CommandHook = [&](uintptr_t wp) {
        if (LOWORD(wp) == IDCANCEL)
            pos = dlg.m_HScroll.GetPos();
    };
    dlg.DoModal(0);
    RunScript();
    EXPECT_EQ(pos, 1) << "Right scrolls the automatic bar one line";
    EXPECT_EQ(keys.m_vKeys, std::vector<int>{VK_RIGHT}) << "and reaches the controls of a modal dialog";
}

TEST_F(QtFrameworkTest, AMultiLineEditWrapsTypedTextOntoTheNextLine)
{
    cDemoDlg dlg(kNameDlg, &m_Manager, "name");
    std::string text;
    cCtrlEdit edit;
    dlg.m_InitHook = [&](cTestDlg& d) {
        CTRLEDITDESC desc;
        desc.nID = 1003;
        desc.lpStr = &text;
        // Four columns and two lines hold eight characters. From "abcdefghij" the edit keeps
        // "abcd" and "efgh", puts a line break between them by itself and refuses "i" and "j".
        desc.nCols = 4;
        desc.nLines = 2;
        edit.Attach(&d, desc);
        d.m_Ctrls.push_back(&edit);
    };
    Script("window name\ntype 1003 abcdefghij\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(text, "abcd\r\nefgh") << "the ninth character would make a third line";
}

TEST_F(QtFrameworkTest, NameEntryLimitsHoldWhenTyping)
{
    cDemoDlg dlg(kNameDlg, &m_Manager, "name");
    std::string latin, kana;
    cCtrlEdit e1, e2;
    dlg.m_InitHook = [&](cTestDlg& d) {
        CTRLEDITDESC desc;
        desc.nID = 1001;
        desc.lpStr = &latin;
        // The limit of 4 would let "abcd" in; the 3 columns are what stop the fourth character.
        // With bCountChars the limit counts characters, not bytes: three kana take 6 bytes in
        // CP932 and are still accepted.
        desc.nLimit = 4;
        desc.nCols = 3;
        desc.nLines = 1;
        desc.bCountChars = 1;
        e1.Attach(&d, desc);
        // The same description is used again for the second edit, with just the id and the target
        // string changed, so both have equal limits.
        desc.nID = 1002;
        desc.lpStr = &kana;
        e2.Attach(&d, desc);
        d.m_Ctrls.push_back(&e1);
        d.m_Ctrls.push_back(&e2);
    };
    Script("window name\ntype 1001 abcd\ntype 1002 あいうえ\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(latin, "abc");
    EXPECT_EQ(kana, SJ("あいう"));
    // Three characters of two bytes each.
    EXPECT_EQ(kana.size(), 6u);
}

// Characters CP932 cannot hold never reach an edit, typed or committed by
// the input method; the others around them do.
TEST_F(QtFrameworkTest, CharactersWithoutACp932FormAreRefused)
{
    cDemoDlg dlg(kNameDlg, &m_Manager, "name");
    std::string typed, committed;
    cCtrlEdit e1, e2;
    dlg.m_InitHook = [&](cTestDlg& d) {
        CTRLEDITDESC desc;
        desc.nID = 1001;
        desc.lpStr = &typed;
        // Room for 16 characters, so whatever is missing at the end was refused for its encoding
        // and not for its length.
        desc.nLimit = 16;
        desc.nCols = 16;
        desc.nLines = 1;
        e1.Attach(&d, desc);
        desc.nID = 1002;
        desc.lpStr = &committed;
        e2.Attach(&d, desc);
        d.m_Ctrls.push_back(&e1);
        d.m_Ctrls.push_back(&e2);
        // Delayed until the modal loop is running. The script's wait of 100 ms is longer than
        // these 50, so the text is committed before OK is pressed.
        QTimer::singleShot(50, [&] {
            auto* w = dynamic_cast<cQtWnd*>(GetDlgItem(d.m_hWnd, 1002))->Widget();
            w->setFocus();
            // Input methods deliver finished text in an event of their own, not as key presses, so
            // this checks a second way into the edit.
            QInputMethodEvent ev;
            ev.setCommitString(QString::fromUtf8("あ한い"));
            QCoreApplication::sendEvent(w, &ev);
        });
    };
    Script("window name\ntype 1001 a한bä\nwait 100\nclick 1\n");
    EXPECT_EQ(dlg.DoModal(0), IDOK);
    RunScript();
    // The Hangul syllable and the a with umlaut have no CP932 code. The letters before and between
    // them are kept, so one bad character does not discard the rest.
    EXPECT_EQ(typed, "ab");
    EXPECT_EQ(committed, SJ("あい"));
}

// A page with one edit that tells its sheet about changes and counts how often it is asked to
// apply. It takes the set-up of cDemoDlg but not its way of ending.
class cPageDlg : public cDemoDlg {
public:
    cPageDlg(int resID, cWndManager* mgr) : cDemoDlg(resID, mgr, "")
    {
        m_nKind = 2;
        m_InitHook = [this](cTestDlg& d) {
            m_Edit.Attach(&d, 1001);
            d.m_Ctrls.push_back(&m_Edit);
        };
    }
    // Calls cDlg directly and so passes over cDemoDlg, whose OnCommand would end the page on OK or
    // Cancel; closing is the sheet's business. Text set while the page is being initialized does
    // not count as a change, nor does one in a page without a sheet.
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        if (LOWORD(wp) == 1001 && HIWORD(wp) == EN_CHANGE && m_bInitialized && m_lpSheet)
            m_lpSheet->Changed(this);
    }
    // Counts PSN_APPLY among the notifications kept in m_vNotify.
    int Applies() const { return static_cast<int>(std::count(m_vNotify.begin(), m_vNotify.end(), PSN_APPLY)); }
    cCountCtrl m_Edit{CTRL_EDITSTR};
};

TEST_F(QtFrameworkTest, PropertySheetAppliesEveryMadePageAndIsDestroyedAfterClosing)
{
    cPageDlg a(kPageA, &m_Manager), b(kPageB, &m_Manager);
    // On the heap, because the manager deletes this sheet after it closes. The pages are locals
    // and are not deleted with it.
    cPropSheet* sheet = new cPropSheet(1, nullptr, &m_Manager);
    sheet->m_lpKey = sheet;
    sheet->m_strCaption = "データベース";
    sheet->m_vPages = {&a, &b};
    // The pointer's own address is passed so that it can be cleared when the sheet is deleted; the
    // last checks rely on that.
    m_Manager.AddSheet(sheet, &sheet);
    ASSERT_TRUE(sheet->Create());
    // Kept apart, since the sheet can no longer be asked for its window once it is gone.
    HWND sheetWnd = sheet->m_hSheet;
    EXPECT_FALSE(sheet->IsApplyEnabled());
    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    // The edit on the first page is changed, then the second tab is shown, which makes that page's
    // window. Both pages exist by the time of the screenshot.
    Script("window データベース\nsettext 1001 変更\ntab 1\nshot " + std::string(ZMB_ARTIFACT_DIR) +
           "/property_sheet.png\n");
    RunScript();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsApplyEnabled()) << "a page change enables 適用";
    EXPECT_NE(b.m_hWnd, nullptr) << "made when its tab was first shown";
    // Control 12321 is the apply button: it notifies both pages and leaves the sheet open.
    Script("window データベース\nclick 12321\n");
    RunScript();
    EXPECT_EQ(a.Applies(), 1);
    EXPECT_EQ(b.Applies(), 1);
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // OK applies again even though nothing changed since the last time, so the first page's count
    // goes from 1 to 2. The wait gives the closed sheet time to be deleted.
    Script("window データベース\nclick 1\nwait 50\n");
    RunScript();
    EXPECT_EQ(a.Applies(), 2);
    EXPECT_EQ(sheet, nullptr) << "the filter deleted the closed sheet and cleared the owner's pointer";
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(sheetWnd));
}

TEST_F(QtFrameworkTest, AModalPropertySheetRunsUntilClosedAndAnswersOk)
{
    cPageDlg a(kPageA, &m_Manager), b(kPageB, &m_Manager);
    // A modal sheet can be a local: DoModal returns after it has closed, and it is not handed to
    // the manager with AddSheet.
    cPropSheet sheet(0, nullptr, &m_Manager);
    sheet.m_strCaption = "モーダル";
    sheet.m_vPages = {&a, &b};
    Script("window モーダル\nsettext 1001 変更\nclick 1\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    RunScript();
    EXPECT_EQ(a.Applies(), 1);
    // The second tab was never opened, so its page has no window, and OK works without it.
    EXPECT_EQ(b.m_hWnd, nullptr);
    EXPECT_EQ(sheet.m_hSheet, nullptr);
}

// An owner destroyed first takes the windows it owns along, handles
// included, so no handle is left over a widget Qt deleted with its owner's.
TEST_F(QtFrameworkTest, AnOwnerDestroyedFirstDestroysTheWindowsItOwns)
{
    HWND owner = SysWnd().CreateTopWindow(nullptr, "owner", WS_POPUP | WS_CAPTION);
    HWND owned = SysWnd().CreateTopWindow(owner, "owned", WS_POPUP | WS_CAPTION);
    ASSERT_NE(owned, nullptr);
    int destroys = 0;
    owned->SetProc([&](HWND, uint32_t msg, uintptr_t, intptr_t) {
        // The comparison adds 1 for WM_DESTROY and 0 for other messages. A total of 1 means that
        // the owned window was told exactly once.
        destroys += msg == WM_DESTROY;
        return 0;
    });
    owner->Show(true);
    owned->Show(true);
    Pump(20);
    owner->Destroy();
    // Checked before events are pumped: the owned handle must be dead as soon as Destroy returns.
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(owned));
    EXPECT_EQ(destroys, 1);
    Pump(50); // both widgets and handles are deleted without a fault
    EXPECT_FALSE(cNativeWnd::IsLiveWnd(owner));
}

TEST_F(QtFrameworkTest, BoxesAndFileDialogsAreAnsweredAndLogged)
{
    Script("answers no\nfile bmp\\chara.bmp\n");
    // Run before the boxes are opened, so that the answers are already waiting when they ask for
    // one.
    RunScript();
    EXPECT_EQ(SysMessageBox("保存しますか？", "確認", MB_YESNO), IDNO);
    std::string file;
    // Pairs of description and pattern, separated by zero bytes. The size must come from sizeof,
    // here 11, as strlen would stop after "BMP".
    const char filter[] = "BMP\0*.bmp\0";
    EXPECT_EQ(OpenFileDialog(nullptr, file, "bmp", SJ("画像を開く").c_str(), filter, sizeof filter, "bmp", 0, nullptr),
              1);
    // The single file answer was used up by the call before.
    EXPECT_EQ(OpenFileDialog(nullptr, file, "bmp", "", filter, sizeof filter, "bmp", 0, nullptr), 0)
        << "no answer left: cancelled";
    // The log is UTF-8: the file dialog's title was passed in CP932 but is found here in its UTF-8
    // form.
    std::string log = m_Project.ReadLog();
    EXPECT_NE(log.find("MessageBox [確認] 保存しますか？ -> no"), std::string::npos);
    EXPECT_NE(log.find("FileDialog [画像を開く] -> "), std::string::npos);
}

TEST_F(QtFrameworkTest, ScreenshotOfADemoDialogWithJapaneseTexts)
{
    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    std::string shot = std::string(ZMB_ARTIFACT_DIR) + "/demo_dialog.png";
    // Removes the picture of an earlier run, which could otherwise pass for this one if no
    // screenshot were taken.
    std::filesystem::remove(shot);
    cDemoDlg dlg(kDemoDlg, &m_Manager, "demo");
    dlg.m_InitHook = [](cTestDlg& d) {
        HWND combo = GetDlgItem(d.m_hWnd, 1002);
        combo->AddItem(SJ("プレイヤー（主人公）"));
        combo->SetCurSel(0);
        GetDlgItem(d.m_hWnd, 1001)->SetText(SJ("ゼンブリ太郎"));
    };
    // The picture is taken before command 2 cancels the dialog, so the file exists when DoModal
    // returns.
    Script("window demo\nshot " + shot + "\ncommand 2\n");
    EXPECT_EQ(dlg.DoModal(0), IDCANCEL);
    RunScript();
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    EXPECT_GT(img.width(), 200);
    // Some dark text pixels are there (glyphs were drawn).
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 80;
    EXPECT_GT(dark, 200);
    // Dark pixels come from missing-glyph boxes too: the template font must
    // have every character the dialog shows.
    QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("IPAGothic"), 9));
    ASSERT_TRUE(raw.isValid());
    // Qt quietly substitutes another family when the one asked for is missing, so a valid font
    // alone proves nothing about its name.
    EXPECT_TRUE(raw.familyName().contains(QStringLiteral("IPA"))) << raw.familyName().toStdString();
    for (const char* text : {"デモダイアログ", "キャラクター名を入力してください：", "重力を有効にする", "設定（ステージ）",
                             "適用", "ＯＫ", "キャンセル", "プレイヤー（主人公）", "ゼンブリ太郎"}) {
        // Goes by whole code points, which is what supportsCharacter expects, rather than by
        // UTF-16 units.
        for (char32_t c : QString::fromUtf8(text).toStdU32String())
            EXPECT_TRUE(raw.supportsCharacter(uint(c))) << text << " U+" << std::hex << uint32_t(c);
    }
}

TEST_F(QtFrameworkTest, SurfacesShowThroughQImageAndDrawText)
{
    cDibSurface s;
    ASSERT_TRUE(s.Create(64, 24, 24, 0));
    // A black ground makes the text countable by colour: TRANSPARENT draws the glyphs alone and
    // leaves the pixels around them black.
    s.Clear(RGB(0, 0, 0));
    s.TextOut(2, 2, SJ("あA"), RGB(255, 255, 0), TRANSPARENT);
    QImage img = DibToQImage(s);
    ASSERT_EQ(img.width(), 64);
    int lit = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            lit += img.pixel(x, y) == qRgb(255, 255, 0);
    // Just pixels of pure yellow count. Red and blue in the wrong order would turn it into cyan,
    // so this also checks the channel order of the conversion.
    EXPECT_GT(lit, 10);
}

} // namespace

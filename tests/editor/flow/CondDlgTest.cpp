// The condition chooser and the kind dialogs on the character basic page's
// condition list: what the chooser offers, how inserted and existing
// conditions reach their kind's dialog, the kinds' defaults and ranges,
// renaming variables, and the status dialogs' lists and ranges.
#include "tests/editor/flow/CharaSheetFixture.h"

#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/CondText.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TestDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using STEP = std::function<void(HWND)>;

// Drives the modal dialogs without a user. A test queues steps with Answer and then clicks a
// control on the page; each dialog that opens runs the next step from inside the platform's modal
// runner. SetUp gives the common and stage variables numbered names so that list lines can be
// compared, and TearDown checks that no close request was made on the way.
class CondDlgTest : public cCharaSheetTest {
protected:
    void SetUp() override
    {
        cCharaSheetTest::SetUp();
        RegisterCommonDialogTemplates();
        InitScrollStates();
        // 256 records, of which record 0 stays unnamed. The variable lists leave it out, so
        // position p in a combo is variable p + 1: picking position 2 gives コモン3.
        GValInfo.assign(256, cEdValInfo());
        for (int i = 1; i < 256; ++i)
            GValInfo[i].m_strName = SJ("コモン") + std::to_string(i);
        for (size_t i = 1; i < Stage.m_ValInfo.size(); ++i)
            Stage.m_ValInfo[i].m_strName = SJ("ステージ") + std::to_string(i);
        // Layer 1 is the character layer, where the chooser offers the distance. A test for
        // another layer changes this after the window is open.
        StageDoc.m_nEditLayer = 1;
        // The count is compared as a difference, so close requests made before this test do not
        // fail it.
        m_nCloses = SysCloseRequestCount();
    }
    void TearDown() override
    {
        // A bad index or an unknown control id asks the editor to close.
        EXPECT_EQ(SysCloseRequestCount(), m_nCloses) << m_Prj.ReadLog();
        // The runner's lambda holds a pointer to this fixture, so it is taken off the platform
        // before the rest is torn down.
        m_Platform.SetModalRunner(nullptr);
        GValInfo.clear();
        cCharaSheetTest::TearDown();
    }
    // The modal dialogs are answered by the steps in turn; the captions of
    // the dialogs met are kept.
    void Answer(std::vector<STEP> steps)
    {
        m_vSteps = std::move(steps);
        // Both the position and the captions start over, so m_vMet lists only the dialogs met
        // since the last Answer, not those of the whole test.
        m_nStep = 0;
        m_vMet.clear();
        m_Platform.SetModalRunner([this](HWND dlg) {
            // Recorded before the step runs, because a step may open a further dialog. That keeps
            // the captions in the order of opening, with the outer dialog first.
            m_vMet.push_back(U8(dlg->GetText()));
            // A dialog beyond the last step is recorded but left unanswered. It then shows up as
            // an extra caption when m_vMet is compared.
            if (m_nStep < m_vSteps.size()) {
                // The step is taken and the position moved on before the call. When a step presses
                // a button that opens another dialog, this runner is entered again and has to find
                // the next step, not the same one.
                STEP step = m_vSteps[m_nStep++];
                step(dlg);
            }
            return 0;
        });
    }
    // The basic page of common entry 2, a computer character, with the
    // conditions given.
    cDlg* OpenWith(const std::vector<cEdCond>& conds)
    {
        // The conditions go into the palette entry before the window opens. From then on the page
        // works on its own m_Data, which Conds() reads, and the palette is looked at again only
        // after the window's OK.
        CommonPalette.m_Chara[2].m_Cond.Edit().assign(conds.begin(), conds.end());
        OpenFromPalette(false, 2);
        return Page(0);
    }
    // Returns a copy of the page's list. A reference to one of its elements is valid only within
    // the same expression, so a test that needs a condition for longer copies it.
    static std::vector<cEdCond> Conds() { return Sheet()->m_lpBasic->m_Data.m_Cond; }
    static std::string Line(cDlg* page, int row) { return U8(Item(page, IDC_CHARA_CONDS)->GetItemText(row)); }

    // What the author does in a dialog.
    static HWND In(HWND dlg, int id) { return GetDlgItem(dlg, id); }
    static void Press(HWND dlg, int id) { In(dlg, id)->Click(); }
    static void Enter(HWND dlg, int id, const char* utf8) { In(dlg, id)->SetText(SJ(utf8)); }
    static std::string Shows(HWND dlg, int id) { return U8(In(dlg, id)->GetText()); }
    static bool On(HWND dlg, int id) { return In(dlg, id)->IsEnabled(); }
    // Setting a combo's selection from code does not notify its dialog. The CBN_SELCHANGE that a
    // user's choice would cause is therefore sent by hand; without it the ranges, lists and
    // enabled states would not follow the pick.
    static void Pick(HWND dlg, int combo, int pos)
    {
        In(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE), reinterpret_cast<intptr_t>(In(dlg, combo)));
    }
    static std::vector<std::string> Items(HWND dlg, int combo)
    {
        std::vector<std::string> out;
        for (int i = 0; i < In(dlg, combo)->GetItemCount(); ++i)
            out.push_back(U8(In(dlg, combo)->GetItemText(i)));
        return out;
    }
    static std::string Chosen(HWND dlg, int combo)
    {
        // The selection is -1 when nothing is chosen, and that must not be used as an item
        // position.
        const int sel = In(dlg, combo)->GetCurSel();
        return sel < 0 ? "" : U8(In(dlg, combo)->GetItemText(sel));
    }
    static STEP Close() { return [](HWND dlg) { SendMessage(dlg, WM_CLOSE, 0, 0); }; }
    static STEP Button(int id) { return [id](HWND dlg) { Press(dlg, id); }; }

    // Filled by Answer and used up in order, with m_nStep as the index of the next step to run.
    std::vector<STEP> m_vSteps;
    size_t m_nStep = 0;
    int m_nCloses = 0;
    std::vector<std::string> m_vMet;
};

// Builds a condition of kind 7 with the other fields at their defaults. Comparing a stored
// condition with it therefore also shows that the dialog left the remaining fields alone. In the
// list's text, axis 0 reads 横 and axis 3 reads 縦, while op 0 is 以内 and op 1 is 外.
cEdCond Distance(int axis, int value, int op)
{
    cEdCond c;
    c.m_nType = 7;
    c.m_nAxis = static_cast<int8_t>(axis);
    c.m_nValue = value;
    c.m_nOp = static_cast<int8_t>(op);
    return c;
}

// --- The chooser on the basic page ------------------------------------------------------

TEST_F(CondDlgTest, InsertOffersTheDistanceOnlyOnTheCharacterLayerAndKeepsWhatOkConfirms)
{
    cDlg* basic = OpenWith({});
    std::vector<std::string> buttons;
    bool distance = false;
    Answer({[&](HWND dlg) {
                for (int id = IDC_COND_TYPE_FIRST; id <= IDC_COND_TYPE_DISTANCE; ++id)
                    buttons.push_back(Shows(dlg, id));
                distance = On(dlg, IDC_COND_TYPE_DISTANCE);
                Press(dlg, IDC_COND_TYPE_DISTANCE);
            },
            [](HWND dlg) {
                EXPECT_EQ(Shows(dlg, 1183), "10");
                // One above the limit: the condition is expected to hold 40 further down, not the
                // 41 typed here.
                Enter(dlg, 1183, "41");
                Press(dlg, IDC_COND_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", "距離条件"}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件",
                                                 "ステータス条件2", "ステータス条件3", "距離条件"}));
    EXPECT_TRUE(distance);
    ASSERT_EQ(Conds().size(), 1u);
    // The kind is the button's place in the chooser counted from 1, so the seventh button stores
    // 7.
    EXPECT_EQ(Conds()[0].m_nType, 7);
    EXPECT_EQ(Conds()[0].m_nValue, 40);
    EXPECT_EQ(Line(basic, 0), "距離条件 ： 横 40 以内");
    EXPECT_EQ(Item(basic, IDC_CHARA_CONDS)->GetCurSel(), 1) << "the row after the new condition";

    // With blocks as the edit layer the distance is not offered; closing the
    // chooser or cancelling the kind's dialog takes the new row away again.
    StageDoc.m_nEditLayer = 0;
    // The button's state is read inside the step, while the chooser is open, and the chooser is
    // then closed without a choice. The row added for the new condition has to go again, which the
    // size check below covers together with the cancelled dialog.
    Answer({[&](HWND dlg) {
        distance = On(dlg, IDC_COND_TYPE_DISTANCE);
        SendMessage(dlg, WM_CLOSE, 0, 0);
    }});
    Click(basic, IDC_CHARA_COND_INSERT);
    EXPECT_FALSE(distance);
    Answer({Button(IDC_COND_TYPE_FIRST), Button(IDC_COND_CANCEL)});
    // The same insertion reached as a plain command, without a control's handle in lParam, instead
    // of through the button.
    SendMessage(basic->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(ID_COND_INSERT_NEW), 0), 0);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", "コモン変数条件"}));
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Conds()[0].m_nType, 7);
    EXPECT_EQ(Item(basic, IDC_CHARA_CONDS)->GetItemCount(), 2) << "one condition and the append row";

    // So far the condition is in the page's data. OK of the whole window carries it into the
    // palette entry.
    SheetButton(IDOK);
    ASSERT_EQ(CommonPalette.m_Chara[2].m_Cond.size(), 1u);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_Cond[0].m_nValue, 40);
}

TEST_F(CondDlgTest, AnExistingConditionOpensItsKindsDialogDirectlyCentredOnTheList)
{
    cDlg* basic = OpenWith({Distance(3, 12, 1)});
    EXPECT_EQ(Line(basic, 0), "距離条件 ： 縦 12 外");
    RECT dialog{}, list = Item(basic, IDC_CHARA_CONDS)->GetWindowRect();
    Answer({[&](HWND dlg) {
        // Taken while the dialog is open, because Cancel at the end of this step ends it.
        dialog = dlg->GetWindowRect();
        EXPECT_EQ(Shows(dlg, 1183), "12") << "an existing condition keeps its value";
        Enter(dlg, 1183, "5");
        Press(dlg, IDC_COND_CANCEL);
    }});
    Click(basic, IDC_CHARA_COND_EDIT);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"距離条件"})) << "the chooser is never shown";
    // The whole condition is compared, so the 5 typed before Cancel must not have reached any
    // field.
    EXPECT_EQ(Conds()[0], Distance(3, 12, 1));
    // Centred by its client area: the frame and caption move the outer
    // rectangle's centre by a few pixels.
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (list.left + list.right) / 2, 16);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (list.top + list.bottom) / 2, 16);

    // A double click edits too; OK stores.
    Answer({[](HWND dlg) {
        Enter(dlg, 1183, "5");
        Press(dlg, IDC_COND_OK);
    }});
    // The notification a list box sends its parent on a double click, with the list's id and
    // LBN_DBLCLK in wParam and its handle in lParam.
    SendMessage(basic->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(IDC_CHARA_CONDS), LBN_DBLCLK),
                reinterpret_cast<intptr_t>(Item(basic, IDC_CHARA_CONDS)));
    EXPECT_EQ(Conds()[0], Distance(3, 5, 1));
    EXPECT_EQ(Line(basic, 0), "距離条件 ： 縦 5 外");
}

TEST_F(CondDlgTest, AStoredKindOutsideTheSevenAsksForAChoice)
{
    // The kinds with a dialog are 1 to 7. The three values try just below the range, above it and
    // a negative one; for each, Edit has to fall back to the chooser instead of opening a kind's
    // dialog.
    for (int kind : {0, 12, -1}) {
        SCOPED_TRACE(kind);
        cEdCond odd;
        odd.m_nType = static_cast<int8_t>(kind);
        cDlg* basic = OpenWith({odd});
        Answer({Close()});
        Click(basic, IDC_CHARA_COND_EDIT);
        EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件"}));
        EXPECT_EQ(Conds()[0].m_nType, kind) << "closed without a choice";
        // The window is closed in each round, since OpenWith fills the palette entry anew and
        // opens another one.
        SheetButton(IDCANCEL);
    }
}

TEST_F(CondDlgTest, ANewConditionGetsItsKindsDefaults)
{
    // One row for each chooser button: the caption of the dialog it leads to and a check of the
    // defaults stored when OK is pressed with nothing changed.
    struct CASE {
        int nButton;
        const char* szDialog;
        std::function<void(const cEdCond&)> check;
    };
    const CASE cases[] = {
        {1267, "コモン変数条件", [](const cEdCond& c) { EXPECT_EQ(c.m_nVar, 1); }},
        {1268, "ステージ変数条件", [](const cEdCond& c) { EXPECT_EQ(c.m_nVar, 1); }},
        {1269, "キャラ変数条件", [](const cEdCond& c) { EXPECT_EQ(c.m_nVar, 1); }},
        {1270, "ステータス条件", [](const cEdCond& c) {
             EXPECT_EQ(c.m_nVar, 1);
             EXPECT_EQ(c.m_nRightVar, 1);
         }},
        {1271, "ステータス条件2", [](const cEdCond& c) {
             EXPECT_EQ(c.m_nItem, 1);
             EXPECT_EQ(c.m_nVar, 0);
         }},
        {1272, "ステータス条件3", [](const cEdCond& c) { EXPECT_EQ(c.m_nItem, 0); }},
        {1273, "距離条件", [](const cEdCond& c) { EXPECT_EQ(c.m_nValue, 10); }},
    };
    cDlg* basic = OpenWith({});
    // The conditions of all rounds collect in one list, so the final count must equal the number
    // of cases.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szDialog);
        Answer({Button(c.nButton), Button(IDC_COND_OK)});
        Click(basic, IDC_CHARA_COND_INSERT);
        EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", c.szDialog}));
        ASSERT_FALSE(Conds().empty());
        // After an insertion the selection stands on the row after the new condition, so the new
        // one is a row higher. After the first round the selection is 1 and the condition is at
        // row 0.
        const int row = Item(basic, IDC_CHARA_CONDS)->GetCurSel() - 1;
        ASSERT_GE(row, 0);
        // Button 1267 is the first and gives 1267 - 1267 + 1 = 1; button 1273 gives 7.
        EXPECT_EQ(Conds()[row].m_nType, c.nButton - IDC_COND_TYPE_FIRST + 1);
        c.check(Conds()[row]);
    }
    EXPECT_EQ(Conds().size(), std::size(cases));
}

// --- Renaming ---------------------------------------------------------------------

TEST_F(CondDlgTest, ACommonVariableRenamedStaysRenamedAndIsSavedAtOnce)
{
    cDlg* basic = OpenWith({});
    std::vector<std::string> shown;
    // The third step runs inside the second: pressing the rename button opens the name input,
    // which is answered before Press returns. The line read right after it therefore shows the new
    // name already.
    Answer({Button(1267),
            [&](HWND dlg) {
                Pick(dlg, 1045, 2);
                Press(dlg, IDC_COND_RENAME);
                shown.push_back(Chosen(dlg, 1045));
                Press(dlg, IDC_COND_CANCEL);
            },
            [](HWND input) {
                EXPECT_EQ(Shows(input, IDC_INPUT_EDIT), "コモン3");
                Enter(input, IDC_INPUT_EDIT, "宝箱");
                Press(input, IDC_INPUT_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", "コモン変数条件", "変数名の入力"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"003 宝箱"}));
    EXPECT_TRUE(Conds().empty()) << "the condition was cancelled";
    EXPECT_EQ(U8(GValInfo[3].m_strName), "宝箱");
    cVector<cEdValInfo> saved;
    // Read back from disk, because the name in GValInfo alone would not show that it was saved.
    ASSERT_TRUE(LoadTableFile(saved, ProjectPath(kPathGValInfo)));
    ASSERT_GT(saved.size(), 3u);
    EXPECT_EQ(U8(saved[3].m_strName), "宝箱");
    // Common names do not belong to a stage, so renaming one must not mark the open stage as
    // changed.
    EXPECT_EQ(StageDoc.m_bModified, 0);
}

TEST_F(CondDlgTest, AStageVariableRenamedMarksTheStageAndWritesNoFile)
{
    cDlg* basic = OpenWith({});
    // Cleared after the window has opened, so that the flag checked below was set by what follows
    // and not by the opening.
    StageDoc.m_bModified = 0;
    Answer({Button(1268),
            [](HWND dlg) {
                // Position 6 is variable 7, as the list starts with variable 1.
                Pick(dlg, 1049, 6);
                Press(dlg, IDC_COND_RENAME);
                EXPECT_EQ(Chosen(dlg, 1049), "007 扉");
                Press(dlg, IDC_COND_OK);
            },
            [](HWND input) {
                Enter(input, IDC_INPUT_EDIT, "扉");
                Press(input, IDC_INPUT_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    EXPECT_EQ(U8(Stage.m_ValInfo[7].m_strName), "扉");
    EXPECT_EQ(StageDoc.m_bModified, 1);
    // Stage names are kept with the stage, so the file of common names must not appear.
    EXPECT_FALSE(std::filesystem::exists("data/GValInfo.dat"));
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Conds()[0].m_nVar, 7);
    EXPECT_EQ(Line(basic, 0), "ステージ変数条件 ： 「007 扉」 が 0 である");
}

TEST_F(CondDlgTest, RenamingWithoutAVariableBeepsAndAFailedSaveIsReported)
{
    cDlg* basic = OpenWith({});
    const int beeps = ListBeepCount();
    Answer({Button(1267), [](HWND dlg) {
                // Clears the selection without a notification, which leaves the rename button with
                // no variable to work on.
                In(dlg, 1045)->SetCurSel(-1);
                Press(dlg, IDC_COND_RENAME);
                Press(dlg, IDC_COND_CANCEL);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    EXPECT_EQ(ListBeepCount(), beeps + 1);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", "コモン変数条件"})) << "no name was asked for";

    // A folder in the file's place: the name stays, the failure is told.
    std::filesystem::create_directories("data/GValInfo.dat/x");
    Answer({Button(1267),
            [](HWND dlg) {
                Press(dlg, IDC_COND_RENAME);
                Press(dlg, IDC_COND_CANCEL);
            },
            [](HWND input) {
                Enter(input, IDC_INPUT_EDIT, "鍵");
                Press(input, IDC_INPUT_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    // Nothing was picked this time, so the rename applied to variable 1, the default of a new
    // condition. The name stays in memory although the file could not be written.
    EXPECT_EQ(U8(GValInfo[1].m_strName), "鍵");
    EXPECT_NE(m_Prj.ReadLog().find("MessageBox [エラー] data\\GValInfo.dat の保存に失敗しました！"), std::string::npos)
        << m_Prj.ReadLog();
}

// --- The status dialogs --------------------------------------------------------------

// Whether a numeric edit keeps a typed text or rewrites it into its range.
std::string Typed(HWND dlg, int edit, const char* text)
{
    // Unlike Pick, no notification is sent by hand: the edit has already applied its range when
    // SetText returns. Typing 5000000 into a field that ends at 999999 reads back as 999999.
    GetDlgItem(dlg, edit)->SetText(text);
    return U8(GetDlgItem(dlg, edit)->GetText());
}

// One long step walks through the statuses in a fixed order. Each pick starts from what the last
// one left in the fields, so moving a pick changes the values that the later checks expect.
TEST_F(CondDlgTest, TheStatusDialogsRangesAndListsFollowTheChosenStatus)
{
    cDlg* basic = OpenWith({});
    Answer({Button(1270), [](HWND dlg) {
                EXPECT_EQ(Items(dlg, 1400), (std::vector<std::string>{"自分", "ターゲット", "システム"}));
                // A character variable of self: the eight of them, nothing to rename.
                EXPECT_EQ(Items(dlg, 1402).size(), 8u);
                EXPECT_EQ(Items(dlg, 1402)[7], "8 キャラ変数-8");
                EXPECT_FALSE(On(dlg, 1405));
                Pick(dlg, 1401, 1); // HP
                EXPECT_EQ(Typed(dlg, 1403, "5000000"), "999999");
                EXPECT_EQ(Typed(dlg, 1403, "-5000000"), "-999999");
                // HP can be compared in percent, while the character variable list matters only as
                // long as no status is chosen.
                EXPECT_TRUE(On(dlg, 1175));
                EXPECT_FALSE(On(dlg, 1402));
                // Ticked on purpose, so that the next status, which has no percent, must clear the
                // box and not only disable it.
                Press(dlg, 1175);
                Pick(dlg, 1401, 6); // Z座標
                // The edit still held -999999 from the HP checks. The new range is -8 to 8, so it
                // becomes -8 without any typing.
                EXPECT_EQ(Shows(dlg, 1403), "-8") << "rewritten into the new range at once";
                EXPECT_EQ(Typed(dlg, 1403, "20"), "8");
                EXPECT_FALSE(On(dlg, 1175));
                EXPECT_EQ(In(dlg, 1175)->GetCurSel(), 0);
                Pick(dlg, 1401, 7); // マーク番号
                EXPECT_EQ(Typed(dlg, 1403, "-500"), "-121");
                // Leaves 119 in the edit. The field is disabled soon after, yet this number is
                // still stored and checked at the end.
                EXPECT_EQ(Typed(dlg, 1403, "500"), "119");
                // The system's scroll speed compared with a random value.
                Pick(dlg, 11177, 1);
                EXPECT_FALSE(On(dlg, 1403));
                for (int id : {1048, 1054})
                    EXPECT_TRUE(On(dlg, id)) << id;
                for (int id : {11178, 1176, 11179})
                    EXPECT_FALSE(On(dlg, id)) << id;
                Pick(dlg, 1400, 2);
                EXPECT_EQ(Items(dlg, 1401).size(), 5u);
                EXPECT_FALSE(On(dlg, 1402)) << "the same position is 時間 now";
                Pick(dlg, 1401, 1);
                EXPECT_EQ(Chosen(dlg, 1401), "横スクロール速度");
                // The two ends of the random range are limited one by one and never put in order,
                // so 480 and -480 are stored as the lower and upper end just as typed.
                EXPECT_EQ(Typed(dlg, 1048, "1000"), "480");
                EXPECT_EQ(Typed(dlg, 1054, "-1000"), "-480");
                EXPECT_FALSE(On(dlg, 1175));
                Press(dlg, IDC_COND_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    ASSERT_EQ(Conds().size(), 1u);
    const cEdCond c = Conds()[0]; // a copy: Conds() returns the list by value
    EXPECT_EQ(c.m_nSubject, 2);
    EXPECT_EQ(c.m_nItem, 1);
    EXPECT_EQ(c.m_nRightKind, 1);
    EXPECT_EQ(c.m_nRandMin, 480);
    EXPECT_EQ(c.m_nRandMax, -480);
    // The fixed value is not used with a random operand, but OK stores it all the same.
    EXPECT_EQ(c.m_nValue, 119);
    EXPECT_EQ(c.m_bPercent, 0);
    EXPECT_EQ(Line(basic, 0), "ステータス条件 ： 横スクロール速度 が 480～-480 である");
}

TEST_F(CondDlgTest, AVariableSubjectListsTheStagesNames)
{
    cDlg* basic = OpenWith({});
    Answer({Button(1270), [](HWND dlg) {
                // The first pick makes the left side a variable and the second takes it from the
                // stage's list, so the object and status combos go off while the variable list and
                // its rename button come on.
                Pick(dlg, 11175, 1);
                Pick(dlg, 11176, 1);
                for (int id : {1400, 1401})
                    EXPECT_FALSE(On(dlg, id)) << id;
                for (int id : {11176, 1402, 1405})
                    EXPECT_TRUE(On(dlg, id)) << id;
                // Record 0 is not listed, hence one fewer. A failing ASSERT here leaves only this
                // step: OK is then not pressed, and the test goes on after the click below.
                ASSERT_EQ(Items(dlg, 1402).size(), Stage.m_ValInfo.size() - 1);
                EXPECT_EQ(Items(dlg, 1402)[1], "002 ステージ2");
                Pick(dlg, 1402, 1);
                // The operand a common variable.
                Pick(dlg, 11177, 3);
                EXPECT_TRUE(On(dlg, 11179));
                EXPECT_TRUE(On(dlg, 1051));
                EXPECT_EQ(Items(dlg, 1051)[0], "001 コモン1");
                Press(dlg, IDC_COND_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Line(basic, 0), "ステータス条件 ： 「002 ステージ2」が 「001 コモン1」 である");
}

TEST_F(CondDlgTest, TheStateDialogListsTheStatesChoicesAndStoresTheirValues)
{
    cDlg* basic = OpenWith({});
    Answer({Button(1271), [](HWND dlg) {
                // These match the stored defaults of this kind, item 1 and value 0.
                EXPECT_EQ(Chosen(dlg, 1173), "透明");
                EXPECT_EQ(Chosen(dlg, 1397), "OFF");
                EXPECT_EQ(Items(dlg, 1173).size(), 6u) << "消滅 is not offered";
                // For a character the items are stored from 1, so position 4 is item 5.
                Pick(dlg, 1173, 4);
                const std::vector<std::string> giant = Items(dlg, 1397);
                ASSERT_EQ(giant.size(), 10u);
                EXPECT_EQ(giant.front(), "しない");
                EXPECT_EQ(giant.back(), "×100");
                Pick(dlg, 1397, 0);
                Press(dlg, IDC_COND_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Conds()[0].m_nItem, 5);
    // The value of the choice is stored, not its position: しない stands at position 0 and has the
    // value 1.
    EXPECT_EQ(Conds()[0].m_nVar, 1) << "しない stores 1";

    // After the insertion the append row is selected, so the condition has to be selected first
    // for Edit to open it.
    Sheet()->m_lpBasic->m_cgConds.m_Ctrl.SelectOnly(0, false);
    Answer({[](HWND dlg) {
        Pick(dlg, 11174, 2);
        EXPECT_EQ(Items(dlg, 1173), (std::vector<std::string>{"横スクロール", "縦スクロール"}));
        // For the system the position itself is stored: position 1 is item 1, whereas position 4
        // of a character was item 5.
        Pick(dlg, 1173, 1);
        EXPECT_EQ(Items(dlg, 1397), (std::vector<std::string>{"主人公の位置に合わせてスクロール", "オートスクロール"}));
        Pick(dlg, 1397, 1);
        Press(dlg, IDC_COND_OK);
    }});
    Click(basic, IDC_CHARA_COND_EDIT);
    EXPECT_EQ(Conds()[0].m_nSubject, 2);
    EXPECT_EQ(Conds()[0].m_nItem, 1);
    EXPECT_EQ(Conds()[0].m_nVar, 1);
    EXPECT_EQ(Line(basic, 0), "ステータス条件2 ： 縦スクロール が オートスクロール である");
}

TEST_F(CondDlgTest, TheSituationDialogOffersSelfAndTargetOnly)
{
    cDlg* basic = OpenWith({});
    Answer({Button(1272), [](HWND dlg) {
                EXPECT_EQ(Items(dlg, 11174), (std::vector<std::string>{"自分", "ターゲット"}));
                // In the status dialog 1048 is the edit of the random range. Control ids are
                // unique only within one dialog, so an id has to be read together with the dialog
                // it is used on.
                EXPECT_EQ(Items(dlg, 1048), (std::vector<std::string>{"なら", "でないなら"}));
                Pick(dlg, 11174, 1);
                Pick(dlg, 1173, 3);
                Press(dlg, IDC_COND_OK);
            }});
    Click(basic, IDC_CHARA_COND_INSERT);
    ASSERT_EQ(Conds().size(), 1u);
    EXPECT_EQ(Line(basic, 0), "ステータス条件3 ： ターゲット が 画面内にいる なら");
}

} // namespace

namespace {

// A condition list in a dialog of its own, with no entry editor open: the
// kind's dialog still runs, placed by the list the chooser came from.
class cCondListDlg : public cTestDlg {
public:
    // The list keeps the address of conds, so the caller's vector has to outlive the dialog.
    explicit cCondListDlg(cVector<cEdCond>& conds)
    {
        m_List.m_Info.Set(1086, nullptr, &conds, nullptr, 1, CondText, 0, 0, 99, 0, 1, 0);
        // The list is attached and loaded first, because row 0 can be selected only once it is
        // there.
        m_InitHook = [this](cTestDlg&) {
            AddCtrl(this, m_List);
            LoadControls();
            m_List.m_Ctrl.SelectOnly(0, false);
        };
    }
    cCtrlGroup<cCtrlList<cEdCond>, CTRL_LIST_INFO<cEdCond>> m_List;
    cCondTypeDlg* m_lpCondDlg = nullptr;
};

TEST_F(CondDlgTest, WithoutAnEntryEditorTheKindsDialogStillRuns)
{
    RegisterDialogTemplate(7331, [] {
        DLGTEMPLATE t;
        t.strCaption = "フロー";
        t.cx = 300;
        t.cy = 200;
        // The id has to match the 1086 given to the list's m_Info, which is how the list finds its
        // control.
        t.vItems.push_back({1086, eCtrlKind::ListBox, "", 10, 10, 200, 120, 0});
        return t;
    });
    // Declared before the dialog that points to it, and so destroyed after it.
    cVector<cEdCond> conds{cEdCond()};
    cCondListDlg owner(conds);
    owner.Init(7331, nullptr, 1, &WndManager);
    owner.Create(0, true);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(owner.m_hWnd));
    ASSERT_EQ(StageDoc.m_lpCharaSheet, nullptr);
    // On this layer the basic page's chooser leaves the distance out. With bFlow set below it has
    // to be offered all the same.
    StageDoc.m_nEditLayer = 0;
    EDITINFO info;
    // Points at the list's own element, so what OK stores can be read from conds[0] directly.
    info.lpData = &conds[0];
    info.bNew = 1;
    info.bFlow = 1;
    bool distance = false;
    Answer({[&](HWND dlg) {
                distance = On(dlg, IDC_COND_TYPE_DISTANCE);
                Press(dlg, IDC_COND_TYPE_DISTANCE);
            },
            Button(IDC_COND_OK)});
    EXPECT_EQ(owner.m_List.m_Ctrl.EditItem(owner.m_lpCondDlg, IDD_COND_TYPE, &info, &WndManager, 0, true), 1);
    EXPECT_EQ(m_vMet, (std::vector<std::string>{"条件", "距離条件"}));
    EXPECT_TRUE(distance) << "a flow's conditions may measure distances on any layer";
    // Axis 0, value 10 and op 0 are the defaults of a new distance. The value 10 shows that bNew
    // reached the kind's dialog, since a default condition does not get it from the chooser's type
    // alone.
    EXPECT_EQ(conds[0], Distance(0, 10, 0));
    owner.End(0);
}

} // namespace

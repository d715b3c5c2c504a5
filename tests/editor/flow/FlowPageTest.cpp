// The flow page of the character data window and its use alone on an item
// command's nested flows: the lines of its lists, the flow list's limits,
// the timing's rules, commands inserted and edited through the picker, the
// write-back into the palette, and the clipboards kept by the stage
// document.
#include "tests/editor/flow/CharaSheetFixture.h"

#include "data/LabelTables.h"
#include "editor/flow/CmdGameWaitDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/FlowPage.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Adds list, combo box and modal dialog helpers to the sheet fixture. The tests drive the page
// through its control IDs and then press the sheet's IDOK before they look for edits in
// CommonPalette.
class FlowPageTest : public cCharaSheetTest {
protected:
    // Common entry n opened on the flow page.
    cCharaFlowPage* OpenFlows(int n = 2)
    {
        // The returned page belongs to the sheet opened here, so a test that closes the window and
        // opens another entry has to take the pointer again.
        OpenFromPalette(false, n);
        ShowTab(CHARA_PAGE_FLOW);
        return Sheet()->m_lpFlow;
    }
    // The rows come back as displayed, with the append row included, so a list of two flows gives
    // three lines.
    static std::vector<std::string> Lines(cDlg* page, int id)
    {
        HWND list = Item(page, id);
        std::vector<std::string> lines;
        for (int i = 0; i < list->GetItemCount(); ++i)
            lines.push_back(U8(list->GetItemText(i)));
        return lines;
    }
    // A click on item `item` of a list box (the only one selected).
    static void SelectItem(cDlg* page, int id, int item)
    {
        HWND list = Item(page, id);
        // Index -1 addresses all rows of a multiple-selection list box, so this clears the old
        // selection before one row is chosen.
        list->SetItemSelected(-1, false);
        list->SetItemSelected(item, true);
        list->SetCaretIndex(item);
        list->SetAnchorIndex(item);
        // Selecting rows from code raises no notification, so LBN_SELCHANGE is sent by hand;
        // without it the page would not learn which row its controls should show.
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), LBN_SELCHANGE), reinterpret_cast<intptr_t>(list));
    }
    static std::string ComboText(cDlg* page, int id)
    {
        HWND c = Item(page, id);
        // A combo box without a selection reports a negative index, which must not reach
        // GetItemText; it gives an empty string instead.
        return c->GetCurSel() < 0 ? "" : U8(c->GetItemText(c->GetCurSel()));
    }
    // Each modal dialog takes the next answer.
    void Answer(std::initializer_list<std::function<void(HWND)>> answers)
    {
        // Assigning drops answers left over from an earlier call. m_vShown is not emptied here, so
        // titles add up over several calls until a test clears it.
        m_Answers.assign(answers.begin(), answers.end());
        m_Platform.SetModalRunner([this](HWND dlg) {
            m_vShown.push_back(U8(dlg->GetText()));
            if (!m_Answers.empty()) {
                // The answer leaves the queue before it runs. If it opens another dialog, the
                // runner is entered again and that dialog takes the following answer, not the same
                // one.
                auto a = std::move(m_Answers.front());
                m_Answers.pop_front();
                a(dlg);
            }
            return 0;
        });
    }
    static std::function<void(HWND)> Press(int id)
    {
        // The ID is captured by value because the function runs long after Press has returned.
        return [id](HWND dlg) { GetDlgItem(dlg, id)->Click(); };
    }

    std::deque<std::function<void(HWND)>> m_Answers;
    std::vector<std::string> m_vShown;
};

// Builds a key condition from indexes into m_Key: 1 marks a pressed key and the others keep their
// default. Indexes must lie inside the default key array, and the numbers must fit the 8-bit and
// 16-bit fields they are cast to.
cEdKeyCond Keys(std::initializer_list<int> pressed, int judge, int min, int max, int unbounded = 0)
{
    cEdKeyCond k;
    for (int i : pressed)
        k.m_Key[static_cast<size_t>(i)] = 1;
    k.m_nJudge = static_cast<int8_t>(judge);
    k.m_nPressMin = static_cast<int16_t>(min);
    k.m_nPressMax = static_cast<int16_t>(max);
    k.m_bPressUnbounded = static_cast<int8_t>(unbounded);
    return k;
}

TEST(FlowPageLinesTest, KeyConditionsAndFlows)
{
    struct sKeyCase {
        const char* lpName;
        cEdKeyCond key;
        const char* lpWant;
    };
    // Key 1 is pressed and key 11 gets state 2. Only state 1 is printed, so the line shows ← and
    // no Z.
    cEdKeyCond released = Keys({1}, 0, 1, 2);
    released.m_Key[11] = 2;
    // With two entries left, index 1 is the last valid one; the text has to stop at the array's
    // real size.
    cEdKeyCond shortKeys = Keys({}, 0, 3, 4);
    shortKeys.m_Key.resize(2);
    shortKeys.m_Key[1] = 1;
    // The judge value picks the separator: 0 gives +, 1 gives ･, 2 gives /, and 9 leaves only the
    // two spaces. The unbounded flag prints ∞ even though the stored maximum is still 10.
    sKeyCase keys[] = {
        {"← and Z, 1 to 10", Keys({1, 11}, 0, 1, 10), "1～10 ： ← + Z "},
        {"held without end", Keys({1, 11}, 0, 1, 10, 1), "1～∞ ： ← + Z "},
        {"at least one", Keys({2, 12, 18}, 1, 0, 5), "0～5 ： → ･ X ･ F "},
        {"exactly one", Keys({9, 10}, 2, 0, 5), "0～5 ： 方向 / アn "},
        {"no key pressed", Keys({}, 0, 1, 10), "1～10 ： "},
        {"released keys are not listed", released, "1～2 ： ← "},
        {"a judge type outside its list", Keys({3, 4}, 9, 1, 1), "1～1 ： ↑  ↓ "},
        {"fewer keys than the controller has", shortKeys, "3～4 ： ← "},
    };
    for (sKeyCase& c : keys) {
        SCOPED_TRACE(c.lpName);
        std::string line;
        KeyCondText(line, 0, &c.key);
        EXPECT_EQ(U8(line), c.lpWant);
    }
    cEdFlow flow;
    flow.m_nID = 1;
    flow.m_nGroup = 1;
    flow.m_Command.resize(3);
    // One string serves both calls below, so the second expectation also shows that FlowText
    // replaces old text and does not append to it.
    std::string line;
    FlowText(line, 0, &flow);
    EXPECT_EQ(U8(line), "×3 A a");
    // Both values miss their label tables, so both labels are empty and only the two separating
    // spaces remain after ×3.
    flow.m_nID = 40;
    flow.m_nGroup = -1;
    FlowText(line, 0, &flow);
    EXPECT_EQ(U8(line), "×3  ") << "an ID and a group outside their lists";
}

TEST_F(FlowPageTest, TheLastFlowStaysAndTheFlowLineFollowsItsIdAndGroup)
{
    cCharaFlowPage* page = OpenFlows();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST).size(), 2u) << "one flow and the append row";
    // The counter keeps running, so its value is taken first and the refused delete is checked as
    // a difference of one.
    const int beeps = ListBeepCount();
    SelectItem(page, IDC_FLOW_LIST, 0);
    Click(page, IDC_FLOW_DELETE);
    EXPECT_EQ(ListBeepCount(), beeps + 1);
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST).size(), 2u);
    Click(page, IDC_FLOW_INSERT);
    // The first row is selected again so that the two choices below surely go to the first flow
    // and not to the inserted one.
    SelectItem(page, IDC_FLOW_LIST, 0);
    Choose(page, IDC_FLOW_ID, 1);
    Choose(page, IDC_FLOW_GROUP, 1);
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST)[0], "1 ×0 A a");
    // Moving to the other flow and back shows that the combo boxes are refilled from the selected
    // flow and that the edits were kept there.
    SelectItem(page, IDC_FLOW_LIST, 1);
    EXPECT_EQ(ComboText(page, IDC_FLOW_ID), "-") << "the second flow";
    SelectItem(page, IDC_FLOW_LIST, 0);
    EXPECT_EQ(ComboText(page, IDC_FLOW_GROUP), "a");
    SheetButton(IDOK);
    const cEdChara& saved = CommonPalette.m_Chara[2];
    ASSERT_EQ(saved.m_Flow.size(), 2u);
    EXPECT_EQ(saved.m_Flow[0].m_nID, 1);
    EXPECT_EQ(saved.m_Flow[0].m_nGroup, 1);
}

TEST_F(FlowPageTest, OnlyFlowsThatRunAlwaysHaveAGroup)
{
    cCharaFlowPage* page = OpenFlows();
    // A group is set first so that the first timing in the table has something to clear.
    Choose(page, IDC_FLOW_GROUP, 2);
    struct sCase {
        int nTiming;
        bool bGroup;
        const char* lpNote;
    } cases[] = {
        {3, false, "※実行時間0の並列実行コマンド（P-0）のみ実行可"},
        {18, false, "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可"},
        {1, false, " "},
        {0, true, " "},
    };
    // The cases build on each other. Timing 3 clears the group, and the last case, timing 0,
    // enables the combo box again without bringing the old group back, so "-" is expected
    // throughout.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nTiming);
        Choose(page, IDC_FLOW_TIMING, c.nTiming);
        EXPECT_EQ(Enabled(page, IDC_FLOW_GROUP), c.bGroup);
        EXPECT_EQ(ComboText(page, IDC_FLOW_GROUP), "-");
        EXPECT_EQ(Text(page, IDC_FLOW_NOTE), c.lpNote);
    }
    SheetButton(IDOK);
    EXPECT_EQ(CommonPalette.m_Chara[2].m_Flow[0].m_nGroup, 0);
}

TEST_F(FlowPageTest, AnInsertedCommandStaysOnlyWhenItsDialogIsConfirmed)
{
    cCharaFlowPage* page = OpenFlows();
    SelectItem(page, IDC_FLOW_COMMANDS, 0); // the append row
    // The first answer presses a button in the picker, the second confirms the command's own
    // dialog; the recorded titles below show that order.
    Answer({Press(1284), Press(IDC_CMD_OK)});
    Click(page, IDC_FLOW_CMD_INSERT);
    EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", "ゲームウエイト"}));
    EXPECT_EQ(Lines(page, IDC_FLOW_COMMANDS), (std::vector<std::string>{"20 ◆ ゲームウエイト ◆", std::string(64, '-')}));
    // The new command took row 0 and pushed the append row to 1, which stays selected, so a
    // further insert would go behind it.
    EXPECT_EQ(page->CommandList().GetCurSel(), 1) << "the selection moved past it";
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST)[0], "1 ×1 - -") << "the flow's line follows";

    // Cancelled in the dialog, or the picker closed: nothing stays.
    Answer({Press(1283), Press(IDC_CMD_CANCEL)});
    Click(page, IDC_FLOW_CMD_INSERT);
    Answer({[](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }});
    Click(page, IDC_FLOW_CMD_INSERT);
    EXPECT_EQ(Lines(page, IDC_FLOW_COMMANDS).size(), 2u);

    // An existing command opens its own dialog at once.
    m_vShown.clear();
    SelectItem(page, IDC_FLOW_COMMANDS, 0);
    Answer({[](HWND d) {
        GetDlgItem(d, IDC_CMDWAIT_TIME)->SetText("35");
        GetDlgItem(d, IDC_CMD_OK)->Click();
    }});
    Click(page, IDC_FLOW_CMD_EDIT);
    // The exact match relies on m_vShown having been cleared; a single title means the picker was
    // skipped.
    EXPECT_EQ(m_vShown, std::vector<std::string>{"ゲームウエイト"});
    EXPECT_EQ(Lines(page, IDC_FLOW_COMMANDS)[0], "35 ◆ ゲームウエイト ◆");
    SheetButton(IDOK);
    const cEdFlow& flow = CommonPalette.m_Chara[2].m_Flow[0];
    ASSERT_EQ(flow.m_Command.size(), 1u);
    EXPECT_EQ(flow.m_Command[0].m_nKind, 18);
    EXPECT_EQ(flow.m_Command[0].m_Param, cVector<int32_t>{35});
}

TEST_F(FlowPageTest, KeyConditionsAreAddedThroughTheirDialog)
{
    cCharaFlowPage* page = OpenFlows();
    SelectItem(page, IDC_FLOW_KEYS, 0);
    auto keys = [](HWND d) {
        for (int key : {1, 11}) {
            HWND combo = GetDlgItem(d, kKeyCondCombo[key]);
            combo->SetCurSel(1); // "押"
            // SetCurSel does not notify the dialog, so the change message is sent as a user's
            // choice would send it.
            SendMessage(d, WM_COMMAND, MAKEWPARAM(unsigned(kKeyCondCombo[key]), CBN_SELCHANGE),
                        reinterpret_cast<intptr_t>(combo));
        }
        GetDlgItem(d, IDC_KEY_PRESS_MIN)->SetText("1");
        GetDlgItem(d, IDC_KEY_PRESS_MAX)->SetText("10");
        GetDlgItem(d, IDC_COND_OK)->Click();
    };
    Answer({keys});
    Click(page, IDC_FLOW_KEY_INSERT);
    EXPECT_EQ(Lines(page, IDC_FLOW_KEYS), (std::vector<std::string>{"1～10 ： ← + Z ", std::string(64, '-')}));
    // A cancelled insert leaves nothing; the condition chooser closed too.
    Answer({[](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }});
    Click(page, IDC_FLOW_KEY_INSERT);
    Answer({[](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }});
    Click(page, IDC_FLOW_COND_INSERT);
    EXPECT_EQ(Lines(page, IDC_FLOW_KEYS).size(), 2u);
    EXPECT_EQ(Lines(page, IDC_FLOW_CONDS).size(), 1u);
    SheetButton(IDOK);
    const cEdFlow& flow = CommonPalette.m_Chara[2].m_Flow[0];
    ASSERT_EQ(flow.m_KeyCond.size(), 1u);
    EXPECT_EQ(flow.m_KeyCond[0].m_nPressMax, 10);
    EXPECT_TRUE(flow.m_Cond.empty());
}

TEST_F(FlowPageTest, InheritedFlowsAreShownButNotEdited)
{
    // Timing 1 together with group 4 is written straight into the palette, because the page itself
    // clears the group for that timing.
    CommonPalette.m_Chara[2].m_Flow[0].m_nTiming = 1;
    CommonPalette.m_Chara[2].m_Flow[0].m_nGroup = 4;
    OpenFromPalette(true, 1); // inherits every group from common entry 2
    ShowTab(CHARA_PAGE_FLOW);
    cCharaFlowPage* page = Sheet()->m_lpFlow;
    EXPECT_EQ(Selected(page, IDC_FLOW_INHERIT), 1);
    EXPECT_TRUE(Enabled(page, IDC_FLOW_INHERIT));
    for (int id : {int(IDC_FLOW_LIST), int(IDC_FLOW_COMMANDS), int(IDC_FLOW_TIMING), int(IDC_FLOW_CMD_INSERT)})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_EQ(ComboText(page, IDC_FLOW_GROUP), "d") << "the timing rule leaves an inherited group alone";
    // The same flow now falls under the timing rule: the command list opens for editing, while
    // timing 1 keeps the group disabled.
    Click(page, IDC_FLOW_INHERIT); // unchecked: the flows are the entry's own now
    EXPECT_TRUE(Enabled(page, IDC_FLOW_COMMANDS));
    EXPECT_FALSE(Enabled(page, IDC_FLOW_GROUP)) << "a flow that does not run always";
}

TEST_F(FlowPageTest, SteppingShowsTheNextEntrysFlows)
{
    CommonPalette.m_Chara[3].m_Flow.resize(3);
    cCharaFlowPage* page = OpenFlows(2);
    Click(page, IDC_CHARA_NEXT);
    EXPECT_EQ(Text(page, IDC_CHARA_NO), "No.3");
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST).size(), 4u) << "three flows and the append row";
    EXPECT_EQ(page->FlowList().GetCurSel(), 0);
}

TEST_F(FlowPageTest, TheClipboardsOutliveTheWindow)
{
    cCharaFlowPage* page = OpenFlows();
    LISTCMDIDS ids{};
    ASSERT_TRUE(GetListAccelIDs(1, 1, ids));
    Choose(page, IDC_FLOW_ID, 3);
    SelectItem(page, IDC_FLOW_LIST, 0);
    // The copy command carries no list handle, so the focus is put on the list it is meant for.
    m_Platform.SetFocus(Item(page, IDC_FLOW_LIST));
    SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(ids[LISTCMD_COPY], 0), 0);
    // Cancelling discards the ID chosen above, but the copied flow keeps it, which is why the
    // pasted row below shows C.
    SheetButton(IDCANCEL);
    ASSERT_EQ(StageDoc.m_vFlowClip.size(), 1u);

    page = OpenFlows(3);
    SelectItem(page, IDC_FLOW_LIST, 1); // the append row
    m_Platform.SetFocus(Item(page, IDC_FLOW_LIST));
    SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(ids[LISTCMD_PASTE], 0), 0);
    EXPECT_EQ(Lines(page, IDC_FLOW_LIST), (std::vector<std::string>{"1 ×0 - -", "2 ×0 C -", std::string(64, '-')}));
}

TEST_F(FlowPageTest, AloneItEditsAnItemCommandsNestedFlows)
{
    OpenWindow();
    cVector<cEdFlow> nested(2);
    nested[1].m_nID = 5;
    // StageDoc holds only a pointer to this local vector, so it must be reset before the test
    // returns.
    StageDoc.m_lpItemFlows = &nested;
    StageDoc.m_nItemFlowOp = 1; // "変更" of flow C
    StageDoc.m_nItemFlowId = 3;
    struct sSeen {
        std::string strTitle, strId;
        // The flags start opposite to the expected values, so the checks fail if the runner is
        // never called.
        bool bIdEnabled = true, bStepShown = true, bInheritShown = true, bOkShown = false;
    } seen;
    // Each run builds a new page and makes the same timing change; only the button differs. The
    // result is 0 for cancel and 1 for OK.
    auto run = [&](int button) {
        cCharaFlowPage page(IDD_CHARA_FLOW, nullptr, &WndManager, 1);
        m_Platform.SetModalRunner([&](HWND dlg) {
            seen.strTitle = U8(dlg->GetText());
            seen.strId = ComboText(&page, IDC_FLOW_ID);
            seen.bIdEnabled = Enabled(&page, IDC_FLOW_ID);
            seen.bStepShown = Shown(&page, IDC_CHARA_PREV) || Shown(&page, IDC_CHARA_NO);
            seen.bInheritShown = Shown(&page, IDC_FLOW_INHERIT) || Shown(&page, IDC_CHARA_PREVIEW);
            seen.bOkShown = Shown(&page, IDC_FLOW_OK) && Shown(&page, IDC_FLOW_CANCEL);
            Choose(&page, IDC_FLOW_TIMING, 19);
            GetDlgItem(dlg, button)->Click();
            return 0;
        });
        const int result = page.DoModal(0);
        // The runner refers to the local page, so it is removed before that page is destroyed.
        m_Platform.SetModalRunner(nullptr);
        return result;
    };
    // Cancel has to run first: after OK the timing would already be 19 and the check for 0 would
    // prove nothing.
    EXPECT_EQ(run(IDC_FLOW_CANCEL), 0);
    EXPECT_EQ(nested[0].m_nTiming, 0) << "cancel leaves the nested flows";
    EXPECT_EQ(run(IDC_FLOW_OK), 1);
    EXPECT_EQ(seen.strTitle, "フローデータ");
    EXPECT_EQ(seen.strId, "C");
    EXPECT_FALSE(seen.bIdEnabled);
    EXPECT_FALSE(seen.bStepShown);
    EXPECT_FALSE(seen.bInheritShown);
    EXPECT_TRUE(seen.bOkShown);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].m_nTiming, 19);
    EXPECT_EQ(nested[0].m_nID, 3) << "the flow the command changes";
    EXPECT_EQ(StageDoc.m_lpFlowPage, nullptr) << "the page is gone";
    StageDoc.m_lpItemFlows = nullptr;
    StageDoc.m_nItemFlowOp = 0;
}

} // namespace

namespace {

TEST(FlowPageSampleTest, TheHerosFlowsAndKeys)
{
    cEdPalette palette;
    // ASSERT ends the test here if the sample cannot be loaded, so the indexing below never runs
    // on an empty palette.
    ASSERT_TRUE(palette.LoadFile(TestSourceDir() + "/sample/data/CommonPalette.cplt4"));
    ASSERT_GT(palette.m_Chara.size(), 1u);
    cEdChara& hero = palette.m_Chara[1];
    ASSERT_EQ(hero.m_Flow.size(), 4u);
    std::string line;
    for (cEdFlow& f : hero.m_Flow) {
        FlowText(line, 0, &f);
        // FlowText alone gives no row number; the leading "1 " seen in the page's list is not part
        // of its result.
        EXPECT_EQ(U8(line), "×1 - -");
    }
    ASSERT_FALSE(hero.m_Flow[0].m_KeyCond.empty());
    KeyCondText(line, 0, &hero.m_Flow[0].m_KeyCond[0]);
    EXPECT_EQ(U8(line), "1～∞ ： ← ");
}

} // namespace

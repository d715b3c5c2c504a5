// The flow-operation, stage-clear, game-wait and message dialogs, opened
// through the command picker on the headless window platform as the flow
// page opens them: new commands with their defaults, existing ones opened
// at once, the enabling rules, what OK stores, and the variable renames.
#include "editor/flow/CmdFlowDlg.h"
#include "editor/flow/CmdGameWaitDlg.h"
#include "editor/flow/CmdMessageDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdStageClearDlg.h"
#include "editor/flow/CmdSummary.h"

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"
#include "tests/editor/flow/CmdDialogFixture.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The picker and its answers, the headless platform, the small palettes
// and tables, and the control helpers.
class CommandDialogsTest : public CmdDialogFixture {};

// The wait itself is not compared as a number: the test checks that the command has one parameter
// and reads its value through the 20 at the head of the summary.
TEST_F(CommandDialogsTest, ANewGameWaitWaitsTwoSeconds)
{
    cEdCommand cmd;
    // Answers are used up in the order the dialogs open, so the first presses a picker button and
    // the second confirms the dialog behind it. Button 1284 stands for kind 18, as 1266 + 18 =
    // 1284.
    EXPECT_EQ(Edit(cmd, 1, {Click(1284), Click(IDC_CMD_OK)}), 1);
    EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", "ゲームウエイト"}));
    EXPECT_EQ(cmd.m_nCategory, 0);
    EXPECT_EQ(cmd.m_nKind, 18);
    EXPECT_EQ(cmd.m_Param.size(), 1u);
    EXPECT_EQ(Summary(cmd), "20 ◆ ゲームウエイト ◆");
}

TEST_F(CommandDialogsTest, ANewFlowOperationEnablesItsIdOnlyForAnId)
{
    cEdCommand cmd;
    std::vector<bool> idEnabled;
    // The target goes through entries 2, 1 and 0, and the id box is read after the first two,
    // before OK, so the enabling has to follow the choice at once. Ending on entry 0 is what makes
    // the summary name this flow again.
    const int result = Edit(cmd, 1, {Click(1282), [&](HWND d) {
                                         EXPECT_EQ(ComboText(d, IDC_CMDFLOW_OP), "開始");
                                         EXPECT_EQ(ComboText(d, IDC_CMDFLOW_TARGET), "このフロー");
                                         EXPECT_EQ(ComboText(d, IDC_CMDFLOW_ID), "-");
                                         idEnabled.push_back(Enabled(d, IDC_CMDFLOW_ID));
                                         Choose(d, IDC_CMDFLOW_TARGET, 2);
                                         idEnabled.push_back(Enabled(d, IDC_CMDFLOW_ID));
                                         Choose(d, IDC_CMDFLOW_TARGET, 1);
                                         idEnabled.push_back(Enabled(d, IDC_CMDFLOW_ID));
                                         Choose(d, IDC_CMDFLOW_TARGET, 0);
                                         GetDlgItem(d, IDC_CMD_OK)->Click();
                                     }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(idEnabled, (std::vector<bool>{false, true, false}));
    // A new flow operation starts out parallel, which the summary shows as the P before the time.
    EXPECT_EQ(cmd.m_bParallel, 1);
    EXPECT_EQ(Summary(cmd), "P-0 ◆ フローの操作 ◆ 開始 このフロー");

    // "IDで指定" with "-" is accepted as it stands.
    EXPECT_EQ(Edit(cmd, 0, {[](HWND d) {
                  // The command stored by the first run is opened again, now as an existing one.
                  // Its own dialog comes up without the picker, so a single answer is enough.
                  Choose(d, IDC_CMDFLOW_TARGET, 2);
                  GetDlgItem(d, IDC_CMD_OK)->Click();
              }}),
              1);
    EXPECT_EQ(Summary(cmd), "P-0 ◆ フローの操作 ◆ 開始 IDで指定(-)");
}

TEST_F(CommandDialogsTest, AnExistingStageClearOpensItsDialogAtOnce)
{
    cEdCommand cmd;
    cmd.m_nKind = 17;
    // Three parameters are given on purpose although kind 17 has five. The dialog has to fill up
    // the missing two with zeros and keep the 7.
    cmd.m_Param = {0, 7, 0};
    struct sState {
        bool bNumber, bX, bY;
    };
    std::vector<sState> states;
    // Takes a snapshot of the three enabled states. The handler calls it on opening, after mode 1,
    // after the warp box is ticked and after mode 2, giving states[0] to states[3].
    auto state = [&](HWND d) {
        states.push_back({Enabled(d, IDC_CMDCLEAR_NUMBER), Enabled(d, IDC_CMDCLEAR_X), Enabled(d, IDC_CMDCLEAR_Y)});
    };
    EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                  state(d);
                  Choose(d, IDC_CMDCLEAR_MODE, 1);
                  state(d);
                  Check(d, IDC_CMDCLEAR_WARP, 1);
                  state(d);
                  Choose(d, IDC_CMDCLEAR_MODE, 2);
                  state(d);
                  GetDlgItem(d, IDC_CMD_OK)->Click();
              }}),
              1);
    EXPECT_EQ(m_vShown, std::vector<std::string>{"ステージクリア"}) << "the picker is never seen";
    // The handler runs inside the modal call, so the count is checked before the snapshots are
    // indexed.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_FALSE(states[0].bNumber);
    EXPECT_FALSE(states[0].bX);
    EXPECT_TRUE(states[1].bNumber);
    EXPECT_FALSE(states[1].bY);
    EXPECT_TRUE(states[2].bX && states[2].bY);
    EXPECT_FALSE(states[3].bNumber);
    EXPECT_TRUE(states[3].bX) << "the warp follows its box alone";
    // The number 7 is kept although its box is disabled in mode 2: disabling a control does not
    // clear the parameter behind it. The two zeros at the end are the ones added to the short
    // list.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{2, 7, 1, 0, 0}));
}

TEST_F(CommandDialogsTest, ANewStageClearGoesToStageOneInSequence)
{
    cEdCommand cmd;
    // The flag is set beforehand so that the 0 expected below proves that a new stage clear resets
    // it, and is not just the value a fresh command has.
    cmd.m_bParallel = 1;
    EXPECT_EQ(Edit(cmd, 1, {Click(1283), Click(IDC_CMD_OK)}), 1);
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{0, 1, 0, 0, 0}));
    EXPECT_EQ(cmd.m_bParallel, 0);
}

TEST_F(CommandDialogsTest, CancellingOrClosingLeavesTheCommandAsItWas)
{
    // A command of no kind with a movement record: the picker shows.
    cEdCommand before;
    before.m_nKind = 0;
    // The movement record and the time give the command contents that a kind tried and then
    // abandoned could disturb. The comparison with before would show it.
    NewShared(before.m_spMove);
    before.m_nTime = 12;
    // The number of answers matches the number of dialogs opened: picker and command dialog in the
    // first two cases, the picker alone in the third.
    struct sCase {
        const char* lpName;
        std::vector<Answer> answers;
    } cases[] = {
        {"another kind tried, then cancelled", {Click(1284), Click(IDC_CMD_CANCEL)}},
        {"another kind tried, its dialog closed", {Click(1285), [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }}},
        {"the picker closed", {[](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        // Every case edits its own copy, so before stays untouched as the reference.
        cEdCommand cmd = before;
        m_Answers.assign(c.answers.begin(), c.answers.end());
        EDITINFO info;
        info.lpData = &cmd;
        cCommandPickerDlg picker(IDD_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
        // The result is 0 even when the cancel happened in the dialog opened by the picker, so a
        // caller need not tell the two apart.
        EXPECT_EQ(picker.DoModal(0), 0);
        EXPECT_EQ(cmd, before);
    }
}

TEST_F(CommandDialogsTest, ANewMessageFollowsItsTimeMode)
{
    cEdCommand cmd;
    // Leftover text that a new message must drop: the dialog is expected to open with an empty
    // text box.
    cmd.m_strText = "x";
    struct sState {
        bool bTime, bPause;
        int nPause;
    };
    std::vector<sState> states;
    auto state = [&](HWND d) {
        // Besides the enabled states this records the mark of the pause box, because a disabled
        // box still carries a value that matters.
        states.push_back({Enabled(d, IDC_CMDMSG_TIME), Enabled(d, IDC_CMDMSG_PAUSE),
                          GetDlgItem(d, IDC_CMDMSG_PAUSE)->GetCurSel()});
    };
    EXPECT_EQ(Edit(cmd, 1, {Click(1285), [&](HWND d) {
                  EXPECT_EQ(Text(d, IDC_CMDMSG_TEXT), "");
                  EXPECT_EQ(ComboText(d, IDC_CMDMSG_POS), "画面中央に表示");
                  EXPECT_EQ(Text(d, IDC_CMDMSG_TIME), "30");
                  EXPECT_FALSE(Enabled(d, IDC_CMDMSG_X));
                  state(d);
                  // Position entry 7 frees both coordinates, which were disabled on opening. Entry
                  // 0 is chosen before OK, so the message is not stored with entry 7.
                  Choose(d, IDC_CMDMSG_POS, 7);
                  EXPECT_TRUE(Enabled(d, IDC_CMDMSG_X) && Enabled(d, IDC_CMDMSG_Y));
                  Choose(d, IDC_CMDMSG_POS, 0);
                  GetDlgItem(d, IDC_CMD_OK)->Click();
              }}),
              1);
    ASSERT_EQ(states.size(), 1u);
    // In the starting time mode neither the time nor the pause box can be changed, yet the pause
    // box is ticked. A new message therefore pauses the flow and is stored with m_bParallel at 0.
    EXPECT_FALSE(states[0].bTime);
    EXPECT_FALSE(states[0].bPause);
    EXPECT_EQ(states[0].nPause, 1);
    EXPECT_EQ(cmd.m_bParallel, 0);
    EXPECT_EQ(Summary(cmd), "? ◆ メッセージ ◆ ");

    // The later checks read states[0], so the snapshots of the run before have to go first.
    states.clear();
    EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                  // The mode is changed before the box because the pause box is disabled in the
                  // mode the message was stored with.
                  Choose(d, IDC_CMDMSG_TIME_MODE, 2);
                  Check(d, IDC_CMDMSG_PAUSE, 0);
                  state(d);
                  GetDlgItem(d, IDC_CMD_OK)->Click();
              }}),
              1);
    EXPECT_TRUE(states[0].bTime && states[0].bPause);
    EXPECT_EQ(cmd.m_bParallel, 1) << "a message that does not pause lets the flow run on";

    states.clear();
    Edit(cmd, 0, {[&](HWND d) {
             // Mode 1 disables the pause box and shows it unticked, whereas the starting mode
             // showed it disabled and ticked. The two disabled states must not be treated alike.
             Choose(d, IDC_CMDMSG_TIME_MODE, 1);
             state(d);
             GetDlgItem(d, IDC_CMD_OK)->Click();
         }});
    EXPECT_FALSE(states[0].bPause);
    EXPECT_EQ(states[0].nPause, 0);
    EXPECT_EQ(cmd.m_Param[8], 0);
}

TEST_F(CommandDialogsTest, TheMessageTextKeepsToItsLinesAndColumns)
{
    std::string longLine, many;
    for (int i = 0; i < 39; ++i)
        longLine += "あ";
    // 31 numbers, each followed by a line break, make 32 lines counting the empty last one, three
    // more than the 29 allowed.
    for (int i = 0; i < 31; ++i)
        many += std::to_string(i) + "\r\n";
    cEdCommand cmd;
    cmd.m_nKind = 19;
    std::string oneLine, tooMany;
    Edit(cmd, 0, {[&](HWND d) {
             // The text is read back right after typing, so the limits have to act on the edit
             // control itself and not just when OK stores it.
             Type(d, IDC_CMDMSG_TEXT, longLine);
             oneLine = Text(d, IDC_CMDMSG_TEXT);
             Type(d, IDC_CMDMSG_TEXT, many);
             tooMany = Text(d, IDC_CMDMSG_TEXT);
             GetDlgItem(d, IDC_CMD_OK)->Click();
         }});
    EXPECT_EQ(oneLine, longLine) << "39 double-byte characters fit one line";
    // Counting starts at 1 because n line breaks separate n + 1 lines; the stored text below is
    // counted the same way.
    int lines = 1;
    for (char ch : tooMany)
        lines += ch == '\n';
    EXPECT_LE(lines, 29) << tooMany;
    EXPECT_LE(std::count(cmd.m_strText.begin(), cmd.m_strText.end(), '\n') + 1, 29);
}

TEST_F(CommandDialogsTest, RenamingAVariableChangesItsNameInTheListAndWhereItIsKept)
{
    // The tables hold their names in the encoding made by SJ, so the checks convert them back with
    // U8 before comparing.
    GValInfo[5].m_strName = SJ("旧名");
    Stage.m_ValInfo[2].m_strName = SJ("旗");
    cEdCommand cmd;
    cmd.m_nKind = 19;
    std::string listed, stageListed;
    // Builds the answer for the input dialog that a rename button opens. It keeps just the
    // pointer, which is fine for the string literals passed here.
    auto rename = [](const char* utf8) {
        return [utf8](HWND d) {
            GetDlgItem(d, IDC_INPUT_EDIT)->SetText(SJ(utf8));
            GetDlgItem(d, IDC_INPUT_OK)->Click();
        };
    };
    // The dialogs are nested: the first answer is still running when a rename button opens the
    // input dialog, which takes the next answer. The two renames must therefore be listed in the
    // order in which the buttons are clicked.
    Edit(cmd, 0, {[&](HWND d) {
                      Choose(d, IDC_CMDMSG_COMMON_VAR, 4); // variable 5
                      GetDlgItem(d, IDC_CMDMSG_COMMON_RENAME)->Click();
                      listed = ComboText(d, IDC_CMDMSG_COMMON_VAR);
                      Choose(d, IDC_CMDMSG_STAGE_VAR, 1); // variable 2
                      GetDlgItem(d, IDC_CMDMSG_STAGE_RENAME)->Click();
                      stageListed = ComboText(d, IDC_CMDMSG_STAGE_VAR);
                      // The message dialog is cancelled, yet both new names are expected to stay:
                      // a rename takes effect by itself and is not undone with the command.
                      GetDlgItem(d, IDC_CMD_CANCEL)->Click();
                  },
                  rename("残機"), rename("鍵")});
    EXPECT_EQ(listed, "005 残機");
    EXPECT_EQ(stageListed, "002 鍵");
    EXPECT_EQ(U8(GValInfo[5].m_strName), "残機");
    // The file is loaded into a separate table, so the name found there comes from disk and not
    // from GValInfo in memory.
    cVector<cEdValInfo> saved;
    ASSERT_TRUE(LoadTableFile(saved, ProjectPath(kPathGValInfo)));
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(U8(saved[5].m_strName), "残機");
    EXPECT_EQ(saved[2].m_strName, "") << "the stage's names are not in the file";
    EXPECT_EQ(U8(Stage.m_ValInfo[2].m_strName), "鍵");
    EXPECT_EQ(StageDoc.m_bModified, 1) << "the stage keeps its names and must be saved";
}

TEST_F(CommandDialogsTest, AFailedWriteOfTheVariableNamesIsReported)
{
    // A plain file now has the name of the folder, so no file can be opened below it and writing
    // the table fails.
    std::filesystem::remove_all("data");
    std::ofstream("data") << "a file where the folder should be";
    // The message box answer is set in advance, so the error can be acknowledged without a user.
    SysSetMessageBoxAnswers("ok");
    cEdCommand cmd;
    cmd.m_nKind = 19;
    Edit(cmd, 0, {[&](HWND d) {
                      Choose(d, IDC_CMDMSG_COMMON_VAR, 0);
                      GetDlgItem(d, IDC_CMDMSG_COMMON_RENAME)->Click();
                      GetDlgItem(d, IDC_CMD_CANCEL)->Click();
                  },
                  [](HWND d) {
                      GetDlgItem(d, IDC_INPUT_EDIT)->SetText("x");
                      GetDlgItem(d, IDC_INPUT_OK)->Click();
                  }});
    // The report must name the file that could not be written; its whole text is printed if the
    // name is missing.
    EXPECT_NE(cTempProject::ReadText("Report_Test.txt").find("GValInfo.dat"), std::string::npos)
        << cTempProject::ReadText("Report_Test.txt");
}

} // namespace

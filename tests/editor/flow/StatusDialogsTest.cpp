// The warp, target, status, status 2 and item acquisition dialogs on the
// headless window platform: new commands and their summaries, the enabling
// rules, the status ranges and lists, the variable renames, the palettes by
// what is edited, and the same dialogs on item commands.
#include "editor/flow/CmdGetItemDlg.h"
#include "editor/flow/CmdStatus2Dlg.h"
#include "editor/flow/CmdStatusDlg.h"
#include "editor/flow/CmdTargetDlg.h"
#include "editor/flow/CmdWarpDlg.h"

#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/ui/CtrlList.h"
#include "tests/editor/flow/CmdDialogFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives the flow editor's command dialogs by script and checks both what their controls show and
// what ends up in the command. A test opens a dialog through the picker button with EditNew, or on
// a stored command with EditOld or Edit, and a lambda then operates the controls while the dialog
// is up. Control states are captured inside that lambda, because the window is gone when the call
// returns, and the command's fields are checked afterwards. Variable names, the stage and the edit
// context are globals that a test sets before it opens a dialog.
constexpr int kWarpButton = 1286;
constexpr int kTargetButton = 1287;
constexpr int kStatusButton = 1288;
constexpr int kStatus2Button = 1289;
constexpr int kGetItemButton = 1290;

// The base set-up runs first, then the state these dialogs rely on is added. s_nLastStatus is
// static and outlives a dialog, so it goes back to -1 here; otherwise a status chosen in one test
// could still be remembered in the next.
class StatusDialogsTest : public CmdDialogFixture {
protected:
    void SetUp() override
    {
        CmdDialogFixture::SetUp();
        InitScrollStates();
        cCmdStatusDlg::s_nLastStatus = -1;
    }
    // Builds a command as if it had been read from a stage. The list may be shorter than the kind
    // needs: SizeCommandParams runs last, when kind and values are known, and brings the
    // parameters to the kind's size. Old(21, {}) depends on this, since its caller then writes
    // m_Param[2] and m_Param[8].
    static cEdCommand Old(int kind, std::initializer_list<int32_t> params)
    {
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        cmd.m_Param = params;
        SizeCommandParams(cmd);
        return cmd;
    }
    // The result keeps the order of ids, so an expected vector has to list its values in the same
    // order as the ids passed in.
    static std::vector<bool> Enables(HWND d, const std::vector<int>& ids)
    {
        std::vector<bool> out;
        for (int id : ids)
            out.push_back(Enabled(d, id));
        return out;
    }
};

TEST_F(StatusDialogsTest, NewCommandsHaveTheirDefaults)
{
    // nParams is the parameter count after OK. The warp has 0 because its settings live in the
    // movement record m_spMove instead of m_Param.
    struct sCase {
        int nButton;
        const char* lpCaption;
        size_t nParams;
        const char* lpSummary;
    } cases[] = {
        {kWarpButton, "ワープ", 0, "P-0 ◆ ワープ ◆ 方向と距離で指定 前 距2"},
        {kTargetButton, "ターゲットの設定", 10, "P-0 ◆ ターゲットの設定 ◆ 主人公"},
        {kStatusButton, "ステータスの操作", 18, "P-0 ◆ ステータスの操作 ◆ 自分 の 「1 キャラ変数-1」を ＝ 0"},
        {kStatus2Button, "ステータスの操作2", 3, "P-0 ◆ ステータスの操作2 ◆ 自分 の 消滅 を ON にする"},
        {kGetItemButton, "アイテムの取得", 2, "P-0 ◆ アイテムの取得 ◆ 「001 コイン」"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpCaption);
        cEdCommand cmd;
        // A non-zero time makes the later check for 0 meaningful: it shows that creating the
        // command resets the field.
        cmd.m_nTime = 9;
        // The empty lambda touches no control, so everything checked below comes from the dialog's
        // own defaults.
        EXPECT_EQ(EditNew(cmd, c.nButton, [](HWND) {}), 1);
        EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", c.lpCaption}));
        EXPECT_EQ(cmd.m_Param.size(), c.nParams);
        EXPECT_EQ(cmd.m_nTime, 0);
        EXPECT_EQ(cmd.m_bParallel, 1);
        EXPECT_EQ(Summary(cmd), c.lpSummary);
    }
}

TEST_F(StatusDialogsTest, ANewWarpGoesTwoHalfBlocksAheadAndItsTargetFollowsTheSetting)
{
    cEdCommand cmd;
    std::vector<std::vector<bool>> states;
    std::vector<std::vector<bool>> checks;
    const std::vector<int> ids = {IDC_WARP_DIRECTION, IDC_WARP_DISTANCE, IDC_WARP_TARGET_TYPE, IDC_WARP_TARGET_X,
                                  IDC_WARP_TARGET_DOT_Y, IDC_WARP_MIRROR_X, IDC_WARP_MIRROR_Y};
    // Takes a snapshot of the enabled controls and the two mirror ticks; it is called four times,
    // and the expected lists below follow that order.
    auto state = [&](HWND d) {
        states.push_back(Enables(d, ids));
        checks.push_back({Checked(d, IDC_WARP_MIRROR_X), Checked(d, IDC_WARP_MIRROR_Y)});
    };
    EditNew(cmd, kWarpButton, [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_WARP_DISTANCE), "2");
        state(d);
        // Mode 2 gives the warp a target position, which turns direction and distance off and the
        // target controls on. The mirror boxes are ticked next, so that their clearing can be
        // seen.
        Choose(d, IDC_WARP_MODE, 2);
        Check(d, IDC_WARP_MIRROR_X, 1);
        Check(d, IDC_WARP_MIRROR_Y, 1);
        state(d);
        // An absolute position has no use for mirroring: the boxes are disabled and also lose
        // their ticks. Going back to relative enables them again but does not bring the ticks
        // back, hence {true, true}, {false, false}, {false, false} in the last three snapshots.
        Choose(d, IDC_WARP_TARGET_TYPE, 1); // "絶対座標"
        state(d);
        Choose(d, IDC_WARP_TARGET_TYPE, 0); // "相対座標"
        state(d);
    });
    const std::vector<bool> byDirection = {true, true, false, false, false, false, false};
    const std::vector<bool> byTarget = {false, false, true, true, true, true, true};
    const std::vector<bool> absolute = {false, false, true, true, true, false, false};
    EXPECT_EQ(states, (std::vector<std::vector<bool>>{byDirection, byTarget, absolute, byTarget}));
    EXPECT_EQ(checks, (std::vector<std::vector<bool>>{{false, false}, {true, true}, {false, false}, {false, false}}));
    ASSERT_TRUE(cmd.m_spMove);
    EXPECT_EQ(cmd.m_spMove->m_nDirMode, 2);
    // The distance of 2 is kept although mode 2 disabled its field; a disabled control still has
    // its value stored.
    EXPECT_EQ(cmd.m_spMove->m_nDistance, 2);
    EXPECT_EQ(cmd.m_spMove->m_bMirrorX, 0);
    EXPECT_EQ(cmd.m_spMove->m_bMirrorY, 0);

    // A warp read without its movement record gets a default one.
    cEdCommand old;
    // Kind 20 is the warp. The default record differs from what a new command starts with: its
    // distance is 0 instead of 2, and mirroring is on instead of off.
    old.m_nKind = 20;
    EditOld(old, [](HWND d) { EXPECT_EQ(Text(d, IDC_WARP_DISTANCE), "0"); });
    ASSERT_TRUE(old.m_spMove);
    EXPECT_EQ(old.m_spMove->m_bMirrorX, 1);
}

TEST_F(StatusDialogsTest, TheTargetsControlsFollowWhomItTargets)
{
    const std::vector<int> ids = {IDC_TARGET_RANGE,   IDC_TARGET_FACTION,  IDC_TARGET_ALL_FACTIONS,
                                  IDC_TARGET_BY_ID,   IDC_TARGET_ID,       IDC_TARGET_NOT_SELF,
                                  IDC_TARGET_NOT_BLOCK};
    // nAll and nById are stored in the command before it opens, nKind is chosen in the dialog.
    // Kinds 0 and 1 disable all seven controls even with the by-ID flag set. Kind 2 enables the
    // range, kind 3 does not. Within those two, the all-factions flag turns the faction list off,
    // and the ID field needs the by-ID flag.
    struct sCase {
        int nKind, nAll, nById;
        std::vector<bool> vEnabled;
    } cases[] = {
        {0, 0, 1, {false, false, false, false, false, false, false}},
        {1, 0, 1, {false, false, false, false, false, false, false}},
        {2, 0, 0, {true, true, true, true, false, true, true}},
        {2, 1, 1, {true, false, true, true, true, true, true}},
        {3, 0, 1, {false, true, true, true, true, true, true}},
    };
    for (const sCase& c : cases) {
        // Packs the row into one number for the failure message: kind 2, all 1, by ID 1 gives 211.
        SCOPED_TRACE(c.nKind * 100 + c.nAll * 10 + c.nById);
        cEdCommand cmd = Old(21, {});
        cmd.m_Param[2] = c.nAll;
        cmd.m_Param[8] = c.nById;
        EditOld(cmd, [&](HWND d) {
            Choose(d, IDC_TARGET_KIND, c.nKind);
            EXPECT_EQ(Enables(d, ids), c.vEnabled);
        });
    }
    cEdCommand cmd;
    std::string id;
    EditNew(cmd, kTargetButton, [&](HWND d) {
        EXPECT_TRUE(Checked(d, IDC_TARGET_NOT_SELF));
        EXPECT_TRUE(Checked(d, IDC_TARGET_NOT_PASS_INVINCIBLE));
        EXPECT_FALSE(Checked(d, IDC_TARGET_NOT_HIT_INVINCIBLE));
        Choose(d, IDC_TARGET_KIND, 2);
        Check(d, IDC_TARGET_BY_ID, 1);
        Type(d, IDC_TARGET_ID, "99");
        // Read while the dialog is open, which shows that the entry is corrected as it is typed
        // and not first at OK.
        id = Text(d, IDC_TARGET_ID);
    });
    EXPECT_EQ(id, "98") << "character ID 99 is not a target";
    // Index 0 holds the kind, 8 the by-ID flag and 9 the ID, already lowered from 99 to 98.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{2, 0, 0, 0, 1, 0, 1, 0, 1, 98}));
}

TEST_F(StatusDialogsTest, TheLeftStatusSetsTheValueRangeAndTheWaysToCompute)
{
    // lpMax and lpMin are the texts left in the value field after a number far beyond either end
    // is typed. The limits need not be symmetric: status 7 allows 119 upwards but -121 downwards,
    // so both ends are tested.
    struct sCase {
        int nOwner, nStatus;
        const char* lpMax;
        const char* lpMin;
        bool bPercent, bCalc, bBar;
    } cases[] = {
        {0, 1, "999999", "-999999", false, true, true},  // HP
        {1, 2, "999999", "-999999", false, true, true},  // SP of the target
        {0, 6, "8", "-8", false, false, false},          // Z座標
        {0, 7, "119", "-121", false, false, false},      // マーク番号
        {0, 8, "40", "-40", true, false, false},         // 視界範囲(hbl)
        {2, 0, "999", "-999", true, false, false},       // システム 時間
        {2, 4, "99", "-99", true, false, false},         // 残り人数
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nOwner * 100 + c.nStatus);
        cEdCommand cmd;
        std::string max, min;
        EditNew(cmd, kStatusButton, [&](HWND d) {
            // The owner comes before the status, because the status numbers depend on the owner: 0
            // is キャラ変数 for 自分 but 時間 for the system.
            Choose(d, IDC_CMDST_LEFT_OWNER, c.nOwner);
            Choose(d, IDC_CMDST_LEFT_STATUS, c.nStatus);
            // Seven digits exceed the widest limit in the table, 999999, so the value is cut in
            // each row.
            Type(d, IDC_CMDST_VALUE, "9999999");
            max = Text(d, IDC_CMDST_VALUE);
            Type(d, IDC_CMDST_VALUE, "-9999999");
            min = Text(d, IDC_CMDST_VALUE);
            EXPECT_EQ(Enabled(d, IDC_CMDST_PERCENT), c.bPercent);
            EXPECT_EQ(Enabled(d, IDC_CMDST_CALC), c.bCalc);
            EXPECT_EQ(Enabled(d, IDC_CMDST_BAR), c.bBar);
            // Holds for the row {2, 0} too: status 0 of the system is not a character variable, so
            // the index alone does not decide.
            EXPECT_EQ(Enabled(d, IDC_CMDST_LEFT_VAR), false) << "only キャラ変数 names a variable";
        });
        EXPECT_EQ(max, c.lpMax);
        EXPECT_EQ(min, c.lpMin);
        EXPECT_EQ(cmd.m_Param[3], c.nOwner);
        EXPECT_EQ(cmd.m_Param[4], c.nStatus);
        // The minimum was typed last, so it is the value that reaches m_Param[7].
        EXPECT_EQ(std::to_string(cmd.m_Param[7]), c.lpMin);
    }
}

TEST_F(StatusDialogsTest, ANewStatusChangesTheFirstCharacterVariable)
{
    cEdCommand cmd;
    EditNew(cmd, kStatusButton, [](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_CMDST_LEFT_KIND), "ステータス");
        EXPECT_EQ(ComboText(d, IDC_CMDST_LEFT_OWNER), "自分");
        EXPECT_EQ(ComboText(d, IDC_CMDST_LEFT_STATUS), "キャラ変数");
        EXPECT_EQ(ComboText(d, IDC_CMDST_LEFT_VAR), "1 キャラ変数-1");
        EXPECT_EQ(Items(d, IDC_CMDST_LEFT_VAR).size(), 8u);
        EXPECT_TRUE(Enabled(d, IDC_CMDST_LEFT_VAR));
        // Character variables cannot be renamed here; the button comes on when the left side is a
        // common or stage variable.
        EXPECT_FALSE(Enabled(d, IDC_CMDST_LEFT_RENAME));
        EXPECT_EQ(ComboText(d, IDC_CMDST_OP), "＝");
        EXPECT_EQ(ComboText(d, IDC_CMDST_RIGHT_KIND), "定数");
        EXPECT_EQ(Text(d, IDC_CMDST_VALUE), "0");
        EXPECT_TRUE(Checked(d, IDC_CMDST_BAR));
        EXPECT_FALSE(Enabled(d, IDC_CMDST_BAR)) << "the bar is for HP and SP";
        EXPECT_FALSE(Enabled(d, IDC_CMDST_RAND_MIN));
        EXPECT_FALSE(Enabled(d, IDC_CMDST_RIGHT_OWNER));
        EXPECT_TRUE(Enabled(d, IDC_CMDST_NOT_INVINCIBLE));
        Choose(d, IDC_CMDST_LEFT_VAR, 7);
    });
    // List positions count from 0 and stored variable numbers from 1, so position 7 is stored as
    // 8.
    EXPECT_EQ(cmd.m_Param[2], 8);
    EXPECT_EQ(cmd.m_Param[16], 1);
}

TEST_F(StatusDialogsTest, AVariableOnTheLeftUsesTheVariableControls)
{
    // The two tables get different names at different indexes, so a label taken from the wrong
    // scope would show.
    GValInfo[3].m_strName = SJ("残機");
    Stage.m_ValInfo[2].m_strName = SJ("旗");
    cEdCommand cmd;
    std::vector<bool> enabled;
    std::string common, stage;
    EditNew(cmd, kStatusButton, [&](HWND d) {
        Choose(d, IDC_CMDST_LEFT_KIND, 1);
        enabled = Enables(d, {IDC_CMDST_LEFT_OWNER, IDC_CMDST_LEFT_STATUS, IDC_CMDST_LEFT_SCOPE, IDC_CMDST_LEFT_VAR,
                              IDC_CMDST_LEFT_RENAME, IDC_CMDST_NOT_INVINCIBLE});
        // The list leaves out entry 0 of the table: position 2 is GValInfo[3], shown as 003.
        Choose(d, IDC_CMDST_LEFT_VAR, 2);
        common = ComboText(d, IDC_CMDST_LEFT_VAR);
        // The scope is changed before the variable is picked, since the same list now shows the
        // stage's names; position 1 is then entry 2.
        Choose(d, IDC_CMDST_LEFT_SCOPE, 1);
        Choose(d, IDC_CMDST_LEFT_VAR, 1);
        stage = ComboText(d, IDC_CMDST_LEFT_VAR);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_EQ(common, "003 残機");
    EXPECT_EQ(stage, "002 旗");
    // Index 0 is the left kind, 1 the scope (1 for the stage) and 2 the variable number counted
    // from 1.
    EXPECT_EQ(cmd.m_Param[0], 1);
    EXPECT_EQ(cmd.m_Param[1], 1);
    EXPECT_EQ(cmd.m_Param[2], 2);

    // Opened on a variable, the bar and the calculation are off; only a
    // change of the left status turns them on again.
    cEdCommand old = Old(22, {1, 0, 3, 0, 1});
    EditOld(old, [](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_CMDST_LEFT_VAR), "003 残機");
        EXPECT_FALSE(Enabled(d, IDC_CMDST_BAR));
        EXPECT_FALSE(Enabled(d, IDC_CMDST_CALC));
        Choose(d, IDC_CMDST_LEFT_KIND, 0);
        EXPECT_FALSE(Enabled(d, IDC_CMDST_BAR));
        EXPECT_FALSE(Enabled(d, IDC_CMDST_CALC));
        // The command already stores status 1, so it is the act of choosing a status, not a
        // different value, that turns the two controls on.
        Choose(d, IDC_CMDST_LEFT_STATUS, 1);
        EXPECT_TRUE(Enabled(d, IDC_CMDST_BAR));
        EXPECT_TRUE(Enabled(d, IDC_CMDST_CALC));
    });
}

TEST_F(StatusDialogsTest, TheRightSideFollowsItsKind)
{
    cEdCommand cmd;
    std::vector<std::string> system;
    std::vector<bool> statusSide, varSide;
    EditNew(cmd, kStatusButton, [&](HWND d) {
        // The right kinds used here are 1 for a random range, 2 for a status and 3 for a variable.
        // One dialog passes through all three, so each switch must also turn off what the previous
        // kind had enabled.
        Choose(d, IDC_CMDST_RIGHT_KIND, 2);
        Choose(d, IDC_CMDST_RIGHT_OWNER, 2);
        system = Items(d, IDC_CMDST_RIGHT_STATUS);
        statusSide = Enables(d, {IDC_CMDST_VALUE, IDC_CMDST_RAND_MIN, IDC_CMDST_RIGHT_OWNER, IDC_CMDST_RIGHT_STATUS,
                                 IDC_CMDST_RIGHT_SCOPE, IDC_CMDST_RIGHT_VAR});
        Choose(d, IDC_CMDST_RIGHT_OWNER, 0);
        Choose(d, IDC_CMDST_RIGHT_STATUS, 0);
        EXPECT_TRUE(Enabled(d, IDC_CMDST_RIGHT_VAR)) << "キャラ変数 of the user";
        EXPECT_FALSE(Enabled(d, IDC_CMDST_RIGHT_RENAME));
        Choose(d, IDC_CMDST_RIGHT_KIND, 3);
        varSide = Enables(d, {IDC_CMDST_VALUE, IDC_CMDST_RAND_MIN, IDC_CMDST_RIGHT_OWNER, IDC_CMDST_RIGHT_STATUS,
                              IDC_CMDST_RIGHT_SCOPE, IDC_CMDST_RIGHT_VAR, IDC_CMDST_RIGHT_RENAME});
        Choose(d, IDC_CMDST_RIGHT_KIND, 1);
        EXPECT_TRUE(Enabled(d, IDC_CMDST_RAND_MIN) && Enabled(d, IDC_CMDST_RAND_MAX));
        EXPECT_FALSE(Enabled(d, IDC_CMDST_VALUE));
    });
    EXPECT_EQ(system, (std::vector<std::string>{"時間", "横スクロール速度", "縦スクロール速度", "スコア", "残り人数"}));
    EXPECT_EQ(statusSide, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(varSide, (std::vector<bool>{false, false, false, false, true, true, true}));
    // Kind 1 was the last one chosen, and the earlier choices leave no trace in m_Param[6].
    EXPECT_EQ(cmd.m_Param[6], 1);
}

TEST_F(StatusDialogsTest, RenamingAVariableWritesNoFileAndMarksTheStage)
{
    GValInfo[5].m_strName = SJ("旧名");
    // The left side is variable 5 of the common scope (indexes 0 to 2). The right side is kind 3
    // at index 6, with scope 1, the stage, at 10 and variable 2 at 11.
    cEdCommand cmd = Old(22, {1, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 2});
    // Makes the answer for the name input dialog. The inner lambda keeps only the pointer, so the
    // text passed in must outlive the edit, as a string literal does.
    auto rename = [](const char* utf8) {
        return [utf8](HWND d) {
            GetDlgItem(d, IDC_INPUT_EDIT)->SetText(SJ(utf8));
            GetDlgItem(d, IDC_INPUT_OK)->Click();
        };
    };
    std::string left, right;
    // The counter keeps running across tests, so the check below compares the difference.
    const int beeps = ListBeepCount();
    // The answers are used in the order the dialogs open: the status dialog, then one input dialog
    // for each successful rename. The third rename click opens none and needs no answer. The edit
    // ends with Cancel, yet the new names stay, because a rename writes to the variable tables and
    // not to the command.
    Edit(cmd, 0,
         {[&](HWND d) {
              GetDlgItem(d, IDC_CMDST_LEFT_RENAME)->Click();
              left = ComboText(d, IDC_CMDST_LEFT_VAR);
              GetDlgItem(d, IDC_CMDST_RIGHT_RENAME)->Click();
              right = ComboText(d, IDC_CMDST_RIGHT_VAR);
              // With nothing selected there is no variable to rename, which is the case that
              // beeps.
              GetDlgItem(d, IDC_CMDST_RIGHT_VAR)->SetCurSel(-1);
              GetDlgItem(d, IDC_CMDST_RIGHT_RENAME)->Click();
              GetDlgItem(d, IDC_CMD_CANCEL)->Click();
          },
          rename("残機"), rename("鍵")});
    EXPECT_EQ(left, "005 残機");
    EXPECT_EQ(right, "002 鍵");
    EXPECT_EQ(U8(GValInfo[5].m_strName), "残機");
    EXPECT_EQ(U8(Stage.m_ValInfo[2].m_strName), "鍵");
    EXPECT_EQ(StageDoc.m_bModified, 1) << "the stage keeps its names and must be saved";
    EXPECT_FALSE(std::filesystem::exists(ProjectPath(kPathGValInfo))) << "no file is written";
    EXPECT_EQ(ListBeepCount(), beeps + 1) << "a rename without a variable beeps";
}

TEST_F(StatusDialogsTest, TheSecondStatusListsTheChosenStatesChoices)
{
    cEdCommand cmd;
    std::vector<std::string> giant, system;
    EditNew(cmd, kStatus2Button, [&](HWND d) {
        EXPECT_EQ(Items(d, IDC_CMDST2_VALUE), (std::vector<std::string>{"ON"}));
        Choose(d, IDC_CMDST2_STATE, 5); // "巨大化"
        giant = Items(d, IDC_CMDST2_VALUE);
        Choose(d, IDC_CMDST2_VALUE, 0);
    });
    ASSERT_EQ(giant.size(), 10u);
    EXPECT_EQ(giant.front(), "しない");
    EXPECT_EQ(giant.back(), "×100");
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{0, 5, 1})) << "しない is 1";
    // Reopens the command just stored, {0, 5, 1}. Choosing another owner replaces the list of
    // states, so the state has to be picked after it.
    EditOld(cmd, [&](HWND d) {
        Choose(d, IDC_CMDST2_OWNER, 2);
        system = Items(d, IDC_CMDST2_STATE);
        Choose(d, IDC_CMDST2_STATE, 1);
        EXPECT_EQ(Items(d, IDC_CMDST2_VALUE),
                  (std::vector<std::string>{"主人公の位置に合わせてスクロール", "オートスクロール"}));
        Choose(d, IDC_CMDST2_VALUE, 1);
    });
    EXPECT_EQ(system, (std::vector<std::string>{"横スクロール", "縦スクロール"}));
    // Position 1 is stored as 1 here, whereas しない above was position 0 and was also stored as 1.
    // How a position maps to a stored value depends on the state.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{2, 1, 1}));

    // A state past its table leaves the choices as they are.
    cEdCommand past = Old(23, {0, 12, 3});
    EditOld(past, [](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_CMDST2_STATE), "");
        EXPECT_TRUE(Items(d, IDC_CMDST2_VALUE).empty());
    });
    EXPECT_EQ(past.m_Param, (cVector<int32_t>{0, 12, 3}));
}

TEST_F(StatusDialogsTest, ItemAcquisitionListsThePalettesItemsFromEntryOne)
{
    // Context 2 offers the common palette alone, while context 0 adds the stage palette.
    for (int context : {0, 2}) {
        SCOPED_TRACE(context);
        StageDoc.m_nEditContext = context;
        cEdCommand cmd;
        EditNew(cmd, kGetItemButton, [&](HWND d) {
            const std::vector<std::string> palettes =
                context == 2 ? std::vector<std::string>{"コモンパレット"}
                             : std::vector<std::string>{"コモンパレット", "ステージパレット"};
            EXPECT_EQ(Items(d, IDC_GETITEM_PALETTE), palettes);
            EXPECT_EQ(Items(d, IDC_GETITEM_ITEM).front(), "001 コイン");
            EXPECT_FALSE(GetDlgItem(d, IDC_GETITEM_NOTE)->IsVisible()) << "no character window is open";
        });
    }
    // The loop ended in context 2, where palette 1 does not exist, so the context is put back
    // first.
    StageDoc.m_nEditContext = 0;
    cEdCommand cmd = Old(24, {0, 2});
    EditOld(cmd, [](HWND d) {
        // Switching the palette refills the items but keeps the item number: 2 now names the
        // stage's second item.
        Choose(d, IDC_GETITEM_PALETTE, 1);
        EXPECT_EQ(Items(d, IDC_GETITEM_ITEM), (std::vector<std::string>{"001 宝石", "002 花"}));
        EXPECT_EQ(ComboText(d, IDC_GETITEM_ITEM), "002 花");
    });
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{1, 2}));
}

// The item command picker opens these dialogs on item commands (kinds 5 to
// 9): they store what they store for a character's command.
TEST_F(StatusDialogsTest, ItemCommandsStoreTheSameFields)
{
    // Opens a dialog directly, without the picker, and confirms it with OK. The answer is copied
    // into the lambda because m_Answers keeps it beyond this statement, and bNew makes the dialog
    // fill in its defaults. Both commands pass through here, so a difference between them can only
    // come from their category and kind.
    auto run = [this](cEdCommand& cmd, int dialog, const Answer& inside) {
        m_Answers = {[inside](HWND d) {
            inside(d);
            GetDlgItem(d, IDC_CMD_OK)->Click();
        }};
        EDITINFO info;
        info.lpData = &cmd;
        info.bNew = 1;
        switch (dialog) {
        case IDD_CMD_WARP: return cCmdWarpDlg(dialog, nullptr, 1, &info, nullptr, nullptr, 0).DoModal(0);
        case IDD_CMD_TARGET: return cCmdTargetDlg(dialog, nullptr, 1, &info, nullptr, nullptr, 0).DoModal(0);
        case IDD_CMD_STATUS: return cCmdStatusDlg(dialog, nullptr, 1, &info, nullptr, nullptr, 0).DoModal(0);
        case IDD_CMD_STATUS2: return cCmdStatus2Dlg(dialog, nullptr, 1, &info, nullptr, nullptr, 0).DoModal(0);
        default: return cCmdGetItemDlg(dialog, nullptr, 1, &info, nullptr, nullptr, 0).DoModal(0);
        }
    };
    // Each answer makes one choice, so the comparison covers an edited value as well as the
    // defaults.
    struct sCase {
        int nItemKind;
        int nDialog;
        Answer inside;
    } cases[] = {
        {5, IDD_CMD_WARP, [](HWND d) { Choose(d, IDC_WARP_MODE, 1); }},
        {6, IDD_CMD_TARGET, [](HWND d) { Choose(d, IDC_TARGET_KIND, 2); }},
        {7, IDD_CMD_STATUS, [](HWND d) { Choose(d, IDC_CMDST_LEFT_STATUS, 3); }},
        {8, IDD_CMD_STATUS2, [](HWND d) { Choose(d, IDC_CMDST2_STATE, 2); }},
        {9, IDD_CMD_GET_ITEM, [](HWND d) { Choose(d, IDC_GETITEM_ITEM, 1); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nItemKind);
        cEdCommand item, chara;
        item.m_nCategory = 1;
        item.m_nKind = static_cast<int8_t>(c.nItemKind);
        // The matching character kinds lie 15 higher: 5 becomes 20, the warp, and 9 becomes 24,
        // the item acquisition.
        chara.m_nKind = static_cast<int8_t>(c.nItemKind + 15);
        EXPECT_EQ(run(item, c.nDialog, c.inside), 1);
        EXPECT_EQ(run(chara, c.nDialog, c.inside), 1);
        EXPECT_EQ(item.m_nCategory, 1);
        EXPECT_EQ(item.m_Param, chara.m_Param);
        EXPECT_EQ(item.m_bParallel, chara.m_bParallel);
        // Whether a movement record exists is compared first; the records themselves are then
        // compared by content, not by pointer.
        EXPECT_EQ(static_cast<bool>(item.m_spMove), static_cast<bool>(chara.m_spMove));
        if (item.m_spMove) {
            EXPECT_TRUE(*item.m_spMove == *chara.m_spMove);
        }
    }
}

} // namespace

// The wait, movement, direction change and jump command dialogs, opened
// through the command picker on the headless window platform as the flow
// page opens them: the defaults of new commands and their summary lines,
// the speed-and-distance check on OK, the enabling rules of each dialog,
// what OK stores, commands read without their movement record, and the
// sound preview.
#include "editor/flow/CmdCircleMoveDlg.h"
#include "editor/flow/CmdDirectionDlg.h"
#include "editor/flow/CmdJumpDlg.h"
#include "editor/flow/CmdMoveDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdSummary.h"
#include "editor/flow/CmdWaitDlg.h"

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/EdDatabase.h"
#include "editor/ui/SoundCombo.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Answer = std::function<void(HWND)>;

// The picker's button of each kind 1 .. 10.
int ButtonOf(int kind)
{
    // Kind 1 gives 1267 and kind 10 gives 1276.
    return 1266 + kind;
}

// Drives the dialogs without a user. Edit queues one answer for each dialog it expects and runs
// the picker, the modal runner hands every dialog that opens the next answer, and the captions and
// message box texts are recorded for the test to compare.
class MoveDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        RegisterCommandTemplates();
        // The database is a global that some tests fill with animes and sounds, so a copy is kept
        // here and put back in TearDown.
        m_KeepDatabase = Database;
        // Message boxes are answered with OK at once and their texts kept, so a refusal can be
        // checked without anything waiting for a click.
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        m_Platform.SetModalRunner([this](HWND dlg) {
            m_vShown.push_back(U8(dlg->GetText()));
            // A dialog beyond the expected ones gets no answer and is left at once. Its caption is
            // already recorded, so it still shows in m_vShown.
            if (m_Answers.empty())
                return 0;
            // The answer is taken off the queue before it runs. If its click opens another dialog,
            // the runner is entered again and must find the next answer there, not this one.
            Answer a = std::move(m_Answers.front());
            m_Answers.pop_front();
            a(dlg);
            return 0;
        });
    }
    void TearDown() override
    {
        // The runner and the box handler capture the fixture, so both are taken out before it is
        // destroyed. The platform goes last.
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        Database = m_KeepDatabase;
        SysSetWndPlatform(nullptr);
    }
    // Edits cmd in place through the picker and returns 1 after OK or 0 after Cancel. Captions are
    // cleared on each call but box texts are not, so a test that loops over cases clears m_vBoxes
    // itself.
    int Edit(cEdCommand& cmd, int isNew, std::initializer_list<Answer> answers)
    {
        m_Answers.assign(answers.begin(), answers.end());
        m_vShown.clear();
        EDITINFO info;
        info.lpData = &cmd;
        info.bNew = isNew;
        cCommandPickerDlg picker(IDD_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
        const int result = picker.DoModal(0);
        // An answer left over means that an expected dialog never opened, in which case its checks
        // never ran either.
        EXPECT_TRUE(m_Answers.empty()) << "every answer was used";
        return result;
    }
    // A new command of kind, the dialog answered by answer.
    int EditNew(cEdCommand& cmd, int kind, const Answer& answer)
    {
        // The first answer presses the kind's button in the picker, the second works in the dialog
        // that this opens.
        return Edit(cmd, 1, {[kind](HWND d) { GetDlgItem(d, ButtonOf(kind))->Click(); }, answer});
    }
    static void Ok(HWND d) { GetDlgItem(d, IDC_CMD_OK)->Click(); }
    static void Cancel(HWND d) { GetDlgItem(d, IDC_CMD_CANCEL)->Click(); }
    static void Choose(HWND dlg, int combo, int pos)
    {
        // As in Win32, a selection made by code notifies nobody, so the message is sent by hand. A
        // pos of -1 leaves the combo without a selection.
        GetDlgItem(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(GetDlgItem(dlg, combo)));
    }
    static void Check(HWND dlg, int box, int state)
    {
        // Sets the given state instead of toggling as a click would, then sends the click's
        // message so that the dialog updates its enabling. It works on disabled boxes too.
        GetDlgItem(dlg, box)->SetCurSel(state);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(box), BN_CLICKED), 0);
    }
    static int Checked(HWND dlg, int box) { return GetDlgItem(dlg, box)->GetCurSel(); }
    static void Type(HWND dlg, int id, const std::string& text)
    {
        GetDlgItem(dlg, id)->SetText(SJ(text));
        // The notification is sent by hand after the text is set, so the dialog handles it as a
        // keystroke: ranges and the ratio line are up to date on return.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), EN_UPDATE), 0);
    }
    static bool Enabled(HWND dlg, int id) { return GetDlgItem(dlg, id)->IsEnabled(); }
    // Reads the control's own style bit, so the answer doesn't depend on whether the dialog around
    // it is shown.
    static bool Visible(HWND dlg, int id) { return (GetDlgItem(dlg, id)->GetStyle() & WS_VISIBLE) != 0; }
    static std::string Text(HWND dlg, int id) { return U8(GetDlgItem(dlg, id)->GetText()); }
    static std::string ComboText(HWND dlg, int id)
    {
        HWND c = GetDlgItem(dlg, id);
        // Without a selection the index is negative and there is no item to read, so the result is
        // an empty string.
        return c->GetCurSel() < 0 ? "" : U8(c->GetItemText(c->GetCurSel()));
    }
    // The ids of ids that show enabled.
    static std::vector<int> EnabledOf(HWND dlg, std::initializer_list<int> ids)
    {
        std::vector<int> out;
        // The result keeps the order of ids, so an expected list must name its controls in the
        // same order.
        for (int id : ids)
            if (Enabled(dlg, id))
                out.push_back(id);
        return out;
    }
    static std::string Summary(const cEdCommand& cmd)
    {
        std::string line;
        CommandSummary(line, cmd, g_apfnCharaCmdText, kCharaCmdTextCount);
        return U8(line);
    }
    // The database's sound table of the sample with the one file it plays.
    void LoadSampleSounds()
    {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(LoadTableFile(Database.m_Sound, TestSourceDir() + "/sample/data/database/Sound.dat"));
        // The folder is made relative to the working directory, since the preview opens its file
        // by the relative path "wave\Jump.wav".
        fs::create_directories("wave");
        fs::copy_file(TestSourceDir() + "/sample/wave/Jump.wav", "wave/Jump.wav", fs::copy_options::overwrite_existing);
        InitMCISound(SoundPreview);
        ASSERT_TRUE(OpenMCISound(SoundPreview, "waveaudio", {"wave\\Jump.wav"}));
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    cEdDatabase m_KeepDatabase;
    MessageBoxHandler m_PrevBox;
    std::deque<Answer> m_Answers;
    std::vector<std::string> m_vShown;
    std::vector<std::string> m_vBoxes;
};

const std::string kRatioRefused = "「距離÷速度」を0.10以上、または-0.10以下にして下さい！";

TEST_F(MoveDialogsTest, NewCommandsTakeTheirDefaults)
{
    // The summary line starts with the time, so the leading 1 shows that the 55 set below was
    // replaced. The jump starts with P instead, as it runs in parallel.
    struct sCase {
        int nKind;
        const char* lpCaption;
        const char* lpLine;
    } cases[] = {
        {1, "ウエイト", "1 ◆ ウエイト ◆"},
        {2, "直線移動", "1 ◆ 直線移動 ◆ 前 時1 速10"},
        {3, "地上折り返し移動", "1 ◆ 地上折り返し移動 ◆ 時1 速10"},
        {4, "円移動", "30.0? ◆ 円移動 ◆ 速20 角0～360"},
        {5, "突撃移動", "1 ◆ 突撃移動 ◆ 時1 速10"},
        {6, "誘導移動", "1 ◆ 誘導移動 ◆ 時1 速10"},
        {7, "画面外回避移動", "1 ◆ 画面外回避移動 ◆ 前 時1 速10"},
        {8, "移動の無効化", "1 ◆ 移動の無効化 ◆"},
        {9, "向き変更", "1 ◆ 向き変更 ◆ 最後にブロックが当たった方の逆を向く"},
        {10, "ジャンプ", "P-? ◆ ジャンプ ◆ 高さ7"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpCaption);
        // What the inserted command held is replaced, its old record too.
        cEdCommand cmd;
        cmd.m_nTime = 55;
        NewShared(cmd.m_spMove);
        cmd.m_spMove->m_nSpeed = 99;
        cmd.m_spMove->m_nDir = 3;
        // Holding the old record keeps its memory in use, so a new record can't land at the same
        // address and pass for the old one in the comparison below.
        const std::shared_ptr<cEdMove> old = cmd.m_spMove;
        EXPECT_EQ(EditNew(cmd, c.nKind, Ok), 1);
        // The picker is shown first, then the dialog of the chosen kind.
        EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", c.lpCaption}));
        EXPECT_EQ(Summary(cmd), c.lpLine);
        // Kinds 2 to 8 carry a movement record. The circle movement and the disabling of movement
        // leave the maximum speed at 0, the others start at 200.
        if (c.nKind >= 2 && c.nKind <= 8) {
            ASSERT_NE(cmd.m_spMove, nullptr);
            EXPECT_NE(cmd.m_spMove, old) << "a record of its own";
            EXPECT_EQ(cmd.m_spMove->m_nMaxSpeed, c.nKind == 4 || c.nKind == 8 ? 0 : 200);
        }
        EXPECT_TRUE(m_vBoxes.empty());
    }
}

TEST_F(MoveDialogsTest, ANewStraightMovementShowsItsDefaultsWithTheTargetOff)
{
    cEdCommand cmd;
    std::vector<int> enabled;
    EditNew(cmd, 2, [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_MV_TIME), "1");
        EXPECT_EQ(Text(d, IDC_MV_SPEED), "10");
        EXPECT_EQ(Text(d, IDC_MV_MAX_SPEED), "200");
        EXPECT_EQ(Text(d, IDC_MV_TURN_CORRECTION), "1.0");
        EXPECT_EQ(ComboText(d, IDC_MV_SETTING), "時間と速度を指定");
        EXPECT_EQ(ComboText(d, IDC_MV_DIR_MODE), "方向で指定");
        EXPECT_EQ(ComboText(d, IDC_MV_DIR), "前");
        EXPECT_EQ(ComboText(d, IDC_MV_UNIT), "(hbl)で指定");
        EXPECT_FALSE(Visible(d, IDC_MV_RATIO));
        EXPECT_FALSE(Visible(d, IDC_MV_RATIO_NOTE));
        // Of the controls asked, three are on. Time and speed are given, so distance and unit are
        // off; direction mode keeps the target controls off; inertia and the anime box are
        // unticked, so their edits are off too.
        enabled = EnabledOf(d, {IDC_MV_DIR, IDC_MV_REVERSE_ON_TURN, IDC_MV_TARGET_TYPE, IDC_MV_TARGET_X_USED,
                                IDC_MV_TARGET_X, IDC_MV_TARGET_DOT_X, IDC_MV_MIRROR_X, IDC_MV_TARGET_Y_USED,
                                IDC_MV_TARGET_Y, IDC_MV_TARGET_DOT_Y, IDC_MV_MIRROR_Y, IDC_MV_STOP_AT_TARGET,
                                IDC_MV_STEADY, IDC_MV_MIRROR_ROTATION, IDC_MV_DISTANCE, IDC_MV_UNIT,
                                IDC_MV_MAX_SPEED, IDC_MV_TURN_CORRECTION, IDC_MV_ANIME});
        Ok(d);
    });
    EXPECT_EQ(enabled, (std::vector<int>{IDC_MV_DIR, IDC_MV_REVERSE_ON_TURN, IDC_MV_MIRROR_ROTATION}));
    ASSERT_NE(cmd.m_spMove, nullptr);
    const cEdMove& m = *cmd.m_spMove;
    EXPECT_EQ(m.m_nDistance, 1) << "the distance edit starts at its minimum";
    EXPECT_DOUBLE_EQ(m.m_dTurnCorrection, 1.0);
    // The X target and its mirroring are set in the record even though their controls are disabled
    // in direction mode.
    EXPECT_EQ(m.m_bTargetX, 1);
    EXPECT_EQ(m.m_bMirrorX, 1);
}

TEST(MoveRatio, DotsOverSpeedWithBothTenthsIncluded)
{
    // The ratio is the distance in dots over the speed. Unit 1 counts dots and other units count
    // blocks of 16: 1 over 160 in unit 0 is 16 / 160 = 0.1, and 2 over 100 in unit 7 is 32 / 100 =
    // 0.32. A speed of 0 gives 0 instead of dividing, and 0 is not valid.
    struct sCase {
        int nDistance, nSpeed, nUnit;
        double dRatio;
        bool bValid;
    } cases[] = {
        {1, 160, 0, 0.1, true},     {1, 161, 0, 16.0 / 161, false}, {1, -160, 0, -0.1, true},
        {1, -161, 0, -16.0 / 161, false}, {1, 10, 1, 0.1, true},    {1, 11, 1, 1.0 / 11, false},
        {-1, 10, 1, -0.1, true},    {5, 0, 0, 0, false},            {64, 1, 0, 1024, true},
        {2, 100, 7, 0.32, true},    {0, 50, 1, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDistance << " / " << c.nSpeed << " unit " << c.nUnit);
        const auto dist = static_cast<int16_t>(c.nDistance), speed = static_cast<int16_t>(c.nSpeed);
        EXPECT_DOUBLE_EQ(CalcMoveRatio(dist, speed, c.nUnit), c.dRatio);
        EXPECT_EQ(IsMoveRatioValid(dist, speed, c.nUnit), c.bValid);
    }
}

TEST_F(MoveDialogsTest, OkUnderSpeedAndDistanceRefusesASmallRatioAndStaysOpen)
{
    // Only setting 2 checks the ratio, so 1 dot at speed 200 passes under setting 0. The check
    // uses the unrounded value: 16 / 161 is about 0.0994, which shows as "0.10" and is still
    // refused. A distance of 99 is cut to 64, and 64 * 16 / 16 gives 64.00.
    struct sCase {
        int nKind, nSetting, nUnit;
        const char* lpDistance;
        const char* lpSpeed;
        const char* lpRatio; // "" when the line is hidden
        bool bAccepted;
    } cases[] = {
        {2, 2, 0, "1", "160", "0.10", true},  {2, 2, 0, "1", "161", "0.10", false},
        {3, 2, 1, "1", "10", "0.10", true},   {5, 2, 1, "1", "11", "0.09", false},
        {6, 2, 0, "1", "-160", "-0.10", true}, {7, 2, 0, "64", "0", "0.00", false},
        {2, 0, 1, "1", "200", "", true},      {3, 1, 0, "1", "0", "", true},
        {5, 2, 0, "99", "16", "64.00", true}, // the distance kept to 1 .. 64
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " setting " << c.nSetting << " " << c.lpDistance
                                        << " / " << c.lpSpeed);
        // Edit keeps the boxes of earlier cases, and each case expects either none or exactly one.
        m_vBoxes.clear();
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(c.nKind);
        NewShared(cmd.m_spMove);
        const cEdCommand before = cmd;
        std::string ratio;
        bool stayed = false, unchanged = false;
        const int result = Edit(cmd, 0, {[&](HWND d) {
            Choose(d, IDC_MV_SETTING, c.nSetting);
            Choose(d, IDC_MV_UNIT, c.nUnit);
            Type(d, IDC_MV_DISTANCE, c.lpDistance);
            Type(d, IDC_MV_SPEED, c.lpSpeed);
            // Read after all four inputs are in, and before OK, which may end the dialog.
            ratio = Visible(d, IDC_MV_RATIO) ? Text(d, IDC_MV_RATIO) : "";
            Ok(d);
            // After an accepted OK the handle may no longer be live, so that is asked before the
            // window's visibility.
            stayed = cNativeWnd::IsLiveWnd(d) && d->IsVisible();
            // Compared before Cancel, so the result shows what the refused OK did on its own.
            unchanged = cmd == before;
            // A refused OK leaves the dialog open, so it is cancelled here and Edit returns 0.
            if (stayed)
                Cancel(d);
        }});
        // An empty lpRatio stands for a hidden line, and the lambda then read an empty string as
        // well.
        EXPECT_EQ(ratio, *c.lpRatio ? std::string("距離(dot)÷速度　＝　") + c.lpRatio + " (※分身は無視)" : "");
        EXPECT_EQ(result, c.bAccepted ? 1 : 0);
        EXPECT_EQ(stayed, !c.bAccepted);
        if (c.bAccepted) {
            EXPECT_TRUE(m_vBoxes.empty());
            EXPECT_EQ(cmd.m_spMove->m_nSetting, c.nSetting);
        } else {
            EXPECT_EQ(m_vBoxes, std::vector<std::string>{kRatioRefused});
            EXPECT_TRUE(unchanged) << "a refused OK stores nothing";
        }
    }
}

TEST_F(MoveDialogsTest, TheRatioLineFollowsEachKeystroke)
{
    cEdCommand cmd;
    std::vector<std::string> seen;
    // The distance starts at 1 block, which is 16 dots. Speeds 1, 16 and 160 give 16.00, 1.00 and
    // 0.10, a lone "-" counts as speed 0 and shows 0.00, and -8 gives -2.00.
    EditNew(cmd, 3, [&](HWND d) {
        Choose(d, IDC_MV_SETTING, 2);
        for (const char* speed : {"1", "16", "160", "-", "-8"}) {
            Type(d, IDC_MV_SPEED, speed);
            seen.push_back(Text(d, IDC_MV_RATIO));
        }
        // The distance now counts as 1 dot, so the ratio is 1 / -8 = -0.125. That is exactly
        // halfway and prints as -0.12. With a distance of 4 it becomes -0.50.
        Choose(d, IDC_MV_UNIT, 1);
        seen.push_back(Text(d, IDC_MV_RATIO));
        Type(d, IDC_MV_DISTANCE, "4");
        seen.push_back(Text(d, IDC_MV_RATIO));
        Cancel(d);
    });
    auto line = [](const char* r) { return std::string("距離(dot)÷速度　＝　") + r + " (※分身は無視)"; };
    EXPECT_EQ(seen, (std::vector<std::string>{line("16.00"), line("1.00"), line("0.10"), line("0.00"),
                                              line("-2.00"), line("-0.12"), line("-0.50")}));
}

TEST_F(MoveDialogsTest, TheSettingTypeInertiaAndAnimeChooseTheirControls)
{
    // Each setting opens the two quantities that the user gives and closes the third: time and
    // speed, time and distance, or speed and distance. The clone edits follow their main edit and
    // the unit follows the distance.
    struct sCase {
        int nSetting;
        std::vector<int> enabled;
        bool bRatio;
    } cases[] = {
        {0, {IDC_MV_TIME, IDC_MV_TIME_CLONE, IDC_MV_SPEED, IDC_MV_SPEED_CLONE}, false},
        {1, {IDC_MV_TIME, IDC_MV_TIME_CLONE, IDC_MV_DISTANCE, IDC_MV_DISTANCE_CLONE, IDC_MV_UNIT}, false},
        {2, {IDC_MV_SPEED, IDC_MV_SPEED_CLONE, IDC_MV_DISTANCE, IDC_MV_DISTANCE_CLONE, IDC_MV_UNIT}, true},
    };
    // The five kinds that share the setting block. The circle movement and the disabling of
    // movement have their own tests.
    for (int kind : {2, 3, 5, 6, 7}) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        EditNew(cmd, kind, [&](HWND d) {
            for (const sCase& c : cases) {
                SCOPED_TRACE(c.nSetting);
                Choose(d, IDC_MV_SETTING, c.nSetting);
                EXPECT_EQ(EnabledOf(d, {IDC_MV_TIME, IDC_MV_TIME_CLONE, IDC_MV_SPEED, IDC_MV_SPEED_CLONE,
                                        IDC_MV_DISTANCE, IDC_MV_DISTANCE_CLONE, IDC_MV_UNIT}),
                          c.enabled);
                EXPECT_EQ(Visible(d, IDC_MV_RATIO), c.bRatio);
                EXPECT_EQ(Visible(d, IDC_MV_RATIO_NOTE), c.bRatio);
            }
            // No selection is outside the table: the block stays as it was.
            Choose(d, IDC_MV_SETTING, -1);
            // Time is off because the loop ended on setting 2. Had -1 been taken for setting 0 or
            // 1, it would be on.
            EXPECT_FALSE(Enabled(d, IDC_MV_TIME));
            Check(d, IDC_MV_INERTIA, 1);
            // Inertia is what gives the maximum speed and the turn correction a meaning, so the
            // box switches both edits together.
            EXPECT_TRUE(Enabled(d, IDC_MV_MAX_SPEED) && Enabled(d, IDC_MV_TURN_CORRECTION));
            Check(d, IDC_MV_INERTIA, 0);
            EXPECT_FALSE(Enabled(d, IDC_MV_MAX_SPEED) || Enabled(d, IDC_MV_TURN_CORRECTION));
            Check(d, IDC_MV_NO_MOVE_ANIME, 1);
            EXPECT_TRUE(Enabled(d, IDC_MV_ANIME));
            Check(d, IDC_MV_NO_MOVE_ANIME, 0);
            EXPECT_FALSE(Enabled(d, IDC_MV_ANIME));
            Cancel(d);
        });
    }
}

TEST_F(MoveDialogsTest, TheStraightMovementsDirectionBlockFollowsItsSettings)
{
    cEdCommand cmd;
    const std::initializer_list<int> block = {
        IDC_MV_DIR,          IDC_MV_REVERSE_ON_TURN, IDC_MV_TARGET_TYPE,     IDC_MV_TARGET_X_USED,
        IDC_MV_TARGET_X,     IDC_MV_TARGET_DOT_X,    IDC_MV_MIRROR_X,        IDC_MV_TARGET_Y_USED,
        IDC_MV_TARGET_Y,     IDC_MV_TARGET_DOT_Y,    IDC_MV_MIRROR_Y,        IDC_MV_STOP_AT_TARGET,
        IDC_MV_STEADY,       IDC_MV_MIRROR_ROTATION,
    };
    // The whole block without the direction combo and the reverse-on-turn box, in the order of the
    // block, as EnabledOf returns it.
    const std::vector<int> targetAll = {IDC_MV_TARGET_TYPE, IDC_MV_TARGET_X_USED, IDC_MV_TARGET_X,
                                        IDC_MV_TARGET_DOT_X, IDC_MV_MIRROR_X, IDC_MV_TARGET_Y_USED,
                                        IDC_MV_TARGET_Y, IDC_MV_TARGET_DOT_Y, IDC_MV_MIRROR_Y,
                                        IDC_MV_STOP_AT_TARGET, IDC_MV_STEADY, IDC_MV_MIRROR_ROTATION};
    EditNew(cmd, 2, [&](HWND d) {
        // In direction mode, mirroring the rotation is available for a fixed direction such as 3
        // but not for the input direction.
        Choose(d, IDC_MV_DIR, kMoveDirInput);
        EXPECT_FALSE(Enabled(d, IDC_MV_MIRROR_ROTATION)) << "入力方向";
        Choose(d, IDC_MV_DIR, 3);
        EXPECT_TRUE(Enabled(d, IDC_MV_MIRROR_ROTATION));
        // The input direction is set again before the mode changes. Target mode must enable the
        // rotation box in spite of it, and the return to mode 0 further down must switch the box
        // off because of it.
        Choose(d, IDC_MV_DIR, kMoveDirInput);
        Choose(d, IDC_MV_DIR_MODE, 1);
        EXPECT_EQ(EnabledOf(d, block), targetAll) << "目標座標で指定, the input direction set";
        EXPECT_EQ(Checked(d, IDC_MV_MIRROR_X), 1);
        for (int type : {2, 3}) {
            SCOPED_TRACE(type);
            // Ticked anew in each round so that there is something to clear. In the second round
            // the box is already disabled, which Check doesn't mind.
            Check(d, IDC_MV_MIRROR_Y, 1);
            Choose(d, IDC_MV_TARGET_TYPE, type);
            EXPECT_FALSE(Enabled(d, IDC_MV_MIRROR_X) || Enabled(d, IDC_MV_MIRROR_Y));
            // Types 2 and 3 untick both mirror boxes as well as disabling them, so the sum of the
            // two states is 0.
            EXPECT_EQ(Checked(d, IDC_MV_MIRROR_X) + Checked(d, IDC_MV_MIRROR_Y), 0);
        }
        Choose(d, IDC_MV_TARGET_TYPE, 1);
        EXPECT_TRUE(Enabled(d, IDC_MV_MIRROR_X) && Enabled(d, IDC_MV_MIRROR_Y));
        // Going back to type 1 enables the boxes but doesn't tick them again, so X is ticked here
        // by hand. That is why OK stores 1 for X and 0 for Y.
        Check(d, IDC_MV_MIRROR_X, 1);
        // Unticking an axis disables its block, dot and mirror controls and leaves the other axis
        // alone.
        Check(d, IDC_MV_TARGET_X_USED, 0);
        EXPECT_EQ(EnabledOf(d, {IDC_MV_TARGET_X, IDC_MV_TARGET_DOT_X, IDC_MV_MIRROR_X, IDC_MV_TARGET_Y,
                                IDC_MV_TARGET_DOT_Y, IDC_MV_MIRROR_Y}),
                  (std::vector<int>{IDC_MV_TARGET_Y, IDC_MV_TARGET_DOT_Y, IDC_MV_MIRROR_Y}));
        Check(d, IDC_MV_TARGET_Y_USED, 0);
        EXPECT_FALSE(Enabled(d, IDC_MV_TARGET_Y) || Enabled(d, IDC_MV_TARGET_DOT_Y) ||
                     Enabled(d, IDC_MV_MIRROR_Y));
        // Outside the table the block is left as it was.
        Choose(d, IDC_MV_DIR_MODE, -1);
        EXPECT_TRUE(Enabled(d, IDC_MV_TARGET_TYPE));
        Choose(d, IDC_MV_DIR_MODE, 0);
        EXPECT_EQ(EnabledOf(d, block), (std::vector<int>{IDC_MV_DIR, IDC_MV_REVERSE_ON_TURN}));
        Choose(d, IDC_MV_DIR_MODE, 1);
        // The Y axis is unticked at this point, yet its dot edit is still cut to the range and
        // stored: -700 becomes -640.
        Type(d, IDC_MV_TARGET_DOT_Y, "-700");
        Type(d, IDC_MV_ANGLE, "90");
        Ok(d);
    });
    const cEdMove& m = *cmd.m_spMove;
    EXPECT_EQ(m.m_nDirMode, 1);
    // The direction is kept in the record although target mode doesn't use it.
    EXPECT_EQ(m.m_nDir, kMoveDirInput);
    EXPECT_EQ(m.m_nTargetType, 1);
    EXPECT_EQ(m.m_bTargetX, 0);
    EXPECT_EQ(m.m_bTargetY, 0);
    EXPECT_EQ(m.m_bMirrorX, 1);
    EXPECT_EQ(m.m_bMirrorY, 0) << "cleared by the absolute target";
    EXPECT_EQ(m.m_nTargetDotY, -640) << "kept to its range";
    EXPECT_EQ(m.m_nAngle, 90);
}

// Each member's own controls reach their fields.
TEST_F(MoveDialogsTest, TheMembersStoreTheirDirectionBlocks)
{
    using Field = std::function<int(const cEdMove&)>;
    // Each case types texts, ticks boxes and lists the fields expected after OK. Texts out of
    // range are cut: an inaccuracy of 12 becomes 10 and a clone distance of 50 becomes 40. For
    // kind 5 the IDC_MV_STOP_AT_TARGET box is expected in m_bNoHorizontal.
    struct sCase {
        int nKind;
        std::vector<std::pair<int, const char*>> typed;
        std::vector<int> ticked;
        std::vector<std::pair<Field, int>> want;
    } cases[] = {
        {5,
         {{IDC_MV_TARGET_X, "3"}, {IDC_MV_TARGET_DOT_Y, "-7"}},
         {IDC_MV_STOP_AT_TARGET, IDC_MV_KEEP_FACING},
         {{[](const cEdMove& m) { return m.m_nTargetX; }, 3},
          {[](const cEdMove& m) { return m.m_nTargetDotY; }, -7},
          {[](const cEdMove& m) { return m.m_bNoHorizontal; }, 1},
          {[](const cEdMove& m) { return m.m_bNoVertical; }, 0},
          {[](const cEdMove& m) { return m.m_bKeepFacing; }, 1}}},
        {6,
         {{IDC_MV_INACCURACY, "12"}, {IDC_MV_INACCURACY_CLONE, "4"}, {IDC_MV_TARGET_Y, "-2"}},
         {IDC_MV_STEADY, IDC_MV_NO_VERTICAL},
         {{[](const cEdMove& m) { return m.m_nExtra; }, 10},
          {[](const cEdMove& m) { return m.m_nExtraClone; }, 4},
          {[](const cEdMove& m) { return m.m_nTargetY; }, -2},
          {[](const cEdMove& m) { return m.m_bSteady; }, 1},
          {[](const cEdMove& m) { return m.m_bNoVertical; }, 1}}},
        {7,
         {{IDC_MV_SPEED_CLONE, "-5"}, {IDC_MV_DISTANCE_CLONE, "50"}},
         {IDC_MV_KEEP_FACING, IDC_MV_INERTIA},
         {{[](const cEdMove& m) { return m.m_nSpeedClone; }, -5},
          {[](const cEdMove& m) { return m.m_nDistanceClone; }, 40},
          {[](const cEdMove& m) { return m.m_bKeepFacing; }, 1},
          {[](const cEdMove& m) { return m.m_bInertia; }, 1}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        cEdCommand cmd;
        EditNew(cmd, c.nKind, [&](HWND d) {
            for (const auto& [id, text] : c.typed)
                Type(d, id, text);
            for (int id : c.ticked)
                Check(d, id, 1);
            // Only kind 7 sets a direction here. Position 9 is read back from the summary as 左下.
            if (c.nKind == 7)
                Choose(d, IDC_MV_DIR, 9);
            Ok(d);
        });
        // Checked with ASSERT because the loop below reads through the pointer.
        ASSERT_NE(cmd.m_spMove, nullptr);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(c.want[i].first(*cmd.m_spMove), c.want[i].second) << "field " << i;
        if (c.nKind == 7) {
            EXPECT_EQ(Summary(cmd), "1 ◆ 画面外回避移動 ◆ 左下 時1 速10");
        }
    }
}

TEST_F(MoveDialogsTest, ACommandReadWithoutItsRecordOpensOnADefaultOne)
{
    // These are the kinds that own a movement record. Each is opened three times with m_spMove
    // null: ended by Cancel, by the close box, and by OK. Only OK may attach a record.
    for (int kind = 2; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        cmd.m_nTime = 30;
        std::string speed;
        EXPECT_EQ(Edit(cmd, 0, {Cancel}), 0);
        EXPECT_EQ(cmd.m_spMove, nullptr) << "Cancel leaves the command as it was";
        EXPECT_EQ(Edit(cmd, 0, {[](HWND d) {
                      // Id 2 is IDCANCEL, the command that Windows sends a dialog for Escape. It
                      // must not end the dialog, so the close message after it does.
                      SendMessage(d, WM_COMMAND, MAKEWPARAM(2u, 0u), 0); // Escape
                      EXPECT_TRUE(cNativeWnd::IsLiveWnd(d) && d->IsVisible()) << "Escape ends nothing";
                      SendMessage(d, WM_CLOSE, 0, 0);
                  }}),
                  0);
        EXPECT_EQ(cmd.m_spMove, nullptr) << "the close box acts as Cancel";
        EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                      // Kind 8's dialog is left out, as it doesn't show the record.
                      if (kind != 8)
                          speed = Text(d, IDC_MV_SPEED);
                      Ok(d);
                  }}),
                  1);
        // An existing command goes past the picker, so one caption is recorded where a new command
        // records two.
        EXPECT_EQ(m_vShown.size(), 1u) << "the kind's dialog at once";
        ASSERT_NE(cmd.m_spMove, nullptr);
        EXPECT_EQ(cmd.m_nTime, 30) << "an existing command keeps its values";
        if (kind != 8) {
            EXPECT_EQ(speed, "10");
        }
    }
}

// A stored choice outside its table shows no entry, leaves the enabling as
// the dialog made it and is stored back unchanged.
TEST_F(MoveDialogsTest, ChoicesOutsideTheirTablesAreShownAsNoneAndKept)
{
    // The probe tells the cases apart: a new movement has setting 0, which disables the distance.
    // If the stored 9 were treated as 0, the distance would be off, but it must stay on.
    struct sCase {
        int nKind;
        int nCombo;
        std::function<void(cEdCommand&)> set;
        std::function<int(const cEdCommand&)> get;
        int nEnabledProbe; // a control that the in-table choices of a new command disable
    } cases[] = {
        {2, IDC_MV_SETTING, [](cEdCommand& c) { c.m_spMove->m_nSetting = 9; },
         [](const cEdCommand& c) { return c.m_spMove->m_nSetting; }, IDC_MV_DISTANCE},
        {2, IDC_MV_DIR_MODE, [](cEdCommand& c) { c.m_spMove->m_nDirMode = 4; },
         [](const cEdCommand& c) { return c.m_spMove->m_nDirMode; }, IDC_MV_TARGET_TYPE},
        {4, IDC_CIRCLE_SETTING, [](cEdCommand& c) { c.m_spMove->m_nSetting = 5; },
         [](const cEdCommand& c) { return c.m_spMove->m_nSetting; }, IDC_MV_TIME},
        {10, IDC_JUMP_TYPE, [](cEdCommand& c) { c.m_Param[0] = 7; },
         [](const cEdCommand& c) { return static_cast<int>(c.m_Param[0]); }, IDC_JUMP_LOW},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " combo " << c.nCombo);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(c.nKind);
        // The jump keeps its type and heights in five parameters, and the setter writes the first,
        // so they must exist before it runs.
        cmd.m_Param.resize(c.nKind == 10 ? 5 : 0);
        NewShared(cmd.m_spMove);
        c.set(cmd);
        std::string shown;
        bool probe = false;
        EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                      shown = ComboText(d, c.nCombo);
                      probe = Enabled(d, c.nEnabledProbe);
                      Ok(d);
                  }}),
                  1);
        EXPECT_EQ(shown, "");
        EXPECT_TRUE(probe) << "the enabling is left as the dialog was made";
        cEdCommand want;
        want.m_nKind = cmd.m_nKind;
        want.m_Param.resize(c.nKind == 10 ? 5 : 0);
        NewShared(want.m_spMove);
        // The same setter gives the expected value, so the number is written once in the table.
        c.set(want);
        EXPECT_EQ(c.get(cmd), c.get(want)) << "kept as stored";
    }
}

TEST_F(MoveDialogsTest, TheCircleMovementGivesEitherTheTimeOrTheAngleStep)
{
    cEdCommand cmd;
    std::vector<int> asNew, byTime, outside;
    // Setting 0 opens the time pair and the other entry opens the speed pair, so one of the two is
    // always given and the other closed.
    const std::initializer_list<int> edits = {IDC_MV_TIME, IDC_MV_TIME_CLONE, IDC_CIRCLE_SPEED,
                                              IDC_CIRCLE_SPEED_CLONE};
    EditNew(cmd, 4, [&](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_CIRCLE_SETTING), "速度を指定");
        EXPECT_EQ(ComboText(d, IDC_CIRCLE_ROTATION), "右回り");
        EXPECT_EQ(Text(d, IDC_CIRCLE_SPEED), "20");
        EXPECT_EQ(Text(d, IDC_CIRCLE_START), "0");
        EXPECT_EQ(Text(d, IDC_CIRCLE_END), "360");
        EXPECT_EQ(Text(d, IDC_CIRCLE_RADIUS), "6");
        EXPECT_EQ(Checked(d, IDC_CIRCLE_MIRROR_X), 1);
        asNew = EnabledOf(d, edits);
        Choose(d, IDC_CIRCLE_SETTING, 0);
        byTime = EnabledOf(d, edits);
        Choose(d, IDC_CIRCLE_SETTING, -1);
        outside = EnabledOf(d, edits);
        EXPECT_FALSE(Enabled(d, IDC_MV_ANIME));
        Check(d, IDC_CIRCLE_NO_MOVE_ANIME, 1);
        EXPECT_TRUE(Enabled(d, IDC_MV_ANIME));
        // A setting is chosen again after the -1 above, so that OK has a real selection to store.
        Choose(d, IDC_CIRCLE_SETTING, 0);
        Choose(d, IDC_CIRCLE_ROTATION, 2);
        Type(d, IDC_MV_TIME, "25");
        // The speed is disabled under setting 0 but is still cut to its range and stored: 300
        // becomes 180. The radius goes from 21 to 20 and the clone's end angle from -7300 to
        // -7200, while -720 is kept.
        Type(d, IDC_CIRCLE_SPEED, "300");
        Type(d, IDC_CIRCLE_END, "-720");
        Type(d, IDC_CIRCLE_RADIUS, "21");
        Type(d, IDC_CIRCLE_END_CLONE, "-7300");
        Ok(d);
    });
    EXPECT_EQ(asNew, (std::vector<int>{IDC_CIRCLE_SPEED, IDC_CIRCLE_SPEED_CLONE}));
    EXPECT_EQ(byTime, (std::vector<int>{IDC_MV_TIME, IDC_MV_TIME_CLONE}));
    EXPECT_EQ(outside, byTime) << "a setting outside the table changes nothing";
    const cEdMove& m = *cmd.m_spMove;
    EXPECT_EQ(m.m_nSetting, 0);
    EXPECT_EQ(m.m_nDir, 2) << "the rotation in the direction member";
    EXPECT_EQ(m.m_nSpeed, 180);
    EXPECT_EQ(m.m_nDistance, -720) << "the end angle in the distance member";
    EXPECT_EQ(m.m_nDistanceClone, -7200);
    EXPECT_EQ(m.m_nExtra, 20);
    EXPECT_EQ(m.m_bNoMoveAnime, 1);
    // With the time given, the line shows 25 and the angles, and leaves the speed out.
    EXPECT_EQ(Summary(cmd), "25 ◆ 円移動 ◆ 時25 角0～-720");
}

TEST_F(MoveDialogsTest, AJumpRunsInParallelAndItsTypeChoosesTheHeightEdits)
{
    cEdCommand cmd;
    std::vector<std::vector<int>> enabled;
    const std::initializer_list<int> edits = {IDC_JUMP_HIGH_SPEED, IDC_JUMP_HIGH, IDC_JUMP_LOW_SPEED, IDC_JUMP_LOW};
    EditNew(cmd, 10, [&](HWND d) {
        EXPECT_EQ(GetDlgItem(d, IDC_MV_PARALLEL), nullptr) << "no parallel box";
        EXPECT_EQ(GetDlgItem(d, IDC_MV_TIME), nullptr);
        EXPECT_EQ(ComboText(d, IDC_JUMP_TYPE), "高さがキーで調節できない");
        // Type 2 comes between 0 and 1, so the low edits have to be switched on and off again. The
        // -1 comes last and must leave what type 1 set.
        for (int type : {0, 2, 1, -1}) {
            Choose(d, IDC_JUMP_TYPE, type);
            enabled.push_back(EnabledOf(d, edits));
        }
        Choose(d, IDC_JUMP_TYPE, 2);
        Type(d, IDC_JUMP_LOW, "0");
        Type(d, IDC_JUMP_HIGH_SPEED, "250");
        Ok(d);
    });
    const std::vector<int> high = {IDC_JUMP_HIGH};
    EXPECT_EQ(enabled, (std::vector<std::vector<int>>{high, edits, high, high}));
    // The dialog has no box for this flag, so the value comes from the command's defaults.
    EXPECT_EQ(cmd.m_bParallel, 1);
    EXPECT_EQ(cmd.m_nTime, 1);
    // In order: type 2, high speed cut from 250 to 200, height 7, low speed 0, and low height
    // raised from 0 to 1. The summary shows the two heights as 1～7.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{2, 200, 7, 0, 1}));
    EXPECT_EQ(Summary(cmd), "P-? ◆ ジャンプ ◆ 高さ1～7");
}

TEST_F(MoveDialogsTest, ADirectionChangeStoresItsFacingAnimeAndSound)
{
    // The combo position is the index in the table, with なし at 0. The name at index 2 therefore
    // shows as "02 歩く", and 2 is what the command stores.
    Database.m_Anime.resize(3);
    Database.m_Anime[2].m_strName = SJ("歩く");
    LoadSampleSounds();
    cEdCommand cmd;
    cmd.m_nKind = 9;
    cmd.m_Param = {0};
    std::string facing;
    Edit(cmd, 0, {[&](HWND d) {
             facing = ComboText(d, IDC_DIRCHG_FACING);
             EXPECT_EQ(ComboText(d, IDC_MV_ANIME), "なし");
             EXPECT_TRUE(Enabled(d, IDC_MV_ANIME));
             Choose(d, IDC_DIRCHG_FACING, 3);
             Choose(d, IDC_MV_ANIME, 2);
             EXPECT_EQ(ComboText(d, IDC_MV_ANIME), "02 歩く");
             Choose(d, IDC_MV_SOUND, 1);
             Check(d, IDC_MV_PARALLEL, 1);
             // Kept to the range of the clone's time, so -600 is stored as -500.
             Type(d, IDC_MV_TIME_CLONE, "-600");
             Ok(d);
         }});
    EXPECT_EQ(facing, "左を向く");
    EXPECT_EQ(cmd.m_Param, cVector<int32_t>{3});
    EXPECT_EQ(cmd.m_nAnime, 2);
    EXPECT_EQ(cmd.m_nSound, 1);
    EXPECT_EQ(cmd.m_bParallel, 1);
    EXPECT_EQ(cmd.m_nTimeClone, -500);
}

TEST_F(MoveDialogsTest, TheSoundComboPreviewsItsChoiceInTheDirectionAndJumpDialogs)
{
    LoadSampleSounds();
    // An entry whose file doesn't exist, added at the end of the table so that the sample's own
    // positions don't move.
    cEdSound missing;
    missing.m_strName = "missing";
    missing.m_strPath = "wave\\NotThere.wav";
    Database.m_Sound.push_back(missing);
    const int missingPos = static_cast<int>(Database.m_Sound.size()) - 1;
    for (int kind : {9, 10}) {
        SCOPED_TRACE(kind);
        struct sSeen {
            std::string strItem;
            int nPlaying;
            std::string strFile;
        };
        std::vector<sSeen> seen;
        m_vBoxes.clear();
        cEdCommand cmd;
        EditNew(cmd, kind, [&](HWND d) {
            for (int pos : {0, 1, missingPos}) {
                // The preview is stopped and its name cleared before each choice, so what is
                // recorded can't be left from the choice before.
                StopMCISound(SoundPreview, false);
                SoundPreview.vSlots[0].strElementName.clear();
                Choose(d, IDC_MV_SOUND, pos);
                seen.push_back({ComboText(d, IDC_MV_SOUND), SoundPreview.nPlaying,
                                SoundPreview.vSlots[0].strElementName});
            }
            Ok(d);
        });
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].strItem, "なし");
        EXPECT_EQ(seen[0].nPlaying, -1) << "なし plays nothing";
        EXPECT_EQ(seen[1].strItem, "01 ジャンプ");
        EXPECT_EQ(seen[1].nPlaying, 0);
        EXPECT_EQ(seen[1].strFile, "wave\\Jump.wav");
        EXPECT_EQ(seen[2].nPlaying, -1);
        EXPECT_NE(seen[2].strItem.find(" missing"), std::string::npos) << "the selection stays";
        // Three choices give one box: なし loads nothing, the sample plays, and the missing file
        // fails.
        EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
        // A failed preview doesn't undo the choice. It was the last one made, and OK stores it.
        EXPECT_EQ(cmd.m_nSound, missingPos);
    }
    // In the movement family the combo beside the distance is its unit.
    cEdCommand move;
    EditNew(move, 2, [&](HWND d) {
        StopMCISound(SoundPreview, false);
        // Setting 1 enables the unit combo. Choosing a unit must not start the preview, and must
        // be stored as the unit.
        Choose(d, IDC_MV_SETTING, 1);
        Choose(d, IDC_MV_UNIT, 1);
        EXPECT_EQ(SoundPreview.nPlaying, -1);
        Ok(d);
    });
    EXPECT_EQ(move.m_spMove->m_nDistUnit, 1);
    ReleaseMCISound(SoundPreview);
}

TEST_F(MoveDialogsTest, WaitAndMoveDisableEditTheirTimesAlone)
{
    for (int kind : {1, 8}) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        if (kind == 8)
            NewShared(cmd.m_spMove);
        // Copied by value, since a copied pointer would follow any change to the record. Kind 1
        // has no record and the default one is not compared.
        const cEdMove keep = cmd.m_spMove ? *cmd.m_spMove : cEdMove();
        Edit(cmd, 0, {[&](HWND d) {
                 Check(d, IDC_MV_PARALLEL, 1);
                 Type(d, IDC_MV_TIME, "0");
                 Type(d, IDC_MV_TIME_CLONE, "12");
                 Ok(d);
             }});
        EXPECT_EQ(cmd.m_bParallel, 1);
        // The 0 typed above lies below the range and is raised to 1, while the clone's 12 is
        // stored as typed.
        EXPECT_EQ(cmd.m_nTime, 1) << "kept to 1 .. 9999";
        EXPECT_EQ(cmd.m_nTimeClone, 12);
        if (kind == 8) {
            EXPECT_EQ(*cmd.m_spMove, keep) << "the record is not shown";
        } else {
            // The wait has no movement, so its dialog must not attach a record on OK.
            EXPECT_EQ(cmd.m_spMove, nullptr);
        }
    }
}

} // namespace

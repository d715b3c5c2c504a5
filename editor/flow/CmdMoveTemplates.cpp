// The templates of the wait, movement, direction change and jump command
// dialogs. Each has OK and "ｷｬﾝｾﾙ" side by side at its bottom and an unused
// picture control at its top left (1006 in the movement dialogs, 1075 in
// the others). The movement family shares its left column (time, speed and
// distance; inertia; the anime) and puts its direction block at the right.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdCircleMoveDlg.h"
#include "editor/flow/CmdDirectionDlg.h"
#include "editor/flow/CmdJumpDlg.h"
#include "editor/flow/CmdMoveDlg.h"
#include "editor/flow/CmdWaitDlg.h"

namespace {

constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Starts a template of cx by cy units with the parts the ten dialogs have in common. The button
// pair is centred with a gap of 6: for cx 403, cx / 2 is 201, so OK spans 148 to 198 and the other
// button 204 to 254. Their top lies at cy - 20, so whatever a builder adds has to end above that
// height.
cTemplateItems Dialog(const char* caption, int cx, int cy, int picture)
{
    cTemplateItems d(caption, cx, cy, kDialogStyle);
    d.Add(picture, eCtrlKind::Custom, "", 0, 0, 8, 8);
    d.Button(IDC_CMD_OK, "OK", cx / 2 - 53, cy - 20, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", cx / 2 + 3, cy - 20, 50, 14);
    return d;
}

// A labelled edit with its spin, then "＋分身値×" and the multiplier's edit.
void ValueRow(cTemplateItems& d, const char* label, int x, int y, int edit, int spin, int clone, int cloneSpin,
              int labelWidth = 60)
{
    // The offsets count from the end of the label, so a changed labelWidth moves the whole row.
    // With x 14 and a width of 60 the edit spans 76 to 104, the second label starts at 118 and the
    // multiplier's edit spans 160 to 186; the 14 units after the first edit leave room for its
    // spin. Labels sit 2 units lower than the edits to line up with their text.
    d.Label(label, x, y + 2, labelWidth);
    d.EditSpin(edit, spin, x + labelWidth + 2, y, 28);
    // A clone id of 0 leaves out the second label, edit and spin. Such callers place the
    // multiplier with a second call, passing its ids as the main edit.
    if (clone) {
        d.Label("＋分身値×", x + labelWidth + 44, y + 2, 40);
        d.EditSpin(clone, cloneSpin, x + labelWidth + 86, y, 26);
    }
}

// Adds a single row, shared by the movement column and the circle movement so that both use the
// same four time ids.
void TimeRows(cTemplateItems& d, int x, int y, int labelWidth = 60)
{
    ValueRow(d, "実行時間(1/10s)", x, y, IDC_MV_TIME, IDC_MV_TIME_SPIN, IDC_MV_TIME_CLONE, IDC_MV_TIME_CLONE_SPIN,
             labelWidth);
}

// The family's left column from y: the parallel box, "時間・速度・距離",
// "慣性" and "その他"; 190 units wide.
void MoveColumn(cTemplateItems& d, int y, const char* timeGroup)
{
    // Each block moves y on by its height plus a gap of 4. From y 8 the groups span 22 to 154, 158
    // to 218 and 222 to 268, above the buttons at 291 in a dialog 311 high. From y 34, as in the
    // turn movement, the last group ends at 294, which is why that dialog is 351 high.
    const int x = 7;
    d.Check(IDC_MV_PARALLEL, "並列実行", x + 7, y, 60);
    y += 14;
    d.Group(IDC_STATIC, timeGroup, x, y, 190, 132);
    d.Label("設定タイプ", x + 7, y + 14, 50);
    d.Combo(IDC_MV_SETTING, x + 62, y + 12, 110);
    TimeRows(d, x + 7, y + 30);
    ValueRow(d, "速度", x + 7, y + 46, IDC_MV_SPEED, IDC_MV_SPEED_SPIN, IDC_MV_SPEED_CLONE,
             IDC_MV_SPEED_CLONE_SPIN);
    ValueRow(d, "距離", x + 7, y + 62, IDC_MV_DISTANCE, IDC_MV_DISTANCE_SPIN, IDC_MV_DISTANCE_CLONE,
             IDC_MV_DISTANCE_CLONE_SPIN);
    // IDC_MV_UNIT is the same number as IDC_MV_SOUND, which the direction change and jump
    // templates use for their sound combo. One template can't hold both a unit and a sound combo
    // without two controls sharing an id.
    d.Combo(IDC_MV_UNIT, x + 69, y + 78, 80);
    // Created without text, since the ratio is worked out from the values in the dialog and
    // written here at run time.
    d.Add(IDC_MV_RATIO, eCtrlKind::Static, "", x + 7, y + 96, 176, 8);
    d.Add(IDC_MV_RATIO_NOTE, eCtrlKind::Static, "※距離(dot)÷速度を0.10以上(-0.10以下)にすること", x + 7, y + 108,
          176, 18, BS_MULTILINE);
    y += 136;
    d.Group(IDC_STATIC, "慣性", x, y, 190, 60);
    d.Check(IDC_MV_INERTIA, "慣性", x + 7, y + 12, 40);
    d.Label("最大速度", x + 7, y + 28, 90);
    d.EditSpin(IDC_MV_MAX_SPEED, IDC_MV_MAX_SPEED_SPIN, x + 100, y + 26, 28);
    d.Label("方向転換時の速度修正", x + 7, y + 44, 90);
    d.EditSpin(IDC_MV_TURN_CORRECTION, IDC_MV_TURN_CORRECTION_SPIN, x + 100, y + 42, 28);
    y += 64;
    d.Group(IDC_STATIC, "その他", x, y, 190, 46);
    d.Check(IDC_MV_NO_MOVE_ANIME, "移動アニメにしない", x + 7, y + 12, 120);
    d.Label("アニメ", x + 7, y + 30, 30);
    d.Combo(IDC_MV_ANIME, x + 40, y + 28, 140);
}

// Left edge of the direction block: the left column starts at 7 and is 190 wide, so it ends at 197
// and leaves a gap of 7.
constexpr int kDirX = 204;

// Target X and Y with their dots and flips, from y; the label of each row
// is a check box in the straight movement, a static text otherwise.
int TargetRows(cTemplateItems& d, int y, bool useBoxes)
{
    const int x = kDirX + 7;
    const char* labels[2] = {"目標のズレX(bl)", "目標のズレY(bl)"};
    const int used[2] = {IDC_MV_TARGET_X_USED, IDC_MV_TARGET_Y_USED};
    const int edits[2][4] = {{IDC_MV_TARGET_X, IDC_MV_TARGET_X_SPIN, IDC_MV_TARGET_DOT_X, IDC_MV_TARGET_DOT_X_SPIN},
                             {IDC_MV_TARGET_Y, IDC_MV_TARGET_Y_SPIN, IDC_MV_TARGET_DOT_Y, IDC_MV_TARGET_DOT_Y_SPIN}};
    const int mirror[2] = {IDC_MV_MIRROR_X, IDC_MV_MIRROR_Y};
    for (int i = 0; i < 2; ++i) {
        // The ids in used reach the template only in this branch. In the charge and homing
        // movements the row has a plain label, so a lookup of those two boxes there finds no
        // control.
        if (useBoxes)
            d.Check(used[i], i == 0 ? "目標X(bl)" : "目標Y(bl)", x, y + 1, 60);
        else
            d.Label(labels[i], x, y + 2, 64);
        d.EditSpin(edits[i][0], edits[i][1], x + 66, y, 30);
        d.Label("＋(dot)", x + 110, y + 2, 30);
        d.EditSpin(edits[i][2], edits[i][3], x + 142, y, 30);
        d.Check(mirror[i], "右向き配置なら反転", x + 10, y + 15, 120);
        // A row takes 30 units, 15 for the edits and 15 for the flip box under them. The caller
        // continues at the returned y: 100 gives 160, and 22 gives 82.
        y += 30;
    }
    return y;
}

// Adds three boxes 13 units apart. The id of the first one is a parameter because it differs by
// dialog: the straight movement passes IDC_MV_NO_HORIZONTAL, while the charge and homing movements
// pass IDC_MV_STOP_AT_TARGET. That id therefore means stopping at the target in one dialog and no
// horizontal movement in the others, and code that binds or reads it has to know which dialog it
// serves.
void FacingChecks(cTemplateItems& d, int y, int noHorizontal)
{
    const int x = kDirX + 7;
    d.Check(noHorizontal, "横方向の移動を無効化", x, y, 120);
    d.Check(IDC_MV_NO_VERTICAL, "縦方向の移動を無効化", x, y + 13, 120);
    d.Check(IDC_MV_KEEP_FACING, "キャラの向きを変えない", x, y + 26, 120);
}

// The direction block is a running sum from the target rows down: they start at 100 and return
// 160, the two boxes below stand at 160 and 173, the angle row at 190, its flip box at 206 and the
// last three boxes at 230, 243 and 256. The group ends at 278, so about ten units are left before
// it has to grow.
DLGTEMPLATE LineMoveDialog()
{
    cTemplateItems d = Dialog("直線移動", 403, 311, 1006);
    MoveColumn(d, 8, "時間・速度・距離");
    const int x = kDirX + 7;
    d.Group(IDC_STATIC, "移動方向", kDirX, 6, 192, 272);
    d.Label("設定タイプ", x, 22, 50);
    d.Combo(IDC_MV_DIR_MODE, x + 54, 20, 110);
    d.Label("方向", x, 38, 50);
    d.Combo(IDC_MV_DIR, x + 54, 36, 80);
    d.Check(IDC_MV_REVERSE_ON_TURN, "実行途中でキャラの向きが変わったら、速度を反転\n※向き固定時のみ有効", x, 52, 178,
            28);
    d.Label("目標タイプ", x, 84, 50);
    d.Combo(IDC_MV_TARGET_TYPE, x + 54, 82, 120);
    int y = TargetRows(d, 100, true);
    d.Check(IDC_MV_STOP_AT_TARGET, "目標座標に着いたら静止", x, y, 120);
    d.Check(IDC_MV_STEADY, "ブレを防止（※実行速度は低下）", x, y + 13, 150);
    y += 30;
    ValueRow(d, "角度", x, y, IDC_MV_ANGLE, IDC_MV_ANGLE_SPIN, IDC_MV_ANGLE_CLONE, IDC_MV_ANGLE_CLONE_SPIN, 30);
    d.Check(IDC_MV_MIRROR_ROTATION, "右向き配置なら逆回転\n（左右対称になる）", x, y + 16, 150, 20);
    FacingChecks(d, y + 40, IDC_MV_NO_HORIZONTAL);
    return d.t;
}

DLGTEMPLATE TurnMoveDialog()
{
    cTemplateItems d = Dialog("地上折り返し移動", 215, 351, 1006);
    d.Label("※向き固定時であっても、折り返しの際に向きが反転する", 10, 10, 195, 18);
    // Starts at 34 instead of 8 because the note above fills 10 to 28. There is no direction
    // block, so the dialog is only as wide as the left column needs.
    MoveColumn(d, 34, "時間・速さ・距離");
    return d.t;
}

// The target offset block of the charge and the homing movement from y.
void ChargeBlock(cTemplateItems& d, int y)
{
    // The returned y replaces the parameter, so the boxes follow directly under the rows. The
    // block's last box starts 86 units below the y passed in.
    y = TargetRows(d, y, false);
    FacingChecks(d, y, IDC_MV_STOP_AT_TARGET);
}

DLGTEMPLATE ChargeMoveDialog()
{
    cTemplateItems d = Dialog("突撃移動", 411, 311, 1006);
    MoveColumn(d, 8, "時間・速度・距離");
    d.Group(IDC_STATIC, "移動方向", kDirX, 6, 200, 130);
    ChargeBlock(d, 22);
    return d.t;
}

DLGTEMPLATE HomingMoveDialog()
{
    cTemplateItems d = Dialog("誘導移動", 411, 311, 1006);
    MoveColumn(d, 8, "時間・速度・距離");
    const int x = kDirX + 7;
    d.Group(IDC_STATIC, "移動方向", kDirX, 6, 200, 164);
    ValueRow(d, "誘導精度の悪さ", x, 20, IDC_MV_INACCURACY, IDC_MV_INACCURACY_SPIN, IDC_MV_INACCURACY_CLONE,
             IDC_MV_INACCURACY_CLONE_SPIN);
    ChargeBlock(d, 40);
    // This height is fixed and not derived from ChargeBlock, whose last box stands at 126 when
    // started at 40. A taller block would run into it.
    d.Check(IDC_MV_STEADY, "ブレを防止（※実行速度は低下）", x, 140, 150);
    return d.t;
}

DLGTEMPLATE AvoidMoveDialog()
{
    cTemplateItems d = Dialog("画面外回避移動", 285, 311, 1006);
    MoveColumn(d, 8, "時間・速度・距離");
    const int x = kDirX + 6;
    d.Group(IDC_STATIC, "移動方向", kDirX, 6, 76, 74);
    // The group is only 76 wide, so the label goes above the combo and not beside it. The combo
    // has the id of the straight movement's direction combo.
    d.Label("方向", x, 22, 30);
    d.Combo(IDC_MV_DIR, x, 34, 62);
    d.Check(IDC_MV_KEEP_FACING, "キャラの向きを変えない", x, 52, 64, 20);
    return d.t;
}

// Lays out two columns of its own instead of calling MoveColumn, but keeps the family's ids for
// the parallel box, the time row and the anime combo.
DLGTEMPLATE CircleMoveDialog()
{
    cTemplateItems d = Dialog("円移動", 351, 291, 1006);
    int x = 10;
    d.Check(IDC_MV_PARALLEL, "並列実行", x, 10, 60);
    d.Label("回転方向", x, 28, 40);
    d.Combo(IDC_CIRCLE_ROTATION, x, 40, 153);
    d.Check(IDC_CIRCLE_MIRROR_X, "右向き配置なら逆回転、開始・終了角度＋180度", x, 58, 148, 20);
    d.Check(IDC_CIRCLE_MIRROR_Y, "右向き配置なら逆回転", x, 82, 150);
    d.Check(IDC_CIRCLE_NO_HORIZONTAL, "横方向の移動を無効化", x, 96, 150);
    d.Check(IDC_CIRCLE_NO_VERTICAL, "縦方向の移動を無効化", x, 110, 150);
    d.Check(IDC_CIRCLE_KEEP_FACING, "キャラの向きを変えない", x, 124, 150);
    d.Check(IDC_CIRCLE_NO_MOVE_ANIME, "移動アニメにしない", x, 146, 150);
    d.Label("アニメ", x, 164, 30);
    d.Combo(IDC_MV_ANIME, x + 32, 162, 120);

    // From here on x is the left edge of the right column, so a control for the left column has to
    // be added above this line.
    x = 164;
    const int w = 60;
    d.Label("設定タイプ", x, 12, 50);
    d.Combo(IDC_CIRCLE_SETTING, x + 54, 10, 100);
    TimeRows(d, x, 30, w);
    // The spin ids of these four rows are plain numbers and have to agree with the ones the dialog
    // class binds. 1119 and 1121 equal IDC_MV_SPEED_SPIN and IDC_MV_SPEED_CLONE_SPIN; the two
    // templates are separate, so the numbers don't clash.
    ValueRow(d, "速度(増加角度)", x, 46, IDC_CIRCLE_SPEED, 1119, IDC_CIRCLE_SPEED_CLONE, 1121, w);
    ValueRow(d, "開始角度", x, 62, IDC_CIRCLE_START, 1383, IDC_CIRCLE_START_CLONE, 1385, w);
    ValueRow(d, "終了角度", x, 78, IDC_CIRCLE_END, 1125, IDC_CIRCLE_END_CLONE, 11271, w);
    ValueRow(d, "半径(hbl)", x, 94, IDC_CIRCLE_RADIUS, 1184, IDC_CIRCLE_RADIUS_CLONE, 1387, w);
    d.Label("※時計で12時の方向を0度とする", x, 118, 170);
    d.Label("※「（終了角度－開始角度）÷速度」が割り切れないと、若干の誤差が出る", x, 132, 170, 18);
    return d.t;
}

DLGTEMPLATE WaitDialog()
{
    cTemplateItems d = Dialog("ウエイト", 171, 91, 1075);
    d.Check(IDC_MV_PARALLEL, "並列実行", 10, 10, 60);
    ValueRow(d, "実行時間(1/10s)", 10, 26, IDC_MV_TIME, IDC_MV_TIME_SPIN, 0, 0);
    // The multiplier gets a row of its own because the dialog is 171 wide: on the time row its
    // edit would span 156 to 182.
    ValueRow(d, "＋分身値×", 10, 44, IDC_MV_TIME_CLONE, IDC_MV_TIME_CLONE_SPIN, 0, 0);
    return d.t;
}

DLGTEMPLATE MoveDisableDialog()
{
    cTemplateItems d = Dialog("移動の無効化", 210, 125, 1075);
    d.Check(IDC_MV_PARALLEL, "並列実行", 10, 10, 60);
    ValueRow(d, "実行時間(1/10s)", 10, 26, IDC_MV_TIME, IDC_MV_TIME_SPIN, 0, 0);
    ValueRow(d, "＋分身値×", 10, 44, IDC_MV_TIME_CLONE, IDC_MV_TIME_CLONE_SPIN, 0, 0);
    // The two literals join into one text. Its box ends at 102, just above the buttons at 125 - 20
    // = 105.
    d.Label("※歩行キャラに対して実行する場合、重力も無効化されるので地に足が着かなくなる。"
            "（外見ではブロックに乗っているように見えても、プログラムは「ブロックに乗っていない」と判断する）",
            10, 62, 190, 40);
    return d.t;
}

DLGTEMPLATE DirectionDialog()
{
    cTemplateItems d = Dialog("向き変更", 182, 175, 1075);
    d.Label("※このコマンドは向き固定時のみ有効", 10, 10, 155);
    d.Check(IDC_MV_PARALLEL, "並列実行", 10, 24, 60);
    ValueRow(d, "実行時間(1/10s)", 10, 38, IDC_MV_TIME, IDC_MV_TIME_SPIN, 0, 0);
    ValueRow(d, "＋分身値×", 10, 54, IDC_MV_TIME_CLONE, IDC_MV_TIME_CLONE_SPIN, 0, 0);
    d.Label("向き", 10, 74, 40);
    d.Combo(IDC_DIRCHG_FACING, 10, 86, 162);
    d.Label("アニメ", 10, 106, 40);
    d.Combo(IDC_MV_ANIME, 50, 104, 115);
    d.Label("効果音", 10, 124, 40);
    d.Combo(IDC_MV_SOUND, 50, 122, 115);
    return d.t;
}

DLGTEMPLATE JumpDialog()
{
    cTemplateItems d = Dialog("ジャンプ", 283, 151, 1075);
    d.Label("ジャンプタイプ", 10, 12, 56);
    d.Combo(IDC_JUMP_TYPE, 70, 10, 202);
    // Each row pairs a speed threshold with the jump height used on its side of it: at or above
    // the first, at or below the second. The spin ids are plain numbers here too.
    const struct {
        const char* lpLabel;
        const char* lpThen;
        int nSpeed, nSpeedSpin, nHeight, nHeightSpin;
    } rows[2] = {{"最大ジャンプ　→　慣性移動速度が", "以上なら、高さ", IDC_JUMP_HIGH_SPEED, 1310, IDC_JUMP_HIGH, 1306},
                 {"最小ジャンプ　→　慣性移動速度が", "以下なら、高さ", IDC_JUMP_LOW_SPEED, 1312, IDC_JUMP_LOW, 1308}};
    int y = 30;
    for (const auto& r : rows) {
        d.Label(r.lpLabel, 10, y + 2, 128);
        d.EditSpin(r.nSpeed, r.nSpeedSpin, 140, y, 28);
        d.Label(r.lpThen, 182, y + 2, 70);
        d.EditSpin(r.nHeight, r.nHeightSpin, 150, y + 15, 24);
        d.Label("(hbl)のジャンプ", 188, y + 17, 70);
        // A row is two lines high, the height edit standing 15 below the speed edit. The rows
        // start at 30 and 64 and leave y at 98, from which the anime and sound combos and the box
        // at 113 are placed.
        y += 34;
    }
    d.Label("アニメ", 10, y + 2, 30);
    d.Combo(IDC_MV_ANIME, 42, y, 88);
    d.Label("効果音", 138, y + 2, 30);
    d.Combo(IDC_MV_SOUND, 170, y, 92);
    d.Check(IDC_JUMP_OFF_SCREEN, "使用者が画面外なら再生しない", 138, y + 15, 128);
    return d.t;
}

} // namespace

// Ties each dialog id to its builder function. The picker opens a dialog by the number in its
// kDialogIDs table, such as 208 for kind 2 or 259 for kind 3, so the ids registered here and the
// numbers there have to stay equal.
void RegisterMoveCommandTemplates()
{
    RegisterDialogTemplate(IDD_CMD_WAIT, WaitDialog);
    RegisterDialogTemplate(IDD_CMD_LINE_MOVE, LineMoveDialog);
    RegisterDialogTemplate(IDD_CMD_TURN_MOVE, TurnMoveDialog);
    RegisterDialogTemplate(IDD_CMD_CIRCLE_MOVE, CircleMoveDialog);
    RegisterDialogTemplate(IDD_CMD_CHARGE_MOVE, ChargeMoveDialog);
    RegisterDialogTemplate(IDD_CMD_HOMING_MOVE, HomingMoveDialog);
    RegisterDialogTemplate(IDD_CMD_AVOID_MOVE, AvoidMoveDialog);
    RegisterDialogTemplate(IDD_CMD_MOVE_DISABLE, MoveDisableDialog);
    RegisterDialogTemplate(IDD_CMD_DIRECTION, DirectionDialog);
    RegisterDialogTemplate(IDD_CMD_JUMP, JumpDialog);
}

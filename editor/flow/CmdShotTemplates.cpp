// The templates of the shot, sword, summon, warp, target, status, status 2
// and item acquisition dialogs. Each has OK and "ｷｬﾝｾﾙ" side by side at
// its bottom and an unused picture control 1075 at its top left.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdGetItemDlg.h"
#include "editor/flow/CmdShotDlg.h"
#include "editor/flow/CmdStatus2Dlg.h"
#include "editor/flow/CmdStatusDlg.h"
#include "editor/flow/CmdSummonDlg.h"
#include "editor/flow/CmdSwordDlg.h"
#include "editor/flow/CmdTargetDlg.h"
#include "editor/flow/CmdWarpDlg.h"

namespace {

constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Stands between a base value and the edit for the clone's multiplier: 20 and 5 read as 20 plus
// clone value times 5.
const char* const kClone = "＋分身値×";

// Starts every dialog here with the shared items and hands the list back for more. The buttons are
// 50 wide with a gap of 6 about the middle: at cx 505 half is 252, so OK spans 199 to 249 and
// cancel 255 to 305. Their top is at cy - 20, so a dialog's own rows must end above that line.
cTemplateItems CommandDialog(const char* caption, int cx, int cy)
{
    cTemplateItems d(caption, cx, cy, kDialogStyle);
    d.Add(1075, eCtrlKind::Custom, "", 0, 0, 8, 8);
    d.Button(IDC_CMD_OK, "OK", cx / 2 - 53, cy - 20, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", cx / 2 + 3, cy - 20, 50, 14);
    return d;
}

// A parameter label ("パラメータ" until its table names it) and its edit.
void ParamRow(cTemplateItems& d, int label, int edit, int spin, int x, int y, int labelW)
{
    // The label sits 2 units lower to line its text up with the edit. UpdateParamSlots later
    // writes the chosen entry's name over the placeholder, so labelW has to hold the longest of
    // these names. With x 14 and labelW 66 the edit starts at 82, in line with the formation combo
    // above it.
    d.Add(label, eCtrlKind::Static, "パラメータ", x, y + 2, labelW, 8);
    d.EditSpin(edit, spin, x + labelW + 2, y, 30);
}

// Parallel run, execution time and its clone multiplier.
void TimeRow(cTemplateItems& d)
{
    // This row reaches to 252, more than the sword and summon dialogs are wide, so those place
    // their time controls themselves. The spins 1114 and 1116 are the ids BindCommand passes with
    // the same edits; both places change together.
    d.Check(IDC_SHOT_PARALLEL, "並列実行", 10, 8, 50);
    d.Label("実行時間(1/10s)", 66, 10, 64);
    d.EditSpin(IDC_SHOT_TIME, 1114, 132, 8, 30);
    d.Label(kClone, 178, 10, 42);
    d.EditSpin(IDC_SHOT_TIME_CLONE, 1116, 222, 8, 30);
}

// w is the width of the whole block, of which the labels take 36: 220 leaves combos of 184. The
// last row starts at y + 33, so the caller's group has to reach some way below that.
void AnimeSoundRows(cTemplateItems& d, int x, int y, int w)
{
    d.Label("アニメ", x, y + 2, 30);
    d.Combo(IDC_SHOT_ANIME, x + 36, y, w - 36);
    d.Label("効果音", x, y + 18, 30);
    d.Combo(IDC_SHOT_SOUND, x + 36, y + 16, w - 36);
    d.Check(IDC_SHOT_SOUND_ON_SCREEN, "使用者が画面外なら再生しない", x, y + 33, w);
}

void ShotLaunchGroup(cTemplateItems& d)
{
    d.Group(IDC_STATIC, "発射", 7, 68, 236, 318);
    d.Label("フォーメーション", 14, 82, 66);
    d.Combo(IDC_SHOT_FORMATION, 82, 80, 80);
    // The plain numbers are the labels 1151 to 1153 and the edits 1041 to 1043. They must stay
    // consecutive, because UpdateFormation reaches them by adding 0 to 2 to the first id.
    ParamRow(d, 1151, 1041, 1051, 14, 96, 66);
    ParamRow(d, 1152, 1042, 1052, 14, 112, 66);
    ParamRow(d, 1153, 1043, 1056, 14, 128, 66);
    d.Label("発射数", 14, 146, 40);
    d.EditSpin(IDC_SHOT_COUNT, 1071, 56, 144, 26);
    d.Label("分身数", 100, 146, 30);
    d.EditSpin(IDC_SHOT_CLONES, 1260, 132, 144, 26);
    d.Label("方向", 14, 162, 30);
    d.Combo(IDC_SHOT_DIRECTION, 56, 160, 60);
    d.Check(IDC_SHOT_AIM, "ターゲットを狙って角度を設定", 14, 177, 200);
    d.Label("角度のズレ", 14, 194, 40);
    d.EditSpin(IDC_SHOT_ANGLE, 1132, 56, 192, 34);
    d.Label(kClone, 102, 194, 42);
    d.EditSpin(IDC_SHOT_ANGLE_CLONE, 1134, 146, 192, 34);
    // Two lines of text need the height of 18; the next row starts at 228, just past the end at
    // 226.
    d.Check(IDC_SHOT_MIRROR_ROTATION, "使用者が右向きなら逆回転\n(左右対称になる)", 14, 208, 200, 18);
    d.Label("分散角度", 14, 230, 40);
    d.EditSpin(IDC_SHOT_SPREAD, 11136, 56, 228, 30);
    d.Check(IDC_SHOT_SHIFT_BY_ANGLE, "角度に応じて発射位置を変更", 14, 245, 200);
    d.Label("発射位置のズレX(dot)", 14, 262, 84);
    d.EditSpin(IDC_SHOT_OFFSET_X, 1045, 98, 260, 28);
    d.Label(kClone, 140, 262, 42);
    d.EditSpin(IDC_SHOT_OFFSET_X_CLONE, 1047, 184, 260, 28);
    d.Check(IDC_SHOT_MIRROR_X, "右向きなら反転", 24, 277, 100);
    d.Label("発射位置のズレY(dot)", 14, 294, 84);
    d.EditSpin(IDC_SHOT_OFFSET_Y, 1049, 98, 292, 28);
    d.Label(kClone, 140, 294, 42);
    d.EditSpin(IDC_SHOT_OFFSET_Y_CLONE, 1054, 184, 292, 28);
    d.Check(IDC_SHOT_MIRROR_Y, "右向きなら反転", 24, 309, 100);
    AnimeSoundRows(d, 14, 326, 220);
}

void ShotPowerGroup(cTemplateItems& d)
{
    const int x = 257;
    d.Group(IDC_STATIC, "性能", 250, 24, 248, 362);
    d.Label("勢力", x, 38, 24);
    d.EditSpin(IDC_SHOT_FACTION, 1262, x + 26, 36, 20);
    d.Check(IDC_SHOT_SAME_FACTION, "使用者と同じ", x + 62, 37, 70);
    d.Label("巨大化", x, 54, 30);
    d.Combo(IDC_SHOT_GIANT, x + 34, 52, 60);
    d.Label("移動タイプ", x, 70, 40);
    d.Combo(IDC_SHOT_MOVE_TYPE, x + 42, 68, 194);
    // The move type's edits have scattered ids, 1044, 1058 and 1060, which UpdateMoveType lists
    // one by one; the labels are consecutive again.
    ParamRow(d, 1154, 1044, 1057, x, 84, 70);
    ParamRow(d, 1155, 1058, 1059, x, 100, 70);
    ParamRow(d, 1156, 1060, 1061, x, 116, 70);
    d.Check(IDC_SHOT_SCROLL_SYNC, "オートスクロールとシンクロ（移動タイプが誘導移動系なら推奨）", x, 132, 220, 18);
    d.Label("速度", x, 154, 30);
    d.EditSpin(IDC_SHOT_SPEED, 1119, x + 34, 152, 30);
    d.Label(kClone, x + 76, 154, 42);
    d.EditSpin(IDC_SHOT_SPEED_CLONE, 1121, x + 120, 152, 30);
    d.Check(IDC_SHOT_ACCEL_ON, "加速度", x, 169, 40);
    d.EditSpin(IDC_SHOT_ACCEL, 1127, x + 42, 168, 30);
    d.Label(kClone, x + 84, 170, 42);
    d.EditSpin(IDC_SHOT_ACCEL_CLONE, 1135, x + 128, 168, 30);
    d.Label("※速度が0だと無効。「～を狙う」「～へ誘導」系には非対応", x, 184, 220, 18);
    d.Check(IDC_SHOT_RANGE_ON, "飛距離(hbl)", x, 205, 60);
    d.EditSpin(IDC_SHOT_RANGE, 1123, x + 78, 204, 24);
    d.Label(kClone, x + 114, 206, 42);
    d.EditSpin(IDC_SHOT_RANGE_CLONE, 11270, x + 158, 204, 24);
    d.Check(IDC_SHOT_NO_VANISH, "最後に消滅しない", x + 10, 221, 100);
    d.Check(IDC_SHOT_LIFETIME_ON, "存在時間(1/10s)", x, 237, 76);
    d.EditSpin(IDC_SHOT_LIFETIME, 1395, x + 78, 236, 24);
    d.Label(kClone, x + 114, 238, 42);
    d.EditSpin(IDC_SHOT_LIFETIME_CLONE, 11271, x + 158, 236, 24);
    d.Check(IDC_SHOT_VANISH_BY_SHOT, "ショットに当たると消滅", x, 253, 108);
    d.Label("消滅値", x + 114, 254, 28);
    d.EditSpin(IDC_SHOT_VANISH_VALUE, 1125, x + 144, 252, 20);
    d.Check(IDC_SHOT_THROUGH_BLOCKS, "ブロックを貫通", x, 269, 80);
    d.Check(IDC_SHOT_THROUGH_CHARAS, "キャラを貫通", x + 84, 269, 80);
    d.Label("威力", x, 286, 24);
    d.EditSpin(IDC_SHOT_POWER, 1066, x + 26, 284, 44);
    d.Label("衝撃(hbl)", x + 84, 286, 36);
    d.EditSpin(IDC_SHOT_IMPACT, 1068, x + 122, 284, 22);
    d.Label("エフェクト", x, 302, 40);
    d.Combo(IDC_SHOT_EFFECT, x + 44, 300, 120);
    d.Label("取得アイテム", x, 318, 52);
    d.Combo(IDC_SHOT_ITEM_PALETTE, x + 54, 316, 74);
    d.Label("の", x + 132, 318, 10);
    d.Combo(IDC_SHOT_ITEM, x + 144, 316, 84);
}

// The two columns run from 7 to 243 and from 250 to 498, leaving 7 units at either side of 505.
// Both end at 386, above the buttons at 395.
DLGTEMPLATE ShotDialog()
{
    cTemplateItems d = CommandDialog("ショット", 505, 415);
    TimeRow(d);
    d.Group(IDC_STATIC, "表示", 7, 24, 236, 40);
    d.Label("グラフィック", 14, 38, 48);
    d.EditSpin(IDC_SHOT_GRAPHIC, 1037, 62, 36, 26);
    d.Button(IDC_SHOT_GRAPHIC_LIST, "一覧", 100, 36, 26, 13);
    d.Add(IDC_SHOT_PREVIEW, eCtrlKind::Custom, "", 132, 35, 12, 12);
    d.Check(IDC_SHOT_TRANSPARENT, "透明", 152, 38, 30);
    d.Label("Z座標", 186, 38, 24);
    d.EditSpin(IDC_SHOT_Z, 1257, 212, 36, 20);
    ShotLaunchGroup(d);
    ShotPowerGroup(d);
    return d.t;
}

// Reuses the shot dialog's ids for the settings both have, so helpers that look controls up by id
// can work for either.
DLGTEMPLATE SwordDialog()
{
    cTemplateItems d = CommandDialog("ソード", 191, 375);
    d.Check(IDC_SHOT_PARALLEL, "並列実行", 10, 8, 50);
    d.Label("実行時間(1/10s)", 10, 26, 60);
    d.EditSpin(IDC_SHOT_TIME, 1114, 72, 24, 30);
    d.Group(IDC_STATIC, "性能", 7, 42, 177, 146);
    d.Label("勢力", 14, 56, 24);
    d.EditSpin(IDC_SHOT_FACTION, 1262, 40, 54, 20);
    d.Check(IDC_SHOT_SAME_FACTION, "使用者と同じ", 76, 55, 70);
    d.Label("ソードタイプ", 14, 72, 50);
    d.Combo(IDC_SWORD_TYPE, 66, 70, 110);
    d.Label("巨大化", 14, 88, 30);
    d.Combo(IDC_SHOT_GIANT, 66, 86, 60);
    d.Label("威力", 14, 104, 24);
    d.EditSpin(IDC_SHOT_POWER, 1066, 66, 102, 44);
    d.Label("衝撃(hbl)", 14, 120, 40);
    d.EditSpin(IDC_SHOT_IMPACT, 1068, 66, 118, 22);
    d.Label("エフェクト", 14, 136, 40);
    d.Combo(IDC_SHOT_EFFECT, 66, 134, 110);
    d.Label("取得アイテム", 14, 152, 50);
    // At 191 units the palette and the item do not fit beside each other, so the item goes a row
    // lower with the joining word before it.
    d.Combo(IDC_SHOT_ITEM_PALETTE, 66, 150, 80);
    d.Label("の", 54, 168, 10);
    d.Combo(IDC_SHOT_ITEM, 66, 166, 110);
    d.Group(IDC_STATIC, "表示", 7, 194, 177, 34);
    d.Check(IDC_SHOT_TRANSPARENT, "透明", 14, 209, 30);
    d.Label("Z座標", 60, 210, 24);
    d.EditSpin(IDC_SHOT_Z, 1257, 86, 208, 20);
    d.Group(IDC_STATIC, "その他", 7, 234, 177, 64);
    AnimeSoundRows(d, 14, 246, 162);
    return d.t;
}

// The summons: the palette and entry with the kind's own controls in the
// first group (kindHeight units), then the formation and the command's
// anime and sound.
cTemplateItems SummonDialog(const char* caption, int cx, int cy, const char* what, int kindHeight)
{
    cTemplateItems d = CommandDialog(caption, cx, cy);
    d.Check(IDC_SHOT_PARALLEL, "並列実行", 10, 8, 50);
    d.Label("実行時間(1/10s)", 70, 10, 64);
    d.EditSpin(IDC_SHOT_TIME, 1114, 136, 8, 30);
    d.Label(kClone, 70, 26, 64);
    d.EditSpin(IDC_SHOT_TIME_CLONE, 1116, 136, 24, 30);
    // The kind's own controls have to end above 74 + kindHeight, the bottom of this group. The
    // caller adds them after this function returns, from about y 70 on.
    d.Group(IDC_STATIC, what, 7, 40, 228, 34 + kindHeight);
    d.Combo(IDC_SUMMON_PALETTE, 14, 52, 80);
    d.Label("の", 98, 54, 10);
    d.Combo(IDC_SUMMON_ENTRY, 110, 52, 118);
    // Everything below shifts with kindHeight: with 18 the second group starts at 98 and the third
    // at 262, ending at 324; with 70 they start at 150 and 314, ending at 376. cy has to leave
    // another 20 units for the buttons and does not follow by itself.
    const int y0 = 40 + 34 + kindHeight + 6;
    d.Group(IDC_STATIC, "召喚位置", 7, y0, 228, 158);
    d.Label("フォーメーション", 14, y0 + 14, 66);
    d.Combo(IDC_SHOT_FORMATION, 82, y0 + 12, 80);
    ParamRow(d, 1151, 1041, 1051, 14, y0 + 28, 66);
    ParamRow(d, 1152, 1042, 1052, 14, y0 + 44, 66);
    ParamRow(d, 1153, 1043, 1056, 14, y0 + 60, 66);
    d.Label("数", 14, y0 + 78, 40);
    d.EditSpin(IDC_SHOT_COUNT, 1071, 82, y0 + 76, 26);
    d.Label("方向", 124, y0 + 78, 20);
    d.Combo(IDC_SHOT_DIRECTION, 146, y0 + 76, 60);
    d.Label("召喚位置のズレX(dot)", 14, y0 + 94, 84);
    d.EditSpin(IDC_SHOT_OFFSET_X, 1045, 100, y0 + 92, 30);
    d.Check(IDC_SHOT_MIRROR_X, "使用者が右向きなら反転", 24, y0 + 109, 150);
    d.Label("召喚位置のズレY(dot)", 14, y0 + 126, 84);
    d.EditSpin(IDC_SHOT_OFFSET_Y, 1049, 100, y0 + 124, 30);
    d.Check(IDC_SHOT_MIRROR_Y, "使用者が右向きなら反転", 24, y0 + 141, 150);
    const int y1 = y0 + 164;
    d.Group(IDC_STATIC, "その他", 7, y1, 228, 62);
    AnimeSoundRows(d, 14, y1 + 12, 214);
    return d;
}

DLGTEMPLATE BlockSummonDialog()
{
    // The summon types are long: the combo box has a row of its own.
    cTemplateItems d = SummonDialog("ブロック召喚", 242, 407, "召喚ブロック", 70);
    d.Label("召喚タイプ", 14, 70, 60);
    d.Combo(IDC_SUMMON_KIND, 14, 82, 214);
    d.Check(IDC_SUMMON_FAIL_HERO, "召喚先に、ブロックに当たる主人公がいれば失敗", 14, 99, 214);
    d.Check(IDC_SUMMON_FAIL_ENEMY, "召喚先に、ブロックに当たる敵がいれば失敗", 14, 114, 214);
    return d.t;
}

DLGTEMPLATE CharaSummonDialog()
{
    cTemplateItems d = SummonDialog("キャラ召喚", 243, 415, "召喚キャラ", 62);
    d.Check(IDC_SUMMON_LIFETIME_ON, "存在時間(1/10s)", 14, 71, 76);
    d.EditSpin(IDC_SUMMON_LIFETIME, 1395, 92, 70, 30);
    d.Label("勢力", 14, 88, 20);
    // The same id holds the summon type in the block dialog and the faction choice here, so code
    // that reads it has to know which summon it serves. The faction's number beside it is a
    // separate control.
    d.Combo(IDC_SUMMON_KIND, 36, 86, 126);
    d.EditSpin(IDC_SUMMON_FACTION, 1262, 166, 86, 20);
    d.Check(IDC_SUMMON_REVERSE, "向き反転（使用者の逆の向きになる）", 14, 103, 214);
    d.Check(IDC_SUMMON_ZERO_SCORE, "獲得スコアを0にする", 14, 118, 214);
    return d.t;
}

DLGTEMPLATE ItemSummonDialog()
{
    // The lifetime is the sole extra row, so 18 units do: the group ends at 92, below the edit at
    // 70.
    cTemplateItems d = SummonDialog("アイテム召喚", 243, 361, "召喚アイテム", 18);
    d.Check(IDC_SUMMON_LIFETIME_ON, "存在時間(1/10s)", 14, 71, 76);
    d.EditSpin(IDC_SUMMON_LIFETIME, 1395, 92, 70, 30);
    return d.t;
}

DLGTEMPLATE WarpDialog()
{
    cTemplateItems d = CommandDialog("ワープ", 222, 175);
    d.Label("設定タイプ", 10, 12, 44);
    d.Combo(IDC_WARP_MODE, 56, 10, 156);
    d.Label("方向", 10, 30, 40);
    d.Combo(IDC_WARP_DIRECTION, 56, 28, 60);
    d.Label("距離(hbl)", 10, 46, 44);
    d.EditSpin(IDC_WARP_DISTANCE, 1123, 56, 44, 26);
    d.Label(kClone, 96, 46, 42);
    d.EditSpin(IDC_WARP_DISTANCE_CLONE, 11270, 140, 44, 26);
    d.Label("目標タイプ", 10, 66, 44);
    d.Combo(IDC_WARP_TARGET_TYPE, 56, 64, 80);
    d.Label("目標X(bl)", 10, 84, 46);
    // Each axis takes a pair of edits, blocks first and dots added to them, followed by its own
    // mirror check: 3 and 8 read as 3 blocks plus 8 dots.
    d.EditSpin(IDC_WARP_TARGET_X, 1136, 56, 82, 30);
    d.Label("＋(dot)", 98, 84, 30);
    d.EditSpin(IDC_WARP_TARGET_DOT_X, 1138, 128, 82, 30);
    d.Check(IDC_WARP_MIRROR_X, "右向きなら反転", 20, 98, 100);
    d.Label("目標Y(bl)", 10, 116, 46);
    d.EditSpin(IDC_WARP_TARGET_Y, 1389, 56, 114, 30);
    d.Label("＋(dot)", 98, 116, 30);
    d.EditSpin(IDC_WARP_TARGET_DOT_Y, 1391, 128, 114, 30);
    d.Check(IDC_WARP_MIRROR_Y, "右向きなら反転", 20, 130, 100);
    return d.t;
}

DLGTEMPLATE TargetDialog()
{
    cTemplateItems d = CommandDialog("ターゲットの設定", 181, 211);
    d.Label("対象", 10, 12, 30);
    d.Combo(IDC_TARGET_KIND, 44, 10, 110);
    d.Label("対象範囲", 10, 30, 34);
    d.Combo(IDC_TARGET_RANGE, 44, 28, 130);
    d.Label("対象勢力", 10, 48, 34);
    d.EditSpin(IDC_TARGET_FACTION, 1262, 48, 46, 20);
    d.Check(IDC_TARGET_ALL_FACTIONS, "全勢力", 84, 47, 50);
    d.Check(IDC_TARGET_BY_ID, "対象キャラID", 10, 63, 66);
    d.EditSpin(IDC_TARGET_ID, 1264, 80, 62, 20);
    d.Check(IDC_TARGET_NOT_SELF, "自分は対象外", 10, 81, 146);
    // These two texts wrap at 146 units, so their rows take 18 each: 95 to 113 and 115 to 133,
    // clear of the next at 137.
    d.Check(IDC_TARGET_NOT_HIT_INVINCIBLE, "無敵（ショットが当たる）キャラは対象外", 10, 95, 146, 18);
    d.Check(IDC_TARGET_NOT_PASS_INVINCIBLE, "無敵（ショットがすり抜ける）キャラは対象外", 10, 115, 146, 18);
    d.Check(IDC_TARGET_NOT_BLOCK, "ブロックキャラは対象外", 10, 137, 146);
    return d.t;
}

DLGTEMPLATE StatusDialog()
{
    cTemplateItems d = CommandDialog("ステータスの操作", 515, 191);
    // The row at y 12 reads as a sentence: left side, operation, right side. The right side stacks
    // its alternatives below the kind box, the value at 30, the random range at 46, the status at
    // 62 and the variable at 78, so that none covers another.
    d.Combo(IDC_CMDST_LEFT_KIND, 10, 12, 58);
    d.Combo(IDC_CMDST_LEFT_OWNER, 72, 12, 66);
    d.Label("の", 142, 14, 10);
    d.Combo(IDC_CMDST_LEFT_STATUS, 154, 12, 90);
    d.Combo(IDC_CMDST_LEFT_SCOPE, 72, 30, 66);
    d.Combo(IDC_CMDST_LEFT_VAR, 154, 30, 90);
    d.Button(IDC_CMDST_LEFT_RENAME, "_", 246, 29, 14, 13);
    d.Label("を", 264, 14, 10);
    d.Combo(IDC_CMDST_OP, 276, 12, 62);
    d.Combo(IDC_CMDST_RIGHT_KIND, 344, 12, 58);
    d.EditSpin(IDC_CMDST_VALUE, 1404, 344, 30, 60);
    d.EditSpin(IDC_CMDST_RAND_MIN, 1053, 344, 46, 60);
    d.Label("～", 416, 48, 10);
    d.EditSpin(IDC_CMDST_RAND_MAX, 1055, 428, 46, 60);
    d.Combo(IDC_CMDST_RIGHT_OWNER, 344, 62, 66);
    d.Combo(IDC_CMDST_RIGHT_STATUS, 414, 62, 92);
    d.Combo(IDC_CMDST_RIGHT_SCOPE, 344, 78, 66);
    d.Combo(IDC_CMDST_RIGHT_VAR, 414, 78, 76);
    // The variable box is 76 wide, not 92 like the status box above it, to leave room for this
    // button; both rows end at 506.
    d.Button(IDC_CMDST_RIGHT_RENAME, "_", 492, 77, 14, 13);
    d.Check(IDC_CMDST_PERCENT, "％で指定", 344, 97, 60);
    d.Combo(IDC_CMDST_CALC, 10, 112, 130);
    d.Check(IDC_CMDST_BAR, "キャラの頭上にバーを表示", 10, 131, 150);
    d.Check(IDC_CMDST_NOT_INVINCIBLE, "対象キャラ（左辺）が無敵なら無効", 10, 147, 200);
    return d.t;
}

DLGTEMPLATE Status2Dialog()
{
    cTemplateItems d = CommandDialog("ステータスの操作2", 217, 101);
    // The boxes and the words between them read as one sentence, in which the owner's state is set
    // to the value, so their order matters.
    d.Combo(IDC_CMDST2_OWNER, 10, 12, 60);
    d.Label("の", 74, 14, 10);
    d.Combo(IDC_CMDST2_STATE, 86, 12, 122);
    d.Label("を", 10, 32, 10);
    d.Combo(IDC_CMDST2_VALUE, 22, 30, 146);
    d.Label("にする", 172, 32, 26);
    d.Label("※「飛行」の変更は主人公のみ有効", 10, 52, 180);
    return d.t;
}

DLGTEMPLATE GetItemDialog()
{
    cTemplateItems d = CommandDialog("アイテムの取得", 255, 101);
    d.Label("取得アイテム", 10, 14, 49);
    d.Combo(IDC_GETITEM_PALETTE, 61, 12, 77);
    d.Label("の", 142, 14, 10);
    d.Combo(IDC_GETITEM_ITEM, 154, 12, 94);
    // The line break stands after the first string; the third joins the second without one and
    // wraps by width. The box ends at 72, above the buttons at 81.
    d.Add(IDC_GETITEM_NOTE, eCtrlKind::Static,
          "※このコマンドで「フローの変更」コマンドを含んだアイテムを取得させた直後は\n"
          "そのアイテムによって追加されたフローに対して「フローの操作」コマンドが実行できません！"
          "（1/10s後なら問題なく操作できます）",
          10, 32, 238, 40, BS_MULTILINE);
    return d.t;
}

} // namespace

// Hands over the builder functions, not finished templates. The pairing of id and builder is made
// here: a swapped pair would give a dialog a layout without the ids its code looks for.
void RegisterShotCommandTemplates()
{
    RegisterDialogTemplate(IDD_CMD_SHOT, ShotDialog);
    RegisterDialogTemplate(IDD_CMD_SWORD, SwordDialog);
    RegisterDialogTemplate(IDD_CMD_BLOCK_SUMMON, BlockSummonDialog);
    RegisterDialogTemplate(IDD_CMD_CHARA_SUMMON, CharaSummonDialog);
    RegisterDialogTemplate(IDD_CMD_ITEM_SUMMON, ItemSummonDialog);
    RegisterDialogTemplate(IDD_CMD_WARP, WarpDialog);
    RegisterDialogTemplate(IDD_CMD_TARGET, TargetDialog);
    RegisterDialogTemplate(IDD_CMD_STATUS, StatusDialog);
    RegisterDialogTemplate(IDD_CMD_STATUS2, Status2Dialog);
    RegisterDialogTemplate(IDD_CMD_GET_ITEM, GetItemDialog);
}

/*
 * Defines the label arrays and value-range tables, converting the Japanese UTF-8 literals to CP932
 * while the program's static objects are being built. Definition order matters: the name lists
 * stand before the state table that copies them, and the character command table before the item
 * table derived from it. The lookup functions check a wide signed index before using it and return
 * a reference to a lasting empty object when it is out of range. The scroll states are the
 * exception to this start-up filling, since they get their contents from an explicit call.
 */
#include "data/LabelTables.h"

#include "platform/system/Text.h"

#include <iterator>

namespace {

// Source texts are UTF-8; the tables hold CP932 like the records.
std::string T(const char* utf8)
{
    // The conversion runs at run time, so a table built with it is filled by dynamic
    // initialisation, in the order of definition within this file.
    return SJ(utf8);
}

// The kind is not passed in: a row's place in its array is its command kind, so inserting a row
// renumbers those behind it.
COMMANDTYPE Cmd(const char* name, int32_t params)
{
    return COMMANDTYPE{T(name), params};
}

// Takes seven values for eight members; the reserved member between the value range and the
// percent flags is set to 0 here. The initialisation is positional and the numbers are all
// int32_t, so reordering the members of STATUSINFO would shift values without a compile error.
STATUSINFO Status(const char* name, int32_t min, int32_t max, int32_t vmin, int32_t vmax, int32_t pct,
                  int32_t cmdPct)
{
    return STATUSINFO{T(name), min, max, vmin, vmax, 0, pct, cmdPct};
}

// Limits and default are int16_t, so a range past 32767 cannot be expressed; the largest limit
// used below is 999.
PARAMNAME Param(const char* name, int16_t min, int16_t max, int16_t def)
{
    return PARAMNAME{T(name), min, max, def};
}

// Returned by reference from both parameter lookups, so it needs static lifetime. Callers
// recognise it by its empty name.
const PARAMNAME kNoParam{};

} // namespace

const std::string g_strEmptyLabel;

// Copies the names into the object, so the source list must already be built when this runs. A
// list defined further down in this file would not be constructed yet.
STATEINFO::STATEINFO(const std::string& name, int32_t min, int32_t max, int32_t def, const std::string* names)
    : strName(name), nMin(min), nMax(max), nDefault(def)
{
    // A null pointer gives no choices. Otherwise the list must contain an empty text, because
    // nothing else bounds the walk: g_strFlying has five elements, so four are copied and the
    // fifth stops the loop.
    for (const std::string* p = names; p && !p->empty(); ++p)
        vChoices.push_back(*p);
}

// --- Conditions -------------------------------------------------------------

const std::string g_strCondType[8] = {
    "", T("コモン変数条件"), T("ステージ変数条件"), T("キャラ変数条件"),
    T("ステータス条件"), T("ステータス条件2"), T("ステータス条件3"), T("距離条件"),
};

// LabelAt would not work on this table: its count stops at the empty entry 0, so it would find
// zero names and return "" for each type.
const std::string& CondTypeName(long long type)
{
    // The size is cast so that the comparison stays signed, and the type is compared at full
    // width, so a large stored number cannot wrap round to a valid one. Type 0 passes and yields
    // the table's own empty entry.
    if (type < 0 || type >= static_cast<long long>(std::size(g_strCondType)))
        return g_strEmptyLabel;
    return g_strCondType[type];
}

// Position 0 requires all conditions to hold, position 1 at least one.
const std::string g_strCondJudge[3] = {T("全ての条件が真なら成立"), T("1つ以上の条件が真なら成立"), ""};
const std::string g_strDistanceAxis[8] = {T("横"), T("前"), T("後"), T("縦"), T("前Y"), T("後Y"), T("円"), ""};
const std::string g_strDistanceOp[3] = {T("以内"), T("外"), ""};
const std::string CompareName[7] = {T("である"), T("でない"), T("以上"), T("以下"), T("より上"), T("より下"), ""};
const std::string IfNotName[3] = {T("なら"), T("でないなら"), ""};
// The X and the blanks are single-byte.
const std::string CalcOpName[8] = {T("＝"), T("＋"), T("－"), T("×"), T("÷"), T("÷ X の余り"), T("X ％"), ""};
const std::string CharaVarName[9] = {
    T("1 キャラ変数-1"), T("2 キャラ変数-2"), T("3 キャラ変数-3"), T("4 キャラ変数-4"),
    T("5 キャラ変数-5"), T("6 キャラ変数-6"), T("7 キャラ変数-7"), T("8 キャラ変数-8"), "",
};
const std::string g_strSituation[5] = {
    T("左向き"), T("右向き"), T("ブロックに乗っている(ブロックキャラも含む)"), T("画面内にいる"), "",
};
const std::string g_strLeftKind[3] = {T("ステータス"), T("変数"), ""};
const std::string g_strRightKind[5] = {T("定数"), T("乱数"), T("ステータス"), T("変数"), ""};
const std::string g_strVarScope[3] = {T("コモン変数"), T("ステージ変数"), ""};
const std::string g_strSubjectSelf[3] = {T("自分"), T("ターゲット"), ""};
// Same first two rows as the list above plus a system row, so 0 and 1 read the same through either
// list.
const std::string g_strSubjectSelfSys[4] = {T("自分"), T("ターゲット"), T("システム"), ""};
// The hero lists differ from the self lists only in the wording of row 0; the positions
// correspond.
const std::string g_strSubjectHero[3] = {T("主人公"), T("ターゲット"), ""};
const std::string g_strSubjectHeroSys[4] = {T("主人公"), T("ターゲット"), T("システム"), ""};

// --- Statuses and states ------------------------------------------------------

const STATUSINFO g_CharaStatus[15] = {
    Status("キャラ変数", -999999, 999999, -999999, 999999, 0, 1),
    Status("HP", 0, 999999, -999999, 999999, 1, 1),
    Status("SP", 0, 999999, -999999, 999999, 1, 1),
    Status("最大HP", 0, 999999, -999999, 999999, 0, 1),
    Status("最大SP", 0, 999999, -999999, 999999, 0, 1),
    Status("キャラID", 0, 99, -99, 99, 0, 0),
    Status("Z座標", 0, 8, -8, 8, 0, 0),
    Status("マーク番号", 0, 119, -121, 119, 0, 0),
    Status("視界範囲(hbl)", 0, 40, -40, 40, 0, 1),
    Status("体当たりの威力", -999999, 999999, -999999, 999999, 0, 1),
    Status("体当たりの衝撃", -20, 20, -20, 20, 0, 1),
    Status("防御力", 0, 999999, -999999, 999999, 0, 1),
    Status("衝撃耐性", 0, 20, -20, 20, 0, 1),
    Status("止まりやすさ", 0, 200, -200, 200, 0, 1),
    Status("獲得スコア", -999999, 999999, -999999, 999999, 0, 1),
};

// The value range mirrors the upper limit below zero: time itself runs 0..999, but a compared or
// entered value may be -999..999. No row here allows the calculation modes, while each allows a
// percent value in the command.
const STATUSINFO g_SystemStatus[5] = {
    Status("時間", 0, 999, -999, 999, 0, 1),
    Status("横スクロール速度", -480, 480, -480, 480, 0, 1),
    Status("縦スクロール速度", -480, 480, -480, 480, 0, 1),
    Status("スコア", 0, 999999, -999999, 999999, 0, 1),
    Status("残り人数", 0, 99, -99, 99, 0, 1),
};

// Rows 1 and 2 matter only for statuses whose bPercent is 1, which in the tables above are HP and
// SP.
const std::string g_strCalcMode[4] = {
    T("通常の計算"), T("最大値に対する％で指定"), T("現在値に対する％で指定"), "",
};
// A single choice at position 0, so 0 reads ON here, whereas in g_strOnOff 0 reads OFF and 1 reads
// ON.
const std::string g_strOnOnly[2] = {T("ON"), ""};
const std::string g_strOnOff[3] = {T("OFF"), T("ON"), ""};

// --- Palette entries (before g_CharaState, which copies some of them) ---------

const std::string g_strInheritKind3[4] = {T("継承しない"), T("コモンパレット"), T("ステージパレット"), ""};
const std::string g_strInheritKindCommon[3] = {T("継承しない"), T("コモンパレット"), ""};
// Position 1 is the stage palette here, but in the three-way list 1 is the common palette and 2
// the stage palette. A position is meaningful only together with its list.
const std::string g_strInheritKindStage[3] = {T("継承しない"), T("ステージパレット"), ""};
const std::string g_strInheritKindNone[2] = {T("継承しない"), ""};
// Stage comes first here, the reverse of g_strItemPalette and g_strSummonPalette.
const std::string g_strPaletteName[3] = {T("ステージパレット"), T("コモンパレット"), ""};
const std::string g_strBlockGraphicSource[6] = {
    T("ブロック"), T("キャラ"), T("アイテム"), T("ショット"), T("専用bmp"), "",
};
// Has the same rows as the block list but is a separate array, so a change to one does not reach
// the other.
const std::string g_strGraphicSource[6] = {
    T("ブロック"), T("キャラ"), T("アイテム"), T("ショット"), T("専用bmp"), "",
};
const std::string g_strTransparent[3] = {T("OFF"), T("ON"), ""};
const std::string g_strMarkKind[4] = {T("表示しない"), T("表示する"), T("エディターでのみ表示"), ""};
const std::string g_strBlockType[4] = {T("当たらない"), T("当たる"), T("主人公が当たると即死"), ""};
// The stored value needs 1 added before the lookup: -1 becomes row 0 and 7 becomes row 8. Used
// unshifted, a stored 3 would show "2", and -1 would show nothing.
const std::string g_strIgnoreFaction[10] = {
    T("なし"), T("0"), T("1"), T("2"), T("3"), T("4"), T("5"), T("6"), T("7"), "",
};
// The meaning of X depends on the row: a height for the jump, a percentage for the speed change, a
// movement speed for left and right.
const std::string g_strBlockAction[7] = {
    T("なし"), T("ジャンプ X=高さ(hbl)"), T("ジャンプ禁止"), T("移動速度変更 X=％"),
    T("左移動 X=移動速度"), T("右移動 X=移動速度"), "",
};
const std::string g_strDropKind[4] = {T("なし"), T("コモンパレット"), T("ステージパレット"), ""};
const std::string g_strDropKindCommon[3] = {T("なし"), T("コモンパレット"), ""};
const std::string g_strControl[3] = {T("プレイヤー"), T("コンピューター"), ""};
const std::string g_strPlayerNo[2] = {T("1"), ""};
// Rows 1 to 3 all mean flying and differ only in what a block does, so a test for flying is "not
// 0", not "equals 1".
const std::string g_strFlying[5] = {
    T("OFF"), T("ON (ブロックをすり抜ける)"), T("ON (ブロックに当たる)"), T("ON (ブロックに当たると即死)"), "",
};
const std::string g_strInvincible[4] = {T("OFF"), T("ON (ショットが当たる)"), T("ON (ショットがすり抜ける)"), ""};
const std::string g_strBlockChara[3] = {T("OFF"), T("ON"), ""};
// The label is the square of the stored value: a stored 3 is row 2, "×9", and a stored 10 is row
// 9, "×100".
const std::string g_strGiant[11] = {
    T("しない"), T("×4"), T("×9"), T("×16"), T("×25"), T("×36"), T("×49"), T("×64"), T("×81"), T("×100"), "",
};
// Lacks the "しない" row, so the rows sit one lower than in g_strGiant: row 0 is "×4" and row 8 is
// "×100".
const std::string g_strScale[10] = {
    T("×4"), T("×9"), T("×16"), T("×25"), T("×36"), T("×49"), T("×64"), T("×81"), T("×100"), "",
};
const std::string g_strSight[6] = {
    T("画面内全て"), T("キャラを中心とした円形"), T("キャラの前方に円形"),
    T("キャラを中心とした正方形"), T("キャラの前方に正方形"), "",
};
const std::string g_strHitRange[5] = {
    T("キャラ対キャラの当たり判定範囲（推奨）"), T("キャラ対ショットの当たり判定範囲"),
    T("ショット対キャラの当たり判定範囲"), T("32×32"), "",
};
const std::string g_strActRange[5] = {T("画面内"), T("X座標のみ画面内"), T("Y座標のみ画面内"), T("全範囲"), ""};
const std::string g_strActJudge[4] = {
    T("範囲かグループが真なら成立"), T("一度範囲かグループが真になると、以後無条件で成立"),
    T("範囲とグループが偽なら成立"), "",
};
const std::string g_strPickup[4] = {T("1回だけ取れる"), T("何回でも取れる"), T("取れない"), ""};

const std::string SwordDirectionNames[5] = {T("前"), T("後"), T("上"), T("下"), ""};

// --- States -------------------------------------------------------------------

const STATEINFO g_CharaState[7] = {
    STATEINFO(T("消滅"), 0, 0, 0, g_strOnOnly),
    STATEINFO(T("透明"), 0, 1, 0, g_strTransparent),
    STATEINFO(T("向き固定"), 0, 1, 0, g_strOnOff),
    STATEINFO(T("飛行"), 0, 3, 0, g_strFlying),
    STATEINFO(T("無敵"), 0, 2, 0, g_strInvincible),
    STATEINFO(T("巨大化"), 1, 10, 1, g_strGiant),
    STATEINFO(T("オートスクロールとシンクロ"), 0, 1, 0, g_strOnOff),
};

STATEINFO g_ScrollState[2];

// Assigns both rows anew, so a repeated call leaves the same contents. It replaces strings and
// vectors in place, so references into the old choices do not survive it.
void InitScrollStates()
{
    // Built on the first call; each row then holds its own copy of the two names.
    static const std::string kScrollModes[3] = {
        T("主人公の位置に合わせてスクロール"), T("オートスクロール"), "",
    };
    g_ScrollState[0] = STATEINFO(T("横スクロール"), 0, 1, 0, kScrollModes);
    g_ScrollState[1] = STATEINFO(T("縦スクロール"), 0, 1, 0, kScrollModes);
}

// --- Flows and commands -------------------------------------------------------

const COMMANDTYPE g_CommandType[37] = {
    COMMANDTYPE{},
    Cmd("ウエイト", 0), Cmd("直線移動", 0), Cmd("地上折り返し移動", 0), Cmd("円移動", 0),
    Cmd("突撃移動", 0), Cmd("誘導移動", 0), Cmd("画面外回避移動", 0), Cmd("移動の無効化", 0),
    Cmd("向き変更", 1), Cmd("ジャンプ", 5), Cmd("ショット", 0), Cmd("ソード", 0),
    Cmd("ブロック召喚", 0), Cmd("キャラ召喚", 0), Cmd("アイテム召喚", 0), Cmd("フローの操作", 3),
    Cmd("ステージクリア", 5), Cmd("ゲームウエイト", 1), Cmd("メッセージ", 10), Cmd("ワープ", 0),
    Cmd("ターゲットの設定", 10), Cmd("ステータスの操作", 18), Cmd("ステータスの操作2", 3),
    Cmd("アイテムの取得", 2), Cmd("グラフィックの変更", 3), Cmd("基本アニメセットの変更", 1),
    Cmd("アニメの実行", 1), Cmd("エフェクトの実行", 8), Cmd("キャラエフェクトの実行", 3),
    Cmd("画面エフェクトの実行", 3), Cmd("ピクチャーの表示", 11), Cmd("画面の色を変更", 8),
    Cmd("背景の変更", 2), Cmd("効果音の再生", 1), Cmd("BGMの再生", 2), Cmd("コードの実行", 0),
};

namespace {

// Item kinds 2..21 are character kinds 17..36.
constexpr int kItemKindShift = 15;

// Reads g_CommandType, so it may run only after that table is built. The result has 1 + 1 + 20 =
// 22 entries, and the position is the item kind.
std::vector<COMMANDTYPE> MakeItemCommandTypes()
{
    std::vector<COMMANDTYPE> v;
    // The empty entry for kind 0 keeps the vector index equal to the kind.
    v.push_back(COMMANDTYPE{});
    // Written out because no character command matches it: the similarly named "フローの操作" is
    // character kind 16 and has three parameters, not two.
    v.push_back(Cmd("フローの変更", 2));
    // Item kind 2 takes character kind 17 ("ステージクリア") and item kind 21 takes kind 36 ("コードの実行"),
    // so names and parameter counts cannot drift apart between the two tables.
    for (int t = 2; t <= 21; ++t)
        v.push_back(g_CommandType[t + kItemKindShift]);
    return v;
}

// Has to stand between g_CommandType and g_ItemCommandType, since objects of one file are
// initialised in order of definition.
const std::vector<COMMANDTYPE> kItemCommandTypes = MakeItemCommandTypes();

} // namespace

// The indexing is unchecked and relies on the vector having 22 entries. A new item kind needs
// changes to the loop limit above, to this list and to the array size here and in the header.
const COMMANDTYPE g_ItemCommandType[22] = {
    kItemCommandTypes[0], kItemCommandTypes[1], kItemCommandTypes[2], kItemCommandTypes[3],
    kItemCommandTypes[4], kItemCommandTypes[5], kItemCommandTypes[6], kItemCommandTypes[7],
    kItemCommandTypes[8], kItemCommandTypes[9], kItemCommandTypes[10], kItemCommandTypes[11],
    kItemCommandTypes[12], kItemCommandTypes[13], kItemCommandTypes[14], kItemCommandTypes[15],
    kItemCommandTypes[16], kItemCommandTypes[17], kItemCommandTypes[18], kItemCommandTypes[19],
    kItemCommandTypes[20], kItemCommandTypes[21],
};

// The same kind means different commands by category: 17 is "ステージクリア" with five parameters for a
// character, but for an item it is character kind 32, "画面の色を変更", with eight.
const COMMANDTYPE& GetCommandType(int category, long long kind)
{
    static const COMMANDTYPE kNone{};
    if (category == 0)
        return kind >= 0 && kind < static_cast<long long>(std::size(g_CommandType)) ? g_CommandType[kind] : kNone;
    // Each category is checked against its own table, so kind 30 is found for characters but gives
    // the empty entry for items.
    return kind >= 0 && kind < static_cast<long long>(std::size(g_ItemCommandType)) ? g_ItemCommandType[kind]
                                                                                     : kNone;
}

// Row 0 is "-" and not an empty text, which would end the list before its first name. The letters
// A to Z are positions 1 to 26; plain ASCII needs no conversion.
const std::string g_strFlowID[28] = {
    T("-"), "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "",
};
// Lower-case counterpart with the same positions: 3 is "c" here and "C" above.
const std::string g_strFlowGroup[28] = {
    T("-"), "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "",
};
const std::string g_strFlowTiming[21] = {
    T("常時"), T("ダメージを受けた時"), T("衝撃を受けた時"), T("死亡した時"), T("キャラに当たった時"),
    T("ブロックキャラに当たった時"), T("ブロックキャラに乗っている時"), T("ショットに当たった時"),
    T("アイテムに当たった時"), T("ブロックに当たった時"), T("自分の左右にブロックが当たった時"),
    T("自分の左にブロックが当たった時"), T("自分の右にブロックが当たった時"),
    T("自分の上下にブロックが当たった時"), T("自分の上にブロックが当たった時"),
    T("自分の下にブロックが当たった時"), T("主人公に乗られている時"), T("キャラに乗られている時"),
    T("ステージ開始前"), T("なし（フローの操作コマンドで実行）"), "",
};
const std::string g_strFlowOperation[7] = {
    T("開始"), T("終了"), T("一時停止"), T("再開"), T("削除"), T("永久停止"), "",
};
const std::string g_strFlowTarget[4] = {T("このフロー"), T("このフロー以外全て"), T("IDで指定"), ""};
// With two of three keys true, row 1 holds while rows 0 and 2 fail, because row 2 wants exactly
// one.
const std::string g_strKeyJudge[4] = {
    T("全てのキーが真なら成立"), T("1つ以上のキーが真なら成立"), T("1つだけキーが真なら成立"), "",
};
const std::string g_strKeyState[4] = {T("--"), T("押"), T("離"), ""};
const std::string g_strStageClear[4] = {T("次のステージへ"), T("番号で指定"), T("ワールドクリア"), ""};
const std::string g_strMessagePos[10] = {
    T("画面中央に表示"), T("自分の上に表示"), T("自分の下に表示"), T("自分の中心に表示"),
    T("主人公の上に表示"), T("主人公の下に表示"), T("主人公の中心に表示"), T("画面座標で指定"),
    T("ステージ座標で指定"), "",
};
const std::string g_strMessageTime[4] = {
    T("進行キーが押されるまで表示"), T("ステージ終了まで表示"), T("時間で指定"), "",
};
const std::string g_strTargetKind[5] = {
    T("主人公"), T("自分"), T("最も近いキャラ"), T("キャラ(キャラIDで指定)"), "",
};
const std::string g_strTargetRange[4] = {
    T("全範囲（画面内のキャラ優先）"), T("全範囲"), T("画面内のみ"), "",
};
const std::string g_strItemPalette[3] = {T("コモンパレット"), T("ステージパレット"), ""};
const std::string g_strItemPaletteCommon[2] = {T("コモンパレット"), ""};
// Coordinates are rows 3 and 4 here but rows 7 and 8 in g_strMessagePos, so the two position lists
// cannot share a value.
const std::string g_strEffectPos[6] = {
    T("画面中央に表示"), T("キャラの中心に表示"), T("主人公の中心に表示"), T("画面座標で指定"),
    T("ステージ座標で指定"), "",
};
const std::string g_strPictureTime[4] = {
    T("進行キーが押されるまで表示"), T("ステージ終了まで表示"), T("時間で指定"), "",
};
const std::string g_strEffectMode[4] = {T("通常実行"), T("反転実行"), T("往復実行"), ""};
const std::string g_strShowHide[4] = {T("表示"), T("非表示"), T("反転(表示⇔非表示)"), ""};

// --- Moves and shots ----------------------------------------------------------

const std::string g_strMoveDirMode[3] = {T("方向で指定"), T("目標座標で指定"), ""};
// Has an extra target-relative row at 1, which moves the destination coordinates to 2; in
// g_strMoveDirMode they are 1.
const std::string g_strWarpDirMode[4] = {
    T("方向と距離で指定"), T("ターゲットからの方向と距離で指定"), T("目標座標で指定"), "",
};
const std::string g_strDirection[14] = {
    T("前"), T("後"), T("左"), T("右"), T("前Y"), T("後Y"), T("上"), T("下"),
    T("左上"), T("左下"), T("右上"), T("右下"), T("入力方向"), "",
};
const std::string g_strTargetType[5] = {
    T("配置位置からの相対座標"), T("相対座標"), T("絶対座標"), T("画面座標"), "",
};
// Omits the first row of g_strTargetType, so the shared names sit one lower: absolute coordinates
// are 1 here and 2 there.
const std::string g_strWarpTargetType[4] = {T("相対座標"), T("絶対座標"), T("画面座標"), ""};
const std::string g_strRotation[5] = {
    T("右回り"), T("左回り"), T("左向きなら右回り、右向きなら左回り"), T("左向きなら左回り、右向きなら右回り"), "",
};
const std::string g_strFacing[7] = {
    T("左を向く"), T("右を向く"), T("ターゲットがいる方を向く"), T("ターゲットがいる方の逆を向く"),
    T("最後にブロックが当たった方を向く"), T("最後にブロックが当たった方の逆を向く"), "",
};
const std::string g_strMoveSetting[4] = {T("時間と速度を指定"), T("時間と距離を指定"), T("速度と距離を指定"), ""};
const std::string g_strCircleSetting[3] = {T("時間を指定"), T("速度を指定"), ""};
const std::string g_strJumpHeight[4] = {
    T("高さがキーで調節できない"), T("高さがキーで調節できる(主人公のみ有効)"),
    T("慣性移動速度に応じて高さを決定(主人公のみ有効)"), "",
};
const std::string g_strDistUnit[3] = {T("(hbl)で指定"), T("(dot)で指定"), ""};
// The order ties each name to a row of g_FormationParam. A new formation needs a row there and a
// higher bound in FormationParamAt.
const std::string g_strFormation[7] = {T("直進A"), T("直進B"), T("拡散"), T("落雷"), T("爆発"), T("包囲"), ""};
const std::string g_strShotMove[11] = {
    T("直進"), T("主人公を狙う"), T("近いキャラを狙う"), T("ターゲットを狙う"), T("主人公へ誘導"),
    T("近いキャラへ誘導（対象死亡時、誘導を無効化）"), T("ターゲットへ誘導"),
    T("近いキャラへ誘導（対象死亡時、対象を変更）"), T("ウェーブ"), T("落下"), "",
};
const std::string g_strBlockSummon[4] = {
    T("ブロックを召喚"), T("ブロックを消す"), T("ブロックがなければ召喚、ブロックがあれば消す"), "",
};
const std::string g_strSummonPalette[3] = {T("コモンパレット"), T("ステージパレット"), ""};
const std::string g_strSummonPaletteCommon[2] = {T("コモンパレット"), ""};
const std::string g_strSummonFaction[4] = {T("パレットの設定に準ずる"), T("使用者と同じ"), T("番号で指定"), ""};

// Used slots are packed from the left, so the first empty name ends a row. Row 3 ("落雷") fills all
// three slots, row 4 ("爆発") none.
const PARAMNAME g_FormationParam[6][3] = {
    {Param("間隔(hbl)", 0, 40, 0), {}, {}},
    {Param("間隔(hbl)", 0, 40, 0), {}, {}},
    {Param("角度", 0, 180, 30), {}, {}},
    {Param("間隔(hbl)", 0, 40, 0), Param("列の数", 1, 50, 1), Param("列の間隔(hbl)", 0, 40, 0)},
    {{}, {}, {}},
    {Param("距離(hbl)", 0, 40, 6), {}, {}},
};

namespace {

// These four helpers build descriptors that recur in the next table, so a range is changed in one
// place for each row using it.
PARAMNAME Course() { return Param("軌道変更(hbl)", 0, 40, 0); }
PARAMNAME Faction() { return Param("対象勢力", 0, 7, 0); }
PARAMNAME HomingStart() { return Param("誘導開始(hbl)", 0, 40, 0); }
// Start defaults to 0 and end to its maximum of 999, so the defaults span the full range that can
// be entered.
PARAMNAME HomingEnd() { return Param("誘導終了(hbl)", 0, 999, 999); }

} // namespace

// What a slot holds depends on the move type: slot 1 is the faction for type 2 but the homing end
// for types 4 to 7, and types 5 and 7 have the faction in slot 2. Parameters must be read together
// with their type.
const PARAMNAME g_ShotMoveParam[10][3] = {
    {{}, {}, {}},
    {Course(), {}, {}},
    {Course(), Faction(), {}},
    {Course(), {}, {}},
    {HomingStart(), HomingEnd(), {}},
    {HomingStart(), HomingEnd(), Faction()},
    {HomingStart(), HomingEnd(), {}},
    {HomingStart(), HomingEnd(), Faction()},
    {Param("波の最大(hbl)", 0, 100, 4), Param("波の速度", 0, 100, 4), Param("開始角度", 0, 359, 0)},
    {Course(), {}, {}},
};

// Formation 4 is in range and returns an unused descriptor from the table itself, while 6 returns
// kNoParam. Test the name for emptiness, not the address.
const PARAMNAME& FormationParamAt(long long formation, long long slot)
{
    if (formation < 0 || formation >= 6 || slot < 0 || slot >= 3)
        return kNoParam;
    return g_FormationParam[formation][slot];
}

// Type 5, slot 2 gives the faction descriptor with the range 0..7; slot 3 or type 10 gives the
// empty one. The bounds are literals and must follow the array's dimensions.
const PARAMNAME& ShotMoveParamAt(long long moveType, long long slot)
{
    if (moveType < 0 || moveType >= 10 || slot < 0 || slot >= 3)
        return kNoParam;
    return g_ShotMoveParam[moveType][slot];
}

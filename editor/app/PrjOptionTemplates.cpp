// The templates of the project options sheet's two pages.
#include "editor/app/PrjOptionSheet.h"
#include "editor/app/TemplateItems.h"

#include <string>

namespace {

// The pages are child windows that sit inside the sheet, so they have no frame or caption style of
// their own.
constexpr uint32_t kPageStyle = WS_CHILD;

DLGTEMPLATE GeneralPage()
{
    cTemplateItems d("全般", 470, 282, kPageStyle);
    d.Group(IDC_STATIC, "デフォルトデータ", 7, 7, 456, 34);
    d.Button(IDC_PRJ_DEF_BLOCK, "ブロック", 16, 20, 70);
    d.Button(IDC_PRJ_DEF_CHARA, "キャラ", 92, 20, 70);
    d.Button(IDC_PRJ_DEF_ITEM, "アイテム", 168, 20, 70);
    d.Group(IDC_STATIC, "テストプレイ", 7, 46, 456, 48);
    d.Check(IDC_PRJ_AUTO_GAME, "自動で取得", 16, 58, 120);
    d.Label("ゲームプログラム", 16, 76, 64);
    d.Edit(IDC_PRJ_GAME_PATH, 82, 74, 330);
    // Shares the row of the path box, which ends at 82 + 330 = 412; the button starts 4 units
    // further on and ends at 454, inside the group's right edge at 463.
    d.Button(IDC_PRJ_GAME_BROWSE, "参照", 416, 74, 38, 12);
    d.Group(IDC_STATIC, "旧バージョンのステージファイル", 7, 99, 456, 32);
    d.Combo(IDC_PRJ_OLD_STAGE, 16, 112, 300);
    return d.t;
}

// The labels of each kind stand in the row order of its id columns, because InheritRows uses one
// index for both. A label moved alone would describe another flag.
const char* const kBlockRows[] = {"ブロック名", "出現条件", "グラフィック", "キャラより手前に表示", "透明", "マーク",
                                  "ブロックタイプ", "無効勢力", "アクション", "取得アイテム", "ブロック召喚を無効化"};
const char* const kCharaRows[] = {
    "キャラ名",       "操作",           "勢力",         "キャラID",       "出現条件",           "右向き",
    "分身数",         "初期位置のズレX", "初期位置のズレY", "グラフィック",  "アニメセット",       "Z座標",
    "透明",           "初期エフェクト", "死亡エフェクト", "マーク",        "向き固定",           "飛行",
    "無敵",           "ブロック",       "巨大化",       "オートスクロールとシンクロ", "視界",         "HP",
    "SP",             "体当たりの当たり判定", "体当たりの威力", "体当たりの衝撃", "体当たりのエフェクト", "防御力",
    "衝撃耐性",       "止まりやすさ",   "行動条件",     "グループ",       "スコア",             "アイテムを所持",
    "行動"};
const char* const kItemRows[] = {"アイテム名", "出現条件", "初期位置のズレX", "初期位置のズレY", "グラフィック",
                                 "Z座標",      "透明",     "マーク",          "巨大化",          "取得タイプ",
                                 "キャラの頭上にアイテム表示", "効果音", "効果"};

// The groups are sized to this pitch: eleven block rows from y = 90 end at 200, and the block
// group ends at 201.
constexpr int kRowH = 10;

// Rows from .. from + count - 1 of one kind: three check boxes each, from
// its ids (three columns of `rows` ids); the last carries the row's label,
// `width` units wide.
void InheritRows(cTemplateItems& d, int x, int y, const char* const* labels, const int* ids, int rows, int from,
                 int count, int width = 92)
{
    // r indexes the labels and ids, while r - from sets the height, so a list split over two
    // columns starts again at the top. Character row 19 takes ids[19], ids[56] and ids[93], which
    // are 1287, 1349 and 1216.
    for (int r = from; r < from + count; ++r) {
        const int ry = y + (r - from) * kRowH;
        d.Check(ids[r], "", x, ry, 10);
        d.Check(ids[rows + r], "", x + 12, ry, 10);
        d.Check(ids[2 * rows + r], labels[r], x + 24, ry, width);
    }
}

void SourceCombos(cTemplateItems& d, int kind, int x, int y)
{
    // The order must match the second index of kInheritSrcComboIDs.
    const char* situations[3] = {"ステージ", "コモン→配置", "ステージ→配置"};
    for (int s = 0; s < 3; ++s) {
        d.Label(situations[s], x, y + 14 * s + 2, 56);
        d.Combo(kInheritSrcComboIDs[kind][s], x + 58, y + 14 * s, 74);
    }
}

DLGTEMPLATE InheritPage()
{
    cTemplateItems d("継承のデフォルト", 560, 312, kPageStyle);
    const std::string columns = "左から、「ステージ」、「コモン→配置」、「ステージ→配置」";
    const int* block = kInheritCheckIDs;
    // Skips three columns of 11 block ids to 1268; the next line skips three of 37 to 1229. These
    // counts must agree with the table and the label arrays.
    const int* chara = block + 3 * 11;
    const int* item = chara + 3 * 37;
    // Block.
    d.Group(IDC_STATIC, "ブロック", 7, 7, 142, 194);
    SourceCombos(d, 0, 12, 18);
    d.Label(columns, 12, 62, 134, 26);
    InheritRows(d, 12, 90, kBlockRows, block, 11, 0, 11);
    // Character, over two columns.
    d.Group(IDC_STATIC, "キャラ", 154, 7, 252, 286);
    SourceCombos(d, 1, 160, 18);
    d.Label(columns, 160, 62, 240, 10);
    // The second column's labels are the longer ones.
    InheritRows(d, 160, 76, kCharaRows, chara, 37, 0, 19, 76);
    // Rows 19 to 36. The first column ends at 160 + 24 + 76 = 260, just short of this one, which
    // ends at 404 inside the group's edge at 406.
    InheritRows(d, 264, 76, kCharaRows, chara, 37, 19, 18, 116);
    // Item.
    d.Group(IDC_STATIC, "アイテム", 411, 7, 147, 214);
    SourceCombos(d, 2, 416, 18);
    d.Label(columns, 416, 62, 134, 26);
    InheritRows(d, 414, 90, kItemRows, item, 13, 0, 13, 117);
    // Uses the space under the block group, from 206 to 306 on a page 312 high.
    d.Label("※ここでは、\n●「ステージ」\nステージパレットのデータを新規作成したとき\n●「コモン→配置」\nコモンパレットの"
            "データをステージに配置したとき\n●「ステージ→配置」\nステージパレットのデータをステージに配置したとき\n\n"
            "をそれぞれ意味します。",
            7, 206, 142, 100);
    return d.t;
}

} // namespace

void RegisterPrjOptionTemplates()
{
    // The builder functions are handed over rather than finished templates. The ids are the ones
    // CreatePages gives its pages, so register them before a sheet is opened.
    RegisterDialogTemplate(IDD_PRJ_GENERAL, GeneralPage);
    RegisterDialogTemplate(IDD_PRJ_INHERIT, InheritPage);
}

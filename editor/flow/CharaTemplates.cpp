// The templates of the character data window's pages 140, 200 and 143.
// Every page has a row per inheritance group: the "継承→" box, the label,
// the controls; the step buttons, the entry number and the preview sit at
// the right.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CharaGraphicPage.h"
#include "editor/flow/CharaStatusPage.h"
#include "editor/flow/CommandDlg.h"

namespace {

constexpr uint32_t kPageStyle = WS_CHILD;
constexpr int kRowH = 16;
// The box spans 7 to 43, so labels can start at 46; a label 100 wide ends at 146, just before the
// controls at 150.
constexpr int kLabelX = 46;  // after the "継承→" box
constexpr int kCtrlX = 150;  // after the label
constexpr int kSideX = 400;  // the step buttons and the preview

void InheritBox(cTemplateItems& d, int id, int y)
{
    d.Check(id, "継承→", 7, y + 1, 36);
}

// The step buttons, "No.n" and the preview views.
void StepAndPreview(cTemplateItems& d, bool second)
{
    // The column fits the page width of 470: the buttons end at 442 and the second preview at 448.
    // The previews end at y 60, so rows below that may reach into this column.
    d.Button(IDC_CHARA_PREV, "←", kSideX, 6, 20, 13);
    d.Button(IDC_CHARA_NEXT, "→", kSideX + 22, 6, 20, 13);
    d.Add(IDC_CHARA_NO, eCtrlKind::Static, "No.", kSideX, 24, 60, 10);
    d.Add(IDC_CHARA_PREVIEW, eCtrlKind::Custom, "", kSideX, 38, 22, 22);
    if (second)
        d.Add(IDC_CHARA_PREVIEW2, eCtrlKind::Custom, "", kSideX + 26, 38, 22, 22);
}

DLGTEMPLATE BasicPage()
{
    // The three page templates share the size 470 x 290, and y holds the top of the current row.
    // Here the source combos take y 6 and the inheritance rows start at 26.
    cTemplateItems d("1", 470, 290, kPageStyle);
    d.Label("継承パレット", 7, 8, 56);
    d.Combo(IDC_CHARA_SRC_KIND, 64, 6, 100);
    d.Label("継承データ", 172, 8, 48);
    d.Combo(IDC_CHARA_SRC_ENTRY, 222, 6, 160);
    int y = 26;
    InheritBox(d, 1024, y);
    d.Label("キャラ名", kLabelX, y + 2, 100);
    d.Edit(IDC_CHARA_NAME, kCtrlX, y, 130);
    y += kRowH;
    InheritBox(d, 1025, y);
    d.Label("操作", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_CONTROL, kCtrlX, y, 90);
    d.Add(IDC_CHARA_PLAYER_LABEL, eCtrlKind::Static, "プレイヤー番号", 246, y + 2, 58, 8); // hidden with its combo
    d.Combo(IDC_CHARA_PLAYER, 306, y, 30);                            // hidden
    y += kRowH;
    InheritBox(d, 1026, y);
    d.Label("勢力", kLabelX, y + 2, 100);
    d.EditSpin(IDC_CHARA_FACTION, 1262, kCtrlX, y, 30);
    y += kRowH;
    InheritBox(d, 1027, y);
    d.Label("キャラID", kLabelX, y + 2, 100);
    d.EditSpin(IDC_CHARA_ID, 1264, kCtrlX, y, 30);
    y += kRowH;
    InheritBox(d, 1028, y);
    d.Label("出現条件", kLabelX, y + 2, 100);
    // The list is 56 high, so this row advances by 60 instead of kRowH. The three buttons are
    // stacked beside it at steps of 15.
    d.Add(IDC_CHARA_CONDS, eCtrlKind::ListBox, "", kCtrlX, y, 190, 56);
    d.Button(IDC_CHARA_COND_INSERT, "挿入", kCtrlX + 194, y, 36);
    d.Button(IDC_CHARA_COND_EDIT, "編集", kCtrlX + 194, y + 15, 36);
    d.Button(IDC_CHARA_COND_DELETE, "削除", kCtrlX + 194, y + 30, 36);
    y += 60;
    // This row and the next have no inheritance box of their own; they continue the block of the
    // condition list above.
    d.Label("判定タイプ", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_COND_JUDGE, kCtrlX, y, 140);
    y += kRowH;
    d.Check(IDC_CHARA_COND_LATCH, "一度条件が成立すると、以後無条件で成立", kCtrlX, y + 1, 220);
    y += kRowH;
    InheritBox(d, 1029, y);
    d.Check(IDC_CHARA_FACE_RIGHT, "右向き", kLabelX, y + 1, 100);
    y += kRowH;
    InheritBox(d, 1030, y);
    d.Label("分身数", kLabelX, y + 2, 100);
    d.EditSpin(IDC_CHARA_CLONES, 1260, kCtrlX, y, 30);
    // Columns: inheritance box, offset edit and its spin, clone edit and its spin, mirror box,
    // axis letter. The letter only selects the label. Both rows share one layout, so a column must
    // keep its meaning in each.
    const int offsetRows[2][7] = {
        {1031, IDC_CHARA_OFFSET_X, 1045, IDC_CHARA_OFFSET_X_CLONE, 1047, IDC_CHARA_MIRROR_X, 'X'},
        {1032, IDC_CHARA_OFFSET_Y, 1049, IDC_CHARA_OFFSET_Y_CLONE, 1054, IDC_CHARA_MIRROR_Y, 'Y'},
    };
    for (const auto& r : offsetRows) {
        // Advances before drawing, because the clone row above did not. That row is at y 198, so X
        // lands at 214 and Y at 230.
        y += kRowH;
        InheritBox(d, r[0], y);
        d.Label(r[6] == 'X' ? "初期位置のズレX(dot)" : "初期位置のズレY(dot)", kLabelX, y + 2, 100);
        d.EditSpin(r[1], r[2], kCtrlX, y, 36);
        d.Label("＋分身値×", kCtrlX + 50, y + 2, 44);
        d.EditSpin(r[3], r[4], kCtrlX + 96, y, 36);
        d.Check(r[5], "右向き配置なら反転", kCtrlX + 146, y + 1, 90);
    }
    StepAndPreview(d, false);
    return d.t;
}

DLGTEMPLATE GraphicPage()
{
    cTemplateItems d("2", 470, 290, kPageStyle);
    int y = 6;
    // Box ids start at 1024 again on this page. Control ids are unique only within one page: 1257
    // is the Z spin here and the range combo on the status page, so an id says nothing without its
    // page.
    InheritBox(d, 1024, y);
    d.Label("グラフィック", kLabelX, y + 2, 49);
    d.Combo(IDC_CHARA_SHEET, kLabelX + 50, y, 56);
    d.Label("の", kLabelX + 110, y + 2, 10);
    d.EditSpin(IDC_CHARA_CELL, 1037, kLabelX + 122, y, 30);
    d.Button(IDC_CHARA_CELL_LIST, "一覧", kLabelX + 164, y, 28, 12);
    d.Label("ズレ", kLabelX + 198, y + 2, 20);
    d.EditSpin(IDC_CHARA_CELL_OFFSET, 1039, kLabelX + 220, y, 30);
    y += kRowH;
    InheritBox(d, 1025, y);
    d.Label("アニメセット", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_ANIME_SET, kCtrlX, y, 150);
    y += kRowH;
    InheritBox(d, 1026, y);
    d.Label("Z座標", kLabelX, y + 2, 100);
    d.EditSpin(IDC_CHARA_Z, 1257, kCtrlX, y, 24);
    d.Label("※値が大きいほど手前に表示されます", kCtrlX + 40, y + 2, 160);
    y += kRowH;
    InheritBox(d, 1027, y);
    d.Label("透明", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_TRANSPARENT, kCtrlX, y, 50);
    y += kRowH;
    InheritBox(d, 1028, y);
    d.Label("初期のキャラエフェクト", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_START_EFFECT, kCtrlX, y, 110);
    d.Label("実行タイプ", kCtrlX + 114, y + 2, 40);
    d.Combo(IDC_CHARA_START_EFFECT_MODE, kCtrlX + 156, y, 60);
    // Spans 370 to 430 and so passes kSideX. It does not touch the previews, because this row is
    // at y 70 and they end at 60; moving the row up would make them overlap.
    d.Check(IDC_CHARA_START_EFFECT_LOOP, "ループ実行", kCtrlX + 220, y + 1, 60);
    y += kRowH;
    InheritBox(d, 1029, y);
    d.Label("死亡時のキャラエフェクト", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_DEATH_EFFECT, kCtrlX, y, 110);
    d.Label("実行タイプ", kCtrlX + 114, y + 2, 40);
    d.Combo(IDC_CHARA_DEATH_EFFECT_MODE, kCtrlX + 156, y, 60);
    y += kRowH;
    InheritBox(d, 1030, y);
    d.Label("マーク", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_MARK_KIND, kCtrlX, y, 100);
    d.EditSpin(IDC_CHARA_MARK, 1047, kCtrlX + 106, y, 30);
    d.Button(IDC_CHARA_MARK_LIST, "一覧", kCtrlX + 148, y, 28, 12);
    y += kRowH;
    InheritBox(d, 1031, y);
    d.Check(IDC_CHARA_FIXED_FACING, "向き固定（自動で進行方向へ向かない）", kLabelX, y + 1, 220);
    y += kRowH;
    InheritBox(d, 1032, y);
    d.Label("飛行", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_FLYING, kCtrlX, y, 140);
    y += kRowH;
    InheritBox(d, 1033, y);
    d.Label("無敵", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_INVINCIBLE, kCtrlX, y, 120);
    d.Label("無敵エフェクト", kCtrlX + 126, y + 2, 56);
    d.Combo(IDC_CHARA_INVINCIBLE_EFFECT, kCtrlX + 184, y, 50);
    d.Label("↑※Direct3D使用時のみ有効", kCtrlX + 126, y + 15, 120);
    // The extra 8 makes room for the note under the combo. The row is at y 150 and the note at
    // 165, so the next row goes to 174 rather than 166.
    y += kRowH + 8;
    InheritBox(d, 1034, y);
    d.Label("ブロック", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_BLOCK, kCtrlX, y, 50);
    y += kRowH;
    InheritBox(d, 1035, y);
    d.Label("巨大化", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_GIANT, kCtrlX, y, 60);
    y += kRowH;
    InheritBox(d, 11036, y);
    d.Check(IDC_CHARA_SCROLL_SYNC, "オートスクロールとシンクロ（飛行の主人公か飛行で誘導移動する敵なら推奨）", kLabelX,
            y + 1, 340);
    y += kRowH;
    // After 1035 the box ids leave the sequence, with 11036 and then 1041, so a box id cannot be
    // worked out from the row number.
    InheritBox(d, 1041, y);
    d.Label("視界", kLabelX, y + 2, 100);
    d.Combo(IDC_CHARA_SIGHT, kCtrlX, y, 130);
    d.Label("範囲(hbl)", kCtrlX + 136, y + 2, 40);
    d.EditSpin(IDC_CHARA_SIGHT_RANGE, 1269, kCtrlX + 178, y, 24);
    // Only this page asks for the second preview.
    StepAndPreview(d, true);
    return d.t;
}

DLGTEMPLATE StatusPage()
{
    cTemplateItems d("3", 470, 290, kPageStyle);
    struct ROW {
        int nBox;
        const char* lpLabel;
        int nEdit; // 0: a combo box
        int nSpin;
        int nWidth;
    };
    // The edit and spin ids appear again in the edit tables of the status page, which bind them to
    // members and ranges, so a change has to be made in both places. In a combo row nEdit is 0 and
    // nSpin carries the combo's id.
    const ROW rows[] = {
        {1024, "HP", IDC_CHARA_HP, 1062, 48},
        {1025, "SP", IDC_CHARA_SP, 1064, 48},
        {1026, "体当たりの当たり判定範囲", 0, IDC_CHARA_HIT_RANGE, 170},
        {1027, "体当たりの威力", IDC_CHARA_BODY_POWER, 1066, 48},
        {1028, "体当たりの衝撃(hbl)", IDC_CHARA_BODY_IMPACT, 1068, 30},
        {1029, "体当たりのエフェクト", 0, IDC_CHARA_BODY_EFFECT, 130},
        {1030, "防御力", IDC_CHARA_DEFENCE, 1082, 48},
        {1031, "衝撃耐性", IDC_CHARA_IMPACT_RESIST, 1070, 30},
        {1032, "慣性移動時の止まりやすさ", IDC_CHARA_STOP_EASE, 1260, 30},
    };
    // Starts one row too high, at -10, because the loop advances first: the first row lands at 6
    // and the ninth at 134. Each row after the loop also advances before it draws, so the range
    // row is at 150.
    int y = 6 - kRowH;
    for (const ROW& r : rows) {
        y += kRowH;
        InheritBox(d, r.nBox, y);
        d.Label(r.lpLabel, kLabelX, y + 2, 100);
        if (r.nEdit)
            d.EditSpin(r.nEdit, r.nSpin, kCtrlX, y, r.nWidth);
        else
            d.Combo(r.nSpin, kCtrlX, y, r.nWidth);
    }
    y += kRowH;
    InheritBox(d, 1033, y);
    d.Label("行動条件", kLabelX, y + 2, 40);
    d.Label("範囲", kLabelX + 60, y + 2, 30);
    d.Combo(IDC_CHARA_ACT_RANGE, kCtrlX, y, 90);
    y += kRowH;
    // Second line of the group of box 1033, which governs both the range and this combo; hence no
    // box here.
    d.Label("判定タイプ", kLabelX + 60, y + 2, 40);
    d.Combo(IDC_CHARA_ACT_JUDGE, kCtrlX, y, 230);
    y += kRowH;
    InheritBox(d, 1034, y);
    d.Check(IDC_CHARA_HAS_GROUP, "グループあり", kLabelX, y + 1, 80);
    d.Label("グループ番号", kCtrlX, y + 2, 50);
    d.EditSpin(IDC_CHARA_GROUP, 1080, kCtrlX + 52, y, 24);
    y += kRowH;
    InheritBox(d, 1035, y);
    d.Label("スコア", kLabelX, y + 2, 100);
    d.EditSpin(IDC_CHARA_SCORE, 1072, kCtrlX, y, 48);
    y += kRowH;
    InheritBox(d, 11036, y);
    d.Check(IDC_CHARA_CARRY_ITEM, "キャラと同位置のアイテムを所持", kLabelX, y + 1, 200);
    // Kept in the template, never shown.
    d.EditSpin(1073, 1074, kSideX, 200, 30);
    // The page hides ids 1073 to 1076 itself in OnInitDialog. The template gives them no hidden
    // style, so dropping one from that list would make it appear in the side column.
    d.EditSpin(1075, 1076, kSideX, 216, 30);
    StepAndPreview(d, false);
    return d.t;
}

} // namespace

void RegisterCharaTemplates()
{
    // Hands over the builder functions, not finished templates. A page id and its builder must
    // stay paired, since the page binds its controls by the ids that its builder placed.
    RegisterDialogTemplate(IDD_CHARA_BASIC, BasicPage);
    RegisterDialogTemplate(IDD_CHARA_GRAPHIC, GraphicPage);
    RegisterDialogTemplate(IDD_CHARA_STATUS, StatusPage);
    RegisterCommandTemplates();
}

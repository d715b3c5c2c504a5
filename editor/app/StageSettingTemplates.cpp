// The dialog templates of the stage settings: pages 144, 241 and 242 and
// the background layer dialog 136. Labels without a program id number from
// 3000 (144), 3100 (241), 3200 (242) and 3300 (136).
#include "editor/app/BackgroundDlg.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageSettingSheet.h"

#include <string>

namespace {

using K = eCtrlKind;

// A numeric edit of 34 x 12 units with its spin to the right.
void EditSpin(DLGTEMPLATE& t, int edit, int spin, int x, int y, int w = 34)
{
    // The pair takes w + 10 units in all: at x = 70 with the default width the edit covers 70 to
    // 104 and the spin 104 to 114. Callers place the next control beyond that.
    t.vItems.push_back({edit, K::Edit, "", x, y, w, 12, 0});
    t.vItems.push_back({spin, K::Spin, "", x + w, y, 10, 12, 0});
}

// The id comes by reference: a call uses up the current number and leaves the next one for its
// successor. A label added in the middle renumbers those behind it, so code should not look a
// control up by these numbers.
void Label(DLGTEMPLATE& t, int& id, const char* text, int x, int y, int w, int h = 10)
{
    t.vItems.push_back({id++, K::Static, text, x, y, w, h, 0});
}

// Builds the page afresh on each call and returns it by value, so a repeated call gives the same
// ids and positions. Controls with a program id keep it whatever the order; group boxes and labels
// draw theirs from the counter.
DLGTEMPLATE BasicPageTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "基本設定";
    t.cx = 560;
    t.cy = 300;
    int id = 3000;
    // The two frames take 3000 and 3001, so the first label gets 3002. This frame spans 330 to 554
    // across and 4 to 116 down; the layer list and its three buttons, pushed much later, have to
    // stay inside it.
    t.vItems.push_back({id++, K::GroupBox, "背景", 330, 4, 224, 112, 0});
    t.vItems.push_back({id++, K::GroupBox, "ランキング", 330, 236, 224, 52, 0});
    Label(t, id, "ステージ名", 7, 8, 44);
    t.vItems.push_back({IDC_BASIC_NAME, K::Edit, "", 54, 6, 150, 12, 0});
    Label(t, id, "横幅(20～512)", 7, 26, 62);
    EditSpin(t, IDC_BASIC_WIDTH, 11212, 70, 24);
    // The height of 80 reaches over the rows below: for a drop-down combo box Windows counts the
    // opened list in it, not just the closed field.
    t.vItems.push_back({IDC_BASIC_DIR_X, K::ComboBox, "", 120, 24, 150, 80, 0});
    Label(t, id, "縦幅(15～512)", 7, 42, 62);
    EditSpin(t, IDC_BASIC_HEIGHT, 11166, 70, 40);
    t.vItems.push_back({IDC_BASIC_DIR_Y, K::ComboBox, "", 120, 40, 150, 80, 0});
    Label(t, id, "消費メモリ", 7, 56, 44);
    Label(t, id, "上限", 7, 66, 44);
    t.vItems.push_back({IDC_BASIC_MEMORY, K::Static, "", 54, 56, 70, 26, 0});
    t.vItems.push_back({IDC_BASIC_UNDO_WARNING, K::Static, "", 130, 56, 150, 10, 0});
    // Left, right, top, bottom: entry i goes with the ids ending in _L plus their offset, so a new
    // order here alone would put a caption beside another limit.
    const char* limits[] = {"横スクロールの最小値（左端）を設定 →", "横スクロールの最大値（右端）を設定 →",
                            "縦スクロールの最小値（上端）を設定 →", "縦スクロールの最大値（下端）を設定 →"};
    // Checks and texts count up by one, edits and spins by two because they alternate. For i = 2
    // the check is IDC_BASIC_CHECK_L + 2, the edit IDC_BASIC_LIMIT_L + 4, the spin
    // IDC_BASIC_LIMIT_L + 5, and y is 112. The id constants must leave these runs free.
    for (int i = 0; i < 4; ++i) {
        const int y = 84 + 14 * i;
        t.vItems.push_back({IDC_BASIC_CHECK_L + i, K::CheckBox, limits[i], 7, y, 170, 10, 0});
        EditSpin(t, IDC_BASIC_LIMIT_L + 2 * i, IDC_BASIC_LIMIT_L + 2 * i + 1, 180, y - 2);
        t.vItems.push_back({IDC_BASIC_HIDDEN_L + i, K::Static, "", 230, y, 90, 10, 0});
    }
    Label(t, id, "横スクロール", 7, 144, 49);
    t.vItems.push_back({1263, K::ComboBox, "", 58, 142, 147, 60, 0});
    Label(t, id, "オートスクロール速度", 206, 144, 80);
    // Edit and spin end at 286 + 34 + 10 = 330, just where the right column begins, so this pair
    // has no room to grow.
    EditSpin(t, 1256, 1257, 286, 142);
    Label(t, id, "縦スクロール", 7, 160, 49);
    t.vItems.push_back({1264, K::ComboBox, "", 58, 158, 147, 60, 0});
    Label(t, id, "オートスクロール速度", 206, 160, 80);
    EditSpin(t, 1259, 1260, 286, 158);
    t.vItems.push_back({IDC_BASIC_TIME_CHECK, K::CheckBox, "制限時間あり →", 7, 178, 72, 10, 0});
    EditSpin(t, IDC_BASIC_TIME, 1261, 80, 176);
    Label(t, id, "警告音の開始時間", 136, 178, 70);
    EditSpin(t, IDC_BASIC_WARNING, 1270, 208, 176);
    Label(t, id, "重力", 7, 194, 30);
    EditSpin(t, IDC_BASIC_GRAVITY, 11168, 40, 192);
    Label(t, id, "※「0.4」以外での動作は無保障", 92, 194, 140);
    const char* times[] = {"主人公の連続ダメージ無効化時間(1/60s)", "主人公の同一キャラから受ける連続ダメージ無効化時間(1/60s)",
                           "敵の連続ダメージ無効化時間(1/60s)", "敵の同一キャラから受ける連続ダメージ無効化時間(1/60s)"};
    // Edits take the odd ids 1273 to 1279 and spins the even ids 1274 to 1280. A fifth row would
    // run into 1281 and 1282, which are check boxes further down this page.
    for (int i = 0; i < 4; ++i) {
        const int y = 210 + 14 * i;
        Label(t, id, times[i], 7, y + 2, 228);
        EditSpin(t, 1273 + 2 * i, 1274 + 2 * i, 236, y);
    }
    // Beside the hero's two times, in two lines (the right column follows).
    Label(t, id, "※衝撃も\n無効化", 284, 212, 44, 20);
    Label(t, id, "BGM", 7, 270, 20);
    t.vItems.push_back({IDC_BASIC_BGM, K::ComboBox, "", 30, 268, 150, 100, 0});
    t.vItems.push_back({IDC_BASIC_PLAY, K::Button, "再生", 184, 267, 30, 14, 0});
    t.vItems.push_back({1448, K::CheckBox, "ループ再生", 220, 270, 70, 10, 0});
    t.vItems.push_back({1449, K::CheckBox, "ステージのBGMが変わらないなら再生し直さない", 7, 286, 240, 10, 0});
    // The right column: the layers, then the switches.
    t.vItems.push_back({IDC_BASIC_LAYERS, K::ListBox, "", 336, 16, 212, 74, 0});
    t.vItems.push_back({IDC_BASIC_INSERT, K::Button, "挿入", 392, 94, 50, 14, 0});
    t.vItems.push_back({IDC_BASIC_EDIT, K::Button, "編集", 445, 94, 50, 14, 0});
    t.vItems.push_back({IDC_BASIC_DELETE, K::Button, "削除", 498, 94, 50, 14, 0});
    t.vItems.push_back({1284, K::CheckBox, "ステータスウインドウを表示する", 330, 122, 224, 10, 0});
    // The caption is far wider than 218 units, so it needs BS_MULTILINE to wrap. The box ends at
    // 134 + 30 = 164, just above the next check at 168.
    t.vItems.push_back({IDC_BASIC_SKIP_CLEAR, K::CheckBox,
                        "ステージクリアの後、決定キーの入力を待たずにシーンの切り替えを行う　※ただし、ランキングへ登録できなくなる",
                        330, 134, 218, 30, BS_MULTILINE});
    t.vItems.push_back({1271, K::CheckBox, "ステージ開始前、ストックからステータスを継承", 330, 168, 224, 10, 0});
    t.vItems.push_back({1272, K::CheckBox, "ステージクリア後、ストックへステータスを記憶", 330, 180, 224, 10, 0});
    t.vItems.push_back({1281, K::CheckBox, "STAGE X\n(テストプレイでは無効)", 330, 194, 110, 20, 0});
    t.vItems.push_back({1288, K::CheckBox, "READY\n(テストプレイでは無効)", 442, 194, 110, 20, 0});
    t.vItems.push_back({1282, K::CheckBox, "CLEAR！", 330, 218, 100, 10, 0});
    t.vItems.push_back({1283, K::CheckBox, "GAMEOVER", 442, 218, 100, 10, 0});
    const char* ranking[] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP"};
    // Two columns, filled row by row: i = 3 gives x = 336 + 100 = 436 and y = 248 + 12 = 260. The
    // caption order must follow the ids from IDC_BASIC_RANKING on.
    for (int i = 0; i < 5; ++i)
        t.vItems.push_back(
            {IDC_BASIC_RANKING + i, K::CheckBox, ranking[i], 336 + 100 * (i % 2), 248 + 12 * (i / 2), 96, 10, 0});
    return t;
}

// Ids are unique within one template only: 1271, 1272, 1273 and 1279 name other controls on the
// basic page. A control must be looked up through its own page.
DLGTEMPLATE AdvancedPageTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "高度な設定";
    t.cx = 488;
    t.cy = 300;
    int id = 3100;
    t.vItems.push_back({id++, K::GroupBox, "自動消滅", 7, 128, 470, 168, 0});
    Label(t, id, "フレームレート", 7, 8, 70);
    EditSpin(t, 11222, 11167, 80, 6);
    // Wrapped within its width: the second line is longer than the page.
    t.vItems.push_back({id++, K::Static,
                        "※「60」を推奨。\n※Direct3D使用時は垂直同期が有効（System.iniで「VSync」が「0」以外）だと「60」で固定される。",
                        136, 4, 340, 29, BS_MULTILINE});
    Label(t, id, "当たり判定レベル", 7, 36, 70);
    t.vItems.push_back({1271, K::ComboBox, "", 80, 34, 130, 200, 0});
    Label(t, id, "※「レベル10」以外での動作は無保障（詳細はヘルプを参照）", 216, 36, 260);
    Label(t, id, "キャラ対ショットの当たり判定精度", 7, 54, 130);
    t.vItems.push_back({1279, K::ComboBox, "", 140, 52, 134, 100, 0});
    Label(t, id, "※「最大」以外での動作は無保障（詳細はヘルプを参照）", 276, 54, 210);
    Label(t, id,
          "※「キャラ対ショットの当たり判定精度」が「当たり判定レベル」を超えないようにして下さい。\n"
          "　「当たり判定レベル」 ÷ 「キャラ対ショットの当たり判定精度」　が割り切れるようにして下さい。",
          7, 70, 470, 20);
    t.vItems.push_back({1272, K::CheckBox,
                        "キャラ・アイテム・ショット・ソードの「Z座標」を有効にする（OFFにすると実行速度が上がります）", 7,
                        96, 470, 10, 0});
    t.vItems.push_back({1273, K::CheckBox, "画面外ではダメージを受けない（OFFにすると実行速度が大幅に落ちます）", 7,
                        110, 470, 10, 0});
    // Parallel tables: groups goes by row r, heads and tails by edge e, so the two texts around an
    // edit must stand at the same index.
    const char* groups[] = {"敵(非ブロック)", "敵(ブロック)", "アイテム", "主人公のショット", "敵のショット"};
    const char* heads[] = {"画面左端＋", "画面右端＋", "画面上端＋", "画面下端＋"};
    const char* tails[] = {"(bl)より左なら消滅", "(bl)より右なら消滅", "(bl)より上なら消滅", "(bl)より下なら消滅"};
    // The index i = 4 * r + e runs from 0 to 19 and is added to three id bases. For r = 2 and e =
    // 3, i is 11: check 1445, edit 11234, spin 11179. The frame rate's 11222 and 11167 lie just
    // below the runs.
    for (int r = 0; r < 5; ++r) {
        const int y = 140 + 31 * r;
        Label(t, id, groups[r], 12, y + 6, 76);
        for (int e = 0; e < 4; ++e) {
            const int i = 4 * r + e;
            // Left and right edges share a group's first line, top and bottom its second, 13 units
            // lower. The last line starts at 264 + 13 = 277 and ends at 289, inside the frame that
            // closes at 296.
            const int x = 90 + 190 * (e % 2), ey = y + 13 * (e / 2);
            t.vItems.push_back({1434 + i, K::CheckBox, heads[e], x, ey + 1, 52, 10, 0});
            // The narrow width of 20 puts the spin's end at x + 82, leaving room for the tail text
            // at x + 84. That text ends at x + 184, short of the next column at x + 190.
            EditSpin(t, 11223 + i, 11168 + i, x + 52, ey, 20);
            Label(t, id, tails[e], x + 84, ey + 1, 100);
        }
    }
    return t;
}

DLGTEMPLATE Advanced2PageTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "高度な設定2";
    t.cx = 488;
    t.cy = 300;
    int id = 3200;
    // One row: label, width, height, position list.
    struct ROW {
        int nLabel;
        const char* szText;
        // Zero in nPos means the row has no position list.
        int nW, nWSpin, nH, nHSpin, nPos;
    };
    // The ids follow no run, so they are written out row by row. Rows may be reordered freely, as
    // long as each keeps its own ids.
    const ROW hero[] = {
        {12862, "歩行時：対ブロック", 1312, 1313, 11232, 11177, 1314}, {12863, "飛行時：対ブロック", 1315, 1316, 11237, 11182, 1317},
        {12860, "歩行時：対キャラ", 1270, 1271, 11224, 11169, 1286},   {12861, "飛行時：対キャラ", 1304, 1305, 11230, 11175, 1306},
        {1287, "対アイテム", 1272, 1273, 11225, 11170, 0},            {1290, "対ショット", 1276, 1277, 11226, 11171, 0},
    };
    const ROW enemy[] = {
        {1326, "歩行時：対ブロック", 1320, 1321, 11238, 11183, 1322}, {1327, "飛行時：対ブロック", 1323, 1324, 11239, 11184, 1325},
        {1291, "歩行時：対キャラ", 1280, 1281, 11227, 11172, 1310},   {1308, "飛行時：対キャラ", 1307, 1309, 11231, 11176, 1311},
        {1292, "対ショット", 1288, 1289, 11229, 11174, 0},
    };
    const ROW item[] = {{1293, "対キャラ", 1282, 1283, 11228, 11173, 0}};
    const ROW heroShot[] = {{1300, "対キャラ", 1284, 1285, 11233, 11178, 0}, {1301, "対ショット", 1294, 1295, 11234, 11179, 0}};
    const ROW enemyShot[] = {{1302, "対キャラ", 1296, 1297, 11235, 11180, 0}, {1303, "対ショット", 1298, 1299, 11236, 11181, 0}};
    t.vItems.push_back({id++, K::GroupBox, "主人公", 7, 4, 236, 104, 0});
    t.vItems.push_back({id++, K::GroupBox, "敵", 247, 4, 236, 90, 0});
    t.vItems.push_back({id++, K::GroupBox, "アイテム", 247, 96, 236, 30, 0});
    t.vItems.push_back({id++, K::GroupBox, "主人公のショット", 247, 128, 236, 44, 0});
    t.vItems.push_back({id++, K::GroupBox, "敵のショット", 247, 174, 236, 44, 0});
    t.vItems.push_back({id++, K::GroupBox, "主人公の当たり判定の表示", 7, 112, 236, 62, 0});
    // Lays out one table, a row every 14 units. It captures t and id by reference, so the small
    // labels go on with the page's numbering: after six frames the first row's two get 3206 and
    // 3207.
    auto rows = [&](const ROW* r, int n, int x, int y) {
        for (int i = 0; i < n; ++i, y += 14) {
            // This label has a program id from the table and is pushed directly, so it does not
            // use up a number of the counter.
            t.vItems.push_back({r[i].nLabel, K::Static, r[i].szText, x, y + 2, 118, 10, 0});
            Label(t, id, "横", x + 120, y + 2, 8);
            EditSpin(t, r[i].nW, r[i].nWSpin, x + 128, y, 18);
            Label(t, id, "縦", x + 158, y + 2, 8);
            EditSpin(t, r[i].nH, r[i].nHSpin, x + 166, y, 18);
            if (r[i].nPos)
                t.vItems.push_back({r[i].nPos, K::ComboBox, "", x + 196, y, 34, 40, 0});
        }
    };
    // The row counts are given by hand and must match the tables: a larger one reads past the
    // array, a smaller one drops rows.
    rows(hero, 6, 11, 16);
    rows(enemy, 5, 251, 16);
    rows(item, 1, 251, 108);
    rows(heroShot, 2, 251, 140);
    rows(enemyShot, 2, 251, 186);
    const char* kinds[] = {"対ブロック", "対キャラ", "対アイテム", "対ショット"};
    // Pair i belongs to kinds[i]; the first id is the wide list, the second the narrow one beside
    // it.
    const int lists[][2] = {{1318, 1319}, {1268, 1269}, {1274, 1275}, {1278, 1279}};
    for (int i = 0; i < 4; ++i) {
        const int y = 124 + 14 * i;
        Label(t, id, kinds[i], 12, y + 2, 50);
        t.vItems.push_back({lists[i][0], K::ComboBox, "", 64, y, 80, 60, 0});
        t.vItems.push_back({lists[i][1], K::ComboBox, "", 150, y, 60, 100, 0});
    }
    Label(t, id,
          "＜説明＞\n"
          "「中央」は当たり判定の中心がキャラの中心になります。位置の指定がないものは全て「中央」です。\n"
          "歩行時の当たり判定は「下」を推奨します。\n"
          "通常は初期値（括弧内の値）のままにしておくことを推奨します。値は偶数にして下さい。",
          7, 224, 470, 48);
    return t;
}

// The spins 1257 and 1260 also exist on the basic page, so here too an id means something only
// together with its dialog.
DLGTEMPLATE BackgroundTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "背景";
    t.cx = 250;
    t.cy = 150;
    int id = 3300;
    t.vItems.push_back({IDC_BACK_SHOW, K::CheckBox, "最初から表示", 7, 7, 80, 10, 0});
    Label(t, id, "画像", 7, 24, 24);
    t.vItems.push_back({IDC_BACK_FILE, K::Edit, "", 34, 22, 160, 12, 0});
    t.vItems.push_back({IDC_BACK_BROWSE, K::Button, "参照", 198, 21, 44, 14, 0});
    t.vItems.push_back({IDC_BACK_USE_COLOR, K::CheckBox, "色で指定", 7, 42, 50, 10, 0});
    Label(t, id, "色番号", 64, 42, 30);
    EditSpin(t, IDC_BACK_COLOR, 1252, 96, 40);
    t.vItems.push_back({IDC_BACK_SAMPLE, K::Custom, "", 150, 36, 22, 20, 0});
    t.vItems.push_back({IDC_BACK_FRONT, K::CheckBox, "キャラより手前に表示", 7, 64, 100, 10, 0});
    Label(t, id, "横スクロールの速度", 7, 82, 76);
    // The width of 40 moves the spin's end to 136, still clear of the check box at 142.
    EditSpin(t, IDC_BACK_SCROLL_X, 1257, 86, 80, 40);
    t.vItems.push_back({IDC_BACK_AUTO_X, K::CheckBox, "オートスクロール", 142, 82, 80, 10, 0});
    Label(t, id, "縦スクロールの速度", 7, 98, 76);
    EditSpin(t, IDC_BACK_SCROLL_Y, 1260, 86, 96, 40);
    t.vItems.push_back({IDC_BACK_AUTO_Y, K::CheckBox, "オートスクロール", 142, 98, 80, 10, 0});
    Label(t, id, "※1.00でプレイヤーと等速（オートスクロールOFFの場合）", 7, 114, 236);
    t.vItems.push_back({IDC_BACK_OK, K::Button, "OK", 136, 130, 50, 14, 0});
    t.vItems.push_back({IDC_BACK_CANCEL, K::Button, "ｷｬﾝｾﾙ", 192, 130, 50, 14, 0});
    return t;
}

} // namespace

// Hands over the builder functions, not finished templates. The three page numbers are the ones
// cStageSettingSheet::CreatePages gives to the page constructors, so number and builder must stay
// paired.
void RegisterStageSettingTemplates()
{
    RegisterDialogTemplate(IDD_STAGE_BASIC, BasicPageTemplate);
    RegisterDialogTemplate(IDD_STAGE_ADVANCED, AdvancedPageTemplate);
    RegisterDialogTemplate(IDD_STAGE_ADVANCED2, Advanced2PageTemplate);
    RegisterDialogTemplate(IDD_BACKGROUND, BackgroundTemplate);
}

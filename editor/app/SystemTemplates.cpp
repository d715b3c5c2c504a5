// The templates of the system settings sheet's six pages. Each page's tab
// shows its caption.
#include "editor/app/SystemPages.h"
#include "editor/app/TemplateItems.h"

namespace {

// Lays out the six settings pages in code. Each builder fills a template of 480 by 322 with
// labels, edits and buttons and returns it, and the last function registers every builder under
// its page's dialog ID. Layout and behaviour meet only through the control IDs: the page classes
// bind the same numbers to fields, so an ID changed here must change there too. Repeated rows come
// from small local tables and loops, and the positions are worked out so that each row stays
// inside its frame.
constexpr uint32_t kPageStyle = WS_CHILD;

DLGTEMPLATE Page1()
{
    // The first argument is the caption, which the page's tab shows.
    cTemplateItems d("1", 480, 322, kPageStyle);
    d.Label("ゲームタイトル", 10, 10, 56);
    d.Edit(IDC_SYS_TITLE, 70, 8, 170);
    d.Group(IDC_STATIC, "全般", 7, 26, 456, 250);
    // Left edge and full width of the rows: 16 + 440 = 456 stays inside the frame, which ends at
    // 463.
    const int x = 16, w = 440;
    d.Check(1318, "ポーズ中に配置物を表示しない", x, 38, w);
    d.Check(1319, "シンボル画像の表示に対応", x, 50, w);
    d.Label("☆文字の表示において、「a」～「z」でシンボル画像を表示する。\n  画像のパスは「bmp\\Symbol.bmp」（相対パス）。",
            x + 12, 62, w - 12, 18);
    d.Label("フォント", x, 86, 34);
    d.Combo(IDC_SYS_FONT, x + 36, 84, 140);
    d.Label("※「ＭＳ Ｐゴシック」を推奨", x + 184, 86, 150);
    // Has no text of its own; cSystemPage1::Draw paints the font preview into this area.
    d.Add(IDC_SYS_FONT_PREVIEW, eCtrlKind::Custom, "", x, 100, 290, 12);
    d.Check(1349, "文字の表示で文字間を均一にする　※実行速度は落ちます", x, 118, w);
    // The text needs two lines, hence the height of 18 and the larger step to the next row at 152.
    d.Check(1360,
            "「ステータスの操作」や「コードの実行」コマンドによってキャラが死亡するとき、死亡エフェクトを実行し、"
            "死亡時の効果音も再生する",
            x, 130, w, 18);
    // Narrower than the other rows because the score edit shares the line: the box ends at 156 and
    // the label after it starts at 166.
    d.Check(IDC_SYS_1UP_ON_CLEAR, "ステージクリア時に1UP処理をする", x, 152, 140);
    d.Label("スコア", x + 150, 154, 24);
    // The edit is paired with spin 1328, the same number the page's constructor passes; both
    // places must agree.
    d.EditSpin(IDC_SYS_1UP_SCORE, 1328, x + 176, 152, 44);
    d.Label("につき1UP", x + 234, 154, 50);
    d.Check(1344, "テストプレイでなくてもテストプレイ専用フローを有効にする", x, 166, w);
    d.Check(1356, "F1・F2キーによるリプレイの保存を許可する", x, 178, w);
    // Three lines of text: from 190 the box reaches 216, just above the next one at 218.
    d.Check(1358,
            "オートスクロール中におけるキャラの「突撃移動」や「誘導移動」コマンド、及び移動タイプが「～を狙う」や"
            "「～へ誘導」のショットは、バージョン2.12以前の動作を適用する（キャラやショットの速度がオートスクロール"
            "速度分落ちる）",
            x, 190, w, 26);
    d.Check(1359, "飛行キャラを巨大化させたときの初期位置の変化はバージョン2.60以前の動作を適用する\n(大きくするほど初期位置が下にずれる)",
            x, 218, w, 18);
    d.Check(1361, "無敵エフェクトを実行する", x, 240, w);
    d.Check(1362, "画面が256色(8bit)のとき、カラーアニメーション（無敵色が目まぐるしく変化する）を実行する", x, 252,
            w, 18);
    return d.t;
}

// One play mode's column of page 2.
struct MODECOLUMN {
    const char* szTitle;
    // The outer frame of the column; ModeColumn insets the controls itself.
    int x, w;
    int nLives, nLivesSpin, nInfinite;
    // The ranking frame has an ID of its own in each mode, unlike the plain frames, which share
    // IDC_STATIC.
    int nRankingGroup, nRankingOn;
    // In the order of the captions in ModeColumn: score, remaining time, clear time, HP, SP. The
    // IDs do not rise in that order (story starts 1326, 1323, 1324), so they are listed rather
    // than counted up.
    int nItems[5];
    int nHighScore, nTotalScore; // 0: none
    int nRestore;
    int nRetry; // 0: none
};

// Draws one mode's column from its description. Rows have fixed heights on the page, so the three
// columns line up, and a control left out leaves a gap instead of moving the rows below it up.
void ModeColumn(cTemplateItems& d, const MODECOLUMN& c)
{
    // Insets of 7 on both sides: the story column, at 7 and 214 wide, places its controls at 14
    // with a width of 200.
    const int x = c.x + 7, w = c.w - 14;
    d.Group(IDC_STATIC, c.szTitle, c.x, 7, c.w, 234);
    d.Label("初期人数", x, 22, 36);
    d.EditSpin(c.nLives, c.nLivesSpin, x + 38, 20, 26);
    d.Check(c.nInfinite, "∞", x + 80, 20, 24);
    d.Group(c.nRankingGroup, "ランキング", c.x + 4, 76, c.w - 8, 78);
    d.Check(c.nRankingOn, "ランキングON", x, 88, w);
    const char* items[5] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP"};
    // The last of the five rows is at 100 + 40 = 140, inside the ranking frame that ends at 154.
    for (int i = 0; i < 5; ++i)
        d.Check(c.nItems[i], items[i], x + 8, 100 + 10 * i, w - 8);
    // An ID of 0 means the mode has no such box, as in the free mode.
    if (c.nHighScore)
        d.Check(c.nHighScore, "ハイスコアを表示", x, 158, w);
    if (c.nTotalScore)
        d.Check(c.nTotalScore, "トータルスコアを表示", x, 170, w);
    // Three lines in a narrow column with nothing below it.
    d.Check(c.nRestore, "死亡したらコモン変数をステージ開始前の状態に戻す", x, 182, w, c.nRetry ? 18 : 26);
    // When this box is present the one above is kept to a height of 18, ending at 200, so that the
    // two do not overlap.
    if (c.nRetry)
        d.Check(c.nRetry, "一度クリアしたワールドではポーズメニューからリトライできる", x, 204, w, 26);
}

DLGTEMPLATE Page2()
{
    cTemplateItems d("2", 480, 322, kPageStyle);
    // The columns sit side by side: 7 to 221, 224 to 352 and 355 to 475.
    ModeColumn(d, {"ストーリーモード（「はじめから」、「つづきから」）", 7, 214, 1321, 1322, 1327, 1055, 1325,
                   {1326, 1323, 1324, 1350, 1351}, 1345, 1346, 1349, 1361});
    ModeColumn(d, {"チャレンジモード", 224, 128, 1330, 1331, 1328, 1056, 1335, {1332, 1333, 1334, 1352, 1353}, 1347,
                   1348, 1357, 1362});
    ModeColumn(d, {"フリーモード", 355, 120, 1337, 1338, 1344, 1057, 1342, {1339, 1340, 1341, 1354, 1355}, 0, 0,
                   1359, 0});
    // This box and the two below it use the space ModeColumn leaves between the lives row and the
    // ranking frame at 76. The other two are indented because they depend on this one, and the
    // page disables them while it is unticked.
    d.Check(1320, "ストーリーモード全体で人数を共有", 14, 34, 176);
    d.Check(1356, "死亡する度にワールドマップへ戻れる", 22, 46, 168);
    d.Check(1358, "ワールドマップで残り人数を表示", 22, 58, 168);
    // The world count and the box under it fill the same gap in the challenge column.
    d.Label("ワールド数", 231, 36, 40);
    d.EditSpin(1336, 1343, 274, 34, 26);
    d.Check(1329, "最初から全ワールドを選択できる", 231, 50, 114, 18);
    // Starts at 246, below the mode columns, which end at 241.
    d.Group(IDC_STATIC, "ステージ単体のテストプレイ", 7, 246, 456, 28);
    d.Check(1360, "死亡したらコモン変数をステージ開始前の状態に戻す", 14, 258, 300);
    return d.t;
}

DLGTEMPLATE Page3()
{
    cTemplateItems d("3", 480, 322, kPageStyle);
    d.Group(IDC_STATIC, "ストックの対象", 7, 7, 240, 148);
    // The order here decides only the position on the page; the link to a stock switch goes
    // through the ID, in the table of page 3.
    const struct {
        int nID;
        const char* szText;
    } stock[] = {
        {1327, "グラフィック"},     {1328, "基本アニメセット"},         {1329, "Z座標"},
        {1330, "透明"},             {1331, "キャラエフェクト"},         {1332, "向き固定"},
        {1333, "飛行"},             {1334, "無敵"},                     {1335, "巨大化"},
        {1336, "オートスクロールとシンクロ"}, {1337, "視界"},           {1338, "残りHP"},
        {1339, "残りSP"},           {1340, "最大HP"},                   {1341, "最大SP"},
        {1342, "体当たりの当たり判定範囲"}, {1343, "体当たりの威力"},   {1344, "体当たりの衝撃"},
        {1345, "防御力"},           {1346, "衝撃耐性"},                 {1347, "慣性移動時の止まりやすさ"},
        {1348, "行動"},             {1408, "残り時間"},                 {1416, "人数"},
        {1417, "BGM"},
    };
    // Fills two columns of 13 rows. Item 12 is the last on the left, at y = 139; item 13 starts
    // the right column at x = 131 and y = 19; item 24 ends it at y = 129. The count of 25 is
    // written out, so a longer table needs it changed too.
    for (int i = 0; i < 25; ++i)
        d.Check(stock[i].nID, stock[i].szText, i < 13 ? 13 : 131, 19 + 10 * (i % 13), i < 13 ? 116 : 112);
    d.Group(1451, "ビットマップの形式", 7, 160, 240, 112);
    d.Label("ビットマップの色数", 13, 172, 100);
    // Only the box is placed here; its choices come from ColorModeNames, set by the page's
    // constructor.
    d.Combo(1409, 13, 182, 170);
    d.Label("1677万色(24bit)時の透過色(R,G,B)", 13, 200, 140);
    // Edits and spins alternate, so c = 2, the blue part, gives edit 1414 and spin 1415 at x =
    // 101.
    for (int c = 0; c < 3; ++c)
        d.EditSpin(1410 + 2 * c, 1411 + 2 * c, 13 + 44 * c, 210, 28);
    d.Label("※この設定を有効にするにはエディターの再起動が必要", 13, 228, 228);
    d.Label("※1677万色（24bit）の場合、256色(8bit)の画面モードでは起動できません。\n詳細はヘルプを参照。", 13, 240,
            228, 28);
    d.Group(IDC_STATIC, "効果音", 252, 7, 222, 236);
    // Caption i labels sound i, and the rows must keep the order of kSoundRows in page 3.
    const char* sounds[17] = {"カーソル移動", "決定",         "キャンセル",     "エラー",       "メニュー呼出し",
                              "セーブ",       "ページ切り替え", "ダメージ",     "主人公死亡",   "敵死亡",
                              "ブロックジャンプ", "メッセージ通知", "メッセージ進行", "警告カウント", "ステージクリア",
                              "クリア後の1UP", "ランキング登録"};
    for (int i = 0; i < 17; ++i) {
        const int y = 19 + 13 * i;
        // Rows are three IDs apart up to row 15 at 1400. Row 16 would come to 1403, which together
        // with 1404 belongs to the options music row, so it starts at 1405.
        const int edit = i < 16 ? 1355 + 3 * i : 1405;
        d.Label(sounds[i], 258, y + 2, 68);
        d.Edit(edit, 328, y, 86);
        // The browse button is the edit's ID plus 1 and the play button plus 2, the numbers
        // OnPageCommand looks for.
        d.Button(edit + 1, "参照", 416, y, 26, 12);
        d.Button(edit + 2, "再生", 443, y, 26, 12);
    }
    d.Group(IDC_STATIC, "BGM", 252, 248, 222, 70);
    const struct {
        const char* szText;
        // Listed in full because no fixed step fits: the title row has its combo box before its
        // play button, the other three the reverse.
        int nCombo, nPlay, nLoop;
    } music[4] = {{"タイトル", 1349, 1350, 1453},
                  {"ストーリー", 1352, 1351, 1454},
                  {"チャレンジ", 1354, 1353, 1455},
                  {"オプション", 1404, 1403, 1456}};
    for (int i = 0; i < 4; ++i) {
        const int y = 260 + 14 * i;
        d.Label(music[i].szText, 258, y + 2, 42);
        d.Combo(music[i].nCombo, 300, y, 84);
        d.Button(music[i].nPlay, "再生", 386, y, 26, 12);
        d.Check(music[i].nLoop, "ループ再生", 415, y + 1, 56);
    }
    return d.t;
}

DLGTEMPLATE Page4()
{
    cTemplateItems d("4", 480, 322, kPageStyle);
    d.Group(IDC_STATIC, "ステータスウインドウ", 7, 7, 230, 232);
    d.Label("※文字数や最大桁数を上げ過ぎるとウインドウからはみ出ます。", 13, 18, 218, 18);
    const struct {
        const char* szTitle;
        int nShow, nSymbol, nText, nDigits, nSpin, nShowNumber;
    } items[5] = {{"ワールドスコア", 1358, 1359, 1002, 1360, 1373, 0},
                  {"スコア", 1361, 1362, 1003, 1363, 1323, 0},
                  {"HP", 1364, 1365, 1004, 0, 0, 1369},
                  {"SP", 1367, 1368, 1005, 0, 0, 1391},
                  {"残り人数", 1370, 1371, 1006, 1372, 1326, 0}};
    // Each item takes 40 units: the last frame starts at 198 and ends at 236, inside the outer
    // frame's 239.
    for (int i = 0; i < 5; ++i) {
        const int y = 38 + 40 * i;
        d.Group(IDC_STATIC, items[i].szTitle, 12, y, 220, 38);
        d.Check(items[i].nShow, "表示", 18, y + 11, 40);
        d.Check(items[i].nSymbol, "シンボルを表示", 64, y + 11, 80);
        d.Label("文字", 18, y + 25, 20);
        d.Edit(items[i].nText, 40, y + 23, 56);
        // The right end of the second line holds either a digits edit or a number switch. HP and
        // SP have no digits edit and take the switch.
        if (items[i].nDigits) {
            d.Label("最大桁数", 104, y + 25, 36);
            d.EditSpin(items[i].nDigits, items[i].nSpin, 142, y + 23, 24);
        } else {
            d.Check(items[i].nShowNumber, "数値を表示", 104, y + 24, 70);
        }
    }
    d.Check(1366, "タイトル画面では画像を表示\n画像のパスは「bmp\\GameMode.bmp」", 9, 244, 220, 20);
    struct ENTRY {
        const char* szText;
        int nCheck, nEdit;
    };
    // Draws a framed menu of one check box and one edit per entry and returns the y for the next
    // frame, 4 below its own end. Seven entries from y = 7 give a height of 98 and return 109.
    auto menu = [&](const char* title, int y, std::initializer_list<ENTRY> entries, int extra) {
        // extra adds room under the entries, which the option menu uses for a note.
        const int h = 14 + 12 * static_cast<int>(entries.size()) + extra;
        d.Group(IDC_STATIC, title, 243, y, 220, h);
        int row = y + 12;
        for (const ENTRY& e : entries) {
            d.Check(e.nCheck, e.szText, 250, row, 108);
            d.Edit(e.nEdit, 360, row - 1, 96);
            row += 12;
        }
        return y + h + 4;
    };
    int y = menu("タイトルメニュー", 7,
                 {{"はじめから → ", 1374, 1007},
                  {"つづきから → ", 1375, 1008},
                  {"チャレンジ → ", 1376, 1009},
                  {"フリー → ", 1377, 1010},
                  {"リプレイ → ", 1378, 1011},
                  {"オプション → ", 1379, 1012},
                  {"しゅうりょう → ", 1383, 1016}},
                 0);
    y = menu("ワールドマップメニュー", y,
             {{"セーブ → ", 1380, 1013}, {"オートセーブ → ", 1381, 1014}, {"もどる → ", 1382, 1015},
              {"タイトルへ → ", 1390, 1023}},
             0);
    // Kept because the note below is placed from the top of this frame: at 175 the six rows end at
    // 175 + 12 + 72 = 259, where the note goes, and the 10 extra units carry the frame on to 271.
    const int options = y;
    menu("オプションメニュー", options,
         {{"カラー → ", 1384, 1017},
          {"BGM → ", 1385, 1018},
          {"SE → ", 1386, 1019},
          {"ランキング登録 → ", 1387, 1020},
          {"ランキング登録名 → ", 1388, 1021},
          {"もどる → ", 1389, 1022}},
         10);
    d.Label("※画面が256色(8bit)の環境でのみ有効", 250, options + 12 + 12 * 6, 200);
    return d.t;
}

DLGTEMPLATE Page5()
{
    cTemplateItems d("5", 480, 322, kPageStyle);
    d.Group(IDC_STATIC, "用語", 7, 7, 456, 288);
    struct TERM {
        const char* szText;
        int nEdit;
        int nWidth; // of the edit
    };
    // Draws one framed group of terms and returns the y for the next, 2 below its end, so a longer
    // group pushes down those under it. Five terms from y = 18 give a height of 74 and return 94.
    auto group = [&](const char* title, int x, int y, std::initializer_list<TERM> terms) {
        const int h = 14 + 12 * static_cast<int>(terms.size());
        d.Group(IDC_STATIC, title, x, y, 218, h);
        int row = y + 12;
        for (const TERM& t : terms) {
            // The label gets what the edit leaves: 212 - 72 - 8 = 132 for an edit 72 wide.
            d.Label(t.szText, x + 6, row + 2, 212 - t.nWidth - 8);
            // Placed from the right, so the edits end at x + 212 whatever their width.
            d.Edit(t.nEdit, x + 212 - t.nWidth, row, t.nWidth);
            row += 12;
        }
        return y + h + 2;
    };
    int y = group("全般", 14, 18,
                  {{"ワールド →", 1375, 72}, {"ステージ →", 1376, 72}, {"スコア →", 1377, 72},
                   {"ハイスコア →", 1378, 72}, {"トータルスコア →", 1379, 72}});
    y = group("ランキング", 14, y,
              {{"スコア →", 1380, 72}, {"残り時間 →", 1381, 72}, {"クリア時間 →", 1382, 72},
               {"残りHP →", 1383, 72}, {"残りSP →", 1384, 72}});
    y = group("ワールドマップのプレイ確認メニュー", 14, y, {{"ステージに挑む →", 1385, 86}, {"やっぱりやめる →", 1386, 86}});
    group("ワールドマップメニューの「セーブ」確認メニュー", 14, y,
          {{"セーブする →", 1387, 86}, {"やっぱりやめる →", 1388, 86}});
    // The right column; term 16 has its text on two lines above its edit.
    d.Group(IDC_STATIC, "ワールドマップメニューの「オートセーブ」メニュー", 238, 18, 218, 70);
    d.Label("オートセーブＯＮ →", 244, 32, 118);
    d.Edit(1389, 364, 30, 86);
    d.Label("オートセーブＯＦＦ →", 244, 44, 118);
    d.Edit(1390, 364, 42, 86);
    d.Label("保存先が不明です！一度は「セーブ」して下さい！\n→", 244, 56, 206, 16);
    // Wider than the other edits and on a line of its own, as this term takes up to 24 characters.
    d.Edit(1391, 256, 72, 194);
    // Starts the right column again by hand, because the frame above was not drawn by group and
    // returned no y; that frame ends at 88.
    y = group("ワールドマップメニューの「タイトルへ」メニュー", 238, 90,
              {{"タイトルへ戻る →", 1392, 86}, {"やっぱりやめる →", 1393, 86}});
    y = group("ポーズメニュー", 238, y, {{"しゅうりょう →", 1394, 86}, {"つづける →", 1395, 86}, {"リトライ →", 1396, 86}});
    y = group("死亡後メニュー", 238, y, {{"リトライ →", 1397, 86}, {"マップへ戻る →", 1398, 86}});
    // The narrower edits of 76 leave 128 for these longer captions.
    group("操作説明", 238, y,
          {{"Vキーでジャンルの切り替え →", 1399, 76},
           {"スペースキーでタイトルへ戻る →", 1400, 76},
           {"スペースキーで終了 →", 1401, 76},
           {"Ｆ3キーでランキングへ登録 →", 1402, 76}});
    return d.t;
}

DLGTEMPLATE Page6()
{
    cTemplateItems d("6", 480, 322, kPageStyle);
    d.Group(IDC_STATIC, "System.ini", 7, 7, 456, 130);
    d.Label("識別文字列", 96, 20, 100);
    d.Label("デフォルト値", 250, 20, 100);
    // The IDs repeat kIniRows in the page's source, row for row.
    const struct {
        const char* szText;
        int nKey, nDefault, nSpin;
    } rows[6] = {{"Direct3Dの使用", 1418, 1423, 1424}, {"ウインドウモード", 1419, 1426, 1427},
                 {"色数", 1420, 1428, 1429},           {"垂直同期", 1421, 1430, 1431},
                 {"FPSの表示", 1422, 1425, 1434},       {"遊ぶステージ", 1432, 1433, 0}};
    for (int i = 0; i < 6; ++i) {
        const int y = 32 + 14 * i;
        d.Label(rows[i].szText, 14, y + 2, 80);
        d.Edit(rows[i].nKey, 96, y, 146);
        // A spin ID selects a short numeric edit, and 0 a text edit 200 wide. The page's
        // constructor chooses by the kind stored in the record, so an entry that changes between
        // number and text has to change in both places.
        if (rows[i].nSpin)
            d.EditSpin(rows[i].nDefault, rows[i].nSpin, 250, y, 40);
        else
            d.Edit(rows[i].nDefault, 250, y, 200);
    }
    d.Label("☆System.iniで識別文字列が見つからなかった場合はデフォルト値になります。", 14, 120, 440);
    return d.t;
}

} // namespace

// Pairs each page's dialog ID with its builder. The sheet's CreatePages passes the same IDs to the
// page constructors, so a page missing here would have no layout registered under its ID.
void RegisterSystemPageTemplates()
{
    RegisterDialogTemplate(IDD_SYSTEM_PAGE1, Page1);
    RegisterDialogTemplate(IDD_SYSTEM_PAGE2, Page2);
    RegisterDialogTemplate(IDD_SYSTEM_PAGE3, Page3);
    RegisterDialogTemplate(IDD_SYSTEM_PAGE4, Page4);
    RegisterDialogTemplate(IDD_SYSTEM_PAGE5, Page5);
    RegisterDialogTemplate(IDD_SYSTEM_PAGE6, Page6);
}

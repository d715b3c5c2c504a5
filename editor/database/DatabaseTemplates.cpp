// The dialog templates of the database window: its ten pages (the tab text
// is each page's caption) and the pattern, sword position and effect frame
// dialogs. Every page has its record list on the left with "新規",
// "クリア" and "データ数" below it, and its fields on the right.
#include "editor/app/TemplateItems.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/database/EffectPages.h"
#include "editor/database/FilePages.h"
#include "editor/database/SwordTypePage.h"

namespace {

using K = eCtrlKind;

// Pages are child windows that sit inside the sheet, while the smaller dialogs are popups with a
// caption bar of their own.
constexpr uint32_t kPageStyle = WS_CHILD;
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kPageW = 330;
constexpr int kPageH = 230;
// The groups on the right are 198 wide, so they end at 125 + 198 = 323 and leave the same margin
// of 7 to the page width of 330 as the list has on the left.
constexpr int kRight = 125; // where the fields begin

// The record list and its three buttons.
cTemplateItems Page(const char* caption, int listID)
{
    cTemplateItems d(caption, kPageW, kPageH, kPageStyle);
    // LBS_EXTENDEDSEL lets several records be selected at once. The list ends at 7 + 110 = 117,
    // where the last of the three buttons (81 + 36) ends too.
    d.Add(listID, K::ListBox, "", 7, 7, 110, 194, LBS_EXTENDEDSEL);
    d.Button(IDC_DB_NEW, "新規", 7, 206, 34, 14);
    d.Button(IDC_DB_CLEAR, "クリア", 44, 206, 34, 14);
    d.Button(IDC_DB_COUNT, "データ数", 81, 206, 36, 14);
    return d;
}

// Pass true for followsFile only where the page class binds IDC_DB_NAME_FROM_FILE, as cEffectPage
// does with its first check box.
void Name(cTemplateItems& d, bool followsFile)
{
    d.Label("名称", kRight, 9, 30);
    d.Edit(IDC_DB_NAME, kRight + 34, 7, 72);
    if (followsFile)
        d.Check(IDC_DB_NAME_FROM_FILE, "ファイル名と同じ", kRight + 112, 8, 86);
}

// y is the top of the edit; the label sits 2 lower and the button 1 higher to line up with its
// text. With y = 24 the label is at 26 and the button at 23. Only one such row fits on a page when
// it uses the shared IDC_DB_PATH and IDC_DB_BROWSE.
void PathRow(cTemplateItems& d, const char* label, int edit, int browse, int y)
{
    d.Label(label, kRight, y + 2, 30);
    d.Edit(edit, kRight + 34, y, 122);
    d.Button(browse, "参照", kRight + 160, y - 1, 36);
}

// The sample group of the animation pages: kind, number, "一覧", start
// cell and the 32 x 32 view.
void Sample(cTemplateItems& d, int y)
{
    // Everything in the group is placed relative to y, so a page moves the whole block with one
    // number. The block is 54 high: on the animation-set page it runs from 150 to 204.
    d.Group(IDC_STATIC, "サンプル", kRight, y, 198, 54);
    d.Combo(IDC_DB_SAMPLE_KIND, kRight + 6, y + 12, 56);
    d.EditSpin(IDC_DB_SAMPLE_NUMBER, IDC_DB_SAMPLE_NUMBER_SPIN, kRight + 66, y + 12, 28);
    d.Button(IDC_DB_SAMPLE_LIST, "一覧", kRight + 108, y + 11, 30);
    d.Label("コマ（開始位置）", kRight + 6, y + 32, 66);
    d.EditSpin(IDC_DB_SAMPLE_CELL, IDC_DB_SAMPLE_CELL_SPIN, kRight + 74, y + 30, 28);
    d.Add(IDC_DB_SAMPLE_VIEW, K::Custom, "", kRight + 160, y + 14, 24, 24);
}

// A sub-list with its three buttons inside a group box.
void SubList(cTemplateItems& d, const char* group, int list, int insert, int edit, int remove, int y, int h)
{
    // The list gets h less 34: 12 above it for the group's caption and 22 below it for the
    // buttons, so h has to be larger than 34. With y = 84 and h = 136 the list runs from 96 to
    // 198, the buttons start at 201 and the group ends at 220, level with the buttons under the
    // record list.
    d.Group(IDC_STATIC, group, kRight, y, 198, h);
    d.Add(list, K::ListBox, "", kRight + 6, y + 12, 186, h - 34, LBS_EXTENDEDSEL);
    d.Button(insert, "挿入", kRight + 6, y + h - 19, 40);
    d.Button(edit, "編集", kRight + 50, y + h - 19, 40);
    d.Button(remove, "削除", kRight + 94, y + h - 19, 40);
}

DLGTEMPLATE AnimeSetPage()
{
    cTemplateItems d = Page("基本アニメセット", IDC_ANIMESET_LIST);
    Name(d, false);
    d.Group(IDC_STATIC, "アニメパターン", kRight, 24, 198, 70);
    // This list has neither extended selection nor insert and delete buttons, unlike those SubList
    // makes: its entries can only be edited.
    d.Add(IDC_ANIMESET_ANIMES, K::ListBox, "", kRight + 6, 36, 130, 52);
    d.Button(IDC_ANIMESET_EDIT, "編集", kRight + 142, 36, 40);
    // Rows are 16 apart, and the last one, at 132, has to stay above the sample group at 150. The
    // spin number 1202 is also IDC_FRAME_CELL in the effect frame dialog, which is no clash
    // because control numbers need to be unique only within one window.
    const struct {
        const char* szLabel;
        int nEdit, nSpin, y;
    } offsets[] = {
        {"飛行時のコマのズレ", IDC_ANIMESET_FLY, 1202, 100},
        {"無敵時のコマのズレ", IDC_ANIMESET_INVINCIBLE, 1200, 116},
        {"ブロック時のコマのズレ", IDC_ANIMESET_BLOCK, 1264, 132},
    };
    for (const auto& o : offsets) {
        d.Label(o.szLabel, kRight, o.y + 2, 96);
        d.EditSpin(o.nEdit, o.nSpin, kRight + 100, o.y, 34);
    }
    Sample(d, 150);
    return d.t;
}

DLGTEMPLATE AnimePage()
{
    cTemplateItems d = Page("アニメ", IDC_ANIME_LIST);
    Name(d, false);
    d.Button(IDC_ANIME_PATTERNS, "パターンの編集", kRight, 26, 70, 14);
    Sample(d, 48);
    return d.t;
}

DLGTEMPLATE PatternDialog()
{
    cTemplateItems d("アニメパターン", 220, 150, kDialogStyle);
    d.Add(IDC_PATTERN_LIST, K::ListBox, "", 7, 7, 90, 118, LBS_EXTENDEDSEL);
    d.Button(IDC_PATTERN_INSERT, "挿入", 7, 130, 42);
    d.Button(IDC_PATTERN_DELETE, "削除", 55, 130, 42);
    d.Check(IDC_PATTERN_COMMAND, "コマンドを実行する", 104, 8, 110);
    d.Label("コマ", 104, 26, 60);
    d.EditSpin(IDC_PATTERN_CELL, 1203, 170, 24, 34);
    d.Label("表示時間(1/10s)", 104, 42, 64);
    d.EditSpin(IDC_PATTERN_TIME, 1205, 170, 40, 34);
    // The same view number as on the animation pages; it belongs to this dialog's own window, so
    // the two do not meet.
    d.Add(IDC_DB_SAMPLE_VIEW, K::Custom, "", 104, 60, 24, 24);
    d.Button(IDC_PATTERN_OK, "OK", 104, 130, 50);
    d.Button(IDC_PATTERN_CANCEL, "ｷｬﾝｾﾙ", 160, 130, 50);
    return d.t;
}

DLGTEMPLATE BmpCharaExcPage()
{
    cTemplateItems d = Page("キャラの専用bmp", IDC_BMPEXC_LIST);
    Name(d, true);
    PathRow(d, "パス", IDC_DB_PATH, IDC_DB_BROWSE, 24);
    d.Check(IDC_BMPEXC_GIANT, "巨大キャラ", kRight, 44, 60);
    d.Combo(IDC_BMPEXC_SIZE, kRight + 64, 42, 50);
    return d.t;
}

DLGTEMPLATE SwordTypePage()
{
    cTemplateItems d = Page("ソードタイプ", IDC_SWORD_LIST);
    Name(d, true);
    d.Label("ビットマップ（左向き用）", kRight, 26, 120);
    // Two paths on one page need their own control numbers, so PathRow's shared ones are not used
    // here. The labels stand above the edits, which leaves the browse buttons in the same column
    // as PathRow's, at kRight + 160.
    d.Edit(IDC_SWORD_LEFT, kRight, 37, 156);
    d.Button(IDC_SWORD_LEFT_BROWSE, "参照", kRight + 160, 36, 36);
    d.Label("ビットマップ（右向き用）", kRight, 54, 120);
    d.Edit(IDC_SWORD_RIGHT, kRight, 65, 156);
    d.Button(IDC_SWORD_RIGHT_BROWSE, "参照", kRight + 160, 64, 36);
    SubList(d, "ソードの位置", IDC_SWORD_POSITIONS, IDC_SWORD_INSERT, IDC_SWORD_EDIT, IDC_SWORD_DELETE, 84, 136);
    return d.t;
}

DLGTEMPLATE SwordPosDialog()
{
    cTemplateItems d("ソードの位置", 250, 168, kDialogStyle);
    d.Group(IDC_STATIC, "攻撃方向", 7, 4, 236, 26);
    d.Label("方向", 13, 16, 24);
    d.Combo(IDC_SWORDPOS_DIRECTION, 40, 14, 50);
    d.Label("位置のズレX(dot)", 7, 38, 70);
    d.EditSpin(IDC_SWORDPOS_X, 1045, 80, 36, 34);
    d.Check(IDC_SWORDPOS_FLIP_X, "右向きなら反転", 130, 38, 80);
    d.Label("位置のズレY(dot)", 7, 54, 70);
    d.EditSpin(IDC_SWORDPOS_Y, 1049, 80, 52, 34);
    d.Check(IDC_SWORDPOS_FLIP_Y, "右向きなら反転", 130, 54, 80);
    d.Group(IDC_STATIC, "幅", 7, 68, 236, 26);
    d.Label("横幅", 13, 80, 24);
    // Spins 11212 and 11166 are also those of the effect page's cell size, but the edits they
    // belong to have different numbers here.
    d.EditSpin(IDC_SWORDPOS_W, 11212, 40, 78, 34);
    d.Label("縦幅", 100, 80, 24);
    d.EditSpin(IDC_SWORDPOS_H, 11166, 126, 78, 34);
    d.Group(IDC_STATIC, "表示元座標（ビットマップのどこから表示するか）", 7, 98, 236, 26);
    d.Label("X", 13, 110, 10);
    d.EditSpin(IDC_SWORDPOS_SRC_X, 1217, 26, 108, 34);
    d.Label("Y", 86, 110, 10);
    d.EditSpin(IDC_SWORDPOS_SRC_Y, 1219, 98, 108, 34);
    d.Label("表示時間(1/10s)", 7, 132, 70);
    d.EditSpin(IDC_SWORDPOS_TIME, 1114, 80, 130, 34);
    d.Button(IDC_SWORDPOS_OK, "OK", 136, 148, 50);
    d.Button(IDC_SWORDPOS_CANCEL, "ｷｬﾝｾﾙ", 192, 148, 50);
    return d.t;
}

DLGTEMPLATE EffectPage()
{
    cTemplateItems d = Page("エフェクト", IDC_EFFECT_LIST);
    Name(d, true);
    PathRow(d, "パス", IDC_DB_PATH, IDC_DB_BROWSE, 24);
    d.Label("横幅", kRight, 44, 24);
    // The spin numbers 11212 and 11166 are repeated in the cEffectPage constructor, where m_cgSize
    // is bound; change both places together.
    d.EditSpin(IDC_EFFECT_W, 11212, kRight + 28, 42, 34);
    d.Label("縦幅", kRight + 80, 44, 24);
    d.EditSpin(IDC_EFFECT_H, 11166, kRight + 108, 42, 34);
    d.Check(IDC_EFFECT_GIANT, "巨大化を許可", kRight, 60, 80);
    SubList(d, "アニメ", IDC_EFFECT_FRAMES, IDC_EFFECT_INSERT, IDC_EFFECT_EDIT, IDC_EFFECT_DELETE, 76, 144);
    return d.t;
}

DLGTEMPLATE EffectFrameDialog()
{
    cTemplateItems d("アニメ", 150, 70, kDialogStyle);
    d.Label("コマ", 7, 9, 60);
    // Spins 1203 and 1205 must match those the cEffectFrameDlg constructor gives its two edits.
    d.EditSpin(IDC_FRAME_CELL, 1203, 80, 7, 34);
    d.Label("表示時間(1/10s)", 7, 25, 70);
    d.EditSpin(IDC_FRAME_TIME, 1205, 80, 23, 34);
    d.Button(IDC_FRAME_OK, "OK", 36, 48, 50);
    d.Button(IDC_FRAME_CANCEL, "ｷｬﾝｾﾙ", 92, 48, 50);
    return d.t;
}

// Shared by the character and screen effect pages. colourSample is true only for the character
// page, whose class binds IDC_TEFFECT_COLOUR.
DLGTEMPLATE TypedEffectPage(const char* caption, int listID, bool colourSample)
{
    cTemplateItems d = Page(caption, listID);
    Name(d, false);
    d.Label("効果", kRight, 26, 30);
    d.Combo(IDC_TEFFECT_TYPE, kRight + 34, 24, 90);
    if (colourSample)
        d.Add(IDC_TEFFECT_COLOUR, K::Custom, "", kRight + 140, 22, 24, 24);
    // This text and the parameter labels below are placeholders: cTypedEffectPage::UpdateEnable
    // replaces them with the note and labels of the current type.
    d.Add(IDC_TEFFECT_NOTE, K::Static, "１２３４(1/10s)", kRight, 48, 198, 20, BS_MULTILINE);
    for (int p = 0; p < cEdTypedEffect::kParamCount; ++p) {
        // Five rows, 18 apart, at 76, 94, 112, 130 and 148. The control numbers come from arrays
        // because they are not consecutive; the page class binds its edits and labels from the
        // same arrays, so row p is parameter p on both sides.
        const int y = 76 + 18 * p;
        d.Add(kTypedEffectLabelIDs[p], K::Static, "パラメータ", kRight, y + 2, 110, 8);
        d.EditSpin(kTypedEffectEditIDs[p], kTypedEffectSpinIDs[p], kRight + 116, y, 40);
    }
    return d.t;
}

DLGTEMPLATE FilePage(const char* caption, int listID, bool play)
{
    cTemplateItems d = Page(caption, listID);
    Name(d, true);
    PathRow(d, "パス", IDC_DB_PATH, IDC_DB_BROWSE, 24);
    if (play)
        d.Button(IDC_DB_PLAY, "再生", kRight, 44, 40);
    return d.t;
}

} // namespace

// The numbers are the ones CreatePages passes to the page constructors, and cEffectPage passes to
// its frame list for the frame dialog, so each has to agree in both places.
void RegisterDatabaseTemplates()
{
    RegisterDialogTemplate(IDD_DB_ANIME_SET, AnimeSetPage);
    RegisterDialogTemplate(IDD_DB_ANIME, AnimePage);
    RegisterDialogTemplate(IDD_ANIME_PATTERN, PatternDialog);
    RegisterDialogTemplate(IDD_DB_BMP_CHARA_EXC, BmpCharaExcPage);
    RegisterDialogTemplate(IDD_DB_SWORD_TYPE, SwordTypePage);
    RegisterDialogTemplate(IDD_SWORD_POS, SwordPosDialog);
    RegisterDialogTemplate(IDD_DB_EFFECT, EffectPage);
    RegisterDialogTemplate(IDD_EFFECT_FRAME, EffectFrameDialog);
    // The lambdas fix the arguments of a shared builder, so it can be registered as a function
    // without parameters like the others.
    RegisterDialogTemplate(IDD_DB_CHARA_EFFECT, [] { return TypedEffectPage("キャラエフェクト", IDC_CEFFECT_LIST, true); });
    RegisterDialogTemplate(IDD_DB_SCR_EFFECT, [] { return TypedEffectPage("画面エフェクト", IDC_SEFFECT_LIST, false); });
    RegisterDialogTemplate(IDD_DB_PICTURE, [] { return FilePage("ピクチャー", IDC_PICTURE_LIST, false); });
    RegisterDialogTemplate(IDD_DB_SOUND, [] { return FilePage("効果音", IDC_SOUND_LIST, true); });
    RegisterDialogTemplate(IDD_DB_BGM, [] { return FilePage("BGM", IDC_BGM_LIST, true); });
}

// The templates of the dialogs of the graphic, anime, effect, picture,
// screen-colour, background, sound, music and code commands. Each has OK
// and "ｷｬﾝｾﾙ" side by side at its bottom and an unused picture control 1075
// at its top left.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdBackgroundDlg.h"
#include "editor/flow/CmdCodeDlg.h"
#include "editor/flow/CmdEffectDlg.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/flow/CmdPictureDlg.h"
#include "editor/flow/CmdScreenColorDlg.h"
#include "editor/flow/CmdSoundDlg.h"

namespace {

// A command dialog of cx x cy units: the picture, OK and Cancel.
cTemplateItems EffectCommandDialog(const char* caption, int cx, int cy)
{
    // The size is in dialog units, as are all positions below.
    cTemplateItems d(caption, cx, cy, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    d.Add(1075, eCtrlKind::Custom, "", 0, 0, 8, 8);
    // The buttons lie 3 units either side of the middle, 6 above the bottom edge. With cx = 230,
    // OK covers 62 .. 112 and Cancel 118 .. 168; an odd width such as 151 is halved to 75 first.
    d.Button(IDC_CMD_OK, "OK", cx / 2 - 53, cy - 20, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", cx / 2 + 3, cy - 20, 50, 14);
    return d;
}

// A label and a combo box on one row.
void LabelledCombo(cTemplateItems& d, const char* label, int id, int y, int labelWidth, int comboWidth)
{
    // The label sits 2 units lower than the combo so that their texts line up, and the combo
    // starts 4 units after the label ends: a label 50 wide puts it at 64.
    d.Label(label, 10, y + 2, labelWidth);
    d.Combo(id, 14 + labelWidth, y, comboWidth);
}

DLGTEMPLATE GraphicDialog()
{
    cTemplateItems d = EffectCommandDialog("グラフィックの変更", 230, 81);
    LabelledCombo(d, "グラフィック", IDC_CMDGRAPH_KIND, 10, 50, 58);
    // The row reads as a phrase, kind "の" number: the kind combo ends at 122, just before this
    // label.
    d.Label("の", 126, 12, 10);
    d.EditSpin(IDC_CMDGRAPH_NUMBER, IDC_CMDGRAPH_NUMBER_SPIN, 138, 10, 28);
    d.Button(IDC_CMDGRAPH_LIST, "一覧", 180, 10, 30);
    d.Label("ズレ", 10, 32, 50);
    // x = 64 is where LabelledCombo put the kind combo above (14 + 50), so the two fields share a
    // left edge.
    d.EditSpin(IDC_CMDGRAPH_OFFSET, IDC_CMDGRAPH_OFFSET_SPIN, 64, 30, 30);
    d.Add(IDC_CMDGRAPH_SAMPLE, eCtrlKind::Custom, "", 178, 28, 22, 22);
    return d.t;
}

DLGTEMPLATE AnimeSetDialog()
{
    cTemplateItems d = EffectCommandDialog("基本アニメセットの変更", 165, 71);
    // The combo runs from 63 to 152 in a dialog 165 wide.
    LabelledCombo(d, "アニメセット", IDC_CMDANIMESET_SET, 14, 49, 89);
    return d.t;
}

DLGTEMPLATE AnimeDialog()
{
    cTemplateItems d = EffectCommandDialog("アニメの実行", 151, 71);
    LabelledCombo(d, "アニメ", IDC_CMDANIME_ANIME, 14, 30, 96);
    return d.t;
}

// The rows of where an effect or a picture shows, from y on; the row
// after them.
int PositionRows(cTemplateItems& d, int y)
{
    // Four rows, 16 units apart. From y = 26 they stand at 26, 42, 58 and 74, and the function
    // returns 90. The effect and picture dialogs both use these rows, so the position controls of
    // a picture carry the IDC_CMDFX ids as well.
    LabelledCombo(d, "表示位置", IDC_CMDFX_POS, y, 60, 116);
    y += 16;
    d.Label("座標X(bl)", 10, y + 2, 40);
    // The spin ids of these rows are plain numbers, repeated in cCmdEffectDlg's constructor; a
    // change has to be made in both places.
    d.EditSpin(IDC_CMDFX_X, 1207, 52, y, 30);
    d.Label("座標Y(bl)", 100, y + 2, 40);
    d.EditSpin(IDC_CMDFX_Y, 1211, 142, y, 30);
    y += 16;
    d.Label("表示位置のズレX(dot)", 10, y + 2, 84);
    d.EditSpin(IDC_CMDFX_DX, 1045, 98, y, 30);
    y += 16;
    d.Label("表示位置のズレY(dot)", 10, y + 2, 84);
    d.EditSpin(IDC_CMDFX_DY, 1049, 98, y, 30);
    return y + 16;
}

DLGTEMPLATE EffectDialog()
{
    cTemplateItems d = EffectCommandDialog("エフェクトの実行", 201, 165);
    LabelledCombo(d, "エフェクト", IDC_CMDFX_EFFECT, 10, 60, 116);
    // PositionRows returns 90, which puts the scale there and the pause box at 110, above the
    // buttons at 145.
    int y = PositionRows(d, 26);
    d.Label("表示倍率(%)", 10, y + 2, 84);
    d.EditSpin(IDC_CMDFX_SCALE, 1209, 98, y, 30);
    d.Check(IDC_CMDFX_PAUSE, "一時停止", 10, y + 20, 80);
    return d.t;
}

DLGTEMPLATE TypedEffectDialog(const char* caption, int cx, const char* label, int comboID)
{
    cTemplateItems d = EffectCommandDialog(caption, cx, 105);
    // The combo starts at 80 and ends 18 units before the right edge for either caller: 103 wide
    // in a dialog of 201, 97 in one of 195.
    LabelledCombo(d, label, comboID, 10, 66, cx - 98);
    LabelledCombo(d, "実行タイプ", IDC_CMDFX_RUN, 28, 66, cx - 98);
    d.Check(IDC_CMDFX_LOOP, "ループ実行", 10, 48, 80);
    return d.t;
}

DLGTEMPLATE PictureDialog()
{
    cTemplateItems d = EffectCommandDialog("ピクチャーの表示", 202, 221);
    LabelledCombo(d, "ピクチャー", IDC_CMDPIC_PICTURE, 10, 60, 116);
    // The rows from here stand at 90, 106, 122 and 138, with the pause box at 157 and the buttons
    // at 201. A further row of 16 units means raising the dialog's height of 221 too.
    int y = PositionRows(d, 26);
    d.Check(IDC_CMDPIC_FRONT, "キャラより手前に表示", 10, y + 1, 120);
    y += 16;
    d.Label("表示倍率(%)", 10, y + 2, 84);
    d.EditSpin(IDC_CMDPIC_SCALE, 1209, 98, y, 30);
    y += 16;
    LabelledCombo(d, "表示時間", IDC_CMDPIC_TIME_MODE, y, 50, 132);
    y += 16;
    d.Label("時間(1/10s)", 10, y + 2, 84);
    d.EditSpin(IDC_CMDPIC_TIME, 1114, 98, y, 36);
    d.Check(IDC_CMDPIC_PAUSE, "一時停止", 10, y + 19, 80);
    return d.t;
}

DLGTEMPLATE ScreenColorDialog()
{
    cTemplateItems d = EffectCommandDialog("画面の色を変更", 205, 225);
    d.Group(IDC_STATIC, "画面の色", 7, 6, 191, 100);
    // Each entry pairs a slider with the edit shown beside it, so a row cannot mix the ids of two
    // components.
    const struct {
        const char* lpLabel;
        int nSlider, nEdit;
    } rows[] = {{"R", IDC_CMDCOL_RED, IDC_CMDCOL_RED_VALUE},
                {"G", IDC_CMDCOL_GREEN, IDC_CMDCOL_GREEN_VALUE},
                {"B", IDC_CMDCOL_BLUE, IDC_CMDCOL_BLUE_VALUE},
                {"%", IDC_CMDCOL_STRENGTH, IDC_CMDCOL_STRENGTH_VALUE}};
    int y = 18;
    // The rows stand at 18, 34, 50 and 66, leaving y at 82. The restore box has its own fixed
    // place at 88, still inside the group, which ends at 106; a fifth row would run into it.
    for (const auto& row : rows) {
        d.Label(row.lpLabel, 14, y + 3, 10);
        d.Add(row.nSlider, eCtrlKind::Slider, "", 26, y, 110, 14);
        d.Edit(row.nEdit, 140, y + 1, 26);
        y += 16;
    }
    // The sample stands to the right of the edits, which end at 166.
    d.Add(IDC_CMDCOL_SAMPLE, eCtrlKind::Custom, "", 172, 18, 22, 22);
    d.Check(IDC_CMDCOL_RESTORE, "元の色に戻す", 14, 88, 80);
    // The last argument gives the note a height of 18 units, down to 130, which leaves 8 before
    // the label of the time.
    d.Label("※Direct3D使用時または画面が256色(8bit)の環境でのみ有効", 10, 112, 188, 18);
    d.Label("変更に要する時間(1/10s)", 10, 138, 96);
    d.EditSpin(IDC_CMDCOL_TIME, 1114, 110, 136, 30);
    d.Check(IDC_CMDCOL_FLASH, "瞬間表示", 10, 156, 80);
    d.Label("瞬間表示回数", 10, 174, 96);
    // 1209 is also the spin of the scale in the effect and picture dialogs. Control ids need to be
    // unique only within one dialog.
    d.EditSpin(IDC_CMDCOL_FLASHES, 1209, 110, 172, 26);
    return d.t;
}

DLGTEMPLATE BackgroundDialog()
{
    cTemplateItems d = EffectCommandDialog("背景の変更", 201, 71);
    // The row reads as a sentence: background number, "を", then the operation chosen in the combo.
    d.Label("背景番号", 10, 16, 40);
    d.EditSpin(IDC_CMDBACK_LAYER, 1260, 52, 14, 24);
    d.Label("を", 90, 16, 10);
    d.Combo(IDC_CMDBACK_MODE, 102, 14, 90);
    return d.t;
}

DLGTEMPLATE SoundDialog()
{
    cTemplateItems d = EffectCommandDialog("効果音の再生", 151, 85);
    LabelledCombo(d, "効果音", IDC_CMDSND_SOUND, 12, 30, 96);
    d.Check(IDC_CMDSND_ON_SCREEN, "キャラが画面外なら再生しない", 10, 34, 130);
    return d.t;
}

DLGTEMPLATE BgmDialog()
{
    cTemplateItems d = EffectCommandDialog("BGMの再生", 182, 91);
    LabelledCombo(d, "BGM", IDC_CMDBGM_BGM, 12, 20, 100);
    // The play button shares the combo's row: the combo ends at 134 and the button covers 140 ..
    // 174 of 182.
    d.Button(IDC_CMDBGM_PLAY, "再生", 140, 11, 34);
    d.Check(IDC_CMDBGM_LOOP, "ループ再生", 10, 36, 80);
    return d.t;
}

DLGTEMPLATE CodeDialog()
{
    cTemplateItems d = EffectCommandDialog("コードの実行", 311, 261);
    d.Label("コード", 10, 12, 30);
    // The edit ends at 301, the same right edge as the three texts below it.
    d.Edit(IDC_CMDCODE_TEXT, 44, 10, 257);
    // The line breaks are part of the text. Each of the three blocks is 34 units high and starts
    // 40 below the one before, so only 6 units separate them; a taller block means moving what
    // follows.
    d.Label("オブジェクト： my tg pl sys　※myは省略可\n"
            "キャラのステータス： v1～8 hp sp mhp msp cid z mark sight power imp def impd stop getsc\n"
            "システムのステータス： time scrlx scrly score life",
            10, 30, 291, 34);
    d.Label("例： hp = hp + 10　自分のHPを10増やす\n"
            "例： sys.time = tg.v3　残り時間をターゲットのキャラ変数3の値にする\n"
            "例： C5 = rand(0,5)　コモン変数5に0～5の乱数を代入する",
            10, 70, 291, 34);
    d.Label("変数： C1～255 S1～255 v1～8　演算子： = + - * / %\n"
            "関数： rand(最小値,最大値)　括弧： ( )\n"
            "※計算過程で値が-2147483648～2147483647の範囲を超えると正常な結果が得られません！",
            10, 110, 291, 34);
    // The frame covers 170 .. 220 and encloses both variable rows; the buttons below start at 241.
    d.Group(IDC_STATIC, "変数（参考、リネームに）", 7, 170, 297, 50);
    d.Label("コモン変数", 14, 186, 50);
    d.Combo(IDC_CMDCODE_COMMON_VAR, 66, 184, 124);
    // The rename button follows its combo after 4 units and belongs to the variable chosen there.
    d.Button(IDC_CMDCODE_COMMON_RENAME, "_", 194, 183, 14, 13);
    d.Label("ステージ変数", 14, 202, 50);
    d.Combo(IDC_CMDCODE_STAGE_VAR, 66, 200, 124);
    d.Button(IDC_CMDCODE_STAGE_RENAME, "_", 194, 199, 14, 13);
    return d.t;
}

} // namespace

// What is registered for each dialog id is the function that builds the template, not a finished
// template.
void RegisterEffectCommandTemplates()
{
    RegisterDialogTemplate(IDD_CMD_GRAPHIC, GraphicDialog);
    RegisterDialogTemplate(IDD_CMD_ANIME_SET, AnimeSetDialog);
    RegisterDialogTemplate(IDD_CMD_ANIME, AnimeDialog);
    RegisterDialogTemplate(IDD_CMD_EFFECT, EffectDialog);
    // TypedEffectDialog takes arguments, unlike the other builders, so a lambda without parameters
    // supplies the caption, width, label and combo id.
    RegisterDialogTemplate(IDD_CMD_CHARA_EFFECT,
                           [] { return TypedEffectDialog("キャラエフェクトの実行", 201, "キャラエフェクト", IDC_CMDFX_CHARA_EFFECT); });
    RegisterDialogTemplate(IDD_CMD_SCR_EFFECT,
                           [] { return TypedEffectDialog("画面エフェクトの実行", 195, "画面エフェクト", IDC_CMDFX_SCR_EFFECT); });
    RegisterDialogTemplate(IDD_CMD_PICTURE, PictureDialog);
    RegisterDialogTemplate(IDD_CMD_SCREEN_COLOR, ScreenColorDialog);
    RegisterDialogTemplate(IDD_CMD_BACKGROUND, BackgroundDialog);
    RegisterDialogTemplate(IDD_CMD_SOUND, SoundDialog);
    RegisterDialogTemplate(IDD_CMD_BGM, BgmDialog);
    RegisterDialogTemplate(IDD_CMD_CODE, CodeDialog);
}

// The templates of the condition chooser (170), the seven condition kind
// dialogs and the key condition dialog (204). Every combo box is a
// drop-down list, every edit with a spin a number edit with its up-down
// button beside it; OK and Cancel sit on the bottom row.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/KeyCondDlg.h"

#include "common/NativeWnd.h"

namespace {

// Without WS_THICKFRAME the user cannot drag a dialog to another size, so the fixed item positions
// below stay valid.
constexpr uint32_t kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Cancel starts 55 units right of OK, which leaves a gap of 5 after the 50 wide button. The pair
// ends at x + 105: VarDlg passes 165, so it ends at 270 in a dialog 281 wide. Keep that sum inside
// the width when moving the row.
void OkCancel(cTemplateItems& d, int x, int y)
{
    d.Button(IDC_COND_OK, "OK", x, y, 50, 14);
    d.Button(IDC_COND_CANCEL, "ｷｬﾝｾﾙ", x + 55, y, 50, 14);
}

// The spin's position is passed, not derived: callers give x + cx, such as 176 + 34 = 210, so that
// it touches the edit's right edge. Change spinX together with x or cx.
void NumberEdit(cTemplateItems& d, int edit, int spin, int x, int y, int cx, int spinX)
{
    d.Edit(edit, x, y, cx);
    d.Add(spin, eCtrlKind::Spin, "", spinX, y, 9, 12);
}

DLGTEMPLATE TypeChooser()
{
    cTemplateItems d("条件", 121, 161, kStyle);
    // Button i gets the id IDC_COND_TYPE_FIRST + i, so the seven ids must stay consecutive. The
    // captions are empty in the template. The last button spans y 130 to 150 of the 161 units.
    for (int i = 0; i < 7; ++i)
        d.Button(IDC_COND_TYPE_FIRST + i, "", 15, 10 + 20 * i, 90, 20);
    return d.t;
}

// 196 and 197: the variable combo, its rename button, the value and the
// comparison.
DLGTEMPLATE VarDlg(const char* caption, int combo)
{
    cTemplateItems d(caption, 281, 71, kStyle);
    d.Label("変数", 15, 15, 20);
    // The combo id comes from the caller, 1045 for common and 1049 for stage variables; the other
    // ids are the same in both dialogs. DistanceDlg uses 1049 as well, so an id identifies a
    // control only within its own dialog.
    d.Combo(combo, 35, 12, 115);
    d.Button(IDC_COND_RENAME, "_", 152, 12, 12, 13);
    d.Label("が", 166, 15, 10);
    NumberEdit(d, 1046, 1047, 176, 12, 34, 210);
    d.Combo(1048, 220, 12, 48);
    OkCancel(d, 165, 45);
    return d.t;
}

DLGTEMPLATE CharaVarDlg()
{
    cTemplateItems d("キャラ変数条件", 284, 71, kStyle);
    d.Label("キャラ変数", 15, 15, 41);
    d.Combo(1429, 57, 12, 104);
    d.Label("が", 167, 15, 10);
    NumberEdit(d, 1046, 1047, 178, 12, 34, 212);
    d.Combo(1048, 222, 12, 48);
    OkCancel(d, 169, 45);
    return d.t;
}

DLGTEMPLATE Status3Dlg()
{
    cTemplateItems d("ステータス条件3", 343, 75, kStyle);
    d.Combo(11174, 15, 12, 58);
    d.Label("が", 76, 15, 8);
    d.Combo(1173, 85, 12, 186);
    d.Combo(1048, 273, 12, 57);
    OkCancel(d, 228, 50);
    return d.t;
}

DLGTEMPLATE DistanceDlg()
{
    cTemplateItems d("距離条件", 140, 71, kStyle);
    d.Combo(1049, 15, 12, 30);
    NumberEdit(d, 1183, 1184, 45, 12, 16, 61);
    d.Label("(hbl)", 71, 15, 21);
    d.Combo(1048, 93, 12, 34);
    OkCancel(d, 15, 45);
    return d.t;
}

// The subject takes the left half (x 15 to 219) and the operand the right half from x 235. The
// controls of every operand kind exist side by side, none on top of another, so changing the kind
// needs no moving of controls.
DLGTEMPLATE StatusDlg()
{
    cTemplateItems d("ステータス条件", 459, 191, kStyle);
    d.Combo(11175, 15, 12, 58);
    d.Combo(1400, 15, 32, 58);
    d.Label("の", 76, 35, 8);
    d.Combo(1401, 86, 32, 74);
    d.Label("が", 164, 35, 8);
    d.Combo(11176, 15, 52, 66);
    d.Label("の", 84, 55, 8);
    d.Combo(1402, 94, 52, 111);
    d.Button(1405, "_", 207, 52, 12, 13);
    d.Label("が", 221, 55, 8);
    d.Combo(11177, 235, 12, 58);
    NumberEdit(d, 1403, 1404, 235, 32, 34, 269);
    // Here 1048 is a number edit, the lower end of the random range, while the other templates
    // that use 1048 make it a combo box.
    NumberEdit(d, 1048, 1053, 235, 52, 34, 269);
    d.Label("～", 278, 55, 8);
    NumberEdit(d, 1054, 1055, 288, 52, 34, 322);
    d.Combo(11178, 235, 72, 58);
    d.Label("の", 296, 75, 8);
    d.Combo(1176, 306, 72, 74);
    d.Combo(11179, 235, 92, 66);
    d.Label("の", 304, 95, 8);
    d.Combo(1051, 314, 92, 111);
    d.Button(1052, "_", 427, 92, 12, 13);
    d.Check(1175, "％で指定", 235, 130, 45);
    d.Combo(1407, 395, 40, 48);
    OkCancel(d, 344, 165);
    return d.t;
}

DLGTEMPLATE Status2Dlg()
{
    cTemplateItems d("ステータス条件2", 227, 91, kStyle);
    d.Combo(11174, 15, 12, 58);
    d.Label("の", 77, 15, 8);
    d.Combo(1173, 87, 12, 122);
    d.Label("が", 30, 30, 8);
    d.Combo(1397, 39, 27, 117);
    d.Combo(1048, 158, 27, 57);
    OkCancel(d, 112, 65);
    return d.t;
}

// The combo ids do not follow the order of a record's m_Key as KeyCondText names it: "←" is combo
// 1091 but key 1, the action neutral combo is 1090 but key 10, and "any direction" is 1107 but key
// 9. An id minus 1089 is therefore not a key index.
DLGTEMPLATE KeyCondDlg()
{
    cTemplateItems d("キー条件", 290, 271, kStyle);
    d.Group(IDC_STATIC, "キー", 15, 15, 259, 125);
    d.Label("方向キーニュートラル", 25, 25, 82);
    d.Combo(1089, 108, 22, 20);
    d.Label("アクションキーニュートラル", 138, 25, 106);
    d.Combo(1090, 246, 22, 20);
    const char* arrows[] = {"←", "→", "↑", "↓"};
    const char* diagonals[] = {"←↑", "←↓", "→↑", "→↓"};
    const char* left[] = {"Z", "X", "C", "V"};
    const char* right[] = {"A", "S", "D", "F"};
    // Each row takes one id from each of four runs. Row 3 has y = 105 and the combos 1094, 1098,
    // 1102 and 1106. Combos sit 3 units above their labels so that the texts line up.
    for (int i = 0; i < 4; ++i) {
        const int y = 45 + 20 * i;
        d.Label(arrows[i], 25, y, 10);
        d.Combo(1091 + i, 37, y - 3, 20);
        d.Label(diagonals[i], 70, y, 16);
        d.Combo(1095 + i, 88, y - 3, 20);
        d.Label(left[i], 145, y, 8);
        d.Combo(1099 + i, 156, y - 3, 20);
        d.Label(right[i], 190, y, 8);
        d.Combo(1103 + i, 201, y - 3, 20);
    }
    d.Label("方向キーのいずれか", 25, 125, 74);
    d.Combo(1107, 100, 122, 20);
    d.Check(IDC_KEY_FACING, "「→」を「前」、「←」を「後ろ」に置き換える", 15, 150, 240);
    d.Label("「押」の入力時間(1/60s)", 15, 170, 94);
    NumberEdit(d, IDC_KEY_PRESS_MIN, 1039, 110, 167, 23, 133);
    d.Label("～", 144, 170, 8);
    NumberEdit(d, IDC_KEY_PRESS_MAX, 1110, 154, 167, 23, 177);
    d.Check(IDC_KEY_UNBOUNDED, "1～∞", 189, 170, 33);
    d.Label("※「離」は「1～∞」で固定される", 110, 190, 170);
    d.Label("判定タイプ", 15, 210, 42);
    d.Combo(IDC_KEY_JUDGE, 58, 207, 100);
    d.Button(IDC_COND_OK, "OK", 174, 245, 50, 14);
    d.Button(IDC_COND_CANCEL, "ｷｬﾝｾﾙ", 229, 245, 50, 14);
    return d.t;
}

} // namespace

// The builders are handed over as functions under their dialog ids. VarDlg needs a caption and a
// combo id, so two lambdas supply them and give one layout two registrations.
void RegisterCondTemplates()
{
    RegisterDialogTemplate(IDD_COND_TYPE, TypeChooser);
    RegisterDialogTemplate(IDD_COND_COMMON_VAR, [] { return VarDlg("コモン変数条件", 1045); });
    RegisterDialogTemplate(IDD_COND_STAGE_VAR, [] { return VarDlg("ステージ変数条件", 1049); });
    RegisterDialogTemplate(IDD_COND_CHARA_VAR, CharaVarDlg);
    RegisterDialogTemplate(IDD_COND_STATUS, StatusDlg);
    RegisterDialogTemplate(IDD_COND_STATUS2, Status2Dlg);
    RegisterDialogTemplate(IDD_COND_STATUS3, Status3Dlg);
    RegisterDialogTemplate(IDD_COND_DISTANCE, DistanceDlg);
    RegisterDialogTemplate(IDD_KEY_COND, KeyCondDlg);
}

// The templates of the flow page (201), the command picker (205) and the
// command dialogs. Every command dialog has OK and "ｷｬﾝｾﾙ" side by side at its bottom and an
// unused picture control 1075 at its top left.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdFlowDlg.h"
#include "editor/flow/CmdGameWaitDlg.h"
#include "editor/flow/CmdMessageDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdShotDlg.h"
#include "editor/flow/CmdStageClearDlg.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/FlowPage.h"

namespace {

// The frame of the picker and the command dialogs, which open as windows of their own with a
// caption and a close box.
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The flows at the left, the selected flow's values, conditions and key
// conditions in the middle, its commands at the right; the step buttons,
// "No.n", the preview and "継承" below the middle column.
DLGTEMPLATE FlowPage()
{
    // The flow page is a child window, so it has neither the caption nor the popup style of the
    // other templates here.
    cTemplateItems d("4", 600, 300, WS_CHILD);
    d.Label("フロー", 7, 6, 40);
    d.Add(IDC_FLOW_LIST, eCtrlKind::ListBox, "", 7, 16, 110, 242, LBS_EXTENDEDSEL);
    d.Button(IDC_FLOW_INSERT, "挿入", 7, 262, 52);
    d.Button(IDC_FLOW_DELETE, "削除", 65, 262, 52);

    // Left edge of the middle column; its items are placed relative to it. The column is 268 units
    // wide and ends at 393, just short of the command column at 400.
    const int x = 125;
    d.Label("ID", x, 8, 12);
    d.Combo(IDC_FLOW_ID, x + 14, 6, 34);
    d.Label("グループ", x + 56, 8, 34);
    d.Combo(IDC_FLOW_GROUP, x + 92, 6, 34);
    d.Check(IDC_FLOW_TEST_ONLY, "テストプレイ専用", x + 136, 7, 90);
    d.Label("タイミング", x, 24, 40);
    d.Combo(IDC_FLOW_TIMING, x + 44, 22, 180);
    d.Add(IDC_FLOW_NOTE, eCtrlKind::Static, "注釈（仮）", x, 38, 268, 8);

    d.Group(IDC_STATIC, "基本条件", x, 50, 268, 90);
    // LBS_EXTENDEDSEL lets several rows be selected with Shift and Ctrl. The list ends at x + 220,
    // and the buttons run from x + 224 to x + 262, leaving the same margin of 6 units as at the
    // left of the box.
    d.Add(IDC_FLOW_CONDS, eCtrlKind::ListBox, "", x + 6, 61, 214, 44, LBS_EXTENDEDSEL);
    d.Button(IDC_FLOW_COND_INSERT, "挿入", x + 224, 61, 38);
    d.Button(IDC_FLOW_COND_EDIT, "編集", x + 224, 76, 38);
    d.Button(IDC_FLOW_COND_DELETE, "削除", x + 224, 91, 38);
    d.Label("判定タイプ", x + 6, 111, 40);
    d.Combo(IDC_FLOW_COND_JUDGE, x + 50, 109, 130);
    d.Check(IDC_FLOW_COND_LATCH, "一度成立すると、以後無条件で成立", x + 6, 126, 200);

    d.Group(IDC_STATIC, "キー条件", x, 144, 268, 96);
    d.Add(IDC_FLOW_KEYS, eCtrlKind::ListBox, "", x + 6, 155, 214, 36, LBS_EXTENDEDSEL);
    d.Button(IDC_FLOW_KEY_INSERT, "挿入", x + 224, 155, 38);
    d.Button(IDC_FLOW_KEY_EDIT, "編集", x + 224, 170, 38);
    d.Button(IDC_FLOW_KEY_DELETE, "削除", x + 224, 185, 38);
    d.Label("条件が複数時の入力のしやすさ", x + 6, 198, 113);
    // An edit and its spin are added together: the edit's id comes first, then the spin's, then
    // position and width.
    d.EditSpin(IDC_FLOW_KEY_EASE, 1090, x + 120, 196, 22);
    // The caption has a line break, so a height of 20 is passed to make room for both lines.
    d.Check(IDC_FLOW_KEY_REPEAT, "押しっ放しによる連続実行を許可\n※最後のキーが「1～∞」の時のみ有効", x + 6, 212, 250,
            20);

    d.Check(IDC_FLOW_INHERIT, "継承", x, 250, 36);
    d.Button(IDC_CHARA_PREV, "←", x + 44, 248, 20, 13);
    d.Button(IDC_CHARA_NEXT, "→", x + 66, 248, 20, 13);
    d.Add(IDC_CHARA_NO, eCtrlKind::Static, "No.", x + 92, 250, 50, 10);
    d.Add(IDC_CHARA_PREVIEW, eCtrlKind::Custom, "", x + 150, 244, 22, 22);
    d.Button(IDC_FLOW_TEST, "テスト", x + 200, 262, 40);

    // Left edge of the command column. The list is 193 wide and ends at 593, which is also where
    // the Cancel button ends (400 + 143 + 50).
    const int cx = 400;
    d.Label("コマンド", cx, 6, 40);
    d.Add(IDC_FLOW_COMMANDS, eCtrlKind::ListBox, "", cx, 16, 193, 242, LBS_EXTENDEDSEL);
    d.Button(IDC_FLOW_CMD_INSERT, "挿入", cx, 262, 40);
    d.Button(IDC_FLOW_CMD_EDIT, "編集", cx + 44, 262, 40);
    d.Button(IDC_FLOW_CMD_DELETE, "削除", cx + 88, 262, 40);
    d.Button(IDC_FLOW_OK, "OK", cx + 88, 280, 50, 14);
    d.Button(IDC_FLOW_CANCEL, "ｷｬﾝｾﾙ", cx + 143, 280, 50, 14);
    return d.t;
}

// Three columns of 94 x 17 buttons 18 units apart (wide enough for the
// longest names): kinds 1 .. 15, 16 .. 30, 31 .. 36 with the unused ids
// after them; three narrow unused buttons at the right edge.
DLGTEMPLATE PickerDialog()
{
    cTemplateItems d("コマンド", 322, 289, kDialogStyle);
    d.Add(1006, eCtrlKind::Custom, "", 0, 0, 8, 8);
    // First and last button id of each column, both included. The first two hold 15 buttons each,
    // the last 12, because one id in its range is left out.
    const int columns[3][2] = {{1267, 1281}, {1282, 1296}, {1297, 1309}};
    for (int c = 0; c < 3; ++c) {
        // Counts the buttons placed and not the ids, so the skipped id leaves no gap: 1298 is in
        // row 1 and 1300 in row 2, at y = 10 + 36 = 46. The fifteenth button starts at 262 and
        // ends at 279, inside the height of 289.
        int row = 0;
        for (int id = columns[c][0]; id <= columns[c][1]; ++id) {
            if (id == 1299)
                continue;
            d.Button(id, "", 15 + 99 * c, 10 + 18 * row, 94, 17);
            ++row;
        }
    }
    // The third column ends at 213 + 94 = 307, so these fit between it and the right edge at 322.
    for (int i = 0; i < 3; ++i)
        d.Button(1310 + i, "", 309, 222 + 20 * i, 7, 20);
    return d.t;
}

// A command dialog of cx x cy units: the picture, OK and Cancel.
cTemplateItems CommandDialog(const char* caption, int cx, int cy)
{
    // Returned by value so that each dialog can add its own controls to the common ones before
    // handing out d.t.
    cTemplateItems d(caption, cx, cy, kDialogStyle);
    d.Add(1075, eCtrlKind::Custom, "", 0, 0, 8, 8);
    // The two buttons lie 6 units apart around the middle: for cx = 162 they cover 28 to 78 and 84
    // to 134. They take the lowest 20 units, so a dialog's own controls have to end above cy - 20.
    d.Button(IDC_CMD_OK, "OK", cx / 2 - 53, cy - 20, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", cx / 2 + 3, cy - 20, 50, 14);
    return d;
}

DLGTEMPLATE FlowDialog()
{
    // The controls end well above the buttons, which start at 91 - 20 = 71.
    cTemplateItems d = CommandDialog("フローの操作", 175, 91);
    d.Label("操作", 10, 12, 50);
    d.Combo(IDC_CMDFLOW_OP, 64, 10, 100);
    d.Label("操作対象", 10, 30, 50);
    d.Combo(IDC_CMDFLOW_TARGET, 64, 28, 100);
    d.Label("ID", 10, 48, 50);
    d.Combo(IDC_CMDFLOW_ID, 64, 46, 40);
    return d.t;
}

DLGTEMPLATE StageClearDialog()
{
    cTemplateItems d = CommandDialog("ステージクリア", 162, 135);
    d.Label("ステージの移行", 10, 12, 56);
    d.Combo(IDC_CMDCLEAR_MODE, 70, 10, 82);
    d.Label("番号", 10, 30, 56);
    d.EditSpin(IDC_CMDCLEAR_NUMBER, 1315, 70, 28, 30);
    // The box ends at 48 + 58 = 106, and the buttons begin at 115. A further row inside it would
    // need a larger height for both the box and the dialog.
    d.Group(IDC_STATIC, "ワールドマップ", 7, 48, 148, 58);
    d.Check(IDC_CMDCLEAR_WARP, "ワールドマップ上のワープ", 14, 60, 120);
    d.Label("X", 14, 78, 10);
    d.EditSpin(IDC_CMDCLEAR_X, 1317, 26, 76, 30);
    d.Label("Y", 76, 78, 10);
    d.EditSpin(IDC_CMDCLEAR_Y, 1319, 88, 76, 30);
    return d.t;
}

DLGTEMPLATE GameWaitDialog()
{
    cTemplateItems d = CommandDialog("ゲームウエイト", 125, 71);
    d.Label("実行時間(1/10s)", 10, 14, 60);
    // Spin 1114 also appears in the message dialog below. Control ids need to be unique only
    // within one dialog, so this causes no clash.
    d.EditSpin(IDC_CMDWAIT_TIME, 1114, 74, 12, 30);
    return d.t;
}

DLGTEMPLATE MessageDialog()
{
    cTemplateItems d = CommandDialog("メッセージ", 301, 471);
    d.Add(IDC_CMDMSG_TEXT, eCtrlKind::Edit, "", 10, 10, 200, 250, ES_MULTILINE);
    // Running top of the current row, so a row put in between shifts all that follow. Labels sit 2
    // units and check boxes 1 unit lower than the edits and combos, to line up with their text.
    int y = 268;
    d.Label("表示位置", 10, y + 2, 70);
    d.Combo(IDC_CMDMSG_POS, 84, y, 110);
    y += 16;
    d.Label("座標X(bl)", 10, y + 2, 40);
    d.EditSpin(IDC_CMDMSG_X, 1207, 52, y, 26);
    d.Label("座標Y(bl)", 100, y + 2, 40);
    d.EditSpin(IDC_CMDMSG_Y, 1211, 142, y, 26);
    y += 16;
    d.Label("表示位置のズレX(dot)", 10, y + 2, 80);
    d.EditSpin(IDC_CMDMSG_DX, 1045, 92, y, 30);
    d.Label("表示位置のズレY(dot)", 140, y + 2, 80);
    d.EditSpin(IDC_CMDMSG_DY, 1049, 222, y, 30);
    y += 16;
    d.Check(IDC_CMDMSG_FIT, "ウインドウが画面からはみ出ないように自動調整", 10, y + 1, 220);
    y += 16;
    d.Label("表示時間", 10, y + 2, 70);
    d.Combo(IDC_CMDMSG_TIME_MODE, 84, y, 130);
    y += 16;
    d.Label("時間(1/10s)", 10, y + 2, 70);
    d.EditSpin(IDC_CMDMSG_TIME, 1114, 84, y, 36);
    d.Check(IDC_CMDMSG_PAUSE, "一時停止", 140, y + 1, 60);
    y += 16;
    d.Check(IDC_CMDMSG_VARS, "#C1～255. でコモン変数、 #S1～255. でステージ変数を表示", 10, y + 1, 280);
    y += 12;
    d.Label("例: #C1. はコモン変数1の値。番号の後に _ と桁数、z（桁数まで0で埋める）、"
            "p（正の値に＋を付ける）を続けられます（#C1_3zp.）。",
            20, y, 270, 18);
    // Clears the two-line example above, which is 18 high. The last box then starts at 398 and
    // ends at 444, with the buttons at 471 - 20 = 451; only 7 units are left before the dialog has
    // to grow.
    y += 22;
    d.Group(IDC_STATIC, "変数（参考、リネームに）", 7, y, 287, 46);
    d.Label("コモン変数", 14, y + 14, 50);
    d.Combo(IDC_CMDMSG_COMMON_VAR, 66, y + 12, 124);
    d.Button(IDC_CMDMSG_COMMON_RENAME, "_", 194, y + 11, 14, 13);
    d.Label("ステージ変数", 14, y + 30, 50);
    d.Combo(IDC_CMDMSG_STAGE_VAR, 66, y + 28, 124);
    d.Button(IDC_CMDMSG_STAGE_RENAME, "_", 194, y + 27, 14, 13);
    return d.t;
}

} // namespace

// Registers each template function under its dialog id. The functions are passed and not called,
// so no template is built here. Those of this file are in an unnamed namespace, which makes this
// the place where a new one has to be entered. The last three calls bring in the templates of the
// move, shot and effect commands.
void RegisterCommandTemplates()
{
    RegisterDialogTemplate(IDD_CHARA_FLOW, FlowPage);
    RegisterDialogTemplate(IDD_CMD_PICKER, PickerDialog);
    RegisterDialogTemplate(IDD_CMD_FLOW, FlowDialog);
    RegisterDialogTemplate(IDD_CMD_STAGE_CLEAR, StageClearDialog);
    RegisterDialogTemplate(IDD_CMD_GAME_WAIT, GameWaitDialog);
    RegisterDialogTemplate(IDD_CMD_MESSAGE, MessageDialog);
    RegisterMoveCommandTemplates();
    RegisterShotCommandTemplates();
    RegisterEffectCommandTemplates();
}

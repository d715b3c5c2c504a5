// The templates of the command picker (205) and of the command dialogs.
// Every command dialog has OK and "ｷｬﾝｾﾙ" side by side at its bottom and an
// unused picture control 1075 at its top left.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdFlowDlg.h"
#include "editor/flow/CmdGameWaitDlg.h"
#include "editor/flow/CmdMessageDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdStageClearDlg.h"

namespace {

constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Three columns of 70 x 17 buttons 18 units apart: kinds 1 .. 15, 16 .. 30,
// 31 .. 36 with the unused ids after them; three narrow unused buttons at
// the right edge.
DLGTEMPLATE PickerDialog()
{
    cTemplateItems d("コマンド", 250, 289, kDialogStyle);
    d.Add(1006, eCtrlKind::Custom, "", 0, 0, 8, 8);
    const int columns[3][2] = {{1267, 1281}, {1282, 1296}, {1297, 1309}};
    for (int c = 0; c < 3; ++c) {
        int row = 0;
        for (int id = columns[c][0]; id <= columns[c][1]; ++id) {
            if (id == 1299)
                continue;
            d.Button(id, "", 15 + 75 * c, 10 + 18 * row, 70, 17);
            ++row;
        }
    }
    for (int i = 0; i < 3; ++i)
        d.Button(1310 + i, "", 237, 222 + 20 * i, 7, 20);
    return d.t;
}

// A command dialog of cx x cy units: the picture, OK and Cancel.
cTemplateItems CommandDialog(const char* caption, int cx, int cy)
{
    cTemplateItems d(caption, cx, cy, kDialogStyle);
    d.Add(1075, eCtrlKind::Custom, "", 0, 0, 8, 8);
    d.Button(IDC_CMD_OK, "OK", cx / 2 - 53, cy - 20, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", cx / 2 + 3, cy - 20, 50, 14);
    return d;
}

DLGTEMPLATE FlowDialog()
{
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
    d.EditSpin(IDC_CMDWAIT_TIME, 1114, 74, 12, 30);
    return d.t;
}

DLGTEMPLATE MessageDialog()
{
    cTemplateItems d = CommandDialog("メッセージ", 301, 471);
    d.Add(IDC_CMDMSG_TEXT, eCtrlKind::Edit, "", 10, 10, 200, 250, ES_MULTILINE);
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
    y += 22;
    d.Group(IDC_STATIC, "変数（参考、リネームに）", 7, y, 287, 46);
    d.Label("コモン変数", 14, y + 14, 50);
    d.Combo(IDC_CMDMSG_COMMON_VAR, 66, y + 12, 110);
    d.Button(IDC_CMDMSG_COMMON_RENAME, "_", 180, y + 11, 14, 13);
    d.Label("ステージ変数", 14, y + 30, 50);
    d.Combo(IDC_CMDMSG_STAGE_VAR, 66, y + 28, 110);
    d.Button(IDC_CMDMSG_STAGE_RENAME, "_", 180, y + 27, 14, 13);
    return d.t;
}

} // namespace

void RegisterCommandTemplates()
{
    RegisterDialogTemplate(IDD_CMD_PICKER, PickerDialog);
    RegisterDialogTemplate(IDD_CMD_FLOW, FlowDialog);
    RegisterDialogTemplate(IDD_CMD_STAGE_CLEAR, StageClearDialog);
    RegisterDialogTemplate(IDD_CMD_GAME_WAIT, GameWaitDialog);
    RegisterDialogTemplate(IDD_CMD_MESSAGE, MessageDialog);
}

// The templates of the block page (137), the item data window's pages (202,
// 203), the item command picker (216) and the item flow dialog (217). The
// entry pages have a row per inheritance group: the "継承→" box, the label,
// the controls; the step buttons, the entry number and the previews sit at
// the right.
#include "editor/app/TemplateItems.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/BlockPage.h"
#include "editor/database/CmdItemFlowDlg.h"
#include "editor/database/ItemBasicPage.h"
#include "editor/database/ItemCmdPicker.h"
#include "editor/database/ItemEffectPage.h"
#include "editor/flow/CommandDlg.h"

namespace {

// Pages are children that sit inside a sheet, so they have no caption; the two dialogs are popups
// of their own.
constexpr uint32_t kPageStyle = WS_CHILD;
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kRowH = 16;
// Columns shared by the row helpers: the boxes start at 7, labels at 46, controls at 150, and the
// step buttons and preview at 400.
constexpr int kLabelX = 46;
constexpr int kCtrlX = 150;
constexpr int kSideX = 400;

void InheritBox(cTemplateItems& d, int id, int y, const char* text = "継承→")
{
    // 36 units from 7 end at 43, just short of the label column at 46.
    d.Check(id, text, 7, y + 1, 36);
}

// Takes no y because everything here has a fixed place beside the rows, so the builders can call
// it after the last row. The buttons span 400 to 420 and 422 to 442, inside the 470-unit page
// width.
void StepAndPreview(cTemplateItems& d)
{
    d.Add(IDC_ENTRY_SAMPLE, eCtrlKind::Custom, "", 0, 0, 8, 8);
    d.Button(IDC_ENTRY_PREV, "←", kSideX, 6, 20, 13);
    d.Button(IDC_ENTRY_NEXT, "→", kSideX + 22, 6, 20, 13);
    d.Add(IDC_ENTRY_NO, eCtrlKind::Static, "No.999", kSideX, 24, 60, 10);
    d.Add(IDC_ENTRY_PREVIEW, eCtrlKind::Custom, "", kSideX, 38, 22, 22);
}

// The source combos, the name and the condition rows shared by 137 and 202;
// returns the next row's y.
int SourceNameConds(cTemplateItems& d, const char* nameLabel)
{
    d.Label("継承パレット", 7, 8, 56);
    d.Combo(IDC_ENTRY_SRC_KIND, 64, 6, 100);
    d.Label("継承データ", 172, 8, 48);
    d.Combo(IDC_ENTRY_SRC_ENTRY, 222, 6, 160);
    // From here y moves down row by row: name 26, conditions 42, judge type 88, latch check 104.
    // The function returns 120, where the caller's first own row goes.
    int y = 26;
    InheritBox(d, 1024, y);
    d.Label(nameLabel, kLabelX, y + 2, 100);
    d.Edit(IDC_ENTRY_NAME, kCtrlX, y, 130);
    y += kRowH;
    InheritBox(d, 1025, y);
    d.Label("出現条件", kLabelX, y + 2, 100);
    d.Add(IDC_ENTRY_CONDS, eCtrlKind::ListBox, "", kCtrlX, y, 190, 44);
    d.Button(IDC_ENTRY_COND_INSERT, "挿入", kCtrlX + 194, y, 36);
    d.Button(IDC_ENTRY_COND_EDIT, "編集", kCtrlX + 194, y + 15, 36);
    d.Button(IDC_ENTRY_COND_DELETE, "削除", kCtrlX + 194, y + 30, 36);
    // The list takes 44 units instead of one row, so the step is 46 and leaves a gap of 2 before
    // the judge row.
    y += 46;
    d.Label("判定タイプ", kLabelX, y + 2, 100);
    d.Combo(IDC_ENTRY_COND_JUDGE, kCtrlX, y, 140);
    y += kRowH;
    d.Check(IDC_ENTRY_COND_LATCH, "一度条件が成立すると、以後無条件で成立", kCtrlX, y + 1, 220);
    return y + kRowH;
}

// The box id is a parameter because the same row carries 1026 on the block page and 1028 on the
// item page. Its preview starts 4 units above y and is 22 high, ending at y + 18, which is why
// callers advance by kRowH + 4 after this row.
void GraphicRow(cTemplateItems& d, int box, int y)
{
    InheritBox(d, box, y);
    d.Label("グラフィック", kLabelX, y + 2, 60);
    d.Combo(IDC_ENTRY_GRAPHIC_KIND, kCtrlX, y, 60);
    d.EditSpin(IDC_ENTRY_CELL, IDC_ENTRY_CELL_SPIN, kCtrlX + 64, y, 30);
    d.Button(IDC_ENTRY_CELL_LIST, "一覧", kCtrlX + 106, y, 28, 12);
    d.Label("コマ", kCtrlX + 140, y + 2, 20);
    d.EditSpin(IDC_ENTRY_FRAME, IDC_ENTRY_FRAME_SPIN, kCtrlX + 162, y, 30);
    d.Add(IDC_ENTRY_PREVIEW2, eCtrlKind::Custom, "", kCtrlX + 206, y - 4, 22, 22);
}

void TransparentRow(cTemplateItems& d, int box, int y)
{
    InheritBox(d, box, y);
    d.Label("透明", kLabelX, y + 2, 100);
    d.Combo(IDC_ENTRY_TRANSPARENT, kCtrlX, y, 50);
}

// Like the other shared rows it gets its box id from the page: 1029 for blocks, 1031 for items. It
// leaves y to the caller, which must advance by kRowH before adding another row.
void MarkRow(cTemplateItems& d, int box, int y)
{
    InheritBox(d, box, y);
    d.Label("マーク", kLabelX, y + 2, 100);
    d.Combo(IDC_ENTRY_MARK_KIND, kCtrlX, y, 100);
    d.EditSpin(IDC_ENTRY_MARK, IDC_ENTRY_MARK_SPIN, kCtrlX + 106, y, 30);
    d.Button(IDC_ENTRY_MARK_LIST, "一覧", kCtrlX + 148, y, 28, 12);
}

// The box ids 1024 to 1034 must agree with the kInherit table of the block page, which ties each
// box to its flag and controls. After the shared part ends at 120 the rows lie at 120, 140, 156,
// 172, 188, 204, 220, 236 and 252, so the last still fits the height of 330.
DLGTEMPLATE BlockPage()
{
    cTemplateItems d("ブロックデータ", 470, 330, kPageStyle);
    int y = SourceNameConds(d, "ブロック名");
    GraphicRow(d, 1026, y);
    y += kRowH + 4;
    InheritBox(d, 1027, y);
    // The check's own text serves as the row's label, so it stands in the label column and may run
    // on across the control column.
    d.Check(IDC_BLOCK_FRONT, "キャラより手前に表示", kLabelX, y + 1, 120);
    y += kRowH;
    TransparentRow(d, 1028, y);
    y += kRowH;
    MarkRow(d, 1029, y);
    y += kRowH;
    InheritBox(d, 1030, y);
    d.Label("ブロックタイプ", kLabelX, y + 2, 100);
    d.Combo(IDC_BLOCK_TYPE, kCtrlX, y, 120);
    y += kRowH;
    InheritBox(d, 1031, y);
    d.Label("無効勢力", kLabelX, y + 2, 100);
    d.Combo(IDC_BLOCK_FACTION, kCtrlX, y, 40);
    y += kRowH;
    InheritBox(d, 1032, y);
    d.Label("アクション", kLabelX, y + 2, 100);
    d.Combo(IDC_BLOCK_ACTION, kCtrlX, y, 110);
    d.Label("X = ", kCtrlX + 116, y + 2, 16);
    d.EditSpin(IDC_BLOCK_X, IDC_BLOCK_X_SPIN, kCtrlX + 134, y, 36);
    y += kRowH;
    InheritBox(d, 1033, y);
    d.Label("取得アイテム", kLabelX, y + 2, 100);
    d.Combo(IDC_BLOCK_DROP_KIND, kCtrlX, y, 80);
    d.Combo(IDC_BLOCK_DROP_ITEM, kCtrlX + 84, y, 130);
    y += kRowH;
    InheritBox(d, 1034, y);
    d.Check(IDC_BLOCK_NO_SUMMON, "ブロック召喚を無効化（ブロック召喚による変更を許可しない）", kLabelX, y + 1, 300);
    StepAndPreview(d);
    return d.t;
}

DLGTEMPLATE ItemBasicPage()
{
    cTemplateItems d("1", 470, 300, kPageStyle);
    int y = SourceNameConds(d, "アイテム名");
    const char* offsets[2] = {"初期位置のズレX(dot)", "初期位置のズレY(dot)"};
    // One line per offset row: inheritance box, edit field, spin button. The order matches the
    // offsets texts, since one index picks from both.
    const int ids[2][3] = {{1026, IDC_ITEM_OFFSET_X, IDC_ITEM_OFFSET_X_SPIN}, {1027, IDC_ITEM_OFFSET_Y, IDC_ITEM_OFFSET_Y_SPIN}};
    for (int i = 0; i < 2; ++i) {
        InheritBox(d, ids[i][0], y);
        d.Label(offsets[i], kLabelX, y + 2, 100);
        d.EditSpin(ids[i][1], ids[i][2], kCtrlX, y, 36);
        y += kRowH;
    }
    GraphicRow(d, 1028, y);
    y += kRowH + 4;
    InheritBox(d, 1029, y);
    d.Label("Z座標", kLabelX, y + 2, 100);
    d.EditSpin(IDC_ITEM_Z, IDC_ITEM_Z_SPIN, kCtrlX, y, 24);
    d.Label("※値が大きいほど手前に表示されます", kCtrlX + 40, y + 2, 160);
    y += kRowH;
    TransparentRow(d, 1030, y);
    y += kRowH;
    MarkRow(d, 1031, y);
    // Kept in the template, never shown.
    InheritBox(d, IDC_ITEM_UNUSED_BOX, y + kRowH);
    StepAndPreview(d);
    return d.t;
}

// The three group frames have fixed places, so y is set afresh for each to 10 units below the
// frame's top: 12, 42 and 104. A row added to one group needs its frame height and the frames
// below changed by hand. The middle group's rows at 42, 58 and 74 fill its frame exactly to 90.
DLGTEMPLATE ItemEffectPage()
{
    cTemplateItems d("2", 470, 300, kPageStyle);
    d.Group(IDC_STATIC, "状態", 4, 2, 380, 26);
    int y = 12;
    InheritBox(d, 1024, y);
    d.Label("巨大化", kLabelX, y + 2, 100);
    d.Combo(IDC_ITEM_GIANT, kCtrlX, y, 60);
    d.Group(IDC_STATIC, "取得", 4, 32, 380, 58);
    y = 42;
    InheritBox(d, 1025, y);
    d.Label("取得タイプ", kLabelX, y + 2, 100);
    d.Combo(IDC_ITEM_PICKUP, kCtrlX, y, 90);
    y += kRowH;
    InheritBox(d, 1026, y);
    d.Check(IDC_ITEM_SHOW_ON_PICKUP, "取得時、キャラの頭上にアイテムを表示", kLabelX, y + 1, 200);
    y += kRowH;
    InheritBox(d, 1027, y);
    d.Label("効果音", kLabelX, y + 2, 100);
    d.Combo(IDC_ITEM_SOUND, kCtrlX, y, 130);
    d.Group(IDC_STATIC, "効果", 4, 94, 380, 200);
    y = 104;
    // The arrow points down because the controls this box governs lie beneath it, not to its
    // right. The list runs from 118 to 288, inside the frame that ends at 294.
    InheritBox(d, 1028, y, "継承↓");
    d.Add(IDC_ITEM_COMMANDS, eCtrlKind::ListBox, "", 10, y + 14, 330, 170);
    d.Button(IDC_ITEM_CMD_INSERT, "挿入", 344, y + 14, 36);
    d.Button(IDC_ITEM_CMD_EDIT, "編集", 344, y + 29, 36);
    d.Button(IDC_ITEM_CMD_DELETE, "削除", 344, y + 44, 36);
    StepAndPreview(d);
    return d.t;
}

// Two columns of 70 x 17 buttons 18 units apart (1267 .. 1281, 1282 ..
// 1296) and a narrow column of the unused ids at the right.
DLGTEMPLATE ItemPickerDialog()
{
    // Buttons wide enough for the longest names.
    cTemplateItems d("コマンド", 225, 291, kDialogStyle);
    d.Add(1006, eCtrlKind::Custom, "", 0, 0, 8, 8);
    // Ids run down a column before going on to the next: c = 1, row = 0 gives 1282 at x 114. The
    // first column ends at 109 and the second at 208, just before the narrow column at 210, so the
    // buttons cannot grow wider without moving that column.
    for (int c = 0; c < 2; ++c)
        for (int row = 0; row < 15; ++row)
            d.Button(1267 + 15 * c + row, "", 15 + 99 * c, 10 + 18 * row, 94, 17);
    int row = 0;
    // The row counter advances only when a button is added, so skipping 1299 leaves no gap: 1298
    // takes row 1 and 1300 row 2. The 16 ids less one make 15 rows, level with the wide columns.
    for (int id = 1297; id <= 1312; ++id) {
        if (id == 1299)
            continue;
        d.Button(id, "", 210, 10 + 18 * row++, 8, 17);
    }
    return d.t;
}

DLGTEMPLATE ItemFlowDialog()
{
    cTemplateItems d("フローの操作", 150, 91, kDialogStyle);
    d.Add(1075, eCtrlKind::Custom, "", 0, 0, 8, 8);
    d.Label("操作", 10, 12, 40);
    d.Combo(IDC_ITEMFLOW_OP, 54, 10, 80);
    d.Label("削除ID", 10, 30, 40);
    d.Combo(IDC_ITEMFLOW_ID, 54, 28, 80);
    d.Button(IDC_ITEMFLOW_SET, "フローの設定", 54, 46, 80, 14);
    // The two buttons span 22 to 72 and 78 to 128, which leaves 22 units on either side of the
    // 150-unit dialog.
    d.Button(IDC_CMD_OK, "OK", 22, 71, 50, 14);
    d.Button(IDC_CMD_CANCEL, "ｷｬﾝｾﾙ", 78, 71, 50, 14);
    return d.t;
}

} // namespace

// Hands over the builder functions by dialog id. The block sheet calls this each time it creates
// its pages, so registering the same id again has to be harmless. The command templates are
// registered along with these.
void RegisterBlockItemTemplates()
{
    RegisterDialogTemplate(IDD_BLOCK_PAGE, BlockPage);
    RegisterDialogTemplate(IDD_ITEM_BASIC, ItemBasicPage);
    RegisterDialogTemplate(IDD_ITEM_EFFECT, ItemEffectPage);
    RegisterDialogTemplate(IDD_ITEM_CMD_PICKER, ItemPickerDialog);
    RegisterDialogTemplate(IDD_CMD_ITEM_FLOW, ItemFlowDialog);
    RegisterCommandTemplates();
}

// The templates of the command picker (205) and of the command dialogs.
// Every command dialog has OK and "ｷｬﾝｾﾙ" side by side at its bottom and an
// unused picture control 1075 at its top left.
#include "editor/app/TemplateItems.h"
#include "editor/flow/CmdPicker.h"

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

} // namespace

void RegisterCommandTemplates()
{
    RegisterDialogTemplate(IDD_CMD_PICKER, PickerDialog);
}

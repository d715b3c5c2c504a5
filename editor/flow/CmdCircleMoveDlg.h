// cCmdCircleMoveDlg: "円移動" (dialog 260), the movement along a circle. It
// keeps its values in the movement record: the rotation in the direction
// member, the start and end angles in the angle and distance members, the
// radius (hbl) in the extra member, and the angle step in the speed. The
// setting type says whether the time or the angle step is given, and only
// that one's edits are enabled; the anime combo follows
// "移動アニメにしない". OK stores without a check. A command without a
// movement record (new, or read so from a file) is given a default one.
#pragma once

#include "editor/flow/CmdCtrlSet.h"

#include "data/EdMove.h"

enum : int {
    IDD_CMD_CIRCLE_MOVE = 260,
    IDC_CIRCLE_ROTATION = 1264,
    IDC_CIRCLE_MIRROR_X = 1144,
    IDC_CIRCLE_MIRROR_Y = 1145,
    IDC_CIRCLE_NO_HORIZONTAL = 1146,
    IDC_CIRCLE_NO_VERTICAL = 1148,
    IDC_CIRCLE_KEEP_FACING = 1399,
    IDC_CIRCLE_SETTING = 1126,
    IDC_CIRCLE_SPEED = 1118,
    IDC_CIRCLE_SPEED_CLONE = 1120,
    IDC_CIRCLE_START = 1382,
    IDC_CIRCLE_START_CLONE = 1384,
    IDC_CIRCLE_END = 1124,
    IDC_CIRCLE_END_CLONE = 11241,
    IDC_CIRCLE_RADIUS = 1183,
    IDC_CIRCLE_RADIUS_CLONE = 1386,
    IDC_CIRCLE_NO_MOVE_ANIME = 1400,
};

class cCmdCircleMoveDlg : public cCommandDlg {
public:
    cCmdCircleMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);
    ~cCmdCircleMoveDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

    cEdMove& Move() { return *Command().m_spMove; }

    static cCmdCircleMoveDlg* s_lpInstance;

private:
    cCmdCtrlSet m_Ctrl;
    cVector<std::string> m_vAnimeNames;
};

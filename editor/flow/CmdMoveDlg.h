// The movement family of command dialogs: "直線移動" (208), "地上折り返し移動"
// (259), "突撃移動" (261), "誘導移動" (214) and "画面外回避移動" (262). All five
// edit the same block of time, speed and distance (which two of the three
// the setting type says), the inertia block and the animation choice, bound
// to the command and its movement record; they differ in their direction
// block. A command without a movement record (new, or read so from a file)
// is given a default one before anything is bound.
//
// Under "速度と距離を指定" the dialog shows the ratio of the distance in dots
// to the speed as it is typed, and OK refuses a ratio between -0.1 and 0.1
// (a speed of 0 included) with an error box, storing nothing and staying
// open. The enabling follows what the controls show: the direction block of
// the straight movement by its direction setting, target type and target
// boxes, the time, speed and distance edits by the setting type, the
// inertia edits by "慣性", the anime combo by "移動アニメにしない".
#pragma once

#include "editor/flow/CmdCtrlSet.h"

#include "data/EdMove.h"

#include <initializer_list>

enum : int {
    IDD_CMD_LINE_MOVE = 208,
    IDD_CMD_TURN_MOVE = 259,
    IDD_CMD_CHARGE_MOVE = 261,
    IDD_CMD_HOMING_MOVE = 214,
    IDD_CMD_AVOID_MOVE = 262,

    IDC_MV_SETTING = 1126,
    IDC_MV_SPEED = 1118,
    IDC_MV_SPEED_SPIN = 1119,
    IDC_MV_SPEED_CLONE = 1120,
    IDC_MV_SPEED_CLONE_SPIN = 1121,
    IDC_MV_DISTANCE = 1122,
    IDC_MV_DISTANCE_SPIN = 1123,
    IDC_MV_DISTANCE_CLONE = 11240,
    IDC_MV_DISTANCE_CLONE_SPIN = 11270,
    IDC_MV_UNIT = IDC_MV_SOUND, // the distance unit in this family
    IDC_MV_RATIO = 1440,
    IDC_MV_RATIO_NOTE = 1441,
    IDC_MV_INERTIA = 1143,
    IDC_MV_MAX_SPEED = 1139,
    IDC_MV_MAX_SPEED_SPIN = 1140,
    IDC_MV_TURN_CORRECTION = 1141,
    IDC_MV_TURN_CORRECTION_SPIN = 1142,
    IDC_MV_NO_MOVE_ANIME = 1400,

    IDC_MV_DIR_MODE = 1127,
    IDC_MV_DIR = 1128,
    IDC_MV_REVERSE_ON_TURN = 1398,
    IDC_MV_TARGET_TYPE = 1129,
    IDC_MV_TARGET_X_USED = 1397,
    IDC_MV_TARGET_X = 1135,
    IDC_MV_TARGET_X_SPIN = 1136,
    IDC_MV_TARGET_DOT_X = 1137,
    IDC_MV_TARGET_DOT_X_SPIN = 1138,
    IDC_MV_MIRROR_X = 1144,
    IDC_MV_TARGET_Y_USED = 1149,
    IDC_MV_TARGET_Y = 1388,
    IDC_MV_TARGET_Y_SPIN = 1389,
    IDC_MV_TARGET_DOT_Y = 1390,
    IDC_MV_TARGET_DOT_Y_SPIN = 1391,
    IDC_MV_MIRROR_Y = 1145,
    IDC_MV_STOP_AT_TARGET = 1146,
    IDC_MV_STEADY = 1147,
    IDC_MV_ANGLE = 1130,
    IDC_MV_ANGLE_SPIN = 1132,
    IDC_MV_ANGLE_CLONE = 1133,
    IDC_MV_ANGLE_CLONE_SPIN = 1134,
    IDC_MV_MIRROR_ROTATION = 1150,
    IDC_MV_NO_HORIZONTAL = 1396,
    IDC_MV_NO_VERTICAL = 1148,
    IDC_MV_KEEP_FACING = 1399,
    IDC_MV_INACCURACY = 1169,
    IDC_MV_INACCURACY_SPIN = 1170,
    IDC_MV_INACCURACY_CLONE = 1171,
    IDC_MV_INACCURACY_CLONE_SPIN = 1172,
};

// The direction entry that follows the player's input.
constexpr int kMoveDirInput = 12;

// distance / speed in dots per speed unit: the distance is in dots for
// unit 1, in half blocks (16 dots) for any other unit; 0 for speed 0.
double CalcMoveRatio(int16_t distance, int16_t speed, int unit);
// The ratio is at most -0.1 or at least 0.1.
bool IsMoveRatioValid(int16_t distance, int16_t speed, int unit);
// Shows the ratio in the static control.
void ShowMoveRatio(cCtrl* ratio, int16_t distance, int16_t speed, int unit);

class cCmdMoveDlg : public cCommandDlg {
public:
    ~cCmdMoveDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

    // The command's movement record (never empty once constructed).
    cEdMove& Move() { return *Command().m_spMove; }

protected:
    // The shared controls bound; a derived dialog adds its direction block.
    cCmdMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    // OK under "速度と距離を指定" checks the ratio first.
    void OnOK() override;
    // The enabling of the direction block of the straight movement.
    virtual void UpdateDirection() {}
    void EnableAll(std::initializer_list<int> ids, bool enable);

    cCmdCtrlSet m_Ctrl;
    cVector<std::string> m_vAnimeNames;

private:
    void AddSharedControls();
    void UpdateSetting();
};

class cCmdLineMoveDlg : public cCmdMoveDlg {
public:
    cCmdLineMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);
    ~cCmdLineMoveDlg() override;
    static cCmdLineMoveDlg* s_lpInstance;

protected:
    void UpdateDirection() override;
};

class cCmdTurnMoveDlg : public cCmdMoveDlg {
public:
    cCmdTurnMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);
    ~cCmdTurnMoveDlg() override;
    static cCmdTurnMoveDlg* s_lpInstance;
};

class cCmdChargeMoveDlg : public cCmdMoveDlg {
public:
    cCmdChargeMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);
    ~cCmdChargeMoveDlg() override;
    static cCmdChargeMoveDlg* s_lpInstance;
};

class cCmdHomingMoveDlg : public cCmdMoveDlg {
public:
    cCmdHomingMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);
    ~cCmdHomingMoveDlg() override;
    static cCmdHomingMoveDlg* s_lpInstance;
};

class cCmdAvoidMoveDlg : public cCmdMoveDlg {
public:
    cCmdAvoidMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                     int centre);
    ~cCmdAvoidMoveDlg() override;
    static cCmdAvoidMoveDlg* s_lpInstance;
};

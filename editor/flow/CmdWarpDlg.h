// cCmdWarpDlg: "ワープ" (dialog 264), the command that moves the character
// at once: by a direction and a distance (from itself or from its target)
// or to a target position, relative to it, absolute in the stage or on the
// screen. Its controls are bound to the command's movement record; the
// flips of a relative target follow the user's facing, an absolute or
// screen target has none. A new warp (and a warp read without a movement
// record) gets a default record; a new one goes two half blocks ahead
// without flipping.
#pragma once

#include "editor/flow/CmdShotDlg.h"

constexpr int IDD_CMD_WARP = 264;
enum : int {
    IDC_WARP_MODE = 1127,
    IDC_WARP_DIRECTION = 1128,
    IDC_WARP_DISTANCE = 1122,
    IDC_WARP_DISTANCE_CLONE = 11240,
    IDC_WARP_TARGET_TYPE = 1129,
    IDC_WARP_TARGET_X = 1135,
    IDC_WARP_TARGET_DOT_X = 1137,
    IDC_WARP_MIRROR_X = 1144,
    IDC_WARP_TARGET_Y = 1388,
    IDC_WARP_TARGET_DOT_Y = 1390,
    IDC_WARP_MIRROR_Y = 1145,
};

class cCmdWarpDlg : public cCommandDlg {
public:
    cCmdWarpDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

private:
    cVector<cShotEditGroup<int16_t>> m_cgEdit16 = cVector<cShotEditGroup<int16_t>>(6);
    cVector<cShotComboGroup<int8_t>> m_cgCombo8 = cVector<cShotComboGroup<int8_t>>(3);
    cVector<cShotCheckGroup> m_cgCheck = cVector<cShotCheckGroup>(2);
    cEdMove m_Spare; // edited when no record could be made
};

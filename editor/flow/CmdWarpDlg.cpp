/*
 * Binds the controls of the warp command straight to the fields of its movement record and greys
 * out those the chosen mode does not use. The constructor settles which record is edited and
 * writes the defaults before it binds; OnInitDialog attaches and loads the groups, and
 * UpdateEnable then works from the values shown, not from the record.
 */
#include "editor/flow/CmdWarpDlg.h"

cCmdWarpDlg::cCmdWarpDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-warp";
    cEdCommand& cmd = Command();
    if (IsNew() || !cmd.m_spMove)
        NewShared(cmd.m_spMove);
    // The bindings below keep the addresses of this record's fields, so it has to outlive the
    // controls; m_Spare does, being a member.
    cEdMove& m = cmd.m_spMove ? *cmd.m_spMove : m_Spare;
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
        m.m_nDistance = 2;
        m.m_bMirrorX = 0;
    }
    m_cgCombo8[0].m_Info.Set(IDC_WARP_MODE, &m.m_nDirMode, g_strWarpDirMode, 0);
    m_cgCombo8[1].m_Info.Set(IDC_WARP_DIRECTION, &m.m_nDir, g_strDirection, 0);
    m_cgCombo8[2].m_Info.Set(IDC_WARP_TARGET_TYPE, &m.m_nTargetType, g_strWarpTargetType, 0);
    m_cgEdit16[0].m_Info.Set(IDC_WARP_DISTANCE, &m.m_nDistance, 0, 64, 1123, 1);
    m_cgEdit16[1].m_Info.Set(IDC_WARP_DISTANCE_CLONE, &m.m_nDistanceClone, -40, 40, 11270, 1);
    m_cgEdit16[2].m_Info.Set(IDC_WARP_TARGET_X, &m.m_nTargetX, -640, 640, 1136, 1);
    m_cgEdit16[3].m_Info.Set(IDC_WARP_TARGET_DOT_X, &m.m_nTargetDotX, -640, 640, 1138, 1);
    m_cgEdit16[4].m_Info.Set(IDC_WARP_TARGET_Y, &m.m_nTargetY, -640, 640, 1389, 1);
    m_cgEdit16[5].m_Info.Set(IDC_WARP_TARGET_DOT_Y, &m.m_nTargetDotY, -640, 640, 1391, 1);
    m_cgCheck[0].m_Info.Set(IDC_WARP_MIRROR_X, &m.m_bMirrorX);
    m_cgCheck[1].m_Info.Set(IDC_WARP_MIRROR_Y, &m.m_bMirrorY);
}

void cCmdWarpDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdWarpDlg::UpdateEnable()
{
    const int mode = ShownComboOf<int8_t>(this, IDC_WARP_MODE, -1);
    // With -1 or a mode outside 0..2 the controls keep the state they have.
    if (mode < 0 || mode > 2)
        return;
    // Modes 0 and 1 use direction and distance, mode 2 the target fields. Mode 1, for example,
    // enables the first three controls and disables the seven below.
    const bool byTarget = mode == 2;
    for (int id : {IDC_WARP_DIRECTION, IDC_WARP_DISTANCE, IDC_WARP_DISTANCE_CLONE})
        EnableCtrl(this, id, !byTarget);
    for (int id : {IDC_WARP_TARGET_TYPE, IDC_WARP_TARGET_X, IDC_WARP_TARGET_DOT_X, IDC_WARP_TARGET_Y,
                   IDC_WARP_TARGET_DOT_Y, IDC_WARP_MIRROR_X, IDC_WARP_MIRROR_Y})
        EnableCtrl(this, id, byTarget);
    if (!byTarget)
        return;
    // Only a target relative to the user turns with its facing.
    const int type = ShownComboOf<int8_t>(this, IDC_WARP_TARGET_TYPE, -1);
    // The loop above has just enabled both flips for mode 2, so this step must come after it. They
    // are cleared as well as disabled, so that a tick set under another type does not stay
    // visible.
    if (type == 1 || type == 2) {
        for (int id : {IDC_WARP_MIRROR_X, IDC_WARP_MIRROR_Y}) {
            EnableCtrl(this, id, false);
            SetCheck8(this, id, 0);
        }
    }
}

/*
 * Edits a circular movement through controls bound directly to the command and its movement
 * record. The constructor first makes sure that the record exists, then fills in defaults and
 * describes the controls; OnInitDialog attaches and loads them before the enabling rules read what
 * they show.
 */
#include "editor/flow/CmdCircleMoveDlg.h"

#include "data/LabelTables.h"

cCmdCircleMoveDlg* cCmdCircleMoveDlg::s_lpInstance = nullptr;

cCmdCircleMoveDlg::cCmdCircleMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-circle-move";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    // An existing command may also lack the record, and Move() dereferences it unconditionally. It
    // must be in place before the controls are described, since they keep pointers into it.
    if (IsNew() || !cmd.m_spMove)
        NewShared(cmd.m_spMove);
    cEdMove& m = Move();
    // Defaults for a new command only: from 0 to 360 degrees in steps of 20, which makes 18 steps
    // for one full turn. The time is set to 1, the lowest value its edit accepts, though setting 1
    // leaves that edit disabled.
    if (IsNew()) {
        m.m_nSetting = 1;
        cmd.m_nTime = 1;
        m.m_nSpeed = 20;
        m.m_nAngle = 0;
        m.m_nDistance = 360;
        m.m_nExtra = 6;
    }
    m_Ctrl.Check(IDC_MV_PARALLEL, &cmd.m_bParallel);
    m_Ctrl.Combo(IDC_CIRCLE_ROTATION, &m.m_nDir, g_strRotation);
    m_Ctrl.Check(IDC_CIRCLE_MIRROR_X, &m.m_bMirrorX);
    m_Ctrl.Check(IDC_CIRCLE_MIRROR_Y, &m.m_bMirrorY);
    m_Ctrl.Check(IDC_CIRCLE_NO_HORIZONTAL, &m.m_bNoHorizontal);
    m_Ctrl.Check(IDC_CIRCLE_NO_VERTICAL, &m.m_bNoVertical);
    m_Ctrl.Check(IDC_CIRCLE_KEEP_FACING, &m.m_bKeepFacing);
    m_Ctrl.Combo(IDC_CIRCLE_SETTING, &m.m_nSetting, g_strCircleSetting);
    m_Ctrl.Edit(IDC_MV_TIME, &cmd.m_nTime, 1, 9999, IDC_MV_TIME_SPIN);
    m_Ctrl.Edit(IDC_MV_TIME_CLONE, &cmd.m_nTimeClone, -500, 500, IDC_MV_TIME_CLONE_SPIN);
    m_Ctrl.Edit(IDC_CIRCLE_SPEED, &m.m_nSpeed, -180, 180, 1119);
    m_Ctrl.Edit(IDC_CIRCLE_SPEED_CLONE, &m.m_nSpeedClone, -180, 180, 1121);
    m_Ctrl.Edit(IDC_CIRCLE_START, &m.m_nAngle, -7200, 7200, 1383);
    m_Ctrl.Edit(IDC_CIRCLE_START_CLONE, &m.m_nAngleClone, -7200, 7200, 1385);
    m_Ctrl.Edit(IDC_CIRCLE_END, &m.m_nDistance, -7200, 7200, 1125);
    m_Ctrl.Edit(IDC_CIRCLE_END_CLONE, &m.m_nDistanceClone, -7200, 7200, 11271);
    m_Ctrl.Edit(IDC_CIRCLE_RADIUS, &m.m_nExtra, 0, 20, 1184);
    m_Ctrl.Edit(IDC_CIRCLE_RADIUS_CLONE, &m.m_nExtraClone, -20, 20, 1387);
    m_Ctrl.Check(IDC_CIRCLE_NO_MOVE_ANIME, &m.m_bNoMoveAnime);
    MakeAnimeNameList(m_vAnimeNames);
    m_Ctrl.List(IDC_MV_ANIME, &cmd.m_nAnime, &m_vAnimeNames);
}

cCmdCircleMoveDlg::~cCmdCircleMoveDlg()
{
    // A dialog created later may have taken over the pointer, so only its current holder clears
    // it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdCircleMoveDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdCircleMoveDlg::UpdateEnable()
{
    const int setting = m_Ctrl.ShownCombo(IDC_CIRCLE_SETTING, -1);
    // Setting 0 opens the time edits and 1 the angle step edits. Any other value, such as the
    // fallback -1, leaves all four as they are.
    if (setting == 0 || setting == 1) {
        const bool byTime = setting == 0;
        for (int id : {IDC_MV_TIME, IDC_MV_TIME_CLONE})
            EnableCtrl(this, id, byTime);
        for (int id : {IDC_CIRCLE_SPEED, IDC_CIRCLE_SPEED_CLONE})
            EnableCtrl(this, id, !byTime);
    }
    EnableCtrl(this, IDC_MV_ANIME, m_Ctrl.ShownCheck(IDC_CIRCLE_NO_MOVE_ANIME, 0) != 0);
}

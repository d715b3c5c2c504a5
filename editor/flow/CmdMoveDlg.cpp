/*
 * Edits the movement commands through a common base and five dialogs, all working on the cEdMove
 * record of the command. The base constructor makes sure the record exists and binds the shared
 * controls, the derived constructors append their own to the same m_Ctrl, and the base's
 * OnInitDialog creates them together. UpdateEnable runs UpdateDirection for the controls of the
 * direction and then opens the shared ones according to the shown setting. When a movement is
 * given by speed and distance, their quotient is displayed as the controls are updated and tested
 * on OK with the same calculation.
 */
#include "editor/flow/CmdMoveDlg.h"

#include "common/MessageBox.h"
#include "data/LabelTables.h"
#include "platform/system/Text.h"

#include <cstdio>

// Each dialog class keeps a pointer to its latest instance. The constructor sets it, and the
// destructor clears it only if it still names the object being destroyed, so a newer dialog keeps
// its entry.
cCmdLineMoveDlg* cCmdLineMoveDlg::s_lpInstance = nullptr;
cCmdTurnMoveDlg* cCmdTurnMoveDlg::s_lpInstance = nullptr;
cCmdChargeMoveDlg* cCmdChargeMoveDlg::s_lpInstance = nullptr;
cCmdHomingMoveDlg* cCmdHomingMoveDlg::s_lpInstance = nullptr;
cCmdAvoidMoveDlg* cCmdAvoidMoveDlg::s_lpInstance = nullptr;

// Brings the distance to dots before dividing: unit 1 already counts dots, any other value counts
// steps of 16. Distance 2 at speed 10 gives 0.2 in unit 1 and 32 / 10 = 3.2 otherwise. Speed 0
// gives 0 instead of a division by zero, and IsMoveRatioValid refuses that 0.
double CalcMoveRatio(int16_t distance, int16_t speed, int unit)
{
    if (speed == 0)
        return 0;
    const double dots = unit == 1 ? distance : distance * 16.0;
    return dots / speed;
}

// Refuses quotients too close to zero on either side. One dot at speed 10 gives 0.1 and passes, at
// speed 11 about 0.09 and fails. Even in steps of 16 dots, distance 1 at speed 200 gives 0.08 and
// fails, while distance 2 gives 0.16 and passes.
bool IsMoveRatioValid(int16_t distance, int16_t speed, int unit)
{
    // A quotient exactly a tenth rounds to the very double 0.1 is, so both
    // bounds hold as they are written.
    const double ratio = CalcMoveRatio(distance, speed, unit);
    return ratio <= -0.1 || ratio >= 0.1;
}

void ShowMoveRatio(cCtrl* ratio, int16_t distance, int16_t speed, int unit)
{
    if (!ratio)
        return;
    // The text is rounded to two places, but IsMoveRatioValid tests the full quotient: 16 dots at
    // speed 165 show as 0.10 and are still refused, being about 0.097. The format is converted
    // once and kept, and its single placeholder takes the double from CalcMoveRatio.
    static const std::string format = SJ("距離(dot)÷速度　＝　%0.2lf (※分身は無視)");
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), CalcMoveRatio(distance, speed, unit));
    ratio->SetText(text);
}

// --- The family's base ---------------------------------------------------------

cCmdMoveDlg::cCmdMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    cEdCommand& cmd = Command();
    // A command read without its record is shown on a default one, as a
    // new command is; nothing is bound through an empty pointer.
    if (IsNew() || !cmd.m_spMove)
        NewShared(cmd.m_spMove);
    // A command that merely lacked its record is not new, so it keeps its own time and gets no
    // speed limit from here.
    if (IsNew()) {
        cmd.m_nTime = 1;
        Move().m_nMaxSpeed = 200;
    }
    // Needs the record made above, because the controls are bound to the addresses of its fields.
    // Replacing m_spMove later would leave them pointing into the old record.
    AddSharedControls();
}

cCmdMoveDlg::~cCmdMoveDlg() = default;

void cCmdMoveDlg::AddSharedControls()
{
    cEdCommand& cmd = Command();
    cEdMove& m = Move();
    AddTimeControls(m_Ctrl, cmd);
    m_Ctrl.Combo(IDC_MV_SETTING, &m.m_nSetting, g_strMoveSetting);
    m_Ctrl.Edit(IDC_MV_SPEED, &m.m_nSpeed, -200, 200, IDC_MV_SPEED_SPIN);
    m_Ctrl.Edit(IDC_MV_SPEED_CLONE, &m.m_nSpeedClone, -200, 200, IDC_MV_SPEED_CLONE_SPIN);
    // The distance starts at 1, so the sign of the quotient comes from the speed alone.
    m_Ctrl.Edit(IDC_MV_DISTANCE, &m.m_nDistance, 1, 64, IDC_MV_DISTANCE_SPIN);
    m_Ctrl.Edit(IDC_MV_DISTANCE_CLONE, &m.m_nDistanceClone, -40, 40, IDC_MV_DISTANCE_CLONE_SPIN);
    m_Ctrl.Combo(IDC_MV_UNIT, &m.m_nDistUnit, g_strDistUnit);
    m_Ctrl.Static(IDC_MV_RATIO);
    m_Ctrl.Static(IDC_MV_RATIO_NOTE);
    m_Ctrl.Check(IDC_MV_INERTIA, &m.m_bInertia);
    m_Ctrl.Edit(IDC_MV_MAX_SPEED, &m.m_nMaxSpeed, 0, 200, IDC_MV_MAX_SPEED_SPIN);
    m_Ctrl.Edit(IDC_MV_TURN_CORRECTION, &m.m_dTurnCorrection, 0.0, 9.9, IDC_MV_TURN_CORRECTION_SPIN, 0.1);
    m_Ctrl.Check(IDC_MV_NO_MOVE_ANIME, &m.m_bNoMoveAnime);
    MakeAnimeNameList(m_vAnimeNames);
    // The anime belongs to the command itself and not to the movement record.
    m_Ctrl.List(IDC_MV_ANIME, &cmd.m_nAnime, &m_vAnimeNames);
}

void cCmdMoveDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    // By now m_Ctrl also holds what the derived constructor added, so this one call covers the
    // whole dialog.
    m_Ctrl.AddTo(this);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdMoveDlg::OnOK()
{
    // Setting 2 is the one that uses both speed and distance, so the other settings skip the test.
    // It reads the values on screen, and a refused quotient returns before the base's OnOK, which
    // leaves the dialog open for correction.
    if (m_Ctrl.ShownCombo(IDC_MV_SETTING, Move().m_nSetting) == 2) {
        const auto distance = static_cast<int16_t>(m_Ctrl.ShownEdit(IDC_MV_DISTANCE, Move().m_nDistance));
        const auto speed = static_cast<int16_t>(m_Ctrl.ShownEdit(IDC_MV_SPEED, Move().m_nSpeed));
        const int unit = m_Ctrl.ShownCombo(IDC_MV_UNIT, Move().m_nDistUnit);
        if (!IsMoveRatioValid(distance, speed, unit)) {
            ErrorBoxF("「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
            return;
        }
    }
    cCommandDlg::OnOK();
}

void cCmdMoveDlg::EnableAll(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        EnableCtrl(this, id, enable);
}

void cCmdMoveDlg::UpdateEnable()
{
    UpdateDirection();
    UpdateSetting();
    const bool inertia = m_Ctrl.ShownCheck(IDC_MV_INERTIA, 0) != 0;
    EnableAll({IDC_MV_MAX_SPEED, IDC_MV_TURN_CORRECTION}, inertia);
    // The list opens while the box is ticked, not while it is clear.
    EnableCtrl(this, IDC_MV_ANIME, m_Ctrl.ShownCheck(IDC_MV_NO_MOVE_ANIME, 0) != 0);
}

void cCmdMoveDlg::UpdateSetting()
{
    // Each setting does without one quantity: 0 without the distance, 1 without the speed, 2
    // without the time. With 2 the quotient of the other two is shown along with its note. The
    // fallback -1 leaves the controls as they are.
    const int setting = m_Ctrl.ShownCombo(IDC_MV_SETTING, -1);
    if (setting < 0 || setting > 2)
        return;
    EnableAll({IDC_MV_TIME, IDC_MV_TIME_CLONE}, setting != 2);
    EnableAll({IDC_MV_SPEED, IDC_MV_SPEED_CLONE}, setting != 1);
    EnableAll({IDC_MV_DISTANCE, IDC_MV_DISTANCE_CLONE, IDC_MV_UNIT}, setting != 0);
    const bool ratio = setting == 2;
    ShowCtrl(this, IDC_MV_RATIO, ratio);
    ShowCtrl(this, IDC_MV_RATIO_NOTE, ratio);
    if (ratio)
        ShowMoveRatio(FindCtrl(this, IDC_MV_RATIO),
                      static_cast<int16_t>(m_Ctrl.ShownEdit(IDC_MV_DISTANCE, Move().m_nDistance)),
                      static_cast<int16_t>(m_Ctrl.ShownEdit(IDC_MV_SPEED, Move().m_nSpeed)),
                      m_Ctrl.ShownCombo(IDC_MV_UNIT, Move().m_nDistUnit));
}

// --- The members --------------------------------------------------------------

namespace {

// The target offset of the charge and homing movements, with its flips.
void AddTargetOffset(cCmdCtrlSet& set, cEdMove& m)
{
    set.Edit(IDC_MV_TARGET_X, &m.m_nTargetX, -640, 640, IDC_MV_TARGET_X_SPIN);
    set.Edit(IDC_MV_TARGET_DOT_X, &m.m_nTargetDotX, -640, 640, IDC_MV_TARGET_DOT_X_SPIN);
    set.Check(IDC_MV_MIRROR_X, &m.m_bMirrorX);
    set.Edit(IDC_MV_TARGET_Y, &m.m_nTargetY, -640, 640, IDC_MV_TARGET_Y_SPIN);
    set.Edit(IDC_MV_TARGET_DOT_Y, &m.m_nTargetDotY, -640, 640, IDC_MV_TARGET_DOT_Y_SPIN);
    set.Check(IDC_MV_MIRROR_Y, &m.m_bMirrorY);
    // In these two dialogs 1146 switches the horizontal movement off.
    set.Check(IDC_MV_STOP_AT_TARGET, &m.m_bNoHorizontal);
    set.Check(IDC_MV_NO_VERTICAL, &m.m_bNoVertical);
    set.Check(IDC_MV_KEEP_FACING, &m.m_bKeepFacing);
}

} // namespace

cCmdLineMoveDlg::cCmdLineMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCmdMoveDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-line-move";
    s_lpInstance = this;
    cEdMove& m = Move();
    m_Ctrl.Combo(IDC_MV_DIR_MODE, &m.m_nDirMode, g_strMoveDirMode);
    m_Ctrl.Combo(IDC_MV_DIR, &m.m_nDir, g_strDirection);
    m_Ctrl.Check(IDC_MV_REVERSE_ON_TURN, &m.m_bReverseOnTurn);
    m_Ctrl.Combo(IDC_MV_TARGET_TYPE, &m.m_nTargetType, g_strTargetType);
    m_Ctrl.Check(IDC_MV_TARGET_X_USED, &m.m_bTargetX);
    m_Ctrl.Edit(IDC_MV_TARGET_X, &m.m_nTargetX, -640, 640, IDC_MV_TARGET_X_SPIN);
    m_Ctrl.Edit(IDC_MV_TARGET_DOT_X, &m.m_nTargetDotX, -640, 640, IDC_MV_TARGET_DOT_X_SPIN);
    m_Ctrl.Check(IDC_MV_MIRROR_X, &m.m_bMirrorX);
    m_Ctrl.Check(IDC_MV_TARGET_Y_USED, &m.m_bTargetY);
    m_Ctrl.Edit(IDC_MV_TARGET_Y, &m.m_nTargetY, -640, 640, IDC_MV_TARGET_Y_SPIN);
    m_Ctrl.Edit(IDC_MV_TARGET_DOT_Y, &m.m_nTargetDotY, -640, 640, IDC_MV_TARGET_DOT_Y_SPIN);
    m_Ctrl.Check(IDC_MV_MIRROR_Y, &m.m_bMirrorY);
    // AddTargetOffset binds this same id to m_bNoHorizontal for the charge and homing dialogs.
    // Here it stops at the target, and switching off the horizontal movement has a control of its
    // own.
    m_Ctrl.Check(IDC_MV_STOP_AT_TARGET, &m.m_bStopAtTarget);
    m_Ctrl.Check(IDC_MV_STEADY, &m.m_bSteady);
    m_Ctrl.Edit(IDC_MV_ANGLE, &m.m_nAngle, -7200, 7200, IDC_MV_ANGLE_SPIN);
    m_Ctrl.Edit(IDC_MV_ANGLE_CLONE, &m.m_nAngleClone, -7200, 7200, IDC_MV_ANGLE_CLONE_SPIN);
    m_Ctrl.Check(IDC_MV_MIRROR_ROTATION, &m.m_bMirrorRotation);
    m_Ctrl.Check(IDC_MV_NO_HORIZONTAL, &m.m_bNoHorizontal);
    m_Ctrl.Check(IDC_MV_NO_VERTICAL, &m.m_bNoVertical);
    m_Ctrl.Check(IDC_MV_KEEP_FACING, &m.m_bKeepFacing);
}

cCmdLineMoveDlg::~cCmdLineMoveDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

// Mode 0 moves in a chosen direction, mode 1 towards a target. Each case also disables the
// controls of the other one, so the result does not depend on the mode shown before.
void cCmdLineMoveDlg::UpdateDirection()
{
    switch (m_Ctrl.ShownCombo(IDC_MV_DIR_MODE, -1)) {
    case 0:
        EnableAll({IDC_MV_DIR, IDC_MV_REVERSE_ON_TURN}, true);
        EnableAll({IDC_MV_TARGET_TYPE, IDC_MV_TARGET_X_USED, IDC_MV_TARGET_X, IDC_MV_TARGET_DOT_X, IDC_MV_MIRROR_X,
                   IDC_MV_TARGET_Y_USED, IDC_MV_TARGET_Y, IDC_MV_TARGET_DOT_Y, IDC_MV_MIRROR_Y,
                   IDC_MV_STOP_AT_TARGET, IDC_MV_STEADY},
                  false);
        // Mirroring the rotation means nothing for the input direction.
        EnableCtrl(this, IDC_MV_MIRROR_ROTATION, m_Ctrl.ShownCombo(IDC_MV_DIR, 0) != kMoveDirInput);
        break;
    case 1: {
        EnableAll({IDC_MV_DIR, IDC_MV_REVERSE_ON_TURN}, false);
        EnableAll({IDC_MV_TARGET_TYPE, IDC_MV_TARGET_X_USED, IDC_MV_TARGET_Y_USED, IDC_MV_STOP_AT_TARGET,
                   IDC_MV_STEADY},
                  true);
        const int type = m_Ctrl.ShownCombo(IDC_MV_TARGET_TYPE, -1);
        if (type == 0 || type == 1) {
            EnableAll({IDC_MV_MIRROR_X, IDC_MV_MIRROR_Y}, true);
        } else if (type == 2 || type == 3) {
            // Absolute and screen coordinates are the same whichever way
            // the character was placed.
            EnableAll({IDC_MV_MIRROR_X, IDC_MV_MIRROR_Y}, false);
            // Disabling alone would leave an old tick in the box, so it is cleared too. Going back
            // to type 0 or 1 therefore finds both boxes unticked.
            m_Ctrl.SetCheck(IDC_MV_MIRROR_X, 0);
            m_Ctrl.SetCheck(IDC_MV_MIRROR_Y, 0);
        }
        // The axis boxes come after the target type because they can only narrow its result: an
        // unused axis disables its mirror box, but a used one does not open a box that type 2 or 3
        // has closed.
        const bool x = m_Ctrl.ShownCheck(IDC_MV_TARGET_X_USED, 0) != 0;
        EnableAll({IDC_MV_TARGET_X, IDC_MV_TARGET_DOT_X}, x);
        if (!x)
            EnableCtrl(this, IDC_MV_MIRROR_X, false);
        const bool y = m_Ctrl.ShownCheck(IDC_MV_TARGET_Y_USED, 0) != 0;
        EnableAll({IDC_MV_TARGET_Y, IDC_MV_TARGET_DOT_Y}, y);
        if (!y)
            EnableCtrl(this, IDC_MV_MIRROR_Y, false);
        // Mode 0 may have disabled this box for the input direction, so it has to be opened again
        // here.
        EnableCtrl(this, IDC_MV_MIRROR_ROTATION, true);
        break;
    }
    default: break;
    }
}

cCmdTurnMoveDlg::cCmdTurnMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCmdMoveDlg(resID, parent, kind, params, manager, owner, centre)
{
    // No controls are added, as this movement gets by with the shared ones.
    m_strName = "cmd-turn-move";
    s_lpInstance = this;
}

cCmdTurnMoveDlg::~cCmdTurnMoveDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

cCmdChargeMoveDlg::cCmdChargeMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCmdMoveDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-charge-move";
    s_lpInstance = this;
    // The base constructor has already made the record, so its fields can be bound here.
    AddTargetOffset(m_Ctrl, Move());
}

cCmdChargeMoveDlg::~cCmdChargeMoveDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

cCmdHomingMoveDlg::cCmdHomingMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCmdMoveDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-homing-move";
    s_lpInstance = this;
    cEdMove& m = Move();
    // In this dialog m_nExtra holds the inaccuracy, so a new command sets it to 0 explicitly.
    if (IsNew())
        m.m_nExtra = 0;
    m_Ctrl.Edit(IDC_MV_INACCURACY, &m.m_nExtra, 0, 10, IDC_MV_INACCURACY_SPIN);
    m_Ctrl.Edit(IDC_MV_INACCURACY_CLONE, &m.m_nExtraClone, 0, 10, IDC_MV_INACCURACY_CLONE_SPIN);
    AddTargetOffset(m_Ctrl, m);
    m_Ctrl.Check(IDC_MV_STEADY, &m.m_bSteady);
}

cCmdHomingMoveDlg::~cCmdHomingMoveDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

cCmdAvoidMoveDlg::cCmdAvoidMoveDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCmdMoveDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-avoid-move";
    s_lpInstance = this;
    cEdMove& m = Move();
    // There is no direction mode here as in the line movement, so the direction has no target
    // controls to alternate with.
    m_Ctrl.Combo(IDC_MV_DIR, &m.m_nDir, g_strDirection);
    m_Ctrl.Check(IDC_MV_KEEP_FACING, &m.m_bKeepFacing);
}

cCmdAvoidMoveDlg::~cCmdAvoidMoveDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

// The movement and action commands: straight, ground turn-back, circle,
// charge, homing and off-screen avoidance moves, movement disable,
// direction change and jump. An executor does not move the character: it
// computes this sub-step's velocity and hands it to cChara::ApplyMove; the
// character's own step then moves it against the blocks.
#include "data/EdCommand.h"
#include "data/EdMove.h"
#include "data/EdStage.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kRoot2 = 1.41421356237309504880;
constexpr double kPi = 3.14159265358979323846;

// Used as a divisor below, so a stage value under 1 counts as 1.
int SubSteps() { return g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps; }

const cEdMove* MoveOf(const cCommandRun* r) { return r->m_lpCommand ? r->m_lpCommand->m_spMove.get() : nullptr; }

// The target offset of a move in dots, negated per axis on a mirrored
// placement when that axis's mirror switch is set.
void SetTargetOffset(cCommandRun* r, const cEdMove& m, int mirrored)
{
    // Whole cells plus single dots: 2 cells and 5 dots make 69, or -69 when mirrored.
    r->m_nTargetX = m.m_nTargetX * 32 + m.m_nTargetDotX;
    r->m_nTargetY = m.m_nTargetY * 32 + m.m_nTargetDotY;
    if (mirrored && m.m_bMirrorX)
        r->m_nTargetX = -r->m_nTargetX;
    if (mirrored && m.m_bMirrorY)
        r->m_nTargetY = -r->m_nTargetY;
}

// Whether the block map stops the faction at stage pixel (x, y).
bool Solid(int x, int y, int faction)
{
    cScenePlay& scene = PlayScene();
    return BlockHitAt(scene.CellIndex(x, y), faction) != 0;
}

} // namespace

int KeyDirToDirCode(int keyDir, int facing)
{
    // Turns a key direction into the codes DirVelocity uses: 2 left, 3 right, 6 up, 7 down, 8 to
    // 11 the diagonals. Entry 9 gives 0, which ResolveMoveDir passes on unresolved and DirVelocity
    // answers with no movement.
    static const int kCodes[10] = {-1, 2, 3, 6, 7, 8, 9, 10, 11, 0};
    if (keyDir <= 0 || keyDir > 9)
        return facing == 1 ? 3 : 2;
    return kCodes[keyDir];
}

// Works out whichever of speed and duration the command does not give itself: setting 1 derives
// the speed from distance and duration, setting 2 the duration from distance and speed. Setting 0
// leaves both as they are.
void cCommandRun::SetMoveTiming(const cEdCommand& command, int clone)
{
    const cEdMove* m = command.m_spMove.get();
    if (!m || m->m_nSetting == 0)
        return;
    // Each clone's share is added by its clone number. Outside unit 1 a distance counts in steps
    // of 16 dots, so 4 becomes 64 dots.
    double d = m->m_nDistance + m->m_nDistanceClone * clone;
    if (m->m_nDistUnit != 1)
        d *= 16;
    // A time or speed of 0 gives no quotient: the other value stays. The
    // speed is a tenth-based fraction, so the quotient is rounded at 1e-9
    // before truncating: 64 dots at 1.6 per step last 40 steps, not 39.
    if (m->m_nSetting == 1 && m_nTotal != 0)
        m_dSpeed = d / m_nTotal;
    else if (m->m_nSetting == 2 && m_dSpeed != 0.0) {
        // A file's distance with its clone share over a speed of a tenth
        // passes int: held to the range of the command's own time.
        const double steps = d / m_dSpeed + (d / m_dSpeed >= 0 ? 1e-9 : -1e-9);
        m_nTotal = static_cast<int32_t>(std::clamp(steps, double{-INT_MAX}, double{INT_MAX}));
    }
}

// --- Velocities ------------------------------------------------------------------------

void cChara::ApplyMove(double vx, double vy, int face, cCommandRun* cmd, const cEdMove& move, int force)
{
    // force overrides a fixed facing, but the move's own keep-facing switch outranks both. Face 1
    // turns left, 2 turns right and 0 leaves the facing alone.
    if ((!FacingFixed() || force) && !move.m_bKeepFacing) {
        if (face == 1)
            m_nDir = 0;
        else if (face == 2)
            m_nDir = 1;
    }
    if (!move.m_bInertia) {
        // Added rather than assigned, so that several moves running in one sub-step combine.
        m_dSpeedX += vx;
        m_dSpeedY += vy;
    } else {
        double n = SubSteps();
        double maxSpeed = cmd ? cmd->m_dMaxSpeed : 0.0;
        auto accelerate = [&](double v, double* inertia, int32_t* decay) {
            // With inertia the velocity acts as an acceleration per second, spread over 60 frames
            // of n sub-steps: 120 with 2 sub-steps adds 1 each time. A push against the present
            // inertia is scaled by the turn correction and leaves the decay flag as it was; any
            // other push clears it.
            double a = v / n / 60.0;
            if ((*inertia < 0 && v > 0) || (*inertia > 0 && v < 0))
                a *= move.m_dTurnCorrection;
            else
                *decay = 0;
            *inertia = std::clamp(*inertia + a, -maxSpeed, maxSpeed);
        };
        accelerate(vx, &m_dInertiaX, &m_bDecayX);
        accelerate(vy, &m_dInertiaY, &m_bDecayY);
    }
    // Marks the character as moved and selects the movement sequence, 3 in flight and 1 on the
    // ground, unless the move switches this off.
    if (!move.m_bNoMoveAnime) {
        m_bMovedThisStep = 1;
        m_Anime.ChangeSequence(m_bFlying ? 3 : 1, true);
    }
}

int cChara::ResolveMoveDir(int d) const
{
    // Codes 0 and 1 mean ahead and back, and 4 and 5 are vertical but also depend on the facing: a
    // character facing right takes 4 as down, one facing left as up.
    bool right = m_nDir == 1;
    switch (d) {
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: {
        cScenePlay& scene = PlayScene();
        // Without a current flow the key direction counts as 0, which KeyDirToDirCode turns into
        // the facing. This is what an item's commands get, as they run with no flow set.
        int code = KeyDirToDirCode(scene.m_lpCurFlow ? scene.m_lpCurFlow->m_nKeyDir : 0, m_nDir);
        // On the ground a diagonal becomes plain left or right, so the character walks at full
        // speed instead of at the diagonal's share of it.
        if (!m_bFlying) {
            if (code == 8 || code == 9)
                code = 2;
            else if (code == 10 || code == 11)
                code = 3;
        }
        return code;
    }
    default: return d;
    }
}

void cChara::DirVelocity(double* vx, double* vy, int* face, double s, int direction) const
{
    *vx = *vy = 0.0;
    *face = 0;
    int d = ResolveMoveDir(direction);
    // A code left outside 2..11 gives no movement and no turn; both were zeroed above.
    if (d < 2 || d > 11)
        return;
    // Multiplying by 0 drops the vertical part for a character that is not flying, while the
    // horizontal part stays.
    double fly = m_bFlying ? 1.0 : 0.0;
    // Splitting by the root of 2 keeps the total speed at s: a speed of 2 gives about 1.414 on
    // each axis.
    double diag = s / kRoot2;
    int request = 0;
    switch (d) {
    case 2: *vx = -s; request = 1; break;
    case 3: *vx = s; request = 2; break;
    case 6: *vy = -s * fly; break;
    case 7: *vy = s * fly; break;
    case 8: *vx = -diag; *vy = -diag * fly; request = 1; break;
    case 9: *vx = -diag; *vy = diag * fly; request = 1; break;
    case 10: *vx = diag; *vy = -diag * fly; request = 2; break;
    case 11: *vx = diag; *vy = diag * fly; request = 2; break;
    default: break;
    }
    if (!FacingFixed())
        *face = request;
}

// Angle 0 points left and angles grow clockwise on the screen, with the direction supplying the
// base. Direction right (180) with an angle of 90 makes 270, straight down. The requested facing
// follows the base direction alone, whatever the angle adds.
void cChara::AngleVelocity(double* vx, double* vy, int* face, double s, int direction, int angle) const
{
    int d = ResolveMoveDir(direction);
    int base = 0, request = 0;
    switch (d) {
    case 2: base = 0; request = 1; break;
    case 3: base = 180; request = 2; break;
    case 6: base = 90; break;
    case 7: base = 270; break;
    case 8: base = 45; request = 1; break;
    case 9: base = 315; request = 1; break;
    case 10: base = 135; request = 2; break;
    case 11: base = 225; request = 2; break;
    default: break;
    }
    if (!FacingFixed())
        *face = request;
    double theta = (angle + base) * kPi / 180.0;
    *vx = -std::cos(theta) * s;
    *vy = m_bFlying ? -std::sin(theta) * s : 0.0;
}

void cChara::TargetVelocity(double* vx, double* vy, int* face, double s, int tx, int ty, const cEdMove& move,
                            int* steps) const
{
    cScenePlay& scene = PlayScene();
    // The centre every other rule uses: left + width / 2.
    double sx = CenterX();
    double sy = CenterY();
    // The centre is held in screen coordinates; adding the scroll gives its stage position, which
    // types 0 and 2 need.
    double mx = sx + scene.m_AxisX.m_dPos, my = sy + scene.m_AxisY.m_dPos;
    double dx = 0.0, dy = 0.0;
    // Type 0 aims at an offset from the starting point, 1 takes the offset itself as the way to
    // go, 2 is a point on the stage and 3 a point on the screen. For type 2 an offset of 64 means
    // stage dot 320 + 64 + 16 = 400.
    switch (move.m_nTargetType) {
    case 0: dx = m_dStartX + tx - mx; dy = m_dStartY + ty - my; break;
    case 1: dx = tx; dy = ty; break;
    case 2: dx = 10 * 32 + tx + 16 - mx; dy = 10 * 32 + ty + 16 - my; break;
    case 3: dx = tx + 16 - sx; dy = ty + 16 - sy; break;
    default: break;
    }
    // Switching a target axis off comes before the length is taken, so the other axis gets the
    // full speed. The no-horizontal and no-vertical switches act afterwards and only drop a part.
    // For (30, 40) at speed 5 the result is (3, 4); without a target x it is (0, 5), with
    // no-horizontal (0, 4).
    if (!move.m_bTargetX)
        dx = 0.0;
    if (!move.m_bTargetY)
        dy = 0.0;
    *vx = *vy = 0.0;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len != 0.0) {
        *vx = move.m_bNoHorizontal ? 0.0 : s * dx / len;
        *vy = move.m_bNoVertical ? 0.0 : s * dy / len;
    }
    *face = 0;
    // The small threshold keeps rounding residue in a vertical move from turning the character.
    if (!FacingFixed())
        *face = *vx < -1e-8 ? 1 : *vx > 1e-8 ? 2 : 0;
    // The duration becomes the whole steps that fit in the distance: 100 dots at speed 3 give 33
    // steps, ending 1 dot short.
    if (move.m_bStopAtTarget && s != 0.0 && steps)
        *steps = static_cast<int>(std::fabs(len) / std::fabs(s));
}

void cChara::TurnVelocity(cCommandRun* r, const cEdMove& /*move*/)
{
    r->m_dVY = 0.0;
    r->m_nFace = 0;
    r->m_dVX = m_nDir == 1 ? r->m_dSpeed : -r->m_dSpeed;
    if (m_bSideContact) {
        int oldRight = m_nDir == 1;
        // After touching a wall the character heads the other way. m_nDir is not changed here;
        // ApplyMove does that from m_nFace.
        r->m_nFace = oldRight ? 1 : 2;
        r->m_dVX = -r->m_dVX;
        if (m_bOnBlockChara) {
            for (cComChara& carrier : CharaList) {
                if (carrier.m_nId != m_nRideId)
                    continue;
                // How far the carrier has moved since its last recorded place. It counts twice
                // when it goes the character's new way, once otherwise: turning left on a carrier
                // that moved by -2 gives -speed - 4.
                double d = carrier.m_dX - m_rcRideLast.dLeft;
                if ((oldRight && d < 0) || (!oldRight && d > 0))
                    r->m_dVX += 2 * d;
                else
                    r->m_dVX += d;
                break;
            }
        }
        // The contact is used up here, so that the next sub-step does not turn the character
        // straight back.
        m_bSideContact = 0;
        return;
    }
    cScenePlay& scene = PlayScene();
    int lastRow = scene.m_AxisY.m_nCellCount > 0 ? scene.m_AxisY.m_nCellCount - 1 : 0;
    // The block row just under the feet, limited to the map's last row: a bottom of 95 gives 96.1
    // / 32, row 3.
    int row = std::min(static_cast<int>((m_dBottom + 1.1) / 32), lastRow);
    int y = row * 32;
    bool left = Solid(static_cast<int>(m_dX), y, m_nFaction);
    bool right = Solid(static_cast<int>(m_dRight), y, m_nFaction);
    // Ground under only one bottom corner means the other hangs over an edge, so the character
    // turns toward the solid side. The velocity was set from the old facing, so the new heading
    // shows from the next sub-step. With ground under both corners or neither, it walks on.
    if (left && !right)
        r->m_nFace = 1;
    else if (!left && right)
        r->m_nFace = 2;
}

void cChara::SteerToward(cCommandRun* r, const cEdMove& move, cObj* target, double aimX, double aimY)
{
    int arrival = move.m_bSteady ? 1 : 0;
    if (move.m_bNoHorizontal && !move.m_bNoVertical)
        StepTowardY(r, target, aimY, m_bScrollSync, arrival);
    else if (!move.m_bNoHorizontal && !move.m_bNoVertical)
        StepToward(r, target, aimX, aimY, m_bScrollSync, arrival);
    else // the no-vertical switch, alone or with the no-horizontal one
        StepTowardX(r, target, aimX, m_bScrollSync, arrival);
}

void cChara::AvoidVelocity(cCommandRun* r, const cEdMove& /*move*/) const
{
    int d = r->m_nDir;
    bool right = m_nDir == 1;
    switch (d) {
    case 0: d = right ? 3 : 2; break;
    case 1: d = right ? 2 : 3; break;
    case 4: d = right ? 7 : 6; break;
    case 5: d = right ? 6 : 7; break;
    default: break;
    }
    bool goLeft = d == 2 || d == 8 || d == 9;
    bool goRight = d == 3 || d == 10 || d == 11;
    bool goUp = d == 6 || d == 8 || d == 10;
    bool goDown = d == 7 || d == 9 || d == 11;
    r->m_dVX = r->m_dVY = 0.0;
    double s = r->m_dSpeed;
    const cScenePlay& scene = PlayScene();
    const cScrollAxis& ax = scene.m_AxisX;
    const cScrollAxis& ay = scene.m_AxisY;
    double sx = ax.Drift(), sy = ay.Drift();
    if (sx != 0.0) {
        double x = ax.m_dPos;
        if (goLeft) {
            // 608 is the screen width less one cell, and the drift widens the zone: with a drift
            // of 2 the test begins at 605. Adding the drift to the velocity makes the character
            // gain s on the moving screen, and the position tests limit this to times when the
            // scroll is inside its range.
            if (m_rcScreen.nLeft > 608 - std::fabs(sx + 1) && x > 0 && x + sx <= ax.LargestPos())
                r->m_dVX = sx - s;
        } else if (goRight) {
            if (m_rcScreen.nRight < std::fabs(sx + 1) + 32 && x + sx > 0 && x < ax.LargestPos())
                r->m_dVX = sx + s;
        }
        double y = ay.m_dPos;
        if (goUp) {
            if (m_rcScreen.nTop > 448 - std::fabs(sy + 1) && y > 0 && y + sy <= ay.LargestPos())
                r->m_dVY = sy - s;
        } else if (goDown) {
            if (m_rcScreen.nBottom < std::fabs(sy + 1) + 32 && y + sy > 0 && y < ay.LargestPos())
                r->m_dVY = sy + s;
        }
        return;
    }
    if (goLeft) {
        // Moves only while less than a full cell shows at the edge the character is to leave; once
        // 32 dots are visible, no velocity is given.
        if (m_rcScreen.nLeft > 608)
            r->m_dVX = -s;
    } else if (goRight) {
        if (m_rcScreen.nRight < 32)
            r->m_dVX = s;
    }
    if (goUp) {
        if (m_rcScreen.nTop > 448)
            r->m_dVY = -s;
    } else if (goDown) {
        if (m_rcScreen.nBottom < 32)
            r->m_dVY = s;
    }
}

// --- Set-ups ---------------------------------------------------------------------------

void CmdSetupLineMove(cCommandRun* r, cChara* c, int mirrored)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return;
    // Clones can fan out: with a share of 45 per clone, clone 2 turns 90 further than the base
    // angle.
    int angle = m->m_nAngle + m->m_nAngleClone * c->m_nClone;
    if (m->m_bMirrorRotation && mirrored)
        angle = 360 - angle;
    // Mirroring turns 0 into 360, which must come back to 0, because CmdLineMove picks DirVelocity
    // by testing for exactly 0.
    while (angle >= 360)
        angle -= 360;
    r->m_nAngle = angle;
    if (m->m_nDirMode == 1)
        SetTargetOffset(r, *m, mirrored);
    r->SetMoveTiming(*r->m_lpCommand, c->m_nClone);
}

void CmdSetupTiming(cCommandRun* r, cChara* c, int /*mirrored*/)
{
    if (r->m_lpCommand)
        r->SetMoveTiming(*r->m_lpCommand, c->m_nClone);
}

void CmdSetupCircleMove(cCommandRun* r, cChara* c, int mirrored)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return;
    int n = SubSteps();
    int extra = 0;
    // Flips the fixed rotations 0 and 1. Values 2 and 3 depend on the facing and are left for
    // CmdCircleMove to resolve.
    auto swap = [r] {
        if (r->m_nDir == 0 || r->m_nDir == 1)
            r->m_nDir = static_cast<uint8_t>(1 - r->m_nDir);
    };
    if (mirrored && m->m_bMirrorX) {
        swap();
        extra = 180;
    }
    // Mirrored on both axes, the rotation is flipped twice and so ends up unchanged, while the
    // half-turn offset remains.
    if (mirrored && m->m_bMirrorY)
        swap();
    // Radius and angles are all stored multiplied by the sub-steps: a size of 3 with 2 sub-steps
    // gives 3 * 16 * 2 = 96.
    r->m_nRadius = std::clamp(m->m_nExtra + m->m_nExtraClone * c->m_nClone, 0, 20) * 16 * n;
    int start = m->m_nAngle + m->m_nAngleClone * c->m_nClone;
    int end = m->m_nDistance + m->m_nDistanceClone * c->m_nClone;
    r->m_nStartAngle = (extra + start) * n;
    r->m_nEndAngle = (extra + end) * n;
    // Taken in whichever order gives a sweep of 0 or more. From 0 to 90 degrees with 2 sub-steps
    // it is 180; over a duration of 60 the speed is 180 / 60 / 2 = 1.5, and that speed leads back
    // to 60.
    double sweep = end > start ? r->m_nEndAngle - r->m_nStartAngle : r->m_nStartAngle - r->m_nEndAngle;
    if (m->m_nSetting == 0) {
        if (r->m_nTotal != 0)
            r->m_dSpeed = sweep / r->m_nTotal / n;
    } else if (r->m_dSpeed != 0.0) {
        r->m_nTotal = static_cast<int32_t>(sweep / r->m_dSpeed / n);
    }
}

void CmdSetupChargeMove(cCommandRun* r, cChara* c, int mirrored)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return;
    SetTargetOffset(r, *m, mirrored);
    r->SetMoveTiming(*r->m_lpCommand, c->m_nClone);
}

void CmdSetupHomingMove(cCommandRun* r, cChara* c, int mirrored)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return;
    SetTargetOffset(r, *m, mirrored);
    // For homing, m_nRadius is no radius but the number of sub-steps between two aim updates; 0 or
    // less means a new aim in each sub-step.
    r->m_nRadius = (m->m_nExtra + m->m_nExtraClone * c->m_nClone) * SubSteps();
    r->SetMoveTiming(*r->m_lpCommand, c->m_nClone);
}

void CmdSetupJump(cCommandRun* r, cChara* c, int /*mirrored*/)
{
    if (!r->m_lpCommand)
        return;
    const cVector<int32_t>& p = r->m_lpCommand->m_Param;
    // A command without its third parameter jumps with height 1.
    int8_t height = static_cast<int8_t>(p.size() > 2 ? p[2] : 1);
    r->m_dSpeed = c->JumpSpeedHbl(height);
    int time = c->JumpTime(height);
    // The command lasts until the apex: its time in the character's own
    // copy of the definition becomes the rise time.
    const_cast<cEdCommand*>(r->m_lpCommand)->m_nTime = static_cast<int16_t>(time);
    // One unit of command time lasts 6 times the sub-steps, so a rise time of 5 with 2 sub-steps
    // gives 60.
    r->m_nTotal = time * SubSteps() * 6;
}

// --- Executors -------------------------------------------------------------------------

int CmdLineMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return 0;
    // The velocity is worked out once, on the first sub-step, and kept. The direction therefore
    // follows the facing at the start, and a target is not aimed at again on the way.
    if (!r->m_bStarted) {
        r->m_bStarted = 1;
        int face = 0;
        if (m->m_nDirMode == 0) {
            if (r->m_nAngle == 0)
                c->DirVelocity(&r->m_dVX, &r->m_dVY, &face, r->m_dSpeed, r->m_nDir);
            else
                c->AngleVelocity(&r->m_dVX, &r->m_dVY, &face, r->m_dSpeed, r->m_nDir, r->m_nAngle);
        } else {
            // m_nLeft is passed along so that a move set to stop at its target can replace the
            // remaining duration.
            c->TargetVelocity(&r->m_dVX, &r->m_dVY, &face, r->m_dSpeed, r->m_nTargetX, r->m_nTargetY, *m,
                              &r->m_nLeft);
        }
        r->m_nFace = face;
    } else {
        // A character that stops flying during the move loses the vertical part and does not get
        // it back.
        if (!c->m_bFlying)
            r->m_dVY = 0.0;
        if (m->m_bReverseOnTurn && c->FacingFixed() && c->m_nDir != r->m_nLastFacing) {
            r->m_dVX = -r->m_dVX;
            r->m_dVY = -r->m_dVY;
        }
    }
    c->ApplyMove(r->m_dVX, r->m_dVY, r->m_nFace, r, *m, 0);
    // Noted after ApplyMove, which may turn the character itself. Only a turn made elsewhere
    // between two sub-steps then counts as a reversal above.
    r->m_nLastFacing = c->m_nDir;
    return 0;
}

int CmdTurnMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    if (!m || c->m_bFlying)
        return 0;
    // While an impact still pushes the character it just keeps walking its facing: walls and edges
    // turn it only once both impact speeds are 0.
    if (c->m_dImpactX == 0.0 && c->m_dImpactY == 0.0) {
        c->TurnVelocity(r, *m);
    } else {
        r->m_dVX = c->m_nDir == 1 ? r->m_dSpeed : -r->m_dSpeed;
        r->m_dVY = 0.0;
        r->m_nFace = 0;
    }
    // Forced, because this move has to turn even a character whose facing is fixed.
    c->ApplyMove(r->m_dVX, r->m_dVY, r->m_nFace, r, *m, 1);
    return 0;
}

int CmdCircleMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    if (!m || r->m_nRadius == 0)
        return 0;
    int n = SubSteps();
    if (!r->m_bStarted) {
        r->m_bStarted = 1;
        r->m_dAngleX = r->m_dAngleY = r->m_nStartAngle;
    }
    int rot = r->m_nDir;
    // Rotations 2 and 3 follow the facing and are opposites of each other. They are resolved in
    // each sub-step, so turning the character also reverses its circle.
    if (rot == 2)
        rot = c->m_nDir == 1 ? 1 : 0;
    else if (rot == 3)
        rot = c->m_nDir == 0 ? 1 : 0;
    double w = r->m_dSpeed;
    double vx = 0.0, vy = 0.0;
    if (!m->m_bNoHorizontal)
        vx = -w * WaveSpeed(r->m_nRadius, 1, &r->m_dAngleX, n * w, 0);
    // The two phases lie 180 degrees apart, which flips the vertical speed and with it the sense
    // of rotation. On the ground only the horizontal swing remains.
    if (!m->m_bNoVertical && c->m_bFlying)
        vy = -w * WaveSpeed(r->m_nRadius, 1, &r->m_dAngleY, n * w, rot == 0 ? 270 : 90);
    c->ApplyMove(vx, vy, 0, r, *m, 0);
    return 0;
}

int CmdChargeMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return 0;
    if (!r->m_bStarted) {
        cChara* target = c->m_lpTarget;
        // Without a living target the command does not count as started, so it looks again in the
        // next sub-step. Once started, the aim is fixed and the charge goes on in that direction.
        if (!target) {
            r->m_dVX = r->m_dVY = 0.0;
            return 0;
        }
        if (target->m_bDead)
            return 0;
        r->m_bStarted = 1;
        if (c->m_bFlying) {
            double ax = 0, ay = 0;
            target->GetMoveTarget(&ax, &ay, r);
            c->SteerToward(r, *m, target, ax, ay);
        } else if (m->m_bNoHorizontal) {
            r->m_dVX = 0.0;
        } else {
            int face = 0;
            CalcAimSpeedX(&r->m_dVX, &r->m_dVY, &face, target, c->CenterX(), target->CenterX() + r->m_nTargetX,
                          r->m_dSpeed, c->m_bScrollSync, 0);
            r->m_nFace = face;
        }
    } else if (!c->m_bFlying) {
        r->m_dVY = 0.0;
    }
    c->ApplyMove(r->m_dVX, r->m_dVY, r->m_nFace, r, *m, 0);
    return 0;
}

int CmdHomingMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    cChara* target = c->m_lpTarget;
    // Returning here leaves m_nCount alone, so the aim interval pauses while there is no living
    // target.
    if (!m || !target || target->m_bDead)
        return 0;
    int interval = r->m_nRadius;
    if (c->m_bFlying) {
        double ax = 0, ay = 0;
        target->GetMoveTarget(&ax, &ay, r);
        if (interval <= 0) {
            c->SteerToward(r, *m, target, ax, ay);
        } else if (r->m_nCount == 0) {
            r->m_lAimQueue.clear();
            r->m_lAimQueue.push_back({ax, ay});
            // With an interval, the character steers at where the target was one interval earlier.
            // At an interval of 30, sub-step 0 steers at the first aim and stores it, 30 steers at
            // that same aim and stores a new one, and 60 steers at the one from 30. The velocity
            // is kept in between.
            c->SteerToward(r, *m, target, ax, ay);
        } else if (r->m_nCount % interval == 0 && !r->m_lAimQueue.empty()) {
            cCommandRun::sAimPoint p = r->m_lAimQueue.front();
            c->SteerToward(r, *m, target, p.dX, p.dY);
            r->m_lAimQueue.push_back({ax, ay});
            r->m_lAimQueue.pop_front();
        }
    } else {
        if (m->m_bNoHorizontal)
            return 0;
        r->m_dVY = 0.0;
        double ax = target->CenterX() + r->m_nTargetX;
        if (interval <= 0) {
            c->StepTowardX(r, target, ax, c->m_bScrollSync, m->m_bSteady ? 1 : 0);
        } else if (r->m_nCount == 0) {
            r->m_lAimQueue.clear();
            r->m_lAimQueue.push_back({ax, 0.0});
            c->StepTowardX(r, target, ax, c->m_bScrollSync, m->m_bSteady ? 1 : 0);
        } else if (r->m_nCount % interval == 0 && !r->m_lAimQueue.empty()) {
            // The same delayed aim on the ground, where only the x of each stored point is used.
            double old = r->m_lAimQueue.front().dX;
            c->StepTowardX(r, target, old, c->m_bScrollSync, m->m_bSteady ? 1 : 0);
            r->m_lAimQueue.push_back({ax, 0.0});
            r->m_lAimQueue.pop_front();
        }
    }
    c->ApplyMove(r->m_dVX, r->m_dVY, r->m_nFace, r, *m, 0);
    ++r->m_nCount;
    return 0;
}

int CmdAvoidMove(cChara* c, cCommandRun* r)
{
    const cEdMove* m = MoveOf(r);
    if (!m)
        return 0;
    c->AvoidVelocity(r, *m);
    if (!c->m_bFlying)
        r->m_dVY = 0.0;
    c->ApplyMove(r->m_dVX, r->m_dVY, r->m_nFace, r, *m, 0);
    ++r->m_nCount;
    return 0;
}

int CmdMoveDisable(cChara* c, cCommandRun* /*r*/)
{
    // Wipes what earlier moves of this sub-step have added; a move that runs after this one still
    // adds its speed.
    c->m_dSpeedX = c->m_dSpeedY = 0.0;
    c->m_dInertiaX = c->m_dInertiaY = 0.0;
    c->m_dImpactX = c->m_dImpactY = 0.0;
    c->m_bNoGravity = 1;
    return 0;
}

int CmdDirection(cChara* c, cCommandRun* r)
{
    // Acts only on a character with fixed facing; for others the moves themselves set the
    // direction.
    if (!c->FacingFixed() || !r->m_lpCommand)
        return 0;
    const cEdCommand& cmd = *r->m_lpCommand;
    if (r->m_nCount == 0) {
        if (cmd.m_nSound != 0 && (!cmd.m_bSoundOnScreenOnly || c->IsOnScreen()))
            PlaySound(cmd.m_nSound);
        int kind = cmd.m_Param.empty() ? 0 : cmd.m_Param[0];
        cChara* t = c->m_lpTarget;
        switch (kind) {
        case 0: c->m_nDir = 0; break;
        case 1: c->m_nDir = 1; break;
        case 2:
        case 3:
            if (t) {
                // Compares the centres. When they are equal this is 0, so kind 2 faces left and
                // kind 3 right.
                int toRight = t->m_dX + t->m_nWidth / 2.0 > c->m_dX + c->m_nWidth / 2.0;
                c->m_nDir = kind == 2 ? toRight : !toRight;
            }
            break;
        case 4:
        case 5:
            // A negative side means there is none recorded, and the facing stays.
            if (c->m_nLastBlockSide >= 0)
                c->m_nDir = kind == 4 ? c->m_nLastBlockSide : 1 - c->m_nLastBlockSide;
            break;
        default: break;
        }
    }
    // The count returns to 0 after six frames' worth of sub-steps, so a lasting command sets the
    // direction and plays its sound again at that pace: every 12 calls with 2 sub-steps.
    if (++r->m_nCount >= SubSteps() * 6)
        r->m_nCount = 0;
    return 0;
}

int CmdJump(cChara* c, cCommandRun* r)
{
    c->Jump(r);
    ++r->m_nCount;
    return 0;
}

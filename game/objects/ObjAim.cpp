// Wave motion, aiming and the approach steps of the movement commands.
#include "game/objects/Obj.h"

#include "data/EdCommand.h"
#include "data/EdMove.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CommandRun.h"
#include "game/scenes/ScenePlay.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns the wave's angle in radians for the value of *angle before it advances, and the radians
// per degree in *k. With N 4, *angle 360, frequency 2 and phase 0, that is 90 degrees doubled, or
// pi.
double WaveTheta(double frequency, double* angle, double step, double phase, double* k)
{
    double n = g_PlayStage.m_dSubSteps;
    *k = frequency * kPi / 180.0;
    double theta = *k * (*angle / n + phase);
    *angle += step;
    // Takes off one turn per call, so step must stay below 360 x N. With a whole frequency the
    // wrap adds whole turns to theta and the wave runs on smoothly.
    if (*angle >= 360.0 * n)
        *angle -= 360.0 * n;
    return theta;
}

int DirOf(double vx) { return vx < 0 ? 1 : vx > 0 ? 2 : 0; }

bool OldHoming() { return SystemData.m_bOldAutoScrollHoming != 0; }

// The interception of a target drifting by (sa, sb) per sub-step, solved
// along the longer axis a (the other is b) for the mover's speed v. False
// when it ends early: the outputs keep what was solved so far, and with no
// real solution (the target drifts away faster than the mover closes in)
// they keep the direct velocity.
bool Intercept(double& va, double& vb, double da, double db, double sa, double sb, double v)
{
    double da2 = da * da;
    if (da2 == 0)
        return false;
    // The quadratic comes from two demands: va and vb together have length v, and mover and target
    // meet at the same time t. For da 100, db 0, sa 0, sb 3 and v 5, disc is 64, va is 4, t is 25
    // and vb is 3, so they meet at (100, 75).
    double qa = 1 + db * db / da2;
    double qb = (2 * db * db * sa - 2 * da * db * sb) / da2;
    double q = sb * da - sa * db;
    double qc = q * q / da2;
    double disc = qb * qb - 4 * qa * (qc - v * v);
    if (qa == 0 || disc < 0)
        return false;
    double u = (qb + std::sqrt(disc)) / (2 * qa);
    va = da < 0 ? -u : u;
    // Equal speeds along a never close the gap, and t would divide by zero.
    if (sa == va)
        return false;
    double t = -da / (sa - va);
    if (t == 0)
        return false;
    vb = (t * sb + db) / t;
    return true;
}

} // namespace

// For step 1 this is the change per sub-step of a * sin(theta). Both this and WaveAccel advance
// *angle, so calling the two on one angle moves the wave twice.
double WaveSpeed(double a, double f, double* angle, double step, double phase)
{
    double k = 0;
    double theta = WaveTheta(f, angle, step, phase, &k);
    return k * a * std::cos(theta) / g_PlayStage.m_dSubSteps;
}

double WaveAccel(double a, double f, double* angle, double step, double phase)
{
    double k = 0;
    double theta = WaveTheta(f, angle, step, phase, &k);
    double n = g_PlayStage.m_dSubSteps;
    return -(k * k / n) * a * std::sin(theta) / n;
}

int CalcAimVelocity(double* vx, double* vy, int* dir, const cObj* target, double srcX, double srcY, double dstX,
                    double dstY, double speed, int moverSync, int straight, int arrival)
{
    const cScenePlay& scene = PlayScene();
    double sx = scene.m_AxisX.Drift(), sy = scene.m_AxisY.Drift();
    bool targetSync = target && target->m_bScrollSync;
    // Fleeing ignores the exact angle and gives both axes the same speed. On a tie the source
    // flees right or down. Arrival is never reported from here.
    if (!straight && speed < 0) {
        double s = -speed * g_dInvRoot2;
        *vx = srcX < dstX ? -s : s;
        *vy = srcY < dstY ? -s : s;
        *dir = DirOf(*vx);
        if (OldHoming()) {
            *vx += sx;
            *vy += sy;
        } else if (target && (moverSync != 0) != targetSync) {
            *vx -= sx;
            *vy -= sy;
        }
        return 0;
    }
    double dx = dstX - srcX, dy = dstY - srcY;
    double d = std::sqrt(dx * dx + dy * dy);
    // Source and destination coincide, so both parts are 0 and any divisor but 0 gives a zero
    // velocity.
    if (d == 0)
        d = 1;
    *vx = speed * dx / d;
    *vy = speed * dy / d;
    // Outside old homing a correction needs a target. One that doesn't follow the scroll has the
    // drift taken off; one that does is intercepted if the mover doesn't follow too. When both
    // follow, the direct velocity stands.
    if (OldHoming()) {
        *vx += sx;
        *vy += sy;
    } else if (target && !targetSync) {
        *vx -= sx;
        *vy -= sy;
    } else if (target && !moverSync && (sx != 0 || sy != 0)) {
        double v = std::sqrt(*vx * *vx + *vy * *vy);
        // The longer axis goes first, which keeps the divisor da away from 0 unless both distances
        // are 0.
        bool solved = std::fabs(dx) > std::fabs(dy) ? Intercept(*vx, *vy, dx, dy, sx, sy, v)
                                                    : Intercept(*vy, *vx, dy, dx, sy, sx, v);
        // Leaves *dir as the caller had it and reports no arrival.
        if (!solved)
            return 0;
    }
    *dir = DirOf(*vx);
    // Tested per axis: at speed 4, distances 3 and 3 count as arrived although the straight line
    // is 4.24.
    return arrival && std::fabs(dx) < std::fabs(speed) && std::fabs(dy) < std::fabs(speed) ? 1 : 0;
}

int CalcAimSpeedX(double* vx, double* vy, int* dir, const cObj* target, double srcX, double dstX, double speed,
                  int moverSync, int arrival)
{
    // A tie counts as left. *dir names the side of the destination, so a negative speed moves away
    // while still facing it.
    if (srcX < dstX) {
        *dir = 2;
        *vx = speed;
    } else {
        *dir = 1;
        *vx = -speed;
    }
    if (!moverSync && target && target->m_bScrollSync && OldHoming())
        *vx += PlayScene().m_AxisX.Drift();
    *vy = 0;
    return arrival && std::fabs(speed) > std::fabs(srcX - dstX) ? 1 : 0;
}

// Vertical motion gives no facing, hence *dir 0; a tie moves up for a positive speed.
int CalcAimSpeedY(double* vx, double* vy, int* dir, const cObj* target, double srcY, double dstY, double speed,
                  int moverSync, int arrival)
{
    *dir = 0;
    *vy = srcY >= dstY ? -speed : speed;
    if (!moverSync && target && target->m_bScrollSync && OldHoming())
        *vy += PlayScene().m_AxisY.Drift();
    *vx = 0;
    return arrival && std::fabs(speed) > std::fabs(srcY - dstY) ? 1 : 0;
}

namespace {

bool NoJitter(const cCommandRun* cmd)
{
    return cmd->m_lpCommand && cmd->m_lpCommand->m_spMove && cmd->m_lpCommand->m_spMove->m_bSteady;
}

} // namespace

// Starts from the stored screen rectangle, so UpdateScreenRect must have run for the current
// position. On arrival SetCenterStop replaces the velocity just written to cmd. A negative speed
// takes the fleeing path and so never snaps.
int cObj::StepToward(cCommandRun* cmd, cObj* target, double dstX, double dstY, int moverSync, int arrival)
{
    int r = CalcAimVelocity(&cmd->m_dVX, &cmd->m_dVY, &cmd->m_nFace, target, CenterX(), CenterY(), dstX, dstY,
                            cmd->m_dSpeed, moverSync, 0, arrival);
    if (r && NoJitter(cmd))
        SetCenterStop(static_cast<int>(dstX), static_cast<int>(dstY), cmd);
    return r;
}

// Unlike StepToward, a negative speed can arrive here, because the distance is compared with its
// magnitude.
int cObj::StepTowardX(cCommandRun* cmd, cObj* target, double dstX, int moverSync, int arrival)
{
    int r = CalcAimSpeedX(&cmd->m_dVX, &cmd->m_dVY, &cmd->m_nFace, target, CenterX(), dstX, cmd->m_dSpeed,
                          moverSync, arrival);
    if (r && NoJitter(cmd))
        SetCenterXStop(static_cast<int>(dstX), cmd);
    return r;
}

int cObj::StepTowardY(cCommandRun* cmd, cObj* target, double dstY, int moverSync, int arrival)
{
    int r = CalcAimSpeedY(&cmd->m_dVX, &cmd->m_dVY, &cmd->m_nFace, target, CenterY(), dstY, cmd->m_dSpeed,
                          moverSync, arrival);
    if (r && NoJitter(cmd))
        SetCenterYStop(static_cast<int>(dstY), cmd);
    return r;
}

// When just one axis is disabled its output isn't written, so the caller must give both a starting
// value. Without a command or move, both are set.
void cObj::GetMoveTarget(double* outX, double* outY, const cCommandRun* cmd) const
{
    const cEdMove* move = cmd->m_lpCommand ? cmd->m_lpCommand->m_spMove.get() : nullptr;
    bool noX = move && move->m_bNoHorizontal, noY = move && move->m_bNoVertical;
    if (noY) {
        *outX = CenterX() + cmd->m_nTargetX;
    } else if (noX) {
        *outY = CenterY() + cmd->m_nTargetY;
    } else {
        *outX = CenterX() + cmd->m_nTargetX;
        *outY = CenterY() + cmd->m_nTargetY;
    }
}

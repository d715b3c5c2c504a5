// A shot's step: its base velocity, its movement type (straight, aiming
// once, homing, wave, fall), acceleration, lifetime and distance, its
// motion, and the sword's positions beside its owner.
#include "game/objects/Shot.h"

#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CharaSearch.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sub-step count as a divisor, held at 1 or more so that the per-step speed in SetUpSteering
// stays finite.
double Steps() { return g_PlayStage.m_dSubSteps < 1 ? 1.0 : g_PlayStage.m_dSubSteps; }

enum : int {
    kStraight = 0,
    kAimPlayer = 1,
    kAimNearest = 2,
    kAimTarget = 3,
    kHomePlayer = 4,
    kHomeNearest = 5,
    kHomeTarget = 6,
    kHomeNearest2 = 7,
    kWave = 8,
    kFall = 9,
};

// A component that crossed zero in an update stops there.
double NoSignChange(double before, double after)
{
    // A start of exactly 0 may go either way: 0.3 to -0.1 gives 0, and the next update from 0 to
    // -0.4 is kept.
    if ((before < 0 && after > 0) || (before > 0 && after < 0))
        return 0.0;
    return after;
}

} // namespace

// --- One step ---------------------------------------------------------------------------

int cShot::Frame()
{
    // A sword shares the class but none of the steps below. On both paths 1 means the object has
    // ended and 0 that it goes on.
    if (!m_bShot)
        return SwordFrame();
    const cScenePlay& scene = PlayScene();
    // The speed is rebuilt here from the scroll drift or 0, and the shot's own velocity is added
    // further down, so that velocity has to persist in m_dVX and m_dVY. A shot that is not flying
    // keeps m_dSpeedY from step to step, because its fall builds up there.
    if (SystemData.m_bOldAutoScrollHoming || !m_bScrollSync) {
        m_dSpeedX = 0.0;
        if (m_bFlying)
            m_dSpeedY = 0.0;
    } else {
        m_dSpeedX = scene.m_AxisX.Drift();
        if (m_bFlying)
            m_dSpeedY = scene.m_AxisY.Drift();
    }
    RunMoveType();
    // This follows RunMoveType, so an acceleration just aligned to a new aim counts in the same
    // step. Without m_bFlying, m_dVY is not added below, so the vertical part goes straight into
    // m_dSpeedY.
    if (m_bAccel) {
        m_dVX += m_dInertiaX;
        if (m_bFlying)
            m_dVY += m_dInertiaY;
        else
            m_dSpeedY += m_dInertiaY;
    }
    m_dSpeedX += m_dVX;
    if (m_bFlying)
        m_dSpeedY += m_dVY;
    if (m_Shot.m_bLifetime) {
        // Tested before the decrement: with 3 life steps, three calls pass and the fourth returns
        // 1.
        if (m_nLifeSteps <= 0)
            return 1;
        --m_nLifeSteps;
    }
    // The speed tested includes the scroll drift. At exactly 0 the shot keeps its last facing.
    if (m_dSpeedX != 0)
        m_nDir = m_dSpeedX < 0 ? 0 : 1;
    if (m_Shot.m_bRange) {
        if (m_nDistSteps > 0) {
            --m_nDistSteps;
            return 0;
        }
        if (!m_Shot.m_bNoVanishAtEnd)
            return 1;
        // m_bRange stays set, so this runs again on later steps.
        StopAtEnd();
    }
    return 0;
}

// Clears all that Frame would add on later steps, then redoes the current step's speed, which
// already contains the velocity.
void cShot::StopAtEnd()
{
    // It stays where its distance ran out, also when it accelerated.
    m_dVX = m_dVY = 0.0;
    m_bAccel = 0;
    m_dInertiaX = m_dInertiaY = 0.0;
    m_Shot.m_nMoveType = kStraight;
    const cScenePlay& scene = PlayScene();
    const bool sync = m_bScrollSync && !SystemData.m_bOldAutoScrollHoming;
    m_dSpeedX = sync ? scene.m_AxisX.Drift() : 0.0;
    if (sync && m_bFlying)
        m_dSpeedY = scene.m_AxisY.Drift();
    else if (!sync)
        m_dSpeedY = 0.0;
}

int cShot::MoveX()
{
    // Frame rebuilds a shot's m_dSpeedX in each step, so what is added here does not pile up in
    // it.
    if (m_dInertiaX != 0)
        m_dSpeedX += m_dInertiaX;
    if (m_dSpeedX != 0) {
        const double m = g_PlayStage.m_dSpeedLimitStep;
        // The limit covers drift and velocity together. It must not be negative, since std::clamp
        // needs its low bound at or below the high one.
        m_dSpeedX = std::clamp(m_dSpeedX, -m, m);
        m_dX += m_dSpeedX;
        UpdateX();
    }
    return 0;
}

int cShot::MoveY()
{
    if (m_dInertiaY != 0)
        m_dSpeedY += m_dInertiaY;
    if (m_dSpeedY != 0) {
        StepY(2);
        ClampY(2);
    }
    return 0;
}

// --- Movement types ---------------------------------------------------------------------

void cShot::RunMoveType()
{
    // Straight and unknown types leave m_dVX and m_dVY as they are.
    const int type = m_Shot.m_nMoveType;
    switch (type) {
    case kAimPlayer:
    case kAimNearest:
    case kAimTarget: AimOnce(type); break;
    case kHomePlayer:
    case kHomeNearest:
    case kHomeTarget:
    case kHomeNearest2: Home(type); break;
    case kWave: Wave(); break;
    case kFall: Fall(); break;
    default: break;
    }
}

void cShot::SetUpSteering(bool homing)
{
    // Speeds are stored in tenths of a pixel, and each clone adds its share: 40 + 5 * 2 is 5.0
    // pixels, or 2.5 per step with two sub-steps.
    m_dSpeed = (m_Shot.m_nSpeed + m_Shot.m_nSpeedClone * m_nClone) * 0.1 / Steps();
    // A speed of 0 starts (and ends) at once instead of dividing by it.
    auto stepOf = [this](int hbl) { return m_dSpeed != 0 ? static_cast<int32_t>(hbl * 16 / m_dSpeed) : 0; };
    // Distances in units of 16 pixels become step counts: 10 at 2.5 pixels a step is 160 / 2.5 =
    // 64 steps. A parameter of 0 leaves the field as it was.
    if (m_Shot.m_nMoveParam[0] != 0)
        m_nStartStep = stepOf(m_Shot.m_nMoveParam[0]);
    if (homing && m_Shot.m_nMoveParam[1] != 0)
        m_nEndStep = stepOf(m_Shot.m_nMoveParam[1]);
}

cChara* cShot::PickCharacter(int type)
{
    cScenePlay& scene = PlayScene();
    // Null means there is nobody to steer at, and the callers then keep the velocity. kAimNearest
    // has its faction in parameter 1; the nearest-homing types have it in parameter 2, because
    // their parameter 1 is the end distance.
    switch (type) {
    case kAimPlayer:
    case kHomePlayer: return &Player[0];
    case kAimTarget:
    case kHomeTarget: return m_lpTarget && !m_lpTarget->m_bDead ? m_lpTarget : nullptr;
    case kAimNearest: return FindNearestChara(scene.m_vFactionChara[m_Shot.m_nMoveParam[1]]);
    default: return FindNearestChara(scene.m_vFactionChara[m_Shot.m_nMoveParam[2]]);
    }
}

void cShot::AimOnce(int type)
{
    if (m_bMoveDone)
        return;
    if (m_nStep == 0)
        SetUpSteering(false);
    // The aim is used up on this step even when no character is found; the shot then flies on
    // unchanged.
    if (m_nStep == m_nStartStep) {
        UpdateScreenRect();
        if (cChara* c = PickCharacter(type)) {
            int dir = 0;
            CalcAimVelocity(&m_dVX, &m_dVY, &dir, c, CenterX(), CenterY(), c->CenterX(), c->CenterY(), m_dSpeed,
                            m_bScrollSync, 1, 0);
            if (m_bAccel)
                AlignAccel(&m_dInertiaX, &m_dInertiaY, m_dVX, m_dVY);
        }
        m_bMoveDone = 1;
    }
    ++m_nStep;
}

void cShot::Home(int type)
{
    if (m_bMoveDone)
        return;
    if (m_nStep == 0)
        SetUpSteering(true);
    // The end is tested first: with start 10 and end 30 the shot steers on steps 10 to 29, and an
    // end at or before the start means no homing. The character is picked anew each step, so the
    // nearest one can change in flight.
    if (m_nStep >= m_nEndStep) {
        m_bMoveDone = 1;
    } else if (m_nStep >= m_nStartStep) {
        UpdateScreenRect();
        if (cChara* c = PickCharacter(type))
            SteerTo(*c);
    }
    ++m_nStep;
}

void cShot::SteerTo(cChara& chara)
{
    double vx = 0.0, vy = 0.0;
    int dir = 0;
    CalcAimVelocity(&vx, &vy, &dir, &chara, CenterX(), CenterY(), chara.CenterX(), chara.CenterY(), m_dSpeed,
                    m_bScrollSync, 1, 0);
    // An accelerating shot turns through its acceleration after the first
    // step of homing.
    if (!m_bAccel || m_nStep == m_nStartStep) {
        m_dVX = vx;
        m_dVY = vy;
    }
    if (m_bAccel)
        AlignAccel(&m_dInertiaX, &m_dInertiaY, vx, vy);
}

void cShot::Wave()
{
    const double amplitude = m_Shot.m_nMoveParam[0] * (m_nStep == 0 ? 16.0 : 1.0);
    const double speed = m_Shot.m_nMoveParam[1];
    // The scaling by 16 is written back into the parameter, so this branch must run once per shot;
    // m_nStep = 1 sees to that.
    if (m_nStep == 0) {
        // The amplitude is kept in pixels from now on.
        m_Shot.m_nMoveParam[0] = static_cast<int16_t>(amplitude);
        m_nStep = 1;
        // Facing left moves the start by half a turn. The angle becomes a phase in steps: 90
        // degrees at speed 6 with one sub-step is 15.
        const double start = m_Shot.m_nMoveParam[2] + (m_nDir == 0 ? 180.0 : 0.0);
        // A wave speed of 0 has no lateral motion (its phase stays 0).
        m_dWavePhase = speed != 0 ? Steps() * start / speed : 0.0;
        const double h = WaveSpeed(amplitude, speed, &m_dWavePhase, 1, 0);
        // The lateral direction is the flight direction turned by a quarter: a shot flying right
        // (1, 0) gets (0, -1). It is fixed here for the whole flight.
        double a = std::atan2(m_dVY, m_dVX);
        if (a < 0)
            a += 2 * kPi;
        a -= kPi / 2;
        m_dWaveCos = std::cos(a);
        m_dWaveSin = std::sin(a);
        m_dVX += h * m_dWaveCos;
        m_dVY += h * m_dWaveSin;
    } else {
        // m_dVX and m_dVY already hold the lateral speed, so later steps add just its change.
        const double g = WaveAccel(amplitude, speed, &m_dWavePhase, 1, 0);
        m_dVX = NoSignChange(m_dVX, m_dVX + g * m_dWaveCos);
        m_dVY = NoSignChange(m_dVY, m_dVY + g * m_dWaveSin);
    }
    if (m_bAccel)
        AlignAccel(&m_dInertiaX, &m_dInertiaY, m_dVX, m_dVY);
}

void cShot::Fall()
{
    if (m_bMoveDone)
        return;
    if (m_nStep == 0)
        SetUpSteering(false);
    // Frame adds m_dVY only while m_bFlying is set, so clearing the flag in the same step as the
    // copy hands the velocity over exactly once.
    if (m_nStep >= m_nStartStep) {
        // From now on gravity acts on it and its own vertical speed is not
        // added any more.
        m_dSpeedY = m_dVY;
        m_bFlying = 0;
        m_bMoveDone = 1;
    }
    ++m_nStep;
}

// --- Swords -------------------------------------------------------------------------------

int cShot::SwordFrame()
{
    cChara* owner = FindCharaById(m_nOwnerId);
    if (!owner)
        return 1;
    owner->UpdateScreenRect();
    m_nDir = owner->m_nDir;
    // For a sword m_nMoveType is an index into the sword types, not one of the movement types
    // above.
    const cEdSwordType& type = Database.m_SwordType[m_Shot.m_nMoveType];
    if (type.m_SwordPos.empty())
        return 1;
    const cEdSwordPos& pos = type.m_SwordPos[m_nSwordPos];
    const int factor = m_Shot.m_nGiant < 1 ? 1 : m_Shot.m_nGiant;
    // m_nStep is 0 at the start of each sword position, so the size is taken once per position.
    // The base sizes stay unscaled; the others carry the giant factor.
    if (m_nStep == 0) {
        m_nBaseDrawW = m_nBaseWidth = m_Hit.nBaseWidth = pos.m_nWidth;
        m_nBaseDrawH = m_nBaseHeight = m_Hit.nBaseHeight = pos.m_nHeight;
        m_nDrawW = m_nWidth = m_Hit.nWidth = factor * pos.m_nWidth;
        m_nDrawH = m_nHeight = m_Hit.nHeight = factor * pos.m_nHeight;
    }
    const cScenePlay& scene = PlayScene();
    // The owner's rectangle is in screen coordinates; adding the whole-pixel scroll position gives
    // stage coordinates.
    const int sx = static_cast<int>(std::trunc(scene.m_AxisX.m_dPos));
    const int sy = static_cast<int>(std::trunc(scene.m_AxisY.m_dPos));
    const IRECT& o = owner->m_rcScreen;
    const int left = o.nLeft + sx, right = o.nRight + sx, top = o.nTop + sy, bottom = o.nBottom + sy;
    const int midX = left + owner->m_nDrawW / 2, midY = top + owner->m_nDrawH / 2;
    const bool right1 = owner->m_nDir == 1;
    double x = 0, y = midY - m_nHeight / 2;
    switch (pos.m_nDirection) {
    // The sword touches the owner's edge: with the owner's left at 100 and a width of 32, x is 68.
    // Case 1 is the same behind the owner, with the facing turned round.
    case 0: x = right1 ? right + 1 : left - m_nWidth; break;
    case 1:
        m_nDir = 1 - m_nDir;
        x = right1 ? left - m_nWidth : right + 1;
        break;
    case 2:
        x = midX - m_nWidth / 2;
        y = top - m_nHeight;
        break;
    case 3:
        x = midX - m_nWidth / 2;
        y = bottom + 1;
        break;
    default: break;
    }
    const int dx = factor * pos.m_nX, dy = factor * pos.m_nY;
    // Offsets are written for an owner facing left; the mirror flags negate them when it faces
    // right.
    x += right1 && pos.m_bMirrorX ? -dx : dx;
    y += right1 && pos.m_bMirrorY ? -dy : dy;
    m_dX = x;
    UpdateX();
    m_dY = y;
    ClampY(2);
    ++m_nStep;
    // With a time of 2 and one sub-step the limit is 12: calls 1 to 12 return 0, and call 13 moves
    // on to the next position or, after the last, returns 1.
    if (pos.m_nTime * Steps() * 6 >= m_nStep)
        return 0;
    m_nStep = 0;
    return ++m_nSwordPos >= static_cast<int>(type.m_SwordPos.size()) ? 1 : 0;
}

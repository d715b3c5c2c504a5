/*
 * Moves and measures hit boxes against the scroll range, the stage area and the whole field. A
 * step caps the speed, adds it to the position and runs a clamp, which may push the box back and
 * then refreshes the far edge, the hit rectangle hook and the cell indexes. The stage, on-screen
 * and block tests read those stored values, so a clamp has to follow a change of position or size
 * before they are asked. Resizing works from the sizes stored at set-up and ends the horizontal
 * part with such a clamp.
 */
#include "game/objects/Obj.h"

#include "data/EdStage.h"
#include "data/EdVanishRule.h"
#include "game/core/GameStageLoad.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

void cObj::SetFlightMode(int mode)
{
    switch (mode) {
    case 0: m_bFlying = 0; m_cBlockMode = 1; break;
    case 1: m_bFlying = 1; m_cBlockMode = 0; break;
    case 2: m_bFlying = 1; m_cBlockMode = 1; break;
    case 3: m_bFlying = 1; m_cBlockMode = 2; break;
    default: break;
    }
}

// Leaves the position, the far edges and the cells alone: they hold old values until the caller
// sets m_dX and m_dY and runs both clamps.
void cObj::Init(int id, int side, int playerNo, int faction, int graphic, const ANIMETABLEFRAME* const* animeTable,
                int sequence, int drawOffX, int drawOffY, int width, int height, int drawW, int drawH, int dir,
                int flightMode, int16_t clone)
{
    m_nId = id;
    m_nSide = side;
    m_nPlayerNo = playerNo;
    m_nFaction = faction;
    m_nGraphic = graphic;
    m_nExistSteps = 2147483647;
    if (animeTable) {
        m_Anime.SetTable(animeTable);
        m_Anime.SetSequence(sequence, true);
    }
    // The base copies stand for size factor 1; SetScale multiplies them and never the current
    // sizes, so repeated scaling doesn't add up.
    m_nDrawOffX = m_nBaseDrawOffX = drawOffX;
    m_nDrawOffY = m_nBaseDrawOffY = drawOffY;
    m_nDrawW = m_nBaseDrawW = drawW;
    m_nDrawH = m_nBaseDrawH = drawH;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_dSpeedX = m_dSpeedY = 0.0;
    m_dInertiaX = m_dInertiaY = 0.0;
    m_bPresent = 0;
    m_bOnScreen = 0;
    m_bCondMet = 0;
    m_nDir = dir;
    m_nClone = clone;
    SetFlightMode(flightMode);
}

// --- Clamps ---------------------------------------------------------------------

void cObj::SetEdgesX()
{
    // The far edge is the last pixel inside the box: x 40 and width 32 give 71, so the box covers
    // columns 1 and 2. The hook runs after m_dRight is new but before the cells are.
    m_dRight = m_nWidth + m_dX - 1;
    UpdateHitRectX();
    m_nCellL = static_cast<int>(m_dX) >> 5;
    m_nCellR = static_cast<int>(m_dRight) >> 5;
}

void cObj::SetEdgesY()
{
    m_dBottom = m_nHeight + m_dY - 1;
    UpdateHitRectY();
    m_nCellT = static_cast<int>(m_dY) >> 5;
    m_nCellB = static_cast<int>(m_dBottom) >> 5;
}

namespace {

// One axis of the clamps; codes are (before, after) the scroll range,
// (before, after) the stage area and clamped at the field's (start, end).
struct sClampCodes {
    int scrollLo, scrollHi, stageLo, stageHi, fieldLo, fieldHi;
};

// Upper limits are exclusive, so the last pixel may not reach them. In mode 2 with a field of
// 3200, size 32 and pos 3180, last is 3211, pos becomes 3168 and fieldHi is returned. The low side
// is tested first and wins if the box crosses both.
int ClampAxis(double& pos, int size, const cScrollAxis& a, int mode, const sClampCodes& k)
{
    double last = pos + size - 1;
    switch (mode) {
    case 0:
        if (pos < a.m_nScrollMin)
            pos = a.m_nScrollMin;
        else if (last >= a.m_nScrollMax)
            pos = a.m_nScrollMax - size;
        return 0;
    case 1:
        if (pos < a.m_nStageMin) {
            pos = a.m_nStageMin;
            return 0;
        }
        if (last >= a.m_nStageMax) {
            pos = a.m_nStageMax - size;
            return 0;
        }
        // Crossing the scroll range is only reported here; the position stays as it is.
        if (pos < a.m_nScrollMin)
            return k.scrollLo;
        return last >= a.m_nScrollMax ? k.scrollHi : 0;
    case 2:
        if (pos < 0) {
            pos = 0;
            return k.fieldLo;
        }
        if (last >= a.m_nFieldSize) {
            pos = a.m_nFieldSize - size;
            return k.fieldHi;
        }
        // The wider range is tested first, so a box outside both the stage area and the scroll
        // range reports the stage code.
        if (pos < a.m_nStageMin)
            return k.stageLo;
        if (last >= a.m_nStageMax)
            return k.stageHi;
        if (pos < a.m_nScrollMin)
            return k.scrollLo;
        return last >= a.m_nScrollMax ? k.scrollHi : 0;
    default:
        return 0;
    }
}

} // namespace

int cObj::ClampX(int mode)
{
    // Left and right share their codes, while ClampY tells top (1 to 3) from bottom (4 to 6).
    static const sClampCodes kCodes = {1, 1, 2, 2, 3, 3};
    int result = ClampAxis(m_dX, m_nWidth, PlayScene().m_AxisX, mode, kCodes);
    // Needed even when nothing was clamped, because the caller has usually just changed m_dX.
    SetEdgesX();
    return result;
}

int cObj::ClampY(int mode)
{
    static const sClampCodes kCodes = {1, 4, 2, 5, 3, 6};
    int result = ClampAxis(m_dY, m_nHeight, PlayScene().m_AxisY, mode, kCodes);
    SetEdgesY();
    return result;
}

// --- Screen and stage tests ---------------------------------------------------------

void cObj::UpdateScreenRect()
{
    const cScenePlay& s = PlayScene();
    // The scroll position is cut to whole pixels before the subtraction: x 150.5 at scroll 100.9
    // with no offset gives 50.5, stored as 50.
    m_rcScreen.nLeft = static_cast<int>(m_dX - m_nDrawOffX - std::trunc(s.m_AxisX.m_dPos));
    m_rcScreen.nTop = static_cast<int>(m_dY - m_nDrawOffY - std::trunc(s.m_AxisY.m_dPos));
    m_rcScreen.nRight = m_rcScreen.nLeft + m_nDrawW - 1;
    m_rcScreen.nBottom = m_rcScreen.nTop + m_nDrawH - 1;
}

int cObj::IsOnScreen() const { return IsOnScreenAxes(0, 0); }

int cObj::IsOnScreenAxes(int skipX, int skipY) const
{
    const cScenePlay& s = PlayScene();
    double sx = s.m_AxisX.m_dPos, sy = s.m_AxisY.m_dPos;
    if (!skipX && !(m_dRight >= sx && sx + 640 > m_dX))
        return 0;
    if (!skipY && !(m_dBottom >= sy && sy + 480 > m_dY))
        return 0;
    return 1;
}

int cObj::IsInStage(int whole) const
{
    const cScenePlay& s = PlayScene();
    if (whole)
        return m_dX >= 0 && m_dRight < s.m_AxisX.m_nFieldSize && m_dY >= 0 && m_dBottom < s.m_AxisY.m_nFieldSize;
    return m_dX >= s.m_AxisX.m_nStageMin && m_dRight < s.m_AxisX.m_nStageMax && m_dY >= s.m_AxisY.m_nStageMin &&
           m_dBottom < s.m_AxisY.m_nStageMax;
}

int cObj::IsOutOfStage(const cEdVanishRule& rule) const
{
    // Relies on the stored flag, not on a fresh screen test, so m_bOnScreen must be up to date.
    if (m_bOnScreen)
        return 0;
    const cScenePlay& s = PlayScene();
    double sx = s.m_AxisX.m_dPos, sy = s.m_AxisY.m_dPos;
    // Margins count in 32-pixel cells from the screen edge: with scroll 640 and m_nLeft 2 the
    // right edge must be at 576 or less.
    if (rule.m_bLeft && m_dRight <= std::trunc(sx - 32.0 * rule.m_nLeft))
        return 1;
    if (rule.m_bRight && m_dX >= std::trunc(sx + 32.0 * rule.m_nRight + 640))
        return 1;
    if (rule.m_bBottom && m_dY >= std::trunc(sy + 32.0 * rule.m_nBottom + 480))
        return 1;
    if (rule.m_bTop && m_dBottom <= std::trunc(sy - 32.0 * rule.m_nTop))
        return 1;
    // Applies whatever sides the rule enables. A field clamp stops a box at 0 or with its last
    // pixel at size - 1, so the comparisons include those values.
    return m_dX <= 0 || m_dRight >= s.m_AxisX.m_nFieldSize - 1 || m_dY <= 0 ||
           m_dBottom >= s.m_AxisY.m_nFieldSize - 1;
}

int cObj::HitsBlock() const
{
    // A row holds 1 << shift cells, so column 3 of row 2 with shift 7 is index 259. The row is
    // widened before shifting to keep large fields from overflowing an int.
    int shift = PlayScene().m_AxisX.m_nShift;
    const long long corners[4] = {
        m_nCellL + (static_cast<long long>(m_nCellT) << shift),
        m_nCellL + (static_cast<long long>(m_nCellB) << shift),
        m_nCellR + (static_cast<long long>(m_nCellT) << shift),
        m_nCellR + (static_cast<long long>(m_nCellB) << shift),
    };
    for (long long index : corners)
        if (BlockHitAt(index, m_nFaction) != 0)
            return 1;
    return 0;
}

// --- Motion -------------------------------------------------------------------------

int cObj::StepX(int mode)
{
    double m = g_PlayStage.m_dSpeedLimitStep;
    // The limit must not be negative, since std::clamp needs its lower bound no greater than its
    // upper one.
    m_dSpeedX = std::clamp(m_dSpeedX, -m, m);
    m_dX += m_dSpeedX;
    return ClampX(mode);
}

int cObj::StepY(int mode)
{
    double m = g_PlayStage.m_dSpeedLimitStep;
    m_dSpeedY = std::clamp(m_dSpeedY, -m, m);
    m_dY += m_dSpeedY;
    return ClampY(mode);
}

void cObj::AddGravity()
{
    if (!m_bFlying)
        m_dSpeedY += g_PlayStage.m_dGravityStep;
}

void cObj::DecayInertia(double* speed, int enabled) const
{
    if (!enabled)
        return;
    if (*speed > 0) {
        *speed -= m_dInertiaDecel;
        if (*speed < 0)
            *speed = 0;
    } else if (*speed < 0) {
        *speed += m_dInertiaDecel;
        if (*speed > 0)
            *speed = 0;
    }
}

// --- Size -----------------------------------------------------------------------------

void cObj::SetScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor)
        return;
    m_nWidth = newFactor * m_nBaseWidth;
    m_nHeight = newFactor * m_nBaseHeight;
    m_nDrawOffX = newFactor * m_nBaseDrawOffX;
    m_nDrawOffY = newFactor * m_nBaseDrawOffY;
    m_nDrawW = newFactor * m_nBaseDrawW;
    m_nDrawH = newFactor * m_nBaseDrawH;
    // Comes after the new sizes, because the clamp inside uses m_nWidth; OnScale then sees the
    // final size and column.
    RescalePosition(newFactor, oldFactor);
    OnScale(newFactor);
}

void cObj::RescalePosition(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor)
        return;
    KeepCentreXOnScale(newFactor, oldFactor);
    KeepGroundOnScale(newFactor, oldFactor);
}

void cObj::KeepCentreXOnScale(int newFactor, int oldFactor)
{
    // Half the growth goes to the left: base width 32 from factor 1 to 2 moves x by -16, and the
    // 64-pixel box keeps its centre. Near a field edge the clamp shifts it inward instead.
    m_dX -= (newFactor - oldFactor) * (m_nBaseWidth >> 1);
    ClampX(2);
}

void cObj::CalcImpactSpeed(double* outX, double* outY, int8_t n, double dx, double dy)
{
    if (n == 0)
        return;
    double s = std::fabs(dx) + std::fabs(dy);
    if (s == 0) {
        *outX = *outY = 0.0;
        return;
    }
    double steps = g_PlayStage.m_dSubSteps;
    // The n half-blocks are shared between the axes by |dx| and |dy|, and a negative n reverses
    // the direction. The root solves v(Nv + 1) / 2 = 16c, the sum of speeds falling by 1/N. With N
    // 1, n 31 and dy 0, c is 31, the root is 63 and the speed 31; 31 + 30 + ... + 1 = 496 = 31 x
    // 16 pixels.
    auto speed = [&](double d) {
        double c = n * d / s;
        if (c > 0)
            return (std::sqrt(1 + 128 * steps * c) - 1) / (2 * steps);
        if (c < 0)
            return -(std::sqrt(1 - 128 * steps * c) - 1) / (2 * steps);
        return 0.0;
    };
    *outX = speed(dx);
    *outY = speed(dy);
}

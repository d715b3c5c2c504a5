// The shot object: its set-up from the firing command, its hit rectangle,
// its x clamp, the block test and its drawing.
#include "game/objects/Shot.h"

#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "game/core/DDraw.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/SpriteCell.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

namespace {

// Sequence 0 (swords) runs once and rests on its end value; sequence 1
// (shots) alternates two cells.
const ANIMETABLEFRAME kShotFrames0[] = {{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {-4, 0, 0}};
const ANIMETABLEFRAME kShotFrames1[] = {{0, 8, 0}, {1, 8, 0}, {ANIME_LOOP, 0, 0}};
// The order matters: Init picks entry 0 for a sword and entry 1 for a shot.
const ANIMETABLEFRAME* const kShotAnime[] = {kShotFrames0, kShotFrames1, nullptr};

constexpr int kShotSheetLeft = 20; // + 1 its mirrored copy

// At least 1, because Init divides by it.
double Steps() { return g_PlayStage.m_dSubSteps < 1 ? 1.0 : g_PlayStage.m_dSubSteps; }

} // namespace

cShot::cShot() { m_Hit.Clear(); }

cShot::~cShot()
{
    // The target lists aimed shots by address, so this one must leave the list before it is gone.
    // m_lpTarget has to be null or a living character here.
    if (m_lpTarget)
        m_lpTarget->m_vAimedShots.Remove(this);
}

void cShot::OnScale(int newFactor)
{
    m_Hit.nOffX = newFactor * m_Hit.nBaseOffX;
    m_Hit.nOffY = newFactor * m_Hit.nBaseOffY;
    m_Hit.nWidth = newFactor * m_Hit.nBaseWidth;
    m_Hit.nHeight = newFactor * m_Hit.nBaseHeight;
}

void cShot::KeepGroundOnScale(int newFactor, int oldFactor)
{
    // Moves up by half of the growth, so the centre keeps its height: for a base height of 16,
    // going from factor 1 to 2 moves the shot up 8 and makes it 16 taller. ClampY then has the
    // last word.
    m_dY -= (newFactor - oldFactor) * (m_nBaseHeight / 2);
    ClampY(2);
}

void cShot::UpdateHitRectX()
{
    m_Hit.rc.dLeft = std::trunc(m_dX) + m_Hit.nOffX;
    m_Hit.rc.dRight = m_Hit.rc.dLeft + m_Hit.nWidth - 1;
}

void cShot::UpdateHitRectY()
{
    m_Hit.rc.dTop = std::trunc(m_dY) + m_Hit.nOffY;
    m_Hit.rc.dBottom = m_Hit.rc.dTop + m_Hit.nHeight - 1;
}

// Returns false for a sword type without positions, before the object itself is set up; m_Shot has
// already been overwritten by then.
bool cShot::Init(int id, cChara& owner, int kind, cEdShot& shot, const SHOTLAUNCH& launch)
{
    // Changes the caller's shot as well as the copy made from it.
    if (shot.m_nGiant < 1)
        shot.m_nGiant = 1;
    m_Shot = shot;
    const bool sword = kind == kKindSword;
    const cEdStage& st = g_PlayStage;
    int w = 0, h = 0, hw = 0, hh = 0, offX = 0, offY = 0;
    if (sword) {
        const cEdSwordType& type = Database.m_SwordType[m_Shot.m_nMoveType];
        if (type.m_SwordPos.empty())
            return false;
        w = hw = type.m_SwordPos[0].m_nWidth;
        h = hh = type.m_SwordPos[0].m_nHeight;
        m_bShot = 0;
    } else {
        const bool hero = owner.m_nSide == 0;
        w = hero ? st.m_nHeroShotShotW : st.m_nEnemyShotShotW;
        h = hero ? st.m_nHeroShotShotH : st.m_nEnemyShotShotH;
        hw = hero ? st.m_nHeroShotCharaW : st.m_nEnemyShotCharaW;
        hh = hero ? st.m_nHeroShotCharaH : st.m_nEnemyShotCharaH;
        // The 16 x 16 cell stays centred on the box.
        offX = 8 - w / 2;
        offY = 8 - h / 2;
        m_bShot = 1;
    }
    m_nOwnerId = owner.m_nId;
    // The launch velocity decides the facing; a purely vertical launch takes the owner's.
    const int dir = launch.dVX > 0 ? 1 : launch.dVX < 0 ? 0 : owner.m_nDir;
    cObj::Init(id, owner.m_nSide, owner.m_nPlayerNo, m_Shot.m_nFaction, m_Shot.m_nGraphic, kShotAnime, sword ? 0 : 1,
               offX, offY, w, h, 16, 16, dir, 1, launch.nClone);
    // cObj::Init has already received the shot's own faction, so the owner's must be put into both
    // places.
    if (m_Shot.m_bSameFaction) {
        m_Shot.m_nFaction = owner.m_Data.m_nFaction;
        m_nFaction = m_Shot.m_nFaction;
    }
    m_Hit.Clear();
    m_Hit.nOffX = m_Hit.nBaseOffX = sword ? 0 : 8 - hw / 2;
    m_Hit.nOffY = m_Hit.nBaseOffY = sword ? 0 : 8 - hh / 2;
    m_Hit.nWidth = m_Hit.nBaseWidth = hw;
    m_Hit.nHeight = m_Hit.nBaseHeight = hh;
    SetScale(m_Shot.m_nGiant, 1);

    // Placed only after scaling, because the clamps work with the scaled size.
    m_dX = launch.nX;
    UpdateX();
    m_dY = launch.nY;
    ClampY(2);
    const double n = Steps();
    // Launch speeds are per frame: 8 with 4 sub-steps becomes 2 per sub-step.
    m_dVX = launch.dVX / n;
    m_dVY = launch.dVY / n;
    m_bAccel = m_Shot.m_bAccel ? 1 : 0;
    m_dAccel = 0.0;
    m_dInertiaX = m_dInertiaY = 0.0;
    if (m_bAccel) {
        // Later clones can accelerate differently: 5 plus 2 per clone gives clone 3 (5 + 6) * 0.1
        // / 4 = 0.275.
        m_dAccel = (m_Shot.m_nAccel + m_Shot.m_nAccelClone * m_nClone) * 0.1 / n;
        AlignAccel(&m_dInertiaX, &m_dInertiaY, m_dVX, m_dVY);
    }
    m_dSpeedX = m_dSpeedY = 0.0;
    m_bScrollSync = m_Shot.m_bScrollSync;
    // One unit of life is 6 frames: 10 units with 4 sub-steps are 240 sub-steps. 0 stands for no
    // lifetime.
    m_nLifeSteps = m_Shot.m_bLifetime ? static_cast<int32_t>(launch.nLife * n * 6) : 0;
    m_nDistSteps = 0;
    if (m_Shot.m_bRange) {
        // The shot's own width counts as part of the range. A distance of 10 and a width of 16
        // leave 144; speed 8 with 4 sub-steps is 2 per sub-step, so it lasts 72 sub-steps.
        const double d = std::max(0, launch.nDist * 16 - m_nWidth);
        const double g = std::fabs(launch.dSpeed / n);
        if (d > 0 && g > 0) {
            m_nDistSteps = static_cast<int32_t>(d / g);
        } else {
            m_nDistSteps = static_cast<int32_t>(n);
            // Nothing left to travel, or no speed. The division is reached only when a frame's
            // travel exceeds the width, so g is not 0 there.
            if (static_cast<int>(n * g) > m_nWidth)
                m_nDistSteps = static_cast<int32_t>(m_nWidth / g);
        }
        // A distance shorter than one frame's travel is covered in exactly
        // one frame; a launch without velocity keeps standing.
        if (m_nDistSteps < n) {
            // Shares the distance between the axes by their part of the summed speeds: 10 over 4
            // sub-steps with a launch of 3 and 1 gives 1.875 and 0.625. A remaining distance of 0
            // makes both 0.
            const double sum = std::fabs(launch.dVX) + std::fabs(launch.dVY);
            m_dVX = sum > 0 ? d / n * launch.dVX / sum : 0.0;
            m_dVY = sum > 0 ? d / n * launch.dVY / sum : 0.0;
            m_nDistSteps = static_cast<int32_t>(n);
        }
    }
    m_nStep = m_nSwordPos = m_nStartStep = m_nEndStep = m_bMoveDone = 0;
    m_dWavePhase = m_dWaveSin = m_dWaveCos = 0.0;
    m_List.clear();
    m_lpTarget = owner.m_lpTarget;
    return true;
}

int cShot::UpdateX()
{
    // The return value is 3 when the field's edge stopped the shot, else 0. Right edge, hit
    // rectangle and cells are derived after the clamp, so they always match the final position.
    int r = 0;
    const int field = PlayScene().m_AxisX.m_nFieldSize;
    if (m_dX < 0) {
        m_dX = 0;
        r = 3;
    } else if (m_dX + m_nWidth - 1 >= field) {
        m_dX = field - m_nWidth;
        r = 3;
    }
    m_dRight = m_dX + m_nWidth - 1;
    UpdateHitRectX();
    // Cells are 32 pixels wide: x 70 lies in column 2.
    m_nCellL = static_cast<int>(m_dX) >> 5;
    m_nCellR = static_cast<int>(m_dRight) >> 5;
    return r;
}

void cShot::AlignAccel(double* ax, double* ay, double vx, double vy) const
{
    const double a = m_dAccel;
    // Splits the acceleration along the flight direction, so it does not bend the path: 0.5 with a
    // velocity of 3 and 4 becomes 0.3 and 0.4 before SpeedPerStep.
    if (vx != 0 && vy != 0) {
        const double v = std::sqrt(vx * vx + vy * vy);
        *ax = SpeedPerStep(a * vx / v);
        *ay = SpeedPerStep(a * vy / v);
    } else if (vx != 0) {
        *ax = vx > 0 ? SpeedPerStep(a) : -SpeedPerStep(a);
        *ay = 0.0;
    } else if (vy != 0) {
        *ax = 0.0;
        *ay = vy > 0 ? SpeedPerStep(a) : -SpeedPerStep(a);
    } else {
        *ax = *ay = 0.0;
    }
}

int cShot::HitsBlock() const
{
    if (m_Shot.m_bThroughBlocks)
        return 0;
    const int shift = PlayScene().m_AxisX.m_nShift;
    // Cells are numbered row by row, with 2 to the power of the shift per row: shift 5, column 3,
    // row 2 is cell 67.
    auto hits = [&](long long column, long long row) {
        return BlockHitAt(column + (row << shift), m_nFaction) != 0;
    };
    // A width of up to 32 touches at most two columns, so the corner cells are enough.
    if (m_nWidth <= 32)
        return hits(m_nCellL, m_nCellT) || hits(m_nCellR, m_nCellT) || hits(m_nCellL, m_nCellB) ||
               hits(m_nCellR, m_nCellB);
    // A wide shot: a grid of points 32 pixels apart, each row and column
    // ending on the far edge.
    const int left = static_cast<int>(m_dX), top = static_cast<int>(m_dY);
    const int right = left + m_nWidth - 1, bottom = top + m_nHeight - 1;
    // min makes the last step land on the far edge, which is also what ends the loops: a shot from
    // 10 to 79 is tested at 10, 42, 74 and 79.
    for (int y = top;; y = std::min(y + 32, bottom)) {
        for (int x = left;; x = std::min(x + 32, right)) {
            if (hits(x >> 5, y >> 5))
                return 1;
            if (x == right)
                break;
        }
        if (y == bottom)
            break;
    }
    return 0;
}

void cShot::Draw(DDSURFACEDATA* surface, int hold)
{
    if (m_Shot.m_bTransparent)
        return;
    const int x = m_rcScreen.nLeft, y = m_rcScreen.nTop;
    const bool big = m_Shot.m_nGiant > 1;
    if (m_bShot) {
        // Next moves the animation on, so a held picture only reads the current cell.
        const int f = hold ? m_Anime.GetValue() : m_Anime.Next();
        const int g = m_nGraphic;
        // Graphics stand 30 to a column, each two cells wide: graphic 35 with cell 1 is at x 48, y
        // 80.
        const int sx = 16 * (f + 2 * (g / 30)), sy = 16 * (g % 30);
        DDSURFACEDATA* src = &g_sdTable[SheetSurfaceIndex(kShotSheetLeft + m_nDir, big ? 1 : 0)];
        if (big)
            DDStretchBlt(surface, x, y, m_nDrawW, m_nDrawH, src, sx, sy, 16, 16, 1);
        else
            DDBlt(surface, x, y, 16, 16, src, sx, sy, 1);
        return;
    }
    const cEdSwordType& type = Database.m_SwordType[m_Shot.m_nMoveType];
    if (type.m_SwordPos.empty())
        return;
    const cEdSwordPos& pos = type.m_SwordPos[m_nSwordPos];
    cVector<DDSURFACEDATA>& swords = PlayScene().m_vSwordBmp;
    // Each sword type has four bitmaps, by facing and then by size: type 3, facing 1, enlarged is
    // 1 + 2 + 12 = 15. An index outside the list draws nothing.
    const long long index = m_nDir + (big ? 2 : 0) + 4LL * m_Shot.m_nMoveType;
    if (!swords.InRange(index))
        return;
    DDSURFACEDATA* src = &swords[index];
    if (big)
        DDStretchBlt(surface, x, y, m_nDrawW, m_nDrawH, src, pos.m_nSrcX, pos.m_nSrcY, m_nBaseDrawW, m_nBaseDrawH, 1);
    else
        DDBlt(surface, x, y, m_nBaseDrawW, m_nBaseDrawH, src, pos.m_nSrcX, pos.m_nSrcY, 1);
}

/*
 * Places computer-controlled characters from stage data and handles their movement, activity test
 * and carried item. Init fixes the box and the unscaled hit rectangles; OnScale multiplies those,
 * and UpdateHitRectX and UpdateHitRectY turn the result into stage coordinates. CheckRange must
 * have run for every character before CheckActive, because the first fills the group table that
 * the second reads. Frame sets the starting speeds before the flows run, while MoveX and MoveY
 * combine the speeds with impact and inertia.
 */
#include "game/objects/ComChara.h"

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameLog.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CommandRun.h"
#include "game/objects/SpriteCell.h"
#include "game/scenes/ScenePlay.h"

#include <cmath>

namespace {

// A w x h rectangle centred in the 32 x 32 cell, relative to the box at
// (ox, oy).
void CentreRect(HITRECT& r, int w, int h, int ox, int oy)
{
    // The offset is relative to the box, so the box's own place in the cell is taken off: a 16
    // wide rectangle in a 24 wide box (ox 4) gets 16 - 8 - 4 = 4. The base copy stays unscaled for
    // OnScale.
    r.nOffX = r.nBaseOffX = 16 - (w >> 1) - ox;
    r.nOffY = r.nBaseOffY = 16 - (h >> 1) - oy;
    r.nWidth = r.nBaseWidth = w;
    r.nHeight = r.nBaseHeight = h;
}

void SetRect(HITRECT& r, int w, int h)
{
    r.nOffX = r.nBaseOffX = 0;
    r.nOffY = r.nBaseOffY = 0;
    r.nWidth = r.nBaseWidth = w;
    r.nHeight = r.nBaseHeight = h;
}

} // namespace

void cComChara::Init(int id, cEdChara& placement, const cItem* carried, double x, double y, int copy)
{
    // Must come before the placement is read below, so that InitFromData and SetScale both get 1
    // instead of 0.
    if (placement.m_nGiant == 0)
        placement.m_nGiant = 1;
    InitFromData(&placement, x, y, static_cast<int16_t>(copy));
    const cEdStage& s = g_PlayStage;
    const bool block = placement.m_bBlock != 0;
    const bool flies = placement.m_nFlying != 0;
    int ox = 0, oy = 0, w = 32, h = 32;
    if (!block) {
        w = flies ? s.m_nEnemyBlockFlyW : s.m_nEnemyBlockW;
        h = flies ? s.m_nEnemyBlockFlyH : s.m_nEnemyBlockH;
        const bool bottom = (flies ? s.m_nEnemyBlockFlyPos : s.m_nEnemyBlockPos) == 1;
        ox = (32 - w) >> 1;
        // A box 28 high starts at 4 when it stands on the cell's bottom, at 2 when centred.
        oy = bottom ? 32 - h : (32 - h) >> 1;
    }
    cObj::Init(id, placement.m_nControl, placement.m_nPlayer, placement.m_nFaction, placement.m_nGraphic, nullptr, 0,
               ox, oy, w, h, 32, 32, placement.m_bFaceRight ? 1 : 0, placement.m_nFlying, static_cast<int16_t>(copy));

    if (block) {
        SetRect(m_HitChara, 0, 0);
        SetRect(m_HitShot, 32, 32);
    } else {
        switch (placement.m_nHitRange) {
        case 1: CentreRect(m_HitChara, s.m_nEnemyShotW, s.m_nEnemyShotH, ox, oy); break;
        case 2: CentreRect(m_HitChara, s.m_nEnemyShotCharaW, s.m_nEnemyShotCharaH, ox, oy); break;
        case 3: CentreRect(m_HitChara, m_nDrawW, m_nDrawH, ox, oy); break;
        default:
            if (m_bFlying)
                SetCharaHitRect(s.m_nEnemyCharaFlyPos == 1, s.m_nEnemyCharaFlyW, s.m_nEnemyCharaFlyH);
            else
                SetCharaHitRect(s.m_nEnemyCharaPos == 1, s.m_nEnemyCharaW, s.m_nEnemyCharaH);
            break;
        }
        CentreRect(m_HitShot, s.m_nEnemyShotW, s.m_nEnemyShotH, ox, oy);
    }
    SetScale(placement.m_nGiant, 1);
    m_bActive = 0;
    m_nIconCount = 0;
    m_Item.Set(carried);
    // A free axis is left out of the range test in CheckRange; with 3 neither axis is tested.
    switch (placement.m_nActRange) {
    case 1: m_bFreeX = 0; m_bFreeY = 1; break;
    case 2: m_bFreeX = 1; m_bFreeY = 0; break;
    case 3: m_bFreeX = 1; m_bFreeY = 1; break;
    default: m_bFreeX = 0; m_bFreeY = 0; break;
    }
    m_bEverActive = 0;
    m_Anime.SetSequence(m_bFlying ? 0 : 1, true);
    ShareFlows();
    if (m_SharedFlows.HasVector())
        BuildFlowsLater(m_nDir);
    else
        BuildFlows(OwnFlows(), m_nDir, 0, -1);
}

void cComChara::Init(int id, cEdChara& placement, int carriedId, int carriedEntry, double x, double y, int copy)
{
    // The null item only clears m_Item; the entry is recorded afterwards, so nothing is built yet.
    Init(id, placement, nullptr, x, y, copy);
    m_Item.Set(carriedId, carriedEntry);
}

cCarriedItem& cCarriedItem::operator=(const cCarriedItem& o)
{
    if (this != &o) {
        m_nEntry = o.m_nEntry;
        m_nId = o.m_nId;
        // Each holder owns its item. One not yet built stays unbuilt in the copy, which later
        // builds its own from the copied entry and identifier.
        m_lpItem = o.m_lpItem ? std::make_unique<cItem>(*o.m_lpItem) : nullptr;
    }
    return *this;
}

void cCarriedItem::Set(const cItem* item)
{
    m_nEntry = -1;
    m_nId = 0;
    m_lpItem = item ? std::make_unique<cItem>(*item) : nullptr;
}

void cCarriedItem::Set(int id, int entry)
{
    m_nEntry = entry;
    m_nId = id;
    // Get prefers an existing item to the entry, so an old one has to go.
    m_lpItem.reset();
}

cItem& cCarriedItem::Get()
{
    // Later calls return the same object. Asking a character that carries nothing creates an item
    // too, after which Has is true; callers therefore also look at the graphic.
    if (!m_lpItem) {
        m_lpItem = std::make_unique<cItem>();
        if (g_PlayStage.m_Item.InRange(m_nEntry))
            m_lpItem->Init(m_nId, g_PlayStage.m_Item[m_nEntry], 1);
        else
            m_lpItem->m_nGraphic = 0;
        m_nEntry = -1;
    }
    return *m_lpItem;
}

void cChara::PlaceAtCell(int cx, int cy)
{
    const cScenePlay& scene = PlayScene();
    // Cell 3 with margin 2 and offset 4 gives 5 * 32 + 4 + 0.5 = 164.5; UpdateHitRectX drops the
    // half pixel.
    m_dX = (cx + scene.m_AxisX.m_nMargin) * 32 + m_nBaseDrawOffX + 0.5;
    m_dY = (cy + scene.m_AxisY.m_nMargin) * 32 + m_nBaseDrawOffY;
    const int g = m_Data.m_nGiant;
    if (g != 1) {
        // Keeps the centre in place as the width grows: at factor 2 a 24 wide box becomes 48 wide
        // and moves 12 left.
        m_dX -= (g - 1) * (m_nBaseWidth >> 1);
        ClampX(2);
        KeepGroundOnScale(g, 1);
    }
    OnMoveX();
    OnMoveY();
}

void cComChara::OnScale(int factor)
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        if (m_Data.m_bBlock) {
            r->nOffX = r->nOffY = 0;
            r->nWidth = m_nWidth;
            r->nHeight = m_nHeight;
        } else {
            // Scaling starts from the base values, so repeated calls do not compound.
            r->nOffX = factor * r->nBaseOffX;
            r->nOffY = factor * r->nBaseOffY;
            r->nWidth = factor * r->nBaseWidth;
            r->nHeight = factor * r->nBaseHeight;
        }
    }
}

void cComChara::UpdateHitRectX()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        // Edges are whole pixels and the right one is inclusive: left 168 with width 16 ends at
        // 183.
        r->rc.dLeft = std::trunc(m_dX) + r->nOffX;
        r->rc.dRight = r->rc.dLeft + r->nWidth - 1;
    }
}

void cComChara::UpdateHitRectY()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        r->rc.dTop = std::trunc(m_dY) + r->nOffY;
        r->rc.dBottom = r->rc.dTop + r->nHeight - 1;
    }
}

int cComChara::MoveX()
{
    // An impact replaces the speed outright; inertia is decayed first, then added to it, and waits
    // while an impact lasts.
    if (m_dImpactX != 0.0) {
        m_dSpeedX = m_dImpactX;
    } else if (m_dInertiaX != 0.0) {
        DecayInertia(&m_dInertiaX, m_bDecayX);
        m_dSpeedX += m_dInertiaX;
    }
    int result = StepX(2);
    OnMoveX();
    return result == 3 ? 4 : result;
}

int cComChara::MoveY()
{
    // Runs first because the next test reads m_dImpactY. Inertia along y is applied to fliers
    // only.
    StepImpactY();
    if (m_dImpactY == 0.0 && m_bFlying && m_dInertiaY != 0.0) {
        DecayInertia(&m_dInertiaY, m_bDecayY);
        m_dSpeedY += m_dInertiaY;
    }
    int result = StepY(2);
    OnMoveY();
    // Result 6 is read by flight: 8 for a flier, 7 for a walker.
    if (m_bFlying && (result == 3 || result == 6))
        return 8;
    if (!m_bFlying && (result == 5 || result == 6))
        return 7;
    return result;
}

int cComChara::Frame(int deadPass)
{
    cScenePlay& scene = PlayScene();
    // Commands act on the scene's current character, so this must be set before StepFlows.
    scene.m_lpCurChara = this;
    scene.m_bCheckDeath = 0;
    auto carry = [](const cScrollAxis& a) { return a.m_bAutoScroll && !a.m_bAtEdge ? a.m_dAutoSpeed : 0.0; };
    // Speeds start afresh each sub-step, from the auto-scroll speed or 0. A walker's m_dSpeedY is
    // left alone, so that a jump or fall carries on.
    if (!SystemData.m_bOldAutoScrollHoming && m_bScrollSync) {
        m_dSpeedX = carry(scene.m_AxisX);
        if (m_bFlying)
            m_dSpeedY = carry(scene.m_AxisY);
    } else {
        m_dSpeedX = 0.0;
        if (m_bFlying)
            m_dSpeedY = 0.0;
    }
    m_bNoGravity = 0;
    m_bDecayX = m_bDecayY = 1;
    // Cleared before the flows run and read after them to choose the idle animation.
    m_bMovedThisStep = 0;
    if (m_nFlightChange > 0)
        --m_nFlightChange;
    if (StepFlows(deadPass))
        return 1;
    if (!m_bMovedThisStep && m_dInertiaX == 0.0 && m_dInertiaY == 0.0)
        m_Anime.ChangeSequence(m_bFlying ? 2 : 0, true);
    return 0;
}

void cComChara::Jump(cCommandRun* cmd)
{
    if (!cmd || m_bAirborne || m_bCeiling || m_bImpact || m_nNoGroundSteps != 0)
        return;
    if (cmd->m_lpCommand)
        PlaySound(cmd->m_lpCommand->m_nSound);
    m_dSpeedY = cmd->m_dSpeed;
    m_bJumping = m_bRiseEnded = 1;
    m_bOnBlockChara = 0;
}

int cComChara::CheckRange(cVector<uint8_t>& groups)
{
    if (!IsOnScreenAxes(m_bFreeX, m_bFreeY)) {
        m_bInRange = 0;
        return 0;
    }
    m_bInRange = 1;
    // One member in range is enough to mark the whole group; members out of range never clear the
    // mark.
    if (HasGroup(groups))
        groups[m_Data.m_nActGroup] = 1;
    return 1;
}

bool cComChara::HasGroup(const cVector<uint8_t>& groups) const
{
    // Callers index the group table only after this returns true, which keeps the index within it.
    if (!m_Data.m_bHasGroup)
        return false;
    if (groups.InRange(m_Data.m_nActGroup))
        return true;
    // A group past the scene's table: the character acts on its own.
    ReportBadIndex("キャラの行動グループ", m_Data.m_nActGroup);
    return false;
}

int cComChara::CheckActive(cVector<uint8_t>& groups)
{
    bool active = m_bInRange || (HasGroup(groups) && groups[m_Data.m_nActGroup]);
    // A walker that left its range in mid-air keeps going until it lands.
    if (!active && !m_bFlying && (m_bJumping || (m_bEverActive && m_bAirborne)))
        active = true;
    if (!active)
        return 0;
    m_bEverActive = 1;
    // Judge 1 holds for good once it held; judge 2 is judged as judge 0.
    if (m_Data.m_nActJudge == 1)
        m_bFreeX = m_bFreeY = 1;
    UpdateScreenRect();
    return 1;
}

void cComChara::DrawItemIcon(DDSURFACEDATA* surface)
{
    // Has comes before Get, so drawing builds no item for a character without one. Off screen the
    // counter stands still.
    if (!m_Item.Has() || !m_bOnScreen)
        return;
    const cItem& item = m_Item.Get();
    if (!item.m_bPresent || item.m_nGraphic == 0 || m_Data.m_nTransparent || item.m_Data.m_nTransparent)
        return;
    // Counts 1 to 63 draw nothing, 64 to 95 draw, and 96 wraps to 0.
    if (++m_nIconCount >= 64 && m_nIconCount < 96) {
        const int x = m_rcScreen.nLeft + (m_nDrawW >> 1) - (item.m_nDrawW >> 2);
        const int y = m_rcScreen.nTop - (item.m_nDrawH >> 1);
        DrawHalfCell(surface, x, y, item.m_Data.m_nGraphicSource, item.m_nGraphic, item.m_Data.m_nFrames);
    }
    if (m_nIconCount >= 96)
        m_nIconCount = 0;
}

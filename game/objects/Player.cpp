/*
 * Sets up, moves and draws a player's character and keeps the scroll on it. Frame opens a sub-step
 * by resetting the speed to the scroll carry and then runs the flows; Jump leaves a mark there
 * that tells Frame whether to drop the held-jump state. MoveX and MoveY apply the speed and then
 * call OnMoveX and OnMoveY, which move the scroll first and clamp afterwards. Hit rectangles are
 * kept relative to the block box, with unscaled base values beside the scaled ones, so a change of
 * flight mode has to rebuild them all.
 */
#include "game/objects/Player.h"

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/GameRequests.h"
#include "game/core/Primitives.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/CommandRun.h"
#include "game/objects/SpriteCell.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

namespace {

// A count below 1 is read as 1, so a jump has at least one sub-step in which it can start.
int SubSteps() { return g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps; }

// A rectangle of w x h centred in the 32 x 32 cell, relative to the box
// at (ox, oy).
void CentreRect(HITRECT& r, int w, int h, int ox, int oy)
{
    // The box offset is taken off because m_dX and m_dY are the block box's corner, not the
    // cell's. With a 24 wide block box ox is 4, and a 12 wide rectangle gets 16 - 6 - 4 = 6, which
    // is cell pixels 10 to 21.
    r.nOffX = r.nBaseOffX = 16 - (w >> 1) - ox;
    r.nOffY = r.nBaseOffY = 16 - (h >> 1) - oy;
    r.nWidth = r.nBaseWidth = w;
    r.nHeight = r.nBaseHeight = h;
}

// Works from the base values, so repeated scaling does not add up and factor 1 restores the
// original rectangle.
void ScaleRect(HITRECT& r, int factor)
{
    r.nOffX = factor * r.nBaseOffX;
    r.nOffY = factor * r.nBaseOffY;
    r.nWidth = factor * r.nBaseWidth;
    r.nHeight = factor * r.nBaseHeight;
}

} // namespace

void cPlayer::Init(int id, cEdChara& placement, double x, double y)
{
    if (placement.m_nGiant == 0)
        placement.m_nGiant = 1;
    InitFromData(&placement, x, y, 0);
    int ox = 0, oy = 0, w = 0, h = 0;
    GetBlockBox(&ox, &oy, &w, &h);
    cObj::Init(id, placement.m_nControl, placement.m_nPlayer, placement.m_nFaction, placement.m_nGraphic, nullptr, 0,
               ox, oy, w, h, 32, 32, 1, 0, 0);
    int player = placement.m_nPlayer;
    // Stays null when the player number has no input entry; Jump tests for that before it reads
    // keys.
    m_lpInput = player >= 0 && static_cast<size_t>(player) < g_vInput.size() ? &g_vInput[player] : nullptr;
    // Built unscaled, because SetScale on the next line brings in the giant factor.
    SetFlight(placement.m_nFlying, 0);
    SetScale(placement.m_nGiant, 1);
    m_dBlockDecel = 4.0 / g_PlayStage.m_dSubSteps;
    m_nDir = m_Data.m_bFaceRight ? 1 : 0;
    m_bCeiling = m_bNoJump = m_nJumpHold = 0;
    m_bCanRise = 1;
    m_nBlockAction = 0;
    m_dBlockValue = 0.0;
    m_nBlockFrames = m_nBlockItemWait = 0;
    // SetFlight filled this list from the unscaled sizes, so it is built again after SetScale.
    BuildHitBoxView();
    m_lContact.clear();
    BuildFlows(m_Data.m_Flow, m_nDir, 0, -1);
}

void cPlayer::GetBlockBox(int* ox, int* oy, int* w, int* h) const
{
    const cEdStage& s = g_PlayStage;
    *w = m_bFlying ? s.m_nHeroBlockFlyW : s.m_nHeroBlockW;
    *h = m_bFlying ? s.m_nHeroBlockFlyH : s.m_nHeroBlockH;
    // Position 1 stands the box on the cell's bottom edge, other values centre it: a height of 28
    // gives an offset of 4 or 2.
    int bottom = m_bFlying ? s.m_nHeroBlockFlyPos : s.m_nHeroBlockPos;
    *ox = (32 - *w) >> 1;
    *oy = bottom == 1 ? 32 - *h : (32 - *h) >> 1;
}

void cPlayer::SetFlight(int mode, int scaled)
{
    const cEdStage& s = g_PlayStage;
    m_Data.m_nFlying = static_cast<int8_t>(mode);
    // Kept from before SetFlightMode, because only a change of the flag counts below; going from
    // one flying mode to another leaves the speed alone.
    int wasFlying = m_bFlying;
    SetFlightMode(mode);
    if (m_bFlying != wasFlying) {
        // Frame takes one off per call, so the mark lasts for two sub-steps.
        m_nFlightChange = 2;
        if (wasFlying)
            m_dSpeedX = m_dSpeedY = m_dInertiaX = m_dInertiaY = 0.0;
    }
    int ox = 0, oy = 0, w = 0, h = 0;
    GetBlockBox(&ox, &oy, &w, &h);
    m_nWidth = m_nBaseWidth = w;
    m_nHeight = m_nBaseHeight = h;
    m_nDrawOffX = m_nBaseDrawOffX = ox;
    m_nDrawOffY = m_nBaseDrawOffY = oy;
    m_nDrawW = m_nBaseDrawW = 32;
    m_nDrawH = m_nBaseDrawH = 32;
    // Hit ranges 1 to 3 replace the stage's character box by a fixed choice; other values keep it,
    // with separate sizes for flying and walking.
    switch (m_Data.m_nHitRange) {
    case 1: CentreRect(m_HitChara, s.m_nHeroShotW, s.m_nHeroShotH, ox, oy); break;
    case 2: CentreRect(m_HitChara, s.m_nHeroShotCharaW, s.m_nHeroShotCharaH, ox, oy); break;
    case 3: CentreRect(m_HitChara, 32, 32, ox, oy); break;
    default:
        if (m_bFlying)
            SetCharaHitRect(s.m_nHeroCharaFlyPos == 1, s.m_nHeroCharaFlyW, s.m_nHeroCharaFlyH);
        else
            SetCharaHitRect(s.m_nHeroCharaPos == 1, s.m_nHeroCharaW, s.m_nHeroCharaH);
        break;
    }
    CentreRect(m_HitShot, s.m_nHeroShotW, s.m_nHeroShotH, ox, oy);
    CentreRect(m_ItemRect, s.m_nHeroItemW, s.m_nHeroItemH, ox, oy);
    if (scaled) {
        // At least 1, since a factor of 0 would shrink every box to nothing.
        int f = std::max<int>(1, m_Data.m_nGiant);
        m_nWidth *= f;
        m_nHeight *= f;
        m_nDrawOffX *= f;
        m_nDrawOffY *= f;
        m_nDrawW *= f;
        m_nDrawH *= f;
        for (HITRECT* r : {&m_HitChara, &m_HitShot, &m_ItemRect})
            ScaleRect(*r, f);
    }
    BuildHitBoxView();
}

// The list holds copies of the box sizes, so it must be rebuilt after they change.
void cPlayer::BuildHitBoxView()
{
    const cEdStage& s = g_PlayStage;
    m_vHitBoxView.clear();
    auto add = [this](int kind, int mode, int color, int w, int h) {
        HITBOXVIEW v;
        v.nKind = kind;
        v.nMode = mode;
        // Each colour owns four palette entries, which leaves room for the step of 0 to 3 that
        // Draw adds: colour 3 starts at 220 and runs to 223.
        v.nColor = 208 + 4 * std::clamp(color, 0, 7);
        v.nWidth = w;
        v.nHeight = h;
        m_vHitBoxView.push_back(v);
    };
    add(0, s.m_nHeroBlockShow, s.m_nHeroBlockColor, m_nWidth, m_nHeight);
    add(2, s.m_nHeroItemShow, s.m_nHeroItemColor, m_ItemRect.nWidth, m_ItemRect.nHeight);
    add(1, s.m_nHeroCharaShow, s.m_nHeroCharaColor, m_HitChara.nWidth, m_HitChara.nHeight);
    add(3, s.m_nHeroShotShow, s.m_nHeroShotColor, m_HitShot.nWidth, m_HitShot.nHeight);
    // Largest first, so that Draw paints smaller boxes over larger ones; boxes of equal area keep
    // the order they were added in.
    std::stable_sort(m_vHitBoxView.begin(), m_vHitBoxView.end(), [](const HITBOXVIEW& a, const HITBOXVIEW& b) {
        // Sizes come from the stage: their products need 64 bits.
        return static_cast<long long>(a.nWidth) * a.nHeight > static_cast<long long>(b.nWidth) * b.nHeight;
    });
}

void cPlayer::OnScale(int factor)
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot, &m_ItemRect})
        ScaleRect(*r, factor);
}

void cPlayer::UpdateHitRectX()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot, &m_ItemRect}) {
        // Cut to whole pixels, with the last pixel included: a left edge of 100 and a width of 12
        // give a right edge of 111.
        r->rc.dLeft = std::trunc(m_dX) + r->nOffX;
        r->rc.dRight = r->rc.dLeft + r->nWidth - 1;
    }
}

void cPlayer::UpdateHitRectY()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot, &m_ItemRect}) {
        r->rc.dTop = std::trunc(m_dY) + r->nOffY;
        r->rc.dBottom = r->rc.dTop + r->nHeight - 1;
    }
}

int cPlayer::OnMoveX()
{
    cScrollAxis& a = PlayScene().m_AxisX;
    if (!a.m_bAutoScroll) {
        // Puts the middle of the box at the middle of the 640 pixel screen: x 1000 and width 24
        // give 1000 - 308 = 692.
        double pos = m_dX - (320 - (m_nWidth >> 1));
        if (pos < a.m_nScrollMin)
            pos = a.m_nScrollMin;
        else if (pos + 640 >= a.m_nScrollMax)
            pos = a.m_nScrollMax - 640;
        a.m_dPos = pos;
    }
    // Comes after the scroll is set, because a flying player is clamped to the scroll window.
    int result = ClampX(m_bFlying ? 0 : 1);
    m_dRight = m_nWidth + m_dX - 1;
    return result;
}

int cPlayer::OnMoveY()
{
    cScrollAxis& a = PlayScene().m_AxisY;
    if (!a.m_bAutoScroll) {
        // The same centring for a height of 480: y 600 and height 28 give 600 - 226 = 374.
        double pos = m_dY - (240 - (m_nHeight >> 1));
        if (pos < a.m_nScrollMin)
            pos = a.m_nScrollMin;
        else if (pos + 480 >= a.m_nScrollMax)
            pos = a.m_nScrollMax - 480;
        a.m_dPos = pos;
    }
    int result = ClampY(m_bFlying ? 0 : 1);
    m_dBottom = m_nHeight + m_dY - 1;
    return result;
}

void cPlayer::UpdateScreenRect()
{
    const cScenePlay& s = PlayScene();
    // A following scroll shares the player's fraction, so the difference is cut once and the
    // player does not jitter. An auto-scroll moves on its own and both values are cut separately.
    // Position 100.5, scroll 20.7 and offset 4 give 75 when following and 76 when auto-scrolling.
    auto edge = [](double pos, const cScrollAxis& a, int off) {
        if (a.m_bAutoScroll)
            return static_cast<int>(std::trunc(pos) - std::trunc(a.m_dPos)) - off;
        return static_cast<int>(std::trunc(pos - a.m_dPos - off));
    };
    m_rcScreen.nLeft = edge(m_dX, s.m_AxisX, m_nDrawOffX);
    m_rcScreen.nTop = edge(m_dY, s.m_AxisY, m_nDrawOffY);
    m_rcScreen.nRight = m_rcScreen.nLeft + m_nDrawW - 1;
    m_rcScreen.nBottom = m_rcScreen.nTop + m_nDrawH - 1;
}

int cPlayer::MoveX()
{
    // An impact replaces the speed, and the inertia neither acts nor decays until it is over.
    if (m_dImpactX != 0.0) {
        m_dSpeedX = m_dImpactX;
    } else {
        if (m_dInertiaX != 0.0) {
            DecayInertia(&m_dInertiaX, m_bDecayX);
            if (m_nBlockFrames != 0 && m_nBlockAction == 3) {
                // A block value above 1 strengthens the inertia and one below 1 weakens it, but
                // never past zero into the other direction. With 4 sub-steps m_dBlockDecel is 1,
                // so a value of 13 gives 1 / 4 / 60 * 12 = 0.05 per sub-step.
                double d = m_dBlockDecel / g_PlayStage.m_dSubSteps / 60.0 * (m_dBlockValue - 1);
                if (m_dInertiaX > 0) {
                    m_dInertiaX += d;
                    if (m_dInertiaX < 0)
                        m_dInertiaX = 0.0;
                } else if (m_dInertiaX < 0) {
                    m_dInertiaX -= d;
                    if (m_dInertiaX > 0)
                        m_dInertiaX = 0.0;
                }
            }
        }
        m_dSpeedX += m_dInertiaX;
    }
    double limit = g_PlayStage.m_dSpeedLimitStep;
    // Limits the sum of flow speed, carry and inertia, so it has to come after them and before the
    // position changes.
    m_dSpeedX = std::clamp(m_dSpeedX, -limit, limit);
    m_dX += m_dSpeedX;
    OnMoveX();
    return 0;
}

int cPlayer::MoveY()
{
    StepImpactY();
    if (m_dImpactY == 0.0 && m_bFlying && m_dInertiaY != 0.0) {
        DecayInertia(&m_dInertiaY, m_bDecayY);
        m_dSpeedY += m_dInertiaY;
    }
    int result = StepY(m_bFlying ? 0 : 2);
    OnMoveY();
    // The result is StepY's, as OnMoveY's own is dropped. For a walking player 5 and 6 both become
    // 7; a flying one returns them unchanged.
    if (!m_bFlying && (result == 5 || result == 6))
        result = 7;
    return result;
}

int cPlayer::Frame(int deadPass)
{
    cScenePlay& scene = PlayScene();
    scene.m_lpCurChara = this;
    scene.m_bCheckDeath = 0;
    const cScrollAxis& ax = scene.m_AxisX;
    const cScrollAxis& ay = scene.m_AxisY;
    // The carry stops at the edge of the scroll, or the player would be pushed on after the
    // picture stands still.
    auto carry = [](const cScrollAxis& a) { return a.m_bAutoScroll && !a.m_bAtEdge ? a.m_dAutoSpeed : 0.0; };
    // The old rule carries any flying player and no walking one, whatever m_bScrollSync says. No
    // branch resets a walker's y speed, because a jump or fall lasts over many sub-steps.
    if (SystemData.m_bOldAutoScrollHoming) {
        if (m_bFlying) {
            m_dSpeedX = carry(ax);
            m_dSpeedY = carry(ay);
        } else {
            m_dSpeedX = 0.0;
        }
    } else if (m_bScrollSync) {
        m_dSpeedX = carry(ax);
        if (m_bFlying)
            m_dSpeedY = carry(ay);
    } else {
        m_dSpeedX = 0.0;
        if (m_bFlying)
            m_dSpeedY = 0.0;
    }
    // Cleared before the flows run, since their commands set these flags for this sub-step only.
    m_bNoGravity = 0;
    m_bDecayX = m_bDecayY = 1;
    m_bMovedThisStep = 0;
    m_bJumpCalled = 0;
    if (m_nFlightChange > 0)
        --m_nFlightChange;
    if (StepFlows(deadPass))
        return 1;
    // Inertia counts as moving, so a sliding player does not drop into the idle sequence.
    if (!m_bMovedThisStep && m_dInertiaX == 0.0 && m_dInertiaY == 0.0)
        m_Anime.ChangeSequence(m_bFlying ? 2 : 0, true);
    // Without a jump command in this sub-step the hold ends, and the next command may start a new
    // jump.
    if (!m_bJumpCalled) {
        m_nJumpHold = 0;
        m_bCanRise = 1;
        m_bCeiling = 0;
    }
    return 0;
}

void cPlayer::Jump(cCommandRun* cmd)
{
    // The first jump command of a sub-step wins; later ones return here until Frame clears the
    // flag.
    if (m_bFlying || m_bJumpCalled || !cmd || !cmd->m_lpCommand)
        return;
    cScenePlay& scene = PlayScene();
    const cEdCommand& command = *cmd->m_lpCommand;
    auto param = [&command](size_t i) { return i < command.m_Param.size() ? command.m_Param[i] : 0; };
    int type = param(0);
    const cFlowRun* flow = scene.m_lpCurFlow;
    bool hasKeys = flow && !flow->m_vlpKeyCond.empty();
    bool held = true;
    // Types 1 and 2 need a key: without a key condition or an input they count as released. Other
    // types count as held.
    if (type == 1 || type == 2)
        held = hasKeys && m_lpInput && IsKeyCondHeld(*m_lpInput, *flow->m_vlpKeyCond.back());
    if (type == 2) {
        double v = std::fabs(m_dInertiaX);
        double c = g_PlayStage.m_dSubSteps * 10;
        double a = param(1) / c, b = param(3) / c;
        int high = param(2), low = param(4);
        // The height grows with the x inertia between two thresholds. With high 5, low 2 and
        // inertia at half of a, 3 * 0.5 + 2 = 3.5 is cut to 3, so the jump is 48 high. A threshold
        // a of 0 takes the first case, which avoids dividing by it.
        int height = v >= a ? high : v <= b ? low : static_cast<int>((high - low) * (v / a) + low);
        cmd->m_dSpeed = JumpSpeed(height * 16.0);
    }
    bool riseOpen = !m_bRiseEnded || m_bOnBlockChara;
    if (held && !m_bNoJump) {
        ++m_nJumpHold;
        // Held for the full time: the rise ends, and m_bCanRise stays 0 until a release or landing
        // resets it, so holding on does not jump again.
        if (m_nJumpHold >= cmd->m_nTotal && m_bCanRise && !m_bCeiling && riseOpen &&
            (m_dSpeedY < 0 || m_bOnBlockChara)) {
            m_bRiseEnded = 1;
            // A start is possible only during the first frame's worth of held sub-steps, so a key
            // kept down since earlier does not start a late jump.
            m_bCanRise = 0;
        } else if (!m_bAirborne && m_nJumpHold <= SubSteps() && riseOpen && m_bCanRise && !m_bCeiling &&
                   !m_bImpact && !cmd->m_bStarted) {
            m_bJumping = 1;
            if (!m_bOnBlockChara) {
                m_dSpeedY = cmd->m_dSpeed;
                cmd->m_bStarted = 1;
                PlaySound(command.m_nSound);
            } else if (scene.m_nStepNo == SubSteps()) {
                // With m_bOnBlockChara set, the start waits until the step number reaches the
                // sub-step count, and is 2 percent faster.
                m_dSpeedY = cmd->m_dSpeed * 1.02;
                m_bOnBlockChara = 0;
                cmd->m_bStarted = 1;
                PlaySound(command.m_nSound);
            }
        }
    } else {
        // Released before the full time: what is left of the upward speed is cut to 30 percent, so
        // -10 becomes -3 and a short press gives a low jump.
        if (m_nJumpHold > 0 && m_nJumpHold < cmd->m_nTotal && !m_bRiseEnded && !m_bCeiling && !m_bNoJump &&
            !m_bImpact) {
            m_bOnBlockChara = 0;
            if (m_dSpeedY < 0)
                m_dSpeedY *= 0.3;
            m_bRiseEnded = 1;
        }
        m_nJumpHold = 0;
        m_bCanRise = 1;
        m_bCeiling = 0;
    }
    if (IsOnGround() && m_dSpeedY >= 0) {
        // On landing, a flow without keys is ready to jump again at once; types 1 and 2 with keys
        // must see the key released first.
        if (!hasKeys) {
            m_nJumpHold = 0;
            m_bCanRise = 1;
            m_bCeiling = m_bImpact = 0;
            cmd->m_bStarted = 0;
        } else if ((type == 1 || type == 2) && !held) {
            m_nJumpHold = 0;
            m_bCanRise = 1;
            m_bCeiling = m_bImpact = 0;
            cmd->m_bStarted = 0;
            cmd->m_nLeft = 0;
        }
    }
    m_bJumpCalled = 1;
}

int cPlayer::IsNewContact(int id) const
{
    // Only looks the identifier up; it does not add it.
    return std::find(m_lContact.begin(), m_lContact.end(), id) == m_lContact.end();
}

void cPlayer::RemoveContact(int id) { m_lContact.remove(id); }

void cPlayer::Draw(DDSURFACEDATA* surface, int frozen)
{
    cChara::Draw(surface, frozen);
    for (HITBOXVIEW& v : m_vHitBoxView) {
        if (v.nMode == 0)
            continue;
        // The block box has no rectangle of its own. Adding the draw offset to the sprite's corner
        // leads back to the block box, from which the other offsets count.
        const HITRECT* r = v.nKind == 1 ? &m_HitChara : v.nKind == 2 ? &m_ItemRect : v.nKind == 3 ? &m_HitShot : nullptr;
        v.nX = m_rcScreen.nLeft + m_nDrawOffX + (r ? r->nOffX : 0);
        v.nY = m_rcScreen.nTop + m_nDrawOffY + (r ? r->nOffY : 0);
        // Outside 8 bit colour the box steps through its four entries, 8 draws each.
        const uint32_t color = static_cast<uint32_t>(g_nColorDepth == 8 ? v.nColor : v.nColor + (v.nPhase >> 3));
        // The stage's modes: 1 "表示する" filled, 2 "枠のみ表示" the outline.
        if (v.nMode == 2)
            DDFrameRect(surface, v.nX, v.nY, v.nWidth, v.nHeight, 1, color);
        else
            DDFillRect(surface, v.nX, v.nY, v.nWidth, v.nHeight, color);
        if (++v.nPhase >= 32)
            v.nPhase = 0;
    }
}

int cPlayer::DrawSightMask(DDSURFACEDATA* surface)
{
    const int kind = m_Data.m_nSightKind;
    if (kind == 0)
        return 0;
    DDSURFACEDATA* mask = &g_sdTable[65];
    const int r = m_nSightPx;
    // Chooses the part of the mask whose centre falls on the player's. For a 1280 wide mask and a
    // 32 wide sprite at 300, 640 - 16 - 300 = 324 puts the centre at screen x 316.
    int sx = (mask->nWidth >> 1) - (m_nDrawW >> 1) - m_rcScreen.nLeft;
    if (kind == 2 || kind == 4) {
        const int s = DirSign();
        // Moves the mask's centre to m_nSightPx pixels ahead of the sprite's rear edge: with 100
        // and a sign of 1, 324 becomes 240 and the centre lies at 400.
        sx += s * (m_nDrawW >> 1) - s * r;
    }
    int sy = (mask->nHeight >> 1) - (m_nDrawH >> 1) - m_rcScreen.nTop;
    // Keeps the 640 x 480 source inside the mask; the inner max gives clamp a valid range when the
    // mask is smaller than that.
    sx = std::clamp(sx, 0, std::max(0, mask->nWidth - 640));
    sy = std::clamp(sy, 0, std::max(0, mask->nHeight - 480));
    DDBlt(surface, 0, 0, 640, 480, mask, sx, sy, 1);
    return 1;
}

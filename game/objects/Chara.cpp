/*
 * Sets a character up from its definition, places it on the stage and works out its vertical
 * motion. InitFromData comes first, as it resets the state the motion methods read. The placing
 * methods change m_dX or m_dY, then call the virtual OnMoveX or OnMoveY, which do nothing in this
 * class. Motion runs in sub-steps with y growing downwards, so a rise is a negative speed.
 */
#include "game/objects/Chara.h"

#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Shot.h"
#include "game/scenes/BlockCell.h"

#include <algorithm>
#include <array>
#include <cmath>

cChara::~cChara()
{
    // A temporary set up from its definition and then copied into a list
    // (the copy is never listed) must not stay behind in its target's list.
    if (m_lpTarget && m_lpTarget != this)
        m_lpTarget->m_vTargetedBy.Remove(this);
    // Shots aimed at it keep no pointer to it.
    for (cShot* s : m_vAimedShots)
        if (s && s->m_lpTarget == this)
            s->m_lpTarget = nullptr;
}

void cChara::InitFromData(const cEdChara* def, double x, double y, int16_t clone)
{
    m_nClone = clone;
    // Player 1 is its own target, so its list is emptied before it is added below. This drops
    // everyone listed earlier: player 1 has to be set up before the characters that target it.
    m_vTargetedBy.clear();
    m_vAimedShots.clear();

    m_lpTarget = &Player[0];
    if (std::find(m_lpTarget->m_vTargetedBy.begin(), m_lpTarget->m_vTargetedBy.end(), this) ==
        m_lpTarget->m_vTargetedBy.end())
        m_lpTarget->m_vTargetedBy.push_back(this);

    m_nFlowSerial = 0;
    m_nFlowsToBuild = -1; // the records are built anew below
    m_vGroupBusy.Clear();
    m_vGroupReleased.Clear();
    m_vGroupStarted.Clear();
    m_bGroupRelease = m_bFlowDelete = 0;

    m_dStartX = x;
    m_dStartY = y;
    m_dImpactX = m_dImpactY = 0.0;
    m_bImpact = 0;
    m_dLastImpactY = 0.0;
    m_bNoGravity = m_bRiseEnded = m_bJumping = m_bCeiling = 0;
    m_nNoGroundSteps = 0;
    m_lpGroundCell = m_lpLandCell = m_lpPrevLandCell = nullptr;
    m_nFlightChange = 0;
    m_bDead = 0;
    ClearLRUD();
    m_bSideContact = m_bOnBlockChara = 0;
    m_nRideId = 0;
    m_nHp = m_nSp = 0;
    m_HpGauge = GAUGE();
    m_SpGauge = GAUGE();
    m_nLastBlockSide = -1;
    m_bAirborne = 1;

    m_vVar.Reset(kVars);
    // Without a definition m_Data stays as it is, and hit points and skill points keep the 0 set
    // above.
    if (def) {
        // OwnFlows prefers a shared list, so one left from an earlier set-up would hide the new
        // definition's flows.
        m_SharedFlows.Reset();
        m_Data = *def;
        m_nHp = m_Data.m_nHP;
        m_nSp = m_Data.m_nSP;
    }
    m_bScrollSync = m_Data.m_bScrollSync;
    m_nSightPx = m_Data.m_nSightRange * 16;
    m_dInertiaDecel = SpeedPerFrame(m_Data.m_nStopEase);
    m_Effect = cEffectState();
    if (m_Data.m_nStartEffect != 0)
        m_Effect.StartChara(m_Data.m_nStartEffect, m_Data.m_nStartEffectMode, m_Data.m_bStartEffectLoop);
    m_nInvincible = 0;
    m_lGuard.clear();
    // Forced, because the number passed is the current one and SetAnimeSet would otherwise return
    // at once.
    SetAnimeSet(m_Data.m_nAnimeSet, 1);
    m_lRunAnime.clear();
    m_nDeathFrames = 0;
}

namespace {

// The sequence of an animation's patterns: each pattern a frame, then the
// loop back.
ANIMEFRAME PatternFrame(const cEdAnimePattern& p) { return {p.m_nFrame, TenthsToFrames(p.m_nTime), 1}; }
constexpr ANIMEFRAME kLoopFrame{ANIME_LOOP, 0, 1};

// Whether sequences are those of the set (compared without building them).
bool IsSequencesOf(const cVector<cAnimePlayer::cSequence>& sequences, const cEdAnimeSet& set)
{
    if (sequences.size() != set.m_Anime.size())
        return false;
    for (size_t a = 0; a < sequences.size(); ++a) {
        const cAnimePlayer::cSequence& seq = sequences[a];
        const cVector<cEdAnimePattern>& patterns = set.m_Anime[a].m_Pattern;
        if (seq.size() != patterns.size() + 1 || !(seq.back() == kLoopFrame))
            return false;
        for (size_t k = 0; k < patterns.size(); ++k)
            if (!(seq[k] == PatternFrame(patterns[k])))
                return false;
    }
    return true;
}

// The sequences of the animation sets set up lately, each held here too:
// the characters of one set read one copy. A set is found by its
// sequences, so a changed database can never hand out stale ones.
cLazyVector<cAnimePlayer::cSequence>& SharedSequences(const cEdAnimeSet& set)
{
    static std::array<cLazyVector<cAnimePlayer::cSequence>, 4> s_Recent;
    static size_t s_nNext = 0;
    for (cLazyVector<cAnimePlayer::cSequence>& r : s_Recent)
        if (r.HasVector() && IsSequencesOf(r.Get(), set))
            return r;
    cVector<cAnimePlayer::cSequence> sequences;
    sequences.reserve(set.m_Anime.size());
    for (const cEdAnime& anime : set.m_Anime) {
        cAnimePlayer::cSequence& seq = sequences.emplace_back();
        seq.reserve(anime.m_Pattern.size() + 1);
        for (const cEdAnimePattern& p : anime.m_Pattern)
            seq.push_back(PatternFrame(p));
        seq.push_back(kLoopFrame);
    }
    // Slots are replaced in turn: with four sets held, a fifth takes slot 0 even if that was just
    // found.
    cLazyVector<cAnimePlayer::cSequence>& slot = s_Recent[s_nNext];
    s_nNext = (s_nNext + 1) % s_Recent.size();
    slot.Reset();
    slot = std::move(sequences);
    return slot;
}

} // namespace

void cChara::SetAnimeSet(int n, int force)
{
    if (!force && n == m_Data.m_nAnimeSet)
        return;
    m_Data.m_nAnimeSet = static_cast<int16_t>(n);
    const cEdAnimeSet& set = Database.m_AnimeSet[n];
    int current = m_Anime.GetSequence();
    m_Anime.ShareData(SharedSequences(set));
    m_Anime.SetSequence(current, true);
}

void cChara::SetCharaHitRect(int bottom, int w, int h)
{
    HITRECT& r = m_HitChara;
    // Offsets count from the body's corner, which lies m_nDrawOffX and m_nDrawOffY inside the
    // cell. With both 0, w 20 and h 24 cover x 6..26 and, on the bottom, y 8..32.
    r.nOffX = r.nBaseOffX = 16 - m_nDrawOffX - (w >> 1);
    r.nOffY = r.nBaseOffY = bottom ? 32 - m_nDrawOffY - h : 16 - m_nDrawOffY - (h >> 1);
    r.nWidth = r.nBaseWidth = w;
    r.nHeight = r.nBaseHeight = h;
}

void cChara::KeepGroundOnScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor)
        return;
    // From factor 1 to 3, with m_nBaseDrawH 32 and m_nBaseDrawOffY 4, d is 2 and the top moves up
    // 64 - 8 = 56, which keeps the drawn bottom in place.
    int d = newFactor - oldFactor;
    if (SystemData.m_bOldGiantFlyPos)
        m_dY -= d * m_nBaseHeight;
    else
        m_dY = m_dY - d * m_nBaseDrawH + d * m_nBaseDrawOffY;
    OnMoveY();
}

void cChara::SetCellX(int column)
{
    // Column 2 starts at (2 + 10) * 32 = 384. The position is set for factor 1, then corrected for
    // the giant factor.
    m_dX = (column + 10) * 32 + m_nBaseDrawOffX + 0.5;
    KeepCentreXOnScale(m_Data.m_nGiant, 1);
    OnMoveX();
}

void cChara::SetCellY(int row)
{
    m_dY = (row + 10) * 32 + m_nBaseDrawOffY;
    KeepGroundOnScale(m_Data.m_nGiant, 1);
    // Needed although KeepGroundOnScale calls it too: that method returns early when the factor is
    // 1.
    OnMoveY();
}

void cChara::SetCellPos(int column, int row)
{
    SetCellX(column);
    SetCellY(row);
}

// --- Centre setters (whole pixels of the screen rectangle) ---------------------------

void cChara::SetCenterX(int x)
{
    m_dX += x - (m_rcScreen.nLeft + m_nDrawW / 2);
    OnMoveX();
}

void cChara::SetCenterY(int y)
{
    m_dY += y - (m_rcScreen.nTop + m_nDrawH / 2);
    OnMoveY();
}

void cChara::SetCenter(int x, int y)
{
    SetCenterX(x);
    SetCenterY(y);
}

void cChara::SetCenterStop(int x, int y, cCommandRun* cmd)
{
    SetCenter(x, y);
    cmd->m_dVX = cmd->m_dVY = 0.0;
}

void cChara::SetCenterXStop(int x, cCommandRun* cmd)
{
    SetCenterX(x);
    cmd->m_dVX = cmd->m_dVY = 0.0;
}

void cChara::SetCenterYStop(int y, cCommandRun* cmd)
{
    SetCenterY(y);
    cmd->m_dVX = cmd->m_dVY = 0.0;
}

// --- Vertical motion -------------------------------------------------------------------

void cChara::ApplyGravity()
{
    // An upward impact holds gravity off until it has decayed to 0.
    if (m_bFlying || m_bOnBlockChara || m_bNoGravity || m_dImpactY < 0)
        return;
    m_dSpeedY += g_PlayStage.m_dGravityStep;
}

int cChara::IsOnGround()
{
    if (m_lpGroundCell && m_lpGroundCell->GetHit(m_nFaction) != 0)
        return 1;
    return m_bOnBlockChara ? 1 : 0;
}

void cChara::Land()
{
    m_dSpeedY = m_dInertiaY = 0.0;
    LRUD[3] = 1;
    m_nNoGroundSteps = 0;
    m_bAirborne = m_bRiseEnded = m_bJumping = m_bImpact = 0;
    if (IsComputer())
        m_bCeiling = 0;
    // A bottom of 330.4 is 10 rows into its cell and moves up 11 to 319.4, the last row of the
    // cell above. It must lie in the blocking cell beforehand.
    m_dY -= (static_cast<int>(m_dBottom) & 31) + 1;
    OnMoveY();
    FireEvent(kEventBlock);
    FireEvent(kEventBlockVertical);
    FireEvent(kEventBlockBelow);
}

void cChara::HitCeiling()
{
    m_bRiseEnded = m_bJumping = 1;
    LRUD[2] = 1;
    m_bCeiling = 1;
    m_dSpeedY = m_dInertiaY = 0.0;
    // A top of 330.4 moves down 22 to 352.4; one at exactly 320 moves a whole cell.
    m_dY += 32 - (static_cast<int>(m_dY) & 31);
    OnMoveY();
    FireEvent(kEventBlock);
    FireEvent(kEventBlockVertical);
    FireEvent(kEventBlockAbove);
}

void cChara::StopVertical(int sideContact)
{
    m_bOnBlockChara = 0;
    // While an impact runs, its share stays in the speed: StepImpactY takes the last share off
    // again, and from 0 that would leave a speed the opposite way.
    if (m_dImpactY == 0)
        m_dSpeedY = 0.0;
    if (sideContact)
        m_bSideContact = 1;
}

void cChara::SavePos() { m_rcSaved = {m_dX, m_dY, m_dRight, m_dBottom}; }

// Sets the four edges directly, without OnMoveX or OnMoveY; SavePos must have run before.
void cChara::RestorePos()
{
    m_dX = m_rcSaved.dLeft;
    m_dY = m_rcSaved.dTop;
    m_dRight = m_rcSaved.dRight;
    m_dBottom = m_rcSaved.dBottom;
}

void cChara::StepImpactY()
{
    // A walking character's speed holds one share of the impact: with 3 last time and 2.75 now it
    // changes by -0.25, and gravity's part stays. A flying one gets the whole impact added at each
    // call.
    if (m_dImpactY != 0) {
        if (m_bFlying)
            m_dSpeedY += m_dImpactY;
        else if (m_dImpactY > 0 && IsOnGround())
            m_dImpactY = 0.0;
        else
            m_dSpeedY = m_dSpeedY - m_dLastImpactY + m_dImpactY;
    }
    m_dLastImpactY = m_dImpactY;
}

void cChara::DecayImpact(double* speed) const
{
    // With 4 sub-steps each call takes off 0.25. The clamps stop at 0, as 0.1 would otherwise
    // become -0.15 and push the other way.
    double step = 1.0 / g_PlayStage.m_dSubSteps;
    if (*speed > 0) {
        *speed -= step;
        if (*speed < 0)
            *speed = 0.0;
    } else if (*speed < 0) {
        *speed += step;
        if (*speed > 0)
            *speed = 0.0;
    }
}

// --- Jump arithmetic -------------------------------------------------------------------

double cChara::JumpSpeed(double h) const
{
    double g = g_PlayStage.m_dGravityStep;
    // A negative height (a spring value read as a negative byte) has no
    // real start speed: the root is held at 0.
    double root = std::max(0.0, g * (8 * h + g));
    // This solves v * (v + g) = 2 * g * h, with gravity acting before each move. For g 1 and h 10,
    // v is -5 and the moves 4 + 3 + 2 + 1 make 10.
    double v = (-g - std::sqrt(root)) * 0.5;
    if (m_Data.m_nControl == 0)
        v *= 0.99 - g_PlayStage.m_dGravity * 0.025;
    return v;
}

int cChara::FramesToApex(double v) const
{
    double g = g_PlayStage.m_dGravityStep;
    int n = g_PlayStage.m_nSubSteps;
    // Without gravity (a file's value) nothing uses the speed up.
    if (g <= 0)
        return n;
    // v is negative, so its part adds: v -5, g 1 and n 4 give 9.
    return static_cast<int>(n - v / g);
}

int cChara::JumpTime(int8_t n) const
{
    // At least 1, so that the division below is never by 0. With 4 sub-steps a frame, 100
    // sub-steps are 25 frames, and 25 / 6 + 1 gives 5, the remainder dropped.
    int steps = g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps;
    return FramesToApex(JumpSpeedHbl(n)) / steps / 6 + 1;
}

// The conditions a character answers about itself or its target: its
// settings ("ステータス条件2"), its situation ("ステータス条件3") and its
// distance to player 1 ("距離条件").
#include "data/EdCond.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Status.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSubjectTarget = 1;
constexpr int kSubjectSystem = 2;

} // namespace

int SpanOverlaps(int pos, int size, int lo2, int hi2, int margin, int behind, int ahead, int both)
{
    const int h = size >> 1;
    const int centre = pos + h;
    long long low = centre, high = centre;
    if (behind > 0)
        low = centre - h;
    if (ahead > 0)
        high = centre + h;
    if (both && behind == 0 && ahead == 0) {
        low = centre - h;
        high = centre + h;
    }
    low -= behind;
    high += ahead;
    return low <= static_cast<long long>(hi2) - margin && static_cast<long long>(lo2) + margin <= high;
}

int cChara::CheckStatusCond2(const cEdCond& k)
{
    const int w = k.m_nVar;
    if (k.m_nSubject == kSubjectSystem) {
        switch (k.m_nItem) {
        case 0: return CompareInt(g_PlayStage.m_nScrollTypeX, w, k.m_nOp);
        case 1: return CompareInt(g_PlayStage.m_nScrollTypeY, w, k.m_nOp);
        default: return 0;
        }
    }
    const cChara* s = k.m_nSubject == kSubjectTarget ? m_lpTarget : this;
    if (!s)
        return 0;
    const cEdChara& d = s->m_Data;
    switch (k.m_nItem) {
    case 1: return CompareInt(d.m_nTransparent, w, k.m_nOp);
    case 2: return CompareInt(d.m_bFixedFacing, w, k.m_nOp);
    case 3: return CompareInt(d.m_nFlying, w, k.m_nOp);
    case 4: return CompareInt(d.m_nInvincible, w, k.m_nOp);
    case 5: return CompareInt(d.m_nGiant, w, k.m_nOp);
    case 6: return CompareInt(d.m_bScrollSync, w, k.m_nOp);
    // 0 "消滅": a character that answers has not vanished.
    default: return 0;
    }
}

int cChara::CheckStatusCond3(const cEdCond& k)
{
    const cChara* s = k.m_nSubject == kSubjectTarget ? m_lpTarget : this;
    if (!s)
        return 0;
    int r;
    switch (k.m_nItem) {
    case 0: r = s->m_nDir == 0; break;
    case 1: r = s->m_nDir == 1; break;
    // Standing on a block, a block character included; a flying character
    // never stands.
    case 2: r = s->m_Data.m_nFlying == 0 && (s->m_bOnBlockChara || (!s->m_bJumping && !s->m_bAirborne)); break;
    // A computer character's flag is computed by the play scene each frame.
    case 3: r = s->IsComputer() ? s->m_bOnScreen != 0 : s->IsOnScreen() != 0; break;
    default: r = 0; break;
    }
    return k.m_nOp == 1 ? !r : r;
}

int cChara::CheckDistanceCond(const cEdCond& k)
{
    // Half-blocks in pixels; a damaged value far beyond the field stays in
    // range of the span arithmetic.
    const int d = static_cast<int>(std::clamp(k.m_nValue * 16LL, -(1LL << 30), 1LL << 30));
    const cPlayer& p = Player[0];
    cObj::UpdateScreenRect();
    const IRECT& c = m_rcScreen;
    const IRECT& pr = p.m_rcScreen;
    auto spanX = [&](int behind, int ahead, int both) {
        return SpanOverlaps(c.nLeft, m_nDrawW, pr.nLeft, pr.nRight, p.m_nDrawOffX, behind, ahead, both);
    };
    auto spanY = [&](int behind, int ahead, int both) {
        return SpanOverlaps(c.nTop, m_nDrawH, pr.nTop, pr.nBottom, p.m_nDrawOffY, behind, ahead, both);
    };
    // In front: the right (or lower) side for a character facing right.
    const int frontBehind = m_nDir == 1 ? 0 : d;
    const int frontAhead = m_nDir == 1 ? d : 0;
    int within;
    switch (k.m_nAxis) {
    case 0: within = spanX(d, d, 1); break;
    case 1: within = spanX(frontBehind, frontAhead, 0); break;
    case 2: within = spanX(frontAhead, frontBehind, 0); break;
    case 3: within = spanY(d, d, 1); break;
    case 4: within = spanY(frontBehind, frontAhead, 0); break;
    case 5: within = spanY(frontAhead, frontBehind, 0); break;
    case 6: {
        double dx = (m_dX + m_nWidth / 2) - (p.m_dX + p.m_nWidth / 2);
        double dy = (m_dY + m_nHeight / 2) - (p.m_dY + p.m_nHeight / 2);
        within = std::hypot(dx, dy) <= d;
        break;
    }
    default: within = 0; break;
    }
    if (k.m_nOp == 0)
        return within;
    return k.m_nOp == 1 ? !within : 0;
}

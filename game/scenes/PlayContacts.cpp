// Characters touching each other: body attacks between factions, the
// block characters that push, carry, bump and crush the others, and the
// death check after a command changed hit points.
#include "game/scenes/ScenePlay.h"

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Prefetch.h"

#include <algorithm>
#include <tuple>

namespace {

DRECT Box(const cObj& o) { return {o.m_dX, o.m_dY, o.m_dRight, o.m_dBottom}; }

// The overlap depth of a with b along one axis: from b's near edge when it
// lies inside a, else from a's near edge; 0 without an overlap.
double Depth(double aLo, double aHi, double bLo, double bHi)
{
    if (aLo > bHi || bLo > aHi)
        return 0.0;
    if (bLo > aLo && bLo <= aHi)
        return aHi - bLo + 1;
    return bHi - aLo + 1;
}

double DepthX(const DRECT& a, const DRECT& b) { return a.Intersects(b) ? Depth(a.dLeft, a.dRight, b.dLeft, b.dRight) : 0; }
double DepthY(const DRECT& a, const DRECT& b) { return a.Intersects(b) ? Depth(a.dTop, a.dBottom, b.dTop, b.dBottom) : 0; }

// A block character another character can meet: alive, appeared and not
// that character itself.
bool IsBlockFor(const cComChara& x, int id)
{
    return x.m_Data.m_bBlock && !x.m_bDead && x.m_bPresent && x.m_nId != id;
}

bool PassesBlockCharas(const cChara& c) { return c.m_bFlying && c.m_cBlockMode == 0; }

// A candidate position along one axis, with the block character that gave
// it and that character's speed along the axis.
struct sCandidate {
    bool bSet = false;
    double dPos = 0.0;
    cComChara* lpBy = nullptr;
    double dSpeed = 0.0;

    // Keeps the smaller (least) or the greater position.
    bool Offer(double pos, cComChara& by, double speed, bool least)
    {
        if (bSet && (least ? pos >= dPos : pos <= dPos))
            return false;
        bSet = true;
        dPos = pos;
        lpBy = &by;
        dSpeed = speed;
        return true;
    }
};

// Whether the box at (left, top, right, bottom) has a stopping block cell
// at one of its corners.
bool BoxHitsBlock(const cChara& c, double left, double top, double right, double bottom)
{
    const int shift = PlayScene().m_AxisX.m_nShift;
    const long long cl = static_cast<int>(left) >> 5, cr = static_cast<int>(right) >> 5;
    const long long rt = static_cast<int>(top) >> 5, rb = static_cast<int>(bottom) >> 5;
    for (long long index : {cl + (rt << shift), cl + (rb << shift), cr + (rt << shift), cr + (rb << shift)})
        if (BlockHitAt(index, c.m_nFaction) != 0)
            return true;
    return false;
}

void SetY(cChara& c, double y)
{
    c.m_dY = y;
    c.OnMoveY();
}

void SetX(cChara& c, double x)
{
    c.m_dX = x;
    c.OnMoveX();
}

// The jump is over, as after meeting a ceiling: the character takes the
// block character's vertical speed.
void StopRise(cChara& c, double speed)
{
    c.m_bJumping = c.m_bRiseEnded = c.m_bCeiling = 1;
    c.m_dInertiaY = 0.0;
    c.m_dSpeedY = speed;
}

bool HasBodyAttack(const cChara& c) { return c.m_Data.m_nBodyPower != 0 || c.m_Data.m_nBodyImpact != 0; }

// Calls f on each block character of the list in its order until f
// returns true; for CharaList through the scene's list of its block
// characters. Whether one was found.
template <class F>
bool AnyBlockChara(const cScenePlay& scene, cList<cComChara>& list, F f)
{
    if (&list == &CharaList) {
        for (cComChara* x : scene.m_vBlockCharas)
            if (f(*x))
                return true;
        return false;
    }
    for (cComChara& x : list)
        if (x.m_Data.m_bBlock && f(x))
            return true;
    return false;
}

} // namespace

int KillChara(cChara& chara)
{
    if (!chara.IsComputer())
        return 2;
    return chara.m_bDead ? 0 : chara.Die();
}

int cScenePlay::StepCharas(cList<cComChara>& /*list*/)
{
    if (const int r = ShotsHitCharas())
        return r;
    const bool offScreen = g_PlayStage.m_bNoDamageOffScreen != 0;
    auto takesPart = [offScreen](const cChara* c) {
        return c && (!offScreen || c->m_bOnScreen) && !c->m_Data.m_bBlock && c->m_bPresent && !c->m_bDead;
    };
    // One side of a body-attack exchange: the hit's sound is played once
    // by the caller; gone hit points mean a death, else a guard.
    auto afterHit = [](cChara& hurt, const cChara& by, bool gone) {
        if (!gone) {
            hurt.AddHitGuard(by.m_nId);
            return 0;
        }
        if (hurt.IsComputer())
            PlaySystemSound(9);
        return KillChara(hurt);
    };
    // The characters that take part, faction by faction, with their boxes
    // indexed (nothing moves during the pass; a death is seen when the
    // dead one's next pair comes). Each character of faction i meets the
    // ones of faction j it overlaps in faction j's list order, as a walk
    // over every pair would take them. With resting on, the awake ones
    // are read in CharaList's order, which is each faction list's.
    const size_t factions = m_vFactionChara.size();
    m_vBodyPassCharas.clear();
    m_BodyPassBoxes.Clear();
    if (!m_bResting) {
        for (size_t g = 0; g < factions; ++g) {
            for (cChara* c : m_vFactionChara[g])
                if (takesPart(c)) {
                    m_vBodyPassCharas.push_back(c);
                    m_BodyPassBoxes.Add(c->m_HitChara.rc);
                }
            m_BodyPassBoxes.EndGroup();
        }
    } else {
        m_vBodyPassAwake.clear();
        if (!Player.empty())
            m_vBodyPassAwake.push_back(&Player[0]);
        const size_t firstWoken = m_vBodyPassAwake.size();
        for (const sActiveChara& a : m_vWoken)
            if (a.lpChara)
                m_vBodyPassAwake.push_back(a.lpChara);
        std::sort(m_vBodyPassAwake.begin() + firstWoken, m_vBodyPassAwake.end(),
                  [](const cChara* a, const cChara* b) { return a->m_Links.nSerial < b->m_Links.nSerial; });
        const size_t woken = m_vBodyPassAwake.size();
        for (const sActiveChara& a : m_vAwake)
            if (a.lpChara)
                m_vBodyPassAwake.push_back(a.lpChara);
        std::inplace_merge(m_vBodyPassAwake.begin() + firstWoken, m_vBodyPassAwake.begin() + woken,
                           m_vBodyPassAwake.end(),
                           [](const cChara* a, const cChara* b) { return a->m_Links.nSerial < b->m_Links.nSerial; });
        // One walk over the awake ones sorts those that take part into
        // their factions, each in the awake ones' order (a counting sort).
        m_vBodyPassStart.assign(factions + 1, 0);
        m_vBodyPassPicked.clear();
        for (size_t k = 0; k < m_vBodyPassAwake.size(); ++k) {
            if (k + kPrefetchAhead < m_vBodyPassAwake.size())
                PrefetchObject(m_vBodyPassAwake.data()[k + kPrefetchAhead]);
            cChara* c = m_vBodyPassAwake.data()[k];
            const int32_t f = c->m_Links.nFaction;
            if (f >= 0 && static_cast<size_t>(f) < factions && takesPart(c)) {
                m_vBodyPassPicked.push_back({c, f});
                ++m_vBodyPassStart[static_cast<size_t>(f) + 1];
            }
        }
        for (size_t g = 0; g < factions; ++g)
            m_vBodyPassStart[g + 1] += m_vBodyPassStart[g];
        m_vBodyPassCharas.resize(m_vBodyPassPicked.size());
        m_vBodyPassNext.assign(m_vBodyPassStart.begin(), m_vBodyPassStart.end() - 1);
        for (const sPicked& k : m_vBodyPassPicked)
            m_vBodyPassCharas[m_vBodyPassNext[static_cast<size_t>(k.nFaction)]++] = k.lpChara;
        for (size_t g = 0; g < factions; ++g) {
            for (size_t a = m_vBodyPassStart[g]; a < m_vBodyPassStart[g + 1]; ++a)
                m_BodyPassBoxes.Add(m_vBodyPassCharas[a]->m_HitChara.rc);
            m_BodyPassBoxes.EndGroup();
        }
    }
    m_BodyPassBoxes.Build();
    cChara* const* all = m_vBodyPassCharas.data();
    const cBoxIndex& boxes = m_BodyPassBoxes;
    // The pairs in the order the walk over every pair takes them.
    m_vBodyPassPairs.clear();
    for (size_t i = 0; i < factions; ++i) {
        for (size_t j = i + 1; j < factions; ++j) {
            if (boxes.Begin(i) == boxes.End(i) || boxes.Begin(j) == boxes.End(j))
                continue;
            for (size_t a = boxes.Begin(i); a < boxes.End(i); ++a) {
                cChara* n = all[a];
                boxes.Meeting(j, n->m_HitChara.rc, m_vBodyPassMet);
                for (const uint32_t b : m_vBodyPassMet)
                    m_vBodyPassPairs.push_back({n, all[b]});
            }
        }
    }
    // With resting on, the resting ones an awake box meets (resting ones
    // never meet each other): they wake, and their pairs take their places
    // in that order.
    if (m_bResting && !offScreen && m_Resting.Size() != 0) {
        const size_t awakePairs = m_vBodyPassPairs.size();
        m_vRestWake.clear();
        for (size_t a = 0; a < m_vBodyPassCharas.size(); ++a) {
            cChara* n = all[a];
            const int32_t f = n->m_Links.nFaction;
            const DRECT& rc = n->m_HitChara.rc;
            m_Resting.ForNear(rc, [&](const cRestingCharas::sEntry& e) {
                if (e.nFaction == f || !e.body.Intersects(rc))
                    return;
                if (f < e.nFaction)
                    m_vBodyPassPairs.push_back({n, e.lpChara});
                else
                    m_vBodyPassPairs.push_back({e.lpChara, n});
                m_vRestWake.push_back(e.lpChara);
            });
        }
        if (m_vBodyPassPairs.size() != awakePairs) {
            for (cComChara* c : m_vRestWake)
                WakeChara(*c);
            auto key = [](const sBodyPair& x) {
                return std::make_tuple(x.lpA->m_Links.nFaction, x.lpB->m_Links.nFaction, x.lpA->m_Links.nSerial,
                                       x.lpB->m_Links.nSerial);
            };
            std::sort(m_vBodyPassPairs.begin(), m_vBodyPassPairs.end(),
                      [&key](const sBodyPair& x, const sBodyPair& y) { return key(x) < key(y); });
        }
    }
    for (const sBodyPair& pair : m_vBodyPassPairs) {
        cChara* n = pair.lpA;
        cChara* p = pair.lpB;
        if (!takesPart(n) || !takesPart(p))
            continue;
        n->FireEvent(kEventTouchChara);
        p->FireEvent(kEventTouchChara);
        const bool hitN = HasBodyAttack(*p) && !n->IsGuarded(p->m_nId);
        const bool goneN = hitN && n->TakeDamage(*p);
        const bool hitP = HasBodyAttack(*n) && !p->IsGuarded(n->m_nId);
        const bool goneP = hitP && p->TakeDamage(*n);
        if (hitN || hitP)
            PlaySystemSound(7);
        if (hitN) {
            int r = afterHit(*n, *p, goneN);
            if (r == 1 || r == 2)
                return r;
        }
        if (hitP) {
            int r = afterHit(*p, *n, goneP);
            if (r == 1 || r == 2)
                return r;
        }
    }
    ShotsHitShots();
    return 0;
}

// --- Block characters ------------------------------------------------------------------

int cScenePlay::OverlapsOtherBlockChara(const cChara& chara, cList<cComChara>& list, int exceptId)
{
    return OverlapsOtherBlockCharaAt(chara, Box(chara), list, exceptId);
}

int cScenePlay::OverlapsOtherBlockCharaAt(const cChara& chara, const DRECT& box, cList<cComChara>& list,
                                          int exceptId)
{
    if (PassesBlockCharas(chara))
        return 0;
    return AnyBlockChara(*this, list, [&](cComChara& x) {
        return IsBlockFor(x, chara.m_nId) && x.m_nId != exceptId &&
               x.Overlaps(box.dLeft, box.dTop, box.dRight, box.dBottom);
    });
}

// Identifiers are never given twice, so the one ridden is a block character
// or none.
int cScenePlay::IsRiddenCharaUnderFeet(cChara& chara)
{
    bool under = false;
    AnyBlockChara(*this, CharaList, [&](cComChara& x) {
        if (x.m_nId != chara.m_nRideId)
            return false;
        under = IsBlockFor(x, chara.m_nId) &&
                x.Overlaps(chara.m_dX, chara.m_dBottom, chara.m_dRight, chara.m_dBottom + 5);
        return true;
    });
    return under;
}

int cScenePlay::IsBlockCharaUnderFeet(cChara& chara)
{
    return AnyBlockChara(*this, CharaList, [&chara](cComChara& x) {
        return IsBlockFor(x, chara.m_nId) &&
               x.Overlaps(chara.m_dX, chara.m_dBottom, chara.m_dRight, chara.m_dBottom + 5);
    });
}

int cScenePlay::IsEnclosedByBlockCharas(cChara& chara, const DRECT& startBox)
{
    if (PassesBlockCharas(chara))
        return 0;
    auto inside = [this, &chara](double x, double y) {
        return AnyBlockChara(*this, CharaList,
                             [&](cComChara& b) { return IsBlockFor(b, chara.m_nId) && b.Overlaps(x, y, x, y); });
    };
    const DRECT now = Box(chara);
    const double xs[2] = {now.dLeft, now.dRight}, sxs[2] = {startBox.dLeft, startBox.dRight};
    const double ys[2] = {now.dTop, now.dBottom - 1}, sys[2] = {startBox.dTop, startBox.dBottom - 1};
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx)
            if (!inside(xs[cx], ys[cy]) && !inside(sxs[cx], sys[cy]))
                return 0;
    return 1;
}

void cScenePlay::ResolveBlockCharaAxis(cChara& c, cList<cComChara>& list, int horizontal)
{
    sCandidate lo, hi; // left or top side; right or bottom side
    AnyBlockChara(*this, list, [&](cComChara& x) {
        if (!IsBlockFor(x, c.m_nId) || !Box(c).Intersects(Box(x)))
            return false;
        if (horizontal) {
            if (x.Overlaps(c.m_dX, c.m_dY + 1, c.m_dX, c.m_dBottom - 1)) {
                c.LRUD[0] = 1;
                lo.Offer(x.m_dRight + 1, x, x.m_dSpeedX, false);
            }
            if (x.Overlaps(c.m_dRight, c.m_dY + 1, c.m_dRight, c.m_dBottom - 1)) {
                c.LRUD[1] = 1;
                hi.Offer(x.m_dX - c.m_nWidth, x, x.m_dSpeedX, true);
            }
        } else {
            if (x.Overlaps(c.m_dX + 1, c.m_dY, c.m_dRight - 1, c.m_dY)) {
                c.LRUD[2] = 1;
                lo.Offer(x.m_dBottom + 1, x, x.m_dSpeedY, false);
            }
            if (x.Overlaps(c.m_dX + 1, c.m_dBottom, c.m_dRight - 1, c.m_dBottom)) {
                c.LRUD[3] = 1;
                hi.Offer(x.m_dY - c.m_nHeight, x, x.m_dSpeedY, true);
            }
        }
        return false;
    });
    for (sCandidate* k : {&lo, &hi}) {
        if (!k->bSet)
            continue;
        if (horizontal) {
            if (!(c.m_bOnBlockChara && k->lpBy->m_nId == c.m_nRideId))
                c.m_bSideContact = 1;
            SetX(c, k->dPos);
        } else {
            SetY(c, k->dPos);
        }
    }
}

int cScenePlay::StepFlyerOnBlockCharas(cChara& c, cList<cComChara>& list)
{
    if (c.m_cBlockMode == 0)
        return 0;
    sCandidate left, right, ceiling, ground;
    bool touched = false;
    AnyBlockChara(*this, list, [&](cComChara& x) {
        const DRECT box = Box(c), xb = Box(x);
        if (!IsBlockFor(x, c.m_nId) || !box.Intersects(xb))
            return false;
        touched = true;
        if (DepthX(box, xb) > DepthY(box, xb)) {
            if (x.Overlaps(c.m_dX + 1, c.m_dY, c.m_dRight - 1, c.m_dY)) {
                c.LRUD[2] = 1;
                ceiling.Offer(x.m_dBottom + 1, x, x.m_dSpeedY, false);
            }
            if (x.Overlaps(c.m_dX + 1, c.m_dBottom, c.m_dRight - 1, c.m_dBottom)) {
                c.LRUD[3] = 1;
                ground.Offer(x.m_dY - c.m_nHeight, x, x.m_dSpeedY, true);
            }
        } else {
            if (x.Overlaps(c.m_dX, c.m_dY + 1, c.m_dX, c.m_dBottom - 1)) {
                c.LRUD[0] = 1;
                left.Offer(x.m_dRight + 1, x, x.m_dSpeedX, false);
            }
            if (x.Overlaps(c.m_dRight, c.m_dY + 1, c.m_dRight, c.m_dBottom - 1)) {
                c.LRUD[1] = 1;
                right.Offer(x.m_dX - c.m_nWidth, x, x.m_dSpeedX, true);
            }
        }
        return false;
    });
    if (touched)
        c.FireEvent(kEventTouchBlockChara);
    const bool any = left.bSet || right.bSet || ceiling.bSet || ground.bSet;
    if (c.m_cBlockMode == 2)
        return any ? 2 : 0;
    // A side that moves away while the character does not follow it gives
    // way: the character is only pushed out along that axis.
    struct sSide {
        sCandidate* k;
        int flag;
        bool horizontal;
        bool away;
    } sides[] = {
        {&left, 0, true, left.dSpeed < 0 && !(c.m_dSpeedX < 0)},
        {&right, 1, true, right.dSpeed > 0 && !(c.m_dSpeedX > 0)},
        {&ceiling, 2, false, ceiling.dSpeed < 0 && !(c.m_dSpeedY < 0)},
        {&ground, 3, false, ground.dSpeed > 0 && !(c.m_dSpeedY > 0)},
    };
    for (const sSide& s : sides) {
        if (!s.k->bSet)
            continue;
        (s.horizontal ? c.m_dInertiaX : c.m_dInertiaY) = 0.0;
        if (s.away) {
            c.LRUD[s.flag] = 0;
            ResolveBlockCharaAxis(c, list, s.horizontal ? 1 : 0);
        } else if (s.horizontal) {
            SetX(c, s.k->dPos);
            c.m_bSideContact = 1;
        } else {
            SetY(c, s.k->dPos);
        }
    }
    return 0;
}

int cScenePlay::StepPlayer(cChara& c, cList<cComChara>& list)
{
    if (c.m_bFlying)
        return StepFlyerOnBlockCharas(c, list);
    // No block character to meet: nothing below but the end can happen.
    if (&list == &CharaList && m_vBlockCharas.empty())
        return EndWalkerStep(c, list, Box(c), false, false);
    const double n = g_PlayStage.m_dSubSteps > 0 ? g_PlayStage.m_dSubSteps : 1.0;
    const double fallMin = 2.0 / n, widthMin = 0.4 / n;
    const int w = c.m_nWidth, h = c.m_nHeight;
    const DRECT start = Box(c);
    const double startX = c.m_dX;
    // The character's start box: where it was across, where it is now
    // vertically.
    const DRECT startBox = {c.m_rcSaved.dLeft, c.m_dY, c.m_rcSaved.dRight, c.m_dBottom};
    sCandidate ground, ceiling, leftWall, rightWall;
    bool touched = false;
    auto offerGround = [&c, h, &ground](cComChara& x) {
        ground.Offer(x.m_dY - h, x, x.m_dSpeedY, true);
        if (x.m_dSpeedY < 0)
            c.LRUD[3] = 1;
    };
    auto leftEdge = [&c, &leftWall](cComChara& x, double top, double bottom) {
        if (!x.Overlaps(c.m_dX, top, c.m_dX, bottom))
            return false;
        c.LRUD[0] = 1;
        leftWall.Offer(x.m_dRight + 1.5, x, x.m_dSpeedX, false);
        return true;
    };
    auto rightEdge = [&c, w, &rightWall](cComChara& x, double top, double bottom) {
        if (!x.Overlaps(c.m_dRight, top, c.m_dRight, bottom))
            return false;
        c.LRUD[1] = 1;
        rightWall.Offer(x.m_dX - w - 0.5, x, x.m_dSpeedX, true);
        return true;
    };
    AnyBlockChara(*this, list, [&](cComChara& x) {
        const DRECT box = Box(c), xb = Box(x);
        if (!IsBlockFor(x, c.m_nId) || !box.Intersects(xb))
            return false;
        touched = true;
        const double mid = c.m_dY + h / 2;
        const DRECT upper = {c.m_dX, c.m_dY, c.m_dRight, mid};
        if (upper.Intersects(xb)) {
            const bool startsMet = startBox.Intersects(x.m_rcSaved);
            if (c.m_dSpeedY > fallMin && startsMet && c.m_rcSaved.dTop < x.m_rcSaved.dTop) {
                offerGround(x);
            } else if ((DepthX(upper, xb) - DepthY(upper, xb) > widthMin && c.m_dBottom > x.m_dBottom) ||
                       (startsMet && c.m_rcSaved.dTop > x.m_rcSaved.dTop && !startBox.Intersects(xb))) {
                ceiling.Offer(x.m_dBottom + 1, x, x.m_dSpeedY, false);
                if (x.m_dSpeedY > 0)
                    c.LRUD[2] = 1;
                if (c.m_bOnBlockChara && c.m_dSpeedY < 0)
                    c.LRUD[3] = 1;
            } else if (c.m_dSpeedX < 0) {
                if (!leftEdge(x, c.m_dY, mid))
                    rightEdge(x, c.m_dY, mid);
            } else if (!rightEdge(x, c.m_dY, mid)) {
                leftEdge(x, c.m_dY, mid);
            }
        } else if (DepthY(box, xb) <= DepthX(box, xb)) {
            const DRECT foot = {c.m_dX + 1, c.m_dBottom - h / 3, c.m_dRight - 1, c.m_dBottom};
            if (foot.Intersects(xb))
                offerGround(x);
        } else {
            rightEdge(x, c.m_dY, c.m_dBottom);
            leftEdge(x, c.m_dY, c.m_dBottom);
        }
        return false;
    });
    if (ground.bSet) {
        c.m_nRideId = ground.lpBy->m_nId;
        c.m_rcRideLast = Box(*ground.lpBy);
    }

    const bool bothWalls = leftWall.bSet && rightWall.bSet;
    bool landed = false;
    // Squeezed between two walls: pushed out below the block character
    // over its upper half.
    auto squeezeOut = [&]() {
        const DRECT upperStart = {start.dLeft, start.dTop, start.dRight, start.dTop + h / 2};
        AnyBlockChara(*this, list, [&](cComChara& x) {
            if (!IsBlockFor(x, c.m_nId) || DepthX(upperStart, Box(x)) == 0)
                return false;
            if (x.m_dSpeedY > 0)
                c.LRUD[2] = 1;
            StopRise(c, x.m_dSpeedY);
            SetY(c, x.m_dBottom + 1);
            return true;
        });
        c.LRUD[0] = c.LRUD[1] = 0;
    };
    bool applyWalls = true;
    if (ceiling.bSet && !ground.bSet) {
        cComChara& x = *ceiling.lpBy;
        bool apply = true;
        if (x.m_dSpeedY < 0) {
            const double top = ceiling.dPos, bottom = ceiling.dPos + h - 1;
            const DRECT moved = {c.m_dX, top, c.m_dRight, bottom};
            apply = !BoxHitsBlock(c, c.m_dX, top, c.m_dRight, bottom) &&
                    !OverlapsOtherBlockCharaAt(c, moved, list, x.m_nId);
        }
        if (apply) {
            StopRise(c, x.m_dSpeedY);
            SetY(c, ceiling.dPos);
            CheckBlockYBoth(c);
        }
    } else if (bothWalls && !ground.bSet) {
        squeezeOut();
        applyWalls = false;
    } else if (ground.bSet && !bothWalls) {
        cComChara& x = *ground.lpBy;
        const double top = ground.dPos, bottom = ground.dPos + h - 1;
        if (x.m_dSpeedY > 0 && BoxHitsBlock(c, c.m_dX, top, c.m_dRight, bottom)) {
            c.m_bOnBlockChara = 0;
        } else {
            c.m_dInertiaY = 0.0;
            if (!c.m_bOnBlockChara) {
                c.m_bOnBlockChara = 1;
                if (!Player.empty() && &c == &Player[0])
                    x.FireEvent(kEventRiddenByPlayer);
                x.FireEvent(kEventRidden);
            }
            SetY(c, ground.dPos);
            c.m_dSpeedY = 0.0;
            c.m_nNoGroundSteps = 0;
            c.m_bJumping = c.m_bRiseEnded = c.m_bAirborne = c.m_bImpact = 0;
            if (c.IsComputer())
                c.m_bCeiling = 0;
            else if (&c == &Player[0])
                Player[0].m_bNoJump = 0;
            landed = true;
        }
    }
    if (applyWalls) {
        for (sCandidate* k : {&leftWall, &rightWall}) {
            if (!k->bSet)
                continue;
            c.m_dInertiaX = 0.0;
            if (!(c.m_bOnBlockChara && k->lpBy->m_nId == c.m_nRideId))
                c.m_bSideContact = 1;
            SetX(c, k->dPos);
        }
        if (bothWalls && !ground.bSet) {
            SetX(c, startX);
            squeezeOut();
        }
    }

    return EndWalkerStep(c, list, start, touched, landed);
}

// The end of a walker's step among the block characters: its events, the
// squeeze, the push out of block cells and the ride's end.
int cScenePlay::EndWalkerStep(cChara& c, cList<cComChara>& list, const DRECT& start, bool touched, bool landed)
{
    if (touched || c.m_bOnBlockChara)
        c.FireEvent(kEventTouchBlockChara);
    if (c.m_bOnBlockChara)
        c.FireEvent(kEventOnBlockChara);

    if ((c.LRUD[0] && c.LRUD[1]) || (c.LRUD[2] && c.LRUD[3]) || IsEnclosedByBlockCharas(c, start))
        return 2;

    // Out of any block cell the pushes moved it into, a tenth at a time.
    const double steps[4][2] = {{-0.1, 0}, {0.1, 0}, {0, -0.1}, {0, 0.1}};
    for (int f = 0; f < 4; ++f) {
        if (!c.LRUD[f])
            continue;
        for (int k = 0; k < 15 && c.HitsBlockCell(0); ++k) {
            if (steps[f][0] != 0)
                SetX(c, c.m_dX + steps[f][0]);
            else
                SetY(c, c.m_dY + steps[f][1]);
        }
    }

    if (c.m_bOnBlockChara && !landed) {
        if (c.m_dImpactY < 0 || (!IsRiddenCharaUnderFeet(c) && !IsBlockCharaUnderFeet(c))) {
            c.StopVertical(1);
        } else {
            // The one ridden is a block character (identifiers are never
            // given twice).
            AnyBlockChara(*this, list, [&c](cComChara& x) {
                if (x.m_nId != c.m_nRideId)
                    return false;
                c.m_nNoGroundSteps = 0;
                c.m_bImpact = 0;
                c.m_rcRideLast = Box(x);
                return true;
            });
        }
    }
    return 0;
}

int cScenePlay::CheckPlayerDeath()
{
    cPlayer& p = Player[0];
    if (p.m_nHp <= 0) {
        PlaySystemSound(8);
        if (p.Die()) {
            EndStage();
            m_nState = kStateClear;
        }
        return 1;
    }
    const bool deathEffect = SystemData.m_bDeathEffectByCommand != 0;
    for (auto it = CharaList.begin(); it != CharaList.end();) {
        if (it->m_bEndRequest) {
            it = RemoveChara(it);
            continue;
        }
        // A character already showing its death is not killed again.
        if (it->m_nHp > 0 || it->m_bDead) {
            ++it;
            continue;
        }
        WakeChara(*it);
        const int r = HandleDeath(*it, CharaList);
        if (deathEffect) {
            if (r == 1) {
                RemoveChara(it);
                return 1;
            }
            PlaySystemSound(9);
            ++it;
        } else {
            it = RemoveChara(it);
        }
        if (r != 0)
            return 1;
    }
    return 0;
}

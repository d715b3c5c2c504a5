// The shots of the play: their sub-step (motion, the vanish rules, the
// block test), their removal, and the shot passes of the contacts: shots
// hitting characters and shots meeting shots.
#include "game/scenes/ScenePlay.h"

#include "data/EdItem.h"
#include "data/EdStage.h"
#include "data/EdVanishRule.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"

#include <algorithm>

namespace {

// Moves the shots of the stage and settles whom and what they hit. m_ShotList owns the shots while
// the lists in m_vFactionShot point to them, so removals go through RemoveShot, which keeps the
// two in step. The two contact passes first index boxes by faction and then compare factions with
// one another, never a faction with itself. ShotsHitCharas stops at the first nonzero result of
// ShotMeetsChara and hands it to its caller.
constexpr int kRulePlayerShots = 3;
constexpr int kRuleOtherShots = 4;

} // namespace

cList<cShot>::iterator cScenePlay::RemoveShot(cList<cShot>::iterator it)
{
    // The shot leaves its faction list where it stands there.
    const cShot::sListPlaces& at = it->m_Places;
    // The faction entry goes first, because at is a reference into the shot, which the erase below
    // destroys. A negative nFaction skips this step.
    if (at.nFaction >= 0 && m_vFactionShot.InRange(at.nFaction))
        m_vFactionShot[static_cast<size_t>(at.nFaction)].erase(at.itFaction);
    return m_ShotList.erase(it);
}

void cScenePlay::RemoveShot(const cShot* shot)
{
    // A shot placed in m_ShotList knows its own iterator and goes at once; any other is searched
    // for by address, and one not found is left alone.
    if (shot->m_Places.lpList == &m_ShotList) {
        RemoveShot(shot->m_Places.itShot);
        return;
    }
    for (auto it = m_ShotList.begin(); it != m_ShotList.end(); ++it) {
        if (&*it == shot) {
            RemoveShot(it);
            return;
        }
    }
}

void cScenePlay::StepShots()
{
    const cVector<cEdVanishRule>& rules = g_PlayStage.m_VanishRule;
    // The out-of-stage test runs in the first sub-step only, while motion and the block test run
    // in each.
    const bool vanish = m_nStepNo == 1;
    for (auto it = m_ShotList.begin(); it != m_ShotList.end();) {
        cShot& s = *it;
        if (s.Frame()) {
            it = RemoveShot(it);
            continue;
        }
        s.AddGravity();
        s.MoveY();
        s.MoveX();
        // Swords never leave by the vanish rules.
        const int rule = s.m_nSide == 0 ? kRulePlayerShots : kRuleOtherShots;
        if (vanish && s.m_bShot && rules.InRange(rule) && s.IsOutOfStage(rules[rule])) {
            it = RemoveShot(it);
            continue;
        }
        it = s.HitsBlock() ? RemoveShot(it) : std::next(it);
    }
}

int cScenePlay::ShotsHitCharas()
{
    // With a nonzero precision only the sub-steps marked in the schedule test hits; m_nStepNo
    // counts from 1, hence the - 1.
    if (g_PlayStage.m_nShotPrecision != 0 && !m_vStepSchedule[m_nStepNo - 1])
        return 0;
    // Without shots there is nothing to index.
    if (std::all_of(m_vFactionShot.begin(), m_vFactionShot.end(), [](const cList<cShot*>& l) { return l.empty(); }))
        return 0;
    const bool offScreen = g_PlayStage.m_bNoDamageOffScreen != 0;
    const size_t factions = std::min(m_vFactionShot.size(), m_vFactionChara.size());
    // The characters that take part, faction by faction, with their boxes
    // indexed (nothing moves during the pass; a death is seen at the hit).
    m_vShotPassCharas.clear();
    m_ShotPassCharaBoxes.Clear();
    for (size_t g = 0; g < factions; ++g) {
        for (cChara* k : m_vFactionChara[g])
            if (k && (!offScreen || k->m_bOnScreen) && k->m_bPresent) {
                m_vShotPassCharas.push_back(k);
                m_ShotPassCharaBoxes.Add(k->m_HitShot.rc);
            }
        // The group is closed even for a faction with nobody in it, so group g is always faction
        // g. Characters and boxes are added in pairs, so a box index also finds its character in
        // m_vShotPassCharas.
        m_ShotPassCharaBoxes.EndGroup();
    }
    m_ShotPassCharaBoxes.Build();
    cChara* const* all = m_vShotPassCharas.data();
    for (size_t f = 0; f < factions; ++f) {
        cList<cShot*>& shots = m_vFactionShot[f];
        for (size_t g = 0; g < factions && !shots.empty(); ++g) {
            if (g == f || m_ShotPassCharaBoxes.Begin(g) == m_ShotPassCharaBoxes.End(g))
                continue;
            for (auto sit = shots.begin(); sit != shots.end();) {
                // sit moves on first, since RemoveShot below erases this shot's entry from the
                // same list.
                cShot* s = *sit++;
                if (offScreen && !s->m_bOnScreen)
                    continue;
                bool spent = false;
                m_ShotPassCharaBoxes.Meeting(g, s->m_Hit.rc, m_vShotPassMet);
                for (const uint32_t i : m_vShotPassMet)
                    if (const int r = ShotMeetsChara(*s, *all[i], spent))
                        return r;
                // The shot goes only after its whole meeting list, so it can hit several
                // characters of faction g at once, but none of a later faction.
                if (spent)
                    RemoveShot(s);
            }
        }
    }
    return 0;
}

int cScenePlay::ShotMeetsChara(cShot& s, cChara& k, bool& spent)
{
    const cEdShot& p = s.m_Shot;
    if (k.m_bDead || k.m_Data.m_nInvincible == 2)
        return 0;
    WakeChara(k);
    if (std::find(s.m_List.begin(), s.m_List.end(), &k) != s.m_List.end())
        return 0;
    // The event fires for harmless shots and invincible characters too. Those cases return before
    // the shot is spent or remembers the character, so the event fires again at the next meeting.
    k.FireEvent(kEventShotHit);
    const bool harms = p.m_nPower != 0 || p.m_nImpact != 0 || p.m_nDropKind != 0;
    if (!harms || k.IsInvincible())
        return 0;
    if (k.TakeShotDamage(s)) {
        if (k.IsComputer())
            PlaySystemSound(9);
        const int r = KillChara(k);
        // Only results 1 and 2 end the pass here; after any other the hit goes on to the steps
        // below.
        if (r == 1 || r == 2)
            return r;
    } else {
        PlaySystemSound(7);
        k.StartInvincible();
    }
    // Each character is hit once: a sword or a shot passing through
    // characters remembers it, any other shot goes after the pass.
    if (s.m_bShot && !p.m_bThroughCharas)
        spent = true;
    else
        s.m_List.push_back(&k);
    if (p.m_nDropKind != 0) {
        if (const cEdItem* source = cEdItem::GetInheritSource(p.m_nDropKind, p.m_nDropItem)) {
            cEdItem data = *source;
            cItem item;
            item.Init(0, data, 0);
            item.m_bPresent = 1;
            if (const int r = TakeItem(item, Player[0]))
                return r;
        }
    }
    return 0;
}

void cScenePlay::ShotsHitShots()
{
    // The shots of each faction with their boxes indexed; a removed one is
    // marked gone.
    const size_t factions = m_vFactionShot.size();
    m_vShotPassShots.clear();
    m_ShotPassShotBoxes.Clear();
    m_vShotPassVanish.clear();
    m_ShotPassVanishBoxes.Clear();
    for (size_t f = 0; f < factions; ++f) {
        for (cShot* s : m_vFactionShot[f]) {
            const bool vanish = s->m_Shot.m_bVanishByShot != 0;
            const DRECT box = {s->m_dX, s->m_dY, s->m_dRight, s->m_dBottom};
            if (vanish) {
                // Records where this shot stands in the full list, since positions in the
                // vanishing index count only the vanishing shots.
                m_vShotPassVanish.push_back(uint32_t(m_vShotPassShots.size()));
                m_ShotPassVanishBoxes.Add(box);
            }
            m_vShotPassShots.push_back({s, vanish, s->m_Shot.m_nVanishValue, true});
            m_ShotPassShotBoxes.Add(box);
        }
        m_ShotPassShotBoxes.EndGroup();
        m_ShotPassVanishBoxes.EndGroup();
    }
    m_ShotPassShotBoxes.Build();
    m_ShotPassVanishBoxes.Build();
    const cBoxIndex& boxes = m_ShotPassShotBoxes;
    const cBoxIndex& vanishing = m_ShotPassVanishBoxes;
    sShotPassShot* all = m_vShotPassShots.data();
    for (size_t j = 0; j < factions; ++j) {
        for (size_t k = j + 1; k < factions; ++k) {
            if (boxes.Begin(k) == boxes.End(k))
                continue;
            for (size_t a = boxes.Begin(j); a < boxes.End(j); ++a) {
                sShotPassShot& p = all[a];
                // Removed shots keep their boxes in the index, so bLive must be tested before
                // lpShot is used.
                if (!p.bLive)
                    continue;
                bool spent = false;
                // A shot that does not vanish meets only those that do, in
                // the same order.
                if (p.bVanish)
                    boxes.Meeting(k, boxes.Box(a), m_vShotPassMet);
                else
                    vanishing.Meeting(k, boxes.Box(a), m_vShotPassMet);
                for (const uint32_t m : m_vShotPassMet) {
                    sShotPassShot& r = all[p.bVanish ? m : m_vShotPassVanish[m]];
                    if (!r.bLive || (!p.bVanish && !r.bVanish))
                        continue;
                    bool removeR = r.bVanish && !p.bVanish;
                    // The higher value survives and equal values remove each other: 5 against 3
                    // removes r alone, 3 against 5 removes p alone, 4 against 4 removes both. The
                    // values are not used up, so p at 5 can remove several shots of 3.
                    if (p.bVanish && r.bVanish) {
                        spent = spent || r.nValue >= p.nValue;
                        removeR = p.nValue >= r.nValue;
                    } else if (p.bVanish) {
                        spent = true;
                    }
                    if (removeR) {
                        r.bLive = false;
                        RemoveShot(r.lpShot);
                    }
                }
                // p is removed after the whole list, so even a spent shot can still remove others
                // it meets in faction k.
                if (spent) {
                    p.bLive = false;
                    RemoveShot(p.lpShot);
                }
            }
        }
    }
}

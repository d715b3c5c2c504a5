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

constexpr int kRulePlayerShots = 3;
constexpr int kRuleOtherShots = 4;

bool BoxesMeet(const cObj& a, const cObj& b)
{
    return a.m_dX <= b.m_dRight && b.m_dX <= a.m_dRight && a.m_dY <= b.m_dBottom && b.m_dY <= a.m_dBottom;
}

} // namespace

cList<cShot>::iterator cScenePlay::RemoveShot(cList<cShot>::iterator it)
{
    const cShot* s = &*it;
    if (!m_vFactionShot.empty()) {
        const int f = s->m_nFaction;
        // A faction outside the lists was listed in list 0.
        m_vFactionShot[m_vFactionShot.InRange(f) ? f : 0].remove(const_cast<cShot*>(s));
    }
    return m_ShotList.erase(it);
}

void cScenePlay::RemoveShot(const cShot* shot)
{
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
    if (g_PlayStage.m_nShotPrecision != 0 && !m_vStepSchedule[m_nStepNo - 1])
        return 0;
    const bool offScreen = g_PlayStage.m_bNoDamageOffScreen != 0;
    const size_t factions = std::min(m_vFactionShot.size(), m_vFactionChara.size());
    for (size_t f = 0; f < factions; ++f) {
        cList<cShot*>& shots = m_vFactionShot[f];
        for (size_t g = 0; g < factions && !shots.empty(); ++g) {
            cList<cChara*>& charas = m_vFactionChara[g];
            if (g == f || charas.empty())
                continue;
            for (auto sit = shots.begin(); sit != shots.end();) {
                cShot* s = *sit++;
                if (offScreen && !s->m_bOnScreen)
                    continue;
                const cEdShot& p = s->m_Shot;
                const bool harms = p.m_nPower != 0 || p.m_nImpact != 0 || p.m_nDropKind != 0;
                bool spent = false;
                for (cChara* k : charas) {
                    if ((offScreen && !k->m_bOnScreen) || !k->m_bPresent || k->m_bDead ||
                        k->m_Data.m_nInvincible == 2 || !k->m_HitShot.rc.Intersects(s->m_Hit.rc))
                        continue;
                    if (std::find(s->m_List.begin(), s->m_List.end(), k) != s->m_List.end())
                        continue;
                    k->FireEvent(kEventShotHit);
                    if (!harms || k->IsInvincible())
                        continue;
                    if (k->TakeShotDamage(*s)) {
                        if (k->IsComputer())
                            PlaySystemSound(9);
                        const int r = KillChara(*k);
                        if (r == 1 || r == 2)
                            return r;
                    } else {
                        PlaySystemSound(7);
                        k->StartInvincible();
                    }
                    // Each character is hit once: a sword or a shot passing
                    // through characters remembers it, any other shot goes.
                    if (s->m_bShot && !p.m_bThroughCharas)
                        spent = true;
                    else
                        s->m_List.push_back(k);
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
                }
                if (spent)
                    RemoveShot(s);
            }
        }
    }
    return 0;
}

void cScenePlay::ShotsHitShots()
{
    const size_t factions = m_vFactionShot.size();
    for (size_t j = 0; j < factions; ++j) {
        for (size_t k = j + 1; k < factions; ++k) {
            cList<cShot*>& pl = m_vFactionShot[j];
            cList<cShot*>& rl = m_vFactionShot[k];
            for (auto pit = pl.begin(); pit != pl.end() && !rl.empty();) {
                cShot* p = *pit++;
                const bool pv = p->m_Shot.m_bVanishByShot != 0;
                bool spent = false;
                for (auto rit = rl.begin(); rit != rl.end();) {
                    cShot* r = *rit++;
                    const bool rv = r->m_Shot.m_bVanishByShot != 0;
                    if ((!pv && !rv) || !BoxesMeet(*p, *r))
                        continue;
                    bool removeR = rv && !pv;
                    if (pv && rv) {
                        spent = spent || r->m_Shot.m_nVanishValue >= p->m_Shot.m_nVanishValue;
                        removeR = p->m_Shot.m_nVanishValue >= r->m_Shot.m_nVanishValue;
                    } else if (pv) {
                        spent = true;
                    }
                    if (removeR)
                        RemoveShot(r);
                }
                if (spent)
                    RemoveShot(p);
            }
        }
    }
}

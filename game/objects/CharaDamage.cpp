// Hits on a character: the damage, the knock-back of an impact, the short
// invincibility after a hit and the guard against the same attacker. The
// play rules decide who is hit and test IsGuarded first; while invincible
// or guarded a character takes no hit at all, impact included.
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/DisplayEntries.h"
#include "game/objects/Shot.h"
#include "game/objects/Status.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>

namespace {

int SubSteps() { return g_PlayStage.m_nSubSteps; }

// The change of HP a hit of this power makes: a positive power less the
// defence, at least 0; a zero or negative power unchanged (it heals).
int DamageChange(int power, int defence)
{
    long long d = power;
    if (d > 0)
        d = std::clamp(d - defence, 0LL, static_cast<long long>(kStatusMax));
    // A damaged power of -2^31 still heals by the largest amount.
    return static_cast<int>(std::clamp(-d, static_cast<long long>(INT32_MIN), static_cast<long long>(INT32_MAX)));
}

// One speed runs against another when they have opposite signs beyond the
// rounding noise.
bool Against(double a, double b) { return (a > 1e-8 && b < -1e-8) || (a < -1e-8 && b > 1e-8); }

// A hit with a hit effect shows it where the two hit rectangles meet.
void ShowHitEffect(int effect, const DRECT& a, const DRECT& b, int8_t size)
{
    if (effect == 0 || !g_lpScenePlay)
        return;
    cEffectInst fx;
    fx.InitAtHit(effect, a, b, size);
    PlayScene().m_EffectList.push_back(fx);
}

} // namespace

void cChara::StartInvincible()
{
    const cEdStage& st = g_PlayStage;
    m_nInvincible = SubSteps() * (m_nSide == 0 ? st.m_nHeroInvincible : st.m_nEnemyInvincible);
}

void cChara::AddHitGuard(int attacker)
{
    StartInvincible();
    const cEdStage& st = g_PlayStage;
    m_lGuard.push_back({attacker, SubSteps() * (m_nSide == 0 ? st.m_nHeroSameInvincible : st.m_nEnemySameInvincible)});
}

void cChara::CountDownGuards()
{
    if (m_nInvincible > 0)
        --m_nInvincible;
    for (auto it = m_lGuard.begin(); it != m_lGuard.end();) {
        if (--it->nSteps <= 0)
            it = m_lGuard.erase(it);
        else
            ++it;
    }
}

int cChara::IsInvincible() const { return m_nInvincible > 0; }

int cChara::IsGuarded(int attacker) const
{
    if (m_nInvincible > 0)
        return 1;
    return std::any_of(m_lGuard.begin(), m_lGuard.end(), [&](const sGuard& g) { return g.nId == attacker; });
}

int cChara::TakeDamage(const cChara& attacker)
{
    const cEdChara& a = attacker.m_Data;
    int result = AddHp(DamageChange(a.m_nBodyPower, m_Data.m_nDefence), 0, 1);
    ShowHitEffect(a.m_nBodyEffect, m_HitChara.rc, attacker.m_HitChara.rc, a.m_nGiant);
    ApplyCharaImpact(attacker);
    if (a.m_nBodyPower != 0)
        FireEvent(kEventDamage);
    if (a.m_nBodyImpact != 0)
        FireEvent(kEventImpact);
    return result;
}

int cChara::TakeShotDamage(const cShot& shot)
{
    const cEdShot& s = shot.m_Shot;
    int result = AddHp(DamageChange(s.m_nPower, m_Data.m_nDefence), 0, 1);
    ShowHitEffect(s.m_nEffect, m_HitShot.rc, shot.m_Hit.rc, s.m_nGiant);
    ApplyShotImpact(shot);
    if (s.m_nPower != 0)
        FireEvent(kEventDamage);
    if (s.m_nImpact != 0)
        FireEvent(kEventImpact);
    return result;
}

void cChara::ApplyCharaImpact(const cChara& attacker)
{
    double dx = attacker.m_dSpeedX;
    double dy = attacker.m_dSpeedY;
    // A walking attacker that only rises, stands or falls slowly knocks
    // back horizontally.
    if (attacker.m_Data.m_nFlying == 0 && dy < 8.0 * SubSteps() * g_PlayStage.m_dGravityStep)
        dy = 0.0;
    ApplyImpact(attacker.m_Data.m_nBodyImpact, dx, dy);
}

void cChara::ApplyShotImpact(const cShot& shot)
{
    if (shot.m_bShot)
        ApplyImpact(shot.m_Shot.m_nImpact, shot.m_dSpeedX, shot.m_dSpeedY);
    else
        ApplyImpact(shot.m_Shot.m_nImpact, shot.DirSign(), 0.0);
}

void cChara::ApplyImpact(int n, double dx, double dy)
{
    if (n == 0)
        return;
    int r = m_Data.m_nImpactResist;
    int left = n > 0 ? std::clamp(n - r, 0, 20) : std::clamp(n + r, -20, 0);
    CalcImpactSpeed(&m_dImpactX, &m_dImpactY, static_cast<int8_t>(left), dx, dy);
    if (Against(m_dInertiaX, m_dImpactX))
        m_dInertiaX = 0.0;
    if (Against(m_dInertiaY, m_dImpactY))
        m_dInertiaY = 0.0;
    if (Against(m_dSpeedY, m_dImpactY))
        m_dSpeedY = 0.0;
    m_bImpact = 1;
}

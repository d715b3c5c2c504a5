#include "game/objects/Chara.h"

#include "game/core/EffectState.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Shot.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>

namespace {


// Starts the definition's death effect from its prepared state (the mirrored
// table for a reversed run), never looping.
void StartDeathEffect(cChara& c)
{
    const int entry = c.m_Data.m_nDeathEffect;
    const int run = c.m_Data.m_nDeathEffectMode;
    const cVector<cEffectState>& table = run == 1 ? g_CharaEffectStateMirror : g_CharaEffectState;
    c.m_Effect = entry > 0 && table.InRange(entry) ? table[static_cast<size_t>(entry)] : cEffectState();
    c.m_Effect.m_nEntry = entry;
    c.m_Effect.m_nRunType = run;
    c.m_Effect.m_bReversed = run == 1;
    c.m_Effect.m_bLoop = 0;
}

} // namespace

int cChara::Die()
{
    FireEvent(kEventDeath);
    Frame(1);
    long long score = static_cast<long long>(Progress.m_nScore) + m_Data.m_nScore;
    Progress.m_nScore = static_cast<int32_t>(std::clamp(score, 0LL, 999999LL));
    cScenePlay& scene = PlayScene();
    int taken = 0;
    if (cItem* item = GetItem(); item && !Player.empty())
        taken = scene.TakeItem(*item, Player[0]);
    if (scene.m_nStageEnd == 1 || taken == 1)
        return 1;
    for (cChara* c : m_vTargetedBy)
        if (c)
            c->m_lpTarget = nullptr;
    m_vTargetedBy.clear();
    if (m_lpTarget) {
        m_lpTarget->m_vTargetedBy.Remove(this);
        m_lpTarget = nullptr;
    }
    for (cShot* s : m_vAimedShots)
        if (s)
            s->m_lpTarget = nullptr;
    m_vAimedShots.clear();
    m_bDead = 1;
    StartDeathEffect(*this);
    return 0;
}

/*
 * Carries out a character's death: the death event, score and item come first, then the target
 * links are cut both ways and the death effect starts.
 */
#include "game/objects/Chara.h"

#include "game/core/EffectState.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Shot.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>

int cChara::Die()
{
    FireEvent(kEventDeath);
    Frame(1);
    // Added in 64 bits so the sum cannot overflow before the clamp: 999990 plus 50 is held at
    // 999999.
    long long score = static_cast<long long>(Progress.m_nScore) + m_Data.m_nScore;
    Progress.m_nScore = static_cast<int32_t>(std::clamp(score, 0LL, 999999LL));
    cScenePlay& scene = PlayScene();
    int taken = 0;
    if (cItem* item = GetItem(); item && !Player.empty())
        taken = scene.TakeItem(*item, Player[0]);
    // Returns with the target links intact and m_bDead not set here.
    if (scene.m_nStageEnd == 1 || taken == 1)
        return 1;
    // Clears the back pointers, so no listed character still aims at this one.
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
    m_Effect.StartChara(m_Data.m_nDeathEffect, m_Data.m_nDeathEffectMode, 0);
    return 0;
}

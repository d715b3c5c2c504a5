/*
 * Searches the players, CharaList or a caller's list from front to back and returns a pointer to
 * the match, or null. The list searches share one filter test, which rejects the dead whatever the
 * switches say; the lookup by identifier skips it and can return a dead character. Both
 * nearest-character shorthands end in FindNearestCharaEx.
 */
#include "game/objects/CharaSearch.h"

#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"

#include <cmath>

namespace {

bool Passes(const cChara& c, const CHARAFILTER& f)
{
    if (c.m_bDead)
        return false;
    if (f.bCharaId && c.m_Data.m_nCharaID != f.nCharaId)
        return false;
    if (f.bOtherThanId && c.m_nId == f.nOtherThanId)
        return false;
    if (f.bNotInvincible1 && c.m_Data.m_nInvincible == 1)
        return false;
    if (f.bNotInvincible2 && c.m_Data.m_nInvincible == 2)
        return false;
    return !(f.bNotBlock && c.m_Data.m_bBlock);
}

} // namespace

cChara* FindCharaById(int id)
{
    for (cPlayer& p : Player)
        if (p.m_nId == id)
            return &p;
    for (cComChara& c : CharaList)
        if (c.m_nId == id)
            return &c;
    return nullptr;
}

cChara* FindCharaInList(CharaPtrList& list, const CHARAFILTER& filter)
{
    for (cChara* c : list)
        if (Passes(*c, filter))
            return c;
    return nullptr;
}

cChara* FindNearestCharaEx(double x, double y, CharaPtrList& list, int mode, const CHARAFILTER& filter)
{
    if (mode < 0 || mode > 2)
        return nullptr;
    cChara* best[2] = {nullptr, nullptr}; // on screen, off screen
    double bestDist[2] = {0, 0};
    for (cChara* c : list) {
        if (!c->m_bPresent)
            continue;
        // Mode 1 puts everyone in slot 0, so distance alone decides. In mode 0 an on-screen
        // character 300 away beats an off-screen one 10 away, since slot 1 counts only when slot 0
        // stays empty.
        int group = mode == 1 || c->m_bOnScreen ? 0 : 1;
        if (group == 1 && mode == 2)
            continue;
        // The distance first: the filters read further into the character.
        double d = std::fabs(c->CenterX() - x) + std::fabs(c->CenterY() - y);
        // The null test must come first: bestDist starts at 0, which no distance is below.
        if ((!best[group] || d < bestDist[group]) && Passes(*c, filter)) {
            best[group] = c;
            bestDist[group] = d;
        }
    }
    return best[0] ? best[0] : best[1];
}

cChara* FindNearestChara(double x, double y, CharaPtrList& list)
{
    CHARAFILTER filter;
    filter.bNotInvincible2 = 1;
    return FindNearestCharaEx(x, y, list, g_PlayStage.m_bNoDamageOffScreen ? 2 : 0, filter);
}

cChara* cObj::FindNearestChara(CharaPtrList& list) const
{
    // Without the :: the name would find this one-argument member and not compile.
    return ::FindNearestChara(CenterX(), CenterY(), list);
}

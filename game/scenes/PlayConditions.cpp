// The appearance conditions of blocks, characters and items and the start
// conditions of flows.
//
// Every list follows one rule: an empty list holds, and so does a list
// whose once option is on and which held before, without being evaluated
// again. Blocks and items are judged for player 1, a character for itself,
// a flow for its character.
#include "data/EdCond.h"
#include "data/EdFlow.h"
#include "game/core/GameLog.h"
#include "game/objects/Chara.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Status.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

namespace {

enum : int {
    kCondCommonVar = 1,
    kCondStageVar,
    kCondCharaVar,
    kCondStatus,
    kCondStatus2,
    kCondStatus3,
    kCondDistance,
};

// The shared rule over a list and the flag that remembers it held.
template <class Flag>
int CheckLatched(cScenePlay& scene, const cVector<cEdCond>& list, int judge, int once, Flag& met, cChara& c)
{
    if (list.empty() || (once && met))
        return 1;
    if (!scene.CheckCondList(list, judge, c))
        return 0;
    met = 1;
    return 1;
}

// A variable condition: false, after one log line, for a number the store
// does not have.
template <class Store>
int CompareVar(const Store& store, const cEdCond& k, const char* what)
{
    if (!store.InRange(k.m_nVar)) {
        ReportBadIndex(what, k.m_nVar);
        return 0;
    }
    return CompareInt(store[static_cast<size_t>(k.m_nVar)], k.m_nValue, k.m_nOp);
}

} // namespace

int cScenePlay::CheckBlockCond(cBlockCell& cell)
{
    return CheckLatched(*this, cell.m_Cond, cell.m_nCondJudge, cell.m_bCondLatch, cell.m_bMetOnce, Player[0]);
}

int cScenePlay::CheckCharaCond(cChara& chara)
{
    const cEdChara& d = chara.m_Data;
    return CheckLatched(*this, d.m_Cond, d.m_nCondJudge, d.m_bCondLatch, chara.m_bCondMet, chara);
}

int cScenePlay::CheckItemCond(cItem& item)
{
    const cEdItem& d = item.m_Data;
    return CheckLatched(*this, d.m_Cond, d.m_nCondJudge, d.m_bCondLatch, item.m_bCondMet, Player[0]);
}

int cScenePlay::CheckFlowCond(cFlowRun& flow, cChara& chara)
{
    if (!flow.m_lpFlow)
        return 1;
    const cEdFlow& f = *flow.m_lpFlow;
    return CheckLatched(*this, f.m_Cond, f.m_nCondJudge, f.m_bCondLatch, flow.m_bCondMet, chara);
}

int cScenePlay::CheckCondList(const cVector<cEdCond>& list, int judge, cChara& c)
{
    switch (judge) {
    case 0:
        for (const cEdCond& k : list)
            if (!CheckCond(k, c))
                return 0;
        return 1;
    case 1:
        for (const cEdCond& k : list)
            if (CheckCond(k, c))
                return 1;
        return 0;
    default: return 0;
    }
}

int cScenePlay::CheckCond(const cEdCond& k, cChara& c)
{
    switch (k.m_nType) {
    case kCondCommonVar: return CompareVar(Progress.m_vCommonVal, k, "コモン変数条件の変数番号");
    case kCondStageVar: return CompareVar(m_vStageVar, k, "ステージ変数条件の変数番号");
    case kCondCharaVar: return CompareVar(c.m_vVar, k, "キャラ変数条件の変数番号");
    case kCondStatus: return CheckStatusCond(k, c);
    case kCondStatus2: return c.CheckStatusCond2(k);
    case kCondStatus3: return c.CheckStatusCond3(k);
    case kCondDistance: return c.CheckDistanceCond(k);
    default: return 0;
    }
}

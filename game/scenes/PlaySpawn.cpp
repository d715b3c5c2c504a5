// Placements turned into computer characters and items, which objects take
// part in a sub-step, the stage's time limit and the play clock.
#include "game/scenes/ScenePlay.h"

#include "common/TimeBase.h"
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Prefetch.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>
#include <optional>

namespace {

constexpr int32_t kClockMax = 599999; // 99:59.99 in hundredths

// While the stage's placements are spawned (SpawnPlacements).
struct sPlacementSpawn {
    // A character as constructed, which each new one starts as a copy of
    // (cheaper than constructing its definition's record anew every time).
    cComChara blank;
    // Whether a placed character has a flow for the stage's start or no
    // hit points; decided once for each flow list the characters read.
    bool bStageStartWork = false;
    const cVector<cEdFlow>* lpLastFlows = nullptr;
    bool bLastFlowsStart = false;

    void Note(const cChara& c)
    {
        const cVector<cEdFlow>& flows = c.OwnFlows();
        if (&flows != lpLastFlows) {
            lpLastFlows = &flows;
            bLastFlowsStart = cScenePlay::StartsWithTheStage(flows);
        }
        bStageStartWork = bStageStartWork || bLastFlowsStart || c.m_nHp <= 0;
    }
};
sPlacementSpawn* s_lpPlacementSpawn = nullptr;

} // namespace

void cScenePlay::SpawnChara(cList<cComChara>& list, int cellX, int cellY, int32_t* idCounter,
                            const cEdChara& placement, const cItem* carried)
{
    SpawnChara(list, cellX, cellY, idCounter, placement, carried, 0, -1);
}

void cScenePlay::SpawnChara(cList<cComChara>& list, int cellX, int cellY, int32_t* idCounter,
                            const cEdChara& placement, const cItem* carried, int carriedId, int carriedEntry)
{
    // The copies are set up from the placement, through a copy of it
    // where the set-up fixes its giant factor 0 to 1 (the stage's entry
    // keeps its own); with any other factor the set-up leaves it as it is.
    std::optional<cEdChara> fixed;
    if (placement.m_nGiant == 0) {
        fixed.emplace();
        *fixed = placement;
    }
    cEdChara& work = fixed ? *fixed : const_cast<cEdChara&>(placement);
    const int copies = work.m_nClones + 1;
    const int facing = work.m_bFaceRight ? 1 : 0;
    const double x = (cellX + m_AxisX.m_nMargin) * 32 + 16;
    const double y = (cellY + m_AxisY.m_nMargin) * 32 + 16;
    for (int i = 0; i < copies; ++i) {
        // Each copy is set up in its place at the list's end, in the
        // storage of a character of the attempt before where there is one.
        if (&list == &CharaList && !m_SpareCharas.empty()) {
            list.splice(list.end(), m_SpareCharas, m_SpareCharas.begin());
            cComChara* old = &list.back();
            old->~cComChara();
            if (s_lpPlacementSpawn)
                new (old) cComChara(s_lpPlacementSpawn->blank);
            else
                new (old) cComChara();
        } else if (s_lpPlacementSpawn) {
            list.emplace_back(s_lpPlacementSpawn->blank);
        } else {
            list.emplace_back();
        }
        const auto place = std::prev(list.end());
        cComChara& c = *place;
        if (carriedEntry >= 0)
            c.Init(*idCounter, work, carriedId, carriedEntry, x, y, i);
        else
            c.Init(*idCounter, work, carried, x, y, i);
        // A character set up from a placement is not listed with its
        // target, as a copy of one set up apart never was.
        if (c.m_lpTarget && c.m_lpTarget != &c) {
            cVector<cChara*>& by = c.m_lpTarget->m_vTargetedBy;
            if (!by.empty() && by.back() == &c)
                by.pop_back();
        }
        c.PlaceAtCell(cellX, cellY);
        const double dx = work.CalcStartX(i, facing), dy = work.CalcStartY(i, facing);
        c.m_dX += dx;
        c.m_dRight += dx;
        c.m_dY += dy;
        c.m_dBottom += dy;
        // A copy outside the field is dropped and takes no identifier.
        if (!c.IsInStage(1)) {
            if (&list == &CharaList)
                m_SpareCharas.splice(m_SpareCharas.begin(), list, place);
            else
                list.erase(place);
            continue;
        }
        c.OnMoveX();
        c.OnMoveY();
        c.UpdateScreenRect();
        if (&list == &CharaList)
            NoteNewChara(place);
        if (&list == &CharaList && c.m_Data.m_bBlock)
            m_vBlockCharas.push_back(&c);
        if (&list == &CharaList && s_lpPlacementSpawn) {
            s_lpPlacementSpawn->Note(c);
            // Every placed character starts awake (the set-up's first
            // activity rests those far from the view).
            if (m_bRestingAllowed) {
                c.m_Links.nAwakeSlot = static_cast<int32_t>(m_vAwake.size());
                m_vAwake.push_back({&c, place});
            }
        }
        ++*idCounter;
    }
}

void cScenePlay::SpawnItem(cList<cItem>& list, int cellX, int cellY, int32_t* idCounter, const cEdItem& placement)
{
    cEdItem work;
    work = placement;
    cItem item;
    item.Init(*idCounter, work, 0);
    item.PlaceAtCell(cellX, cellY);
    item.m_dX += work.m_nOffsetX;
    item.m_dRight += work.m_nOffsetX;
    item.m_dY += work.m_nOffsetY;
    item.m_dBottom += work.m_nOffsetY;
    if (!item.IsInStage(1))
        return;
    item.ClampX(2);
    item.ClampY(2);
    list.push_back(item);
    list.back().UpdateScreenRect();
    ++*idCounter;
}

bool cScenePlay::StartsWithTheStage(const cVector<cEdFlow>& flows)
{
    return std::any_of(flows.begin(), flows.end(), [](const cEdFlow& f) { return f.m_nTiming == kEventStageStart; });
}

bool cScenePlay::SpawnPlacements()
{
    sPlacementSpawn spawn;
    struct sUse {
        explicit sUse(sPlacementSpawn& s) { s_lpPlacementSpawn = &s; }
        ~sUse() { s_lpPlacementSpawn = nullptr; }
    } use(spawn);
    cEdStage& stage = g_PlayStage;
    cVector<uint8_t> carried(stage.m_Item.size(), 0);
    for (cEdChara& def : stage.m_Chara) {
        if (def.m_nControl != 1)
            continue;
        const size_t before = CharaList.size();
        SpawnPlacement(def, carried);
        // The placement reads the list its characters share from now on, so
        // that a stage painted from one entry holds its flows once.
        if (CharaList.size() == before)
            continue;
        const cLazyVector<cEdFlow>& shared = CharaList.back().m_SharedFlows;
        if (shared.HasVector() && !def.m_Flow.SharesWith(shared) && shared.Get() == def.m_Flow.Get())
            def.m_Flow.ShareFrom(shared);
    }
    for (size_t i = 0; i < stage.m_Item.size(); ++i)
        if (!carried[i])
            SpawnItem(ItemList, stage.m_Item[i].m_nX, stage.m_Item[i].m_nY, &m_nNextItemId, stage.m_Item[i]);
    return spawn.bStageStartWork;
}

void cScenePlay::SpawnPlacement(const cEdChara& def, cVector<uint8_t>& carried)
{
    const int index = def.m_nPlaceValue;
    if (index >= 0 && g_PlayStage.m_Item.InRange(index)) {
        // The carried item is set up from the stage's entry when it is
        // first needed; it takes its identifier now.
        SpawnChara(CharaList, def.m_nX, def.m_nY, &m_nNextCharaId, def, nullptr, m_nNextItemId++, index);
        carried[static_cast<size_t>(index)] = 1;
    } else {
        SpawnChara(CharaList, def.m_nX, def.m_nY, &m_nNextCharaId, def, nullptr);
    }
}

void cScenePlay::CheckPresence(cComChara& c)
{
    if (c.m_Data.m_bBlock)
        m_vBlockCharas.push_back(&c);
    if (CheckCharaCond(c)) {
        c.m_bPresent = 1;
        c.m_bOnScreen = c.IsOnScreen();
        c.CheckRange(m_vGroup);
    } else {
        c.m_bPresent = c.m_bOnScreen = 0;
    }
}

void cScenePlay::UpdateItemAndShotPresence()
{
    for (cItem& item : ItemList) {
        if (CheckItemCond(item)) {
            item.m_bPresent = 1;
            item.m_bOnScreen = item.IsOnScreen();
        } else {
            item.m_bPresent = item.m_bOnScreen = 0;
        }
    }
    for (cShot& shot : m_ShotList) {
        shot.m_bPresent = 1;
        shot.m_bOnScreen = shot.IsOnScreen();
    }
}

void cScenePlay::UpdateActivity()
{
    if (!Player.empty()) {
        Player[0].m_bPresent = 1;
        Player[0].m_bOnScreen = 1;
    }
    if (m_bResting && m_nTracked != CharaList.size())
        StopResting();
    if (m_bResting) {
        UpdateActivityResting();
        return;
    }
    std::fill(m_vGroup.begin(), m_vGroup.end(), 0);
    m_vBlockCharas.clear();
    for (cComChara& c : CharaList)
        CheckPresence(c);
    // A second pass, so that a group is active for all its members once one
    // of them is in range, whatever their order.
    m_vActiveCharas.clear();
    for (auto it = CharaList.begin(); it != CharaList.end(); ++it) {
        cComChara& c = *it;
        c.m_bActive = c.m_bPresent && c.CheckActive(m_vGroup) ? 1 : 0;
        if (c.m_bActive)
            m_vActiveCharas.push_back({&c, it});
    }
    UpdateItemAndShotPresence();
}

void cScenePlay::NoteNewChara(cList<cComChara>::iterator it)
{
    cComChara& c = *it;
    c.m_Links.nSerial = m_nNextSerial++;
    if (!m_bResting)
        return;
    c.m_Links.nAwakeSlot = -2 - static_cast<int32_t>(m_vWoken.size());
    m_vWoken.push_back({&c, it});
    ++m_nTracked;
}

void cScenePlay::NoteFactionEntry(cChara& c, size_t faction)
{
    c.m_Links.nFaction = static_cast<int32_t>(faction);
    c.m_Links.itFaction = std::prev(m_vFactionChara[faction].end());
}

void cScenePlay::WakeChara(cChara& chara)
{
    if (!chara.IsComputer() || chara.m_Links.nRestBucket < 0)
        return;
    cComChara& c = static_cast<cComChara&>(chara);
    const cRestingCharas::sEntry e = m_Resting.Remove(c);
    // The frame's flow reset it missed (it rested alive).
    if (c.m_Links.nRestFrame != m_nFrameSerial)
        c.ResetInstantFlows();
    c.m_Links.nAwakeSlot = -2 - static_cast<int32_t>(m_vWoken.size());
    m_vWoken.push_back({&c, e.it});
}

void cScenePlay::StopResting()
{
    if (!m_bResting)
        return;
    for (auto it = CharaList.begin(); it != CharaList.end(); ++it) {
        WakeChara(*it);
        it->m_Links.nAwakeSlot = -1;
    }
    m_Resting.Reset(1, 1);
    m_vAwake.clear();
    m_vWoken.clear();
    m_nTracked = 0;
    m_bResting = false;
}

bool cScenePlay::MayRest(const cComChara& c, DRECT& bound) const
{
    // Nothing of the sub-step may change while it rests: it is present
    // for good, out of the view and inactive (so its range, its group and
    // the walk of the guards leave it alone), and it touches no resting
    // character of another faction (that pair would never be met).
    if (c.m_bDead || !c.m_bPresent || c.m_bOnScreen || c.m_bInRange || c.m_bActive || c.m_Data.m_bBlock ||
        c.m_Data.m_bHasGroup || c.m_bFreeX || c.m_bFreeY || !c.m_lGuard.empty() || c.m_nInvincible != 0 ||
        c.m_nExistSteps != INT_MAX || c.m_bEndRequest || c.m_nHp <= 0 || c.m_Links.nFaction < 0)
        return false;
    if (!c.m_Data.m_Cond.empty() && !(c.m_Data.m_bCondLatch && c.m_bCondMet))
        return false;
    if (!cRestingCharas::Fits(c, bound))
        return false;
    if (g_PlayStage.m_bNoDamageOffScreen)
        return true;
    bool touches = false;
    const int faction = c.m_Links.nFaction;
    m_Resting.ForNear(c.m_HitChara.rc, [&](const cRestingCharas::sEntry& e) {
        touches = touches || (e.nFaction != faction && e.body.Intersects(c.m_HitChara.rc));
    });
    return !touches;
}

void cScenePlay::UpdateActivityResting()
{
    // The resting characters the view reaches wake (exactly those that
    // would be on screen now).
    const double sx = m_AxisX.m_dPos, sy = m_AxisY.m_dPos;
    m_vRestWake.clear();
    m_Resting.ForNear({sx, sy, sx + 640, sy + 480}, [&](const cRestingCharas::sEntry& e) {
        if (e.box.dRight >= sx && sx + 640 > e.box.dLeft && e.box.dBottom >= sy && sy + 480 > e.box.dTop)
            m_vRestWake.push_back(e.lpChara);
    });
    for (cComChara* c : m_vRestWake)
        WakeChara(*c);
    // The woken and added ones join the awake ones in CharaList's order
    // (those removed since leave).
    const auto gone = [](const sActiveChara& a) { return !a.lpChara; };
    m_vAwake.erase(std::remove_if(m_vAwake.begin(), m_vAwake.end(), gone), m_vAwake.end());
    if (!m_vWoken.empty()) {
        auto bySerial = [](const sActiveChara& a, const sActiveChara& b) {
            return a.lpChara->m_Links.nSerial < b.lpChara->m_Links.nSerial;
        };
        m_vWoken.erase(std::remove_if(m_vWoken.begin(), m_vWoken.end(), gone), m_vWoken.end());
        std::sort(m_vWoken.begin(), m_vWoken.end(), bySerial);
        m_vRestMerge.clear();
        m_vRestMerge.reserve(m_vAwake.size() + m_vWoken.size());
        std::merge(m_vAwake.begin(), m_vAwake.end(), m_vWoken.begin(), m_vWoken.end(),
                   std::back_inserter(m_vRestMerge), bySerial);
        m_vAwake.swap(m_vRestMerge);
        m_vWoken.clear();
    }
    std::fill(m_vGroup.begin(), m_vGroup.end(), 0);
    m_vBlockCharas.clear();
    for (size_t k = 0; k < m_vAwake.size(); ++k) {
        if (k + kPrefetchAhead < m_vAwake.size())
            PrefetchObject(m_vAwake.data()[k + kPrefetchAhead].lpChara);
        CheckPresence(*m_vAwake.data()[k].lpChara);
    }
    m_vActiveCharas.clear();
    size_t kept = 0;
    for (size_t k = 0; k < m_vAwake.size(); ++k) {
        if (k + kPrefetchAhead < m_vAwake.size())
            PrefetchObject(m_vAwake.data()[k + kPrefetchAhead].lpChara);
        const sActiveChara a = m_vAwake.data()[k];
        cComChara& c = *a.lpChara;
        c.m_bActive = c.m_bPresent && c.CheckActive(m_vGroup) ? 1 : 0;
        if (c.m_bActive)
            m_vActiveCharas.push_back(a);
        DRECT bound;
        if (!c.m_bActive && MayRest(c, bound)) {
            // What the sub-step's walk would do to it, once.
            c.ClearLRUD();
            c.SavePos();
            c.m_Links.nAwakeSlot = -1;
            c.m_Links.nRestFrame = m_nFrameSerial;
            m_Resting.Add(a.it, bound, c.m_Links.nFaction);
            continue;
        }
        c.m_Links.nAwakeSlot = static_cast<int32_t>(kept);
        m_vAwake[kept++] = a;
    }
    m_vAwake.resize(kept);
    UpdateItemAndShotPresence();
}

int cScenePlay::CountDownTime(int delta)
{
    if (m_bTimeStop)
        return 0;
    // The tick is shared with the other once-a-second counters of the game.
    if (!FrameTick(1, 60))
        return 0;
    m_nTimeLeft += delta;
    if (m_nTimeLeft > 999) {
        m_nTimeLeft = 999;
        return 0;
    }
    if (m_nTimeLeft <= 0) {
        m_nTimeLeft = 0;
        return 1;
    }
    return 0;
}

void cScenePlay::UpdatePlayClock()
{
    if (m_nPlayClock >= kClockMax)
        return;
    ++m_nPlayFrames;
    m_nPlayClock = std::min(kClockMax, static_cast<int32_t>(static_cast<int64_t>(m_nPlayFrames) * 100 / 60));
}

// Placements turned into computer characters and items, which objects take
// part in a sub-step, the stage's time limit and the play clock.
#include "game/scenes/ScenePlay.h"

#include "common/TimeBase.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"

#include <algorithm>

namespace {

constexpr int32_t kClockMax = 599999; // 99:59.99 in hundredths

} // namespace

void cScenePlay::SpawnChara(cList<cComChara>& list, int cellX, int cellY, int32_t* idCounter,
                            const cEdChara& placement, const cItem* carried)
{
    cEdChara work;
    work = placement;
    const int copies = work.m_nClones + 1;
    const int facing = work.m_bFaceRight ? 1 : 0;
    const double x = (cellX + m_AxisX.m_nMargin) * 32 + 16;
    const double y = (cellY + m_AxisY.m_nMargin) * 32 + 16;
    for (int i = 0; i < copies; ++i) {
        cComChara c;
        c.Init(*idCounter, work, carried, x, y, i);
        c.PlaceAtCell(cellX, cellY);
        const double dx = work.CalcStartX(i, facing), dy = work.CalcStartY(i, facing);
        c.m_dX += dx;
        c.m_dRight += dx;
        c.m_dY += dy;
        c.m_dBottom += dy;
        // A copy outside the field is dropped and takes no identifier.
        if (!c.IsInStage(1))
            continue;
        c.OnMoveX();
        c.OnMoveY();
        list.push_back(c);
        list.back().UpdateScreenRect();
        if (&list == &CharaList && c.m_Data.m_bBlock)
            m_vBlockCharas.push_back(&list.back());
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

void cScenePlay::SpawnPlacements()
{
    cEdStage& stage = g_PlayStage;
    cVector<uint8_t> carried(stage.m_Item.size(), 0);
    for (cEdChara& def : stage.m_Chara) {
        if (def.m_nControl != 1)
            continue;
        const int index = def.m_nPlaceValue;
        if (index >= 0 && stage.m_Item.InRange(index)) {
            cItem item;
            item.Init(m_nNextItemId++, stage.m_Item[static_cast<size_t>(index)], 1);
            SpawnChara(CharaList, def.m_nX, def.m_nY, &m_nNextCharaId, def, &item);
            carried[static_cast<size_t>(index)] = 1;
        } else {
            SpawnChara(CharaList, def.m_nX, def.m_nY, &m_nNextCharaId, def, nullptr);
        }
    }
    for (size_t i = 0; i < stage.m_Item.size(); ++i)
        if (!carried[i])
            SpawnItem(ItemList, stage.m_Item[i].m_nX, stage.m_Item[i].m_nY, &m_nNextItemId, stage.m_Item[i]);
}

void cScenePlay::UpdateActivity()
{
    if (!Player.empty()) {
        Player[0].m_bPresent = 1;
        Player[0].m_bOnScreen = 1;
    }
    std::fill(m_vGroup.begin(), m_vGroup.end(), 0);
    m_vBlockCharas.clear();
    for (cComChara& c : CharaList) {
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
    // A second pass, so that a group is active for all its members once one
    // of them is in range, whatever their order.
    m_vActiveCharas.clear();
    for (auto it = CharaList.begin(); it != CharaList.end(); ++it) {
        cComChara& c = *it;
        c.m_bActive = c.m_bPresent && c.CheckActive(m_vGroup) ? 1 : 0;
        if (c.m_bActive)
            m_vActiveCharas.push_back({&c, it});
    }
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

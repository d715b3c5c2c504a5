/*
 * Sets up, places and draws items, and runs an item's commands on the player who takes it.
 * RunItemCommands finds each command's body by kind in g_ItemCmdFunc, runs the list in order and
 * stops at the first nonzero result or when the player's HP is gone. Small adapters fit bodies to
 * that loop: they fix the result at 0, track whether a message follows another, or hide the
 * running flow. A flow change aimed at player 1 during its own step is queued on the player, and
 * RunDeferredCommands must be called afterwards to apply it.
 */
#include "game/objects/Item.h"

#include "data/EdStage.h"
#include "data/EdWorldMap.h"
#include "game/core/DDraw.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CommandBodies.h"
#include "game/objects/CommandRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/SpriteCell.h"
#include "game/objects/CommandTable.h"
#include "game/objects/Status.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>

namespace {

// One looping sequence: cell 0 for 15 ticks, cell 1 for 15 ticks.
const ANIMETABLEFRAME kItemFrames[] = {{0, 15, 1}, {1, 15, 1}, {ANIME_LOOP, 0, 0}};
const ANIMETABLEFRAME* const kItemAnime[] = {kItemFrames, nullptr};

// A command may hold fewer parameters than its body reads. A missing one counts as 0, so the
// switches below then take their case 0.
int Param(const cEdCommand& c, size_t i) { return i < c.m_Param.size() ? c.m_Param[i] : 0; }

// Passes now as 0, so a change to player 1 during its own step is queued instead of applied.
int ItemChangeFlow(cChara* chara, const cEdCommand& command) { return ItemCmdChangeFlow(chara, command, 0); }

// The fixed 0 lets the item's remaining commands run. If the status change kills the player,
// RunItemCommands sees that from the HP, not from this result.
int ItemStatus(cChara* chara, const cEdCommand& command)
{
    DoStatus(chara, command);
    return 0;
}

// Each message of an item after its first follows a message.
int ItemMessage(cChara* chara, const cEdCommand& command)
{
    // RunItemCommands clears m_bItemMessage before each item's list, so the first message passes 0
    // and the later ones pass 1.
    cScenePlay& scene = PlayScene();
    DoMessage(chara, command, scene.m_bItemMessage);
    scene.m_bItemMessage = 1;
    return 0;
}

// An item's command runs outside any flow, also when a flow's command gave
// the item: a warp "入力方向" takes no key direction (the facing), an
// animation belongs to no flow.
int OutsideFlow(int (*body)(cChara*, const cEdCommand&), cChara* chara, const cEdCommand& command)
{
    cScenePlay& scene = PlayScene();
    // The flow is put back once the body returns, because an item can be given in the middle of
    // that flow's command and the flow must still be current afterwards.
    cFlowRun* flow = scene.m_lpCurFlow;
    scene.m_lpCurFlow = nullptr;
    body(chara, command);
    scene.m_lpCurFlow = flow;
    return 0;
}

int ItemWarp(cChara* chara, const cEdCommand& command) { return OutsideFlow(DoWarp, chara, command); }
int ItemAnime(cChara* chara, const cEdCommand& command) { return OutsideFlow(DoAnime, chara, command); }

int ItemGetItem(cChara* chara, const cEdCommand& command)
{
    DoGetItem(chara, command);
    return 0;
}

} // namespace

// The position in this table is the command kind, so entries cannot be reordered: kind 2 is
// DoStageClear, kind 5 is ItemWarp. DoStageClear stands here without an adapter because its 1 has
// to reach RunItemCommands and end the list.
ItemCmdFunc g_ItemCmdFunc[kItemCommandKinds] = {
    nullptr,       ItemChangeFlow, DoStageClear, DoGameWait,  ItemMessage,   ItemWarp,     DoTarget,  ItemStatus,
    DoStatus2,     ItemGetItem,    DoGraphic,    DoAnimeSet,  ItemAnime,     DoEffect,     DoCharaEffect,
    DoScrEffect,   DoPicture,      DoScreenColor, DoBackground, DoSound,     DoBgm,        DoCode,
};

ItemCmdFunc ItemCommand(int kind) { return kind >= 0 && kind < kItemCommandKinds ? g_ItemCmdFunc[kind] : nullptr; }

cItem::cItem()
{
    m_Data.m_nGraphicSource = 2;
    m_Data.m_nGraphic = 0;
    m_Data.m_nZ = 6;
    m_Data.m_bShowOnPickup = 1;
    m_Data.m_nGiant = 1;
}

void cItem::Init(int id, cEdItem& data, int carried)
{
    // Corrected in the definition before the copy is taken, so that both hold 1 and SetScale never
    // receives a factor of 0 from here.
    if (data.m_nGiant == 0)
        data.m_nGiant = 1;
    m_Data = data;
    const int w = g_PlayStage.m_nItemCharaW, h = g_PlayStage.m_nItemCharaH;
    // The draw offset is the gap between the cell's edge and the box: a box 20 wide gets 16 - 10 =
    // 6, leaving 6 dots on either side of it in the 32-dot cell.
    cObj::Init(id, 0, 0, 0, m_Data.m_nGraphic, kItemAnime, 0, 16 - (w >> 1), 16 - (h >> 1), w, h, 32, 32, 0, 1, 0);
    m_bScrollSync = 0;
    m_bCarried = carried;
    if (carried)
        m_bPresent = 1;
    else
        SetScale(m_Data.m_nGiant, 1);
}

void cItem::PlaceAtCell(int cx, int cy)
{
    const cScenePlay& scene = PlayScene();
    // Stage cells start after the scroll margin, so the margin is added before scaling to dots.
    // The base draw offset then moves from the cell's corner to the corner of the box.
    m_dX = (cx + scene.m_AxisX.m_nMargin) * 32 + m_nBaseDrawOffX + 0.5;
    m_dY = (cy + scene.m_AxisY.m_nMargin) * 32 + m_nBaseDrawOffY;
    const int g = m_Data.m_nGiant;
    if (g != 1) {
        // Half of the added width goes to each side. With factor 3 and a base width of 20 the box
        // moves left by 2 * 10 = 20, so its 60 dots share the centre of the original 20.
        m_dX -= (g - 1) * (m_nBaseWidth >> 1);
        ClampX(2);
        KeepGroundOnScale(g, 1);
    }
    ClampX(2);
    ClampY(2);
}

void cItem::KeepGroundOnScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor)
        return;
    // The line kept in place is the bottom of the cell, not of the box. A box 20 high with offset
    // 6 rises 26 when going from factor 1 to 2: its height grows by 20 and the gap below it by 6.
    m_dY -= (newFactor - oldFactor) * (m_nBaseHeight + m_nBaseDrawOffY);
    ClampY(2);
}

void cItem::Draw(DDSURFACEDATA* surface, int freeze)
{
    // Returning before the animation is stepped means a transparent item's sequence stands still.
    if (m_Data.m_nTransparent)
        return;
    int value = freeze ? m_Anime.GetValue() : m_Anime.Next();
    if (value < 0)
        value = 0;
    SPRITECELL cell;
    cell.Set(2, m_Data.m_nGraphicSource, m_nGraphic, m_Data.m_nFrames, this, value);
    const int giant = std::max<int>(1, m_Data.m_nGiant);
    const int x = m_rcScreen.nLeft, y = m_rcScreen.nTop;
    if (cell.m_lpSurface) {
        const int scale = cell.m_cCellScale;
        // A big cell already holds the graphic enlarged by its own scale, so it is copied plainly
        // when that scale equals the giant factor and stretched otherwise. An ordinary cell is
        // stretched for any factor above 1.
        const bool stretch = cell.m_bBigCell ? scale != giant : giant > 1;
        if (stretch)
            DDStretchBlt(surface, x, y, m_nDrawW, m_nDrawH, cell.m_lpSurface, cell.m_nSrcX, cell.m_nSrcY,
                         m_nBaseDrawW * scale, m_nBaseDrawH * scale, 1);
        else
            DDBlt(surface, x, y, m_nDrawW, m_nDrawH, cell.m_lpSurface, cell.m_nSrcX, cell.m_nSrcY, 1);
    }
    if (m_Data.m_nMarkKind == 1) {
        const int n = m_Data.m_nMark;
        // Marks run down the sheet in columns of 15: mark 17 is column 1, row 2, so its source is
        // (32, 64).
        const int sx = n / 15 * 32, sy = n % 15 * 32;
        if (giant == 1)
            DDBlt(surface, x, y, 32, 32, &g_sdTable[kMarkSheet], sx, sy, 1);
        else
            DDStretchBlt(surface, x, y, m_nDrawW, m_nDrawH, &g_sdTable[kMarkSheet + 1], sx, sy, m_nBaseDrawW,
                         m_nBaseDrawH, 1);
    }
}

int ItemCmdChangeFlow(cChara* player, const cEdCommand& command, int now)
{
    if (!player)
        return 0;
    cScenePlay& scene = PlayScene();
    // Only player 1 during its own step is deferred; a change from another character's step, or
    // with now set, goes straight on. The command is queued as a copy.
    if (!now && !Player.empty() && scene.m_lpCurChara == &Player[0] && player == &Player[0]) {
        Player[0].m_vDeferredCmd.push_back(command);
        return 0;
    }
    // A position of -1 stands for a plain addition. For a replacement, AddFlow's result for the
    // given flow ID becomes the place where the new flows are built; for a removal nothing is
    // built at all.
    int position = -1;
    switch (Param(command, 0)) {
    case 0: break;
    case 1: position = player->AddFlow(Param(command, 1)); break;
    case 2: player->AddFlow(Param(command, 1)); return 0;
    default: return 0;
    }
    player->BuildFlows(command.m_Flow, player->m_Data.m_bFaceRight ? 1 : 0, 1, position);
    return 0;
}

int DoStageClear(cChara* /*chara*/, const cEdCommand& command)
{
    cScenePlay& scene = PlayScene();
    switch (Param(command, 0)) {
    case 0: scene.m_nNextStage = Progress.m_nStage + 1; break;
    case 1: scene.m_nNextStage = Param(command, 1); break;
    default: scene.m_nNextStage = 0; break;
    }
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs bounds in order: a map
    // of width 0 gives the range 0..0.
    if (Param(command, 2)) {
        // Kept inside the world map, at 0 as well as at its far edges.
        Progress.m_nMapX = std::clamp(Param(command, 3), 0, std::max(0, WorldMap.m_nWidth - 1));
        Progress.m_nMapY = std::clamp(Param(command, 4), 0, std::max(0, WorldMap.m_nHeight - 1));
        Progress.m_nMapDir = 0;
    }
    return 1;
}

// The flow command's way in: the result is stored in the scene's m_nStageEnd, while an item's
// stage clear hands it back through RunItemCommands.
int CmdStageClear(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        PlayScene().m_nStageEnd = DoStageClear(chara, *command->m_lpCommand);
    return 0;
}

int cPlayer::RunItemCommands(const cVector<cEdCommand>& commands)
{
    PlayScene().m_bItemMessage = 0;
    for (const cEdCommand& command : commands) {
        const ItemCmdFunc f = ItemCommand(command.m_nKind);
        const int r = f ? f(this, command) : 0;
        // Death is tested before the command's own result, so a command that kills the player
        // gives 2 even if it returned something else. Any other nonzero result ends the list and
        // is passed on.
        if (m_nHp <= 0)
            return 2;
        if (r != 0)
            return r;
    }
    return m_nHp <= 0 ? 2 : 0;
}

void cPlayer::RunDeferredCommands()
{
    if (m_vDeferredCmd.empty())
        return;
    // The list is taken first: a change never queues another.
    cVector<cEdCommand> deferred;
    // The swap empties the member first, so the loop walks a list that nothing else can reach.
    // Passing now as 1 below skips the queueing test, which could otherwise put the commands
    // straight back.
    deferred.swap(m_vDeferredCmd);
    for (const cEdCommand& command : deferred)
        ItemCmdChangeFlow(this, command, 1);
}

void cPlayer::ShowItemIcon(int kind, int index, int frame)
{
    cMessage m;
    // Position mode 4 puts the icon above the character with this ID. The 30 frames match the 30
    // in cMessage::Draw, from which the icon's rise is worked out.
    m.Init(cMessage::kItemIcon, nullptr, kind, index, frame, 4, 0, 0, 0, 0, 0, cMessage::kTimed, 30, 0, m_nId, 0, 0);
    PlayScene().m_MessageList.push_back(m);
}

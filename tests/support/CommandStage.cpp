/*
 * Builds a stage in memory, piece by piece, and hands out references to its parts for a caller to
 * change. Small helpers make a command, wrap it in a flow and, for condition flows, attach a
 * condition; CommandStage files each flow under its eCommandStageFlow value and puts the finished
 * character into its cell. The accessors find the characters again through the same coordinates,
 * so placement and lookup must stay in step. CommonPalette is read while the stage is built, so a
 * later change to it does not alter the summon index already stored.
 */
#include "tests/support/CommandStage.h"

#include "data/EdBlock.h"
#include "data/EdItem.h"
#include "data/EdMove.h"
#include "data/EdPalette.h"

#include <memory>
#include <utility>

// The parameters given overwrite the front of a list of 32 zeros, so at most 32 may be passed.
// Kind 34 with {1}, for example, gets a first parameter of 1, 31 zeros and neither a shot nor a
// movement record.
cEdCommand CommandStageCommand(int kind, std::vector<int32_t> params)
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_nTime = 1;
    c.m_Param.resize(32, 0);
    for (size_t i = 0; i < params.size(); ++i)
        c.m_Param[i] = params[i];
    if (kind >= 11 && kind <= 15) {
        c.m_spShot = std::make_shared<cEdShot>();
        c.m_spShot->m_nCount = 1;
        c.m_spShot->m_nGraphic = 1;
        c.m_spShot->m_nSpeed = 20;
        c.m_spShot->m_nSummonIndex = 1;
        c.m_spShot->m_nFaction = 1;
    }
    if (kind >= 2 && kind <= 8) {
        c.m_spMove = std::make_shared<cEdMove>();
        c.m_spMove->m_nDir = 2;
        c.m_spMove->m_nSpeed = 10;
    }
    return c;
}

namespace {

cEdCond Cond(int type)
{
    cEdCond k;
    k.m_nType = static_cast<int8_t>(type);
    k.m_nVar = 1;
    return k;
}

cEdFlow FlowOf(cEdCommand c)
{
    cEdFlow f;
    f.m_Command.push_back(std::move(c));
    return f;
}

cEdFlow CondFlow(cEdCond k)
{
    // A condition guarding a harmless command (a sound).
    cEdFlow f = FlowOf(CommandStageCommand(34, {1}));
    f.m_Cond.push_back(k);
    return f;
}

// The position is stored in the record itself, so callers pass the same x and y here as to
// CellIndex.
template <class T>
T Placed(int x, int y, int graphic)
{
    T r;
    r.m_nX = static_cast<int16_t>(x);
    r.m_nY = static_cast<int16_t>(y);
    r.m_nGraphic = static_cast<int16_t>(graphic);
    return r;
}

} // namespace

cEdStage CommandStage()
{
    cEdStage s;
    s.SetSize(30, 20, false, false);
    for (int x = 0; x < 30; ++x) {
        cEdBlock b = Placed<cEdBlock>(x, 15, 1);
        b.m_nBlockType = 1;
        s.m_Block[s.CellIndex(x, 15)] = b;
    }
    // Three rows above the floor at row 15, and three columns to the right of the enemy.
    s.m_Block[s.CellIndex(9, 12)] = Placed<cEdBlock>(9, 12, 2);
    cEdChara hero = Placed<cEdChara>(2, 14, 1);
    hero.m_nControl = 0;
    s.m_Chara[s.CellIndex(2, 14)] = hero;
    cEdChara enemy = Placed<cEdChara>(kCommandStageEnemyX, kCommandStageEnemyY, 1);
    enemy.m_nControl = 1;
    enemy.m_nFaction = 1;
    enemy.m_nHP = 100;
    enemy.m_bHasGroup = 1;
    // The flows are filled by index, so the list needs its full length before the first set call.
    enemy.m_Flow.resize(kFlowCount);
    auto set = [&](eCommandStageFlow f, cEdFlow flow) { enemy.m_Flow[f] = std::move(flow); };
    set(kFlowShot, FlowOf(CommandStageCommand(11)));
    set(kFlowSword, FlowOf(CommandStageCommand(12)));
    set(kFlowSummonBlock, FlowOf(CommandStageCommand(13)));
    cEdCommand summon = CommandStageCommand(14);
    summon.m_spShot->m_nDir = 6; // above the character, clear of the floor
    // The first computer character of the common palette.
    for (size_t i = 1; i < CommonPalette.m_Chara.size(); ++i)
        if (CommonPalette.m_Chara[i].m_nControl == 1 && CommonPalette.m_Chara[i].m_nGraphic != 0) {
            // The first match wins: if entries 1 and 2 have control 0 and entry 3 has control 1
            // and a graphic, 3 is stored. With no match the index stays 1, as CommandStageCommand
            // set it.
            summon.m_spShot->m_nSummonIndex = static_cast<int16_t>(i);
            break;
        }
    set(kFlowSummonChara, FlowOf(summon));
    set(kFlowSummonItem, FlowOf(CommandStageCommand(15)));
    set(kFlowGetItem, FlowOf(CommandStageCommand(24, {0, 1})));
    set(kFlowStatus, FlowOf(CommandStageCommand(22, {1, 0, 1, 0, 0, 1, 0, 1})));
    set(kFlowStatus2, FlowOf(CommandStageCommand(23, {0, 1, 0})));
    set(kFlowGraphic, FlowOf(CommandStageCommand(25, {1, 1, 0})));
    set(kFlowAnimeSet, FlowOf(CommandStageCommand(26, {0})));
    set(kFlowAnime, FlowOf(CommandStageCommand(27, {1})));
    set(kFlowEffect, FlowOf(CommandStageCommand(28, {1, 1, 0, 0, 0, 0, 100, 0})));
    set(kFlowCharaEffect, FlowOf(CommandStageCommand(29, {1, 0, 0})));
    set(kFlowScrEffect, FlowOf(CommandStageCommand(30, {1, 0, 0})));
    set(kFlowBackground, FlowOf(CommandStageCommand(33, {1, 2})));
    set(kFlowSound, FlowOf(CommandStageCommand(34, {1})));
    set(kFlowBgm, FlowOf(CommandStageCommand(35, {1, 1})));
    set(kFlowFlowOp, FlowOf(CommandStageCommand(16, {3, 2, 1})));
    set(kFlowMove, FlowOf(CommandStageCommand(2)));
    cEdCommand code = CommandStageCommand(36);
    code.m_strText = "C1 = C1 + 1";
    set(kFlowCode, FlowOf(code));
    set(kFlowCommonVarCond, CondFlow(Cond(1)));
    set(kFlowStageVarCond, CondFlow(Cond(2)));
    set(kFlowCharaVarCond, CondFlow(Cond(3)));
    cEdCond status = Cond(4);
    status.m_nLeftKind = 1;
    status.m_nRightKind = 3;
    status.m_nRightVar = 1;
    set(kFlowStatusCond, CondFlow(status));
    set(kFlowStatus2Cond, CondFlow(Cond(5)));
    set(kFlowStatus3Cond, CondFlow(Cond(6)));
    set(kFlowDistanceCond, CondFlow(Cond(7)));
    // The stage receives the character only now, with its flows complete; set writes to the local
    // one, so a flow added below this line would not reach the stage.
    s.m_Chara[s.CellIndex(kCommandStageEnemyX, kCommandStageEnemyY)] = enemy;
    cEdItem item = Placed<cEdItem>(4, 14, 1);
    // Filled in directly because CommandStageCommand would treat kind 7 as a movement and attach a
    // movement record.
    cEdCommand score;
    score.m_nCategory = 1;
    score.m_nKind = 7; // the status command: the score plus 10
    score.m_Param.resize(18, 0);
    score.m_Param[3] = 2;
    score.m_Param[4] = 3;
    score.m_Param[5] = 1;
    score.m_Param[7] = 10;
    item.m_Effect.push_back(score);
    s.m_Item[s.CellIndex(4, 14)] = item;
    return s;
}

cEdChara& CommandStageEnemy(cEdStage& s)
{
    return s.m_Chara[s.CellIndex(kCommandStageEnemyX, kCommandStageEnemyY)];
}

cEdChara& CommandStageHero(cEdStage& s)
{
    return s.m_Chara[s.CellIndex(2, 14)];
}

cEdCommand& CommandStageCmd(cEdStage& s, eCommandStageFlow f)
{
    return CommandStageEnemy(s).m_Flow[f].m_Command[0];
}

// Valid only for the flows made by CondFlow, kFlowCommonVarCond to kFlowDistanceCond; the others
// have an empty condition list.
cEdCond& CommandStageCond(cEdStage& s, eCommandStageFlow f)
{
    return CommandStageEnemy(s).m_Flow[f].m_Cond[0];
}

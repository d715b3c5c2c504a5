// A small stage in the editor's form whose computer character runs one
// flow of each command kind that names a table entry, a palette entry or a
// variable, and one of each condition kind: a floor, player 1, the computer
// character beside it, a block and an item. The summon commands name the
// first computer character of the common palette (entry 1 when it has
// none), so that palette should be read first. The tests that set its
// members out of range and the fuzz harness that plays fuzzed stages start
// from it.
#pragma once

#include "data/EdChara.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/EdFlow.h"
#include "data/EdShot.h"
#include "data/EdStage.h"

#include <cstdint>
#include <vector>

constexpr int kCommandStageEnemyX = 6, kCommandStageEnemyY = 14;

// The computer character's flows, in this order.
enum eCommandStageFlow : int {
    kFlowShot,
    kFlowSword,
    kFlowSummonBlock,
    kFlowSummonChara,
    kFlowSummonItem,
    kFlowGetItem,
    kFlowStatus,
    kFlowStatus2,
    kFlowGraphic,
    kFlowAnimeSet,
    kFlowAnime,
    kFlowEffect,
    kFlowCharaEffect,
    kFlowScrEffect,
    kFlowBackground,
    kFlowSound,
    kFlowBgm,
    kFlowFlowOp,
    kFlowMove,
    kFlowCode,
    kFlowCommonVarCond,
    kFlowStageVarCond,
    kFlowCharaVarCond,
    kFlowStatusCond,
    kFlowStatus2Cond,
    kFlowStatus3Cond,
    kFlowDistanceCond,
    kFlowCount
};

// A character command of a kind (a shot record for kinds 11-15, a
// movement for kinds 2-8), its time 1 tenth, with the parameters given.
cEdCommand CommandStageCommand(int kind, std::vector<int32_t> params = {});

cEdStage CommandStage();

cEdChara& CommandStageEnemy(cEdStage& s);
cEdChara& CommandStageHero(cEdStage& s);
// The first command of a flow of the computer character, and the first
// condition of a condition flow.
cEdCommand& CommandStageCmd(cEdStage& s, eCommandStageFlow f);
cEdCond& CommandStageCond(cEdStage& s, eCommandStageFlow f);

/*
 * Maps a command's kind to the function that runs it and to its optional set-up, through two
 * lookups that check the bounds.
 */
#include "game/objects/CommandTable.h"

// The position is the kind, so the order must not change: CmdShot is 11, CmdCode 36.
CmdExecutor g_CmdExecutor[kCommandKinds] = {
    nullptr,        nullptr,        CmdLineMove,    CmdTurnMove,    CmdCircleMove,  CmdChargeMove,
    CmdHomingMove,  CmdAvoidMove,   CmdMoveDisable, CmdDirection,   CmdJump,        CmdShot,
    CmdSword,       CmdBlockSummon, CmdCharaSummon, CmdItemSummon,  CmdFlow,        CmdStageClear,
    CmdGameWait,    CmdMessage,     CmdWarp,        CmdTarget,      CmdStatus,      CmdStatus2,
    CmdGetItem,     CmdGraphic,     CmdAnimeSet,    CmdAnime,       CmdEffect,      CmdCharaEffect,
    CmdScrEffect,   CmdPicture,     CmdScreenColor, CmdBackground,  CmdSound,       CmdBgm,
    CmdCode,
};

// The list stops at kind 10; the language fills the rest with null, so kinds 11 to 36 have no
// set-up.
CmdSetup g_CmdSetup[kCommandKinds] = {
    nullptr, nullptr, CmdSetupLineMove, CmdSetupTiming, CmdSetupCircleMove, CmdSetupChargeMove,
    CmdSetupHomingMove, CmdSetupTiming, nullptr, nullptr, CmdSetupJump,
};

CmdExecutor CommandExecutor(int kind) { return kind >= 0 && kind < kCommandKinds ? g_CmdExecutor[kind] : nullptr; }

CmdSetup CommandSetup(int kind) { return kind >= 0 && kind < kCommandKinds ? g_CmdSetup[kind] : nullptr; }

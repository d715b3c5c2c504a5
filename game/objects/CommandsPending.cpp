// The command kinds whose work is not built yet: each executes nothing and
// only lasts its time, and the set-ups prepare nothing.
#include "game/objects/CommandTable.h"

#define ZMB_PENDING_COMMAND(name) \
    int name(cChara*, cCommandRun*) { return 0; }
#define ZMB_PENDING_SETUP(name) \
    void name(cCommandRun*, cChara*, int) {}

ZMB_PENDING_COMMAND(CmdLineMove)
ZMB_PENDING_COMMAND(CmdTurnMove)
ZMB_PENDING_COMMAND(CmdCircleMove)
ZMB_PENDING_COMMAND(CmdChargeMove)
ZMB_PENDING_COMMAND(CmdHomingMove)
ZMB_PENDING_COMMAND(CmdAvoidMove)
ZMB_PENDING_COMMAND(CmdMoveDisable)
ZMB_PENDING_COMMAND(CmdDirection)
ZMB_PENDING_COMMAND(CmdJump)
ZMB_PENDING_COMMAND(CmdShot)
ZMB_PENDING_COMMAND(CmdSword)
ZMB_PENDING_COMMAND(CmdBlockSummon)
ZMB_PENDING_COMMAND(CmdCharaSummon)
ZMB_PENDING_COMMAND(CmdItemSummon)
ZMB_PENDING_COMMAND(CmdFlow)
ZMB_PENDING_COMMAND(CmdStageClear)
ZMB_PENDING_COMMAND(CmdGameWait)
ZMB_PENDING_COMMAND(CmdMessage)
ZMB_PENDING_COMMAND(CmdWarp)
ZMB_PENDING_COMMAND(CmdTarget)
ZMB_PENDING_COMMAND(CmdStatus)
ZMB_PENDING_COMMAND(CmdStatus2)
ZMB_PENDING_COMMAND(CmdGetItem)
ZMB_PENDING_COMMAND(CmdGraphic)
ZMB_PENDING_COMMAND(CmdAnimeSet)
ZMB_PENDING_COMMAND(CmdAnime)
ZMB_PENDING_COMMAND(CmdEffect)
ZMB_PENDING_COMMAND(CmdCharaEffect)
ZMB_PENDING_COMMAND(CmdScrEffect)
ZMB_PENDING_COMMAND(CmdPicture)
ZMB_PENDING_COMMAND(CmdScreenColor)
ZMB_PENDING_COMMAND(CmdBackground)
ZMB_PENDING_COMMAND(CmdSound)
ZMB_PENDING_COMMAND(CmdBgm)
ZMB_PENDING_COMMAND(CmdCode)

ZMB_PENDING_SETUP(CmdSetupLineMove)
ZMB_PENDING_SETUP(CmdSetupTiming)
ZMB_PENDING_SETUP(CmdSetupCircleMove)
ZMB_PENDING_SETUP(CmdSetupChargeMove)
ZMB_PENDING_SETUP(CmdSetupHomingMove)
ZMB_PENDING_SETUP(CmdSetupJump)

// The command kinds whose work is not built yet: each executes nothing and
// only lasts its time.
#include "game/objects/CommandTable.h"

#define ZMB_PENDING_COMMAND(name) \
    int name(cChara*, cCommandRun*) { return 0; }

ZMB_PENDING_COMMAND(CmdShot)
ZMB_PENDING_COMMAND(CmdSword)
ZMB_PENDING_COMMAND(CmdBlockSummon)
ZMB_PENDING_COMMAND(CmdCharaSummon)
ZMB_PENDING_COMMAND(CmdItemSummon)
ZMB_PENDING_COMMAND(CmdFlow)
ZMB_PENDING_COMMAND(CmdGameWait)
ZMB_PENDING_COMMAND(CmdMessage)
ZMB_PENDING_COMMAND(CmdWarp)
ZMB_PENDING_COMMAND(CmdTarget)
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


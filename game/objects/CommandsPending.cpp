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

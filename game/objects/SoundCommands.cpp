// The sound effect and the background music commands.
#include "game/objects/CommandBodies.h"

#include "game/core/GameRequests.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/scenes/ScenePlay.h"

int DoSound(cChara* chara, const cEdCommand& command)
{
    // With the off-screen mute flag a character off the screen is silent.
    if (command.m_bSoundOnScreenOnly && chara && !chara->IsOnScreen())
        return 0;
    PlaySound(CmdParam(command, 0));
    return 0;
}

int CmdSound(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoSound(chara, *command->m_lpCommand);
    return 0;
}

int DoBgm(cChara* /*chara*/, const cEdCommand& command)
{
    PlayScene().PlayStageBgm(CmdParam(command, 0), CmdParam(command, 1));
    return 0;
}

int CmdBgm(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoBgm(chara, *command->m_lpCommand);
    return 0;
}

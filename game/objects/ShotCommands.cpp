// The shot, sword and summon commands: a volley when the command begins
// and again every tenth of a second while it lasts, one sword per run.
#include "data/EdCommand.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "common/Log.h"
#include "game/core/GameLog.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/Shot.h"
#include "game/scenes/ScenePlay.h"

namespace {

int SubSteps() { return g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps; }

// The command's sound, unless it is muted for a character off screen.
void CommandSound(const cEdCommand& cmd, const cChara& c)
{
    if (cmd.m_nSound != 0 && (!cmd.m_bSoundOnScreenOnly || c.IsOnScreen()))
        PlaySound(cmd.m_nSound);
}

// Runs fire on the command's first step and then every 6 N steps.
template <class Fire>
int Repeating(cChara* c, cCommandRun* r, Fire fire)
{
    const cEdCommand* cmd = r->m_lpCommand;
    if (!cmd || !cmd->m_spShot)
        return 0;
    if (r->m_nCount == 0) {
        CommandSound(*cmd, *c);
        fire(*c, *r, *cmd->m_spShot);
    }
    if (++r->m_nCount >= SubSteps() * 6)
        r->m_nCount = 0;
    return 0;
}

} // namespace

int CmdShot(cChara* c, cCommandRun* r)
{
    return Repeating(c, r, [](cChara& chara, cCommandRun& run, cEdShot& shot) {
        FireShots(PlayScene().m_ShotList, chara, run, shot);
    });
}

int CmdBlockSummon(cChara* c, cCommandRun* r) { return Repeating(c, r, LaunchBlockSummon); }
int CmdCharaSummon(cChara* c, cCommandRun* r) { return Repeating(c, r, LaunchCharaSummon); }
int CmdItemSummon(cChara* c, cCommandRun* r) { return Repeating(c, r, LaunchItemSummon); }

int CmdSword(cChara* c, cCommandRun* r)
{
    const cEdCommand* cmd = r->m_lpCommand;
    if (!cmd || !cmd->m_spShot)
        return 0;
    // One sword per run: the count goes on without wrapping.
    if (r->m_nCount++ != 0)
        return 0;
    CommandSound(*cmd, *c);
    cEdShot& shot = *cmd->m_spShot;
    const cVector<cEdSwordType>& types = Database.m_SwordType;
    if (!types.InRange(shot.m_nMoveType)) {
        ReportBadIndex("ソードのソードタイプ", shot.m_nMoveType);
        return 0;
    }
    const cEdSwordType& type = types[shot.m_nMoveType];
    if (type.m_SwordPos.empty()) {
        ReportLog("ソード %d に位置がないため、ソードを出しません", static_cast<int>(shot.m_nMoveType));
        return 0;
    }
    const cEdSwordPos& first = type.m_SwordPos[0];
    SHOTLAUNCH launch;
    launch.nW = first.m_nWidth;
    launch.nH = first.m_nHeight;
    launch.nScale = shot.m_nGiant;
    cScenePlay& scene = PlayScene();
    if (!scene.BelowLimit(cScenePlay::kLimitShots, scene.m_ShotList.size()))
        return 0;
    cShot sword;
    if (!sword.Init(scene.m_nNextShotId, *c, cShot::kKindSword, shot, launch))
        return 0;
    sword.m_lpTarget = nullptr;
    AddShot(scene.m_ShotList, sword);
    ++scene.m_nNextShotId;
    return 0;
}

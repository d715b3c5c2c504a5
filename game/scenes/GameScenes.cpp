/*
 * Connects the game's core to the scenes and the progress records by handing it functions and
 * addresses. InstallGameScenes registers them all; through them the core can make a scene from its
 * type number, read the player's state for a trace, reach the ranking name and start a stage file.
 */
#include "game/scenes/GameScenes.h"

#include "game/core/NameEntryDlg.h"
#include "game/core/Replay.h"
#include "game/core/StartUp.h"
#include "game/core/TestHooks.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Geometry.h"
#include "game/scenes/Progress.h"
#include "game/scenes/GameStart.h"
#include "game/scenes/ScenePlay.h"
#include "game/scenes/SceneGameMenu.h"
#include "game/scenes/SceneOptions.h"
#include "game/scenes/SceneStageSelect.h"
#include "game/scenes/SceneTitle.h"
#include "game/scenes/SceneWorldMap.h"

cScene* MakeGameScene(int32_t type)
{
    switch (type) {
    case kSceneTitle: return new cSceneTitle;
    case kSceneWorldMap: return new cSceneWorldMap;
    case kSceneGameMenu: return new cSceneGameMenu;
    case kSceneStageSelect: return new cSceneStageSelect;
    case kSceneOptions: return new cSceneOptions;
    case kScenePlay: return new cScenePlay;
    default: return nullptr;
    }
}

namespace {

// The lives are filled in even without a play scene. The rest is written only when both a play
// scene and a player exist; otherwise bPlayer and the fields after it keep what the caller put
// there.
void ReadTrace(sTraceValues& v)
{
    v.nLives = Progress.m_nLife;
    if (!g_lpScenePlay || Player.empty())
        return;
    const cPlayer& p = Player[0];
    v.bPlayer = true;
    v.dX = p.m_dX;
    v.dY = p.m_dY;
    v.dSpeedX = p.m_dSpeedX;
    v.dSpeedY = p.m_dSpeedY;
    v.nHp = p.m_nHp;
    v.nTime = PlayScene().m_nTimeLeft;
}

} // namespace

void InstallGameScenes()
{
    SetTraceReader(ReadTrace);
    // A ranking's name entry edits the name the play scene registers.
    SetRankingNameSource([] { return &PlayScene().m_strRankName; });
    InitObjConstants();
    cSceneManager::SetSceneFactory(MakeGameScene);
    // The command-line stage names its stage regardless of version (newest
    // copy); a chosen file is read as it is.
    SetStartStageFile([](const std::string& path, int atStartUp) { return StartStageFile(path, atStartUp); });
    // Static because its address is handed over below and must stay valid after this function
    // returns.
    static cProgress spare;
    SetReplayProgressRecords(&Progress, &g_ReplayProgress, &g_ReplayProgressPrev, &spare);
}

#include "game/scenes/GameScenes.h"

#include "game/core/Replay.h"
#include "game/core/StartUp.h"
#include "game/objects/Geometry.h"
#include "game/scenes/Progress.h"
#include "game/scenes/GameStart.h"
#include "game/scenes/SceneTitle.h"

cScene* MakeGameScene(int32_t type)
{
    switch (type) {
    case kSceneTitle: return new cSceneTitle;
    default: return nullptr;
    }
}

void InstallGameScenes()
{
    InitObjConstants();
    cSceneManager::SetSceneFactory(MakeGameScene);
    // The command-line stage names its stage regardless of version (newest
    // copy); a chosen file is read as it is.
    SetStartStageFile([](const std::string& path, int atStartUp) { return StartStageFile(path, atStartUp); });
    static cProgress spare;
    SetReplayProgressRecords(&Progress, &g_ReplayProgress, &g_ReplayProgressPrev, &spare);
}

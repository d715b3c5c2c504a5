#include "game/scenes/GameScenes.h"

#include "game/core/StartUp.h"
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
    cSceneManager::SetSceneFactory(MakeGameScene);
    SetStartStageFile([](const std::string& path, int) { return StartStageFile(path, 1); });
}

// The scenes of the game and the services of the play rules the game's core
// calls: installed once by the program before the game starts.
#pragma once

#include <cstdint>

class cScene;

// Makes the scene of a type (null for a type that has none).
cScene* MakeGameScene(int32_t type);
// Installs MakeGameScene and the stage-file start into the game's core.
void InstallGameScenes();

// The play rules whose work is not built yet: each does nothing and gives
// the result of "nothing happened".
#include "game/scenes/ScenePlay.h"

int cScenePlay::TakeItem(cItem& /*item*/, cPlayer& /*player*/) { return 0; }

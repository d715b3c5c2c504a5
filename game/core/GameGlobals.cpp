// The game's global objects of this library that live from program start to
// exit, built by static construction in this order. The save-slot list and
// the ranking file live with the scenes that own them (game/scenes).
#include "game/core/GameGlobals.h"
#include "game/core/Input.h"
#include "game/core/UserOption.h"

int32_t g_bTestPlay = 0;
int32_t g_bStartedFromFile = 0;

cUserOption g_UserOption;
std::vector<cInput> g_vInput(1);

// The game's global objects of this library that live from program start to
// exit, built by static construction in this order.
#include "game/core/Input.h"

std::vector<cInput> g_vInput(1);

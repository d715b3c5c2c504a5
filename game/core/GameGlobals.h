// How the game player was started (set once at start-up, read everywhere).
#pragma once

#include <cstdint>

// The editor started the game for a test play.
extern int32_t g_bTestPlay;
// A stage file named on the command line was loaded and is being played.
extern int32_t g_bStartedFromFile;

// An animation a command started on a character, tagged with the flow that
// started it.
#pragma once

#include "common/AnimePlayer.h"

#include <cstdint>

struct RUNANIME {
    cAnimePlayer anime;
    int32_t bHold = 0;   // flow-command animations hold their marked frame
    int32_t nLeft = 0;   // frames left to play; below 0 while held
    int32_t nHold = 0;   // hold time in frames
    int32_t nSerial = 0; // serial of the starting flow
    int32_t bPaused = 0;
};

/*
 * Keeps a single unsynchronised state that a seed replaces and each draw advances.
 */
#include "game/core/GameRand.h"

#include "game/core/TestHooks.h"
#include "platform/system/Clock.h"

namespace {
uint32_t g_nRandState = 1;
}

void GameSrand(uint32_t seed)
{
    g_nRandState = seed;
}

int GameRand()
{
    // From state 1 this gives 2745024, and the draw is 41.
    g_nRandState = g_nRandState * 214013u + 2531011u;
    return int((g_nRandState >> 16) & 32767u);
}

uint32_t GameRandState()
{
    return g_nRandState;
}

uint32_t ClockSeed()
{
    uint32_t seed = 0;
    if (RandSeedHook(&seed))
        return seed;
    return SysTimeMs();
}

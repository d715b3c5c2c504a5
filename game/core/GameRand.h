// The random generator of play.
//
// Every random draw of the game takes the next value of this one generator,
// so that a seed and the frames' input repeat a play exactly: a 32-bit
// state, state = state x 214013 + 2531011 (mod 2^32), and each draw gives
// (state >> 16) & 32767. It belongs to the game thread (and the pause
// thread while the game thread waits for it).
#pragma once

#include <cstdint>

// Sets the state.
void GameSrand(uint32_t seed);
// The next draw, 0..32767.
int GameRand();
// The current state (tests, replays).
uint32_t GameRandState();

// The seed a fresh start takes: the millisecond clock, or the value of the
// test hook ZMB_RAND_SEED when it is set.
uint32_t ClockSeed();

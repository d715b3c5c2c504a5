// The database as the game reads it, and the frame sequences derived from
// it once at start-up.
//
// The game reads only data\ (never default\), stops at the first table it
// cannot open, and writes nothing back: cEdDatabase::LoadForGame.
#pragma once

#include "common/AnimePlayer.h"
#include "common/Vector.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// The end code of a frame sequence: the player reports it and the caller
// removes a finished run animation.
constexpr int ANIME_END = -4;

// One frame sequence per Anime entry and per Effect entry.
extern std::vector<cVector<ANIMEFRAME>> g_AnimeSeq;
extern std::vector<cVector<ANIMEFRAME>> g_EffectSeq;

// A time in tenths of a second as frames (x 6), held to the range of int:
// a database time past it (a damaged or hostile file) shows for ever
// rather than wrapping round to a negative count.
inline int TenthsToFrames(int64_t tenths)
{
    return static_cast<int>(std::clamp<int64_t>(tenths * 6, INT_MIN, INT_MAX));
}

// Frame j of an animation shows pattern j for its time x 6 frames (tenths
// of a second at 60 frames per second); from the first pattern that runs
// the command on, frames are uninterruptible. Animation 0 (no animation)
// holds each pattern for 0 frames and loops; every other one ends with
// (ANIME_END, 0, 0).
void BuildAnimeSequences();
// The same for the Effect table; only effect 0 is uninterruptible.
void BuildEffectSequences();

// Points the record context at the game's database, common palette and
// play stage (call once the game's data objects exist).
void UseGameRecordContext();

// Sound effects: one slot per effect, each with several mixer voices that
// share the same wave data, so an effect can overlap itself up to its buffer
// count and restarts its oldest copy after that.
//
// Slots 0..16 are the system sounds, slot 16 + k is entry k of the Sound
// database. Volumes are in hundredths of a decibel, -10000 (silent) .. 0.
// Without a successful DS_Init every function returns at once. Failures go to
// the error-check log only; a missing or non-PCM wave leaves its slot silent.
// DS_Init, DS_LoadSounds and DS_Release run on the UI thread; DS_Play is safe
// from the UI and game threads at once.
#pragma once

#include "common/SoundPreview.h"
#include "platform/audio/WavReader.h"

#include <cstdint>

constexpr uint32_t DSBPLAY_LOOPING = 0x1;

// The sound table and the sound information list of the game.
extern cVector<DSSOUNDDATA> g_vSound;
extern cVector<DSSOUNDINFO> g_vSoundInfo;

// The format arguments describe the original primary buffer; the mixer runs
// at its own rate and converts every wave to it.
bool DS_Init(void* window, int samplesPerSec, int bitsPerSample, int channels);
int DS_LoadSounds(cVector<DSSOUNDDATA>& table, cVector<DSSOUNDINFO>& info, int volume);
// path: a stored path (relative to the project folder, CP932).
bool DS_CreateSound(DSSOUNDDATA& slot, const char* path, int buffers, int volume);
bool DS_CreateBuffer(uint32_t& buffer, const char* path);
// False with the reason (when asked for) when the file is missing or refused.
bool DS_ReadWave(const char* path, WAVEDATA& wave, std::string* reason = nullptr);
void DS_FreeWave(WAVEDATA& wave);
void DS_Play(DSSOUNDDATA& slot, uint32_t flags);
int DS_SetVolume(DSSOUNDDATA& slot, int buffer, int volume, int relative);
int DS_GetVolume(DSSOUNDDATA& slot, int buffer);
bool DS_DuplicateBuffer(uint32_t& buffer, uint32_t source);
// which bit 1: play on left/right (word bits 1, 2); bit 2: on up/down (bits 4, 8).
void DS_PlayCursorSE(uint32_t directionWord, int which, int slot);

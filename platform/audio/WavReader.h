// A bounded reader of RIFF WAVE files holding PCM data.
//
// Every chunk size is checked against what is left of the input; a "fmt "
// chunk longer than the format record is read only as far as the record goes.
// Only uncompressed PCM (format tag 1) of 8, 16, 24 or 32 bits is accepted;
// anything else is refused with a reason, never read on a guess.
#pragma once

#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The PCM format of a "fmt " chunk (its first 18 bytes, padded to 20).
struct WAVEFORMAT {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
    uint16_t wReserved = 0;
};

struct WAVEDATA {
    WAVEFORMAT fmt;
    std::vector<uint8_t> vData; // the "data" chunk, whole frames only
};

// False with a reason ("not RIFF/WAVE", "no fmt chunk", "not PCM" ...).
bool ParseWave(const uint8_t* bytes, size_t size, WAVEDATA& out, std::string* reason = nullptr);
// Reads a host file (at most 256 MiB) and parses it.
bool ReadWaveFile(const std::string& hostPath, WAVEDATA& out, std::string* reason = nullptr);

// The wave's samples as mixer PCM (more than two channels keep the first
// two); null when the format cannot be converted.
std::shared_ptr<cPcmSound> WaveToPcm(const WAVEDATA& wave);

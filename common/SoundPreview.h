// The editor's sound previews (MCISOUND) and the release of the sound-effect
// table that both programs call on exit.
//
// MCISOUND is a table of device slots, each a "waveaudio" device (a WAV file
// read by the bounded reader into one preview voice of the mixer) or a
// "sequencer" device (a MIDI file played by cMidiStream); at most one slot
// plays. Slots keep their own copies of the type and file names; closing a
// device clears its id from the slot. File names are stored paths, found
// case-insensitively. Every operation does nothing (and reports success)
// while the player is not enabled. UI thread only.
//
// The sound-effect table (DSSOUNDDATA) is filled by the game's DS_ functions
// (game/core/Sound.h); the editor never opens it, so its DS_Release does
// nothing.
#pragma once

#include "common/NativeWnd.h"
#include "common/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// --- Sound previews -----------------------------------------------------------

// The window told when a slot played with notify has finished: it gets
// MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, device id) posted, so the notice runs
// on the UI thread whatever thread saw the end. Null: no notice.
using MCINOTIFY = HWND;
constexpr uint32_t MM_MCINOTIFY = 0x03B9;
constexpr uintptr_t MCI_NOTIFY_SUCCESSFUL = 1;

struct MCISLOT {
    uint32_t wDeviceID = 0; // 0 = not open
    std::string strDeviceType;
    std::string strElementName;
};

struct MCISOUND {
    int bEnabled = 0;
    cVector<MCISLOT> vSlots;
    int nPlaying = -1;
    int nSlots = 0;
};

void InitMCISound(MCISOUND& player);
void ReleaseMCISound(MCISOUND& player);
// files: the file of each slot, in order (one slot per file).
bool OpenMCISound(MCISOUND& player, const char* deviceType, const std::vector<std::string>& files);
bool ChangeSound(MCISOUND& player, int slot, const char* deviceType, const std::string& file);
// from: position in milliseconds (ignored with keepPosition).
void PlayMCISound(const MCINOTIFY& notify, MCISOUND& player, int slot, bool withNotify,
                  bool keepPosition, uint32_t from);
void StopMCISound(MCISOUND& player, bool pause);
void CloseMCISound(MCISOUND& player);
bool PlayMCISoundFile(const MCINOTIFY& notify, MCISOUND& player, int slot, const std::string& file,
                      uint32_t from);

// Tests: the playback position in milliseconds of an open device, -1 when the
// id is not open.
int64_t MCIDevicePositionMs(uint32_t deviceId);
bool MCIDeviceIsPlaying(uint32_t deviceId);

// --- The sound-effect table ---------------------------------------------------

// The mixer voices of one slot: entry 0 holds the data, the others share it.
// A voice id 0 is a buffer that was not made.
struct DSBUFFERS {
    std::vector<uint32_t> vVoices;
};

struct DSSOUNDDATA {
    std::string szFileName; // stored form, as the sound list gives it
    std::shared_ptr<DSBUFFERS> lpBuffers; // null = no buffer array
    int32_t nBuffers = 0;
    int32_t nNext = 0;
};

// One slot's entry of the sound information list.
struct DSSOUNDINFO {
    std::string szFileName; // stored form, as the sound list gives it
    int32_t nBuffers = 1;
    int32_t nVolume = 0; // hundredths of a decibel; 0 = leave the buffer volume
    int32_t bEnabled = 1;
};

// The program's sound-effect state: bDevice is set by a successful DS_Init;
// without it every DS_ function returns at once. lpTable and lpInfo are the
// lists last given to DS_LoadSounds. Guarded by DS_Lock() where the UI and
// game threads meet (DS_Play).
struct DSOUNDSTATE {
    bool bDevice = false;
    void* hWnd = nullptr;
    cVector<DSSOUNDDATA>* lpTable = nullptr;
    cVector<DSSOUNDINFO>* lpInfo = nullptr;
};
extern DSOUNDSTATE g_DSound;
std::mutex& DS_Lock();

void DS_Release();
void DS_ReleaseSound(DSSOUNDDATA& slot);

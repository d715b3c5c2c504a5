// The background music player: a small table of entries, each with an Ogg
// path and a MIDI path, played through one of a few player slots.
//
// An entry set from a "mid" file plays as MIDI (cMidiStream), one from an
// "ogg" file through the Ogg player component, any other extension tries Ogg
// first and MIDI second. Only one kind sounds at a time. When the Ogg
// component is unavailable, Init reports it and Ogg stays off, but MIDI still
// plays. Before Init (or after Release) every operation does nothing and
// reports success. Paths are stored paths (relative to the project folder,
// CP932), found case-insensitively. UI thread only.
#pragma once

#include "common/MidiStream.h"
#include "common/Vector.h"
#include "platform/audio/OggPlayer.h"

#include <memory>
#include <string>

struct BGMINITDATA {
    int nPlayers = 1;
    std::string strOggPath;  // entry 0's Ogg path
    std::string strMidiPath; // entry 0's MIDI path
    int nEntries = 1;
};

// The Ogg player objects; at most one of them plays.
class cVox {
public:
    ~cVox() { Release(); }
    bool Init();
    bool Create(int n);
    bool Play(int index, const std::string& path, bool loop);
    void Stop();
    void Release();
    bool IsReady() const { return m_bReady; }
    int PlayingIndex() const { return m_nPlaying; }

private:
    cVector<std::unique_ptr<cOggPlayer>> m_vPlayers;
    int m_nPlaying = -1;
    bool m_bReady = false;
};

// One MIDI stream per player slot (null = none).
class cMidiSet {
public:
    bool Play(int slot, const std::string& path, bool loop);
    void StopAll(bool pause);
    void Resize(int n);
    void Clear();
    cMidiStream* Get(int slot);

private:
    cVector<std::unique_ptr<cMidiStream>> m_vPlayers;
};

class cBgmPlayer {
public:
    enum { KIND_ANY = 0, KIND_OGG = 1, KIND_MIDI = 2 };
    enum { SLOT_SILENT = 0, SLOT_OGG = 1, SLOT_MIDI = 2 };

    cBgmPlayer() = default;
    ~cBgmPlayer() { Release(); }
    cBgmPlayer(const cBgmPlayer&) = delete;
    cBgmPlayer& operator=(const cBgmPlayer&) = delete;

    bool Init(const BGMINITDATA& init);
    void SetPlayerCount(int n);
    bool SetEntry(int entry, const std::string& path);
    bool Play(int slot, int entry, bool loop, bool pauseMidi, bool force);
    void Stop();
    void Release();

    bool IsInitialised() const { return m_bInit; }
    int CurrentEntry() const { return m_nCurrent; }
    int EntryKind(int entry) { return m_vEntryKinds[entry]; }
    int SlotState(int slot) { return m_vSlotStates[slot]; }
    const std::string& OggPath(int entry) { return m_vOggPaths[entry]; }
    const std::string& MidiPath(int entry) { return m_vMidiPaths[entry]; }
    cMidiStream* MidiPlayer(int slot) { return m_Midi.Get(slot); }
    bool OggPlaying() const { return m_Vox.PlayingIndex() >= 0; }

private:
    bool m_bInit = false;
    bool m_bDeviceOpen = false;
    cVox m_Vox;
    cVector<std::string> m_vOggPaths;
    cMidiSet m_Midi;
    cVector<std::string> m_vMidiPaths;
    int m_nCurrent = -1;
    cVector<int> m_vEntryKinds;
    cVector<int> m_vSlotStates;
};

// The program's one music player.
extern cBgmPlayer BgmPlayer;

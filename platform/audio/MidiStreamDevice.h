// The MIDI stream device: time-stamped MIDI events in queued buffers, played
// by the process's FluidSynth synthesiser inside the mixer.
//
// A buffer holds stream events (three little-endian 32-bit words each: delta
// time in ticks, stream id, event word; long events follow with their bytes
// padded to 4). The device plays the queued buffers in order, timing the
// deltas by the time division and the current tempo (tempo events change
// it), hands each event to the synthesiser and returns a buffer (done flag
// set, in-queue flag cleared) after its last event. An event carrying the
// callback flag posts MM_MOM_POSITIONCB to the callback thread with the
// device as wParam and the buffer's header as lParam (its dwOffset locates
// the event); a buffer whose last event carries the flag is returned before
// the notice is posted, so the receiver may refill it at once. The receiver
// acknowledges each notice with CallbackDone once it has acted on it.
//
// A device opens paused; Restart plays, Pause holds the position, Stop and
// Reset return every queued buffer and silence the synthesiser's notes.
// After Close no further notice is posted. All operations are safe from any
// thread; the audio thread drives the timing.
//
// The synthesiser and its SoundFont are made once per process, at the first
// Open; the SoundFont is the setting below.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct MIDIHDR {
    uint8_t* lpData = nullptr;
    uint32_t dwBufferLength = 0;
    uint32_t dwBytesRecorded = 0;
    uintptr_t dwUser = 0;
    uint32_t dwFlags = 0;
    uint32_t dwOffset = 0;
};

constexpr uint32_t MHDR_DONE = 0x1;
constexpr uint32_t MHDR_PREPARED = 0x2;
constexpr uint32_t MHDR_INQUEUE = 0x4;

constexpr uint32_t MEVT_F_SHORT = 0x00000000;
constexpr uint32_t MEVT_F_LONG = 0x80000000;
constexpr uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr uint32_t MEVT_SHORTMSG = 0x00;
constexpr uint32_t MEVT_TEMPO = 0x01;
constexpr uint32_t MEVT_NOP = 0x02;
constexpr uint32_t MEVT_LONGMSG = 0x80;

constexpr uint32_t MM_MOM_POSITIONCB = 0x3CA;

constexpr uint32_t MMSYSERR_NOERROR = 0;
constexpr uint32_t MMSYSERR_ERROR = 1;
constexpr uint32_t MMSYSERR_NODRIVER = 6;
constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
constexpr uint32_t MMSYSERR_INVALPARAM = 11;
constexpr uint32_t MIDIERR_UNPREPARED = 64;
constexpr uint32_t MIDIERR_STILLPLAYING = 65;

// Text of an error code of the operations below.
std::string MidiErrorText(uint32_t code);

// The SoundFont setting: a host path. Default: the environment variable
// ZMB_SOUNDFONT when set, else kDefaultSoundFont. Takes effect when the
// synthesiser is made (the first Open of the process).
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
void SetMidiSoundFont(const std::string& hostPath);
std::string MidiSoundFontPath();

// Position notices posted and not yet acknowledged, over all devices (tests
// wait for 0 between offline renders).
int MidiPendingCallbacks();

class cMidiStreamDevice {
public:
    cMidiStreamDevice() = default;
    ~cMidiStreamDevice();
    cMidiStreamDevice(const cMidiStreamDevice&) = delete;
    cMidiStreamDevice& operator=(const cMidiStreamDevice&) = delete;

    uint32_t Open(uint32_t callbackThreadId);
    uint32_t Close();
    bool IsOpen() const;

    // Ticks per quarter note, or an SMPTE division (high bit set), as in a
    // file header; 0 is refused.
    uint32_t SetTimeDiv(uint32_t division);
    uint32_t GetTempo() const; // microseconds per quarter note

    uint32_t Prepare(MIDIHDR* hdr);
    uint32_t Unprepare(MIDIHDR* hdr);
    uint32_t Out(MIDIHDR* hdr);

    uint32_t Restart();
    // Pause also lifts the sustain pedal and ends the sounding notes, so
    // no note hangs while paused.
    uint32_t Pause();
    uint32_t Stop();
    // Whether the device still holds the buffer (its in-queue flag, read
    // under the lock the device writes it with).
    bool IsQueued(const MIDIHDR* hdr) const;
    uint32_t Reset();

    void CallbackDone();
    int QueuedBuffers() const;
    bool IsPlaying() const;

    // Called by the synthesiser under the MIDI lock: dispatches every event
    // that is due and returns the frames until the next one (a large number
    // when nothing is due); Advance moves time on by that many frames.
    int DispatchDue();
    void Advance(int frames);

private:
    bool LoadDelta();
    void DispatchEvent();
    void Retire();
    void RetireAll();
    double FramesPerTick() const;

    bool m_bOpen = false;
    bool m_bPaused = true;
    uint32_t m_nCallbackThread = 0;
    uint32_t m_nDivision = 96;
    uint32_t m_nTempo = 500000;
    std::deque<MIDIHDR*> m_dqQueue;
    uint32_t m_nOffset = 0;  // of the next event in the front buffer
    bool m_bHaveDelta = false;
    double m_dWait = 0;      // frames until that event is due
    int m_nPending = 0;
};

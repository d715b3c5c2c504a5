// Plays one Standard MIDI File through the MIDI stream device, looping when
// asked.
//
// The file becomes a format-0 image (cMidi); playback packs the image, one run
// of events at a time, into two 24,000-byte buffers of stream events that alternate on
// the device. A worker thread refills the next buffer whenever the device
// reaches the last event of a queued one, and at the end of the song stops,
// rewinds and (when looping) plays again, without the UI thread.
//
// Play, Stop and the destructor are called from the UI thread; the state they
// share with the worker is guarded by one lock. The destructor stops and
// joins the worker before it closes the device, so no notice reaches a
// deleted player. A failed device call is logged ("Midi %s Open %s" ...) and
// playback goes on as far as the device allows.
#pragma once

#include "common/Midi.h"
#include "common/Thread.h"
#include "platform/audio/MidiStreamDevice.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Sends the audio layer's own log lines to the report log.
void ConnectAudioLog();

class cMidiStream : public cMidi {
public:
    static constexpr uint8_t kBuffers = 2;
    static constexpr uint32_t kBufferSize = 24000;
    enum { STATE_STOPPED = 0, STATE_PLAYING = 1, STATE_PAUSED = 2 };

    explicit cMidiStream(const std::string& fileName);
    ~cMidiStream() override;

    void Play(bool loop);
    // pause: hold the position; otherwise stop and rewind.
    void Stop(bool pause);
    int GetState() const;
    // False when the device could not be opened (nothing plays).
    bool IsOpen() const { return m_bDeviceOpen; }
    // Called on the worker thread when the song has ended without looping.
    void SetEndHandler(std::function<void()> handler);

    // The text of a non-zero device error code; 0 gives the previous text.
    static std::string GetErrorText(uint32_t code);

private:
    struct cImageEvent;
    void Open();
    bool DecodeEvent(size_t src, cImageEvent& ev) const;
    uint32_t FillBuffer(MIDIHDR& hdr);
    void Refill();
    void PlayLocked(bool loop);
    void StopLocked(bool pause);
    void OnPosition(MIDIHDR* hdr);
    bool OnPositionLocked(MIDIHDR* hdr);
    bool DataRemains() const;
    void LogError(const char* what, uint32_t code);
    static unsigned WorkerProc(void* arg);
    void StopWorker();
    static void ReportNoSynthesiserOnce();
    bool IsClosing() const;
    static constexpr int kWorkerStartMs = 2000;

    mutable std::mutex m_Mutex;
    uint8_t m_nNextBuffer = 0;
    cMidiStreamDevice m_Stream;
    bool m_bDeviceOpen = false;
    MIDIHDR m_Headers[kBuffers];
    std::vector<uint8_t> m_vBuffers[kBuffers];
    uint32_t m_nReadPos = 22;
    uint32_t m_nCarriedDelta = 0; // ticks of dropped events, passed on
    int m_nState = STATE_STOPPED;
    cThread m_thWorker;
    bool m_bLoop = false;
    bool m_bClosing = false;
    std::atomic<bool> m_bWorkerDone{false};
    std::function<void()> m_fnEnd;
};

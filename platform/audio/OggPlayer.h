// The Ogg Vorbis player component: one player object plays one file at a
// time through the mixer, decoded as it plays and resampled to the mixer's
// rate.
//
// A chained file (links of other channel counts or rates one after another)
// plays each link at its own rate; more than two channels are mixed to
// stereo by the Vorbis channel layout. A file that cannot be loaded is named
// in the audio log with the reason.
//
// Order of calls per playback: Reset, Load, SetLoopCount, Play; Stop before
// the next Reset. Load takes a host path. Safe from any thread; decoding runs
// on the audio thread.
#pragma once

#include "platform/audio/AudioMixer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr int kOggLoopForever = 0x7fffffff;

// False when Ogg playback is unavailable (see OggComponentSetAvailable).
bool OggComponentAvailable();
// Tests only: makes the component unavailable, as a missing library would.
void OggComponentSetAvailable(bool available);

class cOggPlayer : public cAudioSource {
public:
    cOggPlayer();
    ~cOggPlayer() override;
    cOggPlayer(const cOggPlayer&) = delete;
    cOggPlayer& operator=(const cOggPlayer&) = delete;

    bool Load(const std::string& hostPath);
    void Play();
    void Stop();
    void Reset();
    // 0 = play once, n = n more times, kOggLoopForever = for ever; applies
    // to the next Play.
    void SetLoopCount(int count);
    bool IsPlaying() const;

    void Render(float* out, int frames) override;

private:
    struct cStream;
    bool Decode();
    bool EnterLink(int section);

    mutable std::mutex m_Mutex;
    std::unique_ptr<cStream> m_pStream;
    bool m_bPlaying = false;
    int m_nLoopSetting = 0;
    int m_nLoopsLeft = 0;
    std::vector<float> m_vBuf; // decoded stereo frames
    size_t m_nBufFrames = 0;
    double m_dPos = 0;         // in decoded frames
    double m_dStep = 1;
};

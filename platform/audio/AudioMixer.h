// The process-wide software mixer.
//
// Everything audible goes through one mixer that renders 44,100 Hz stereo
// float frames: voices (PCM sounds with volume, pan, rewind and looping) and
// sources (the MIDI synthesiser, the Ogg players) that add their own output.
// The audio device's callback pulls frames from it; tests pull them directly
// with Render, with no device at all.
//
// Thread safety: every operation may be called from any thread. Render holds
// the mixer's lock for the whole call, so once RemoveSource has returned the
// source is never called again. A source's Render runs under the mixer's lock
// and must never call back into the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// Decoded PCM, interleaved, samples in -1..1, at its own rate (the mixer
// resamples). Shared by every voice that plays it.
struct cPcmSound {
    int nRate = kMixRate;
    int nChannels = 1; // 1 or 2
    std::vector<float> vSamples;
    size_t Frames() const { return nChannels > 0 ? vSamples.size() / nChannels : 0; }
};

class cAudioSource {
public:
    virtual ~cAudioSource() = default;
    // Adds `frames` stereo frames into out (interleaved L, R).
    virtual void Render(float* out, int frames) = 0;
};

// Hundredths of a decibel (-10000..0) to a linear gain; -10000 is silence.
float VolumeToGain(int hundredths);

class cAudioMixer {
public:
    // Voice ids are never 0; 0 means "no voice".
    uint32_t CreateVoice(std::shared_ptr<const cPcmSound> sound);
    void DestroyVoice(uint32_t id);
    bool VoiceExists(uint32_t id) const;

    void PlayVoice(uint32_t id, bool loop);
    void StopVoice(uint32_t id);
    bool IsVoicePlaying(uint32_t id) const;
    // Position in frames of the voice's own sound.
    void SetVoicePosition(uint32_t id, double frame);
    double GetVoicePosition(uint32_t id) const;
    // Volume in hundredths of a decibel, clamped to -10000..0.
    void SetVoiceVolume(uint32_t id, int hundredths);
    int GetVoiceVolume(uint32_t id) const;
    // Pan -1 (left only) .. 1 (right only).
    void SetVoicePan(uint32_t id, float pan);
    std::shared_ptr<const cPcmSound> VoiceSound(uint32_t id) const;

    void AddSource(cAudioSource* source);
    void RemoveSource(cAudioSource* source);

    // Overwrites out with `frames` mixed stereo frames, clipped to -1..1.
    void Render(float* out, int frames);

    int VoiceCount() const;

private:
    struct cVoice {
        std::shared_ptr<const cPcmSound> pSound;
        double dPos = 0;
        bool bPlaying = false;
        bool bLoop = false;
        int nVolume = 0;
        float fGain = 1.0f;
        float fPan = 0.0f;
    };
    cVoice* Find(uint32_t id);
    const cVoice* Find(uint32_t id) const;
    static void MixVoice(cVoice& v, float* out, int frames);

    mutable std::mutex m_Mutex;
    std::vector<std::unique_ptr<cVoice>> m_vVoices; // index = id - 1
    std::vector<cAudioSource*> m_vSources;
};

cAudioMixer& AudioMixer();

/*
 * Mixes voices and external sources into one stereo float stream. Callers hold voices by id and
 * change their state under m_Mutex; Render takes the same lock, adds each playing voice and then
 * each source into a cleared buffer, and clips the sum. Because the lock is not recursive, the
 * private helpers expect it to be held already and never take it themselves.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

float VolumeToGain(int hundredths)
{
    hundredths = std::clamp(hundredths, -10000, 0);
    if (hundredths <= -10000)
        return 0.0f;
    // 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

cAudioMixer& AudioMixer()
{
    // Never destroyed: players held by static objects still remove themselves
    // from it during the program's exit.
    static cAudioMixer* mixer = new cAudioMixer;
    return *mixer;
}

// The caller must hold m_Mutex, and the pointer is good only while it does. Null covers id 0, ids
// past the end and slots emptied by DestroyVoice.
cAudioMixer::cVoice* cAudioMixer::Find(uint32_t id)
{
    if (id == 0 || id > m_vVoices.size())
        return nullptr;
    return m_vVoices[id - 1].get();
}

const cAudioMixer::cVoice* cAudioMixer::Find(uint32_t id) const
{
    return const_cast<cAudioMixer*>(this)->Find(id);
}

uint32_t cAudioMixer::CreateVoice(std::shared_ptr<const cPcmSound> sound)
{
    if (!sound)
        return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto voice = std::make_unique<cVoice>();
    voice->pSound = std::move(sound);
    // The first empty slot is reused before the list grows, so a destroyed voice's id can come
    // back for a new sound. Holders must forget an id once they destroy it.
    for (size_t i = 0; i < m_vVoices.size(); ++i) {
        if (!m_vVoices[i]) {
            m_vVoices[i] = std::move(voice);
            return static_cast<uint32_t>(i + 1);
        }
    }
    m_vVoices.push_back(std::move(voice));
    return static_cast<uint32_t>(m_vVoices.size());
}

void cAudioMixer::DestroyVoice(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (Find(id))
        m_vVoices[id - 1].reset();
}

bool cAudioMixer::VoiceExists(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return Find(id) != nullptr;
}

void cAudioMixer::PlayVoice(uint32_t id, bool loop)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (cVoice* v = Find(id)) {
        // The position is left alone, so a stopped voice resumes where it was. One that ran out
        // sits at its end and needs SetVoicePosition before it sounds again, unless it now loops.
        v->bPlaying = true;
        v->bLoop = loop;
    }
}

void cAudioMixer::StopVoice(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (cVoice* v = Find(id))
        v->bPlaying = false;
}

bool cAudioMixer::IsVoicePlaying(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const cVoice* v = Find(id);
    return v && v->bPlaying;
}

void cAudioMixer::SetVoicePosition(uint32_t id, double frame)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (cVoice* v = Find(id))
        v->dPos = std::clamp(frame, 0.0, static_cast<double>(v->pSound->Frames()));
}

double cAudioMixer::GetVoicePosition(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const cVoice* v = Find(id);
    return v ? v->dPos : 0.0;
}

void cAudioMixer::SetVoiceVolume(uint32_t id, int hundredths)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (cVoice* v = Find(id)) {
        v->nVolume = std::clamp(hundredths, -10000, 0);
        v->fGain = VolumeToGain(v->nVolume);
    }
}

int cAudioMixer::GetVoiceVolume(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const cVoice* v = Find(id);
    return v ? v->nVolume : 0;
}

void cAudioMixer::SetVoicePan(uint32_t id, float pan)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (cVoice* v = Find(id))
        v->fPan = std::clamp(pan, -1.0f, 1.0f);
}

std::shared_ptr<const cPcmSound> cAudioMixer::VoiceSound(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const cVoice* v = Find(id);
    return v ? v->pSound : nullptr;
}

int cAudioMixer::VoiceCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(std::count_if(m_vVoices.begin(), m_vVoices.end(),
                                          [](const auto& v) { return v != nullptr; }));
}

void cAudioMixer::AddSource(cAudioSource* source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A source listed twice would be rendered twice per buffer, so a repeated add is ignored.
    if (source && std::find(m_vSources.begin(), m_vSources.end(), source) == m_vSources.end())
        m_vSources.push_back(source);
}

void cAudioMixer::RemoveSource(cAudioSource* source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_vSources.erase(std::remove(m_vSources.begin(), m_vSources.end(), source), m_vSources.end());
}

// Linear interpolation between neighbouring frames; a voice at another rate
// steps through its sound by rate / 44,100 frames per output frame.
void cAudioMixer::MixVoice(cVoice& v, float* out, int frames)
{
    const cPcmSound& s = *v.pSound;
    const size_t n = s.Frames();
    if (n == 0 || s.nChannels < 1 || s.nChannels > 2) {
        v.bPlaying = false;
        return;
    }
    // A 22,050 Hz sound steps 0.5 frames per output frame, so every second output frame is
    // interpolated halfway between two of its own.
    const double step = static_cast<double>(s.nRate) / kMixRate;
    // Pan only lowers the opposite side: 0.25 gives left 0.75 and right 1.0 of the gain, and the
    // centre leaves both at full.
    const float gl = v.fGain * (v.fPan > 0 ? 1.0f - v.fPan : 1.0f);
    const float gr = v.fGain * (v.fPan < 0 ? 1.0f + v.fPan : 1.0f);
    const int ch = s.nChannels;
    const float* p = s.vSamples.data();
    for (int f = 0; f < frames && v.bPlaying; ++f) {
        if (v.dPos >= static_cast<double>(n)) {
            if (!v.bLoop) {
                v.bPlaying = false;
                v.dPos = static_cast<double>(n);
                break;
            }
            // Subtracting the length instead of setting 0 keeps the fraction past the end, so the
            // loop point does not shift the timing.
            v.dPos -= static_cast<double>(n);
        }
        size_t i = static_cast<size_t>(v.dPos);
        float frac = static_cast<float>(v.dPos - static_cast<double>(i));
        // The last frame blends into the first when looping; otherwise it has no neighbour and is
        // held as it is.
        size_t j = i + 1 < n ? i + 1 : (v.bLoop ? 0 : i);
        float l = p[i * ch] + (p[j * ch] - p[i * ch]) * frac;
        float r = l;
        if (ch == 2)
            r = p[i * ch + 1] + (p[j * ch + 1] - p[i * ch + 1]) * frac;
        out[f * 2] += l * gl;
        out[f * 2 + 1] += r * gr;
        v.dPos += step;
    }
}

void cAudioMixer::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& v : m_vVoices)
        if (v && v->bPlaying)
            MixVoice(*v, out, frames);
    for (cAudioSource* s : m_vSources)
        s->Render(out, frames);
    // Clipping waits until everything is added: two signals at 0.8 reach 1.6 and come out as 1.0,
    // while opposite peaks can still cancel first.
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

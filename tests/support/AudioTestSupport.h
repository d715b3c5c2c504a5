// Helpers of the audio tests: offline rendering of the mixer, measurements
// of the rendered frames, and builders of small MIDI and WAV files.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MidiStreamDevice.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Stereo frames rendered without a device. Before each block it waits until
// every MIDI position notice has been handled by its worker, so a refill or a
// loop restart lands as it would in real time.
inline std::vector<float> Render(double seconds, bool waitForNotices = true, int block = 256)
{
    const int total = static_cast<int>(seconds * kMixRate);
    std::vector<float> out(static_cast<size_t>(total) * 2);
    for (int done = 0; done < total; done += block) {
        for (int i = 0; waitForNotices && i < 2000 && MidiPendingCallbacks() > 0; ++i)
            SysSleep(1);
        AudioMixer().Render(out.data() + static_cast<size_t>(done) * 2, std::min(block, total - done));
    }
    return out;
}

inline double Rms(const std::vector<float>& s, double from, double to)
{
    size_t a = static_cast<size_t>(from * kMixRate) * 2;
    size_t b = std::min(s.size(), static_cast<size_t>(to * kMixRate) * 2);
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

inline float Peak(const std::vector<float>& s)
{
    float p = 0;
    for (float x : s)
        p = std::max(p, std::fabs(x));
    return p;
}

// Time in seconds of the first frame at or after `from` whose left sample
// exceeds the level; -1 when none does.
inline double Onset(const std::vector<float>& s, double from, float level = 0.01f)
{
    for (size_t f = static_cast<size_t>(from * kMixRate); f * 2 < s.size(); ++f)
        if (std::fabs(s[f * 2]) > level)
            return double(f) / kMixRate;
    return -1;
}

// Frequency of the left channel between two times, by its upward zero crossings.
inline double Frequency(const std::vector<float>& s, double from, double to)
{
    size_t a = static_cast<size_t>(from * kMixRate), b = static_cast<size_t>(to * kMixRate);
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t f = a + 1; f < b && f * 2 < s.size(); ++f) {
        if (s[(f - 1) * 2] < 0 && s[f * 2] >= 0) {
            if (crossings == 0)
                first = f;
            last = f;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * double(kMixRate) / double(last - first) : 0.0;
}

// --- Standard MIDI files ------------------------------------------------------

inline void VarLen(std::vector<uint8_t>& v, uint32_t x)
{
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = x & 0x7F;
    while (x >>= 7)
        tmp[n++] = 0x80 | (x & 0x7F);
    while (n)
        v.push_back(tmp[--n]);
}

// Events of one track, written with explicit status bytes unless asked.
struct cTrackBytes {
    std::vector<uint8_t> b;
    cTrackBytes& Ev(uint32_t delta, std::initializer_list<uint8_t> bytes)
    {
        VarLen(b, delta);
        b.insert(b.end(), bytes);
        return *this;
    }
    cTrackBytes& Tempo(uint32_t delta, uint32_t usPerQuarter)
    {
        return Ev(delta, {0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                          uint8_t(usPerQuarter)});
    }
    cTrackBytes& Text(uint32_t delta, const std::string& t)
    {
        VarLen(b, delta);
        b.push_back(0xFF);
        b.push_back(0x01);
        VarLen(b, static_cast<uint32_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    cTrackBytes& End(uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
};

inline void Be32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 3; i >= 0; --i)
        v.push_back(uint8_t(x >> (i * 8)));
}

inline void Chunk(std::vector<uint8_t>& v, const char* id, const std::vector<uint8_t>& body)
{
    v.insert(v.end(), id, id + 4);
    Be32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
}

inline std::vector<uint8_t> Smf(int format, int division, const std::vector<cTrackBytes>& tracks)
{
    std::vector<uint8_t> v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format),
                              uint8_t(tracks.size() >> 8), uint8_t(tracks.size()),
                              uint8_t(division >> 8), uint8_t(division)};
    for (const cTrackBytes& t : tracks)
        Chunk(v, "MTrk", t.b);
    return v;
}

// Tempo 120 (0.5 s per quarter), division 480: notes of half a second at
// 0 s and 1 s, the end at 2 s.
inline std::vector<uint8_t> TwoNoteSong()
{
    cTrackBytes t;
    t.Tempo(0, 500000).Ev(0, {0xC0, 0}).Ev(0, {0x90, 60, 110}).Ev(480, {0x80, 60, 0});
    t.Ev(480, {0x90, 67, 110}).Ev(480, {0x80, 67, 0}).End(480);
    return Smf(0, 480, {t});
}

// --- WAV ----------------------------------------------------------------------

struct cWavSpec {
    uint16_t wTag = 1;
    uint16_t nChannels = 1;
    uint32_t nRate = 22050;
    uint16_t wBits = 16;
    uint32_t nFmtSize = 16;
};

inline void Le16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

inline void Le32(std::vector<uint8_t>& v, uint32_t x)
{
    Le16(v, x & 0xFFFF);
    Le16(v, x >> 16);
}

// A WAV of `frames` frames of a full-scale square wave (+max, -max, ...).
inline std::vector<uint8_t> Wav(const cWavSpec& s, uint32_t frames)
{
    const uint16_t bytes = s.wBits / 8;
    const uint16_t align = s.nChannels * bytes;
    std::vector<uint8_t> data;
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < s.nChannels; ++c) {
            bool hi = (f / 10) % 2 == 0;
            if (bytes == 1)
                data.push_back(hi ? 255 : 1);
            else
                Le16(data, hi ? 32767 : uint16_t(-32767));
        }
    std::vector<uint8_t> fmt;
    Le16(fmt, s.wTag);
    Le16(fmt, s.nChannels);
    Le32(fmt, s.nRate);
    Le32(fmt, s.nRate * align);
    Le16(fmt, align);
    Le16(fmt, s.wBits);
    while (fmt.size() < s.nFmtSize)
        fmt.push_back(0);
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    body.insert(body.end(), {'f', 'm', 't', ' '});
    Le32(body, static_cast<uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    Le32(body, static_cast<uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    Le32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

} // namespace audiotest

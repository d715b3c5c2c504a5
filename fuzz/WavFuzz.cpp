// Fuzzes the WAV reader and the conversion of what it accepts.
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FuzzSupport.h"
#include "platform/audio/WavReader.h"

#include <cstdlib>

namespace {

// Seeds the fuzzer with small well-formed WAVE files, then gives each input to ParseWave and, if
// it is accepted, to WaveToPcm. An accepted wave must have format tag 1 and whole blocks of data,
// and must convert to the frame count its size implies; otherwise the process aborts.
RecBytes Wave(uint16_t channels, uint16_t bits, uint32_t frames, bool extra)
{
    uint16_t align = channels * (bits / 8);
    RecBytes v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // One body byte plus its pad byte: the reader has to step over an odd-sized chunk before it
    // meets fmt.
    if (extra)
        v.insert(v.end(), {'L', 'I', 'S', 'T', 1, 0, 0, 0, 'x', 0});
    v.insert(v.end(), {'f', 'm', 't', ' '});
    audiotest::Le32(v, 16);
    audiotest::Le16(v, 1);
    audiotest::Le16(v, channels);
    audiotest::Le32(v, 22050);
    audiotest::Le32(v, 22050 * align);
    audiotest::Le16(v, align);
    audiotest::Le16(v, bits);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    audiotest::Le32(v, frames * align);
    for (uint32_t i = 0; i < frames * align; ++i)
        v.push_back(uint8_t(i * 37));
    // The RIFF size leaves out the first 8 bytes and is known only once everything is appended;
    // stored low byte first.
    uint32_t riff = uint32_t(v.size() - 8);
    for (int k = 0; k < 4; ++k)
        v[4 + k] = uint8_t(riff >> (8 * k));
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv, {Wave(1, 8, 40, false), Wave(2, 16, 20, true), Wave(3, 24, 5, false)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WAVEDATA wave;
    if (!ParseWave(data, size, wave))
        return 0;
    if (wave.fmt.wFormatTag != 1 || wave.vData.size() % wave.fmt.nBlockAlign != 0)
        std::abort();
    auto pcm = WaveToPcm(wave);
    if (!pcm || pcm->Frames() != wave.vData.size() / wave.fmt.nBlockAlign)
        std::abort();
    return 0;
}

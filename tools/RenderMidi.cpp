// Renders a song of the project through the program's own MIDI player (the
// stream player over the FluidSynth device, mixed offline) into a 16-bit
// stereo WAV file, for encoding as the song's Ogg version.
//
// Usage: zmb_render_midi PROJECT_DIR STORED_MIDI_PATH OUT.wav
// The song plays once, followed by a short tail so that its last notes ring
// out; the result is the same for the same file and SoundFont.
#include "common/MidiStream.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MidiStreamDevice.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kBlock = 256;
constexpr double kTailSeconds = 1.5;
constexpr double kMaxSeconds = 600;

// Waits until the stream player's worker has answered every position
// notice (refilled its buffers, or stopped at the end of the song).
void Settle()
{
    for (int i = 0; i < 5000 && MidiPendingCallbacks() > 0; ++i)
        SysSleep(1);
}

// Renders one block once the worker has settled, and lets it settle again
// before the caller looks at the player's state, so that neither the output
// nor its length depends on thread timing.
void RenderBlock(std::vector<float>& out)
{
    Settle();
    size_t at = out.size();
    out.resize(at + kBlock * 2);
    AudioMixer().Render(out.data() + at, kBlock);
    Settle();
}

bool WriteWav(const char* path, const std::vector<float>& pcm)
{
    FILE* fp = std::fopen(path, "wb");
    if (!fp)
        return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, fp); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, fp); };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, fp);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, fp);
    u32(16);
    u16(1);
    u16(2);
    u32(kMixRate);
    u32(kMixRate * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, fp);
    u32(bytes);
    for (float s : pcm) {
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return std::fclose(fp) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROJECT_DIR STORED_MIDI_PATH OUT.wav\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = std::filesystem::absolute(argv[3]);
    std::filesystem::current_path(argv[1]);
    AudioUseNullDevice(true);
    cMidiStream song(argv[2]);
    if (!song.HasImage()) {
        std::fprintf(stderr, "%s: not a MIDI file the player reads\n", argv[2]);
        return 1;
    }
    std::vector<float> pcm;
    song.Play(false);
    const size_t maxFrames = static_cast<size_t>(kMaxSeconds * kMixRate);
    while (song.GetState() == cMidiStream::STATE_PLAYING && pcm.size() / 2 < maxFrames)
        RenderBlock(pcm);
    for (int i = 0; i < static_cast<int>(kTailSeconds * kMixRate / kBlock); ++i)
        RenderBlock(pcm);
    song.Stop(false);
    if (pcm.empty() || !WriteWav(out.c_str(), pcm)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

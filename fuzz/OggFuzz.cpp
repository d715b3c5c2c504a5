// Fuzzes the Ogg player: each input is loaded as a music file and, when it
// loads, played through a second of mixing in small and odd-sized blocks,
// looping. Every sample it gives is a finite number.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/OggPlayer.h"
#include "tests/support/FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zmb-fuzz-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A tone made by sox and oggenc (scripts/deps installs both): rate,
// channels, length and the stream's serial number. The encoder's lowest
// quality keeps each under 3 KB.
RecBytes ToneSeed(int rate, int channels, const char* seconds, int serial)
{
    const std::string wav = TempFile("seed.wav"), ogg = TempFile("seed.ogg");
    const std::string cmd = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" +
                            wav + "' synth " + seconds + " sine 440 2>/dev/null && oggenc -Q -q -1 --serial " +
                            std::to_string(serial) + " -o '" + ogg + "' '" + wav + "' 2>/dev/null";
    RecBytes bytes;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(ogg, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(wav.c_str());
    std::remove(ogg.c_str());
    if (bytes.empty())
        std::abort(); // the tools scripts/deps installs are missing
    return bytes;
}

// Files whose streams follow each other: the player takes each link's
// channels and rate as decoding reaches it, and rewinds to the first.
RecBytes Chain(std::initializer_list<RecBytes> links)
{
    RecBytes bytes;
    for (const RecBytes& link : links)
        bytes.insert(bytes.end(), link.begin(), link.end());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AudioUseNullDevice(true);
    const RecBytes mono = ToneSeed(8000, 1, "0.05", 1), stereo = ToneSeed(11025, 2, "0.05", 2);
    // Each channel layout the mix to stereo tells apart, a file of several
    // pages (the loop seeks back through them), and chains of links that
    // differ in channels and rate.
    FuzzInit(argc, argv,
             {mono, stereo, ToneSeed(8000, 3, "0.05", 3), ToneSeed(8000, 6, "0.05", 6), ToneSeed(8000, 9, "0.05", 9),
              ToneSeed(8000, 1, "0.6", 10), Chain({mono, stereo}), Chain({stereo, ToneSeed(8000, 6, "0.03", 7), mono})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = TempFile("input.ogg");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cOggPlayer player;
    if (player.Load(path)) {
        player.SetLoopCount(kOggLoopForever);
        player.Play();
        std::vector<float> out;
        for (int frames : {1, 255, 4096, 7, 44100 - 4359}) {
            out.assign(static_cast<size_t>(frames) * 2, 0.0f);
            player.Render(out.data(), frames);
            for (float s : out)
                Require(std::isfinite(s));
        }
        player.Stop();
    }
    std::remove(path.c_str());
    return 0;
}

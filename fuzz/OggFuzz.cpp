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

// A short tone made by sox and oggenc (scripts/deps installs both).
RecBytes ToneSeed()
{
    const std::string wav = TempFile("seed.wav"), ogg = TempFile("seed.ogg");
    const std::string cmd = "sox -n -r 8000 -c 1 -b 16 '" + wav + "' synth 0.05 sine 440 2>/dev/null && oggenc -Q -o '" +
                            ogg + "' '" + wav + "' 2>/dev/null";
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AudioUseNullDevice(true);
    FuzzInit(argc, argv, {ToneSeed()});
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

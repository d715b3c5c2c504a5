#include "platform/audio/OggPlayer.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

using namespace audiotest;

namespace {

// A temporary folder removed afterwards.
struct cTempDir {
    std::filesystem::path root;
    cTempDir()
    {
        std::string t = (std::filesystem::temp_directory_path() / "zmbogg-XXXXXX").string();
        root = ::mkdtemp(t.data());
    }
    ~cTempDir() { std::filesystem::remove_all(root); }
    const std::filesystem::path& Root() const { return root; }
    static void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b)
    {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
};

// A 16-bit mono sine WAV of `seconds` at `hz`, 22,050 Hz.
std::vector<uint8_t> SineWav(double hz, double seconds)
{
    std::vector<uint8_t> w = Wav({1, 1, 22050, 16, 16}, 0);
    const uint32_t frames = static_cast<uint32_t>(seconds * 22050);
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < frames; ++i)
        Le16(data, static_cast<uint16_t>(static_cast<int16_t>(16000 * std::sin(2 * M_PI * hz * i / 22050))));
    w.insert(w.end(), data.begin(), data.end());
    auto put = [&](size_t at, uint32_t x) {
        for (int k = 0; k < 4; ++k)
            w[at + k] = uint8_t(x >> (8 * k));
    };
    put(4, static_cast<uint32_t>(w.size() - 8));
    put(40, static_cast<uint32_t>(data.size()));
    return w;
}

// Encodes a tone with oggenc; empty when the encoder is missing.
std::string MakeOgg(cTempDir& p, double hz, double seconds)
{
    cTempDir::WriteBytes(p.Root() / "tone.wav", SineWav(hz, seconds));
    std::string out = (p.Root() / "tone.ogg").string();
    std::string cmd = "oggenc -Q -o '" + out + "' '" + (p.Root() / "tone.wav").string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return "";
    return out;
}

TEST(OggPlayer, DecodesToTheTonesFrequencyAndLength)
{
    cTempDir p;
    std::string ogg = MakeOgg(p, 440, 1.0);
    if (ogg.empty())
        GTEST_SKIP() << "oggenc is not installed";
    cOggPlayer player;
    player.Reset();
    ASSERT_TRUE(player.Load(ogg));
    player.SetLoopCount(0);
    player.Play();
    auto out = Render(1.5);
    EXPECT_NEAR(Frequency(out, 0.1, 0.9), 440.0, 2.0);
    EXPECT_GT(Rms(out, 0.1, 0.9), 0.2);
    EXPECT_LT(Rms(out, 1.05, 1.5), 1e-3) << "one play ends with the tone";
    EXPECT_FALSE(player.IsPlaying());
}

TEST(OggPlayer, LoopsForEverAndStops)
{
    cTempDir p;
    std::string ogg = MakeOgg(p, 1000, 0.3);
    if (ogg.empty())
        GTEST_SKIP() << "oggenc is not installed";
    cOggPlayer player;
    ASSERT_TRUE(player.Load(ogg));
    player.SetLoopCount(kOggLoopForever);
    player.Play();
    auto out = Render(1.0);
    EXPECT_GT(Rms(out, 0.8, 1.0), 0.2);
    EXPECT_NEAR(Frequency(out, 0.4, 0.55), 1000.0, 10.0);
    player.Stop();
    out = Render(0.1);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST(OggPlayer, RefusesWhatIsNotOgg)
{
    cTempDir p;
    std::string junk = "OggS but not really";
    cTempDir::WriteBytes(p.Root() / "bad.ogg", std::vector<uint8_t>(junk.begin(), junk.end()));
    cOggPlayer player;
    EXPECT_FALSE(player.Load((p.Root() / "bad.ogg").string()));
    EXPECT_FALSE(player.Load((p.Root() / "missing.ogg").string()));
    player.Play(); // nothing loaded: nothing plays
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace

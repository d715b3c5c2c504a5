#include "platform/audio/OggPlayer.h"
#include "platform/audio/AudioLog.h"
#include "tests/support/AudioTestSupport.h"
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

// Encodes a tone with oggenc (scripts/deps installs it); empty on failure.
std::string MakeOgg(cTempDir& p, double hz, double seconds)
{
    cTempDir::WriteBytes(p.Root() / "tone.wav", SineWav(hz, seconds));
    std::string out = (p.Root() / "tone.ogg").string();
    std::string cmd = "oggenc -Q -o '" + out + "' '" + (p.Root() / "tone.wav").string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return "";
    return out;
}

// An Ogg file of sine tones made by sox and oggenc: one tone per channel
// (in the WAV order sox writes), 10 dB below full scale.
std::string MakeToneOgg(cTempDir& p, const std::string& name, int rate, double seconds,
                        std::initializer_list<int> hzPerChannel)
{
    std::string wav = (p.Root() / (name + ".wav")).string(), ogg = (p.Root() / (name + ".ogg")).string();
    std::string cmd = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(hzPerChannel.size()) + " -b 16 '"
                      + wav + "' synth " + std::to_string(seconds);
    for (int hz : hzPerChannel)
        cmd += " sine " + std::to_string(hz);
    // Each file its own stream serial number, as links of a chain have.
    uint32_t serial = 1000;
    for (char c : name)
        serial = serial * 31 + uint8_t(c);
    cmd += " gain -10 2>/dev/null && oggenc -Q -s " + std::to_string(serial) + " -o '" + ogg + "' '" + wav
           + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return "";
    return ogg;
}

// The right channel of rendered frames moved to the left, for the measures
// that read the left one.
std::vector<float> RightSide(const std::vector<float>& s)
{
    std::vector<float> r(s.size());
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        r[i] = r[i + 1] = s[i + 1];
    return r;
}

// Amplitude of the frequency hz on the left channel between two times
// (Goertzel filter over whole samples).
double Amplitude(const std::vector<float>& s, double hz, double from, double to)
{
    size_t a = static_cast<size_t>(from * kMixRate), b = static_cast<size_t>(to * kMixRate);
    double w = 2 * M_PI * hz / kMixRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t f = a; f < b && f * 2 < s.size(); ++f) {
        double s0 = s[f * 2] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / double(b - a);
}

TEST(OggPlayer, DecodesToTheTonesFrequencyAndLength)
{
    cTempDir p;
    std::string ogg = MakeOgg(p, 440, 1.0);
    ASSERT_FALSE(ogg.empty()) << "oggenc (scripts/deps) failed or is missing";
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
    ASSERT_FALSE(ogg.empty()) << "oggenc (scripts/deps) failed or is missing";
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

// Two files joined as `cat` joins them: a stereo link at 44,100 Hz, then a
// mono one at 22,050 Hz. Each plays at its own pitch, rate and length.
TEST(OggPlayer, ChainedLinksPlayEachAtTheirOwnRateAndChannels)
{
    cTempDir p;
    std::string a = MakeToneOgg(p, "a", 44100, 0.5, {440, 660});
    std::string b = MakeToneOgg(p, "b", 22050, 0.5, {880});
    ASSERT_FALSE(a.empty() || b.empty()) << "sox or oggenc (scripts/deps) failed or is missing";
    std::string chain = (p.Root() / "chain.ogg").string();
    ASSERT_EQ(std::system(("cat '" + a + "' '" + b + "' > '" + chain + "'").c_str()), 0);
    cOggPlayer player;
    ASSERT_TRUE(player.Load(chain));
    player.SetLoopCount(0);
    player.Play();
    auto out = Render(1.4);
    auto right = RightSide(out);
    EXPECT_NEAR(Frequency(out, 0.05, 0.45), 440.0, 3.0);
    EXPECT_NEAR(Frequency(right, 0.05, 0.45), 660.0, 3.0);
    // The mono link on both sides, at its pitch, for its half second.
    EXPECT_NEAR(Frequency(out, 0.55, 0.95), 880.0, 5.0);
    EXPECT_NEAR(Frequency(right, 0.55, 0.95), 880.0, 5.0);
    EXPECT_GT(Rms(out, 0.55, 0.95), 0.1);
    EXPECT_GT(Rms(out, 0.9, 0.97), 0.1) << "the second link ended early";
    EXPECT_LT(Rms(out, 1.06, 1.4), 1e-3) << "the second link ran long";
    EXPECT_FALSE(player.IsPlaying());
}

// Six channels: front left, front right, centre, low frequencies, rear left
// and rear right, one tone each. The sides get their front channel and the
// centre at -3 dB, nothing else.
TEST(OggPlayer, SixChannelsMapToStereoByTheirLayout)
{
    cTempDir p;
    std::string ogg = MakeToneOgg(p, "six", 44100, 1.0, {300, 500, 700, 100, 900, 1100});
    ASSERT_FALSE(ogg.empty()) << "sox or oggenc (scripts/deps) failed or is missing";
    cOggPlayer player;
    ASSERT_TRUE(player.Load(ogg));
    player.Play();
    auto out = Render(1.0);
    auto right = RightSide(out);
    double tone = Amplitude(out, 300, 0.1, 0.9);
    EXPECT_GT(tone, 0.2);
    EXPECT_NEAR(Amplitude(right, 500, 0.1, 0.9), tone, tone * 0.1) << "front right";
    EXPECT_NEAR(Amplitude(out, 700, 0.1, 0.9), tone * 0.7071, tone * 0.1) << "centre on the left";
    EXPECT_NEAR(Amplitude(right, 700, 0.1, 0.9), tone * 0.7071, tone * 0.1) << "centre on the right";
    for (int hz : {100, 900, 1100}) {
        EXPECT_LT(Amplitude(out, hz, 0.1, 0.9), tone * 0.05) << hz << " Hz on the left";
        EXPECT_LT(Amplitude(right, hz, 0.1, 0.9), tone * 0.05) << hz << " Hz on the right";
    }
    EXPECT_LT(Amplitude(out, 500, 0.1, 0.9), tone * 0.05) << "front right on the left";
    EXPECT_LT(Amplitude(right, 300, 0.1, 0.9), tone * 0.05) << "front left on the right";
}

TEST(OggPlayer, RefusesWhatIsNotOgg)
{
    cTempDir p;
    std::string junk = "OggS but not really";
    cTempDir::WriteBytes(p.Root() / "bad.ogg", std::vector<uint8_t>(junk.begin(), junk.end()));
    // A file of a real Ogg stream cut inside its headers.
    std::string good = MakeOgg(p, 440, 0.2);
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> head(200);
    std::ifstream(good, std::ios::binary).read(reinterpret_cast<char*>(head.data()), 200);
    cTempDir::WriteBytes(p.Root() / "cut.ogg", head);
    static std::vector<std::string> s_vLines;
    s_vLines.clear();
    AudioSetLogSink([](const std::string& line) { s_vLines.push_back(line); });
    cOggPlayer player;
    for (const char* name : {"bad.ogg", "missing.ogg", "cut.ogg"}) {
        SCOPED_TRACE(name);
        std::string path = (p.Root() / name).string();
        EXPECT_FALSE(player.Load(path));
        // Each refusal is logged with the file's name.
        ASSERT_FALSE(s_vLines.empty());
        EXPECT_NE(s_vLines.back().find(path), std::string::npos) << s_vLines.back();
        s_vLines.clear();
    }
    AudioSetLogSink(nullptr);
    player.Play(); // nothing loaded: nothing plays
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace

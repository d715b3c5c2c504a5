/*
 * Renders short blocks from a mixer made afresh for each test and compares single samples. The
 * output is interleaved stereo, so frame f has its left sample at 2f and its right at 2f + 1.
 * Constant sounds turn each expected value into plain arithmetic on gains and sums.
 */
#include "platform/audio/AudioMixer.h"
#include "tests/support/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<cPcmSound> Constant(int rate, int frames, float value, int channels = 1)
{
    auto s = std::make_shared<cPcmSound>();
    s->nRate = rate;
    s->nChannels = channels;
    // The vector counts samples, not frames: 100 stereo frames take 200 values.
    s->vSamples.assign(static_cast<size_t>(frames) * channels, value);
    return s;
}

struct cMixerTest : ::testing::Test {
    cAudioMixer mixer;
    std::vector<float> Render(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Render(out.data(), frames);
        return out;
    }
};

TEST_F(cMixerTest, VoicePlaysOnceThenFallsSilent)
{
    uint32_t v = mixer.CreateVoice(Constant(kMixRate, 100, 0.5f));
    ASSERT_NE(v, 0u);
    mixer.PlayVoice(v, false);
    auto out = Render(200);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[99 * 2 + 1], 0.5f);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.0f);
    EXPECT_FALSE(mixer.IsVoicePlaying(v));
}

TEST_F(cMixerTest, LoopingVoiceKeepsSounding)
{
    uint32_t v = mixer.CreateVoice(Constant(kMixRate, 100, 0.25f));
    mixer.PlayVoice(v, true);
    auto out = Render(1000);
    EXPECT_FLOAT_EQ(out[999 * 2], 0.25f);
    EXPECT_TRUE(mixer.IsVoicePlaying(v));
}

TEST_F(cMixerTest, HalfRateSoundLastsTwiceAsLong)
{
    uint32_t v = mixer.CreateVoice(Constant(kMixRate / 2, 100, 0.5f));
    mixer.PlayVoice(v, false);
    auto out = Render(400);
    // 100 frames at half the mixer's rate cover 200 output frames; the two checks keep clear of
    // the edge itself.
    EXPECT_FLOAT_EQ(out[190 * 2], 0.5f);
    EXPECT_FLOAT_EQ(out[201 * 2], 0.0f);
}

TEST_F(cMixerTest, VolumeAndPanScaleChannels)
{
    uint32_t v = mixer.CreateVoice(Constant(kMixRate, 100, 1.0f));
    mixer.SetVoiceVolume(v, -2000); // -20 dB = 0.1
    mixer.SetVoicePan(v, 0.5f);
    mixer.PlayVoice(v, false);
    auto out = Render(10);
    // Panning right lowers the left side only: 1.0 * 0.1 * 0.5 = 0.05, while the right keeps 0.1.
    EXPECT_NEAR(out[0], 0.05f, 1e-6);
    EXPECT_NEAR(out[1], 0.1f, 1e-6);
    EXPECT_EQ(mixer.GetVoiceVolume(v), -2000);
    // Volumes are held at -10000 or above, and that floor is exact silence, not the 0.00001 that
    // -100 dB would give.
    mixer.SetVoiceVolume(v, -12000);
    EXPECT_EQ(mixer.GetVoiceVolume(v), -10000);
    EXPECT_EQ(VolumeToGain(-10000), 0.0f);
}

TEST_F(cMixerTest, SumIsClippedAndDestroyedVoiceIsGone)
{
    uint32_t a = mixer.CreateVoice(Constant(kMixRate, 100, 0.8f));
    uint32_t b = mixer.CreateVoice(Constant(kMixRate, 100, 0.8f, 2));
    mixer.PlayVoice(a, false);
    mixer.PlayVoice(b, false);
    auto out = Render(10);
    // 0.8 + 0.8 = 1.6 is cut to 1.0; with one voice destroyed, 0.8 comes through whole.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    mixer.DestroyVoice(a);
    EXPECT_FALSE(mixer.VoiceExists(a));
    mixer.PlayVoice(a, false); // a stale id is ignored
    mixer.SetVoicePosition(b, 0);
    out = Render(10);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
}

TEST_F(cMixerTest, SourcesAddIntoTheMix)
{
    struct cDc : cAudioSource {
        void Render(float* out, int frames) override
        {
            // A source adds to the samples, since assigning would wipe out what is already mixed.
            for (int i = 0; i < frames * 2; ++i)
                out[i] += 0.125f;
        }
    } dc;
    mixer.AddSource(&dc);
    auto out = Render(4);
    EXPECT_FLOAT_EQ(out[7], 0.125f);
    // The mixer outlives this local source and was given its address, so it is removed before the
    // test returns.
    mixer.RemoveSource(&dc);
    out = Render(4);
    EXPECT_FLOAT_EQ(out[7], 0.0f);
}

} // namespace

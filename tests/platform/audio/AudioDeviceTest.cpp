/*
 * Checks that the audio output counts its opens, so that only the last close shuts it, and that a
 * real device draws samples from the shared mixer. The null or real choice outlasts a test, so it
 * is made again before each first open.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace {

// Runs with SDL's dummy driver (scripts/test sets SDL_AUDIODRIVER=dummy).
TEST(AudioDevice, OpensAreCountedAndNullDeviceStandsIn)
{
    AudioUseNullDevice(false);
    ASSERT_TRUE(AudioDeviceOpen());
    EXPECT_TRUE(AudioDeviceOpen());
    EXPECT_FALSE(AudioDeviceName().empty());
    AudioDeviceClose();
    EXPECT_TRUE(AudioDeviceIsOpen());
    AudioDeviceClose();
    EXPECT_FALSE(AudioDeviceIsOpen());
    AudioDeviceClose(); // one close too many is harmless

    AudioUseNullDevice(true);
    ASSERT_TRUE(AudioDeviceOpen());
    EXPECT_TRUE(AudioDeviceIsNull());
    EXPECT_EQ(AudioDeviceName(), "null");
    AudioDeviceClose();
}

TEST(AudioDevice, RealDevicePullsTheMixer)
{
    AudioUseNullDevice(false);
    ASSERT_TRUE(AudioDeviceOpen());
    if (AudioDeviceIsNull()) {
        // The skip leaves the test at once, so the open is balanced here first.
        AudioDeviceClose();
        GTEST_SKIP() << "no SDL audio driver";
    }
    auto sound = std::make_shared<cPcmSound>();
    sound->vSamples.assign(kMixRate * 10, 0.1f);
    uint32_t v = AudioMixer().CreateVoice(sound);
    AudioMixer().PlayVoice(v, false);
    // The bounded count lets a driver that never pulls fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 2000 && AudioMixer().GetVoicePosition(v) < 2048; ++i)
        SysSleep(1);
    EXPECT_GE(AudioMixer().GetVoicePosition(v), 2048.0);
    AudioDeviceClose();
    AudioMixer().DestroyVoice(v);
}

} // namespace

#include "platform/audio/AudioDevice.h"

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

} // namespace

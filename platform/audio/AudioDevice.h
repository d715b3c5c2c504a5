// The program's one audio output device.
//
// AudioDeviceOpen opens an SDL2 playback device (44,100 Hz stereo float)
// whose callback pulls frames from AudioMixer(). When no device can be
// opened, or when the null device was asked for, a null device stands in:
// the mixer keeps working but nothing pulls frames from it, so sounds are
// silent and nothing fails. Opens and closes are counted: the sound effects,
// the music player and the previews each open it, and the device closes with
// the last close. Call from the UI thread.
#pragma once

#include <string>

// True when a device (real or null) is open afterwards.
bool AudioDeviceOpen();
void AudioDeviceClose();
bool AudioDeviceIsOpen();
// True while the open device is the null device.
bool AudioDeviceIsNull();
// The SDL driver's name, or "null".
std::string AudioDeviceName();

// Tests render offline: with this set, the next open gives the null device.
void AudioUseNullDevice(bool useNull);

/*
 * Keeps one counted SDL playback device behind a mutex. The first open starts SDL audio or settles
 * for no device, later opens only raise the count, and the last close tears it down. While a
 * device runs, SDL's audio thread calls MixCallback, which never takes the device lock, so closing
 * under that lock can wait for a running callback without deadlock.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <mutex>

namespace {

std::mutex g_DeviceMutex;
int g_nOpenCount = 0;
SDL_AudioDeviceID g_Device = 0;
bool g_bUseNull = false;
std::string g_strName;

void SDLCALL MixCallback(void*, Uint8* stream, int len)
{
    // len is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
    AudioMixer().Render(reinterpret_cast<float*>(stream),
                        len / static_cast<int>(sizeof(float) * kMixChannels));
}

bool OpenSdlDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        AudioLog(std::string("Audio : SDL_InitSubSystem ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = MixCallback;
    // The final 0 allows no format changes: SDL converts for the hardware, so the callback can
    // rely on the wanted rate and layout.
    g_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_Device == 0) {
        AudioLog(std::string("Audio : SDL_OpenAudioDevice ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    g_strName = driver ? driver : "sdl";
    // SDL opens devices paused; callbacks start here.
    SDL_PauseAudioDevice(g_Device, 0);
    return true;
}

} // namespace

bool AudioDeviceOpen()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    // The null fallback counts as an open too, and needs its own close.
    if (g_nOpenCount++ > 0)
        return true;
    if (g_bUseNull || !OpenSdlDevice()) {
        g_Device = 0;
        g_strName = "null";
    }
    return true;
}

void AudioDeviceClose()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    if (g_nOpenCount == 0 || --g_nOpenCount > 0)
        return;
    if (g_Device != 0) {
        SDL_CloseAudioDevice(g_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_Device = 0;
    }
    g_strName.clear();
}

bool AudioDeviceIsOpen()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    return g_nOpenCount > 0;
}

bool AudioDeviceIsNull()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    return g_nOpenCount > 0 && g_Device == 0;
}

std::string AudioDeviceName()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    return g_strName;
}

void AudioUseNullDevice(bool useNull)
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    g_bUseNull = useNull;
}

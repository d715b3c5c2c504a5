/*
 * Loads wave files into mixer voices and plays them through table slots. DS_Init opens the device
 * and must come first; DS_LoadSounds then keeps the addresses of the caller's table and info list
 * in g_DSound and has DS_CreateSound fill each slot that has no buffers yet. There the file is
 * decoded once for voice 0, and the other voices are duplicated from it. The play and volume calls
 * turn a slot and buffer number into a voice handle through VoiceOf, where 0 means no voice, and
 * hand it to the mixer.
 */
#include "game/core/Sound.h"

#include "common/Log.h"
#include "common/MidiStream.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>

cVector<DSSOUNDDATA> g_vSound;
cVector<DSSOUNDINFO> g_vSoundInfo;

namespace {

// A buffer index that names an existing voice of the slot, or 0.
uint32_t VoiceOf(DSSOUNDDATA& slot, int buffer)
{
    if (!slot.lpBuffers || buffer < 0 ||
        static_cast<size_t>(buffer) >= slot.lpBuffers->vVoices.size())
        return 0;
    return slot.lpBuffers->vVoices[buffer];
}

} // namespace

bool DS_Init(void* window, int, int, int)
{
    ConnectAudioLog();
    if (g_DSound.bDevice)
        return true;
    if (!AudioDeviceOpen()) {
        ECLog("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    g_DSound.bDevice = true;
    g_DSound.hWnd = window;
    // DS_PlayCursorSE tests lpTable for null, so it stays quiet until DS_LoadSounds has supplied a
    // table.
    g_DSound.lpTable = nullptr;
    g_DSound.lpInfo = nullptr;
    return true;
}

int DS_LoadSounds(cVector<DSSOUNDDATA>& table, cVector<DSSOUNDINFO>& info, int volume)
{
    // Only the addresses are kept, so both vectors must outlive their use through g_DSound. info
    // is read with the table's index and needs an entry for each slot that gets loaded.
    g_DSound.lpTable = &table;
    g_DSound.lpInfo = &info;
    for (size_t i = 0; i < table.size(); ++i) {
        DSSOUNDDATA& slot = table[static_cast<long long>(i)];
        if (slot.lpBuffers)
            continue;
        DSSOUNDINFO& in = info[static_cast<long long>(i)];
        // A nonzero volume argument overrides the entry's own nVolume; 0 lets the entry decide.
        DS_CreateSound(slot, in.szFileName.c_str(), in.nBuffers, volume != 0 ? volume : in.nVolume);
    }
    return 1;
}

bool DS_CreateSound(DSSOUNDDATA& slot, const char* path, int buffers, int volume)
{
    if (!g_DSound.bDevice)
        return true;
    DS_ReleaseSound(slot);
    slot = DSSOUNDDATA{};
    // A slot needs its data buffer; a count below 1 has no room for it.
    if (buffers < 1) {
        ECLogF("%sのメモリ確保失敗！", U8(path).c_str());
        return false;
    }
    slot.lpBuffers = std::make_shared<DSBUFFERS>();
    std::vector<uint32_t>& voices = slot.lpBuffers->vVoices;
    // Voices start at 0, so a slot whose file fails to load keeps its buffers but VoiceOf finds
    // nothing to play in it, and DS_LoadSounds passes over it next time.
    voices.assign(static_cast<size_t>(buffers), 0);
    if (!DS_CreateBuffer(voices[0], path))
        return false;
    for (int j = 1; j < buffers; ++j) {
        if (!DS_DuplicateBuffer(voices[j], voices[0])) {
            ECLogF("%sのメモリ共用バッファの生成失敗！", U8(path).c_str());
            return false;
        }
    }
    slot.nBuffers = buffers;
    slot.szFileName = path;
    if (volume != 0)
        for (int j = 0; j < buffers; ++j)
            DS_SetVolume(slot, j, volume, 0);
    return true;
}

bool DS_CreateBuffer(uint32_t& buffer, const char* path)
{
    if (!g_DSound.bDevice)
        return true;
    WAVEDATA wave;
    std::string reason;
    if (!DS_ReadWave(path, wave, &reason)) {
        ECLogF("%s読み込み失敗！ (%s)", U8(path).c_str(), reason.c_str());
        return false;
    }
    std::shared_ptr<cPcmSound> pcm = WaveToPcm(wave);
    DS_FreeWave(wave);
    if (!pcm || pcm->Frames() == 0 || !(buffer = AudioMixer().CreateVoice(pcm))) {
        ECLogF("%s生成失敗！", U8(path).c_str());
        return false;
    }
    return true;
}

bool DS_ReadWave(const char* path, WAVEDATA& wave, std::string* reason)
{
    std::optional<std::string> host = ResolveProjectPath(path ? path : "");
    if (!host) {
        if (reason)
            *reason = "cannot open";
        return false;
    }
    return ReadWaveFile(*host, wave, reason);
}

void DS_FreeWave(WAVEDATA& wave)
{
    wave.vData.clear();
    wave.vData.shrink_to_fit();
}

void DS_Play(DSSOUNDDATA& slot, uint32_t flags)
{
    if (!g_DSound.bDevice)
        return;
    std::lock_guard<std::mutex> lock(DS_Lock());
    uint32_t voice = VoiceOf(slot, slot.nNext);
    if (voice == 0)
        return;
    cAudioMixer& mixer = AudioMixer();
    mixer.StopVoice(voice);
    mixer.SetVoicePosition(voice, 0);
    mixer.PlayVoice(voice, (flags & DSBPLAY_LOOPING) != 0);
    // With nBuffers 3, successive plays use voices 0, 1, 2 and then 0 again.
    if (++slot.nNext >= slot.nBuffers)
        slot.nNext = 0;
}

int DS_SetVolume(DSSOUNDDATA& slot, int buffer, int volume, int relative)
{
    if (!g_DSound.bDevice)
        return 0;
    uint32_t voice = VoiceOf(slot, buffer);
    if (voice == 0)
        return 0;
    // A relative change is added before the clamp: at -500, a change of -300 gives -800, while
    // +600 gives 100, which is cut to 0.
    if (relative == 1)
        volume += DS_GetVolume(slot, buffer);
    volume = std::clamp(volume, -10000, 0);
    AudioMixer().SetVoiceVolume(voice, volume);
    return volume;
}

int DS_GetVolume(DSSOUNDDATA& slot, int buffer)
{
    if (!g_DSound.bDevice)
        return 0;
    uint32_t voice = VoiceOf(slot, buffer);
    return voice ? AudioMixer().GetVoiceVolume(voice) : 0;
}

bool DS_DuplicateBuffer(uint32_t& buffer, uint32_t source)
{
    cAudioMixer& mixer = AudioMixer();
    std::shared_ptr<const cPcmSound> sound = mixer.VoiceSound(source);
    buffer = sound ? mixer.CreateVoice(sound) : 0;
    if (buffer)
        mixer.SetVoiceVolume(buffer, mixer.GetVoiceVolume(source));
    return buffer != 0;
}

void DS_PlayCursorSE(uint32_t directionWord, int which, int slot)
{
    if (!g_DSound.bDevice || !g_DSound.lpTable)
        return;
    cVector<DSSOUNDDATA>& table = *g_DSound.lpTable;
    // The axes are tested apart: with which 3, a diagonal word such as 1 | 4 starts the sound
    // twice and uses two turns of nNext.
    if ((which & 1) && (directionWord & (1 | 2)))
        DS_Play(table[slot], 0);
    if ((which & 2) && (directionWord & (4 | 8)))
        DS_Play(table[slot], 0);
}

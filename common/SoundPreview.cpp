/*
 * Plays WAV and MIDI previews from a table of slots, and frees the sound-effect table. A slot
 * refers to its device by id; the device itself is owned by the global map g_Devices.
 * PlayMCISoundFile picks the device type from the extension, ChangeSound stops what plays and
 * opens the new file, and PlayMCISound starts it. InitMCISound has to run first, because opening,
 * playing and stopping return early while bEnabled is 0. The sound-effect part keeps its own state
 * in g_DSound.
 */
#include "common/SoundPreview.h"

#include "common/Log.h"
#include "common/MidiStream.h"
#include "common/Path.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavReader.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <cstring>
#include <map>

namespace {

// An open preview device.
class cMciDevice {
public:
    // Gives back the AudioDeviceOpen that MakeDevice did just before building the object. A base
    // destructor runs after the derived one, so a wave's voice is destroyed before the audio
    // device is closed.
    virtual ~cMciDevice() { AudioDeviceClose(); }
    virtual void Play(const MCINOTIFY& notify, uint32_t deviceId, bool keepPosition, uint32_t fromMs) = 0;
    // Stops and seeks to the start.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual int64_t PositionMs() const = 0;
    virtual bool IsPlaying() const = 0;
};

class cMciWave : public cMciDevice {
public:
    // The rate is read in the initialiser list because the body moves pcm away.
    explicit cMciWave(std::shared_ptr<cPcmSound> pcm) : m_nRate(pcm->nRate)
    {
        m_nVoice = AudioMixer().CreateVoice(std::move(pcm));
    }
    ~cMciWave() override { AudioMixer().DestroyVoice(m_nVoice); }
    void Play(const MCINOTIFY&, uint32_t, bool keepPosition, uint32_t fromMs) override
    {
        // Milliseconds become a sample position: 500 ms at a rate of 44100 gives 22050. The cast
        // to double comes before the multiplication, which could overflow 32 bits. With
        // keepPosition the voice goes on from where Pause left it.
        if (!keepPosition)
            AudioMixer().SetVoicePosition(m_nVoice, static_cast<double>(fromMs) * m_nRate / 1000.0);
        AudioMixer().PlayVoice(m_nVoice, false);
    }
    void Stop() override
    {
        AudioMixer().StopVoice(m_nVoice);
        AudioMixer().SetVoicePosition(m_nVoice, 0);
    }
    void Pause() override { AudioMixer().StopVoice(m_nVoice); }
    int64_t PositionMs() const override
    {
        return static_cast<int64_t>(AudioMixer().GetVoicePosition(m_nVoice) * 1000.0 / m_nRate);
    }
    bool IsPlaying() const override { return AudioMixer().IsVoicePlaying(m_nVoice); }

private:
    uint32_t m_nVoice = 0;
    int m_nRate;
};

// MIDI previews start from the beginning or resume a pause; a sequencer
// position other than the start is not offered.
class cMciSequencer : public cMciDevice {
public:
    explicit cMciSequencer(std::unique_ptr<cMidiStream> stream) : m_pStream(std::move(stream)) {}
    void Play(const MCINOTIFY& notify, uint32_t deviceId, bool keepPosition, uint32_t) override
    {
        // The end is seen on the player's worker thread: the notice is
        // posted, never run there.
        if (notify)
            m_pStream->SetEndHandler([notify, deviceId] {
                SysWnd().Post(notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<intptr_t>(deviceId));
            });
        else
            m_pStream->SetEndHandler(nullptr);
        // A paused stream would resume where it was; a full stop first makes Play begin at the
        // start.
        if (!keepPosition && m_pStream->GetState() == cMidiStream::STATE_PAUSED)
            m_pStream->Stop(false);
        m_pStream->Play(false);
    }
    void Stop() override { m_pStream->Stop(false); }
    void Pause() override { m_pStream->Stop(true); }
    int64_t PositionMs() const override { return 0; }
    bool IsPlaying() const override { return m_pStream->GetState() == cMidiStream::STATE_PLAYING; }

private:
    std::unique_ptr<cMidiStream> m_pStream;
};

std::map<uint32_t, std::unique_ptr<cMciDevice>> g_Devices;
uint32_t g_nNextDeviceId = 1;

std::unique_ptr<cMciDevice> MakeDevice(const std::string& type, const std::string& file)
{
    if (type == "waveaudio") {
        std::optional<std::string> host = ResolveProjectPath(file);
        WAVEDATA wave;
        std::string reason;
        if (!host || !ReadWaveFile(*host, wave, &reason)) {
            ReportLog("MCI %s : %s", U8(file).c_str(), host ? reason.c_str() : "cannot open");
            return nullptr;
        }
        std::shared_ptr<cPcmSound> pcm = WaveToPcm(wave);
        if (!pcm)
            return nullptr;
        // Opened only once the file has been read and converted, so the failed returns above leave
        // no open without its matching close.
        AudioDeviceOpen();
        return std::make_unique<cMciWave>(std::move(pcm));
    }
    if (type == "sequencer") {
        auto stream = std::make_unique<cMidiStream>(file);
        if (!stream->HasImage())
            return nullptr;
        AudioDeviceOpen();
        return std::make_unique<cMciSequencer>(std::move(stream));
    }
    return nullptr;
}

// Opens the slot's device from its type and file; false leaves the id 0.
bool OpenSlot(MCISLOT& slot)
{
    slot.wDeviceID = 0;
    std::unique_ptr<cMciDevice> dev = MakeDevice(slot.strDeviceType, slot.strElementName);
    if (!dev)
        return false;
    slot.wDeviceID = g_nNextDeviceId++;
    // Id 0 means a closed slot, so when the counter wraps after 4294967295 it restarts at 1.
    if (g_nNextDeviceId == 0)
        g_nNextDeviceId = 1;
    g_Devices[slot.wDeviceID] = std::move(dev);
    return true;
}

// Closing a slot that is not open counts as success; false means the slot had an id that the map
// did not know. The id is 0 afterwards in both cases.
bool CloseSlot(MCISLOT& slot)
{
    if (slot.wDeviceID == 0)
        return true;
    bool found = g_Devices.erase(slot.wDeviceID) > 0;
    slot.wDeviceID = 0;
    return found;
}

cMciDevice* DeviceOf(const MCISLOT& slot)
{
    auto it = g_Devices.find(slot.wDeviceID);
    return it == g_Devices.end() ? nullptr : it->second.get();
}

} // namespace

void InitMCISound(MCISOUND& player)
{
    ConnectAudioLog();
    player.bEnabled = 1;
    player.nPlaying = -1;
}

void ReleaseMCISound(MCISOUND& player)
{
    CloseMCISound(player);
    player.bEnabled = 0;
}

bool OpenMCISound(MCISOUND& player, const char* deviceType, const std::vector<std::string>& files)
{
    if (!player.bEnabled)
        return true;
    // The slots hold only ids, so the devices are closed before the table is reset; otherwise they
    // would stay open in g_Devices with no slot to reach them.
    CloseMCISound(player);
    player.vSlots.Reset(static_cast<unsigned>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        MCISLOT& slot = player.vSlots[static_cast<long long>(i)];
        slot.strDeviceType = deviceType ? deviceType : "";
        slot.strElementName = files[i];
        // A file that does not open leaves an empty slot in its place, so later files keep the
        // slot number of their position in the list, and the call still returns true.
        if (!OpenSlot(slot))
            slot = MCISLOT{};
    }
    player.nPlaying = -1;
    player.nSlots = static_cast<int>(files.size());
    return true;
}

bool ChangeSound(MCISOUND& player, int slot, const char* deviceType, const std::string& file)
{
    if (!player.bEnabled)
        return true;
    if (player.vSlots.empty())
        return false;
    // Stopping comes before closing because StopMCISound finds the device through the playing
    // slot's id.
    StopMCISound(player, false);
    std::string type = deviceType ? deviceType : "";
    if (type != "sequencer") {
        MCISLOT& s = player.vSlots[slot];
        if (!CloseSlot(s))
            ECLogF("MCI_CLOSE失敗！ %d", slot);
        s = MCISLOT{};
    } else {
        // One sequencer at a time: every other device closes first.
        for (MCISLOT& s : player.vSlots)
            CloseSlot(s);
    }
    MCISLOT& s = player.vSlots[slot];
    s.strDeviceType = type;
    s.strElementName = file;
    if (!OpenSlot(s)) {
        ECLogF("ChangeSound失敗！ %s", U8(file).c_str());
        return false;
    }
    return true;
}

void PlayMCISound(const MCINOTIFY& notify, MCISOUND& player, int slot, bool withNotify,
                  bool keepPosition, uint32_t from)
{
    if (!player.bEnabled || player.vSlots.empty())
        return;
    // A paused player has nPlaying -1, so this stop, which rewinds, is skipped and a call with
    // keepPosition can resume.
    if (player.nPlaying >= 0)
        StopMCISound(player, false);
    MCISLOT& s = player.vSlots[slot];
    if (cMciDevice* dev = DeviceOf(s))
        dev->Play(withNotify ? notify : MCINOTIFY{}, s.wDeviceID, keepPosition, from);
    player.nPlaying = slot;
}

void StopMCISound(MCISOUND& player, bool pause)
{
    if (!player.bEnabled || player.nPlaying < 0)
        return;
    // Null when the playing slot lies outside the table or its device is not open; a stop then
    // logs the failure, and a pause only clears nPlaying.
    cMciDevice* dev = player.vSlots.InRange(player.nPlaying) ? DeviceOf(player.vSlots[player.nPlaying]) : nullptr;
    if (!pause) {
        unsigned result = dev ? 0u : 263u; // 263: the device id is not open
        if (dev)
            dev->Stop();
        if (result == 0)
            ECLogF("Stop成功！ mr = %8x stop =%d", result, player.nPlaying);
        else
            ECLogF("Stop失敗！ mr = %8x stop =%d", result, player.nPlaying);
    } else if (dev) {
        dev->Pause();
    }
    player.nPlaying = -1;
}

void CloseMCISound(MCISOUND& player)
{
    for (MCISLOT& s : player.vSlots)
        CloseSlot(s);
    player.vSlots.clear();
    player.nSlots = 0;
    player.nPlaying = -1;
}

bool PlayMCISoundFile(const MCINOTIFY& notify, MCISOUND& player, int slot, const std::string& file,
                      uint32_t from)
{
    if (!player.bEnabled)
        return true;
    std::string ext, path = file;
    const char* type;
    bool withNotify;
    if (!GetExtension(ext, file))
        return false;
    // Only all-lower or all-upper extensions match; Mid or Wav returns false before the current
    // sound is touched.
    if (ext == "mid" || ext == "MID") {
        ChangeExtension(path, file, "mid");
        type = "sequencer";
        withNotify = true;
    } else if (ext == "wav" || ext == "WAV") {
        type = "waveaudio";
        withNotify = false;
    } else {
        return false;
    }
    if (!ChangeSound(player, slot, type, path))
        return false;
    PlayMCISound(notify, player, slot, withNotify, false, from);
    return true;
}

int64_t MCIDevicePositionMs(uint32_t deviceId)
{
    auto it = g_Devices.find(deviceId);
    return it == g_Devices.end() ? -1 : it->second->PositionMs();
}

bool MCIDeviceIsPlaying(uint32_t deviceId)
{
    auto it = g_Devices.find(deviceId);
    return it != g_Devices.end() && it->second->IsPlaying();
}

// --- The sound-effect table ---------------------------------------------------

DSOUNDSTATE g_DSound;

std::mutex& DS_Lock()
{
    static std::mutex lock;
    return lock;
}

void DS_ReleaseSound(DSSOUNDDATA& slot)
{
    if (!g_DSound.bDevice || !slot.lpBuffers)
        return;
    std::lock_guard<std::mutex> lock(DS_Lock());
    std::vector<uint32_t>& voices = slot.lpBuffers->vVoices;
    // The voices that share data go first and entry 0, which holds the data, goes last. Resetting
    // lpBuffers afterwards makes a second release of the slot return at once.
    for (size_t j = 1; j < voices.size(); ++j)
        AudioMixer().DestroyVoice(voices[j]);
    if (!voices.empty())
        AudioMixer().DestroyVoice(voices[0]);
    slot.lpBuffers.reset();
}

void DS_Release()
{
    if (!g_DSound.bDevice)
        return;
    // The lock is not held here: DS_ReleaseSound takes it for each slot, and one thread must not
    // lock a std::mutex twice.
    if (g_DSound.lpTable) {
        cVector<DSSOUNDDATA>& table = *g_DSound.lpTable;
        for (size_t i = 0; i < table.size(); ++i)
            DS_ReleaseSound(table[static_cast<long long>(i)]);
    }
    AudioDeviceClose();
    // Done last, since DS_ReleaseSound does nothing once bDevice is false. It also makes a second
    // DS_Release return at once.
    g_DSound = DSOUNDSTATE{};
}

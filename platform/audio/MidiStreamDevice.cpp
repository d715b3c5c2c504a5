/*
 * Plays queued MIDI stream buffers through one shared FluidSynth instance that the mixer drives as
 * a source. Callers open a device, prepare headers, queue them with Out and call Restart; from
 * then on Render, on the thread that pulls the mixer, asks each device to dispatch its due events,
 * synthesises up to the next one and advances the clocks. Finished buffers are flagged done, and
 * events marked for callback post a message to the thread named at Open. Render arrives holding
 * the mixer's lock and then takes g_MidiMutex, so code holding g_MidiMutex must not call the
 * mixer.
 */
#include "platform/audio/MidiStreamDevice.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioMixer.h"
#include "platform/system/ThreadQueue.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// One lock for the synthesiser and every device: the audio thread renders and
// times events under it, the callers queue and control under it.
std::mutex g_MidiMutex;
std::string g_strSoundFont;
// Sum of m_nPending over the devices. It is atomic because MidiPendingCallbacks reads it without
// the lock.
std::atomic<int> g_nPending{0};

uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void FluidLog(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        AudioLog(std::string("FluidSynth : ") + message);
}

// The synthesiser as a mixer source. Made once, at the first device open.
class cMidiSynth : public cAudioSource {
public:
    static cMidiSynth& Get()
    {
        // Made once with its SoundFont and never destroyed: devices held by
        // static objects still close themselves during the program's exit.
        static cMidiSynth* synth = new cMidiSynth;
        return *synth;
    }
    ~cMidiSynth() override
    {
        AudioMixer().RemoveSource(this);
        if (m_pSynth)
            delete_fluid_synth(m_pSynth);
        if (m_pSettings)
            delete_fluid_settings(m_pSettings);
    }

    bool Ready() const { return m_pSynth != nullptr; }
    // Attach and Detach expect g_MidiMutex to be held, since Render walks this list under it.
    void Attach(cMidiStreamDevice* d) { m_vDevices.push_back(d); }
    void Detach(cMidiStreamDevice* d)
    {
        m_vDevices.erase(std::remove(m_vDevices.begin(), m_vDevices.end(), d), m_vDevices.end());
    }

    void ShortMessage(uint32_t msg);
    void LongMessage(const uint8_t* data, uint32_t len);
    void SilenceAll();

    void Render(float* out, int frames) override;

private:
    cMidiSynth();
    std::vector<cMidiStreamDevice*> m_vDevices;
    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pSynth = nullptr;
    std::vector<float> m_vBuf;
};

cMidiSynth::cMidiSynth()
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, FluidLog, nullptr);
    m_pSettings = new_fluid_settings();
    if (!m_pSettings)
        return;
    fluid_settings_setnum(m_pSettings, "synth.sample-rate", kMixRate);
    fluid_settings_setnum(m_pSettings, "synth.gain", 0.5);
    // FluidSynth's own locking is off, so once the synthesiser is a mixer source, calls into it
    // must be made under g_MidiMutex.
    fluid_settings_setint(m_pSettings, "synth.threadsafe-api", 0);
    fluid_settings_setint(m_pSettings, "synth.chorus.active", 0);
    m_pSynth = new_fluid_synth(m_pSettings);
    if (!m_pSynth)
        return;
    std::string sf = MidiSoundFontPath();
    if (fluid_synth_sfload(m_pSynth, sf.c_str(), 1) == FLUID_FAILED) {
        AudioLog("MIDI : SoundFont " + sf + " が読み込めません");
        // A null m_pSynth is what Ready reports as failure. The instance is made only once, so the
        // load is not tried again.
        delete_fluid_synth(m_pSynth);
        m_pSynth = nullptr;
        return;
    }
    // Registered last, so the mixer cannot render a synthesiser that is still loading.
    AudioMixer().AddSource(this);
}

void cMidiSynth::ShortMessage(uint32_t msg)
{
    // The status is in the low byte and the data bytes follow: 0x7F3C90 is note-on, channel 0, key
    // 60, velocity 127.
    int status = msg & 0xFF;
    int ch = status & 0x0F;
    int d1 = (msg >> 8) & 0x7F;
    int d2 = (msg >> 16) & 0x7F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_pSynth, ch, d1); break;
    case 0x90: fluid_synth_noteon(m_pSynth, ch, d1, d2); break;
    case 0xA0: fluid_synth_key_pressure(m_pSynth, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(m_pSynth, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(m_pSynth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(m_pSynth, ch, d1); break;
    // The first data byte holds the low 7 bits: 0x00 and 0x40 make 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(m_pSynth, ch, d1 | (d2 << 7)); break;
    default: break; // meta markers (FF 2F 00) and system messages
    }
}

void cMidiSynth::LongMessage(const uint8_t* data, uint32_t len)
{
    // F0 <data> F7: the synthesiser takes the bytes between the two.
    if (len < 2 || data[0] != 0xF0)
        return;
    // A closing F7 is optional. F0 7E 7F 09 01 F7 has length 6 and passes on 4 bytes; a bare F0 F7
    // leaves none and is skipped.
    uint32_t n = len - 1;
    if (data[len - 1] == 0xF7)
        --n;
    if (n > 0)
        fluid_synth_sysex(m_pSynth, reinterpret_cast<const char*>(data + 1), static_cast<int>(n),
                          nullptr, nullptr, nullptr, 0);
}

void cMidiSynth::SilenceAll()
{
    for (int ch = 0; ch < 16; ++ch) {
        fluid_synth_cc(m_pSynth, ch, 64, 0); // sustain pedal up
        fluid_synth_all_notes_off(m_pSynth, ch);
        fluid_synth_all_sounds_off(m_pSynth, ch);
    }
}

// Renders in runs between events, so each event sounds at its own frame.
void cMidiSynth::Render(float* out, int frames)
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_pSynth)
        return;
    // With no device attached, rendering goes on while voices still sound, so their tails are not
    // cut.
    if (m_vDevices.empty() && fluid_synth_get_active_voice_count(m_pSynth) == 0)
        return;
    m_vBuf.resize(static_cast<size_t>(frames) * 2);
    int done = 0;
    while (done < frames) {
        int n = frames - done;
        // DispatchDue first sends what is due, then tells how many frames may pass before that
        // device's next event. The nearest event of all devices sets the run: with 512 frames
        // asked and an event 100 away, the runs are 100 and at most 412. The floor of 1 keeps the
        // loop moving.
        for (cMidiStreamDevice* d : m_vDevices)
            n = std::min(n, std::max(1, d->DispatchDue()));
        float* buf = m_vBuf.data() + done * 2;
        // Both channels write to the same buffer at offsets 0 and 1 with stride 2, giving
        // interleaved frames. This call overwrites, so the mix in out is kept apart and added to
        // below.
        fluid_synth_write_float(m_pSynth, n, buf, 0, 2, buf, 1, 2);
        for (cMidiStreamDevice* d : m_vDevices)
            d->Advance(n);
        done += n;
    }
    for (int i = 0; i < frames * 2; ++i)
        out[i] += m_vBuf[i];
}

} // namespace

std::string MidiErrorText(uint32_t code)
{
    switch (code) {
    case MMSYSERR_NOERROR: return "エラーはありません。";
    case MMSYSERR_ERROR: return "不明なエラーです。";
    case MMSYSERR_INVALHANDLE: return "デバイスが開かれていません。";
    case MMSYSERR_NODRIVER: return "MIDI 出力デバイスがありません。";
    case MMSYSERR_INVALPARAM: return "パラメータが正しくありません。";
    case MIDIERR_UNPREPARED: return "ヘッダーが準備されていません。";
    case MIDIERR_STILLPLAYING: return "バッファがまだ再生中です。";
    default: return "MIDI エラー " + std::to_string(code);
    }
}

void SetMidiSoundFont(const std::string& hostPath)
{
    // The path is read when the synthesiser is made at the first Open; setting it later does not
    // change the loaded SoundFont.
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    g_strSoundFont = hostPath;
}

std::string MidiSoundFontPath()
{
    {
        std::lock_guard<std::mutex> lock(g_MidiMutex);
        if (!g_strSoundFont.empty())
            return g_strSoundFont;
    }
    const char* env = std::getenv("ZMB_SOUNDFONT");
    return env && *env ? env : kDefaultSoundFont;
}

int MidiPendingCallbacks()
{
    return g_nPending.load();
}

cMidiStreamDevice::~cMidiStreamDevice()
{
    Close();
}

uint32_t cMidiStreamDevice::Open(uint32_t callbackThreadId)
{
    // Must come before the lock: the first call builds the synthesiser, which takes g_MidiMutex in
    // MidiSoundFontPath and the mixer's lock in AddSource.
    cMidiSynth& synth = cMidiSynth::Get();
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (m_bOpen)
        return MMSYSERR_ERROR;
    if (!synth.Ready())
        return MMSYSERR_NODRIVER;
    m_bOpen = true;
    // A new device stays silent until Restart, so buffers can be queued first.
    m_bPaused = true;
    m_nCallbackThread = callbackThreadId;
    m_nDivision = 96;
    // Microseconds per quarter note, 120 beats a minute. With 96 ticks per quarter, one tick lasts
    // 44100 * 0.5 / 96 = 229.6875 frames.
    m_nTempo = 500000;
    m_dqQueue.clear();
    m_nOffset = 0;
    m_bHaveDelta = false;
    m_dWait = 0;
    synth.Attach(this);
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Close()
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    RetireAll();
    cMidiSynth::Get().Detach(this);
    m_bOpen = false;
    // Callbacks not yet acknowledged leave the global count here. A late CallbackDone then finds
    // m_nPending at 0 and changes nothing.
    g_nPending -= m_nPending;
    m_nPending = 0;
    return MMSYSERR_NOERROR;
}

bool cMidiStreamDevice::IsOpen() const
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    return m_bOpen;
}

uint32_t cMidiStreamDevice::SetTimeDiv(uint32_t division)
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    division &= 0xFFFF;
    // The top bit selects the frames-per-second form, whose low byte is ticks per frame; zero in
    // either form would make FramesPerTick divide by zero or return 0.
    if (division == 0 || ((division & 0x8000) && (division & 0xFF) == 0))
        return MMSYSERR_INVALPARAM;
    m_nDivision = division;
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::GetTempo() const
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    return m_nTempo;
}

uint32_t cMidiStreamDevice::Prepare(MIDIHDR* hdr)
{
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    hdr->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Unprepare(MIDIHDR* hdr)
{
    if (!hdr)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    // The queue still holds this pointer, so the caller must keep the header and its data until
    // the buffer is retired.
    if (hdr->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    hdr->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Out(MIDIHDR* hdr)
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    if (!hdr || !hdr->lpData || hdr->dwBytesRecorded > hdr->dwBufferLength)
        return MMSYSERR_INVALPARAM;
    if (!(hdr->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    if (hdr->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    // The header itself is queued, not a copy. It belongs to the device until Retire swaps the
    // in-queue flag for the done flag.
    hdr->dwFlags = (hdr->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    m_dqQueue.push_back(hdr);
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Restart()
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    m_bPaused = false;
    return MMSYSERR_NOERROR;
}

bool cMidiStreamDevice::IsQueued(const MIDIHDR* hdr) const
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    return hdr && (hdr->dwFlags & MHDR_INQUEUE) != 0;
}

uint32_t cMidiStreamDevice::Pause()
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    // Queue, offset and remaining wait are kept, so Restart goes on from the same tick. A second
    // Pause sends nothing.
    if (!m_bPaused) {
        m_bPaused = true;
        cMidiSynth& synth = cMidiSynth::Get();
        // Pedal up first: a held pedal keeps released notes sounding.
        for (int ch = 0; ch < 16; ++ch) {
            synth.ShortMessage(0xB0 | ch | (64 << 8));  // sustain pedal up
            synth.ShortMessage(0xB0 | ch | (123 << 8)); // all notes off
        }
    }
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Stop()
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (!m_bOpen)
        return MMSYSERR_INVALHANDLE;
    // Buffers come back flagged done though unplayed, and no callbacks are posted for their
    // remaining events. The time division is kept.
    RetireAll();
    m_bPaused = true;
    m_nTempo = 500000; // a rewound song starts at the default tempo
    cMidiSynth::Get().SilenceAll();
    return MMSYSERR_NOERROR;
}

uint32_t cMidiStreamDevice::Reset()
{
    return Stop();
}

// The receiver calls this once for each position message it has handled, which balances the
// increments in DispatchEvent.
void cMidiStreamDevice::CallbackDone()
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    if (m_nPending > 0) {
        --m_nPending;
        --g_nPending;
    }
}

int cMidiStreamDevice::QueuedBuffers() const
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    return static_cast<int>(m_dqQueue.size());
}

bool cMidiStreamDevice::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(g_MidiMutex);
    return m_bOpen && !m_bPaused;
}

double cMidiStreamDevice::FramesPerTick() const
{
    if (m_nDivision & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 means 25 frames of 40 ticks, 1000 ticks a
        // second, so 44.1 output frames per tick.
        int fps = -static_cast<int8_t>(m_nDivision >> 8);
        int perFrame = m_nDivision & 0xFF;
        if (fps <= 0 || perFrame <= 0)
            return 0;
        return static_cast<double>(kMixRate) / (fps * perFrame);
    }
    return kMixRate * (m_nTempo / 1e6) / m_nDivision;
}

// Needs a non-empty queue. m_dWait is left alone, so the rounding remainder carries into the next
// buffer.
void cMidiStreamDevice::Retire()
{
    MIDIHDR* hdr = m_dqQueue.front();
    m_dqQueue.pop_front();
    hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    m_nOffset = 0;
    m_bHaveDelta = false;
}

void cMidiStreamDevice::RetireAll()
{
    while (!m_dqQueue.empty())
        Retire();
    m_dWait = 0;
}

// Reads the delta of the next event; a buffer with no whole event left is
// returned.
bool cMidiStreamDevice::LoadDelta()
{
    MIDIHDR* hdr = m_dqQueue.front();
    // An event takes at least 12 bytes: the delta at 0, four bytes that are not read, and the
    // event word at 8. The sum is 64-bit so that a large offset cannot wrap past the test.
    if (static_cast<uint64_t>(m_nOffset) + 12 > hdr->dwBytesRecorded) {
        Retire();
        return false;
    }
    // Added, not assigned, because the wait is usually a little below zero by now. At 229.6875
    // frames a tick, a run of 230 leaves -0.3125, and the next one-tick wait becomes 229.375, so
    // rounding never builds up. The tempo in force now fixes this wait; a later tempo event
    // affects only the deltas read after it.
    m_dWait += Le32(hdr->lpData + m_nOffset) * FramesPerTick();
    m_bHaveDelta = true;
    return true;
}

void cMidiStreamDevice::DispatchEvent()
{
    MIDIHDR* hdr = m_dqQueue.front();
    const uint8_t* ev = hdr->lpData + m_nOffset;
    const uint32_t word = Le32(ev + 8);
    // Kept for the callback, since the offset moves on below and Retire resets it.
    const uint32_t at = m_nOffset;
    uint64_t size = 12;
    cMidiSynth& synth = cMidiSynth::Get();
    if (word & MEVT_F_LONG) {
        uint32_t len = word & 0xFFFFFF;
        // Long data is padded to four bytes: 6 bytes take 8, making the event 20 bytes. If it runs
        // past the recorded bytes, the buffer is retired without playing it or posting its
        // callback.
        size += (len + 3u) & ~3u;
        if (m_nOffset + size > hdr->dwBytesRecorded) {
            Retire();
            return;
        }
        synth.LongMessage(ev + 12, len);
    } else {
        // The callback flag shares the type byte and is masked out, so flagged events still match
        // their type.
        uint32_t type = (word >> 24) & ~(MEVT_F_CALLBACK >> 24);
        if (type == MEVT_SHORTMSG)
            synth.ShortMessage(word & 0xFFFFFF);
        else if (type == MEVT_TEMPO && (word & 0xFFFFFF) != 0)
            m_nTempo = word & 0xFFFFFF;
    }
    m_nOffset = static_cast<uint32_t>(m_nOffset + size);
    m_bHaveDelta = false;
    // Retiring right after the last whole event means that its callback finds the buffer already
    // flagged done.
    if (m_nOffset + 12ull > hdr->dwBytesRecorded)
        Retire();
    if (word & MEVT_F_CALLBACK) {
        hdr->dwOffset = at;
        // Both counts rise before the message is posted, so a pending callback is counted by the
        // time its receiver can run.
        ++m_nPending;
        ++g_nPending;
        SysPostThreadMessage(m_nCallbackThread, MM_MOM_POSITIONCB,
                             reinterpret_cast<uintptr_t>(this), reinterpret_cast<intptr_t>(hdr));
    }
}

int cMidiStreamDevice::DispatchDue()
{
    for (;;) {
        // Checked on every turn, because the steps below may retire the last buffer. INT_MAX means
        // that this device sets no limit on the run.
        if (!m_bOpen || m_bPaused || m_dqQueue.empty())
            return INT_MAX;
        // A failed load has retired one buffer, so the loop moves on to the next.
        if (!m_bHaveDelta && !LoadDelta())
            continue;
        // Rounded up, so an event waits for the first whole frame at or after its time, and capped
        // to fit an int. Events with a zero delta fall through and go out together.
        if (m_dWait > 0)
            return static_cast<int>(std::min(std::ceil(m_dWait), 1e9));
        DispatchEvent();
    }
}

void cMidiStreamDevice::Advance(int frames)
{
    // Time passes only while a delta is loaded, so pauses and an empty queue are not charged to
    // the next event.
    if (m_bOpen && !m_bPaused && m_bHaveDelta)
        m_dWait -= frames;
}

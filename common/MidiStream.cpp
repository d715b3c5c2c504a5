/*
 * Turns a cMidi image into stream events and keeps the MIDI device fed from a worker thread. The
 * constructor loads the image and calls Open, which starts the worker, opens the device on that
 * thread's id and queues the first buffer. FillBuffer packs what DecodeEvent reads, and Refill
 * hands the result to the device. Position notices come back through WorkerProc to OnPosition,
 * which either refills or ends the song. The read position, next buffer, state and loop flag are
 * shared between threads under m_Mutex, and the methods named Locked, like Refill, expect the
 * caller to hold it.
 */
#include "common/MidiStream.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "platform/audio/AudioLog.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <cstring>

namespace {

void ReportAudioLine(const std::string& line)
{
    ReportLogText(line);
}

void PutLe32(uint8_t* p, uint32_t x)
{
    p[0] = static_cast<uint8_t>(x);
    p[1] = static_cast<uint8_t>(x >> 8);
    p[2] = static_cast<uint8_t>(x >> 16);
    p[3] = static_cast<uint8_t>(x >> 24);
}

uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The image's closing bytes FF 2F 00 read as a little-endian number, plus the callback flag.
// OnPositionLocked compares the low 24 bits to recognise the end of the song.
constexpr uint32_t kEndOfTrackWord = MEVT_F_CALLBACK | 0x002FFF;

} // namespace

void ConnectAudioLog()
{
    AudioSetLogSink(ReportAudioLine);
}

// The remembered text is one static shared by all players and threads, so it has its own lock and
// is returned as a copy.
std::string cMidiStream::GetErrorText(uint32_t code)
{
    static std::mutex lock;
    static std::string text;
    std::lock_guard<std::mutex> guard(lock);
    if (code != 0)
        text = MidiErrorText(code).substr(0, 511);
    return text;
}

// The base constructor has already read and converted the file. Without an image no worker or
// device is started, and Play and Stop return at once. The log is connected first so that lines
// from opening the device are written too.
cMidiStream::cMidiStream(const std::string& fileName) : cMidi(fileName)
{
    ConnectAudioLog();
    if (HasImage())
        Open();
}

cMidiStream::~cMidiStream()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bClosing = true;
        if (m_bDeviceOpen)
            if (uint32_t e = m_Stream.Reset())
                LogError("Reset", e);
    }
    // This runs after the lock is released, because the worker takes m_Mutex in IsClosing and
    // OnPosition and could otherwise never finish. It also comes before the check for an open
    // device, since the worker may run without one.
    StopWorker();
    if (!m_bDeviceOpen)
        return;
    for (MIDIHDR& h : m_Headers)
        if (uint32_t e = m_Stream.Unprepare(&h))
            LogError("Unprepare", e);
    if (uint32_t e = m_Stream.Close())
        LogError("Close", e);
}

// Without a synthesiser (no SoundFont) no song plays: the user learns it
// once per run, not on every song.
void cMidiStream::ReportNoSynthesiserOnce()
{
    static std::atomic<bool> shown{false};
    // The atomic exchange lets exactly one caller through, even when several players fail at the
    // same time.
    if (shown.exchange(true))
        return;
    std::string sf = MidiSoundFontPath();
    ReportLog("MIDI の音源 (SoundFont %s) が使えないため、MIDI の曲は鳴りません", sf.c_str());
    ErrorBoxF("MIDI の音源が使えないため、MIDI の曲は鳴りません。\nSoundFont: %s", sf.c_str());
}

void cMidiStream::LogError(const char* what, uint32_t code)
{
    ReportLogEC("Midi %s %s %s", U8(m_strFileName).c_str(), what, GetErrorText(code).c_str());
}

// Ends the worker and waits for it: the object is freed only after the
// worker has left it. A worker that does not end soon is a fault, logged
// once; the wait goes on.
void cMidiStream::StopWorker()
{
    if (!m_thWorker.IsRunning())
        return;
    SysPostThreadMessage(m_thWorker.GetThreadId(), WM_QUIT, 0, 0);
    uint32_t start = SysTimeMs();
    bool logged = false;
    while (!m_bWorkerDone.load()) {
        if (!logged && TimeDiffMs(SysTimeMs(), start) > 1000) {
            ReportLogEC("Midi %s 再生スレッドが終了しません", U8(m_strFileName).c_str());
            logged = true;
        }
        // A post can fail while the thread has no queue, so the quit message is repeated on each
        // pass until the worker sets its done flag.
        SysPostThreadMessage(m_thWorker.GetThreadId(), WM_QUIT, 0, 0);
        SysSleep(1);
    }
    m_thWorker.Exit();
}

unsigned cMidiStream::WorkerProc(void* arg)
{
    auto* self = static_cast<cMidiStream*>(arg);
    // Set however the worker leaves (a handler may throw).
    struct DONE {
        std::atomic<bool>& rFlag;
        ~DONE() { rFlag = true; }
    } done{self->m_bWorkerDone};
    SYSMSG msg;
    for (;;) {
        if (self->IsClosing())
            break;
        // When the wait returns without a message, the loop looks at the closing flag again, so
        // the worker can leave even if no quit message arrives.
        if (!SysWaitMessage(&msg, 100))
            continue;
        if (msg.message == WM_QUIT)
            break;
        if (msg.message == MM_MOM_POSITIONCB) {
            self->OnPosition(reinterpret_cast<MIDIHDR*>(msg.lParam));
            self->m_Stream.CallbackDone();
        }
    }
    return 0;
}

bool cMidiStream::IsClosing() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bClosing;
}

void cMidiStream::Open()
{
    // Held until the first buffer is queued. The worker needs the same lock before each wait, so
    // it handles no notice while the fields are half set.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (uint8_t i = 0; i < kBuffers; ++i) {
        m_vBuffers[i].assign(kBufferSize, 0);
        m_Headers[i] = MIDIHDR{};
        m_Headers[i].lpData = m_vBuffers[i].data();
        m_Headers[i].dwBufferLength = kBufferSize;
        m_Headers[i].dwUser = i;
    }
    // The worker's queue exists once a post to it succeeds; a worker that
    // never gets one leaves the song silent, logged.
    bool started = m_thWorker.Start(WorkerProc, this) != 0;
    for (int tries = 0; started && !SysPostThreadMessage(m_thWorker.GetThreadId(), WM_APP, 0, 0); ++tries) {
        if (tries >= kWorkerStartMs) {
            started = false;
            break;
        }
        SysSleep(1);
    }
    if (!started) {
        ReportLogEC("Midi %s Open %s", U8(m_strFileName).c_str(), "再生スレッドを開始できません");
        // Makes a worker that gets going late leave its loop at the first check.
        m_bClosing = true;
        return;
    }
    if (uint32_t e = m_Stream.Open(m_thWorker.GetThreadId())) {
        ReportLogEC("Midi %s Open %s", U8(m_strFileName).c_str(), GetErrorText(e).c_str());
        if (e == MMSYSERR_NODRIVER)
            ReportNoSynthesiserOnce();
    } else {
        m_bDeviceOpen = true;
    }
    // Bytes 12 and 13 of the image hold the division, high byte first: 01 E0 gives 480 ticks per
    // quarter note.
    uint32_t division = (m_vImage[12] << 8) | m_vImage[13];
    if (uint32_t e = m_Stream.SetTimeDiv(division))
        ReportLogEC("Midi %s Property %s", U8(m_strFileName).c_str(), GetErrorText(e).c_str());
    // The events start after the 14-byte file header and the 8-byte track header.
    m_nReadPos = 22;
    m_nState = STATE_STOPPED;
    Refill();
}

bool cMidiStream::DataRemains() const
{
    return m_nReadPos < m_vImage.size();
}

// One event of the image as the stream sees it.
struct cMidiStream::cImageEvent {
    uint32_t nDelta = 0;
    size_t nNext = 0;         // image offset after the event
    uint32_t nWord = 0;       // stream event word
    uint32_t nStreamBytes = 12;
    uint8_t nStatus = 0;
    const uint8_t* pLong = nullptr; // data bytes of a system exclusive
    uint32_t nLongLength = 0;
    bool bEmits = true;       // false: a meta event without stream event
    bool bEnd = false;        // the end-of-track event
};

// Decodes the event at src; false when the image is damaged there.
bool cMidiStream::DecodeEvent(size_t src, cImageEvent& ev) const
{
    const uint8_t* img = m_vImage.data();
    const size_t end = m_vImage.size();
    int n = DecodeVarLen(img + src, end - src, ev.nDelta);
    size_t p = src + n;
    if (n == 0 || p >= end)
        return false;
    const uint8_t status = img[p];
    ev.nStatus = status;
    uint32_t len = 0;
    size_t evLen;
    if (status == 0xF0 || status == 0xF7) {
        int m = DecodeVarLen(img + p + 1, end - p - 1, len);
        // The length, counting the status byte, must fit the low 24 bits of the event word.
        if (m == 0 || 1 + static_cast<uint64_t>(len) > 0xFFFFFF)
            return false;
        evLen = 1 + m + static_cast<size_t>(len);
        ev.pLong = img + p + 1 + m;
        ev.nLongLength = len;
        // Status byte and data are padded to a multiple of four after the 12-byte event head. With
        // len 5, 6 bytes become 8 and the event takes 20, while the event word keeps the unpadded
        // 6.
        ev.nStreamBytes = 12 + ((1 + len + 3u) & ~3u);
        ev.nWord = MEVT_F_LONG | (1 + len);
    } else if (status == 0xFF) {
        uint8_t type = p + 1 < end ? img[p + 1] : 0;
        int m = p + 2 < end ? DecodeVarLen(img + p + 2, end - p - 2, len) : 0;
        if (m == 0)
            return false;
        evLen = 2 + m + static_cast<size_t>(len);
        const uint8_t* data = img + p + 2 + m;
        ev.bEnd = type == 0x2F;
        if (ev.bEnd)
            ev.nWord = kEndOfTrackWord;
        else if (type == 0x51 && len == 3 && p + 2 + m + 3 <= end)
            ev.nWord = (MEVT_TEMPO << 24) | (data[0] << 16) | (data[1] << 8) | data[2];
        else
            ev.bEmits = false;
    } else {
        // Program change and channel pressure have one data byte, other channel messages two. The
        // bytes go in from the low end: 90 3C 40 becomes 0x403C90.
        evLen = status >= 0xC0 && status <= 0xDF ? 2 : 3;
        if (p + evLen > end)
            return false;
        ev.nWord = status | (img[p + 1] << 8) | (evLen > 2 ? img[p + 2] << 16 : 0);
    }
    if (p + evLen > end)
        return false;
    ev.nNext = p + evLen;
    return true;
}

// Packs events from the read position until the buffer is full or the
// end-of-track event is packed; returns the image bytes consumed. Meta events
// other than tempo give no stream event: their delta goes to the next one.
uint32_t cMidiStream::FillBuffer(MIDIHDR& hdr)
{
    // Clears old contents, so the padding after a system exclusive is zero.
    std::memset(hdr.lpData, 0, hdr.dwBufferLength);
    size_t src = m_nReadPos;
    uint32_t used = 0;
    long lastEvent = -1;
    bool full = false;
    cImageEvent ev;
    while (src < m_vImage.size() && DecodeEvent(src, ev = cImageEvent{})) {
        const uint32_t delta = static_cast<uint32_t>(
            std::min<uint64_t>(0xFFFFFFFFull, uint64_t(m_nCarriedDelta) + ev.nDelta));
        // An event larger than an empty buffer would never fit and would stop the packing for
        // good. With 24,000 bytes, the longest system exclusive that fits has 23,987 data bytes
        // after its status.
        if (ev.bEmits && ev.nStreamBytes > hdr.dwBufferLength) {
            ReportLogEC("Midi %s システムエクスクルーシブが長すぎるので飛ばします (%u バイト)",
                        U8(m_strFileName).c_str(), ev.nLongLength);
            ev.bEmits = false;
        }
        if (!ev.bEmits) {
            // The time of a dropped event must survive or everything after it would play early. A
            // text event at delta 96 followed by a note at delta 24 gives the note a delta of 120.
            m_nCarriedDelta = delta;
            src = ev.nNext;
            continue;
        }
        // src stays on this event, so the next call decodes it again with its own delta.
        // m_nCarriedDelta still holds only the ticks of dropped events, so nothing is counted
        // twice.
        if (used + ev.nStreamBytes > hdr.dwBufferLength) {
            full = true;
            break;
        }
        uint8_t* out = hdr.lpData + used;
        PutLe32(out, delta);
        PutLe32(out + 4, 0);
        PutLe32(out + 8, ev.nWord);
        if (ev.pLong) {
            out[12] = ev.nStatus;
            std::memcpy(out + 13, ev.pLong, ev.nLongLength);
        }
        m_nCarriedDelta = 0;
        lastEvent = used;
        used += ev.nStreamBytes;
        src = ev.nNext;
        if (ev.bEnd)
            break;
    }
    // The last packed event asks for a notice, which is what triggers the next Refill. A buffer
    // closed by the end-of-track event needs no such step, as its word already carries the flag.
    if (full && lastEvent >= 0) {
        uint8_t* w = hdr.lpData + lastEvent + 8;
        PutLe32(w, Le32(w) | MEVT_F_CALLBACK);
    }
    hdr.dwBytesRecorded = used;
    hdr.dwFlags = 0;
    hdr.dwOffset = 0;
    return static_cast<uint32_t>(src - m_nReadPos);
}

void cMidiStream::Refill()
{
    if (!DataRemains())
        return;
    MIDIHDR& hdr = m_Headers[m_nNextBuffer];
    // Buffers are used strictly in turn. If the next one is still with the device, it must not be
    // overwritten, and the read position stays where it is.
    if (m_Stream.IsQueued(&hdr))
        return;
    uint32_t consumed = FillBuffer(hdr);
    // A damaged remainder that packs nothing ends the song's data.
    m_nReadPos = consumed ? m_nReadPos + consumed : static_cast<uint32_t>(m_vImage.size());
    if (uint32_t e = m_Stream.Prepare(&hdr))
        LogError("Prepare", e);
    if (uint32_t e = m_Stream.Out(&hdr))
        LogError("Out", e);
    m_nNextBuffer = static_cast<uint8_t>((m_nNextBuffer + 1) % kBuffers);
}

void cMidiStream::Play(bool loop)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PlayLocked(loop);
}

void cMidiStream::PlayLocked(bool loop)
{
    if (!HasImage())
        return;
    // Set before the state check, so calling Play on a song that is already playing still changes
    // whether it repeats at its end.
    m_bLoop = loop;
    if (m_nState == STATE_PLAYING)
        return;
    if (uint32_t e = m_Stream.Restart())
        LogError("Restart", e);
    // Open or the last stop has already queued one buffer, and this queues the second. After a
    // pause the queued buffers are still there, so nothing is added.
    if (m_nState != STATE_PAUSED && DataRemains())
        Refill();
    m_nState = STATE_PLAYING;
}

void cMidiStream::Stop(bool pause)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    StopLocked(pause);
}

void cMidiStream::StopLocked(bool pause)
{
    if (!HasImage())
        return;
    if (!pause) {
        if (uint32_t e = m_Stream.Stop())
            LogError("Stop", e);
        m_nState = STATE_STOPPED;
        m_nReadPos = 22;
        // Ticks left over from the old position would otherwise delay the first event after the
        // rewind.
        m_nCarriedDelta = 0;
        // Queues the start of the song again, so the next Play finds its first buffer ready.
        Refill();
    } else if (m_nState == STATE_PLAYING) {
        if (uint32_t e = m_Stream.Pause())
            LogError("Pause", e);
        m_nState = STATE_PAUSED;
    }
}

int cMidiStream::GetState() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nState;
}

void cMidiStream::SetEndHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_fnEnd = std::move(handler);
}

// The end handler is copied under the lock and called after it is released, so it may call Play,
// Stop or GetState without deadlock. It must not destroy the player: it runs on the worker, and
// the destructor waits for the worker to finish.
void cMidiStream::OnPosition(MIDIHDR* hdr)
{
    std::function<void()> ended;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (OnPositionLocked(hdr) && !m_bLoop)
            ended = m_fnEnd;
    }
    if (ended)
        ended();
}

// True when the song has reached its end.
bool cMidiStream::OnPositionLocked(MIDIHDR* hdr)
{
    // Ignores notices that arrive during closing or carry a header other than this player's two.
    if (m_bClosing || (hdr != &m_Headers[0] && hdr != &m_Headers[1]))
        return false;
    // The 12-byte event head must lie within the recorded bytes before its word is read.
    if (static_cast<uint64_t>(hdr->dwOffset) + 12 > hdr->dwBytesRecorded)
        return false;
    uint32_t word = Le32(hdr->lpData + hdr->dwOffset + 8);
    if ((word & 0xFFFFFF) == 0x002FFF) {
        // Stopping rewinds and queues the first buffer, so a looping song needs only PlayLocked to
        // start over. True is returned in both cases, and OnPosition leaves out the handler when
        // looping.
        StopLocked(false);
        if (m_bLoop)
            PlayLocked(true);
        return true;
    }
    if (DataRemains())
        Refill();
    return false;
}

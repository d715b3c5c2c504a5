// The notice channel between the game player and the editor.
//
// The editor listens on a Unix-domain socket in the user's runtime folder,
// named after its frame window class; the game player connects and writes one
// frame per notice: dwData and cbData as little-endian 32-bit numbers, then
// cbData bytes. The socket file is made owner-only, the folder must belong to
// the user and be closed to others, and the receiver takes frames only from
// peers of its own user id, so no other user can send or listen in.
//
// Sending to a channel nobody listens on does nothing (false is returned),
// as a notice to an editor that is not running has no effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// dwData of the two test-play notices.
constexpr uint32_t COPYDATA_TESTPLAY_END = 0;
constexpr uint32_t COPYDATA_TESTPLAY_START = 1;

// Largest payload a receiver accepts; a longer frame is dropped.
constexpr uint32_t kMaxNoticeBytes = 65536;

struct sNotice {
    uint32_t dwData = 0;
    std::vector<uint8_t> data;
};

// The socket path of a channel ("" when no safe runtime folder exists).
std::string NoticeSocketPath(const std::string& classNameUtf8);

// Sends one frame; false when nobody listens or the write failed.
bool SysSendNotice(const std::string& classNameUtf8, uint32_t dwData, const void* data, uint32_t cbData);

// The byte stream of one sender cut into frames. A frame comes out once it
// is whole; a frame that announces more than kMaxNoticeBytes spoils the
// stream (nothing more comes out of it).
class cNoticeFrames {
public:
    // Takes the next bytes and appends the frames they complete to `out`;
    // false once the stream is spoilt.
    bool Append(const uint8_t* p, size_t n, std::vector<sNotice>& out);
    // Bytes held of a frame not yet whole.
    size_t Pending() const { return m_vBuf.size(); }

private:
    std::vector<uint8_t> m_vBuf;
    bool m_bBad = false;
};

// The editor's end of the channel. It never blocks the thread that polls it
// (beyond the wait that thread asks for): senders are accepted and read
// without waiting, each connection collects its bytes until a frame is
// whole, and a connection is dropped when it sends a frame over the limit,
// stays silent for too long, or is the longest idle one when too many are
// open. Single-threaded: one thread calls everything.
class cNoticeReceiver {
public:
    // Connections kept open at once, and how long one may stay silent.
    static constexpr size_t kMaxConnections = 16;
    static constexpr int kIdleLimitMs = 2000;

    cNoticeReceiver() = default;
    ~cNoticeReceiver();
    cNoticeReceiver(const cNoticeReceiver&) = delete;
    cNoticeReceiver& operator=(const cNoticeReceiver&) = delete;

    // Creates the socket (replacing a stale one). False when it cannot.
    bool Listen(const std::string& classNameUtf8);
    void Close();
    bool IsListening() const { return m_nFd >= 0; }
    // The descriptor an event loop watches: it is readable while a sender
    // waits to be accepted or read, and while open connections wait for
    // their idle time to be checked; Poll(0) then does the work.
    int Fd() const { return m_nEvents; }

    // Accepts waiting senders, reads what every connection has sent and
    // returns the whole frames, in the order their senders connected.
    // timeoutMs 0 never waits; otherwise it waits up to timeoutMs for the
    // first frame. Senders of another user id are dropped at once.
    std::vector<sNotice> Poll(int timeoutMs = 0);
    // Open connections (accepted, not yet dropped).
    size_t Connections() const { return m_vConns.size(); }

    // Tests: accept senders as if they had this user id; another idle limit.
    void SetAcceptedUid(uint32_t uid) { m_nUid = uid; m_bUidSet = true; }
    void SetIdleLimitMs(int ms) { m_nIdleLimitMs = ms; }

private:
    struct sConn {
        int fd = -1;
        int64_t nLastMs = 0; // last bytes received (or the accept)
        cNoticeFrames frames;
    };
    void AcceptWaiting(int64_t nowMs);
    // False when the connection is to be dropped.
    bool ReadConn(sConn& c, int64_t nowMs, std::vector<sNotice>& out);
    void Drop(size_t index);
    void ArmTimer();
    void Pass(std::vector<sNotice>& out);

    int m_nFd = -1;
    int m_nEvents = -1; // epoll over the socket, the connections and m_nTimer
    int m_nTimer = -1;
    bool m_bTimerArmed = false;
    std::string m_strPath;
    std::vector<sConn> m_vConns;
    uint32_t m_nUid = 0;
    bool m_bUidSet = false;
    int m_nIdleLimitMs = kIdleLimitMs;
};

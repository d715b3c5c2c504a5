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

class cNoticeReceiver {
public:
    cNoticeReceiver() = default;
    ~cNoticeReceiver();
    cNoticeReceiver(const cNoticeReceiver&) = delete;
    cNoticeReceiver& operator=(const cNoticeReceiver&) = delete;

    // Creates the socket (replacing a stale one). False when it cannot.
    bool Listen(const std::string& classNameUtf8);
    void Close();
    bool IsListening() const { return m_nFd >= 0; }
    // The listening descriptor, for an event loop that watches it.
    int Fd() const { return m_nFd; }

    // Accepts every waiting sender (waiting up to timeoutMs for the first)
    // and returns the frames read from those of this user id. Frames from
    // other users, and cut-short or oversized frames, are dropped.
    std::vector<sNotice> Poll(int timeoutMs = 0);

    // Tests: accept senders as if they had this user id.
    void SetAcceptedUid(uint32_t uid) { m_nUid = uid; m_bUidSet = true; }

private:
    bool ReadFrame(int fd, sNotice& out);

    int m_nFd = -1;
    std::string m_strPath;
    uint32_t m_nUid = 0;
    bool m_bUidSet = false;
};

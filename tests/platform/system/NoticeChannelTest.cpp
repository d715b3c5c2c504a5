/*
 * Sends notices over a local stream socket and checks which of them the receiver hands out, drops
 * or ignores. A frame is a head of eight bytes, two little-endian 32-bit numbers for the kind and
 * the payload size, followed by the payload. A cNoticeReceiver has to listen before anyone can
 * connect; SysSendNotice then sends whole frames, cRawSender sends arbitrary bytes, and Poll
 * returns the frames completed so far.
 */
#include "platform/system/NoticeChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <poll.h>
#include <unistd.h>

namespace {

// One socket name per test process: ctest runs the cases of this suite side
// by side, each in a process of its own, in one runtime folder.
const std::string kClass = "ZembrintokalNoticeTest" + std::to_string(::getpid());

TEST(NoticeChannelTest, FramesArriveInOrderWithTheirPayload)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    int32_t one = 1;
    // Both notices are sent before the first Poll on this same thread, so sending must not wait
    // for the receiver to read.
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_START, &one, 4));
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_END, &one, 4));
    std::vector<sNotice> got;
    // The two frames may come out of different polls, so they are gathered over up to 50 rounds of
    // 100 ms, about five seconds.
    for (int i = 0; i < 50 && got.size() < 2; ++i)
        for (sNotice& n : rx.Poll(100))
            got.push_back(n);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dwData, COPYDATA_TESTPLAY_START);
    EXPECT_EQ(got[1].dwData, COPYDATA_TESTPLAY_END);
    ASSERT_EQ(got[0].data.size(), 4u);
    EXPECT_EQ(got[0].data, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(NoticeChannelTest, NobodyListeningHasNoEffect)
{
    int32_t one = 1;
    EXPECT_FALSE(SysSendNotice("ZembrintokalNobodyListens", COPYDATA_TESTPLAY_START, &one, 4));
}

TEST(NoticeChannelTest, OnlyTheOwnerCanReachTheSocket)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    struct stat st;
    ASSERT_EQ(::stat(NoticeSocketPath(kClass).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(NoticeChannelTest, FramesFromAnotherUserAreIgnored)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    // With the accepted user set to a different id, the test's own notice plays the one from
    // another user. Sending still succeeds, since the frame is discarded on the receiving side.
    rx.SetAcceptedUid(::getuid() + 1);
    int32_t one = 1;
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_END, &one, 4));
    EXPECT_TRUE(rx.Poll(200).empty());
}

TEST(NoticeChannelTest, AStaleSocketIsReplacedAndClosedOnRelease)
{
    {
        cNoticeReceiver first;
        ASSERT_TRUE(first.Listen(kClass));
        // The first receiver is still alive here, so the second has to take over a path that is in
        // use, and new senders must reach the second.
        cNoticeReceiver second;
        ASSERT_TRUE(second.Listen(kClass));
        int32_t one = 1;
        EXPECT_TRUE(SysSendNotice(kClass, 1, &one, 4));
        EXPECT_EQ(second.Poll(500).size(), 1u);
    }
    EXPECT_NE(::access(NoticeSocketPath(kClass).c_str(), F_OK), 0);
}

// A sender that writes raw bytes, as a hostile or slow one would.
class cRawSender {
public:
    cRawSender()
    {
        m_nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = NoticeSocketPath(kClass);
        std::memcpy(addr.sun_path, path.data(), path.size());
        // An ASSERT cannot be used in a constructor, so the result is kept for the tests to check
        // through Connected.
        m_bConnected = ::connect(m_nFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~cRawSender() { ::close(m_nFd); }
    cRawSender(const cRawSender&) = delete;
    cRawSender& operator=(const cRawSender&) = delete;
    bool Connected() const { return m_bConnected; }
    // MSG_NOSIGNAL turns a send to a closed connection into an error, where SIGPIPE would
    // otherwise end the test process.
    void Send(const std::vector<uint8_t>& bytes) { ASSERT_EQ(::send(m_nFd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    // True once the receiver has closed its end (reads give end of file or a reset).
    bool Dropped() const
    {
        // A zero timeout makes this a look at the present moment: nothing to read means the
        // connection is still open.
        pollfd pfd{m_nFd, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0)
            return false;
        uint8_t b;
        return ::recv(m_nFd, &b, 1, MSG_DONTWAIT) <= 0;
    }

private:
    int m_nFd = -1;
    bool m_bConnected = false;
};

// Builds the bytes of one frame. Leaving cb at its default writes the true payload size, so four
// payload bytes give the size bytes 4, 0, 0, 0 and 12 bytes in all. Another value makes a head
// that disagrees with its payload.
std::vector<uint8_t> Frame(uint32_t dwData, std::vector<uint8_t> payload, uint32_t cb = ~0u)
{
    if (cb == ~0u)
        cb = uint32_t(payload.size());
    std::vector<uint8_t> f(8);
    for (int i = 0; i < 4; ++i) {
        f[size_t(i)] = uint8_t(dwData >> (8 * i));
        f[size_t(4 + i)] = uint8_t(cb >> (8 * i));
    }
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

TEST(NoticeChannelTest, AFrameIsTakenWhenWholeHoweverItsBytesArrive)
{
    // One frame is 8 + 4 = 12 bytes and two are 24. The cuts are end positions, not lengths: 12,
    // 15, 24 sends pieces of 12, 3 and 9 bytes.
    struct sCase {
        const char* szName;
        std::vector<size_t> vCuts; // the frames' bytes are sent in pieces ending here
        size_t nFrames;
    } const cases[] = {
        {"one byte at a time", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1},
        {"the head, then the payload", {8, 12}, 1},
        {"two frames in one piece", {24}, 2},
        {"the second frame's head split", {12, 15, 24}, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        cNoticeReceiver rx;
        ASSERT_TRUE(rx.Listen(kClass));
        cRawSender tx;
        ASSERT_TRUE(tx.Connected());
        std::vector<uint8_t> bytes = Frame(COPYDATA_TESTPLAY_START, {1, 0, 0, 0});
        if (c.nFrames == 2) {
            auto second = Frame(COPYDATA_TESTPLAY_END, {7, 0, 0, 0});
            bytes.insert(bytes.end(), second.begin(), second.end());
        }
        std::vector<sNotice> got;
        size_t from = 0;
        for (size_t cut : c.vCuts) {
            tx.Send(std::vector<uint8_t>(bytes.begin() + long(from), bytes.begin() + long(cut)));
            from = cut;
            // Each piece is read before the next is sent; no frame before the last.
            for (sNotice& n : rx.Poll(cut == bytes.size() ? 500 : 20))
                got.push_back(n);
            // Byte 12 completes the first frame, so nothing may come out before it. From there on
            // the first of two frames may already be delivered.
            if (cut < 12) {
                EXPECT_TRUE(got.empty()) << "after " << cut << " bytes";
            }
        }
        ASSERT_EQ(got.size(), c.nFrames);
        EXPECT_EQ(got[0].dwData, COPYDATA_TESTPLAY_START);
        EXPECT_EQ(got[0].data, (std::vector<uint8_t>{1, 0, 0, 0}));
        if (c.nFrames == 2) {
            EXPECT_EQ(got[1].data, (std::vector<uint8_t>{7, 0, 0, 0}));
        }
    }
}

// Many senders that say nothing do not keep a real notice waiting, and
// never stop the poller from returning at once.
TEST(NoticeChannelTest, SilentSendersHoldNothingUp)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    std::vector<std::unique_ptr<cRawSender>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<cRawSender>());
        ASSERT_TRUE(silent.back()->Connected());
        // Polling after each connect lets the receiver take the connections in one at a time, and
        // with a timeout of 0 it must come back without a notice.
        EXPECT_TRUE(rx.Poll(0).empty());
    }
    EXPECT_LE(rx.Connections(), cNoticeReceiver::kMaxConnections) << "the longest idle ones are dropped";
    cRawSender half;
    // Three of the eight head bytes leave this connection unfinished, and the notice sent next on
    // another connection must still get through.
    half.Send({1, 0, 0}); // a frame that never ends
    int32_t one = 1;
    ASSERT_TRUE(SysSendNotice(kClass, COPYDATA_TESTPLAY_END, &one, 4));
    std::vector<sNotice> got = rx.Poll(1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].dwData, COPYDATA_TESTPLAY_END);
}

TEST(NoticeChannelTest, OversizedAndIdleConnectionsAreDropped)
{
    cNoticeReceiver rx;
    ASSERT_TRUE(rx.Listen(kClass));
    // A short limit keeps the test quick, yet it is longer than the 50 ms poll below, after which
    // the idle connection must still be open.
    rx.SetIdleLimitMs(100);
    cRawSender big, idle;
    // Only the head is sent, with a size one above the limit, so the receiver must drop the
    // connection on the head alone. The valid frame behind it must be lost with the connection.
    big.Send(Frame(COPYDATA_TESTPLAY_START, {}, kMaxNoticeBytes + 1));
    big.Send(Frame(COPYDATA_TESTPLAY_END, {1, 0, 0, 0}));
    EXPECT_TRUE(rx.Poll(50).empty()) << "nothing after an oversized head";
    EXPECT_TRUE(big.Dropped());
    EXPECT_FALSE(idle.Dropped());
    // The descriptor wakes the event loop for the idle check by itself.
    const auto start = std::chrono::steady_clock::now();
    while (!idle.Dropped() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        // rx.Poll runs only after the descriptor reports something, so the idle connection can go
        // only if the limit itself wakes the descriptor. The one-second cap lets the loop get back
        // to its five-second check.
        pollfd pfd{rx.Fd(), POLLIN, 0};
        if (::poll(&pfd, 1, 1000) > 0)
            rx.Poll(0);
    }
    EXPECT_TRUE(idle.Dropped());
    EXPECT_EQ(rx.Connections(), 0u);
}

} // namespace

// Fuzzes the editor's side of the notice channel: each input is what one
// sender writes on its connection before it closes it. The receiver hands on
// only whole frames, in the order they were written, each with the payload
// its header announces and none longer than the largest notice; nothing of
// one connection turns up with the next.
#include "platform/system/NoticeChannel.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

const char* const kChannel = "fuzz";
cNoticeReceiver* g_lpReceiver = nullptr;

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Send(const uint8_t* data, size_t size)
{
    const std::string path = NoticeSocketPath(kChannel);
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    for (size_t done = 0; ok && done < size;) {
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A runtime folder of the harness's own, closed to others.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("zmb-fuzz-notice-" + std::to_string(getpid()))).string();
    ::mkdir(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    static cNoticeReceiver receiver;
    if (!receiver.Listen(kChannel))
        std::abort();
    g_lpReceiver = &receiver;
    const RecBytes end = {0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
    const RecBytes start = {1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0};
    FuzzInit(argc, argv, {end, start, RecBytes{1, 0, 0, 0, 9}});
    return 0;
}

// The whole frames at the start of a sender's bytes, up to the first that
// is cut short or over the limit.
static std::vector<sNotice> WholeFrames(const uint8_t* data, size_t size)
{
    std::vector<sNotice> frames;
    size_t at = 0;
    while (size - at >= 8) {
        const uint32_t cb = Le32(data + at + 4);
        if (cb > kMaxNoticeBytes || size - at - 8 < cb)
            break;
        sNotice n;
        n.dwData = Le32(data + at);
        n.data.assign(data + at + 8, data + at + 8 + cb);
        frames.push_back(std::move(n));
        at += 8 + cb;
    }
    return frames;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Send(data, size))
        std::abort();
    // The sender has closed its end and a local socket holds all it wrote
    // once the send returns, so the receiver's first turn accepts it, reads
    // it to its end and drops it. Polled until the connection is gone and
    // every whole frame came or a turn brings nothing more; the turns wait a
    // millisecond each, in case the receiver is slower than that.
    const std::vector<sNotice> sent = WholeFrames(data, size);
    std::vector<sNotice> frames;
    for (int turn = 0; turn < 55; ++turn) {
        std::vector<sNotice> got = g_lpReceiver->Poll(1);
        const bool quiet = got.empty();
        frames.insert(frames.end(), got.begin(), got.end());
        if (g_lpReceiver->Connections() == 0 && (quiet || frames.size() >= sent.size()))
            break;
    }
    Require(frames.size() <= sent.size());
    for (size_t i = 0; i < frames.size(); ++i)
        Require(frames[i].dwData == sent[i].dwData && frames[i].data == sent[i].data);
    return 0;
}

// Fuzzes the editor's side of the notice channel: each input is what one
// sender writes on its connection before it closes it. The receiver hands on
// at most one frame per connection, and only a whole one: the payload its
// header announces, no longer than the largest notice.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Send(data, size))
        std::abort();
    std::vector<sNotice> frames;
    // The sender has closed its end: what it wrote is all there is.
    for (int turn = 0; turn < 5 && frames.empty(); ++turn) {
        std::vector<sNotice> got = g_lpReceiver->Poll(20);
        frames.insert(frames.end(), got.begin(), got.end());
    }
    Require(frames.size() <= 1);
    if (frames.empty())
        return 0;
    Require(size >= 8);
    const uint32_t cb = Le32(data + 4);
    Require(cb <= kMaxNoticeBytes && size >= 8 + size_t(cb));
    Require(frames[0].dwData == Le32(data) && frames[0].data.size() == cb);
    Require(std::memcmp(frames[0].data.data(), data + 8, cb) == 0);
    return 0;
}

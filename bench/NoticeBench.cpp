// One pass of the editor's notice channel, as its event loop makes it when
// the channel's descriptor wakes it (cNoticeReceiver::Poll(0)), while senders
// misbehave: 20 connections that never send, one that writes a single byte
// before every pass, and one whole notice per pass. The time of a pass is
// the delay a sender can put into the editor's event loop; it must stay
// under a millisecond.
#include "platform/system/NoticeChannel.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kClass = "ZembrintokalNoticeBench";

int Connect()
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = NoticeSocketPath(kClass);
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void BM_PollWithHostileSenders(benchmark::State& state)
{
    cNoticeReceiver rx;
    if (!rx.Listen(kClass)) {
        state.SkipWithError("no runtime folder for the channel");
        return;
    }
    // Accepted as they come: the socket's backlog is short.
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(Connect());
        rx.Poll(0);
    }
    const int trickle = Connect();
    rx.Poll(0);
    const uint8_t byte = 0;
    const int32_t one = 1;
    size_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::send(trickle, &byte, 1, MSG_NOSIGNAL);
        SysSendNotice(kClass, COPYDATA_TESTPLAY_START, &one, 4);
        state.ResumeTiming();
        frames += rx.Poll(0).size();
    }
    state.counters["frames_per_pass"] = benchmark::Counter(double(frames) / double(state.iterations()));
    for (int fd : silent)
        ::close(fd);
    ::close(trickle);
}
BENCHMARK(BM_PollWithHostileSenders)->Unit(benchmark::kMicrosecond);

} // namespace

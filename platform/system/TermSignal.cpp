/*
 * Turns SIGTERM into a readable descriptor: the handler writes a byte to g_nPipe, the loop watches
 * the read end and then drains it. A read end of -1 means that nothing is installed.
 */
#include "platform/system/TermSignal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_nPipe[2] = {-1, -1};

void OnTerm(int)
{
    int saved = errno;
    char byte = 1;
    // A full pipe already says that a signal is waiting.
    [[maybe_unused]] ssize_t n = ::write(g_nPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

int SysTermSignalFd()
{
    if (g_nPipe[0] >= 0)
        return g_nPipe[0];
    // Non-blocking, so that the handler cannot stall on a full pipe and the draining loop ends on
    // an empty one.
    if (::pipe2(g_nPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_nPipe[0] = g_nPipe[1] = -1;
        return -1;
    }
    struct sigaction sa{};
    sa.sa_handler = OnTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &sa, nullptr) != 0) {
        SysReleaseTermSignal();
        return -1;
    }
    return g_nPipe[0];
}

bool SysTakeTermSignal()
{
    if (g_nPipe[0] < 0)
        return false;
    bool any = false;
    char buf[64];
    while (::read(g_nPipe[0], buf, sizeof buf) > 0)
        any = true;
    return any;
}

void SysReleaseTermSignal()
{
    // The default action comes back before the descriptors close, so the handler never writes to a
    // closed pipe.
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    for (int& fd : g_nPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

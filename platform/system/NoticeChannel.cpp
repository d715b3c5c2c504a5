/*
 * Carries framed notices between processes over a Unix-domain stream socket. SysSendNotice
 * connects, writes one frame and closes. On the other end Poll runs Pass, which accepts senders,
 * reads their bytes and drops connections that are finished, spoilt or silent. Every connection
 * has its own cNoticeFrames, which holds a part frame until later reads complete it. The epoll set
 * of listening socket, connections and timer serves to wake the caller; it does not choose what is
 * read. Listen must succeed before Poll returns anything.
 */
#include "platform/system/NoticeChannel.h"

#include "platform/system/Clock.h"
#include "platform/system/InstanceLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The folder must be ours and closed to group and others: a socket in a
// folder another user can write to could be replaced under us.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Mode 0700 passes; 0750 fails because 0750 & 077 leaves 050.
    return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // An empty path is how NoticeSocketPath reports that it has no folder. The size must stay
    // below that of sun_path so that a zero byte from the memset ends the name.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

void PutLe32(uint8_t* p, uint32_t v)
{
    // Lowest byte first: 0x0102 is stored as 02 01 00 00, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a receiver that has
        // gone away into an error return instead of a SIGPIPE that would end the process.
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

int64_t NowMs()
{
    return int64_t(SysTimeNs() / 1000000);
}

// Bytes read from one connection, and senders accepted, in one pass: a
// sender that never stops writing or connecting cannot keep the poller to
// itself (what is left waits for the next pass).
constexpr size_t kReadBudget = 8192;
// Bounds the accept loop in one pass; refused senders count towards it too.
constexpr int kAcceptsPerPass = int(cNoticeReceiver::kMaxConnections);

} // namespace

std::string NoticeSocketPath(const std::string& classNameUtf8)
{
    std::string folder = cInstanceLock::RuntimeFolder();
    if (!IsPrivateFolder(folder))
        return "";
    return folder + "/zembrintokal-" + classNameUtf8 + ".sock";
}

bool SysSendNotice(const std::string& classNameUtf8, uint32_t dwData, const void* data, uint32_t cbData)
{
    sockaddr_un addr;
    if (cbData > kMaxNoticeBytes || !MakeAddress(NoticeSocketPath(classNameUtf8), addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (ok) {
        // The 8-byte header and the payload go into one buffer; cbData was checked against the
        // limit above, so the size stays small.
        std::vector<uint8_t> frame(8 + cbData);
        PutLe32(frame.data(), dwData);
        PutLe32(frame.data() + 4, cbData);
        if (cbData)
            std::memcpy(frame.data() + 8, data, cbData);
        ok = WriteAll(fd, frame.data(), frame.size());
    }
    ::close(fd);
    return ok;
}

bool cNoticeFrames::Append(const uint8_t* p, size_t n, std::vector<sNotice>& out)
{
    if (m_bBad)
        return false;
    m_vBuf.insert(m_vBuf.end(), p, p + n);
    size_t at = 0;
    // With 15 bytes buffered and cb 3, the first frame takes 8 + 3 = 11 bytes and the other 4 wait
    // for the next call. The limit is checked as soon as the header is there, before a payload of
    // that size is collected.
    while (m_vBuf.size() - at >= 8) {
        const uint32_t cb = GetLe32(m_vBuf.data() + at + 4);
        if (cb > kMaxNoticeBytes) {
            m_bBad = true;
            m_vBuf.clear();
            return false;
        }
        // Subtracting from the size cannot wrap, because the loop condition guarantees at least 8
        // bytes after `at`.
        if (m_vBuf.size() - at - 8 < cb)
            break;
        sNotice frame;
        frame.dwData = GetLe32(m_vBuf.data() + at);
        frame.data.assign(m_vBuf.begin() + long(at + 8), m_vBuf.begin() + long(at + 8 + cb));
        out.push_back(std::move(frame));
        at += 8 + cb;
    }
    // The used bytes are erased once at the end, not per frame, so the rest is moved a single
    // time.
    m_vBuf.erase(m_vBuf.begin(), m_vBuf.begin() + long(at));
    return true;
}

cNoticeReceiver::~cNoticeReceiver()
{
    Close();
}

bool cNoticeReceiver::Listen(const std::string& classNameUtf8)
{
    Close();
    std::string path = NoticeSocketPath(classNameUtf8);
    sockaddr_un addr;
    if (!MakeAddress(path, addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A socket file left by a receiver that died is replaced; the editor's
    // single-instance lock keeps two live receivers from meeting here.
    ::unlink(path.c_str());
    // bind creates the socket file under this mask, so group and others have no access even before
    // the chmod. The mask belongs to the whole process and is restored right after.
    mode_t old = ::umask(077);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!ok || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    // Set before the epoll and timer steps so that Close can undo everything if one of them fails.
    m_nFd = fd;
    m_strPath = path;
    m_nEvents = ::epoll_create1(EPOLL_CLOEXEC);
    m_nTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = m_nFd;
    bool watched = m_nEvents >= 0 && m_nTimer >= 0 && ::epoll_ctl(m_nEvents, EPOLL_CTL_ADD, m_nFd, &ev) == 0;
    ev.data.fd = m_nTimer;
    if (!watched || ::epoll_ctl(m_nEvents, EPOLL_CTL_ADD, m_nTimer, &ev) != 0) {
        Close();
        return false;
    }
    return true;
}

void cNoticeReceiver::Close()
{
    // Dropping from the back avoids shifting the remaining connections.
    while (!m_vConns.empty())
        Drop(m_vConns.size() - 1);
    for (int* fd : {&m_nTimer, &m_nEvents})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    m_bTimerArmed = false;
    // Without a listening socket there is no socket file of ours to unlink, so the path is left
    // alone.
    if (m_nFd < 0)
        return;
    ::close(m_nFd);
    ::unlink(m_strPath.c_str());
    m_nFd = -1;
    m_strPath.clear();
}

void cNoticeReceiver::Drop(size_t index)
{
    ::close(m_vConns[index].fd); // also leaves the epoll set
    m_vConns.erase(m_vConns.begin() + long(index));
}

// While connections are open the timer wakes the event loop now and then,
// so that silent ones are dropped even when nothing else happens.
void cNoticeReceiver::ArmTimer()
{
    const bool want = !m_vConns.empty();
    // A timer already in the wanted state is left running; setting it again on each pass would
    // keep pushing its next tick back.
    if (want == m_bTimerArmed || m_nTimer < 0)
        return;
    // The default limit of 2000 ms gives min(250, 1000) = 250 ms. At least 1 ms is kept because a
    // zero time would disarm the timer, which is what the zeroed spec does when no connection is
    // left.
    const long stepMs = std::max(1, std::min(250, m_nIdleLimitMs / 2));
    itimerspec spec{};
    if (want) {
        spec.it_interval.tv_sec = stepMs / 1000;
        spec.it_interval.tv_nsec = (stepMs % 1000) * 1000000L;
        spec.it_value = spec.it_interval;
    }
    if (::timerfd_settime(m_nTimer, 0, &spec, nullptr) == 0)
        m_bTimerArmed = want;
}

void cNoticeReceiver::AcceptWaiting(int64_t nowMs)
{
    const uint32_t expected = m_bUidSet ? m_nUid : uint32_t(::getuid());
    for (int n = 0; n < kAcceptsPerPass; ++n) {
        int fd = ::accept4(m_nFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        ucred cred{};
        socklen_t len = sizeof cred;
        // The kernel supplies the peer's user id, so the sender cannot claim another one in its
        // data.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || uint32_t(cred.uid) != expected) {
            ::close(fd);
            continue;
        }
        if (m_vConns.size() >= kMaxConnections) {
            // When full, the connection silent for longest makes room; on a tie the one accepted
            // first goes.
            size_t oldest = 0;
            for (size_t i = 1; i < m_vConns.size(); ++i)
                if (m_vConns[i].nLastMs < m_vConns[oldest].nLastMs)
                    oldest = i;
            Drop(oldest);
        }
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (::epoll_ctl(m_nEvents, EPOLL_CTL_ADD, fd, &ev) != 0) {
            ::close(fd);
            continue;
        }
        sConn c;
        c.fd = fd;
        c.nLastMs = nowMs;
        m_vConns.push_back(std::move(c));
    }
}

bool cNoticeReceiver::ReadConn(sConn& c, int64_t nowMs, std::vector<sNotice>& out)
{
    uint8_t buf[4096];
    size_t taken = 0;
    // The budget is tested before each read, so the last read may go past it by less than one
    // buffer.
    while (taken < kReadBudget) {
        ssize_t r = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (r < 0 && errno == EINTR)
            continue;
        // Nothing more to read for now keeps the connection; other errors drop it.
        if (r < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (r == 0)
            return false; // the sender is done; a part frame is dropped
        c.nLastMs = nowMs;
        taken += size_t(r);
        // Frames completed before the stream was spoilt are already in `out` and are still
        // delivered.
        if (!c.frames.Append(buf, size_t(r), out))
            return false;
    }
    return true;
}

void cNoticeReceiver::Pass(std::vector<sNotice>& out)
{
    // Every connection is read each pass, in the order of its accept, so
    // the frames of two senders keep their order; epoll only wakes the loop.
    uint64_t ticks;
    // The ticks must be read away, or the timer would keep the epoll descriptor readable and the
    // event loop would spin.
    while (::read(m_nTimer, &ticks, sizeof ticks) > 0) {
    }
    const int64_t now = NowMs();
    AcceptWaiting(now);
    for (size_t i = 0; i < m_vConns.size();) {
        sConn& c = m_vConns[i];
        // A connection that sent bytes in this pass has nLastMs equal to now and cannot be idle.
        // After Drop the next connection sits at index i, so i stays.
        if (!ReadConn(c, now, out) || now - c.nLastMs > m_nIdleLimitMs)
            Drop(i);
        else
            ++i;
    }
    ArmTimer();
}

std::vector<sNotice> cNoticeReceiver::Poll(int timeoutMs)
{
    std::vector<sNotice> frames;
    if (m_nFd < 0)
        return frames;
    // A negative timeout counts as 0.
    const int64_t deadline = NowMs() + std::max(0, timeoutMs);
    for (;;) {
        Pass(frames);
        const int64_t left = deadline - NowMs();
        if (!frames.empty() || left <= 0)
            return frames;
        // The result of poll is not needed: a sender, a timer tick or a signal each lead to
        // another pass, with the wait shortened to what is left before the deadline.
        pollfd pfd{m_nEvents, POLLIN, 0};
        ::poll(&pfd, 1, int(left));
    }
}

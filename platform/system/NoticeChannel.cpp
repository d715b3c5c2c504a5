#include "platform/system/NoticeChannel.h"

#include "platform/system/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
    return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

void PutLe32(uint8_t* p, uint32_t v)
{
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

// Reads exactly n bytes, waiting at most timeoutMs for each piece.
bool ReadAll(int fd, uint8_t* p, size_t n, int timeoutMs)
{
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return false;
        ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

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
    mode_t old = ::umask(077);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!ok || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_nFd = fd;
    m_strPath = path;
    return true;
}

void cNoticeReceiver::Close()
{
    if (m_nFd < 0)
        return;
    ::close(m_nFd);
    ::unlink(m_strPath.c_str());
    m_nFd = -1;
    m_strPath.clear();
}

bool cNoticeReceiver::ReadFrame(int fd, sNotice& out)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    uint32_t expected = m_bUidSet ? m_nUid : uint32_t(::getuid());
    if (uint32_t(cred.uid) != expected)
        return false;
    uint8_t head[8];
    if (!ReadAll(fd, head, sizeof head, 500))
        return false;
    out.dwData = GetLe32(head);
    uint32_t cb = GetLe32(head + 4);
    if (cb > kMaxNoticeBytes)
        return false;
    out.data.resize(cb);
    return ReadAll(fd, out.data.data(), cb, 500);
}

std::vector<sNotice> cNoticeReceiver::Poll(int timeoutMs)
{
    std::vector<sNotice> frames;
    if (m_nFd < 0)
        return frames;
    pollfd pfd{m_nFd, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0)
        return frames;
    for (;;) {
        int fd = ::accept4(m_nFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        sNotice n;
        if (ReadFrame(fd, n))
            frames.push_back(std::move(n));
        ::close(fd);
    }
    return frames;
}

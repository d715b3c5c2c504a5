/*
 * Keeps a named file open and locked while the program runs: Acquire opens it in RuntimeFolder and
 * takes the lock without waiting, and Release or the destructor gives it up.
 */
#include "platform/system/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

cInstanceLock::~cInstanceLock()
{
    Release();
}

std::string cInstanceLock::RuntimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) {
        struct stat st;
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode))
            return xdg;
    }
    std::string folder = "/tmp/zembrintokal-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

bool cInstanceLock::Acquire(const std::string& nameUtf8)
{
    Release();
    std::string path = RuntimeFolder() + "/zembrintokal-" + nameUtf8 + ".lock";
    // Close-on-exec matters because a started program that inherited the descriptor would keep the
    // lock held.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_nFd = fd;
    return true;
}

void cInstanceLock::Release()
{
    // The file itself stays, since unlinking it could let two processes lock different files under
    // one name.
    if (m_nFd >= 0) {
        ::flock(m_nFd, LOCK_UN);
        ::close(m_nFd);
        m_nFd = -1;
    }
}

/*
 * Renames, copies and moves files, sweeps up leftover temporaries, and holds whole files in
 * memory. MoveHostFile tries HostRename and turns to CopyHostFile only across file systems;
 * CopyHostFile fills a temporary, syncs it and finishes with HostRename, so both pass the test
 * hook, the one piece of shared state, kept under g_HookLock. cHostFileBytes and cHostFileMap are
 * move-only owners of their memory, and a null pointer in them means that they hold nothing.
 */
#include "platform/system/HostFile.h"

#include "platform/system/HostMemory.h"
#include "platform/system/HostPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex g_HookLock;
HostRenameHook g_RenameHook; // guarded by g_HookLock

// Copies the hook under the lock and calls it outside, so a hook may itself rename files or
// replace the hook without a deadlock.
int AskRenameHook(const std::string& from, const std::string& to)
{
    HostRenameHook hook;
    {
        std::lock_guard<std::mutex> lock(g_HookLock);
        hook = g_RenameHook;
    }
    return hook ? hook(from, to) : 0;
}

bool Fail(std::string* why, int err)
{
    if (why)
        *why = std::strerror(err);
    return false;
}

// write may take fewer bytes than offered, so the loop goes on with the rest, and an interrupted
// call is repeated.
bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Copies the bytes of one open file into another and puts them on disk.
bool CopyBytes(int in, int out)
{
    std::vector<char> buf(1 << 16);
    for (;;) {
        ssize_t r = ::read(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        if (!WriteAll(out, buf.data(), size_t(r)))
            return false;
    }
    // The sync has to precede the caller's rename; otherwise a crash could leave the new name on a
    // file whose bytes never reached the disk.
    return ::fsync(out) == 0;
}

// The process id of a temporary's name, or -1.
int TempWriter(const std::string& name)
{
    // Accepts a leading dot, the last ".tmp", digits, an underscore and more digits: ".a.tmp42_7"
    // gives 42, while ".a.tmp_7" and ".a.tmp42_" give -1.
    if (name.size() < 2 || name[0] != '.')
        return -1;
    size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0)
        return -1;
    size_t underscore = name.find('_', at + 4);
    if (underscore == std::string::npos || underscore == at + 4 || underscore + 1 == name.size())
        return -1;
    long pid = 0;
    for (size_t i = at + 4; i < name.size(); ++i) {
        if (i == underscore)
            continue;
        if (name[i] < '0' || name[i] > '9')
            return -1;
        // Growth stops once the value reaches 100000000, so it is at most 999999999 and fits an
        // int.
        if (i < underscore && pid < 100000000)
            pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 ? int(pid) : -1;
}

bool WriterGone(int pid)
{
    if (pid == ::getpid())
        return true;
    // Signal 0 only tests for existence. Any error but ESRCH, such as EPERM for another user's
    // process, means the writer may still run, so its file is kept.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

int HostRename(const std::string& from, const std::string& to)
{
    if (int err = AskRenameHook(from, to))
        return err;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void SetHostRenameHookForTest(HostRenameHook hook)
{
    std::lock_guard<std::mutex> lock(g_HookLock);
    g_RenameHook = std::move(hook);
}

bool CopyHostFile(const std::string& from, const std::string& to, std::string* why)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(why, errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISREG(st.st_mode) ? errno : EISDIR;
        ::close(in);
        return Fail(why, err);
    }
    const std::string temp = TempNameBeside(to);
    // O_EXCL refuses a name that already exists. Mode 0600 keeps the unfinished copy private until
    // fchmod applies the source's bits.
    int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return Fail(why, err);
    }
    bool ok = CopyBytes(in, out) && ::fchmod(out, st.st_mode & 07777) == 0;
    // Saved now, because the close calls below may overwrite errno.
    int err = ok ? 0 : errno;
    ::close(in);
    // close can report a late write error; it counts only when nothing failed earlier, so the
    // first reason is kept.
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The only step that touches the target, taken after the data is complete; each earlier
    // failure therefore leaves the target as it was.
    if (ok && (err = HostRename(temp, to)) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(why, err ? err : EIO);
    }
    return true;
}

bool MoveHostFile(const std::string& from, const std::string& to, std::string* why)
{
    int err = HostRename(from, to);
    if (err == 0)
        return true;
    // Other errors are final: copying is a substitute only for a rename across file systems.
    if (err != EXDEV)
        return Fail(why, err);
    if (!CopyHostFile(from, to, why))
        return false;
    ::unlink(from.c_str());
    return true;
}

bool IsTempName(const std::string& name, int* pid)
{
    int writer = TempWriter(name);
    if (pid)
        *pid = writer;
    return writer > 0;
}

int RemoveStaleTempFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (!ListHostFolder(folder, names))
        return 0;
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat describes a link itself, which is neither folder nor regular file below, so links
        // are not followed or removed. An entry that has vanished meanwhile is skipped.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        // Folders are handled before the name test, so a folder named like a temporary is entered
        // but not removed.
        if (S_ISDIR(st.st_mode)) {
            removed += RemoveStaleTempFiles(path);
            continue;
        }
        int pid = 0;
        if (S_ISREG(st.st_mode) && IsTempName(name, &pid) && WriterGone(pid) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

// --- Whole files --------------------------------------------------------------

namespace {
// From this size on, the bytes go to memory mapped for them, in large pages
// where the host has them.
constexpr size_t kMapFrom = size_t(1) << 20;
} // namespace

cHostFileBytes::cHostFileBytes(FILE* fp, size_t size)
{
    if (size == 0)
        return;
    if (size >= kMapFrom) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            AdviseLargeBlock(p, size);
            m_pData = static_cast<char*>(p);
            m_nMapped = size;
        }
    }
    // Reached for small files and when mmap failed. m_nMapped is then still 0, which tells Release
    // to use delete[].
    if (!m_pData)
        m_pData = new char[size];
    // May be less than size, so the mapped length is kept apart: munmap needs that one, not the
    // bytes read.
    m_nSize = std::fread(m_pData, 1, size, fp);
}

cHostFileBytes::~cHostFileBytes()
{
    Release();
}

cHostFileBytes::cHostFileBytes(cHostFileBytes&& o) noexcept
    : m_pData(o.m_pData), m_nSize(o.m_nSize), m_nMapped(o.m_nMapped)
{
    // Emptied so that the source's destructor does not free memory that now belongs here.
    o.m_pData = nullptr;
    o.m_nSize = o.m_nMapped = 0;
}

cHostFileBytes& cHostFileBytes::operator=(cHostFileBytes&& o) noexcept
{
    // Without this test a self-assignment would free the very bytes it is about to take over.
    if (this != &o) {
        Release();
        m_pData = o.m_pData;
        m_nSize = o.m_nSize;
        m_nMapped = o.m_nMapped;
        o.m_pData = nullptr;
        o.m_nSize = o.m_nMapped = 0;
    }
    return *this;
}

void cHostFileBytes::Release()
{
    if (m_nMapped)
        ::munmap(m_pData, m_nMapped);
    else
        delete[] m_pData;
    m_pData = nullptr;
    m_nSize = m_nMapped = 0;
}

cHostFileMap::cHostFileMap(FILE* fp, size_t size)
{
    struct stat sb {};
    const int fd = fp ? ::fileno(fp) : -1;
    // Only the bytes the file holds now: a page past its end could not be read.
    if (size == 0 || fd < 0 || ::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) ||
        static_cast<unsigned long long>(sb.st_size) < size)
        return;
    // The mapping starts at the file's first byte whatever fp's position, and it stays valid after
    // fp is closed. On failure the members keep their null and 0.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED)
        return;
    ::madvise(p, size, MADV_SEQUENTIAL);
    m_pData = static_cast<char*>(p);
    m_nSize = size;
}

cHostFileMap::~cHostFileMap()
{
    Release();
}

cHostFileMap::cHostFileMap(cHostFileMap&& o) noexcept : m_pData(o.m_pData), m_nSize(o.m_nSize)
{
    o.m_pData = nullptr;
    o.m_nSize = 0;
}

cHostFileMap& cHostFileMap::operator=(cHostFileMap&& o) noexcept
{
    if (this != &o) {
        Release();
        m_pData = o.m_pData;
        m_nSize = o.m_nSize;
        o.m_pData = nullptr;
        o.m_nSize = 0;
    }
    return *this;
}

// Resets the members after unmapping, so a second call does nothing.
void cHostFileMap::Release()
{
    if (m_pData)
        ::munmap(m_pData, m_nSize);
    m_pData = nullptr;
    m_nSize = 0;
}

/*
 * Checks a program path, starts it with posix_spawn and later polls for its end with a
 * non-blocking waitpid. Start builds the argument and environment vectors, then records the pid
 * and an end descriptor; TryWait reaps the child, translates its status and goes through Release,
 * which resets both members to -1. A pid above 0 is what marks a child as watched.
 */
#include "platform/system/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string NameOf(const std::string& entry)
{
    // An entry without '=' counts as a name in full, since substr then takes the whole string.
    return entry.substr(0, entry.find('='));
}

// This process's environment with the entries of env in place of those of
// the same names (and added where there are none).
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env)
{
    // Given entries come first and inherited ones follow only when no given name matches: env
    // {"A=1"} over an environment of A=0 and B=2 yields A=1, B=2.
    std::vector<std::string> out = env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : env)
            if (NameOf(mine) == NameOf(entry))
                replaced = true;
        if (!replaced)
            out.push_back(std::move(entry));
    }
    return out;
}

// The pointers refer to the strings' own buffers, so the vector must outlive the result and stay
// unchanged. The closing null is the end mark posix_spawn looks for.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

int OpenEndFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? int(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

} // namespace

cChildProcess::~cChildProcess()
{
    Release();
}

bool cChildProcess::Start(const std::string& hostPath, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, std::string* error)
{
    // Drops an earlier child first, so its descriptor is closed rather than overwritten.
    Release();
    struct stat st {};
    const char* refused = nullptr;
    if (::stat(hostPath.c_str(), &st) != 0)
        refused = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        refused = "not a regular file";
    else if (::access(hostPath.c_str(), X_OK) != 0)
        refused = std::strerror(errno);
    if (refused) {
        if (error)
            *error = refused;
        return false;
    }
    std::vector<std::string> argv = {hostPath};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envv = ChildEnvironment(env);
    // Taken only after both vectors are complete, because a later insertion could move the
    // strings.
    std::vector<char*> argp = Pointers(argv), envp = Pointers(envv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game needs none of the editor's sockets, locks and logs.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The child starts with the default signal dispositions and an empty
    // signal mask, whatever this process blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, hostPath.c_str(), &actions, &attr, argp.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the text comes from rc and not from errno.
    if (rc != 0) {
        if (error)
            *error = std::strerror(rc);
        return false;
    }
    m_nPid = pid;
    m_nEndFd = OpenEndFd(pid);
    return true;
}

bool cChildProcess::TryWait(sChildExit& how)
{
    if (m_nPid <= 0)
        return false;
    int status = 0;
    pid_t got = ::waitpid(m_nPid, &status, WNOHANG);
    // 0 means the child still runs; an interrupted call is treated alike, and the next poll asks
    // again.
    if (got == 0 || (got < 0 && errno == EINTR))
        return false;
    how = sChildExit{};
    if (got == m_nPid) {
        how.bSignaled = WIFSIGNALED(status);
        // An exit with status 3 gives {false, 3}, an end by signal 9 gives {true, 9}.
        how.nValue = how.bSignaled ? WTERMSIG(status) : WEXITSTATUS(status);
    } else {
        // Reaped elsewhere: it has ended, how is unknown.
        how.nValue = -1;
    }
    // Comes last because the tests above need m_nPid. It also closes the descriptor that EndFd
    // handed out, so a caller must not use that number after a true result.
    Release();
    return true;
}

void cChildProcess::Release()
{
    if (m_nEndFd >= 0)
        ::close(m_nEndFd);
    m_nEndFd = -1;
    m_nPid = -1;
}

std::string SysSignalName(int sig)
{
    const char* abbrev = sig > 0 ? ::sigabbrev_np(sig) : nullptr;
    return std::string("SIG") + (abbrev ? abbrev : std::to_string(sig));
}

bool SysPathExists(const std::string& hostPath)
{
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0;
}

bool SysIsExecutableFile(const std::string& hostPath)
{
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(hostPath.c_str(), X_OK) == 0;
}

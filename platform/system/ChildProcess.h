// Starting another program as a child process and learning when it ends.
//
// The program is started with posix_spawn from an argument vector: no shell
// reads the arguments, so each arrives as it was given, blanks and quotes
// included. The child gets this process's environment with the given
// entries put in place of those of the same names, this process's working
// folder and its standard streams, and none of its other descriptors. Only a
// regular file the user may execute is started.
//
// Nothing here kills the child: destroying or releasing the object leaves a
// running child alone (the editor may end while the game plays on). UI
// thread of its owner only.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// How a child ended: its exit status, or the signal that ended it.
struct sChildExit {
    bool bSignaled = false;
    int nValue = 0;
};

class cChildProcess {
public:
    cChildProcess() = default;
    ~cChildProcess();
    cChildProcess(const cChildProcess&) = delete;
    cChildProcess& operator=(const cChildProcess&) = delete;

    // hostPath: the program (UTF-8); args: argv[1..]; env: "NAME=value"
    // entries. False when the path is not a regular executable file or the
    // start failed; error then says why (the system's text).
    bool Start(const std::string& hostPath, const std::vector<std::string>& args, const std::vector<std::string>& env,
               std::string* error = nullptr);
    bool IsRunning() const { return m_nPid > 0; }
    pid_t Pid() const { return m_nPid; }
    // A descriptor that becomes readable once the child has ended, to watch
    // in an event loop; -1 when the system has none (then call TryWait now
    // and then).
    int EndFd() const { return m_nEndFd; }
    // When the child has ended: reaps it, tells how, forgets it and returns
    // true. False while it runs (or when no child is watched).
    bool TryWait(sChildExit& how);
    // Stops watching the child without touching it.
    void Release();

private:
    pid_t m_nPid = -1;
    int m_nEndFd = -1;
};

// "SIGKILL" for 9; "SIG<n>" for a number without a name.
std::string SysSignalName(int sig);

// Something (a file, a folder, ...) is at the host path; links followed.
bool SysPathExists(const std::string& hostPath);
// The host path names a regular file (links followed) the user may
// execute: what cChildProcess::Start starts.
bool SysIsExecutableFile(const std::string& hostPath);

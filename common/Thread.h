// Worker threads with an orderly stop.
//
// A thread procedure looks at its message queue (SysPeekMessage) and ends
// when it finds WM_QUIT. Exit posts WM_QUIT and waits for the thread to
// finish what it is doing (a file write with its rename, a stage load, a
// hold of the game): on a busy machine that can take seconds. A thread is
// never killed: one that has not ended after the wait (10 s unless the
// caller gives another bound) is logged and abandoned (it keeps running
// detached and its state stays alive).
// Suspend and Resume are cooperative: the thread blocks at its next
// checkpoint (SysPeekMessage, SysSleep, SysCheckpoint) while suspended.
// Exceptions escaping the procedure are caught and logged.
// Wait and Exit may be called from two threads at once (a job's thread is
// waited for by the thread that started it while the UI thread stops it):
// the handle is taken under a lock and the thread is joined only once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

typedef unsigned (*THREADPROC)(void* arg);

class cThread {
public:
    cThread() = default;
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    int Start(THREADPROC proc, void* arg);
    bool Resume();
    bool Suspend();
    void Wait();
    // The longest Exit waits for a thread to end, milliseconds.
    static constexpr uint32_t kExitWaitMs = 10000;
    // False when the thread had to be abandoned: it may still be running.
    bool Exit(uint32_t nWaitMs = kExitWaitMs);

    bool IsRunning() const;
    uint32_t GetThreadId() const { return m_dwThreadID; }
    // The procedure's return value after Wait or Exit (0 if abandoned).
    unsigned ExitCode() const { return m_nExitCode; }

    struct cState;

private:
    std::shared_ptr<cState> Handle() const;
    // Forgets the handle unless a later Start replaced it.
    void Forget(const std::shared_ptr<cState>& state);

    std::atomic<uint32_t> m_dwThreadID{0};
    mutable std::mutex m_Lock;
    std::shared_ptr<cState> m_hThread;
    std::atomic<unsigned> m_nExitCode{0};
};

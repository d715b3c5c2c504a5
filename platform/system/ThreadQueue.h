// Per-thread message queues, thread identities, the cooperative suspend gate
// and synchronous requests served by another thread.
//
// Every thread gets a queue on first use. Posting to a thread id whose queue
// does not exist yet creates it, so a message posted right after a thread was
// started is never lost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;

struct SYSMSG {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Id of the calling thread (never 0).
uint32_t SysCurrentThreadId();

// Appends a message to a thread's queue; false for id 0.
bool SysPostThreadMessage(uint32_t threadId, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Takes (remove = true) or looks at the oldest message of the calling thread's
// queue without waiting; false when it is empty. Also a suspend checkpoint.
bool SysPeekMessage(SYSMSG* out, bool remove);

// Waits up to timeoutMs for a message in the calling thread's queue.
bool SysWaitMessage(SYSMSG* out, uint32_t timeoutMs);

// Drops the calling thread's queue (a thread calls it as it ends).
void SysReleaseThreadQueue();

// Creates the queue of a thread id that will be bound to the next thread that
// calls SysBindThreadId with it; used by cThread so the id exists before the
// thread runs.
uint32_t SysAllocateThreadId();
void SysBindThreadId(uint32_t threadId);

// Cooperative suspension: while a thread is suspended it blocks at its next
// checkpoint (SysPeekMessage, SysWaitMessage, SysSleep, SysCheckpoint).
void SysSuspendThread(uint32_t threadId);
void SysResumeThread(uint32_t threadId);
void SysCheckpoint();

// A queue of synchronous requests that one thread (usually the UI thread)
// serves. Send blocks the caller until the request has run on the serving
// thread, or until Cancel is called, which answers every waiting and later
// request with `cancelled`. A request sent from the serving thread itself runs
// at once, so nothing deadlocks.
class cRequestQueue {
public:
    cRequestQueue();
    ~cRequestQueue();
    cRequestQueue(const cRequestQueue&) = delete;
    cRequestQueue& operator=(const cRequestQueue&) = delete;

    // The thread that serves the requests; the constructing thread by default.
    void SetServingThread(uint32_t threadId);

    // Called (on the sending thread) after a request was queued, to wake the
    // serving thread's event loop.
    void SetWakeHandler(std::function<void()> wake);

    intptr_t Send(std::function<intptr_t()> request, intptr_t cancelled = 0);

    // Runs every queued request; returns how many ran.
    int Serve();

    void Cancel();
    void Reopen();
    bool HasPending() const;

private:
    struct cImpl;
    std::unique_ptr<cImpl> m_pImpl;
};

// The program's close request, the portable form of posting WM_CLOSE to the
// main window. Safe from any thread. The program installs a handler that
// delivers it to its UI thread; without one, the request is only counted.
void SysSetCloseHandler(std::function<void()> handler);
void SysRequestClose();
int SysCloseRequestCount();
void SysResetCloseRequests();

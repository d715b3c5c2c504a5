/*
 * Runs a procedure on its own thread and ends it by message instead of force. Start shares one
 * cState between the cThread and the running thread, so the flags outlive a cThread that gave up
 * waiting. The thread stores its result and then sets bDone; Wait and Exit poll bDone, release the
 * thread, set the exit code and forget the handle, after which Start can be used again.
 */
#include "common/Thread.h"

#include "common/Log.h"
#include "common/Vector.h"
#include "platform/system/Clock.h"
#include "platform/system/ThreadQueue.h"

#include <atomic>
#include <thread>

struct cThread::cState {
    std::thread thread;
    std::atomic<bool> bDone{false};
    std::atomic<unsigned> nResult{0};
    std::mutex endLock;

    // Joins an ended thread, or lets go of one that would not end; only
    // the first caller does either.
    void Release(bool ended)
    {
        std::lock_guard<std::mutex> hold(endLock);
        if (!thread.joinable())
            return;
        if (ended)
            thread.join();
        else
            thread.detach();
    }
};

cThread::~cThread()
{
    Exit();
}

std::shared_ptr<cThread::cState> cThread::Handle() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_hThread;
}

void cThread::Forget(const std::shared_ptr<cState>& state)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_hThread == state)
        m_hThread.reset();
}

int cThread::Start(THREADPROC proc, void* arg)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // A thread that has ended still blocks a new Start until Wait or Exit has forgotten its
    // handle.
    if (!proc || m_hThread)
        return 0;
    auto state = std::make_shared<cState>();
    uint32_t id = SysAllocateThreadId();
    try {
        state->thread = std::thread([state, proc, arg, id] {
            SysBindThreadId(id);
            unsigned r = 0;
            CatchAndLog("thread", [&] { r = proc(arg); });
            state->nResult = r;
            SysReleaseThreadQueue();
            // Set last: whoever sees bDone may read nResult at once, and the join that follows is
            // short.
            state->bDone = true;
        });
    } catch (const std::exception&) {
        return 0;
    }
    m_dwThreadID = id;
    m_hThread = std::move(state);
    return 1;
}

bool cThread::IsRunning() const
{
    std::shared_ptr<cState> state = Handle();
    return state && !state->bDone;
}

bool cThread::Resume()
{
    if (Handle())
        SysResumeThread(m_dwThreadID);
    return true;
}

bool cThread::Suspend()
{
    std::shared_ptr<cState> state = Handle();
    if (state && !state->bDone)
        SysSuspendThread(m_dwThreadID);
    return true;
}

void cThread::Wait()
{
    std::shared_ptr<cState> state = Handle();
    if (!state)
        return;
    while (!state->bDone)
        SysSleep(1);
    state->Release(true);
    m_nExitCode = state->nResult.load();
    Forget(state);
}

bool cThread::Exit(uint32_t nWaitMs)
{
    std::shared_ptr<cState> state = Handle();
    if (!state)
        return true;
    const uint32_t id = m_dwThreadID;
    // A suspended thread would stay blocked and never reach its WM_QUIT.
    SysResumeThread(id);
    ECLogF("Exit A");
    SysPostThreadMessage(id, WM_QUIT, 0, 0);
    // The bound is kept by the clock, not by a count of polls: a loaded
    // machine sleeps far longer than 1 ms a poll.
    const uint32_t start = SysTimeMs();
    // The unsigned difference holds across the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (!state->bDone && uint32_t(SysTimeMs() - start) < nWaitMs) {
        SysSleep(1);
        SysPostThreadMessage(id, WM_QUIT, 0, 0);
    }
    ECLogF("Exit D");
    // Read once, so that the log, the release and the return value agree even if the thread ends
    // right now.
    const bool ended = state->bDone;
    if (ended) {
        state->Release(true);
        m_nExitCode = state->nResult.load();
    } else {
        ReportLog("スレッド %u が終了しません（放棄しました）", id);
        // Detached because destroying a joinable std::thread ends the program.
        state->Release(false);
        m_nExitCode = 0;
    }
    Forget(state);
    ECLogF("Exit E");
    return ended;
}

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
};

cThread::~cThread()
{
    Exit();
}

int cThread::Start(THREADPROC proc, void* arg)
{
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
    return m_hThread && !m_hThread->bDone;
}

bool cThread::Resume()
{
    if (m_hThread)
        SysResumeThread(m_dwThreadID);
    return true;
}

bool cThread::Suspend()
{
    if (m_hThread && !m_hThread->bDone)
        SysSuspendThread(m_dwThreadID);
    return true;
}

void cThread::Wait()
{
    if (!m_hThread)
        return;
    while (!m_hThread->bDone)
        SysSleep(1);
    if (m_hThread->thread.joinable())
        m_hThread->thread.join();
    m_nExitCode = m_hThread->nResult;
    m_hThread.reset();
}

bool cThread::Exit()
{
    if (!m_hThread)
        return true;
    Resume();
    ECLogF("Exit A");
    SysPostThreadMessage(m_dwThreadID, WM_QUIT, 0, 0);
    ECLogF("Exit B");
    ECLogF("Exit C");
    int polls = 0;
    while (!m_hThread->bDone && polls < 200) {
        SysSleep(1);
        SysPostThreadMessage(m_dwThreadID, WM_QUIT, 0, 0);
        ++polls;
    }
    ECLogF("Exit D");
    const bool ended = m_hThread->bDone;
    if (ended) {
        if (m_hThread->thread.joinable())
            m_hThread->thread.join();
        m_nExitCode = m_hThread->nResult;
    } else {
        ReportLog("スレッド %u が終了しません（放棄しました）", m_dwThreadID);
        if (m_hThread->thread.joinable())
            m_hThread->thread.detach();
        m_nExitCode = 0;
    }
    m_hThread.reset();
    ECLogF("Exit E");
    return ended;
}

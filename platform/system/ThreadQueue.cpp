/*
 * Holds three ways for threads to reach each other. A registry maps thread ids to queues, each
 * with its messages and suspend flag under one lock and one condition variable, so a waiting
 * thread wakes for a message as well as for a resume. cRequestQueue hands a function to the
 * serving thread and parks the sender until Serve marks it done or Cancel lets it go. Close
 * requests are a counter with an optional handler. Requests and handlers are called with these
 * locks released, so they may call back in.
 */
#include "platform/system/ThreadQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace {

struct cQueue {
    std::mutex lock;
    std::condition_variable cv;
    std::deque<SYSMSG> messages;
    bool suspended = false;
};

std::mutex g_RegistryLock;
// Shared ownership lets a caller go on using a queue after g_RegistryLock is released, even when
// its thread drops the entry meanwhile. The registry lock is not held while a queue's own lock is
// taken.
std::unordered_map<uint32_t, std::shared_ptr<cQueue>> g_Queues;
std::atomic<uint32_t> g_NextId{1};
// 0 means that the thread has no id yet; g_NextId starts at 1 for that reason.
thread_local uint32_t t_ThreadId = 0;

std::shared_ptr<cQueue> QueueOf(uint32_t id)
{
    std::lock_guard<std::mutex> guard(g_RegistryLock);
    auto& q = g_Queues[id];
    if (!q)
        q = std::make_shared<cQueue>();
    return q;
}

std::shared_ptr<cQueue> FindQueue(uint32_t id)
{
    std::lock_guard<std::mutex> guard(g_RegistryLock);
    auto it = g_Queues.find(id);
    return it == g_Queues.end() ? nullptr : it->second;
}

// `held` must own q.lock. The wait gives the lock up while blocked, which is what lets
// SysResumeThread clear the flag.
void WaitWhileSuspended(cQueue& q, std::unique_lock<std::mutex>& held)
{
    q.cv.wait(held, [&] { return !q.suspended; });
}

std::mutex g_CloseLock;
std::function<void()> g_CloseHandler;
std::atomic<int> g_CloseCount{0};

} // namespace

uint32_t SysCurrentThreadId()
{
    if (t_ThreadId == 0)
        t_ThreadId = g_NextId++;
    return t_ThreadId;
}

uint32_t SysAllocateThreadId()
{
    uint32_t id = g_NextId++;
    QueueOf(id);
    return id;
}

// Has to run before the thread first asks for its id. Otherwise SysCurrentThreadId hands out a
// fresh one, and messages posted to the allocated id lie in a queue the thread was not reading.
void SysBindThreadId(uint32_t threadId)
{
    t_ThreadId = threadId;
}

bool SysPostThreadMessage(uint32_t threadId, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (threadId == 0)
        return false;
    auto q = QueueOf(threadId);
    {
        std::lock_guard<std::mutex> guard(q->lock);
        q->messages.push_back(SYSMSG{message, wParam, lParam});
    }
    q->cv.notify_all();
    return true;
}

bool SysPeekMessage(SYSMSG* out, bool remove)
{
    auto q = QueueOf(SysCurrentThreadId());
    std::unique_lock<std::mutex> held(q->lock);
    WaitWhileSuspended(*q, held);
    if (q->messages.empty())
        return false;
    if (out)
        *out = q->messages.front();
    if (remove)
        q->messages.pop_front();
    return true;
}

bool SysWaitMessage(SYSMSG* out, uint32_t timeoutMs)
{
    auto q = QueueOf(SysCurrentThreadId());
    std::unique_lock<std::mutex> held(q->lock);
    // The deadline is fixed once, so wake-ups without a message do not lengthen the wait. With
    // timeoutMs 0 a message already queued is still taken.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (q->suspended || q->messages.empty()) {
        if (q->suspended) {
            // A suspended thread waits at the gate, timeout or not, until
            // it is resumed (the resume notifies).
            q->cv.wait(held, [&] { return !q->suspended; });
            continue;
        }
        if (q->cv.wait_until(held, until) == std::cv_status::timeout && !q->suspended)
            break;
    }
    // Looked at again after a timeout, since a message may have arrived just as the deadline
    // passed.
    if (q->messages.empty())
        return false;
    if (out)
        *out = q->messages.front();
    q->messages.pop_front();
    return true;
}

void SysReleaseThreadQueue()
{
    std::lock_guard<std::mutex> guard(g_RegistryLock);
    g_Queues.erase(SysCurrentThreadId());
}

void SysSuspendThread(uint32_t threadId)
{
    // Creates the queue if need be, so a thread that has not used its queue yet still stops at its
    // first checkpoint.
    auto q = QueueOf(threadId);
    std::lock_guard<std::mutex> guard(q->lock);
    q->suspended = true;
}

void SysResumeThread(uint32_t threadId)
{
    // Only looks the queue up: the suspend flag lives in it, so without a queue there is nothing
    // to resume.
    auto q = FindQueue(threadId);
    if (!q)
        return;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        q->suspended = false;
    }
    q->cv.notify_all();
}

void SysCheckpoint()
{
    auto q = FindQueue(SysCurrentThreadId());
    if (!q)
        return;
    std::unique_lock<std::mutex> held(q->lock);
    WaitWhileSuspended(*q, held);
}

// ---------------------------------------------------------------------------

struct cRequestQueue::cImpl {
    // Shared by the sender and Serve, so it outlives a Send that Cancel ended while the request
    // was still running. `result` counts only once `done` is set.
    struct cRequest {
        std::function<intptr_t()> run;
        intptr_t result = 0;
        bool done = false;
    };
    mutable std::mutex lock;
    std::condition_variable cv;
    std::deque<std::shared_ptr<cRequest>> pending;
    std::function<void()> wake;
    uint32_t servingThread = 0;
    bool cancelled = false;
    intptr_t cancelValue = 0;
};

cRequestQueue::cRequestQueue() : m_pImpl(std::make_unique<cImpl>())
{
    m_pImpl->servingThread = SysCurrentThreadId();
}

cRequestQueue::~cRequestQueue()
{
    Cancel();
}

void cRequestQueue::SetServingThread(uint32_t threadId)
{
    std::lock_guard<std::mutex> guard(m_pImpl->lock);
    m_pImpl->servingThread = threadId;
}

void cRequestQueue::SetWakeHandler(std::function<void()> wake)
{
    std::lock_guard<std::mutex> guard(m_pImpl->lock);
    m_pImpl->wake = std::move(wake);
}

intptr_t cRequestQueue::Send(std::function<intptr_t()> request, intptr_t cancelled)
{
    auto req = std::make_shared<cImpl::cRequest>();
    req->run = std::move(request);
    std::function<void()> wake;
    bool runHere = false;
    {
        std::lock_guard<std::mutex> guard(m_pImpl->lock);
        if (m_pImpl->cancelled)
            return cancelled;
        runHere = m_pImpl->servingThread == SysCurrentThreadId();
        if (!runHere) {
            m_pImpl->pending.push_back(req);
            // Copied under the lock and called after it, so the wake handler may use this queue
            // itself and SetWakeHandler may replace it meanwhile.
            wake = m_pImpl->wake;
        }
    }
    // Served by the caller itself: run in place, outside the lock.
    if (runHere)
        return req->run();
    if (wake)
        wake();
    std::unique_lock<std::mutex> held(m_pImpl->lock);
    m_pImpl->cv.wait(held, [&] { return req->done || m_pImpl->cancelled; });
    // A request that finished before the cancellation was noticed still delivers its own result.
    return req->done ? req->result : cancelled;
}

int cRequestQueue::Serve()
{
    int n = 0;
    for (;;) {
        std::shared_ptr<cImpl::cRequest> req;
        {
            std::lock_guard<std::mutex> guard(m_pImpl->lock);
            if (m_pImpl->pending.empty())
                break;
            req = m_pImpl->pending.front();
            m_pImpl->pending.pop_front();
        }
        // Runs unlocked, so other threads can queue more meanwhile; the loop picks those up too
        // before it returns.
        intptr_t r = req->run ? req->run() : 0;
        {
            std::lock_guard<std::mutex> guard(m_pImpl->lock);
            req->result = r;
            req->done = true;
        }
        m_pImpl->cv.notify_all();
        ++n;
    }
    return n;
}

void cRequestQueue::Cancel()
{
    {
        std::lock_guard<std::mutex> guard(m_pImpl->lock);
        m_pImpl->cancelled = true;
        // Requests not yet started are dropped without running; the notification below lets their
        // senders return their `cancelled` value.
        m_pImpl->pending.clear();
    }
    m_pImpl->cv.notify_all();
}

void cRequestQueue::Reopen()
{
    std::lock_guard<std::mutex> guard(m_pImpl->lock);
    m_pImpl->cancelled = false;
}

bool cRequestQueue::HasPending() const
{
    std::lock_guard<std::mutex> guard(m_pImpl->lock);
    return !m_pImpl->pending.empty();
}

// ---------------------------------------------------------------------------

void SysSetCloseHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(g_CloseLock);
    g_CloseHandler = std::move(handler);
}

void SysRequestClose()
{
    // Counted before the handler runs, so a handler that reads the count finds its own request
    // included.
    ++g_CloseCount;
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> guard(g_CloseLock);
        handler = g_CloseHandler;
    }
    if (handler)
        handler();
}

int SysCloseRequestCount()
{
    return g_CloseCount.load();
}

void SysResetCloseRequests()
{
    g_CloseCount = 0;
}

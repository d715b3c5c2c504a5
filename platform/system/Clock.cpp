/*
 * Derives millisecond time from the steady clock, unless a test clock is installed, and brackets
 * sleeps with checkpoints.
 */
#include "platform/system/Clock.h"

#include "platform/system/ThreadQueue.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {
std::function<uint32_t()> g_TestClock;
std::mutex g_TestClockLock;
bool g_bTestClock = false;
} // namespace

uint64_t SysTimeNs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t SysTimeMs()
{
    if (g_bTestClock) {
        // Held while the test clock runs, so that function must not call SysTimeMs or
        // SysSetTestClock: the mutex is not recursive.
        std::lock_guard<std::mutex> guard(g_TestClockLock);
        if (g_TestClock)
            return g_TestClock();
    }
    // The cast drops the upper bits, which makes the value wrap at 2^32.
    return static_cast<uint32_t>(SysTimeNs() / 1000000u);
}

void SysSleep(uint32_t ms)
{
    SysCheckpoint();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    SysCheckpoint();
}

void SysSetTestClock(std::function<uint32_t()> clock)
{
    std::lock_guard<std::mutex> guard(g_TestClockLock);
    g_TestClock = std::move(clock);
    g_bTestClock = static_cast<bool>(g_TestClock);
}

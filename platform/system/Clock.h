// Monotonic clocks and sleeping.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, wrapping at 2^32 (about 49.7 days).
// Compare two readings only through TimeDiffMs, never with < or >.
uint32_t SysTimeMs();

// Nanoseconds since an arbitrary start; does not wrap in practice.
uint64_t SysTimeNs();

// Signed distance a - b on the wrapping millisecond clock.
inline int32_t TimeDiffMs(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b);
}

// Sleeps the calling thread. A suspended thread blocks here until resumed.
void SysSleep(uint32_t ms);

// Tests only: replaces the millisecond clock (an empty function restores it).
void SysSetTestClock(std::function<uint32_t()> clock);

/*
 * Keeps the frame clock, a count of calls per second, frame pacing and a tick divider in plain
 * globals, and steps a point along a line. A frame loop asks CheckFrameTime whether to go on and
 * can use FrameTimeLeftMs for the wait in between. The globals have no lock.
 */
#include "common/TimeBase.h"

#include "platform/system/Clock.h"

#include <cstdlib>

namespace {
uint32_t g_dwNowTime = 0;

bool g_bFpsStarted = false;
uint32_t g_dwFpsStart = 0;
int g_nFpsCount = 0;
int g_nFpsReported = 0;

bool g_bPaceStarted = false;
uint32_t g_dwNextFrame = 0;

unsigned g_nTick = 0;
} // namespace

void ResetTimeBase()
{
    g_dwNowTime = 0;
    g_bFpsStarted = false;
    g_nFpsCount = g_nFpsReported = 0;
    g_bPaceStarted = false;
    g_nTick = 0;
}

uint32_t UpdateNowTime()
{
    g_dwNowTime = SysTimeMs();
    return g_dwNowTime;
}

uint32_t ElapsedTime()
{
    return SysTimeMs() - g_dwNowTime;
}

int CountFPS()
{
    uint32_t now = SysTimeMs();
    if (!g_bFpsStarted) {
        g_bFpsStarted = true;
        g_dwFpsStart = now;
    }
    // Inside the window the answer is the count of the last finished one, so 0 during the first
    // second.
    if (TimeDiffMs(now, g_dwFpsStart) < 1000) {
        ++g_nFpsCount;
        return g_nFpsReported;
    }
    g_nFpsReported = g_nFpsCount;
    g_dwFpsStart = now;
    g_nFpsCount = 0;
    return g_nFpsReported;
}

bool CheckFrameTime(unsigned fps)
{
    uint32_t now = SysTimeMs();
    if (!g_bPaceStarted) {
        g_bPaceStarted = true;
        g_dwNextFrame = now;
    }
    if (fps == 0)
        return true;
    if (TimeDiffMs(now, g_dwNextFrame) < 0)
        return false;
    // Whole milliseconds: 60 fps gives 16, and above 1000 fps the step is 0.
    g_dwNextFrame = now + 1000 / fps;
    return true;
}

int32_t FrameTimeLeftMs()
{
    if (!g_bPaceStarted)
        return 0;
    int32_t left = TimeDiffMs(g_dwNextFrame, SysTimeMs());
    return left > 0 ? left : 0;
}

int FrameTick(int mode, unsigned n)
{
    if (mode == 0) {
        g_nTick = 0;
        return 0;
    }
    if (mode == 2)
        return g_nTick == 0 ? 1 : 0;
    // Counting from 0 with n = 3, the calls answer 0, 0, 1; n of 0 or 1 answers 1 each time.
    ++g_nTick;
    if (g_nTick >= n) {
        g_nTick = 0;
        return 1;
    }
    return 0;
}

// Takes up to ten substeps of a tenth of speed along the longer axis, while e gathers the error
// that moves the shorter one. From (0, 0) to (10, 4) at speed 10, e starts at 5, y moves on
// substeps 2, 4, 7 and 9, and the tenth arrives and returns true.
bool StepToward(double* x, double* y, int tx, int ty, double speed)
{
    int dx = tx - static_cast<int>(*x);
    int dy = ty - static_cast<int>(*y);
    double sx = dx >= 0 ? speed * 0.1 : speed * -0.1;
    double sy = dy >= 0 ? speed * 0.1 : speed * -0.1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (dx > dy) {
        int e = dx / 2;
        for (int i = 0; i < 10; ++i) {
            e += dy;
            if (e >= dx) {
                *y += sy;
                e -= dx;
            }
            *x += sx;
            if (static_cast<int>(*x) == tx && static_cast<int>(*y) == ty)
                return true;
        }
    } else {
        int e = dy / 2;
        for (int i = 0; i < 10; ++i) {
            e += dx;
            if (e >= dy) {
                *x += sx;
                e -= dy;
            }
            *y += sy;
            if (static_cast<int>(*x) == tx && static_cast<int>(*y) == ty)
                return true;
        }
    }
    return false;
}

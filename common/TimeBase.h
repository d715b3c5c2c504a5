// Frame timing on the millisecond clock: the frame start time, a
// frames-per-second counter, frame pacing and a tick divider, plus the
// straight-line stepper the editor paints lines with. Comparisons use signed
// differences of the wrapping 32-bit clock, so nothing stalls at the wrap.
#pragma once

#include <cstdint>

uint32_t UpdateNowTime();
uint32_t ElapsedTime();
int CountFPS();
// True when the next frame may start; fps 0 means no pacing. A late frame is
// not made up: the next frame is due 1000 / fps ms after this one started.
bool CheckFrameTime(unsigned fps);
// Milliseconds until CheckFrameTime next reports the frame time (0 when due).
int32_t FrameTimeLeftMs();
// Mode 0 resets, mode 2 tells whether the counter is at 0, any other mode
// counts and answers 1 every n-th call.
int FrameTick(int mode, unsigned n);
bool StepToward(double* x, double* y, int tx, int ty, double speed);

// Tests only: forgets the counters, as at process start.
void ResetTimeBase();

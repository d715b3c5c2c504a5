// The running state of one command of a character's flow. Times are in
// sub-steps, speeds in pixels per sub-step, offsets in pixels.
#pragma once

#include "common/Vector.h"

#include <cstdint>

class cEdCommand;

class cCommandRun {
public:
    struct sAimPoint {
        double dX = 0.0, dY = 0.0;
    };

    // Before the first step of a run: the full time and the per-run counters.
    void Reset();
    // Executes the command once on the current character (the play scene's
    // m_lpCurChara); 1 when its time is used up. A command of time 0 or
    // less executes once.
    int Step();
    // Time or speed from the move's distance by its timing kind: kind 1
    // keeps the time and sets the speed, kind 2 keeps the speed and sets
    // the time; kind 0 changes nothing.
    void SetMoveTiming(const cEdCommand& command, int clone);

    const cEdCommand* m_lpCommand = nullptr;
    int32_t m_bDone = 0;     // finished in the current run of the flow
    int32_t m_nTotal = 0;    // sub-steps in all
    int32_t m_nLeft = 0;     // sub-steps left; 0 not begun
    uint8_t m_nDir = 0;      // movement direction or rotation
    int32_t m_nTargetX = 0, m_nTargetY = 0; // target offset
    double m_dSpeed = 0.0;   // per sub-step (circle move: degrees)
    int32_t m_nAngle = 0;    // straight move, degrees 0..359
    int32_t m_nRadius = 0;   // circle radius x N; homing: aiming interval
    int32_t m_nStartAngle = 0, m_nEndAngle = 0; // degrees x N
    cList<sAimPoint> m_lAimQueue;
    double m_dVX = 0.0, m_dVY = 0.0; // velocity applied each sub-step
    int32_t m_nFace = 0;     // facing request: 0 none, 1 left, 2 right
    int32_t m_nCount = 0;
    int32_t m_bStarted = 0;
    double m_dAngleX = 0.0, m_dAngleY = 0.0; // degrees x N
    double m_dMaxSpeed = 0.0;
    int32_t m_nLastFacing = 0;
};

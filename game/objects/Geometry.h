// The rectangle records of the game objects and the unit conversions they
// share.
//
// Play-field coordinates are pixels of the stage plus a 320-pixel (ten
// cell) margin on every side; x grows to the right, y downward. N is the
// stage's number of sub-steps per frame (g_PlayStage.m_nSubSteps, 1 or
// more): speeds, gravity and timers of the objects are per sub-step.
#pragma once

#include <cstdint>

// A rectangle of doubles in field pixels, edges inclusive.
struct DRECT {
    double dLeft = 0.0, dTop = 0.0, dRight = 0.0, dBottom = 0.0;

    void Clear() { dLeft = dTop = dRight = dBottom = 0.0; }
    // Touching edges count as an intersection.
    bool Intersects(const DRECT& o) const
    {
        return dLeft <= o.dRight && dRight >= o.dLeft && dTop <= o.dBottom && dBottom >= o.dTop;
    }
};

// A hit rectangle: its place in field pixels, then its offset from the
// object's position and its size, scaled by the size factor, then the same
// four at size factor 1.
struct HITRECT {
    DRECT rc;
    int32_t nOffX = 0, nOffY = 0, nWidth = 0, nHeight = 0;
    int32_t nBaseOffX = 0, nBaseOffY = 0, nBaseWidth = 0, nBaseHeight = 0;

    void Clear() { *this = HITRECT(); }
};

// A rectangle of ints (screen pixels), edges inclusive.
struct IRECT {
    int32_t nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
};

// √2 and 1/√2, computed once at start-up (InitObjConstants; the values are
// ready before main as well).
extern double g_dRoot2;
extern double g_dInvRoot2;
void InitObjConstants();

// n half-blocks (a signed byte of a definition) in pixels.
inline double HblToPixels(int8_t n) { return n * 16.0; }
// A speed per second in pixels per sub-step.
double SpeedPerStep(double perSecond);
// A setting in hundredths as an acceleration per sub-step: n x 0.01 / N².
double SpeedPerFrame(int16_t n);

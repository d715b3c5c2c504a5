/*
 * Turns speed settings into per-sub-step values and holds the shared root-two factors; 240 per
 * second at m_dSubSteps 2 gives 2.0.
 */
#include "game/objects/Geometry.h"

#include "game/core/GameStageLoad.h"
#include "data/EdStage.h"

#include <cmath>

double g_dRoot2 = std::sqrt(2.0);
double g_dInvRoot2 = 1.0 / std::sqrt(2.0);

void InitObjConstants()
{
    g_dRoot2 = std::sqrt(2.0);
    g_dInvRoot2 = 1.0 / g_dRoot2;
}

double SpeedPerStep(double perSecond) { return perSecond / g_PlayStage.m_dSubSteps / 60.0; }

double SpeedPerFrame(int16_t n) { return n * 0.01 / g_PlayStage.m_dSubSteps2; }

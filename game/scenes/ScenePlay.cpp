#include "game/scenes/ScenePlay.h"

#include "data/EdFlow.h"
#include "game/core/GameRand.h"
#include "game/objects/FlowRun.h"
#include "game/scenes/BlockCell.h"

cScenePlay::cScenePlay()
{
    m_AxisX.m_nAxis = 0;
    m_AxisX.m_nScreenSize = 640;
    m_AxisY.m_nAxis = 1;
    m_AxisY.m_nScreenSize = 480;
    // Without replay saving an attempt keeps the seed it has: the first one
    // takes the clock's.
    m_nRandSeed = static_cast<int32_t>(ClockSeed());
    m_vStageVar.assign(kStageVars, 0);
}

void cPauseJob::Set(int kind, int waitKey, int frames, int noDelay)
{
    m_nKind = kind;
    m_bWaitKey = waitKey;
    m_nFrames = frames;
    m_nDelay = waitKey && kind == kMessage && !noDelay ? 10 : 0;
}

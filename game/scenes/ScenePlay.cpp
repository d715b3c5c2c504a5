#include "game/scenes/ScenePlay.h"

#include "data/EdFlow.h"
#include "game/objects/FlowRun.h"
#include "game/scenes/BlockCell.h"

cScenePlay::cScenePlay()
{
    m_AxisX.m_nAxis = 0;
    m_AxisX.m_nScreenSize = 640;
    m_AxisY.m_nAxis = 1;
    m_AxisY.m_nScreenSize = 480;
}

int cScenePlay::CheckBlockCond(cBlockCell& /*cell*/) { return 1; }

int cScenePlay::CheckFlowCond(cFlowRun& flow, cChara& /*chara*/)
{
    return !flow.m_lpFlow || flow.m_lpFlow->m_Cond.empty();
}

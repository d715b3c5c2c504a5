// Pictures shown by the picture command.
#include "game/objects/DisplayEntries.h"

#include "common/FarPixels.h"
#include "game/core/DDraw.h"
#include "game/scenes/ScenePlay.h"

void cPictureInst::Init(int entry, double x, double y, int w, int h, int group, int scalePercent, int timeMode,
                        int frames, int pause)
{
    m_nEntry = entry;
    m_dX = x;
    m_dY = y;
    m_nWidth = w;
    m_nHeight = h;
    m_nGroup = group;
    m_bStretch = scalePercent != 100;
    m_nTimeMode = timeMode;
    m_nFramesLeft = frames;
    m_bPause = pause;
}

int cPictureInst::Draw(DDSURFACEDATA* target, DDSURFACEDATA* picture, int frozen)
{
    if (m_nTimeMode == cMessage::kTimed && (m_bPause || !frozen) && --m_nFramesLeft < 0)
        return 1;
    if (!picture)
        return 0;
    const cScenePlay& scene = PlayScene();
    // Position and scroll are cut to whole pixels each on its own; the
    // command's position may be any value a file holds.
    const int x = FarClamp(int64_t(FarWhole(m_dX)) - FarWhole(scene.m_AxisX.m_dPos));
    const int y = FarClamp(int64_t(FarWhole(m_dY)) - FarWhole(scene.m_AxisY.m_dPos));
    if (m_bStretch)
        DDStretchBlt(target, x, y, m_nWidth, m_nHeight, picture, 0, 0, picture->nWidth, picture->nHeight, 1);
    else
        DDBlt(target, x, y, m_nWidth, m_nHeight, picture, 0, 0, 1);
    return 0;
}

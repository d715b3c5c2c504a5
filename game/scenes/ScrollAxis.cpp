/*
 * Sets the pixel limits of a view along one axis and holds the view inside them. SetRange needs
 * the stage limits set first and leaves the position alone until the next Clamp; Step adds the
 * auto-scroll speed and clamps at once.
 */
#include "game/scenes/ScrollAxis.h"

#include "common/FarPixels.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"

void cScrollAxis::Clamp()
{
    if (m_dPos < m_nScrollMin) {
        m_dPos = m_nScrollMin;
        m_bAtEdge = 1;
    } else if (m_dPos + m_nScreenSize >= m_nScrollMax) {
        m_dPos = m_nScrollMax - m_nScreenSize;
        // In a range narrower than the screen the near end wins.
        if (m_dPos < m_nScrollMin)
            m_dPos = m_nScrollMin;
        m_bAtEdge = 1;
    } else {
        m_bAtEdge = 0;
    }
}

void cScrollAxis::Step()
{
    m_dPos += m_dAutoSpeed;
    Clamp();
}

void cScrollAxis::SetAutoScroll(int on, int n)
{
    if (on) {
        m_dAutoSpeed = n * 0.1 / g_PlayStage.m_dSubSteps;
        m_bAutoScroll = 1;
    } else {
        m_dAutoSpeed = 0.0;
        m_bAutoScroll = 0;
    }
}

void cScrollAxis::SetRange(int first, int last, int useFirst, int useLast)
{
    // The limits are the stage's cells, any value a file holds.
    m_nScrollMin = useFirst ? FarClamp(m_nStageMin + int64_t(first) * 32) : m_nStageMin;
    if (useLast) {
        // The last cell counts whole: from 320, last 21 gives 320 + 22 * 32 = 1024.
        m_nScrollMax = FarClamp(m_nStageMin + (int64_t(last) + 1) * 32);
        if (m_nScrollMax < m_nScrollMin)
            m_nScrollMax = m_nScrollMin;
    } else {
        m_nScrollMax = m_nStageMax;
    }
}

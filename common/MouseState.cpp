/*
 * Samples the left and right mouse buttons and turns their levels into press and release flags,
 * with the latches kept at file scope so that all cMouseState objects share them.
 */
#include "common/MouseState.h"

#include "common/NativeWnd.h"

namespace {

int g_bLLatch = 0;
int g_bRLatch = 0;
int g_bLPrev = 0;
int g_bRPrev = 0;

// Holding a button over three calls gives edge 1, 0, 0; only an up reading re-arms the latch.
void UpdateEdge(int down, int& latch, int& edge)
{
    if (!down) {
        latch = 0;
        edge = 0;
    } else if (!latch) {
        latch = 1;
        edge = 1;
    } else {
        edge = 0;
    }
}

} // namespace

int cMouseState::Update(int mask)
{
    // Saved before the buttons are read, or no release could show.
    g_bLPrev = m_bLDown;
    g_bRPrev = m_bRDown;
    if (mask & 1) {
        m_bLDown = SysWnd().IsKeyDown(VK_LBUTTON) ? 1 : 0;
        m_bRDown = SysWnd().IsKeyDown(VK_RBUTTON) ? 1 : 0;
    }
    if (mask & 2) {
        UpdateEdge(m_bLDown, g_bLLatch, m_bLPress);
        UpdateEdge(m_bRDown, g_bRLatch, m_bRPress);
    }
    if (mask & 4) {
        m_bLRelease = (g_bLPrev == 1 && m_bLDown == 0) ? 1 : 0;
        m_bRRelease = (g_bRPrev == 1 && m_bRDown == 0) ? 1 : 0;
    }
    return 1;
}

void cMouseState::ResetLatches()
{
    g_bLLatch = g_bRLatch = g_bLPrev = g_bRPrev = 0;
}

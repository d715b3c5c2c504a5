// The screen colour change: the finished frame tinted toward a colour by a
// level (255 the untinted picture, 0 the full colour). Direct3D tints the
// back buffer every frame; an 8-bit DirectDraw display blends its palette;
// other DirectDraw displays cannot tint and end a change at once.
#include "game/scenes/ScenePlay.h"

#include "game/core/Fade.h"

#include <algorithm>
#include <cmath>

namespace {

bool Tints() { return g_lpD3DData != nullptr; }
bool BlendsPalette() { return !g_lpD3DData && g_nColorDepth == 8; }

uint8_t Byte(const cVector<int32_t>& p, int i) { return static_cast<uint8_t>(p[i] & 0xFF); }

} // namespace

void cScreenColor::Start(const cVector<int32_t>& p)
{
    const int restore = p[4];
    if (Tints() && restore && !m_bActive)
        return;
    m_cPrevRed = m_cRed, m_cPrevGreen = m_cGreen, m_cPrevBlue = m_cBlue;
    m_nPrevStrength = m_nStrength;
    m_nPrevLevel = m_nLevel;
    m_cRed = Byte(p, 0), m_cGreen = Byte(p, 1), m_cBlue = Byte(p, 2);
    m_nStrength = p[3];
    m_bRestore = restore;
    // The change's time in tenths, held to what its dialog offers.
    m_nDuration = std::clamp(p[5], 0, 999) * 6;
    m_bPulse = p[6];
    m_nRepeat = p[7];
    m_bActive = 1;
    m_nFrame = m_nRepeatCount = 0;
    if (!restore) {
        m_nLevel = 0;
        return;
    }
    // Back from the previous colour: the tint that is shown now.
    m_cRed = m_cPrevRed, m_cGreen = m_cPrevGreen, m_cBlue = m_cPrevBlue;
    m_nStrength = m_nPrevStrength;
    m_nLevel = m_nPrevLevel;
}

void cScreenColor::Step(int frozen)
{
    if (!m_bActive)
        return;
    if (!Tints()) {
        if (frozen)
            return;
        if (!BlendsPalette()) {
            m_bActive = 0;
            return;
        }
    }
    const double t = m_nDuration == 0 ? 1.0 : static_cast<double>(m_nFrame) / m_nDuration;
    const bool done = m_nFrame >= m_nDuration;
    int level;
    bool end = false;
    if (m_bRestore) {
        level = static_cast<int>(std::trunc(m_nPrevLevel + t * (255 - m_nPrevLevel)));
        end = done;
    } else {
        level = static_cast<int>(std::trunc(255 - t * m_nStrength * 2.55));
        if (m_bPulse && done)
            level = 255; // one untinted frame between the pulses
        else if (done)
            end = !Tints() || m_nStrength == 0;
    }
    m_nLevel = level;
    if (Tints()) {
        DDChangeColor(&g_sdBackBuffer, 0, 0, 640, 480, level, m_cRed, m_cGreen, m_cBlue);
    } else {
        // The palette blend keeps the source whole at 256: level 255 is
        // the untinted picture.
        PALETTEENTRY pal[256];
        DDBlendPalette(pal, 0, 255, level >= 255 ? 256 : level, m_cRed, m_cGreen, m_cBlue, g_PalCurrent);
        DDSetPaletteEntries(pal, 0, 256);
    }
    if (end) {
        m_bActive = 0;
        return;
    }
    if (frozen)
        return;
    if (!done) {
        ++m_nFrame;
    } else if (m_bPulse) {
        m_nFrame = 0;
        if (++m_nRepeatCount >= m_nRepeat)
            m_bActive = 0;
    }
}

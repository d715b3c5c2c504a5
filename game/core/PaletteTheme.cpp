/*
 * Animates the pulsing colours and loads the palette themes of the 8-bit mode. PulsePalette
 * advances by one step per call: under Direct3D it moves the brightness levels and rebuilds
 * g_PulseColor, otherwise it rotates small groups of g_PalCurrent at a slower rate.
 * LoadPaletteTheme does its work only in 8-bit mode without Direct3D and supplies the g_PalCurrent
 * that the rotation works on.
 */
#include "game/core/PaletteTheme.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Effects.h"
#include "game/core/Fade.h"

#include <algorithm>
#include <cstring>

sPulseColor g_PulseColor[10];

namespace {
int g_Level[10] = {};
int g_Dir[10] = {};
int g_nPulseKind = 0;
int g_nCycleCount = 0;

uint32_t Argb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255);
}

void PulseDirect3D()
{
    // The table below uses the levels from before this step, so the first call after a reset shows
    // level 0.
    int L[10];
    std::copy(std::begin(g_Level), std::end(g_Level), L);
    for (int i = 1; i <= 8; ++i)
        PingPong(g_Level[i], g_Dir[i], 16, 0, 255);
    const int kind = g_nPulseKind;
    // The colour changes only when level 9 turns at the bottom, so the switch falls on the dimmest
    // shade. This call still draws with the old kind saved above.
    if (PingPong(g_Level[9], g_Dir[9], 16, 0, 255))
        g_nPulseKind = (g_nPulseKind + 1) % 4;
    const sPulseColor table[10] = {
        {},
        {Argb(L[1], L[1], L[1]), 7},
        {Argb(L[2], L[2], L[2]), 10},
        {Argb(L[3], 0, 0), 7},
        {Argb(0, L[4], 0), 7},
        {Argb(0, 0, L[5]), 7},
        {Argb(L[6], L[6], 0), 7},
        {Argb(L[7], 0, L[7] / 4), 7},
        {Argb(L[8] / 4, 0, L[8]), 7},
        {kind == 0 ? Argb(L[9], 0, 0) : kind == 1 ? Argb(0, L[9], 0) : kind == 2 ? Argb(0, 0, L[9])
                                                                                  : Argb(L[9], L[9], 0),
         7},
    };
    std::copy(std::begin(table), std::end(table), g_PulseColor);
}
} // namespace

int PingPong(int& value, int& direction, int step, int min, int max)
{
    if (direction == 0) {
        // A step that reaches a limit is taken back and only turns the direction. With step 16 and
        // limits 0 and 255, a value starting at 0 climbs to 240, stays there for one call, falls
        // to 16 and turns there, returning 1.
        value += step;
        if (value >= max) {
            value -= step;
            direction = 1;
        }
        return 0;
    }
    value -= step;
    if (value > min)
        return 0;
    value += step;
    direction = 0;
    return 1;
}

void ResetPulsePalette()
{
    std::fill(std::begin(g_Level), std::end(g_Level), 0);
    std::fill(std::begin(g_Dir), std::end(g_Dir), 0);
    g_nPulseKind = 0;
    g_nCycleCount = 0;
    std::fill(std::begin(g_PulseColor), std::end(g_PulseColor), sPulseColor{});
}

void PulsePalette()
{
    if (g_lpD3DData) {
        PulseDirect3D();
        return;
    }
    if (!SystemData.m_bColorAnime8 || g_nColorDepth != 8)
        return;
    // Five calls pass and the sixth rotates.
    if (++g_nCycleCount < 6)
        return;
    g_nCycleCount = 0;
    for (int first = 208; first < 240; first += 4)
        DDRotatePalette(g_PalCurrent, first, first + 3, 1, 1, g_PalCurrent);
    DDSetPaletteEntries(g_PalCurrent, 208, 32);
}

int LoadPaletteTheme(int nTheme)
{
    if (g_lpD3DData || !g_lpDD || g_nColorDepth != 8)
        return 1;
    nTheme = std::clamp(nTheme, 0, 23);
    std::string path = FormatText("bmp\\hbt\\hbt%02d.dat", nTheme);
    PALETTEENTRY pal[256];
    if (!DDLoadPaletteFromFile(pal, g_siTable[0].szFileName)) {
        ECLog("DDLoadPaletteFromFile失敗");
        return 0;
    }
    if (!DDLoadBlendTable(g_BlendTable, path, pal)) {
        ErrorBoxF("%s の読み込みに失敗！", path.c_str());
        return 0;
    }
    if (nTheme < 12) {
        // Themes 0 to 11 shift the twelve 16-colour blocks against each other; theme 3 rotates by
        // 48 entries, or three blocks.
        DDRotatePalette(pal, 16, 207, nTheme * 16, 1, pal);
    } else {
        // Themes 12 to 23 spread a single block over all twelve: theme 12 takes entries 16-31,
        // theme 23 entries 192-207. The copy in block is needed because the loop also overwrites
        // the source block.
        const int src = (nTheme - 11) * 16;
        PALETTEENTRY block[16];
        std::memcpy(block, pal + src, sizeof block);
        for (int b = 16; b < 208; b += 16)
            std::memcpy(pal + b, block, sizeof block);
    }
    std::memcpy(g_PalLoaded, pal, sizeof pal);
    std::memcpy(g_PalCurrent, pal, sizeof pal);
    DDSetPaletteEntries(g_PalCurrent, 0, 255);
    return 1;
}

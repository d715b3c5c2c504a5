// The 8-bit palette themes and the colour pulsing the scenes show every frame.
#pragma once

#include <cstdint>

// One entry of the pulse colour table: the colour (0xAARRGGBB) and the
// texture colour operation it is drawn with (7 add, 10 subtract).
struct sPulseColor {
    uint32_t dwColor = 0xFF000000;
    int32_t nColorOp = 7;
};

// Entries 1..9 are used (entry 0 means no pulse).
extern sPulseColor g_PulseColor[10];

// DirectDraw at 8 bits: the theme's blend table and palette (themes below 12
// rotate entries 16..207 by theme x 16; themes 12 and up repeat one 16-entry
// block over all twelve). 1 on success or where themes do not apply.
int LoadPaletteTheme(int nTheme);

// One pulse step: on Direct3D the nine bouncing levels of the pulse table;
// on an 8-bit DirectDraw display with colour animation on, every sixth call
// turns each four-entry group of 208..239 by one place.
void PulsePalette();
// Resets the pulse state (tests, a new start).
void ResetPulsePalette();

// Steps a value between min and max; 1 when it turned at the bottom.
int PingPong(int& value, int& direction, int step, int min, int max);

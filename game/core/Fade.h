// Screen fades and the palette operations of 8-bit screens.
//
// A fade runs one step per call, once per frame, until a call returns true.
// Its progress is an angle in degrees (the level is its sine): fade-outs go
// from 90 to 0, fade-ins from 0 to 90, dStep degrees per call. Each
// personality keeps its own two angles for the whole run; a completed fade
// resets its angle for the next one, a fade left half-way keeps it, and the
// next fade that way goes on from there. What a step draws:
// - Direct3D: a black quad over the frame drawn so far, alpha 255 - level;
// - DirectDraw at 8 bits: the palette entries nFirst..nLast blended toward
//   the colour and sent to the screen's palette (the picture stays live);
// - DirectDraw at 16 and 32 bits: the screen as it was at the fade's first
//   call (kept in g_sdWork), mixed with the colour, over the back buffer.
// Game thread only.
#pragma once

#include "game/core/DDraw.h"

// Entries nFirst..nLast of lpSrc into lpDst, each mixed toward the colour:
// nLevel 256 keeps the source, 0 gives the colour; their flags become 1. The
// range is clamped to 0..255; an empty one changes nothing.
void DDBlendPalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nLevel, int nRed, int nGreen, int nBlue,
                    const PALETTEENTRY* lpSrc);
// Return true on the call that completes the fade (that call has drawn the
// end state). bFinish jumps to the end at once.
bool DDFadeOut(PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed, int nGreen, int nBlue, double dStep,
               const PALETTEENTRY* lpSrc, bool bFinish);
bool DDFadeIn(PALETTEENTRY* lpDst, int nFirst, int nLast, int nRed, int nGreen, int nBlue, double dStep,
              const PALETTEENTRY* lpSrc, bool bFinish);
// Colour cycling at 8 and 16 bits (nothing at other depths): all 256
// entries copied, then nFirst..nLast rotated by nCount places, up for
// nDirection 0 and down for 1. lpDst may be lpSrc. The range is clamped to
// 0..255; an empty range, or a count outside 0..its size, changes nothing.
// The screen's palette is not updated here.
void DDRotatePalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nCount, int nDirection,
                     const PALETTEENTRY* lpSrc);

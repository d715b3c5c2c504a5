// Composite drawing made only of blits, stretched blits and fills, so it
// works alike in both personalities: frames and framed boxes, numbers from a
// strip of digit images, and the distorting blits (sine wave, stripes, a
// turning card, a burst in eight pieces). Clipping is left to the blits and
// fills. The screen fades and palette operations are in Fade.h.
//
// Positions and sizes are pixels; dwFlags are those of DDBlt (0 opaque, 1
// source colour key). Game thread only.
#pragma once

#include "game/core/DDraw.h"

// Four fills of nThickness: top, bottom, left, right; corners twice.
void DDFrameRect(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nThickness, uint32_t dwPalNum);
// The top-left nWidth x nHeight of the box image, opaque, with a frame of
// nBorder pixels in dwPalNum around it (outside the box).
void DDDrawBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpBoxSD, int nBorder,
               uint32_t dwPalNum);
// The decimal digits of nNumber (of its absolute value when negative) from a
// strip holding 0-9 side by side at (srcX, srcY), right-aligned (or
// centred) in a field of nMinDigits digits; no leading zeros.
void DDDrawNumber(DDSURFACEDATA* lpDest, int x, int y, int nDigitW, int nDigitH, DDSURFACEDATA* lpDigits, int srcX,
                  int srcY, uint32_t dwFlags, int nNumber, int nMinDigits, bool bCentre);
// One-pixel rows (or columns) moved by dAmplitude x sin over nWaves whole
// periods across the image; nPhase in degrees, scaled by nWaves too.
void DDWaveBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude,
               int nPhase, DDSURFACEDATA* lpSrc, int srcX, int srcY, uint32_t dwFlags, bool bColumns);
// Bands of nStripe pixels, odd ones moved by -nShift and even ones by
// +nShift across the bands; the remainder of the division is not drawn.
// nStripe 0 is a plain blit.
void DDSplitBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nStripe, int nShift,
                DDSURFACEDATA* lpSrc, int srcX, int srcY, uint32_t dwFlags, bool bColumns);
// A card turning about its vertical (nAxis 0) or horizontal (1) axis: one
// full turn every twice the extent frames. An extent below 2 draws nothing.
void DDTurnBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFront, int frontX,
               int frontY, DDSURFACEDATA* lpBack, int backX, int backY, int srcWidth, int srcHeight,
               uint32_t dwFlags, int nFrame, int nAxis);
// A square image cut along its diagonals and centre lines into eight
// triangles, each drawn moved about nDistance pixels outwards.
void DDBurstBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                int srcY, int nDistance, uint32_t dwFlags);

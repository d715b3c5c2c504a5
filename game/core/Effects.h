// Pixel effects of the graphics layer: colour-change and half-transparent
// blits, fades without a palette, the screen tint, mosaic and blur, the disc,
// lens and rotation blits.
//
// Every effect works on surface records (DDraw.h) and follows one shape: on
// Direct3D the surfaces are first replaced by their aliases and by the
// virtual back buffer while it takes drawing; then the effect either draws a
// quad through the device (video-memory surfaces that can be drawn to) or
// locks both surfaces and works on their pixels (always on DirectDraw, and on
// Direct3D when a surface lies in system memory). Pixel work runs at the
// display depth: 8 (palette indices), 16 (the channels of g_ColorFormat) or
// 32 bits (byte 0 blue, 1 green, 2 red); any other depth locks and changes
// nothing. No effect reads or writes outside its two surfaces.
//
// Colours are palette numbers or entries of g_PalCurrent as the mode holds
// them (on DirectDraw at 32 bits red sits in peBlue; at 16 bits entries are
// at channel width). `flags` 1 leaves out source pixels equal to the mode's
// transparent value (g_dwColorKey on DirectDraw, transparent black on
// Direct3D). Results: true when done or when there is nothing to do, false
// when a lock failed (nothing changed then). Game thread only.
#pragma once

#include "game/core/DDraw.h"

#include <cstdint>
#include <string>

// Size of a blend table: one palette index for every ordered pair of
// palette indices (row a, column b: the half-and-half mix of a and b).
constexpr int kBlendTableSize = 65536;

// The table of the current palette theme (8-bit displays only).
extern uint8_t g_BlendTable[kBlendTableSize];

// Loads a blend table file (a stored, project-relative path). Direct3D:
// true without reading. False when the file cannot be opened. A file shorter
// than the table is accepted with a report-log line; the pairs it lacks are
// computed from lpPal: the index (1..255, index 0 being the transparent
// colour) nearest to the pair's channel average. lpPal should be the palette
// the table is used with (8-bit entries).
bool DDLoadBlendTable(uint8_t* lpTable, const std::string& strPath, const PALETTEENTRY* lpPal = g_PalCurrent);

// Copies (sx, sy, w, h) of the source to (x, y), each pixel pulled nCount
// times half-way toward palette colour nColor of lpPal. 8 bits: nCount
// lookups in g_BlendTable. Direct3D draws a quad that blends by a texture
// factor (strength 0x80, 0x50, 0x30, 0x10 for nCount 1..4, plain colour
// above); its software path uses 0x80, 0x40, 0x20, 0x10. nCount 0 (Direct3D:
// <= 0) draws nothing.
bool DDColorBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int flags,
                const PALETTEENTRY* lpPal, const uint8_t* lpTable, uint8_t nColor, int nCount);

// Mixes (sx, sy, w, h) of the source half and half into (x, y). A
// destination pixel of the transparent value (8 bits: index 0) takes the
// source pixel unmixed; the 8-bit mix is lpTable[d * 256 + s].
bool DDTranslucentBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      int flags, const uint8_t* lpTable);

// DirectDraw at 16 and 32 bits: destination = source * nLevel / 256 +
// (nRed, nGreen, nBlue) * (256 - nLevel) / 256 over the whole destination
// (pixels the source does not cover are left alone). 8 bits: nothing
// changes (fades use the palette). Direct3D: logged, nothing changes.
bool DDFade_UnPal(DDSURFACEDATA* lpDest, int nLevel, int nRed, int nGreen, int nBlue, DDSURFACEDATA* lpSrc);

// Direct3D: tints the whole surface toward (bRed, bGreen, bBlue): invisible
// at nAlpha 255, strongest at 0. The rectangle arguments are not used.
// DirectDraw: logged, nothing changes. Always true.
bool DDChangeColor(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, int nAlpha, uint8_t bRed,
                   uint8_t bGreen, uint8_t bBlue);

// Copies (sx, sy, w, h) to (x, y) in blocks of n x n pixels of one colour
// (8 bits: the block's top-left source pixel; else the average of its
// pixels). n <= 0 changes nothing.
bool DDMosaicBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, int n, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int flags);

// Copies (sx, sy, w, h) to (x, y), each pixel the average of the 2rx x 2ry
// source pixels around it that lie inside the rectangle. 8 bits or a zero
// radius: nothing changes.
bool DDBlurBlt(DDSURFACEDATA* lpDest, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx,
               int sy, int flags);

// Copies the disc of radius r around (scx, scy) of the source, cut to the
// source rectangle of half extents halfW x halfH, centred on (cx, cy), one
// blit per row. Returns the last row blit's result (0 when r <= 0).
int32_t DDCircleBlt(DDSURFACEDATA* lpDest, int cx, int cy, int halfW, int halfH, int r, DDSURFACEDATA* lpSrc,
                    int scx, int scy, int flags);

// Shows the source around (scx, scy) through a spherical lens of radius r
// centred on (cx, cy); strength m (small magnifies strongly). Source pixels
// outside the screen rectangle or of the transparent value are left out
// whatever flags says. False for r <= 0 or m < 0, or a failed lock.
bool DDLensBlt(DDSURFACEDATA* lpDest, int cx, int cy, int r, int m, DDSURFACEDATA* lpSrc, int scx, int scy,
               int flags);

// Copies (sx, sy, w, h) turned by angle degrees about the pivot (px, py) of
// the rectangle, the pivot landing on (dcx, dcy). Direct3D draws the turned
// quad with the current draw colour and colour operations.
bool DDRotateBlt(DDSURFACEDATA* lpDest, int dcx, int dcy, int w, int h, int px, int py, int angle,
                 DDSURFACEDATA* lpSrc, int sx, int sy, int flags);

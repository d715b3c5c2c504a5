// Choosing a graphic cell on the game's sheets, by graphic kind (0 block,
// 1 character, 2 item, 3 shot, 4 dedicated bitmap), index and frame.
//
// The sheets are entries of the fixed surface table (g_sdTable) or of the
// play scene's dedicated-bitmap set (four surfaces per bitmap from 1).
#pragma once

#include <cstdint>

struct DDSURFACEDATA;
class cObj;

constexpr int kBlockSheet = 2;     // + 1 its system-memory copy
constexpr int kCharaSheet = 4;     // 4 + 2s facing left, 5 + 2s mirrored, s 0..7
constexpr int kCharaSheets = 8;
constexpr int kSysCopyOffset = 18; // system-memory copy of a character sheet
constexpr int kItemSheet = 40;     // + 1 its copy
constexpr int kHalfItemSheet = 42;
constexpr int kMarkSheet = 43;
constexpr int kShotSheet = 63;     // + 1 facing right

struct SPRITECELL {
    DDSURFACEDATA* m_lpSurface = nullptr;         // for the facing direction
    DDSURFACEDATA* m_lpSurfaceSys = nullptr;      // its system-memory copy
    DDSURFACEDATA* m_lpSurfaceOther = nullptr;    // the opposite direction
    DDSURFACEDATA* m_lpSurfaceOtherSys = nullptr;
    int32_t m_bBigCell = 0;  // larger than 32 x 32 (dedicated bitmaps)
    uint8_t m_cCellScale = 1; // cell size in multiples of 32 pixels
    int32_t m_nSrcX = 0, m_nSrcY = 0;
    // The Direct3D tint a character is drawn with (its invincibility
    // pulse): draw colour 0xAARRGGBB and texture colour operation, as the
    // colour blits take them. Set apart from Set, which leaves it alone.
    int32_t m_bTint = 0;
    int m_nTint[2] = {0, 0};

    // mode 1: obj's direction chooses the sheet (obj may not be null);
    // mode 2: items add the extra column. A character index past the eight
    // sheets selects nothing (the surfaces stay null).
    void Set(int mode, int kind, int index, int frame, const cObj* obj, int extraColumn);
};

// Draws a cell at half size (16 x 16) at (x, y), colour-keyed.
void DrawHalfCell(DDSURFACEDATA* surface, int x, int y, int kind, int index, int frame);

// The surface-table entry to draw sheet i from: under DirectDraw the
// system-memory copy 18 entries later stands in when wanted (sys) or when
// the sheet itself has no surface.
int SheetSurfaceIndex(int i, int sys);

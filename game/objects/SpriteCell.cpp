/*
 * Turns a graphic kind, index and frame into a source surface and a pixel position on it.
 * SPRITECELL::Set does this for normal drawing, giving surfaces for both facings and their
 * system-memory copies, while DrawHalfCell draws a 16 x 16 version directly and goes through Set
 * just for dedicated bitmaps. Fixed sheets come from the global surface table through Table, which
 * gives null outside it; dedicated bitmaps come from the play scene, so that scene must hold them
 * before kind 4 is used.
 */
#include "game/objects/SpriteCell.h"

#include "common/FarPixels.h"
#include "common/Log.h"
#include "data/EdDatabase.h"
#include "game/core/DDraw.h"
#include "game/objects/Obj.h"
#include "game/scenes/ScenePlay.h"

namespace {

DDSURFACEDATA* Table(int i) { return i >= 0 && i < kSurfaceTableSize ? &g_sdTable[i] : nullptr; }

bool HasSurface(int i)
{
    DDSURFACEDATA* sd = Table(i);
    return sd && sd->lpDD && sd->lpDD->lpDDSurface;
}

// A character index on a sheet the game does not have.
bool CharaSheetMissing(int sheet)
{
    if (sheet >= 0 && sheet < kCharaSheets)
        return false;
    // The flag is static, so one line is logged per run however many bad indexes follow. The sheet
    // is reported counting from 1.
    static bool reported = false;
    if (!reported) {
        reported = true;
        ReportLog("キャラクターのグラフィック番号が範囲外です (シート %d)", sheet + 1);
    }
    return true;
}

// The index is 64 bits wide so that four times a large bitmap number does not overflow on the way
// in.
DDSURFACEDATA* Special(long long i) { return &PlayScene().m_vSpecialBmp[i]; }

// Source cell of frame b on dedicated bitmap a (1-based).
void DedicatedCell(SPRITECELL& c, int a, int b)
{
    const cEdBmpCharaExc& bmp = Database.m_BmpCharaExc[a];
    // Giant cells are m * 32 pixels square, 16 / m to a row of 512 pixels and at least one. With m
    // = 3 there are 5 to a row, so frame 7 is column 2, row 1, at (192, 96).
    if (bmp.m_bGiant) {
        int m = bmp.m_nGiantSize < 1 ? 1 : bmp.m_nGiantSize;
        int k = 16 / m;
        if (k < 1)
            k = 1;
        c.m_bBigCell = 1;
        c.m_cCellScale = static_cast<uint8_t>(m);
        c.m_nSrcX = b % k * 32 * m;
        c.m_nSrcY = FarClamp(int64_t(b / k) * 32 * m);
    } else {
        // Plain cells lie 16 to a row: frame 18 is at (64, 32).
        c.m_nSrcX = (b & 15) * 32;
        c.m_nSrcY = FarClamp(int64_t(b >> 4) * 32);
    }
}

} // namespace

// The graphic numbers a, b and c are a file's and may hold any value: the
// corners are worked out in 64 bits and a corner past the sheets stays far
// past them.
void SPRITECELL::Set(int mode, int kind, int a, int b, const cObj* obj, int c)
{
    // Reset first, because only a giant dedicated bitmap sets these and the struct may be used
    // again for another cell.
    m_bBigCell = 0;
    m_cCellScale = 1;
    int d = mode == 1 && obj ? (obj->m_nDir == 1 ? 1 : 0) : 0;
    switch (kind) {
    case 0:
        m_lpSurface = m_lpSurfaceOther = Table(kBlockSheet);
        m_lpSurfaceSys = m_lpSurfaceOtherSys = Table(kBlockSheet + 1);
        // Blocks run down columns of 15: index 32 is column 2, row 2, at (64, 64).
        m_nSrcX = FarClamp(int64_t(a / 15) * 32);
        m_nSrcY = a % 15 * 32;
        break;
    case 1: {
        // Fifteen characters share a sheet, one per row: index 32 is sheet 2, row 2, and its
        // surfaces start at table entry 8.
        int s = a / 15;
        if (CharaSheetMissing(s)) {
            m_lpSurface = m_lpSurfaceSys = m_lpSurfaceOther = m_lpSurfaceOtherSys = nullptr;
            return;
        }
        int base = kCharaSheet + 2 * s;
        if (mode == 1) {
            m_lpSurface = Table(base + d);
            m_lpSurfaceOther = Table(base + 1 - d);
            m_lpSurfaceSys = Table(base + d + kSysCopyOffset);
            m_lpSurfaceOtherSys = Table(base + 1 - d + kSysCopyOffset);
            m_nSrcX = FarClamp((int64_t(b) + c) * 32);
        } else {
            // Without a direction, frames from 20 on address the mirrored sheet: frame 23 is its
            // column 3.
            int entry = b < 20 ? base : base + 1;
            m_lpSurface = m_lpSurfaceOther = Table(entry);
            m_lpSurfaceSys = m_lpSurfaceOtherSys = Table(entry + kSysCopyOffset);
            m_nSrcX = FarClamp((b < 20 ? int64_t(b) : int64_t(b) - 20) * 32);
        }
        m_nSrcY = a % 15 * 32;
        break;
    }
    case 2:
        m_lpSurface = m_lpSurfaceOther = Table(kItemSheet);
        m_lpSurfaceSys = m_lpSurfaceOtherSys = Table(kItemSheet + 1);
        // An item column is two cells wide, and in mode 2 the extra column picks the second: index
        // 17 with c = 1 gives x = 64 + 32.
        m_nSrcX = FarClamp(int64_t(a / 15) * 64 + (mode == 2 ? int64_t(c) * 32 : 0));
        m_nSrcY = a % 15 * 32;
        break;
    case 3:
        if (mode == 1) {
            // Shots have no separate copy here, so the system-memory fields repeat the same
            // entries.
            m_lpSurface = m_lpSurfaceSys = Table(kShotSheet + d);
            m_lpSurfaceOther = m_lpSurfaceOtherSys = Table(kShotSheet + 1 - d);
        } else {
            m_lpSurface = m_lpSurfaceSys = m_lpSurfaceOther = m_lpSurfaceOtherSys = Table(kShotSheet);
        }
        m_nSrcX = FarClamp(int64_t(a / 30) * 64);
        m_nSrcY = a % 30 * 32;
        break;
    case 4: {
        // A bitmap's four surfaces are left, right and the copies of both. Bitmap 2 facing right
        // has base 5, opposite 4, and copies 7 and 6.
        int base = int(FarClamp(4 * (int64_t(a) - 1)));
        if (mode == 1) {
            base += d;
            int other = d == 0 ? base + 1 : base - 1;
            m_lpSurfaceOther = Special(other);
            m_lpSurfaceOtherSys = Special(other + 2);
            b += c;
        }
        m_lpSurface = Special(base);
        m_lpSurfaceSys = Special(base + 2);
        if (mode != 1) {
            m_lpSurfaceOther = m_lpSurface;
            m_lpSurfaceOtherSys = m_lpSurfaceSys;
        }
        DedicatedCell(*this, a, b);
        break;
    }
    default:
        break;
    }
}

void DrawHalfCell(DDSURFACEDATA* surface, int x, int y, int kind, int c, int d)
{
    switch (kind) {
    case 0:
        DDStretchBlt(surface, x, y, 16, 16, Table(kBlockSheet + 1), c / 15 * 32, c % 15 * 32, 32, 32, 1);
        break;
    case 1:
        if (CharaSheetMissing(c / 15))
            return;
        DDStretchBlt(surface, x, y, 16, 16, Table(kCharaSheet + kSysCopyOffset + 2 * (c / 15)), d * 32,
                     c % 15 * 32, 32, 32, 1);
        break;
    case 2:
        // This sheet already holds 16 x 16 cells, so it is copied without stretching.
        DDBlt(surface, x, y, 16, 16, Table(kHalfItemSheet), c / 15 * 32, c % 15 * 16, 1);
        break;
    case 3:
        DDStretchBlt(surface, x, y, 16, 16, Table(kShotSheet), c / 30 * 64, c % 30 * 32, 32, 32, 1);
        break;
    case 4: {
        SPRITECELL cell;
        cell.Set(0, 4, c, d, nullptr, 0);
        int size = 32 * cell.m_cCellScale;
        // 4c - 2 is the left-facing system-memory copy, the same entry as base + 2 in Set. A giant
        // cell is shrunk whole, from 96 pixels to 16 at scale 3.
        DDStretchBlt(surface, x, y, 16, 16, Special(4LL * c - 2), cell.m_nSrcX, cell.m_nSrcY, size, size, 1);
        break;
    }
    default:
        break;
    }
}

int SheetSurfaceIndex(int i, int sys)
{
    if (g_bUseD3D)
        return i;
    // The last return does not test the copy, so the entry returned may still have no surface.
    if (sys)
        return HasSurface(i + kSysCopyOffset) ? i + kSysCopyOffset : i;
    return HasSurface(i) ? i : i + kSysCopyOffset;
}

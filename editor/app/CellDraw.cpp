/*
 * Draws the graphics of blocks, characters and items, with an optional mark on top, from the
 * shared sprite sheets onto a surface. The three entry functions at the end hand their fields to
 * DrawGraphicCell, which picks the sheet and the cell by source number; DrawSheetPart then clips,
 * scales and copies. For 24- and 32-bit targets it works from a converted copy of the sheet, kept
 * in a cache keyed by the sheet's address. The cache notices a change of size or depth but not of
 * pixels, so ForgetReadySheets has to be called after a sheet's contents change.
 */
#include "editor/app/CellDraw.h"

#include "data/DataGlobals.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/EdItem.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// A sheet as the 24- and 32-bit surfaces take it: blue, green, red and 255
// per opaque pixel (0 in the fourth byte where the sheet is transparent),
// rows of the sheet's width; and per pixel the run it starts: n > 0 opaque
// pixels from it to the end of its opaque run, -n transparent ones (runs
// are cut at kMaxRun, the next pixel starting a new one).
struct sReadySheet {
    // Size and depth of the sheet when it was converted; Ready compares them to decide whether the
    // copy still fits.
    int nWidth = 0;
    int nHeight = 0;
    int nBits = 0;
    std::vector<uint8_t> vPixels;
    std::vector<int16_t> vRuns;
};

// The largest value an int16_t holds, so that a run length and its negative both fit in vRuns.
constexpr int kMaxRun = 32767;

// References to the elements of an unordered_map survive later insertions, so a sheet returned by
// Ready stays valid until ForgetReadySheets clears the map.
std::unordered_map<const cDibSurface*, sReadySheet>& ReadySheets()
{
    static std::unordered_map<const cDibSurface*, sReadySheet> sheets;
    return sheets;
}

void FindRuns(sReadySheet& r)
{
    r.vRuns.assign(size_t(r.nWidth) * size_t(r.nHeight), 0);
    for (int y = 0; y < r.nHeight; ++y) {
        const uint8_t* row = r.vPixels.data() + size_t(y) * size_t(r.nWidth) * 4;
        int16_t* runs = r.vRuns.data() + size_t(y) * size_t(r.nWidth);
        int n = 0;
        // Going from right to left, each pixel extends the run of its right neighbour. A row of
        // two opaque pixels and a transparent one becomes 2, 1, -1.
        for (int x = r.nWidth - 1; x >= 0; --x) {
            const bool opaque = row[size_t(x) * 4 + 3] != 0;
            const bool sameRun = x + 1 < r.nWidth && (runs[x + 1] > 0) == opaque && n < kMaxRun;
            n = sameRun ? n + 1 : 1;
            runs[x] = int16_t(opaque ? n : -n);
        }
    }
}

// Returns the converted copy of src, building it on first use or when the size or depth differs.
// The [] lookup creates an empty entry for a new sheet, which fails the test below and is then
// filled.
const sReadySheet& Ready(const cDibSurface& src)
{
    sReadySheet& r = ReadySheets()[&src];
    if (r.nWidth == src.Width() && r.nHeight == src.Height() && r.nBits == src.Bits() && !r.vPixels.empty())
        return r;
    r.nWidth = src.Width();
    r.nHeight = src.Height();
    r.nBits = src.Bits();
    r.vPixels.assign(size_t(r.nWidth) * size_t(r.nHeight) * 4, 0);
    const bool masked = src.HasMask();
    // The mask value that marks a transparent pixel: 255 for 8-bit sheets, white for deeper ones.
    // A sheet without a mask comes out fully opaque.
    const uint32_t clear = src.Bits() == 8 ? 255 : 0xFFFFFF;
    const RGBQUAD* table = src.ColorTable();
    uint8_t* out = r.vPixels.data();
    for (int y = 0; y < r.nHeight; ++y)
        for (int x = 0; x < r.nWidth; ++x, out += 4) {
            uint32_t v = src.GetPixel(x, y);
            if (src.Bits() == 8) {
                const RGBQUAD& q = table[v & 0xFF];
                out[0] = q.rgbBlue;
                out[1] = q.rgbGreen;
                out[2] = q.rgbRed;
            } else {
                out[0] = v & 0xFF;
                out[1] = (v >> 8) & 0xFF;
                out[2] = (v >> 16) & 0xFF;
            }
            out[3] = masked && src.GetMaskPixel(x, y) == clear ? 0 : 255;
        }
    FindRuns(r);
    return r;
}

// Gives null for a slot out of range or an empty sheet, and the callers then draw nothing.
const cDibSurface* Sheet(int slot)
{
    if (slot < 0 || slot >= kGraphicSheetCount)
        return nullptr;
    const cDibSurface& s = GraphicSheets[size_t(slot)];
    return s.IsEmpty() ? nullptr : &s;
}

// Full size copies the 32 x 32 cell to (x, y); half size stretches it into
// 16 x 16 at (x + 16, y).
void DrawCell(cDibSurface* surface, int x, int y, const cDibSurface* src, int sx, int sy, int size, int half)
{
    // size is the edge of the source square and may exceed 32, in which case the full-size branch
    // shrinks too: a giant cell of 64 is drawn into 32 x 32.
    if (half)
        DrawSheetPart(surface, x + 16, y, 16, 16, src, sx, sy, size, size);
    else
        DrawSheetPart(surface, x, y, 32, 32, src, sx, sy, size, size);
}

// The frame-column offsets a character's settings add from its animation
// set: flying the third, invincible the first, blocking the second.
int AnimeSetOffset(const cEdChara& chara)
{
    const auto& sets = Database.m_AnimeSet;
    // A set number outside the database adds no offset.
    if (chara.m_nAnimeSet < 0 || size_t(chara.m_nAnimeSet) >= sets.size())
        return 0;
    const cEdAnimeSet& set = sets[size_t(chara.m_nAnimeSet)];
    int offset = 0;
    // The offsets add up, so a character that is both flying and blocking moves by the sum of the
    // two.
    if (chara.m_nFlying)
        offset += set.m_nFlyOffset;
    if (chara.m_nInvincible)
        offset += set.m_nInvincibleOffset;
    if (chara.m_bBlock)
        offset += set.m_nBlockOffset;
    return offset;
}

void DrawCharaSheet(cDibSurface* surface, int x, int y, int kind, int index, int column, const cEdChara* chara,
                    int half)
{
    int sx = 0;
    int facing = 0;
    if (kind == CELL_CHARA) {
        if (!chara)
            return;
        sx = 32 * (column + AnimeSetOffset(*chara));
        facing = chara->m_bFaceRight ? 1 : 0;
    } else if (column >= 20) {
        // Without a character to tell the direction, columns from 20 on stand for the right-facing
        // sheet: column 23 is its column 3, at sx 96.
        sx = (column - 20) * 32;
        facing = 1;
    } else {
        sx = column * 32;
    }
    // Eight sheets of two slots each.
    if (index / 15 >= 8)
        return;
    // Each pair of sheets holds 15 graphics, one per row, with the right-facing sheet straight
    // after the other. Index 37 is in pair 2, row 7, so slot kSheetChara + 4 + facing and sy 224.
    if (const cDibSurface* src = Sheet(kSheetChara + facing + 2 * (index / 15)))
        DrawCell(surface, x, y, src, sx, (index % 15) * 32, 32, half);
}

void DrawCharaBitmap(cDibSurface* surface, int x, int y, int kind, int index, int column, const cEdChara* chara,
                     int half)
{
    const auto& table = Database.m_BmpCharaExc;
    if (index < 0 || size_t(index) >= table.size())
        return;
    int c = column;
    int facing = 0;
    if (kind == CELL_CHARA) {
        if (!chara)
            return;
        c += AnimeSetOffset(*chara);
        facing = chara->m_bFaceRight ? 1 : 0;
    }
    // Two images per table entry, the right-facing one second: index 3 uses images 6 and 7.
    const size_t image = size_t(facing) + 2 * size_t(index);
    if (image >= BmpCharaExcSheets.size() || !BmpCharaExcSheets[image])
        return;
    const cDibSurface* src = BmpCharaExcSheets[image].get();
    const cEdBmpCharaExc& e = table[size_t(index)];
    // The lower limit prevents a division by zero below, and the upper one keeps at least one cell
    // per row.
    int r = e.m_bGiant ? std::clamp(int(e.m_nGiantSize), 1, 16) : 1;
    if (c < 0)
        c = 0;
    // Giant cells are r times 32 pixels wide and wrap within a width of 16 small cells. With r = 2
    // there are 8 per row of 64 pixels each, so c = 9 lies at sx 64, sy 64.
    const int perRow = 16 / r;
    const int size = r * 32;
    const int sx = (c % perRow) * size;
    const int sy = (c / perRow) * size;
    DrawCell(surface, x, y, src, sx, sy, size, half);
}

} // namespace

namespace {

// One row of a sheet part on its destination row: the part's columns nX0 ..
// nX1 - 1 lie inside the destination, the part's column dx at destination
// column nX + dx; lpSrc and lpRuns are the sheet row it samples.
struct sPartRow {
    uint8_t* lpDest; // the destination row
    const uint8_t* lpSrc;
    const int16_t* lpRuns;
    int nX;
    int nX0;
    int nX1;
    // dx must lie between nX0 and nX1 - 1; with nX negative, a smaller dx would point in front of
    // the row.
    uint8_t* At(int dx, int bytes) const { return lpDest + size_t(nX + dx) * size_t(bytes); }
};

// Whole opaque runs of an unscaled row copied at once, transparent runs
// skipped: no pixel is tested.
void CopyRuns32(const sPartRow& row, int sx, int sheetW)
{
    // From here i counts sheet columns, limited to the sheet as well as to the destination. With
    // sx = 32 and four columns cut off on the left, it runs from 36 to 64.
    int i = sx + std::max(row.nX0, -sx);
    const int end = sx + std::min(row.nX1, sheetW - sx);
    while (i < end) {
        const int n = row.lpRuns[i];
        if (n > 0) {
            // A run may reach beyond the part, into the next cell of the sheet, so it is cut at
            // end.
            const int k = std::min(n, end - i);
            std::memcpy(row.At(i - sx, 4), row.lpSrc + size_t(i) * 4, size_t(k) * 4);
            i += k;
        } else {
            // n is negative here, so subtracting it moves forward. FindRuns leaves no zero behind,
            // which guarantees that the loop advances.
            i -= n;
        }
    }
}

// The prepared pixels have four bytes and the destination three, so runs can't be copied as blocks
// and each pixel is tested.
void CopyKeyed24(const sPartRow& row, int sx, int sheetW)
{
    const int from = std::max(row.nX0, -sx);
    const int to = std::min(row.nX1, sheetW - sx);
    for (int dx = from; dx < to; ++dx) {
        const uint8_t* p = row.lpSrc + size_t(sx + dx) * 4;
        if (p[3]) {
            uint8_t* d = row.At(dx, 3);
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
        }
    }
}

// Nearest-neighbour sampling, each sampled pixel tested; Bytes per
// destination pixel.
template <int Bytes>
void CopyScaled(const sPartRow& row, int sx, int sw, int w, int sheetW)
{
    for (int dx = row.nX0; dx < row.nX1; ++dx) {
        // dx counts from the part's own left edge even when that is clipped, so a cell half off
        // the surface samples the same pixels as a whole one. Shrinking 32 to 16 takes column 6
        // for dx = 3.
        const int px = sx + int((long long)dx * sw / w);
        if (px < 0 || px >= sheetW)
            continue;
        const uint8_t* p = row.lpSrc + size_t(px) * 4;
        if (p[3])
            std::memcpy(row.At(dx, Bytes), p, Bytes);
    }
}

} // namespace

// Draws the sw x sh part of src at (sx, sy) into w x h at (x, y), leaving out transparent pixels
// and whatever falls outside either surface. Targets of other depths than 24 and 32 go through the
// surface's own StretchBlt.
void DrawSheetPart(cDibSurface* surface, int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int sw,
                   int sh)
{
    if (!surface || !src || surface->IsEmpty() || src->IsEmpty() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    const int bits = surface->Bits();
    if (bits != 24 && bits != 32) {
        surface->StretchBlt(x, y, w, h, src, sx, sy, sw, sh, 0);
        return;
    }
    const sReadySheet& r = Ready(*src);
    const int bytes = bits / 8;
    const int dw = surface->Width();
    const int dh = surface->Height();
    sPartRow row{};
    row.nX = x;
    // For x = -4 and w = 32 the visible columns are 4 to 31. If none remain, the function returns
    // before any row is touched.
    row.nX0 = std::max(0, -x);
    row.nX1 = std::min(w, dw - x);
    if (row.nX0 >= row.nX1)
        return;
    uint8_t* pixels = surface->Bits8();
    const size_t stride = size_t(surface->Stride());
    for (int dy = 0; dy < h; ++dy) {
        const int ty = y + dy;
        // Rows are picked by this scaling whatever the width does, so the choice of copy routine
        // below depends only on whether the width is scaled.
        const int py = sy + int((long long)dy * sh / h);
        if (ty < 0 || ty >= dh || py < 0 || py >= r.nHeight)
            continue;
        const size_t first = size_t(py) * size_t(r.nWidth);
        row.lpSrc = r.vPixels.data() + first * 4;
        row.lpRuns = r.vRuns.data() + first;
        row.lpDest = pixels + size_t(ty) * stride;
        if (sw != w && bytes == 4)
            CopyScaled<4>(row, sx, sw, w, r.nWidth);
        else if (sw != w)
            CopyScaled<3>(row, sx, sw, w, r.nWidth);
        else if (bytes == 4)
            CopyRuns32(row, sx, r.nWidth);
        else
            CopyKeyed24(row, sx, r.nWidth);
    }
}

void ForgetReadySheets()
{
    ReadySheets().clear();
}

void DrawGraphicCell(cDibSurface* surface, int x, int y, int kind, int source, int index, int column,
                     const cEdChara* chara, int markSwitch, int markIndex, int half)
{
    // Index 0 means no graphic, and the mark is then left out as well.
    if (index == 0 || !surface)
        return;
    switch (source) {
    case 0:
        // Blocks run down the sheet, 15 to a column: index 17 is column 1, row 2, at (32, 64).
        if (const cDibSurface* src = Sheet(kSheetBlock))
            DrawCell(surface, x, y, src, (index / 15) * 32, (index % 15) * 32, 32, half);
        break;
    case 1: DrawCharaSheet(surface, x, y, kind, index, column, chara, half); break;
    case 2:
        if (half) {
            if (const cDibSurface* src = Sheet(kSheetItemMini))
                DrawSheetPart(surface, x + 16, y, 16, 16, src, (index / 15) * 32, (index % 15) * 16, 16, 16);
        } else if (const cDibSurface* src = Sheet(kSheetItem)) {
            // Columns of the full-size item sheet are 64 wide and the left 32 pixels are drawn, so
            // index 17 comes from (64, 64). The half-size sheet has cells 32 wide and 16 high,
            // which puts the same item at (32, 32).
            DrawSheetPart(surface, x, y, 32, 32, src, (index / 15) * 64, (index % 15) * 32, 32, 32);
        }
        break;
    case 3:
        if (const cDibSurface* src = Sheet(kSheetShot)) {
            const int sx = (index / 30) * 32;
            const int sy = (index % 30) * 16;
            if (half)
                DrawSheetPart(surface, x + 20, y + 4, 8, 8, src, sx, sy, 16, 16);
            else
                DrawSheetPart(surface, x + 8, y + 8, 16, 16, src, sx, sy, 16, 16);
        }
        break;
    case 4: DrawCharaBitmap(surface, x, y, kind, index, column, chara, half); break;
    default: break;
    }
    // Drawn last so that it lies over the graphic.
    if (markSwitch)
        DrawMark(surface, x, y, markIndex, half);
}

void DrawMark(cDibSurface* surface, int x, int y, int markIndex, int half)
{
    if (const cDibSurface* src = Sheet(kSheetMark))
        DrawCell(surface, x, y, src, (markIndex / 15) * 32, (markIndex % 15) * 32, 32, half);
}

// Passes no character, so the frame number alone selects the column, and facing and animation
// offsets don't apply.
void DrawBlockGraphic(cDibSurface* surface, int x, int y, const cEdBlock& block, int half)
{
    DrawGraphicCell(surface, x, y, CELL_BLOCK, block.m_nGraphicSource, block.m_nGraphic, block.m_nFrames, nullptr,
                    block.m_nMarkKind, block.m_nMark, half);
}

// The character itself goes along because its facing picks the sheet and its state shifts the
// column.
void DrawCharaGraphic(cDibSurface* surface, int x, int y, const cEdChara& chara, int half)
{
    DrawGraphicCell(surface, x, y, CELL_CHARA, chara.m_nGraphicSource, chara.m_nGraphic, chara.m_nGraphicOffset,
                    &chara, chara.m_nMarkKind, chara.m_nMark, half);
}

void DrawItemGraphic(cDibSurface* surface, int x, int y, const cEdItem& item, int half)
{
    DrawGraphicCell(surface, x, y, CELL_ITEM, item.m_nGraphicSource, item.m_nGraphic, item.m_nFrames, nullptr,
                    item.m_nMarkKind, item.m_nMark, half);
}

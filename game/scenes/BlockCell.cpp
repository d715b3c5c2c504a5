/*
 * Fills the stage's cell map and its side table of hits, stands in for cells outside the map, and
 * draws single cells. ResetBlockMap gives both arrays one length; a later edit of a cell must be
 * followed by NoteBlockCell, or the table keeps answering with the old hit. Cells with conditions
 * skip the table and are judged through BlockHitOfRecord.
 */
#include "game/scenes/BlockCell.h"

#include "common/Log.h"
#include "game/core/DDraw.h"
#include "game/objects/SpriteCell.h"
#include "game/scenes/ScenePlay.h"

cVector<cBlockCell> BlockMap;
cVector<sBlockHit> BlockHits;

namespace {

bool s_bOutsideReported = false;

} // namespace

void ResetBlockMap(long long cells)
{
    BlockMap.clear();
    cBlockCell empty;
    empty.m_nGraphic = 0;
    empty.m_nBlockType = 0;
    empty.m_bNoSummon = 0;
    BlockMap.assign(static_cast<size_t>(cells < 0 ? 0 : cells), empty);
    // A fresh cell has no conditions.
    BlockHits.assign(BlockMap.size(), sBlockHit{empty.m_nBlockType, empty.m_nIgnoreFaction, 0});
    s_bOutsideReported = false;
}

void NoteBlockCell(long long index)
{
    if (!BlockMap.InRange(index) || BlockHits.size() != BlockMap.size())
        return;
    NoteBlockCell(index, BlockMap[static_cast<size_t>(index)]);
}

int BlockHitOfRecord(long long index, int faction) { return BlockCellAt(index).GetHit(faction); }

cBlockCell& OutsideBlockCell(long long index)
{
    if (!s_bOutsideReported) {
        s_bOutsideReported = true;
        ReportLog("ブロックマップの範囲外のセル %lld を空のセルとして読みました (%zu セル)", index, BlockMap.size());
    }
    // A fresh empty cell every time, whatever a caller wrote into it.
    static cBlockCell outside;
    // All callers share this one object, so a reference from an earlier call is wiped by the next.
    outside = cBlockCell();
    outside.m_nGraphic = 0;
    outside.m_nBlockType = 0;
    return outside;
}

int8_t cBlockCell::GetHitWithConditions(int faction)
{
    // The conditions are asked first, even for a faction that the block lets through.
    if (!PlayScene().CheckBlockCond(*this))
        return 0;
    if (m_nIgnoreFaction == faction)
        return 0;
    return m_nBlockType;
}

void cBlockCell::Draw(DDSURFACEDATA* surface, int x, int y)
{
    SPRITECELL cell;
    cell.Set(0, m_nGraphicSource, m_nGraphic, m_nFrames, nullptr, 0);
    if (cell.m_lpSurface)
        DDBlt(surface, x, y, 32, 32, cell.m_lpSurface, cell.m_nSrcX, cell.m_nSrcY, 1);
    // The mark sheet runs down its columns, 15 marks in each: mark 17 is column 1, row 2, at
    // source (32, 64).
    if (m_nMarkKind == 1)
        DDBlt(surface, x, y, 32, 32, &g_sdTable[kMarkSheet], m_nMark / 15 * 32, m_nMark % 15 * 32, 1);
}

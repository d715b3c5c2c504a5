// The stage's blocks as the play scene keeps them: a grid of 32 x 32 cells
// laid out row by row with a power-of-two row pitch (1 << the horizontal
// axis's shift), including the ten-cell margins.
#pragma once

#include "common/Vector.h"
#include "data/EdBlock.h"

#include <cstdint>

struct DDSURFACEDATA;

class cBlockCell : public cEdBlock {
public:
    // 0 when the appearance conditions do not hold or the faction passes
    // the block, else the block type (0 passes, 1 stops, 2 kills the player).
    int8_t GetHit(int faction)
    {
        if (!m_Cond.empty())
            return GetHitWithConditions(faction);
        return m_nIgnoreFaction == faction ? 0 : m_nBlockType;
    }
    // Draws the cell's graphic, then its mark, at screen position (x, y).
    void Draw(DDSURFACEDATA* surface, int x, int y);

    int32_t m_bMetOnce = 0; // the appearance conditions held once

private:
    int8_t GetHitWithConditions(int faction);
};

extern cVector<cBlockCell> BlockMap;

// Empties the map and fills it with cells of graphic 0, type 0 and no
// summon guard; the next index outside the map is reported again.
void ResetBlockMap(long long cells);

// The empty cell that BlockCellAt hands out for an index outside the map.
cBlockCell& OutsideBlockCell(long long index);

// The cell at a block-map index. An index outside the map (an object that
// left the field within a sub-step) reads as an empty cell: no hit, no
// ground; the first such index of a stage is written to the report log.
inline cBlockCell& BlockCellAt(long long index)
{
    if (BlockMap.InRange(index))
        return static_cast<std::vector<cBlockCell>&>(BlockMap)[static_cast<size_t>(index)];
    return OutsideBlockCell(index);
}

// What a cell's hit is made of, in a small table beside the map: the
// block collision of many characters then reads a few bytes of each cell
// instead of its whole record. A cell with conditions is judged from its
// record, as they may change from frame to frame.
struct alignas(4) sBlockHit {
    int8_t nType = 0;
    int8_t nIgnoreFaction = 0;
    uint8_t bCond = 0;
};
extern cVector<sBlockHit> BlockHits;

// Copies the cell's hit into the table: whatever changes a cell's type,
// ignored faction or conditions after ResetBlockMap calls it.
void NoteBlockCell(long long index);

// The same for a cell just made a copy of block b, from b.
inline void NoteBlockCell(long long index, const cEdBlock& b)
{
    std::vector<sBlockHit>& hits = BlockHits;
    if (static_cast<size_t>(index) < hits.size() && hits.size() == BlockMap.size())
        hits[static_cast<size_t>(index)] = {b.m_nBlockType, b.m_nIgnoreFaction, uint8_t(b.m_Cond.empty() ? 0 : 1)};
}

// BlockCellAt(index).GetHit(faction), out of line.
int BlockHitOfRecord(long long index, int faction);

// BlockHitAt for many cells of one faction: the table is looked up once.
class cBlockHitReader {
public:
    explicit cBlockHitReader(int faction) : m_nFaction(faction)
    {
        const std::vector<sBlockHit>& hits = BlockHits;
        if (hits.size() == BlockMap.size()) {
            m_lpHits = hits.data();
            m_nSize = hits.size();
        }
    }
    int operator()(long long index) const
    {
        const int hit = FromTable(index);
        return hit != -2 ? hit : BlockHitOfRecord(index, m_nFaction);
    }
    // The same from the table alone; -2 where only the cell's record can
    // say (outside the table, or a cell with conditions; a block of type
    // -2 is read from its record too, which gives the same).
    int FromTable(long long index) const
    {
        if (static_cast<unsigned long long>(index) >= m_nSize)
            return -2;
        const sBlockHit h = m_lpHits[index];
        if (h.bCond)
            return -2;
        return h.nIgnoreFaction == m_nFaction ? 0 : h.nType;
    }

private:
    const sBlockHit* m_lpHits = nullptr;
    size_t m_nSize = 0;
    int m_nFaction;
};

// The cell's GetHit(faction), read from the table where it can be.
inline int BlockHitAt(long long index, int faction) { return cBlockHitReader(faction)(index); }

/*
 * Keeps characters in a grid of buckets. Fits works out a character's outer box and whether the
 * grid can take it, Add files it under the box's top-left corner, and Remove takes it out by the
 * bucket and slot numbers stored in its m_Links. Those numbers must match the entry's real
 * position, since Remove uses them without a search.
 */
#include "game/scenes/RestingCharas.h"

#include <algorithm>
#include <cmath>

void cRestingCharas::Reset(int w, int h)
{
    m_nColumns = std::max(1, static_cast<int>(std::ceil(std::max(w, 1) / kBucket)));
    m_nRows = std::max(1, static_cast<int>(std::ceil(std::max(h, 1) / kBucket)));
    m_vBuckets.assign(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows), cVector<sEntry>());
    m_nCount = 0;
}

int cRestingCharas::Column(double px) const
{
    return std::clamp(static_cast<int>(std::floor(px / kBucket)), 0, m_nColumns - 1);
}

int cRestingCharas::Row(double px) const
{
    return std::clamp(static_cast<int>(std::floor(px / kBucket)), 0, m_nRows - 1);
}

bool cRestingCharas::Fits(const cComChara& c, DRECT& bound)
{
    // The union of the body and hit boxes; bound is filled in even when the answer is false.
    const DRECT& b = c.m_HitChara.rc;
    bound.dLeft = std::min(c.m_dX, b.dLeft);
    bound.dTop = std::min(c.m_dY, b.dTop);
    bound.dRight = std::max(c.m_dRight, b.dRight);
    bound.dBottom = std::max(c.m_dBottom, b.dBottom);
    // Boxes off the field or wider than a bucket would need more buckets
    // than the corner's.
    return bound.dLeft >= 0 && bound.dTop >= 0 && bound.dRight - bound.dLeft < kBucket &&
           bound.dBottom - bound.dTop < kBucket;
}

void cRestingCharas::Add(cList<cComChara>::iterator it, const DRECT& bound, int faction)
{
    cComChara& c = *it;
    if (m_vBuckets.empty())
        Reset(1, 1);
    // Row by row: with 4 columns, row 2 and column 1 give bucket 9.
    const size_t k = static_cast<size_t>(Row(bound.dTop)) * m_nColumns + Column(bound.dLeft);
    cVector<sEntry>& bucket = m_vBuckets[k];
    c.m_Links.nRestBucket = static_cast<int32_t>(k);
    c.m_Links.nRestSlot = static_cast<uint32_t>(bucket.size());
    bucket.push_back({&c, it, {c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom}, c.m_HitChara.rc, faction});
    ++m_nCount;
}

cRestingCharas::sEntry cRestingCharas::Remove(cComChara& c)
{
    cVector<sEntry>& bucket = m_vBuckets[static_cast<size_t>(c.m_Links.nRestBucket)];
    const size_t slot = c.m_Links.nRestSlot;
    const sEntry e = bucket[slot];
    // The last entry fills the gap and gets its new slot number, so bucket order is not kept: of 4
    // entries, removing slot 1 moves slot 3 there.
    if (slot + 1 != bucket.size()) {
        bucket[slot] = bucket.back();
        bucket[slot].lpChara->m_Links.nRestSlot = static_cast<uint32_t>(slot);
    }
    bucket.pop_back();
    c.m_Links.nRestBucket = -1;
    --m_nCount;
    return e;
}

#include "game/scenes/BoxIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this size a coordinate's rounding could reach the pixel of slack
// the search allows; such a group is tested box by box, as is one with a
// coordinate that is not a number.
constexpr double kIndexedCoordinate = 0x1p40;

bool Indexable(const DRECT& rc)
{
    for (const double v : {rc.dLeft, rc.dTop, rc.dRight, rc.dBottom})
        if (!(std::fabs(v) < kIndexedCoordinate))
            return false;
    return true;
}

} // namespace

void cBoxIndex::Clear()
{
    m_vBoxes.clear();
    m_vStart.assign(1, 0);
}

void cBoxIndex::Build()
{
    m_vOrder.resize(m_vBoxes.size());
    m_vLeft.resize(m_vBoxes.size());
    m_vSorted.resize(m_vBoxes.size());
    m_vGroups.resize(Groups());
    for (size_t g = 0; g < Groups(); ++g)
        BuildGroup(g);
}

void cBoxIndex::BuildGroup(size_t g)
{
    const DRECT* boxes = m_vBoxes.data();
    uint32_t* order = m_vOrder.data();
    const size_t b = Begin(g), e = End(g);
    sGroup& group = m_vGroups.data()[g];
    group = {b < e ? boxes[b] : DRECT(), 0.0, true};
    for (size_t i = b; i < e; ++i) {
        const DRECT& rc = boxes[i];
        order[i] = uint32_t(i);
        group.bByLeft = group.bByLeft && Indexable(rc);
        group.dReach = std::max(group.dReach, rc.dRight - rc.dLeft);
        group.bounds = {std::min(group.bounds.dLeft, rc.dLeft), std::min(group.bounds.dTop, rc.dTop),
                        std::max(group.bounds.dRight, rc.dRight), std::max(group.bounds.dBottom, rc.dBottom)};
    }
    if (!group.bByLeft)
        return;
    group.dReach += 1.0;
    OrderGroup(g, b, e);
}

void cBoxIndex::OrderGroup(size_t g, size_t b, size_t e)
{
    const DRECT* boxes = m_vBoxes.data();
    uint32_t* order = m_vOrder.data();
    double* left = m_vLeft.data();
    if (m_vLastOrder.size() < m_vGroups.size())
        m_vLastOrder.resize(m_vGroups.size());
    cVector<uint32_t>& last = m_vLastOrder[g];
    const size_t n = e - b;
    // The last order without the numbers past this group's size, then the
    // numbers it did not have: a permutation of the group's boxes.
    size_t k = b;
    for (const uint32_t i : last)
        if (i < n)
            order[k++] = uint32_t(b + i);
    for (size_t i = last.size(); i < n; ++i)
        order[k++] = uint32_t(b + i);
    for (size_t i = b; i < e; ++i)
        left[i] = boxes[order[i]].dLeft;
    auto before = [left, order](size_t x, double l, uint32_t i) {
        return left[x] > l || (left[x] == l && order[x] > i);
    };
    // Insertion, while it stays cheap: a few moves per box.
    size_t budget = 8 * n + 64;
    bool sorted = true;
    for (size_t i = b + 1; i < e && sorted; ++i) {
        const double l = left[i];
        const uint32_t o = order[i];
        size_t j = i;
        for (; j > b && before(j - 1, l, o); --j) {
            if (budget-- == 0) {
                sorted = false;
                break;
            }
            left[j] = left[j - 1];
            order[j] = order[j - 1];
        }
        left[j] = l;
        order[j] = o;
    }
    if (!sorted) {
        std::sort(order + b, order + e, [boxes](uint32_t x, uint32_t y) {
            return boxes[x].dLeft < boxes[y].dLeft || (boxes[x].dLeft == boxes[y].dLeft && x < y);
        });
        for (size_t i = b; i < e; ++i)
            left[i] = boxes[order[i]].dLeft;
    }
    last.resize(n);
    DRECT* sortedBoxes = m_vSorted.data();
    for (size_t i = 0; i < n; ++i) {
        last.data()[i] = uint32_t(order[b + i] - b);
        sortedBoxes[b + i] = boxes[order[b + i]];
    }
}

void cBoxIndex::Meeting(size_t g, const DRECT& rc, cVector<uint32_t>& out) const
{
    out.clear();
    const DRECT* boxes = m_vBoxes.data();
    const size_t b = Begin(g), e = End(g);
    const sGroup& group = m_vGroups.data()[g];
    if (!group.bByLeft) {
        for (size_t i = b; i < e; ++i)
            if (boxes[i].Intersects(rc))
                out.push_back(uint32_t(i));
        return;
    }
    if (!group.bounds.Intersects(rc))
        return;
    // A box that meets rc has its left edge at most at rc's right edge and
    // its right edge, which is at most dReach right of its left edge, at
    // least at rc's left edge.
    const double* left = m_vLeft.data();
    const uint32_t* order = m_vOrder.data();
    const DRECT* sortedBoxes = m_vSorted.data();
    for (size_t k = size_t(std::lower_bound(left + b, left + e, rc.dLeft - group.dReach) - left);
         k < e && left[k] <= rc.dRight; ++k)
        if (sortedBoxes[k].Intersects(rc))
            out.push_back(order[k]);
    if (out.size() > 1)
        std::sort(out.begin(), out.end());
}

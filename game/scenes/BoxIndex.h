// Boxes in groups, indexed by their left edges, for the passes that test
// every box of one group against those of another.
#pragma once

#include "common/Vector.h"
#include "game/objects/Geometry.h"

#include <cstddef>
#include <cstdint>

// The boxes are added group by group; after Build, Meeting lists the boxes
// of a group that meet a box, by their number (their place among all boxes
// added), in the order they were added, as testing each in turn would.
//
// Boxes that move little between builds (the same objects added again in
// the same order) keep most of their order by left edge: Build starts each
// group from its order of the last build and repairs it, and sorts it
// anew only when the repair would take long.
class cBoxIndex {
public:
    void Clear();
    void Add(const DRECT& rc) { m_vBoxes.push_back(rc); }
    // Ends the group the boxes added since the last end belong to.
    void EndGroup() { m_vStart.push_back(m_vBoxes.size()); }
    void Build();

    size_t Groups() const { return m_vStart.empty() ? 0 : m_vStart.size() - 1; }
    size_t Begin(size_t g) const { return m_vStart.data()[g]; }
    size_t End(size_t g) const { return m_vStart.data()[g + 1]; }
    const DRECT& Box(size_t i) const { return m_vBoxes.data()[i]; }
    // Fills `out` with the boxes of group g that meet rc (touching counts).
    void Meeting(size_t g, const DRECT& rc, cVector<uint32_t>& out) const;

private:
    struct sGroup {
        DRECT bounds;  // the least and greatest of each edge
        double dReach; // how far left of a box's right edge its left edge lies, at most, and a pixel more
        bool bByLeft;  // the group is ordered by left edges; else it is tested box by box
    };
    void BuildGroup(size_t g);
    // Puts the group's box numbers [b, e) in order by left edge, starting
    // from the order of the group's last build.
    void OrderGroup(size_t g, size_t b, size_t e);

    cVector<DRECT> m_vBoxes;
    cVector<size_t> m_vStart{0};
    cVector<uint32_t> m_vOrder; // each group's box numbers by left edge
    cVector<double> m_vLeft;    // their left edges in that order
    cVector<DRECT> m_vSorted;   // and the boxes themselves, read in turn by Meeting
    cVector<sGroup> m_vGroups;
    cVector<cVector<uint32_t>> m_vLastOrder; // each group's order of the last build, from its first box
};

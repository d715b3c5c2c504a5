// Computer characters at rest: far from the view, inactive, and such that
// no sub-step changes them until the view comes near, a moving character
// meets them or a shot or a code line reaches them. They are kept in
// square buckets of the field by position, so a sub-step looks only at the
// buckets near the view and near the characters that move, and a stage of
// hundreds of thousands of characters costs about what its awake ones do.
#pragma once

#include "common/Vector.h"
#include "game/objects/ComChara.h"
#include "game/objects/Geometry.h"
#include "game/objects/ObjGlobals.h"

#include <cstddef>
#include <cstdint>

class cRestingCharas {
public:
    // The side of a bucket in field pixels; a character whose boxes span
    // more never rests.
    static constexpr double kBucket = 512.0;

    struct sEntry {
        cComChara* lpChara;
        cList<cComChara>::iterator it;
        DRECT box;  // the object's box (what the view test reads)
        DRECT body; // its body-attack box
        int32_t nFaction;
    };

    // Empty, with buckets covering a field of w x h pixels.
    void Reset(int w, int h);
    // The smallest box holding both of the character's boxes, when it fits
    // a bucket.
    static bool Fits(const cComChara& c, DRECT& bound);
    void Add(cList<cComChara>::iterator it, const DRECT& bound, int faction);
    // Takes the character out; its entry is returned first (copied).
    sEntry Remove(cComChara& c);
    size_t Size() const { return m_nCount; }
    // Calls f(entry) for each entry that may have a box meeting rc (every
    // one that does, and some that do not); f must not add or remove.
    template <class F>
    void ForNear(const DRECT& rc, F&& f) const
    {
        if (m_nCount == 0)
            return;
        const int x0 = Column(rc.dLeft - kBucket), x1 = Column(rc.dRight);
        const int y0 = Row(rc.dTop - kBucket), y1 = Row(rc.dBottom);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const sEntry& e : m_vBuckets[static_cast<size_t>(y) * m_nColumns + x])
                    f(e);
    }

private:
    int Column(double px) const;
    int Row(double px) const;

    int m_nColumns = 0, m_nRows = 0;
    size_t m_nCount = 0;
    cVector<cVector<sEntry>> m_vBuckets; // by the bound's top-left corner
};

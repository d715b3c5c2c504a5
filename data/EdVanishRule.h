// When objects off the screen vanish: one rule per object class of a stage
// (enemies that are not blocks, enemies that are blocks, items, the hero's
// shots, enemy shots). An object vanishes when it is more than the distance
// (cells) beyond an edge whose switch is on.
#pragma once

#include "common/Serializable.h"

#include <cstdint>

class cEdVanishRule : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdVanishRule() { Init(); }

    // Files before version 125 hold the left switch and the four distances
    // only; the other switches then keep the values they had before a read.
    void RegisterMembers(int version) override;
    bool operator==(const cEdVanishRule& other) const { return EqualRecord(other); }
    void Init() { cSerializable::Init(); }
    void Set(int left, int right, int top, int bottom, int distLeft, int distRight, int distTop,
             int distBottom);

    int32_t m_bLeft = 0;   // vanish beyond the left edge (0/1)
    int32_t m_bRight = 0;
    int32_t m_bTop = 0;
    int32_t m_bBottom = 0;
    int32_t m_nLeft = 0;   // distance beyond the left edge, cells 0..99
    int32_t m_nRight = 0;
    int32_t m_nTop = 0;
    int32_t m_nBottom = 0;
};

// The smallest record for tests of record parts: one int32 member and no
// tail; records compare by that member.
#pragma once

#include "common/Serializable.h"

#include <cstdint>

struct cLeaf : cSerializable {
    int32_t m_nV = 0;
    cLeaf() = default;
    explicit cLeaf(int32_t v) : m_nV(v) {}
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nV, 1);
    }
    bool operator==(const cLeaf& o) const { return EqualRecord(o); }
};

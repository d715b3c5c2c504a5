// One key condition of a flow: the controller state that starts it.
//
// m_Key holds one state per key (0 ignored "--", 1 pressed "押", 2
// released "離") in this order: 0 direction keys neutral, 1 ←, 2 →, 3 ↑,
// 4 ↓, 5 ←↑, 6 ←↓, 7 →↑, 8 →↓, 9 any direction key, 10 action keys
// neutral, 11 Z, 12 X, 13 C, 14 V, 15 A, 16 S, 17 D, 18 F. Press durations
// are in 1/60 s. The key vector is stored after the base part as a count
// and one byte per key; a file may hold any count. Load fills a shorter
// list up to the 19 keys (ignored); a longer one keeps its extra keys.
#pragma once

#include "common/Serializable.h"

#include <cstdint>

class cEdKeyCond : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kKeyCount = 19;

    cEdKeyCond() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void DescribeTail(cTailVisitor& t) override;

    // Every member 0 and 19 ignored keys.
    void Init();
    void Normalize() {}

    bool operator==(const cEdKeyCond& other) const;
    bool operator!=(const cEdKeyCond& other) const { return !(*this == other); }

    int8_t m_bFacingKeys = 0;   // → means forward and ← back
    int16_t m_nPressMin = 0;    // 1/60 s
    int16_t m_nPressMax = 0;
    int8_t m_bPressUnbounded = 0;
    int8_t m_nJudge = 0;        // g_strKeyJudge: all, at least one, exactly one
    cVector<int8_t> m_Key;
};

// One condition: a test that gates the appearance of a palette entry or the
// start of a flow. Owners keep a vector of them with a judge mode.
//
// Stored as a record with no strings and no nested parts. Reading an older
// file migrates the type codes and status indices to today's numbering.
#pragma once

#include "common/Serializable.h"

#include <cstdint>

class cEdCond : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdCond() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

    // Every member 0.
    void Init() { cSerializable::Init(); }
    // Nothing of a condition refers to the database or the palettes; owners
    // call it when they normalise themselves.
    void Normalize() {}

    bool operator==(const cEdCond& other) const { return EqualMembers(other); }
    bool operator!=(const cEdCond& other) const { return !(*this == other); }

    // 1 common variable, 2 stage variable, 3 character variable, 4 status,
    // 5 state ("ステータス条件2"), 6 situation ("ステータス条件3"),
    // 7 distance; 0 none (g_strCondType).
    int8_t m_nType = 0;
    int8_t m_nLeftKind = 0;  // type 4: 0 status, 1 variable
    int8_t m_nLeftScope = 0; // type 4, variable on the left: 0 common, 1 stage
    int8_t m_nSubject = 0;   // types 4-6: 0/1 the two characters, 2 the system
    // Type 4 status index, type 5 state index, type 6 situation index.
    int8_t m_nItem = 0;
    // Types 1, 2: variable index; 3: character variable 1..8; 4: left
    // variable; 5: the state's value.
    int16_t m_nVar = 0;
    int8_t m_nRightKind = 0; // type 4: 0 constant, 1 random, 2 status, 3 variable
    int32_t m_nValue = 0;    // compared value; type 7: distance in hbl
    int32_t m_nRandMin = 0;
    int32_t m_nRandMax = 0;
    int8_t m_nRightSubject = 0;
    int8_t m_nRightItem = 0;
    int8_t m_nRightScope = 0;
    int16_t m_nRightVar = 0;
    // Types 1-5: = ≠ ≥ ≤ > <; type 6: is / is not; type 7: within / outside.
    int8_t m_nOp = 0;
    int8_t m_bPercent = 0; // type 4: value in percent
    int8_t m_nAxis = 0;    // type 7: g_strDistanceAxis

private:
    void Migrate(int version);
};

// One flow of a character's behaviour: when it runs (timing, conditions,
// key conditions) and what it runs (commands, in list order).
//
// After the base part a flow stores its conditions, key conditions and
// commands, each as a counted vector. Reading an older file moves the timing
// codes to today's numbering. The same record serves the nested flows of an
// item's "フローの変更" command.
#pragma once

#include "common/Serializable.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/EdKeyCond.h"

#include <cstdint>
#include <vector>

class cEdFlow : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdFlow() { Init(); }

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    // Base part, the three vectors, the migrations of older versions, then
    // Normalize.
    void Load(FILE* fp) override;
    // Normalize, then the same parts in the same order.
    void Save(FILE* fp) override;

    // Declared members 0 with key ease 3; the three vectors empty.
    void Init();
    void Normalize();
    void NormalizePaletteRefs();

    // A flow with nothing to test and nothing to run.
    bool IsEmpty() const { return m_Cond.empty() && m_KeyCond.empty() && m_Command.empty(); }

    bool operator==(const cEdFlow& other) const { return EqualRecord(other); }
    bool operator!=(const cEdFlow& other) const { return !(*this == other); }

    int8_t m_nID = 0;          // 0 none, 1..26 "A".."Z"
    int8_t m_nGroup = 0;       // 0 none, 1..26 "a".."z"
    int8_t m_bTestPlayOnly = 0;
    int8_t m_nCondJudge = 0;   // 0 all conditions, 1 at least one
    int8_t m_bCondLatch = 0;   // once held, held from then on
    int8_t m_nTiming = 0;      // g_strFlowTiming 0..19
    int8_t m_nKeyEase;     // 0..10 (default in Init)
    int8_t m_bKeyRepeat = 0;

    cVector<cEdCond> m_Cond;
    cVector<cEdKeyCond> m_KeyCond;
    cVector<cEdCommand> m_Command;

private:
    void Migrate(int version);
};

// Removes every flow that exists only in test play, keeping the order of the
// others. The game player applies it to each flow list it reads outside
// test play; nested lists are the caller's to visit.
void RemoveTestPlayFlows(std::vector<cEdFlow>& flows);

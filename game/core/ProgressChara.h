// One stock entry of the player progress: the status of a player carried
// from one stage to the next. The five integers are this record's declared
// members; the character definition follows them in the file as that record
// writes itself. Which fields are stored and restored is the progress
// record's business.
#pragma once

#include "common/Serializable.h"
#include "data/EdChara.h"

class cProgressChara : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdChara m_Chara;   // the player's definition when the status was stored
    int32_t m_nHP = 0;  // remaining HP
    int32_t m_nSP = 0;  // remaining SP
    int32_t m_nTime = 0; // the stage's remaining time
    int32_t m_nLives = 0;
    int32_t m_nBgm = 0; // the stage music entry

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    bool operator==(const cProgressChara& o) const { return EqualRecord(o); }
};

// A block entry: one kind of terrain block of the common palette, a stage
// palette or a stage cell.
//
// An entry may inherit groups of its properties from a palette entry
// (m_nInheritKind 1 common, 2 stage palette; m_nInheritIndex the entry):
// m_bbInherit holds one flag per group, and ApplyInherit copies every
// flagged group from the source. Graphic 0 marks an empty entry; two empty
// entries compare equal whatever else they hold.
//
// Stored as the base part (18 plain members, the name), then m_nX, m_nY,
// the flag vector (int32 count, one byte per flag) and the conditions.
// Load applies the inheritance and Normalize; Save normalises first. The
// palettes and the database are found through RecordContext.
#pragma once

#include "common/Serializable.h"
#include "data/EdCond.h"

#include <cstdint>
#include <string>

class cEdBlock : public cSerializable {
public:
    static constexpr int kInheritGroups = 11;

    cEdBlock() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

    // Every member 0, then solid ("当たる"), ignoring no faction, graphic 0
    // and 11 cleared inheritance flags.
    void Init();
    // Drops an inheritance source past the end of its palette, normalises
    // the conditions, and makes an empty block passable and summonable.
    void Normalize();
    // Drops a dropped item past the end of its item palette.
    void NormalizePaletteRefs();
    // Copies the flagged groups from the inheritance source; a source past
    // the end of its palette sets the kind to 0 and copies nothing.
    void ApplyInherit();

    bool IsEmpty() const { return m_nGraphic == 0; }
    bool operator==(const cEdBlock& other) const;
    bool operator!=(const cEdBlock& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed block
    int16_t m_nY = 0;
    int8_t m_nInheritKind = 0;   // 0 none, 1 common palette, 2 stage palette
    int16_t m_nInheritIndex = 0; // 0 none
    cVector<int8_t> m_bbInherit;
    std::string m_strName;       // group 0
    cVector<cEdCond> m_Cond;     // group 1 with the two below
    int8_t m_nCondJudge = 0;
    int8_t m_bCondLatch = 0;
    int16_t m_nGraphic = 0;      // group 2: cell 1..119, 0 empty
    int8_t m_nGraphicSource = 0; // g_strGraphicSource
    int16_t m_nFrames = 0;
    int8_t m_bFront = 0;         // group 3
    int8_t m_nTransparent = 0;   // group 4
    int8_t m_nMarkKind = 0;      // group 5
    int16_t m_nMark = 0;
    int8_t m_nBlockType = 0;     // group 6: 0 passable, 1 solid, 2 kills the hero
    int8_t m_nIgnoreFaction = 0; // group 7: −1 none, 0..7
    int8_t m_nAction = 0;        // group 8: g_strBlockAction
    int32_t m_nActionValue = 0;
    int8_t m_nDropKind = 0;      // group 9: 0 none, 1 common, 2 stage item palette
    int16_t m_nDropItem = 0;
    int8_t m_bNoSummon = 0;      // group 10

private:
    void CopyGroup(int group, const cEdBlock& src);
};

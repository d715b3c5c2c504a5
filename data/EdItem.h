// An item entry: a pick-up of the common palette, a stage palette or a
// stage cell, whose effect is a list of item commands (category 1) run
// when it is taken.
//
// An entry may inherit groups of its properties from a palette entry
// (m_nInheritKind 1 common, 2 stage palette; m_nInheritIndex the entry):
// m_bbInherit holds one flag per group (13), and ApplyInherit copies every
// flagged group from the source. Graphic 0 marks an empty entry; two empty
// entries compare equal whatever else they hold.
//
// Stored as the base part (17 plain members, the name; m_bShowOnPickup is
// written before m_nPickup), then m_nX, m_nY, the flag vector (int32 count,
// one byte per flag), the conditions and the effect commands. Load applies
// the inheritance and Normalize; Save normalises first. The palettes and
// the database are found through RecordContext.
#pragma once

#include "common/Serializable.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"

#include <cstdint>
#include <string>

class cEdItem : public cSerializable {
public:
    static constexpr int kInheritGroups = 13;

    cEdItem() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

    // Every member 0 and 13 cleared inheritance flags, then the item sheet,
    // graphic 0, shown above the taker's head, no enlargement, Z 6.
    void Init();
    // Drops an inheritance source past the end of its palette, resets the
    // sound past the Sound table, normalises conditions and effect commands.
    void Normalize();
    // The palette references of every effect command.
    void NormalizePaletteRefs();
    // Copies the flagged groups from the inheritance source; a source past
    // the end of its palette sets the kind to 0 and copies nothing.
    void ApplyInherit();

    // The item entry of the common (kind 1) or stage (kind 2) palette at an
    // index; null for another kind, an index at or past the end, or a
    // palette the context does not know.
    static const cEdItem* GetInheritSource(int kind, long long index);

    bool IsEmpty() const { return m_nGraphic == 0; }
    bool operator==(const cEdItem& other) const;
    bool operator!=(const cEdItem& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed item
    int16_t m_nY = 0;
    int8_t m_nInheritKind = 0;   // 0 none, 1 common palette, 2 stage palette
    int16_t m_nInheritIndex = 0; // 0 none
    cVector<int8_t> m_bbInherit;
    // The inheritance group of each member follows it.
    std::string m_strName;       // 0
    cVector<cEdCond> m_Cond;     // 1
    int8_t m_nCondJudge = 0;     // 1
    int8_t m_bCondLatch = 0;     // 1
    int16_t m_nOffsetX = 0;      // 2: dots
    int16_t m_nOffsetY = 0;      // 3: dots
    int16_t m_nGraphic = 0;      // 4: cell 1..119, 0 empty
    int8_t m_nGraphicSource = 0; // 4: g_strGraphicSource
    int16_t m_nFrames = 0;       // 4
    int8_t m_nZ = 0;             // 5
    int8_t m_nTransparent = 0;   // 6
    int8_t m_nMarkKind = 0;      // 7
    int16_t m_nMark = 0;         // 7
    int8_t m_nPickup = 0;        // 9: once, any number of times, never
    int8_t m_bShowOnPickup = 0;  // 10
    int8_t m_nGiant = 0;         // 8: 1 none, 2..10 enlarged
    int16_t m_nSound = 0;        // 11: Sound index
    cVector<cEdCommand> m_Effect; // 12: item commands

private:
    void CopyGroup(int group, const cEdItem& src);
};

// A block entry: one kind of terrain block of the common palette, a stage
// palette or a stage cell.
//
// An entry may inherit groups of its properties from a palette entry
// (m_nInheritKind 1 common, 2 stage palette; m_nInheritIndex the entry):
// m_bbInherit holds one flag per group, and ApplyInherit copies every
// flagged group from the source. Graphic 0 marks an empty entry; two empty
// entries compare equal whatever else they hold.
//
// Stored as the base part (18 plain members, the name), then the tail that
// DescribeTail lists: m_nX, m_nY, the flag vector (int32 count, one byte per
// flag) and the conditions. Each declared member and tail part names its
// inheritance group. Load applies the inheritance and Normalize; Save
// normalises first. The palettes and the database are found through
// RecordContext.
#pragma once

#include "common/LazyVector.h"
#include "common/Serializable.h"
#include "data/EdCond.h"
#include "data/RecordContext.h"

#include <cstdint>
#include <string>

class cEdBlock : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kInheritGroups = 11;

    cEdBlock() { Init(); }

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { DescribeTailTo(t); }
    // The tail for any visitor: every walk through cTailVisitor&, Load with
    // the reader's own type (see cTailReader).
    template <class Visitor>
    void DescribeTailTo(Visitor& t)
    {
        DescribeEntryTail(t, *this, 1);
    }
    void Load(FILE* fp) override;
    // Load, the body and the tail read through readers that a run of
    // entries read one after another shares (a stage's layer).
    void LoadThrough(cBodyReader& body, cTailReader& tail);
    void Save(FILE* fp) override;
    // Brings a block read from an older file up to date.
    void Migrate(int version);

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
    bool operator==(const cEdBlock& other) const { return EqualEntries(*this, other); }
    bool operator!=(const cEdBlock& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed block
    int16_t m_nY = 0;
    int8_t m_nInheritKind = 0;   // 0 none, 1 common palette, 2 stage palette
    int16_t m_nInheritIndex = 0; // 0 none
    cFlagVector<kInheritGroups> m_bbInherit;
    // The declared members take their defaults from Init; their inheritance
    // groups are in the declaration (RegisterMembers, DescribeTail).
    cSharedString m_strName; // copies share the text
    cLazyVector<cEdCond> m_Cond;
    int8_t m_nCondJudge;
    int8_t m_bCondLatch;
    int16_t m_nGraphic;      // cell 1..119, 0 empty
    int8_t m_nGraphicSource; // g_strGraphicSource
    int16_t m_nFrames;
    int8_t m_bFront;
    int8_t m_nTransparent;
    int8_t m_nMarkKind;
    int16_t m_nMark;
    int8_t m_nBlockType;     // 0 passable, 1 solid, 2 kills the hero
    int8_t m_nIgnoreFaction; // −1 none, 0..7
    int8_t m_nAction;        // g_strBlockAction
    int32_t m_nActionValue;
    int8_t m_nDropKind;      // 0 none, 1 common, 2 stage item palette
    int16_t m_nDropItem;
    int8_t m_bNoSummon;
};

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
// written before m_nPickup), then the tail DescribeTail lists: m_nX, m_nY,
// the flag vector (int32 count, one byte per flag), the conditions and the
// effect commands. Each declared member and tail part names its inheritance
// group. Load applies the inheritance and Normalize; Save normalises first. The palettes and
// the database are found through RecordContext.
#pragma once

#include "common/LazyVector.h"
#include "common/Serializable.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/RecordContext.h"

#include <cstdint>
#include <string>

class cEdItem : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kInheritGroups = 13;

    cEdItem() { Init(); }

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { DescribeTailTo(t); }
    // The tail for any visitor: every walk through cTailVisitor&, Load with
    // the reader's own type (see cTailReader).
    template <class Visitor>
    void DescribeTailTo(Visitor& t)
    {
        DescribeEntryTail(t, *this, 1);
        t.Records("m_Effect", m_Effect, 12);
    }
    void Load(FILE* fp) override;
    // Load, the body and the tail read through readers that a run of
    // entries read one after another shares (a stage's layer).
    void LoadThrough(cBodyReader& body, cTailReader& tail);
    void Save(FILE* fp) override;
    // Brings an item read from an older file up to date.
    void Migrate(int version);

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
    bool operator==(const cEdItem& other) const { return EqualEntries(*this, other); }
    bool operator!=(const cEdItem& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed item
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
    int16_t m_nOffsetX;      // dots
    int16_t m_nOffsetY;      // dots
    int16_t m_nGraphic;      // cell 1..119, 0 empty
    int8_t m_nGraphicSource; // g_strGraphicSource
    int16_t m_nFrames;
    int8_t m_nZ;
    int8_t m_nTransparent;
    int8_t m_nMarkKind;
    int16_t m_nMark;
    int8_t m_nPickup;        // once, any number of times, never
    int8_t m_bShowOnPickup;
    int8_t m_nGiant;         // 1 none, 2..10 enlarged
    int16_t m_nSound;        // Sound index
    cLazyVector<cEdCommand> m_Effect; // item commands
};

// A character entry: look, abilities, appearance conditions and behaviour
// (flows) of one character of the common palette, a stage palette or a
// stage cell.
//
// An entry may inherit groups of its properties from a palette entry
// (m_nInheritKind 1 common, 2 stage palette; m_nInheritIndex the entry):
// m_bbInherit holds one flag per group (37), and ApplyInherit copies every
// flagged group from the source. Graphic 0 marks an empty entry; two empty
// entries compare equal whatever else they hold.
//
// Stored as the base part (53 plain members, the name), then the tail
// DescribeTail lists: m_nX, m_nY, m_nPlaceValue, the flag vector (int32
// count, one byte per flag), the conditions and the flows. Each declared
// member and tail part names its inheritance group. Load migrates older files (inserting the flags
// of groups added since), applies the inheritance and Normalize; Save
// normalises first. Offsets are in dots, hbl where a comment says so. The
// palettes and the database are found through RecordContext.
#pragma once

#include "common/LazyVector.h"
#include "common/Serializable.h"
#include "data/EdCond.h"
#include "data/EdFlow.h"
#include "data/RecordContext.h"

#include <cstdint>
#include <string>

class cEdChara : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kInheritGroups = 37;

    cEdChara() { Init(); }

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { DescribeTailTo(t); }
    // The tail for any visitor: every walk through cTailVisitor&, Load with
    // the reader's own type (see cTailReader).
    template <class Visitor>
    void DescribeTailTo(Visitor& t)
    {
        DescribeEntryTail(t, *this, 4);
        t.Records("m_Flow", m_Flow, 36);
    }
    void Load(FILE* fp) override;
    // Load, the body and the tail read through readers that a run of
    // entries read one after another shares (a stage's layer).
    void LoadThrough(cBodyReader& body, cTailReader& tail);
    void Save(FILE* fp) override;
    // Brings a character read from an older file up to date, inserting the
    // flags of the groups added since.
    void Migrate(int version);

    // Every declared member 0, then the defaults (computer controlled,
    // faction 1, Z 3, HP 10, ...), graphic 0 and 37 cleared inheritance
    // flags. Position, conditions and flows are left as they are.
    void Init();
    // A default entry as a new one is (an empty character cell): unlike
    // Init, also drops the position, conditions and flows.
    void Clear() { *this = cEdChara(); }
    // Drops an inheritance source past the end of its palette, resets
    // database indices past their table, normalises conditions and flows and
    // removes the flows with nothing to test and nothing to run.
    void Normalize();
    // The palette references of every flow's commands.
    void NormalizePaletteRefs();
    // Copies the flagged groups from the inheritance source; a source past
    // the end of its palette sets the kind to 0 and copies nothing.
    void ApplyInherit();

    bool IsEmpty() const { return m_nGraphic == 0; }
    // Game: start offset (dots) of the character or of its clone number
    // `clone`: clone x clone offset + offset, negated for a right-facing
    // (faceRight 1) character whose axis mirrors.
    double CalcStartX(int clone, int faceRight) const;
    double CalcStartY(int clone, int faceRight) const;
    bool operator==(const cEdChara& other) const { return EqualEntries(*this, other); }
    bool operator!=(const cEdChara& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed character
    int16_t m_nY = 0;
    int32_t m_nPlaceValue = 0; // kept with the position for the stage
    int8_t m_nInheritKind = 0;   // 0 none, 1 common palette, 2 stage palette
    int16_t m_nInheritIndex = 0; // 0 none
    cFlagVector<kInheritGroups> m_bbInherit;
    // The declared members take their defaults from Init; their inheritance
    // groups are in the declaration (RegisterMembers, DescribeTail).
    cSharedString m_strName; // copies share the text
    cLazyVector<cEdCond> m_Cond;
    int8_t m_nCondJudge;
    int8_t m_bCondLatch;
    int8_t m_bFaceRight;
    int8_t m_nClones;
    int16_t m_nOffsetX;
    int16_t m_nOffsetXClone;
    int16_t m_nOffsetY;
    int16_t m_nOffsetYClone;
    int8_t m_bMirrorX;
    int8_t m_bMirrorY;
    int16_t m_nGraphic;           // cell 1..119, 0 empty
    int8_t m_nGraphicSource;      // g_strGraphicSource
    int16_t m_nGraphicOffset;
    int16_t m_nAnimeSet;          // AnimeSet index
    int8_t m_nZ;
    int8_t m_nTransparent;
    int16_t m_nStartEffect;       // CharaEffect index
    int8_t m_nStartEffectMode;
    int8_t m_bStartEffectLoop;
    int16_t m_nDeathEffect;       // CharaEffect index
    int8_t m_nDeathEffectMode;
    int8_t m_nMarkKind;
    int16_t m_nMark;
    int8_t m_nControl;            // 0 player, 1 computer
    int8_t m_nPlayer;
    int8_t m_nFaction;
    int8_t m_nCharaID;
    int8_t m_nFlying;
    int8_t m_bFixedFacing;
    int8_t m_nInvincible;
    int8_t m_bInvincibleEffect;
    int8_t m_bBlock;
    int8_t m_nGiant;              // 1 none, 2..10 enlarged
    int8_t m_bScrollSync;
    int8_t m_nSightKind;
    int8_t m_nSightRange;         // hbl
    int32_t m_nHP;
    int32_t m_nSP;
    int16_t m_nStopEase;
    int8_t m_nHitRange;           // g_strHitRange
    int32_t m_nBodyPower;
    int8_t m_nBodyImpact;         // hbl
    int16_t m_nBodyEffect;        // Effect index
    int32_t m_nDefence;
    int8_t m_nImpactResist;
    int32_t m_nScore;
    int8_t m_bCarryItem;
    int8_t m_bHasGroup;
    int16_t m_nActGroup;
    int8_t m_nActRange;
    int8_t m_nActJudge;
    cLazyVector<cEdFlow> m_Flow;


};

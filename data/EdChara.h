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
// Stored as the base part (53 plain members, the name), then m_nX, m_nY,
// m_nPlaceValue, the flag vector (int32 count, one byte per flag), the
// conditions and the flows. Load migrates older files (inserting the flags
// of groups added since), applies the inheritance and Normalize; Save
// normalises first. Offsets are in dots, hbl where a comment says so. The
// palettes and the database are found through RecordContext.
#pragma once

#include "common/Serializable.h"
#include "data/EdCond.h"
#include "data/EdFlow.h"

#include <cstdint>
#include <string>

class cEdChara : public cSerializable {
public:
    static constexpr int kInheritGroups = 37;

    cEdChara() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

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
    bool operator==(const cEdChara& other) const;
    bool operator!=(const cEdChara& other) const { return !(*this == other); }

    int16_t m_nX = 0; // cell column and row of a placed character
    int16_t m_nY = 0;
    int32_t m_nPlaceValue = 0; // kept with the position for the stage
    int8_t m_nInheritKind = 0;   // 0 none, 1 common palette, 2 stage palette
    int16_t m_nInheritIndex = 0; // 0 none
    cVector<int8_t> m_bbInherit;
    // The inheritance group of each member follows it.
    std::string m_strName;        // 0
    cVector<cEdCond> m_Cond;      // 4
    int8_t m_nCondJudge = 0;      // 4
    int8_t m_bCondLatch = 0;      // 4
    int8_t m_bFaceRight = 0;      // 5
    int8_t m_nClones = 0;         // 6
    int16_t m_nOffsetX = 0;       // 7
    int16_t m_nOffsetXClone = 0;  // 7
    int16_t m_nOffsetY = 0;       // 8
    int16_t m_nOffsetYClone = 0;  // 8
    int8_t m_bMirrorX = 0;        // 7
    int8_t m_bMirrorY = 0;        // 8
    int16_t m_nGraphic = 0;       // 9: cell 1..119, 0 empty
    int8_t m_nGraphicSource = 0;  // 9: g_strGraphicSource
    int16_t m_nGraphicOffset = 0; // 9
    int16_t m_nAnimeSet = 0;      // 10: AnimeSet index
    int8_t m_nZ = 0;              // 11
    int8_t m_nTransparent = 0;    // 12
    int16_t m_nStartEffect = 0;   // 13: CharaEffect index
    int8_t m_nStartEffectMode = 0; // 13
    int8_t m_bStartEffectLoop = 0; // 13
    int16_t m_nDeathEffect = 0;   // 14: CharaEffect index
    int8_t m_nDeathEffectMode = 0; // 14
    int8_t m_nMarkKind = 0;       // 15
    int16_t m_nMark = 0;          // 15
    int8_t m_nControl = 0;        // 1: 0 player, 1 computer
    int8_t m_nPlayer = 0;         // 1
    int8_t m_nFaction = 0;        // 2
    int8_t m_nCharaID = 0;        // 3
    int8_t m_nFlying = 0;         // 17
    int8_t m_bFixedFacing = 0;    // 16
    int8_t m_nInvincible = 0;     // 18
    int8_t m_bInvincibleEffect = 0; // 18
    int8_t m_bBlock = 0;          // 19
    int8_t m_nGiant = 0;          // 20: 1 none, 2..10 enlarged
    int8_t m_bScrollSync = 0;     // 21
    int8_t m_nSightKind = 0;      // 22
    int8_t m_nSightRange = 0;     // 22: hbl
    int32_t m_nHP = 0;            // 23
    int32_t m_nSP = 0;            // 24
    int16_t m_nStopEase = 0;      // 31
    int8_t m_nHitRange = 0;       // 25: g_strHitRange
    int32_t m_nBodyPower = 0;     // 26
    int8_t m_nBodyImpact = 0;     // 27: hbl
    int16_t m_nBodyEffect = 0;    // 28: Effect index
    int32_t m_nDefence = 0;       // 29
    int8_t m_nImpactResist = 0;   // 30
    int32_t m_nScore = 0;         // 34
    int8_t m_bCarryItem = 0;      // 35
    int8_t m_bHasGroup = 0;       // 33
    int16_t m_nActGroup = 0;      // 33
    int8_t m_nActRange = 0;       // 32
    int8_t m_nActJudge = 0;       // 32
    cVector<cEdFlow> m_Flow;      // 36

private:
    void Migrate(int version);
    void CopyGroup(int group, const cEdChara& src);
};

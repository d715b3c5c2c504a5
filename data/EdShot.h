// Parameters of the shot, sword and summon commands (character kinds 11-15).
//
// A command owns at most one cEdShot through a shared pointer, reads and
// writes it after its own base part and copies it deeply (AssignShared).
// Members serve several kinds: for a sword, m_nMoveType is the SwordType
// index; for summons, m_nRange/m_bRange are the lifetime in 1/10 s. The
// sword type, dropped item and summoned entry are checked by the command
// (cEdCommand::Normalize, NormalizePaletteRefs); the shot checks its effect.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <memory>

class cEdShot : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdShot() { Init(); }

    void RegisterMembers(int version) override;
    // Base part, the migrations of older versions, then Normalize.
    void Load(FILE* fp) override;
    // Normalize, then the base part.
    void Save(FILE* fp) override;

    void Init();
    // Game: start offset (dots) of shot number `clone` of a user facing
    // right (faceRight 1) or left, as for characters.
    double CalcStartX(int clone, int faceRight) const;
    double CalcStartY(int clone, int faceRight) const;
    // Enlargement of 0 or less becomes 1; an effect index past the Effect
    // table becomes 0 (see RecordContext).
    void Normalize();

    bool operator==(const cEdShot& other) const { return EqualMembers(other); }
    bool operator!=(const cEdShot& other) const { return !(*this == other); }

    int8_t m_nCount = 0;            // fired or summoned, 1..127
    int8_t m_nFormation = 0;        // g_strFormation
    int16_t m_nFormationParam[3] = {}; // g_FormationParam slots
    int8_t m_nDir = 0;              // g_strDirection
    int8_t m_bAimTarget = 0;
    int16_t m_nAngle = 0;           // angle offset
    int16_t m_nAngleClone = 0;
    int8_t m_bMirrorRotation;   // stored from version 158 (default in Init)
    int16_t m_nAngle2 = 0;          // 0..180
    int8_t m_bShiftByAngle = 0;
    int8_t m_nClones = 0;
    int16_t m_nOffsetX = 0;         // dots
    int16_t m_nOffsetXClone = 0;
    int16_t m_nOffsetY = 0;
    int16_t m_nOffsetYClone = 0;
    int8_t m_bMirrorX; // default in Init
    int8_t m_bMirrorY = 0;
    int16_t m_nGraphic = 0;         // shot sheet cell 1..120
    int8_t m_nZ = 0;
    int8_t m_bTransparent = 0;
    int8_t m_bSameFaction; // default in Init
    int8_t m_nFaction = 0;
    int8_t m_nReserved1 = 0;        // carried unchanged, no editor sets it
    int8_t m_nGiant;            // 1 none, 2..10 enlarged (default in Init)
    int8_t m_nReserved2 = 0;
    int8_t m_nMoveType = 0;         // shot: g_strShotMove; sword: SwordType index
    int16_t m_nMoveParam[3] = {};   // g_ShotMoveParam slots
    int8_t m_bScrollSync = 0;       // stored from version 211
    int16_t m_nSpeed = 0;
    int16_t m_nSpeedClone = 0;
    int8_t m_bAccel = 0;            // stored from version 213
    int16_t m_nAccel = 0;           // stored from version 213
    int16_t m_nAccelClone = 0;      // stored from version 213
    int16_t m_nRange = 0;           // shot: hbl; summons: lifetime in 1/10 s
    int8_t m_bRange = 0;
    int16_t m_nRangeClone = 0;
    int8_t m_bNoVanishAtEnd = 0;
    int8_t m_bLifetime = 0;
    int16_t m_nLifetime = 0;        // 1/10 s
    int16_t m_nLifetimeClone = 0;
    int8_t m_bThroughBlocks = 0;
    int8_t m_bThroughCharas = 0;
    int8_t m_bVanishByShot = 0;
    int8_t m_nVanishValue = 0;
    int32_t m_nPower = 0;
    int16_t m_sReserved3 = 0;       // carried unchanged, no editor sets it
    int8_t m_nImpact = 0;           // hbl
    int16_t m_nEffect = 0;          // Effect table index
    int8_t m_nDropKind = 0;         // 0 none, 1 common, 2 stage item palette
    int16_t m_nDropItem = 0;
    int8_t m_nBlockMode = 0;        // g_strBlockSummon
    int8_t m_bFailIfHero = 0;
    int8_t m_bFailIfEnemy = 0;      // stored from version 197
    int8_t m_nSummonPalette = 0;    // 0 common, 1 stage
    int16_t m_nSummonIndex = 0;
    int8_t m_nSummonFaction = 0;    // g_strSummonFaction
    int8_t m_bZeroScore = 0;
    int8_t m_bReverseFacing = 0;

private:
    void Migrate(int version);
};

// Makes sp own a new default object (releasing what it held); 1.
int NewShared(std::shared_ptr<cEdShot>& sp);
// An empty source empties dst; otherwise dst gets an object of its own
// holding a copy of the source's members.
void AssignShared(std::shared_ptr<cEdShot>& dst, const std::shared_ptr<cEdShot>& src);

// Parameters of a movement command (kinds 2-8) and of the warp command.
//
// A command owns at most one cEdMove through a shared pointer, reads and
// writes it after its own base part and copies it deeply (AssignShared), so
// two commands never share one object. Units: targets in blocks plus dots,
// distances in hbl or dots as m_nDistUnit says, angles in the editor's
// angle unit (−7200..7200). One member often serves several kinds with a
// different meaning; the comments give the general one.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <memory>

class cEdMove : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdMove() { Init(); }

    void RegisterMembers(int version) override;
    // Base part, then the defaults of members the file's version lacks.
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;

    // Every member 0, then the non-zero defaults.
    void Init();
    // Nothing of a move refers to the database.
    void Normalize() {}

    bool operator==(const cEdMove& other) const { return EqualMembers(other); }
    bool operator!=(const cEdMove& other) const { return !(*this == other); }

    int8_t m_nDirMode = 0;       // 0 by direction, 1 by target (warp: 0..2)
    int8_t m_nDir = 0;           // g_strDirection; circle move: g_strRotation
    int16_t m_nAngle = 0;        // circle move: start angle, 0 = twelve o'clock
    int16_t m_nAngleClone = 0;   // clone-value multipliers are added per clone
    int8_t m_bMirrorRotation; // stored from version 158 (default in Init)
    int8_t m_bTargetX; // default in Init
    int8_t m_bTargetY; // default in Init
    int16_t m_nTargetX = 0;      // blocks
    int16_t m_nTargetY = 0;
    int16_t m_nTargetDotX = 0;   // dots added to the target
    int16_t m_nTargetDotY = 0;
    int8_t m_nTargetType = 0;    // g_strTargetType (warp: g_strWarpTargetType)
    int8_t m_bStopAtTarget; // default in Init
    int8_t m_bNoHorizontal = 0;
    int8_t m_bNoVertical = 0;
    int8_t m_bMirrorX; // default in Init
    int8_t m_bMirrorY = 0;
    int8_t m_bReverseOnTurn; // default in Init
    int8_t m_bSteady = 0;
    int8_t m_bKeepFacing = 0;    // stored from version 162
    int8_t m_nSetting = 0;       // which two of time, speed and distance
    int16_t m_nSpeed;        // circle move: angle step (default in Init)
    int16_t m_nSpeedClone = 0;
    int16_t m_nDistance = 0;     // circle move: end angle
    int16_t m_nDistanceClone = 0;
    int8_t m_nDistUnit = 0;      // 0 hbl, 1 dots; stored from version 159
    int16_t m_nExtra = 0;        // circle: radius in hbl; homing: inaccuracy
    int16_t m_nExtraClone = 0;
    int8_t m_bInertia = 0;
    int16_t m_nMaxSpeed = 0;
    double m_dTurnCorrection; // speed factor on a change of direction (default in Init)
    int8_t m_bNoMoveAnime = 0;   // stored from version 162
};

// Makes sp own a new default object (releasing what it held); 1.
int NewShared(std::shared_ptr<cEdMove>& sp);
// An empty source empties dst; otherwise dst gets an object of its own
// holding a copy of the source's members.
void AssignShared(std::shared_ptr<cEdMove>& dst, const std::shared_ptr<cEdMove>& src);

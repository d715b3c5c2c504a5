// A shot or sword on the play field, and the firing of shots and summons.
//
// A shot carries its own copy of the firing command's cEdShot, so a later
// change of the command does not reach shots in flight. Speeds are per
// sub-step; angles are degrees with 0 pointing left, 90 up, 180 right and
// 270 down, so a speed s along angle a is the velocity (-s cos a, -s sin a).
// A sword is a shot object that follows the positions of a SwordType entry
// beside its owner.
#pragma once

#include "common/Vector.h"
#include "data/EdShot.h"
#include "game/objects/Geometry.h"
#include "game/objects/Obj.h"

#include <cstdint>
#include <list>

class cChara;
class cCommandRun;
struct DDSURFACEDATA;

// Where and how one object of a volley starts; the firing code fills it
// for each shot, the sword command with zeros apart from nW, nH and nScale.
struct SHOTLAUNCH {
    int16_t nClone = 0;  // clone index of this launch
    double dSpeed = 0.0; // pixels per frame
    int32_t nAngle = 0;  // angle offset in degrees
    int32_t nDist = 0;   // flight distance in half blocks
    int32_t nLife = 0;   // lifetime in tenths of a second
    double dVX = 0.0, dVY = 0.0; // launch velocity, pixels per frame
    int32_t nX = 0, nY = 0;         // start (left, top) of this object
    int32_t nBaseX = 0, nBaseY = 0; // start of the first object of a row
    int32_t nStepX = 0, nStepY = 0; // from one object of a row to the next
    int32_t nColX = 0, nColY = 0;   // from one column to the next
    int32_t nW = 0, nH = 0;         // placing size
    int32_t nScale = 0;             // size factor (the sword command's)
    int32_t nOffX = 0, nOffY = 0;   // launch offset of the clone
    int32_t nDirCode = 0;           // resolved direction code 2..11
};

class cShot : public cObj {
public:
    enum : int { kKindShot = 11, kKindSword = 12 };

    cShot();
    cShot(const cShot&) = default;
    cShot& operator=(const cShot&) = default;
    // Leaves the aimed-shot list of its target.
    ~cShot() override;

    void OnScale(int newFactor) override;
    void KeepGroundOnScale(int newFactor, int oldFactor) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;

    // Sets up a shot (kind 11) or a sword (kind 12) fired by owner. A size
    // factor of 0 in the command's record becomes 1 there. False (nothing
    // set up) for a sword whose type has no positions.
    bool Init(int id, cChara& owner, int kind, cEdShot& shot, const SHOTLAUNCH& launch);
    void CopyConstruct(const cShot& other) { *this = other; }

    // One step: 1 when the shot is to be removed.
    int Frame();
    int MoveX();
    int MoveY();
    // 1 when the shot touches a block that stops its faction.
    int HitsBlock() const;
    // hold 0 advances the animation by one tick before reading it.
    void Draw(DDSURFACEDATA* surface, int hold);
    // Keeps x inside the field and refreshes the x edges: 3 when clamped.
    int UpdateX();
    // The acceleration vector of magnitude m_dAccel along (vx, vy).
    void AlignAccel(double* ax, double* ay, double vx, double vy) const;
    void SteerTo(cChara& chara);
    // One step of a sword: 1 when it ends (its owner gone or its last
    // position shown).
    int SwordFrame();

    int32_t m_nOwnerId = 0;
    int32_t m_bShot = 1; // 1 a shot, 0 a sword
    int32_t m_nDistSteps = 0;
    int32_t m_nLifeSteps = 0;
    // Movement type's step counter; the wave's started flag; a sword's
    // steps on its current position.
    int32_t m_nStep = 0;
    int32_t m_nSwordPos = 0;
    double m_dAccel = 0.0; // per step
    double m_dSpeed = 0.0; // per step, of the aiming and homing types
    double m_dVX = 0.0, m_dVY = 0.0; // own velocity per step
    int32_t m_bAccel = 0;
    int32_t m_nStartStep = 0; // course change, or start of homing
    int32_t m_nEndStep = 0;   // end of homing
    int32_t m_bMoveDone = 0;
    double m_dWavePhase = 0.0; // steps
    double m_dWaveSin = 0.0, m_dWaveCos = 0.0;
    HITRECT m_Hit;        // against characters
    // Characters already hit (swords, and shots passing through them).
    cVector<cChara*> m_List;
    cEdShot m_Shot;       // the firing command's shot parameters, an own copy
    // The character an aimed shot follows (movement types 3 and 6 only);
    // the shot is then listed in its m_vAimedShots.
    cChara* m_lpTarget = nullptr;

    // Where the shot stands in its shot list and in the play scene's
    // faction lists, so that it leaves them in constant time. A copy stands
    // nowhere: copying or assigning leaves the places of the shot copied to
    // as they were.
    struct sListPlaces {
        const std::list<cShot>* lpList = nullptr; // the shot list, null none
        std::list<cShot>::iterator itShot;
        int nFaction = -1; // the faction list, -1 none
        std::list<cShot*>::iterator itFaction;
        sListPlaces() = default;
        sListPlaces(const sListPlaces&) {}
        sListPlaces& operator=(const sListPlaces&) { return *this; }
    };
    sListPlaces m_Places;

private:
    void RunMoveType();
    void AimOnce(int type);
    void Home(int type);
    void Wave();
    void Fall();
    // Speed and the start (and end) step of types 1..7 and 9.
    void SetUpSteering(bool homing);
    cChara* PickCharacter(int type);
    // Stops for good where its distance ran out.
    void StopAtEnd();
};

// The play scene's list of shots.
using ShotList = cList<cShot>;

// The shot command's volley: (clone count + 1) formations of the shot count.
void FireShots(ShotList& list, cChara& chara, cCommandRun& run, cEdShot& shot);
// The summon commands: one formation of palette entries.
void LaunchCharaSummon(cChara& chara, cCommandRun& run, cEdShot& shot);
void LaunchItemSummon(cChara& chara, cCommandRun& run, cEdShot& shot);
void LaunchBlockSummon(cChara& chara, cCommandRun& run, cEdShot& shot);
// Appends a copy of shot to the list and to its faction's list.
cShot& AddShot(ShotList& list, const cShot& shot);

// The direction code (2..11) of a "方向" value for the character.
int ResolveDirCode(int dir, const cChara& chara);
// Degrees of a direction code; 0 for codes outside 2..11.
int DirCodeAngle(int code);
// The angle from (x, y) to the centre of the character's target, as the
// volley aims; under auto-scroll it may change launch.dSpeed.
double AimAngle(double x, double y, cChara& chara, const cEdShot& shot, SHOTLAUNCH& launch);

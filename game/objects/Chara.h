// The base of the two kinds of character, the computer's (cComChara) and
// the players (cPlayer): its own copy of its definition, its target, its
// flows, hit points, the jump and ground state of the block collision,
// impacts, invincibility and its two hit rectangles.
//
// Target links: m_lpTarget is player 1 after set-up, and a character set up
// from its definition is listed in its target's m_vTargetedBy. Copies are
// never listed; a character that is destroyed takes itself off its
// target's list, so a stage's characters must go before its players
// (ClearStageObjects).
#pragma once

#include "common/Vector.h"
#include "data/EdChara.h"
#include "game/core/EffectState.h"
#include "game/objects/FlowRun.h"
#include "game/objects/Gauge.h"
#include "game/objects/Obj.h"
#include "game/objects/RunAnime.h"

#include <cstdint>

class cBlockCell;
class cItem;
class cShot;

class cChara : public cObj {
public:
    // A hit guard: the attacker's identifier and the sub-steps it lasts.
    struct sGuard {
        int32_t nId = 0;
        int32_t nSteps = 0;
    };
    static constexpr int kFlowGroups = 27; // index = group number, 0 none
    static constexpr int kVars = 9;

    cChara() = default;
    // Member-wise copies; a copy is not listed in its target's m_vTargetedBy.
    cChara(const cChara&) = default;
    ~cChara() override;

    void KeepGroundOnScale(int newFactor, int oldFactor) override;
    void SetCenter(int x, int y) override;
    void SetCenterStop(int x, int y, cCommandRun* cmd) override;
    void SetCenterX(int x) override;
    void SetCenterXStop(int x, cCommandRun* cmd) override;
    void SetCenterY(int y) override;
    void SetCenterYStop(int y, cCommandRun* cmd) override;
    // Slots the character classes add, in their fixed order.
    virtual cChara& operator=(const cChara&) = default;
    virtual cItem* GetItem() { return nullptr; }
    virtual int OnMoveX() { return 0; }
    virtual int OnMoveY() { return 0; }
    virtual int MoveX() { return 0; }
    virtual int MoveY() { return 0; }
    virtual int Frame(int /*deadPass*/) { return 0; }
    virtual void Jump(cCommandRun* /*cmd*/) {}

    // The common set-up from a definition (or null: keep m_Data), at a
    // start position, as copy number clone of its placement.
    void InitFromData(const cEdChara* def, double x, double y, int16_t clone);
    // Rebuilds m_Anime from AnimeSet entry n (a bad index logs, asks the
    // game to close and uses entry 0); nothing when n is the current set
    // and force is 0.
    void SetAnimeSet(int n, int force);
    // The body-attack rectangle: centred in the 32-pixel cell, or on its
    // bottom when bottom is set.
    void SetCharaHitRect(int bottom, int w, int h);
    // Places the character on stage cell (column, row).
    void SetCellPos(int column, int row);
    void SetCellX(int column);
    void SetCellY(int row);

    void ClearLRUD() { LRUD[0] = LRUD[1] = LRUD[2] = LRUD[3] = 0; }
    void ApplyGravity();
    int IsOnGround();
    // The feet met a block cell: snaps the bottom onto the row above it.
    void Land();
    // The head met a block cell: snaps the top onto the row below it.
    void HitCeiling();
    void StopVertical(int sideContact);
    void SavePos();
    void RestorePos();
    void StepImpactY();
    void DecayImpactX() { DecayImpact(&m_dImpactX); }
    void DecayImpactY() { DecayImpact(&m_dImpactY); }

    // Start speed (negative, per sub-step) of a jump of h pixels.
    double JumpSpeed(double h) const;
    double JumpSpeedHbl(int8_t n) const { return JumpSpeed(n * 16.0); }
    // Sub-steps until gravity has used up the upward speed v, plus N.
    int FramesToApex(double v) const;
    // The rise time of a jump of n half-blocks in tenths of a second, plus 1.
    int JumpTime(int8_t n) const;

    // Starts the flows of this character whose trigger is the event. Flows
    // do not run yet: an event starts nothing.
    void FireEvent(int event);

    bool IsComputer() const { return m_nSide == 1; }
    // A walking character always collides; a flying one by its block mode.
    bool PassesBlocks() const { return m_bFlying && m_cBlockMode == 0; }
    bool DiesOnBlocks() const { return m_bFlying && m_cBlockMode == 2; }

    cChara* m_lpTarget = nullptr;
    cVector<cChara*> m_vTargetedBy;
    cVector<cShot*> m_vAimedShots;
    cEdChara m_Data;
    int32_t m_nFlowSerial = 0;
    cVector<cFlowRun> m_vFlowRun;
    cVector<uint8_t> m_vGroupBusy, m_vGroupReleased, m_vGroupStarted;
    int32_t m_bGroupRelease = 0;
    int32_t m_bFlowDelete = 0;
    double m_dStartX = 0.0, m_dStartY = 0.0;
    int32_t m_bMovedThisStep = 0;
    double m_dImpactX = 0.0, m_dImpactY = 0.0;
    int32_t m_bImpact = 0;
    double m_dLastImpactY = 0.0;
    int32_t m_bNoGravity = 0;
    int32_t m_nLastBlockSide = -1; // -1 none, 0 left, 1 right
    int32_t m_bAirborne = 1;
    int32_t m_bRiseEnded = 0;
    int32_t m_bJumping = 0;
    int32_t m_bCeiling = 0;
    int32_t m_nNoGroundSteps = 0;
    cBlockCell* m_lpGroundCell = nullptr;
    cBlockCell* m_lpLandCell = nullptr;
    cBlockCell* m_lpPrevLandCell = nullptr;
    int32_t m_nFlightChange = 0;
    int32_t m_bDead = 0;
    int32_t LRUD[4] = {}; // push flags: left, right, up, down
    int32_t m_bSideContact = 0;
    int32_t m_bOnBlockChara = 0;
    int32_t m_nRideId = 0;
    DRECT m_rcRideLast;
    DRECT m_rcSaved;
    int32_t m_nHp = 0;
    GAUGE m_HpGauge;
    int32_t m_nSp = 0;
    GAUGE m_SpGauge;
    cVector<int32_t> m_vVar;
    int32_t m_nInvincible = 0;
    cList<sGuard> m_lGuard;
    cList<RUNANIME> m_lRunAnime;
    cEffectState m_Effect;
    int32_t m_nSightPx = 0;
    HITRECT m_HitChara;
    HITRECT m_HitShot;

private:
    void DecayImpact(double* speed) const;
};

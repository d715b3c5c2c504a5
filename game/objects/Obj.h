// The root of every object on the play field: characters, items, shots and
// swords.
//
// Position (m_dX, m_dY) is the left and top of the hit box in field
// pixels; m_dRight and m_dBottom are x + width - 1 and y + height - 1 after
// every clamp, and the four cell indexes are the truncated edges shifted
// right by 5 (32-pixel cells). Speeds are per sub-step. The clamps, the
// screen tests and the block tests read the play scene (g_lpScenePlay),
// which must exist while objects move.
#pragma once

#include "common/AnimePlayer.h"
#include "game/objects/Geometry.h"

#include <cstdint>

class cChara;
class cCommandRun;
class cEdVanishRule;

// The play scene's per-faction lists of characters.
using CharaPtrList = cList<cChara*>;

class cObj {
public:
    cObj() = default;
    cObj(const cObj&) = default;
    cObj& operator=(const cObj&) = default;

    // Virtual slots in their fixed order.
    virtual ~cObj() = default;
    virtual void Copy(const cObj& o) { cObj::operator=(o); }
    virtual void SetScale(int newFactor, int oldFactor);
    virtual void OnScale(int /*newFactor*/) {}
    virtual void KeepGroundOnScale(int /*newFactor*/, int /*oldFactor*/) {}
    virtual void UpdateHitRectX() {}
    virtual void UpdateHitRectY() {}
    // Centre setters, in whole screen pixels; the Stop forms also zero the
    // velocity pair of the command instance. Characters implement them.
    virtual void SetCenter(int /*x*/, int /*y*/) {}
    virtual void SetCenterStop(int /*x*/, int /*y*/, cCommandRun* /*cmd*/) {}
    virtual void SetCenterX(int /*x*/) {}
    virtual void SetCenterXStop(int /*x*/, cCommandRun* /*cmd*/) {}
    virtual void SetCenterY(int /*y*/) {}
    virtual void SetCenterYStop(int /*y*/, cCommandRun* /*cmd*/) {}

    // The "飛行" setting: 0 walks and hits blocks; 1 flies through blocks;
    // 2 flies and hits them; 3 flies and dies on them. Other values change
    // nothing.
    void SetFlightMode(int mode);

    // Sets the object up; animation table may be null (no animation).
    void Init(int id, int side, int playerNo, int faction, int graphic, const ANIMETABLEFRAME* const* animeTable,
              int sequence, int drawOffX, int drawOffY, int width, int height, int drawW, int drawH, int dir,
              int flightMode, int16_t clone);

    // Clamps against the horizontal scroll axis: mode 0 the scroll range,
    // 1 the stage area, 2 the whole field (results in the .cpp). Keeps
    // right, the hit rectangle and the cell columns up to date.
    int ClampX(int mode);
    int ClampY(int mode);

    void UpdateScreenRect();
    int IsOnScreen() const;
    int IsOnScreenAxes(int skipX, int skipY) const;
    int IsInStage(int whole) const;
    int IsOutOfStage(const cEdVanishRule& rule) const;
    // One of the four corner cells stops the object's faction.
    int HitsBlock() const;
    int HitsBlockCell(int /*ignored*/) const { return HitsBlock(); }
    // 1 when the box touches the rectangle, edges included.
    int Overlaps(double left, double top, double right, double bottom) const
    {
        return m_dX <= right && left <= m_dRight && m_dY <= bottom && top <= m_dBottom;
    }
    int DirSign() const { return m_nDir == 1 ? 1 : -1; }

    // One sub-step along an axis: the speed is limited to the stage's speed
    // limit (and stored so), added, and the position clamped in `mode`.
    int StepX(int mode);
    int StepY(int mode);
    void AddGravity();
    // Shrinks *speed toward 0 by m_dInertiaDecel when enabled; never past 0.
    void DecayInertia(double* speed, int enabled) const;
    void RescalePosition(int newFactor, int oldFactor);
    void KeepCentreXOnScale(int newFactor, int oldFactor);

    // Knock-back speeds covering n half-blocks along (dx, dy) while slowing
    // by 1/N per sub-step; n 0 leaves the outputs as they are.
    static void CalcImpactSpeed(double* outX, double* outY, int8_t n, double dx, double dy);

    // Aims the command instance's velocity at a destination from the centre
    // of the screen rectangle; on arrival with the move's "no jitter"
    // switch the object is put on the destination and stopped.
    int StepToward(cCommandRun* cmd, cObj* target, double dstX, double dstY, int moverSync, int arrival);
    int StepTowardX(cCommandRun* cmd, cObj* target, double dstX, int moverSync, int arrival);
    int StepTowardY(cCommandRun* cmd, cObj* target, double dstY, int moverSync, int arrival);
    // The centre of the screen rectangle plus the instance's target offsets,
    // per axis unless the move disables it.
    void GetMoveTarget(double* outX, double* outY, const cCommandRun* cmd) const;
    // The nearest character of the list to the centre of the screen
    // rectangle (see FindNearestChara).
    cChara* FindNearestChara(CharaPtrList& list) const;

    int CenterX() const { return m_rcScreen.nLeft + m_nDrawW / 2; }
    int CenterY() const { return m_rcScreen.nTop + m_nDrawH / 2; }

    // Kept in size order: a large stage holds hundreds of thousands of
    // characters, so the members leave no padding between them.
    cAnimePlayer m_Anime;
    double m_dX = 0.0, m_dY = 0.0;
    double m_dRight = 0.0, m_dBottom = 0.0;
    double m_dSpeedX = 0.0, m_dSpeedY = 0.0;
    double m_dInertiaX = 0.0, m_dInertiaY = 0.0;
    double m_dInertiaDecel = 0.0;
    IRECT m_rcScreen;
    int32_t m_nId = 0;
    int32_t m_nExistSteps = 0;  // sub-steps left to live; 2147483647 no limit
    int32_t m_nDir = 0;         // 0 facing left, 1 facing right
    int32_t m_nGraphic = 0;
    int32_t m_nDrawOffX = 0, m_nDrawOffY = 0; // position back to the cell's left/top, scaled
    int32_t m_nDrawW = 0, m_nDrawH = 0;
    int32_t m_nBaseDrawOffX = 0, m_nBaseDrawOffY = 0, m_nBaseDrawW = 0, m_nBaseDrawH = 0;
    int32_t m_nSide = 0; // 0 the player's side, 1 the computer's
    int32_t m_nPlayerNo = 0;
    int32_t m_nFaction = 0;
    int32_t m_nCellL = 0, m_nCellT = 0, m_nCellR = 0, m_nCellB = 0;
    int32_t m_bDecayX = 0, m_bDecayY = 0;
    int32_t m_bScrollSync = 0;
    int32_t m_nWidth = 0, m_nHeight = 0;         // hit box, scaled
    int32_t m_nBaseWidth = 0, m_nBaseHeight = 0; // at size factor 1
    int32_t m_bFlying = 0;
    int32_t m_bPresent = 0;   // appearance conditions hold this frame
    int32_t m_bOnScreen = 0;
    int16_t m_nClone = 0;
    uint8_t m_cBlockMode = 0; // 0 passes blocks, 1 hits them, 2 dies on them
    uint8_t m_bCondMet = 0;   // appearance conditions were met once

private:
    void SetEdgesX();
    void SetEdgesY();
};

// A wave motion's speed and acceleration for the angle *angle (degrees x
// N), which advances by step and wraps at 360 x N.
double WaveSpeed(double amplitude, double frequency, double* angle, double step, double phase);
double WaveAccel(double amplitude, double frequency, double* angle, double step, double phase);

// The velocity from a source to a destination at `speed` (negative: away,
// diagonally, unless straight), allowing for the auto-scroll of mover and
// target. dir: 1 left, 2 right, 0 neither. 1 when arrival is asked for and
// the destination lies within |speed| on both axes.
int CalcAimVelocity(double* vx, double* vy, int* dir, const cObj* target, double srcX, double srcY, double dstX,
                    double dstY, double speed, int moverSync, int straight, int arrival);
int CalcAimSpeedX(double* vx, double* vy, int* dir, const cObj* target, double srcX, double dstX, double speed,
                  int moverSync, int arrival);
int CalcAimSpeedY(double* vx, double* vy, int* dir, const cObj* target, double srcY, double dstY, double speed,
                  int moverSync, int arrival);

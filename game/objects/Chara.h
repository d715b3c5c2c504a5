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

#include "common/LazyVector.h"
#include "common/Vector.h"
#include "data/EdChara.h"
#include "game/core/EffectState.h"
#include "game/core/Input.h"
#include "game/objects/FlowRun.h"
#include "game/objects/Gauge.h"
#include "game/objects/Obj.h"
#include "game/objects/RunAnime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

struct DDSURFACEDATA;
class cBlockCell;
class cEdCond;
class cEdFlow;
class cEdMove;
class cEdKeyCond;
class cItem;
class cShot;
struct SPRITECELL;

// A set of flow group numbers (0..26), one bit each.
class cFlowGroupSet {
public:
    static constexpr int kGroups = 27;
    static constexpr size_t size() { return kGroups; }
    bool operator[](size_t g) const { return g < kGroups && (m_nBits >> g & 1u) != 0; }
    void Set(size_t g)
    {
        if (g < kGroups)
            m_nBits |= 1u << g;
    }
    void Reset(size_t g)
    {
        if (g < kGroups)
            m_nBits &= ~(1u << g);
    }
    void Clear() { m_nBits = 0; }

private:
    uint32_t m_nBits = 0;
};

// A character's variables: none until its set-up gives it its nine, held
// in place (a large stage keeps hundreds of thousands of characters).
// Indexing behaves as cVector's: an index the character does not have is
// logged and reads the first variable (and throws while there is none).
class cCharaVars {
public:
    static constexpr unsigned kCapacity = 9;
    // n variables (at most kCapacity), all 0.
    void Reset(unsigned n)
    {
        m_nSize = static_cast<uint8_t>(n < kCapacity ? n : kCapacity);
        m_v.fill(0);
    }
    size_t size() const { return m_nSize; }
    bool InRange(long long index) const { return index >= 0 && index < m_nSize; }
    int32_t& operator[](long long index) { return m_v[Check(index)]; }
    const int32_t& operator[](long long index) const { return m_v[Check(index)]; }
    int32_t* begin() { return m_v.data(); }
    int32_t* end() { return m_v.data() + m_nSize; }
    const int32_t* begin() const { return m_v.data(); }
    const int32_t* end() const { return m_v.data() + m_nSize; }

private:
    size_t Check(long long index) const
    {
        if (InRange(index))
            return static_cast<size_t>(index);
        ReportAccessFailure('V', index, m_nSize, static_cast<long long>(sizeof(int32_t)));
        if (m_nSize == 0)
            throw std::out_of_range("invalid vector<T> subscript");
        return 0;
    }

    std::array<int32_t, kCapacity> m_v{};
    uint8_t m_nSize = 0;
};

// The members of a character, copied member by member; cChara re-points
// the copied flow records at its own copy of the definition.
class cCharaMembers : public cObj {
public:
    // A hit guard: the attacker's identifier and the sub-steps it lasts.
    struct sGuard {
        int32_t nId = 0;
        int32_t nSteps = 0;
    };
    static constexpr int kFlowGroups = cFlowGroupSet::kGroups; // index = group number, 0 none
    static constexpr int kVars = cCharaVars::kCapacity;

    // Kept in size order, with no padding between them: a large stage
    // holds hundreds of thousands of characters.
    cChara* m_lpTarget = nullptr;
    cVector<cChara*> m_vTargetedBy;
    cVector<cShot*> m_vAimedShots;
    cEdChara m_Data;
    // The flow definitions while the character shares them with the others
    // set up from an equal list (m_Data.m_Flow is then empty); without a
    // vector while it has its own in m_Data.m_Flow. A change to the list
    // makes it the character's own first.
    cLazyVector<cEdFlow> m_SharedFlows;
    // The runtime records of the flows, read through FlowRuns(). A
    // character set up with a shared list builds them when they are first
    // needed (most of a large stage's characters never run a flow):
    // m_nFlowsToBuild is then the mirroring to build them with, else -1.
    cVector<cFlowRun> m_vFlowRecords;
    double m_dStartX = 0.0, m_dStartY = 0.0;
    double m_dImpactX = 0.0, m_dImpactY = 0.0;
    double m_dLastImpactY = 0.0;
    cBlockCell* m_lpGroundCell = nullptr;
    cBlockCell* m_lpLandCell = nullptr;
    cBlockCell* m_lpPrevLandCell = nullptr;
    DRECT m_rcRideLast;
    DRECT m_rcSaved;
    GAUGE m_HpGauge;
    GAUGE m_SpGauge;
    cList<sGuard> m_lGuard;
    cList<RUNANIME> m_lRunAnime;
    cEffectState m_Effect;
    HITRECT m_HitChara;
    HITRECT m_HitShot;
    int32_t m_nFlowSerial = 0;
    // Per flow group (index 0 none): busy, released this step, started
    // this frame. One bit a group.
    cFlowGroupSet m_vGroupBusy, m_vGroupReleased, m_vGroupStarted;
    cCharaVars m_vVar;
    int32_t m_nLastBlockSide = -1; // -1 none, 0 left, 1 right
    int32_t m_nNoGroundSteps = 0;
    int32_t m_nFlightChange = 0;
    int32_t m_nRideId = 0;
    int32_t m_nHp = 0;
    int32_t m_nSp = 0;
    int32_t m_nInvincible = 0;
    int32_t m_nDeathFrames = 0; // frames the player's death display has run without an effect
    int32_t m_nSightPx = 0;
    uint8_t LRUD[4] = {}; // push flags, 0 or 1: left, right, up, down

    // The play scene's bookkeeping of a character in its lists: where it
    // stands in CharaList's order, its entry of its faction's list, and
    // whether it rests. It belongs to the list place: a copy starts
    // without it and an assignment keeps the target's.
    struct sSceneLinks {
        int64_t nSerial = 0; // CharaList's order, from 1 (player 1: 0)
        cList<cChara*>::iterator itFaction{};
        int32_t nFaction = -1; // the faction list holding itFaction, -1 none
        int32_t nRestBucket = -1; // resting: its bucket, else -1
        uint32_t nRestSlot = 0;
        int32_t nRestFrame = 0; // the frame it came to rest in
        int32_t nAwakeSlot = -1; // its place among the scene's awake characters
        sSceneLinks() = default;
        sSceneLinks(const sSceneLinks&) {}
        sSceneLinks& operator=(const sSceneLinks&) { return *this; }
    };
    sSceneLinks m_Links;
    // See m_vFlowRecords.
    int8_t m_nFlowsToBuild = -1;
    // Flags, 0 or 1, a byte each.
    uint8_t m_bGroupRelease = 0;
    uint8_t m_bFlowDelete = 0;
    uint8_t m_bMovedThisStep = 0;
    uint8_t m_bImpact = 0;
    uint8_t m_bNoGravity = 0;
    uint8_t m_bAirborne = 1;
    uint8_t m_bRiseEnded = 0;
    uint8_t m_bJumping = 0;
    uint8_t m_bCeiling = 0;
    uint8_t m_bDead = 0;
    uint8_t m_bSideContact = 0;
    uint8_t m_bOnBlockChara = 0;
    uint8_t m_bEndRequest = 0; // a computer character asked to vanish
};

// A held key direction (cChara::GetKeyDir) as a move direction for the
// facing (0 left, 1 right).
int KeyDirToDirCode(int keyDir, int facing);

// Whether a span of an object meets [lo2 + margin, hi2 - margin]: the span
// runs from the object's centre (pos + size / 2) to its edges on the sides
// asked for (behind, ahead > 0; both sides when `both` and neither), then
// `behind` pixels further down and `ahead` further up.
int SpanOverlaps(int pos, int size, int lo2, int hi2, int margin, int behind, int ahead, int both);

class cChara : public cCharaMembers {
public:
    static constexpr int kKeyCount = 19; // keys of a key condition, one run log each

    // A reading position in a run log: entry p, and r frames of that run
    // at or before the reading moment; bPast once it ran past the oldest.
    struct sKeyCursor {
        int p = 0;
        int r = 0;
        bool bPast = false;
    };

    cChara() = default;
    // Copies whose flow records point into their own copy of the
    // definition; a copy is not listed in its target's m_vTargetedBy.
    cChara(const cChara& o) : cCharaMembers(o) { RelinkFlows(); }
    ~cChara() override;

    void KeepGroundOnScale(int newFactor, int oldFactor) override;
    void SetCenter(int x, int y) override;
    void SetCenterStop(int x, int y, cCommandRun* cmd) override;
    void SetCenterX(int x) override;
    void SetCenterXStop(int x, cCommandRun* cmd) override;
    void SetCenterY(int y) override;
    void SetCenterYStop(int y, cCommandRun* cmd) override;
    // Slots the character classes add, in their fixed order.
    virtual cChara& operator=(const cChara& o)
    {
        cCharaMembers::operator=(o);
        RelinkFlows();
        return *this;
    }
    virtual cItem* GetItem() { return nullptr; }
    virtual int OnMoveX() { return 0; }
    virtual int OnMoveY() { return 0; }
    virtual int MoveX() { return 0; }
    virtual int MoveY() { return 0; }
    virtual int Frame(int /*deadPass*/) { return 0; }
    virtual void Jump(cCommandRun* /*cmd*/) {}
    // Run by the flow step once its flows ran, before flows are deleted.
    virtual void RunDeferredCommands() {}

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
    // Places a spawned character on stage cell (cx, cy), a giant one
    // grown about its centre and kept on its ground.
    void PlaceAtCell(int cx, int cy);

    // The character's death: its death flows run once, its score is added
    // and player 1 takes its carried item; then every target link to it is
    // dropped and it is marked dead with its death effect started. 1 (and
    // nothing after the item) when the stage is ending.
    int Die();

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

    // --- Flows ----------------------------------------------------------------
    // Builds the runtime records of flows: with insert 0 exactly these, the
    // character's own list; with insert 1 copies of them join the list at
    // index (-1 or past the end: appended). The number of flows given.
    int BuildFlows(const cVector<cEdFlow>& flows, int mirrored, int insert, int index);
    void DeleteFlow(int index);
    // Removes the flows of ID id (1..26): the position of the first, -1
    // when none. id 0 removes every flow and every running animation.
    int AddFlow(int id);
    void CopyFlows(const cVector<cFlowRun>& records);
    // Re-points every record at the character's own flow list.
    void RelinkFlows();
    // The character's flow definitions: the shared list or m_Data.m_Flow.
    const cVector<cEdFlow>& OwnFlows() const
    {
        return m_SharedFlows.HasVector() ? m_SharedFlows.Get() : m_Data.m_Flow.Get();
    }
    // The flows' runtime records, built now when they were left for later.
    cVector<cFlowRun>& FlowRuns()
    {
        if (m_nFlowsToBuild >= 0)
            BuildLaterFlows();
        return m_vFlowRecords;
    }
    // Leaves the records of the character's own list to be built, with
    // mirroring `mirrored`, when they are first needed: exactly as
    // BuildFlows would build them now (a list without a jump, whose
    // records depend on nothing that changes before they are read).
    void BuildFlowsLater(int mirrored);
    bool FlowsBuilt() const { return m_nFlowsToBuild < 0; }
    // The flow definitions to change: a shared list is copied into
    // m_Data.m_Flow first and the records re-pointed at the copy.
    cVector<cEdFlow>& EditOwnFlows();
    // Moves the flows of m_Data.m_Flow into a list shared with the other
    // characters whose flows are equal, so that a stage of many characters
    // painted from one entry keeps one copy. A list with a jump stays the
    // character's own: setting a jump up writes its rise time into the
    // command.
    void ShareFlows();
    // Once per frame: flows started in the frame may start again.
    void ResetInstantFlows();
    // Starts the idle flows whose trigger is the event (0..19) and whose
    // conditions and key conditions hold; for event 0 a flow of a busy
    // group waits.
    void FireEvent(int event);
    // The character's flow step: its due animations, then every running
    // flow one sub-step; deletions and group releases at the end. In the
    // dead pass only the death flows run. 1 when the step was cut short
    // (the end request of a computer character, or its hit points used up
    // by one of its flows).
    int StepFlows(int deadPass);
    int ExecCommand(cCommandRun* command);
    void StartFlowAnimes();
    void DropFlowAnimes(int serial);
    void PauseFlowAnimes(int serial);
    void ResumeFlowAnimes(int serial);

    // --- Hits: invincibility, guards, damage and impacts ------------------------
    // The invincibility after a hit, N x the stage's time for the side.
    void StartInvincible();
    // StartInvincible, and a guard against the attacker (its identifier)
    // for N x the stage's guard time of the side.
    void AddHitGuard(int attacker);
    // Once per sub-step: the invincibility and every guard count down; a
    // guard whose count reaches 0 ends.
    void CountDownGuards();
    int IsInvincible() const;
    // Invincible, or guarded against this attacker.
    int IsGuarded(int attacker) const;
    // The attacker's body attack less the defence (a zero or negative power
    // heals), its impact and the damage and impact events. 1 when HP
    // reached 0.
    int TakeDamage(const cChara& attacker);
    int TakeShotDamage(const cShot& shot);
    // An impact of n half-blocks (less the resistance, within -20..20)
    // along (dx, dy); speeds running against the new knock-back stop.
    void ApplyImpact(int n, double dx, double dy);
    void ApplyCharaImpact(const cChara& attacker);
    void ApplyShotImpact(const cShot& shot);

    // --- Hit points, skill points and their gauges ----------------------------
    // Changes HP within [0, maximum]; a loss spares a character with the
    // invincible setting unless force. 1 when HP is 0 afterwards (no gauge).
    int AddHp(int change, int force, int show);
    // Shows the HP gauge for a change (nothing for 0 or without a maximum).
    void ShowHpGauge(int change);
    // Changes SP within [0, maximum]; 1 when there is no maximum.
    int AddSp(int change, int show);
    void ShowSpGauge(int change);
    // Once per drawn frame while shown: the bar above the character, on
    // the accessory sheet's strips; the gauge counts down.
    void DrawHpGauge(DDSURFACEDATA* surface);
    void DrawSpGauge(DDSURFACEDATA* surface);
    void DrawGauge(DDSURFACEDATA* surface, GAUGE& gauge, int sp);

    // --- Conditions on the character -------------------------------------------
    int CheckStatusCond2(const cEdCond& k);
    int CheckStatusCond3(const cEdCond& k);
    // Player 1's screen rectangle is taken as last computed.
    int CheckDistanceCond(const cEdCond& k);

    // --- Key conditions, always on player 1's run logs -------------------------
    int CheckKeyCond(cFlowRun& run);
    // The conditions in order, each earlier one within `tolerance` frames
    // before the later one began; the last one holds now.
    int MatchKeySequence(const cVector<const cEdKeyCond*>& conds, int tolerance);
    // s: the shortest run of a passing key so far, kept by the caller.
    int MatchKeyCond(const cEdKeyCond& kc, const sKeyCursor* pos, const cInput& in, int& s);
    static int TestKeyState(const cInput::sRun& entry, int r, const cEdKeyCond& kc, int state);
    static constexpr uint32_t kAllKeyLogs = (1u << kKeyCount) - 1;
    // The logs a condition reads (bit per log), mirrored ones included.
    static uint32_t KeyLogMask(const cEdKeyCond& kc);
    static void ResetKeyCursor(sKeyCursor* pos, const cInput& in, uint32_t mask = kAllKeyLogs);
    // Moves the reading positions of the logs in mask n frames (n <= 0
    // into the past).
    static void ShiftKeyCursor(sKeyCursor* pos, const cInput& in, int n, uint32_t mask = kAllKeyLogs);
    // The direction held now: 0 none, 1 ←, 2 →, 3 ↑, 4 ↓, 5 ←↑, 6 ←↓, 7 →↑,
    // 8 →↓, 9 any other.
    static int GetKeyDir(const cInput& in);
    // Whether the keys of the condition are in their states now.
    static int IsKeyCondHeld(const cInput& in, const cEdKeyCond& kc);

    // --- Movement commands ------------------------------------------------------
    // Adds a command's velocity for this sub-step (or accelerates the
    // inertia speed) and turns the character: face 1 left, 2 right.
    void ApplyMove(double vx, double vy, int face, cCommandRun* cmd, const cEdMove& move, int force);
    // A move direction with the facing-relative and input directions
    // resolved to 2..11.
    int ResolveMoveDir(int direction) const;
    void DirVelocity(double* vx, double* vy, int* face, double speed, int direction) const;
    void AngleVelocity(double* vx, double* vy, int* face, double speed, int direction, int angle) const;
    // Toward an offset by the move's target kind; *steps gets the steps to
    // the point with "stop at target" (else it is left alone).
    void TargetVelocity(double* vx, double* vy, int* face, double speed, int tx, int ty, const cEdMove& move,
                        int* steps) const;
    void TurnVelocity(cCommandRun* cmd, const cEdMove& move);
    void SteerToward(cCommandRun* cmd, const cEdMove& move, cObj* target, double aimX, double aimY);
    void AvoidVelocity(cCommandRun* cmd, const cEdMove& move) const;
    bool FacingFixed() const { return m_Data.m_bFixedFacing != 0; }

    // --- Drawing and character effects -------------------------------------------
    // The cell to show: the base animation, or a command animation over it
    // while one plays (the one with the fewest frames left; among held ones
    // the last to end). Unless freeze, every animation counts one tick first.
    int NextAnimeCell(int freeze);
    // The row offset of the character's cells on its sheet (flight, block
    // and invincibility rows); sets or clears the cell's tint.
    int GetCellRowOffset(SPRITECELL& cell);
    // Draws the character through its running effect, then its mark icon.
    // Unless freeze the effect steps, and is cleared when it ends.
    void Draw(DDSURFACEDATA* surface, int freeze);
    // A dead character: 1 when its death display is over.
    int DrawDying(DDSURFACEDATA* surface, int freeze);
    // Steps the running effect without drawing: 1 when it ended (cleared).
    int RunEffectHidden(int freeze);
    // The cell 1:1 into target at (0, 0), tinted, no transparent colour.
    void DrawCellPlain(DDSURFACEDATA* target, const SPRITECELL& cell);
    // The cell into target at (0, 0) at the drawn size, stretched from its
    // sheet when the sheet's scale is not the giant factor; tinted, no
    // transparent colour.
    void DrawCellToWork(DDSURFACEDATA* target, const SPRITECELL& cell);

    // A character-effect renderer: (target, cell, freeze, draw) -> 1 when
    // the effect ended. draw 0 (with null target and cell) only steps.
    using CharaFxFunc = int (cChara::*)(DDSURFACEDATA*, SPRITECELL*, int, int);
    static constexpr int kFxTypes = 17; // indexed by the effect type, 0 none
    static const CharaFxFunc s_FxTable[kFxTypes];
    int FxNone(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxBurst(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxSplitH(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxSplitV(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxWaveH(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxWaveV(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxBlink(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxRotateA(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxRotateB(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxRotateDepth(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxCircle(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxZoom(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxLens(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxColor(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxTranslucent(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxMosaic(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);
    int FxBlur(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw);

    bool IsComputer() const { return m_nSide == 1; }
    // A walking character always collides; a flying one by its block mode.
    bool PassesBlocks() const { return m_bFlying && m_cBlockMode == 0; }
    bool DiesOnBlocks() const { return m_bFlying && m_cBlockMode == 2; }

private:
    // The renderer of the running effect's type (type 0 without one); a
    // result of 1 clears the effect.
    int RunEffect(DDSURFACEDATA* surface, SPRITECELL* cell, int freeze, int draw);
    // The effect steps once unless freeze: 1 when it ended.
    int FxStep(int freeze);
    void DecayImpact(double* speed) const;
    void BuildRecord(cFlowRun& run, const cEdFlow& flow, int index, int mirrored);
    void BuildAnimeSchedule(cFlowRun& run);
    void BuildLaterFlows();
    // The input whose held direction a starting flow remembers.
    const cInput& KeyInput() const;
};

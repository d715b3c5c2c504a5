// The play scene: the running stage's scroll axes, its faction lists, the
// interpreter's context and the block rules of the stage's objects.
//
// The stage's objects live in the globals of game/objects/ObjGlobals.h
// and the block map in game/scenes/BlockCell.h; objects reach the scene
// through g_lpScenePlay (PlayScene()). The scene's states, the stage
// set-up and the drawing join this class with the play step.
#pragma once

#include "common/Vector.h"
#include "game/core/DDraw.h"
#include "game/core/EffectState.h"
#include "game/core/Scene.h"
#include "game/objects/DisplayEntries.h"
#include "game/objects/Shot.h"
#include "game/scenes/BoxIndex.h"
#include "game/scenes/RestingCharas.h"
#include "game/scenes/ScrollAxis.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cBlockCell;
class cChara;
class cComChara;
class cCommandRun;
class cEdBlock;
class cEdChara;
class cEdCond;
class cEdItem;
class cFlowRun;
class cItem;
class cObj;
class cPlayer;
class cProgress;

// The job the pause thread runs while the game thread waits for it.
class cPauseJob {
public:
    enum : int32_t { kGameWait = 0, kMessage = 1, kEffect = 2, kPicture = 3, kStageResult = 4 };
    // A message that waits for a key accepts it only after 10 frames,
    // unless noDelay.
    void Set(int kind, int waitKey, int frames, int noDelay);

    int32_t m_nKind = 0;
    int32_t m_nDelay = 0; // frames before a key is accepted
    int32_t m_bWaitKey = 0;
    int32_t m_nFrames = 0;
    int32_t m_nSpare = 0;
};

// The screen colour change in progress.
class cScreenColor {
public:
    // Inactive, with the untinted picture as the level to return to.
    void Reset() { *this = cScreenColor(); }
    // Parameters 0..7 of the screen-colour command: red, green, blue,
    // strength (percent), restore, duration (tenths), pulse, repeat count.
    void Start(const cVector<int32_t>& param);
    // One frame of an active change over the finished frame.
    void Step(int frozen);

    uint8_t m_cRed = 0, m_cGreen = 0, m_cBlue = 0;
    int32_t m_nStrength = 0; // percent
    int32_t m_bRestore = 0;
    int32_t m_nDuration = 0; // frames
    int32_t m_bPulse = 0;
    int32_t m_nRepeat = 0;
    int32_t m_bActive = 0;
    int32_t m_nFrame = 0;
    int32_t m_nRepeatCount = 0;
    int32_t m_nLevel = 0; // 0 full colour .. 255 untinted
    uint8_t m_cPrevRed = 0, m_cPrevGreen = 0, m_cPrevBlue = 0;
    int32_t m_nPrevStrength = 0;
    int32_t m_nPrevLevel = 255;
};

class cThread;

class cScenePlay : public cScene {
public:
    enum : int32_t {
        kStateFadeIn = 0,
        kStateStart = 1,
        kStatePlay = 2,
        kStatePause = 3,
        kStateClear = 4,
        kStateContinue = 5,
        kStateGameOver = 6,
        kStateFadeOut = 7,
    };
    static constexpr int kFactions = 8;
    static constexpr int kStageVars = 256; // "S0" .. "S255"
    static constexpr int kRankKinds = 5;   // score, time left, clear time, HP, SP
    // The most shots and swords alive at once, and the most computer
    // characters and items alive beyond those the stage placed. A shot,
    // sword or summoned object past its limit is not made (as a summon onto
    // a block is not), so no stage asks a frame for more than it can hold;
    // the stage's own objects are all placed.
    static constexpr size_t kMaxShots = 5000;
    static constexpr size_t kMaxSummonedCharas = 500;
    static constexpr size_t kMaxSummonedItems = 500;
    enum eLimit : int { kLimitShots, kLimitCharas, kLimitItems };
    // True while what the limit counts is below it; the first refusal of
    // each kind in an attempt writes one report-log line.
    bool BelowLimit(eLimit kind, size_t alive);

    cScenePlay();
    ~cScenePlay() override;

    // --- States ------------------------------------------------------------------
    // Loads the play surfaces (all of them when coming from another scene,
    // the backgrounds on a restart through the scene manager) and sets the
    // stage up.
    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;
    void StateStart();
    void StatePlay();
    void StatePause();
    void StateClear();
    void StateContinue();
    void StateGameOver();

    // The window was closed while the pause thread runs.
    void RequestQuit() override { m_bCloseRequest = 1; }
    void SetFrameRateDisplay(int32_t fps) override { m_nShownFps = fps; }
    // After a loss of the display's surfaces: the dedicated bitmaps, the
    // effect and sword images, the pictures, and the message windows
    // (redrawn). False on the first that cannot be restored.
    bool RestoreSurfaces() override;

    // The game's progress at the start of a play: lives, scores and sums,
    // the scroll, the counters, the messages, the recorders and the
    // ranking of the stage.
    void ResetPlayState();
    // Takes a life for a new attempt: 0 when none is left. Unlimited lives
    // and the command-line stage never use one up.
    int UseLife(cProgress& progress);
    // Space opens the pause menu: 1 (the caller enters state 3) after
    // remembering where it returns to.
    int CheckPauseKey();

    // --- Stage set-up ------------------------------------------------------------
    // Builds the running stage from the play stage: restart copies the
    // settings back (and reads a replay again), fresh is a new start (the
    // music rule).
    void SetStage(int restart, int fresh);
    void ClearWorkSurfaces();
    void LoadSpecialBitmaps();
    void LoadSwordImages();
    void LoadEffectImages();
    void ReleasePictures();
    void ReleaseMessageSurfaces();
    // Asks for stage music n (0 stops it), looping or not.
    void PlayStageBgm(int n, int loop);
    // The sub-steps of a frame (n) on which shots meet characters, for an
    // accuracy m: all for m 0, else about m spread over the frame.
    static void BuildStepSchedule(cVector<int32_t>& schedule, int n, int m);

    // --- The play step -----------------------------------------------------------
    // One frame of play without its drawing: false when the frame ended
    // early (a state change, a death, a close request).
    bool PlayFrame();
    // The action of the block under player 1's feet.
    int StepBlockAction(cPlayer& p);
    // Player 1 against the edges of the view (under auto-scroll or while
    // flying): held inside, with the push flags; 2 when a walking player
    // fell out at the bottom.
    void CheckScrollEdgeX(cPlayer& p);
    int CheckScrollEdgeY(cPlayer& p);
    // The item of the block under player 1: once a second while it stands
    // there, at once on landing on another item block.
    int TakeBlockItem(cPlayer& p);
    // Takes a computer character out of the stage: every link to it, its
    // faction list and CharaList (the iterator's next is returned).
    cList<cComChara>::iterator RemoveChara(cList<cComChara>::iterator it);
    // Takes a shot out of its faction list and the shot list (the
    // iterator's next is returned).
    cList<cShot>::iterator RemoveShot(cList<cShot>::iterator it);
    void RemoveShot(const cShot* shot);
    // Step 10 of a sub-step: every shot's step, motion, vanish rules (on
    // sub-step 1) and block test.
    void StepShots();
    // The shot passes of StepCharas: shots against characters (its
    // results), shots against shots.
    int ShotsHitCharas();
    void ShotsHitShots();
    // A shot whose hit box meets a character's: the event, the damage and
    // its sounds, the item it carries; spent when the shot is to go.
    int ShotMeetsChara(cShot& shot, cChara& chara, bool& spent);

    // --- Drawing -----------------------------------------------------------------
    // One frame of the scene: playing in the play state (frozen
    // otherwise), the time warning sound and the test-play hint.
    void Draw(int playing, int frozen, int warnSound, int hint);
    void DrawBackground(int group);
    void DrawBlocks(int group);
    // Player 1; true when its ended death display set the stage up again,
    // so the characters, items and shots are the new stage's.
    bool DrawPlayer(int frozen);
    // A computer character: 1 when its death display has ended (the
    // caller removes it).
    int DrawComChara(cComChara& chara, int frozen);
    // The objects in their Z passes (or one pass when Z is off).
    void DrawObjects(int frozen);
    // With resting on: the awake characters and the resting ones on
    // screen into m_vDrawCharas, in CharaList's order.
    void CollectDrawCharas();
    // The pictures of a group; an ended one goes with its surface.
    void DrawPictures(int group, int frozen);
    void DrawStatusLine();
    // The time left, with the warning sound once a second when warnSound.
    void DrawTimeLeft(int warnSound);
    // The running screen effect transforms the frame; when it ends drawing
    // goes back to the real back buffer.
    void DrawScreenEffect(int frozen);

    // --- Rules of the later parts of the play --------------------------------------
    // Player 1 takes an item (a carried or a block item): the result of its
    // commands, 0 normally, 1 the stage ended, 2 the player must die.
    int TakeItem(cItem& item, cPlayer& player);
    int TouchItems(cPlayer& player);
    // Player 1 takes the item of the block it stands on.
    int GiveBlockItem(cBlockCell& cell, cPlayer& player);
    // A character's death: 0, 1 the stage ended, 2 a player died.
    int HandleDeath(cChara& chara, cList<cComChara>& list);
    // The stage ended: its results join the run's sums (with the extra
    // lives they earn), and at the end of a series the places they take in
    // the rankings are found.
    void EndStage();
    void ShowStageResult();
    // The newest version of stage n of the running series: 0 and an empty
    // path when there is none (or no series, or no next stage named).
    int GetNextStageFile(std::string& out, int n);
    // 1 unless stage n of the series exists.
    int IsSeriesEnd(int n);
    // The scene after the stage-end state by the play mode: the play scene
    // again (the next stage loaded, or the same stage), the world map, the
    // challenge list or the title.
    int ChangeStage();
    // Registers the stage's new places in the rankings under the fixed or
    // an entered name, saves them and shows them until the player closes
    // them; once per stage end.
    void RegisterRanking();

    // --- Jobs holding the game still ---------------------------------------------------
    // Runs m_PauseJob on the pause thread (the message, stage result and
    // ranking display post WM_APP to it) and waits for it; false when the
    // thread could not start (logged; the job counts as ended).
    bool RunPauseJob(bool post);
    bool RunRankingDisplay();
    void DrawRankingPanel(DDSURFACEDATA* surface, int x, int y, const cVector<int32_t>& pos);
    // --- Spawning, activity and the clock ---------------------------------------------
    // The copies of a character placement at a stage cell (copy count + 1,
    // none for a negative count), each with the next identifier; a copy
    // outside the field is dropped and takes none. carried may be null.
    void SpawnChara(cList<cComChara>& list, int cellX, int cellY, int32_t* idCounter, const cEdChara& placement,
                    const cItem* carried);
    // The same, carrying (when carriedEntry is not negative) the item of
    // that entry of the play stage's item layer with identifier carriedId,
    // set up when first needed.
    void SpawnChara(cList<cComChara>& list, int cellX, int cellY, int32_t* idCounter, const cEdChara& placement,
                    const cItem* carried, int carriedId, int carriedEntry);
    void SpawnItem(cList<cItem>& list, int cellX, int cellY, int32_t* idCounter, const cEdItem& placement);
    // The copies of a palette character summoned with their draw box at
    // field pixel (x, y), facing dir, of a faction (held within 0..7): a
    // copy outside the field or standing in a block is dropped and takes
    // no identifier.
    void SummonChara(cList<cComChara>& list, double x, double y, int faction, int dir, const cEdShot& params,
                     const cEdChara& source, int32_t* idCounter);
    void SummonItem(cList<cItem>& list, double x, double y, const cEdShot& params, const cEdItem& source,
                    int32_t* idCounter);
    // Puts, erases or toggles a block at the cell nearest to (x, y) by the
    // summon's type; a cell outside the map or guarded against summons is
    // left alone.
    void SummonBlock(double x, double y, const cEdShot& params, const cEdBlock& block);
    // Whether a block in cell (column, row) would stand on a player (with
    // the player fail switch) or a computer character (the enemy one): 1
    // fails. Everyone the block would hit gets two steps of grace.
    int TestBlockPlacement(long long index, int column, int row, const cEdShot& params);
    // The stage's computer characters (each with the item of its cell when
    // it carries one) and the items no character carries. True when a
    // character it placed has a flow for the stage's start or no hit
    // points (the set-up's stage-start pass has something to do for it).
    bool SpawnPlacements();
    // Whether one of the flows starts with the stage.
    static bool StartsWithTheStage(const cVector<cEdFlow>& flows);
    // The computer characters of one placement (carried: the item layer's
    // entries a character carries).
    void SpawnPlacement(const cEdChara& def, cVector<uint8_t>& carried);
    // Which characters, items and shots appeared and take part in the
    // sub-step: ranges first, then activity, so a group acts together.
    void UpdateActivity();
    // Frames and hundredths of a second played, held at 99:59.99.
    void UpdatePlayClock();
    // Every 60th call adds delta to the time left (0..999); 1 when the time
    // ran out at this call.
    int CountDownTime(int delta);
    // --- Contacts and block characters -------------------------------------------------
    // After a command changed hit points: player 1's death, then the
    // characters asked to vanish or without hit points; 1 when the frame
    // must end.
    int CheckPlayerDeath();
    // A character against the block characters: pushed out of their sides,
    // landing on and riding them, bumping their undersides; 2 when crushed.
    int StepPlayer(cChara& chara, cList<cComChara>& list);
    // Body attacks between the factions: 0, 1 a death ended the stage, 2
    // player 1 must die.
    int StepCharas(cList<cComChara>& list);
    // Whether the box (or the given box) overlaps a block character other
    // than exceptId; never for a character passing through blocks.
    int OverlapsOtherBlockChara(const cChara& chara, cList<cComChara>& list, int exceptId);
    int OverlapsOtherBlockCharaAt(const cChara& chara, const DRECT& box, cList<cComChara>& list, int exceptId);
    // Pushes the character out of the block characters along one axis.
    void ResolveBlockCharaAxis(cChara& chara, cList<cComChara>& list, int horizontal);
    // The ridden (or any) block character within 5 pixels below the feet.
    int IsRiddenCharaUnderFeet(cChara& chara);
    int IsBlockCharaUnderFeet(cChara& chara);
    // Every corner of the box, now or at startBox, inside a block character.
    int IsEnclosedByBlockCharas(cChara& chara, const DRECT& startBox);
    void BuildSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* work);

    // Block cells: the cell index of a stage pixel in the block map.
    int CellIndex(int x, int y) const { return (x >> 5) + ((y >> 5) << m_AxisX.m_nShift); }
    // Fetches ahead the hit-table cells around the character that its
    // block probes of the coming sub-step read.
    void PrefetchBlockHits(const cChara& c) const;

    // Appearance and start conditions: an empty list holds, and a list
    // with the once option holds for good once it held. Blocks and items
    // are judged for player 1, a flow for its character.
    int CheckBlockCond(cBlockCell& cell);
    int CheckCharaCond(cChara& chara);
    int CheckItemCond(cItem& item);
    int CheckFlowCond(cFlowRun& flow, cChara& chara);
    // Judge 0: every condition holds (in order, to the first that fails);
    // 1: at least one; other judges 0.
    int CheckCondList(const cVector<cEdCond>& list, int judge, cChara& c);
    // Condition kinds 1..7; other kinds 0.
    int CheckCond(const cEdCond& k, cChara& c);

    // Block collision of a character (player 1 or a computer character):
    // 0 nothing or a harmless contact, 2 a contact that kills it.
    int FindEdgeCell(const cChara& obj, int x1, int y1, int x2, int y2);
    int FindFootCell(const cChara& obj);
    int FindCornerCell(int left, int top, int right, int bottom, int faction);
    int CheckBlockLeft(cChara& c);
    int CheckBlockRight(cChara& c);
    int CheckBlockX(cChara& c);
    int CheckBlockXBoth(cChara& c);
    int CheckBlockUp(cChara& c);
    int CheckBlockDown(cChara& c);
    int CheckBlockY(cChara& c);
    int CheckBlockYBoth(cChara& c);
    // 1 when the character stands in a stopping cell or overlaps a block
    // character of CharaList.
    int IsOnBlock(cChara& c);
    int OverlapsBlockChara(const cChara& c, cList<cComChara>& list);
    // A rider follows the character it rides (m_nRideId) by that
    // character's movement since the ride was last updated.
    int RideStep(cChara& c, cList<cComChara>& list);

    int32_t m_nReturnState = 0, m_nReturnSubState = 0; // where the pause menu returns to
    int32_t m_nStageEnd = 0; // 0 none, 1 end the stage, 2 player 1 dies
    cScrollAxis m_AxisX, m_AxisY;
    cList<cShot> m_ShotList;
    // One list per faction, in step with CharaList.
    cVector<cList<cChara*>> m_vFactionChara;
    // While the stage is set up again: the last attempt's characters,
    // whose storage the new ones are built in (so that a large stage is
    // not freed and allocated anew); empty otherwise.
    cList<cComChara> m_SpareCharas;
    cVector<cList<cShot*>> m_vFactionShot;
    cList<cMessage> m_MessageList;
    cList<cEffectInst> m_EffectList;
    cList<cPictureInst> m_PictureList;
    cEffectState m_ScrEffect; // the running screen effect (entry 0: none)
    cScreenColor m_ScreenColor;
    cPauseJob m_PauseJob;
    // Set by the window when it is closed while the pause thread runs; the
    // game thread polls it.
    std::atomic<int32_t> m_bCloseRequest{0};
    // The character, flow and command being run; null between characters.
    cChara* m_lpCurChara = nullptr;
    cFlowRun* m_lpCurFlow = nullptr;
    cCommandRun* m_lpCurCommand = nullptr;
    int32_t m_bItemMessage = 0;
    int32_t m_nPlayerCount = 0;
    int32_t m_nStepNo = 0;    // 1..N: the sub-step being run
    int32_t m_nStepTotal = 0; // sub-steps since the stage was set up
    // 1 at the sub-steps on which shots are tested against characters.
    cVector<int32_t> m_vStepSchedule;
    int32_t m_nTimeLeft = 0; // seconds; 999 without a time limit
    int32_t m_bTimeStop = 0;
    int32_t m_nPlayFrames = 0, m_nPlayClock = 0; // frames, hundredths of a second
    int32_t m_nFrameCount = 0; // start display and stage end
    int32_t m_nReadyCount = 0; // the second start image
    int32_t m_nRandSeed = 0;   // the attempt's seed
    // Player 1's buttons are dropped until all are released.
    int32_t m_bHoldButtons = 0;
    // A command changed hit points: the character steps test for deaths.
    int32_t m_bCheckDeath = 0;
    cVector<int32_t> m_vStageVar;
    cVector<uint8_t> m_vGroup;
    int32_t m_nNextCharaId = 0, m_nNextItemId = 0, m_nNextShotId = 0;
    int32_t m_bVanishChara = 0, m_bVanishBlockChara = 0, m_bVanishItem = 0;
    cVector<int32_t> m_vToggledCells;
    uint32_t m_nLimitsReported = 0; // the eLimit bits logged in this attempt
    size_t m_nPlacedCharas = 0, m_nPlacedItems = 0; // alive after the set-up
    // The shot passes' working lists, kept to spare allocations: the
    // characters and the shots that take part, their boxes by faction, and
    // the boxes one box meets.
    struct sShotPassShot {
        cShot* lpShot;
        bool bVanish;
        int8_t nValue;
        bool bLive;
    };
    cVector<cChara*> m_vShotPassCharas;
    cVector<sShotPassShot> m_vShotPassShots;
    cBoxIndex m_ShotPassCharaBoxes, m_ShotPassShotBoxes;
    cVector<uint32_t> m_vShotPassMet;
    // The shots that vanish when hit by a shot, by faction, and the place
    // of each among all the pass's shots: what a shot that does not vanish
    // looks for.
    cBoxIndex m_ShotPassVanishBoxes;
    cVector<uint32_t> m_vShotPassVanish;
    // The body-attack pass's: the characters that take part and their
    // body-attack boxes by faction, and the boxes one box meets.
    cVector<cChara*> m_vBodyPassCharas;
    cBoxIndex m_BodyPassBoxes;
    cVector<uint32_t> m_vBodyPassMet;
    // The block characters of CharaList in its order, so that the pushes,
    // landings and crush tests of a character look at them alone: listed
    // anew by UpdateActivity, added to by the spawners and summoners,
    // taken off by RemoveChara.
    cVector<cComChara*> m_vBlockCharas;
    // The characters UpdateActivity found active, in CharaList's order,
    // which the character steps of the sub-step walk; RemoveChara clears
    // the entry of one it removes.
    struct sActiveChara {
        cComChara* lpChara;
        cList<cComChara>::iterator it;
    };
    cVector<sActiveChara> m_vActiveCharas;
    // Resting characters (see RestingCharas.h): with resting on, the
    // activity, the guards' walk and the frame's flow reset go over the
    // awake characters alone, in CharaList's order, and the body attacks
    // find the resting ones a box meets by their buckets. Resting is
    // turned on by the set-up (when allowed) and off for good in the
    // attempt when CharaList changes behind the scene's back.
    bool m_bRestingAllowed = true;
    bool m_bResting = false;
    cRestingCharas m_Resting;
    cVector<sActiveChara> m_vAwake;   // the awake characters in CharaList's order
    cVector<sActiveChara> m_vWoken;   // woken or added since, merged in at the next activity
    cVector<cComChara*> m_vRestWake;  // working lists of the activity
    cVector<sActiveChara> m_vRestMerge;
    cVector<sActiveChara> m_vDrawCharas; // the characters a frame draws, in CharaList's order
    struct sBodyPair {
        cChara* lpA; // of the lower faction
        cChara* lpB;
    };
    cVector<sBodyPair> m_vBodyPassPairs; // the body pass's pairs in the order they are met
    cVector<cChara*> m_vBodyPassAwake;   // the awake characters in CharaList's order, player 1 first
    struct sPicked {
        cChara* lpChara;
        int32_t nFaction;
    };
    cVector<sPicked> m_vBodyPassPicked; // the awake ones that take part, with their factions
    cVector<size_t> m_vBodyPassStart;   // where each faction's ones begin in m_vBodyPassCharas
    cVector<size_t> m_vBodyPassNext;    // the next place of each faction while they are sorted
    size_t m_nTracked = 0;            // awake and resting characters counted
    int64_t m_nNextSerial = 1;        // CharaList's order of the next character added
    int32_t m_nFrameSerial = 0;       // frames begun since the set-up
    // A resting character wakes: it joins the awake ones at the next
    // activity, its flows reset as the frames it rested through did.
    // Nothing for a character that is not resting.
    void WakeChara(cChara& c);
    // A character added to CharaList's end (set-up, spawn or summon) takes
    // its place in the order and, with resting on, joins the awake ones.
    void NoteNewChara(cList<cComChara>::iterator it);
    // Its faction list's entry, so its removal finds it at once.
    void NoteFactionEntry(cChara& c, size_t faction);
    // Every resting character wakes and resting ends for the attempt.
    void StopResting();
    // Whether an awake character may rest now (after its activity): its
    // bound box when it may.
    bool MayRest(const cComChara& c, DRECT& bound) const;
    // The activity with resting on: wakes those the view reaches, then the
    // passes over the awake ones, then rests those that may.
    void UpdateActivityResting();
    // The activity's first pass for one character: its presence, whether
    // it is on screen, its range (and group); a block character is listed.
    void CheckPresence(cComChara& c);
    // The activity's items and shots.
    void UpdateItemAndShotPresence();
    int32_t m_nNextStage = 0;
    int32_t m_bNewRank = 0;
    cVector<int32_t> m_vRankPos;   // place per ranking kind, -1 none
    cVector<int32_t> m_vRankValue; // value per ranking kind
    std::string m_strRankName;
    int32_t m_bRankDone = 0;
    // The stage music last asked for (0 none), so an unchanged one is not
    // restarted.
    int32_t m_nStageBgm = 0;
    int32_t m_nShownFps = 0; // the frame counter's last figure
    bool m_bSurfacesLoaded = false; // Enter loaded the play surfaces

    // The dedicated character bitmaps: four surfaces per Bmp_CharaExc
    // entry from 1 (facing left, facing right, their system-memory copies).
    cVector<DDSURFACEDATA> m_vSpecialBmp;
    cVector<DDSURFACEINFO> m_vSpecialBmpInfo;
    // Four surfaces per SwordType entry: both images, and their
    // system-memory copies.
    cVector<DDSURFACEDATA> m_vSwordBmp;
    cVector<DDSURFACEINFO> m_vSwordBmpInfo;
    // Two surfaces per Effect entry from 1.
    cVector<DDSURFACEDATA> m_vEffectBmp;
    cVector<DDSURFACEINFO> m_vEffectBmpInfo;
    // The shown pictures' and message windows' surfaces with their
    // descriptors, in step.
    cList<DDSURFACEDATA> m_PictureSurface;
    cList<DDSURFACEINFO> m_PictureInfo;
    cList<DDSURFACEDATA> m_MessageSurface;
    cList<DDSURFACEINFO> m_MessageInfo;

private:
    // Player 1 dies: sound 8 and its death; a death that ended the stage
    // ends it. text, when given, is the error-check log's line for it
    // (with the push flags and the position of the sub-step's start
    // for the squeezing deaths).
    void KillPlayer(const char* text, bool squeezed = false);
    // One sub-step; false when the frame ends there.
    bool SubStep();
    // The end of a computer character's life reported by its frame: its
    // death, and its removal unless it shows a death effect. After a
    // crushing move, the same death with sound 9, or the removal asked
    // for, or the impacts' decay. Both step the iterator; false when the
    // frame ends there.
    bool LifeEnded(cList<cComChara>::iterator& it);
    bool EndMove(cList<cComChara>::iterator& it, bool crushed, bool remove);
    // A computer character's move against the blocks: X, its block check,
    // gravity, Y and its block check. Sets crushed and remove as the moves
    // and checks report them (never clears them).
    void MoveAgainstBlocks(cComChara& c, bool& crushed, bool& remove);
    // StepPlayer for a flier: block mode 1 is pushed out, mode 2 gets 2 on
    // any contact.
    int StepFlyerOnBlockCharas(cChara& chara, cList<cComChara>& list);
    // The end of a walker's step against the block characters.
    int EndWalkerStep(cChara& c, cList<cComChara>& list, const DRECT& start, bool touched, bool landed);
    bool HandOver(cThread& thread, unsigned (*proc)(void*), bool post, const char* name);
    bool LoadNextStage();
    bool StepBlockCharas();
    bool StepPlayer1();
    bool StepOtherCharas();
    void ApplyVanishRules();
    // Whether the pause menu offers a retry.
    bool RetryAllowed() const;
    int HitOfCell(int index, int faction);
    // FindEdgeCell, also giving the hit value of the cell found.
    int EdgeCell(const cChara& obj, int x1, int y1, int x2, int y2, int* lpHit);
};

// The pause thread's and the ranking thread's procedures (the scene is
// their argument): a frame loop of their own until the job ends.
unsigned PauseThreadProc(void* scene);
unsigned RankingThreadProc(void* scene);

// A character's death by the play rules: 2 for a player; a computer
// character not dead yet dies (1 when its death ended the stage).
int KillChara(cChara& chara);

// The play scene while it exists (g_lpScenePlay).
inline cScenePlay& PlayScene() { return *static_cast<cScenePlay*>(g_lpScenePlay); }

// The running state of one flow of a character: its commands, its
// animation schedule and where it stands. The pointers point into the
// character's own copy of its definition (cChara::RelinkFlows re-points
// them after a copy).
//
// A flow is idle, running, running and paused, or killed (for good). Its
// commands run one after the other, each for its number of sub-steps;
// parallel ones start together with the next command and run alongside.
#pragma once

#include "common/Vector.h"
#include "game/objects/CommandRun.h"

#include <cstdint>

class cChara;
class cEdFlow;
class cEdKeyCond;

// The events that start flows (a flow's trigger).
enum : int {
    kEventAlways = 0,        // every sub-step
    kEventDamage = 1,
    kEventImpact = 2,
    kEventDeath = 3,
    kEventTouchChara = 4,
    kEventTouchBlockChara = 5,
    kEventOnBlockChara = 6,
    kEventShotHit = 7,
    kEventTouchItem = 8,
    kEventBlock = 9,         // any block contact, with one of the four below
    kEventBlockSide = 10,    // left or right, with 11 or 12
    kEventBlockLeft = 11,
    kEventBlockRight = 12,
    kEventBlockVertical = 13, // above or below, with 14 or 15
    kEventBlockAbove = 14,
    kEventBlockBelow = 15,
    kEventRiddenByPlayer = 16,
    kEventRidden = 17,       // by any character, player 1 included
    kEventStageStart = 18,
    kEventNever = 19,        // started only by the flow operation command
};

// One command's animation: when it starts (in the flow's sub-step count)
// and which frames of it play.
struct FLOWANIME {
    int32_t nStart = 0;
    int16_t nAnime = 0;
    int32_t nSkip = 0;   // frames skipped at the start
    int32_t nPlay = 0;   // frames to play
    int32_t nTime6 = 0;  // the command's time x 6 (up to 9999 x 6)
    int32_t bHold = 1;
};

class cFlowRun {
public:
    // Starts the flow from its first command. A stage-start flow runs its
    // parallel commands of kind 16 and above once, here, and stops.
    void Start();
    void Stop(cChara& chara);
    // One sub-step; 1 when the flow has finished.
    int Frame();
    void Pause() { m_bPaused = 1; }
    void Resume() { m_bPaused = 0; }
    // Stops the flow for good; m_bRunning keeps its value.
    void Kill(cChara& chara);

    int Trigger() const;
    // The flow's group 1..26, 0 for none (also for a value a damaged file
    // put outside the 27 group flags).
    int Group() const;
    bool IsLastCommand(size_t i) const { return i + 1 == m_vCommand.size(); }

    int32_t m_nIndex = 0;
    int32_t m_nSerial = 0;
    const cEdFlow* m_lpFlow = nullptr;
    uint8_t m_bCondMet = 0;
    cVector<const cEdKeyCond*> m_vlpKeyCond;
    int32_t m_bKeyHeld = 0;
    cVector<cCommandRun> m_vCommand;
    cVector<FLOWANIME> m_vAnime;
    int32_t m_bRunning = 0;
    int32_t m_bPaused = 0;
    int32_t m_bKilled = 0;
    int32_t m_bDeleteReq = 0;
    int32_t m_nCurrent = 0;
    int32_t m_nFrames = 0;
    int32_t m_nKeyDir = 0;
    int32_t m_bStartedNow = 0;
    int32_t m_bMessageDone = 0;
    int32_t m_bStopReq = 0;
    // The stage-start flow is running its parallel commands inside Start:
    // a start of it from one of them only stops it (no endless restart).
    int32_t m_bInInstantPass = 0;

private:
    void RunInstantPass();
};

// The running state of one flow of a character: its commands, its
// animation schedule and where it stands. The pointers point into the
// character's own copy of its definition.
#pragma once

#include "common/Vector.h"
#include "game/objects/CommandRun.h"

#include <cstdint>

class cEdFlow;
class cEdKeyCond;

// One command's animation: when it starts (in the flow's sub-step count)
// and which frames of it play.
struct FLOWANIME {
    int32_t nStart = 0;
    int16_t nAnime = 0;
    int16_t nSkip = 0;   // frames skipped at the start
    int16_t nPlay = 0;   // frames to play
    int16_t nTime6 = 0;  // the command's time x 6
    int32_t bHold = 1;
};

class cFlowRun {
public:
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
};

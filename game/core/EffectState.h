// The running state of a character effect or of the screen effect, and the
// prepared states the game builds once at start-up.
//
// An effect moves a value from a start to an end value by a fixed step per
// frame (each tenth of a second of the entry's time is six frames). Every
// CharaEffect and ScrEffect entry gets two prepared states: a normal one,
// whose entry is the database's record, and a mirrored one, whose entry is
// the record in a spare copy of the table with its start and end values
// exchanged, so that it runs from the end back to the start. A running
// effect takes the entry and the value block of a prepared state when it
// starts or restarts.
//
// Run types: normal runs start to end once; reversed runs the mirrored
// values (end to start); there and back runs start to end, then on the
// mirrored values end to start, and ends after that return pass. With the
// loop flag each of them starts again instead of ending. A value that
// cannot move (start and end equal, so the step is 0) would never pass its
// end: such a pass counts its steps instead and ends on the same step as a
// moving value would, after the entry's time. A state is idle
// while its entry is 0; whoever steps it sets the entry to 0 when a step
// reports the end.
#pragma once

#include "common/Vector.h"
#include "data/EdDatabaseRecords.h"

#include <cstdint>

class cEffectState {
public:
    enum : int32_t { kRunNormal = 0, kRunReversed = 1, kRunThereAndBack = 2 };

    // Sets this state up as the prepared state of CharaEffect entry `entry`
    // (mirrored: from the spare copy, start and end exchanged there).
    void InitCharaEffect(int entry, int mirrored);
    // The same for ScrEffect entry `entry`.
    void InitScrEffect(int entry, int mirrored);

    // Starts CharaEffect entry `entry` (Start: ScrEffect) from its prepared
    // state, the mirrored one for a reversed run. An entry outside the
    // prepared tables is logged and the game asked to close; the state is
    // then started from entry 0 (no effect).
    void StartChara(int entry, int runType, int loop);
    void Start(int entry, int runType, int loop);
    // The next pass: a there-and-back run turns round; the value block is
    // taken again from the table of the pass's direction.
    void RestartChara();
    void Restart();
    // One frame of a character effect: the value moves by the step toward
    // the end; 1 when it has passed the end and the effect is over (a loop,
    // or the first pass of a there-and-back run, restarts instead: 0).
    int StepChara();
    // The same for the screen effect with the renderer's bounds and step;
    // the value is compared as a whole number.
    int Step(int first, int second, double step);
    // Takes the entry pointer and the value block of a prepared state; the
    // entry number, run type, loop and direction stay.
    void CopyFrom(const cEffectState& prepared);

    const cEdTypedEffect* m_lpEntry = nullptr; // the record, normal or mirrored copy
    int32_t m_nEntry = 0;                      // table entry; 0 no effect
    int32_t m_nRunType = 0;                    // 0 normal, 1 reversed, 2 there and back
    int32_t m_bLoop = 0;
    int32_t m_bReversed = 0;                   // this pass runs on the mirrored table

    // Value block. Character effects use start, end, value, step and the
    // two work values B (frame counter or wave phase) and A (visibility
    // phase); the screen effect uses value, the second value (a shake
    // offset), step and the two work values 1 and 2.
    int32_t m_nStart = 0;
    int32_t m_nEnd = 0;
    double m_dValue = 0.0;
    double m_dValue2 = 0.0;
    double m_dStep = 0.0;
    int32_t m_nWorkB = 0;
    int32_t m_nWorkA = 0;
    int32_t m_nWork1 = 0;
    int32_t m_nWork2 = 0;
    int32_t m_nSteps = 0; // steps of this pass, counted while the step is 0
};

// The spare copies of the CharaEffect and ScrEffect tables that the
// mirrored states point into.
extern cVector<cEdCharaEffect> g_CharaEffectSpare;
extern cVector<cEdScrEffect> g_ScrEffectSpare;

// Prepared states, one per entry of each table.
extern cVector<cEffectState> g_CharaEffectState;
extern cVector<cEffectState> g_CharaEffectStateMirror;
extern cVector<cEffectState> g_ScrEffectState;
extern cVector<cEffectState> g_ScrEffectStateMirror;

// Fills the two spare copies from the database's tables (start-up, before
// the states are built).
void CopyEffectTables();
// Sizes the normal and mirrored tables to the database's table and sets up
// every entry's two states.
void BuildCharaEffectStates();
void BuildScrEffectStates();

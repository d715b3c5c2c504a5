// The game program started for a test play, watched until it ends.
//
// The editor starts the game with the stage's path as its only argument
// (none for the whole game) and ZMB_TESTPLAY=1 in its environment; the game
// then reports the start and the end of play on the notice channel. The
// watch covers the ends the game cannot report (a crash, a kill, a start
// that failed): when the process is gone and the test play still runs, the
// editor ends it as the end notice would. Ending the editor leaves a running
// game alone. UI thread only.
#pragma once

#include "platform/system/ChildProcess.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The variable that marks the game's run as a test play.
extern const char* const kTestPlayEnvironment;

class cGameLaunch {
public:
    // Starts the program (system text, as FindGameProgram gives it) with
    // the arguments (system text); false when it could not start. Logs the
    // start or the failure.
    bool Start(const std::string& program, const std::vector<std::string>& args);
    // Reaps the games that have ended (logging how each ended); when the
    // last one started ends while its test play still runs, the test play
    // ends. The main loop calls it a few times a second while IsWatching.
    void Check();
    bool IsWatching() const { return !m_vChildren.empty(); }

    // Called after each start, so the main loop can begin checking.
    std::function<void()> m_OnStarted;
    // Called when a game has ended, before its end is acted on: the main
    // loop hands over the notices that are waiting, so an end notice the
    // game sent before it ended is taken as such.
    std::function<void()> m_OnEnded;

private:
    std::vector<std::unique_ptr<cChildProcess>> m_vChildren;
};

extern cGameLaunch GameLaunch;

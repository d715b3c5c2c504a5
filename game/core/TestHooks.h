// Test hooks of the game player, off unless their variable is set:
//   ZMB_EXIT_AFTER_FRAMES=N   the game closes itself after N frames;
//   ZMB_KEY_SCRIPT=F:K+,F:K-  at frame F (counted from 1) the key with
//                             virtual-key number K is pressed (+) or released (-);
//                             frames go on counting while a dialog is open,
//                             and a press then goes to the dialog;
//   ZMB_FILE_ANSWERS=a,b,...  each file dialog takes the next answer instead
//                             of opening: a file name (in the dialog's folder),
//                             a path (from the project folder), "proposed"
//                             (the name a save dialog proposes) or "cancel";
//   ZMB_NAME_ANSWERS=a,b,...  each name entry gets the next answer typed
//                             (UTF-8) and confirmed with Enter; "close" closes it.
//   ZMB_REQUESTS=F:kind,...   after frame F the game thread sends a request as
//                             the scenes do: "name" (the options' name entry),
//                             "stage" (the stage-file choice), "replay" (the
//                             replay choice), "save0" / "save1" (saving the
//                             current / previous attempt);
//   ZMB_DUMP_DIALOG=N:path    the N-th frame drawn while a dialog is open is
//                             written to path as a 24-bit BMP;
//   ZMB_RAND_SEED=N           every seed taken from the clock (start-up, the
//                             play scene, a recorded attempt) is N instead;
//   ZMB_TRACE=path            after each frame a line "frame scene state x y
//                             vx vy hp time lives sounds" is written to path;
//   ZMB_EC_LOG=1              the error-check log is written;
//   ZMB_SLOW_JOBS=MS          the ranking write, the game thread's way back
//                             from a pause-thread hold a close ended, and a
//                             stage load's read each take MS milliseconds
//                             longer, as on a busy machine; each logs
//                             "SlowJob <what>" as its wait begins.
// Frames are dumped by ZMB_DUMP_FRAME (the game window's hook) and boxes
// answered by ZMB_MSGBOX_ANSWERS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sScriptedKey {
    uint32_t nFrame = 0;
    int nKey = 0;
    bool bDown = false;
};

// Parses a key script; entries that do not parse are skipped.
std::vector<sScriptedKey> ParseKeyScript(const std::string& text);
// Splits a comma-separated answer list.
std::vector<std::string> ParseAnswers(const std::string& text);

// Reads the variables (start-up).
void LoadTestHooks();
// Game thread, before each frame: applies the keys of the coming frame.
void ApplyScriptedKeys();
// Game thread, after each frame: counts it and closes the game when the
// frame limit is reached.
void CountHookFrame();
// Frames run since start-up.
uint32_t HookFrameCount();

// What the trace line shows of the play: player 1's position, speeds, hit
// points, the time left (bPlayer false: no player 1), and the lives.
struct sTraceValues {
    bool bPlayer = false;
    double dX = 0, dY = 0, dSpeedX = 0, dSpeedY = 0;
    int nHp = 0, nTime = 0, nLives = 0;
};
using TraceReader = void (*)(sTraceValues& values);
// The play's side installs the reader of the trace's values.
void SetTraceReader(TraceReader reader);
// A sound slot played in this frame (system sound n, or 16 + a Sound entry).
void NoteTraceSound(int slot);
// The trace's line of one frame (the frame as the key script counts it).
std::string TraceLine(uint32_t frame, int scene, int state, const sTraceValues& v, const std::vector<int>& sounds);
// Whether ZMB_EC_LOG asks for the error-check log.
bool ECLogHook();

// The wait ZMB_SLOW_JOBS sets, milliseconds (0: off).
uint32_t SlowJobMs();
// Any thread: with ZMB_SLOW_JOBS set, logs "SlowJob <what>" and sleeps.
void SlowJob(const char* what);

// The seed ZMB_RAND_SEED sets: true with it in *seed when the hook is on.
bool RandSeedHook(uint32_t* seed);

struct sScriptedRequest {
    uint32_t nFrame = 0;
    std::string strKind;
};
std::vector<sScriptedRequest> ParseRequestScript(const std::string& text);
// Game thread, after each frame: sends the requests due after that frame.
void RunScriptedRequests();

// UI thread, once per frame of an open dialog: counts the frame as the game
// does, hands the script's key presses of that frame to the dialog and
// types an armed name answer.
void DialogHookFrame();
// The next file-dialog answer; false when the hook is off or used up.
bool NextFileAnswer(std::string& out);
// Arms the next name answer for the dialog about to open; false when the
// hook is off or used up.
bool ArmNameAnswer();

// The game window's private requests and the state the game's threads share.
//
// Worker threads (the game thread, the pause and ranking loops) never touch
// the window, the dialogs, the sound device or the music player themselves:
// they send a request that the UI thread runs while the sender waits
// (SendGameRequest). A request whose result comes later (a dialog) sets a
// done flag that the sender polls. Every flag here is atomic.
#pragma once

#include "platform/system/ThreadQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>

class cThread;

constexpr uint32_t WM_GAME_NAMEENTRY = WM_USER + 1;
constexpr uint32_t WM_GAME_SELECTSTAGE = WM_USER + 2;
constexpr uint32_t WM_GAME_LOADREPLAY = WM_USER + 3;
constexpr uint32_t WM_GAME_SAVEREPLAY = WM_USER + 4;
constexpr uint32_t WM_GAME_PLAYSE = WM_USER + 5;
constexpr uint32_t WM_GAME_BGM = WM_USER + 6;
constexpr uint32_t WM_GAME_RESTORE = WM_USER + 100;

// Sub-commands of WM_GAME_BGM.
enum : int { BGM_TITLE = 0, BGM_STORY = 1, BGM_CHALLENGE = 2, BGM_OPTION = 3, BGM_STAGE = 4 };

// g_bTestPlay (started by the editor for a test play; the scene code of the
// play rules calls it g_bFromEditor) lives in GameGlobals.h.
extern std::atomic<int> g_bInitialized;
// The application is active. (g_bAppActive in the scene code.)
extern std::atomic<int> g_bActive;
extern std::atomic<int> g_bClosing;
extern std::atomic<int> g_bNameEntryDone;
extern std::atomic<int> g_bRequestDone;
extern std::atomic<int> g_bRequestOk;
extern std::atomic<int> g_nStageBgm;
extern std::atomic<int> g_bStageBgmLoop;

extern cThread thGame, thPause, thRanking;

// Runs a request on the UI thread and waits for it; returns its result
// (0 when the window is gone). From the UI thread itself it runs at once.
intptr_t SendGameRequest(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Runs fn on the UI thread and waits for it (at once on the UI thread);
// `cancelled` when the requests are not served or the game is closing.
intptr_t SendGameCall(std::function<intptr_t()> fn, intptr_t cancelled);
// Wakes the UI thread's loop (a frame is ready to be shown).
void WakeGameWindow();

// The request handler and the wake call the UI loop installs.
using GameRequestHandler = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);
void InstallGameRequests(GameRequestHandler handler, void (*wake)());
// UI thread: runs every waiting request.
int ServeGameRequests();
// Closing: every waiting and later request is answered with 0.
void CancelGameRequests();

// Senders of the sound requests: system sound n (0..16), Sound database
// entry k (nothing for 0).
intptr_t PlaySystemSound(int n);
intptr_t PlaySound(int k);

// Suspends (resumes) the worker threads in the order game, pause, ranking,
// load; threads that do not run are skipped.
void SuspendGameThreads();
void ResumeGameThreads();

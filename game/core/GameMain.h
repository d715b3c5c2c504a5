// The game player's entry: logs, the single-instance lock, the window, the
// start-up, the game thread and the UI thread's loop, which pumps the
// window's events, serves the game thread's requests and shows its frames.
#pragma once

#include <cstdint>
#include <string>

class cGameWindow;

// Runs the game; returns the program's exit code: 0 after a run, 1 when
// the start failed (its box shown, a line naming the problem and the folder
// on the error stream). stageArg: the optional stage file of the command
// line (host text, UTF-8); one that does not load is no failed start.
int GameMain(const std::string& stageArgUtf8);

// Procedure of the game thread: one frame step per frame until WM_QUIT.
unsigned GameLoop(void* arg);

// The window's message handler (UI thread): the private requests, the
// close sequence, Escape, activation.
intptr_t GameWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The window the game runs in (null before GameMain opened it).
cGameWindow* GameWindow();

// The two test-play notices to the editor's channel.
void NotifyEditorStart(int value);
void NotifyEditorEnd(int value);
// The editor's frame window class, which names the notice channel.
extern const char* const kEditorFrameClass;
// The variable through which the editor marks a test play.
extern const char* const kTestPlayVariable;

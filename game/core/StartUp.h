// The game player's start-up and shut-down.
#pragma once

#include <string>

class cGameWindow;

// Prepares everything the game thread needs: folders, project data,
// System.ini, the display, fonts, input, options, music, sound effects, and
// the direct start of a command-line stage. stageArg: the command-line stage
// (CP932, may be empty). False when the program must end (UnInitGame, then
// exit); where the project data caused it a close request was made too.
bool InitGame(cGameWindow& window, const std::string& stageArg, int nCmdShow);
void UnInitGame();

// The command-line stage start: the scene services install it (it belongs
// to the play rules); it loads the stage and sets up the progress record.
using StartStageFileFn = int (*)(const std::string& path, int atStartUp);
void SetStartStageFile(StartStageFileFn fn);
StartStageFileFn StartStageFileHandler();

// Whether page flipping may be used in DirectDraw full screen, from the
// vertical-sync setting and the monitor's refresh rate.
bool AllowPageFlip(bool bWindowed, int nVSync, int nRefresh, int nFrameRate);

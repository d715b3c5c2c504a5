// The game window's dialog requests, served on the UI thread: the name
// entry and the stage-file choice. (The replay requests are in Replay.h.)
// Each sets its done flag when it has finished.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class cDlg;
class cWndManager;
class cGameWindow;
class cDlgTextSource;

// The window manager of the game's dialogs.
cWndManager& GameWndManager();
// The game's main window as the window framework knows it: the parent of
// the game's dialogs. Its window, made on first use by the window platform
// in use, covers the game's 640 x 480 screen and lives as long as the
// program. UI thread.
cDlg& GameMainWnd();

// WM_GAME_NAMEENTRY: the name-entry dialog, modal, with the game threads
// suspended around it; g_bNameEntryDone = 1 at the end.
void HandleNameEntryRequest();
// WM_GAME_SELECTSTAGE: the stage-file chooser; a chosen stage starts as a
// game from a stage file (g_bRequestOk 1), a chosen replay is read for
// playing back (2); a file that cannot be played leaves the game as it
// was after its box (0). g_bRequestOk, then g_bRequestDone.
void HandleSelectStageRequest();

// Sends WM_GAME_NAMEENTRY and waits for it (the play scene's ranking
// registration and the options scene).
void RequestNameEntry();
// Sends WM_GAME_SELECTSTAGE and waits; 1 when a stage was chosen, 2 a
// replay, 0 none.
int RequestStageFile();

// Run by the name-entry request just before the dialog opens, with the
// cursor position the dialog chose (the back end moves the mouse there).
void SetNameEntryCursorHook(void (*hook)(int x, int y));

// Makes the game window the dialogs' screen: the dialog platform becomes the
// window framework's back end, file dialogs open the drawn chooser (or take
// the scripted answers). idle runs in every turn of a dialog's loop (the
// UI thread's requests, the close check). UI thread, after the window opened.
void InstallGameDialogs(cGameWindow& window, std::function<void()> idle);
void UninstallGameDialogs();
// The dialogs' text: the game's font layer at the template font's size.
cDlgTextSource& GameDialogText();
// A message box drawn in the game (from any thread: it is shown by the UI
// thread); logged with its answer.
int ShowGameMessageBox(const std::string& text, const std::string& caption, unsigned type);

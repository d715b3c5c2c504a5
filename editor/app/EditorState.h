// The editor-wide state the start-up, the frame window, the idle pass and
// the stage editor share. UI thread only.
#pragma once

#include "common/NativeWnd.h"
#include "common/SoundPreview.h"
#include "common/WndManager.h"
#include "editor/ui/SoundCombo.h"

class cStageEditWnd;

// The application frame's window; the close requests of the whole editor go
// to it. Null before the frame exists and after it is destroyed.
extern HWND g_hMainWnd;
// 1 while the editor is the active application; the idle pass runs only then.
extern int g_bAppActive;
// Which editor window is in front: 0 the stage editor, 1 the world map editor.
extern int g_nEditMode;
// Set when the editor windows are shown again after a minimise; the next
// idle pass gives the keyboard focus back and clears it.
extern int g_bRestoreFocus;
// The current stage editor window (owned by the frame), null while none.
extern cStageEditWnd* g_lpStageEditWnd;
// Set as the last step of a successful start; the shut-down writes the
// editor configuration only then.
extern bool g_bEditorStarted;
// A test play runs (set by the test-play launch, cleared by the game's end
// notice).
extern int g_bGameRunning;

// The editor's window manager: its modeless windows and sheets.
extern cWndManager WndManager;

// "終了しますか？" with Yes and No, captioned "終了確認"; true on Yes.
bool ConfirmExit();

// The sound previews of the editor's pages: SoundPreview (editor/ui/SoundCombo.h).

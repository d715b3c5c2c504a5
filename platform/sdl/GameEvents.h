// The game window's events, turned into the game's window messages, and what
// the start-up needs to know of the desktop.
//
// The UI thread pumps SDL's event queue here: every event also reaches the
// input devices (InputHandleEvent), and the ones the window reacts to come
// back as messages: WM_CLOSE (the window's close button, or the system asks
// the program to quit), WM_KEYDOWN with a virtual-key number, and
// WM_ACTIVATEAPP with 1 or 0 as the window gains or loses the focus.
// GameEventsWake, safe from any thread, ends a wait early.
#pragma once

#include <cstdint>
#include <vector>

struct sGameEvent {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// UI thread, after the window was opened.
bool GameEventsInit();
// Any thread: wakes a PumpGameEvents that waits.
void GameEventsWake();
// UI thread: waits up to timeoutMs for the first event, then takes every
// waiting one. Returns the number of messages appended.
int PumpGameEvents(std::vector<sGameEvent>& out, int timeoutMs);

// The desktop's colour depth (a true-colour desktop counts as 32) and
// refresh rate (0 when unknown). The video subsystem must be running.
int DesktopColorDepth();
int DesktopRefreshRate();
// Shows a simple box on the display; false when none can be shown.
bool ShowNativeMessageBox(const char* captionUtf8, const char* textUtf8, bool bError);

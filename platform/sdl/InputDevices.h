// Keyboard and joystick state for the game's input polling.
//
// The UI thread owns SDL's event queue: its event pump hands every event to
// InputHandleEvent, which keeps the keyboard state (one flag per scancode,
// and the frame that sees each key's last press, so that a tap shorter than
// a frame still counts once) and a snapshot of each open joystick. The game thread reads them with
// VirtualKeyHeld and ReadJoystick at any time; every flag is an atomic and
// the joystick snapshots are read under a lock, so no read races a write.
//
// Keys are named by Windows virtual-key numbers (what key configurations
// store), translated to SDL scancodes in one table. Scancodes are key
// positions, so the Japanese-layout keys map to the positions they occupy on
// a Japanese keyboard.
//
// Joysticks: up to eight, in the slots 0..7 in the order they were plugged
// in; a joystick plugged in while the game runs takes the first free slot,
// an unplugged one frees its slot. Axes are reported as 0..65535 (centre
// about 32768), buttons as a 32-bit word (bit n = button n).
#pragma once

#include <cstdint>

union SDL_Event;

constexpr int kMaxJoysticks = 8;

struct sJoyState {
    uint32_t dwX = 32768;
    uint32_t dwY = 32768;
    uint32_t dwButtons = 0;
};

// UI thread: starts SDL's joystick subsystem and opens the joysticks present.
// False when the subsystem cannot start (the keyboard works regardless).
bool InputDevicesInit();
// UI thread: closes the joysticks and stops the subsystem.
void InputDevicesShutdown();
// UI thread: keyboard, focus and joystick events; other events are ignored.
// A key pressed for the game (bForGame) counts as held in the next frame the
// game begins (InputBeginFrame) even when it was released before it, so a
// tap shorter than a frame is seen once; a key pressed in a dialog is held
// only while it is down.
void InputHandleEvent(const SDL_Event& ev, bool bForGame = true);
// Game thread: a frame begins; called once a frame before its input is read.
void InputBeginFrame();

// Any thread. vk: a virtual-key number 0..255; false for unknown keys.
bool VirtualKeyHeld(int vk);
// Any thread. False when no joystick occupies slot n.
bool ReadJoystick(int n, sJoyState& out);

// Scripted input and tests: sets the held state of every scancode a virtual
// key maps to, or the snapshot of a joystick slot (null: unplugged).
void SetVirtualKeyHeld(int vk, bool bHeld);
void SetJoystickState(int n, const sJoyState* state);
// Releases every key and unplugs the scripted joysticks.
void ClearInputState();

// The first SDL scancode of a virtual key, 0 (unknown) when none.
int VirtualKeyToScancode(int vk);

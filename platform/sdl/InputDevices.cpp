/*
 * Turns SDL keyboard and joystick events into state the game can poll by virtual key code or
 * joystick number. InputHandleEvent writes the shared tables; VirtualKeyHeld and ReadJoystick read
 * them, the keys through relaxed atomics and the joystick slots under g_JoyLock. InputBeginFrame
 * advances a frame counter that lets a short key press stay visible for one whole frame, so it has
 * to be called once per game frame. SetVirtualKeyHeld and SetJoystickState write the same tables
 * without a device, and readers cannot tell the difference. Joystick events count only after
 * InputDevicesInit has opened the devices.
 */
#include "platform/sdl/InputDevices.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <mutex>

namespace {

// Virtual key -> up to two scancodes (a key such as Shift stands for both
// the left and the right one).
struct sKeyMap {
    SDL_Scancode a = SDL_SCANCODE_UNKNOWN;
    SDL_Scancode b = SDL_SCANCODE_UNKNOWN;
};

std::array<sKeyMap, 256> BuildKeyMap()
{
    // Codes not set below keep UNKNOWN in both places, which readers take as never held.
    std::array<sKeyMap, 256> m{};
    auto set = [&m](int vk, SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) { m[vk] = {a, b}; };
    for (int i = 0; i < 26; ++i)
        set('A' + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
    set('0', SDL_SCANCODE_0);
    // SDL orders the digit row 1 to 9 and then 0, so 0 is set on its own and i = 1 lands on
    // SDL_SCANCODE_1. The keypad digits below follow the same order.
    for (int i = 1; i <= 9; ++i)
        set('0' + i, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1));
    // F1..F12 are contiguous in SDL, F13..F24 too.
    for (int i = 0; i < 12; ++i)
        set(0x70 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i));
    // A second loop is needed because SDL's F13 does not follow F12, while the virtual keys run
    // on: 0x70 + 12 = 0x7C.
    for (int i = 0; i < 12; ++i)
        set(0x7C + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i));
    set(0x60, SDL_SCANCODE_KP_0);
    for (int i = 1; i <= 9; ++i)
        set(0x60 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i - 1));
    set(0x6A, SDL_SCANCODE_KP_MULTIPLY);
    set(0x6B, SDL_SCANCODE_KP_PLUS);
    set(0x6C, SDL_SCANCODE_KP_COMMA);
    set(0x6D, SDL_SCANCODE_KP_MINUS);
    set(0x6E, SDL_SCANCODE_KP_PERIOD);
    set(0x6F, SDL_SCANCODE_KP_DIVIDE);
    set(0x90, SDL_SCANCODE_NUMLOCKCLEAR);
    set(0x91, SDL_SCANCODE_SCROLLLOCK);
    set(0x25, SDL_SCANCODE_LEFT);
    set(0x26, SDL_SCANCODE_UP);
    set(0x27, SDL_SCANCODE_RIGHT);
    set(0x28, SDL_SCANCODE_DOWN);
    set(0x21, SDL_SCANCODE_PAGEUP);
    set(0x22, SDL_SCANCODE_PAGEDOWN);
    set(0x23, SDL_SCANCODE_END);
    set(0x24, SDL_SCANCODE_HOME);
    set(0x2C, SDL_SCANCODE_PRINTSCREEN);
    set(0x2D, SDL_SCANCODE_INSERT);
    set(0x2E, SDL_SCANCODE_DELETE);
    set(0x08, SDL_SCANCODE_BACKSPACE);
    set(0x09, SDL_SCANCODE_TAB);
    set(0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    set(0x13, SDL_SCANCODE_PAUSE);
    set(0x14, SDL_SCANCODE_CAPSLOCK);
    set(0x1B, SDL_SCANCODE_ESCAPE);
    set(0x20, SDL_SCANCODE_SPACE);
    // Modifiers: the generic codes hold for either side.
    set(0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    set(0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    set(0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    set(0xA0, SDL_SCANCODE_LSHIFT);
    set(0xA1, SDL_SCANCODE_RSHIFT);
    set(0xA2, SDL_SCANCODE_LCTRL);
    set(0xA3, SDL_SCANCODE_RCTRL);
    set(0xA4, SDL_SCANCODE_LALT);
    set(0xA5, SDL_SCANCODE_RALT);
    set(0x5B, SDL_SCANCODE_LGUI);
    set(0x5C, SDL_SCANCODE_RGUI);
    set(0x5D, SDL_SCANCODE_APPLICATION);
    // Japanese layout, by key position.
    set(0x1C, SDL_SCANCODE_INTERNATIONAL4); // 変換
    set(0x1D, SDL_SCANCODE_INTERNATIONAL5); // 無変換
    set(0x15, SDL_SCANCODE_INTERNATIONAL2); // カタカナ/ひらがな
    set(0x19, SDL_SCANCODE_GRAVE);          // 半角/全角 (漢字)
    set(0xF3, SDL_SCANCODE_GRAVE);
    set(0xF4, SDL_SCANCODE_GRAVE);
    set(0xF0, SDL_SCANCODE_CAPSLOCK); // 英数
    set(0xBA, SDL_SCANCODE_APOSTROPHE);    // :
    set(0xBB, SDL_SCANCODE_SEMICOLON);     // ;
    set(0xBC, SDL_SCANCODE_COMMA);
    set(0xBD, SDL_SCANCODE_MINUS);
    set(0xBE, SDL_SCANCODE_PERIOD);
    set(0xBF, SDL_SCANCODE_SLASH);
    set(0xC0, SDL_SCANCODE_LEFTBRACKET);   // @
    set(0xDB, SDL_SCANCODE_RIGHTBRACKET);  // [
    set(0xDD, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH); // ]
    set(0xDE, SDL_SCANCODE_EQUALS);        // ^
    set(0xDC, SDL_SCANCODE_INTERNATIONAL3); // ￥
    set(0xE2, SDL_SCANCODE_INTERNATIONAL1); // ＼ (ろ)
    return m;
}

const std::array<sKeyMap, 256>& KeyMap()
{
    // Built on the first call; C++ makes that initialisation thread-safe, and the table is const
    // afterwards, so lookups need no lock.
    static const std::array<sKeyMap, 256> map = BuildKeyMap();
    return map;
}

// Indexed by scancode, not virtual key: 1 while held, else 0. Codes that share a scancode, such as
// 0x10 and 0xA0, therefore share their state.
std::array<std::atomic<uint8_t>, SDL_NUM_SCANCODES> g_Keys{};
// The game's frames, counted from 1 by InputBeginFrame, and for each
// scancode the frame that sees its last press from the keyboard (0: none),
// held or not by then.
std::atomic<uint32_t> g_nInputFrame{1};
std::array<std::atomic<uint32_t>, SDL_NUM_SCANCODES> g_KeyTaps{};

// A slot is free (bUsed false), held by a device (lpJoy set) or scripted (bUsed and bScripted set,
// lpJoy null). Assigning sJoySlot{} frees it but does not close lpJoy, so the handle must be saved
// first.
struct sJoySlot {
    SDL_Joystick* lpJoy = nullptr;
    SDL_JoystickID id = -1;
    bool bUsed = false;
    bool bScripted = false;
    sJoyState State;
};

// Guards g_Joy, whose index is the joystick number the game asks for. A slot keeps its number when
// another joystick leaves.
std::mutex g_JoyLock;
std::array<sJoySlot, kMaxJoysticks> g_Joy;
// Lies outside g_JoyLock and is not atomic, so start-up, shutdown and event handling must not run
// at the same time.
bool g_bJoyInit = false;

// Shifts SDL's signed axis to 0..65535: -32768 gives 0, the centre 0 gives 32768 and 32767 gives
// 65535.
uint32_t AxisToRange(Sint16 v)
{
    return static_cast<uint32_t>(static_cast<int32_t>(v) + 32768);
}

// Caller holds g_JoyLock.
sJoySlot* SlotOf(SDL_JoystickID id)
{
    // Testing lpJoy keeps scripted slots from matching a device's events.
    for (auto& s : g_Joy)
        if (s.bUsed && s.lpJoy && s.id == id)
            return &s;
    return nullptr;
}

void OpenJoystick(int deviceIndex)
{
    SDL_Joystick* joy = SDL_JoystickOpen(deviceIndex);
    if (!joy)
        return;
    // The device index can change as joysticks come and go; the instance id stays with the device
    // and is what later events carry.
    SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    std::lock_guard<std::mutex> lock(g_JoyLock);
    if (SlotOf(id)) {
        // Already open (the added event of a joystick opened at start-up):
        // SDL counts opens, so drop the extra one.
        SDL_JoystickClose(joy);
        return;
    }
    for (auto& s : g_Joy) {
        if (s.bUsed)
            continue;
        s = sJoySlot{};
        s.lpJoy = joy;
        s.id = id;
        s.bUsed = true;
        // SDL reports changes, so the starting position and buttons are read here; otherwise a
        // button already down would go unseen until it moved.
        if (SDL_JoystickNumAxes(joy) > 0)
            s.State.dwX = AxisToRange(SDL_JoystickGetAxis(joy, 0));
        if (SDL_JoystickNumAxes(joy) > 1)
            s.State.dwY = AxisToRange(SDL_JoystickGetAxis(joy, 1));
        int nb = SDL_JoystickNumButtons(joy);
        for (int b = 0; b < nb && b < 32; ++b)
            if (SDL_JoystickGetButton(joy, b))
                s.State.dwButtons |= 1u << b;
        return;
    }
    SDL_JoystickClose(joy); // more than eight: ignored
}

void CloseJoystick(SDL_JoystickID id)
{
    SDL_Joystick* joy = nullptr;
    {
        // The slot is emptied under the lock before the handle is closed, so no reader finds a
        // slot with a closed joystick. The close itself runs with the lock released.
        std::lock_guard<std::mutex> lock(g_JoyLock);
        sJoySlot* s = SlotOf(id);
        if (!s)
            return;
        joy = s->lpJoy;
        *s = sJoySlot{};
    }
    SDL_JoystickClose(joy);
}

void SetKey(SDL_Scancode sc, bool bHeld)
{
    if (sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES)
        g_Keys[sc].store(bHeld ? 1 : 0, std::memory_order_relaxed);
}

// A press the game has not seen yet counts for the next frame that begins,
// so a tap shorter than a frame (a busy machine, a quick finger) is not lost.
void NoteKeyTap(SDL_Scancode sc)
{
    if (sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES)
        g_KeyTaps[sc].store(g_nInputFrame.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Drops pending taps as well as held keys, so a press made just before the reset does not show up
// in the next frame.
void ReleaseAllKeys()
{
    for (auto& k : g_Keys)
        k.store(0, std::memory_order_relaxed);
    for (auto& t : g_KeyTaps)
        t.store(0, std::memory_order_relaxed);
}

void HandleJoyEvent(const SDL_Event& ev)
{
    std::lock_guard<std::mutex> lock(g_JoyLock);
    switch (ev.type) {
    case SDL_JOYAXISMOTION:
        if (sJoySlot* s = SlotOf(ev.jaxis.which)) {
            if (ev.jaxis.axis == 0)
                s->State.dwX = AxisToRange(ev.jaxis.value);
            else if (ev.jaxis.axis == 1)
                s->State.dwY = AxisToRange(ev.jaxis.value);
        }
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // dwButtons has 32 bits, so higher buttons are dropped; shifting by 32 or more would be
        // undefined.
        if (sJoySlot* s = SlotOf(ev.jbutton.which); s && ev.jbutton.button < 32) {
            uint32_t bit = 1u << ev.jbutton.button;
            if (ev.type == SDL_JOYBUTTONDOWN)
                s->State.dwButtons |= bit;
            else
                s->State.dwButtons &= ~bit;
        }
        break;
    default:
        break;
    }
}

} // namespace

bool InputDevicesInit()
{
    if (!g_bJoyInit) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return false;
        g_bJoyInit = true;
    }
    // Runs on repeated calls too: new devices get a slot, and those already open are recognised in
    // OpenJoystick. A device that fails to open does not change the result.
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        OpenJoystick(i);
    return true;
}

void InputDevicesShutdown()
{
    if (!g_bJoyInit)
        return;
    // Handles are collected under the lock, closed outside it, and all closed before the subsystem
    // quits. Scripted slots have no handle and survive.
    std::array<SDL_Joystick*, kMaxJoysticks> open{};
    {
        std::lock_guard<std::mutex> lock(g_JoyLock);
        for (size_t i = 0; i < g_Joy.size(); ++i) {
            if (g_Joy[i].lpJoy) {
                open[i] = g_Joy[i].lpJoy;
                g_Joy[i] = sJoySlot{};
            }
        }
    }
    for (SDL_Joystick* j : open)
        if (j)
            SDL_JoystickClose(j);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_bJoyInit = false;
}

void InputHandleEvent(const SDL_Event& ev, bool bForGame)
{
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The held state follows the key even when the event is not for the game, so a release is
        // never missed; bForGame decides only whether the press counts as a tap.
        SetKey(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN);
        if (ev.type == SDL_KEYDOWN && bForGame)
            NoteKeyTap(ev.key.keysym.scancode);
        break;
    case SDL_WINDOWEVENT:
        // No key-up reaches a window without focus, so keys held while it
        // was lost would stay held for ever.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseAllKeys();
        break;
    case SDL_JOYDEVICEADDED:
        // Here `which` is a device index, while in the removed event it is an instance id.
        if (g_bJoyInit)
            OpenJoystick(ev.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        CloseJoystick(ev.jdevice.which);
        break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        HandleJoyEvent(ev);
        break;
    default:
        break;
    }
}

bool VirtualKeyHeld(int vk)
{
    if (vk < 0 || vk > 255)
        return false;
    const sKeyMap& k = KeyMap()[static_cast<size_t>(vk)];
    const uint32_t frame = g_nInputFrame.load(std::memory_order_relaxed);
    // A key pressed and released during frame 5 has tap value 6: it reads as held throughout frame
    // 6 and no longer in frame 7. The counter starts at 1, so the 0 of an untouched key does not
    // match.
    auto held = [frame](SDL_Scancode sc) {
        return sc != SDL_SCANCODE_UNKNOWN && (g_Keys[sc].load(std::memory_order_relaxed) != 0 ||
                                              g_KeyTaps[sc].load(std::memory_order_relaxed) == frame);
    };
    return held(k.a) || held(k.b);
}

void InputBeginFrame()
{
    g_nInputFrame.fetch_add(1, std::memory_order_relaxed);
}

bool ReadJoystick(int n, sJoyState& out)
{
    if (n < 0 || n >= kMaxJoysticks)
        return false;
    // Copying under the lock keeps axes and buttons of one moment together; on false, out is left
    // untouched.
    std::lock_guard<std::mutex> lock(g_JoyLock);
    const sJoySlot& s = g_Joy[static_cast<size_t>(n)];
    if (!s.bUsed)
        return false;
    out = s.State;
    return true;
}

void SetVirtualKeyHeld(int vk, bool bHeld)
{
    if (vk < 0 || vk > 255)
        return;
    const sKeyMap& k = KeyMap()[static_cast<size_t>(vk)];
    // Both sides are set, so holding 0x10 also makes 0xA0 and 0xA1 read as held. SetKey ignores
    // the UNKNOWN second code of single keys. No tap is noted, so a release takes effect at once.
    SetKey(k.a, bHeld);
    SetKey(k.b, bHeld);
}

void SetJoystickState(int n, const sJoyState* state)
{
    if (n < 0 || n >= kMaxJoysticks)
        return;
    std::lock_guard<std::mutex> lock(g_JoyLock);
    sJoySlot& s = g_Joy[static_cast<size_t>(n)];
    if (s.lpJoy)
        return; // a real device holds the slot
    // A null state leaves the slot free; otherwise bUsed makes OpenJoystick pass over it.
    s = sJoySlot{};
    if (state) {
        s.bUsed = true;
        s.bScripted = true;
        s.State = *state;
    }
}

// Real joysticks keep their slots and current state, and the frame counter runs on.
void ClearInputState()
{
    ReleaseAllKeys();
    std::lock_guard<std::mutex> lock(g_JoyLock);
    for (auto& s : g_Joy)
        if (s.bScripted)
            s = sJoySlot{};
}

int VirtualKeyToScancode(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    // Gives only the first scancode, so 0x0D yields RETURN and not KP_ENTER; an unmapped code
    // yields 0, the same as one out of range.
    return KeyMap()[static_cast<size_t>(vk)].a;
}

/*
 * Drains SDL's event queue on the UI thread, handing events to the input devices before turning a
 * few of them into window messages. The wake-up is a user event type registered once and shared
 * through an atomic, so GameEventsInit has to succeed before GameEventsWake does anything. The
 * other functions ask SDL about the desktop or show a plain box and need no wake type.
 */
#include "platform/sdl/GameEvents.h"

#include "platform/sdl/InputDevices.h"

#include <SDL.h>
#include <atomic>

namespace {
std::atomic<uint32_t> g_nWakeEvent{0};

constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmActivateApp = 0x001C;
constexpr uint32_t kWmKeyDown = 0x0100;

// The virtual-key number of a scancode (the reverse of the input table).
int ScancodeToVirtualKey(SDL_Scancode sc)
{
    // If several key numbers share a scancode, the lowest wins; 0 means none, and Translate then
    // drops the key.
    for (int vk = 1; vk < 256; ++vk)
        if (VirtualKeyToScancode(vk) == int(sc))
            return vk;
    return 0;
}

void Translate(const SDL_Event& ev, std::vector<sGameEvent>& out)
{
    switch (ev.type) {
    case SDL_QUIT:
        // Closing the last window can make SDL send both a close and a quit event, so the receiver
        // may get this message twice.
        out.push_back({kWmClose, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            out.push_back({kWmClose, 0, 0});
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            out.push_back({kWmActivateApp, 1, 0});
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            out.push_back({kWmActivateApp, 0, 0});
        break;
    case SDL_KEYDOWN:
        if (int vk = ScancodeToVirtualKey(ev.key.keysym.scancode))
            out.push_back({kWmKeyDown, uintptr_t(vk), 0});
        break;
    default:
        break;
    }
}
} // namespace

bool GameEventsInit()
{
    if (g_nWakeEvent == 0) {
        uint32_t type = SDL_RegisterEvents(1);
        if (type == uint32_t(-1))
            return false;
        g_nWakeEvent = type;
    }
    return true;
}

void GameEventsWake()
{
    uint32_t type = g_nWakeEvent;
    if (type == 0)
        return;
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
}

int PumpGameEvents(std::vector<sGameEvent>& out, int timeoutMs)
{
    size_t before = out.size();
    SDL_Event ev;
    int got = timeoutMs > 0 ? SDL_WaitEventTimeout(&ev, timeoutMs) : SDL_PollEvent(&ev);
    if (!got)
        return 0;
    do {
        // In a do-while, continue goes to the condition, so the next event is still fetched. A
        // wake-up alone ends the wait with 0 messages.
        if (ev.type == g_nWakeEvent)
            continue;
        InputHandleEvent(ev);
        Translate(ev, out);
    } while (SDL_PollEvent(&ev));
    return int(out.size() - before);
}

int DesktopColorDepth()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 32;
    int bits = SDL_BITSPERPIXEL(mode.format);
    // 24 bits or more count as 32, 16 stays 16, and an unknown format falls back to 32.
    return bits >= 24 ? 32 : (bits > 0 ? bits : 32);
}

int DesktopRefreshRate()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

bool ShowNativeMessageBox(const char* captionUtf8, const char* textUtf8, bool bError)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen driver has no display on which a player could answer the box.
    if (driver && SDL_strcmp(driver, "offscreen") == 0)
        return false;
    return SDL_ShowSimpleMessageBox(bError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, captionUtf8, textUtf8,
                                    nullptr) == 0;
}

#include "game/core/TestHooks.h"

#include "platform/sdl/InputDevices.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {
uint32_t g_nExitAfter = 0;
uint32_t g_nFrames = 0;
std::vector<sScriptedKey> g_Keys;
size_t g_nNextKey = 0;
} // namespace

std::vector<sScriptedKey> ParseKeyScript(const std::string& text)
{
    std::vector<sScriptedKey> keys;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t colon = item.find(':');
        if (colon == std::string::npos || item.size() < colon + 3)
            continue;
        char sign = item.back();
        if (sign != '+' && sign != '-')
            continue;
        char* end = nullptr;
        unsigned long frame = std::strtoul(item.c_str(), &end, 10);
        if (end != item.c_str() + colon)
            continue;
        std::string keyText = item.substr(colon + 1, item.size() - colon - 2);
        long key = std::strtol(keyText.c_str(), &end, 10);
        if (*end || key <= 0 || key > 255)
            continue;
        keys.push_back({uint32_t(frame), int(key), sign == '+'});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const sScriptedKey& a, const sScriptedKey& b) { return a.nFrame < b.nFrame; });
    return keys;
}

void LoadTestHooks()
{
    g_nFrames = 0;
    g_nNextKey = 0;
    if (const char* n = std::getenv("ZMB_EXIT_AFTER_FRAMES"))
        g_nExitAfter = uint32_t(std::strtoul(n, nullptr, 10));
    if (const char* k = std::getenv("ZMB_KEY_SCRIPT"))
        g_Keys = ParseKeyScript(k);
}

void ApplyScriptedKeys()
{
    const uint32_t frame = g_nFrames + 1;
    while (g_nNextKey < g_Keys.size() && g_Keys[g_nNextKey].nFrame <= frame) {
        SetVirtualKeyHeld(g_Keys[g_nNextKey].nKey, g_Keys[g_nNextKey].bDown);
        ++g_nNextKey;
    }
}

void CountHookFrame()
{
    ++g_nFrames;
    if (g_nExitAfter && g_nFrames == g_nExitAfter)
        SysRequestClose();
}

uint32_t HookFrameCount()
{
    return g_nFrames;
}

// Test hooks of the game player, off unless their variable is set:
//   ZMB_EXIT_AFTER_FRAMES=N   the game closes itself after N frames;
//   ZMB_KEY_SCRIPT=F:K+,F:K-  at frame F (counted from 1) the key with
//                             virtual-key number K is pressed (+) or released (-).
// Frames are dumped by ZMB_DUMP_FRAME (the game window's hook) and boxes
// answered by ZMB_MSGBOX_ANSWERS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sScriptedKey {
    uint32_t nFrame = 0;
    int nKey = 0;
    bool bDown = false;
};

// Parses a key script; entries that do not parse are skipped.
std::vector<sScriptedKey> ParseKeyScript(const std::string& text);

// Reads the variables (start-up).
void LoadTestHooks();
// Game thread, before each frame: applies the keys of the coming frame.
void ApplyScriptedKeys();
// Game thread, after each frame: counts it and closes the game when the
// frame limit is reached.
void CountHookFrame();
// Frames run since start-up.
uint32_t HookFrameCount();

/*
 * Drives the game from environment variables for repeatable runs: scripted keys and requests,
 * prepared dialog answers, an exit frame and a trace file. LoadTestHooks parses the scripts and
 * resets the frame counter and the cursors, so it has to run before the frame functions. Game
 * frames go through CountHookFrame and dialog frames through DialogHookFrame; both advance one
 * counter, so script times run on while a dialog is open. Keys also share one cursor between the
 * two paths, and each entry is used once.
 */
#include "game/core/TestHooks.h"

#include "common/Log.h"
#include "common/WinMessages.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameRequests.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "platform/system/Clock.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {
// 0 means no exit frame is set.
uint32_t g_nExitAfter = 0;
std::atomic<uint32_t> g_nFrames{0};
std::vector<sScriptedKey> g_Keys;
// Index of the next unused entry; it only works on a list sorted by frame, which the parser
// ensures.
size_t g_nNextKey = 0;
// Tells a variable that is set from one that is missing, which an empty list could not.
bool g_bFileAnswers = false;
std::vector<std::string> g_FileAnswers;
bool g_bNameAnswers = false;
std::vector<std::string> g_NameAnswers;
std::string g_strArmedName;
bool g_bNameArmed = false;
int g_nArmedFrame = 0;
std::vector<sScriptedRequest> g_Requests;
size_t g_nNextRequest = 0;
FILE* g_lpTrace = nullptr;
TraceReader g_TraceReader = nullptr;
// Guards g_TraceSounds, which NoteTraceSound fills and WriteTrace empties.
std::mutex g_TraceLock;
std::vector<int> g_TraceSounds;
// Read on the job threads, set before they start.
std::atomic<uint32_t> g_nSlowJobMs{0};

// Writes one line for the current frame. Without a reader, v keeps its initial values.
void WriteTrace()
{
    if (!g_lpTrace)
        return;
    sTraceValues v;
    if (g_TraceReader)
        g_TraceReader(v);
    const cScene* scene = g_SceneManager.SceneOf(g_SceneManager.m_nScene);
    std::vector<int> sounds;
    {
        std::lock_guard<std::mutex> lock(g_TraceLock);
        // The swap takes the sounds noted since the last line and leaves an empty list, holding
        // the lock just briefly.
        sounds.swap(g_TraceSounds);
    }
    const std::string line =
        TraceLine(g_nFrames, g_SceneManager.m_nScene, scene ? scene->m_nState : -1, v, sounds);
    std::fputs(line.c_str(), g_lpTrace);
    std::fputc('\n', g_lpTrace);
    // Flushing each line keeps the trace complete up to the last frame if the process ends
    // abruptly.
    std::fflush(g_lpTrace);
}

void CountFrame()
{
    ++g_nFrames;
    // Testing for equality asks for the close once, not again on each later frame.
    if (g_nExitAfter && g_nFrames == g_nExitAfter)
        SysRequestClose();
}

// Hands out answers in order, each once. When the feature is off or the list is used up it returns
// false and leaves out unchanged.
bool TakeAnswer(bool on, std::vector<std::string>& list, std::string& out)
{
    if (!on || list.empty())
        return false;
    out = list.front();
    list.erase(list.begin());
    return true;
}
} // namespace

// Reads items such as "12:65+,20:65-": key 65 goes down at frame 12 and up at frame 20. Malformed
// items are skipped and the rest still count.
std::vector<sScriptedKey> ParseKeyScript(const std::string& text)
{
    std::vector<sScriptedKey> keys;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t colon = item.find(':');
        // At least one key digit and the sign must follow the colon.
        if (colon == std::string::npos || item.size() < colon + 3)
            continue;
        char sign = item.back();
        if (sign != '+' && sign != '-')
            continue;
        char* end = nullptr;
        unsigned long frame = std::strtoul(item.c_str(), &end, 10);
        // The number has to end exactly at the colon, so "1x:65+" is refused.
        if (end != item.c_str() + colon)
            continue;
        // Drops the colon and the sign: "12:65+" has 6 characters and its colon at 2, leaving 6 -
        // 2 - 2 = 2, "65".
        std::string keyText = item.substr(colon + 1, item.size() - colon - 2);
        long key = std::strtol(keyText.c_str(), &end, 10);
        if (*end || key <= 0 || key > 255)
            continue;
        keys.push_back({uint32_t(frame), int(key), sign == '+'});
    }
    // A stable sort keeps the written order of entries for one frame, so a press and release there
    // do not swap.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const sScriptedKey& a, const sScriptedKey& b) { return a.nFrame < b.nFrame; });
    return keys;
}

std::vector<std::string> ParseAnswers(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    // Empty items between commas are kept as empty answers: "a,,b" gives three. Empty text gives
    // none.
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// Reads items such as "30:stage"; an unknown kind or a missing frame drops the item.
std::vector<sScriptedRequest> ParseRequestScript(const std::string& text)
{
    std::vector<sScriptedRequest> out;
    for (const std::string& item : ParseAnswers(text)) {
        size_t colon = item.find(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        char* end = nullptr;
        unsigned long frame = std::strtoul(item.c_str(), &end, 10);
        if (end != item.c_str() + colon)
            continue;
        std::string kind = item.substr(colon + 1);
        if (kind == "name" || kind == "stage" || kind == "replay" || kind == "save0" || kind == "save1")
            out.push_back({uint32_t(frame), kind});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const sScriptedRequest& a, const sScriptedRequest& b) { return a.nFrame < b.nFrame; });
    return out;
}

void RunScriptedRequests()
{
    // Also catches up on entries whose frame has already passed, several in one call if need be.
    while (g_nNextRequest < g_Requests.size() && g_Requests[g_nNextRequest].nFrame <= g_nFrames) {
        const std::string kind = g_Requests[g_nNextRequest++].strKind;
        ReportLog("Request %s", kind.c_str());
        if (kind == "name") {
            // As the options scene asks: the default name of the options.
            if (!g_lpScenePlay)
                g_SceneManager.m_nPlayMode = 5;
            RequestNameEntry();
        } else if (kind == "stage") {
            RequestStageFile();
        } else if (kind == "replay") {
            RequestReplayLoad();
        } else {
            // Cleared before sending; a value left from an earlier request would end the wait at
            // once.
            g_bRequestDone = 0;
            SendGameRequest(WM_GAME_SAVEREPLAY, kind == "save0" ? 0 : 1, 0);
            // Closing ends the wait as well, otherwise a request left unanswered at shutdown would
            // hang here.
            while (!g_bRequestDone && !g_bClosing)
                SysSleep(1);
        }
        // A name request is always logged as 1, since g_bRequestOk is not consulted for it.
        ReportLog("Request %s -> %d", kind.c_str(), kind == "name" ? 1 : int(g_bRequestOk));
    }
}

void LoadTestHooks()
{
    g_nFrames = 0;
    g_nNextKey = 0;
    g_nNextRequest = 0;
    if (const char* r = std::getenv("ZMB_REQUESTS"))
        g_Requests = ParseRequestScript(r);
    if (const char* n = std::getenv("ZMB_EXIT_AFTER_FRAMES"))
        g_nExitAfter = uint32_t(std::strtoul(n, nullptr, 10));
    if (const char* k = std::getenv("ZMB_KEY_SCRIPT"))
        g_Keys = ParseKeyScript(k);
    const char* f = std::getenv("ZMB_FILE_ANSWERS");
    g_bFileAnswers = f != nullptr;
    g_FileAnswers = f ? ParseAnswers(f) : std::vector<std::string>{};
    // A trace already open is kept, because opening with "w" again would empty it.
    if (const char* t = std::getenv("ZMB_TRACE"); t && *t && !g_lpTrace)
        g_lpTrace = std::fopen(t, "w");
    const char* slow = std::getenv("ZMB_SLOW_JOBS");
    g_nSlowJobMs = slow ? uint32_t(std::strtoul(slow, nullptr, 10)) : 0;
    const char* names = std::getenv("ZMB_NAME_ANSWERS");
    g_bNameAnswers = names != nullptr;
    g_NameAnswers = names ? ParseAnswers(names) : std::vector<std::string>{};
}

void ApplyScriptedKeys()
{
    // g_nFrames counts finished frames, so the frame about to run is one higher: an entry for
    // frame 1 acts before the first count.
    const uint32_t frame = g_nFrames + 1;
    while (g_nNextKey < g_Keys.size() && g_Keys[g_nNextKey].nFrame <= frame) {
        const sScriptedKey k = g_Keys[g_nNextKey++];
        SetVirtualKeyHeld(k.nKey, k.bDown);
        // The window hears the key as the keyboard would tell it.
        SendGameRequest(k.bDown ? WM_KEYDOWN : WM_KEYUP, uintptr_t(k.nKey), 0);
    }
}

void CountHookFrame()
{
    CountFrame();
    // The close asked for at the last counted frame reaches the loop a frame
    // or two later, as the machine's load decides: the trace ends at that
    // frame, so two runs of one script give the same trace.
    if (!g_nExitAfter || g_nFrames <= g_nExitAfter)
        WriteTrace();
}

uint32_t HookFrameCount()
{
    return g_nFrames;
}

void SetTraceReader(TraceReader reader)
{
    g_TraceReader = reader;
}

void NoteTraceSound(int slot)
{
    // Without a trace nothing would empty the list, so sounds are not collected.
    if (!g_lpTrace)
        return;
    std::lock_guard<std::mutex> lock(g_TraceLock);
    g_TraceSounds.push_back(slot);
}

// Builds ten columns plus the sounds. Without a player six dashes stand for position, speed, HP
// and time, so the columns keep their places: frame 5, scene 2, state 0, 3 lives and sounds 4 and
// 7 give "5 2 0 - - - - - - 3 4,7".
std::string TraceLine(uint32_t frame, int scene, int state, const sTraceValues& v, const std::vector<int>& sounds)
{
    char buf[256];
    if (v.bPlayer)
        std::snprintf(buf, sizeof buf, "%u %d %d %.9f %.9f %.9f %.9f %d %d %d ", frame, scene, state, v.dX, v.dY,
                      v.dSpeedX, v.dSpeedY, v.nHp, v.nTime, v.nLives);
    else
        std::snprintf(buf, sizeof buf, "%u %d %d - - - - - - %d ", frame, scene, state, v.nLives);
    std::string line = buf;
    if (sounds.empty())
        return line + "-";
    for (size_t i = 0; i < sounds.size(); ++i)
        line += (i ? "," : "") + std::to_string(sounds[i]);
    return line;
}

bool ECLogHook()
{
    const char* v = std::getenv("ZMB_EC_LOG");
    return v && std::string(v) == "1";
}

uint32_t SlowJobMs()
{
    return g_nSlowJobMs;
}

void SlowJob(const char* what)
{
    const uint32_t ms = g_nSlowJobMs;
    if (!ms)
        return;
    ReportLog("SlowJob %s", what);
    SysSleep(ms);
}

// The seed is written only when the whole text parses as a number; "12x" returns false and leaves
// it unchanged.
bool RandSeedHook(uint32_t* seed)
{
    const char* v = std::getenv("ZMB_RAND_SEED");
    if (!v || !*v)
        return false;
    char* end = nullptr;
    unsigned long n = std::strtoul(v, &end, 10);
    if (*end)
        return false;
    *seed = uint32_t(n);
    return true;
}

void DialogHookFrame()
{
    cDialogPlatform& p = GameDialogs();
    // An armed name is typed on the dialog's first frame and confirmed on
    // its third (a dumped second frame shows it typed).
    if (g_bNameArmed) {
        ++g_nArmedFrame;
        // The answer "close" is a command, not a name: it closes the top dialog on the first frame
        // instead of typing.
        if (g_strArmedName == "close") {
            if (HWND dlg = p.TopDialog())
                dlg->Send(WM_CLOSE, 0, 0);
            g_bNameArmed = false;
        } else if (g_nArmedFrame == 1) {
            p.InjectText(g_strArmedName);
        } else if (g_nArmedFrame >= 3) {
            p.InjectKey(VK_RETURN);
            g_bNameArmed = false;
        }
    }
    const uint32_t frame = g_nFrames + 1;
    while (g_nNextKey < g_Keys.size() && g_Keys[g_nNextKey].nFrame <= frame) {
        const sScriptedKey& k = g_Keys[g_nNextKey++];
        SetVirtualKeyHeld(k.nKey, k.bDown);
        // Releases change just the held state; presses also go to the dialog. A Shift entry must
        // therefore come before the key it modifies.
        if (k.bDown)
            p.InjectKey(k.nKey, VirtualKeyHeld(VK_SHIFT));
    }
    // Counts without writing a trace line, so dialog frames show up as gaps in the trace's frame
    // numbers.
    CountFrame();
}

bool NextFileAnswer(std::string& out)
{
    return TakeAnswer(g_bFileAnswers, g_FileAnswers, out);
}

// Takes the next name for DialogHookFrame to enter. Resetting the frame count makes the dialog's
// next frame number 1, the one that types the text.
bool ArmNameAnswer()
{
    g_bNameArmed = TakeAnswer(g_bNameAnswers, g_NameAnswers, g_strArmedName);
    g_nArmedFrame = 0;
    return g_bNameArmed;
}

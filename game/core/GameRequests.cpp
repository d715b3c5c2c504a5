/*
 * Carries work from the game's threads to the UI thread through one queue, and defines the flags
 * and thread objects they share. InstallGameRequests has to run on the thread that will serve,
 * because it records the current thread; before it, senders get their fallback value at once
 * instead of waiting.
 */
#include "game/core/GameRequests.h"

#include "common/Thread.h"
#include "data/StageLoad.h"
#include "game/core/TestHooks.h"

std::atomic<int> g_bInitialized{0};
std::atomic<int> g_bActive{1};
std::atomic<int> g_bClosing{0};
std::atomic<int> g_bNameEntryDone{0};
std::atomic<int> g_bRequestDone{0};
std::atomic<int> g_bRequestOk{0};
std::atomic<int> g_nStageBgm{0};
std::atomic<int> g_bStageBgmLoop{0};

cThread thGame, thPause, thRanking;

namespace {
cRequestQueue& Queue()
{
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static cRequestQueue queue;
    return queue;
}
std::atomic<GameRequestHandler> g_Handler{nullptr};
std::atomic<void (*)()> g_Wake{nullptr};
} // namespace

void InstallGameRequests(GameRequestHandler handler, void (*wake)())
{
    g_Handler = handler;
    g_Wake = wake;
    Queue().SetServingThread(SysCurrentThreadId());
    Queue().SetWakeHandler([] {
        if (auto w = g_Wake.load())
            w();
    });
    Queue().Reopen();
}

intptr_t SendGameRequest(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Read once, so the null check and the captured call use the same pointer.
    GameRequestHandler handler = g_Handler;
    if (!handler)
        return 0;
    return Queue().Send([=] { return handler(message, wParam, lParam); }, 0);
}

intptr_t SendGameCall(std::function<intptr_t()> fn, intptr_t cancelled)
{
    if (!g_Handler.load())
        return cancelled;
    return Queue().Send(std::move(fn), cancelled);
}

void WakeGameWindow()
{
    if (auto w = g_Wake.load())
        w();
}

int ServeGameRequests()
{
    return Queue().Serve();
}

void CancelGameRequests()
{
    Queue().Cancel();
}

intptr_t PlaySystemSound(int n)
{
    NoteTraceSound(n);
    return SendGameRequest(WM_GAME_PLAYSE, uintptr_t(n), 0);
}

intptr_t PlaySound(int k)
{
    if (k == 0)
        return 0;
    // Database entries follow system sounds 0 to 16 in the same slot numbering: k = 3 becomes slot
    // 19.
    NoteTraceSound(16 + k);
    return SendGameRequest(WM_GAME_PLAYSE, uintptr_t(16 + k), 0);
}

void SuspendGameThreads()
{
    for (cThread* t : {&thGame, &thPause, &thRanking, &thLoad})
        if (t->IsRunning())
            t->Suspend();
}

void ResumeGameThreads()
{
    for (cThread* t : {&thGame, &thPause, &thRanking, &thLoad})
        if (t->IsRunning())
            t->Resume();
}

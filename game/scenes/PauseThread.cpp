// Jobs that hold the game still while the screen goes on: a waiting message,
// a game wait, a game-stopping effect or picture and the stage result run on
// the pause thread, the ranking display on the ranking thread. The game
// thread hands the job over and waits; the job's thread is then the only
// one that draws, presents and reads input, frame by frame. Its frames
// count for the test hooks like the game's own.
#include "game/scenes/ScenePlay.h"

#include "common/Log.h"
#include "common/Thread.h"
#include "common/WinMessages.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "game/core/TestHooks.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"
#include "platform/system/Clock.h"
#include "platform/system/ThreadQueue.h"

#include <vector>

namespace {

constexpr uint16_t kButton1 = 1, kButton4 = 8;
constexpr uint32_t kCloseDelayMs = 2000;

// One frame's start: the scripted keys, the pacing, the surfaces back
// after a loss (a failure asks the game to close; the frame goes on).
void BeginFrame()
{
    ApplyScriptedKeys();
    WaitNextFrame();
    if (!g_SceneManager.RestoreSurfaces())
        SysRequestClose();
}

void EndFrame()
{
    g_SceneManager.PresentFrame();
    CountHookFrame();
}

// The thread's messages: false once WM_QUIT arrived.
bool TakeMessages()
{
    SYSMSG msg;
    while (SysPeekMessage(&msg, true))
        if (msg.message == WM_QUIT)
            return false;
    return true;
}

} // namespace

unsigned PauseThreadProc(void* arg)
{
    cScenePlay& scene = *static_cast<cScenePlay*>(arg);
    // A job that starts while the game closes ends at once.
    if (scene.m_bCloseRequest || g_bClosing)
        return 0;
    // The job reads its keys into a copy, leaving the game's history alone.
    std::vector<cInput> input = g_vInput;
    if (input.empty())
        input.assign(1, cInput());
    cInput& in = input[0];
    in.ClearHistory();
    in.TrimLogs();
    in.ClearDir();
    in.ClearButtons();
    bool closing = false, released = false;
    uint32_t closeStart = 0;
    cPauseJob& job = scene.m_PauseJob;
    while (TakeMessages() && !g_bClosing) {
        if (!g_bActive) {
            SysSleep(1);
            continue;
        }
        if (scene.m_bCloseRequest) {
            // Nothing more is drawn; the thread ends itself a while later.
            if (!closing) {
                closing = true;
                closeStart = SysTimeMs();
            } else if (SysTimeMs() - closeStart >= kCloseDelayMs) {
                SysPostThreadMessage(thPause.GetThreadId(), WM_QUIT, 0, 0);
            }
            SysSleep(1);
            continue;
        }
        BeginFrame();
        g_SceneManager.PollInput(input);
        if (!(in.m_wButton & kButton1))
            released = true;
        in.UpdateHistory();
        in.TriggerButtons(0);
        // A frame that saved a replay draws nothing.
        if (CheckReplaySaveKey())
            continue;
        if (job.m_nDelay > 0) {
            --job.m_nDelay;
        } else if (job.m_bWaitKey) {
            // Only a press made during the job closes it: the button must
            // have been seen up since the job began (the press that closed
            // the message before it is still held when this one opens).
            if ((in.m_wButton & kButton1) && !(in.GetHistory(1, 1) & kButton1) && released) {
                PlaySystemSound(1);
                scene.m_bHoldButtons = 1;
                break;
            }
        } else if (--job.m_nFrames < 0) {
            break;
        }
        scene.Draw(0, 1, 0, 1);
        EndFrame();
    }
    return 1;
}

unsigned RankingThreadProc(void* arg)
{
    cScenePlay& scene = *static_cast<cScenePlay*>(arg);
    const int kind = g_SceneManager.m_nGameKind;
    Progress.StepRankGenre(kind, 0);
    while (TakeMessages()) {
        if (!g_bActive) {
            SysSleep(1);
            continue;
        }
        if (scene.m_bCloseRequest || g_bClosing)
            return 1;
        BeginFrame();
        g_SceneManager.PollInput(g_vInput);
        if (g_vInput.empty())
            return 1;
        cInput& in = g_vInput[0];
        in.TriggerButtons(0);
        in.RepeatDir();
        if (in.m_wButton & kButton1) {
            PlaySystemSound(1);
            return 1;
        }
        if ((in.m_wButton & kButton4) && SystemData.CountFlags(kind) >= 2) {
            PlaySystemSound(6);
            Progress.StepRankGenre(kind, 1);
        }
        scene.Draw(0, 1, 0, 1);
        const int genre = Progress.m_nRankGenre;
        DrawRankingTable(g_RankingFile, &g_sdBackBuffer, 184, 64, genre,
                         scene.m_vRankPos.InRange(genre) ? scene.m_vRankPos[static_cast<size_t>(genre)] : -1);
        EndFrame();
    }
    return 1;
}

bool cScenePlay::HandOver(cThread& thread, unsigned (*proc)(void*), bool post, const char* name)
{
    if (!thread.Start(proc, this)) {
        // The job counts as ended: the game goes on at once.
        ReportLog("%s を開始できません", name);
        return false;
    }
    // The job's thread takes the message once its queue exists; the retry
    // ends with the thread or the game.
    if (post) {
        while (!SysPostThreadMessage(thread.GetThreadId(), WM_APP, 0, 0) && thread.IsRunning() &&
               !m_bCloseRequest && !g_bClosing)
            SysSleep(0);
    }
    thread.Wait();
    // A close asked for while the job held the game is carried out now,
    // whatever the scene goes on to do (the game thread may take a while
    // before it reaches its loop and takes the quit).
    if (m_bCloseRequest || g_bClosing) {
        SysRequestClose();
        SlowJob("pause hold");
    }
    return true;
}

bool cScenePlay::RunPauseJob(bool post) { return HandOver(thPause, &PauseThreadProc, post, "thPause"); }

bool cScenePlay::RunRankingDisplay() { return HandOver(thRanking, &RankingThreadProc, true, "thRanking"); }

#include "game/core/GameMain.h"

#include "common/BgmPlayer.h"
#include "common/Log.h"
#include "common/NativeWnd.h"
#include "common/MessageBox.h"
#include "common/WinMessages.h"
#include "common/Thread.h"
#include "common/ToolImages.h"
#include "data/EdDatabase.h"
#include "data/EdSystem.h"
#include "data/StageLoad.h"
#include "game/core/DDraw.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRequests.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "game/core/Sound.h"
#include "game/core/StartUp.h"
#include "game/core/SystemIni.h"
#include "game/core/TestHooks.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/sdl/GameEvents.h"
#include "platform/sdl/GameWindow.h"
#include "platform/system/Clock.h"
#include "platform/system/HostPath.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/NoticeChannel.h"
#include "platform/system/Text.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

const char* const kEditorFrameClass = "Zembrintokal4";
const char* const kTestPlayVariable = "ZMB_TESTPLAY";

namespace {

cGameWindow* g_lpWindow = nullptr;
std::atomic<int> g_nCloseRequests{0};
bool g_bDestroyed = false;
bool g_bAbandoned = false;

// Message boxes: on the display where one exists, else logged and answered
// as the headless path does.
int GameMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    // Once the window shows the game, boxes are drawn in it; without a
    // display nobody could answer one, so the headless path answers.
    if (!std::getenv("ZMB_MSGBOX_ANSWERS") && g_lpWindow && g_lpWindow->VideoDriver() != "offscreen")
        return ShowGameMessageBox(text, caption, type);
    if ((type & 0xF) == MB_OK && !std::getenv("ZMB_MSGBOX_ANSWERS") &&
        ShowNativeMessageBox(caption.c_str(), text.c_str(), (type & 0xF0) == MB_ICONERROR)) {
        ReportLog("MessageBox [%s] %s -> ok", caption.c_str(), text.c_str());
        return IDOK;
    }
    int answer = SysHeadlessMessageBox(text, caption, type);
    if (ReportLogPath().empty())
        std::fprintf(stderr, "MessageBox [%s] %s\n", caption.c_str(), text.c_str());
    return answer;
}

void SendNotice(uint32_t kind, int value)
{
    int32_t v = value;
    SysSendNotice(kEditorFrameClass, kind, &v, sizeof v);
}

// The Bgm entry of a menu context or of the stage: set the player's entry,
// then play it (or stop for the stage's "no music").
void HandleBgm(int sub, intptr_t lParam)
{
    if (sub < 0 || sub > BGM_STAGE)
        return;
    int index;
    bool loop, restart = true;
    if (sub == BGM_STAGE) {
        index = int(lParam);
        g_nStageBgm = index;
        loop = g_bStageBgmLoop != 0;
    } else {
        index = SystemData.m_MenuBgm[size_t(sub)];
        loop = SystemData.m_MenuBgmLoop[size_t(sub)] != 0;
        const cSceneManager& m = g_SceneManager;
        if (sub == BGM_STORY && ((m.m_nScene == kSceneWorldMap && m.m_nPrevScene == kSceneGameMenu) ||
                                 (m.m_nScene == kSceneGameMenu && m.m_nPrevScene == kSceneWorldMap)))
            restart = false;
    }
    BgmPlayer.SetEntry(sub, Database.m_Bgm[size_t(index)].m_strPath);
    if (sub == BGM_STAGE && index == 0) {
        BgmPlayer.Stop();
        return;
    }
    BgmPlayer.Play(0, sub, loop, false, restart);
}

// Serves the caller's events while a stage loads on thLoad. On the UI
// thread: the window's events and the requests; a close is kept for the
// loop and ends the load. Elsewhere: the thread's own queue, as a worker's
// loop would (a quit is put back for it).
uint32_t g_nUiThread = 0;

bool GameStageLoadPump()
{
    if (SysCurrentThreadId() != g_nUiThread) {
        SYSMSG msg;
        if (SysWaitMessage(&msg, 1) && msg.message == WM_QUIT) {
            SysPostThreadMessage(SysCurrentThreadId(), WM_QUIT, msg.wParam, msg.lParam);
            return false;
        }
        return true;
    }
    std::vector<sGameEvent> events;
    PumpGameEvents(events, 1);
    for (const sGameEvent& ev : events) {
        if (ev.message == WM_CLOSE || (ev.message == WM_KEYDOWN && int(ev.wParam) == VK_ESCAPE))
            ++g_nCloseRequests;
        else
            GameWndProc(ev.message, ev.wParam, ev.lParam);
    }
    ServeGameRequests();
    return g_nCloseRequests == 0;
}

void Destroy()
{
    if (g_bDestroyed)
        return;
    ECLogF("WM_DESTROY");
    g_bDestroyed = true;
    if (g_bTestPlay)
        NotifyEditorEnd(1);
}

void Close()
{
    g_bClosing = 1;
    // A job that holds the game still (the pause thread's, the ranking
    // display) is ended first: the game thread waits for it and asks for the
    // close again once it has ended. A job that ended before the scene
    // learnt of the close may have left its waiter unaware: then the close
    // is asked for again here.
    for (cThread* job : {&thPause, &thRanking}) {
        if (job->IsRunning()) {
            ECLogF(job == &thPause ? "WM_CLOSE thPause.m_hThread" : "WM_CLOSE thRanking.m_hThread");
            if (g_lpScenePlay)
                g_lpScenePlay->RequestQuit();
            SysPostThreadMessage(job->GetThreadId(), WM_QUIT, 0, 0);
            if (!job->IsRunning())
                SysRequestClose();
            return;
        }
    }
    ECLogF("WM_CLOSE 成功！");
    BgmPlayer.Stop();
    // A worker blocked in a request must not wait for a UI thread that is
    // waiting for it: every pending and later request is answered now.
    CancelGameRequests();
    // Exit forgets a thread it abandons, so what it answers is the only
    // record that one may still run and use what the shut-down frees.
    for (cThread* t : {&thLoad, &thPause, &thRanking})
        if (!t->Exit())
            g_bAbandoned = true;
    ECLogF("thPause.Exit()");
    if (!thGame.Exit())
        g_bAbandoned = true;
    ECLogF("thGame.Exit()");
    Destroy();
}
} // namespace

cGameWindow* GameWindow()
{
    return g_lpWindow;
}

void NotifyEditorStart(int value)
{
    SendNotice(COPYDATA_TESTPLAY_START, value);
}

void NotifyEditorEnd(int value)
{
    SendNotice(COPYDATA_TESTPLAY_END, value);
}

namespace {

intptr_t GameWndProcBody(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATEAPP:
        g_bActive = int(wParam);
        return 0;
    case WM_KEYDOWN:
        if (int(wParam) == VK_ESCAPE)
            SysRequestClose();
        return 0;
    case WM_GAME_PLAYSE:
        // A bad slot is a checked-access error: logged, the game closes,
        // slot 0 plays.
        if (g_vSound.empty())
            return 0;
        DS_Play(g_vSound[size_t(wParam)], 0);
        return 0;
    case WM_GAME_BGM:
        HandleBgm(int(wParam), lParam);
        return 0;
    case WM_GAME_RESTORE:
        DDRestoreSurface();
        return 0;
    case WM_GAME_NAMEENTRY:
        HandleNameEntryRequest();
        return 0;
    case WM_GAME_SELECTSTAGE:
        HandleSelectStageRequest();
        return 0;
    case WM_GAME_LOADREPLAY:
        HandleLoadReplayRequest();
        return 0;
    case WM_GAME_SAVEREPLAY:
        HandleSaveReplayRequest(wParam);
        return 0;
    default:
        return 0;
    }
}

} // namespace

intptr_t GameWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A handler that throws (an access to an empty table) is logged and the
    // game closes, instead of the throw ending the UI thread; a worker that
    // sent the request is released as usual.
    intptr_t result = 0;
    GuardDispatch("window procedure", [&] { result = GameWndProcBody(message, wParam, lParam); });
    return result;
}

unsigned GameLoop(void*)
{
    for (;;) {
        SYSMSG msg;
        while (SysPeekMessage(&msg, true)) {
            if (msg.message == WM_QUIT) {
                ECLogF("GameLoop WM_QUIT!");
                return 1;
            }
        }
        if (!g_bActive) {
            SysSleep(1);
            continue;
        }
        ApplyScriptedKeys();
        if (!g_SceneManager.Frame()) {
            SysRequestClose();
            return 1;
        }
        CountHookFrame();
        RunScriptedRequests();
    }
}

int GameMain(const std::string& stageArgUtf8)
{
    SysSetMessageBoxHandler(GameMessageBox);
    InitECLog(0, "EC_Game.txt");
    // The lock comes before the log: a second start must not replace the
    // running game's report log.
    cInstanceLock lock;
    if (!lock.Acquire("ゲーム")) {
        // No report log exists yet: the box is also written to the error
        // stream, so a headless start says why it ended.
        std::fprintf(stderr, "MessageBox [二重起動] 既に起動しています\n");
        SysMessageBox("既に起動しています", "二重起動", MB_OK);
        return 0;
    }
    if (!StartProgramLogs("Report_Game.txt", "EC_Game.txt"))
        return 1;
    if (ECLogHook())
        InitECLog(1, "EC_Game.txt");
    const char* marker = std::getenv(kTestPlayVariable);
    g_bTestPlay = marker && *marker && std::string(marker) != "0";

    cGameWindow window;
    if (!window.Open("", 640, 480, false, false)) {
        ErrorBox("ウインドウが生成出来ません！");
        ReportStartFailure("ウインドウが生成出来ません！");
        return 1;
    }
    window.SetIcon(IDI_GAME);
    g_lpWindow = &window;
    GameEventsInit();
    // A close asked for while a dialog is open ends the dialog first; the
    // close itself is carried out by this loop afterwards.
    InstallGameDialogs(window, [] {
        ServeGameRequests();
        if (g_nCloseRequests > 0)
            GameDialogs().CancelModal();
    });
    InstallGameRequests(GameWndProc, GameEventsWake);
    SysSetCloseHandler([] {
        ++g_nCloseRequests;
        GameEventsWake();
    });
    LoadTestHooks();
    g_nUiThread = SysCurrentThreadId();
    SetStageLoadPump(GameStageLoadPump);
    ECLogF("G");
    if (g_bTestPlay)
        NotifyEditorStart(1);
    ECLogF("H");

    const std::string stageArg = FromHostPath(stageArgUtf8);
    // A start that failed has shown its box (and asked for the close);
    // a close asked for during a start that went well is no failure.
    const bool initialised = InitGame(window, stageArg, SW_SHOWNORMAL);
    if (!initialised) {
        const std::string problem = LastErrorBoxText();
        ReportStartFailure(problem.empty() ? "ゲームの初期化に失敗しました" : problem);
    }
    bool started = initialised && g_nCloseRequests == 0;
    if (started) {
        ECLogF("I");
        g_bInitialized = 1;
        thGame.Start(GameLoop, nullptr);
        ECLogF("J");
    }
    // A start that failed still destroys the window (the end notice goes
    // out); a close requested during the start is carried out here.
    std::vector<sGameEvent> events;
    while (started && !g_bDestroyed) {
        events.clear();
        PumpGameEvents(events, g_bActive ? 4 : 50);
        for (const sGameEvent& ev : events)
            GameWndProc(ev.message, ev.wParam, ev.lParam);
        while (g_nCloseRequests > 0 && !g_bDestroyed) {
            --g_nCloseRequests;
            Close();
        }
        ServeGameRequests();
        window.ShowPendingFrame();
    }
    if (!started) {
        CancelGameRequests();
        thLoad.Exit();
        Destroy();
    }
    SysSetCloseHandler(nullptr);
    SetStageLoadPump(nullptr);
    if (g_bAbandoned) {
        // A thread that would not stop may still use what UnInitGame frees:
        // leave everything to the process's end.
        ReportLog("終了しないスレッドがあります");
        std::fflush(nullptr);
        std::_Exit(0);
    }
    UnInitGame();
    ECLogF("UnInitGame後");
    UninstallGameDialogs();
    g_lpWindow = nullptr;
    window.Close();
    lock.Release();
    ECLogF("ReleaseMutex後");
    return initialised ? 0 : 1;
}

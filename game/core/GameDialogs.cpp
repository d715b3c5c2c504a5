/*
 * Lets the game thread ask for a dialog that the UI thread shows. A Request function clears a done
 * flag, sends its message and sleeps in 1 ms steps until the matching Handle function sets the
 * flag or g_bClosing ends the wait. The stage choice also returns g_bRequestOk, written before
 * g_bRequestDone so that the waiter finds the answer ready.
 */
#include "game/core/GameDialogs.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/Path.h"
#include "common/WndManager.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/NameEntryDlg.h"
#include "game/core/Replay.h"
#include "game/core/StartUp.h"
#include "game/core/TestHooks.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <memory>
#include <new>
#include <string>

namespace {
void (*g_CursorHook)(int, int) = nullptr;
} // namespace

cWndManager& GameWndManager()
{
    static cWndManager manager;
    return manager;
}

namespace {
constexpr int kGameScreenWidth = 640;
constexpr int kGameScreenHeight = 480;
// Never destroyed: its window lives as long as the game (a window deleted
// at exit would go after the window registry it is entered in).
cDlg* g_lpMainWnd = new cDlg;
} // namespace

cDlg& GameMainWnd()
{
    // Tests the window itself, not a first-call flag, so a window that is gone is made again on
    // the next call.
    if (!cNativeWnd::IsLiveWnd(g_lpMainWnd->m_hWnd)) {
        g_lpMainWnd->m_hWnd = SysWnd().CreateTopWindow(nullptr, "Zembrintokal", WS_POPUP);
        g_lpMainWnd->m_hWnd->SetWindowPos(0, 0, kGameScreenWidth, kGameScreenHeight);
    }
    return *g_lpMainWnd;
}

void SetNameEntryCursorHook(void (*hook)(int x, int y))
{
    g_CursorHook = hook;
}

void HandleNameEntryRequest()
{
    DDSetDialogMode(true);
    SuspendGameThreads();
    {
        // The inner block destroys the dialog before the game threads resume. A failed allocation
        // gives null instead of throwing, so the steps after the block still run and the waiter is
        // released.
        std::unique_ptr<cNameEntryDlg> dlg(new (std::nothrow)
                                               cNameEntryDlg(IDD_NAMEENTRY, &GameMainWnd(), 1, &GameWndManager()));
        if (!dlg) {
            GameWndManager().ReportOutOfMemory();
        } else {
            if (g_CursorHook)
                g_CursorHook(dlg->CursorPos().x, dlg->CursorPos().y);
            bool scripted = ArmNameAnswer();
            dlg->DoModal(0);
            if (scripted)
                ReportLog("NameEntry -> %s", dlg->BoundString() ? U8(*dlg->BoundString()).c_str() : "");
        }
    }
    DDSetDialogMode(false);
    ResumeGameThreads();
    g_bNameEntryDone = 1;
}

void HandleSelectStageRequest()
{
    std::string filter = SJ("StageFile ( *.stg4_*;*.rpl4_* )");
    // Label and pattern each end in a null and one more closes the list; adding "\0" as a C string
    // would append nothing. The size is passed along because the text has nulls inside.
    filter.push_back('\0');
    filter += "*.stg4_*;*.rpl4_*";
    filter.append(2, '\0');
    std::string path;
    DDSetDialogMode(true);
    int chosen = OpenFileDialog(nullptr, path, "data\\stg4\\", SJ("ステージファイルの選択").c_str(), filter.data(),
                                filter.size(), nullptr, 0, nullptr);
    DDSetDialogMode(false);
    if (!chosen) {
        g_bRequestOk = 0;
    } else {
        MakeRelativePath(path);
        // A replay offered here plays back as the replay choice would; a
        // stage that cannot be played was reported by its box and the menu
        // stays.
        std::string ext;
        // Only the first five characters count: "rpl4_07" is a replay, while "stg4_07" or a bare
        // "rpl" takes the stage branch.
        if (GetExtension(ext, path) && ext.compare(0, 5, "rpl4_") == 0) {
            g_bRequestOk = LoadReplayForPlay(path) ? 2 : 0;
        } else {
            cKeepGameOnStageFailure keep;
            StartStageFileFn start = StartStageFileHandler();
            g_bRequestOk = start && start(path, 0) ? 1 : 0;
        }
    }
    g_bRequestDone = 1;
}

void RequestNameEntry()
{
    g_bNameEntryDone = 0;
    SendGameRequest(WM_GAME_NAMEENTRY, 0, 0);
    while (!g_bNameEntryDone && !g_bClosing)
        SysSleep(1);
}

int RequestStageFile()
{
    // Cleared before sending: a 1 left from the last request would end the wait at once.
    g_bRequestDone = 0;
    SendGameRequest(WM_GAME_SELECTSTAGE, 0, 0);
    while (!g_bRequestDone && !g_bClosing)
        SysSleep(1);
    return g_bRequestOk;
}

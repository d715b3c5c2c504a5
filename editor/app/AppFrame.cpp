/*
 * Turns the frame's window messages into the editor's life cycle. A close request ends running
 * dialogs first, then asks its questions and destroys the frame; WM_DESTROY in turn deletes the
 * stage editor window and calls the quit handler. Rebuild requests and test-play notices also
 * arrive as messages to g_hMainWnd. m_lpStageEditWnd owns the stage editor window, while
 * g_lpStageEditWnd is a second pointer to it for the rest of the editor, so both must be cleared
 * together.
 */
#include "editor/app/AppFrame.h"

#include "common/Dlg.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/StageLoad.h"
#include "data/StageServices.h"
#include "editor/app/StageDoc.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/StageFiles.h"
#include "editor/app/WorldMapEditWnd.h"
#include "platform/system/NoticeChannel.h"

#include <cstring>

namespace {

std::function<void(int)> g_QuitHandler;

// One save question; IDYES, IDNO or IDCANCEL.
int AskSave(const char* what)
{
    return SysMessageBox(std::string(what) + "が変更された可能性があります。\n保存しますか？", "保存確認",
                         MB_YESNOCANCEL);
}

// A Yes that could not save keeps the editor open: the edits are still
// only in memory.
bool SaveOrStay(bool saved, const char* file)
{
    if (saved)
        return true;
    ErrorBoxF("%s の保存に失敗しました！", file);
    return false;
}

} // namespace

void SetQuitHandler(std::function<void(int)> handler)
{
    g_QuitHandler = std::move(handler);
}

void PostQuitMessage(int exitCode)
{
    if (g_QuitHandler)
        g_QuitHandler(exitCode);
}

void RequestRebuildWindows()
{
    PostMessage(g_hMainWnd, WM_USER, 1, 0);
}

cAppFrame::~cAppFrame()
{
    DeleteStageEditWnd();
}

void cAppFrame::Init(int resID, HWND parent, cWndManager*)
{
    cWnd::Init(resID, parent, nullptr);
}

void cAppFrame::OnCreate(uintptr_t wParam, intptr_t lParam)
{
    cMainWnd::OnCreate(wParam, lParam);
    m_bInitialized = 1;
}

intptr_t cAppFrame::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // The base handles every message first, but its result is returned only for messages the
    // switch does not list.
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    bool haveEditor = m_lpStageEditWnd && cNativeWnd::IsLiveWnd(m_lpStageEditWnd->m_hWnd);
    switch (msg) {
    case WM_DESTROY:
        // The editor is ending: the windows going now store their
        // placements, and the configuration is written once afterwards
        // (UnInitEditor).
        if (g_bEditorStarted)
            EditConfig.HoldSaves();
        // Deleting here makes the window go before the quit handler runs. The destructor's later
        // call then finds a null pointer, which delete accepts.
        DeleteStageEditWnd();
        thLoad.Exit();
        if (g_hMainWnd == hwnd)
            g_hMainWnd = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ACTIVATEAPP:
        // Both flags take the new state even when lParam is 0; only the hiding or restoring below
        // is skipped then.
        g_bAppActive = int(wParam);
        m_bAppActivated = int(wParam);
        if (haveEditor && lParam != 0) {
            if (wParam)
                RestoreEditor();
            else
                HideEditor();
        }
        return 0;
    case WM_COPYDATA:
        OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 0;
    case WM_KEYDOWN:
        // Escape takes the same way as any other close, and being posted it runs OnClose only
        // after this handler has returned.
        if (int(wParam) == VK_ESCAPE)
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if (haveEditor && wParam == SC_RESTORE)
            RestoreEditor();
        return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_USER:
        RebuildWindows(int(wParam));
        return 0;
    default:
        return result;
    }
}

void cAppFrame::OnClose()
{
    // The windows that own the running dialogs go with the frame: a close
    // waits until their loops have returned.
    if (!cDlg::ModalStack().empty()) {
        CloseAfterModalDialogs();
        return;
    }
    if (!ConfirmExit())
        return;
    if (!ConfirmSaves())
        return;
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

void cAppFrame::CloseAfterModalDialogs()
{
    // A further close request while the dialogs are still unwinding must not end the innermost one
    // a second time.
    if (m_bCloseAfterModal)
        return;
    m_bCloseAfterModal = true;
    // The refusal and the hook are in place before End, because the hook carries the unwinding on
    // once that dialog's loop returns.
    cDlg::RefuseModal(true);
    cDlg::SetModalReturnHook([this] { UnwindModalDialogs(); });
    cDlg::ModalStack().back()->End(0);
}

void cAppFrame::UnwindModalDialogs()
{
    if (!m_bCloseAfterModal)
        return;
    // One dialog is ended per call. With two open, CloseAfterModalDialogs ends the inner one, the
    // next call ends the outer one, and the call that finds the stack empty posts WM_CLOSE, which
    // brings OnClose back with nothing in its way.
    if (!cDlg::ModalStack().empty()) {
        cDlg::ModalStack().back()->End(0);
        return;
    }
    m_bCloseAfterModal = false;
    cDlg::RefuseModal(false);
    cDlg::SetModalReturnHook(nullptr);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

bool cAppFrame::ConfirmSaves()
{
    // Each modified flag is cleared only after a successful save. A No leaves it set, since a
    // later question can still cancel the close and the edits would then remain unsaved. After Yes
    // for the stage and Cancel for the world map, the stage is on disk with its flag at 0 and the
    // editor stays open.
    if (StageDoc.m_bStageOpen && StageDoc.m_bModified && !StageDoc.m_bStageUnreliable) {
        int answer = AskSave("ステージ");
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            // The menu's save with all its rules and questions (the player
            // warning, the newer-version question, the current extension
            // and the older file's retirement); one that was cancelled or
            // failed, which it has said, keeps the editor open.
            cStageEditWnd* w = m_lpStageEditWnd;
            // Without a live stage editor window the stage is saved through SaveStageFile
            // directly.
            const int saved = w && cNativeWnd::IsLiveWnd(w->m_hWnd) ? w->SaveStage(1) : SaveStageFile(nullptr, 1);
            if (!saved)
                return false;
            StageDoc.m_bModified = 0;
        }
    }
    if (StageDoc.m_bCommonModified) {
        int answer = AskSave("コモンパレット");
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            if (!SaveOrStay(CommonPalette.SaveFile(ProjectPath(kPathCommonPalette)), g_szProjectPath[kPathCommonPalette]))
                return false;
            StageDoc.m_bCommonModified = 0;
        }
    }
    if (StageDoc.m_bWorldMapModified) {
        int answer = AskSave("ワールドマップ");
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES) {
            if (!SaveOrStay(WorldMap.SaveFile(ProjectPath(kPathWorldMap)), g_szProjectPath[kPathWorldMap]))
                return false;
            StageDoc.m_bWorldMapModified = 0;
        }
    }
    return true;
}

void cAppFrame::HideEditor()
{
    // The frame itself is never shown on this platform, so there is no
    // frame to minimise: the minimised stage editor window stands for the
    // program until it is restored.
    if (g_nEditMode == 0) {
        cStageEditWnd* w = m_lpStageEditWnd;
        // Only a window that is already minimised is hidden; one in normal view stays where it is
        // when another program becomes active. The flag is written again afterwards so that it is
        // 1 whatever HideAll did to it.
        if (w && w->m_bInitialized && w->m_bMinimized) {
            w->HideAll();
            w->m_bMinimized = 1;
        }
    } else if (g_nEditMode == 1) {
        cWorldMapEditWnd* w = m_lpStageEditWnd ? m_lpStageEditWnd->m_lpWorldMapWnd : nullptr;
        if (w && w->m_bInitialized && w->m_bMinimized) {
            w->HideAll();
            w->m_bMinimized = 1;
        }
    }
}

void cAppFrame::RestoreEditor()
{
    // Set even when no window was minimised. The next idle pass that gets as far as the focus step
    // clears it and focuses the window of the current edit mode.
    g_bRestoreFocus = 1;
    if (g_nEditMode == 0) {
        cStageEditWnd* w = m_lpStageEditWnd;
        if (w && w->m_bInitialized && w->m_bMinimized) {
            w->ShowAll();
            w->m_bMinimized = 0;
        }
    } else if (g_nEditMode == 1) {
        cWorldMapEditWnd* w = m_lpStageEditWnd ? m_lpStageEditWnd->m_lpWorldMapWnd : nullptr;
        if (w && w->m_bInitialized && w->m_bMinimized) {
            w->ShowAll();
            w->m_bMinimized = 0;
        }
    }
}

void cAppFrame::OnCopyData(uintptr_t, const COPYDATASTRUCT* cds)
{
    if (!cds || cds->cbData != 4 || !cds->lpData)
        return;
    int32_t value = 0;
    std::memcpy(&value, cds->lpData, sizeof value);
    // A start notice (dwData 1) gets through DeliverTestPlayNotice but stops here, as does an end
    // notice whose value is 0.
    if (cds->dwData != 0 || value == 0)
        return;
    if (!g_bGameRunning) {
        ReportLog("テストプレイ: テストプレイ中でない終了通知を無視しました");
        return;
    }
    ReportLog("テストプレイ: 終了通知を受け取りました");
    EndTestPlay();
}

void cAppFrame::EndTestPlay()
{
    // The undo history is allocated before the undo buttons and menu are updated below.
    if (!StageDoc.m_strPath.empty())
        StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    g_bGameRunning = 0;
    if (g_lpStageEditWnd && cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd)) {
        g_lpStageEditWnd->UpdateUndoButtons();
        g_lpStageEditWnd->UpdateUndoMenu();
        SysWnd().SetActiveWindow(g_lpStageEditWnd->m_hWnd);
    }
    // If the last WM_ACTIVATEAPP reported 0, the editor stays inactive after the test play instead
    // of idling behind another program.
    g_bAppActive = m_bAppActivated;
}

void cAppFrame::DeleteStageEditWnd()
{
    // Cleared before the delete, so code reached from the window's destructor cannot get at the
    // dying window through the global. A global that names a different window is left alone.
    if (g_lpStageEditWnd == m_lpStageEditWnd)
        g_lpStageEditWnd = nullptr;
    delete m_lpStageEditWnd;
    m_lpStageEditWnd = nullptr;
}

cStageEditWnd* cAppFrame::CreateStageEditWnd()
{
    DeleteStageEditWnd();
    // Only the member is set here; storing the window in g_lpStageEditWnd is up to the caller, as
    // RebuildWindows does. The global manager stands in when the frame has none of its own.
    m_lpStageEditWnd = new cStageEditWnd(IDD_STAGE_EDIT, m_hWnd, 1, m_lpWndManager ? m_lpWndManager : &WndManager);
    m_lpStageEditWnd->Create(0, true);
    return m_lpStageEditWnd;
}

void cAppFrame::RebuildWindows(int mode)
{
    DeleteStageEditWnd();
    if (mode != 1)
        return;
    // Copied out before Reset and put back after it, so the new window finds the same stage path
    // and open state.
    std::string path = StageDoc.m_strPath;
    int32_t open = StageDoc.m_bStageOpen;
    // The unsaved state of the common palette and the world map outlives
    // the window, or the end of the editor would not offer to save them.
    int32_t commonModified = StageDoc.m_bCommonModified;
    int32_t mapModified = StageDoc.m_bWorldMapModified;
    StageDoc.Reset();
    StageDoc.m_strPath = path;
    StageDoc.m_bStageOpen = open;
    StageDoc.m_bCommonModified = commonModified;
    StageDoc.m_bWorldMapModified = mapModified;
    MouseTrack.Reset();
    // The global is set before the palette windows are created, since DeleteStageEditWnd has left
    // it null until now.
    g_lpStageEditWnd = CreateStageEditWnd();
    g_lpStageEditWnd->CreatePaletteWindows();
    if (cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd))
        SysWnd().SetFocus(g_lpStageEditWnd->m_hWnd);
}

void DeliverTestPlayNotice(const sNotice& notice)
{
    if (notice.data.size() != 4 ||
        (notice.dwData != COPYDATA_TESTPLAY_END && notice.dwData != COPYDATA_TESTPLAY_START))
        return;
    COPYDATASTRUCT cds;
    cds.dwData = notice.dwData;
    cds.cbData = 4;
    cds.lpData = notice.data.data();
    // Sent rather than posted: cds lives on this stack and points into the notice's data, so the
    // frame must be done with both before this function returns.
    SendMessage(g_hMainWnd, WM_COPYDATA, 0, reinterpret_cast<intptr_t>(&cds));
}

// cAppFrame: the editor's hidden application frame. It owns the stage editor
// window, ends the program (every close request comes here and goes through
// the exit confirmation and the save questions), follows the activation of
// the application, rebuilds the stage editor window on request and takes the
// game player's test-play notices. UI thread only.
#pragma once

#include "common/MainWnd.h"

#include <cstdint>
#include <functional>

class cStageEditWnd;

// The test-play notice as the frame receives it (WM_COPYDATA).
constexpr uint32_t WM_COPYDATA = 0x004A;
struct COPYDATASTRUCT {
    uintptr_t dwData = 0; // 0 test play ended, 1 test play started
    uint32_t cbData = 0;  // bytes at lpData
    const void* lpData = nullptr;
};

// What ends the message loop once the frame is destroyed (the editor's main
// loop installs it; by default nothing happens).
void SetQuitHandler(std::function<void(int)> handler);
void PostQuitMessage(int exitCode);

// Asks the frame to rebuild the stage editor window for the current stage
// (posted, since the window that asks is the one deleted).
void RequestRebuildWindows();

class cAppFrame : public cMainWnd {
public:
    cAppFrame() = default;
    ~cAppFrame() override;

    void Init(int resID, HWND parent, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCreate(uintptr_t wParam, intptr_t lParam) override;

    // Makes a new stage editor window (deleting the current one) and shows it.
    cStageEditWnd* CreateStageEditWnd();
    // Mode 1: a new stage editor window for the current stage; any other
    // mode only deletes the current one.
    void RebuildWindows(int mode);
    void RestoreEditor();
    // An end notice acts only while a test play runs: a stray one, from
    // any process of the user, changes nothing.
    void OnCopyData(uintptr_t wParam, const COPYDATASTRUCT* cds);
    // What the end of a test play gives back: the undo history of an open
    // stage, the stage editor window activated, the next test play allowed,
    // and the idle pass as far as the editor is still the active program.
    void EndTestPlay();

    // The questions before the editor ends: the open stage (unless it may be
    // half-read), the common palette, the world map; each Yes saves. False
    // when the user cancelled or a save failed (the editor stays open).
    bool ConfirmSaves();
    // Deletes the stage editor window and everything it owns.
    void DeleteStageEditWnd();

    cStageEditWnd* m_lpStageEditWnd = nullptr;
    // What the last WM_ACTIVATEAPP said: whether the editor is the active
    // program (g_bAppActive is held at 0 while a test play runs).
    int m_bAppActivated = 0;

private:
    void HideEditor();
    void OnClose();
    // A close that came while modal dialogs run: they end one by one from
    // the innermost (as cancelled), and the close comes again once none
    // runs.
    void CloseAfterModalDialogs();
    void UnwindModalDialogs();

    bool m_bCloseAfterModal = false;
};

extern cAppFrame AppFrame;

struct sNotice;
// Hands a frame of the test-play channel to the frame window as WM_COPYDATA:
// only frames of 4 bytes with dwData 0 (ended) or 1 (started); anything else
// is dropped.
void DeliverTestPlayNotice(const sNotice& notice);

/*
 * Does the editor's work between messages: it restores the focus, runs the frames of all managed
 * windows and redraws previews. Everything is reached through g_lpStageEditWnd, so without that
 * window a pass does nothing. RestoreEditor and Idle share g_bRestoreFocus as a one-time request.
 */
#include "editor/app/AppIdle.h"

#include "common/NativeWnd.h"
#include "common/PropSheet.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/database/DatabaseSheet.h"

cAppIdle AppIdle;

bool cAppIdle::NeedsPacing() const
{
    // Only the database window's animation-set and animation pages animate.
    const cDatabaseSheet* sheet = g_lpStageEditWnd ? g_lpStageEditWnd->m_lpDatabaseSheet : nullptr;
    return sheet && sheet->ShowsMovingSample();
}

int cAppIdle::Idle()
{
    if (!g_lpStageEditWnd)
        return 1;
    // Clearing the flag here ends idling until a WM_ACTIVATEAPP or the end of a test play sets it
    // again.
    if (g_bAppActive && m_IsGameFullScreen && m_IsGameFullScreen()) {
        g_bAppActive = 0;
        return 1;
    }
    if (g_bRestoreFocus) {
        // Cleared even if the window turns out to be missing, so the request is not repeated on
        // later passes.
        g_bRestoreFocus = 0;
        cWnd* front = g_lpStageEditWnd;
        if (g_nEditMode == 1)
            front = g_lpStageEditWnd->m_lpWorldMapWnd;
        if (front && cNativeWnd::IsLiveWnd(front->m_hWnd))
            SysWnd().SetFocus(front->m_hWnd);
    }
    WndManager.FrameAll();
    // The open entry data window's current page, from the palette window
    // that opened it: its previews follow what the page holds now.
    cStageEditWnd* w = g_lpStageEditWnd;
    for (cPltWnd* plt : {w->m_lpStageBlockPlt, w->m_lpStageCharaPlt, w->m_lpStageItemPlt, w->m_lpCommonBlockPlt,
                         w->m_lpCommonCharaPlt, w->m_lpCommonItemPlt}) {
        if (!plt)
            continue;
        // The first entry pointer that is set decides which sheet is drawn.
        cPropSheet* sheet = plt->m_lpBlocks   ? plt->m_lpBlockSheet
                            : plt->m_lpCharas ? plt->m_lpCharaSheet
                                              : plt->m_lpItemSheet;
        if (sheet)
            sheet->DrawPage();
    }
    if (cDatabaseSheet* sheet = g_lpStageEditWnd->m_lpDatabaseSheet)
        sheet->UpdateSample(1);
    return 1;
}

#include "editor/app/AppIdle.h"

#include "common/NativeWnd.h"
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
    if (g_bAppActive && m_IsGameFullScreen && m_IsGameFullScreen()) {
        g_bAppActive = 0;
        return 1;
    }
    if (g_bRestoreFocus) {
        g_bRestoreFocus = 0;
        cWnd* front = g_lpStageEditWnd;
        if (g_nEditMode == 1)
            front = g_lpStageEditWnd->m_lpWorldMapWnd;
        if (front && cNativeWnd::IsLiveWnd(front->m_hWnd))
            SysWnd().SetFocus(front->m_hWnd);
    }
    WndManager.FrameAll();
    if (cDatabaseSheet* sheet = g_lpStageEditWnd->m_lpDatabaseSheet)
        sheet->UpdateSample(1);
    return 1;
}

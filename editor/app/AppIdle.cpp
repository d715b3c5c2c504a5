#include "editor/app/AppIdle.h"

#include "common/NativeWnd.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"

cAppIdle AppIdle;

bool cAppIdle::NeedsPacing() const
{
    // Only the database window's animation-set and animation pages animate.
    return false;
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
        if (g_nEditMode == 0 && cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd))
            SysWnd().SetFocus(g_lpStageEditWnd->m_hWnd);
    }
    WndManager.FrameAll();
    return 1;
}

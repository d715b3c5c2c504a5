/*
 * Holds the editor's shared state with its values before start-up, and asks the question that
 * confirms an exit.
 */
#include "editor/app/EditorState.h"

#include "common/MessageBox.h"

HWND g_hMainWnd = nullptr;
int g_bAppActive = 0;
int g_nEditMode = 0;
int g_bRestoreFocus = 0;
cStageEditWnd* g_lpStageEditWnd = nullptr;
bool g_bEditorStarted = false;
int g_bGameRunning = 0;

bool ConfirmExit()
{
    return SysMessageBox("終了しますか？\n", "終了確認", MB_YESNO) == IDYES;
}

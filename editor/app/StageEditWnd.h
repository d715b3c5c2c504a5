// cStageEditWnd: the stage editor window (dialog 104), the editor's main
// window. For now it is an empty window of the stage editor's default size;
// its menu, toolbar, view and palette windows are still to come. Closing it
// asks the frame to end the editor, with the frame's questions.
#pragma once

#include "common/Dlg.h"

constexpr int IDD_STAGE_EDIT = 104;

// Registers the window's template.
void RegisterStageEditTemplate();

class cStageEditWnd : public cDlg {
public:
    // parent: the frame window that owns it; kind 1 (modeless).
    cStageEditWnd(int resID, HWND parent, int kind, cWndManager* manager);
    ~cStageEditWnd() override;

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // The palette, group and tool windows it owns (none yet).
    void CreatePaletteWindows() {}
    // Hides or shows the editor's windows together (the minimise of the
    // editor as a whole).
    void HideAll();
    void ShowAll();

    // Set while the user has minimised the editor.
    int m_bMinimized = 0;
};

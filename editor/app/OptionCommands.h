// The stage editor window's commands for the system settings, the project
// options and the stage and edit options (menu "プロジェクト" and "ステージ").
#pragma once

class cStageEditWnd;

// The two sheets are modeless: every managed window is hidden and disabled
// while one is open, and the sheet calls the window back when it closes.
void OpenSystemSheet(cStageEditWnd* wnd);
void OpenPrjOptionSheet(cStageEditWnd* wnd);
// The two dialogs run modally with the other windows disabled and are
// deleted when they end.
void RunStageOptionDlg(cStageEditWnd* wnd);
void RunEditOptionDlg(cStageEditWnd* wnd);
// The window goes: its sheets and dialogs go first, while it is whole.
void ReleaseOptionWindows(cStageEditWnd* wnd);
// Registers the templates of the sheets' pages and of the two dialogs.
void RegisterOptionTemplates();

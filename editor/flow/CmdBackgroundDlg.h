// cCmdBackgroundDlg "背景の変更" (dialog 240): the command that shows, hides
// or flips one of the stage's eight background layers (1 .. 8).
//
// The same dialog edits item commands (item type 18). A new command shows
// layer 1, takes no time and runs in parallel. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_BACKGROUND = 240;
enum : int {
    IDC_CMDBACK_LAYER = 1259,
    IDC_CMDBACK_MODE = 1261,
};

class cCmdBackgroundDlg : public cCommandDlg {
public:
    cCmdBackgroundDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    // Nothing depends on another control.
    void UpdateEnable() override {}

private:
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(1);
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
};

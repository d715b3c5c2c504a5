// cCmdFlowDlg: "フローの操作" (dialog 225), the command that starts, ends,
// pauses, resumes or deletes flows of its character: the operation, the
// flows it acts on (this flow, every other flow, or the flows of an ID)
// and the ID, enabled only for "IDで指定". A new command runs in parallel
// and takes no time.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_FLOW = 225;
enum : int { IDC_CMDFLOW_OP = 1178, IDC_CMDFLOW_TARGET = 11175, IDC_CMDFLOW_ID = 1096 };

class cCmdFlowDlg : public cCommandDlg {
public:
    cCmdFlowDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

private:
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(3);
};

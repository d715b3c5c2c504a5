// cCmdItemFlowDlg: "フローの変更" (dialog 217), the item command that adds
// flows to the taker, changes the flows of an ID or deletes flows (all, or
// those of an ID). "フローの設定" opens the flow page alone, modally, on
// the command's nested flows (a new list gets one default flow first);
// while it runs this dialog is disabled and the stage document names the
// nested list, the operation and the ID shown (m_lpItemFlows,
// m_nItemFlowOp, m_nItemFlowId). The flows the page writes back stay in
// the command whatever this dialog ends with.
#pragma once

#include "editor/flow/CommandDlg.h"

class cCharaFlowPage;

constexpr int IDD_CMD_ITEM_FLOW = 217;
enum : int { IDC_ITEMFLOW_OP = 1178, IDC_ITEMFLOW_ID = 1096, IDC_ITEMFLOW_SET = 1179 };

// The operations and the flow IDs of the dialog's combo boxes.
const std::string* ItemFlowOperations();
const std::string* ItemFlowIDs();

class cCmdItemFlowDlg : public cCommandDlg {
public:
    cCmdItemFlowDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);
    ~cCmdItemFlowDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

    cCharaFlowPage* m_lpFlowPage = nullptr; // the nested flow page while it runs

protected:
    void OnDlgCommand(uintptr_t wParam) override;

private:
    void RunFlowPage();

    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(1);
};

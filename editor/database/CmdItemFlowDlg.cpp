/*
 * Edits the operation and the ID of an item command in two combo boxes and opens a modal flow page
 * on the flow list nested in that command. The combos are bound to Param(0) and Param(1), while
 * the enabled state and the nested page go by the values shown at that moment. List, operation and
 * ID are handed over through StageDoc, so RunFlowPage fills those fields before it makes the page
 * and clears the list pointer on each way out.
 */
#include "editor/database/CmdItemFlowDlg.h"

#include "editor/app/StageDoc.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/FlowPage.h"
#include "platform/system/Text.h"

#include <new>

const std::string* ItemFlowOperations()
{
    static const std::string table[] = {SJ("追加"), SJ("変更"), SJ("削除"), ""};
    return table;
}

const std::string* ItemFlowIDs()
{
    static const std::string table[] = {
        SJ("全て削除"), "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N",           "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "",
    };
    return table;
}

cCmdItemFlowDlg::cCmdItemFlowDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-item-flow";
    m_cgCombo[0].m_Info.Set(IDC_ITEMFLOW_OP, &Param(0), ItemFlowOperations(), 0);
    m_cgCombo[1].m_Info.Set(IDC_ITEMFLOW_ID, &Param(1), ItemFlowIDs(), 0);
    m_cgButton[0].m_Info.Set(IDC_ITEMFLOW_SET);
}

cCmdItemFlowDlg::~cCmdItemFlowDlg()
{
    delete m_lpFlowPage;
    m_lpFlowPage = nullptr;
}

void cCmdItemFlowDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetText(SJ("フローの変更"));
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgButton);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdItemFlowDlg::UpdateEnable()
{
    // Operation 0 (追加) turns the ID combo off and operation 2 (削除) turns the flow button off;
    // operation 1 leaves both on.
    const int op = ShownCombo(IDC_ITEMFLOW_OP, Param(0));
    EnableCtrl(this, IDC_ITEMFLOW_ID, op != 0);
    EnableCtrl(this, IDC_ITEMFLOW_SET, op != 2);
}

void cCmdItemFlowDlg::OnDlgCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_ITEMFLOW_SET && HIWORD(wParam) == BN_CLICKED)
        RunFlowPage();
}

void cCmdItemFlowDlg::RunFlowPage()
{
    cEdCommand& cmd = Command();
    StageDoc.m_lpItemFlows = &cmd.m_Flow;
    StageDoc.m_nItemFlowOp = ShownCombo(IDC_ITEMFLOW_OP, Param(0));
    StageDoc.m_nItemFlowId = ShownCombo(IDC_ITEMFLOW_ID, Param(1));
    if (cmd.m_Flow.empty())
        cmd.m_Flow.push_back(cEdFlow());
    m_lpFlowPage = new (std::nothrow) cCharaFlowPage(IDD_CHARA_FLOW, this, m_lpWndManager, 1);
    if (!m_lpFlowPage) {
        StageDoc.m_lpItemFlows = nullptr;
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return;
    }
    Enable(false);
    // Taken before DoModal because this dialog may be destroyed while the page runs. Once the
    // token has expired no member may be touched, and the destructor has already deleted the page,
    // so only StageDoc is reset.
    const std::weak_ptr<const bool> life = LifeToken();
    m_lpFlowPage->DoModal(0);
    if (life.expired()) {
        StageDoc.m_lpItemFlows = nullptr;
        return;
    }
    delete m_lpFlowPage;
    m_lpFlowPage = nullptr;
    StageDoc.m_lpItemFlows = nullptr;
    Enable(true);
}

// cCharaFlowPage: page "4" (dialog 201) of the character data window, the
// character's flows. Four record lists: the flows (at least one, at most
// 999), and for the selected flow its basic conditions (0 .. 99), its key
// conditions (0 .. 99) and its commands (0 .. 999), each command shown as
// its one-line summary. Commands are inserted and edited through the
// command picker.
//
// The flow list edits m_vFlows, a copy of m_Data's flows, through the work
// copy m_Flow that every value control and the three inner lists are bound
// to. After every change (a value control, an insert, edit, delete or
// clipboard command of an inner list) m_Flow is written back into the
// selected flow at once, so the flow list's line follows; storing the page
// (leaving it, OK) copies m_vFlows into m_Data's flows.
//
// Made with kind 1 the same page runs alone as the modal dialog
// "フローデータ" on the nested flows of an item command
// (StageDoc.m_lpItemFlows, with the command's operation and flow ID in
// m_nItemFlowOp and m_nItemFlowId): OK copies the flows back and ends with
// 1, "ｷｬﾝｾﾙ" ends with 0; there is no stepping, preview or inheritance, and
// for the operation "変更" the ID is the command's and cannot be chosen.
//
// The four lists' clipboards live in the stage document, so they survive
// the window. The stage document names the flow page made last
// (m_lpFlowPage) until it goes. UI thread only.
#pragma once

#include "data/EdFlow.h"
#include "editor/flow/CharaPage.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/KeyCondDlg.h"
#include "editor/flow/CmdSummary.h"

#include <string>

class cCommandPickerDlg;

enum : int {
    IDC_FLOW_LIST = 1082,
    IDC_FLOW_INSERT = 1066,
    IDC_FLOW_DELETE = 1067,
    IDC_FLOW_ID = 1096,
    IDC_FLOW_GROUP = 1097,
    IDC_FLOW_TIMING = 1089,
    IDC_FLOW_TEST_ONLY = 1416,
    IDC_FLOW_NOTE = 1417,
    IDC_FLOW_CONDS = 1086,
    IDC_FLOW_COND_INSERT = 1083,
    IDC_FLOW_COND_EDIT = 1084,
    IDC_FLOW_COND_DELETE = 1085,
    IDC_FLOW_COND_JUDGE = 1087,
    IDC_FLOW_COND_LATCH = 1088,
    IDC_FLOW_KEYS = 1094,
    IDC_FLOW_KEY_INSERT = 1091,
    IDC_FLOW_KEY_EDIT = 1092,
    IDC_FLOW_KEY_DELETE = 1093,
    IDC_FLOW_KEY_EASE = 1081,
    IDC_FLOW_KEY_REPEAT = 1433,
    IDC_FLOW_COMMANDS = 1095,
    IDC_FLOW_CMD_INSERT = 1068,
    IDC_FLOW_CMD_EDIT = 1070,
    IDC_FLOW_CMD_DELETE = 1069,
    IDC_FLOW_INHERIT = 1024,
    IDC_FLOW_OK = 1000,
    IDC_FLOW_CANCEL = 1001,
    IDC_FLOW_TEST = 1046,
};
// The popups' "新規挿入" of the condition, key-condition and command lists,
// and their insert key (Ctrl+I).
enum : int {
    ID_FLOW_COND_INSERT_NEW = 40106,
    ID_FLOW_KEY_INSERT_NEW = 40111,
    ID_FLOW_CMD_INSERT_NEW = 40119,
    ID_FLOW_COND_INSERT_KEY = 40034,
    ID_FLOW_KEY_INSERT_KEY = 40036,
    ID_FLOW_CMD_INSERT_KEY = 40101,
};

// The line of a flow: "×<commands> <ID> <group>" ("-" for none).
void FlowText(std::string& out, int index, cEdFlow* flow);
// The line of a key condition: the press duration, then the pressed keys
// joined by the judge type's sign ("1～10 ： ← + Z ").
void KeyCondText(std::string& out, int index, cEdKeyCond* key);
// The line of a command: its summary.
void CommandText(std::string& out, int index, cEdCommand* cmd);

class cCharaFlowPage : public cCharaPage, public cCondListOwner {
public:
    // kind 2 inside the character data window, 1 alone on an item
    // command's nested flows.
    cCharaFlowPage(int resID, cDlg* owner, cWndManager* manager, int kind = 2);
    ~cCharaFlowPage() override;

    // rec null: the nested flows of StageDoc.m_lpItemFlows.
    void SetData(cEdChara* rec) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnabling() override;
    cCtrl* CondListCtrl() override { return &m_cgConds.m_Ctrl; }

    bool IsNested() const { return m_bNested; }
    cCtrlList<cEdCommand>& CommandList() { return m_cgCommands.m_Ctrl; }
    cCtrlList<cEdFlow>& FlowList() { return m_cgFlows.m_Ctrl; }

    cVector<cEdFlow> m_vFlows;
    cEdFlow m_Flow;
    const CMDTEXTPROC* m_apfnCmdText = g_apfnCharaCmdText;

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void OnPageCommand(uintptr_t wParam, intptr_t lParam) override;
    void OnContextMenu(intptr_t lParam) override;
    void AfterStep() override;
    void OnPageDestroy() override;

private:
    // The note and the group's enabling for the timing shown.
    void OnTimingChanged();
    // The value controls stored into m_Flow, m_Flow into the selected flow.
    void WriteBackFlow();
    // Every control but the flow list loaded again (a new flow selected).
    void ReloadFlow();
    void SelectFirstRecords();
    void InsertCommand();
    void EditCommand();
    // A record inserted at the selection and edited with dialog D; it
    // stays only when the dialog is confirmed. Then the flow is written
    // back either way.
    template <class T, class D>
    void InsertWith(cCtrlList<T>& list, cVector<T>& records, D*& holder, int dialogID, int flow, bool centred);
    template <class T, class D>
    void EditWith(cCtrlList<T>& list, cVector<T>& records, D*& holder, int dialogID, int flow, bool centred);
    bool OnListCommand(uintptr_t wParam);
    void OnOK();

    bool m_bNested = false;
    cCtrlGroup<cCtrlList<cEdFlow>, CTRL_LIST_INFO<cEdFlow>> m_cgFlows;
    cCtrlGroup<cCtrlList<cEdCond>, CTRL_LIST_INFO<cEdCond>> m_cgConds;
    cCtrlGroup<cCtrlList<cEdKeyCond>, CTRL_LIST_INFO<cEdKeyCond>> m_cgKeys;
    cCtrlGroup<cCtrlList<cEdCommand>, CTRL_LIST_INFO<cEdCommand>> m_cgCommands;
    cVector<cCharaComboGroup<int8_t>> m_cgCombo = cVector<cCharaComboGroup<int8_t>>(4);
    cVector<cCharaCheckGroup> m_cgCheck = cVector<cCharaCheckGroup>(3);
    cVector<cCharaEditGroup<int8_t>> m_cgEdit = cVector<cCharaEditGroup<int8_t>>(1);
    cVector<cCharaButtonGroup> m_cgButton = cVector<cCharaButtonGroup>(14);
    cCharaStaticGroup m_cgNote;
    cCondTypeDlg* m_lpCondDlg = nullptr; // the condition chooser while it runs
    cKeyCondDlg* m_lpKeyCondDlg = nullptr; // the key condition dialog while it runs
    cCommandPickerDlg* m_lpPicker = nullptr; // the command picker while it runs
};

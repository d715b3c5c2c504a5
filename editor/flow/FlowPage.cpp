/*
 * Edits the flows of a character or, when kind is 1, a list taken from StageDoc.m_lpItemFlows in a
 * window of its own. The flow list loads the selected flow into the work copy m_Flow, and the
 * value controls and three inner lists are bound to m_Flow, not to the stored flow. A change
 * therefore has to pass through WriteBackFlow to reach the list, while a new selection travels the
 * other way through ReloadFlow. Commands arrive in OnPageCommand, and the lists' clipboards are
 * carried from page to page in StageDoc.
 */
#include "editor/flow/FlowPage.h"

#include "common/WndManager.h"
#include "data/LabelTables.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CondText.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {

// The largest client area of the page run alone (its template is smaller).
constexpr int kNestedMaxW = 1280;
constexpr int kNestedMaxH = 1024;

constexpr int kAlways = 0;      // timing "常時"
constexpr int kOnDeath = 3;     // "死亡した時"
constexpr int kBeforeStart = 18; // "ステージ開始前"
constexpr int kInheritFlag = 36;

// Lists what the inheritance box locks, the flow list included. OnPageCommand checks the box as
// well, so a new editing control needs both its id here and the check there.
const INHERITGROUP kInherit[] = {
    {IDC_FLOW_INHERIT,
     kInheritFlag,
     {IDC_FLOW_INSERT, IDC_FLOW_DELETE, IDC_FLOW_LIST, IDC_FLOW_TIMING, IDC_FLOW_GROUP, IDC_FLOW_ID,
      IDC_FLOW_TEST_ONLY, IDC_FLOW_COND_INSERT, IDC_FLOW_COND_EDIT, IDC_FLOW_COND_DELETE, IDC_FLOW_CONDS,
      IDC_FLOW_COND_JUDGE, IDC_FLOW_COND_LATCH, IDC_FLOW_KEY_INSERT, IDC_FLOW_KEY_EDIT, IDC_FLOW_KEY_DELETE,
      IDC_FLOW_KEYS, IDC_FLOW_KEY_EASE, IDC_FLOW_KEY_REPEAT, IDC_FLOW_CMD_INSERT, IDC_FLOW_CMD_EDIT,
      IDC_FLOW_CMD_DELETE, IDC_FLOW_COMMANDS}},
};

// The controls bound to the selected flow's own values.
const int kValueCtrls[] = {IDC_FLOW_ID,         IDC_FLOW_GROUP,      IDC_FLOW_TIMING,   IDC_FLOW_TEST_ONLY,
                           IDC_FLOW_COND_JUDGE, IDC_FLOW_COND_LATCH, IDC_FLOW_KEY_EASE, IDC_FLOW_KEY_REPEAT};

// The constructor gives entry i to m_cgButton[i], so m_cgButton needs at least as many groups as
// there are ids here.
const int kButtons[] = {IDC_FLOW_INSERT,     IDC_FLOW_DELETE,     IDC_FLOW_COND_INSERT, IDC_FLOW_COND_EDIT,
                        IDC_FLOW_COND_DELETE, IDC_FLOW_KEY_INSERT, IDC_FLOW_KEY_EDIT,    IDC_FLOW_KEY_DELETE,
                        IDC_FLOW_CMD_INSERT,  IDC_FLOW_CMD_EDIT,   IDC_FLOW_CMD_DELETE,  IDC_FLOW_OK,
                        IDC_FLOW_CANCEL,      IDC_FLOW_TEST};

// Selects the controls whose change makes OnPageCommand write the flow back. The lists are not
// among them because their own cases handle them.
bool IsValueCtrl(int id)
{
    return std::find(std::begin(kValueCtrls), std::end(kValueCtrls), id) != std::end(kValueCtrls);
}

// The position is the index into a record's m_Key, so the order must match the stored keys.
const char* const kKeyNames[cEdKeyCond::kKeyCount] = {
    "方n", "←", "→", "↑", "↓", "←↑", "←↓", "→↑", "→↓", "方向", "アn", "Z", "X", "C", "V", "A", "S", "D", "F",
};

// The CP932 form of a UTF-8 program text, converted once per text.
const std::string& Cp932(const char* utf8)
{
    // Keyed by the address, not by the characters: pass only string literals, since a reused
    // buffer would return the text converted first. References stay valid because an unordered_map
    // does not move its elements when it grows.
    static std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(utf8);
    if (it == cache.end())
        it = cache.emplace(utf8, SJ(utf8)).first;
    return it->second;
}

} // namespace

// --- List lines ---------------------------------------------------------------

void FlowText(std::string& out, int, cEdFlow* flow)
{
    out.clear();
    if (!flow)
        return;
    // A flow with three commands reads "×3", then the names of its ID and its group.
    AppendFormat(out, "%s%d %s %s", Cp932("×").c_str(), static_cast<int>(flow->m_Command.size()),
                 LabelAt(g_strFlowID, flow->m_nID).c_str(), LabelAt(g_strFlowGroup, flow->m_nGroup).c_str());
}

void KeyCondText(std::string& out, int, cEdKeyCond* key)
{
    out.clear();
    if (!key)
        return;
    if (key->m_bPressUnbounded)
        out += Cp932("1～∞ ： ");
    else
        AppendFormat(out, Cp932("%s%d～%d ： ").c_str(), "", key->m_nPressMin, key->m_nPressMax);
    static const char* const kJoiners[] = {"+", "･", "/"};
    // A judge value outside 0 to 2 joins the keys with an empty text instead of reading past
    // kJoiners.
    const std::string& joiner =
        key->m_nJudge >= 0 && key->m_nJudge < 3 ? Cp932(kJoiners[key->m_nJudge]) : g_strEmptyLabel;
    // Tells whether a joiner has to be cut at the end. For "←" and "Z" joined by "+" the loop
    // leaves "← + Z + ", and the cut of joiner size + 1 bytes leaves "← + Z ". Without a key the
    // cut would eat into the time range written before the loop.
    bool any = false;
    // Bounded by both the record's keys and the name table, so a record of another length is not
    // read past its end.
    const size_t keys = std::min<size_t>(key->m_Key.size(), cEdKeyCond::kKeyCount);
    for (size_t i = 0; i < keys; ++i) {
        // Only a key stored as exactly 1 is named; any other value leaves it out of the line.
        if (key->m_Key[i] != 1)
            continue;
        out += Cp932(kKeyNames[i]);
        out += ' ';
        out += joiner;
        out += ' ';
        any = true;
    }
    // The joiner after the last key goes with its space.
    if (any)
        out.erase(out.size() - joiner.size() - 1);
}

void CommandText(std::string& out, int, cEdCommand* cmd)
{
    out.clear();
    if (cmd)
        CommandSummary(out, *cmd, g_apfnCharaCmdText, kCharaCmdTextCount);
}

// --- The page -------------------------------------------------------------------

cCharaFlowPage::cCharaFlowPage(int resID, cDlg* owner, cWndManager* manager, int kind)
    : cCharaPage(resID, owner, manager, CHARA_PAGE_FLOW, kind), m_bNested(kind == 1)
{
    m_strName = m_bNested ? "flow-data" : "chara-flow";
    // Alone, the page is a window of its own at the size of its template:
    // the data window's limits would cut its right part off.
    if (m_bNested)
        SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = kNestedMaxW, .nMaxH = kNestedMaxH, .dwStyle = WS_CHILD});
    StageDoc.m_lpFlowPage = this;
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    AddStepHandlers();
    // Entered as a combo handler, not a button's, so RunValueHandlers also runs it and the note
    // and group state can be set without a user action.
    AddHandler(CTRL_COMBO, IDC_FLOW_TIMING, [this] { OnTimingChanged(); });
    for (size_t i = 0; i < std::size(kButtons); ++i)
        m_cgButton[i].m_Info.Set(kButtons[i]);
    m_cgNote.m_Info.Set(IDC_FLOW_NOTE);
    // A null record selects the item flows in SetData. Called from the constructor, this is the
    // version of this class even if a class derives from it.
    SetData(m_bNested ? nullptr : StageDoc.m_lpEditChara);
}

cCharaFlowPage::~cCharaFlowPage()
{
    // Clears the pointer only while it still names this page, so a page registered later is not
    // lost when an earlier one is destroyed.
    if (StageDoc.m_lpFlowPage == this)
        StageDoc.m_lpFlowPage = nullptr;
}

void cCharaFlowPage::SetData(cEdChara* rec)
{
    if (rec) {
        // A character always has at least one flow.
        if (rec->m_Flow.empty())
            rec->m_Flow.push_back(cEdFlow());
        cCharaPage::SetData(rec);
        return;
    }
    // The flows are copied into m_Data and edited there. Only OnOK copies them back, so closing
    // with Cancel leaves the source list as it was.
    if (StageDoc.m_lpItemFlows)
        m_Data.m_Flow = *StageDoc.m_lpItemFlows;
    // The page needs a flow to select, so an empty list gets a default one. It reaches the source
    // list only through OnOK.
    if (m_Data.m_Flow.empty())
        m_Data.m_Flow.push_back(cEdFlow());
    // Must follow the assignment above, since the flow list's description holds the pointer that
    // m_Flow.Edit() returns, and come before binding, which uses the descriptions.
    DescribeControls();
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        BindControls();
}

void cCharaFlowPage::DescribeControls()
{
    DescribeInheritBoxes(kInheritFlag);
    // The flow list alone is bound to the stored flows and gets m_Flow as its work copy.
    // Everything below points at members of m_Flow, so those addresses stay the same when another
    // flow is selected and only the contents change.
    m_cgFlows.m_Info.Set(IDC_FLOW_LIST, &m_Data.m_Flow.Edit(), &m_vFlows, &m_Flow, 1, FlowText, 1, 1, 999, 0, 1, 0);
    m_cgConds.m_Info.Set(IDC_FLOW_CONDS, nullptr, &m_Flow.m_Cond, nullptr, 1, CondText, 0, 0, 99, 0, 1, 0);
    m_cgKeys.m_Info.Set(IDC_FLOW_KEYS, nullptr, &m_Flow.m_KeyCond, nullptr, 1, KeyCondText, 0, 0, 99, 0, 1, 0);
    m_cgCommands.m_Info.Set(IDC_FLOW_COMMANDS, nullptr, &m_Flow.m_Command, nullptr, 1, CommandText, 0, 0, 999, 0, 1,
                            0);
    m_cgCombo[0].m_Info.Set(IDC_FLOW_ID, &m_Flow.m_nID, g_strFlowID, 0);
    m_cgCombo[1].m_Info.Set(IDC_FLOW_GROUP, &m_Flow.m_nGroup, g_strFlowGroup, 0);
    m_cgCombo[2].m_Info.Set(IDC_FLOW_TIMING, &m_Flow.m_nTiming, g_strFlowTiming, 0);
    m_cgCombo[3].m_Info.Set(IDC_FLOW_COND_JUDGE, &m_Flow.m_nCondJudge, g_strCondJudge, 0);
    m_cgCheck[0].m_Info.Set(IDC_FLOW_TEST_ONLY, &m_Flow.m_bTestPlayOnly);
    m_cgCheck[1].m_Info.Set(IDC_FLOW_COND_LATCH, &m_Flow.m_bCondLatch);
    m_cgCheck[2].m_Info.Set(IDC_FLOW_KEY_REPEAT, &m_Flow.m_bKeyRepeat);
    m_cgEdit[0].m_Info.Set(IDC_FLOW_KEY_EASE, &m_Flow.m_nKeyEase, int8_t(0), int8_t(10), 1090, int8_t(1));
}

void cCharaFlowPage::AttachControls()
{
    // The flow list first: loading it loads the work copy the others show.
    AddCtrl(this, m_cgFlows);
    AddCtrl(this, m_cgConds);
    AddCtrl(this, m_cgKeys);
    AddCtrl(this, m_cgCommands);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgNote);
    cCtrlList<cEdFlow>& flows = m_cgFlows.m_Ctrl;
    flows.SetCommandID(108, 115, 1, 1);
    m_cgConds.m_Ctrl.SetAccelID(110, 40019, 40012, 40017, 0, 0, 0, 40035);
    m_cgConds.m_Ctrl.SetMenuID(116, 40103, 40104, 40105, 0, 0, 0, 40107);
    m_cgKeys.m_Ctrl.SetAccelID(109, 40029, 40022, 40027, 0, 0, 0, 40037);
    m_cgKeys.m_Ctrl.SetMenuID(117, 40108, 40109, 40110, 0, 0, 0, 40112);
    m_cgCommands.m_Ctrl.SetAccelID(112, 40098, 40091, 40096, 0, 0, 0, 40102);
    m_cgCommands.m_Ctrl.SetMenuID(177, 40115, 40116, 40117, 0, 0, 0, 40120);
    // The clipboards start from what the last destroyed page left in StageDoc, so a flow or
    // condition copied in one page can be pasted in a later one. OnPageDestroy is the counterpart.
    flows.m_Clip = StageDoc.m_vFlowClip;
    m_cgConds.m_Ctrl.m_Clip = StageDoc.m_vFlowCondClip;
    m_cgKeys.m_Ctrl.m_Clip = StageDoc.m_vKeyCondClip;
    m_cgCommands.m_Ctrl.m_Clip = StageDoc.m_vFlowCmdClip;
    ShowCtrl(this, IDC_FLOW_TEST, false);
    // Only the page run alone has a title and uses its own OK and Cancel.
    if (m_bNested) {
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->SetText(SJ("フローデータ"));
    } else {
        ShowCtrl(this, IDC_FLOW_OK, false);
        ShowCtrl(this, IDC_FLOW_CANCEL, false);
    }
}

void cCharaFlowPage::BindControls()
{
    BindCtrls(this, m_cgInherit);
    BindCtrl(this, m_cgFlows);
    BindCtrl(this, m_cgConds);
    BindCtrl(this, m_cgKeys);
    BindCtrl(this, m_cgCommands);
    BindCtrls(this, m_cgCombo);
    BindCtrls(this, m_cgCheck);
    BindCtrls(this, m_cgEdit);
}

void cCharaFlowPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCharaPage::OnInitDialog(wParam, lParam);
    // Run alone, the page has no character record, so the controls for stepping through
    // characters, the preview and the inheritance box are hidden.
    if (m_bNested) {
        for (int id : {int(IDC_CHARA_NO), int(IDC_CHARA_PREV), int(IDC_CHARA_NEXT), int(IDC_CHARA_PREVIEW),
                       int(IDC_FLOW_INHERIT)})
            ShowCtrl(this, id, false);
    }
    // The order matters: the selection fills m_Flow, the reload shows it, and the enabling rules
    // then read what the controls show.
    SelectFirstRecords();
    ReloadFlow();
    UpdateEnabling();
}

void cCharaFlowPage::SelectFirstRecords()
{
    // The flow comes first because the other three lists show records of the selected flow.
    m_cgFlows.m_Ctrl.SelectOnly(0, true);
    m_cgConds.m_Ctrl.SelectOnly(0, false);
    m_cgKeys.m_Ctrl.SelectOnly(0, false);
    m_cgCommands.m_Ctrl.SelectOnly(0, false);
}

void cCharaFlowPage::ReloadFlow()
{
    // The flow list is left out because it is the source: its selection has already filled the
    // work copy that the other controls now show.
    LoadControlsExcept(&m_cgFlows.m_Ctrl);
    // The command of "変更" names the flow it changes: its ID is fixed.
    if (m_bNested && StageDoc.m_nItemFlowOp == 1) {
        // Done after the load, which would otherwise put the flow's stored ID back into the combo.
        if (auto* id = dynamic_cast<cCtrlCombo<int8_t>*>(FindCtrl(this, IDC_FLOW_ID)))
            id->SetData(static_cast<int8_t>(StageDoc.m_nItemFlowId));
        EnableCtrl(this, IDC_FLOW_ID, false);
    }
}

void cCharaFlowPage::UpdateEnabling()
{
    cCharaPage::UpdateEnabling();
    // Has to come after the base call: IDC_FLOW_ID belongs to the inheritance group, and an
    // unchecked box would enable it again.
    if (m_bNested && StageDoc.m_nItemFlowOp == 1)
        EnableCtrl(this, IDC_FLOW_ID, false);
}

void cCharaFlowPage::OnTimingChanged()
{
    // Reads the combo rather than m_Flow, which may not have the new choice yet. The stored timing
    // serves only when the combo is missing or shows no item.
    const int timing = ComboData<int8_t>(IDC_FLOW_TIMING, m_Flow.m_nTiming);
    const char* note = " ";
    if (timing == kOnDeath)
        note = "※実行時間0の並列実行コマンド（P-0）のみ実行可";
    else if (timing == kBeforeStart)
        note = "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
    m_cgNote.m_Ctrl.SetText(SJ(note));
    // While the flows are inherited the group combo must stay disabled and keep its value, so only
    // the note is updated.
    if (CheckState(IDC_FLOW_INHERIT) != 0)
        return;
    // Only flows that run always belong to a group.
    if (timing != kAlways)
        if (auto* group = dynamic_cast<cCtrlCombo<int8_t>*>(FindCtrl(this, IDC_FLOW_GROUP)))
            group->SetData(0);
    // Timing 0 opens the group combo. For any other timing it was set to 0 above and is locked
    // here, so no group can be chosen for such a flow.
    EnableCtrl(this, IDC_FLOW_GROUP, timing == kAlways);
}

// Moves data in two steps: the controls are stored into m_Flow, then StoreWork puts m_Flow into
// the flow list. The reverse order would save the old values. The inner lists need no store
// because they edit m_Flow's vectors directly. UpdateItems comes last so that the line texts show
// the new values.
void cCharaFlowPage::WriteBackFlow()
{
    for (cCharaComboGroup<int8_t>& g : m_cgCombo)
        g.m_Ctrl.Store();
    for (cCharaCheckGroup& g : m_cgCheck)
        g.m_Ctrl.Store();
    for (cCharaEditGroup<int8_t>& g : m_cgEdit)
        g.m_Ctrl.Store();
    cCtrlList<cEdFlow>& flows = m_cgFlows.m_Ctrl;
    flows.StoreWork();
    flows.UpdateItems();
}

void cCharaFlowPage::AfterStep()
{
    // The former selection belongs to the record the page has left, so the first flow is selected
    // before the controls are loaded from it.
    SelectFirstRecords();
    ReloadFlow();
}

// Inserts first and asks afterwards: a default record goes into the list, the dialog edits it in
// place, and a result of 0 takes it out again. The dialog holds a pointer into records, so nothing
// may resize that vector while it is open. Without a selected row nothing is inserted.
template <class T, class D>
void cCharaFlowPage::InsertWith(cCtrlList<T>& list, cVector<T>& records, D*& holder, int dialogID, int flow,
                                bool centred)
{
    if (list.GetCurSel() < 0 || !list.InsertNew())
        return;
    const int record = list.GetCurDataIndex();
    if (record < 0 || record >= static_cast<int>(records.size()))
        return;
    EDITINFO info;
    info.lpData = &records[record];
    info.bNew = 1;
    info.bFlow = flow;
    // Centred on the list, or with its corner at the list's.
    const std::weak_ptr<const bool> life = LifeToken();
    const int result = list.EditItem(holder, dialogID, &info, m_lpWndManager, 0, centred, centred ? nullptr : &list);
    // The page can be destroyed while the dialog runs. The list and the records are then gone too,
    // so nothing of them may be touched after this point.
    if (life.expired())
        return;
    // After OK the selection moves on by one, so a further insert follows the new record instead
    // of preceding it.
    if (result)
        list.SelectNext(true);
    else
        list.Delete(list.m_nCur, true);
    list.UpdateItems();
    // Runs after a cancelled insert as well, so the stored flow matches the list in both cases.
    WriteBackFlow();
}

// Unlike InsertWith this adds and removes nothing, and writes back only when the dialog returns
// exactly 1. The operands of && run from left to right, so the life token is tested after the
// dialog has closed and before the page is used.
template <class T, class D>
void cCharaFlowPage::EditWith(cCtrlList<T>& list, cVector<T>& records, D*& holder, int dialogID, int flow,
                              bool centred)
{
    const int record = list.GetCurDataIndex();
    // A row without a record, or an empty list, gives an index outside the vector, and the edit
    // command then does nothing.
    if (record < 0 || record >= static_cast<int>(records.size()))
        return;
    EDITINFO info;
    info.lpData = &records[record];
    info.bFlow = flow;
    const std::weak_ptr<const bool> life = LifeToken();
    if (list.EditItem(holder, dialogID, &info, m_lpWndManager, 0, centred) == 1 && !life.expired())
        WriteBackFlow();
}

void cCharaFlowPage::InsertCommand()
{
    InsertWith(m_cgCommands.m_Ctrl, m_Flow.m_Command, m_lpPicker, IDD_CMD_PICKER, 0, false);
}

void cCharaFlowPage::EditCommand()
{
    EditWith(m_cgCommands.m_Ctrl, m_Flow.m_Command, m_lpPicker, IDD_CMD_PICKER, 0, true);
}

// The lists' clipboard commands; true when one ran.
bool cCharaFlowPage::OnListCommand(uintptr_t wParam)
{
    cCtrlList<cEdFlow>& flows = m_cgFlows.m_Ctrl;
    // A command on the flow list can change which flow is selected, so the other controls must be
    // loaded again. A command on an inner list changes m_Flow itself and needs the opposite
    // direction, a write-back.
    if (flows.OnAccelCommand(wParam) || flows.OnMenuCommand(wParam)) {
        ReloadFlow();
        OnTimingChanged();
        return true;
    }
    cCtrlListBase* inner[] = {&m_cgConds.m_Ctrl, &m_cgKeys.m_Ctrl, &m_cgCommands.m_Ctrl};
    // The first list that accepts the command ends the search, so a command id must not be shared
    // between lists.
    for (cCtrlListBase* list : inner) {
        if (list->OnAccelCommand(wParam) || list->OnMenuCommand(wParam)) {
            list->UpdateItems();
            WriteBackFlow();
            return true;
        }
    }
    return false;
}

void cCharaFlowPage::OnOK()
{
    // The selected flow's latest values may still be only in the controls. They must reach
    // m_Data.m_Flow before it is copied to the item's list below.
    WriteBackFlow();
    StoreControls();
    if (StageDoc.m_lpItemFlows)
        *StageDoc.m_lpItemFlows = m_Data.m_Flow;
    End(1);
}

void cCharaFlowPage::OnPageCommand(uintptr_t wParam, intptr_t)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdFlow>& flows = m_cgFlows.m_Ctrl;
    const bool click = code == BN_CLICKED;
    // Menu and accelerator commands do not come from a button, so disabling the buttons is not
    // enough. The inheritance box is therefore asked again for each editing command.
    const bool editable = CheckState(IDC_FLOW_INHERIT) == 0;
    switch (id) {
    case IDC_FLOW_INSERT:
        if (click && editable && flows.InsertNew()) {
            ReloadFlow();
            OnTimingChanged();
        }
        return;
    case IDC_FLOW_DELETE:
        if (click && editable && flows.Delete()) {
            ReloadFlow();
            OnTimingChanged();
        }
        return;
    case IDC_FLOW_LIST:
        // The list loaded the selected flow into the work copy already.
        if (code == LBN_SELCHANGE) {
            ReloadFlow();
            OnTimingChanged();
        }
        return;
    case IDC_FLOW_COND_INSERT:
    case ID_FLOW_COND_INSERT_NEW:
    case ID_FLOW_COND_INSERT_KEY:
        // The click test applies to the button's id only: BN_CLICKED is 0, and Windows sends a
        // notification code of 1 for an accelerator, so a plain click test would drop the shortcut
        // key.
        if ((click || id != IDC_FLOW_COND_INSERT) && editable)
            InsertWith(m_cgConds.m_Ctrl, m_Flow.m_Cond, m_lpCondDlg, IDD_COND_TYPE, 1, true);
        return;
    case IDC_FLOW_COND_EDIT:
        if (click && editable)
            EditWith(m_cgConds.m_Ctrl, m_Flow.m_Cond, m_lpCondDlg, IDD_COND_TYPE, 1, true);
        return;
    case IDC_FLOW_CONDS:
        if (code == LBN_DBLCLK && editable)
            EditWith(m_cgConds.m_Ctrl, m_Flow.m_Cond, m_lpCondDlg, IDD_COND_TYPE, 1, true);
        return;
    case IDC_FLOW_KEY_INSERT:
    case ID_FLOW_KEY_INSERT_NEW:
    case ID_FLOW_KEY_INSERT_KEY:
        if ((click || id != IDC_FLOW_KEY_INSERT) && editable)
            InsertWith(m_cgKeys.m_Ctrl, m_Flow.m_KeyCond, m_lpKeyCondDlg, IDD_KEY_COND, 0, true);
        return;
    case IDC_FLOW_KEY_EDIT:
        // Key conditions open their dialog directly and pass 0 for the flow flag, which only the
        // condition chooser reads.
        if (click && editable)
            EditWith(m_cgKeys.m_Ctrl, m_Flow.m_KeyCond, m_lpKeyCondDlg, IDD_KEY_COND, 0, false);
        return;
    case IDC_FLOW_KEYS:
        if (code == LBN_DBLCLK && editable)
            EditWith(m_cgKeys.m_Ctrl, m_Flow.m_KeyCond, m_lpKeyCondDlg, IDD_KEY_COND, 0, false);
        return;
    case IDC_FLOW_COND_DELETE:
        if (click && editable && m_cgConds.m_Ctrl.Delete())
            WriteBackFlow();
        return;
    case IDC_FLOW_KEY_DELETE:
        if (click && editable && m_cgKeys.m_Ctrl.Delete())
            WriteBackFlow();
        return;
    case IDC_FLOW_CMD_INSERT:
        if (click && editable)
            InsertCommand();
        return;
    case ID_FLOW_CMD_INSERT_NEW:
    case ID_FLOW_CMD_INSERT_KEY:
        if (editable)
            InsertCommand();
        return;
    case IDC_FLOW_CMD_EDIT:
        if (click && editable)
            EditCommand();
        return;
    case IDC_FLOW_COMMANDS:
        if (code == LBN_DBLCLK && editable)
            EditCommand();
        return;
    case IDC_FLOW_CMD_DELETE:
        if (click && editable && m_cgCommands.m_Ctrl.GetCurSel() >= 0 && m_cgCommands.m_Ctrl.Delete())
            WriteBackFlow();
        return;
    case IDC_FLOW_OK:
        // OK and Cancel end the page only when it runs alone; inside the character window the two
        // commands are swallowed.
        if (click && m_bNested)
            OnOK();
        return;
    case IDC_FLOW_CANCEL:
        // Ends without copying m_Data back, so StageDoc.m_lpItemFlows keeps its former flows.
        if (click && m_bNested)
            End(0);
        return;
    case IDC_FLOW_TEST:
        if (click && m_lpWndManager)
            m_lpWndManager->DebugErrorBoxF("m_cgKeyCondList.m_Ctrl.GetCurSel() = %d", m_cgKeys.m_Ctrl.GetCurSel());
        return;
    default: break;
    }
    // Reached only by ids without a case above. The lists' clipboard commands are tried before the
    // change of a value control is considered.
    if (OnListCommand(wParam))
        return;
    // A nonzero m_nQuiet holds the write-back off, and GetChangedControl must confirm that the
    // message reports a change, so other notifications of these controls store nothing.
    if (IsValueCtrl(id) && GetChangedControl(wParam) && !m_nQuiet)
        WriteBackFlow();
}

void cCharaFlowPage::OnContextMenu(intptr_t lParam)
{
    // The halves are read as signed 16-bit numbers because screen coordinates are negative on a
    // monitor left of or above the primary one: 0xFFF6 means -10, not 65526.
    POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    cCtrlListBase* lists[] = {&m_cgFlows.m_Ctrl, &m_cgConds.m_Ctrl, &m_cgKeys.m_Ctrl, &m_cgCommands.m_Ctrl};
    for (cCtrlListBase* list : lists) {
        // SelectAt tests the point and also moves the selection, so the menu command acts on the
        // row under the pointer. A disabled list is passed over, which keeps inherited flows from
        // being edited through the menu.
        if (!list->IsEnabled() || !list->SelectAt(pt))
            continue;
        // Selecting another flow replaces m_Flow, so the controls must follow before the menu
        // opens and one of its commands works on the flow.
        if (list == &m_cgFlows.m_Ctrl) {
            ReloadFlow();
            OnTimingChanged();
        }
        RunPopupCommand(*this, list->m_hMenu, pt);
        return;
    }
}

void cCharaFlowPage::OnPageDestroy()
{
    // Saved on destruction so that the next page's AttachControls can pick the clipboards up,
    // whichever way this page was closed.
    StageDoc.m_vFlowClip = m_cgFlows.m_Ctrl.m_Clip;
    StageDoc.m_vFlowCondClip = m_cgConds.m_Ctrl.m_Clip;
    StageDoc.m_vKeyCondClip = m_cgKeys.m_Ctrl.m_Clip;
    StageDoc.m_vFlowCmdClip = m_cgCommands.m_Ctrl.m_Clip;
}

intptr_t cCharaFlowPage::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = cCharaPage::WndProc(hwnd, msg, wParam, lParam);
    // Rebuilding the lists' texts holds their painting until they redraw.
    const bool shown = msg == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE;
    // Runs after the base class has handled the message, when the lists have been filled. The
    // window is checked again because that handling may have closed it.
    if ((msg == WM_INITDIALOG || shown) && cNativeWnd::IsLiveWnd(m_hWnd))
        RedrawList();
    return result;
}

/*
 * Edits a command made of an owner, a state and a value, where each choice decides what the next
 * one offers. The constructor prepares the lists from the stored parameters so that the first load
 * shows the right names. After that UpdateEnable swaps the state list when the owner changes, and
 * UpdateValueList refills the values from the state shown.
 */
#include "editor/flow/CmdStatus2Dlg.h"

#include "editor/flow/CondText.h"

namespace {

// Owners 0 and 1 share the character table and owner 2 uses the scroll table. Any other owner,
// such as the -1 passed as a fallback below, gives null.
const STATEINFO* StateOf(int owner, int index)
{
    if (owner == 0 || owner == 1)
        return CharaStateAt(index);
    return owner == 2 ? ScrollStateAt(index) : nullptr;
}

} // namespace

cCmdStatus2Dlg::cCmdStatus2Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                               int centre)
    : cCmdHandlerDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-status2";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
    }
    for (const STATEINFO& s : g_CharaState)
        m_vCharaStates.push_back(s.strName);
    for (const STATEINFO& s : g_ScrollState)
        m_vScrollStates.push_back(s.strName);
    const bool system = Param(0) == 2;
    m_cgCombo[0].m_Info.Set(IDC_CMDST2_OWNER, &Param(0), g_strSubjectSelfSys, 0);
    m_cgCombo[1].m_Info.Set(IDC_CMDST2_STATE, &Param(1), nullptr, 0);
    // Picked from the stored owner, since the controls do not exist yet.
    m_cgCombo[1].m_Info.lpList = system ? &m_vScrollStates : &m_vCharaStates;
    // The choices start as the stored state's.
    const STATEINFO* state = StateOf(Param(0), Param(1));
    if (state)
        m_vChoices = cVector<std::string>(state->vChoices.begin(), state->vChoices.end());
    m_cgCombo[2].m_Info.Set(IDC_CMDST2_VALUE, &Param(2), nullptr, state ? state->nMin : 0);
    m_cgCombo[2].m_Info.lpList = &m_vChoices;
}

void cCmdStatus2Dlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateValueList();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdStatus2Dlg::UpdateEnable()
{
    auto* states = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, IDC_CMDST2_STATE));
    const int owner = ShownCombo(IDC_CMDST2_OWNER, -1);
    cVector<std::string>* names = owner == 0 || owner == 1 ? &m_vCharaStates : owner == 2 ? &m_vScrollStates : nullptr;
    // The same list is not filled again: a state past its end keeps
    // showing nothing.
    if (states && names && states->m_lpList != names)
        states->SetList(names);
    // The same state index means another state once the list has changed, so the values must be
    // looked up again.
    UpdateValueList();
}

void cCmdStatus2Dlg::UpdateValueList()
{
    auto* values = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, IDC_CMDST2_VALUE));
    const STATEINFO* state = StateOf(ShownCombo(IDC_CMDST2_OWNER, -1), ShownCombo(IDC_CMDST2_STATE, -1));
    // Without a known state the old minimum and choices stay in place.
    if (!values || !state)
        return;
    values->SetMin(state->nMin);
    m_vChoices = cVector<std::string>(state->vChoices.begin(), state->vChoices.end());
    // m_vChoices is refilled in place and its address never changes, so comparing list pointers
    // would not reveal new contents; the combo is filled each time.
    values->SetList(&m_vChoices);
}

// Claims every notification of the state combo, whatever its code, and leaves other ids to the
// caller.
bool cCmdStatus2Dlg::OnOwnCommand(int id, int)
{
    if (id != IDC_CMDST2_STATE)
        return false;
    UpdateValueList();
    return true;
}

/*
 * Runs two condition dialogs on one cEdCond: 269 compares a subject (a status or a variable) with
 * an operand (a value, a random range, a status or a variable), and 274 compares a state of an
 * object with one of that state's choices. The constructors bind the controls to the record's
 * fields and build the name lists that the combos point to. A change goes to OnKindCommand first,
 * and UpdateEnable runs when that returns false. Both work from what the combos show at that
 * moment, not from the record, which keeps its old values until OK. Which list, range or enable
 * state applies therefore depends on other combos already showing a selection.
 */
#include "editor/flow/CondStatusDlg.h"

#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "editor/flow/CondText.h"
#include "editor/ui/TextHelpers.h"

#include <vector>

cCondStatusDlg* cCondStatusDlg::s_lpInstance = nullptr;
cCondStatus2Dlg* cCondStatus2Dlg::s_lpInstance = nullptr;
// Shared by every 269 dialog and kept after one closes. Only subject status changes write it; the
// start value -1 is no table index, so the first status picked counts as new.
int cCondStatusDlg::s_nLastStatus = -1;

namespace {

enum : int {
    IDC_SUBJECT_KIND = 11175,
    IDC_SUBJECT_OBJECT = 1400,
    IDC_SUBJECT_STATUS = 1401,
    IDC_SUBJECT_SCOPE = 11176,
    IDC_SUBJECT_VAR = 1402,
    IDC_SUBJECT_RENAME = 1405,
    IDC_OPERAND_KIND = 11177,
    IDC_VALUE = 1403,
    IDC_RAND_MIN = 1048,
    IDC_RAND_MAX = 1054,
    IDC_OPERAND_OBJECT = 11178,
    IDC_OPERAND_STATUS = 1176,
    IDC_OPERAND_SCOPE = 11179,
    IDC_OPERAND_VAR = 1051,
    IDC_OPERAND_RENAME = 1052,
    IDC_PERCENT = 1175,
    IDC_COMPARE = 1407,
};

// Ids of dialog 274. 1048 is also IDC_RAND_MIN of dialog 269; the two don't clash because controls
// are looked up within their own dialog.
enum : int {
    IDC_STATE_OBJECT = 11174,
    IDC_STATE = 1173,
    IDC_STATE_VALUE = 1397,
    IDC_STATE_COMPARE = 1048,
};

// Clears the pointer only while it still names this dialog, so a dialog that registered itself
// later keeps its entry.
template <class T>
void ClearInstance(T*& instance, T* self)
{
    if (instance == self)
        instance = nullptr;
}

// The value a combo of type T shows now. The fallback covers a missing control, one of another
// value type, a window that is not live and an empty selection, so callers can pass a number that
// matches none of their cases.
template <class T>
int ShownValue(cDlg* dlg, int id, int fallback)
{
    auto* c = dynamic_cast<cCtrlCombo<T>*>(FindCtrl(dlg, id));
    if (!c || !cNativeWnd::IsLiveWnd(c->m_hWnd) || c->m_hWnd->GetCurSel() < 0)
        return fallback;
    return c->GetData();
}

void Names(cVector<std::string>& out, const STATUSINFO* table, int n)
{
    out.clear();
    for (int i = 0; i < n; ++i)
        out.push_back(table[i].strName);
}

} // namespace

// --- 269 ----------------------------------------------------------------------------

const cCondStatusDlg::SIDE cCondStatusDlg::kSubject = {IDC_SUBJECT_KIND,  0, 1, IDC_SUBJECT_OBJECT, IDC_SUBJECT_STATUS,
                                                       IDC_SUBJECT_SCOPE, IDC_SUBJECT_VAR, IDC_SUBJECT_RENAME};
// The operand has two kinds ahead of these, the fixed value (0) and the random range (1), so its
// status and variable kinds are 2 and 3 where the subject's are 0 and 1. UpdateVar and Rename
// serve both sides through this difference in data.
const cCondStatusDlg::SIDE cCondStatusDlg::kOperand = {IDC_OPERAND_KIND,  2, 3, IDC_OPERAND_OBJECT, IDC_OPERAND_STATUS,
                                                       IDC_OPERAND_SCOPE, IDC_OPERAND_VAR, IDC_OPERAND_RENAME};

cCondStatusDlg::cCondStatusDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                               int centre)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cond-status";
    s_lpInstance = this;
    cEdCond& c = Cond();
    // Variable numbers start at 1, the minimum given to both variable combos below, so a new
    // condition needs 1 to select the first name.
    if (m_Info.bNew == 1) {
        c.m_nVar = 1;
        c.m_nRightVar = 1;
    }
    MakeObjectList(m_vObjects, true);
    MakeNoNameList(m_vCommonNames, GValInfo);
    MakeNoNameList(m_vStageNames, Stage.m_ValInfo);
    Names(m_vCharaStatus, g_CharaStatus, static_cast<int>(std::size(g_CharaStatus)));
    Names(m_vSystemValues, g_SystemStatus, static_cast<int>(std::size(g_SystemStatus)));

    struct COMBO {
        int nID;
        int8_t* lpValue;
        const std::string* lpTable;
        cVector<std::string>* lpList;
    };
    // Row i fills combo group i. Each row names either a fixed table or a member list, never both.
    // The status lists are picked from the stored object: 2 takes the system values, anything else
    // the character statuses.
    const COMBO combos[] = {
        {IDC_SUBJECT_KIND, &c.m_nLeftKind, g_strLeftKind, nullptr},
        {IDC_SUBJECT_OBJECT, &c.m_nSubject, nullptr, &m_vObjects},
        {IDC_SUBJECT_STATUS, &c.m_nItem, nullptr, c.m_nSubject == 2 ? &m_vSystemValues : &m_vCharaStatus},
        {IDC_SUBJECT_SCOPE, &c.m_nLeftScope, g_strVarScope, nullptr},
        {IDC_OPERAND_KIND, &c.m_nRightKind, g_strRightKind, nullptr},
        {IDC_OPERAND_OBJECT, &c.m_nRightSubject, nullptr, &m_vObjects},
        {IDC_OPERAND_STATUS, &c.m_nRightItem, nullptr, c.m_nRightSubject == 2 ? &m_vSystemValues : &m_vCharaStatus},
        {IDC_OPERAND_SCOPE, &c.m_nRightScope, g_strVarScope, nullptr},
        {IDC_COMPARE, &c.m_nOp, CompareName, nullptr},
    };
    for (size_t i = 0; i < std::size(combos); ++i) {
        m_cgCombo8[i].m_Info.Set(combos[i].nID, combos[i].lpValue, combos[i].lpTable, 0);
        m_cgCombo8[i].m_Info.lpList = combos[i].lpList;
    }
    // No list yet: it depends on kind, object, status and scope together, and StartVarList sets it
    // once the controls exist.
    m_cgCombo16[0].m_Info.Set(IDC_SUBJECT_VAR, &c.m_nVar, nullptr, 1);
    m_cgCombo16[1].m_Info.Set(IDC_OPERAND_VAR, &c.m_nRightVar, nullptr, 1);
    m_cgEdit[0].m_Info.Set(IDC_VALUE, &c.m_nValue, -999999, 999999, 1404, 1);
    m_cgEdit[1].m_Info.Set(IDC_RAND_MIN, &c.m_nRandMin, -999999, 999999, 1053, 1);
    m_cgEdit[2].m_Info.Set(IDC_RAND_MAX, &c.m_nRandMax, -999999, 999999, 1055, 1);
    m_cgCheck[0].m_Info.Set(IDC_PERCENT, &c.m_bPercent);
    m_cgButton[0].m_Info.Set(IDC_SUBJECT_RENAME);
    m_cgButton[1].m_Info.Set(IDC_OPERAND_RENAME);
}

cCondStatusDlg::~cCondStatusDlg()
{
    ClearInstance(s_lpInstance, this);
}

void cCondStatusDlg::AttachControls()
{
    // The groups must be registered before StartVarList, which looks the variable combos up by id.
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgCombo16);
    AddCtrls(this, m_cgButton);
    // The variable combos start on the list the record's values name, so
    // that loading shows the stored variable.
    const cEdCond& c = Cond();
    StartVarList(IDC_SUBJECT_VAR, c.m_nLeftKind == 0, c.m_nSubject, c.m_nItem, c.m_nLeftKind == 1, c.m_nLeftScope);
    StartVarList(IDC_OPERAND_VAR, c.m_nRightKind == 2, c.m_nRightSubject, c.m_nRightItem, c.m_nRightKind == 3,
                 c.m_nRightScope);
    LoadControls();
    // These read the shown kind, object and status, so they have to follow LoadControls.
    OnStatusChange(IDC_SUBJECT_STATUS);
    OnStatusChange(IDC_OPERAND_STATUS);
}

// Sets the list by the same choice as UpdateVar, but from the record, since the combos show
// nothing yet. Status 0 of object 0 or 1 is a character variable; a left kind 1 with scope 1, for
// example, gets the stage names. In any other case the combo stays without a list and the stored
// number is not looked up.
void cCondStatusDlg::StartVarList(int varCombo, bool status, int object, int item, bool variable, int scope)
{
    auto* combo = Control<cCtrlCombo<int16_t>>(varCombo);
    if (!combo)
        return;
    if (status && (object == 0 || object == 1) && item == 0)
        combo->SetTable(CharaVarName);
    else if (variable && scope == 0)
        combo->SetList(&m_vCommonNames);
    else if (variable && scope == 1)
        combo->SetList(&m_vStageNames);
}

int cCondStatusDlg::Shown8(int id, int fallback)
{
    return ShownValue<int8_t>(this, id, fallback);
}

int cCondStatusDlg::Shown16(int id, int fallback)
{
    return ShownValue<int16_t>(this, id, fallback);
}

// Objects 0 and 1 share the character statuses and 2 has the system values. With no object
// selected (-1) the present list stays.
void cCondStatusDlg::FillStatusList(int statusCombo, int object)
{
    auto* combo = Control<cCtrlCombo<int8_t>>(statusCombo);
    if (!combo)
        return;
    if (object == 0 || object == 1)
        combo->SetList(&m_vCharaStatus);
    else if (object == 2)
        combo->SetList(&m_vSystemValues);
}

// Brings the dialog in line with both kind combos. A kind that is not selected leaves its
// controls' enable state as it is.
void cCondStatusDlg::UpdateEnable()
{
    const int subjectKind = Shown8(IDC_SUBJECT_KIND, -1);
    if (subjectKind == 0 || subjectKind == 1) {
        const bool status = subjectKind == 0;
        for (int id : {IDC_SUBJECT_OBJECT, IDC_SUBJECT_STATUS})
            EnableCtrl(this, id, status);
        for (int id : {IDC_SUBJECT_SCOPE, IDC_SUBJECT_VAR, IDC_SUBJECT_RENAME})
            EnableCtrl(this, id, !status);
    }
    UpdateSubjectVar();
    FillStatusList(IDC_SUBJECT_STATUS, Shown8(IDC_SUBJECT_OBJECT, -1));
    FillStatusList(IDC_OPERAND_STATUS, Shown8(IDC_OPERAND_OBJECT, -1));
    const int operandKind = Shown8(IDC_OPERAND_KIND, -1);
    // The operand's variable combo and rename button are missing here because they also depend on
    // object and status; UpdateOperandVar decides them.
    if (operandKind >= 0 && operandKind <= 3) {
        EnableCtrl(this, IDC_VALUE, operandKind == 0);
        EnableCtrl(this, IDC_RAND_MIN, operandKind == 1);
        EnableCtrl(this, IDC_RAND_MAX, operandKind == 1);
        EnableCtrl(this, IDC_OPERAND_OBJECT, operandKind == 2);
        EnableCtrl(this, IDC_OPERAND_STATUS, operandKind == 2);
        EnableCtrl(this, IDC_OPERAND_SCOPE, operandKind == 3);
    }
    UpdateOperandVar();
}

// Settles the variable combo and rename button of one side. For the operand, kind 2 with object 1
// and status 0 offers the character variables without renaming, status 5 disables both, kind 3
// enables both with the names of the shown scope, and kinds 0 and 1 disable both. A status kind
// with no object selected changes nothing.
void cCondStatusDlg::UpdateVar(const SIDE& side)
{
    const int kind = Shown8(side.nKindCombo, -1);
    const int object = Shown8(side.nObjectCombo, -1);
    auto* combo = Control<cCtrlCombo<int16_t>>(side.nVarCombo);
    if (!combo)
        return;
    if (kind == side.nStatusKind && object >= 0 && object <= 2) {
        if (object != 2 && Shown8(side.nStatusCombo, -1) == 0) {
            EnableCtrl(this, side.nRenameButton, false);
            EnableCtrl(this, side.nVarCombo, true);
            combo->SetTable(CharaVarName);
        } else {
            EnableCtrl(this, side.nVarCombo, false);
            EnableCtrl(this, side.nRenameButton, false);
        }
    } else if (kind == side.nVarKind) {
        EnableCtrl(this, side.nVarCombo, true);
        EnableCtrl(this, side.nRenameButton, true);
        const int scope = Shown8(side.nScopeCombo, -1);
        if (scope == 0)
            combo->SetList(&m_vCommonNames);
        else if (scope == 1)
            combo->SetList(&m_vStageNames);
    } else if (kind != side.nStatusKind) {
        EnableCtrl(this, side.nVarCombo, false);
        EnableCtrl(this, side.nRenameButton, false);
    }
}

void cCondStatusDlg::UpdateSubjectVar()
{
    UpdateVar(kSubject);
}

void cCondStatusDlg::UpdateOperandVar()
{
    UpdateVar(kOperand);
}

// Applies a newly shown status. Both sides refresh their variable combo, but only the subject's
// status goes on to set the value range and the percent box.
void cCondStatusDlg::OnStatusChange(int id)
{
    // A status combo whose side is set to another kind has no say in the ranges or the percent
    // box.
    if (id == IDC_SUBJECT_STATUS && Shown8(IDC_SUBJECT_KIND, -1) != 0)
        return;
    if (id == IDC_OPERAND_STATUS && Shown8(IDC_OPERAND_KIND, -1) != 2)
        return;
    const int s = Shown8(id, -1);
    if (id == IDC_OPERAND_STATUS) {
        UpdateOperandVar();
        return;
    }
    UpdateSubjectVar();
    const int object = Shown8(IDC_SUBJECT_OBJECT, -1);
    const STATUSINFO* info = object == 0 || object == 1 ? CharaStatusAt(s) : object == 2 ? SystemValueAt(s) : nullptr;
    if (!info)
        return;
    // A status chosen anew (not the one of the last change in any status
    // dialog) shows its values inside its range at once; they are clamped
    // into it when stored in any case.
    const bool rewrite = m_bInitialized && s != s_nLastStatus;
    // Only typed numbers take the range; operand kinds 2 and 3 have no edit to limit.
    const int operandKind = Shown8(IDC_OPERAND_KIND, -1);
    std::vector<int> ranged;
    if (operandKind == 0)
        ranged = {IDC_VALUE};
    else if (operandKind == 1)
        ranged = {IDC_RAND_MIN, IDC_RAND_MAX};
    {
        for (int edit : ranged) {
            auto* e = Control<cCtrlEditVal<int32_t>>(edit);
            if (!e)
                continue;
            e->SetRange(info->nValueMin, info->nValueMax);
            // Writing the value back to itself makes the edit clamp it: with a range of 0 to 100,
            // a shown 500 turns into 100.
            if (rewrite)
                e->SetValue(e->GetValue());
        }
    }
    // Statuses applied before initialization is complete are not remembered, so loading a
    // condition does not count as a choice.
    if (m_bInitialized)
        s_nLastStatus = s;
    auto* percent = Control<cCtrlCheck<int8_t>>(IDC_PERCENT);
    EnableCtrl(this, IDC_PERCENT, info->bPercent != 0);
    // OK stores the box even when it is disabled, so a mark left from an earlier status has to be
    // removed here.
    if (!info->bPercent && percent)
        percent->SetCheck(0);
}

// Renames the variable shown on one side. With nothing selected Shown16 gives 0, which
// RenameCondVariable answers with a beep and false, and the lists stay as they are.
void cCondStatusDlg::Rename(const SIDE& side)
{
    const int scope = Shown8(side.nScopeCombo, -1);
    if (scope != 0 && scope != 1)
        return;
    if (!RenameCondVariable(this, scope, Shown16(side.nVarCombo, 0), FindCtrl(this, side.nRenameButton)))
        return;
    // The list is rebuilt in place, so its address still identifies the combos that use it. They
    // need SetList again to show the new name; a combo on the character variables or the other
    // scope is left alone.
    cVector<std::string>& names = scope == 0 ? m_vCommonNames : m_vStageNames;
    MakeScopeVarNames(names, scope);
    // Both variable combos may show the list renamed.
    for (int id : {IDC_SUBJECT_VAR, IDC_OPERAND_VAR})
        if (auto* combo = Control<cCtrlCombo<int16_t>>(id); combo && combo->m_lpList == &names)
            combo->SetList(&names);
}

// Status and rename commands return true for every notification code, which keeps UpdateEnable
// from running for them. Kind, object and scope combos fall to the default and do get it.
bool cCondStatusDlg::OnKindCommand(int id, int code)
{
    switch (id) {
    case IDC_SUBJECT_STATUS:
    case IDC_OPERAND_STATUS: OnStatusChange(id); return true;
    case IDC_SUBJECT_RENAME:
        if (code == BN_CLICKED)
            Rename(kSubject);
        return true;
    case IDC_OPERAND_RENAME:
        if (code == BN_CLICKED)
            Rename(kOperand);
        return true;
    default: return false;
    }
}

// --- 274 ----------------------------------------------------------------------------

cCondStatus2Dlg::cCondStatus2Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                                 int centre)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cond-status2";
    s_lpInstance = this;
    cEdCond& c = Cond();
    if (m_Info.bNew == 1)
        c.m_nItem = 1;
    MakeObjectList(m_vObjects, true);
    // Entry 0 of the character states is left out, and the combo's minimum of 1 makes up for it: a
    // stored state 3 is the third name. Scroll states are listed from entry 0 with minimum 0, so
    // there 3 is the fourth name.
    for (size_t i = 1; i < std::size(g_CharaState); ++i)
        m_vCharaStates.push_back(g_CharaState[i].strName);
    for (const STATEINFO& s : g_ScrollState)
        m_vScrollStates.push_back(s.strName);
    const bool system = c.m_nSubject == 2;
    m_cgCombo8[0].m_Info.Set(IDC_STATE_OBJECT, &c.m_nSubject, nullptr, 0);
    m_cgCombo8[0].m_Info.lpList = &m_vObjects;
    m_cgCombo8[1].m_Info.Set(IDC_STATE, &c.m_nItem, nullptr, system ? 0 : 1);
    m_cgCombo8[1].m_Info.lpList = system ? &m_vScrollStates : &m_vCharaStates;
    m_cgCombo8[2].m_Info.Set(IDC_STATE_COMPARE, &c.m_nOp, CompareName, 0);
    // The value list starts with the stored state's choices.
    const STATEINFO* state = system ? ScrollStateAt(c.m_nItem) : CharaStateAt(c.m_nItem);
    // A stored number without a state leaves the choices empty and their minimum 0.
    if (state)
        m_vChoices = cVector<std::string>(state->vChoices.begin(), state->vChoices.end());
    m_cgCombo16[0].m_Info.Set(IDC_STATE_VALUE, &c.m_nVar, nullptr, state ? state->nMin : 0);
    m_cgCombo16[0].m_Info.lpList = &m_vChoices;
}

cCondStatus2Dlg::~cCondStatus2Dlg()
{
    ClearInstance(s_lpInstance, this);
}

void cCondStatus2Dlg::AttachControls()
{
    AddCtrls(this, m_cgCombo16);
    AddCtrls(this, m_cgCombo8);
}

int cCondStatus2Dlg::Shown8(int id, int fallback)
{
    return ShownValue<int8_t>(this, id, fallback);
}

// Switches the state list with the object. List and minimum must change together, since the
// minimum turns a list position into the state number, and UpdateValueList must come after both
// because it looks up that number.
void cCondStatus2Dlg::UpdateEnable()
{
    auto* states = Control<cCtrlCombo<int8_t>>(IDC_STATE);
    const int object = Shown8(IDC_STATE_OBJECT, -1);
    if (states && (object == 0 || object == 1)) {
        states->SetList(&m_vCharaStates);
        states->SetMin(1);
    } else if (states && object == 2) {
        states->SetList(&m_vScrollStates);
        states->SetMin(0);
    }
    UpdateValueList();
}

// Offers the choices of the state shown. With no object or state to look up, the previous choices
// stay.
void cCondStatus2Dlg::UpdateValueList()
{
    const int object = Shown8(IDC_STATE_OBJECT, -1);
    const int index = Shown8(IDC_STATE, -1);
    const STATEINFO* state = object == 0 || object == 1 ? CharaStateAt(index) : object == 2 ? ScrollStateAt(index)
                                                                                             : nullptr;
    auto* values = Control<cCtrlCombo<int16_t>>(IDC_STATE_VALUE);
    if (!state || !values)
        return;
    // The first choice stands for nMin: with nMin 1 the second choice is stored as 2.
    values->SetMin(state->nMin);
    m_vChoices = cVector<std::string>(state->vChoices.begin(), state->vChoices.end());
    // The combo already points to m_vChoices, but it has to be given the list again to show the
    // new contents.
    values->SetList(&m_vChoices);
}

// A new state affects only the value list, so it is handled here and the state combo is not filled
// again. Changes of the other controls go on to UpdateEnable.
bool cCondStatus2Dlg::OnKindCommand(int id, int)
{
    if (id != IDC_STATE)
        return false;
    UpdateValueList();
    return true;
}

/*
 * Lets the user pick one of seven condition kinds and edit the condition in the dialog of that
 * kind. The chooser, cCondTypeDlg, writes the kind into the condition, runs the matching dialog
 * modally and ends with its result, so the caller sees one answer for both windows. The kind
 * dialogs share cCondDlg, which attaches and loads the controls their constructors have bound,
 * stores them on OK and leaves other commands to OnKindCommand. Variable names are the exception:
 * a rename takes effect at once, whatever the dialog later returns.
 */
#include "editor/flow/CondDlg.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CondStatusDlg.h"
#include "editor/flow/CondText.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "editor/ui/TextHelpers.h"

#include <new>

cCondTypeDlg* cCondTypeDlg::s_lpInstance = nullptr;
cCondCommonVarDlg* cCondCommonVarDlg::s_lpInstance = nullptr;
cCondStageVarDlg* cCondStageVarDlg::s_lpInstance = nullptr;
cCondCharaVarDlg* cCondCharaVarDlg::s_lpInstance = nullptr;
cCondStatus3Dlg* cCondStatus3Dlg::s_lpInstance = nullptr;
cCondDistanceDlg* cCondDistanceDlg::s_lpInstance = nullptr;

namespace {

// The chooser's button of each kind (entry 0: none).
const uint16_t kTypeButton[8] = {0, 1267, 1268, 1269, 1270, 1271, 1272, 1273};
// Indexed by kind like kTypeButton, so both tables and the switch in RunKind have to keep the same
// order.
const uint16_t kKindDialog[8] = {0,
                                 IDD_COND_COMMON_VAR,
                                 IDD_COND_STAGE_VAR,
                                 IDD_COND_CHARA_VAR,
                                 IDD_COND_STATUS,
                                 IDD_COND_STATUS2,
                                 IDD_COND_STATUS3,
                                 IDD_COND_DISTANCE};

// Clears the pointer only while it still names self; a dialog made later may already have replaced
// it, and that entry must survive the older one's destructor.
template <class T>
void ClearInstance(T*& instance, T* self)
{
    if (instance == self)
        instance = nullptr;
}

// A null request gives an empty EDITINFO, so the dialogs can read m_Info without testing params
// again.
EDITINFO CopyInfo(void* params)
{
    return params ? *static_cast<const EDITINFO*>(params) : EDITINFO{};
}

} // namespace

// Finds the control a kind dialog is placed by. An open block sheet keeps the control the chooser
// was opened from; otherwise the condition list of the character sheet's current page is
// preferred, and openedFrom is the fallback when that page offers none.
cCtrl* CondOwnerCtrl(cCtrl* openedFrom)
{
    if (StageDoc.m_lpBlockSheet)
        return openedFrom;
    if (cCharaDataSheet* sheet = StageDoc.m_lpCharaSheet) {
        if (sheet->GetCurSel() == CHARA_PAGE_BASIC && sheet->m_lpBasic)
            return &sheet->m_lpBasic->m_cgConds.m_Ctrl;
        // Pages that are no cCondListOwner give null here and fall through to openedFrom.
        if (auto* flow = dynamic_cast<cCondListOwner*>(sheet->Page(sheet->GetCurSel())))
            if (cCtrl* list = flow->CondListCtrl())
                return list;
    }
    return openedFrom;
}

// --- The chooser ------------------------------------------------------------------

cCondTypeDlg::cCondTypeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                           int centre)
    : cDlg(resID, parent, kind, manager, owner, centre)
{
    RegisterCondTemplates();
    m_strName = "cond-type";
    // Draw tests this token before it touches the parent, which can be destroyed while the chooser
    // is still open.
    if (parent)
        m_ParentLife = parent->LifeToken();
    // Entry 0 stands for no kind: its button id 0 makes OnCommand skip it, and it has no holder
    // that RunKind could use.
    m_vButton[0].Set(0, 0, nullptr, 0);
    // Kinds count from 1 and holders from 0: kind 1 uses m_Holder[0], kind 7 uses m_Holder[6].
    for (int k = 1; k < 8; ++k)
        m_vButton[k].Set(kTypeButton[k], kKindDialog[k], &m_Holder[k - 1], 0);
    s_lpInstance = this;
    m_Info = CopyInfo(params);
    for (int i = 0; i < 7; ++i)
        m_cgButton[i].m_Info.Set(m_vButton[i + 1].wButtonID);
}

cCondTypeDlg::~cCondTypeDlg()
{
    // RunCondDlg empties its holder after a normal run; this covers a kind dialog still held when
    // the chooser goes.
    for (cDlgHolder& h : m_Holder)
        SafeDelete(h);
    ClearInstance(s_lpInstance, this);
}

void cCondTypeDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgButton);
    for (int i = 0; i < 7; ++i)
        m_cgButton[i].m_Ctrl.SetText(CondTypeName(i + 1));
    // A distance needs a character to measure from: it is offered to flows
    // and, elsewhere, while characters are being edited.
    if (m_Info.bFlow == 0 && StageDoc.m_nEditLayer != 1)
        EnableCtrl(this, IDC_COND_TYPE_DISTANCE, false);
    LoadControls();
    // An existing condition opens its kind's dialog at once; a kind that is
    // not one of the seven (0 or a damaged value) asks for a choice.
    const auto* cond = static_cast<const cEdCond*>(m_Info.lpData);
    if (m_Info.bNew == 0 && cond && cond->m_nType >= 1 && cond->m_nType <= 7) {
        // SendMessage returns only after the command is handled, so the whole modal run of the
        // kind's dialog happens inside this call, through OnCommand and RunKind.
        SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(m_vButton[cond->m_nType].wButtonID, 0), 0);
        // The kind's dialog has run and ended the chooser: its window goes
        // before it is ever shown, and the dialog's result stands.
        if (m_bEnded && cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->Destroy();
    }
    m_bInitialized = 1;
}

void cCondTypeDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    // Once a kind has been run the chooser is finished, and a further button command must not open
    // a second dialog.
    if (m_bEnded)
        return;
    for (int k = 1; k < static_cast<int>(m_vButton.size()); ++k) {
        if (m_vButton[k].wButtonID != 0 && m_vButton[k].wButtonID == id) {
            const int result = RunKind(k);
            // Set before End, and read by OnInitDialog to see that the chooser it started itself
            // is already over.
            m_bEnded = true;
            End(result);
            return;
        }
    }
}

int cCondTypeDlg::RunKind(int kind)
{
    // The kind is written before its dialog exists and is not put back here when that dialog is
    // cancelled; a result of 0 tells the caller so.
    if (auto* cond = static_cast<cEdCond*>(m_Info.lpData))
        cond->m_nType = static_cast<int8_t>(kind);
    cDlgHolder& holder = *m_vButton[kind].lpHolder;
    const int dialog = m_vButton[kind].wDialogID;
    switch (kind) {
    case 1: return RunCondDlg<cCondCommonVarDlg>(holder, dialog, m_lpWndManager);
    case 2: return RunCondDlg<cCondStageVarDlg>(holder, dialog, m_lpWndManager);
    case 3: return RunCondDlg<cCondCharaVarDlg>(holder, dialog, m_lpWndManager);
    case 4: return RunCondDlg<cCondStatusDlg>(holder, dialog, m_lpWndManager);
    case 5: return RunCondDlg<cCondStatus2Dlg>(holder, dialog, m_lpWndManager);
    case 6: return RunCondDlg<cCondStatus3Dlg>(holder, dialog, m_lpWndManager);
    case 7: return RunCondDlg<cCondDistanceDlg>(holder, dialog, m_lpWndManager);
    default: return 0;
    }
}

// Makes, runs and deletes one kind dialog. T needs the constructor signature the kind dialogs
// share. The result is above 0 for a confirmed dialog, and 0 for a cancel, a failed allocation or
// a negative value from DoModal.
template <class T>
int cCondTypeDlg::RunCondDlg(cDlgHolder& holder, int dialogID, cWndManager* manager)
{
    cCtrl* owner = CondOwnerCtrl(m_lpOwnerCtrl);
    // The dialog is handed the chooser's own request, so it edits the same condition whose kind
    // was just set.
    auto* dlg = new (std::nothrow) T(dialogID, this, 1, &m_Info, manager, owner, 1);
    if (!dlg) {
        if (manager)
            manager->ReportOutOfMemory();
        else
            ListReportOutOfMemory();
        return 0;
    }
    // The holder owns the dialog from here on, which lets the chooser's destructor delete it too.
    holder.m_lpDlg = dlg;
    int result = dlg->DoModal(0);
    // dlg is gone after this; its result had to be fetched first.
    SafeDelete(holder);
    return result > 0 ? result : 0;
}

// The close box counts as a cancel. Other messages reach Draw only when BaseProc returned nonzero,
// so the page's list is not redrawn for the rest.
intptr_t cCondTypeDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (r == 0)
        return 0;
    Draw();
    return 1;
}

void cCondTypeDlg::Draw()
{
    // The page's window may have gone while the chooser ran.
    if (m_lpParentClass && m_ParentLife.expired())
        return;
    // The expiry test above has to come first: m_lpParentClass keeps its old value after the
    // parent is destroyed, and calling through it would then use freed memory.
    if (m_lpParentClass)
        m_lpParentClass->RedrawList();
    else if (m_lpWndManager)
        m_lpWndManager->DebugErrorBoxF("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u",
                                       0u);
}

// --- The kind dialogs' base ---------------------------------------------------------

cCondDlg::cCondDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre)
    : cDlg(resID, parent, kind, manager, owner, centre)
{
    // The chooser calls this as well, so it runs repeatedly and has to stay harmless when the
    // templates are already registered.
    RegisterCondTemplates();
    m_Info = CopyInfo(params);
    // The request is copied but the condition is not: m_lpCond points at the caller's data, which
    // StoreControls changes on OK.
    m_lpCond = static_cast<cEdCond*>(m_Info.lpData);
}

cCondDlg::~cCondDlg() = default;

// The derived constructor has already bound the fields, so AttachControls only has to add the
// groups. Loading comes next, because UpdateEnable may depend on the values shown.
void cCondDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachControls();
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCondDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    // Storing comes before End; the cancel path below skips it, which leaves the bound fields as
    // they were.
    if (id == IDC_COND_OK) {
        StoreControls();
        End(1);
        return;
    }
    if (id == IDC_COND_CANCEL || id == IDCANCEL) {
        End(0);
        return;
    }
    // A kind that returns true has dealt with the command itself, and UpdateEnable is then not run
    // for it.
    if (OnKindCommand(id, HIWORD(wParam)))
        return;
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

intptr_t cCondDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (r == 0)
        return 0;
    Draw();
    return 1;
}

// --- Renaming ----------------------------------------------------------------------

bool RenameCondVariable(cDlg* dlg, int scope, int n, cCtrl* button)
{
    // Scope 0 is the common variables, 1 the stage's; with another scope nothing is renamed.
    cVector<cEdValInfo>* names = scope == 0 ? &GValInfo : scope == 1 ? &Stage.m_ValInfo : nullptr;
    if (!names)
        return false;
    // Entry 0 cannot be renamed: with 100 names, 1 to 99 are accepted, while 0 and 100 beep.
    if (n <= 0 || n >= static_cast<int>(names->size())) {
        ListBeep();
        return false;
    }
    // The input works on a copy, so a cancelled input leaves the stored name alone.
    std::string name = (*names)[n].m_strName;
    if (InputString(dlg, dlg ? dlg->m_lpWndManager : nullptr, &name, 12, 1, "変数名の入力", button, 1) != 1)
        return false;
    (*names)[n].m_strName = name;
    // The stage's names are saved with the stage: unmarked, a close without
    // saving would lose the new name.
    if (scope == 1)
        StageDoc.m_bModified = 1;
    return true;
}

// Any scope other than 0 gives the stage's names here, whereas RenameCondVariable refuses scopes
// above 1.
void MakeScopeVarNames(cVector<std::string>& names, int scope)
{
    if (scope == 0)
        MakeNoNameList(names, GValInfo);
    else
        MakeNoNameList(names, Stage.m_ValInfo);
}

// Common names belong to the settings and not to a stage, so they are written to their own file
// directly after a rename. A failed save is reported, and the new name stays in memory.
void SaveCommonVarNames()
{
    if (!SaveSettingsIfChanged(eSettingsFile::GValInfo))
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathGValInfo]);
}

// --- 196, 197: common and stage variables ----------------------------------------------

cCondVarDlg::cCondVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre, int scope)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre), m_nScope(scope)
{
    // The default goes into the condition before the controls are bound and loaded, so a new
    // condition shows variable 1.
    cEdCond& c = Cond();
    if (m_Info.bNew == 1)
        c.m_nVar = 1;
    MakeNames();
    m_cgCombo16[0].m_Info.Set(scope == 0 ? 1045 : 1049, &c.m_nVar, nullptr, 1);
    // The list is passed by address, unlike the fixed label tables of the other combos, because a
    // rename rebuilds it. m_vNames therefore has to live as long as the combo.
    m_cgCombo16[0].m_Info.lpList = &m_vNames;
    m_cgEdit[0].m_Info.Set(1046, &c.m_nValue, -999999, 999999, 1047, 1);
    m_cgCombo8[0].m_Info.Set(1048, &c.m_nOp, CompareName, 0);
    m_cgButton[0].m_Info.Set(IDC_COND_RENAME);
}

void cCondVarDlg::MakeNames()
{
    MakeScopeVarNames(m_vNames, m_nScope);
}

void cCondVarDlg::AttachControls()
{
    AddCtrls(this, m_cgCombo16);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgButton);
}

// Handles the rename button. It returns true after a refused or cancelled rename too, since the
// command was still this dialog's own.
bool cCondVarDlg::OnKindCommand(int id, int code)
{
    if (id != IDC_COND_RENAME || code != BN_CLICKED)
        return false;
    cCtrlCombo<int16_t>& combo = m_cgCombo16[0].m_Ctrl;
    // The variable renamed is the one the combo shows now; c.m_nVar may still hold the earlier
    // choice, as it is stored only on OK.
    if (!RenameCondVariable(this, m_nScope, combo.GetData(), &m_cgButton[0].m_Ctrl))
        return true;
    // The combo gets the rebuilt list at once, so the new name shows while the dialog is still
    // open.
    MakeNames();
    combo.SetList(&m_vNames);
    // Stage names need no save here; RenameCondVariable has marked the stage as modified.
    if (m_nScope == 0)
        SaveCommonVarNames();
    return true;
}

cCondCommonVarDlg::cCondCommonVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCondVarDlg(resID, parent, kind, params, manager, owner, centre, 0)
{
    m_strName = "cond-common-var";
    s_lpInstance = this;
}

cCondStageVarDlg::cCondStageVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCondVarDlg(resID, parent, kind, params, manager, owner, centre, 1)
{
    m_strName = "cond-stage-var";
    s_lpInstance = this;
}

// --- 218: character variables -------------------------------------------------------

cCondCharaVarDlg::cCondCharaVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cond-chara-var";
    s_lpInstance = this;
    cEdCond& c = Cond();
    if (m_Info.bNew == 1)
        c.m_nVar = 1;
    // These names come from a fixed table, so this kind has neither a list of its own nor a rename
    // button.
    m_cgCombo16[0].m_Info.Set(1429, &c.m_nVar, CharaVarName, 1);
    m_cgEdit[0].m_Info.Set(1046, &c.m_nValue, -999999, 999999, 1047, 1);
    m_cgCombo8[0].m_Info.Set(1048, &c.m_nOp, CompareName, 0);
}

void cCondCharaVarDlg::AttachControls()
{
    AddCtrls(this, m_cgCombo16);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCombo8);
}

// --- 275: situations ------------------------------------------------------------------

cCondStatus3Dlg::cCondStatus3Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cond-status3";
    s_lpInstance = this;
    cEdCond& c = Cond();
    // The object list is built before the combo below takes its address.
    MakeObjectList(m_vObjects, false);
    m_cgCombo8[0].m_Info.Set(11174, &c.m_nSubject, nullptr, 0);
    m_cgCombo8[0].m_Info.lpList = &m_vObjects;
    m_cgCombo8[1].m_Info.Set(1173, &c.m_nItem, g_strSituation, 0);
    // m_nOp is shared by the kinds, but each shows it through its own table: IfNotName here,
    // CompareName for variables, g_strDistanceOp for distances. Its value can only be read
    // together with the kind.
    m_cgCombo8[2].m_Info.Set(1048, &c.m_nOp, IfNotName, 0);
}

void cCondStatus3Dlg::AttachControls()
{
    AddCtrls(this, m_cgCombo8);
}

// --- 219: distance ------------------------------------------------------------------------

cCondDistanceDlg::cCondDistanceDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCondDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cond-distance";
    s_lpInstance = this;
    cEdCond& c = Cond();
    // A new distance starts at 10, inside the 0..40 the edit accepts.
    if (m_Info.bNew == 1)
        c.m_nValue = 10;
    m_cgCombo8[0].m_Info.Set(1049, &c.m_nAxis, g_strDistanceAxis, 0);
    m_cgEdit[0].m_Info.Set(1183, &c.m_nValue, 0, 40, 1184, 1);
    m_cgCombo8[1].m_Info.Set(1048, &c.m_nOp, g_strDistanceOp, 0);
}

void cCondDistanceDlg::AttachControls()
{
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgEdit);
}

// These destructors are defined here and not in the header because ClearInstance is local to this
// file.
cCondCommonVarDlg::~cCondCommonVarDlg() { ClearInstance(s_lpInstance, this); }
cCondStageVarDlg::~cCondStageVarDlg() { ClearInstance(s_lpInstance, this); }
cCondCharaVarDlg::~cCondCharaVarDlg() { ClearInstance(s_lpInstance, this); }
cCondStatus3Dlg::~cCondStatus3Dlg() { ClearInstance(s_lpInstance, this); }
cCondDistanceDlg::~cCondDistanceDlg() { ClearInstance(s_lpInstance, this); }

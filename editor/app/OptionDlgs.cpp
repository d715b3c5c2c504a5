/*
 * Provides the edit option and stage option dialogs with their templates. The stage dialog binds
 * its controls straight to fields of Stage, so storing the controls already changes the stage, and
 * its OK handler then checks whether the new undo depth can be paid for. If it can, StageDoc
 * reallocates the history; if not, the old depth is put back. Both dialogs end with IDOK on OK and
 * with 0 on Cancel or close.
 */
#include "editor/app/OptionDlgs.h"

#include "common/MessageBox.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/app/TemplateItems.h"

namespace {

void SetDialogLayout(cDlg* dlg)
{
    dlg->SetLayout({.nMinW = 100, .nMinH = 60, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
}

} // namespace

void RegisterOptionDlgTemplates()
{
    RegisterDialogTemplate(IDD_EDIT_OPTION, [] {
        cTemplateItems d("エディットオプション", 160, 50, WS_POPUP | WS_CAPTION | WS_SYSMENU);
        d.Button(IDC_OPTION_OK, "OK", 44, 28, 50, 14);
        d.Button(IDC_OPTION_CANCEL, "ｷｬﾝｾﾙ", 100, 28, 50, 14);
        return d.t;
    });
    RegisterDialogTemplate(IDD_STAGE_OPTION, [] {
        cTemplateItems d("ステージオプション", 170, 76, WS_POPUP | WS_CAPTION | WS_SYSMENU);
        d.Label("元に戻せる回数", 10, 12, 70);
        d.EditSpin(IDC_STAGE_UNDO_NUM, IDC_STAGE_UNDO_SPIN, 86, 10, 30);
        d.Label("ホイールの方向", 10, 32, 70);
        d.Combo(IDC_STAGE_WHEEL_DIR, 86, 30, 74);
        d.Button(IDC_OPTION_OK, "OK", 54, 54, 50, 14);
        d.Button(IDC_OPTION_CANCEL, "ｷｬﾝｾﾙ", 110, 54, 50, 14);
        return d.t;
    });
}

// Bytes needed to deepen the history by increase steps. With snapshots of 1000 bytes, 3 more steps
// need 1000 * 3 * 2 = 6000. Zero or a negative increase returns 0 early, as the cast to unsigned
// would turn a negative number into a huge one.
unsigned long long UndoIncreaseBytes(int pitch, int height, int increase)
{
    if (increase <= 0)
        return 0;
    const auto snapshot = static_cast<unsigned long long>(cStageDoc::GetSnapshotSize(pitch, height));
    return snapshot * static_cast<unsigned long long>(increase) * 2ULL;
}

// --- Edit options -----------------------------------------------------------------

cEditOptionDlg::cEditOptionDlg(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetDialogLayout(this);
    Init(resID, owner, kind, manager);
    m_strName = "edit-option";
}

void cEditOptionDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cEditOptionDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    // When PreCommand returns false the command is dropped before the base class or the switch
    // sees it.
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OPTION_OK:
        StoreControls();
        End(IDOK);
        break;
    case IDC_OPTION_CANCEL:
    case IDCANCEL: End(0); break;
    default: break;
    }
}

intptr_t cEditOptionDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    // Ends with 0 without storing the controls, just as Cancel does.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

// --- Stage options ----------------------------------------------------------------

cStageOptionDlg::cStageOptionDlg(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetDialogLayout(this);
    Init(resID, owner, kind, manager);
    m_strName = "stage-option";
    m_cgEditVal[0].m_Info.Set(IDC_STAGE_UNDO_NUM, &Stage.m_nUndoNum, 0, 9, IDC_STAGE_UNDO_SPIN, 1);
    m_cgCombo[0].m_Info.Set(IDC_STAGE_WHEEL_DIR, &Stage.m_nWheelDir, WheelDirNames, 0);
}

void cStageOptionDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateEnable();
    // Set once the controls are filled; until then OnCommand does not call UpdateEnable.
    m_bInitialized = 1;
}

void cStageOptionDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OPTION_OK: OnOK(); break;
    case IDC_OPTION_CANCEL:
    case IDCANCEL: End(0); break;
    default: break;
    }
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

// The new depth is stored and the stage counts as modified whatever
// changed. A deeper history must fit beside what is already there: each
// further step keeps one snapshot for undo and one for redo.
void cStageOptionDlg::OnOK()
{
    // Must be read before StoreControls, which overwrites this very field through the control
    // bound to it.
    const int before = Stage.m_nUndoNum;
    StoreControls();
    StageDoc.m_bModified = 1;
    const int after = Stage.m_nUndoNum;
    // Going from 3 to 5 steps needs room for four more snapshots. Going from 5 to 3 skips the
    // memory test and reallocates at once, and an unchanged depth leaves the history alone.
    if (after > before &&
        cStageDoc::FreeMemory() < UndoIncreaseBytes(Stage.m_nPitch, Stage.m_nHeight, after - before)) {
        // Only the depth is put back, so that it matches the history still allocated. A new wheel
        // direction stays stored, and the dialog still ends with IDOK.
        Stage.m_nUndoNum = before;
        ErrorBoxF("メモリ不足により、「元に戻せる回数」が変更できませんでした！");
    } else if (after != before) {
        StageDoc.AllocUndo(after, Stage.m_nPitch, Stage.m_nHeight);
    }
    End(IDOK);
}

intptr_t cStageOptionDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

// The two modal option dialogs of the stage editor window.
//
// cStageOptionDlg (195, "ステージオプション") binds the open stage's undo
// depth (Stage.m_nUndoNum, 0 .. 9) and the wheel direction
// (Stage.m_nWheelDir, not kept in stage files). Its OK stores both, marks the
// stage modified and sizes the undo history for a new depth; a larger depth
// whose history does not fit in free memory is refused with a message and
// the old depth kept. Cancel stores nothing.
//
// cEditOptionDlg (194, "エディットオプション") holds no settings.
//
// The stage editor window runs both with DoModal(DLG_DISABLE_OTHERS) and
// deletes them afterwards. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "editor/app/SystemPages.h"

constexpr int IDD_EDIT_OPTION = 194;
constexpr int IDD_STAGE_OPTION = 195;

enum : int {
    IDC_OPTION_OK = 1000,
    IDC_OPTION_CANCEL = 1001,
    IDC_STAGE_UNDO_NUM = 1036,
    IDC_STAGE_UNDO_SPIN = 1037,
    IDC_STAGE_WHEEL_DIR = 1288,
};

void RegisterOptionDlgTemplates();

// Bytes an undo history for `increase` more steps needs on a stage of pitch x
// height cells (one snapshot per step for undo and one for redo), in 64 bits.
unsigned long long UndoIncreaseBytes(int pitch, int height, int increase);

class cEditOptionDlg : public cDlg {
public:
    cEditOptionDlg(int resID, cDlg* owner, int kind, cWndManager* manager);
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() {}
};

class cStageOptionDlg : public cDlg {
public:
    cStageOptionDlg(int resID, cDlg* owner, int kind, cWndManager* manager);
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() {}

    cVector<cEditValGroup<int32_t>> m_cgEditVal = cVector<cEditValGroup<int32_t>>(1);
    cVector<cComboGroup<int32_t>> m_cgCombo = cVector<cComboGroup<int32_t>>(1);

private:
    void OnOK();
};

/*
 * Carries the common course of a command dialog: the constructor finds the command and sizes its
 * parameters, OnCommand sorts OK, Cancel and the dialog's own commands, and WndProc turns the
 * close box into a cancel. Derived constructors rely on the sizing done here when they bind to
 * Param(i).
 */
#include "editor/flow/CommandDlg.h"

#include "data/LabelTables.h"

void SizeCommandParams(cEdCommand& cmd)
{
    const int count = GetCommandType(cmd.m_nCategory, cmd.m_nKind).nParamNum;
    // The clamp keeps a negative count from becoming a huge size_t.
    cmd.m_Param.resize(static_cast<size_t>(count > 0 ? count : 0), 0);
}

cCommandDlg::cCommandDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cDlg(resID, parent, kind, manager, owner, centre)
{
    if (params)
        m_EditInfo = *static_cast<const EDITINFO*>(params);
    // Without data m_lpCommand stays on m_Spare, so Command() is valid either way.
    if (m_EditInfo.lpData)
        m_lpCommand = static_cast<cEdCommand*>(m_EditInfo.lpData);
    SizeCommandParams(*m_lpCommand);
}

void cCommandDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
}

void cCommandDlg::OnOK()
{
    StoreControls();
    End(1);
}

void cCommandDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_CMD_OK: OnOK(); return;
    case IDC_CMD_CANCEL: End(0); return;
    default: break;
    }
    OnDlgCommand(wParam);
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

intptr_t cCommandDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (!result)
        return 0;
    Draw();
    return 1;
}

int cCommandDlg::ShownCombo(int id, int fallback)
{
    // The cast matches only 32-bit combos; one bound to an int8_t field gives the fallback.
    auto* combo = dynamic_cast<cCtrlCombo<int32_t>*>(FindCtrl(this, id));
    return combo ? combo->GetData() : fallback;
}

int cCommandDlg::ShownCheck(int id)
{
    auto* check = dynamic_cast<cCtrlCheck<int32_t>*>(FindCtrl(this, id));
    return check ? check->GetCheck() : 0;
}

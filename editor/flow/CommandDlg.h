// cCommandDlg: the base of the parameter dialogs of the command types. A
// dialog edits one command of a flow page's work copy in place: its
// controls are bound to fields of the command that the edit request names.
//
// The base copies the request, sizes the command's integer parameters to
// its kind (the count of the kind in the table of its category; new
// parameters 0, surplus ones dropped), ends with 1 on OK (1000) after
// storing every control, with 0 on Cancel (1001) or the close box, and runs
// UpdateEnable after a command that changed a registered control. The
// Escape command (2) ends nothing. A derived dialog writes its defaults
// into a new command (bNew) and binds its controls in its constructor, and
// attaches and loads them in OnInitDialog (then UpdateEnable,
// m_bInitialized = 1). UI thread only; the dialog runs modally.
#pragma once

#include "data/EdCommand.h"
#include "editor/flow/EditInfo.h"
#include "editor/ui/Controls.h"

#include <cstdint>

constexpr int IDC_CMD_OK = 1000;
constexpr int IDC_CMD_CANCEL = 1001;

// The control groups of the command dialogs: integer parameters are 32-bit.
using cCmdEditGroup = cCtrlGroup<cCtrlEditVal<int32_t>, CTRL_EDITVAL_INFO<int32_t>>;
using cCmdComboGroup = cCtrlGroup<cCtrlCombo<int32_t>, CTRL_COMBO_INFO<int32_t>>;
using cCmdCheckGroup = cCtrlGroup<cCtrlCheck<int32_t>, CTRL_CHECK_INFO<int32_t>>;
using cCmdButtonGroup = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;

class cCommandDlg : public cDlg {
public:
    // params: the EDITINFO (copied); its lpData the cEdCommand. owner and
    // centre place the dialog by a control (centred on it, or at its
    // top-left corner).
    cCommandDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    // Enables the controls that depend on the values shown.
    virtual void UpdateEnable() {}

    // The command edited (a spare one when the request names none).
    cEdCommand& Command() { return *m_lpCommand; }
    bool IsNew() const { return m_EditInfo.bNew == 1; }
    // Integer parameter i (the base sized the vector to the kind).
    int32_t& Param(size_t i) { return m_lpCommand->m_Param[i]; }

    EDITINFO m_EditInfo;

protected:
    // OK: every control stored, then End(1).
    virtual void OnOK();
    // The dialog's own commands, after OK and Cancel.
    virtual void OnDlgCommand(uintptr_t) {}
    // What a combo box or check box of the dialog shows now (fallback
    // without the control).
    int ShownCombo(int id, int fallback);
    int ShownCheck(int id);

private:
    cEdCommand m_Spare;
    cEdCommand* m_lpCommand = &m_Spare;
};

// The integer parameters of cmd resized to its kind's count.
void SizeCommandParams(cEdCommand& cmd);

// Registers the templates of the command picker and the command dialogs.
void RegisterCommandTemplates();
// Those of the wait, movement, direction change and jump dialogs.
void RegisterMoveCommandTemplates();
// The templates of the graphic, effect, sound, music and code commands'
// dialogs (RegisterCommandTemplates registers them too).
void RegisterEffectCommandTemplates();

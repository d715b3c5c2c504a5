// cCommandPickerDlg: the command picker "コマンド" (dialog 205), a grid of
// one button per character command kind. The flow page opens it on a
// command of its work copy through the command list's edit operation; a
// button sets the command's category (0) and kind and runs that kind's
// parameter dialog modally, and the picker ends with the dialog's result.
//
// On an existing command (bNew 0) the picker presses the button of the
// command's kind itself while it initialises, so the kind's dialog opens at
// once and the picker is never seen. A kind without a dialog (0, or one
// outside 1 .. 36) matches no button: the picker stays open for a choice.
// When the dialog is cancelled the command is put back as it was, so a
// cancelled edit changes nothing, whatever kind was tried. Buttons of the
// kinds whose dialogs the editor does not have show disabled. The picker
// has no OK or Cancel button: closing its window ends it with 0, and the
// Escape command (2) ends nothing. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include "common/WndManager.h"

#include <cstdint>
#include <memory>
#include <new>

constexpr int IDD_CMD_PICKER = 205;
constexpr int kCmdButtonCount = 46; // entry = command kind; 0 and 37 .. 45 have no dialog

class cCommandPickerDlg;
// Runs the dialog of one kind on the picker's request; its result.
using CMDLAUNCHER = int (cCommandPickerDlg::*)(cDlgHolder& holder, int dialogID, cWndManager* manager);

struct CMDBUTTON {
    uint16_t wButtonID = 0;
    uint16_t wDialogID = 0; // 0: none
    cDlgHolder* lpHolder = nullptr;
    int bEnabled = 0;       // a kind 1 .. 36: shown
    CMDLAUNCHER lpfnLaunch = nullptr; // null: the editor has no dialog of the kind yet
};

class cCommandPickerDlg : public cDlg {
public:
    // params: the EDITINFO (copied) whose lpData is the command.
    cCommandPickerDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);
    ~cCommandPickerDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // Keeps the parent's lists painted while the picker is up.
    void Draw() override;

    // Makes T on the picker's request, placed by the flow page's command
    // list, runs it and deletes it; 0 when it could not be made.
    template <class T>
    int RunCmdDlg(cDlgHolder& holder, int dialogID, cWndManager* manager);

    const CMDBUTTON& Button(int kind) const { return m_vButtons[static_cast<size_t>(kind)]; }

    EDITINFO m_EditInfo;

private:
    cEdCommand* Command() const { return static_cast<cEdCommand*>(m_EditInfo.lpData); }

    cVector<CMDBUTTON> m_vButtons = cVector<CMDBUTTON>(kCmdButtonCount);
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgButtons =
        cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>>(kCmdButtonCount - 1);
    cVector<cDlgHolder> m_vHolders = cVector<cDlgHolder>(36);
    bool m_bEnded = false;
    // The page that opened the picker, whose lists it keeps painted.
    std::weak_ptr<const bool> m_ParentLife;
};

// The launcher of a character command kind's dialog (null while the editor
// has none) and its dialog template (0 for none): the one mapping the
// character and item command pickers both run their dialogs through.
CMDLAUNCHER CommandLauncher(int kind);
uint16_t CommandDialogID(int kind);

// The command list the command dialogs are placed by: the nested flow
// page's while an item command's nested flows are edited, else the open
// character data window's flow page's, else the open item data window's
// effect page's; null for none.
cCtrl* CommandDialogOwner();

template <class T>
int cCommandPickerDlg::RunCmdDlg(cDlgHolder& holder, int dialogID, cWndManager* manager)
{
    auto* dlg = new (std::nothrow) T(dialogID, this, 1, &m_EditInfo, manager, CommandDialogOwner(), 1);
    if (!dlg) {
        if (manager)
            manager->ReportOutOfMemory();
        return 0;
    }
    holder.m_lpDlg = dlg;
    int result = dlg->DoModal(0);
    SafeDelete(holder);
    return result > 0 ? result : 0;
}

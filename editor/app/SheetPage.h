// cSheetPage: the common frame of the pages of the system settings and
// project options sheets. A page binds its controls to the live record in
// its constructor and attaches them when its window is made (the sheet makes
// it when its tab is first shown, so a page never shown stores nothing).
//
// Initialisation: the controls attached, UpdateEnable, the controls loaded,
// UpdateEnable again. Every command goes to the bound controls, then to the
// page's own handler (OnPageCommand); a change of a registered control runs
// UpdateEnable; and every command tells the sheet a page changed, which
// enables its Apply button. PSN_SETACTIVE runs UpdateEnable; PSN_APPLY and
// WM_DESTROY reach OnApply and OnPageDestroy. UI thread only.
#pragma once

#include "common/Dlg.h"

class cSheetPage : public cDlg {
public:
    // kind 2: a property-sheet page; owner: the window that opened the sheet.
    cSheetPage(int resID, cDlg* owner, int kind, cWndManager* manager);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // Enables the controls that depend on others, from what the controls show.
    virtual void UpdateEnable() {}
    // The store hook the sheet runs before it writes the record.
    void Store() { StoreControls(); }

protected:
    virtual void AttachControls() = 0;
    virtual void OnPageCommand(uintptr_t, intptr_t) {}
    virtual void OnApply() {}
    virtual void OnPageDestroy() {}
};

/*
 * Opens and releases the option windows whose pointers the stage editor window holds. Each opener
 * deletes a leftover window before making its successor. The sheets stay open after their function
 * returns, whereas the dialogs run to their end inside it and are then deleted, provided that the
 * editor window still exists.
 */
#include "editor/app/OptionCommands.h"

#include "common/WndManager.h"
#include "editor/app/OptionDlgs.h"
#include "editor/app/PrjOptionSheet.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/SystemSheet.h"

namespace {

void HideOthers(cStageEditWnd* wnd)
{
    if (wnd->m_lpWndManager) {
        wnd->m_lpWndManager->ShowAll(false);
        wnd->m_lpWndManager->EnableAll(false);
    }
}

} // namespace

void OpenSystemSheet(cStageEditWnd* wnd)
{
    // Hiding comes before the new sheet is made, so it cannot catch the sheet's own windows.
    HideOthers(wnd);
    SafeDelete(wnd->m_lpSystemSheet);
    // The sheet also receives the address of the pointer that holds it; ReleaseOptionWindows names
    // the same address to the manager.
    wnd->m_lpSystemSheet = new cSystemSheet(1, wnd, wnd->m_lpWndManager, &wnd->m_lpSystemSheet);
    wnd->m_lpSystemSheet->CreatePages();
}

void OpenPrjOptionSheet(cStageEditWnd* wnd)
{
    HideOthers(wnd);
    SafeDelete(wnd->m_lpPrjOptionSheet);
    wnd->m_lpPrjOptionSheet = new cPrjOptionSheet(1, wnd, wnd->m_lpWndManager, &wnd->m_lpPrjOptionSheet);
    wnd->m_lpPrjOptionSheet->CreatePages();
}

void RunStageOptionDlg(cStageEditWnd* wnd)
{
    SafeDelete(wnd->m_lpStageOptionDlg);
    wnd->m_lpStageOptionDlg = new cStageOptionDlg(IDD_STAGE_OPTION, wnd, 0, wnd->m_lpWndManager);
    // DoModal can return after wnd has been destroyed, so the token decides whether wnd may be
    // touched again.
    const std::weak_ptr<const bool> life = wnd->LifeToken();
    wnd->m_lpStageOptionDlg->DoModal(DLG_DISABLE_OTHERS);
    if (life.expired())
        return;
    SafeDelete(wnd->m_lpStageOptionDlg);
    // The history may have another depth, and the stage counts as modified.
    wnd->UpdateUndoButtons();
    wnd->UpdateUndoMenu();
    wnd->SetTitle();
}

void RunEditOptionDlg(cStageEditWnd* wnd)
{
    SafeDelete(wnd->m_lpEditOptionDlg);
    wnd->m_lpEditOptionDlg = new cEditOptionDlg(IDD_EDIT_OPTION, wnd, 0, wnd->m_lpWndManager);
    const std::weak_ptr<const bool> life = wnd->LifeToken();
    wnd->m_lpEditOptionDlg->DoModal(DLG_DISABLE_OTHERS);
    if (!life.expired())
        SafeDelete(wnd->m_lpEditOptionDlg);
}

void ReleaseOptionWindows(cStageEditWnd* wnd)
{
    // The manager is told about the two sheet pointers before the sheets are deleted; without a
    // manager only the deletions remain.
    if (cWndManager* manager = wnd->m_lpWndManager) {
        manager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&wnd->m_lpSystemSheet));
        manager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&wnd->m_lpPrjOptionSheet));
    }
    SafeDelete(wnd->m_lpSystemSheet);
    SafeDelete(wnd->m_lpPrjOptionSheet);
    SafeDelete(wnd->m_lpStageOptionDlg);
    SafeDelete(wnd->m_lpEditOptionDlg);
}

void RegisterOptionTemplates()
{
    RegisterSystemPageTemplates();
    RegisterPrjOptionTemplates();
    RegisterOptionDlgTemplates();
}

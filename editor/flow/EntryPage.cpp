/*
 * Runs the reactions that a page has listed in its tables. Commands and initial values go through
 * the handler table, while the inheritance and operation tables switch groups of controls on or
 * off. The decisions read the controls' present state, so load the controls before calling the
 * update methods.
 */
#include "editor/flow/EntryPage.h"

cEntryPage::cEntryPage(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_CHILD});
    Init(resID, owner, kind, manager);
}

bool cEntryPage::RunHandler(uintptr_t wParam)
{
    for (const CTRLHANDLER& h : m_vHandler) {
        if (!h.IsCommand(wParam))
            continue;
        // An entry without a function still counts as handled, and later entries for the same
        // command are not reached.
        if (h.lpfnHandler)
            h.lpfnHandler();
        return true;
    }
    return false;
}

void cEntryPage::RunValueHandlers(uint16_t except)
{
    for (const CTRLHANDLER& h : m_vHandler)
        if (h.nType != CTRL_BUTTON && h.wID != except && h.lpfnHandler)
            h.lpfnHandler();
}

void cEntryPage::UpdateInheritGroup(const INHERITGROUP& g)
{
    // Groups are applied in table order, so for a control listed in two groups the later one
    // decides.
    const bool inherited = CheckState(g.wCheckID) != 0;
    for (uint16_t id : g.vCtrls)
        if (FindCtrl(this, id))
            EnableCtrl(this, id, !inherited);
}

void cEntryPage::UpdateInheritGroups()
{
    for (const INHERITGROUP& g : m_vInherit)
        UpdateInheritGroup(g);
}

const INHERITGROUP* cEntryPage::InheritGroupOf(int checkID) const
{
    for (const INHERITGROUP& g : m_vInherit)
        if (g.wCheckID == checkID)
            return &g;
    return nullptr;
}

void cEntryPage::EnableInheritBoxes(bool enable)
{
    for (const INHERITGROUP& g : m_vInherit)
        if (FindCtrl(this, g.wCheckID))
            EnableCtrl(this, g.wCheckID, enable);
}

void cEntryPage::UpdateOperationGroups(int operation)
{
    for (const OPERATIONGROUP& g : m_vOperation) {
        const bool on = operation == g.nOperation && !(g.wCheckID && CheckState(g.wCheckID) != 0);
        for (uint16_t id : g.vCtrls)
            if (FindCtrl(this, id))
                EnableCtrl(this, id, on);
    }
}

int cEntryPage::CheckState(int id)
{
    cCtrl* c = FindCtrl(this, id);
    // Without a live window the result is 0, so a missing inheritance box leaves its group
    // enabled.
    return c && cNativeWnd::IsLiveWnd(c->m_hWnd) ? c->m_hWnd->GetCurSel() : 0;
}

bool cEntryPage::IsCtrlEnabled(int id)
{
    cCtrl* c = FindCtrl(this, id);
    return c && c->IsEnabled();
}

// Opening the block and item data windows: the edit context and the record
// set in the stage document, the window the opener made before released
// without handing back, every window disabled, the sheet made and its pages
// created. UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"

#include <new>

// The window in slot goes without handing back (the one opening now takes
// over).
template <class S>
void ReleaseEntrySheet(cWndManager* manager, cPropSheet** slot)
{
    if (!slot || !*slot)
        return;
    if (auto* old = dynamic_cast<S*>(*slot))
        old->m_bHandBack = false;
    if (manager)
        manager->ReleaseSheetOwner(slot);
}

// endEdit: the stage editor's hand-back, run when the pages could not be
// made (the windows are enabled again without a stage editor).
template <class S, class T>
S* OpenEntrySheet(int context, T* record, T*& editRecord, int index, cDlg* owner, cPropSheet** slot,
                  void (*endEdit)())
{
    if (!record || !slot)
        return nullptr;
    cWndManager* manager = owner && owner->m_lpWndManager ? owner->m_lpWndManager : &WndManager;
    ReleaseEntrySheet<S>(manager, slot);
    StageDoc.m_nEditContext = context;
    editRecord = record;
    if (context == 1 || context == 2)
        StageDoc.m_nSelIndex = index;
    manager->EnableAll(false);
    auto* sheet = new (std::nothrow) S(owner, manager, slot);
    if (!sheet) {
        manager->ReportOutOfMemory();
        manager->EnableAll(true);
        return nullptr;
    }
    *slot = sheet;
    if (!sheet->CreatePages()) {
        // Without its window the sheet never closes by itself.
        ReleaseEntrySheet<S>(manager, slot);
        endEdit();
        return nullptr;
    }
    return sheet;
}

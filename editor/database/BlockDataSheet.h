// cBlockDataSheet: the block data window, the modeless sheet "ブロックデータ"
// with its one page (cBlockPage, dialog 137) on one block record.
//
// It is opened from a stage cell, a block palette window or the project
// options' general page (OpenBlockDataSheet); while it exists every other
// window of the window manager is disabled and the stage document names it
// (m_lpBlockSheet, cleared when the sheet goes). Closing it lets the window
// manager destroy and delete it and clear the opener's slot; the page then
// hands back to the stage editor window (EndBlockEdit). UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "data/EdBlock.h"

class cBlockPage;

// Registers the templates of the block and item data windows.
void RegisterBlockItemTemplates();

class cBlockDataSheet : public cPropSheet {
public:
    // slot: the opener's pointer to the window, which the window manager
    // clears when it deletes the sheet.
    cBlockDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot);
    ~cBlockDataSheet() override;

    // Makes the page and the window; false (after the error box) when
    // either could not be made.
    bool CreatePages();
    // With one page there is nothing to copy.
    void CopyToPages(const cEdBlock&, int) {}

    cBlockPage* m_lpPage = nullptr;
    // Cleared when the window goes with the window that would take over.
    bool m_bHandBack = true;
};

// The open block data window, null for none.
cBlockDataSheet* OpenBlockSheet();
// Opens the window on a record: the edit context (0 stage cell, 1 stage
// palette entry, 2 common palette entry, 3 project default), the record
// and, in contexts 1 and 2, its entry index set in the stage document; the
// window held in slot replaced, every window disabled, the new window made
// with owner as its owner. Null when it could not be made.
cBlockDataSheet* OpenBlockDataSheet(int context, cEdBlock* record, int index, cDlg* owner, cPropSheet** slot);

// cItemDataSheet: the item data window, the modeless sheet "アイテムデータ"
// with the basic page "1" (cItemBasicPage, dialog 202) and the effect page
// "2" (cItemEffectPage, dialog 203) on one item record. Each page keeps a
// work copy of the whole item; leaving a page copies it into the other's
// (CopyToPages), and the basic page writes the item back on apply.
//
// Opened, registered, named by the stage document (m_lpItemSheet) and
// closed as the block data window is; the basic page hands back to the
// stage editor window (EndItemEdit). UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "data/EdItem.h"

class cItemBasicPage;
class cItemEffectPage;

class cItemDataSheet : public cPropSheet {
public:
    cItemDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot);
    ~cItemDataSheet() override;

    // Makes both pages and the window, shown on the page last applied or
    // cancelled; false (after the error box) when any could not be made.
    bool CreatePages();
    // from 0 (the basic page was left): the effect page's work copy
    // becomes data; from 1: the basic page's; any other: nothing.
    void CopyToPages(const cEdItem& data, int from);

    cItemBasicPage* m_lpBasic = nullptr;
    cItemEffectPage* m_lpEffect = nullptr;
    bool m_bHandBack = true;
};

// The open item data window, null for none.
cItemDataSheet* OpenItemSheet();
// Opens the window on a record as OpenBlockDataSheet does.
cItemDataSheet* OpenItemDataSheet(int context, cEdItem* record, int index, cDlg* owner, cPropSheet** slot);

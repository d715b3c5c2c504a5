/*
 * Owns the two pages of the item window and keeps their work copies in step. The constructor
 * registers the sheet with the window manager and the stage document, and CreatePages, called
 * after it, makes the pages and the window. Page numbers mean the same throughout: 0 is the basic
 * page, 1 the effect page.
 */
#include "editor/database/ItemDataSheet.h"

#include "common/WndManager.h"
#include "data/EditConfig.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/EntrySheet.h"
#include "editor/database/ItemBasicPage.h"
#include "editor/database/ItemEffectPage.h"

#include <new>

cItemDataSheet::cItemDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(1, owner, manager)
{
    m_lpKey = slot;
    if (manager)
        manager->AddSheet(this, slot);
    // The stage document names one data window at a time, so the block and character entries are
    // cleared.
    StageDoc.m_lpBlockSheet = nullptr;
    StageDoc.m_lpCharaSheet = nullptr;
    StageDoc.m_lpItemSheet = this;
}

cItemDataSheet::~cItemDataSheet()
{
    // The window goes while the pages still exist. A page's OnPageDestroy casts its sheet to
    // cItemDataSheet, which can succeed only until this destructor has finished.
    Destroy();
    m_vPages.clear();
    delete m_lpBasic;
    delete m_lpEffect;
    // A newer window may have taken the entry already, and it must keep it.
    if (StageDoc.m_lpItemSheet == this)
        StageDoc.m_lpItemSheet = nullptr;
}

bool cItemDataSheet::CreatePages()
{
    RegisterBlockItemTemplates();
    m_lpBasic = new (std::nothrow) cItemBasicPage(IDD_ITEM_BASIC, m_lpOwner, m_lpWndManager);
    m_lpEffect = new (std::nothrow) cItemEffectPage(IDD_ITEM_EFFECT, m_lpOwner, m_lpWndManager);
    // If only one page was made, it stays in its member and the destructor deletes it.
    if (!m_lpBasic || !m_lpEffect) {
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return false;
    }
    // Both pages step through the basic page's copy of the palette (empty
    // for a stage cell and the project's default item).
    m_lpEffect->m_lpList = &m_lpBasic->m_vList;
    m_vPages = {m_lpBasic, m_lpEffect};
    m_strCaption = "アイテムデータ";
    // The sheet starts on the basic page, so it always has its window
    // before anything can be applied.
    if (!Create())
        return false;
    // Page 0 is showing already, and a stored number beyond the last page is ignored.
    const int page = EditConfig.m_nItemPage;
    if (page > 0 && page < static_cast<int>(m_vPages.size()))
        SetCurSel(page);
    return true;
}

// The whole item is copied, not just the fields the page shows, so the page left last decides
// every field.
void cItemDataSheet::CopyToPages(const cEdItem& data, int from)
{
    if (from == 0 && m_lpEffect)
        m_lpEffect->m_Data = data;
    else if (from == 1 && m_lpBasic)
        m_lpBasic->m_Data = data;
}

cItemDataSheet* OpenItemSheet()
{
    return dynamic_cast<cItemDataSheet*>(StageDoc.m_lpItemSheet);
}

namespace {

// Without a stage editor window nothing else would hand control back, so all windows are enabled
// directly.
void EndItemEditOrEnable()
{
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->EndItemEdit();
    else
        WndManager.EnableAll(true);
}

} // namespace

cItemDataSheet* OpenItemDataSheet(int context, cEdItem* record, int index, cDlg* owner, cPropSheet** slot)
{
    return OpenEntrySheet<cItemDataSheet>(context, record, StageDoc.m_lpEditItem, index, owner, slot,
                                          EndItemEditOrEnable);
}

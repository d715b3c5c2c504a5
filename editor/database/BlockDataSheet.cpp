/*
 * Opens, builds and tears down the modeless block data sheet. OpenBlockDataSheet passes the edit
 * context, record and slot to the shared entry opener. The constructor only registers the sheet
 * with the window manager and publishes it in StageDoc; the page and window exist once CreatePages
 * has succeeded.
 */
#include "editor/database/BlockDataSheet.h"

#include "common/WndManager.h"
#include "data/EditConfig.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockPage.h"
#include "editor/database/EntrySheet.h"

#include <new>

cBlockDataSheet::cBlockDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(1, owner, manager)
{
    m_lpKey = slot;
    if (manager)
        manager->AddSheet(this, slot);
    StageDoc.m_lpBlockSheet = this;
    StageDoc.m_lpCharaSheet = nullptr;
    StageDoc.m_lpItemSheet = nullptr;
}

cBlockDataSheet::~cBlockDataSheet()
{
    // The window goes while the page is whole: it hands back from its
    // WM_DESTROY.
    Destroy();
    // The list holds the same pointer as m_lpPage, so it is emptied before the page is deleted.
    m_vPages.clear();
    delete m_lpPage;
    // A newer sheet may already have put itself here from its constructor; its pointer must stay.
    if (StageDoc.m_lpBlockSheet == this)
        StageDoc.m_lpBlockSheet = nullptr;
}

bool cBlockDataSheet::CreatePages()
{
    RegisterBlockItemTemplates();
    m_lpPage = new (std::nothrow) cBlockPage(IDD_BLOCK_PAGE, m_lpOwner, m_lpWndManager);
    if (!m_lpPage) {
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return false;
    }
    m_vPages = {m_lpPage};
    m_strCaption = "ブロックデータ";
    if (!Create())
        return false;
    // Page 0 needs no call, and a stored number past the end is ignored: with one page, a stored 1
    // fails the test.
    const int page = EditConfig.m_nBlockPage;
    if (page > 0 && page < static_cast<int>(m_vPages.size()))
        SetCurSel(page);
    return true;
}

cBlockDataSheet* OpenBlockSheet()
{
    return dynamic_cast<cBlockDataSheet*>(StageDoc.m_lpBlockSheet);
}

namespace {

void EndBlockEditOrEnable()
{
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->EndBlockEdit();
    else
        WndManager.EnableAll(true);
}

} // namespace

cBlockDataSheet* OpenBlockDataSheet(int context, cEdBlock* record, int index, cDlg* owner, cPropSheet** slot)
{
    return OpenEntrySheet<cBlockDataSheet>(context, record, StageDoc.m_lpEditBlock, index, owner, slot,
                                           EndBlockEditOrEnable);
}

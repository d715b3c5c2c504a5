#include "editor/flow/CharaDataSheet.h"

#include "common/WndManager.h"
#include "data/EditConfig.h"
#include "data/DataGlobals.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaGraphicPage.h"
#include "editor/flow/CharaStatusPage.h"
#include "editor/flow/FlowPage.h"

#include <new>

cCharaDataSheet::cCharaDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(1, owner, manager)
{
    m_lpKey = slot;
    if (manager)
        manager->AddSheet(this, slot);
    StageDoc.m_lpBlockSheet = nullptr;
    StageDoc.m_lpCharaSheet = this;
    StageDoc.m_lpItemSheet = nullptr;
}

cCharaDataSheet::~cCharaDataSheet()
{
    // The window goes while the pages are whole: the basic page hands back
    // from its WM_DESTROY.
    Destroy();
    m_vPages.clear();
    delete m_lpBasic;
    delete m_lpGraphic;
    delete m_lpStatus;
    delete m_lpFlow;
    // The condition and command dialogs read the open window from the
    // stage document: it never names a deleted one.
    if (StageDoc.m_lpCharaSheet == this)
        StageDoc.m_lpCharaSheet = nullptr;
}

bool cCharaDataSheet::CreatePages()
{
    m_lpBasic = new (std::nothrow) cCharaBasicPage(IDD_CHARA_BASIC, m_lpOwner, m_lpWndManager);
    m_lpGraphic = new (std::nothrow) cCharaGraphicPage(IDD_CHARA_GRAPHIC, m_lpOwner, m_lpWndManager);
    m_lpStatus = new (std::nothrow) cCharaStatusPage(IDD_CHARA_STATUS, m_lpOwner, m_lpWndManager);
    m_lpFlow = new (std::nothrow) cCharaFlowPage(IDD_CHARA_FLOW, m_lpOwner, m_lpWndManager);
    if (!m_lpBasic || !m_lpGraphic || !m_lpStatus || !m_lpFlow) {
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return false;
    }
    // Every page steps through the basic page's copy of the palette.
    m_lpGraphic->m_lpList = &m_lpBasic->m_vList;
    m_lpStatus->m_lpList = &m_lpBasic->m_vList;
    m_lpFlow->m_lpList = &m_lpBasic->m_vList;
    m_vPages = {m_lpBasic, m_lpGraphic, m_lpStatus, m_lpFlow};
    m_strCaption = "キャラデータ";
    // The sheet starts on page 0, so the basic page, which writes back,
    // always has its window.
    if (!Create())
        return false;
    const int page = EditConfig.m_nCharaPage;
    if (page > 0 && page < static_cast<int>(m_vPages.size()))
        SetCurSel(page);
    return true;
}

cCharaPage* cCharaDataSheet::Page(int index) const
{
    switch (index) {
    case CHARA_PAGE_BASIC: return m_lpBasic;
    case CHARA_PAGE_GRAPHIC: return m_lpGraphic;
    case CHARA_PAGE_STATUS: return m_lpStatus;
    case CHARA_PAGE_FLOW: return m_lpFlow;
    default: return nullptr;
    }
}

void cCharaDataSheet::CopyToPages(const cEdChara& rec, int from)
{
    for (int i = 0; i < 4; ++i)
        if (cCharaPage* page = Page(i); page && i != from)
            page->m_Data = rec;
}

// --- Opening and closing ----------------------------------------------------------

namespace {

void ReleaseQuietly(cWndManager* manager, cPropSheet** slot)
{
    if (!slot || !*slot)
        return;
    if (auto* old = dynamic_cast<cCharaDataSheet*>(*slot))
        old->m_bHandBack = false;
    if (manager)
        manager->ReleaseSheetOwner(slot);
}

} // namespace

cCharaDataSheet* OpenCharaDataSheet(int context, cEdChara* record, int index, cDlg* owner, cPropSheet** slot)
{
    if (!record || !slot)
        return nullptr;
    cWndManager* manager = owner && owner->m_lpWndManager ? owner->m_lpWndManager : &WndManager;
    // The window this opener made before goes first, without handing back
    // to the one that is opening now.
    ReleaseQuietly(manager, slot);
    StageDoc.m_nEditContext = context;
    StageDoc.m_lpEditChara = record;
    if (context == 1 || context == 2)
        StageDoc.m_nSelIndex = index;
    manager->EnableAll(false);
    auto* sheet = new (std::nothrow) cCharaDataSheet(owner, manager, slot);
    if (!sheet) {
        manager->ReportOutOfMemory();
        manager->EnableAll(true);
        return nullptr;
    }
    *slot = sheet;
    if (!sheet->CreatePages()) {
        // Without its window the sheet never closes by itself.
        ReleaseQuietly(manager, slot);
        if (g_lpStageEditWnd)
            g_lpStageEditWnd->EndCharaEdit();
        else
            manager->EnableAll(true);
        return nullptr;
    }
    return sheet;
}

void CloseCharaDataSheet()
{
    cCharaDataSheet* sheet = StageDoc.m_lpCharaSheet;
    if (!sheet)
        return;
    ReleaseQuietly(sheet->m_lpWndManager, static_cast<cPropSheet**>(sheet->m_lpKey));
}

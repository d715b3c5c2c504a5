#include "editor/app/StageSettingSheet.h"

#include "common/WndManager.h"
#include "data/EdStage.h"
#include "editor/app/StageAdvancedPages.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageEditWnd.h"

#include <new>

int SizeChangeDirX = 0;
int SizeChangeDirY = 0;

cStageSettingSheet::cStageSettingSheet(cDlg* owner, cWndManager* manager, cStageSettingSheet** slot)
    : cPropSheet(1, owner, manager)
{
    // The slot holds a pointer to this class; the manager clears it as the
    // base's pointer (the same object, single inheritance).
    if (manager)
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(slot));
}

cStageSettingSheet::~cStageSettingSheet()
{
    // The pages' windows go first, while the page objects are whole.
    Destroy();
    delete m_lpBasicPage;
    delete m_lpAdvancedPage;
    delete m_lpAdvanced2Page;
}

bool cStageSettingSheet::CreatePages()
{
    m_lpBasicPage = new (std::nothrow) cStageBasicPage(IDD_STAGE_BASIC, m_lpOwner, 2, m_lpWndManager);
    m_lpAdvancedPage = new (std::nothrow) cStageAdvancedPage(IDD_STAGE_ADVANCED, m_lpOwner, 2, m_lpWndManager);
    m_lpAdvanced2Page = new (std::nothrow) cStageAdvanced2Page(IDD_STAGE_ADVANCED2, m_lpOwner, 2, m_lpWndManager);
    if (!m_lpBasicPage || !m_lpAdvancedPage || !m_lpAdvanced2Page) {
        if (m_lpWndManager)
            m_lpWndManager->ReportOutOfMemory();
        return false;
    }
    m_vPages = {m_lpBasicPage, m_lpAdvancedPage, m_lpAdvanced2Page};
    m_strCaption = "ステージの設定";
    return Create();
}

void cStageSettingSheet::ApplyAll()
{
    // Twice, in order: the second pass finds the size applied and stores
    // the controls once more (a refused size change is refused again).
    for (int pass = 0; pass < 2; ++pass) {
        m_lpBasicPage->Apply();
        m_lpAdvancedPage->Apply();
        m_lpAdvanced2Page->Apply();
    }
}

// --- The stage editor window's command ------------------------------------------------

void cStageEditWnd::OpenStageSettings()
{
    if (m_lpWndManager) {
        m_lpWndManager->ShowAll(false);
        m_lpWndManager->EnableAll(false);
        m_lpWndManager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpStageSettingSheet));
    }
    auto* sheet = new (std::nothrow) cStageSettingSheet(this, m_lpWndManager, &m_lpStageSettingSheet);
    if (!sheet) {
        WndManager.ReportOutOfMemory();
        return;
    }
    m_lpStageSettingSheet = sheet;
    if (!sheet->CreatePages()) {
        // Without its window the sheet never closes by itself: the editor
        // windows come back now.
        m_lpWndManager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpStageSettingSheet));
        OnStageSettingsClosed();
    }
}

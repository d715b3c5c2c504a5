#include "editor/app/SystemSheet.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "editor/app/SystemPages.h"
#include "editor/ui/Controls.h"

cSystemSheet::cSystemSheet(int kind, cDlg* owner, cWndManager* manager, cSystemSheet** ownerSlot)
    : cPropSheet(kind, owner, manager)
{
    m_lpKey = ownerSlot;
    // The slot holds a pointer to this class, whose cPropSheet part is at
    // its start: the manager clears it as a sheet pointer.
    if (manager && ownerSlot)
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(ownerSlot));
}

cSystemSheet::~cSystemSheet()
{
    // The window goes first, while the pages are whole: page 1 calls the
    // stage editor window back from its WM_DESTROY.
    Destroy();
    m_vPages.clear();
    SafeDelete(m_lpPage1);
    SafeDelete(m_lpPage2);
    SafeDelete(m_lpPage3);
    SafeDelete(m_lpPage4);
    SafeDelete(m_lpPage5);
    SafeDelete(m_lpPage6);
}

void cSystemSheet::CreatePages()
{
    m_lpPage1 = new cSystemPage1(IDD_SYSTEM_PAGE1, m_lpOwner, 2, m_lpWndManager);
    m_lpPage2 = new cSystemPage2(IDD_SYSTEM_PAGE2, m_lpOwner, 2, m_lpWndManager);
    m_lpPage3 = new cSystemPage3(IDD_SYSTEM_PAGE3, m_lpOwner, 2, m_lpWndManager);
    m_lpPage4 = new cSystemPage4(IDD_SYSTEM_PAGE4, m_lpOwner, 2, m_lpWndManager);
    m_lpPage5 = new cSystemPage5(IDD_SYSTEM_PAGE5, m_lpOwner, 2, m_lpWndManager);
    m_lpPage6 = new cSystemPage6(IDD_SYSTEM_PAGE6, m_lpOwner, 2, m_lpWndManager);
    m_vPages = {m_lpPage1, m_lpPage2, m_lpPage3, m_lpPage4, m_lpPage5, m_lpPage6};
    m_strCaption = "システムの設定";
    Create();
}

bool cSystemSheet::SaveSystem()
{
    // Twice over, as the pages have always been stored; a page never shown
    // has no registered controls and leaves its fields alone.
    for (int pass = 0; pass < 2; ++pass) {
        m_lpPage1->Store();
        m_lpPage2->Store();
        m_lpPage3->Store();
        m_lpPage4->Store();
        m_lpPage5->Store();
        m_lpPage6->Store();
    }
    if (!SystemData.SaveFile(ProjectPath(kPathSystem))) {
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathSystem]);
        return false;
    }
    return true;
}

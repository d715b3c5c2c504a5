/*
 * Builds the sheet, passes the per-frame repaint to whichever tab is current, and gathers the
 * pages' tables for saving. The constructor only registers the sheet, so CreatePages has to run
 * before there is anything to show. The page members own the pages, while m_vPages repeats the
 * same pointers in tab order, so its index is the value GetCurSel returns.
 */
#include "editor/database/DatabaseSheet.h"

#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "editor/app/EditorState.h"
#include "editor/database/AnimePages.h"
#include "editor/database/EffectPages.h"
#include "editor/database/FilePages.h"
#include "editor/database/SwordTypePage.h"

#include <new>

void SetSampleAnime(const cEdAnime& anime)
{
    cAnimePlayer::cSequence frames;
    frames.reserve(anime.m_Pattern.size() + 1);
    // Display times are tenths of a second: 6 ticks at 60 ticks a second.
    for (const cEdAnimePattern& p : anime.m_Pattern)
        frames.push_back(ANIMEFRAME{p.m_nFrame, p.m_nTime * 6, 0});
    // The loop entry is the extra one reserved above. Patterns with cell 4 for 5 tenths and cell 7
    // for 2 tenths become {4, 30}, {7, 12} and this entry; an empty pattern leaves this entry
    // alone.
    frames.push_back(ANIMEFRAME{ANIME_LOOP, 0, 0});
    cVector<cAnimePlayer::cSequence> sequences;
    sequences.push_back(std::move(frames));
    AnimeSample.SetData(sequences);
}

cDatabaseSheet::cDatabaseSheet(int kind, cDlg* owner, cWndManager* manager, cDatabaseSheet** ownerSlot)
    : cPropSheet(kind, owner, manager)
{
    m_lpKey = ownerSlot;
    // The slot holds a pointer to this class, whose cPropSheet part is at
    // its start: the manager clears it as a sheet pointer.
    if (manager && ownerSlot)
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(ownerSlot));
}

cDatabaseSheet::~cDatabaseSheet()
{
    // The window goes first, while the pages are whole: the animation-set
    // page calls the stage editor window back from its WM_DESTROY.
    Destroy();
    // Emptied before the deletes so that the cPropSheet destructor, which runs after this body,
    // finds no pointers to deleted pages.
    m_vPages.clear();
    SafeDelete(m_lpAnimeSetPage);
    SafeDelete(m_lpAnimePage);
    SafeDelete(m_lpBmpCharaExcPage);
    SafeDelete(m_lpSwordTypePage);
    SafeDelete(m_lpEffectPage);
    SafeDelete(m_lpCharaEffectPage);
    SafeDelete(m_lpScrEffectPage);
    SafeDelete(m_lpPicturePage);
    SafeDelete(m_lpSoundPage);
    SafeDelete(m_lpBgmPage);
}

namespace {

template <class P>
bool MakePage(P*& page, int resID, cDlg* owner, cWndManager* manager)
{
    // The nothrow form returns null instead of throwing, which the test below relies on. The
    // result goes straight into the sheet's member, so the destructor frees it even if a later
    // page fails.
    page = new (std::nothrow) P(resID, owner, 2, manager);
    if (page)
        return true;
    (manager ? manager : &WndManager)->ReportOutOfMemory();
    return false;
}

} // namespace

bool cDatabaseSheet::CreatePages()
{
    cDlg* owner = m_lpOwner;
    cWndManager* manager = m_lpWndManager;
    // The chain stops at the first page that cannot be made. Pages made before it stay in their
    // members, and m_vPages is not yet filled.
    if (!MakePage(m_lpAnimeSetPage, IDD_DB_ANIME_SET, owner, manager) ||
        !MakePage(m_lpAnimePage, IDD_DB_ANIME, owner, manager) ||
        !MakePage(m_lpBmpCharaExcPage, IDD_DB_BMP_CHARA_EXC, owner, manager) ||
        !MakePage(m_lpSwordTypePage, IDD_DB_SWORD_TYPE, owner, manager) ||
        !MakePage(m_lpEffectPage, IDD_DB_EFFECT, owner, manager) ||
        !MakePage(m_lpCharaEffectPage, IDD_DB_CHARA_EFFECT, owner, manager) ||
        !MakePage(m_lpScrEffectPage, IDD_DB_SCR_EFFECT, owner, manager) ||
        !MakePage(m_lpPicturePage, IDD_DB_PICTURE, owner, manager) ||
        !MakePage(m_lpSoundPage, IDD_DB_SOUND, owner, manager) || !MakePage(m_lpBgmPage, IDD_DB_BGM, owner, manager))
        return false;
    // Tabs 0 and 1 must stay the animation pages: ShowsMovingSample and UpdateSample test those
    // numbers.
    m_vPages = {m_lpAnimeSetPage,    m_lpAnimePage,     m_lpBmpCharaExcPage, m_lpSwordTypePage, m_lpEffectPage,
                m_lpCharaEffectPage, m_lpScrEffectPage, m_lpPicturePage,     m_lpSoundPage,     m_lpBgmPage};
    m_strCaption = "データベース";
    return Create();
}

void cDatabaseSheet::SaveDatabase()
{
    cDatabasePageBase* pages[] = {m_lpAnimeSetPage,    m_lpAnimePage,     m_lpBmpCharaExcPage, m_lpSwordTypePage,
                                  m_lpEffectPage,      m_lpCharaEffectPage, m_lpScrEffectPage, m_lpPicturePage,
                                  m_lpSoundPage,       m_lpBgmPage};
    // Null pages are skipped, so a partly built sheet can be saved too. All tables are stored
    // before SaveAll writes the files.
    for (cDatabasePageBase* page : pages)
        if (page)
            page->StoreTable();
    Database.SaveAll();
}

bool cDatabaseSheet::ShowsMovingSample() const
{
    const int tab = GetCurSel();
    return tab == 0 || tab == 1;
}

void cDatabaseSheet::UpdateSample(int advance)
{
    switch (GetCurSel()) {
    case 0:
        if (m_lpAnimeSetPage)
            m_lpAnimeSetPage->DrawSample(advance);
        break;
    case 1:
        if (m_lpAnimePage)
            m_lpAnimePage->DrawSample(advance);
        break;
    default: {
        const int tab = GetCurSel();
        // The range test comes before the cast because a tab of -1 would turn into a huge size_t
        // index.
        if (tab >= 0 && tab < static_cast<int>(m_vPages.size()) && m_vPages[size_t(tab)] &&
            cNativeWnd::IsLiveWnd(m_vPages[size_t(tab)]->m_hWnd))
            m_vPages[size_t(tab)]->Draw();
        break;
    }
    }
}

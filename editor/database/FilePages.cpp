/*
 * Implements the database pages whose records name a file: one page for dedicated character
 * bitmaps and one template shared by pictures, sounds and music. Each constructor hands a table of
 * Database to the base page and points the control descriptors at fields of m_Work, the record
 * being edited; AttachControls then adds those controls. Button commands arrive in OnPageCommand,
 * which opens the file chooser or, for sounds and music, plays the file m_Work names. In the
 * template, m_eWhat selects both the chooser's settings and the player.
 */
#include "editor/database/FilePages.h"

#include "common/BgmPlayer.h"
#include "common/MessageBox.h"
#include "common/SoundPreview.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/app/CellDraw.h"
#include "editor/app/ProjectLoad.h"
#include "editor/ui/SoundCombo.h"

namespace {

const DBFILECHOICE kCharaBitmap = {"bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp"};

// Picture has no case of its own and takes the default, so a new eFilePage value would get the
// bitmap choice until it has a case. The choices are function statics, so the returned reference
// outlives the call.
const DBFILECHOICE& FileChoice(eFilePage what)
{
    static const DBFILECHOICE kPicture = {"bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp",
                                          "bmp"};
    static const DBFILECHOICE kSound = {"wave", "効果音の選択", "WaveFile ( *.wav )", "*.wav", "wav"};
    static const DBFILECHOICE kBgm = {"bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )", "*.mid;*.ogg", "mid;ogg"};
    switch (what) {
    case eFilePage::Sound: return kSound;
    case eFilePage::Bgm: return kBgm;
    default: return kPicture;
    }
}

} // namespace

// --- Dedicated character bitmaps ----------------------------------------------------

cBmpCharaExcPage::cBmpCharaExcPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDatabasePage(resID, owner, kind, manager, Database.m_BmpCharaExc, IDC_BMPEXC_LIST, 1, 999), m_cgChecks(2),
      m_cgButtons(2)
{
    m_strName = "db-bmp-chara";
    m_cgName.m_Info.Set(IDC_DB_NAME, &m_Work.m_strName, kDbNameChars, 1);
    m_cgPath.m_Info.Set(IDC_DB_PATH, &m_Work.m_strPath, kDbPathChars, 0);
    m_cgChecks[0].m_Info.Set(IDC_DB_NAME_FROM_FILE, &m_Work.m_bNameFromFile);
    // UpdateEnable reads this box by its index, so the order of the two checks must stay.
    m_cgChecks[1].m_Info.Set(IDC_BMPEXC_GIANT, &m_Work.m_bGiant);
    m_cgSize.m_Info.Set(IDC_BMPEXC_SIZE, &m_Work.m_nGiantSize, g_strScale, 2);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_DB_BROWSE);
}

void cBmpCharaExcPage::AttachControls()
{
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgPath);
    AddCtrls(this, m_cgChecks);
    AddCtrl(this, m_cgSize);
    AddCtrls(this, m_cgButtons);
}

void cBmpCharaExcPage::UpdateEnable()
{
    ApplyNameFollowsFile(IDC_DB_PATH);
    // The combo follows what the box shows now, not m_Work.m_bGiant.
    m_cgSize.m_Ctrl.Enable(m_cgChecks[1].m_Ctrl.GetCheck() != 0);
}

bool cBmpCharaExcPage::OnPageCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_DB_BROWSE && HIWORD(wParam) == BN_CLICKED)
        return ChooseFile(IDC_DB_PATH, kCharaBitmap);
    return true;
}

void cBmpCharaExcPage::StoreTable()
{
    // The base call comes first because the rebuild reads Database.m_BmpCharaExc; the other way
    // round, the images would be built from the records as they were before this save.
    cDatabasePage::StoreTable();
    const bool built = CreateBmpCharaExc(BmpCharaExcSheets, Database.m_BmpCharaExc);
    // The drawing keeps ready forms of the images it has drawn: the old
    // images are gone now.
    ForgetReadySheets();
    // The result is reported only here, so that a failed rebuild also drops the ready forms.
    if (!built)
        ErrorBox("キャラの専用bmpの生成に失敗しました！");
}

// --- Pictures, sound effects and music --------------------------------------------------

template <class T>
cFilePage<T>::cFilePage(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<T>& table, int listID,
                        eFilePage what)
    : cDatabasePage<T>(resID, owner, kind, manager, table, listID, 1, 999), m_cgButtons(2), m_eWhat(what)
{
    // The base class depends on T, so its members are found only through this->.
    T& work = this->m_Work;
    m_cgName.m_Info.Set(IDC_DB_NAME, &work.m_strName, kDbNameChars, 1);
    m_cgPath.m_Info.Set(IDC_DB_PATH, &work.m_strPath, kDbPathChars, 0);
    m_cgFollows.m_Info.Set(IDC_DB_NAME_FROM_FILE, &work.m_bNameFromFile);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_DB_BROWSE);
}

template <class T>
void cFilePage<T>::AttachControls()
{
    AddCtrl(this, this->m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgPath);
    AddCtrl(this, m_cgFollows);
    AddCtrls(this, m_cgButtons);
}

template <class T>
bool cFilePage<T>::OnPageCommand(uintptr_t wParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return true;
    switch (LOWORD(wParam)) {
    case IDC_DB_BROWSE:
        // A false result ends the command before the sound page's StoreWork call below.
        if (!this->ChooseFile(IDC_DB_PATH, FileChoice(m_eWhat)))
            return false;
        if (m_eWhat == eFilePage::Sound)
            this->m_cgList.m_Ctrl.StoreWork();
        return true;
    case IDC_DB_PLAY:
        // Pictures and empty paths stop here, so Play can count on a non-empty path and on m_eWhat
        // being Sound or Bgm.
        if (m_eWhat == eFilePage::Picture || this->m_Work.m_strPath.empty())
            return true;
        return Play();
    default: return true;
    }
}

// A file that cannot be played brings up the same box for both kinds, but the result is false for
// music alone, and OnPageCommand passes it on.
template <class T>
bool cFilePage<T>::Play()
{
    const std::string& path = this->m_Work.m_strPath;
    if (m_eWhat == eFilePage::Sound) {
        // The path goes to the player as a file name, never into a command.
        if (!PlayMCISoundFile(this->m_hWnd, SoundPreview, 0, path, 0))
            ErrorBox("読み込み失敗！");
        return true;
    }
    // An extension of neither kind leaves the player to try both.
    BgmPlayer.SetEntry(0, path);
    if (!BgmPlayer.Play(0, 0, true, false, true)) {
        ErrorBox("読み込み失敗！");
        return false;
    }
    return true;
}

// The template's bodies are in this source file, so each record type needs its instantiation here;
// a page with another record type would not link without one.
template class cFilePage<cEdPicture>;
template class cFilePage<cEdSound>;
template class cFilePage<cEdBgm>;

// The compiler checks that the table matches the record type, but not that the eFilePage value
// does: a wrong value here would pick another kind's chooser and player. The same holds for the
// two pages below.
cPicturePage::cPicturePage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cFilePage(resID, owner, kind, manager, Database.m_Picture, IDC_PICTURE_LIST, eFilePage::Picture)
{
    m_strName = "db-picture";
}

cSoundPage::cSoundPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cFilePage(resID, owner, kind, manager, Database.m_Sound, IDC_SOUND_LIST, eFilePage::Sound)
{
    m_strName = "db-sound";
}

cBgmPage::cBgmPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cFilePage(resID, owner, kind, manager, Database.m_Bgm, IDC_BGM_LIST, eFilePage::Bgm)
{
    m_strName = "db-bgm";
}

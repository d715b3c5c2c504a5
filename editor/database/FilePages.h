// The database window's pages of records that name a file.
//
// cBmpCharaExcPage (141 "キャラの専用bmp", tab 2): the dedicated character
// bitmaps (below bmp\chara_sp\), each optionally a giant character of N x N
// cells. Every save of the database rebuilds the editor's images of all of
// them (BmpCharaExcSheets), whether the page was shown or not; the first
// bitmap that cannot be read stops the rebuild with its boxes.
//
// cPicturePage (237 "ピクチャー", tab 7), cSoundPage (199 "効果音", tab 8)
// and cBgmPage (220 "BGM", tab 9): a name and a file. "再生" plays the
// sound effect through the editor's sound preview or the music through the
// music player (looping, from the start at every press; the database
// window's closing stops it). UI thread only.
#pragma once

#include "data/EdDatabaseRecords.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabasePage.h"

enum : int {
    IDC_BMPEXC_LIST = 1054,
    IDC_BMPEXC_GIANT = 14391,
    IDC_BMPEXC_SIZE = 1266,
    IDC_PICTURE_LIST = 1232,
    IDC_SOUND_LIST = 1057,
    IDC_BGM_LIST = 1198,
};

class cBmpCharaExcPage : public cDatabasePage<cEdBmpCharaExc> {
public:
    cBmpCharaExcPage(int resID, cDlg* owner, int kind, cWndManager* manager);

    void UpdateEnable() override;
    // The table into Database while the window exists, then the images of
    // every record rebuilt ("キャラの専用bmpの生成に失敗しました！" after
    // the loader's boxes when one cannot be read).
    void StoreTable() override;

    cDbEditStr m_cgName;
    cDbEditStr m_cgPath;
    cVector<cDbCheck> m_cgChecks;
    cDbComboInt m_cgSize;
    cVector<cDbButton> m_cgButtons;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
};

// What sets the three file pages apart.
enum class eFilePage { Picture, Sound, Bgm };

template <class T>
class cFilePage : public cDatabasePage<T> {
public:
    cFilePage(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<T>& table, int listID, eFilePage what);

    void UpdateEnable() override { this->ApplyNameFollowsFile(IDC_DB_PATH); }

    cDbEditStr m_cgName;
    cDbEditStr m_cgPath;
    cDbCheck m_cgFollows;
    cVector<cDbButton> m_cgButtons;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;

private:
    // "再生": false when the command must end (music that cannot play).
    bool Play();
    eFilePage m_eWhat;
};

class cPicturePage : public cFilePage<cEdPicture> {
public:
    cPicturePage(int resID, cDlg* owner, int kind, cWndManager* manager);
};

class cSoundPage : public cFilePage<cEdSound> {
public:
    cSoundPage(int resID, cDlg* owner, int kind, cWndManager* manager);
};

class cBgmPage : public cFilePage<cEdBgm> {
public:
    cBgmPage(int resID, cDlg* owner, int kind, cWndManager* manager);
};

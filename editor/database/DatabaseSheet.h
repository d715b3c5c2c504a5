// cDatabaseSheet: the modeless property sheet "データベース" over the ten
// tables of Database, one page a table, in this tab order: animation sets,
// animations, dedicated character bitmaps, sword types, effects, character
// effects, screen effects, pictures, sound effects, music.
//
// The stage editor window makes it (kind 1, itself as owner, the window
// manager) while every other editor window is hidden and disabled, and keeps
// it in m_lpDatabaseSheet; the sheet registers itself with the manager under
// that member, so once the user closes it the manager destroys it, deletes
// it and clears the member. Nothing reaches Database before OK or 適用
// (SaveDatabase); キャンセル drops the pages' copies. The animation-set page
// saves on the apply notice and calls the stage editor window back when it
// goes. UI thread only.
#pragma once

#include "common/PropSheet.h"

class cDlg;
class cWndManager;
class cEdAnime;
class cAnimeSetPage;
class cAnimePage;
class cBmpCharaExcPage;
class cSwordTypePage;
class cEffectPage;
class cCharaEffectPage;
class cScrEffectPage;
class cPicturePage;
class cSoundPage;
class cBgmPage;

constexpr int IDD_DB_ANIME_SET = 212;
constexpr int IDD_DB_ANIME = 226;
constexpr int IDD_DB_BMP_CHARA_EXC = 141;
constexpr int IDD_DB_SWORD_TYPE = 222;
constexpr int IDD_DB_EFFECT = 211;
constexpr int IDD_DB_CHARA_EFFECT = 210;
constexpr int IDD_DB_SCR_EFFECT = 235;
constexpr int IDD_DB_PICTURE = 237;
constexpr int IDD_DB_SOUND = 199;
constexpr int IDD_DB_BGM = 220;
constexpr int IDD_ANIME_PATTERN = 221;
constexpr int IDD_SWORD_POS = 223;
constexpr int IDD_EFFECT_FRAME = 236;

// The templates of the ten pages and of the pattern, sword position and
// effect frame dialogs; registering again is harmless.
void RegisterDatabaseTemplates();

// AnimeSample runs the animation: one frame per pattern (its cell, its
// display time x 6 ticks), then a frame that loops back to the first; it
// starts again at the first frame.
void SetSampleAnime(const cEdAnime& anime);

class cDatabaseSheet : public cPropSheet {
public:
    // ownerSlot: where the owner keeps this sheet (cleared when the window
    // manager deletes it); null: not registered.
    cDatabaseSheet(int kind, cDlg* owner, cWndManager* manager, cDatabaseSheet** ownerSlot);
    ~cDatabaseSheet() override;

    // Makes the ten pages and the sheet's window (tab 0 shown); false, after
    // the box, when a page or the window cannot be made.
    bool CreatePages();
    // Every page that was shown stores its table into Database, in tab order
    // (the dedicated bitmaps' images are rebuilt whatever), then the ten
    // table files are written. A file that cannot be written keeps its old
    // contents and is named in an error box.
    void SaveDatabase();
    // The per-frame repaint of the current page's preview; the animation
    // pages' samples move one tick when advance is 1.
    void UpdateSample(int advance);
    // True while the current tab shows a moving sample (tabs 0 and 1).
    bool ShowsMovingSample() const;

    cAnimeSetPage* m_lpAnimeSetPage = nullptr;
    cAnimePage* m_lpAnimePage = nullptr;
    cBmpCharaExcPage* m_lpBmpCharaExcPage = nullptr;
    cSwordTypePage* m_lpSwordTypePage = nullptr;
    cEffectPage* m_lpEffectPage = nullptr;
    cCharaEffectPage* m_lpCharaEffectPage = nullptr;
    cScrEffectPage* m_lpScrEffectPage = nullptr;
    cPicturePage* m_lpPicturePage = nullptr;
    cSoundPage* m_lpSoundPage = nullptr;
    cBgmPage* m_lpBgmPage = nullptr;
};

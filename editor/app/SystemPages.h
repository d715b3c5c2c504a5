// The six pages of the system settings sheet, each bound to fields of the
// live SystemData record (data/EdSystem.h): values reach the record only
// through the sheet's SaveSystem (OK or Apply), apart from the sound paths
// chosen with "参照", which are written at once.
//
//   page 1 (248): title, font with its preview, 1UP by score, switches
//   page 2 (277): the story, challenge and free modes and single-stage test play
//   page 3 (249): the stock, the bitmap format, system sounds, menu music
//   page 4 (250): the status window and the title, world map and option menus
//   page 5 (251): the 28 terms the game shows
//   page 6 (272): the System.ini identifiers and their defaults
//
// The constructors read the record's vectors (and on page 6 each entry's
// kind) to bind the controls, so SystemData holds its fixed sizes when a
// page is built (its reader guarantees them). UI thread only.
#pragma once

#include "editor/app/SheetPage.h"
#include "editor/ui/Controls.h"

#include <string>

constexpr int IDD_SYSTEM_PAGE1 = 248;
constexpr int IDD_SYSTEM_PAGE2 = 277;
constexpr int IDD_SYSTEM_PAGE3 = 249;
constexpr int IDD_SYSTEM_PAGE4 = 250;
constexpr int IDD_SYSTEM_PAGE5 = 251;
constexpr int IDD_SYSTEM_PAGE6 = 272;

// Ids of page 1's controls that other code refers to.
enum : int {
    IDC_SYS_TITLE = 1317,
    IDC_SYS_FONT = 1454,
    IDC_SYS_FONT_PREVIEW = 1076,
    IDC_SYS_1UP_ON_CLEAR = 1357,
    IDC_SYS_1UP_SCORE = 1327,
};

// Registers the six pages' templates.
void RegisterSystemPageTemplates();

template <class T>
using cEditValGroup = cCtrlGroup<cCtrlEditVal<T>, CTRL_EDITVAL_INFO<T>>;
using cEditStrGroup = cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO>;
template <class T>
using cCheckGroup = cCtrlGroup<cCtrlCheck<T>, CTRL_CHECK_INFO<T>>;
template <class T>
using cComboGroup = cCtrlGroup<cCtrlCombo<T>, CTRL_COMBO_INFO<T>>;
using cButtonGroup = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;
using cBitmapGroup = cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>;

// The text the font preview shows (CP932).
const std::string& FontPreviewText();

class cSystemPage1 : public cSheetPage {
public:
    cSystemPage1(int resID, cDlg* owner, int kind, cWndManager* manager);
    void UpdateEnable() override;
    // The font preview: the face the combo box shows now, height 16, in
    // white on colour 0.
    void Draw() override;

    cVector<cEditValGroup<int32_t>> m_cgEditVal = cVector<cEditValGroup<int32_t>>(1);
    cVector<cEditStrGroup> m_cgEdit = cVector<cEditStrGroup>(1);
    cVector<cCheckGroup<int32_t>> m_cgCheck = cVector<cCheckGroup<int32_t>>(11);
    cVector<cComboGroup<int32_t>> m_cgCombo = cVector<cComboGroup<int32_t>>(1);
    cVector<cBitmapGroup> m_cgBitmap = cVector<cBitmapGroup>(1);

protected:
    void AttachControls() override;
    void OnApply() override;
    void OnPageDestroy() override;
};

class cSystemPage2 : public cSheetPage {
public:
    cSystemPage2(int resID, cDlg* owner, int kind, cWndManager* manager);
    void UpdateEnable() override;

    cVector<cEditValGroup<int32_t>> m_cgEditVal = cVector<cEditValGroup<int32_t>>(4);
    cVector<cCheckGroup<int32_t>> m_cgCheck = cVector<cCheckGroup<int32_t>>(20);
    cVector<cCheckGroup<char>> m_cgCheckByte = cVector<cCheckGroup<char>>(15);

protected:
    void AttachControls() override;
    void OnApply() override;
    void OnPageDestroy() override;
};

class cSystemPage3 : public cSheetPage {
public:
    cSystemPage3(int resID, cDlg* owner, int kind, cWndManager* manager);
    void UpdateEnable() override;

    // The items of the four music combo boxes: "なし", then the numbered
    // names of the project's music records.
    cVector<std::string> m_BgmNames;
    cVector<cEditValGroup<uint8_t>> m_cgEditVal = cVector<cEditValGroup<uint8_t>>(3);
    cVector<cEditStrGroup> m_cgEdit = cVector<cEditStrGroup>(17);
    cVector<cCheckGroup<char>> m_cgCheck = cVector<cCheckGroup<char>>(29);
    cVector<cComboGroup<int32_t>> m_cgCombo = cVector<cComboGroup<int32_t>>(5);
    cVector<cButtonGroup> m_cgButton = cVector<cButtonGroup>(38);

protected:
    void AttachControls() override;
    void OnPageCommand(uintptr_t wParam, intptr_t lParam) override;

private:
    void PlayMusicRow(int row);
    void BrowseSoundRow(int row);
    void PlaySoundRow(int row);
};

class cSystemPage4 : public cSheetPage {
public:
    cSystemPage4(int resID, cDlg* owner, int kind, cWndManager* manager);
    void UpdateEnable() override;

    cVector<cEditValGroup<int32_t>> m_cgEditVal = cVector<cEditValGroup<int32_t>>(3);
    cVector<cEditStrGroup> m_cgEdit = cVector<cEditStrGroup>(22);
    cVector<cCheckGroup<int32_t>> m_cgCheck = cVector<cCheckGroup<int32_t>>(30);

protected:
    void AttachControls() override;
};

class cSystemPage5 : public cSheetPage {
public:
    cSystemPage5(int resID, cDlg* owner, int kind, cWndManager* manager);

    cVector<cEditStrGroup> m_cgEdit = cVector<cEditStrGroup>(28);

protected:
    void AttachControls() override;
};

class cSystemPage6 : public cSheetPage {
public:
    cSystemPage6(int resID, cDlg* owner, int kind, cWndManager* manager);

    // Sized by the stored kinds: one numeric edit per number entry, the
    // identifier edits and one text edit per string entry.
    cVector<cEditValGroup<int32_t>> m_cgEditVal;
    cVector<cEditStrGroup> m_cgEdit;

protected:
    void AttachControls() override;
};

// The project options: the modeless sheet "プロジェクトオプション" with its
// pages "全般" (dialog 193: the default palette entries, the game program of
// test play, what saving does with older stage files) and "継承のデフォルト"
// (dialog 146: the inheritance sources and flags new and placed entries get).
//
// Both pages bind the live PrjOption record (data/EdPrjOption.h). Values
// reach it through SavePrjOption (OK or Apply), which also writes
// data\PrjOption.dat; a program chosen with "参照" is written into
// m_strGamePath at once and survives Cancel. The stage editor window makes
// the sheet and keeps it in m_lpPrjOptionSheet, under which the sheet
// registers with the window manager (as cSystemSheet does). UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "editor/app/SheetPage.h"
#include "editor/app/SystemPages.h"

constexpr int IDD_PRJ_GENERAL = 193;
constexpr int IDD_PRJ_INHERIT = 146;

enum : int {
    IDC_PRJ_GAME_BROWSE = 1371,
    IDC_PRJ_GAME_PATH = 1372,
    IDC_PRJ_AUTO_GAME = 1373,
    IDC_PRJ_OLD_STAGE = 1436,
    IDC_PRJ_DEF_BLOCK = 1430,
    IDC_PRJ_DEF_CHARA = 1431,
    IDC_PRJ_DEF_ITEM = 1432,
};

// The inheritance page's check boxes: block columns "ステージ", "コモン→配置",
// "ステージ→配置", then the character's, then the item's, each column in
// row order; ended by -1.
extern const int kInheritCheckIDs[];
// The inheritance page's combo boxes by kind (block, character, item) and
// situation (new stage entry, common placed, stage placed).
extern const int kInheritSrcComboIDs[3][3];

void RegisterPrjOptionTemplates();

class cBlockDataSheet;
class cCharaDataSheet;
class cItemDataSheet;
class cPrjGeneralPage;
class cPrjInheritPage;

class cPrjOptionSheet : public cPropSheet {
public:
    cPrjOptionSheet(int kind, cDlg* owner, cWndManager* manager, cPrjOptionSheet** ownerSlot);
    ~cPrjOptionSheet() override;

    void CreatePages();
    // Stores both pages, then both once more, and writes the record; a
    // failed write shows an error box and keeps the values in memory.
    bool SavePrjOption();

    cPrjGeneralPage* m_lpGeneralPage = nullptr;
    cPrjInheritPage* m_lpInheritPage = nullptr;
};

class cPrjGeneralPage : public cSheetPage {
public:
    cPrjGeneralPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    void UpdateEnable() override;

    cVector<cEditStrGroup> m_cgEdit = cVector<cEditStrGroup>(1);
    cVector<cCheckGroup<int32_t>> m_cgCheck = cVector<cCheckGroup<int32_t>>(1);
    cVector<cComboGroup<int32_t>> m_cgCombo = cVector<cComboGroup<int32_t>>(1);
    cVector<cButtonGroup> m_cgButton = cVector<cButtonGroup>(3);
    // The data windows of the default entries opened from the page (the
    // block and item buttons stay greyed until those windows exist).
    cBlockDataSheet* m_lpDefBlockSheet = nullptr;
    cCharaDataSheet* m_lpDefCharaSheet = nullptr;
    cItemDataSheet* m_lpDefItemSheet = nullptr;

protected:
    void AttachControls() override;
    void OnPageCommand(uintptr_t wParam, intptr_t lParam) override;
    void OnApply() override;
    void OnPageDestroy() override;

private:
    void BrowseGameProgram();
};

class cPrjInheritPage : public cSheetPage {
public:
    cPrjInheritPage(int resID, cDlg* owner, int kind, cWndManager* manager);

    cVector<cCheckGroup<int8_t>> m_cgCheck;
    cVector<cComboGroup<int32_t>> m_cgCombo = cVector<cComboGroup<int32_t>>(9);

protected:
    void AttachControls() override;
    void OnApply() override;
};

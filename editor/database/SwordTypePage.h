// cSwordTypePage (222 "ソードタイプ", tab 3 of the database window): the
// sword types, each a name, the bitmaps for facing left and right (below
// bmp\sword\) and the timed list of sword positions. Every sword type is
// listed, at most 99. The name follows the left-facing bitmap's file name
// when "ファイル名と同じ" is checked.
//
// cSwordPosDlg (223 "ソードの位置"): one position of the page's work copy
// edited in place, written only on OK. Opening it changes nothing: a
// position keeps the flip switches it has. UI thread only.
#pragma once

#include "data/EdDatabaseRecords.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabasePage.h"

enum : int {
    IDC_SWORD_LIST = 1207,
    IDC_SWORD_LEFT = 1208,
    IDC_SWORD_LEFT_BROWSE = 1209,
    IDC_SWORD_RIGHT = 1210,
    IDC_SWORD_RIGHT_BROWSE = 1211,
    IDC_SWORD_POSITIONS = 1215,
    IDC_SWORD_INSERT = 1214,
    IDC_SWORD_EDIT = 1212,
    IDC_SWORD_DELETE = 1213,
    IDC_SWORDPOS_DIRECTION = 1128,
    IDC_SWORDPOS_X = 1040,
    IDC_SWORDPOS_FLIP_X = 1053,
    IDC_SWORDPOS_Y = 1048,
    IDC_SWORDPOS_FLIP_Y = 1055,
    IDC_SWORDPOS_W = 11210,
    IDC_SWORDPOS_H = 11211,
    IDC_SWORDPOS_SRC_X = 1216,
    IDC_SWORDPOS_SRC_Y = 1218,
    IDC_SWORDPOS_TIME = 1113,
    IDC_SWORDPOS_OK = 1000,
    IDC_SWORDPOS_CANCEL = 1001,
};

class cSwordPosDlg;

// "前(0,0) 横0 縦0 時間1": direction, offsets, size and display time.
void SwordPosText(std::string& out, int index, cEdSwordPos* pos);

class cSwordTypePage : public cDatabasePage<cEdSwordType> {
public:
    cSwordTypePage(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cSwordTypePage() override;

    void UpdateEnable() override { ApplyNameFollowsFile(IDC_SWORD_LEFT); }
    // The position the position list has current, or null.
    cEdSwordPos* CurrentPos();

    cDbEditStr m_cgName;
    cVector<cDbEditStr> m_cgPaths;
    cDbCheck m_cgFollows;
    cCtrlGroup<cCtrlList<cEdSwordPos>, CTRL_LIST_INFO<cEdSwordPos>> m_cgPositions;
    cVector<cDbButton> m_cgButtons;
    cSwordPosDlg* m_lpPosDlg = nullptr;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
    cCtrlListBase* SubList() override { return &m_cgPositions.m_Ctrl; }
};

class cSwordPosDlg : public cDlg {
public:
    // owner: the sword type page, whose current position is edited.
    cSwordPosDlg(int resID, cDlg* owner, int kind, void* params, cWndManager* manager, cCtrl* placeBy, int placed);
    ~cSwordPosDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}

    cEdSwordPos* m_lpPos = nullptr;
    cCtrlGroup<cCtrlCombo<int32_t>, CTRL_COMBO_INFO<int32_t>> m_cgDirection;
    cVector<cDbEditInt> m_cgEdits;
    cVector<cDbCheck> m_cgChecks;

private:
    cEdSwordPos m_Spare; // edited when the owner has no current position
};

// cStageBasicPage: page 144 "基本設定" of the stage settings sheet: the
// stage's name, size (with the size-change directions and the memory and
// undo estimate of the new size), scroll limits (with the columns and rows
// each hides), scroll types, time limit, gravity, invincibility times,
// display and stock switches, ranking items, music with its preview, and
// the list of background layers (0 to 8, edited in a copy through dialog
// 136 and the list's clipboard commands).
//
// Its apply step runs for the whole sheet (PSN_APPLY reaches only this
// page's handler): it stores the fields, then changes the size when it
// differs; a size that would grow beyond what free memory allows for two
// snapshots is refused with a box and the old size kept. Closing the sheet
// stops the music preview and calls the stage editor window back.
#pragma once

#include "data/EdBackLayer.h"
#include "editor/ui/Controls.h"
#include "editor/ui/CtrlList.h"

#include <string>

class cBackgroundDlg;

enum : int {
    IDC_BASIC_NAME = 1002,
    IDC_BASIC_WIDTH = 11210,
    IDC_BASIC_HEIGHT = 11211,
    IDC_BASIC_LIMIT_L = 11214,
    IDC_BASIC_LIMIT_R = 11216,
    IDC_BASIC_LIMIT_T = 11218,
    IDC_BASIC_LIMIT_B = 11220,
    IDC_BASIC_CHECK_L = 1265,
    IDC_BASIC_CHECK_R = 1266,
    IDC_BASIC_CHECK_T = 1267,
    IDC_BASIC_CHECK_B = 1268,
    IDC_BASIC_TIME_CHECK = 1269,
    IDC_BASIC_TIME = 1258,
    IDC_BASIC_WARNING = 1262,
    IDC_BASIC_GRAVITY = 11223,
    IDC_BASIC_SKIP_CLEAR = 1285,
    IDC_BASIC_DIR_X = 1286,
    IDC_BASIC_DIR_Y = 1287,
    IDC_BASIC_BGM = 11222,
    IDC_BASIC_PLAY = 1217,
    IDC_BASIC_INSERT = 1219,
    IDC_BASIC_EDIT = 1220,
    IDC_BASIC_DELETE = 1221,
    IDC_BASIC_LAYERS = 1222,
    IDC_BASIC_MEMORY = 1427,
    IDC_BASIC_UNDO_WARNING = 1428,
    IDC_BASIC_HIDDEN_L = 1429, // .. 1432: L, R, T, B
    IDC_BASIC_RANKING = 1316,  // .. 1320
};

constexpr int kMaxBackLayers = 8;

// The layer list's line: "○" shown from the start (else "‐"), then the
// colour number or the image path.
void BackLayerText(std::string& out, int index, cEdBackLayer* layer);

class cStageBasicPage : public cDlg {
public:
    cStageBasicPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cStageBasicPage() override;

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}

    void OnSetActive();
    void UpdateEnable();
    // Texts 1429 .. 1432 from the edits: the columns or rows each scroll
    // limit hides (the limits clamped into the typed size, only shown).
    void UpdateHiddenWidths();
    // Texts 1427 and 1428 from the typed size; releases the undo history
    // first, so its memory counts as free.
    void UpdateMemoryInfo();
    void Apply();
    // The layer of the copy the list has current; null for none.
    cEdBackLayer* CurrentLayer();

    using cEditInt = cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>;
    using cCheck = cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>;
    using cCombo = cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>;
    using cLayerList = cCtrlGroup<cCtrlList<cEdBackLayer>, CTRL_LIST_INFO<cEdBackLayer>>;

    cVector<cEdBackLayer> m_vBackLayer; // the copy the list edits
    int m_nWidth = 0;                   // cells, the size to apply
    int m_nHeight = 0;
    cVector<std::string> m_vBgmNames;
    cBackgroundDlg* m_lpBackgroundDlg = nullptr;

    cVector<cEditInt> m_cgEditInt;
    cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>> m_cgGravity;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgName;
    cVector<cCheck> m_cgCheck;
    cVector<cCombo> m_cgCombo;
    cVector<cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>> m_cgStatic;
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgButton;
    cLayerList m_cgLayers;

private:
    int EditValue(int id);
    cCtrl* Control(int id) { return FindCtrl(this, id); }
    void PlayBgm();
    void OnContextMenu(intptr_t lParam);
    int m_nRankingSpare[5] = {}; // bound when the stage holds fewer switches
};

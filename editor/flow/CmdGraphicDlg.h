// The commands that change how a character looks:
//
// cCmdGraphicDlg "グラフィックの変更" (dialog 232): the graphic kind, the cell
// number and the offset into the sheet, with a 32 x 32 sample of the
// graphic drawn from the controls as they stand. The offset shifts only
// character sheets (-19 .. 19) and dedicated bitmaps (-239 .. 239), whose
// numbers run to the last dedicated bitmap; "一覧" chooses a cell on the
// sheet of the kind (a dedicated bitmap has no cells).
// cCmdAnimeSetDlg "基本アニメセットの変更" (dialog 230): an anime set.
// cCmdAnimeDlg "アニメの実行" (dialog 227): an anime (from anime 1).
//
// The same dialogs edit item commands (item types 10, 11 and 12): the
// base sizes the parameters from the item command table, which gives
// these types the same counts. A new command takes no time and runs in
// parallel. UI thread only; the dialogs run modally.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_GRAPHIC = 232;
constexpr int IDD_CMD_ANIME_SET = 230;
constexpr int IDD_CMD_ANIME = 227;
enum : int {
    IDC_CMDGRAPH_KIND = 1254,
    IDC_CMDGRAPH_NUMBER = 1036,
    IDC_CMDGRAPH_NUMBER_SPIN = 1037,
    IDC_CMDGRAPH_LIST = 1446,
    IDC_CMDGRAPH_OFFSET = 1038,
    IDC_CMDGRAPH_OFFSET_SPIN = 1039,
    IDC_CMDGRAPH_SAMPLE = 1070,
    IDC_CMDANIMESET_SET = 1223,
    IDC_CMDANIME_ANIME = 1263,
};

class cCmdGraphicDlg : public cCommandDlg {
public:
    cCmdGraphicDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    // The sample of the graphic the controls show.
    void Draw() override;

    cCtrlBitmap& Sample() { return m_cgSample.m_Ctrl; }

protected:
    void OnDlgCommand(uintptr_t wParam) override;

private:
    cCtrlEditVal<int32_t>* NumberEdit() { return &m_cgEdit[0].m_Ctrl; }
    cCtrlEditVal<int32_t>* OffsetEdit() { return &m_cgEdit[1].m_Ctrl; }
    void ChooseCell();

    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(2);
    cVector<cCmdButtonGroup> m_cgButton = cVector<cCmdButtonGroup>(1);
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgSample;
};

// A dialog of one combo box of database entries.
class cCmdDataListDlg : public cCommandDlg {
public:
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

protected:
    cCmdDataListDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);
    // Binds the combo id to parameter 0 with the list made and its minimum.
    void BindList(int id, int min);

    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(1);
};

class cCmdAnimeSetDlg : public cCmdDataListDlg {
public:
    cCmdAnimeSetDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                    int centre);
};

class cCmdAnimeDlg : public cCmdDataListDlg {
public:
    cCmdAnimeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
};

// A new command of the dialogs of this kind: no time, in parallel.
inline void SetNewCommandTiming(cEdCommand& cmd)
{
    cmd.m_nTime = 0;
    cmd.m_bParallel = 1;
}

// cCmdScreenColorDlg "画面の色を変更" (dialog 238): the command that tints
// the screen: red, green and blue (0 .. 255) and the strength in percent
// (0 .. 100) on sliders with their values beside them, a 32 x 32 sample of
// the colour as the sliders stand, or "元の色に戻す" back to the screen's
// own colours (sliders and the flash disabled, the flash cleared); the
// time the change takes, and whether it flashes and how often (the count
// only while flashing).
//
// The same dialog edits item commands (item type 17). A new command is
// black at strength 0, takes no time and runs in parallel. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

constexpr int IDD_CMD_SCREEN_COLOR = 238;
enum : int {
    IDC_CMDCOL_RED = 1245,
    IDC_CMDCOL_RED_VALUE = 1242,
    IDC_CMDCOL_GREEN = 1246,
    IDC_CMDCOL_GREEN_VALUE = 1243,
    IDC_CMDCOL_BLUE = 1247,
    IDC_CMDCOL_BLUE_VALUE = 1244,
    IDC_CMDCOL_STRENGTH = 1251,
    IDC_CMDCOL_STRENGTH_VALUE = 1250,
    IDC_CMDCOL_SAMPLE = 1249,
    IDC_CMDCOL_RESTORE = 1241,
    IDC_CMDCOL_TIME = 1113,
    IDC_CMDCOL_FLASH = 1248,
    IDC_CMDCOL_FLASHES = 1208,
};

class cCmdScreenColorDlg : public cCommandDlg {
public:
    cCmdScreenColorDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    // The sample in the colour of the red, green and blue sliders.
    void Draw() override;

    cCtrlBitmap& Sample() { return m_cgSample.m_Ctrl; }

private:
    cVector<cCtrlGroup<cCtrlSlider, CTRL_SLIDER_INFO>> m_cgSlider =
        cVector<cCtrlGroup<cCtrlSlider, CTRL_SLIDER_INFO>>(4);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(2);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(2);
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgSample;
};

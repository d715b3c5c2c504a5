// cWorldMapSettingDlg: the world map settings (dialog 153): the map's size,
// the player's start cell, the background colour (with a live preview) and
// the background image. OK resizes the map and reloads the background
// sheet; Cancel stores nothing. Run modally by the world map window, which
// then moves the start cell into the map and empties the history. UI thread.
#pragma once

#include "editor/ui/Controls.h"

enum : int {
    IDC_WMSET_WIDTH = 11210,
    IDC_WMSET_HEIGHT = 11211,
    IDC_WMSET_START_X = 1213,
    IDC_WMSET_START_Y = 1215,
    IDC_WMSET_COLOR = 1257,
    IDC_WMSET_PREVIEW = 1259,
    IDC_WMSET_USE_IMAGE = 1035,
    IDC_WMSET_IMAGE = 1255,
    IDC_WMSET_BROWSE = 1256,
    IDC_WMSET_OK = 1000,
    IDC_WMSET_CANCEL = 1001,
};

void RegisterWorldMapSettingTemplate();

class cWorldMapSettingDlg : public cDlg {
public:
    cWorldMapSettingDlg(int resID, cDlg* parent, int kind, cWndManager* manager);
    ~cWorldMapSettingDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    int m_nWidth = 0;
    int m_nHeight = 0;
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditVal;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> m_cgUseImage;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgImage;
    cCtrlGroup<cCtrlButton, CTRL_ID_INFO> m_cgBrowse;
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgPreview;

private:
    void Apply();
    void Browse();
};

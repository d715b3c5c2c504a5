// cBackgroundDlg: dialog 136 "背景", which edits one background layer of the
// stage settings' basic page in place (the layer its list has current):
// shown from the start, an image below bmp\back\ or a colour of the
// editor's palette (with a sample), in front of the characters, and the two
// scroll speeds with their auto-scroll switches. OK stores into the layer;
// Cancel leaves it. Made by the record list's edit dialog; UI thread only.
#pragma once

#include "editor/ui/Controls.h"

class cEdBackLayer;

enum : int {
    IDC_BACK_SHOW = 1182,
    IDC_BACK_FILE = 1253,
    IDC_BACK_BROWSE = 1254,
    IDC_BACK_USE_COLOR = 1250,
    IDC_BACK_COLOR = 1251,
    IDC_BACK_SAMPLE = 1255,
    IDC_BACK_FRONT = 1181,
    IDC_BACK_SCROLL_X = 1256,
    IDC_BACK_AUTO_X = 1258,
    IDC_BACK_SCROLL_Y = 1259,
    IDC_BACK_AUTO_Y = 1261,
    IDC_BACK_OK = 1000,
    IDC_BACK_CANCEL = 1001,
};

class cBackgroundDlg : public cDlg {
public:
    // parent: the basic page, whose current layer is edited; params unused.
    cBackgroundDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    // The colour sample: palette entry N of the editor's palette, N the
    // colour number the edit shows.
    void Draw() override;
    void UpdateEnable();

    cEdBackLayer* m_lpLayer = nullptr;
    cEdBackLayer* m_lpScratch = nullptr; // bound when the page has no current layer

    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> m_cgCheck;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgFile;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> m_cgColor;
    cVector<cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>>> m_cgScroll;
    cCtrlGroup<cCtrlButton, CTRL_ID_INFO> m_cgBrowse;
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgSample;

    ~cBackgroundDlg() override;

private:
    void Browse();
};

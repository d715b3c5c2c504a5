// A small dialog that binds one record through every control kind; the
// window tests drive it and take its picture.
#pragma once

#include "editor/ui/Controls.h"

constexpr int IDD_CTRL_DEMO = 7200;

// Item ids of the demo dialog.
enum : int {
    IDC_DEMO_NAME = 1201,
    IDC_DEMO_LIFE = 1202,
    IDC_DEMO_LIFE_SPIN = 1203,
    IDC_DEMO_SPEED = 1204,
    IDC_DEMO_SPEED_SPIN = 1205,
    IDC_DEMO_DIR = 1206,
    IDC_DEMO_KIND = 1207,
    IDC_DEMO_GRAVITY = 1208,
    IDC_DEMO_TITLE = 1209,
    IDC_DEMO_RESET = 1210,
    IDC_DEMO_BRIGHT = 1211,
    IDC_DEMO_BRIGHT_VALUE = 1212,
};

struct DEMORECORD {
    std::string strName;
    int nLife = 0;
    double dSpeed = 0;
    char cDir = 0;
    int nKind = 0;
    int nGravity = 0;
    int nBright = 0; // 0 .. 100
};

// Registers the dialog's template (Japanese labels in the IPA fonts).
void RegisterCtrlDemoTemplate();

class cCtrlDemoDlg : public cDlg {
public:
    cCtrlDemoDlg(DEMORECORD* record, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;

    DEMORECORD m_Work;
    DEMORECORD* m_lpRecord;
    cVector<std::string> m_vKinds;
    cCtrlGroup<cCtrlEdit, CTRLEDITDESC> m_cgName;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> m_cgLife;
    cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>> m_cgSpeed;
    cCtrlGroup<cCtrlCombo<char>, CTRL_COMBO_INFO<char>> m_cgDir;
    cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>> m_cgKind;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> m_cgGravity;
    cCtrlGroup<cCtrlSlider, CTRL_SLIDER_INFO> m_cgBright;
    cCtrlGroup<cCtrlStatic, CTRL_ID_INFO> m_cgTitle;
    cCtrlGroup<cCtrlButton, CTRL_ID_INFO> m_cgReset;
};

// The advanced pages of the stage settings sheet, bound to fields of Stage
// and stored only when the sheet applies: page 241 "高度な設定" (frame rate,
// hit level stored as list position + 1, hit precision, Z coordinates,
// off-screen damage and the five vanish rules, each distance enabled by its
// switch) and page 242 "高度な設定2" (the sixteen hit boxes with their
// positions, the hero's box display and colours, each colour enabled while
// its display is not "表示しない"; the box labels show the defaults).
#pragma once

#include "editor/ui/Controls.h"

#include <string>

class cStageAdvancedPage : public cDlg {
public:
    cStageAdvancedPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void Apply();
    void UpdateEnable();

    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditInt;
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> m_cgCombo;
    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> m_cgCheck;
};

class cStageAdvanced2Page : public cDlg {
public:
    cStageAdvanced2Page(int resID, cDlg* owner, int kind, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void Apply();
    void UpdateEnable();

    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditInt;
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> m_cgCombo;
    cVector<cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>> m_cgLabel;

private:
    void AppendDefaults();
};

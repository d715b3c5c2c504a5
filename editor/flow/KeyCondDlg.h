// cKeyCondDlg: the key condition dialog (204 "キー条件"), run modally on
// one cEdKeyCond of a flow (the flow page's key-condition list opens it
// through cCtrlList::EditItem with an EDITINFO naming the record). It sets
// the state of each of the 19 keys, how long a key has been held (1 .. 999
// sixtieths of a second, the maximum never below the minimum, or "1～∞")
// and how the keys combine. The record changes only on OK (result 1);
// Cancel and the close box end with 0. UI thread only.
#pragma once

#include "data/EdKeyCond.h"
#include "editor/flow/EditInfo.h"
#include "editor/ui/Controls.h"

constexpr int IDD_KEY_COND = 204;
constexpr int IDC_KEY_PRESS_MIN = 1038;
constexpr int IDC_KEY_PRESS_MAX = 1109;
constexpr int IDC_KEY_FACING = 1108;
constexpr int IDC_KEY_UNBOUNDED = 1111;
constexpr int IDC_KEY_JUDGE = 1112;

// The combo of each key, by its place in cEdKeyCond::m_Key.
extern const int kKeyCondCombo[cEdKeyCond::kKeyCount];

class cKeyCondDlg : public cDlg {
public:
    // params: the EDITINFO of the key condition (copied); bNew is not read.
    cKeyCondDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                int centre = 0);
    ~cKeyCondDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    // The maximum's range follows the minimum typed; "1～∞" disables both.
    void UpdateDuration();

    static cKeyCondDlg* s_lpInstance;

    EDITINFO m_Info;
    cVector<cCtrlGroup<cCtrlEditVal<int16_t>, CTRL_EDITVAL_INFO<int16_t>>> m_cgEdit =
        cVector<cCtrlGroup<cCtrlEditVal<int16_t>, CTRL_EDITVAL_INFO<int16_t>>>(2);
    cVector<cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>> m_cgCheck =
        cVector<cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>>(2);
    cVector<cCtrlGroup<cCtrlCombo<int8_t>, CTRL_COMBO_INFO<int8_t>>> m_cgCombo =
        cVector<cCtrlGroup<cCtrlCombo<int8_t>, CTRL_COMBO_INFO<int8_t>>>(20);

private:
    cEdKeyCond m_Blank; // edited when the request names no record
};

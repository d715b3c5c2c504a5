/*
 * Runs a modal editor whose controls are bound straight to the fields of one cEdKeyCond. The
 * constructor picks the record and hands the field addresses to the control infos, OnInitDialog
 * attaches and loads the controls, and OK stores them back before ending. In between, each change
 * passes through OnCommand to UpdateDuration, which keeps the two press durations consistent with
 * each other and with the unbounded check.
 */
#include "editor/flow/KeyCondDlg.h"

#include "common/MessageBox.h"
#include "data/LabelTables.h"
#include "editor/flow/CondDlg.h"

cKeyCondDlg* cKeyCondDlg::s_lpInstance = nullptr;

// The combos' ids are not in key order: "方向キーのいずれか" (1107) is key 9
// and "アクションキーニュートラル" (1090) key 10.
const int kKeyCondCombo[cEdKeyCond::kKeyCount] = {1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1107,
                                                  1090, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106};

namespace {

constexpr int16_t kPressMin = 1;
constexpr int16_t kPressMax = 999;

} // namespace

cKeyCondDlg::cKeyCondDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cDlg(resID, parent, kind, manager, owner, centre)
{
    RegisterCondTemplates();
    m_strName = "key-cond";
    s_lpInstance = this;
    if (params)
        m_Info = *static_cast<const EDITINFO*>(params);
    // With no EDITINFO or no record in it, m_Blank stands in, so the bindings below have fields to
    // point at.
    cEdKeyCond& k = m_Info.lpData ? *static_cast<cEdKeyCond*>(m_Info.lpData) : m_Blank;
    // Records are made and read with every key; a shorter list would leave
    // combos without a state to show.
    if (k.m_Key.size() < static_cast<size_t>(cEdKeyCond::kKeyCount))
        k.m_Key.resize(cEdKeyCond::kKeyCount, 0);
    m_cgEdit[0].m_Info.Set(IDC_KEY_PRESS_MIN, &k.m_nPressMin, kPressMin, kPressMax, 1039, 1);
    m_cgEdit[1].m_Info.Set(IDC_KEY_PRESS_MAX, &k.m_nPressMax, kPressMin, kPressMax, 1110, 1);
    m_cgCheck[0].m_Info.Set(IDC_KEY_FACING, &k.m_bFacingKeys);
    m_cgCheck[1].m_Info.Set(IDC_KEY_UNBOUNDED, &k.m_bPressUnbounded);
    // The combos keep addresses inside m_Key, so the resize above has to come first and the list
    // must not be resized while the dialog lives.
    for (int i = 0; i < cEdKeyCond::kKeyCount; ++i)
        m_cgCombo[i].m_Info.Set(kKeyCondCombo[i], &k.m_Key[i], g_strKeyState, 0);
    // Combos 0 .. 18 are the keys; the judge type takes the last of the 20, index 19.
    m_cgCombo[cEdKeyCond::kKeyCount].m_Info.Set(IDC_KEY_JUDGE, &k.m_nJudge, g_strKeyJudge, 0);
}

cKeyCondDlg::~cKeyCondDlg()
{
    // A dialog made later may have taken over the pointer; only its current holder clears it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cKeyCondDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    // Reads the controls, not the record, so it has to follow LoadControls.
    UpdateDuration();
    // Set last, so change notices raised during loading do not reach UpdateDuration through
    // OnCommand.
    m_bInitialized = 1;
}

void cKeyCondDlg::UpdateDuration()
{
    cCtrlEditVal<int16_t>& minimum = m_cgEdit[0].m_Ctrl;
    cCtrlEditVal<int16_t>& maximum = m_cgEdit[1].m_Ctrl;
    // A minimum of 10 makes the range 10 .. 999, so a maximum of 5 left from before no longer
    // fits.
    maximum.SetRange(minimum.GetValue(), kPressMax);
    // The maximum's text is checked against its new range at once.
    maximum.OnChange();
    const bool unbounded = m_cgCheck[1].m_Ctrl.GetCheck() != 0;
    minimum.Enable(!unbounded);
    maximum.Enable(!unbounded);
}

void cKeyCondDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == IDC_COND_OK) {
        StoreControls();
        End(1);
        return;
    }
    if (id == IDC_COND_CANCEL || id == IDCANCEL) {
        End(0);
        return;
    }
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateDuration();
}

intptr_t cKeyCondDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t r = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (r == 0)
        return 0;
    Draw();
    return 1;
}

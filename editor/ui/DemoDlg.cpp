/*
 * Runs a modeless-edit style dialog on a private copy of the caller's record. The constructor
 * copies the record into m_Work and points each value group at one of its fields, OnInitDialog
 * adds the groups and loads them, and OnCommand ends the dialog. The caller's record is written
 * only on OK, so reset and cancel leave it as it was. The template must carry the same item ids as
 * the groups.
 */
#include "editor/ui/DemoDlg.h"

#include "common/MessageBox.h"

#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

namespace {

// Directions of the direction box, ended by an empty text.
const std::string* DirTable()
{
    // Static, so the pointer handed to the direction group stays valid after the return.
    static const std::string table[] = {SJ("左"), SJ("右"), SJ("上"), SJ("下"), ""};
    return table;
}

} // namespace

void RegisterCtrlDemoTemplate()
{
    // The lambda captures nothing and builds a new template at each call, so it can outlive this
    // function.
    RegisterDialogTemplate(IDD_CTRL_DEMO, [] {
        DLGTEMPLATE t;
        t.strCaption = "キャラクター設定";
        t.cx = 230;
        t.cy = 162;
        // A spin sits flush with its edit: the life edit starts at 64 and is 60 wide, so its spin
        // starts at 124. Labels 100 to 105 belong to no group.
        t.vItems = {
            {IDC_DEMO_TITLE, eCtrlKind::Static, "No.1", 8, 6, 100, 10, 0},
            {100, eCtrlKind::Static, "名前：", 8, 22, 50, 10, 0},
            {IDC_DEMO_NAME, eCtrlKind::Edit, "", 64, 20, 150, 12, 0},
            {101, eCtrlKind::Static, "体力：", 8, 38, 50, 10, 0},
            {IDC_DEMO_LIFE, eCtrlKind::Edit, "", 64, 36, 60, 12, 0},
            {IDC_DEMO_LIFE_SPIN, eCtrlKind::Spin, "", 124, 36, 10, 12, 0},
            {102, eCtrlKind::Static, "速度：", 8, 54, 50, 10, 0},
            {IDC_DEMO_SPEED, eCtrlKind::Edit, "", 64, 52, 60, 12, 0},
            {IDC_DEMO_SPEED_SPIN, eCtrlKind::Spin, "", 124, 52, 10, 12, 0},
            {103, eCtrlKind::Static, "向き：", 8, 70, 50, 10, 0},
            {IDC_DEMO_DIR, eCtrlKind::ComboBox, "", 64, 68, 80, 60, 0},
            {104, eCtrlKind::Static, "種類：", 8, 86, 50, 10, 0},
            {IDC_DEMO_KIND, eCtrlKind::ComboBox, "", 64, 84, 100, 60, 0},
            {IDC_DEMO_GRAVITY, eCtrlKind::CheckBox, "重力の影響を受ける", 8, 102, 150, 12, 0},
            {105, eCtrlKind::Static, "明るさ：", 8, 120, 50, 10, 0},
            {IDC_DEMO_BRIGHT, eCtrlKind::Slider, "", 64, 118, 120, 16, 0},
            {IDC_DEMO_BRIGHT_VALUE, eCtrlKind::Edit, "", 188, 120, 30, 12, ES_READONLY},
            {IDC_DEMO_RESET, eCtrlKind::Button, "初期値に戻す", 150, 36, 70, 14, 0},
            {IDOK, eCtrlKind::Button, "OK", 110, 142, 50, 14, 0},
            {IDCANCEL, eCtrlKind::Button, "キャンセル", 168, 142, 54, 14, 0},
        };
        return t;
    });
}

// record must not be null, as it is copied here, and must live until OK writes it back.
cCtrlDemoDlg::cCtrlDemoDlg(DEMORECORD* record, cWndManager* manager) : m_Work(*record), m_lpRecord(record)
{
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION});
    Init(IDD_CTRL_DEMO, nullptr, 0, manager);
    m_strName = "ctrl-demo";
    m_cgName.m_Info.nID = IDC_DEMO_NAME;
    // The groups keep addresses inside this object, so it must not be moved or copied while they
    // are in use.
    m_cgName.m_Info.lpStr = &m_Work.strName;
    m_cgName.m_Info.nLimit = 17;
    m_cgName.m_Info.nLines = 1;
    m_cgLife.m_Info.Set(IDC_DEMO_LIFE, &m_Work.nLife, 0, 9999, IDC_DEMO_LIFE_SPIN, 1);
    m_cgSpeed.m_Info.Set(IDC_DEMO_SPEED, &m_Work.dSpeed, 0.0, 10.0, IDC_DEMO_SPEED_SPIN, 0.1);
    m_cgDir.m_Info.Set(IDC_DEMO_DIR, &m_Work.cDir, DirTable(), 0);
    for (const char* k : {"主人公", "敵", "仲間"})
        m_vKinds.push_back(SJ(k));
    // The kinds come from a vector instead of a table, hence the null here and the list pointer
    // set next.
    m_cgKind.m_Info.Set(IDC_DEMO_KIND, &m_Work.nKind, nullptr, 1);
    m_cgKind.m_Info.lpList = &m_vKinds;
    m_cgGravity.m_Info.Set(IDC_DEMO_GRAVITY, &m_Work.nGravity);
    m_cgBright.m_Info.Set(IDC_DEMO_BRIGHT, &m_Work.nBright, 0, 100, 10, 10, IDC_DEMO_BRIGHT_VALUE);
    m_cgTitle.m_Info.Set(IDC_DEMO_TITLE);
    m_cgReset.m_Info.Set(IDC_DEMO_RESET);
}

intptr_t cCtrlDemoDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return BaseProc(hwnd, msg, wParam, lParam);
}

void cCtrlDemoDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_cgTitle);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgLife);
    AddCtrl(this, m_cgSpeed);
    AddCtrl(this, m_cgDir);
    AddCtrl(this, m_cgKind);
    AddCtrl(this, m_cgGravity);
    AddCtrl(this, m_cgBright);
    AddCtrl(this, m_cgReset);
    LoadControls();
    SetNoText(&m_cgTitle.m_Ctrl, 1);
    m_bInitialized = 1;
}

void cCtrlDemoDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    int id = LOWORD(wParam);
    if (id == IDC_DEMO_RESET && HIWORD(wParam) == BN_CLICKED) {
        // Assigns in place, so the groups' pointers into m_Work stay good. With a life of 50,
        // reset then cancel still leaves 50 in the caller's record.
        m_Work = DEMORECORD();
        LoadControls();
    } else if (id == IDOK && HIWORD(wParam) == BN_CLICKED) {
        // Must come before the copy, or the record would miss the latest edits.
        StoreControls();
        *m_lpRecord = m_Work;
        End(IDOK);
    } else if (id == IDCANCEL) {
        End(IDCANCEL);
    }
}

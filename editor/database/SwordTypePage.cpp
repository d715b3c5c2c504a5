/*
 * Edits sword types in a work copy that the page's descriptors point into, with a nested list of
 * timed positions. The position dialog binds straight to the record CurrentPos returns, so the row
 * has to be current before the dialog is built. After a confirmed edit, an insertion or a
 * deletion, StoreWork passes the work copy on to the sword type list.
 */
#include "editor/database/SwordTypePage.h"

#include "common/MessageBox.h"
#include "data/EdDatabase.h"
#include "editor/database/DatabaseSheet.h"
#include "data/LabelTables.h"
#include "platform/system/Text.h"

namespace {

const DBFILECHOICE kSwordBitmap = {"bmp\\sword\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp"};

} // namespace

void SwordPosText(std::string& out, int, cEdSwordPos* pos)
{
    // A direction outside 0 to 3 gives an empty name instead of reading past the table: direction
    // 4 with offsets 10 and -5 makes a row that begins with "(10,-5)".
    const int d = pos->m_nDirection;
    const std::string& direction = d >= 0 && d < 4 ? SwordDirectionNames[d] : std::string();
    out = direction + "(" + std::to_string(pos->m_nX) + "," + std::to_string(pos->m_nY) + ")" + SJ(" 横") +
          std::to_string(pos->m_nWidth) + SJ(" 縦") + std::to_string(pos->m_nHeight) + SJ(" 時間") +
          std::to_string(pos->m_nTime);
}

cSwordTypePage::cSwordTypePage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDatabasePage(resID, owner, kind, manager, Database.m_SwordType, IDC_SWORD_LIST, 0, 99), m_cgPaths(2),
      m_cgButtons(3)
{
    m_strName = "db-sword-type";
    // The descriptors keep addresses of m_Work's members, so another sword type has to be loaded
    // into m_Work in place, not into a new object.
    m_cgName.m_Info.Set(IDC_DB_NAME, &m_Work.m_strName, kDbNameChars, 1);
    m_cgFollows.m_Info.Set(IDC_DB_NAME_FROM_FILE, &m_Work.m_bNameFromFile);
    m_cgPaths[0].m_Info.Set(IDC_SWORD_LEFT, &m_Work.m_strLeftPath, kDbPathChars, 0);
    m_cgPaths[1].m_Info.Set(IDC_SWORD_RIGHT, &m_Work.m_strRightPath, kDbPathChars, 0);
    m_cgPositions.m_Info.Set(IDC_SWORD_POSITIONS, nullptr, &m_Work.m_SwordPos, nullptr, 1, SwordPosText, 0, 1, 99, 0,
                             1, 0);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_SWORD_LEFT_BROWSE);
    m_cgButtons[2].m_Info.Set(IDC_SWORD_RIGHT_BROWSE);
}

cSwordTypePage::~cSwordTypePage()
{
    SafeDelete(m_lpPosDlg);
}

void cSwordTypePage::AttachControls()
{
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgFollows);
    AddCtrls(this, m_cgPaths);
    AddCtrl(this, m_cgPositions);
    AddCtrls(this, m_cgButtons);
}

cEdSwordPos* cSwordTypePage::CurrentPos()
{
    // With nothing current the index falls outside the list and null is returned. A result points
    // into the vector itself, so adding or removing positions can leave it dangling.
    const int i = m_cgPositions.m_Ctrl.GetCurDataIndex();
    return m_Work.m_SwordPos.InRange(i) ? &m_Work.m_SwordPos[i] : nullptr;
}

bool cSwordTypePage::OnPageCommand(uintptr_t wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdSwordPos>& positions = m_cgPositions.m_Ctrl;
    switch (id) {
    case IDC_SWORD_LEFT_BROWSE:
        // ChooseFile's own result is returned here, while the commands that do not choose a file
        // end in true.
        if (code == BN_CLICKED)
            return ChooseFile(IDC_SWORD_LEFT, kSwordBitmap);
        break;
    case IDC_SWORD_RIGHT_BROWSE:
        if (code == BN_CLICKED)
            return ChooseFile(IDC_SWORD_RIGHT, kSwordBitmap);
        break;
    case IDC_SWORD_POSITIONS:
        if (code == LBN_SELCHANGE) {
            positions.OnSelChange();
            break;
        }
        if (code != LBN_DBLCLK)
            break;
        [[fallthrough]];
    case IDC_SWORD_EDIT:
        // The dialog ends with IDOK, which is 1, or with 0, so only a confirmed edit reaches the
        // sword type list.
        if (positions.EditItem(m_lpPosDlg, IDD_SWORD_POS, m_lpWndManager, 0, true) == 1)
            m_cgList.m_Ctrl.StoreWork();
        break;
    case IDC_SWORD_DELETE:
        if (positions.Delete())
            m_cgList.m_Ctrl.StoreWork();
        break;
    case IDC_SWORD_INSERT:
        if (positions.InsertItem(0, m_lpPosDlg, IDD_SWORD_POS, m_lpWndManager, 0, true))
            m_cgList.m_Ctrl.StoreWork();
        break;
    default: break;
    }
    return true;
}

// --- The sword position dialog ------------------------------------------------------

cSwordPosDlg::cSwordPosDlg(int resID, cDlg* owner, int kind, void*, cWndManager* manager, cCtrl* placeBy, int placed)
    : cDlg(resID, owner, kind, manager, placeBy, placed), m_cgEdits(7), m_cgChecks(2)
{
    m_strName = "sword-pos";
    auto* page = dynamic_cast<cSwordTypePage*>(owner);
    m_lpPos = page ? page->CurrentPos() : nullptr;
    // The descriptors need a target even without a current position: edits then land in m_Spare
    // and vanish with the dialog.
    if (!m_lpPos)
        m_lpPos = &m_Spare;
    cEdSwordPos& p = *m_lpPos;
    m_cgDirection.m_Info.Set(IDC_SWORDPOS_DIRECTION, &p.m_nDirection, SwordDirectionNames, 0);
    // Offsets may go half of 640 by 480 either way. Sizes include the full 640 and 480, but source
    // coordinates count from 0 and end at 639 and 479.
    m_cgEdits[0].m_Info.Set(IDC_SWORDPOS_X, &p.m_nX, -320, 320, 1045, 1);
    m_cgEdits[1].m_Info.Set(IDC_SWORDPOS_Y, &p.m_nY, -240, 240, 1049, 1);
    m_cgEdits[2].m_Info.Set(IDC_SWORDPOS_W, &p.m_nWidth, 0, 640, 11212, 1);
    m_cgEdits[3].m_Info.Set(IDC_SWORDPOS_H, &p.m_nHeight, 0, 480, 11166, 1);
    m_cgEdits[4].m_Info.Set(IDC_SWORDPOS_SRC_X, &p.m_nSrcX, 0, 639, 1217, 1);
    m_cgEdits[5].m_Info.Set(IDC_SWORDPOS_SRC_Y, &p.m_nSrcY, 0, 479, 1219, 1);
    m_cgEdits[6].m_Info.Set(IDC_SWORDPOS_TIME, &p.m_nTime, 0, 999, 1114, 1);
    m_cgChecks[0].m_Info.Set(IDC_SWORDPOS_FLIP_X, &p.m_bMirrorX);
    m_cgChecks[1].m_Info.Set(IDC_SWORDPOS_FLIP_Y, &p.m_bMirrorY);
}

cSwordPosDlg::~cSwordPosDlg() = default;

void cSwordPosDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_Bitmap.ctrl.m_hWnd))
        m_Bitmap.ctrl.Show(false);
    AddCtrl(this, m_cgDirection);
    AddCtrls(this, m_cgEdits);
    AddCtrls(this, m_cgChecks);
    LoadControls();
    m_bInitialized = 1;
}

intptr_t cSwordPosDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    // Closing the window ends with 0 and without StoreControls, the same as Cancel, so the
    // position keeps its values.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

void cSwordPosDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_SWORDPOS_OK:
        // The values have to be read while the controls still exist, so storing comes before End.
        StoreControls();
        End(IDOK);
        break;
    case IDC_SWORDPOS_CANCEL: End(0); break;
    default: break;
    }
}

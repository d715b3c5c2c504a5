// Pages 1, 2, 4, 5 and 6 of the system settings sheet (page 3, with its
// sound and music buttons, is SystemPage3.cpp).
#include "common/BgmPlayer.h"
#include "common/PropSheet.h"
#include "data/EdSystem.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/SystemPages.h"
#include "editor/app/SystemSheet.h"
#include "platform/system/Text.h"

namespace {

// Ties the controls of five settings pages to fields of SystemData. Each constructor gives its
// control groups an ID, a field address and limits, mostly from the tables here, and
// AttachControls then registers those groups with the page. UpdateEnable works from the check
// boxes on screen rather than from the record, so dependent controls follow clicks before anything
// is stored. Pages 1 and 2 also pass Apply to the sheet, which stores all six pages, and run the
// closing steps when they are destroyed. An ID has meaning only together with its page: 1349 is a
// check box on both page 1 and page 2.
struct CHECKFIELD {
    int nID;
    // A pointer to member, so the tables can be constant; a constructor resolves it against
    // SystemData with .* and passes on the field's address. Only int32_t switches fit.
    int32_t cEdSystem::*lpField;
};

// Page 1's check boxes and the switches they show.
const CHECKFIELD kPage1Checks[] = {
    {1318, &cEdSystem::m_bPauseHideObjects},  {1319, &cEdSystem::m_bSymbolImage},
    {1349, &cEdSystem::m_bEvenPitch},         {1360, &cEdSystem::m_bDeathEffectByCommand},
    {1357, &cEdSystem::m_b1UpOnClear},        {1344, &cEdSystem::m_bTestFlowAlways},
    {1356, &cEdSystem::m_bReplaySaveKey},     {1358, &cEdSystem::m_bOldAutoScrollHoming},
    {1359, &cEdSystem::m_bOldGiantFlyPos},    {1361, &cEdSystem::m_bInvincibleEffect},
    {1362, &cEdSystem::m_bColorAnime8},
};

// Page 2's per-mode controls: story, challenge, free.
const int kLivesEdit[3] = {1321, 1330, 1337};
const int kLivesSpin[3] = {1322, 1331, 1338};
// A tick here disables the lives edit at the same index.
const int kInfinite[3] = {1327, 1328, 1344};
// Switch m governs the five ranking columns in row m of kRankingItems.
const int kRankingOn[3] = {1325, 1335, 1342};
// The five ranking columns of each mode: score, remaining time, clear
// time, remaining HP, remaining SP.
const int kRankingItems[3][cEdSysFlags::kItemNum] = {
    {1326, 1323, 1324, 1350, 1351},
    {1332, 1333, 1334, 1352, 1353},
    {1339, 1340, 1341, 1354, 1355},
};
// These 14 rows take m_cgCheck[6] to [19], behind the three infinite-lives and three ranking
// switches. The vector holds exactly 20, so a new row also needs a larger size in the header.
const CHECKFIELD kPage2Checks[] = {
    {1345, &cEdSystem::m_bStoryHighScore},      {1347, &cEdSystem::m_bChallengeHighScore},
    {1346, &cEdSystem::m_bStoryTotalScore},     {1348, &cEdSystem::m_bChallengeTotalScore},
    {1349, &cEdSystem::m_bStoryRestoreVars},    {1357, &cEdSystem::m_bChallengeRestoreVars},
    {1359, &cEdSystem::m_bFreeRestoreVars},     {1360, &cEdSystem::m_bTestRestoreVars},
    {1361, &cEdSystem::m_bStoryRetry},          {1362, &cEdSystem::m_bChallengeRetry},
    {1320, &cEdSystem::m_bShareLives},          {1356, &cEdSystem::m_bDeathToWorldMap},
    {1358, &cEdSystem::m_bShowLivesOnMap},      {1329, &cEdSystem::m_bAllWorldsOpen},
};
// This ID and the next two also stand in kPage2Checks: the table binds them to fields, while
// UpdateEnable needs them by name. Change both places together.
constexpr int kShareLives = 1320;
constexpr int kDeathToMap = 1356;
constexpr int kLivesOnMap = 1358;

// Page 4: the status items (world score, score, HP, SP, lives).
struct STATUSROW {
    int nShow;
    int nSymbol;
    int nText;
    int nDigits; // 0: none
    // Read only when nDigits is not 0.
    int nDigitsSpin;
    // Upper limit of the digits edit: 9 for the two scores, 2 for the lives.
    int nMaxDigits;
    int nShowNumber; // 0: none
};
// Row i describes m_StatusItem[i], so the order is fixed by the record. Three rows have a digits
// edit and two have a number switch, which gives page 4 its 3 numeric edits and 12 of its 30 check
// boxes.
const STATUSROW kStatusRows[cEdSystem::kStatusItemNum] = {
    {1358, 1359, 1002, 1360, 1373, 9, 0}, {1361, 1362, 1003, 1363, 1323, 9, 0}, {1364, 1365, 1004, 0, 0, 0, 1369},
    {1367, 1368, 1005, 0, 0, 0, 1391},    {1370, 1371, 1006, 1372, 1326, 2, 0},
};
// Page 4's menus: check box and edit of every entry, in menu order.
struct MENUROW {
    int nCheck;
    int nEdit;
};
// Row i belongs to m_TitleMenu[i]. The last row jumps to 1383 and 1016 because the IDs between are
// used by the map menu.
const MENUROW kTitleMenuRows[cEdSystem::kTitleMenuNum] = {{1374, 1007}, {1375, 1008}, {1376, 1009}, {1377, 1010},
                                                          {1378, 1011}, {1379, 1012}, {1383, 1016}};
const MENUROW kMapMenuRows[cEdSystem::kMapMenuNum] = {{1380, 1013}, {1381, 1014}, {1382, 1015}, {1390, 1023}};
const MENUROW kOptionMenuRows[cEdSystem::kOptionMenuNum] = {{1384, 1017}, {1385, 1018}, {1386, 1019},
                                                            {1387, 1020}, {1388, 1021}, {1389, 1022}};
constexpr int kTitleImage = 1366;

// Page 6: identifier edit, default control and spin of each System.ini entry.
struct INIROW {
    int nKey;
    int nDefault;
    // The last row has 0 here, and its default is a plain text edit in the page's template.
    int nSpin; // 0: none
};
// Row i belongs to m_IniItem[i]; reordering the rows would bind identifiers to the wrong entries.
const INIROW kIniRows[cEdSystem::kIniItemNum] = {{1418, 1423, 1424}, {1419, 1426, 1427}, {1420, 1428, 1429},
                                                 {1421, 1430, 1431}, {1422, 1425, 1434}, {1432, 1433, 0}};

// Asks the window, not the bound field, so the answer includes clicks not yet stored. A missing
// control counts as unchecked, which leaves whatever depends on it disabled.
bool Checked(cDlg* page, int id)
{
    HWND box = GetDlgItem(page->m_hWnd, id);
    return cNativeWnd::IsLiveWnd(box) && box->GetCurSel() == 1;
}

// Changes the window only; the bound field keeps its old value until the next store. A missing
// control is skipped.
void SetChecked(cDlg* page, int id, bool checked)
{
    if (HWND box = GetDlgItem(page->m_hWnd, id); cNativeWnd::IsLiveWnd(box))
        box->SetCurSel(checked ? 1 : 0);
}

// Applying on pages 1 and 2 saves through the sheet they belong to.
void SaveThroughSheet(cDlg* page)
{
    // The cast gives null when the page has no sheet or one of another class, and then nothing is
    // saved. The result of SaveSystem can be dropped because it shows its own error box.
    if (auto* sheet = dynamic_cast<cSystemSheet*>(page->m_lpSheet))
        sheet->SaveSystem();
}

// The sheet is going: the music preview stops and the stage editor comes back.
void SystemSheetClosing()
{
    // Page 3 plays its previews looped, so without this the music would go on after the sheet has
    // closed.
    BgmPlayer.Stop();
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->OnSystemClosed();
}

} // namespace

// The text is converted once, on the first call, and later calls return a reference to the same
// string.
const std::string& FontPreviewText()
{
    static const std::string text = SJ("abc ABC あいう 剣弾魔龍");
    return text;
}

// --- Page 1 ---------------------------------------------------------------------

cSystemPage1::cSystemPage1(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    cEdSystem& s = SystemData;
    m_cgEditVal[0].m_Info.Set(IDC_SYS_1UP_SCORE, &s.m_n1UpScore, 1, 999999, 1328, 1);
    m_cgEdit[0].m_Info.Set(IDC_SYS_TITLE, &s.m_strTitle, 30, 1);
    // The table's 11 rows fill m_cgCheck exactly; a new row needs a larger vector in the header.
    for (size_t i = 0; i < std::size(kPage1Checks); ++i)
        m_cgCheck[i].m_Info.Set(kPage1Checks[i].nID, &(s.*kPage1Checks[i].lpField));
    // The field holds an index into SystemFontNames, the same index that Draw uses to pick the
    // preview face.
    m_cgCombo[0].m_Info.Set(IDC_SYS_FONT, &s.m_nFont, SystemFontNames, 0);
    m_cgBitmap[0].m_Info.Set(IDC_SYS_FONT_PREVIEW, 430, 19);
}

void cSystemPage1::AttachControls()
{
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgBitmap);
}

void cSystemPage1::UpdateEnable()
{
    EnableCtrl(this, IDC_SYS_1UP_SCORE, Checked(this, IDC_SYS_1UP_ON_CLEAR));
}

// Redraws the whole preview from the combo box's current choice. Until the page is initialised and
// has both a window and a back bitmap, there is nothing to draw on and the call does nothing.
void cSystemPage1::Draw()
{
    cCtrlBitmap& view = m_cgBitmap[0].m_Ctrl;
    if (!m_bInitialized || !view.HasWindow() || view.m_Back.IsEmpty())
        return;
    // Clearing comes before the range check, so a choice outside the list leaves an empty strip
    // instead of the previous face's text.
    view.m_Back.Clear(0);
    // The face the combo box shows, not the stored one: the preview follows
    // the choice before Apply.
    const int font = m_cgCombo[0].m_Ctrl.GetData();
    if (font >= 0 && font < kSystemFontNum) {
        // The font has to be made before TextOut, which draws with it.
        view.m_Back.CreateFont(SystemFontNames[font], 0, 16);
        view.m_Back.TextOut(0, 1, FontPreviewText(), 0xFFFFFF, TRANSPARENT);
    }
    view.Present();
}

void cSystemPage1::OnApply()
{
    SaveThroughSheet(this);
}

void cSystemPage1::OnPageDestroy()
{
    SystemSheetClosing();
}

// --- Page 2 ---------------------------------------------------------------------

cSystemPage2::cSystemPage2(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    cEdSystem& s = SystemData;
    // The mode index m selects the slot in each vector: for the free mode, m = 2, the lives edit
    // is 2, the infinite switch 2 and the ranking switch 5.
    for (int m = 0; m < 3; ++m) {
        m_cgEditVal[m].m_Info.Set(kLivesEdit[m], &s.m_InitLives[m], 1, 99, kLivesSpin[m], 1);
        m_cgCheck[m].m_Info.Set(kInfinite[m], &s.m_InfiniteLives[m]);
        m_cgCheck[3 + m].m_Info.Set(kRankingOn[m], &s.m_ModeRanking[m].m_bOn);
        // The ranking columns lie flat, five to a mode: m = 2 and k = 3 give slot 13, bound to
        // control 1354. They use the char groups because these fields are single bytes.
        for (int k = 0; k < cEdSysFlags::kItemNum; ++k)
            m_cgCheckByte[m * cEdSysFlags::kItemNum + k].m_Info.Set(kRankingItems[m][k],
                                                                     &s.m_ModeRanking[m].m_bbItems[k]);
    }
    // The number of worlds takes the fourth numeric slot, after the three lives edits.
    m_cgEditVal[3].m_Info.Set(1336, &s.m_nWorldNum, 1, 99, 1343, 1);
    for (size_t i = 0; i < std::size(kPage2Checks); ++i)
        m_cgCheck[6 + i].m_Info.Set(kPage2Checks[i].nID, &(s.*kPage2Checks[i].lpField));
}

void cSystemPage2::AttachControls()
{
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCheckByte);
}

void cSystemPage2::UpdateEnable()
{
    for (int m = 0; m < 3; ++m) {
        EnableCtrl(this, kLivesEdit[m], !Checked(this, kInfinite[m]));
        const bool ranking = Checked(this, kRankingOn[m]);
        for (int id : kRankingItems[m])
            EnableCtrl(this, id, ranking);
    }
    // Without shared lives there is nothing to go back to the map with or
    // to show there: both are unchecked on the screen (the fields follow
    // at the next store).
    const bool shared = Checked(this, kShareLives);
    // Both boxes are disabled as well as cleared below, so they cannot be ticked again while lives
    // are not shared.
    EnableCtrl(this, kDeathToMap, shared);
    EnableCtrl(this, kLivesOnMap, shared);
    // Turning shared lives off and on again before a store does not bring the two ticks back; the
    // user has to set them anew.
    if (!shared) {
        SetChecked(this, kDeathToMap, false);
        SetChecked(this, kLivesOnMap, false);
    }
}

void cSystemPage2::OnApply()
{
    SaveThroughSheet(this);
}

void cSystemPage2::OnPageDestroy()
{
    SystemSheetClosing();
}

// --- Page 4 ---------------------------------------------------------------------

cSystemPage4::cSystemPage4(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    cEdSystem& s = SystemData;
    // Running positions, needed because rows use different numbers of controls. The world score
    // row takes checks 0 and 1, edit 0 and value 0; the HP row takes checks 4, 5 and 6, edit 2 and
    // no value. After the five rows the counters stand at 12 checks, 5 edits and 3 values.
    size_t edit = 0, value = 0, check = 0;
    for (int i = 0; i < cEdSystem::kStatusItemNum; ++i) {
        const STATUSROW& r = kStatusRows[i];
        cEdSysItem& item = s.m_StatusItem[i];
        m_cgCheck[check++].m_Info.Set(r.nShow, &item.m_bShow);
        m_cgCheck[check++].m_Info.Set(r.nSymbol, &item.m_bSymbol);
        m_cgEdit[edit++].m_Info.Set(r.nText, &item.m_strText, 5, 1);
        if (r.nDigits)
            m_cgEditVal[value++].m_Info.Set(r.nDigits, &item.m_nDigits, 1, r.nMaxDigits, r.nDigitsSpin, 1);
        if (r.nShowNumber)
            m_cgCheck[check++].m_Info.Set(r.nShowNumber, &item.m_bShowNumber);
    }
    // Captures the counters by reference, so each menu goes on where the last one stopped. rows
    // and entries are read with the same index, so entries must hold at least n items.
    auto menu = [&](const MENUROW* rows, int n, cVector<cEdSysText>& entries) {
        for (int i = 0; i < n; ++i) {
            m_cgCheck[check++].m_Info.Set(rows[i].nCheck, &entries[i].m_bShow);
            m_cgEdit[edit++].m_Info.Set(rows[i].nEdit, &entries[i].m_strText, 8, 1);
        }
    };
    menu(kTitleMenuRows, cEdSystem::kTitleMenuNum, s.m_TitleMenu);
    menu(kMapMenuRows, cEdSystem::kMapMenuNum, s.m_MapMenu);
    menu(kOptionMenuRows, cEdSystem::kOptionMenuNum, s.m_OptionMenu);
    // The menus add 7, 4 and 6 checks to the first 12, so this is slot 29, the last of the 30.
    m_cgCheck[check++].m_Info.Set(kTitleImage, &s.m_bTitleImage);
}

void cSystemPage4::AttachControls()
{
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
}

void cSystemPage4::UpdateEnable()
{
    // An item that is not shown has nothing to set; a symbol replaces the text.
    for (const STATUSROW& r : kStatusRows) {
        const bool shown = Checked(this, r.nShow);
        EnableCtrl(this, r.nSymbol, shown);
        // With "show" and "symbol" both ticked, the text edit is off while the symbol box and any
        // digits edit stay on.
        EnableCtrl(this, r.nText, shown && !Checked(this, r.nSymbol));
        if (r.nDigits)
            EnableCtrl(this, r.nDigits, shown);
    }
    // A menu entry's text can be edited only while its own check box is ticked.
    auto menu = [&](const MENUROW* rows, int n) {
        for (int i = 0; i < n; ++i)
            EnableCtrl(this, rows[i].nEdit, Checked(this, rows[i].nCheck));
    };
    menu(kTitleMenuRows, cEdSystem::kTitleMenuNum);
    menu(kMapMenuRows, cEdSystem::kMapMenuNum);
    menu(kOptionMenuRows, cEdSystem::kOptionMenuNum);
}

// --- Page 5 ---------------------------------------------------------------------

namespace {

// The edit of each term and the characters it takes, in term order.
struct TERMROW {
    int nID;
    int nMax;
};
// The 28 rows follow the order of m_Term and fill the page's 28 edits. The IDs run from 1375
// without a gap, so term 16, the one that takes 24 characters, is edit 1391.
const TERMROW kTermRows[cEdSystem::kTermNum] = {
    {1375, 8}, {1376, 8}, {1377, 8}, {1378, 8}, {1379, 8}, {1380, 8}, {1381, 8},
    {1382, 8}, {1383, 8}, {1384, 8}, {1385, 12}, {1386, 12}, {1387, 12}, {1388, 12},
    {1389, 12}, {1390, 12}, {1391, 24}, {1392, 12}, {1393, 12}, {1394, 12}, {1395, 12},
    {1396, 12}, {1397, 12}, {1398, 12}, {1399, 16}, {1400, 16}, {1401, 16}, {1402, 16},
};

} // namespace

// Binds one edit to each term. No control here depends on another, so the page needs no
// UpdateEnable of its own.
cSystemPage5::cSystemPage5(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    for (int n = 0; n < cEdSystem::kTermNum; ++n)
        m_cgEdit[n].m_Info.Set(kTermRows[n].nID, &SystemData.m_Term[n], kTermRows[n].nMax, 1);
}

void cSystemPage5::AttachControls()
{
    AddCtrls(this, m_cgEdit);
}

// --- Page 6 ---------------------------------------------------------------------

cSystemPage6::cSystemPage6(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    // The number of controls depends on the kinds in the record, so the entries are walked twice:
    // first to count them, then to bind them.
    cVector<cEdSysTextPair>& items = SystemData.m_IniItem;
    int numbers = 0, strings = 0;
    for (int i = 0; i < cEdSystem::kIniItemNum; ++i) {
        // Each comparison adds 1 or 0. An entry of some third kind raises neither count and gets
        // only its identifier edit.
        numbers += items[i].m_nKind == cEdSysTextPair::kInteger;
        strings += items[i].m_nKind == cEdSysTextPair::kString;
    }
    m_cgEditVal = cVector<cEditValGroup<int32_t>>(static_cast<size_t>(numbers));
    // Every entry has an identifier edit, and string entries add a second one. Five numbers and
    // one string give 5 numeric edits and 7 text edits.
    m_cgEdit = cVector<cEditStrGroup>(static_cast<size_t>(cEdSystem::kIniItemNum + strings));
    size_t value = 0, edit = 0;
    for (int i = 0; i < cEdSystem::kIniItemNum; ++i) {
        cEdSysTextPair& item = items[i];
        const INIROW& r = kIniRows[i];
        // The identifier is bound before the default, so a string entry takes two neighbouring
        // slots, identifier first.
        m_cgEdit[edit++].m_Info.Set(r.nKey, &item.m_strKey, 64, 0);
        // The default control follows the stored kind; an entry of another
        // kind has none.
        if (item.m_nKind == cEdSysTextPair::kInteger)
            m_cgEditVal[value++].m_Info.Set(r.nDefault, &item.m_nDefault, 0, 99, r.nSpin, 1);
        else if (item.m_nKind == cEdSysTextPair::kString)
            m_cgEdit[edit++].m_Info.Set(r.nDefault, &item.m_strDefault, 260, 0);
    }
}

// Registers whatever number of groups the constructor sized the vectors to.
void cSystemPage6::AttachControls()
{
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgEdit);
}

/*
 * Two property pages that edit the global Stage: one for the frame rate, hit settings and vanish
 * rules, the other for hit box sizes and the display of the hero's boxes. The constructors bind
 * control numbers straight to fields of Stage, the second page from the tables kHitBoxes and
 * kDisplays. OnInitDialog attaches and loads the controls, commands and page activation refresh
 * which ones are enabled, and Apply stores the values. The bindings are raw pointers, so the bound
 * fields must stay in place while a page exists.
 */
#include "editor/app/StageAdvancedPages.h"

#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "data/EdStage.h"
#include "editor/app/EditorState.h"

#include <cstdio>

namespace {

// --- Page 241 --------------------------------------------------------------------

constexpr int kVanishCheck = 1434; // + 4 x rule + edge (left, right, top, bottom)
constexpr int kVanishEdit = 11223;
constexpr int kVanishSpin = 11168;
// Five rules of four edges each. The check, edit and spin numbers each run on without a gap over
// this count.
constexpr int kVanishCount = 20;

// Rules beyond what the stage holds are bound here (a stage always holds
// five; a damaged record might not).
cEdVanishRule g_SpareRules[kVanishRuleNum];

// Gives a valid rule for any r below kVanishRuleNum, so the constructor can bind all its controls.
// Values stored in a spare rule do not reach the stage.
cEdVanishRule& Rule(int r)
{
    return Stage.m_VanishRule.InRange(r) ? Stage.m_VanishRule[r] : g_SpareRules[r];
}

// The edge order left, right, top, bottom must match the order of the control numbers and the
// order in RuleDistance; otherwise a check would switch the distance of another edge.
int* RuleSwitch(int r, int edge)
{
    cEdVanishRule& v = Rule(r);
    int* fields[4] = {&v.m_bLeft, &v.m_bRight, &v.m_bTop, &v.m_bBottom};
    return fields[edge];
}

int* RuleDistance(int r, int edge)
{
    cEdVanishRule& v = Rule(r);
    int* fields[4] = {&v.m_nLeft, &v.m_nRight, &v.m_nTop, &v.m_nBottom};
    return fields[edge];
}

// --- Page 242 --------------------------------------------------------------------

// One hit box: its label, the width and height edits with their spins, the
// position list (0: none), the fields, the largest size and the defaults.
struct HITBOX {
    int nLabel;
    int nW, nWSpin, nH, nHSpin;
    int nPos;
    // Member pointers, not addresses, so the table can be constant; the constructor applies them
    // to Stage. lpPos is null in the rows where nPos is 0, and is not to be applied there.
    int32_t cEdStage::*lpW;
    int32_t cEdStage::*lpH;
    int32_t cEdStage::*lpPos;
    int nMax;
    // Used only for the text AppendDefaults adds to the label. They do not set the fields, and
    // nDefPos is an index into HitBoxPosShortNames.
    int nDefW, nDefH, nDefPos;
};
// The first row reads: label 12862, width edit 1312 with spin 1313, height edit 11232 with spin
// 11177, position list 1314, sizes 1 to 32, default 16 x 24 at position 1. Control numbers count
// only within their page: 1271 is a width spin here and the hit level list on the other page.
const HITBOX kHitBoxes[] = {
    {12862, 1312, 1313, 11232, 11177, 1314, &cEdStage::m_nHeroBlockW, &cEdStage::m_nHeroBlockH,
     &cEdStage::m_nHeroBlockPos, 32, 16, 24, 1},
    {12863, 1315, 1316, 11237, 11182, 1317, &cEdStage::m_nHeroBlockFlyW, &cEdStage::m_nHeroBlockFlyH,
     &cEdStage::m_nHeroBlockFlyPos, 32, 16, 16, 0},
    {12860, 1270, 1271, 11224, 11169, 1286, &cEdStage::m_nHeroCharaW, &cEdStage::m_nHeroCharaH,
     &cEdStage::m_nHeroCharaPos, 32, 16, 24, 1},
    {12861, 1304, 1305, 11230, 11175, 1306, &cEdStage::m_nHeroCharaFlyW, &cEdStage::m_nHeroCharaFlyH,
     &cEdStage::m_nHeroCharaFlyPos, 32, 16, 16, 0},
    {1287, 1272, 1273, 11225, 11170, 0, &cEdStage::m_nHeroItemW, &cEdStage::m_nHeroItemH, nullptr, 32, 16, 16, 0},
    {1290, 1276, 1277, 11226, 11171, 0, &cEdStage::m_nHeroShotW, &cEdStage::m_nHeroShotH, nullptr, 32, 12, 8, 0},
    {1326, 1320, 1321, 11238, 11183, 1322, &cEdStage::m_nEnemyBlockW, &cEdStage::m_nEnemyBlockH,
     &cEdStage::m_nEnemyBlockPos, 32, 16, 24, 1},
    {1327, 1323, 1324, 11239, 11184, 1325, &cEdStage::m_nEnemyBlockFlyW, &cEdStage::m_nEnemyBlockFlyH,
     &cEdStage::m_nEnemyBlockFlyPos, 32, 16, 16, 0},
    {1291, 1280, 1281, 11227, 11172, 1310, &cEdStage::m_nEnemyCharaW, &cEdStage::m_nEnemyCharaH,
     &cEdStage::m_nEnemyCharaPos, 32, 12, 24, 1},
    {1308, 1307, 1309, 11231, 11176, 1311, &cEdStage::m_nEnemyCharaFlyW, &cEdStage::m_nEnemyCharaFlyH,
     &cEdStage::m_nEnemyCharaFlyPos, 32, 12, 16, 0},
    {1292, 1288, 1289, 11229, 11174, 0, &cEdStage::m_nEnemyShotW, &cEdStage::m_nEnemyShotH, nullptr, 32, 30, 30, 0},
    {1293, 1282, 1283, 11228, 11173, 0, &cEdStage::m_nItemCharaW, &cEdStage::m_nItemCharaH, nullptr, 32, 28, 28, 0},
    {1300, 1284, 1285, 11233, 11178, 0, &cEdStage::m_nHeroShotCharaW, &cEdStage::m_nHeroShotCharaH, nullptr, 16,
     16, 16, 0},
    {1301, 1294, 1295, 11234, 11179, 0, &cEdStage::m_nHeroShotShotW, &cEdStage::m_nHeroShotShotH, nullptr, 16, 16,
     16, 0},
    {1302, 1296, 1297, 11235, 11180, 0, &cEdStage::m_nEnemyShotCharaW, &cEdStage::m_nEnemyShotCharaH, nullptr, 16,
     16, 16, 0},
    {1303, 1298, 1299, 11236, 11181, 0, &cEdStage::m_nEnemyShotShotW, &cEdStage::m_nEnemyShotShotH, nullptr, 16,
     16, 16, 0},
};
// Must equal the number of rows above with a nonzero nPos, since it sizes the combo group that the
// constructor fills with a running index.
constexpr int kPositionLists = 8;

// The hero's box display: the display list, its colour list and fields.
struct DISPLAY {
    int nShow, nColor;
    int32_t cEdStage::*lpShow;
    int32_t cEdStage::*lpColor;
};
const DISPLAY kDisplays[] = {
    {1318, 1319, &cEdStage::m_nHeroBlockShow, &cEdStage::m_nHeroBlockColor},
    {1268, 1269, &cEdStage::m_nHeroCharaShow, &cEdStage::m_nHeroCharaColor},
    {1274, 1275, &cEdStage::m_nHeroItemShow, &cEdStage::m_nHeroItemColor},
    {1278, 1279, &cEdStage::m_nHeroShotShow, &cEdStage::m_nHeroShotColor},
};

void NotifyChanged(cDlg* page)
{
    if (page->m_lpSheet)
        page->m_lpSheet->Changed(page);
}

} // namespace

// --- cStageAdvancedPage -------------------------------------------------------------

cStageAdvancedPage::cStageAdvancedPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : m_cgEditInt(1 + kVanishCount), m_cgCombo(2), m_cgCheck(2 + kVanishCount)
{
    Init(resID, owner, kind, manager);
    m_strName = "stage-advanced";
    // Index 0 of the edits is the frame rate, limited to 30 to 120, and the first two checks are
    // single switches. The vanish controls therefore start at 1 in the edits and at 2 in the
    // checks.
    m_cgEditInt[0].m_Info.Set(11222, &Stage.m_nFrameRate, 30, 120, 11167, 1);
    m_cgCombo[0].m_Info.Set(1271, &Stage.m_nHitLevel, HitLevelNames, 1);
    m_cgCombo[1].m_Info.Set(1279, &Stage.m_nShotPrecision, ShotPrecisionNames, 0);
    m_cgCheck[0].m_Info.Set(1272, &Stage.m_bUseZ);
    m_cgCheck[1].m_Info.Set(1273, &Stage.m_bNoDamageOffScreen);
    for (int i = 0; i < kVanishCount; ++i) {
        // i = 6 gives rule 1, edge 2 (top): check 1440, edit 11229 and spin 11174.
        const int rule = i / 4, edge = i % 4;
        m_cgCheck[2 + i].m_Info.Set(kVanishCheck + i, RuleSwitch(rule, edge));
        m_cgEditInt[1 + i].m_Info.Set(kVanishEdit + i, RuleDistance(rule, edge), 0, 99, kVanishSpin + i, 1);
    }
}

// A page's enabled controls follow the values it shows each time it is
// brought to the front.
static bool IsPageActivation(uint32_t msg, intptr_t lParam)
{
    // lParam is read as an NMHDR pointer only for WM_NOTIFY, because other messages carry
    // something else in it.
    const auto* hdr = msg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    return hdr && hdr->code == PSN_SETACTIVE;
}

intptr_t cStageAdvancedPage::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (IsPageActivation(msg, lParam))
        UpdateEnable();
    return result;
}

void cStageAdvancedPage::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEditInt);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgCheck);
    // Runs before and after LoadControls: the enabled state depends on what the checks show, which
    // loading may change.
    UpdateEnable();
    LoadControls();
    UpdateEnable();
    // Set last, so that commands raised while the controls are being loaded do not run
    // UpdateEnable from OnCommand.
    m_bInitialized = 1;
}

void cStageAdvancedPage::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
    NotifyChanged(this);
}

void cStageAdvancedPage::Apply()
{
    StoreControls();
}

// Reads the check as shown, not the field in Stage, so a distance edit follows a click before
// anything is stored. A check that is missing or of another type disables its edit.
void cStageAdvancedPage::UpdateEnable()
{
    for (int i = 0; i < kVanishCount; ++i) {
        auto* check = dynamic_cast<cCtrlCheck<int>*>(FindCtrl(this, kVanishCheck + i));
        EnableCtrl(this, kVanishEdit + i, check && check->GetCheck() != 0);
    }
}

// --- cStageAdvanced2Page ------------------------------------------------------------

cStageAdvanced2Page::cStageAdvanced2Page(int resID, cDlg* owner, int kind, cWndManager* manager)
    : m_cgEditInt(2 * std::size(kHitBoxes)), m_cgCombo(kPositionLists + 2 * std::size(kDisplays)),
      m_cgLabel(std::size(kHitBoxes))
{
    Init(resID, owner, kind, manager);
    m_strName = "stage-advanced2";
    // Runs through the whole combo group: the position lists take 0 to 7 in table order, then each
    // display takes two, its show list and its colour list, from 8 to 15.
    int combo = 0;
    for (size_t i = 0; i < std::size(kHitBoxes); ++i) {
        const HITBOX& b = kHitBoxes[i];
        // Box i has its width at 2 * i and its height at 2 * i + 1, so box 3 uses edits 6 and 7.
        // Both start at 1, so a size of zero is outside the range.
        m_cgEditInt[2 * i].m_Info.Set(b.nW, &(Stage.*b.lpW), 1, b.nMax, b.nWSpin, 1);
        m_cgEditInt[2 * i + 1].m_Info.Set(b.nH, &(Stage.*b.lpH), 1, b.nMax, b.nHSpin, 1);
        if (b.nPos)
            m_cgCombo[combo++].m_Info.Set(b.nPos, &(Stage.*b.lpPos), HitBoxPosNames, 0);
        m_cgLabel[i].m_Info.Set(b.nLabel);
    }
    for (const DISPLAY& d : kDisplays) {
        m_cgCombo[combo++].m_Info.Set(d.nShow, &(Stage.*d.lpShow), HitBoxShowNames, 0);
        m_cgCombo[combo++].m_Info.Set(d.nColor, &(Stage.*d.lpColor), HitBoxColorNames, 0);
    }
}

intptr_t cStageAdvanced2Page::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (IsPageActivation(msg, lParam))
        UpdateEnable();
    return result;
}

void cStageAdvanced2Page::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEditInt);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgLabel);
    UpdateEnable();
    LoadControls();
    UpdateEnable();
    // Needs the labels attached by AddCtrls, and must run once for each window: a second call
    // would add the defaults to the text again.
    AppendDefaults();
    m_bInitialized = 1;
}

// Each label gets its box's default size (and position) once: the labels
// come fresh from the template whenever the page is made.
void cStageAdvanced2Page::AppendDefaults()
{
    for (size_t i = 0; i < std::size(kHitBoxes); ++i) {
        const HITBOX& b = kHitBoxes[i];
        cCtrl& label = m_cgLabel[i].m_Ctrl;
        std::string text;
        label.GetText(text);
        char tail[64];
        // The first box gets " (16,24,...)" with the short name of position 1; a box without a
        // position list gets the two sizes only. snprintf cuts a tail that would not fit the
        // buffer.
        if (b.nPos)
            std::snprintf(tail, sizeof tail, " (%d,%d,%s)", b.nDefW, b.nDefH, HitBoxPosShortNames[b.nDefPos].c_str());
        else
            std::snprintf(tail, sizeof tail, " (%d,%d)", b.nDefW, b.nDefH);
        label.SetText(text + tail);
    }
}

void cStageAdvanced2Page::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // Command 1046 shows the client rectangle of label 12863 in a debug box; without a live label
    // it shows nothing. The command then goes on through the usual steps below.
    if (LOWORD(wParam) == 1046) {
        if (cCtrl* label = FindCtrl(this, 12863); label && cNativeWnd::IsLiveWnd(label->m_hWnd)) {
            const RECT rc = label->m_hWnd->GetClientRect();
            WndManager.DebugErrorBoxF("rc = (%d,%d,%d,%d)", rc.left, rc.top, rc.right, rc.bottom);
        }
    }
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
    NotifyChanged(this);
}

void cStageAdvanced2Page::Apply()
{
    StoreControls();
}

// A display list whose value is 0, or one that is not found, disables the colour list beside it.
// The value comes from the control, so the change shows before Apply.
void cStageAdvanced2Page::UpdateEnable()
{
    for (const DISPLAY& d : kDisplays) {
        auto* show = dynamic_cast<cCtrlCombo<int>*>(FindCtrl(this, d.nShow));
        EnableCtrl(this, d.nColor, show && show->GetData() != 0);
    }
}

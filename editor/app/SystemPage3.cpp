// Page 3 of the system settings sheet: the stock, the bitmap format, the
// seventeen system sounds with their browse and preview buttons, and the
// four menu music slots with their previews.
#include "common/BgmPlayer.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "data/EdDatabase.h"
#include "data/EdSystem.h"
#include "editor/app/SystemPages.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

namespace {

// The stock switches in element order.
const int kStockChecks[cEdSystem::kStockNum] = {1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1335,
                                                1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344,
                                                1345, 1346, 1347, 1348, 1408, 1416, 1417};
constexpr int kColorMode = 1409;
const int kTransEdits[3] = {1410, 1412, 1414};
const int kTransSpins[3] = {1411, 1413, 1415};

// One row per system sound: its path edit, "参照" and "再生".
struct SOUNDROW {
    int nEdit;
    int nBrowse;
    int nPlay;
};
const SOUNDROW kSoundRows[cEdSystem::kSoundNum] = {
    {1355, 1356, 1357}, {1358, 1359, 1360}, {1361, 1362, 1363}, {1364, 1365, 1366}, {1367, 1368, 1369},
    {1370, 1371, 1372}, {1373, 1374, 1375}, {1376, 1377, 1378}, {1379, 1380, 1381}, {1382, 1383, 1384},
    {1385, 1386, 1387}, {1388, 1389, 1390}, {1391, 1392, 1393}, {1394, 1395, 1396}, {1397, 1398, 1399},
    {1400, 1401, 1402}, {1405, 1406, 1407},
};

// One row per menu music slot (title, story, challenge, options).
struct MUSICROW {
    int nCombo;
    int nPlay;
    int nLoop;
};
const MUSICROW kMusicRows[cEdSystem::kMenuBgmNum] = {
    {1349, 1350, 1453}, {1352, 1351, 1454}, {1354, 1353, 1455}, {1404, 1403, 1456}};

const char kWaveFilter[] = "WaveFile ( *.wav )\0*.wav\0";

} // namespace

cSystemPage3::cSystemPage3(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    cEdSystem& s = SystemData;
    MakeDataNameList(m_BgmNames, Database.m_Bgm, SJ("なし").c_str(), 0, 3, 0);
    for (int i = 0; i < cEdSystem::kStockNum; ++i)
        m_cgCheck[i].m_Info.Set(kStockChecks[i], &s.m_StockTarget[i]);
    m_cgCombo[0].m_Info.Set(kColorMode, &s.m_nColorMode, ColorModeNames, 0);
    for (int c = 0; c < 3; ++c)
        m_cgEditVal[c].m_Info.Set(kTransEdits[c], &s.m_TransColor[c], uint8_t(0), uint8_t(255), kTransSpins[c],
                                  uint8_t(1));
    size_t button = 0;
    for (int i = 0; i < cEdSystem::kSoundNum; ++i) {
        m_cgEdit[i].m_Info.Set(kSoundRows[i].nEdit, &s.m_SoundFile[i], 260, 0);
        m_cgButton[button++].m_Info.Set(kSoundRows[i].nBrowse);
        m_cgButton[button++].m_Info.Set(kSoundRows[i].nPlay);
    }
    for (int i = 0; i < cEdSystem::kMenuBgmNum; ++i) {
        m_cgCombo[1 + i].m_Info.Set(kMusicRows[i].nCombo, &s.m_MenuBgm[i], nullptr, 0);
        m_cgCombo[1 + i].m_Info.lpList = &m_BgmNames;
        m_cgCheck[cEdSystem::kStockNum + i].m_Info.Set(kMusicRows[i].nLoop, &s.m_MenuBgmLoop[i]);
        m_cgButton[button++].m_Info.Set(kMusicRows[i].nPlay);
    }
}

void cSystemPage3::AttachControls()
{
    AddCtrls(this, m_cgEditVal);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgButton);
}

void cSystemPage3::UpdateEnable()
{
    // The transparent colour applies to 24-bit bitmaps only; a value the
    // list does not show changes nothing.
    const int mode = m_cgCombo[0].m_Ctrl.GetData();
    if (mode != 0 && mode != 1)
        return;
    for (int id : kTransEdits)
        EnableCtrl(this, id, mode == 1);
}

void cSystemPage3::OnPageCommand(uintptr_t wParam, intptr_t)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    const int id = LOWORD(wParam);
    for (int i = 0; i < cEdSystem::kMenuBgmNum; ++i)
        if (kMusicRows[i].nPlay == id)
            return PlayMusicRow(i);
    for (int i = 0; i < cEdSystem::kSoundNum; ++i)
        if (kSoundRows[i].nBrowse == id)
            return BrowseSoundRow(i);
    for (int i = 0; i < cEdSystem::kSoundNum; ++i)
        if (kSoundRows[i].nPlay == id)
            return PlaySoundRow(i);
}

// The row's music record plays looped as entry 0 of the music player; the
// row's loop switch is not consulted. "なし" and a record past the table
// play nothing.
void cSystemPage3::PlayMusicRow(int row)
{
    const int index = m_cgCombo[1 + row].m_Ctrl.GetData();
    if (index <= 0 || index >= static_cast<int>(Database.m_Bgm.size()))
        return;
    BgmPlayer.SetEntry(0, Database.m_Bgm[index].m_strPath);
    if (!BgmPlayer.Play(0, 0, true, false, true))
        ErrorBoxF("読み込み失敗！");
}

// A chosen file is stored relative to the project and written into the
// record at once; a path that cannot be made relative changes nothing.
void cSystemPage3::BrowseSoundRow(int row)
{
    std::string file;
    const std::string title = SJ("効果音の選択");
    const std::weak_ptr<const bool> life = LifeToken();
    if (!OpenFileDialog(m_hWnd, file, "wave\\", title.c_str(), kWaveFilter, sizeof kWaveFilter, nullptr, 0,
                        nullptr) ||
        life.expired())
        return;
    if (!MakeRelativePath(file))
        return;
    m_cgEdit[row].m_Ctrl.SetString(file);
}

void cSystemPage3::PlaySoundRow(int row)
{
    std::string file;
    m_cgEdit[row].m_Ctrl.GetString(file);
    if (file.empty())
        return;
    // The path goes to the player as a file name, never into a command.
    if (!PlayMCISoundFile(m_hWnd, SoundPreview, 0, file, 0))
        ErrorBoxF("読み込み失敗！");
}

/*
 * Shows and saves the project options. The pages' controls are bound to fields of the global
 * PrjOption record, so a store moves control values straight into it. The sheet is constructed
 * first, then CreatePages makes both pages and opens the window. An apply on either page goes
 * through SaveThroughSheet to SavePrjOption, which stores both pages and then has the record
 * written. The general page also opens the editors of the default entries and tells the stage
 * editor window when it is destroyed.
 */
#include "editor/app/PrjOptionSheet.h"

#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/WndManager.h"
#include "data/EdPrjOption.h"
#include "data/PathTable.h"
#include "editor/app/EditorState.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/flow/CharaDataSheet.h"
#include "platform/system/Text.h"

// Position in this table, not the id's value, ties a box to its flag and its label. There are 33
// block, 111 character and 39 item ids, 183 in all. A new row therefore needs one id in each of
// its kind's three columns, plus a matching label and row count in the templates.
const int kInheritCheckIDs[] = {
    // Block: "ステージ", "コモン→配置", "ステージ→配置".
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    // Character.
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286,
    1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1301, 1303, 1369, 1371, 1375,
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1348,
    1349, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1329, 1370, 1373, 1374, 1376,
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215,
    1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1300, 1302, 1368, 1372, 1377,
    // Item.
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1363,
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1364,
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1362,
    -1,
};

const int kInheritSrcComboIDs[3][3] = {{1255, 1304, 1256}, {1266, 1305, 1267}, {1230, 1306, 1254}};

namespace {

// A filter is a list of null-separated strings closed by an empty one: the written \0 at the end
// and the literal's own terminator make that close. It has to be passed with sizeof, since strlen
// would stop after the first string.
const char kExeFilter[] = "ExeFile ( * )\0*\0";

// The stage-palette source choices store 0 and 2; one table serves the
// three combo boxes for the life of the program.
cVector<int32_t>& StageSourceConversion()
{
    static cVector<int32_t> table{0, 2};
    return table;
}

void SaveThroughSheet(cDlg* page)
{
    // The cast gives null when the page has no sheet or one of another class, and then nothing is
    // saved. The result can be dropped because SavePrjOption reports a failure itself.
    if (auto* sheet = dynamic_cast<cPrjOptionSheet*>(page->m_lpSheet))
        sheet->SavePrjOption();
}

} // namespace

// --- The sheet ---------------------------------------------------------------------

cPrjOptionSheet::cPrjOptionSheet(int kind, cDlg* owner, cWndManager* manager, cPrjOptionSheet** ownerSlot)
    : cPropSheet(kind, owner, manager)
{
    m_lpKey = ownerSlot;
    // The slot holds a pointer to this class, whose cPropSheet part is at
    // its start: the manager clears it as a sheet pointer.
    if (manager && ownerSlot)
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(ownerSlot));
}

cPrjOptionSheet::~cPrjOptionSheet()
{
    // The window goes while the pages are whole (the general page calls
    // the stage editor window back from its WM_DESTROY).
    Destroy();
    // The list holds the same pointers as the two members, so it is emptied first and never refers
    // to a deleted page.
    m_vPages.clear();
    SafeDelete(m_lpGeneralPage);
    SafeDelete(m_lpInheritPage);
}

// Call this once per sheet, before any save: SavePrjOption uses both page pointers unchecked, and
// a second call would overwrite them without deleting the first pages. The page list and the
// caption are set before Create.
void cPrjOptionSheet::CreatePages()
{
    m_lpGeneralPage = new cPrjGeneralPage(IDD_PRJ_GENERAL, m_lpOwner, 2, m_lpWndManager);
    m_lpInheritPage = new cPrjInheritPage(IDD_PRJ_INHERIT, m_lpOwner, 2, m_lpWndManager);
    m_vPages = {m_lpGeneralPage, m_lpInheritPage};
    m_strCaption = "プロジェクトオプション";
    Create();
}

bool cPrjOptionSheet::SavePrjOption()
{
    // Both pages are stored whichever one asked, so an Apply on one also takes the edits made on
    // the other.
    for (int pass = 0; pass < 2; ++pass) {
        m_lpGeneralPage->Store();
        m_lpInheritPage->Store();
    }
    if (!SaveSettingsIfChanged(eSettingsFile::PrjOption)) {
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathPrjOption]);
        return false;
    }
    return true;
}

// --- "全般" --------------------------------------------------------------------------

cPrjGeneralPage::cPrjGeneralPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    m_cgEdit[0].m_Info.Set(IDC_PRJ_GAME_PATH, &PrjOption.m_strGamePath, 260, 0);
    m_cgCheck[0].m_Info.Set(IDC_PRJ_AUTO_GAME, &PrjOption.m_bAutoGamePath);
    m_cgCombo[0].m_Info.Set(IDC_PRJ_OLD_STAGE, &PrjOption.m_nOldStageFile, OldStageFileNames, 0);
    // Buttons carry no value, only an id. The browse button has no group at all; its click reaches
    // OnPageCommand by id like the others.
    m_cgButton[0].m_Info.Set(IDC_PRJ_DEF_BLOCK);
    m_cgButton[1].m_Info.Set(IDC_PRJ_DEF_CHARA);
    m_cgButton[2].m_Info.Set(IDC_PRJ_DEF_ITEM);
}

void cPrjGeneralPage::AttachControls()
{
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgButton);
}

void cPrjGeneralPage::UpdateEnable()
{
    HWND box = GetDlgItem(m_hWnd, IDC_PRJ_AUTO_GAME);
    // The state is read from the box itself, because the record keeps the old value until the next
    // store. A ticked box (1) greys the path; a box that is not a live window leaves it enabled.
    EnableCtrl(this, IDC_PRJ_GAME_PATH, !(cNativeWnd::IsLiveWnd(box) && box->GetCurSel() == 1));
}

void cPrjGeneralPage::OnPageCommand(uintptr_t wParam, intptr_t)
{
    if (LOWORD(wParam) == IDC_PRJ_GAME_BROWSE && HIWORD(wParam) == BN_CLICKED)
        BrowseGameProgram();
    // The project's default character, saved with the options.
    if (LOWORD(wParam) == IDC_PRJ_DEF_CHARA && HIWORD(wParam) == BN_CLICKED)
        OpenCharaDataSheet(3, &PrjOption.m_DefChara, -1, this, reinterpret_cast<cPropSheet**>(&m_lpDefCharaSheet));
    // The slot is passed as a cPropSheet pointer, so the data sheet class must have its cPropSheet
    // part at its start.
    if (LOWORD(wParam) == IDC_PRJ_DEF_BLOCK && HIWORD(wParam) == BN_CLICKED)
        OpenBlockDataSheet(3, &PrjOption.m_DefBlock, -1, this, reinterpret_cast<cPropSheet**>(&m_lpDefBlockSheet));
    if (LOWORD(wParam) == IDC_PRJ_DEF_ITEM && HIWORD(wParam) == BN_CLICKED)
        OpenItemDataSheet(3, &PrjOption.m_DefItem, -1, this, reinterpret_cast<cPropSheet**>(&m_lpDefItemSheet));
}

// Any file may be the game program (programs carry no extension here); the
// path is stored relative to the project and written into the record at
// once. A path that cannot be made relative changes nothing.
void cPrjGeneralPage::BrowseGameProgram()
{
    std::string file;
    const std::string title = SJ("ゲームプログラムの選択");
    // Messages are still handled while the file dialog is open, so the page can be destroyed
    // meanwhile. The token is taken beforehand and tested before any member is touched again.
    const std::weak_ptr<const bool> life = LifeToken();
    if (!OpenFileDialog(m_hWnd, file, ".\\", title.c_str(), kExeFilter, sizeof kExeFilter, nullptr, 0, nullptr) ||
        life.expired())
        return;
    if (!MakeRelativePath(file))
        return;
    m_cgEdit[0].m_Ctrl.SetString(file);
}

void cPrjGeneralPage::OnApply()
{
    SaveThroughSheet(this);
}

void cPrjGeneralPage::OnPageDestroy()
{
    // Only this page makes the call, so the stage editor window is not told twice for one sheet.
    // The pointer is null when there is no such window.
    if (g_lpStageEditWnd)
        g_lpStageEditWnd->OnPrjOptionClosed();
}

// --- "継承のデフォルト" --------------------------------------------------------------

cPrjInheritPage::cPrjInheritPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cSheetPage(resID, owner, kind, manager)
{
    size_t count = 0;
    while (kInheritCheckIDs[count] != -1)
        ++count;
    // The count comes from the table, while the loops below run by InheritGroupCount; three times
    // the sum of its row counts must not exceed this size.
    m_cgCheck = cVector<cCheckGroup<int8_t>>(count);
    cVector<int8_t>* columns[3][3];
    for (int k = 0; k < kEntryKinds; ++k) {
        columns[k][0] = &PrjOption.m_bbInheritNew[k];
        columns[k][1] = &PrjOption.m_bbInheritCommonPlace[k];
        columns[k][2] = &PrjOption.m_bbInheritStagePlace[k];
    }
    size_t n = 0;
    // n runs on through all three loops in table order. With 11 block and 37 character rows, the
    // first character box of the second column is n = 33 + 37 = 70, id 1330, bound to
    // m_bbInheritCommonPlace[1][0]. The groups keep element addresses, so these flag vectors must
    // not be resized while the page exists.
    for (int k = 0; k < kEntryKinds; ++k)
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < InheritGroupCount(k); ++row, ++n)
                m_cgCheck[n].m_Info.Set(kInheritCheckIDs[n], &(*columns[k][c])[row]);
    for (int k = 0; k < kEntryKinds; ++k) {
        m_cgCombo[3 * k].m_Info.Set(kInheritSrcComboIDs[k][0], &PrjOption.m_nInheritSrcNew[k], InheritSrcCommonNames,
                                    0);
        m_cgCombo[3 * k + 1].m_Info.Set(kInheritSrcComboIDs[k][1], &PrjOption.m_nInheritSrcCommonPlace[k],
                                        InheritSrcCommonNames, 0);
        // The combo index is 3 * kind + situation: for items placed from the stage palette 3 * 2 +
        // 2 = 8, id 1254. Only this third combo gets the conversion table, as its choices are not
        // stored as 0 and 1.
        m_cgCombo[3 * k + 2].m_Info.Set(kInheritSrcComboIDs[k][2], &PrjOption.m_nInheritSrcStagePlace[k],
                                        InheritSrcStageNames, 0, &StageSourceConversion());
    }
}

void cPrjInheritPage::AttachControls()
{
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo);
}

void cPrjInheritPage::OnApply()
{
    SaveThroughSheet(this);
}

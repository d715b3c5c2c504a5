/*
 * Builds the settings dialog from a template laid out in code and binds its controls to the values
 * they edit. The constructor binds, OnInitDialog attaches and loads the controls, and OnCommand
 * ends the dialog with 1 through Apply or with 0. The size is edited in two members of the dialog,
 * while the start cell, colour and image are bound straight to WorldMap and change when the
 * controls are stored.
 */
#include "editor/app/WorldMapSettingDlg.h"

#include "common/MessageBox.h"
#include "common/DibSurface.h"
#include "common/FileDialogs.h"
#include "common/Path.h"
#include "data/DataGlobals.h"
#include "data/EdWorldMap.h"
#include "editor/app/CellDraw.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/WorldMapEditWnd.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

using K = eCtrlKind;

// Takes the caption's id from the caller's counter and advances it, so captions built in a row get
// different ids.
void Label(DLGTEMPLATE& t, int& id, const char* text, int x, int y, int w)
{
    t.vItems.push_back({id++, K::Static, text, x, y, w, 10, 0});
}

// The spin starts where the 34-wide edit ends: with x = 40 it covers 74 to 84.
void EditSpin(DLGTEMPLATE& t, int edit, int spin, int x, int y)
{
    t.vItems.push_back({edit, K::Edit, "", x, y, 34, 12, 0});
    t.vItems.push_back({spin, K::Spin, "", x + 34, y, 10, 12, 0});
}

// The spin ids written as numbers here must match those the constructor gives to the bound edits.
DLGTEMPLATE SettingTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "ワールドマップの設定";
    t.cx = 220;
    t.cy = 140;
    int id = 3500;
    Label(t, id, "横幅", 7, 9, 30);
    EditSpin(t, IDC_WMSET_WIDTH, 11212, 40, 7);
    Label(t, id, "縦幅", 110, 9, 30);
    EditSpin(t, IDC_WMSET_HEIGHT, 11166, 143, 7);
    Label(t, id, "初期位置 X", 7, 27, 40);
    EditSpin(t, IDC_WMSET_START_X, 1214, 50, 25);
    Label(t, id, "初期位置 Y", 110, 27, 40);
    EditSpin(t, IDC_WMSET_START_Y, 1216, 153, 25);
    Label(t, id, "背景色", 7, 47, 30);
    EditSpin(t, IDC_WMSET_COLOR, 1258, 40, 45);
    t.vItems.push_back({IDC_WMSET_PREVIEW, K::Custom, "", 92, 41, 22, 20, 0});
    t.vItems.push_back({IDC_WMSET_USE_IMAGE, K::CheckBox, "背景画像を使用する", 7, 66, 100, 10, 0});
    Label(t, id, "背景画像", 7, 82, 34);
    t.vItems.push_back({IDC_WMSET_IMAGE, K::Edit, "", 44, 80, 126, 12, 0});
    t.vItems.push_back({IDC_WMSET_BROWSE, K::Button, "参照", 174, 79, 38, 14, 0});
    Label(t, id, "※背景色→背景画像の順で表示されます。", 7, 98, 200);
    t.vItems.push_back({IDC_WMSET_OK, K::Button, "OK", 106, 118, 50, 14, 0});
    t.vItems.push_back({IDC_WMSET_CANCEL, K::Button, "ｷｬﾝｾﾙ", 162, 118, 50, 14, 0});
    return t;
}

} // namespace

void RegisterWorldMapSettingTemplate()
{
    RegisterDialogTemplate(IDD_WORLD_MAP_SETTING, SettingTemplate);
}

cWorldMapSettingDlg::cWorldMapSettingDlg(int resID, cDlg* parent, int kind, cWndManager* manager)
    : cDlg(resID, parent, kind, manager, parent, 1), m_cgEditVal(5)
{
    m_strName = "world-map-settings";
    SetLayout({.nMinW = 100, .nMinH = 100, .nMaxW = 640, .nMaxH = 480, .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    // Copies, so that storing the controls leaves the map's own width and height for SetSize to
    // change.
    m_nWidth = WorldMap.m_nWidth;
    m_nHeight = WorldMap.m_nHeight;
    m_cgEditVal[0].m_Info.Set(IDC_WMSET_WIDTH, &m_nWidth, cEdWorldMap::kMinWidth, cEdWorldMap::kMaxWidth, 11212, 1);
    m_cgEditVal[1].m_Info.Set(IDC_WMSET_HEIGHT, &m_nHeight, cEdWorldMap::kMinHeight, cEdWorldMap::kMaxHeight, 11166, 1);
    // The limit follows the largest map allowed, not the size being entered, so a start cell past
    // a smaller map is accepted here.
    m_cgEditVal[2].m_Info.Set(IDC_WMSET_START_X, &WorldMap.m_nStartX, 0, cEdWorldMap::kMaxWidth - 1, 1214, 1);
    m_cgEditVal[3].m_Info.Set(IDC_WMSET_START_Y, &WorldMap.m_nStartY, 0, cEdWorldMap::kMaxHeight - 1, 1216, 1);
    m_cgEditVal[4].m_Info.Set(IDC_WMSET_COLOR, &WorldMap.m_nBackColor, 16, 207, 1258, 1);
    m_cgUseImage.m_Info.Set(IDC_WMSET_USE_IMAGE, &WorldMap.m_bUseBackImage);
    // 259 bytes and the terminating zero fill the sheet table's path field.
    m_cgImage.m_Info.Set(IDC_WMSET_IMAGE, &WorldMap.m_strBackImage, 259, 0);
    m_cgBrowse.m_Info.Set(IDC_WMSET_BROWSE);
    m_cgPreview.m_Info.Set(IDC_WMSET_PREVIEW, 32, 32);
}

cWorldMapSettingDlg::~cWorldMapSettingDlg()
{
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->Destroy();
}

// The controls are attached before they are loaded, and the flag is set last because it lets
// WndProc draw.
void cWorldMapSettingDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEditVal);
    AddCtrl(this, m_cgUseImage);
    AddCtrl(this, m_cgImage);
    AddCtrl(this, m_cgBrowse);
    AddCtrl(this, m_cgPreview);
    LoadControls();
    m_bInitialized = 1;
    Draw();
}

// Storing comes first: it fills the two size members and the fields of WorldMap that the steps
// below read. An empty image path leaves the sheet table and the loaded sheet as they are.
void cWorldMapSettingDlg::Apply()
{
    StoreControls();
    WorldMap.SetSize(m_nWidth, m_nHeight);
    if (!WorldMap.m_strBackImage.empty()) {
        GraphicSheetFiles[kSheetWorldBack].strFile = WorldMap.m_strBackImage;
        const GRAPHICSHEETFILE& d = GraphicSheetFiles[kSheetWorldBack];
        LOADBMPPARAM p;
        p.strPath = d.strFile;
        p.nBits = d.nBits;
        p.bMask = d.bMask;
        // The reader reports a file it cannot read; the old picture stays.
        cDibSurface fresh;
        // The file is read twice: into a throwaway surface as a trial, then into the shared sheet,
        // which is released only once the trial has worked.
        if (fresh.LoadBmpEx(p)) {
            GraphicSheets[kSheetWorldBack].Release();
            GraphicSheets[kSheetWorldBack].LoadBmpEx(p);
            ForgetReadySheets();
        }
    }
    // Sent rather than posted, so the parent has handled it before the dialog ends.
    if (m_lpParentClass && cNativeWnd::IsLiveWnd(m_lpParentClass->m_hWnd))
        SendMessage(m_lpParentClass->m_hWnd, WM_SIZE, 0, 0);
    End(1);
}

// Changes only the text of the edit; the path reaches WorldMap when Apply stores the controls.
void cWorldMapSettingDlg::Browse()
{
    std::string file;
    if (!ChooseProjectFile(m_hWnd, file, "bmp\\", "背景画像の選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp"))
        return;
    m_cgImage.m_Ctrl.SetText(file);
}

void cWorldMapSettingDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_WMSET_OK: Apply(); break;
    case IDC_WMSET_CANCEL:
    case IDCANCEL: End(0); break;
    case IDC_WMSET_BROWSE:
        if (code == 0)
            Browse();
        break;
    case IDC_WMSET_COLOR:
        if (code == EN_CHANGE)
            Draw();
        break;
    default: break;
    }
}

// The base class handles the message first. Closing counts as Cancel, and a message for which the
// base returns 0 causes no redraw.
intptr_t cWorldMapSettingDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE: End(0); return 1;
    case WM_DESTROY: return 1;
    default:
        if (result == 0)
            return 0;
        break;
    }
    if (m_bInitialized && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return 1;
}

// The preview shows the colour the edit holds, clamped as it will be stored.
void cWorldMapSettingDlg::Draw()
{
    cCtrlBitmap& preview = m_cgPreview.m_Ctrl;
    if (!preview.HasWindow() || preview.m_Back.IsEmpty())
        return;
    // While 25 is being typed, the first digit gives 2, which is shown as colour 16.
    const int colour = std::clamp(m_cgEditVal[4].m_Ctrl.GetValue(), 16, 207);
    preview.m_Back.ClearRGBQuad(GetGdiPalette()[colour]);
    preview.Present();
}

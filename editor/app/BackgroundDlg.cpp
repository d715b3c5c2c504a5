/*
 * Binds a dialog's controls to the fields of one background layer, taken from the parent page or,
 * failing that, from a scratch layer the dialog owns. The controls are filled from the layer at
 * the start and written back only on OK, so the layer is untouched until then. In between, the
 * colour switch decides which controls are enabled, and the sample is redrawn after messages.
 */
#include "editor/app/BackgroundDlg.h"

#include "common/DibSurface.h"
#include "common/FileDialogs.h"
#include "common/Path.h"
#include "data/EdBackLayer.h"
#include "editor/app/StageBasicPage.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

// The controls the colour switch disables (the colour number is the reverse).
const int kImageControls[] = {IDC_BACK_FILE, IDC_BACK_BROWSE, IDC_BACK_SCROLL_X, IDC_BACK_SCROLL_Y, IDC_BACK_AUTO_X,
                              IDC_BACK_AUTO_Y};

} // namespace

cBackgroundDlg::cBackgroundDlg(int resID, cDlg* parent, int kind, void*, cWndManager* manager, cCtrl* owner,
                               int centre)
    : cDlg(resID, parent, kind, manager, owner, centre), m_cgCheck(5), m_cgScroll(2)
{
    m_strName = "background";
    auto* page = dynamic_cast<cStageBasicPage*>(parent);
    m_lpLayer = page ? page->CurrentLayer() : nullptr;
    // The bindings below take addresses of layer fields, so there must be a layer even without a
    // page. The scratch one also absorbs what OK stores.
    if (!m_lpLayer)
        m_lpLayer = m_lpScratch = new cEdBackLayer();
    cEdBackLayer& l = *m_lpLayer;
    m_cgCheck[0].m_Info.Set(IDC_BACK_SHOW, &l.m_bShowFirst);
    m_cgCheck[1].m_Info.Set(IDC_BACK_USE_COLOR, &l.m_bUseColor);
    m_cgCheck[2].m_Info.Set(IDC_BACK_FRONT, &l.m_bFront);
    m_cgCheck[3].m_Info.Set(IDC_BACK_AUTO_X, &l.m_bAutoScrollX);
    m_cgCheck[4].m_Info.Set(IDC_BACK_AUTO_Y, &l.m_bAutoScrollY);
    m_cgFile.m_Info.Set(IDC_BACK_FILE, &l.m_strFile, 260, 0);
    m_cgColor.m_Info.Set(IDC_BACK_COLOR, &l.m_nColor, 16, 207, 1252, 1);
    m_cgScroll[0].m_Info.Set(IDC_BACK_SCROLL_X, &l.m_dScrollX, -640.0, 640.0, 1257, 0.01);
    m_cgScroll[1].m_Info.Set(IDC_BACK_SCROLL_Y, &l.m_dScrollY, -480.0, 480.0, 1260, 0.01);
    m_cgBrowse.m_Info.Set(IDC_BACK_BROWSE);
    m_cgSample.m_Info.Set(IDC_BACK_SAMPLE, 0, 0);
}

cBackgroundDlg::~cBackgroundDlg()
{
    // Null when the page supplied the layer, which stays the page's own.
    delete m_lpScratch;
}

void cBackgroundDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCheck);
    AddCtrl(this, m_cgFile);
    AddCtrl(this, m_cgColor);
    AddCtrls(this, m_cgScroll);
    AddCtrl(this, m_cgBrowse);
    AddCtrl(this, m_cgSample);
    // The order matters: UpdateEnable reads the colour check box, so the values must be loaded
    // first, and m_bInitialized then lets WndProc and OnCommand react.
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
    Draw();
}

intptr_t cBackgroundDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    // Drawn after the base has handled the message, so the sample shows the number just typed.
    // That handling may have destroyed the window, hence the live check.
    if (m_bInitialized && msg != WM_DESTROY && cNativeWnd::IsLiveWnd(m_hWnd))
        Draw();
    return result;
}

void cBackgroundDlg::Draw()
{
    cCtrlBitmap& sample = m_cgSample.m_Ctrl;
    if (!sample.HasWindow() || sample.m_Back.IsEmpty())
        return;
    // The edit can hold a number outside its range while the user types; 300, for example, is
    // drawn as entry 255 rather than indexing past it.
    const int colour = std::clamp(m_cgColor.m_Ctrl.GetValue(), 0, 255);
    sample.m_Back.ClearRGBQuad(GetGdiPalette()[colour]);
    sample.Present();
}

void cBackgroundDlg::UpdateEnable()
{
    const bool colour = m_cgCheck[1].m_Ctrl.GetCheck() != 0;
    EnableCtrl(this, IDC_BACK_COLOR, colour);
    for (int id : kImageControls)
        EnableCtrl(this, id, !colour);
}

void cBackgroundDlg::Browse()
{
    std::string file;
    if (!ChooseProjectFile(m_hWnd, file, "bmp\\back\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", nullptr))
        return;
    // Only the edit's text changes; the layer gets the file name on OK.
    m_cgFile.m_Ctrl.SetText(file);
}

void cBackgroundDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_BACK_OK:
        // Stored before End, while the controls still exist.
        StoreControls();
        End(1);
        return;
    case IDC_BACK_CANCEL: End(0); return;
    case IDC_BACK_BROWSE:
        if (code == BN_CLICKED)
            Browse();
        break;
    default: break;
    }
    // OK and Cancel have returned above, so the controls of an ended dialog are not touched here.
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

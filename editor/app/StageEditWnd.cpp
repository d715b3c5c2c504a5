#include "editor/app/StageEditWnd.h"

#include "common/MessageBox.h"
#include "data/EditConfig.h"
#include "editor/app/EditorState.h"

void RegisterStageEditTemplate()
{
    RegisterDialogTemplate(IDD_STAGE_EDIT, [] {
        DLGTEMPLATE t;
        t.strCaption = "ゼンブリントカル4";
        t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        return t;
    });
}

cStageEditWnd::cStageEditWnd(int resID, HWND parent, int kind, cWndManager* manager)
{
    SetLayout({.nClientW = kStageEditDefaultRect.nWidth,
               .nClientH = kStageEditDefaultRect.nHeight,
               .nMinW = 384,
               .nMinH = 160,
               .nMaxW = 640,
               .nMaxH = 480,
               .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    Init(resID, nullptr, kind, manager);
    m_hParent = parent;
    m_strName = "stage";
    SetSavedPos(kStageEditDefaultRect.nX, kStageEditDefaultRect.nY);
    g_nEditMode = 0;
}

cStageEditWnd::~cStageEditWnd() = default;

intptr_t cStageEditWnd::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_COMMAND:
        // The close box (IDCANCEL) ends the editor: the frame asks first.
        if (LOWORD(wParam) == IDCANCEL)
            PostMessage(g_hMainWnd, WM_CLOSE, 0, 0);
        return 1;
    case WM_SYSCOMMAND:
        if (wParam == SC_MINIMIZE) {
            m_bMinimized = 1;
            return 1;
        }
        return result;
    default:
        return result;
    }
}

void cStageEditWnd::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SetClientSize(kStageEditDefaultRect.nWidth, kStageEditDefaultRect.nHeight);
    Move(kStageEditDefaultRect.nX, kStageEditDefaultRect.nY);
    m_bInitialized = 1;
}

void cStageEditWnd::HideAll()
{
    Show(false);
}

void cStageEditWnd::ShowAll()
{
    Show(true);
}

// Still to come: the window's commands, its undo wrappers, menu and toolbar
// states, palette windows and drawing.
void cStageEditWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
}

void cStageEditWnd::SaveUndo(int) {}
void cStageEditWnd::SaveUndoLayer(int) {}
void cStageEditWnd::FreeUndo() {}
void cStageEditWnd::UpdateMenuStates() {}
void cStageEditWnd::UpdateToolbarStates() {}
void cStageEditWnd::UpdateViewChecks() {}
void cStageEditWnd::UpdateLayerChecks() {}
void cStageEditWnd::UpdateLayerButtons() {}
void cStageEditWnd::UpdateUndoButtons() {}
void cStageEditWnd::UpdateUndoMenu() {}
void cStageEditWnd::CheckMenu(int, int) {}
void cStageEditWnd::PointToCell(CURSORPOS*, POINT) {}
bool cStageEditWnd::IsShiftDown()
{
    return SysWnd().IsKeyDown(VK_SHIFT);
}
void cStageEditWnd::ClearBlockGrid() {}
void cStageEditWnd::ClearCharaGrid() {}
void cStageEditWnd::ClearItemGrid() {}
void cStageEditWnd::CreatePaletteWindows() {}
void cStageEditWnd::Minimize() {}
void cStageEditWnd::ShowBlockPalettes() {}
void cStageEditWnd::ShowCharaPalettes() {}
void cStageEditWnd::ShowItemPalettes() {}
void cStageEditWnd::RefreshPalettes() {}
void cStageEditWnd::EndBlockEdit() {}
void cStageEditWnd::EndCharaEdit() {}
void cStageEditWnd::EndItemEdit() {}
void cStageEditWnd::OnStageSettingsClosed() {}
void cStageEditWnd::OnWorldMapClosed() {}
void cStageEditWnd::OnDatabaseChanged() {}
void cStageEditWnd::OnSystemClosed() {}
void cStageEditWnd::OnPrjOptionClosed() {}
void cStageEditWnd::TestPlay(int) {}
void cStageEditWnd::Redraw() {}
void cStageEditWnd::SetTitle() {}
void cStageEditWnd::DrawBlockLayer() {}
void cStageEditWnd::DrawCharaLayer() {}
void cStageEditWnd::DrawItemLayer() {}
void cStageEditWnd::DrawGridLines() {}
void cStageEditWnd::DrawScreenCentre() {}
void cStageEditWnd::DrawScrollLimits() {}
void cStageEditWnd::OnKeyDown(int) {}
void cStageEditWnd::OnWheel(uintptr_t) {}
void cStageEditWnd::OnSize() {}
void cStageEditWnd::LayoutView() {}
void cStageEditWnd::ToggleVisibility(int) {}
void cStageEditWnd::AfterNewStage() {}

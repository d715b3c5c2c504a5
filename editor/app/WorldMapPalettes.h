// The palette window beside the world map editor window: the map chip
// palette (cMapChipPltWnd, dialog 154) in chip mode, whose click makes a
// chip type the pen, and the event palette (cEventPltWnd, dialog 158) in
// event mode, with the list of the map's event templates (the pen places a
// copy of the selected one) and the three placement options. Neither closes
// by itself; each keeps its place in EditConfig. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "data/EdWorldMap.h"
#include "editor/ui/Controls.h"
#include "editor/ui/CtrlList.h"

enum : int {
    IDC_EVENT_PLT_EDIT_PLACED = 1037,
    IDC_EVENT_PLT_EDIT_BEFORE = 1035,
    IDC_EVENT_PLT_AUTO_NUMBER = 1036,
    IDC_EVENT_PLT_GROUP = 1053,
    IDC_EVENT_PLT_LIST = 1241,
    IDC_EVENT_PLT_INSERT = 1066,
    IDC_EVENT_PLT_EDIT = 1226,
    IDC_EVENT_PLT_DELETE = 1067,
    IDC_EVENT_PLT_COUNT = 11071,
    IDC_EVENT_PLT_BITMAP = 1006,
};

class cEventDlg;

void RegisterWorldMapPaletteTemplates();

class cMapChipPltWnd : public cDlg {
public:
    static constexpr int kColumns = 5;

    // owner: the world map window.
    cMapChipPltWnd(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cMapChipPltWnd() override;

    void OnFrame() override {}
    void OnCommand(uintptr_t wParam, intptr_t lParam) override { cDlg::OnCommand(wParam, lParam); }
    void OnMouseMove(uintptr_t, intptr_t) override {}
    // Makes the chip under the click the pen (1 x 1); an index that names no
    // chip type is taken too and paints nothing.
    void OnLButtonDown(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // The chip index under a point of the view (pixels), counting the rows
    // scrolled past.
    int IndexAt(int x, int y) const;

    int m_nTopRow = 0; // first chip row shown
    cCtrlBitmap m_View;

private:
    void UpdateRows();
};

class cEventPltWnd : public cDlg {
public:
    using cList = cCtrlGroup<cCtrlList<cEdEvent>, CTRL_LIST_INFO<cEdEvent>>;

    cEventPltWnd(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cEventPltWnd() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // The list's current item becomes the list position; a current template
    // becomes the pen (1 x 1), else there is no selection (pen 0 x 0). The
    // map counts as modified either way.
    void SyncSelection();
    // The template list's texts again, and its redraw.
    void RefreshList();
    // The template list's clipboard becomes exactly this event.
    void SetClipboard(const cEdEvent& ev) { m_cgList.m_Ctrl.SetClipboard(ev); }
    cCtrlList<cEdEvent>& List() { return m_cgList.m_Ctrl; }

    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> m_cgCheck;
    cList m_cgList;
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgButton;
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgBitmap;
    cEventDlg* m_lpEventDlg = nullptr;

private:
    int EditCurrent();
    void ShowListPopup();
};

// cWorldMapEditWnd: the world map editor window (dialog 152), opened from
// the stage editor window. It carries menu 155, accelerator table 105 (the
// stage editor's; only save, undo and redo act here), a toolbar, a status
// bar, the two scroll bars and the map view (control 1006). The left button
// paints map chips or places events with the pen; in chip mode the right
// button picks a rectangle of chips up into the pen, in event mode it opens
// the popup menu 163 of the event under the cursor. One palette window
// stands beside it, that of the current mode (cMapChipPltWnd or
// cEventPltWnd). The editing state is WorldMapDoc; the map is WorldMap.
//
// The window hides and disables the editor's other windows while it exists
// and hands control back to the stage editor window when it is destroyed;
// the stage editor window deletes the object. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "data/EdWorldMap.h"
#include "editor/ui/Controls.h"

#include <cstdint>

constexpr int IDD_WORLD_MAP = 152;
constexpr int IDD_WORLD_MAP_SETTING = 153;
constexpr int IDD_MAP_CHIP_PALETTE = 154;
constexpr int IDM_WORLD_MAP = 155;
constexpr int IDD_EVENT_PALETTE = 158;
constexpr int IDD_EVENT = 161;
constexpr int IDM_WORLD_MAP_POPUP = 163;
constexpr int IDC_WORLD_MAP_VIEW = 1006;
constexpr int IDC_WORLD_MAP_HSCROLL = 1008;
constexpr int IDC_WORLD_MAP_VSCROLL = 1009;

// Image sheets of GraphicSheets the world map is drawn from.
constexpr int kSheetWorldBack = 22;  // the background image
constexpr int kSheetWorldChip = 23;  // map chips, five 32-pixel cells to a row
constexpr int kSheetWorldEvent = 24; // event marks: column 0 numbered, 1 cleared

// Command ids of the world map editor window.
enum : int {
    ID_WM_SAVE = 40015,
    ID_WM_UNDO = 40052,
    ID_WM_REDO = 40053,
    ID_WM_CHIP_MODE = 40073,
    ID_WM_CHIP_BUTTON = 40071,
    ID_WM_EVENT_MODE = 40050,
    ID_WM_EVENT_BUTTON = 40072,
    ID_WM_CLEAR_CHIPS = 40066,
    ID_WM_CLEAR_EVENTS = 40068,
    ID_WM_SETTINGS = 40056,
    ID_WM_EXIT = 40055,
    // Popup menu 163.
    ID_WM_EDIT_EVENT = 50059,
    ID_WM_NEW_EVENT = 40028,
    ID_WM_CUT_EVENT = 40038,
    ID_WM_COPY_EVENT = 40039,
    ID_WM_PASTE_EVENT = 40040,
    ID_WM_DELETE_EVENT = 40043,
};

class cMapChipPltWnd;
class cEventPltWnd;
class cWorldMapSettingDlg;
class cEventDlg;

// Registers dialogs 152, 153, 154, 158 and 161 and menus 155 and 163.
void RegisterWorldMapTemplates();

class cWorldMapEditWnd : public cDlg {
public:
    using TOOLPROC = void (cWorldMapEditWnd::*)(uint32_t msg);

    // parent: the stage editor window.
    cWorldMapEditWnd(int resID, cDlg* parent, int kind, cWndManager* manager);
    ~cWorldMapEditWnd() override;

    void OnFrame() override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // An undo snapshot of the whole map; the redo history is dropped.
    void TakeSnapshot();
    void RedrawPalettes();
    void ShowChipPalette();
    void ShowEventPalette();
    void UpdateModeMenu();
    void UpdateModeButtons();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    void HideAll();
    void ShowAll();
    void EnableAll(bool enable);

    // The popup menu of the cell under the cursor (event mode): the event
    // there becomes the hot event, the items are enabled by it and by the
    // clipboard, and the cell is kept in the cursor stack's previous entry.
    void ShowPopup();
    void UpdateCursorCell();
    void OnMouse(uint32_t msg);
    void PenTool(uint32_t msg);
    void RangePick(uint32_t msg);
    // Writes data\WorldMap.dat; a failed write is reported and false.
    bool Save();
    // 1 when the window may close (saved, not modified, or No), 0 to stay.
    int ConfirmSave();
    void OpenSettings();
    // The event editor, modal, on `ev`; 1 for OK.
    int RunEventDlg(cEdEvent* ev);

    // The view's surface (the view's size).
    cDibSurface& ViewSurface() { return m_View.m_Back; }

    cMapChipPltWnd* m_lpChipPalette = nullptr;
    cEventPltWnd* m_lpEventPalette = nullptr;
    cWorldMapSettingDlg* m_lpSettingDlg = nullptr;
    cEventDlg* m_lpEventDlg = nullptr;
    TOOLPROC m_ToolProc[5] = {};
    int m_nViewX = 0; // first column and row shown (cells)
    int m_nViewY = 0;
    int m_bMinimized = 0;
    cEdEvent m_WorkEvent;
    cCtrlBitmap m_View;
    int m_nViewW = 0; // view size in pixels
    int m_nViewH = 0;
    // Whether each popup item was enabled when the popup last opened.
    bool m_bPopupEdit = false;
    // The right button as the last idle pass found it, or a press since
    // then: a release between two passes opens the popup (the messages
    // between them keep their own button edges).
    bool m_bFrameRDown = false;
    bool m_bPopupPaste = false;
    int m_nPopupMenu = 0; // the popup's registered id (LoadPopupMenu)

private:
    void LayoutView();
    void StorePlacement();
    void OnPopupCommand(int command);
    void DrawEvents();
    void DrawCursorFrame();
    // Free world numbers for an event about to go on cell (x, y), when the
    // event palette's option asks for them.
    static void NumberForCell(cEdEvent& ev, int x, int y);
};

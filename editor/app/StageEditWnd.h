// cStageEditWnd: the stage editor window (dialog 104), the editor's main
// window. It carries menu 128, accelerator table 105, a toolbar, a status
// bar, the two scroll bars and the stage view (control 1006, an off-screen
// surface put on the view in one copy). Its command handler dispatches the
// stage editor's commands: stage files, undo and redo, edit layers, clearing
// layers, the palette windows' visibility, the tool windows and test play.
//
// It owns the six palette windows and the character group window (shown
// beside it, only those of the current edit layer) and every tool window
// its commands open; the sheets and data windows call it back when they
// close. One exists at a time (g_lpStageEditWnd); the frame builds a new
// one whenever the open stage is replaced. UI thread only.
#pragma once

#include "common/CursorStack.h"
#include "common/Dlg.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "editor/ui/Controls.h"

#include <cstdint>
#include <vector>

constexpr int IDD_STAGE_EDIT = 104;
constexpr int IDM_STAGE_EDIT = 128;
constexpr int IDA_STAGE_EDIT = 105;
constexpr int IDC_STAGE_VIEW = 1006;
constexpr int IDC_STAGE_HSCROLL = 1008;
constexpr int IDC_STAGE_VSCROLL = 1009;

// Command ids of the stage editor window (menu, toolbar, accelerators).
enum : int {
    // Accelerator table 105.
    ID_ACC_COPY = 40001,
    ID_ACC_INSERT = 40002,
    ID_ACC_NEW = 40003,
    ID_ACC_OPEN = 40004,
    ID_ACC_SAVE = 40005,
    ID_ACC_TESTPLAY = 40006,
    ID_ACC_PASTE = 40007,
    ID_ACC_DELETE = 40008,
    ID_ACC_CUT = 40009,
    ID_ACC_REDO = 40010,
    ID_ACC_UNDO = 40011,
    ID_ACC_WHOLEGAME = 40133,
    ID_ACC_CTRL_D = 40162,
    ID_ACC_SPACE = 40163,
    ID_ACC_F5 = 40165,
    // Menu and toolbar.
    ID_STAGE_SETTINGS = 40013,
    ID_LAYER_BLOCK_BUTTON = 40048,
    ID_LAYER_CHARA_BUTTON = 40049,
    ID_LAYER_ITEM_BUTTON = 40050,
    ID_UNDO = 40052,
    ID_REDO = 40053,
    ID_LAYER_BLOCK = 40054,
    ID_LAYER_CHARA = 40055,
    ID_LAYER_ITEM = 40056,
    ID_CLEAR_BLOCKS = 40057,
    ID_CLEAR_CHARAS = 40058,
    ID_CLEAR_ITEMS = 40059,
    ID_TESTPLAY = 40060,
    ID_BMP_CONVERT = 40061,
    ID_PRJ_OPTION = 40062,
    ID_DATABASE = 40063,
    ID_WORLD_MAP = 40064,
    ID_OPEN_STAGE = 40074,
    ID_SAVE_STAGE_AS = 40076,
    ID_SAVE_STAGE = 40077,
    ID_NEW_STAGE = 40079,
    ID_TESTPLAY_BUTTON = 40081,
    ID_LOAD_STAGE_PALETTE = 40083,
    ID_SAVE_STAGE_PALETTE = 40084,
    ID_STAGE_OPTION = 40085,
    ID_EDIT_OPTION = 40086,
    ID_SYSTEM = 40122,
    ID_SAVE_COMMON_PALETTE = 40129,
    ID_CLOSE_STAGE = 40130,
    ID_WHOLEGAME = 40131,
    ID_WHOLEGAME_BUTTON = 40134,
    ID_VIEW_COMMON_PALETTES = 40148,
    ID_VIEW_STAGE_PALETTES = 40149,
    ID_VIEW_GROUP = 40150,
    ID_CLEAR_ALL = 40161,
};

class cPltWnd;
class cCharaGroupWnd;
class cNewStageDlg;
class cWorldMapEditWnd;
class cStageSettingSheet;
class cStageOptionDlg;
class cDatabaseSheet;
class cSystemSheet;
class cPrjOptionSheet;
class cEditOptionDlg;
class cBmpConvertDlg;

// Registers the window's template, menu 128 and accelerator table 105, and
// the templates of its palette and group windows.
void RegisterStageEditTemplate();

class cStageEditWnd : public cDlg {
public:
    // A pen tool's handler of the stage view's mouse messages.
    using PENHANDLER = void (cStageEditWnd::*)(uint32_t msg);

    // parent: the frame window that owns it; kind 1 (modeless).
    cStageEditWnd(int resID, HWND parent, int kind, cWndManager* manager);
    ~cStageEditWnd() override;

    void OnFrame() override { OnIdle(); }
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override { Redraw(); }
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // --- Undo steps of the stage's grids (layer bits 1 blocks, 2
    // characters, 4 items) and the undo and redo buttons and menu items.
    // SaveUndo saves the layers whole, for an edit that may change any of
    // their cells; SaveCellUndo (and SaveUndoLayer, one layer) opens a step
    // of the cells the stage editing functions note as they change them.
    void SaveUndo(int flags);
    void SaveCellUndo(int flags);
    void SaveUndoLayer(int layer);
    void FreeUndo();

    // --- Menu and toolbar states.
    void UpdateMenuStates();
    void UpdateToolbarStates();
    void UpdateViewChecks();
    void UpdateLayerChecks();
    void UpdateLayerButtons();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    void CheckMenu(int command, int flag);

    // A point of the view (pixels) as {cell x, cell y, view x, view y}; a
    // point outside the view is clamped into it first.
    void PointToCell(CURSORPOS* entry, POINT pt);
    static bool IsShiftDown();
    // Every cell of a grid back to a default record.
    void ClearBlockGrid();
    void ClearCharaGrid();
    void ClearItemGrid();

    // --- Palette windows and the callbacks of the windows it opens.
    void CreatePaletteWindows();
    void ShowAll();
    void HideAll();
    void Minimize();
    void ShowBlockPalettes();
    void ShowCharaPalettes();
    void ShowItemPalettes();
    void RefreshPalettes();
    void EndBlockEdit();
    void EndCharaEdit();
    void EndItemEdit();
    void OnStageSettingsClosed();
    void OnWorldMapClosed();
    void OnDatabaseChanged();
    void OnSystemClosed();
    void OnPrjOptionClosed();

    // --- Stage files.
    int OpenStage();
    int SaveStage(int bOverwrite);
    int ConfirmClose();
    int LoadStagePalette();
    int SaveStagePalette();
    // The new-stage dialog, and the stage settings sheet (modeless; the
    // other editor windows stay hidden until it closes).
    void NewStage();
    void OpenStageSettings();
    // The world map editor: its document reset, a new window (the editor's
    // other windows hidden and disabled while it exists).
    void OpenWorldMap();
    // The database window (modeless; the other editor windows stay hidden
    // and disabled until it closes).
    void OpenDatabase();
    // Test play of the open stage (0) or of the whole game (1).
    void TestPlay(int bWholeGame);

    // --- The stage view: mouse editing, idle pass and drawing.
    void OnMouse(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void OnIdle();
    void Redraw();
    void SetTitle();
    void SaveEditUndo();
    void PutCell(long long cell, int brushIndex);
    void PenNormal(uint32_t msg);
    void PenLine(uint32_t msg);
    void PenRect(uint32_t msg);
    void PenFill(uint32_t msg);
    void PenEdit(uint32_t msg);
    void FillBlock(int x, int y, int c, int r);
    void FillChara(int x, int y, int c, int r);
    void FillItem(int x, int y, int c, int r);
    void OnRegionMouse(uint32_t msg);
    void PickUpRegion();
    void ClearRegion();
    void TurnRegion();
    void EditCell();
    void DrawBlockLayer();
    void DrawCharaLayer();
    void DrawItemLayer();
    void DrawGridLines();
    void DrawScreenCentre();
    void DrawScrollLimits();
    void DrawCursor();
    void DrawBrushCell(int x, int y, int k);
    void DrawLinePreview();
    void DrawRectPreview();
    void DrawRegionFrame();

    // The surface the view is drawn into (the view's size).
    cDibSurface& ViewSurface() { return m_View.m_Back; }

    cNewStageDlg* m_lpNewStageDlg = nullptr;
    cPltWnd* m_lpCommonBlockPlt = nullptr;
    cPltWnd* m_lpCommonCharaPlt = nullptr;
    cPltWnd* m_lpCommonItemPlt = nullptr;
    cPltWnd* m_lpStageBlockPlt = nullptr;
    cPltWnd* m_lpStageCharaPlt = nullptr;
    cPltWnd* m_lpStageItemPlt = nullptr;
    cCharaGroupWnd* m_lpGroupWnd = nullptr;
    cWorldMapEditWnd* m_lpWorldMapWnd = nullptr;
    cStageSettingSheet* m_lpStageSettingSheet = nullptr;
    cStageOptionDlg* m_lpStageOptionDlg = nullptr;
    cDatabaseSheet* m_lpDatabaseSheet = nullptr;
    cSystemSheet* m_lpSystemSheet = nullptr;
    cPrjOptionSheet* m_lpPrjOptionSheet = nullptr;
    cEditOptionDlg* m_lpEditOptionDlg = nullptr;
    cBmpConvertDlg* m_lpBmpConvertDlg = nullptr;

    // The stage view's handlers indexed by pen tool (0 normal, 1 line,
    // 2 rectangle, 3 fill, 4 parameter edit).
    PENHANDLER m_PenHandler[5] = {};

    // The pen's stroke: the cell its brush was last put on, in cells, while
    // the left button stays down.
    bool m_bPenStroke = false;
    int m_nPenX = 0;
    int m_nPenY = 0;

    // First visible column and row, in cells (the scroll bars' positions).
    int m_nLeft = 0;
    int m_nTop = 0;
    // The view's size in pixels.
    int m_nViewW = 0;
    int m_nViewH = 0;
    // The view's control and its drawing surface.
    cCtrlBitmap m_View;

    // The fill tool's state: the reference record of each layer, one
    // visited mark per grid cell, and the nesting depth.
    cEdBlock m_FillBlock;
    cEdChara m_FillChara;
    cEdItem m_FillItem;
    std::vector<int32_t> m_vFillVisited;
    int m_nFillDepth = 0;

    // The editor windows are hidden because this window was minimised.
    int m_bMinimized = 0;
    // Set when the accelerator table has turned an F5 press into its
    // command; the key handler then passes over the same press.
    int m_bF5Translated = 0;

    // Moves a scroll bar by delta (it clamps to its range); true when the
    // position changed.
    static bool ScrollBy(cCtrlScroll& bar, int delta);

private:
    void OnKeyDown(int key);
    void OnWheel(uintptr_t wParam);
    void OnSize();
    void LayoutView();
    void StorePlacement();
    void ToggleVisibility(int command);
    void AfterNewStage();
    void EnableCommand(int command, bool enable);
    void EnableButton(int command, bool enable);
    void DeletePaletteWindows();
    void HideSatellites();
    void Restore();
    void EndEntryEdit(int layer);
};

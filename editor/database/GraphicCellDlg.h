// The graphic cell chooser (dialog 276 "グラフィック"): one whole chooser
// sheet (8 columns of 15 cells of 32 x 32 pixels, cell index = column x 15 +
// row) with a white frame on the cell under the cursor; a left click writes
// that cell's index to the caller's field and ends the dialog with 1,
// closing it ends with 0 and leaves the field as it was. The dialog is
// modal and placed by the caller's "一覧" button; it hides and disables no
// other window. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "editor/ui/Controls.h"

#include <cstdint>

constexpr int IDD_GRAPHIC_CELL = 276;
constexpr int IDC_GRAPHIC_CELL_VIEW = 1006;
constexpr int kGraphicCellSheets = 5; // 0 blocks, 1 characters, 2 items, 3 shots, 4 marks

// Registers template 276.
void RegisterGraphicCellTemplate();

// A record's graphic source (0 block sheet, 1 character sheets, 2 item
// sheet, 3 shot sheet) opens the chooser on the sheet of that number; 4 (a
// dedicated bitmap, which has no cells) and any other source return 0 at
// once. The result is RunGraphicCellDlg's.
int SelectGraphicCell(int16_t* index, int source, cDlg* owner, cCtrl* ownerCtrl);
// Runs the chooser on a sheet (0..4): 1 when a cell was clicked (its index
// written to *index), 0 when it was closed or could not be made.
int RunGraphicCellDlg(int16_t* index, int sheet, cDlg* owner, cCtrl* ownerCtrl);

class cGraphicCellDlg : public cDlg {
public:
    // Takes the output field and the sheet from the stage document
    // (m_lpCellSheetOut, m_nCellSheetKind), where RunGraphicCellDlg put them.
    cGraphicCellDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cCtrl* ownerCtrl, int placed);
    ~cGraphicCellDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // The cell at a point of the sheet (pixels), -1 outside it.
    static int CellAt(int x, int y);

    int m_nCell = 0;               // the cell under the cursor, 0..119
    int16_t* m_lpOut = nullptr;    // where a clicked cell's index goes
    int m_nSheet = 0;              // 0..4
    cCtrlBitmap m_View;
};

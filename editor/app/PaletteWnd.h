// The tool windows beside the stage editor window: a palette window
// (cPltWnd, dialog 103) shows the entries of one layer of the common or the
// stage palette as a grid of cells, eight to a row, and a click on an entry
// makes it the pen's brush; the character group window (cCharaGroupWnd,
// dialog 271). Each keeps its place in EditConfig (the placement of its
// window, whose last int is the visibility flag) and writes
// e_data\EditConfig.dat when it is destroyed. Its close box hides it and
// clears that flag. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "common/Vector.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "editor/ui/Controls.h"

constexpr int IDD_PALETTE = 103;
constexpr int IDD_CHARA_GROUP = 271;
constexpr int IDC_PALETTE_VIEW = 1006;

// Registers the templates of dialogs 103 and 271.
void RegisterPaletteTemplates();

// Forwards the mouse messages of a view control to its dialog, in the
// dialog's client coordinates (the view is drawn into, not clicked).
void ForwardViewMouse(cDlg* dlg, cCtrl& view);

class cPltWnd : public cDlg {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 6;

    // kind: 0 common, 1 stage palette; the entries shown are those of the
    // vector given (layer 0 blocks, 1 characters, 2 items).
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdBlock>* entries, int kind);
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdChara>* entries, int kind);
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdItem>* entries, int kind);
    ~cPltWnd() override;

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;

    // After the number of entries changed: the scroll range follows.
    void UpdateEntryCount();
    // Presses the button of the current pen tool (the window has none yet).
    void SyncPenButtons() {}
    // Makes entry `index` the brush of the layer (one cell) and the
    // selection; an index past the entries does nothing.
    void ChooseEntry(int index);
    // The entry under a point of the view, or -1.
    int EntryAt(int x, int y) const;
    int EntryCount() const;
    // The EditConfig placement of this window.
    int PlacementIndex() const;

    int m_nPaletteKind = 0; // 0 common, 1 stage
    int m_nLayer = 0;       // 0 blocks, 1 characters, 2 items
    int m_nTopRow = 0;      // first row shown
    cVector<cEdBlock>* m_lpBlocks = nullptr;
    cVector<cEdChara>* m_lpCharas = nullptr;
    cVector<cEdItem>* m_lpItems = nullptr;
    // The layer's entry data window while one is open (the data windows are
    // not built yet: always null).
    cDlg* m_lpDataWnd = nullptr;
    cCtrlBitmap m_View;

private:
    void Setup(int kind, int layer);
};

class cCharaGroupWnd : public cDlg {
public:
    cCharaGroupWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager);
    ~cCharaGroupWnd() override;

    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
};

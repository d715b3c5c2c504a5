// The tool windows beside the stage editor window.
//
// A palette window (cPltWnd, dialog 103) shows the entries of one layer of
// the common or the stage palette as a grid of 32 x 32 cells, eight to a
// row (entry n in column n % 8, row n / 8), and is where the author picks
// what the stage editor paints, chooses the pen tool and the right-click
// mode, and edits the palette: the number of entries, cut, copy, paste,
// insert and delete of single entries, moving ranges (the data move
// dialog), and opening an entry in its entry editor. Every change to a
// palette is followed by the stage's inheritance refresh of the kind and the
// normalisation of the stage and the common palette. The selection, the
// pen, the palette clipboard and the edit context live in StageDoc.
//
// The character group window (cCharaGroupWnd, dialog 271) shows which of
// the 60 group numbers the characters on the stage use.
//
// Neither window closes: the stage editor's menu shows and hides them. Each
// keeps its place in EditConfig (the placement's last int is the stage
// editor's visibility flag) and writes e_data\EditConfig.dat when it is
// destroyed; a palette window stores the usable client size it is restored
// with, so it opens at the same size every time. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "common/Vector.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "editor/ui/Controls.h"

#include <array>

class cPropSheet;
class cDataMoveDlg;
class cWndPlacement;

constexpr int IDD_PALETTE = 103;
constexpr int IDD_CHARA_GROUP = 271;
constexpr int IDC_PALETTE_VIEW = 1006;
constexpr int IDC_PALETTE_STATUS = 1;
constexpr int IDM_PALETTE = 168;
constexpr int IDM_PALETTE_POPUP = 179;

// Commands of the palette windows (toolbar, menu 168, popup 179).
enum : int {
    ID_PEN_NORMAL = 40044,
    ID_PEN_LINE = 40045,
    ID_PEN_RECT = 40046,
    ID_PEN_FILL = 40047,
    ID_PEN_EDIT = 40087,
    ID_DATA_COUNT = 40088,
    ID_DATA_MOVE = 40089,
    ID_RCLICK_EDIT = 40139,
    ID_RCLICK_MENU = 40140,
    ID_PLT_EDIT = 40141,
    ID_PLT_CUT = 40142,
    ID_PLT_COPY = 40143,
    ID_PLT_PASTE = 40144,
    ID_PLT_DELETE = 40145,
    ID_PLT_INSERT_NEW = 40146,
    ID_PLT_INSERT_COPIED = 40147,
    ID_PLT_APPEND_COPIED = 40151,
    ID_PLT_APPEND_NEW = 40152,
};

// The group window's check boxes: group 0, groups 1..40, groups 41..59.
constexpr int kCharaGroups = 60;
int CharaGroupBoxID(int group);

// Registers the templates of dialogs 103 and 271, menu 168 and popup 179.
void RegisterPaletteTemplates();

// Forwards the mouse messages of a view control to its dialog, in the
// dialog's client coordinates (the view is drawn into, not clicked).
void ForwardViewMouse(cDlg* dlg, cCtrl& view);

// The extent of a window rectangle kept with inclusive corners (left, top,
// right, bottom): right - left + 1 and bottom - top + 1.
inline int GetWidth(const RECT& inclusive)
{
    return inclusive.right - inclusive.left + 1;
}
inline int GetHeight(const RECT& inclusive)
{
    return inclusive.bottom - inclusive.top + 1;
}

class cPltWnd : public cDlg {
public:
    static constexpr int kColumns = 8;
    static constexpr int kCell = 32;       // pixels
    static constexpr int kDrawnRows = 30;  // rows drawn at most (960 pixels)
    static constexpr int kMaxEntries = 999; // "データ数" (entry 0 not counted)

    // stage: 0 the common palette's window, 1 the stage palette's; the
    // vector is the palette's entries of the kind (blocks 0, characters 1,
    // items 2).
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdBlock>* entries, int stage);
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdChara>* entries, int stage);
    cPltWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager, cVector<cEdItem>* entries, int stage);
    ~cPltWnd() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void OnLButtonDown(uintptr_t wParam, intptr_t lParam) override;
    void OnRButtonDown(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // After the palette's size changed: the maximum height follows the
    // entry rows, the window is placed again (which applies it), and the
    // scroll range and page follow.
    void UpdateEntryCount();
    void UpdateMaxHeight();
    // The other palette window of this kind gets the pen button of `tool`
    // (0..4) pressed and the others released; this window's own buttons
    // follow too.
    void SyncPenButtons(int tool);
    // The same for the right-click buttons (mode 0 edit, 1 menu).
    void SyncRClickButtons(int mode);

    // The entry at a point of the view (pixels below the toolbar), not
    // checked against the count.
    int IndexAt(int x, int y) const;
    // Selects the entry at a point when it exists and loads the pen.
    void SelectAt(int x, int y);
    int GetCount() const;
    void LoadPen();
    void EditEntry(int n);
    void CopyToClip(int n);
    void Paste(int n);
    void InsertNew(int n);
    void InsertCopied(int n);
    void Delete(int n);
    // "データ数の変更": asks the count and resizes the palette (true when it
    // was changed).
    bool ChangeEntryCount();
    // Resizes the palette to `count` entries besides entry 0: new entries
    // are the project's default record of the kind (in a stage palette
    // each inherits with its own index from the project's stage column);
    // then the inheritance refresh, the clipboard emptied, the
    // normalisation, the entry count, the pen.
    void SetEntryCount(int count);
    // "データの移動": the data move dialog, then the normalisation, the entry
    // count, the stage redrawn and the pen, whatever the dialog ended with.
    void RunDataMove();
    // The popup's greyed and enabled items for the entry n under the cursor.
    void UpdatePopupStates(int n);
    // The refresh after a popup command: the stage's inheritance refresh of
    // the kind, the normalisation, the entry count, the stage redrawn.
    void Refresh();
    // The other palette window of this kind (null when there is none).
    cPltWnd* Partner() const;
    // The EditConfig placement of this window.
    int PlacementIndex() const;
    // The slot of PaletteWnds: palette x 3 + kind.
    int Slot() const { return m_bStage * 3 + m_nKind; }

    int m_nTopRow = 0; // first visible row
    int m_bStage = 0;  // 0 common, 1 stage palette
    int m_nKind = 0;   // 0 blocks, 1 characters, 2 items
    cVector<cEdBlock>* m_lpBlocks = nullptr;
    cVector<cEdChara>* m_lpCharas = nullptr;
    cVector<cEdItem>* m_lpItems = nullptr;
    // The entry editors opened from this window (the window manager clears
    // a slot when it deletes the sheet).
    cPropSheet* m_lpBlockSheet = nullptr;
    cPropSheet* m_lpCharaSheet = nullptr;
    cPropSheet* m_lpItemSheet = nullptr;
    cDataMoveDlg* m_lpMoveDlg = nullptr; // while it runs
    cWndPlacement* m_lpPlacement = nullptr;
    cCtrlBitmap m_View;
    int m_nPopupMenu = 0; // the popup (the first submenu of menu 179)

private:
    // Where the window opens (saved or by default), before it is fitted
    // into the work area; -1000 when it has no place yet.
    POINT m_ptPlace{-1000, -1000};
    void Setup(int stage, int kind);
    void PlaceByDefault();
    void DrawEntries();
    void DrawSelFrame();
    void DrawClipFrame();
    void DrawFrame(int index, int style, int width);
    void OnSize();
    void OnKey(int key);
    void MarkChanged();
    void Forward(int command);
};

// The six palette windows by slot (common block, character, item; stage
// block, character, item); a window enters itself when it is made and
// leaves when it is deleted.
extern std::array<cPltWnd*, 6> PaletteWnds;

class cCharaGroupWnd : public cDlg {
public:
    cCharaGroupWnd(int resID, cDlg* parent, int wndKind, cWndManager* manager);
    ~cCharaGroupWnd() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // Presses the boxes of the group numbers that characters on the stage
    // use (a number outside 0..59 marks nothing); the bound values stay.
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    int32_t m_anUsed[kCharaGroups] = {};
    cVector<cCtrlGroup<cCtrlCheck<int32_t>, CTRL_CHECK_INFO<int32_t>>> m_cgCheck =
        cVector<cCtrlGroup<cCtrlCheck<int32_t>, CTRL_CHECK_INFO<int32_t>>>(kCharaGroups);
};

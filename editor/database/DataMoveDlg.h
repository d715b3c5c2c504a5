// cDataMoveDlg (dialog 138 "データの移動"): moves a range of entries of one
// palette vector to another position, inserts a copy of the range there, or
// deletes it. Positions count from 1 (entry 0, the empty entry, is never
// named); the destination may be one past the last entry (the end).
//
// A palette window makes it with its own vector, runs it modally with the
// other windows disabled and deletes it. OK applies the operation, keeps the
// stage document's selected index inside the vector, refreshes the stage's
// inheritance of the kind, empties the palette clipboard and marks the
// palette changed (also when the operation changed nothing); Cancel and
// the close box change nothing. No index stored in other entries or cells
// is renumbered. UI thread only.
#pragma once

#include "common/Dlg.h"
#include "common/Vector.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "editor/ui/Controls.h"

#include <algorithm>
#include <string>

constexpr int IDD_DATA_MOVE = 138;
constexpr int IDC_MOVE_FROM = 1038;
constexpr int IDC_MOVE_FROM_SPIN = 1039;
constexpr int IDC_MOVE_TO = 1004;
constexpr int IDC_MOVE_TO_SPIN = 1012;
constexpr int IDC_MOVE_DEST = 1005;
constexpr int IDC_MOVE_DEST_SPIN = 1013;
constexpr int IDC_MOVE_OPERATION = 1040;
constexpr int IDC_MOVE_OK = 1000;
constexpr int IDC_MOVE_CANCEL = 1001;

// Operations of the combo, in its order.
constexpr int DATAMOVE_MOVE = 0;
constexpr int DATAMOVE_COPY = 1;
constexpr int DATAMOVE_DELETE = 2;

// Registers template 138.
void RegisterDataMoveTemplate();

// The operation on entries from..to (1-based positions of the vector, to
// below from changes nothing) with the destination dest: a move onto the
// range's own place or just after it changes nothing; a move before the
// range inserts the entries at dest, after it in front of the entry that
// stood at dest; a copy inserts copies in front of the entry at dest (the
// vector's size appends); a delete erases the range. Records are copied
// whole, inheritance sources included.
template <class T>
void ApplyDataMove(cVector<T>& entries, int from, int to, int dest, int operation)
{
    const int n = to - from + 1;
    if (n <= 0 || from < 0 || static_cast<size_t>(from) >= entries.size())
        return;
    if (operation == DATAMOVE_DELETE) {
        entries.EraseN(static_cast<unsigned>(from), n);
        return;
    }
    if (operation == DATAMOVE_MOVE && dest >= from && dest <= to + 1)
        return;
    const size_t end = std::min(entries.size(), static_cast<size_t>(from) + static_cast<size_t>(n));
    cVector<T> copies(entries.begin() + from, entries.begin() + static_cast<long long>(end));
    const int taken = static_cast<int>(copies.size());
    int at = dest;
    if (operation == DATAMOVE_MOVE) {
        entries.EraseN(static_cast<unsigned>(from), taken);
        if (dest > from)
            at = dest - taken;
    }
    for (int i = 0; i < taken; ++i)
        entries.Insert(static_cast<unsigned>(std::max(0, at + i)), copies[i]);
}

class cDataMoveDlg : public cDlg {
public:
    // stage: 0 the vector is the common palette's, 1 the stage palette's;
    // x, y: the dialog's screen position (its owner's corner).
    cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdBlock>* entries, int stage,
                 int x, int y);
    cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdChara>* entries, int stage,
                 int x, int y);
    cDataMoveDlg(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<cEdItem>* entries, int stage,
                 int x, int y);
    ~cDataMoveDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // The destination edit is disabled while "削除" is chosen.
    void UpdateEnable();
    // OK's steps after the controls were stored.
    void ApplyAndRefresh();

    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditVal =
        cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>>(3);
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> m_cgCombo =
        cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>>(1);
    cVector<cEdBlock>* m_lpBlocks = nullptr;
    cVector<cEdChara>* m_lpCharas = nullptr;
    cVector<cEdItem>* m_lpItems = nullptr;
    int m_bStage = 0;
    int m_nKind = 0;  // 0 blocks, 1 characters, 2 items
    int m_nCount = 0; // the vector's size when the dialog was made (entry 0 included)
    int m_nFrom = 1;
    int m_nTo = 1;
    int m_nDest = 1;
    int m_nOperation = DATAMOVE_MOVE;

private:
    void Setup(int stage, int kind, size_t count);
};

// The live dialog (one at a time), null while none runs.
extern cDataMoveDlg* g_lpDataMoveDlg;

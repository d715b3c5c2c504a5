// A stack of cursor positions, one per nesting level of a menu or window.
// It always holds at least one entry.
#pragma once

#include "common/Vector.h"

#include <cstdint>

struct CURSORPOS {
    int32_t nX;  // column
    int32_t nY;  // row
    int32_t nPX; // x in pixels
    int32_t nPY; // y in pixels
};

class cCursorStack {
public:
    cCursorStack() { Reset(); }
    cCursorStack(const cCursorStack& o) : m_vPos(o.m_vPos) { Point(); }
    cCursorStack& operator=(const cCursorStack& o)
    {
        m_vPos = o.m_vPos;
        Point();
        return *this;
    }

    void Reset();
    // Mode 1 starts the new entry as a copy of the one below it.
    void Push(int mode);
    // Mode 0 zeroes the new top, 1 keeps it, 2 gives it the removed entry.
    void Pop(int mode);

    // Menu cursor movement of the current entry, read from the direction
    // word m_wDir of an input record (bits 1 left, 2 right, 4 up, 8 down;
    // a null record moves nothing). MoveGrid wraps around on a grid of
    // cells; nothing happens for a negative size. MoveList moves the column
    // (nAxis 0) or row (1) with up and down through nCount entries of which
    // nVisible show from *lpScroll on, scrolling at the edges, stopping at
    // both ends, and with bPageJumps jumping a page with right and left.
    // Both set the entry's pixel position from the origin and cell size.
    template <class tInput>
    void MoveGrid(const tInput* lpInput, int nOriginX, int nOriginY, int nCellWidth, int nCellHeight, int nColumns,
                  int nRows)
    {
        MoveGridDir(lpInput ? uint32_t(lpInput->m_wDir) : 0u, nOriginX, nOriginY, nCellWidth, nCellHeight, nColumns,
                    nRows);
    }
    template <class tInput>
    void MoveList(const tInput* lpInput, int nAxis, int32_t* lpScroll, int nOrigin, int nStep, int nOther,
                  int nVisible, int nCount, int bPageJumps)
    {
        MoveListDir(lpInput ? uint32_t(lpInput->m_wDir) : 0u, nAxis, lpScroll, nOrigin, nStep, nOther, nVisible,
                    nCount, bPageJumps);
    }
    void MoveGridDir(uint32_t wDir, int nOriginX, int nOriginY, int nCellWidth, int nCellHeight, int nColumns,
                     int nRows);
    void MoveListDir(uint32_t wDir, int nAxis, int32_t* lpScroll, int nOrigin, int nStep, int nOther, int nVisible,
                     int nCount, int bPageJumps);

    CURSORPOS* m_lpCur = nullptr;
    CURSORPOS* m_lpPrev = nullptr;
    size_t Depth() const { return m_vPos.size(); }

private:
    void Point();
    cVector<CURSORPOS> m_vPos;
};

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

    CURSORPOS* m_lpCur = nullptr;
    CURSORPOS* m_lpPrev = nullptr;
    size_t Depth() const { return m_vPos.size(); }

private:
    void Point();
    cVector<CURSORPOS> m_vPos;
};

/*
 * Keeps one cursor position per nesting level and moves the top one over a grid or along a
 * scrolling list. Push, Pop and Reset change the vector and then call Point, which renews the two
 * pointers into it; the movement methods work through m_lpCur.
 */
#include "common/CursorStack.h"

#include <algorithm>

void cCursorStack::Point()
{
    long long n = static_cast<long long>(m_vPos.size());
    // The pointers lead into the vector's storage, which may move when it grows, so every change
    // of the vector must end here. One entry at least is required.
    m_lpCur = &m_vPos[n - 1];
    m_lpPrev = n >= 2 ? &m_vPos[n - 2] : nullptr;
}

void cCursorStack::Reset()
{
    m_vPos.clear();
    m_vPos.push_back(CURSORPOS{});
    Point();
}

void cCursorStack::Push(int mode)
{
    CURSORPOS entry{};
    if (mode == 1 && !m_vPos.empty())
        entry = m_vPos.back();
    m_vPos.push_back(entry);
    Point();
}

void cCursorStack::Pop(int mode)
{
    // The last entry is never removed, so m_lpCur stays valid.
    if (m_vPos.size() < 2)
        return;
    CURSORPOS removed = m_vPos.back();
    m_vPos.pop_back();
    if (mode == 0)
        m_vPos.back() = CURSORPOS{};
    else if (mode == 2)
        m_vPos.back() = removed;
    Point();
}

namespace {

constexpr uint32_t kDirLeft = 1, kDirRight = 2, kDirUp = 4, kDirDown = 8;

// Below 0 to the last place, past the last back to 0.
int Wrap(int i, int n) { return i < 0 ? n - 1 : i >= n ? 0 : i; }

} // namespace

void cCursorStack::MoveGridDir(uint32_t wDir, int nOriginX, int nOriginY, int nCellWidth, int nCellHeight,
                               int nColumns, int nRows)
{
    if (nColumns < 0 || nRows < 0)
        return;
    CURSORPOS& c = *m_lpCur;
    if (wDir & kDirLeft)
        --c.nX;
    else if (wDir & kDirRight)
        ++c.nX;
    if (wDir & kDirUp)
        --c.nY;
    else if (wDir & kDirDown)
        ++c.nY;
    // On 3 columns a step right from column 2 gives 3, which wraps to 0.
    c.nY = Wrap(c.nY, nRows);
    c.nX = Wrap(c.nX, nColumns);
    c.nPX = nOriginX + c.nX * nCellWidth;
    c.nPY = nOriginY + c.nY * nCellHeight;
}

void cCursorStack::MoveListDir(uint32_t wDir, int nAxis, int32_t* lpScroll, int nOrigin, int nStep, int nOther,
                               int nVisible, int nCount, int bPageJumps)
{
    CURSORPOS& c = *m_lpCur;
    int32_t& index = nAxis == 0 ? c.nX : c.nY;
    int32_t local = 0;
    int32_t& scroll = lpScroll ? *lpScroll : local;
    if (wDir & kDirUp) {
        if (index - scroll < 1)
            --scroll;
        --index;
    } else if (wDir & kDirDown) {
        // Example: with 5 visible, scroll 3 and index 7, the cursor is on the last visible place;
        // down makes them 4 and 8, so it stays there while the list moves.
        if (index - scroll >= nVisible - 1)
            ++scroll;
        ++index;
    }
    const int last = nCount - nVisible;
    if (bPageJumps) {
        if (wDir & kDirRight) {
            if (scroll == last) {
                index = nCount - 1;
            } else {
                // Both move by one less than a page, so the cursor keeps its place on screen and
                // one old entry stays in view. The limits below correct any overshoot.
                scroll += nVisible - 1;
                index += nVisible - 1;
            }
        } else if (wDir & kDirLeft) {
            if (scroll == 0) {
                index = 0;
            } else {
                scroll -= nVisible - 1;
                index -= nVisible - 1;
            }
        }
    }
    if (index > nCount - 1)
        index = nCount - 1;
    if (index < 0)
        index = 0;
    // A list shorter than the window has a negative last, which counts as 0 here.
    if (scroll < 0)
        scroll = 0;
    else if (scroll > std::max(last, 0))
        scroll = std::max(last, 0);
    int pos = nOrigin + nStep * (index - scroll);
    if (nAxis == 0)
        c.nPX = pos, c.nPY = nOther;
    else
        c.nPY = pos, c.nPX = nOther;
}

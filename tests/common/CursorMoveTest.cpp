/*
 * Checks how the current entry of a cursor stack moves over a grid and along a scrolling list.
 * Tables give a start, a direction word and the wanted end, and a fresh stack per case keeps the
 * cases independent. The tests write the index straight into m_lpCur, call MoveGrid or MoveList,
 * and compare index, scroll and pixel position, the last worked out again from the origin and step
 * passed in.
 */
#include "common/CursorStack.h"

#include <gtest/gtest.h>

namespace {

// What the movements read of an input record: its direction word.
struct sDir {
    uint16_t m_wDir;
};
constexpr uint16_t L = 1, R = 2, U = 4, D = 8;

struct sGridCase {
    const char* name;
    int col, row;
    uint16_t dir;
    int wantCol, wantRow;
};

TEST(CursorMoveTest, GridWrapsEachAxisOnItsOwn)
{
    const sGridCase cases[] = {
        {"left from column 0", 0, 1, L, 2, 1},
        {"right from the last column", 2, 1, R, 0, 1},
        {"down on the last row", 1, 3, D, 1, 0},
        {"up from row 0", 1, 0, U, 1, 3},
        {"diagonal wraps both", 0, 3, L | D, 2, 0},
        {"left wins over right", 1, 1, L | R, 0, 1},
        {"up wins over down", 1, 1, U | D, 1, 0},
        {"no direction", 1, 2, 0, 1, 2},
    };
    for (const sGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCursorStack s;
        s.m_lpCur->nX = c.col;
        s.m_lpCur->nY = c.row;
        sDir in{c.dir};
        // The grid has 3 columns and 4 rows of 40 by 20 pixel cells from (100, 50). Left from
        // column 0 gives column 2, so nPX becomes 100 + 40 * 2 = 180.
        s.MoveGrid(&in, 100, 50, 40, 20, 3, 4);
        EXPECT_EQ(s.m_lpCur->nX, c.wantCol);
        EXPECT_EQ(s.m_lpCur->nY, c.wantRow);
        EXPECT_EQ(s.m_lpCur->nPX, 100 + 40 * c.wantCol);
        EXPECT_EQ(s.m_lpCur->nPY, 50 + 20 * c.wantRow);
    }
    // A vertical list with wrap-around: one column of width 0.
    cCursorStack s;
    sDir up{U};
    s.MoveGrid(&up, 48, 96, 0, 16, 1, 6);
    EXPECT_EQ(s.m_lpCur->nY, 5);
    EXPECT_EQ(s.m_lpCur->nPX, 48);
    EXPECT_EQ(s.m_lpCur->nPY, 96 + 80);
    // Negative sizes leave everything as it was.
    s.MoveGrid(&up, 0, 0, 10, 10, -1, 6);
    // The origin passed was 0, yet nPY stays 176: the pixel position is not worked out again
    // either.
    EXPECT_EQ(s.m_lpCur->nY, 5);
    EXPECT_EQ(s.m_lpCur->nPY, 176);
    // Only the current entry moves.
    s.Push(1);
    sDir right{R};
    s.MoveGrid(&right, 0, 0, 10, 10, 3, 6);
    EXPECT_EQ(s.m_lpCur->nX, 1);
    EXPECT_EQ(s.m_lpPrev->nX, 0);
}

struct sListCase {
    const char* name;
    int index, scroll;
    uint16_t dir;
    int count, visible;
    bool pages;
    int wantIndex, wantScroll;
};

TEST(CursorMoveTest, ListStopsAtBothEndsScrollsAndJumpsPages)
{
    // A page jump moves index and scroll by visible - 1, here 3, so one entry stays in view;
    // scroll stops at count - visible, 10 - 4 = 6.
    const sListCase cases[] = {
        {"down inside the view", 1, 0, D, 10, 4, false, 2, 0},
        {"down from the view's last line scrolls", 3, 0, D, 10, 4, false, 4, 1},
        {"down on the last entry stays", 9, 6, D, 10, 4, false, 9, 6},
        {"up from the view's first line scrolls", 4, 4, U, 10, 4, false, 3, 3},
        {"up on the first entry stays", 0, 0, U, 10, 4, false, 0, 0},
        {"page right", 0, 0, R, 10, 4, true, 3, 3},
        {"page right again", 3, 3, R, 10, 4, true, 6, 6},
        {"page right at the last page goes to the end", 6, 6, R, 10, 4, true, 9, 6},
        {"page left", 9, 6, L, 10, 4, true, 6, 3},
        {"page left on the first page goes to the start", 2, 0, L, 10, 4, true, 0, 0},
        {"no pages without page jumps", 0, 0, R, 10, 4, false, 0, 0},
        {"a short list keeps scroll 0", 2, 0, D, 3, 5, false, 2, 0},
        {"a short list pages to its end", 0, 0, R, 3, 5, true, 2, 0},
        {"an empty list", 0, 0, D, 0, 4, false, 0, 0},
    };
    // The table runs once with the index in nX and once in nY; up and down move the list in both
    // layouts.
    for (int axis : {0, 1})
        for (const sListCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (axis ? " (rows)" : " (columns)"));
            cCursorStack s;
            (axis ? s.m_lpCur->nY : s.m_lpCur->nX) = c.index;
            int32_t scroll = c.scroll;
            sDir in{c.dir};
            s.MoveList(&in, axis, &scroll, 160, 32, 24, c.visible, c.count, c.pages);
            EXPECT_EQ(axis ? s.m_lpCur->nY : s.m_lpCur->nX, c.wantIndex);
            EXPECT_EQ(scroll, c.wantScroll);
            // Pixels count from the first visible entry: index 4 at scroll 1 gives 160 + 32 * 3 =
            // 256.
            int along = 160 + 32 * (c.wantIndex - c.wantScroll);
            EXPECT_EQ(axis ? s.m_lpCur->nPY : s.m_lpCur->nPX, along);
            EXPECT_EQ(axis ? s.m_lpCur->nPX : s.m_lpCur->nPY, 24);
        }
}

} // namespace

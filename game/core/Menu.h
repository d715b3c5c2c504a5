// The game's menus: the shared cursor stack and the framed boxes that show
// a run of the System record's terms. The cursor movements themselves are
// cCursorStack::MoveGrid and MoveList, fed with player 1's input record.
// Game thread only.
#pragma once

#include "common/CursorStack.h"

// One entry per nesting level of the menu shown; the menu scenes reset it.
extern cCursorStack g_MenuCursor;

// Left x of a box of terms first .. first + count - 1 centred on centreX:
// the widest term in 16-pixel cells, one more for a cursor column.
int GetMenuBoxLeft(int centreX, int first, int count, int cursorColumn);
// The box on the back buffer at (x, y) in the second game font, one term a
// line (after a space when cursorColumn is set), each shown as it stands.
// Nothing for count 0. A term index outside the list is reported by the
// checked access and shows term 0.
void DrawMenuBox(int x, int y, int first, int count, int cursorColumn);

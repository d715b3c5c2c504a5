// Where a tool window goes by default beside the window it serves (the
// stage editor window, the world map window): never over that window's
// title bar or menu bar, which must stay in reach.
#pragma once

#include "common/Rect.h"
#include "common/WinMessages.h"

class cWnd;

// The top-left corner (screen pixels) of a tool window whose frame would
// be at `want`, so that it meets neither the owner's bars (`bars`: the
// owner's title bar and menu bar, from its frame's top to its client
// area's top, across its frame) nor lies outside `work` (the screen's work
// area), where any part of the screen allows. `owner` is the owner's frame.
// The wanted place, brought into the work area as the screen brings it,
// holds when it leaves the bars free; else the window goes beside the owner
// on the side it was wanted on (right of it when wanted right of its left
// half, else below it), then the other of the two, then left of it; when
// none of these fits the work area it goes below the bars at the work
// area's bottom.
POINT PlaceClearOfBars(RECT want, RECT owner, RECT bars, RECT work);

// Moves the created tool window to PlaceClearOfBars of its frame now and
// the owner's; nothing when either window is gone.
void KeepClearOfOwnerBars(cWnd& tool, HWND owner);

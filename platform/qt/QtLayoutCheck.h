// What a person sees of a window's layout: every shown control lies inside
// the client area (and inside every widget that holds it), covers no other
// control beside it, no control's text is wider than the control shows it
// (measured with the control's own font: buttons, a push button's caption
// inside its bevel, labels, group titles, one-line edits, every
// item of a combo box, a word-wrapped label's lines),
// and a window larger than the screen's work area can scroll.
#pragma once

#include "common/NativeWnd.h"

#include <string>
#include <vector>

// One line per fault of the top-level window wnd as it is laid out now:
// "<id> outside <x>,<y> <w>x<h> of <W>x<H> \"<text>\"", "<id> cut \"<text>\"
// needs <w>x<h> px of <w>x<h>", "<id> overlaps <id> by <w>x<h>", "window
// <w>x<h> larger than the work area <W>x<H>".
// Texts are UTF-8. Empty when the window is laid out whole.
std::vector<std::string> CheckWindowLayout(HWND wnd);

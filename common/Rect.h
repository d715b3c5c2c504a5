// The one rectangle type of the project, shared by the window framework and
// the game's graphics: left and top are inside, right and bottom one past the
// last column and row, so Width() and Height() are the extent in pixels.
#pragma once

#include <cstdint>

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// Row pitch of the cell grids (stage layers, world map chips): the smallest
// power of two not below a width, so that cell (x, y) is found at
// (y << shift) + x.
#pragma once

#include <cstdint>

// pitch = 1 << shift, the smallest power of two >= n; n <= 1 gives (1, 0).
void CalcPitch(int n, int32_t& pitch, int32_t& shift);
